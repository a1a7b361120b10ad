// The documents of the tax service under 440-P: requests and claims, decisions and orders, each
// the overlay of the message group its element fills, with the code tables of their texts.
#pragma once

#include "regulators/tax/fns440_blocks.h"

#include <string>
#include <vector>

namespace tq::modules::tax {

// ---- Requests and claims ---------------------------------------------------------------------
struct GZAPERIOD { // ЗаПериод
    std::string SZDATANACH, SZDATAKON;
};
struct tqPoUkazannym { // ПоУказанным
    std::string SZNOMSCH;
};
// The fields the three requests share; each request takes only its own names.
struct GZapros {
    std::string SZNOMZAPR, SZDATAZAPR, SZKODOSNOV, SZVIDZAPR, SZVIDZAPRDESC, SZOSNOVZAPR,
        SZTIPZAPR, SZTIPZAPRDESC, SZDATAPOSOST;
    GSVNO gSVNO;
    int32_t FSVBANK = 0; // the addressee read last: 0 none, 1 СвБанк, 2 УБР
    GSVBANK gSVBANK;
    GUBR gUBR;
    GSVPL gSVPL;
    GZAPERIOD gZAPERIOD;
    std::string SZPOVSEM;
    std::vector<tqPoUkazannym> PQPOUKAZANNYM;
    GRUKNO gRUKNO;
};
struct GZSN : GZapros {
    GZSN() {}
}; // ЗАПНОНАЛИЧ
struct GZSO : GZapros {
    GZSO() {}
}; // ЗАПНООСТАТ
struct GZSV : GZapros {
    GZSV() {}
}; // ЗАПНОВЫПИС

struct GTRB { // ТРЕБНОПЕРН
    GTRB() {}
    std::string SZNOMTREB, SZDATATREB, SZNOMSOOB, SZDATASOOB, SZNOMPORUCH, SZDATAPORUCH,
        SZSUMMAPLAT, FSZSUMMAPLAT, SZKBK, SZOKTMO, SZSROKISP, SZSVEDVZYSK, SZFAMISP, SZTELISP;
    GSVNO gSVNO;
    GSVPL gSVPL;
    GSVBANK gSVBANK;
    GRUKNO gRUKNO;
};
struct GTRG { // ТРЕБНОУПБГ
    GTRG() {}
    std::string SZNOMTREB, SZDATATREB, SZNOMBG, SZDATABG, SZNOMTREBUPL, SZDATATREBUPL,
        SZSUMMAPLAT, FSZSUMMAPLAT, SZSROKPLAT, SZKBK, SZOKTMO, SZFAMISP, SZTELISP;
    GSVNO gSVNO;
    GSVPL gSVPL;
    GSVBANK gSVBANK;
    GRUKNO gRUKNO;
};

int mXML_ZSN(Fns440Read& r, std::size_t& pos, GZSN& g);
int mXML_ZSO(Fns440Read& r, std::size_t& pos, GZSO& g);
int mXML_ZSV(Fns440Read& r, std::size_t& pos, GZSV& g);
int mXML_TRB(Fns440Read& r, std::size_t& pos, GTRB& g);
int mXML_TRG(Fns440Read& r, std::size_t& pos, GTRG& g);
int mXML_ZaPeriod(Fns440Read& r, std::size_t& pos, GZAPERIOD& g);
int mXML_PoUkazannym(Fns440Read& r, std::size_t& pos, tqPoUkazannym& g);

// The texts of a request's kind (ВидЗапр) and scope (ТипЗапр); empty for a code not listed.
std::string mVidZapr2Desc(std::string_view code);
std::string mTipZapr2Desc(std::string_view code);

// ---- Decisions -------------------------------------------------------------------------------
struct GRPO { // РЕШНОПРИОС
    GRPO() {}
    std::string SZNOMRESHPR, SZDATARESHPR, SZKODOSNOV, SZKODOSNOV_DESC, SZOBSTOJAT, SZBIK,
        SZNAIMB, SZNOMF, SZSUMVZYSK, SZNOMRESHVZYSK, SZDATARESHVZYSK;
    GSVNO gSVNO;
    GSVPL gSVPL;
    std::vector<tqKESP> PQKESP;
    std::vector<tqSchet> PQSCHET;
    GRUKNO gRUKNO;
    std::string FSZSUMVZYSK;
};
struct GROO { // РЕШНООТМЕН
    GROO() {}
    std::string SZNOMRESHOT, SZDATARESHOT, SZKODOSNOV, SZKODOSNOV_DESC, SZVIDRESH,
        SZVIDRESH_DESC, SZNOMRESHVO, SZDATARESHVO, SZNOMRESHPR, SZDATARESHPR, SZBIK, SZNAIMB,
        SZNOMF;
    GSVNO gSVNO;
    GSVPL gSVPL;
    std::vector<tqKESP> PQKESP;
    std::vector<tqSchet> PQSCHET;
    GRUKNO gRUKNO;
};
// The fields the three decisions on collection orders share; each keeps its own order list.
struct GAPx {
    std::string SZNOMRESH, SZDATARESH, SZBANKPL, SZBIKBPL, SZINNNP, SZKPPNP, SZSUMMA, FSZSUMMA,
        SZNOMOTMRESH, SZDATAOTMRESH;
    std::vector<tqPoruch> PQOTOZVPORUCH, PQPRIOSTPORUCH, PQVOZOBNPORUCH;
    GSVNO gSVNO;
    GRUKNO gRUKNO;
};
struct GAPZ : GAPx {
    GAPZ() {}
}; // РЕШНОТЗПОР
struct GAPN : GAPx {
    GAPN() {}
}; // РЕШНОПДПОР
struct GAPO : GAPx {
    GAPO() {}
}; // РЕШНООТПОР

int mXML_RPO(Fns440Read& r, std::size_t& pos, GRPO& g);
int mXML_ROO(Fns440Read& r, std::size_t& pos, GROO& g);
int mXML_APZ(Fns440Read& r, std::size_t& pos, GAPZ& g);
int mXML_APN(Fns440Read& r, std::size_t& pos, GAPN& g);
int mXML_APO(Fns440Read& r, std::size_t& pos, GAPO& g);

// The texts of a decision's ground (КодОснов) and of a cancellation's kind (ВидРеш).
std::string mKodOsnov2Desc(std::string_view code);
std::string mVidResh2Desc(std::string_view code);

// ---- Orders ----------------------------------------------------------------------------------
// The fields of an order on an account (ПОРУЧСЧЕТН) and on an electronic wallet (ПОРУЧКЭСПН).
struct GPoruch {
    std::string SZNOMPORUCH, SZDATAPORUCH, SZVIDPLAT, SZSUMPLAT, FSZSUMPLAT, SZSTATUS, SZINNNP,
        SZKPPNP, SZPLATELSH;
    std::string SZNOMSCHPL; // ПОРУЧСЧЕТН
    std::string SZIDKESP;   // ПОРУЧКЭСПН
    std::string SZBANKPL, SZBIKBPL, SZNOMSCHBPL, SZNOMF, SZBANKPOL, SZBIKBPOL, SZNOMSCHBPOL,
        SZINNPOL, SZKPPPOL, SZPOLUCH, SZNOMSCHPOL, SZVIDOP, SZNAZPLKOD, SZOCHERPL, SZKODPL,
        SZRESPOLE, SZNAZNPL, SZVIDPOR, SZUNKGN, SZKBK, SZOKTMO, SZKODOSN, SZSROKUPLTR, SZNOMTREB,
        SZDATATREB;
    GPORVAL gPORVAL; // ПОРУЧСЧЕТН
};
struct GPNO : GPoruch {
    GPNO() {}
}; // ПОРУЧСЧЕТН
struct GPKO : GPoruch {
    GPKO() {}
};                        // ПОРУЧКЭСПН
struct GPPD {             // ПОРУЧПЕРЕВ
    GPPD() {}
    std::string SZNOMPORDEP, SZDATAPORDEP, SZBANKPL, SZBIKBPL, SZNOMF, SZINNNP, SZKPPNP,
        SZPLATELSH, SZNOMSCHDEP, SZNOMDOGDEP, SZDATADOGDEP, SZBANKPOL, SZBIKBPOL, SZNOMSCHPOL,
        SZVIDSCHPOL, SZNOMPORUCH, SZDATAPORUCH;
};

int mXML_PNO(Fns440Read& r, std::size_t& pos, GPNO& g);
int mXML_PKO(Fns440Read& r, std::size_t& pos, GPKO& g);
int mXML_PPD(Fns440Read& r, std::size_t& pos, GPPD& g);

} // namespace tq::modules::tax
