// The 365-P text documents: each group declared once as the table of keys it takes.
#include "regulators/tax/fns365_doc.h"

#include "exchange/core/exd.h"
#include "platform/quoted.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_reader.h"

#include <algorithm>

namespace tq::modules::tax {

namespace {

enum class LineKind { Data, Part, Skip, End, None };

struct Line365 {
    LineKind kind = LineKind::None;
    std::string_view key, value;
};

// The text's lines (trailing blanks of the whole text removed first), split at CR LF.
std::vector<Line365> lines365(std::string_view text) {
    text = trimRight(text);
    std::vector<Line365> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view l = text.substr(at, end - at);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        Line365 line;
        const std::string_view t = trimRight(l);
        if (t == "@@@")
            line.kind = LineKind::Part;
        else if (t == "###")
            line.kind = LineKind::Skip;
        else if (t == "===")
            line.kind = LineKind::End;
        else if (const std::size_t colon = l.find(':'); colon != std::string_view::npos) {
            line.kind = LineKind::Data;
            line.key = trimRight(l.substr(0, colon));
            line.value = trimRight(l.substr(colon + 1));
        }
        out.push_back(line);
        if (end == text.size())
            break;
        at = end + 1;
    }
    return out;
}

void note(std::vector<std::string>* messages, std::string text) {
    if (messages)
        messages->push_back(std::move(text));
}

// A key of a group and the field it fills; `after` runs once the value is stored.
template <class T> struct Key365 {
    std::string_view key;
    std::string T::*field = nullptr;
    void (*after)(T& g) = nullptr;
};

template <class T> struct Group365 {
    std::string_view tag;
    std::vector<Key365<T>> keys;
    // The keys of an account row besides "НомСч" (which opens it); empty: no account rows.
    std::vector<std::pair<std::string_view, std::string G365PAcc::*>> rowKeys = {};
    bool accounts = false;
};

// Reads a group from the line after `pos` to "===" or the end; `pos` is left on the last line
// read. With `stopAtAccount` the read ends before the first "НомСч" line.
template <class T>
void readGroup(const std::vector<Line365>& lines, std::size_t& pos, T& g, const Group365<T>& d,
               std::vector<std::string>* messages, bool stopAtAccount = false) {
    g = T{};
    while (pos + 1 < lines.size()) {
        const Line365& l = lines[pos + 1];
        if (l.kind == LineKind::End)
            return;
        if (stopAtAccount && l.kind == LineKind::Data && l.key == "НомСч")
            return;
        ++pos;
        if (l.kind != LineKind::Data)
            continue;
        bool known = false;
        for (const Key365<T>& k : d.keys)
            if (k.key == l.key) {
                g.*k.field = std::string(l.value);
                if (k.after)
                    k.after(g);
                known = true;
                break;
            }
        if constexpr (requires { g.AG365P_LISTACC; }) {
            if (!known && d.accounts && l.key == "НомСч") {
                ++g.NCOUNT;
                g.AG365P_LISTACC.push_back({});
                g.AG365P_LISTACC.back().SZACC = std::string(l.value);
                known = true;
            }
            for (const auto& [key, field] : d.rowKeys)
                if (!known && key == l.key) {
                    // A row key before the first account changes nothing.
                    if (!g.AG365P_LISTACC.empty())
                        g.AG365P_LISTACC.back().*field = std::string(l.value);
                    known = true;
                }
        }
        if (!known)
            note(messages, "365P " + std::string(d.tag) + ". Не понят " + inQuotes(l.key));
    }
}

std::string firstChar(std::string_view v) {
    return v.empty() ? std::string() : std::string(1, v[0]);
}

template <class T> using K = Key365<T>;
using A = G365PAcc;

const Group365<G365POffice> kOffice{"",
                                    {{"ИдФайл", &G365POffice::IDFILE},
                                     {"ТипИнф", &G365POffice::TYPEINF},
                                     {"ВерсПрог", &G365POffice::VERSPROG},
                                     {"ТелОтпр", &G365POffice::TELOTPR},
                                     {"ДолжнОтпр", &G365POffice::DOLJOTPR},
                                     {"ФамОтпр", &G365POffice::FAMOTPR},
                                     {"КолДок", &G365POffice::KOLDOC},
                                     {"НомЧасти", &G365POffice::NOMCHASTI},
                                     {"ВерсФорм", &G365POffice::VERSFORM}}};

const Group365<G365PRPO> kRPO{
    "RPO",
    {{"ИдДок", &G365PRPO::IDDOC},
     {"НомРешПр", &G365PRPO::NRESH},
     {"ДатаРешПр", &G365PRPO::DATERESH},
     {"КодНО", &G365PRPO::KODNO},
     {"НаимНО", &G365PRPO::NAMENO},
     {"КодОснов", &G365PRPO::KODOSN},
     {"НаимПрич", &G365PRPO::NAMEPRICH},
     {"ИНННП", &G365PRPO::INNNP},
     {"КППНП", &G365PRPO::KPPNP},
     {"НаимНП", &G365PRPO::NAMENP},
     {"ФИОИП", &G365PRPO::FIONP},
     {"АдрНП", &G365PRPO::ADRNP},
     {"Обстоят", &G365PRPO::OBST},
     {"БИК", &G365PRPO::BIC},
     {"НаимКО", &G365PRPO::BANKNAME},
     {"НомФ", &G365PRPO::NOMF},
     {"Номф", &G365PRPO::NOMF},
     {"СумВзыск", &G365PRPO::SUMVZ, [](G365PRPO& g) { g.RSUM = kopecks365(g.SUMVZ); }},
     {"НомРешВзыск", &G365PRPO::NOMRESHVZ},
     {"ДатаРешВзыск", &G365PRPO::DATERESHVZ},
     {"КласЧинРук", &G365PRPO::KLASCHINRUK},
     {"ФИОРук", &G365PRPO::FIORUK},
     {"ДолжРук", &G365PRPO::POSTRUK}},
    {{"ВидСч", &A::SZTYPEACC}},
    true};

const Group365<G365PROO> kROO{"ROO",
                              {{"ИдДок", &G365PROO::IDDOC},
                               {"НомРешОт", &G365PROO::NRESHOT},
                               {"ДатаРешОт", &G365PROO::DATERESHOT},
                               {"КодНО", &G365PROO::KODNO},
                               {"НаимНО", &G365PROO::NAMENO},
                               {"НомРешВзыск", &G365PROO::NOMRESHVZ},
                               {"ДатаРешВзыск", &G365PROO::DATERESHVZ},
                               {"ИНННП", &G365PROO::INNNP},
                               {"КППНП", &G365PROO::KPPNP},
                               {"НаимНП", &G365PROO::NAMENP},
                               {"ФИОИП", &G365PROO::FIONP},
                               {"НомРешПр", &G365PROO::NOMRESHPR},
                               {"ДатаРешПр", &G365PROO::DATERESHPR},
                               {"ВидРеш", &G365PROO::VIDRESH,
                                [](G365PROO& g) {
                                    g.VIDRESH = firstChar(g.VIDRESH);
                                    g.SZVIDRESH = vidResh365(g.VIDRESH);
                                }},
                               {"БИК", &G365PROO::BIC},
                               {"НаимКО", &G365PROO::BANKNAME},
                               {"НомФ", &G365PROO::NOMF},
                               {"Номф", &G365PROO::NOMF},
                               {"КласЧинРук", &G365PROO::KLASCHINRUK},
                               {"ФИОРук", &G365PROO::FIORUK},
                               {"ДолжРук", &G365PROO::POSTRUK}},
                              {{"ВидСч", &A::SZTYPEACC}},
                              true};

const Group365<G365PPNO> kPNO{"PNO",
                              {{"ИдДок", &G365PPNO::IDDOC},
                               {"ОКУД", &G365PPNO::OKUD},
                               {"НомПоруч", &G365PPNO::NOMPORUCH},
                               {"ДатаПоруч", &G365PPNO::DATEPORUCH},
                               {"ВидПлат", &G365PPNO::VIDPLAT},
                               {"СумПоруч", &G365PPNO::SUMPORUCH,
                                [](G365PPNO& g) {
                                    // Written in kopecks: a whole number.
                                    const std::string t = fns440Trim(g.SUMPORUCH);
                                    g.RSUM =
                                        t.find('.') == std::string::npos ? kopecks365(t) / 100 : 0;
                                }},
                               {"ИНННП", &G365PPNO::INNPL},
                               {"КППНП", &G365PPNO::KPPPL},
                               {"Плательщ", &G365PPNO::NAMEPL},
                               {"НомСчПл", &G365PPNO::ACCPL},
                               {"БанкПл", &G365PPNO::BANKPL},
                               {"БИКБПл", &G365PPNO::BICPL},
                               {"НомСчБПл", &G365PPNO::BANKACCPL},
                               {"НомФ", &G365PPNO::NOMFPL},
                               {"Номф", &G365PPNO::NOMFPL},
                               {"БанкПол", &G365PPNO::BANKPOL},
                               {"НомСчБПол", &G365PPNO::BANKACCPOL},
                               {"БИКБПол", &G365PPNO::BICPOL},
                               {"ИННПол", &G365PPNO::INNPOL},
                               {"КПППол", &G365PPNO::KPPPOL},
                               {"НаимПол", &G365PPNO::NAMEPOL},
                               {"НомСчПол", &G365PPNO::ACCPOL},
                               {"ВидОп", &G365PPNO::VIDOP},
                               {"НазПлКод", &G365PPNO::NAZPLCODE},
                               {"ОчерПл", &G365PPNO::OCHER},
                               {"КодПл", &G365PPNO::KODPL},
                               {"РезПоле", &G365PPNO::REZ},
                               {"НазнПл", &G365PPNO::NAZNPL},
                               {"Статус", &G365PPNO::STATUS},
                               {"КБК", &G365PPNO::KBK},
                               {"ОКТМО", &G365PPNO::OKATO},
                               {"ОКАТО", &G365PPNO::OKATO},
                               {"ОснПл", &G365PPNO::OSNPL},
                               {"СрокУплТр", &G365PPNO::SROKUP},
                               {"НомТреб", &G365PPNO::NUMTREB},
                               {"ДатаТреб", &G365PPNO::DATETREB},
                               {"ТипПлат", &G365PPNO::TYPEPL},
                               {"НомПорВал", &G365PPNO::VALNOMPORUCH},
                               {"ДатаПорВал", &G365PPNO::VALDATEPORUCH},
                               {"НомВалСч", &G365PPNO::VALACC}}};

const Group365<G365PZNO> kZNO{"ZNO",
                              {{"ИдДок", &G365PZNO::IDDOC},
                               {"НомЗапр", &G365PZNO::NOMZAPR},
                               {"ДатаЗапр", &G365PZNO::DATAZAPR},
                               {"КодНО", &G365PZNO::KODNO},
                               {"НаимНО", &G365PZNO::NAIMNO},
                               {"АдрНО", &G365PZNO::ADRNO},
                               {"ИННКО", &G365PZNO::INNKO},
                               {"КППКО", &G365PZNO::KPPKO},
                               {"БИК", &G365PZNO::BIC},
                               {"НаимКО", &G365PZNO::NAIMKO},
                               {"НомФ", &G365PZNO::NOMF},
                               {"Номф", &G365PZNO::NOMF},
                               {"ОсновЗапр", &G365PZNO::OSNOVZAPR},
                               {"ВидЗапр", &G365PZNO::VIDZAPR,
                                [](G365PZNO& g) {
                                    g.VIDZAPR = firstChar(g.VIDZAPR);
                                    g.SZVIDZAPR = vidZapr365(g.VIDZAPR);
                                }},
                               {"ТипЗапр", &G365PZNO::TIPZAPR,
                                [](G365PZNO& g) {
                                    g.TIPZAPR = firstChar(g.TIPZAPR);
                                    g.SZTIPZAPR = tipZapr365(g.TIPZAPR);
                                }},
                               {"ДатаНач", &G365PZNO::DATANACH},
                               {"ДатаКон", &G365PZNO::DATAKON},
                               {"ИНННП", &G365PZNO::INNNP},
                               {"КППНП", &G365PZNO::KPPNP},
                               {"НаимНП", &G365PZNO::NAIMNP},
                               {"ФИОИП", &G365PZNO::FIOIP},
                               {"КласЧинРук", &G365PZNO::KLASCHINRUK},
                               {"ФИОРук", &G365PZNO::FIORUK},
                               {"ДолжРук", &G365PZNO::POSTRUK}},
                              {},
                              true};

const Group365<G365PTRB> kTRB{"TRB",
                              {{"ИдДок", &G365PTRB::IDDOC},
                               {"НомТреб", &G365PTRB::NOMTREB},
                               {"ДатаТреб", &G365PTRB::DATATREB},
                               {"КодНО", &G365PTRB::KODNO},
                               {"НаимНО", &G365PTRB::NAIMNO},
                               {"АдрНО", &G365PTRB::ADRNO},
                               {"НаимКО", &G365PTRB::NAIMKO},
                               {"БИК", &G365PTRB::BIC},
                               {"ИННКО", &G365PTRB::INNKO},
                               {"КППКО", &G365PTRB::KPPKO},
                               {"АдрКО", &G365PTRB::ADRKO},
                               {"НомФ", &G365PTRB::NOMF},
                               {"Номф", &G365PTRB::NOMF},
                               {"НомСооб", &G365PTRB::NOMSOOB},
                               {"ДатаСооб", &G365PTRB::DATASOOB},
                               {"НомПоруч", &G365PTRB::NOMPORUCH},
                               {"ДатаПоруч", &G365PTRB::DATAPORUCH},
                               {"НаимЮЛ", &G365PTRB::NAIMUL},
                               {"ФИОФЛ", &G365PTRB::FIOFL},
                               {"ИНННП", &G365PTRB::INNNP},
                               {"КППЮЛ", &G365PTRB::KPPUL},
                               {"СуммаПлат", &G365PTRB::SUMMAPLAT},
                               {"КБК", &G365PTRB::KBK},
                               {"ОКАТО", &G365PTRB::OKATO},
                               {"СрокИсп", &G365PTRB::SROKISP},
                               {"СведВзыск", &G365PTRB::SVEDVZYSK},
                               {"ФамИсп", &G365PTRB::FAMISP},
                               {"ТелИсп", &G365PTRB::TELISP},
                               {"ДатаПодп", &G365PTRB::DATAPODP},
                               {"КласЧинРук", &G365PTRB::KLASCHINRUK},
                               {"ФИОРук", &G365PTRB::FIORUK}}};

const Group365<G365PTRG> kTRG{"TRG",
                              {{"ИдДок", &G365PTRG::IDDOC},
                               {"НомТреб", &G365PTRG::NOMTREB},
                               {"ДатаТреб", &G365PTRG::DATATREB},
                               {"КодНО", &G365PTRG::KODNO},
                               {"НаимНО", &G365PTRG::NAIMNO},
                               {"АдрНО", &G365PTRG::ADRNO},
                               {"НаимКО", &G365PTRG::NAIMKO},
                               {"БИК", &G365PTRG::BIC},
                               {"ИННКО", &G365PTRG::INNKO},
                               {"КППКО", &G365PTRG::KPPKO},
                               {"АдрКО", &G365PTRG::ADRKO},
                               {"НомФ", &G365PTRG::NOMF},
                               {"Номф", &G365PTRG::NOMF},
                               {"НомБГ", &G365PTRG::NOMBG},
                               {"ДатаБГ", &G365PTRG::DATABG},
                               {"НаимЮЛ", &G365PTRG::NAIMUL},
                               {"ФИОФЛ", &G365PTRG::FIOFL},
                               {"ИНННП", &G365PTRG::INNNP},
                               {"КППЮЛ", &G365PTRG::KPPUL},
                               {"АдрНП", &G365PTRG::ADRNP},
                               {"НомТребУпл", &G365PTRG::NOMTREBUPL},
                               {"ДатаТребУпл", &G365PTRG::DATATREBUPL},
                               {"НомТребВозв", &G365PTRG::NOMTREBVOZV},
                               {"ДатаТребВозв", &G365PTRG::DATATREBVOZV},
                               {"СуммаПлат", &G365PTRG::SUMMAPLAT},
                               {"СрокПлат", &G365PTRG::SROKPLAT},
                               {"КБК", &G365PTRG::KBK},
                               {"ОКАТО", &G365PTRG::OKATO},
                               {"ФамИсп", &G365PTRG::FAMISP},
                               {"ТелИсп", &G365PTRG::TELISP},
                               {"ДатаПодп", &G365PTRG::DATAPODP},
                               {"КласЧинРук", &G365PTRG::KLASCHINRUK},
                               {"ФИОРук", &G365PTRG::FIORUK}}};

// The keys the balance and account certificates share.
std::vector<K<G365PBOS>> certificateKeys(bool balances) {
    std::vector<K<G365PBOS>> k = {
        {"ИдДок", &G365PBOS::IDDOC},      {"НомСправ", &G365PBOS::NOMSPRAV},
        {"ИННКО", &G365PBOS::INNKO},      {"КППКО", &G365PBOS::KPPKO},
        {"БИК", &G365PBOS::BIC},          {"НаимКО", &G365PBOS::NAIMKO},
        {"НомФ", &G365PBOS::NOMF},        {"Номф", &G365PBOS::NOMF},
        {"НомЗапр", &G365PBOS::NOMZAPR},  {"ДатаЗапр", &G365PBOS::DATAZAPR},
        {"КодНО", &G365PBOS::KODNO},      {"ИНННП", &G365PBOS::INNNP},
        {"КППНП", &G365PBOS::KPPNP},      {"НаимНП", &G365PBOS::NAIMNP},
        {"ФИОИП", &G365PBOS::FIOIP},      {"ДолжнПрБ", &G365PBOS::DOLJNPRB},
        {"ФИОПрБ", &G365PBOS::FIOPRB},    {"ДатаСправ", &G365PBOS::DATASPRAV},
        {"ДатаСооб", &G365PBOS::DATASOOB}};
    if (balances) {
        k.push_back({"НомРеш", &G365PBOS::NOMRESH});
        k.push_back({"ДатаРеш", &G365PBOS::DATARESH});
    }
    return k;
}

const Group365<G365PBOS> kBOS{
    "BOS",
    certificateKeys(true),
    {{"ВидСч", &A::SZTYPEACC}, {"ВалСч", &A::SZVAL}, {"Остаток", &A::SZREST}},
    true};
const Group365<G365PBNS> kBNS{"BNS",
                              certificateKeys(false),
                              {{"ВидСч", &A::SZTYPEACC},
                               {"ВалСч", &A::SZVAL},
                               {"ДатаОткрСч", &A::SZDATEOPEN},
                               {"ДатаЗакрСч", &A::SZDATECLOSE}},
                              true};

const Group365<G365PBV> kBV{"BV",
                            {{"ИдДок", &G365PBV::IDDOC},
                             {"НомВыпис", &G365PBV::NOMVYPIS},
                             {"ИННКО", &G365PBV::INNKO},
                             {"КППКО", &G365PBV::KPPKO},
                             {"БИК", &G365PBV::BIC},
                             {"НаимКО", &G365PBV::NAIMKO},
                             {"НомФ", &G365PBV::NOMF},
                             {"Номф", &G365PBV::NOMF},
                             {"НомЗапр", &G365PBV::NOMZAPR},
                             {"ДатаЗапр", &G365PBV::DATAZAPR},
                             {"КодНО", &G365PBV::KODNO},
                             {"ИНННП", &G365PBV::INNNP},
                             {"КППНП", &G365PBV::KPPNP},
                             {"НаимНП", &G365PBV::NAIMNP},
                             {"ФИОИП", &G365PBV::FIOIP},
                             {"ДолжнПрБ", &G365PBV::DOLJNPRB},
                             {"ФИОПрБ", &G365PBV::FIOPRB},
                             {"ДатаСправ", &G365PBV::DATASPRAV},
                             {"ДатаСооб", &G365PBV::DATASOOB}}};

// The service part from the first line; `pos` is left on the separator that ended it (or the
// last line).
std::size_t readOffice(const std::vector<Line365>& lines, G365POffice& g,
                       std::vector<std::string>* messages) {
    g = G365POffice{};
    std::size_t pos = 0;
    for (; pos < lines.size(); ++pos) {
        const Line365& l = lines[pos];
        if (l.kind == LineKind::Part || l.kind == LineKind::End)
            return pos;
        if (l.kind != LineKind::Data)
            continue;
        bool known = false;
        for (const Key365<G365POffice>& k : kOffice.keys)
            if (k.key == l.key) {
                g.*k.field = std::string(l.value);
                known = true;
                break;
            }
        if (!known)
            note(messages, "365P Общие сведения служебной части. Не понят " + inQuotes(l.key));
    }
    return lines.empty() ? 0 : lines.size() - 1;
}

// The statement's accounts and operations after its header.
void readRows(const std::vector<Line365>& lines, std::size_t pos, std::vector<Q365P_BV_VIP>& rows,
              std::vector<std::string>* messages) {
    rows.clear();
    std::size_t account = 0; // the account row last added (from 1)
    for (++pos; pos < lines.size(); ++pos) {
        const Line365& l = lines[pos];
        if (l.kind == LineKind::End)
            return;
        if (l.kind != LineKind::Data)
            continue;
        const std::string v(l.value);
        const int32_t lineNo = int32_t(pos + 1);
        if (l.key == "НомСч") {
            Q365P_BV_VIP r;
            r.SZSTR = v;
            r.LLEVEL = 1;
            r.LINE = lineNo;
            r.LSTYLE01 = r.LSTYLE_NAIMPP = r.LSTYLE_RDEBET = r.LSTYLE_RCREDIT = r.LSTYLE_DEST = 1;
            rows.push_back(std::move(r));
            account = rows.size();
            continue;
        }
        if (l.key == "ДатаОпер") {
            Q365P_BV_VIP r;
            r.DATEOPER = v;
            r.LLEVEL = 2;
            r.LINE = lineNo;
            rows.push_back(std::move(r));
            continue;
        }
        // Account-level keys belong to the account, also after its operations.
        static const std::vector<std::string_view> accountKeys = {
            "ВалСч", "ДатаНачала", "ДатаКонца", "ОстатНач", "СуммаДеб", "СуммаКред", "ОстатКон"};
        static const std::vector<std::string_view> operationKeys = {
            "ВидДок", "НомДок", "ДатаДок", "НомКорСч", "НаимБП", "БИКБП",  "НаимПП",
            "ФИОПП",  "ИННПП",  "КПППП",   "НомСчПП",  "Дебет",  "Кредит", "НазнПл"};
        const bool accountKey =
            std::find(accountKeys.begin(), accountKeys.end(), l.key) != accountKeys.end();
        const bool operationKey =
            std::find(operationKeys.begin(), operationKeys.end(), l.key) != operationKeys.end();
        if (!accountKey && !operationKey) {
            note(messages, "365P BV. Не понят " + inQuotes(l.key));
            continue;
        }
        if (rows.empty() || (accountKey && account == 0))
            continue; // before the first row: dropped
        Q365P_BV_VIP& r = accountKey ? rows[account - 1] : rows.back();
        const std::string_view k = l.key;
        if (k == "ВалСч")
            r.VIDDOK = v;
        else if (k == "ДатаНачала")
            r.DATEOPER = v;
        else if (k == "ДатаКонца")
            r.DATADOK = v;
        else if (k == "ОстатНач") {
            r.ACC = v;
            r.NAIMPP = money365(kopecks365(v));
        } else if (k == "СуммаДеб") {
            r.SUMDB = v;
            r.RDEBET = kopecks365(v);
        } else if (k == "СуммаКред") {
            r.SUMCR = v;
            r.RCREDIT = kopecks365(v);
        } else if (k == "ОстатКон")
            r.DEST = money365(kopecks365(v));
        else if (k == "ВидДок")
            r.VIDDOK = v;
        else if (k == "НомДок")
            r.NOMDOK = v;
        else if (k == "ДатаДок")
            r.DATADOK = v;
        else if (k == "НомКорСч")
            r.BANKACC = v;
        else if (k == "НаимБП")
            r.BANKNAME = v;
        else if (k == "БИКБП")
            r.BANKBIC = v;
        else if (k == "НаимПП" || k == "ФИОПП")
            r.NAIMPP = v;
        else if (k == "ИННПП")
            r.INNPP = v;
        else if (k == "КПППП")
            r.KPPPP = v;
        else if (k == "НомСчПП")
            r.ACC = r.SZSTR = v;
        else if (k == "Дебет") {
            r.DEBET = v;
            r.RDEBET = kopecks365(v);
        } else if (k == "Кредит") {
            r.CREDIT = v;
            r.RCREDIT = kopecks365(v);
        } else if (k == "НазнПл")
            r.DEST = v;
    }
}

// Why a text cannot be read whole (empty when it can): a zero byte, or, for a text received
// whole (`whole`), a document part that never reaches its "===" line (a text cut short).
std::string damage365(std::string_view text, const std::vector<Line365>& lines, std::size_t office,
                      bool whole) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return "365P текст поврежден: нулевой байт, позиция " + std::to_string(nul + 1);
    if (!whole)
        return {};
    for (std::size_t pos = office; pos < lines.size(); ++pos)
        if (lines[pos].kind == LineKind::End)
            return {};
    return "365P текст поврежден: документ не кончается строкой \"===\"";
}

} // namespace

