// The guarantee printout: each record as bands of labelled values, coded values with their
// texts, shown in the report preview from which the operator prints.
#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "regulators/guarantees/cexd_bg.h"

#include <initializer_list>
#include <utility>

namespace tq::modules::guarantees {

namespace {

using Texts = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The text of a coded value; a value not listed prints as an empty text.
std::string codeText(std::string_view value, Texts texts) {
    // The match is exact, with no trimming, and the first equal code wins. Callers rely on the
    // empty result for an unlisted value to leave out a whole band.
    for (const auto& [code, text] : texts)
        if (value == code)
            return std::string(text);
    return {};
}

// Each text repeats its code, since the printout shows code and meaning together. The array behind
// a namespace-scope initializer_list lives as long as the list itself, so these tables can be
// passed by value at any time.
const Texts kVid = {{"0", "0 - в бумажном виде"}, {"1", "1 - в электронном виде"}};
const Texts kTip = {{"0", "0 - Простое обеспечение"}, {"1", "1 - Генеральное обеспечение"}};
const Texts kPereoform = {{"0", "0 - не переоформляется"},
                          {"1", "1 - переоформляется (заменяется)"}};
// With just "1" listed, a "0" here prints as an empty value, not as a refusal.
const Texts kOtzv = {{"1", "1 - безотзывная"}};
const Texts kSogl = {{"1", "1 - да, согласен"}};
const Texts kObyazat = {{"1", "1 - да, ограничивается"}};
const Texts kBki = {{"0", "0 - условие не содержится в гарантии"},
                    {"1", "1 - условие содержится в гарантии"}};
const Texts kTipPrincipal = {
    {"1", "1 - российские юридические лица"},
    {"2", "2 - российские индивидуальные предприниматели"},
    {"3", "3 - российские физические лица (кроме индивидуальных предпринимателей)"},
    {"4", "4 - иностранные лица"}};
const Texts kRez = {{"0", "0 - нерезидент РФ"}, {"1", "1 - резидент"}};

// Writes the bands one under another, a new page when a band does not fit.
class BandWriter {
public:
    // Keeps a reference to the report, which must outlive the writer. No page is made until the
    // first band or text asks for room, so an empty list of guarantees gives a report without
    // pages.
    explicit BandWriter(report::Report& r) : r_(r) {}

    // A band: its title (bold, may be empty) and its "label: value" lines.
    void band(std::string_view title,
              std::initializer_list<std::pair<std::string_view, std::string>> rows) {
        // Room for the whole band is asked for once, before its first line, so a band is not split
        // between pages. Two lines are added for the title and the gap: 7 rows need 9 * 180 =
        // 1620. The title's line is counted even when the title is empty.
        need(static_cast<int>(rows.size() + 2) * kLine);
        if (!title.empty())
            put(title, kBold);
        for (const auto& [label, value] : rows)
            put(std::string(label) + ": " + value, kCourier);
        // Half a line parts this band from the next; it is covered by the second of the two extra
        // lines reserved above.
        y_ += kLine / 2;
    }
    void text(std::string_view s, const report::Font& f) {
        need(kLine);
        put(s, f);
    }
    // Takes a full line of height and draws through its middle, so the rule keeps clear of the
    // text above and below.
    void rule() {
        need(kLine);
        page_->line(kLeft, y_ + kLine / 2, kLeft + kWidth, y_ + kLine / 2);
        y_ += kLine;
    }

