// The 365-P text documents: each group declared once as the table of keys it takes.
#include "regulators/tax/fns365_doc.h"

#include "exchange/core/exd.h"
#include "platform/field_checks.h"
#include "platform/quoted.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_reader.h"

#include <algorithm>

namespace tq::modules::tax {

namespace {

// Data is a "key:value" line, Part is "@@@", Skip is "###" and End is "===". None stands for a
// line without a colon, which the readers pass over without a message.
enum class LineKind { Data, Part, Skip, End, None };

// Key and value are views into the text given to lines365(), so that text must outlive the lines.
// They stay empty for every kind but Data.
struct Line365 {
    LineKind kind = LineKind::None;
    std::string_view key, value;
};

// The text's lines (trailing blanks of the whole text removed first), split at CR LF.
std::vector<Line365> lines365(std::string_view text) {
    text = trimRight(text);
    std::vector<Line365> out;
    std::size_t at = 0;
    // The comparison lets in a position equal to the length: an empty text still gives one line of
    // kind None, so the result has at least one element, and a text ending in LF gives an empty
    // last line.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view l = text.substr(at, end - at);
        // The split itself is at LF and the CR is dropped only where it stands, so lines ended by
        // LF alone are read the same way.
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        Line365 line;
        // The markers are compared without trailing blanks and before the search for a colon. The
        // first colon divides key from value, so "НазнПл:Счет: 5" gives the key "НазнПл" and the
        // value "Счет: 5".
        const std::string_view t = trimRight(l);
        if (t == "@@@")
            line.kind = LineKind::Part;
        else if (t == "###")
            line.kind = LineKind::Skip;
        else if (t == "===")
            line.kind = LineKind::End;
        else if (const std::size_t colon = l.find(':'); colon != std::string_view::npos) {
            line.kind = LineKind::Data;
            // Only trailing blanks are cut. The tables are searched for the exact key, so one with
            // a blank in front of it is not understood.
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

// Callers may pass no list of messages; the text is then dropped.
void note(std::vector<std::string>* messages, std::string text) {
    if (messages)
        messages->push_back(std::move(text));
}

// A key of a group, the field it fills and the most characters the field holds; `after` runs
// once the value is stored.
template <class T> struct Key365 {
    std::string_view key;
    // Two keys may name the same field, as "НомФ" and "Номф" do. The readers detect a repeated
    // value by this pointer and not by the key, so giving both spellings is refused too.
    std::string T::*field = nullptr;
    std::size_t max = 0;
    // Runs on the stored record, so it may both derive other fields from the value and rewrite the
    // value itself.
    void (*after)(T& g) = nullptr;
};

// A key of an account row, its field and the most characters the field holds.
struct RowKey365 {
    std::string_view key;
    std::string G365PAcc::*field = nullptr;
    std::size_t max = 0;
};

// The description readGroup() follows for one document: T is the record it fills, and the tables
// below are its only knowledge of the keys.
template <class T> struct Group365 {
    // Names the document in messages; it is empty for the service part, which check365() then
    // names in words.
    std::string_view tag;
    std::vector<Key365<T>> keys;
    // The keys of an account row besides "НомСч" (which opens it); empty: no account rows.
    std::vector<RowKey365> rowKeys = {};
    // This flag, not the row keys, decides whether "НомСч" opens an account row: kZNO sets it with
    // no row keys, and its rows hold the number alone.
    bool accounts = false;
};

// The format a key's value is held to besides its length (the same key means the same thing
// in every document); an empty text when the value is right.
std::string format365(std::string_view key, std::string_view v) {
    // The prefix covers all date keys at once, "ДатаРешПр" as well as "ДатаНач", so a new key that
    // begins this way is held to a date without a change here.
    if (key.starts_with("Дата"))
        return checks::date(key, v);
    if (key == "ИНННП" || key == "ИННПол" || key == "ИННПП")
        return checks::inn(key, v);
    // The bank's own INN must have 10 digits, while the keys above go through the general INN
    // check.
    if (key == "ИННКО")
        return checks::innOf(key, v, 10);
    // A payer or payee who is a person has the KPP "0", as the tax service's schema of the
    // same order has it.
    if (key == "КППНП" || key == "КПППол" || key == "КПППП")
        return v == "0" ? std::string() : checks::kpp(key, v);
    if (key == "КППКО" || key == "КППЮЛ")
        return checks::kpp(key, v);
    if (key == "БИК" || key == "БИКБПл" || key == "БИКБПол" || key == "БИКБП")
        return checks::bic(key, v);
    // This sum is written in whole kopecks, so it has its own check; the sums below are amounts.
    if (key == "СумПоруч")
        return checks::kopecks(key, v);
    // These sums go to the check as they stand. The balances below lose one leading minus first,
    // so "-15.00" is checked as "15.00", while a lone "-" is passed on whole.
    if (key == "СумВзыск" || key == "СуммаПлат" || key == "СуммаДеб" || key == "СуммаКред" ||
        key == "Дебет" || key == "Кредит")
        return checks::amount(key, v);
    // A balance may be below zero.
    if (key == "Остаток" || key == "ОстатНач" || key == "ОстатКон")
        return checks::amount(key, v.starts_with('-') && v.size() > 1 ? v.substr(1) : v);
    if (key == "НомВалСч")
        return checks::account(key, v, {}); // no BIK beside it: the number's shape only
    // Any other key has no format here and is held to its length alone.
    return {};
}

// The BIK key an account key is checked against (its key digit), and whether the account is a
// correspondent account of that bank; an empty key for a key that is no such account.
struct AccountBic365 {
    std::string_view account, bic;
    bool corr = false;
};
// One bank's BIK serves two accounts: "НомСчПл" is checked as a client's account and "НомСчБПл" as
// the correspondent account, both against "БИКБПл". readGroup() goes through the whole table for
// each document; an account key the document does not take gives an empty value and is skipped.
constexpr AccountBic365 kAccountBics365[] = {{"НомСчПл", "БИКБПл", false},
                                             {"НомСчБПл", "БИКБПл", true},
                                             {"НомСчПол", "БИКБПол", false},
                                             {"НомСчБПол", "БИКБПол", true},
                                             {"НомСчПП", "БИКБП", false},
                                             {"НомКорСч", "БИКБП", true}};

// The value of a key as the group holds it.
template <class T>
std::string_view value365(const T& g, const Group365<T>& d, std::string_view key) {
    // The first row with the key gives the field. A key the group does not take gives an empty
    // view, the same as a key left blank. The view points into `g` and holds only while that field
    // is unchanged.
    for (const Key365<T>& k : d.keys)
        if (k.key == key)
            return g.*k.field;
    return {};
}

// A value held to its field's length and its key's format; the refusal names the document,
// the key and the rule.
std::string check365(std::string_view tag, std::string_view key, std::string_view v,
                     std::size_t max) {
    // The length comes first and the format is asked only when it fits, so one value gives one
    // reason.
    std::string why = checks::length(key, v, max);
    if (why.empty())
        why = format365(key, v);
    // A reason gets the document in front of it: the tag "RPO" makes "365P RPO. " and an empty tag
    // makes "365P Служебная часть. ".
    return why.empty() ? why : "365P " + std::string(tag.empty() ? "Служебная часть" : tag) +
                                   ". " + why;
}

// Reads a group from the line after `pos` to "===" or the end; `pos` is left on the last line
// read. With `stopAtAccount` the read ends before the first "НомСч" line. Every value is held
// to its field and format, a field given twice is refused, and the accounts to their key by the
// BIK beside them: the answer is the refusal, empty when the group was read whole. With `lax`
// the last line of the text is not held to its format (a text kept cut to a field may end
// inside a value).
template <class T>
std::string readGroup(const std::vector<Line365>& lines, std::size_t& pos, T& g,
                      const Group365<T>& d, std::vector<std::string>* messages,
                      bool stopAtAccount = false, bool lax = false) {
    // The record is cleared first, so nothing of an earlier document stays in fields this text
    // does not give.
    g = T{};
    // Fields of the document already filled, kept for the whole group; the list for account rows
    // below starts anew with each account.
    std::vector<std::string T::*> given;
    std::vector<std::string G365PAcc::*> rowGiven; // the fields of the row opened last
    std::size_t cutRow = std::string::npos;          // an account on a last line left unchecked
    auto twice = [&](std::string_view key) {
        return "365P " + std::string(d.tag) + ". " + std::string(key) +
               ": поле дано дважды, допустимо одно";
    };
    // The loop looks one line ahead and steps only onto a line it takes. On entry `pos` is the
    // separator readOffice() stopped at, and on leaving it is the last line taken, so "===" or the
    // first "НомСч" is still the next line for whoever reads on.
    while (pos + 1 < lines.size()) {
        const Line365& l = lines[pos + 1];
        if (l.kind == LineKind::End)
            break;
        // The statement's header ends here, and readRows() starts with this very line.
        if (stopAtAccount && l.kind == LineKind::Data && l.key == "НомСч")
            break;
        ++pos;
        // Separators and lines without a colon inside a document are passed over in silence.
        if (l.kind != LineKind::Data)
            continue;
        // `pos` has already moved to the current line, so this asks whether it is the last one.
        // With 12 lines and `lax`, the line at index 11 is not held.
        const bool held = !(lax && pos + 1 == lines.size());
        auto check = [&](std::size_t max) {
            return held ? check365(d.tag, l.key, l.value, max) : std::string();
        };
        bool known = false;
        for (const Key365<T>& k : d.keys)
            if (k.key == l.key) {
                // A repeated field is refused before its second value is looked at, even when both
                // values are the same.
                if (std::find(given.begin(), given.end(), k.field) != given.end())
                    return twice(l.key);
                given.push_back(k.field);
                if (std::string why = check(k.max); !why.empty())
                    return why;
                // The value is stored before `after` runs, because the functions in the tables
                // read it back from the record.
                g.*k.field = std::string(l.value);
                if (k.after)
                    k.after(g);
                known = true;
                break;
            }
        // Only some record types have an account list. For the others this block is discarded at
        // compile time, which lets one template serve every document.
        if constexpr (requires { g.AG365P_LISTACC; }) {
            if (!known && d.accounts && l.key == "НомСч") {
                if (std::string why = check(20); !why.empty())
                    return why;
                // Taken before the row is added, so the size is the index the new row will get: 0
                // for the first account.
                if (!held)
                    cutRow = g.AG365P_LISTACC.size();
                // The counter is raised together with the list; code that adds rows must keep the
                // two in step.
                ++g.NCOUNT;
                g.AG365P_LISTACC.push_back({});
                g.AG365P_LISTACC.back().SZACC = std::string(l.value);
                // A new account may give "ВидСч" and the other row keys again.
                rowGiven.clear();
                known = true;
            }
            // Row keys fill the account opened last, so in the text they must follow their
            // "НомСч". One that comes before any account still counts as known and gives no
            // message.
            for (const RowKey365& r : d.rowKeys)
                if (!known && r.key == l.key) {
                    // A row key before the first account changes nothing.
                    if (!g.AG365P_LISTACC.empty()) {
                        if (std::find(rowGiven.begin(), rowGiven.end(), r.field) !=
                            rowGiven.end())
                            return twice(l.key);
                        rowGiven.push_back(r.field);
                        if (std::string why = check(r.max); !why.empty())
                            return why;
                        g.AG365P_LISTACC.back().*r.field = std::string(l.value);
                    }
                    known = true;
                }
        }
        // An unknown key is only reported: reading goes on, and the document is still accepted.
        if (!known)
            note(messages, "365P " + std::string(d.tag) + ". Не понят " + inQuotes(l.key));
    }
    // The accounts against the BIK the document gives beside them.
    for (const AccountBic365& a : kAccountBics365) {
        // These checks wait until the whole group is read, so a BIK may stand before or after its
        // account in the text. An absent account is not an error here.
        const std::string_view acc = value365(g, d, a.account);
        if (acc.empty())
            continue;
        const std::string_view bic = value365(g, d, a.bic);
        std::string why = a.corr ? checks::corrAccount(a.account, acc, bic)
                                 : checks::account(a.account, acc, bic);
        if (!why.empty())
            return "365P " + std::string(d.tag) + ". " + why;
    }
    if constexpr (requires { g.AG365P_LISTACC; }) {
        // Every account row is held to the one "БИК" of the document.
        const std::string_view bic = value365(g, d, "БИК");
        // The row whose number stood on an unchecked last line is passed over, as a number cut
        // short could not agree with the BIK.
        for (std::size_t i = 0; i < g.AG365P_LISTACC.size(); ++i)
            if (std::string why = checks::account("НомСч", g.AG365P_LISTACC[i].SZACC, bic);
                i != cutRow && !why.empty())
                return "365P " + std::string(d.tag) + ". " + why;
    }
    return {};
}

// Reduces a value such as "2 - text" to its code "2"; an empty value stays empty.
std::string firstChar(std::string_view v) {
    return v.empty() ? std::string() : std::string(1, v[0]);
}

// The most characters of a line's value: a code whose first character is taken ("ВидЗапр",
// "ТипЗапр", "ВидРеш") is held to no narrower field.
constexpr std::size_t kLine365 = 1023;

template <class T> using K = Key365<T>;
using A = G365PAcc;

// The keys of the service part. readOffice() walks this table itself instead of calling
// readGroup(), because it must find where the part ends even after a refusal.
const Group365<G365POffice> kOffice{"",
                                    {{"ИдФайл", &G365POffice::IDFILE, 65},
                                     {"ТипИнф", &G365POffice::TYPEINF, 30},
                                     {"ВерсПрог", &G365POffice::VERSPROG, 40},
                                     {"ТелОтпр", &G365POffice::TELOTPR, 20},
                                     {"ДолжнОтпр", &G365POffice::DOLJOTPR, 100},
                                     {"ФамОтпр", &G365POffice::FAMOTPR, 60},
                                     {"КолДок", &G365POffice::KOLDOC, 10},
                                     {"НомЧасти", &G365POffice::NOMCHASTI, 5},
                                     {"ВерсФорм", &G365POffice::VERSFORM, 20}}};

// "НомФ" and "Номф" are two spellings of one key and share a field. The sum is kept twice, as the
// text given and as a number: "123.45" makes RSUM 12345. Each account row takes its number and
// "ВидСч".
const Group365<G365PRPO> kRPO{
    "RPO",
    {{"ИдДок", &G365PRPO::IDDOC, 36},
     {"НомРешПр", &G365PRPO::NRESH, 6},
     {"ДатаРешПр", &G365PRPO::DATERESH, 10},
     {"КодНО", &G365PRPO::KODNO, 4},
     {"НаимНО", &G365PRPO::NAMENO, 160},
     {"КодОснов", &G365PRPO::KODOSN, 3},
     {"НаимПрич", &G365PRPO::NAMEPRICH, 250},
     {"ИНННП", &G365PRPO::INNNP, 12},
     {"КППНП", &G365PRPO::KPPNP, 9},
     {"НаимНП", &G365PRPO::NAMENP, 160},
     {"ФИОИП", &G365PRPO::FIONP, 160},
     {"АдрНП", &G365PRPO::ADRNP, 511},
     {"Обстоят", &G365PRPO::OBST, 511},
     {"БИК", &G365PRPO::BIC, 20},
     {"НаимКО", &G365PRPO::BANKNAME, 160},
     {"НомФ", &G365PRPO::NOMF, 4},
     {"Номф", &G365PRPO::NOMF, 4},
     {"СумВзыск", &G365PRPO::SUMVZ, 20, [](G365PRPO& g) { g.RSUM = kopecks365(g.SUMVZ); }},
     {"НомРешВзыск", &G365PRPO::NOMRESHVZ, 6},
     {"ДатаРешВзыск", &G365PRPO::DATERESHVZ, 10},
     {"КласЧинРук", &G365PRPO::KLASCHINRUK, 50},
     {"ФИОРук", &G365PRPO::FIORUK, 160},
     {"ДолжРук", &G365PRPO::POSTRUK, 100}},
    {{"ВидСч", &A::SZTYPEACC, 25}},
    true};

// "ВидРеш" may carry words after its code, hence the wide limit: only the first character is kept.
const Group365<G365PROO> kROO{"ROO",
                              {{"ИдДок", &G365PROO::IDDOC, 36},
                               {"НомРешОт", &G365PROO::NRESHOT, 6},
                               {"ДатаРешОт", &G365PROO::DATERESHOT, 10},
                               {"КодНО", &G365PROO::KODNO, 4},
                               {"НаимНО", &G365PROO::NAMENO, 160},
                               {"НомРешВзыск", &G365PROO::NOMRESHVZ, 6},
                               {"ДатаРешВзыск", &G365PROO::DATERESHVZ, 10},
                               {"ИНННП", &G365PROO::INNNP, 12},
                               {"КППНП", &G365PROO::KPPNP, 9},
                               {"НаимНП", &G365PROO::NAMENP, 160},
                               {"ФИОИП", &G365PROO::FIONP, 160},
                               {"НомРешПр", &G365PROO::NOMRESHPR, 6},
                               {"ДатаРешПр", &G365PROO::DATERESHPR, 10},
                               {"ВидРеш", &G365PROO::VIDRESH, kLine365,
                                [](G365PROO& g) {
                                    // The field is cut to the code first and the wording is then
                                    // looked up from it. A code other than "1" or "2" leaves the
                                    // wording empty.
                                    g.VIDRESH = firstChar(g.VIDRESH);
                                    g.SZVIDRESH = vidResh365(g.VIDRESH);
                                }},
                               {"БИК", &G365PROO::BIC, 20},
                               {"НаимКО", &G365PROO::BANKNAME, 160},
                               {"НомФ", &G365PROO::NOMF, 4},
                               {"Номф", &G365PROO::NOMF, 4},
                               {"КласЧинРук", &G365PROO::KLASCHINRUK, 50},
                               {"ФИОРук", &G365PROO::FIORUK, 160},
                               {"ДолжРук", &G365PROO::POSTRUK, 100}},
                              {{"ВидСч", &A::SZTYPEACC, 25}},
                              true};

// There are no account rows here: the payer's and payee's accounts are plain fields, checked
// afterwards by kAccountBics365. "ОКТМО" and "ОКАТО" fill the same field, so a document giving
// both is refused as repeating it.
const Group365<G365PPNO> kPNO{"PNO",
                              {{"ИдДок", &G365PPNO::IDDOC, 36},
                               {"ОКУД", &G365PPNO::OKUD, 7},
                               {"НомПоруч", &G365PPNO::NOMPORUCH, 6},
                               {"ДатаПоруч", &G365PPNO::DATEPORUCH, 10},
                               {"ВидПлат", &G365PPNO::VIDPLAT, 2},
                               {"СумПоруч", &G365PPNO::SUMPORUCH, 20,
                                [](G365PPNO& g) {
                                    // Written in kopecks: a whole number.
                                    const std::string t = fns440Trim(g.SUMPORUCH);
                                    // kopecks365() reads its text as roubles, so the result is
                                    // divided by 100 to undo that: "12345" is read as 1234500 and
                                    // gives 12345 kopecks. A text with a point is not in kopecks
                                    // and gives 0.
                                    g.RSUM =
                                        t.find('.') == std::string::npos ? kopecks365(t) / 100 : 0;
                                }},
                               {"ИНННП", &G365PPNO::INNPL, 14},
                               {"КППНП", &G365PPNO::KPPPL, 14},
                               {"Плательщ", &G365PPNO::NAMEPL, 160},
                               {"НомСчПл", &G365PPNO::ACCPL, 20},
                               {"БанкПл", &G365PPNO::BANKPL, 160},
                               {"БИКБПл", &G365PPNO::BICPL, 9},
                               {"НомСчБПл", &G365PPNO::BANKACCPL, 20},
                               {"НомФ", &G365PPNO::NOMFPL, 4},
                               {"Номф", &G365PPNO::NOMFPL, 4},
                               {"БанкПол", &G365PPNO::BANKPOL, 160},
                               {"НомСчБПол", &G365PPNO::BANKACCPOL, 20},
                               {"БИКБПол", &G365PPNO::BICPOL, 9},
                               {"ИННПол", &G365PPNO::INNPOL, 14},
                               {"КПППол", &G365PPNO::KPPPOL, 14},
                               {"НаимПол", &G365PPNO::NAMEPOL, 160},
                               {"НомСчПол", &G365PPNO::ACCPOL, 20},
                               {"ВидОп", &G365PPNO::VIDOP, 2},
                               {"НазПлКод", &G365PPNO::NAZPLCODE, 2},
                               {"ОчерПл", &G365PPNO::OCHER, 2},
                               {"КодПл", &G365PPNO::KODPL, 2},
                               {"РезПоле", &G365PPNO::REZ, 20},
                               {"НазнПл", &G365PPNO::NAZNPL, 254},
                               {"Статус", &G365PPNO::STATUS, 2},
                               {"КБК", &G365PPNO::KBK, 20},
                               {"ОКТМО", &G365PPNO::OKATO, 11},
                               {"ОКАТО", &G365PPNO::OKATO, 11},
                               {"ОснПл", &G365PPNO::OSNPL, 2},
                               {"СрокУплТр", &G365PPNO::SROKUP, 10},
                               {"НомТреб", &G365PPNO::NUMTREB, 6},
                               {"ДатаТреб", &G365PPNO::DATETREB, 10},
                               {"ТипПлат", &G365PPNO::TYPEPL, 2},
                               {"НомПорВал", &G365PPNO::VALNOMPORUCH, 20},
                               {"ДатаПорВал", &G365PPNO::VALDATEPORUCH, 10},
                               {"НомВалСч", &G365PPNO::VALACC, 20}}};

// Accounts are taken with no row keys, so a row holds nothing but its number. The two request
// codes are cut to one character and get their wording beside them.
const Group365<G365PZNO> kZNO{"ZNO",
                              {{"ИдДок", &G365PZNO::IDDOC, 36},
                               {"НомЗапр", &G365PZNO::NOMZAPR, 6},
                               {"ДатаЗапр", &G365PZNO::DATAZAPR, 10},
                               {"КодНО", &G365PZNO::KODNO, 4},
                               {"НаимНО", &G365PZNO::NAIMNO, 160},
                               {"АдрНО", &G365PZNO::ADRNO, 254},
                               {"ИННКО", &G365PZNO::INNKO, 10},
                               {"КППКО", &G365PZNO::KPPKO, 9},
                               {"БИК", &G365PZNO::BIC, 9},
                               {"НаимКО", &G365PZNO::NAIMKO, 160},
                               {"НомФ", &G365PZNO::NOMF, 4},
                               {"Номф", &G365PZNO::NOMF, 4},
                               {"ОсновЗапр", &G365PZNO::OSNOVZAPR, 512},
                               {"ВидЗапр", &G365PZNO::VIDZAPR, kLine365,
                                [](G365PZNO& g) {
                                    // The same two steps as for "ВидРеш": "3 - text" leaves "3" in
                                    // the field and the wording for code 3 in the other.
                                    g.VIDZAPR = firstChar(g.VIDZAPR);
                                    g.SZVIDZAPR = vidZapr365(g.VIDZAPR);
                                }},
                               {"ТипЗапр", &G365PZNO::TIPZAPR, kLine365,
                                [](G365PZNO& g) {
                                    g.TIPZAPR = firstChar(g.TIPZAPR);
                                    g.SZTIPZAPR = tipZapr365(g.TIPZAPR);
                                }},
                               {"ДатаНач", &G365PZNO::DATANACH, 10},
                               {"ДатаКон", &G365PZNO::DATAKON, 10},
                               {"ИНННП", &G365PZNO::INNNP, 12},
                               {"КППНП", &G365PZNO::KPPNP, 9},
                               {"НаимНП", &G365PZNO::NAIMNP, 160},
                               {"ФИОИП", &G365PZNO::FIOIP, 160},
                               {"КласЧинРук", &G365PZNO::KLASCHINRUK, 50},
                               {"ФИОРук", &G365PZNO::FIORUK, 160},
                               {"ДолжРук", &G365PZNO::POSTRUK, 100}},
                              {},
                              true};

// Without account rows "НомСч" is not a key of this document and is reported as not understood.
// The sum stays the text that was given.
const Group365<G365PTRB> kTRB{"TRB",
                              {{"ИдДок", &G365PTRB::IDDOC, 36},
                               {"НомТреб", &G365PTRB::NOMTREB, 6},
                               {"ДатаТреб", &G365PTRB::DATATREB, 10},
                               {"КодНО", &G365PTRB::KODNO, 4},
                               {"НаимНО", &G365PTRB::NAIMNO, 160},
                               {"АдрНО", &G365PTRB::ADRNO, 254},
                               {"НаимКО", &G365PTRB::NAIMKO, 160},
                               {"БИК", &G365PTRB::BIC, 9},
                               {"ИННКО", &G365PTRB::INNKO, 10},
                               {"КППКО", &G365PTRB::KPPKO, 9},
                               {"АдрКО", &G365PTRB::ADRKO, 254},
                               {"НомФ", &G365PTRB::NOMF, 4},
                               {"Номф", &G365PTRB::NOMF, 4},
                               {"НомСооб", &G365PTRB::NOMSOOB, 4},
                               {"ДатаСооб", &G365PTRB::DATASOOB, 10},
                               {"НомПоруч", &G365PTRB::NOMPORUCH, 6},
                               {"ДатаПоруч", &G365PTRB::DATAPORUCH, 10},
                               {"НаимЮЛ", &G365PTRB::NAIMUL, 160},
                               {"ФИОФЛ", &G365PTRB::FIOFL, 160},
                               {"ИНННП", &G365PTRB::INNNP, 12},
                               {"КППЮЛ", &G365PTRB::KPPUL, 9},
                               {"СуммаПлат", &G365PTRB::SUMMAPLAT, 20},
                               {"КБК", &G365PTRB::KBK, 20},
                               {"ОКАТО", &G365PTRB::OKATO, 11},
                               {"СрокИсп", &G365PTRB::SROKISP, 10},
                               {"СведВзыск", &G365PTRB::SVEDVZYSK, 512},
                               {"ФамИсп", &G365PTRB::FAMISP, 60},
                               {"ТелИсп", &G365PTRB::TELISP, 20},
                               {"ДатаПодп", &G365PTRB::DATAPODP, 10},
                               {"КласЧинРук", &G365PTRB::KLASCHINRUK, 50},
                               {"ФИОРук", &G365PTRB::FIORUK, 160}}};

// Close to kTRB but with its own record type, so a key common to both has to be changed in both
// tables.
const Group365<G365PTRG> kTRG{"TRG",
                              {{"ИдДок", &G365PTRG::IDDOC, 36},
                               {"НомТреб", &G365PTRG::NOMTREB, 6},
                               {"ДатаТреб", &G365PTRG::DATATREB, 10},
                               {"КодНО", &G365PTRG::KODNO, 4},
                               {"НаимНО", &G365PTRG::NAIMNO, 160},
                               {"АдрНО", &G365PTRG::ADRNO, 254},
                               {"НаимКО", &G365PTRG::NAIMKO, 160},
                               {"БИК", &G365PTRG::BIC, 9},
                               {"ИННКО", &G365PTRG::INNKO, 10},
                               {"КППКО", &G365PTRG::KPPKO, 9},
                               {"АдрКО", &G365PTRG::ADRKO, 254},
                               {"НомФ", &G365PTRG::NOMF, 4},
                               {"Номф", &G365PTRG::NOMF, 4},
                               {"НомБГ", &G365PTRG::NOMBG, 20},
                               {"ДатаБГ", &G365PTRG::DATABG, 10},
                               {"НаимЮЛ", &G365PTRG::NAIMUL, 160},
                               {"ФИОФЛ", &G365PTRG::FIOFL, 160},
                               {"ИНННП", &G365PTRG::INNNP, 12},
                               {"КППЮЛ", &G365PTRG::KPPUL, 9},
                               {"АдрНП", &G365PTRG::ADRNP, 254},
                               {"НомТребУпл", &G365PTRG::NOMTREBUPL, 6},
                               {"ДатаТребУпл", &G365PTRG::DATATREBUPL, 10},
                               {"НомТребВозв", &G365PTRG::NOMTREBVOZV, 6},
                               {"ДатаТребВозв", &G365PTRG::DATATREBVOZV, 10},
                               {"СуммаПлат", &G365PTRG::SUMMAPLAT, 20},
                               {"СрокПлат", &G365PTRG::SROKPLAT, 10},
                               {"КБК", &G365PTRG::KBK, 20},
                               {"ОКАТО", &G365PTRG::OKATO, 11},
                               {"ФамИсп", &G365PTRG::FAMISP, 60},
                               {"ТелИсп", &G365PTRG::TELISP, 20},
                               {"ДатаПодп", &G365PTRG::DATAPODP, 10},
                               {"КласЧинРук", &G365PTRG::KLASCHINRUK, 50},
                               {"ФИОРук", &G365PTRG::FIORUK, 160}}};

// The keys the balance and account certificates share.
std::vector<K<G365PBOS>> certificateKeys(bool balances) {
    // Both certificates fill the same record type, so one list of field pointers serves them; only
    // the tag and the row keys differ.
    std::vector<K<G365PBOS>> k = {
        {"ИдДок", &G365PBOS::IDDOC, 36},      {"НомСправ", &G365PBOS::NOMSPRAV, 6},
        {"ИННКО", &G365PBOS::INNKO, 10},      {"КППКО", &G365PBOS::KPPKO, 9},
        {"БИК", &G365PBOS::BIC, 9},          {"НаимКО", &G365PBOS::NAIMKO, 160},
        {"НомФ", &G365PBOS::NOMF, 4},        {"Номф", &G365PBOS::NOMF, 4},
        {"НомЗапр", &G365PBOS::NOMZAPR, 6},  {"ДатаЗапр", &G365PBOS::DATAZAPR, 10},
        {"КодНО", &G365PBOS::KODNO, 4},      {"ИНННП", &G365PBOS::INNNP, 12},
        {"КППНП", &G365PBOS::KPPNP, 9},      {"НаимНП", &G365PBOS::NAIMNP, 160},
        {"ФИОИП", &G365PBOS::FIOIP, 160},      {"ДолжнПрБ", &G365PBOS::DOLJNPRB, 100},
        {"ФИОПрБ", &G365PBOS::FIOPRB, 150},    {"ДатаСправ", &G365PBOS::DATASPRAV, 10},
        {"ДатаСооб", &G365PBOS::DATASOOB, 10}};
    // The decision's number and date belong to the balance certificate alone. In the other one
    // these keys are reported as not understood and the fields stay empty.
    if (balances) {
        k.push_back({"НомРеш", &G365PBOS::NOMRESH, 6});
        k.push_back({"ДатаРеш", &G365PBOS::DATARESH, 10});
    }
    return k;
}

// Built once at program start by calling certificateKeys(). Balances are kept as text in the
// account rows; no number is derived from them here.
const Group365<G365PBOS> kBOS{
    "BOS",
    certificateKeys(true),
    {{"ВидСч", &A::SZTYPEACC, 25}, {"ВалСч", &A::SZVAL, 3}, {"Остаток", &A::SZREST, 18}},
    true};
// The rows give opening and closing dates where kBOS gives a balance. Both keys begin with "Дата",
// so format365() holds them to a date.
const Group365<G365PBNS> kBNS{"BNS",
                              certificateKeys(false),
                              {{"ВидСч", &A::SZTYPEACC, 25},
                               {"ВалСч", &A::SZVAL, 3},
                               {"ДатаОткрСч", &A::SZDATEOPEN, 10},
                               {"ДатаЗакрСч", &A::SZDATECLOSE, 10}},
                              true};

// Only the statement's header. Accounts stay switched off, because its "НомСч" lines open rows of
// another type, which readRows() takes.
const Group365<G365PBV> kBV{"BV",
                            {{"ИдДок", &G365PBV::IDDOC, 36},
                             {"НомВыпис", &G365PBV::NOMVYPIS, 6},
                             {"ИННКО", &G365PBV::INNKO, 10},
                             {"КППКО", &G365PBV::KPPKO, 9},
                             {"БИК", &G365PBV::BIC, 9},
                             {"НаимКО", &G365PBV::NAIMKO, 160},
                             {"НомФ", &G365PBV::NOMF, 4},
                             {"Номф", &G365PBV::NOMF, 4},
                             {"НомЗапр", &G365PBV::NOMZAPR, 6},
                             {"ДатаЗапр", &G365PBV::DATAZAPR, 10},
                             {"КодНО", &G365PBV::KODNO, 4},
                             {"ИНННП", &G365PBV::INNNP, 12},
                             {"КППНП", &G365PBV::KPPNP, 9},
                             {"НаимНП", &G365PBV::NAIMNP, 160},
                             {"ФИОИП", &G365PBV::FIOIP, 160},
                             {"ДолжнПрБ", &G365PBV::DOLJNPRB, 100},
                             {"ФИОПрБ", &G365PBV::FIOPRB, 150},
                             {"ДатаСправ", &G365PBV::DATASPRAV, 10},
                             {"ДатаСооб", &G365PBV::DATASOOB, 10}}};

// The service part from the first line; `pos` is left on the separator that ended it (or the
// last line). A value longer than its field, or a field given twice, is refused: the answer is
// the refusal, empty when the part was read whole.
std::size_t readOffice(const std::vector<Line365>& lines, G365POffice& g,
                       std::vector<std::string>* messages, std::string& refusal) {
    g = G365POffice{};
    refusal.clear();
    std::vector<std::string G365POffice::*> given;
    std::size_t pos = 0;
    for (; pos < lines.size(); ++pos) {
        const Line365& l = lines[pos];
        // The separator is not consumed: its index is returned, and the group is read from the
        // line after it.
        if (l.kind == LineKind::Part || l.kind == LineKind::End)
            return pos;
        if (l.kind != LineKind::Data)
            continue;
        bool known = false;
        for (const Key365<G365POffice>& k : kOffice.keys)
            if (k.key == l.key) {
                // A refusal does not stop the loop, since the caller still needs the position of
                // the separator. Only the first reason is kept; later values are stored unchecked,
                // and the callers clear the record.
                if (refusal.empty() &&
                    std::find(given.begin(), given.end(), k.field) != given.end())
                    refusal = "365P Служебная часть. " + std::string(l.key) +
                              ": поле дано дважды, допустимо одно";
                given.push_back(k.field);
                if (refusal.empty())
                    refusal = check365({}, l.key, l.value, k.max);
                g.*k.field = std::string(l.value);
                known = true;
                break;
            }
        if (!known)
            note(messages, "365P Общие сведения служебной части. Не понят " + inQuotes(l.key));
    }
    // No separator was found: the last line is the answer, which leaves nothing for a group to
    // read.
    return lines.empty() ? 0 : lines.size() - 1;
}

// The most characters of a statement row's value by its key.
std::size_t rowWidth365(std::string_view k) {
    // Asked only for the keys readRows() knows, so the final 10 is not a limit for unknown keys. A
    // key added to the rows needs a width here unless 10 characters fit it.
    if (k == "НомСч" || k == "НомКорСч" || k == "НомСчПП" || k == "ОстатНач" ||
        k == "СуммаДеб" || k == "СуммаКред" || k == "ОстатКон" || k == "Дебет" || k == "Кредит")
        return 20;
    if (k == "ВалСч" || k == "ВидДок")
        return 3;
    if (k == "ИННПП" || k == "КПППП" || k == "БИКБП")
        return 14;
    if (k == "НаимБП" || k == "НаимПП" || k == "ФИОПП")
        return 160;
    if (k == "НазнПл")
        return 210;
    return 10; // the dates and "НомДок"
}

// The statement's accounts and operations after its header (whose BIK, `bic`, the accounts
// are held to). Every value is held to its field and format and a key given twice in one row
// is refused: the answer is the refusal, empty when the rows were read whole.
std::string readRows(const std::vector<Line365>& lines, std::size_t pos,
                     std::vector<Q365P_BV_VIP>& rows, std::vector<std::string>* messages,
                     std::string_view bic, bool lax) {
    rows.clear();
    // Runs in step with `rows`: each row added gets its own list, opened with the key that started
    // the row. The checks for repeated keys use the same index for both.
    std::vector<std::vector<std::string_view>> given; // the keys each row took
    // Counted from 1 so that 0 can mean that no account has come yet.
    std::size_t account = 0; // the account row last added (from 1)
    auto refuse = [](std::string why) { return "365P BV. " + why; };
    // An operation row's accounts against the counterparty's bank.
    auto operation = [&](const Q365P_BV_VIP& r) -> std::string {
        // The level check is needed: in an account row ACC holds the opening balance, not an
        // account number.
        if (r.LLEVEL != 2)
            return {};
        if (std::string why = checks::account("НомСчПП", r.ACC, r.BANKBIC); !why.empty())
            return refuse(why);
        if (std::string why = checks::corrAccount("НомКорСч", r.BANKACC, r.BANKBIC); !why.empty())
            return refuse(why);
        return {};
    };
    // `pos` comes in as the last line of the header, so the step before the first pass leads to
    // the first row.
    for (++pos; pos < lines.size(); ++pos) {
        const Line365& l = lines[pos];
        if (l.kind == LineKind::End)
            break;
        if (l.kind != LineKind::Data)
            continue;
        // The keys held to a width and a format. Others pass this point unchecked and are reported
        // further down.
        static const std::vector<std::string_view> held = {
            "НомСч",   "ДатаОпер", "ВалСч",  "ДатаНачала", "ДатаКонца", "ОстатНач", "СуммаДеб",
            "СуммаКред", "ОстатКон", "ВидДок", "НомДок", "ДатаДок",  "НомКорСч", "НаимБП",
            "БИКБП",   "НаимПП",   "ФИОПП",  "ИННПП",      "КПППП",     "НомСчПП",  "Дебет",
            "Кредит",  "НазнПл"};
        // The last line of a text kept cut to a field is read as it stands.
        const bool last = lax && pos + 1 == lines.size();
        if (!last && std::find(held.begin(), held.end(), l.key) != held.end())
            if (std::string why = check365("BV", l.key, l.value, rowWidth365(l.key));
                !why.empty())
                return why;
        // Unlike the counterparty's accounts, this one can be checked at once, since the header
        // with its BIK has been read already.
        if (!last && l.key == "НомСч")
            if (std::string why = checks::account("НомСч", l.value, bic); !why.empty())
                return refuse(why);
        // An operation's account and BIK may come in any order, so the row is checked only when
        // the next row opens. The last row has no successor and is checked after the loop.
        if ((l.key == "НомСч" || l.key == "ДатаОпер") && !rows.empty())
            if (std::string why = operation(rows.back()); !why.empty())
                return why;
        const std::string v(l.value);
        // Line numbers kept in the rows count from 1 and cover the whole text, service part
        // included: index 7 is stored as 8.
        const int32_t lineNo = int32_t(pos + 1);
        // Opens an account row of level 1. The operations that follow are added to the same vector
        // behind it, so order alone ties them to their account.
        if (l.key == "НомСч") {
            Q365P_BV_VIP r;
            r.SZSTR = v;
            r.LLEVEL = 1;
            r.LINE = lineNo;
            r.LSTYLE01 = r.LSTYLE_NAIMPP = r.LSTYLE_RDEBET = r.LSTYLE_RCREDIT = r.LSTYLE_DEST = 1;
            rows.push_back(std::move(r));
            given.push_back({l.key});
            // Taken after the row is added, so it is the row's position counted from 1, and its
            // index is one less.
            account = rows.size();
            continue;
        }
        // Opens an operation row of level 2. `account` stays as it was, which lets account keys
        // still find their row afterwards.
        if (l.key == "ДатаОпер") {
            Q365P_BV_VIP r;
            r.DATEOPER = v;
            r.LLEVEL = 2;
            r.LINE = lineNo;
            rows.push_back(std::move(r));
            given.push_back({l.key});
            continue;
        }
        // Account-level keys belong to the account, also after its operations.
        static const std::vector<std::string_view> accountKeys = {
            "ВалСч", "ДатаНачала", "ДатаКонца", "ОстатНач", "СуммаДеб", "СуммаКред", "ОстатКон"};
        static const std::vector<std::string_view> operationKeys = {
            "ВидДок", "НомДок", "ДатаДок", "НомКорСч", "НаимБП", "БИКБП",  "НаимПП",
            "ФИОПП",  "ИННПП",  "КПППП",   "НомСчПП",  "Дебет",  "Кредит", "НазнПл"};
        // The key's class decides which row receives the value: the current account or the row
        // added last.
        const bool accountKey =
            std::find(accountKeys.begin(), accountKeys.end(), l.key) != accountKeys.end();
        const bool operationKey =
            std::find(operationKeys.begin(), operationKeys.end(), l.key) != operationKeys.end();
        if (!accountKey && !operationKey) {
            note(messages, "365P BV. Не понят " + inQuotes(l.key));
            continue;
        }
        // An account key also needs an account: after an operation that came with none before it,
        // "ВалСч" is dropped without a message.
        if (rows.empty() || (accountKey && account == 0))
            continue; // before the first row: dropped
        // With an account and two operations read, "СуммаДеб" goes to index 0 and "НомДок" to
        // index 2. The list chosen here must belong to the same row as the one written below.
        std::vector<std::string_view>& took = given[accountKey ? account - 1 : rows.size() - 1];
        if (std::find(took.begin(), took.end(), l.key) != took.end())
            return refuse(std::string(l.key) + ": поле дано дважды, допустимо одно");
        took.push_back(l.key);
        Q365P_BV_VIP& r = accountKey ? rows[account - 1] : rows.back();
        const std::string_view k = l.key;
        // An account row borrows the operation's fields: the currency goes to VIDDOK, the period
        // to DATEOPER and DATADOK, the balances to ACC, NAIMPP and DEST. Code that uses a row must
        // therefore look at LLEVEL before it reads these fields.
        if (k == "ВалСч")
            r.VIDDOK = v;
        else if (k == "ДатаНачала")
            r.DATEOPER = v;
        else if (k == "ДатаКонца")
            r.DATADOK = v;
        else if (k == "ОстатНач") {
            // The opening balance is kept as given in ACC and grouped for showing in NAIMPP:
            // "1500.5" gives "1,500.50".
            r.ACC = v;
            r.NAIMPP = money365(kopecks365(v));
        } else if (k == "СуммаДеб") {
            // The total is kept as text and in kopecks. An operation's "Дебет" fills the same
            // number but another text field, so RDEBET serves both levels.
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
            // Text and kopecks side by side, as for the account's totals; a text kopecks365()
            // cannot read would leave 0 in the number.
            r.DEBET = v;
            r.RDEBET = kopecks365(v);
        } else if (k == "Кредит") {
            r.CREDIT = v;
            r.RCREDIT = kopecks365(v);
        } else if (k == "НазнПл")
            r.DEST = v;
    }
    // The check of the last row, which no later row has triggered. It is left out for a text that
    // may be cut short, where the BIK or an account may be missing.
    return rows.empty() || lax ? std::string() : operation(rows.back());
}

// Why a text cannot be read whole (empty when it can): a zero byte, or, for a text received
// whole (`whole`), a document part that never reaches its "===" line (a text cut short).
std::string damage365(std::string_view text, const std::vector<Line365>& lines, std::size_t office,
                      bool whole) {
    // The position in the message counts from 1.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return "365P текст поврежден: нулевой байт, позиция " + std::to_string(nul + 1);
    if (!whole)
        return {};
    // The search starts at the line where the service part ended. One "===" from there on is
    // enough, and what follows it is not examined.
    for (std::size_t pos = office; pos < lines.size(); ++pos)
        if (lines[pos].kind == LineKind::End)
            return {};
    return "365P текст поврежден: документ не кончается строкой \"===\"";
}

// The most characters of a key's value in a group; 0 for a key the group does not take.
template <class T> std::size_t width365(const Group365<T>& d, std::string_view key) {
    // The search follows the order readGroup() uses: the document's own keys, the account number,
    // then the row keys. The 0 lets the caller choose its own limit for an unknown key.
    for (const Key365<T>& k : d.keys)
        if (k.key == key)
            return k.max;
    if (d.accounts && key == "НомСч")
        return 20;
    for (const RowKey365& r : d.rowKeys)
        if (r.key == key)
            return r.max;
    return 0;
}

} // namespace

// Checks one value by the same tables the reader uses, without building a document: the type
// chooses the table, and the answer is the refusal or an empty text. Rules between fields, such as
// an account against its BIK, are not applied.
std::string check365Value(std::string_view typeInf, std::string_view key,
                          std::string_view value) {
    // Generic because the tables have different record types; only their keys, widths and tag are
    // used.
    auto held = [&](const auto& d) {
        const std::size_t max = width365(d, key);
        // A key the document does not take is still held to the general line limit and to the
        // format of its name.
        return check365(d.tag, key, value, max ? max : kLine365);
    };
    // An empty type stands for the service part.
    if (typeInf.empty())
        return held(kOffice);
    if (typeInf == "РЕШЕНПРИОСТ")
        return held(kRPO);
    if (typeInf == "РЕШЕНОТМЕНА")
        return held(kROO);
    if (typeInf == "ПОРУЧЕНИЕНО")
        return held(kPNO);
    if (typeInf == "ЗАПРОСНО")
        return held(kZNO);
    if (typeInf == "ТРЕБОВАНИЕНО")
        return held(kTRB);
    if (typeInf == "ТРЕБОВАНИЕБГ")
        return held(kTRG);
    if (typeInf == "ОСТАТКИ")
        return held(kBOS);
    if (typeInf == "НАЛСЧЕТОВ")
        return held(kBNS);
    if (typeInf == "ОПЕРАЦИИПОСЧ")
        return held(kBV);
    // An unknown type has no table: the general limit and the key's format remain, and a refusal
    // is worded as one of the service part.
    return check365({}, key, value, kLine365);
}

// Pairs the value of "ТипИнф" with the tag used in messages. The type names are compared again in
// check365Value() and m365P_Buff2gN(), so a new kind has to be added in all three.
const std::vector<Kind365>& kinds365() {
    static const std::vector<Kind365> k = {
        {"РЕШЕНПРИОСТ", "RPO"}, {"РЕШЕНОТМЕНА", "ROO"},  {"ПОРУЧЕНИЕНО", "PNO"},
        {"ЗАПРОСНО", "ZNO"},    {"ТРЕБОВАНИЕНО", "TRB"}, {"ТРЕБОВАНИЕБГ", "TRG"},
        {"ОСТАТКИ", "BOS"},     {"НАЛСЧЕТОВ", "BNS"},    {"ОПЕРАЦИИПОСЧ", "BV"}};
    return k;
}

// Reads the service part, then the one document its "ТипИнф" names, and answers 0 or -1. For a
// statement only the header is filled; its rows come from m365P_Buff2qBV().
int m365P_Buff2gN(std::string_view text, G365PGN& g, std::vector<std::string>* messages,
                  bool whole) {
    g = G365PGN{};
    const std::vector<Line365> lines = lines365(text);
    std::string why;
    std::size_t pos = readOffice(lines, g.GOFFICE, messages, why);
    // Damage replaces a refusal from the service part, since it explains more than a single bad
    // value does.
    if (std::string damage = damage365(text, lines, pos, whole); !damage.empty())
        why = std::move(damage);
    // A text that never reaches its "===" line may be one kept cut to a field: its last line
    // is not held to its format.
    const bool lax = !whole && damage365(text, lines, pos, true).size() != 0;
    // A view into the record itself, usable only until `g` is cleared below.
    const std::string_view type = g.GOFFICE.TYPEINF;
    // An unknown type is not a refusal: it falls to the last branch, leaves a message and returns
    // 0 with only the service part filled. Callers that need a document must look at the type.
    if (!why.empty()) {
        // refused before the document
    } else if (type == "РЕШЕНПРИОСТ")
        why = readGroup(lines, pos, g.GRPO, kRPO, messages, false, lax);
    else if (type == "РЕШЕНОТМЕНА")
        why = readGroup(lines, pos, g.GROO, kROO, messages, false, lax);
    else if (type == "ПОРУЧЕНИЕНО")
        why = readGroup(lines, pos, g.GPNO, kPNO, messages, false, lax);
    else if (type == "ЗАПРОСНО")
        why = readGroup(lines, pos, g.GZNO, kZNO, messages, false, lax);
    else if (type == "ТРЕБОВАНИЕНО")
        why = readGroup(lines, pos, g.GTRB, kTRB, messages, false, lax);
    else if (type == "ТРЕБОВАНИЕБГ")
        why = readGroup(lines, pos, g.GTRG, kTRG, messages, false, lax);
    else if (type == "ОСТАТКИ")
        why = readGroup(lines, pos, g.GBOS, kBOS, messages, false, lax);
    else if (type == "НАЛСЧЕТОВ")
        why = readGroup(lines, pos, g.GBNS, kBNS, messages, false, lax);
    else if (type == "ОПЕРАЦИИПОСЧ")
        why = readGroup(lines, pos, g.GBV, kBV, messages, true, lax);
    else
        note(messages, "m365P_Buff2gN нераспознанный TypeInf: " + inQuotes(type) + ".");
    // The reason is added last, after the messages about unknown keys.
    if (!why.empty()) {
        // A text read in part is none: the record stays cleared.
        g = G365PGN{};
        note(messages, std::move(why));
        return -1;
    }
    return 0;
}

// Gathers the messages first and logs them afterwards, on success as well as on refusal, so notes
// about unknown keys reach the log even when the answer is 0.
int m365P_Buff2gN(cEXD& exd, std::string_view text, G365PGN& g, bool whole) {
    std::vector<std::string> messages;
    const int rc = m365P_Buff2gN(text, g, &messages, whole);
    for (const std::string& m : messages)
        exd.mLog(m, 1);
    return rc;
}

// Reads a statement whole: service part, header and rows. "ТипИнф" is not compared here, so the
// caller has to know that the text is a statement.
int m365P_Buff2qBV(std::string_view text, G365POffice& office, G365PBV& header,
                   std::vector<Q365P_BV_VIP>& rows, std::vector<std::string>* messages) {
    const std::vector<Line365> lines = lines365(text);
    std::string why;
    std::size_t pos = readOffice(lines, office, messages, why);
    // Asked this way the check finds only a zero byte; a missing "===" is no refusal here but
    // makes the reading lax in the next step.
    if (std::string damage = damage365(text, lines, pos, false); !damage.empty())
        why = std::move(damage);
    const bool lax = damage365(text, lines, pos, true).size() != 0;
    if (why.empty())
        why = readGroup(lines, pos, header, kBV, messages, true, lax);
    // Goes on from the line where the header stopped and needs its BIK, so it must follow a header
    // that was read without refusal.
    if (why.empty())
        why = readRows(lines, pos, rows, messages, header.BIC, lax);
    // The rows read before the refusal are dropped together with the header. When the refusal came
    // earlier, this also clears what the caller's vector held, as readRows() was not reached.
    if (!why.empty()) {
        office = G365POffice{};
        header = G365PBV{};
        rows.clear();
        note(messages, std::move(why));
        return -1;
    }
    return 0;
}

// Turns a text in roubles into kopecks: "12.5" gives 1250 and "-3" gives -300. The answer 0 means
// either a zero sum or a text that is no amount, so a caller who must tell them apart has to check
// the text beforehand.
int64_t kopecks365(std::string_view text) {
    const std::string t = fns440Trim(text);
    std::size_t i = 0;
    bool negative = false;
    // One sign is accepted, plus or minus; a second one is left unread and makes the whole text
    // invalid.
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        // Leading zeros count as digits too. With 16 digits the result stays below 10 to the 18th
        // power, so the multiplication by 100 cannot overflow.
        if (digits >= 16)
            return 0;
        whole = whole * 10 + (t[i] - '0');
    }
    int64_t cents = 0;
    int decimals = 0;
    if (i < t.size() && t[i] == '.') {
        // Further decimals are allowed only as zeros: "12.340" gives 1234 and "12.345" gives 0.
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimals)
            if (decimals < 2)
                cents = cents * 10 + (t[i] - '0');
            else if (t[i] != '0')
                return 0; // no fractions of a kopeck
        // One decimal means tens of kopecks: the 5 of "12.5" becomes 50.
        if (decimals == 1)
            cents *= 10;
    }
    // Anything left over, such as a blank inside "1 200.00" or a comma, makes the answer 0, and so
    // does a text without a digit. One side of the point may be missing: ".5" gives 50 and "5."
    // gives 500.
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
    // The sign is turned in unsigned arithmetic, because the lowest int64_t value has no positive
    // counterpart.
    const uint64_t v = negative ? 0 - uint64_t(kopecks) : uint64_t(kopecks);
    if (v >= 1000000000000000000ull)
        return negative ? "-" : "";
    // The longest result has 16 rouble digits, 5 commas, a point, 2 kopeck digits and a sign: 25
    // characters of the 32.
    char b[32];
    char* const end = b + sizeof b;
    char* p = end;
    *--p = char('0' + v % 10);
    *--p = char('0' + v / 10 % 10);
    *--p = '.';
    uint64_t roubles = v / 100;
    // The first pass runs even when there are no roubles, so 5 gives "0.05". A comma goes in
    // before every fourth, seventh and later digit from the right: 123456789 gives "1,234,567.89".
    for (int n = 0; n == 0 || roubles != 0; ++n) {
        if (n != 0 && n % 3 == 0)
            *--p = ',';
        *--p = char('0' + roubles % 10);
        roubles /= 10;
    }
    // The sign is written last because the text grows from right to left.
    if (negative)
        *--p = '-';
    return std::string(p, end);
}

// For places where a zero sum is shown as nothing instead of "0.00".
std::string money365OrBlank(int64_t kopecks) {
    return kopecks == 0 ? std::string() : money365(kopecks);
}

// Only the first character counts, so the bare code and a code followed by words give the same
// wording. An empty or other code gives an empty text, not an error.
std::string vidZapr365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    return c == '1' ? "запрос о наличии счетов в банке"
           : c == '2' ? "запрос об остатках денежных средств на счете"
           : c == '3' ? "запрос выписки по операциям на счете"
                      : "";
}

// Follows the same rule as vidZapr365(): the first character decides, and an unknown code gives an
// empty text.
std::string tipZapr365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    return c == '1' ? "по всем счетам" : c == '2' ? "по указанным в запросе счетам" : "";
}

// Code 2 is the wording of code 1 with the part about the exceeding sum added, so a change to the
// base changes both.
std::string vidResh365(std::string_view code) {
    const char c = code.empty() ? 0 : code[0];
    const std::string base = "об отмене приостановления операций по счетам налогоплательщика "
                             "(плательщика сборов) или налогового агента в банке";
    return c == '1' ? base
           : c == '2' ? base + " в части превышения суммы, указанной в решении"
                      : "";
}

} // namespace tq::modules::tax
