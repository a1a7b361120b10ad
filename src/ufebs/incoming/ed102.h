// The letter of credit ED102: its record and field table, read through the type registry; the
// day's payment list takes it like the other payments.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cUFEBC;

struct gED102 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> PAYTKIND;
    edsum SUM;
    cstring<3> TRANSKIND;
    cstring<21> BENEFICIARYACCNO;
    uint8_t PAYTCONDITION = 0;
    cstring<21> ACPTACCNO;
    int32_t EXPIRYDATE = 0;
    uint8_t DOCCREDITFORM = 0;
    uint8_t DOCCREDITREIMBURSEMENT = 0;
    cstring<4> SYSTEMCODE;
    gAccDoc GACCDOC;
    gParty GPAYER;
    gParty GPAYEE;
    cstring<261> GOODSDESCRIPTION;
    cstring<171> DOCREQUIRED;
    cstring<171> ADDITIONALCONDITIONS;
    gEDRef GPEPD_REF;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    cstring<64> SZDOCCREDITFORM;
    cstring<64> SZPAYTCONDITION;
    cstring<31> SZPAYTKIND;
};

const EdTable& tED102();
// Puts ED102 into the type registry (reader, release and its view).
void registerED102();
// The letter of credit's window with the caller's diagnostic text and settlement run; an ED102
// is only viewed, whatever the mode.
int mViewED102(cUFEBC& u, const gED102& r, std::string_view diag, std::string_view run);

} // namespace tq
