// The tax service's 365-P text documents: lines of a key, a colon and a value, a service part
// that describes the file, then the document ("@@@" between them, "===" after it). The reader
// takes the text already converted from the DOS code page and fills one group of the document
// record by its "ТипИнф"; a statement's accounts and operations are read into list rows.
//
// Values are kept whole (a longer one is refused, never cut) and account rows are not capped;
// amounts are whole kopecks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// The service part.
struct G365POffice {
    std::string IDFILE, TYPEINF, VERSPROG, TELOTPR, DOLJOTPR, FAMOTPR, KOLDOC, NOMCHASTI, VERSFORM;
    int32_t ID_SENT = 0; // set by the caller: the sent record the document belongs to
    int32_t FPRINT = 0;  // set by the caller: the document window offers that record's receipts
    std::string SZFN;    // set by the caller: the file name
    std::string SZPATH;  // set by the caller: its folder, ending with a backslash
};

// An account row of a document (the fields a group does not take stay empty).
struct G365PAcc {
    std::string SZACC, SZTYPEACC, SZVAL, SZREST, SZDATEOPEN, SZDATECLOSE;
};

struct G365PRPO {
    std::string IDDOC, NRESH, DATERESH, KODNO, NAMENO, KODOSN, NAMEPRICH, INNNP, KPPNP, NAMENP,
        FIONP, ADRNP, OBST, BIC, BANKNAME, NOMF, SUMVZ, NOMRESHVZ, DATERESHVZ, KLASCHINRUK, FIORUK,
        POSTRUK;
    int64_t RSUM = 0; // "СумВзыск" (roubles as written) in kopecks
    int32_t NCOUNT = 0;
    std::vector<G365PAcc> AG365P_LISTACC;
};

struct G365PROO {
    std::string IDDOC, NRESHOT, DATERESHOT, KODNO, NAMENO, NOMRESHVZ, DATERESHVZ, INNNP, KPPNP,
        NAMENP, FIONP, NOMRESHPR, DATERESHPR, VIDRESH, SZVIDRESH, BIC, BANKNAME, NOMF, KLASCHINRUK,
        FIORUK, POSTRUK;
    int32_t NCOUNT = 0;
    std::vector<G365PAcc> AG365P_LISTACC;
};

struct G365PPNO {
    std::string IDDOC, OKUD, NOMPORUCH, DATEPORUCH, VIDPLAT, SZVIDPLAT, SUMPORUCH, INNPL, KPPPL,
        NAMEPL, ACCPL, BANKPL, BICPL, BANKACCPL, NOMFPL, BANKPOL, BANKACCPOL, BICPOL, INNPOL,
        KPPPOL, NAMEPOL, ACCPOL, VIDOP, NAZPLCODE, OCHER, KODPL, REZ, NAZNPL, STATUS, KBK, OKATO,
        OSNPL, SROKUP, NUMTREB, DATETREB, TYPEPL, VALNOMPORUCH, VALDATEPORUCH, VALACC;
    int64_t RSUM = 0; // "СумПоруч" in kopecks
};

struct G365PZNO {
    std::string IDDOC, NOMZAPR, DATAZAPR, KODNO, NAIMNO, ADRNO, INNKO, KPPKO, BIC, NAIMKO, NOMF,
        OSNOVZAPR, VIDZAPR, SZVIDZAPR, TIPZAPR, SZTIPZAPR, DATANACH, DATAKON, INNNP, KPPNP, NAIMNP,
        FIOIP, KLASCHINRUK, FIORUK, POSTRUK;
    int32_t NCOUNT = 0;
    std::vector<G365PAcc> AG365P_LISTACC;
};

struct G365PTRB {
    std::string IDDOC, NOMTREB, DATATREB, KODNO, NAIMNO, ADRNO, NAIMKO, BIC, INNKO, KPPKO, ADRKO,
        NOMF, NOMSOOB, DATASOOB, NOMPORUCH, DATAPORUCH, NAIMUL, FIOFL, INNNP, KPPUL, SUMMAPLAT, KBK,
        OKATO, SROKISP, SVEDVZYSK, FAMISP, TELISP, DATAPODP, KLASCHINRUK, FIORUK;
};

struct G365PTRG {
    std::string IDDOC, NOMTREB, DATATREB, KODNO, NAIMNO, ADRNO, NAIMKO, BIC, INNKO, KPPKO, ADRKO,
        NOMF, NOMBG, DATABG, NAIMUL, FIOFL, INNNP, KPPUL, ADRNP, NOMTREBUPL, DATATREBUPL,
        NOMTREBVOZV, DATATREBVOZV, SUMMAPLAT, SROKPLAT, KBK, OKATO, FAMISP, TELISP, DATAPODP,
        KLASCHINRUK, FIORUK;
};

