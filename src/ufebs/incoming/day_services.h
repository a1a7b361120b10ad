// DayServices: the small services of the day that the dispatcher, the packet views and the
// payment lists share: the day list key, the day file name of an incoming file, the copies to
// the core banking system and to the remote-banking folder, participant names, the run of a
// payment's ED205 and the answer history of a message.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// One answer in a message's history.
struct tqHistoryRow {
    cstring<255> SZTEXT;
    int32_t DATE = 0;
    int32_t TIME = 0;
    cstring<5> SZSESSION;
    int32_t ED_TYPE = 0;
    gEDRef GREF; // the answer itself
    cstring<6> CODE;
    // Rows that are not answers of a type number ("Envelope"), the file and list position.
    cstring<12> SZED_TYPE;
    int32_t ID_FILE = 0;
    std::size_t PTR = 0;
};

class DayServices {
public:
    // Registers a key in PQED when absent: 1 added, -1 present.
    static int mAddED2List(cUFEBC& u, std::string_view author, int32_t date, int32_t no);
    // SZCURRPATH + the file name of `path` cut before its first point + ".xml". False (and
    // an empty `out`) when that name is not a plain file name of the day folder.
    static bool mDayFileName(cUFEBC& u, std::string_view path, std::string& out);
    // Copies a file into the core system's import folder (the test circuit's in the test
    // circuit); false when there is nothing to do or the copy failed (level 4 lines).
    static bool mCopy2ABS(cUFEBC& u, std::string_view path);
    static bool mCopy2DBO(cUFEBC& u, std::string_view path);
    static int mGetNameByUIS(cUFEBC& u, std::string_view uis, std::string& out);
    // The same name as a value ("" when none is known).
    static std::string nameByUIS(cUFEBC& u, std::string_view uis);
    // The SESSIONID of the last ED205 on the reference with a run; `out` unchanged otherwise.
    static int mGetED205Status(cUFEBC& u, std::string_view author, int32_t date, std::string& out,
                               int32_t no);
    static int mHistoryAdd_ED201(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h);
    static int mHistoryAdd_ED205(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h);
    static int mHistoryAdd_ED206(cUFEBC& u, const gEDRef& ref, std::vector<tqHistoryRow>& h);
};

} // namespace tq
