// The small 365-P texts that come back to the bank: the receipt on a file it sent, the Bank of
// Russia office's notice on an archive and the confirmation of the bank's registration (XML).
// The texts are given already converted from the DOS code page.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"

#include <cstdint>
#include <string_view>

namespace tq::modules::tax {

struct G365P_KWT_CODE {
    cstring<12> SZCODE;
    cstring<513> SZDESCR;
};

// A receipt (the confirmation G365P_PB has the same layout).
struct G365P_KWT {
    cstring<64> SZFN;
    int32_t LCOUNT = 0; // code lines read, those past the 32 rows included
    G365P_KWT_CODE GCODE[32];
    cstring<12> SZDATE;
    cstring<12> SZTIME;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int32_t FOK = 0; // an acceptance code was seen
    cstring<520> SZDESCR;
};
using G365P_PB = G365P_KWT;

struct G365P_ZAYAVKA {
    struct {
        cstring<31> SZNR_MGTU;
        cstring<11> SZDR;
    } GCLAIM;
    struct {
        cstring<31> SZRN;
        cstring<255> SZNAME;
        cstring<255> SZFIO;
        cstring<64> SZFIOTEL;
    } GBANK;
    struct {
        cstring<255> SZTEXT;
    } GRESULT;
    struct {
        cstring<64> SZTYPE;
        cstring<64> SZBOX;
    } GASEV;
    int32_t LDATE = 0;
};

int m365P_Buff2gKWT(std::string_view text, G365P_KWT& g);
int m365P_Buff2gIZV(std::string_view text, tq365pIzv& g);
int m365P_XML2gZAYAVKA(std::string_view text, G365P_ZAYAVKA& g);
// The form code of a 365-P file name; empty when the name is not recognised.
std::string mGetOKUD365(std::string_view name);

} // namespace tq::modules::tax
