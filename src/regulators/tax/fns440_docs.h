// The documents of the tax service under 440-P: requests and claims, decisions and orders, each
// the overlay of the message group its element fills, with the code tables of their texts.
#pragma once

#include "regulators/tax/fns440_blocks.h"

#include <string>
#include <vector>

namespace tq::modules::tax {

// ---- Requests and claims ---------------------------------------------------------------------
struct GZAPERIOD { // ЗаПериод
    bool operator==(const GZAPERIOD&) const = default;
    std::string SZDATANACH, SZDATAKON;
};
struct tqPoUkazannym { // ПоУказанным
    bool operator==(const tqPoUkazannym&) const = default;
    std::string SZNOMSCH;
};
// The fields the three requests share; each request takes only its own names.
struct GZapros {
    bool operator==(const GZapros&) const = default;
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
    bool operator==(const GZSN&) const = default;
    GZSN() {}
}; // ЗАПНОНАЛИЧ
struct GZSO : GZapros {
    bool operator==(const GZSO&) const = default;
    GZSO() {}
}; // ЗАПНООСТАТ
struct GZSV : GZapros {
    bool operator==(const GZSV&) const = default;
    GZSV() {}
}; // ЗАПНОВЫПИС

struct GTRB { // ТРЕБНОПЕРН
    bool operator==(const GTRB&) const = default;
    GTRB() {}
    std::string SZNOMTREB, SZDATATREB, SZNOMSOOB, SZDATASOOB, SZNOMPORUCH, SZDATAPORUCH,
        SZSUMMAPLAT, FSZSUMMAPLAT, SZKBK, SZOKTMO, SZSROKISP, SZSVEDVZYSK, SZFAMISP, SZTELISP;
    GSVNO gSVNO;
    GSVPL gSVPL;
    GSVBANK gSVBANK;
    GRUKNO gRUKNO;
};
struct GTRG { // ТРЕБНОУПБГ
    bool operator==(const GTRG&) const = default;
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
    bool operator==(const GRPO&) const = default;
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
    bool operator==(const GROO&) const = default;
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
    bool operator==(const GAPx&) const = default;
    std::string SZNOMRESH, SZDATARESH, SZBANKPL, SZBIKBPL, SZINNNP, SZKPPNP, SZSUMMA, FSZSUMMA,
        SZNOMOTMRESH, SZDATAOTMRESH;
    std::vector<tqPoruch> PQOTOZVPORUCH, PQPRIOSTPORUCH, PQVOZOBNPORUCH;
    GSVNO gSVNO;
    GRUKNO gRUKNO;
};
struct GAPZ : GAPx {
    bool operator==(const GAPZ&) const = default;
    GAPZ() {}
}; // РЕШНОТЗПОР
struct GAPN : GAPx {
    bool operator==(const GAPN&) const = default;
    GAPN() {}
}; // РЕШНОПДПОР
struct GAPO : GAPx {
    bool operator==(const GAPO&) const = default;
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
    bool operator==(const GPoruch&) const = default;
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
    bool operator==(const GPNO&) const = default;
    GPNO() {}
}; // ПОРУЧСЧЕТН
struct GPKO : GPoruch {
    bool operator==(const GPKO&) const = default;
    GPKO() {}
};                        // ПОРУЧКЭСПН
struct GPPD {             // ПОРУЧПЕРЕВ
    bool operator==(const GPPD&) const = default;
    GPPD() {}
    std::string SZNOMPORDEP, SZDATAPORDEP, SZBANKPL, SZBIKBPL, SZNOMF, SZINNNP, SZKPPNP,
        SZPLATELSH, SZNOMSCHDEP, SZNOMDOGDEP, SZDATADOGDEP, SZBANKPOL, SZBIKBPOL, SZNOMSCHPOL,
        SZVIDSCHPOL, SZNOMPORUCH, SZDATAPORUCH;
};

int mXML_PNO(Fns440Read& r, std::size_t& pos, GPNO& g);
int mXML_PKO(Fns440Read& r, std::size_t& pos, GPKO& g);
int mXML_PPD(Fns440Read& r, std::size_t& pos, GPPD& g);

} // namespace tq::modules::tax
