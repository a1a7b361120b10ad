// cED7xx: the probe request ED799 ("Запрос-зонд СБС") the bank sends and the day files.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/ed2xx.h"

#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;

struct gED799 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<31> CREATIONDATETIME;
    gReply999 GREPLY; // the probe's answer, as the incoming probe ED999 keeps it
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

const EdTable& tED799();
// Root ED799 with xmlns, EDNo, EDDate, EDAuthor and CreationDateTime; no EDReceiver. 1.
int mED799_2_XML(cUFEBC& u, std::string& buf, int level, gED799& r);
// cED7xx.mCreateED799: the hand-over's result, 0 when nothing was sent.
int mCreateED799(cUFEBC& u);
// cED7xx.mLinkAnswersED799: every probe's refusing ED201, the group cleared without one. 0.
int mLinkAnswersED799(cUFEBC& u);

void registerUfebsInfoED7xx();

} // namespace tq