const std::vector<Kind365>& kinds365() {
    static const std::vector<Kind365> k = {
        {"РЕШЕНПРИОСТ", "RPO"}, {"РЕШЕНОТМЕНА", "ROO"},  {"ПОРУЧЕНИЕНО", "PNO"},
        {"ЗАПРОСНО", "ZNO"},    {"ТРЕБОВАНИЕНО", "TRB"}, {"ТРЕБОВАНИЕБГ", "TRG"},
        {"ОСТАТКИ", "BOS"},     {"НАЛСЧЕТОВ", "BNS"},    {"ОПЕРАЦИИПОСЧ", "BV"}};
    return k;
}

int m365P_Buff2gN(std::string_view text, G365PGN& g, std::vector<std::string>* messages,
                  bool whole) {
    g = G365PGN{};
    const std::vector<Line365> lines = lines365(text);
    std::size_t pos = readOffice(lines, g.GOFFICE, messages);
    if (std::string why = damage365(text, lines, pos, whole); !why.empty()) {
        // A text read in part is none: the record stays cleared.
        g = G365PGN{};
        note(messages, std::move(why));
        return -1;
    }
    const std::string_view type = g.GOFFICE.TYPEINF;
    if (type == "РЕШЕНПРИОСТ")
        readGroup(lines, pos, g.GRPO, kRPO, messages);
    else if (type == "РЕШЕНОТМЕНА")
        readGroup(lines, pos, g.GROO, kROO, messages);
    else if (type == "ПОРУЧЕНИЕНО")
        readGroup(lines, pos, g.GPNO, kPNO, messages);
    else if (type == "ЗАПРОСНО")
        readGroup(lines, pos, g.GZNO, kZNO, messages);
    else if (type == "ТРЕБОВАНИЕНО")
        readGroup(lines, pos, g.GTRB, kTRB, messages);
    else if (type == "ТРЕБОВАНИЕБГ")
        readGroup(lines, pos, g.GTRG, kTRG, messages);
    else if (type == "ОСТАТКИ")
        readGroup(lines, pos, g.GBOS, kBOS, messages);
    else if (type == "НАЛСЧЕТОВ")
        readGroup(lines, pos, g.GBNS, kBNS, messages);
    else if (type == "ОПЕРАЦИИПОСЧ")
        readGroup(lines, pos, g.GBV, kBV, messages, true);
    else
        note(messages, "m365P_Buff2gN нераспознанный TypeInf: " + inQuotes(type) + ".");
    return 0;
}

