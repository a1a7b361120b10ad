// The names of the bank control statement exchange (VBK) and the report keys taken from them:
// the 39-character statement and answer files, the "DIVBK" and "DFMVK" archives, and the texts
// of the department's receipt results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// The keys of a 39-character statement or answer file: OKUD (12 characters) and RNKO (8). A name
// of any other length leaves both untouched. 0.
int mVBK_GetOKUD_From_FN(std::string_view name, std::string& RNKO, std::string& OKUD);

// The keys of a "DIVBK" or "DFMVK" name: OKUD "DIVBK_" and the archive's number, DTMO the date
// (yyyymmdd), RNKO the registration number and, unless it is "0000", the branch number. The
// outputs are cleared first; a name of another prefix shows a box naming the prefix and leaves
// them empty (with `exd` null it is only left empty). 0.
int mDIVBK_GetUKUD_From_FN(cEXD* exd, std::string_view name, std::string& RNKO, std::string& DTMO,
                           std::string& OKUD);

// The text of a department receipt's REZ_ES.
std::string vbkReceiptResult(std::string_view rez);

// A yymmdd text as a day number (0 when it is no date).
int32_t vbkDateOf6(std::string_view yymmdd);

// The folder template with its first "~NNN~" (any letter case) replaced by characters 17 to 26
// of the member name (the date, "_" and the number); unchanged when it holds none.
std::string vbkMemberToken(std::string_view folder, std::string_view member);

} // namespace tq::modules::customs
