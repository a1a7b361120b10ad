// The workplace's day windows offscreen: "База УФЭБС" on a loaded day (opened on its error
// list), "НОП 2 АБС", the code picker "Выбор", "Настройка СПФС" over a transport client, and
// the report 0401318 printed whole (read back by pdftotext).
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "platform/ui/tree_view.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/transport_windows.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/ui/code_pick_window.h"
#include "ufebs/workplace/ui/cos_settings_window.h"
#include "ufebs/workplace/ui/day_base_window.h"
#include "ufebs/workplace/ui/nop_files_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <map>

#include "support/layout_check.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using test::grabTo;

// The constructor's second argument picks the opening page: 1 lands on the debug tab with its
// error list, 0 on the first main tab, which the second window at the end checks over the same
// day.
TEST(DayBaseWindow, ShowsTheLoadedDayAndOpensOnTheErrorList) {
    test::TreeDay d;
    // TreeDay does its work in a constructor, where a failed check cannot end the test. Asking for
    // failures recorded so far stops here, before the windows are built on a half-made day.
    ASSERT_FALSE(::testing::Test::HasFailure());
    cUFEBC& u = d.u;
    d.loadInWindow();
    DayBaseWindow b(u, 1);
    b.show();
    EXPECT_EQ(fromQs(b.windowTitle()), "База УФЭБС");
    EXPECT_EQ(fromQs(b.mainTabs()->tabText(b.mainTabs()->currentIndex())), "Отладка");
    EXPECT_EQ(fromQs(b.debugTabs()->tabText(b.debugTabs()->currentIndex())), "Ошибки");
    // Every payment and every file of the day is listed.
    EXPECT_EQ(static_cast<std::size_t>(b.payments()->rowCount()), u.PQED1__->records());
    // The count comparison above would also hold for an empty day, 0 against 0, so the day must
    // have at least one payment.
    EXPECT_GT(b.payments()->rowCount(), 0);
    EXPECT_EQ(static_cast<std::size_t>(b.files()->rowCount()), u.PQFILES->records());
    grabTo(b, "day_base_errors.png");
    b.mainTabs()->setCurrentIndex(1);
    grabTo(b, "day_base_payments.png");
    DayBaseWindow first(u, 0);
    EXPECT_EQ(first.mainTabs()->currentIndex(), 0);
}

TEST(DayBaseWindow, HasTheFamilyTabsTheEnvelopeColumnsAndTheParsedTagsOnDemand) {
    test::TreeDay d;
    ASSERT_FALSE(::testing::Test::HasFailure());
    cUFEBC& u = d.u;
    d.loadInWindow();
    // A day's ED999 shows in its sub-tab; types without messages are hidden.
    const EdType* probe = edRegistry().find("ED999");
    EdDayList* l = u.PQ("ED999");
    // Without the type or its list no record is added, and the visibility check further down
    // expects the tab hidden by this same condition. The record goes in before the window is
    // built.
    if (probe && l) {
        EdAny a = edRegistry().make("ED999");
        ASSERT_TRUE(a);
        l->add(a.rec.get());
    }
    DayBaseWindow b(u, 0);
    b.show();
    // Tabs are looked up by caption, so the checks below do not depend on the order of the main
    // tabs.
    std::map<std::string, int> at;
    for (int i = 0; i < b.mainTabs()->count(); ++i)
        at[fromQs(b.mainTabs()->tabText(i))] = i;
    for (const char* t : {"ED3**", "ED4**", "ED5**", "ED7**", "ED9**", "Envelope", "Парсер"})
        EXPECT_TRUE(at.count(t)) << t;
    auto* family = b.mainTabs()->widget(at["ED9**"])->findChild<QTabWidget*>();
    ASSERT_TRUE(family);
    EXPECT_EQ(fromQs(family->tabText(0)), "999");
    // Visible exactly when the ED999 record could be added above; the index is that of the sub-tab
    // inside the family, not of a main tab.
    EXPECT_EQ(family->isTabVisible(0), probe && l);
    auto* ed3 = b.mainTabs()->widget(at["ED3**"])->findChild<QTabWidget*>();
    ASSERT_TRUE(ed3);
    EXPECT_EQ(ed3->count(), 6);
    auto* env = b.mainTabs()->widget(at["Envelope"])->findChild<QTableWidget*>();
    ASSERT_TRUE(env);
    EXPECT_EQ(env->columnCount(), 11);
    EXPECT_EQ(fromQs(env->horizontalHeaderItem(7)->text()), "Тип эл.сообщения");
    EXPECT_EQ(fromQs(env->horizontalHeaderItem(10)->text()), "Ответ");
    // The parsed tags wait for their tab.
    EXPECT_EQ(b.parser()->rowCount(), 0);
    // Selecting the tab is what fills the table: it had no rows just before, and right after this
    // call it must have one for each parsed tag.
    b.mainTabs()->setCurrentIndex(at["Парсер"]);
    // A day with no tag queue counts as zero tags, so the row comparison holds for it too.
    const std::size_t tags = u.PQXML ? u.PQXML->records() : 0;
    EXPECT_EQ(static_cast<std::size_t>(b.parser()->rowCount()), tags);
    EXPECT_TRUE(b.parser()->font().bold());
    grabTo(b, "day_base_parser.png");
    b.mainTabs()->setCurrentIndex(at["ED9**"]);
    grabTo(b, "day_base_ed9.png");
}

