// cEXD_VF: the currency-violation reports of instruction 4498-U. The reader turns the text of
// one violation message into a gVFOS record.
#pragma once

#include "regulators/customs/vfos_record.h"

#include <cstddef>

namespace tq {

class cEXD_VF {
public:
    // Reads a message text (its first `length` bytes) into `g`: 0 when the document was
    // walked, -1 when the text gave no entry past the root or cannot be read whole (not
    // well-formed XML, a zero byte inside it, an element the format allows once given twice:
    // `why`, when given, says which; nothing of such a message is kept). `g` keeps what was
    // read on top of what it held: callers free it first.
    static int mBuff2VFOS(const char* text, std::size_t length, gVFOS& g,
                          std::string* why = nullptr);
    // Releases the lists of information parts and violations: 0.
    static int mFreeVFOS(gVFOS& g);
};

} // namespace tq
