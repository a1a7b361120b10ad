// The names of the customs 390-P files: what a name says (kind, bank and customs codes, date,
// number, the file answered) and the key by which a receipt finds the message it answers.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <string_view>

namespace tq::modules::customs {

// A parsed 390-P file name. The first two characters of SZOKUD are the route code: the first
// says whose message the file belongs to ("1" a confirmation PB1, "3" a refusal PB2, "2" a bank
// message with a prefix part, "_" a message of customs), the second what the file is ("_" the
// message itself, "1" a notice of the territorial office, "2" a receipt of customs).
struct GFTS390P_FT {
    cstring<13> SZTYPE[3];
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
    // 4 message, 2 notification ("UV"), 3 answer, 0 archive.
    int32_t LTYPE = 0;
    cstring<128> SZDESCR;
    cstring<128> SZFN;
    cstring<2> SZDIRECTION;
    cstring<128> SZREPLYON;
};

// The results of the name parser.
inline constexpr int kFts390NameEmpty = -1;
inline constexpr int kFts390NameParties = -7; // an archive neither from nor to customs
inline constexpr int kFts390NameUnknown = -99;

// Parses a file name (without its folder) into `g`, cleared first: 0 parsed, or one of the
// results above. With quiet 0 the questionable names are shown in message boxes; an unknown
// message kind is shown always.
int mParseFileName(std::string_view name, int quiet, GFTS390P_FT& g);

} // namespace tq::modules::customs