// "Просмотр XML" of a day file shows that file's tags with the XML logs of its own parse only.
TEST(DayBaseWindow, AFilesTagsComeWithTheLogOfItsOwnParse) {
    test::TreeDay d;
    ASSERT_FALSE(::testing::Test::HasFailure());
    cUFEBC& u = d.u;
    d.loadInWindow();
    // Plants an error that belongs to no file of this test. Opening a file's tags must push it
    // out, both from what the tag window sees and from the day's own log afterwards.
    u.mXML_Log(1, "Ошибка разбора другого файла");
    DayBaseWindow b(u, 0);
    b.show();
    ASSERT_GT(b.files()->rowCount(), 0);
    b.files()->selectRow(0);
    // The tag window as it would open: the tags it gets and the XML errors it would list.
    struct Tags : TransportWindows {
        int processInFiles(InFilesBatch&) override { return 0; }
        // Everything is copied out during the call, since this is the moment the real window would
        // read the tags and the log. The checks below then work on the copies.
        void viewXMLTags(cUFEBC& owner, tqXML& q) override {
            ++shown;
            tags = q.records();
            for (const tqUfebsLog& l : owner.logLines(cUFEBC::LogList::XmlErrors))
                errors.push_back(l.SZDESC.str());
        }
        int selectConnection(std::string_view, const std::vector<tqAstraConnection>&, int,
                             const std::function<void(std::size_t)>&) override {
            // The other overrides are there only to make the struct concrete; -1 here stands for
            // no row chosen, while the batch call answers 0.
            return -1;
        }
        int shown = 0;
        std::size_t tags = 0;
        std::vector<std::string> errors;
    } w;
    // bind returns the implementation it replaces. That one is put back right after the call,
    // before any check, because w is a local and must not stay bound once the test ends.
    TransportWindows* before = TransportWindows::bind(&w);
    // The entry acts on the file row selected above, the first one.
    b.fileEntry(1);
    TransportWindows::bind(before);
    EXPECT_EQ(w.shown, 1);
    EXPECT_GT(w.tags, 2u);
    // An empty list passes as well: the file may parse without errors, and only the planted line
    // is ruled out.
    for (const std::string& e : w.errors)
        EXPECT_EQ(e.find("другого файла"), std::string::npos) << e;
    for (const tqUfebsLog& l : u.logLines(cUFEBC::LogList::XmlErrors))
        EXPECT_EQ(l.SZDESC.str().find("другого файла"), std::string::npos) << l.SZDESC.str();
}

