// The probe ED499: a message without content the bank sends to test the exchange. One record,
// one field table; registerUfebsInfoProbe() registers its reader, writer, day loader, view,
// lookup by reference and creation.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>

namespace tq {

class cUFEBC;

struct gReply499 {
    int32_t EDTYPE = 0;
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0;
    cstring<151> ANNOTATION;
    gEDRef GEDREF;
};

struct gED499 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    gReply499 GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

const EdTable& tED499();
int mED499_2_XML(cUFEBC& u, std::string& buf, int level, gED499& r);
// The probe from scratch: EDReceiver the Bank of Russia's exchange system. 1 handed over.
int mCreateED499(cUFEBC& u);

void registerUfebsInfoProbe();

} // namespace tq