    static inline const report::Font kCourier{"Courier New", 9};
    static inline const report::Font kBold{"Courier New", 9, true};
    static inline const report::Font kHead{"Courier New", 12, true};

private:
    // Between the top at 700 and the bottom at 11000 there is room for 57 lines of 180 (57 * 180 =
    // 10260). A single band must stay below that height, because need() starts at most one new
    // page for it.
    static constexpr int kLeft = 700, kWidth = 6900, kLine = 180, kBottom = 11000;
    void need(int h) {
        // The null page covers the very first call. Content that ends exactly at kBottom still
        // fits; one unit more moves it to a new page.
        if (!page_ || y_ + h > kBottom) {
            page_ = &r_.addPage();
            y_ = 700;
        }
    }
    // Writes at the current height and moves down one line without looking at the page. Every
    // caller has to call need() first: before that there may be no page at all.
    void put(std::string_view s, const report::Font& f) {
        page_->text(kLeft, y_, kWidth, kLine, s, f);
        y_ += kLine;
    }
    report::Report& r_;
    report::Page* page_ = nullptr;
    int y_ = 0;
};

std::string date(int32_t d) {
    return dateText(d, "@d06.");
}

} // namespace

// Turns each guarantee into bands in a fixed order: guarantor, the guarantee itself, beneficiary,
// consents, principal, goods, stamps and signatories. One writer serves the whole list, so the
// next guarantee goes on below the previous one on the same page while there is room.
report::Report cEXD_BG::mReport_gGarant(const std::vector<gGarant>& list) {
    report::Report r;
    r.title = "Банковсая гарантия";
    BandWriter w(r);
    // Declared outside the loop so that a value set for one guarantee is still there for the next.
    std::string heading;
    for (const gGarant& g : list) {
        const gGarantSved& gs = g.GGARANTSVED;
        w.band("СведенияГарант", {{"НаимГарант", gs.SZNAIMGARANT.str()},
                                  {"НаимГарантСокр", gs.SZNAIMGARANTSOKR.str()},
                                  {"ОКПОГарант", gs.SZOKPOGARANT.str()},
                                  {"ИННГарант", gs.SZINNGARANT.str()},
                                  {"ОГРН", gs.SZOGRN.str()},
                                  {"БИК", gs.SZBIC.str()},
                                  {"НомКорСчет", gs.SZNOMKORSCHET.str()}});
        const gAdressGarant& ga = gs.GADRESSGARANT;
        w.band("АдресГаранта (юридический)", {{"Индекс", ga.SZINDEX.str()},
                                              {"КодСтраны", ga.SZKODSTRANY.str()},
                                              {"НаимСтраны", ga.SZNAIMSTRANY.str()},
                                              {"КодОКАТО", ga.SZKODOKATO.str()},
                                              {"НаселПункт", ga.SZNASELPUNKT.str()},
                                              {"УлицаДомОфис", ga.SZULISADOMOFIS.str()}});
        w.band("Лицензия Банка России", {{"НомЛиц", gs.GLICENCE.SZNOMLIC.str()},
                                         {"ДатаЛиц", date(gs.GLICENCE.LDATALIC)}});

        // A kind other than paper or electronic keeps the heading printed before it.
        if (g.SZVIDGARANT == "0")
            heading = "Уведомление о Банковской Гарантии";
        else if (g.SZVIDGARANT == "1")
            heading = "Банковская Гарантия";
        // If the first guarantee in the list is of an unlisted kind, the heading is still empty
        // and this prints a blank line.
        w.text(heading, BandWriter::kHead);
        w.band("", {{"НомерГарант", g.SZNOMERGARANT.str()},
                    {"ВидГарант", codeText(g.SZVIDGARANT.view(), kVid)},
                    {"ИдДокум", g.SZIDDOCUM.str()},
                    {"ТипГарант", codeText(g.SZTIPGARANT.view(), kTip)},
                    {"ДатаВыдачи", date(g.LDATAGARANT)},
                    {"ДатаВступ", date(g.LDATAVSTUP)},
                    {"СрокДейст", date(g.LSROKDEIST)},
                    {"СрокОплата", g.SZSROKOPLATA.str()},
                    {"Сумма", formatPicture("@n20.2", g.SZSUMMA.text())}});
        const std::string to = g.GSVEDENIABENE.SZKODTO.str();
        // The name stored in the guarantee wins; the reference list is asked just when that name
        // is empty. The printout thus shows the name the document was made with, even if the list
        // has changed since.
        const std::string toName = g.GSVEDENIABENE.SZNAIMTO.empty()
                                       ? LISTS.customsName(to)
                                       : g.GSVEDENIABENE.SZNAIMTO.str();
        w.band("", {{"Бенефициар(ТО)", to + " " + toName}});
        // The kind of obligation is stored as a code alone, so its description comes from the
        // reference list each time it is printed.
        w.band("", {{"ВидОбязат", g.SZVIDOBYAZT.str() + " " +
                                      LISTS.mDescr_CodeBG(g.SZVIDOBYAZT.view())}});
        const std::string pereoform = codeText(g.SZPRIZNPEREOFORM.view(), kPereoform);
        // An unlisted flag drops the band together with the number of the previous guarantee. A
        // "0" is listed, so the band is then printed, with whatever number the record holds.
        if (!pereoform.empty())
            w.band("", {{"ПризнПереоформ", pereoform}, {"НомПредГарант", g.SZNOMPREDGARANT.str()}});
        const std::string soglTip = codeText(g.SZSOGLASIETIP.view(), kSogl);
        w.band("", {{"ПризнОтзв", codeText(g.SZPRIZNOTZV.view(), kOtzv)},
                    {"СоглСумма", codeText(g.SZSOGLSUMMA.view(), kSogl)},
                    {"СогласиеТип", soglTip},
                    {"СоглФакт", codeText(g.SZSOGLFACT.view(), kSogl)},
                    {"СогласиеТип", soglTip},
                    {"ОбязатСумма", codeText(g.SZOBAZSUMMA.view(), kObyazat)}});
        const std::string bki = codeText(g.SZBKI.view(), kBki);
        // A value other than "0" and "1" leaves no band, instead of a label with nothing after it.
        if (!bki.empty())
            w.band("", {{"БКИ", bki}});

        const gSvedeniaPrincipal& p = g.GSVEDENIAPRINCIPAL;
        // The type and the residence flag printed here also choose the bands below: residence
        // picks the set of requisites, and the type decides on the identity document.
        w.band("СведенияПриципал",
               {{"ТипПринципал", codeText(p.SZTIPPRINCIPAL.view(), kTipPrincipal)},
                {"НаимПринципал", p.SZNAIMPRINCIPAL.str()},
                {"Сокр", p.SZNAIMPRINCIPALSOKR.str()},
                {"ПризнакРез", codeText(p.SZPRIZNAKREZ.view(), kRez)},
                {"КодЯзыка", p.SZKODJAZYKA.str() + " " + LISTS.languageName(p.SZKODJAZYKA.view())}});
        // Residents and non-residents keep their requisites in separate structures, and just the
        // one named by the flag is printed. With any other flag neither band appears, even if one
        // of the structures is filled.
        if (p.SZPRIZNAKREZ == "0") {
            const gPrincipalNerez& n = p.GPRINCIPALNEREZ;
            w.band("ПринципалНеРез", {{"ПринципалИНН", n.SZ_PRINCIPALINN.str()},
                                      {"КПП", n.SZ_KPP.str()},
                                      {"БИК", n.SZ_BIC.str()},
                                      {"НомКорСчет", n.SZ_NOMKORSCHET.str()},
                                      {"НомРасчСчет", n.SZ_NOMRASCHSCHET.str()}});
        } else if (p.SZPRIZNAKREZ == "1") {
            const gPrincipalRez& n = p.GPRINCIPALREZ;
            w.band("ПринципалРез", {{"ПринципалИНН", n.SZPRINCIPALINN.str()},
                                    {"КПП", n.SZKPP.str()},
                                    {"ОКПОПринципал", n.SZOKPOPRINCIPAL.str()},
                                    {"ОГРНОГРНИП", n.SZOGRNOGRNIP.str()},
                                    {"БИК", n.SZBIC.str()},
                                    {"НомКорСчет", n.SZNOMKORSCHET.str()},
                                    {"НомРасчСчет", n.SZNOMRASCHSCHET.str()}});
        }
        // By the table of principal types, 2 is an individual entrepreneur and 3 a private person.
        // Legal entities and foreign persons get no document band.
        if (p.SZTIPPRINCIPAL == "2" || p.SZTIPPRINCIPAL == "3") {
            const gDocument& d = p.GDOCUMENT;
            w.band("Документ ИП и ФЛ", {{"КодДок", d.SZKODDOC.str()},
                                        {"НаимДок", d.SZNAIMDOC.str()},
                                        {"СерияДок", d.SZSERIADOC.str()},
                                        {"НомерДок", d.SZNOMERDOC.str()},
                                        {"ДатаДок", date(d.LDATADOC)},
                                        {"НаимОргДок", d.SZMAINORGDOC.str()}});
        }
        const gAdressPrincipal& pa = p.GADRESSPRINCIPAL;
        w.band("АдресПринципал", {{"Индекс", pa.SZINDEXPRINC.str()},
                                  {"КодСтраны", pa.SZKODSTRANY.str()},
                                  {"НаимСтраны", pa.SZNAIMSTRANY.str()},
                                  {"Область", pa.SZOBLAST.str()},
                                  {"НаселПункт", pa.SZNASELPUNKT.str()},
                                  {"УлицаДомОфис", pa.SZULISADOMOFIS.str()}});
        // A null list leaves the section out. A list that exists but has no rows still prints its
        // title.
        if (g.PQSVEDENIATOVAR) {
            w.text("СведенияТовар", BandWriter::kBold);
            for (const gSvedeniaTovar& t : *g.PQSVEDENIATOVAR) {
                // Each item of goods takes one line, with a rule after it. Text and rule ask for
                // room separately, so a rule may land at the top of the next page.
                w.text(t.SZINFOTOVAR.str(), BandWriter::kCourier);
                w.rule();
            }
        }
        if (g.PQSVEDENIAMARKI) {
            w.text("СведенияМарки", BandWriter::kBold);
            // The column names must keep the order in which the values are joined in the loop
            // below. The columns are not padded, just parted by " | ", so a changed order would
            // not show up in the layout.
            w.text("СрокОбязат | НаимОбязат | НомОбязат | ДатаЗаявМарк | НомЗаявМарк",
                   BandWriter::kBold);
            w.rule();
            for (const gSvedeniaMarki& m : *g.PQSVEDENIAMARKI) {
                // One stamp record as one line. Its values come from three places: the record
                // itself, the details of the obligation and the stamp application.
                w.text(date(m.LSROKOBYAZAT) + " | " + m.SZNAIMOBYAZAT.str() + " | " +
                           m.GREKVOBYAZAT.SZNOMOBYAZAT.str() + " | " +
                           date(m.GZAYAVMARKI.LDATAZAYAVMARK) + " | " +
                           m.GZAYAVMARKI.SZNOMZAYAVMARK.str(),
                       BandWriter::kCourier);
                w.rule();
            }
        }
        // Signatories are printed for kind "0", the paper one, and for no other.
        if (g.SZVIDGARANT == "0") {
            const gSvedeniaPodpisant& s = g.GSVEDENIAPODPISANT;
            w.band("Сведения о лице (лицах), подписавшем (подписавших) банковскую гарантию от "
                   "имени гаранта",
                   {{"ФИО1", s.SZFIO1.str()},
                    {"Должность1", s.SZPOST1.str()},
                    {"ПолномДок1", s.SZPOLNOMDOC1.str()},
                    {"ФИО2", s.SZFIO2.str()},
                    {"Должность2", s.SZPOST2.str()},
                    {"ПолномДок2", s.SZPOLNOMDOC2.str()}});
        }
    }
    return r;
}

// Returns 0 on every path, so the result does not tell a caller whether anything was shown.
int cEXD_BG::mPrint_gGarant(const std::vector<gGarant>& list, std::string_view printer,
                            int32_t copies, int32_t preview) {
    // An empty list is reported to the operator here, before a report is built, so that no empty
    // preview opens.
    if (list.empty()) {
        message(
            "Печать гарантий",
            "Нет гарантий для печати: ничего не напечатано.||Подробности: records(p_qList) = 0");
        return 0;
    }
    const report::Report r = mReport_gGarant(list);
    // With no window bound the finished report is dropped without a message. The printer, copies
    // and preview choices pass through unchanged.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

int cEXD_BG::mPrintFile_gGarant(std::string_view path) {
    if (!PCEXD)
        return 0;
    // These are the starting values for the setup window, which may change them through its
    // reference parameters: no printer named, one copy, preview on.
    std::string printer;
    int32_t copies = 1, preview = 1;
    // A 0 from the setup window ends the job before the file is read, so a cancelled print gives
    // no error about the file.
    if (PCEXD->mPrintSetupWindow("Банковсая гарантия", printer, copies, preview) == 0)
        return 0;
    // One element, because mPrint_gGarant takes a list; the same element is the target of the load
    // and of the release below.
    std::vector<gGarant> list(1);
    // Anything but 0 from the load means there is no guarantee to print. REFUSED, when it is not
    // empty, gives the exact reason; otherwise the message lists the general ones.
    if (mLoad_gGarant(list[0], path) != 0) {
        message("Ошибка печати гарантии",
                "Файл гарантии не прочитан: " + std::string(path) +
                    (REFUSED.empty() ? std::string("|Файл не найден, не разобран как XML или не "
                                                   "содержит гарантии.")
                                     : "|" + REFUSED),
                Icon::Warning);
        return 0;
    }
    // The printing must come before the release: the report is built from list[0], lists of goods
    // and stamps included.
    mPrint_gGarant(list, printer, copies, preview);
    mFree_gGarant(list[0]);
    return 0;
}

} // namespace tq::modules::guarantees