// The lists' column groups, the packets' answer columns, the files in their states' colours,
// and the keys of a row: Enter opens a payment as a double click does, F4 asks the core system.
TEST(DayBaseWindow, ListsShowTheirGroupsAndStatesAndEnterOpensARow) {
    test::TreeDay d;
    ASSERT_FALSE(::testing::Test::HasFailure());
    cUFEBC& u = d.u;
    d.loadInWindow();
    ASSERT_GE(u.PQFILES->records(), 2u);
    // Queue records count from 1 and table rows from 0, so record 1 is checked below as row 0
    // (red) and record 2 as row 1 (green). Both states are set before the window is built.
    u.mSetFileRowState(u.PQFILES->get(1), 3, 1);
    u.mSetFileRowState(u.PQFILES->get(2), 1, 0);
    EdDayList* l999 = u.PQ("ED999");
    ASSERT_TRUE(l999);
    EdAny probe = edRegistry().make("ED999");
    // Gives the ED999 sub-tab a row, which the Enter check below needs.
    l999->add(probe.rec.get());
    DayBaseWindow b(u, 0);
    b.show();
    // Group columns carry two lines in one header, the group's title and then the column's own,
    // hence the line break in the expected texts.
    auto head = [](QTableWidget* t, int c) { return fromQs(t->horizontalHeaderItem(c)->text()); };
    EXPECT_EQ(head(b.payments(), 1), "EDRef\nEDNo");
    EXPECT_EQ(head(b.payments(), 3), "EDRef\nEDAuthor");
    EXPECT_EQ(head(b.payments(), 15), "Файл\nИмя");
    QTableWidget* pepd = nullptr;
    // The packets' table is recognised by its first header. The column count is tested first
    // because a table without columns has no header item to read.
    for (QTableWidget* t : b.findChildren<QTableWidget*>())
        if (t->columnCount() > 0 && head(t, 0) == "ED_Type")
            pepd = t;
    ASSERT_TRUE(pepd);
    ASSERT_EQ(pepd->columnCount(), 18);
    EXPECT_EQ(head(pepd, 13), "Ответ МЦИ\nCtrlCode");
    EXPECT_EQ(head(pepd, 16), "Ответ МЦИ\nErrorDiagnostic");
    // Column 17 is the last of the 18; table row 0 shows record 1 of the packets.
    EXPECT_EQ(fromQs(pepd->item(0, 17)->text()), u.PQPEPD->get(1)->GFILEPOS.SZFN.str());
    EXPECT_EQ(b.files()->item(0, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(b.files()->item(1, 1)->foreground().color(), QColor(0, 128, 0));

    // Enter on a message of the type tabs opens it in its type's view, as a double click does.
    EdType::ViewFn kept;
    int shown = 0;
    // The type's view is swapped for a counter in the shared registry. Mode 0 adds 1 and another
    // mode adds 100, so a total of 1 proves a single call in view mode; two calls would give 2,
    // one call in another mode 100.
    ASSERT_TRUE(edRegistry().amend("ED999", [&](EdType& t) {
        kept = t.view;
        t.view = [&](cUFEBC&, void*, int mode) {
            shown += mode == 0 ? 1 : 100;
            return 0;
        };
    }));
    QTableWidget* probes = nullptr;
    for (int i = 0; i < b.mainTabs()->count(); ++i)
        if (fromQs(b.mainTabs()->tabText(i)) == "ED9**")
            probes = b.mainTabs()->widget(i)->findChild<QTableWidget*>();
    ASSERT_TRUE(probes);
    probes->setCurrentCell(0, 0);
    QTest::keyClick(probes, Qt::Key_Return);
    // The replacement refers to locals of this test and the registry outlives them, so the kept
    // view goes back before anything else runs.
    edRegistry().amend("ED999", [&](EdType& t) { t.view = kept; });
    EXPECT_EQ(shown, 1) << "Enter opens the message in view mode";
    test::ScriptedUi ui;
    // No core system class is set for this day, so F4 is expected to end in this message and in no
    // other box.
    ui.on("", "Не задан класс для запуска", BtnOk, 1);
    b.payments()->setCurrentCell(0, 0);
    QShortcut* f4 = nullptr;
    for (QShortcut* k : b.payments()->findChildren<QShortcut*>())
        if (k->key() == QKeySequence(Qt::Key_F4))
            f4 = k;
    ASSERT_NE(f4, nullptr);
    // The signal is emitted directly, since a shortcut reached by a real key press depends on the
    // window being active.
    emit f4->activated();
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// The type sub-tabs carry "Кол-во", the day's count from the type list (" (пропущен)" for a
// type the load skipped) and the type's name with its description; a known type the day does
// not hold has its tab hidden, an unknown one keeps its tab as its records say.
TEST(DayBaseWindow, TypeTabsShowTheDaysCountsAndTheTypeNames) {
    test::registerWorkplaceWindows();
    cUFEBC u;
    u.mInit();
    // The type list and, below, the day's list are emptied and refilled by hand, so the tabs
    // depend on these records alone.
    u.PQEDTYPE->free();
    for (auto [type, name] :
         {std::pair{"ED999", "Запрос-зонд"}, std::pair{"ED318", "Ведомость услуг"},
          std::pair{"ED501", "Конверт"}}) {
        tqEDType t;
        t.SZTYPE = type;
        t.SZNAME = name;
        u.PQEDTYPE->add(t);
    }
    u.PQLISTED->free();
    tqListED l;
    l.SZED = "ED999";
    l.COUNT = 2;
    u.PQLISTED->add(l);
    // ED318 is listed with a count of 0 and marked as skipped. ED501 gets no record in this list
    // at all, which is what makes it known but not on the day.
    l.SZED = "ED318";
    l.COUNT = 0;
    l.ISSKIPPED = 1;
    u.PQLISTED->add(l);
    DayBaseWindow b(u, 0);
    b.show();
    // Main tab caption to the sub-tab widget inside that page; null for a page that has none.
    std::map<std::string, QTabWidget*> family;
    for (int i = 0; i < b.mainTabs()->count(); ++i)
        family[fromQs(b.mainTabs()->tabText(i))] =
            b.mainTabs()->widget(i)->findChild<QTabWidget*>();
    // The labels of a type's sub-tab, in order.
    auto labels = [&](const char* fam, int sub) {
        std::vector<std::string> out;
        for (QLabel* l : family[fam]->widget(sub)->findChildren<QLabel*>())
            out.push_back(fromQs(l->text()));
        return out;
    };
    using Texts = std::vector<std::string>;
    // Also guards the dereferences below: a caption that is missing would give a null pointer
    // here.
    ASSERT_TRUE(family["ED9**"] && family["ED3**"] && family["ED5**"] && family["ED4**"]);
    EXPECT_TRUE(family["ED9**"]->isTabVisible(0));
    EXPECT_EQ(labels("ED9**", 0), (Texts{"Кол-во:", "2", "ED999 Запрос-зонд"}));
    // A count of 0 does not hide the tab: ED318 is on the day's list, though skipped, while ED501
    // below is not listed and is hidden.
    EXPECT_TRUE(family["ED3**"]->isTabVisible(0));
    EXPECT_EQ(labels("ED3**", 0), (Texts{"Кол-во:", "0 (пропущен)", "ED318 Ведомость услуг"}));
    EXPECT_FALSE(family["ED3**"]->isTabVisible(1)); // ED319: not a known type, no records
    EXPECT_FALSE(family["ED5**"]->isTabVisible(0)); // ED501: known, not on the day
    EXPECT_EQ(labels("ED5**", 0), (Texts{"Кол-во:", "0", "ED501 Конверт"}));
    // indexOf knows only the pages themselves, so the sub-tab widget's parent is passed, not the
    // widget.
    b.mainTabs()->setCurrentIndex(b.mainTabs()->indexOf(family["ED3**"]->parentWidget()));
    grabTo(b, "day_base_type_tabs.png");
}

TEST(NopFilesWindow, ShowsThePairsWithTheirSumsAndTheSelectedDocument) {
    cUFEBC u;
    u.mInit();
    Queue<tqNopFileRow> rows;
    auto add = [&](int level, const char* s, int64_t k, const char* d, int ptr) {
        tqNopFileRow r;
        r.LLEVEL = level;
        r.SZSTR = s;
        r.ID_FILE1 = 7;
        r.ID_FILE2 = 9;
        r.RSUM.v = k;
        r.SZDESC = d;
        r.RECPTR = ptr;
        rows.add(r);
    };
    // One file pair at level 1 and its two documents at level 2; the pair's sum is that of the
    // documents, 102500 + 5000 = 107500. Only the documents carry a record number, 4 and 5.
    add(1, "ed101_a.xml", 107500, "ed206_a.xml", 0);
    add(2, "ООО \"Альфа\"", 102500, "Оплата по счету 1", 4);
    add(2, "ИП Гамма", 5000, "Оплата по счету 2", 5);
    // The last argument is the row to select, counted from 1: 3 is the second document.
    NopFilesWindow w(u, rows, 3);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "НОП 2 АБС");
    EXPECT_EQ(w.rows()->current(), 3u);
    grabTo(w, "nop_files.png");
}

TEST(CodePickWindow, ChoosesTheSelectedRow) {
    Queue<tqListCode> rows;
    rows.add({"ResultCode_ED408", "1", "Исполнено", "Распоряжение исполнено полностью"});
    rows.add({"ResultCode_ED408", "2", "Отказ", "Отказано в исполнении"});
    CodePickWindow w(rows, 2);
    w.show();
    EXPECT_EQ(w.rows()->current(), 2u);
    grabTo(w, "code_pick.png");
    // run() blocks until the window closes, so the choice is queued beforehand and fires once its
    // event loop turns. Called directly, choose() would come before the loop had started.
    QTimer::singleShot(0, &w, [&w] { w.choose(); });
    EXPECT_EQ(w.run(), 1);
    EXPECT_EQ(w.chosen(), 2u);
}

// A client held in memory: reading the address set copies the vector out, saving replaces it
// whole, and the tests look at the vector to see what arrived. The remaining calls are stubs.
struct CosClient : IsvkFacade {
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 0; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int cosAddress(std::vector<std::string>& out) override {
        out = cos;
        return 1;
    }
    int setCosAddress(const std::vector<std::string>& v) override {
        cos = v;
        return 1;
    }
    // Position matters: index 2 is the receiver's code and index 4 the SWIFT BIC, the two values
    // the tests below edit and look up by their text.
    std::vector<std::string> cos{"11", "12", "4583001998", "1.2.3", "CBRFRUMMXXX", "21", "22"};
};

TEST(CosSettingsWindow, ShowsTheClientsSetAndSavesAnEdit) {
    cUFEBC u;
    u.mInit();
    CosClient c;
    // The day only points at the client, which is a local declared after it and so is destroyed
    // first; the pointer is cleared at the end of the test for that reason.
    u.PCISVK = &c;
    {
        CosSettingsWindow w(u);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "Настройка СПФС");
        grabTo(w, "cos_settings.png");
        QLineEdit* swift = nullptr;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (fromQs(e->text()) == "CBRFRUMMXXX")
                swift = e;
        ASSERT_TRUE(swift);
        swift->setText(qs("SABRRUMMXXX"));
        w.save();
    }
    // The edit lands at its own position and an untouched neighbour goes back unchanged, so the
    // window saves the full set and keeps its order.
    EXPECT_EQ(c.cos[4], "SABRRUMMXXX");
    EXPECT_EQ(c.cos[0], "11");
    u.PCISVK = nullptr;
}

// The receiver's code and SWIFT BIC go into the messages as they stand: one that is not one is
// refused with the field's label, the window keeps it, and nothing reaches the client.
TEST(CosSettingsWindow, RefusesAReceiverCodeOrSwiftBicTypedWrong) {
    cUFEBC u;
    u.mInit();
    CosClient c;
    u.PCISVK = &c;
    const std::vector<std::string> before = c.cos;
    CosSettingsWindow w(u);
    w.show();
    // Finds a line by the text it holds now, so both lines are fetched before the first edit and
    // kept as pointers.
    auto holding = [&w](const std::string& text) -> QLineEdit* {
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (fromQs(e->text()) == text)
                return e;
        return nullptr;
    };
    QLineEdit* uis = holding("4583001998");
    QLineEdit* swift = holding("CBRFRUMMXXX");
    ASSERT_TRUE(uis && swift);
    // In order: nine digits instead of ten; ten characters with a letter O in place of a zero;
    // seven characters where 8 or 11 are allowed; the right length in lower case; the right length
    // with a digit in fifth place.
    const struct {
        QLineEdit* line;
        const char* typed;
        const char* said;
    } wrong[] = {
        {uis, "458300199", "УИС получателя: УИС - 10 цифр"},
        {uis, "45830O1998", "УИС получателя: УИС - 10 цифр"},
        {swift, "CBRFRUM", "БИК SWIFT: SWIFT BIC - 8 или 11 знаков"},
        {swift, "cbrfrummxxx", "БИК SWIFT: SWIFT BIC"},
        {swift, "CBRF1UMMXXX", "БИК SWIFT: SWIFT BIC"},
    };
    test::ScriptedUi ui;
    ui.allowAll();
    for (const auto& k : wrong) {
        const QString was = k.line->text();
        k.line->setText(qs(k.typed));
        // Boxes pile up over the loop, so each case is judged by the growth: exactly one more than
        // before its save.
        const std::size_t boxes = ui.boxes().size();
        w.save();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << k.typed;
        EXPECT_NE(ui.boxes().back().text.find(k.said), std::string::npos)
            << ui.boxes().back().text;
        EXPECT_TRUE(w.isVisible()) << k.typed;
        EXPECT_EQ(fromQs(k.line->text()), k.typed);
        EXPECT_EQ(c.cos, before);
        // Putting the good value back leaves one wrong field per case; otherwise a later case
        // could be refused for an earlier one's mistake.
        k.line->setText(was);
    }
    grabTo(w, "cos_settings_refused.png");
    // With all cases undone the same window must still save: ten digits, and a BIC in the short
    // form of 8 characters.
    uis->setText(qs("4583001999"));
    swift->setText(qs("SABRRUMM"));
    w.save();
    EXPECT_EQ(c.cos[2], "4583001999");
    EXPECT_EQ(c.cos[4], "SABRRUMM");
    u.PCISVK = nullptr;
}

TEST(Report318, ALongReportPrintsWholeWithTheInvoiceOnItsOwnPage) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    // A statement of well over 16,000 characters, then the invoice.
    std::string text = "ВЕДОМОСТЬ 0401318\n";
    // Each line has over 40 characters, so 400 of them alone pass the 16,000 asserted below. The
    // last one, number 400, is looked for in the PDF to show that nothing was cut off.
    for (int i = 1; i <= 400; ++i)
        text += "Строка услуги " + std::to_string(i) + " ........................ 10.00\n";
    text += "ПОСЛЕДНЯЯ СТРОКА ВЕДОМОСТИ\nСЧЕТ 0401319\nИтого к оплате 4000.00\n";
    ASSERT_GT(text.size(), 16000u);
    test::TempDir dir;
    const std::string pdf = (dir / "r318.pdf").string();
    ASSERT_TRUE(kit::savePdf(svcPrintReport318Text(text), pdf));
    const auto all = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // pdftotext writes UTF-8 while the expected texts here are in code page 1251, so the output is
    // converted before any search.
    const std::string out = utf8ToCp1251(all.out);
    EXPECT_NE(out.find("Строка услуги 400"), std::string::npos);
    EXPECT_NE(out.find("ПОСЛЕДНЯЯ СТРОКА ВЕДОМОСТИ"), std::string::npos);
    // The invoice starts the last page.
    const std::size_t ff = out.rfind('\f', out.size() - 2);
    ASSERT_NE(ff, std::string::npos);
    const std::string last = out.substr(ff);
    EXPECT_NE(last.find("СЧЕТ 0401319"), std::string::npos);
    EXPECT_NE(last.find("Итого к оплате 4000.00"), std::string::npos);
    // The statement's closing line was found in the whole text above; its absence here shows that
    // the invoice does not share its page.
    EXPECT_EQ(last.find("ПОСЛЕДНЯЯ СТРОКА"), std::string::npos);
}

} // namespace
} // namespace tq
