// cMisc: the texts that end every message about a failed system call.
//
// A system error code gives its number and name ("2: FILE NOT FOUND"); a structured-storage
// result gives its name and message alone; anything else "ERROR CODE <n>". "|" in a text is
// a line break of the message box.
#pragma once

#include "platform/status.h"

#include <cstdint>
#include <string>

namespace tq {

class cMisc {
public:
    int mInit() { return 0; }
    int mKill() { return 0; }
    std::string mGetErrorText(int32_t code) const;
};

// The text that ends a message about a failed call of the platform layer: the text of its code.
std::string failureText(Status failure);

} // namespace tq
