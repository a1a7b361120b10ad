// The blocks the 440-P documents of the tax service and of the bank are built from: the tax
// office and its head, the payer in its four forms with names and addresses, the bank, the Bank
// of Russia office, the bank's representative, the currency order, and the list entries of
// decisions (orders recalled, suspended or resumed, electronic wallets, accounts).
#pragma once

#include "regulators/tax/fns440_reader.h"

#include <cstdint>
#include <string>

namespace tq::modules::tax {

struct GSVNO { // СвНО
    bool operator==(const GSVNO&) const = default;
    std::string SZKODNO, SZNAIMNO;
};
struct GFIO { // ФИО
    bool operator==(const GFIO&) const = default;
    std::string SZFAMILIA, SZIMY, SZOTCHESTVO;
};
// The three name parts joined by blanks, each without its trailing blanks.
std::string mFioText(const GFIO& f);

struct GRUKNO { // Руководитель
    bool operator==(const GRUKNO&) const = default;
    std::string SZKLASCHIN;
    GFIO gFIO;
};
struct GADRRF { // АдрПлат
    bool operator==(const GADRRF&) const = default;
    std::string SZINDEX, SZKODREGION, SZRAION, SZGOROD, SZNASPUNKT, SZULITSA, SZDOM, SZKORPUS,
        SZKVART;
};
struct GPLIP { // ПлИП
    bool operator==(const GPLIP&) const = default;
    std::string SZINNIP;
    GFIO gFIO;
};
struct GPLUL { // ПлЮЛ
    bool operator==(const GPLUL&) const = default;
    std::string SZINNUL, SZKPP, SZNAIMUL;
};
struct GPLFL { // ПлФЛ
    bool operator==(const GPLFL&) const = default;
    std::string SZINNFL;
    GFIO gFIO;
};
struct GPFL { // ПФЛ
    bool operator==(const GPFL&) const = default;
    std::string SZINNFL, SZDATAROJ, SZMESTOROJ, SZKODDUL, SZSERNOMDOK, SZDATADOK;
    GFIO gFIO;
    GADRRF gADRRF;
};
struct GSVPL { // СвПл
    bool operator==(const GSVPL&) const = default;
    int32_t FPL = 0; // 0 none read, 1 ПлИП, 2 ПлЮЛ, 3 ПлФЛ, 4 ПФЛ (the last read)
    GPLIP gPLIP;
    GPLUL gPLUL;
    GPLFL gPLFL;
    GPFL gPFL;
    GADRRF gADRRF; // the payer's address directly under СвПл
};
struct GSVBANK { // СвБанк or Банк
    bool operator==(const GSVBANK&) const = default;
    std::string SZREGNOM, SZNOMFIL, SZBIK, SZNAIMBANK, SZINNBANK, SZKPPBANK;
};
struct GUBR { // УБР
    bool operator==(const GUBR&) const = default;
    std::string SZBIK, SZNAIMUBR, SZINNBR, SZKPPUBR;
};
struct GPREDB { // ПредБанка
    bool operator==(const GPREDB&) const = default;
    std::string SZDOLJNOST;
    GFIO gFIO;
};
struct GPORVAL { // ПорВал
    bool operator==(const GPORVAL&) const = default;
    std::string SZNOMPORVAL, SZDATAPORVAL, SZNOMVALSCH;
};
// An order of a decision on collection orders (ОтозвПоруч, ПриостПоруч, ВозобнПоруч).
struct tqPoruch {
    bool operator==(const tqPoruch&) const = default;
    std::string SZNOMPORUCH, SZDATAPORUCH, SZVIDPORUCH, SZVIDPORUCH_DESC, SZNOMSCHPL, SZVIDSCH,
        FSZSUMPLAT, SZNAIMFPORUCH, SZSUMPLAT;
};
struct tqKESP { // КЭСП
    bool operator==(const tqKESP&) const = default;
    std::string SZIDKESP, SZVALKESP;
};
struct tqSchet { // Счет
    bool operator==(const tqSchet&) const = default;
    std::string SZNOMSCH, SZVIDSCH;
};

int mXML_SvNO(Fns440Read& r, std::size_t& pos, GSVNO& g);
int mXML_FIO(Fns440Read& r, std::size_t& pos, GFIO& g);
int mXML_Rukovoditel(Fns440Read& r, std::size_t& pos, GRUKNO& g);
int mXML_AdrRF(Fns440Read& r, std::size_t& pos, GADRRF& g);
int mXML_PlIP(Fns440Read& r, std::size_t& pos, GPLIP& g);
int mXML_PlUL(Fns440Read& r, std::size_t& pos, GPLUL& g);
int mXML_PlFL(Fns440Read& r, std::size_t& pos, GPLFL& g);
int mXML_PFL(Fns440Read& r, std::size_t& pos, GPFL& g);
int mXML_SvPl(Fns440Read& r, std::size_t& pos, GSVPL& g);
int mXML_SvBank(Fns440Read& r, std::size_t& pos, GSVBANK& g);
int mXML_UBR(Fns440Read& r, std::size_t& pos, GUBR& g);
int mXML_PredBanka(Fns440Read& r, std::size_t& pos, GPREDB& g);
int mXML_PorVal(Fns440Read& r, std::size_t& pos, GPORVAL& g);
int mXML_OtozvPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g);
int mXML_PriostPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g);
int mXML_VozobnPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g);
int mXML_KESP(Fns440Read& r, std::size_t& pos, tqKESP& g);
int mXML_Schet(Fns440Read& r, std::size_t& pos, tqSchet& g);

} // namespace tq::modules::tax
