// The customs 390-P messages: the working group one message is read into (decisions to suspend
// and to cancel, receipts, notices, and the bank's confirmations and notifications) and the
// reader of their XML.
#pragma once

#include "platform/fixed_text.h"
#include "regulators/customs/fts390/fts390_handler.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::customs {

struct tqReshHeader {
    cstring<64> SZXMLNS;
    cstring<64> SZIDRESH;
    cstring<64> SZVERSPROG;
    cstring<31> SZTELOTPR;
    cstring<128> SZDOLJOTPR;
    cstring<64> SZFAMOTPR;
};

struct tqSvedTo {
    cstring<10> SZKODTO;
    cstring<101> SZNAIMENTO;
    cstring<51> SZNASELPUNKT;
};

struct tqFio {
    cstring<61> SZFAMILIA;
    cstring<61> SZIMY;
    cstring<61> SZOTCHESTVO;
};

struct tqBank {
    cstring<31> SZBIK;
    cstring<161> SZNAIMB;
    cstring<5> SZNOMF;
};

struct tqPlatUl {
    cstring<31> SZINNUL;
    cstring<161> SZNAIMUL;
    cstring<31> SZKPPUL;
};

struct tqPlatFl {
    cstring<31> SZINNFL;
    tqFio GFIOFL;
};

struct tqAdresPlat {
    cstring<7> SZINDEX;
    cstring<3> SZKODREGION;
    cstring<61> SZRAION;
    cstring<61> SZGOROD;
    cstring<61> SZNASELPUNKT;
    cstring<61> SZULITSA;
    cstring<31> SZDOM;
    cstring<31> SZKORPUS;
    cstring<31> SZKVARTIRA;
};

struct tqSvedPl {
    // 1 a legal entity, 2 an individual, 0 neither came.
    int32_t FPL = 0;
    tqPlatUl GPLATUL;
    tqPlatFl GPLATFL;
    tqAdresPlat GADRESPLAT;
};

// One account of a decision.
struct tqFts390Schet {
    cstring<31> SZNOMSCH;
    cstring<31> SZVIDSCH;
};

// What both decisions say of the office, its head, the bank, the payer and the accounts.
struct tqDecisionParties {
    tqSvedTo GSVEDTO;
    tqFio GFIORUK;
    tqBank GBANK;
    tqSvedPl GSVEDPL;
    std::vector<tqFts390Schet> PQSCHET; // in the order of the message
};

struct tqResheniePriost : tqDecisionParties {
    cstring<31> SZNOMRESHPR;
    cstring<11> SZDATARESHPR;
    cstring<1001> SZOBSTOJAT;
    cstring<22> SZSUMVZYSK;
    cstring<31> SZNOMTREB;
    cstring<11> SZDATATREB;
    cstring<31> SZNOMRESHVZYSK;
    cstring<11> SZDATARESHVZYSK;
    cstring<255> SZSPECZVAN;
    cstring<22> FSZSUMVZYSK; // SZSUMVZYSK without its leading blanks
};

struct tqReshenieOtmena : tqDecisionParties {
    cstring<31> SZNOMRESHOT;
    cstring<11> SZDATARESHOT;
    cstring<31> SZNOMRESHVZYSK;
    cstring<11> SZDATARESHVZYSK;
    cstring<31> SZNOMRESHPR;
    cstring<11> SZDATARESHPR;
    cstring<5> SZVIDRESH;
    cstring<1024> SZVIDRESH_DESC;
    cstring<255> SZSPECZVAN;
};

struct tqReshPriost {
    tqReshHeader GHEADER;
    tqResheniePriost GRESHENIE_TPO;
};

struct tqReshOtmena {
    tqReshHeader GHEADER;
    tqReshenieOtmena GRESHENIE_TOO;
};

struct tqIzv {
    cstring<64> SZXMLNS;
    cstring<64> SZIDIZV;
    cstring<1000> SZIMAFAILA;
    cstring<3> SZKODREZPROVERKI;
    cstring<255> SZKODREZPROVERKI_DESC;
    cstring<31> SZDATAVREMYAPROVERKI;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<513> SZPOYASNENIA;
    cstring<31> SZDATAVREMYAPERIODA;
    int32_t FOK = 0;
};

struct tqKvit {
    cstring<64> SZXMLNS;
    cstring<64> SZIDKVIT;
    cstring<1000> SZIMAFAILA;
    cstring<3> SZKODREZPROVERKI;
    cstring<255> SZKODREZPROVERKI_DESC;
    cstring<31> SZDATAVREMYAPROVERKI;
    int32_t FOK = 0;
    cstring<6> SZCODE;
    cstring<255> SZREZULTAT;
};

// One check result of the bank's confirmation: its code and explanation.
struct tqFts390RezProverki {
    cstring<3> SZKODREZPROVERKI;
    std::string SZPOYASNENIA;
};

// The bank's confirmation (variant 1 PB1, 2 PB2).
struct tqPodtv {
    int32_t LPB = 0;
    cstring<64> SZXMLNS;
    cstring<64> SZIDPODTV;
    std::string SZIMAFAILA;
    cstring<31> SZDATAVREMYAPROVERKI;
    std::vector<tqFts390RezProverki> PQREZPROVERKI;
    int32_t FOK = 0;
    cstring<6> SZCODE;
    cstring<255> SZREZULTAT;
};

// The bank's notification and the branches it names.
struct tqUved {
    cstring<64> SZXMLNS;
    cstring<64> SZIDUVED;
    cstring<31> SZBIK;
    cstring<161> SZNAIMB;
    std::vector<std::string> PQFILIALS;
};

// The working group of one message: SZTIPINF names the kind read ("РешПриост", "РешОтмена",
// "Квитанция", "Подтверждение", "Извещение", "Уведомление"; empty when none) and so the one
// group below that holds it. `errors` lists what the last read could not read.
struct gFTS390p_File {
    cstring<31> SZTIPINF;
    tqReshPriost GTPO;
    tqReshOtmena GTOO;
    tqKvit GKVT;
    tqIzv GIZV;
    tqPodtv GPB;
    tqUved GBUV;
    Fts390Errors errors;
};

// Reads one message into `g` (cleared first): always 0; the outcome is SZTIPINF and the fields.
// The errors of the read are kept in the group and given to the handler's error window.
int mParseXML(cEXD_FTS390p& handler, std::string_view text, gFTS390p_File& g);
// Releases the lists the group holds; 0.
int mFree_gFile(gFTS390p_File& g);
// A new identifier 8-4-4-4-12 into `out` cut to `width` characters; 1.
int mNewGUID(std::string& out, std::size_t width = 36);
// The text of a cancellation kind ("1", "2"; empty for another).
std::string mVidResh_Desc(std::string_view code);
// Writes a new identifier into the identifier field of the group's kind; 0.
int mSetNewID(gFTS390p_File& g);

} // namespace tq::modules::customs