int m365P_Buff2gN(cEXD& exd, std::string_view text, G365PGN& g, bool whole) {
    std::vector<std::string> messages;
    const int rc = m365P_Buff2gN(text, g, &messages, whole);
    for (const std::string& m : messages)
        exd.mLog(m, 1);
    return rc;
}

int m365P_Buff2qBV(std::string_view text, G365POffice& office, G365PBV& header,
                   std::vector<Q365P_BV_VIP>& rows, std::vector<std::string>* messages) {
    const std::vector<Line365> lines = lines365(text);
    std::size_t pos = readOffice(lines, office, messages);
    if (std::string why = damage365(text, lines, pos, false); !why.empty()) {
        office = G365POffice{};
        header = G365PBV{};
        rows.clear();
        note(messages, std::move(why));
        return -1;
    }
    readGroup(lines, pos, header, kBV, messages, true);
    readRows(lines, pos, rows, messages);
    return 0;
}

int64_t kopecks365(std::string_view text) {
    const std::string t = fns440Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        if (digits >= 16)
            return 0;
        whole = whole * 10 + (t[i] - '0');
    }
    int64_t cents = 0;
    int decimals = 0;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimals)
            if (decimals < 2)
                cents = cents * 10 + (t[i] - '0');
            else if (t[i] != '0')
                return 0; // no fractions of a kopeck
        if (decimals == 1)
            cents *= 10;
    }
    if (i != t.size() || (digits == 0 && decimals == 0))
        return 0;
    const int64_t v = whole * 100 + cents;
    return negative ? -v : v;
}

