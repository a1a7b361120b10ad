/*
 * Holds the built-in trees and tables of codes, loads the file-based lists, and turns a code into
 * its text. The two built-in lists are filled when a cBgLists is constructed, so their lookups can
 * be const; the file-based lists are filled by the first name lookup that finds them empty, or by
 * a direct call of their loader. The four name lookups share one linear search that compares codes
 * trimmed on the record side. The obligation tree is stored flat, in display order, and the parent
 * of an entry is found by walking back to a heading with a smaller level, so the order of its rows
 * carries meaning and the list must not be sorted.
 */
#include "regulators/guarantees/bg_lists.h"

#include "formats/dbf.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

#include <algorithm>

namespace tq::modules::guarantees {

namespace {

// One source row of the tree, in one of three forms: no code is a heading, a code with a
// description is a single entry, and a code without a description is a prefix to be expanded with
// the procedures.
struct CodeRow {
    int level;
    const char* code; // nullptr: a heading
    const char* descr;
};

// The procedures listed under each of the four "040" headings.
constexpr std::pair<const char*, const char*> kProcedures[] = {
    {"10", "экспорта;"},
    {"21", "переработки вне таможенной территории;"},
    {"23", "временного вывоза;"},
    {"31", "реэкспорта;"},
    {"40", "выпуска для внутреннего потребления;"},
    {"51", "переработки на таможенной территории;"},
    {"53", "временного ввоза (допуска);"},
    {"60", "реимпорта;"},
    {"70", "таможенного склада;"},
    {"77", "свободного склада;"},
    {"78", "свободной таможенной зоны;"},
    {"80", "таможенного транзита;"},
    {"90", "специальной таможенной процедуры;"},
    {"91", "переработки для внутреннего потребления;"},
    {"93", "уничтожения;"},
    {"94", "отказа в пользу государства;"},
    {"96", "беспошлинной торговли;"},
};

// "040*": the place of the four procedure blocks, each after its heading.
constexpr CodeRow kTree[] = {
    {1, nullptr, "Перечень кодов обязательств по уплате таможенных пошлин, налогов"},
    {2, nullptr, "Выпуск товаров в соответствии с таможенной процедурой:"},
    {3, "010080", "таможенного транзита;"},
    {3, "010021", "переработки товаров вне таможенной территории;"},
    {3, "010070", "таможенного склада без фактического размещения товаров на таможенном складе;"},
    {3, "010051", "переработки на таможенной территории;"},
    {3, "010091", "переработки для внутреннего потребления;"},
    {3, "010053", "временного ввоза (допуска);"},
    {3, "010023", "временного вывоза"},
    {2, "020000", "Отсрочка уплаты таможенных пошлин, налогов"},
    {2, "030000", "Рассрочка уплаты таможенных пошлин, налогов"},
    {2, nullptr, "Осуществление выпуска товаров при определении:"},
    {3, nullptr, "1) таможенной стоимости товаров при их помещении под  таможенную процедуру:"},
    {4, "0401", nullptr},
    {3, nullptr, "2) страны происхождения товаров при их помещении под таможенную процедуру:"},
    {4, "0402", nullptr},
    {3, nullptr,
     "3) классификационного кода товара по единой Товарной номенклатуре внешнеэкономической "
     "деятельности Евразийского экономического союза (далее - ТН ВЭД ЕАЭС) при помещении "
     "товаров под  таможенную процедуру:"},
    {4, "0403", nullptr},
    {3, nullptr,
     "4) таможенной стоимости товаров и (или) страны происхождения товаров, и (или) "
     "классификационного кода товара по ТН ВЭД ЕАЭС при помещении товаров под таможенную "
     "процедуру"},
    {4, "0404", nullptr},
    {2, "050000",
     "Выпуск товаров при необходимости исследования проб или образцов товаров, подробной "
     "тех.документации или проведения экспертизы с целью проверки достоверности сведений, "
     "указанных в т/или иных документах, представленных т/органам, до получения результатов "
     "т/экспертизы"},
    {2, nullptr, "Осуществление деятельности в сфере таможенного дела в качестве:"},
    {3, "060100", "таможенного представителя;"},
    {3, "060200", "уполномоченного экономического оператора;"},
    {3, "060300", "таможенного перевозчика;"},
    {3, "060400", "владельца склада временного хранения;"},
    {3, "060500", "владельца таможенного склада;"},
    {3, "060600", "владельца магазина беспошлинной торговли;"},
    {3, "060700", "резидента портовой особой экономической зоны"},
    {2, nullptr, "Условный выпуск товаров:"},
    {3, "070100",
     "товаров, в отношении которых предоставлены льготы по уплате ввозных таможенных пошлин, "
     "налогов, сопряженных с ограничениями по пользованию и (или) распоряжению товарами;"},
    {3, "070200",
     "компонентов товара, ввозимого отдельными товарными партиями в течение установленного "
     "периода времени в несобранном или разобранном виде, в том числе в некомплектном или "
     "незавершенном виде;"},
    {3, "070300", "иных товаров в случаях, определяемых Правительством Российской Федерации"},
    {2, nullptr, "Приобретение акцизных марок в отношении:"},
    {3, "080100", "табачной продукции;"},
    {3, "080200", "алкогольной продукции"},
    {2, nullptr,
     "Выпуск товаров до подачи декларации на товары при помещении товаров под таможенную "
     "процедуру:"},
    {3, "090010", "экспорта;"},
    {3, "090021", "переработки вне таможенной территории;"},
    {3, "090023", "временного вывоза;"},
    {3, "090031", "реэкспорта;"},
    {3, "090040", "выпуска для внутреннего потребления;"},
    {3, "090051", "переработки на таможенной территории;"},
    {3, "090053", "временного ввоза (допуска);"},
    {3, "090060", "реимпорта;"},
    {3, "090070", "таможенного склада;"},
    {3, "090077", "свободного склада;"},
    {3, "090078", "свободной таможенной зоны;"},
    {3, "090090", "специальной таможенной процедуры;"},
    {3, "090091", "переработки для внутреннего потребления;"},
    {3, "090093", "уничтожения;"},
    {3, "090094", "отказа в пользу государства;"},
    {3, "090096", "беспошлинной торговли"},
    {2, nullptr, "Совершение таможенных операций в отношении товаров для личного пользования:"},
    {3, "100100",
     "временно ввезенных физическими лицами на таможенную территорию Таможенного союза;"},
    {3, "100200", "помещенных физическими лицами под таможенную процедуру таможенного транзита;"},
    {3, "100300",
     "в иных случаях перемещения физическими лицами товаров для личного пользования через "
     "таможенную границу Таможенного союза, установленных таможенным законодательством "
     "Таможенного союза"},
    {2, "200000", "Иные случаи"},
};

// The order here is free, since mFill_ListDoc sorts the records by code after adding them: "21"
// stands first in this table but comes after "19" in the list.
constexpr std::pair<const char*, const char*> kDocs[] = {
    {"21", "Паспорт гражданина Российской Федерации"},
    {"03", "Свидетельство о рождении"},
    {"07", "Военный билет"},
    {"08", "Временное удостоверение, выданное взамен военного билета"},
    {"10", "Паспорт иностранного гражданина"},
    {"11", "Свидетельство о рассмотрении ходатайства о признании лица беженцем на территории "
           "Российской Федерации по существу"},
    {"12", "Вид на жительство в Российской Федерации"},
    {"13", "Удостоверение беженца"},
    {"14", "Временное удостоверение личности гражданина Российской Федерации"},
    {"15", "Разрешение на временное проживание в Российской Федерации"},
    {"19", "Свидетельство о предоставлении временного убежища на территории Российской "
           "Федерации"},
    {"23", "Свидетельство о рождении, выданное уполномоченным органом иностранного государства"},
    {"24", "Удостоверение личности военнослужащего Российской Федерации"},
    {"91", "Иные документы"},
};

// Adds one flat record. An empty code makes it a heading (LFLAG 0, icon and styles 1), any other
// code a selectable entry (LFLAG 1, icon and styles 2); mDescr_CodeBG relies on LFLAG to tell the
// two apart.
void addEntry(Queue<tqListCodeBG>& list, int level, std::string_view code, std::string_view d) {
    tqListCodeBG e;
    const bool isCode = !code.empty();
    e.LICON = e.LSTYLE01 = e.LSTYLE02 = isCode ? 2 : 1;
    e.LFLAG = isCode ? 1 : 0;
    e.LLEVEL = level;
    e.SZCODE = code;
    e.SZDESCR = d;
    // The display line joins code and description, as in "020000 Отсрочка уплаты таможенных
    // пошлин, налогов"; a heading shows its description alone.
    e.SZSTR = isCode ? std::string(code) + " " + std::string(d) : std::string(d);
    list.add(e);
}

// Sorts ascending by the key. The key functions take the record by reference because they return a
// view into it; a by-value parameter would leave that view dangling.
template <class T, class Key> void sortBy(Queue<T>& q, Key key) {
    q.sortBy([key](const T& a, const T& b) { return key(a) < key(b); });
}

} // namespace

// A list that already has records is left as it is unless `refill` is nonzero, so repeated calls
// do not duplicate the tree. The result is 1 in both cases.
int cBgLists::mFill_ListCodeBG(Queue<tqListCodeBG>& list, int refill) {
    if (refill)
        list.free();
    if (!list.empty())
        return 1;
    for (const CodeRow& r : kTree) {
        // A prefix row yields one entry per procedure, at the row's own level: "0401" with "10"
        // gives "040110", with "21" gives "040121". The four prefix rows and 17 procedures make 68
        // entries, and the bare prefix itself is not stored.
        if (r.code && !r.descr) {
            for (const auto& [proc, descr] : kProcedures)
                addEntry(list, r.level, std::string(r.code) + proc, descr);
            continue;
        }
        // A heading's null code is replaced by "" because a string_view must not be built from a
        // null pointer.
        addEntry(list, r.level, r.code ? r.code : "", r.descr);
    }
    return 1;
}

int cBgLists::mFill_ListDoc() {
    PQLISTDOC.free();
    for (const auto& [code, name] : kDocs) {
        tqListDoc d;
        d.CODE = code;
        d.NAME = name;
        PQLISTDOC.add(d);
    }
    // The codes are two-digit strings, so text order equals numeric order, with "03" before "10".
    sortBy(PQLISTDOC, [](const tqListDoc& d) { return d.CODE.view(); });
    return 1;
}

// Finds the entry by its full code, then climbs to its headings and puts each in front of the
// text. For "040110" (level 4) it starts from "экспорта;", prepends the level 3 heading "1)
// таможенной стоимости..." and then the level 2 heading "Осуществление выпуска товаров при
// определении:". A level 2 code such as "020000" returns its own description alone.
std::string cBgLists::mDescr_CodeBG(std::string_view code) const {
    if (code.empty())
        return {};
    // Positions in the queue start at 1, so 0 can mean "not found". Both backward loops test p >=
    // 1 because the index is unsigned and must stop before it wraps.
    std::size_t at = 0;
    for (std::size_t p = PQLISTCODEBG.records(); p >= 1 && !at; --p)
        if (PQLISTCODEBG[p].LFLAG == 1 && PQLISTCODEBG[p].SZCODE == code)
            at = p;
    if (!at)
        return {};
    std::string text = PQLISTCODEBG[at].SZDESCR.str();
    int level = PQLISTCODEBG[at].LLEVEL;
    for (std::size_t p = at - 1; p >= 1 && level > 2; --p) {
        const tqListCodeBG& e = PQLISTCODEBG[p];
        // Requiring a strictly smaller level skips sibling headings: from "040210" the walk takes
        // heading "2)", passes the entries of the "0401" block and heading "1)", and stops at the
        // level 2 heading.
        if (e.LFLAG == 0 && e.LLEVEL < level) {
            level = e.LLEVEL;
            // The level 1 title of the whole tree is kept out of the description.
            if (level > 1)
                text = e.SZDESCR.str() + " " + text;
        }
    }
    return text;
}

// The fallback name is returned without a check that it exists, so the caller has to test the
// result. SPR is joined directly to the file name and must therefore end with its separator.
std::string cBgLists::ktamFile() const {
    const std::string cyr = SPR + "КТАМ.xls";
    return fs::exists(cyr) ? cyr : SPR + "KTAM.xls";
}

int cBgLists::mLoad_KTAM() {
    // The check comes before the list is emptied, so a missing workbook returns -1 and keeps the
    // offices loaded earlier.
    const std::string file = ktamFile();
    if (!fs::exists(file))
        return -1;
    PQKTAM.free();
    // The reader fills PQKTAM through this wrapper, which refers to the queue and has to outlive
    // the read.
    XlsQueue<tqKTAM> view(PQKTAM);
    char sheet[64] = {};
    return xlRun::iReadInQueue(nullptr, file, view, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
}

int cBgLists::mLoad_Langs() {
    // Emptied before the read, so the old languages are gone even when the file cannot be read;
    // the reader's result is passed on to the caller.
    PQLISTL.free();
    cDBF dbf;
    // The column list follows the field order of tqLang, KOD standing for CODE; change the two
    // together.
    const int rc = dbf.mDBF2Queue(SPR + "langs.dbf", PQLISTL, cDBF::kOem2Ansi, 0, "KOD,NAME");
    sortBy(PQLISTL, [](const tqLang& l) { return l.CODE.view(); });
    return rc;
}

int cBgLists::mLoad_Countries() {
    PQLISTC.free();
    cDBF dbf;
    const int rc =
        dbf.mDBF2Queue(SPR + "goslist.dbf", PQLISTC, cDBF::kOem2Ansi, 0,
                       "ISO_LAT2,ISO_LAT3,ISO_DIG,ISO_CURR,NAME_RUSH,SHORT_NAME,NAME_ENGL,"
                       "BEGIN_DATE,END_DATE");
    // Drops records whose two-letter code is just "." and those with an end date, so a country
    // that has one is not found by countryName. Going from the last record down keeps a deletion
    // from shifting the positions still to be visited. The returned result is that of the read,
    // not the number of records kept.
    for (std::size_t p = PQLISTC.records(); p >= 1; --p)
        if (trimRight(PQLISTC[p].ISO_LAT2) == "." || PQLISTC[p].END_DATE != 0)
            PQLISTC.del(p);
    sortBy(PQLISTC, [](const tqCountry& c) { return c.ISO_LAT2.view(); });
    return rc;
}

namespace {

// Returns the name of the first record whose code matches, as a copy that stays valid if the list
// is reloaded. The scan is linear and does not depend on the list being sorted.
template <class T, class Code, class Name>
std::string lookup(const Queue<T>& q, std::string_view code, std::size_t width, Code c, Name n) {
    // A longer input is cut to the width of the code, so "RUS" with width 2 is searched as "RU".
    // The input is not trimmed, so it must not carry blanks within that width.
    code = code.substr(0, width);
    if (code.empty())
        return {};
    for (const T& r : q)
        if (trimRight(c(r)) == code)
            return std::string(trimRight(n(r)));
    return {};
}

} // namespace

// The load result is ignored: if the list is still empty afterwards, the answer is "" and the next
// call tries to load again. The language and country lookups work the same way.
std::string cBgLists::customsName(std::string_view code) {
    if (PQKTAM.empty())
        mLoad_KTAM();
    return lookup(
        PQKTAM, code, 8, [](const tqKTAM& r) { return r.CODE.view(); },
        [](const tqKTAM& r) { return r.NAMT.view(); });
}

std::string cBgLists::languageName(std::string_view code) {
    if (PQLISTL.empty())
        mLoad_Langs();
    return lookup(
        PQLISTL, code, 2, [](const tqLang& r) { return r.CODE.view(); },
        [](const tqLang& r) { return r.NAME.view(); });
}

std::string cBgLists::countryName(std::string_view code) {
    if (PQLISTC.empty())
        mLoad_Countries();
    return lookup(
        PQLISTC, code, 2, [](const tqCountry& r) { return r.ISO_LAT2.view(); },
        [](const tqCountry& r) { return r.SHORT_NAME.view(); });
}

// Needs no loading step, since the constructor has already filled PQLISTDOC.
std::string cBgLists::documentName(std::string_view code) const {
    return lookup(
        PQLISTDOC, code, 2, [](const tqListDoc& r) { return r.CODE.view(); },
        [](const tqListDoc& r) { return r.NAME.view(); });
}

} // namespace tq::modules::guarantees