// The bank's information on balances (ОСТАТКИ) and on accounts held (НАЛСЧЕТОВ).
struct G365PBOS {
    std::string IDDOC, NOMSPRAV, INNKO, KPPKO, BIC, NAIMKO, NOMF, NOMZAPR, NOMRESH, DATAZAPR,
        DATARESH, KODNO, INNNP, KPPNP, NAIMNP, FIOIP, DOLJNPRB, FIOPRB, DATASPRAV, DATASOOB;
    int32_t NCOUNT = 0;
    std::vector<G365PAcc> AG365P_LISTACC;
};
using G365PBNS = G365PBOS;

// The header of a statement of operations.
struct G365PBV {
    std::string IDDOC, NOMVYPIS, INNKO, KPPKO, BIC, NAIMKO, NOMF, NOMZAPR, DATAZAPR, KODNO, INNNP,
        KPPNP, NAIMNP, FIOIP, DOLJNPRB, FIOPRB, DATASPRAV, DATASOOB;
};

// A 365-P document: the service part and the group of its kind (the others stay empty).
struct G365PGN {
    G365POffice GOFFICE;
    G365PRPO GRPO;
    G365PROO GROO;
    G365PPNO GPNO;
    G365PZNO GZNO;
    G365PTRB GTRB;
    G365PTRG GTRG;
    G365PBOS GBOS;
    G365PBNS GBNS;
    G365PBV GBV;
};

// A row of a statement: an account (level 1) or an operation (level 2).
struct Q365P_BV_VIP {
    std::string SZSTR; // the account; the counterparty's account
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    int32_t LINE = 0;     // the line of the text the row starts at (from 1)
    std::string NOMDOK;   // operation: "НомДок"
    std::string DATEOPER; // account: "ДатаНачала"; operation: "ДатаОпер"
    std::string DATADOK;  // account: "ДатаКонца"; operation: "ДатаДок"
    std::string NAIMPP;   // account: the opening balance formatted; operation: the counterparty
    int32_t LSTYLE_NAIMPP = 0;
    int64_t RDEBET = 0; // kopecks: account "СуммаДеб", operation "Дебет"
    int32_t LSTYLE_RDEBET = 0;
    int64_t RCREDIT = 0; // kopecks: account "СуммаКред", operation "Кредит"
    int32_t LSTYLE_RCREDIT = 0;
    std::string DEST; // account: the closing balance formatted; operation: "НазнПл"
    int32_t LSTYLE_DEST = 0;
    std::string VIDDOK; // account: "ВалСч"; operation: "ВидДок"
    std::string INNPP, KPPPP, BANKBIC, BANKACC, BANKNAME;
    std::string ACC; // account: "ОстатНач" as written; operation: "НомСчПП"
    std::string DEBET, CREDIT; // operation: as written
    std::string SUMDB, SUMCR;  // account: as written
};

// The nine kinds: "ТипИнф", the tag of their messages ("RPO" ...), the name prefix expected.
struct Kind365 {
    const char* typeInf;
    const char* tag;
};
const std::vector<Kind365>& kinds365();

// Reads one 365-P text into the record (cleared first). Unknown keys and an unknown kind add a
// line to `messages` when given. Result 0; -1, the record left cleared and a line in `messages`,
// for a text that cannot be read whole: a zero byte; with `whole` (a file as received, not a
// text kept cut to a field), no "===" line after the service part; a value longer than its field
// or not of its format (dates dd.mm.yyyy, INN with its control digits, KPP, BIK, accounts with
// their key against the BIK beside them, amounts); a field given twice. The refusal names the
// field and the rule. A text that never reaches its "===" line without `whole` leaves its last
// line unchecked (it may end inside a value).
int m365P_Buff2gN(std::string_view text, G365PGN& g, std::vector<std::string>* messages = nullptr,
                  bool whole = false);
// The same, its messages written to the exchange log.
int m365P_Buff2gN(cEXD& exd, std::string_view text, G365PGN& g, bool whole = false);
// Reads a statement: its service part, header and rows (emptied first). Result 0; -1, all left
// empty, for a text holding a zero byte or a value refused as above.
int m365P_Buff2qBV(std::string_view text, G365POffice& office, G365PBV& header,
                   std::vector<Q365P_BV_VIP>& rows, std::vector<std::string>* messages = nullptr);

// One value of a 365-P text held as the reader holds it: to the length of its field in the
// document of the kind `typeInf` ("" for the service part) and to its key's format. Empty when
// it is right (a key the kind does not take is held to its format only); otherwise the refusal,
// naming the document, the key and the rule.
std::string check365Value(std::string_view typeInf, std::string_view key, std::string_view value);

// An amount as written (roubles, a point before the kopecks) in kopecks; 0 for a text that
// is not a plain decimal number.
int64_t kopecks365(std::string_view text);
// An amount in kopecks with two decimals, thousands grouped with commas ("1,234,567.50").
std::string money365(int64_t kopecks);
// The same, or the empty text for 0 (a sum left empty).
std::string money365OrBlank(int64_t kopecks);
// The texts of the request and cancellation codes (by the code's first character).
std::string vidZapr365(std::string_view code);
std::string tipZapr365(std::string_view code);
std::string vidResh365(std::string_view code);

} // namespace tq::modules::tax