std::string money365(int64_t kopecks) {
    if (kopecks == 0)
        return "0.00";
    // Written from the right: kopecks, the point, the roubles grouped by threes; an amount of
    // more than 18 digits keeps only its sign.
    const bool negative = kopecks < 0;
    const uint64_t v = negative ? 0 - uint64_t(kopecks) : uint64_t(kopecks);
    if (v >= 1000000000000000000ull)
        return negative ? "-" : "";
    char b[32];
    char* const end = b + sizeof b;
    char* p = end;
    *--p = char('0' + v % 10);
    *--p = char('0' + v / 10 % 10);
    *--p = '.';
    uint64_t roubles = v / 100;
    for (int n = 0; n == 0 || roubles != 0; ++n) {
        if (n != 0 && n % 3 == 0)
            *--p = ',';
        *--p = char('0' + roubles % 10);
        roubles /= 10;
    }
    if (negative)
        *--p = '-';
    return std::string(p, end);
}

std::string money365OrBlank(int64_t kopecks) {
    return kopecks == 0 ? std::string() : money365(kopecks);
}

std::string vidZapr365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    return c == '1' ? "запрос о наличии счетов в банке"
           : c == '2' ? "запрос об остатках денежных средств на счете"
           : c == '3' ? "запрос выписки по операциям на счете"
                      : "";
}

std::string tipZapr365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    return c == '1' ? "по всем счетам" : c == '2' ? "по указанным в запросе счетам" : "";
}

std::string vidResh365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    const std::string base = "об отмене приостановления операций по счетам налогоплательщика "
                             "(плательщика сборов) или налогового агента в банке";
    return c == '1' ? base
           : c == '2' ? base + " в части превышения суммы, указанной в решении"
                      : "";
}

} // namespace tq::modules::tax
