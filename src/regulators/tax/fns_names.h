// The names of the tax service's 440-P and 365-P files: what a file is, which office, bank and
// date it concerns, and the key (OKUD) that binds a receipt or notice to the sent record of the
// file it answers. The bank's own files and the received ones are classified by the same rules,
// so a receipt's key differs from the key of the acknowledged file only in its second character.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::modules::tax {

// A parsed 440-P file name.
struct G440P_FT {
    cstring<13> SZTYPE[3]; // the types met while parsing, in order
    cstring<4> SZA;
    cstring<13> SZCODEBANK;
    cstring<5> SZNOMFIL;
    cstring<13> SZCODENALOG;
    cstring<13> SZDATE;
    cstring<13> SZDATESENT;
    cstring<13> SZNNN;
    cstring<13> SZSENDER;
    cstring<13> SZRECEIVER;
    cstring<4> SZNPART;
    int32_t LDATE = 0;
    int32_t LDATESENT = 0;
    cstring<64> SZOKUD;
    cstring<13> SZEXT;
    int32_t LTYPE = 0; // 0 archive, 1 "Заявка", 2 "Уведомление", 3 "Служебный", 4 "Эл.Документ"
    cstring<128> SZDESCR;
    cstring<128> SZFN;
    cstring<2> SZDIRECTION; // "I" from the tax service, "O" to it
    cstring<128> SZREPLYON;
};

// A parsed 365-P file name.
struct G365P_FT {
    cstring<13> SZTYPE[3];
    cstring<4> SZA;
    cstring<13> SZCODEBANK;
    cstring<13> SZCODENALOG;
    cstring<13> SZDATE;
    cstring<13> SZNNN;
    cstring<13> SZSENDER;
    cstring<13> SZRECEIVER;
    cstring<4> SZNPART;
    int32_t LDATE = 0;
    cstring<31> SZOKUD;
    cstring<13> SZEXT;
    int32_t LTYPE = 0;
    cstring<64> SZDESCR;
    cstring<64> SZFN;
    cstring<2> SZDIRECTION;
    cstring<64> SZREPLYON;
};

// Results of a classification besides 0 (recognised).
constexpr int kNameEmpty = -1;
constexpr int kNameNoMifns = -7; // an archive neither from nor to "MIFNS00" (its key is formed)
constexpr int kNameNoKey = -99;  // no key could be formed

// The texts of LTYPE as the name window shows them.
std::string_view nameKindText(int32_t ltype);

// Classifies a 440-P name. With `silent` 0 the operator is shown what is wrong with it; with 1
// nothing is shown (the intake passes 1 and logs the result itself).
int mParseFileName440(std::string_view name, int silent, G440P_FT& g);
// Classifies a 365-P name; `prefix3ToPb2` is the setting that gives a refusal the prefix "3".
int mParseFileName365(std::string_view name, int silent, G365P_FT& g, bool prefix3ToPb2 = false);

// The key under which the sent list finds the file of a typed 365-P or 440-P name (the 365-P
// classifier, silent 0), at most 63 characters; empty when it has none.
std::string mGetIDFromFileName(std::string_view name);
// The key of a 440-P name (silent 0), empty when it has none.
std::string mGetFileOKUD(std::string_view name);
// The key of the tax office's document a reply or confirmation answers: first two characters
// "__", cut at the first "-" (440-P) or to 14 characters (365-P).
std::string mGetRequestOKUD440(std::string_view okud);
std::string mGetRequestOKUD365(std::string_view okud);

// A name taken from an archive or a message is used in a path only when it is a plain file
// name that classifies: no separators, "..", ":", "~" or control characters.
bool isTaxFileName(std::string_view name);

} // namespace tq::modules::tax
