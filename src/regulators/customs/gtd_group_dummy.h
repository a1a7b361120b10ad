// GGTD_DUMMY: the ten figures of a customs declaration archive that its group-file record
// keeps as a fixed 97-character text ("02.03.2019|01.03.2019|10:05:00|       1234|...|1|").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct GGTD_DUMMY {
    int32_t LDATEREPORT = 0; // report date of the archive (day number)
    int32_t LDATEARJ = 0;    // date and time of the archive file
    int32_t LTIMEARJ = 0;
    int32_t LSIZEARJ = 0; // bytes
    int32_t LCOUNT = 0;   // files in the archive
    int32_t LDATEIN = 0;  // received (by the territorial office, for the bank's archives)
    int32_t LTIMEIN = 0;
    int32_t LDATE3 = 0; // the territorial office's notice on the archive
    int32_t LTIME3 = 0;
    int32_t LRESULT = 0; // 1: the notice says the archive was accepted

    friend bool operator==(const GGTD_DUMMY&, const GGTD_DUMMY&) = default;
};

// The text form: each value in its fixed place and width, each followed by "|".
std::string mGF_Group2Dummy(const GGTD_DUMMY& g);
// Reads each value from its fixed place; a value that is missing or does not read is 0.
GGTD_DUMMY mGF_Dummy2Group(std::string_view text);

} // namespace tq
