// The exchange windows over sent records and receipts, opened on a fixture journal and
// driven as the operator drives them: the sent list by date with its edit, delete, search
// and import, the sent-report view and its receipt print to PDF read back by pdftotext, the
// journal import (ask, replace, backup), the mail-address registration request written,
// signed and packed (read back by xmllint and arj), the manual acceptance of a second
// receipt, and the smaller windows.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_form_edit.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_journal_dump.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/core/ui/form_editor_window.h"
#include "exchange/core/ui/form_files_window.h"
#include "exchange/core/ui/gf_view_window.h"
#include "exchange/core/ui/journal_import_window.h"
#include "exchange/core/ui/key_select_window.h"
#include "exchange/core/ui/mail_request_window.h"
#include "exchange/core/ui/manual_accept_window.h"
#include "exchange/core/ui/print_setup_window.h"
#include "support/test_env.h"
#include "exchange/core/ui/printer_choice_window.h"
#include "exchange/core/ui/qar_view_window.h"
#include "exchange/core/ui/select_folder_window.h"
#include "exchange/core/ui/select_sent_window.h"
#include "exchange/core/ui/sent_browse_window.h"
#include "exchange/core/ui/sent_edit_window.h"
#include "exchange/core/ui/sent_import_window.h"
#include "exchange/core/ui/sent_list_window.h"
#include "exchange/core/ui/sent_view_window.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "exchange/engine/formats/exd_xls_impl.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/report_render.h"
#include "support/regulator_traits.h"
#include "support/when_modal.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <QBrush>
#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace tq;
using tq::test::readFile;
using tq::test::writeFile;

namespace {

// Runs an external program through the shell and returns what it printed. Arguments are given in
// CP1251 and converted to UTF-8 here, so callers pass paths and Russian text unconverted; the
// output comes back as raw bytes, and callers that compare Russian text pass it through
// utf8ToCp1251 themselves.
std::string runTool(const std::vector<std::string>& args, int* status = nullptr) {
    std::string cmd;
    for (const std::string& a : args) {
        std::string u = cp1251ToUtf8(a), q;
        // Within single quotes the shell takes everything literally except the quote itself, so
        // each one closes the string, adds an escaped quote and opens it again: a'b is passed as
        // 'a'\''b'. The XPath expression of the mail request test is full of such quotes.
        for (char c : u)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += "'" + q + "' ";
    }
    // Error output joins the same pipe, so a tool's complaint is part of the text that the
    // assertions print when they fail.
    cmd += "2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    // A failed popen returns before status is written. The callers that pass status set it to -1
    // first, and that value then remains as the sign of failure.
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    // The exit code means something only when the process ended by itself; otherwise the caller
    // gets -1. A program that is not installed shows up as the shell's own 127.
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

using tq::test::whenModal;

// The journal fixture with shortcuts that write rows straight into the journal, so a test can
// prepare forms and sent reports without going through the windows it checks.
struct Desk : test::JournalFixture {
    // Returns the ID that the journal gave the new form; the tests pass it on to sent() and to the
    // windows. The list file is opened before the row is added.
    int32_t addForm(int32_t type, const char* name) {
        ZN_EXDList f;
        f.szName = name;
        f.lType = type;
        exd->journal().mOpenFile_List();
        return exd->journal().addWithNewId(jfList, &f);
    }
    // Takes the report date first and the creation time second, while the journal's call takes
    // them the other way round, hence the swap. The bank number is fixed at 1234, so a lookup by
    // bank has to use the same number.
    int32_t sent(int32_t list, const char* okud, const char* dtmo, const char* dtmf) {
        return exd->journal().mAdd_EXDSent_Short(list, 1, 0, "", dtmf, dtmo, "1234", okud);
    }
    void SetUp() override {
        test::JournalFixture::SetUp();
        ui.on("", "Модуль не подключен", BtnOk);
    }
};

// Three reports of the form are taken through sorting, search, editing and deletion in one window,
// each stage starting from the rows the previous one left.
TEST_F(Desk, TheSentListShowsAFormsReportsByDateAndEditsThem) {
    test::RegulatorTraits traits(*exd);
    int32_t form = addForm(4, "Сведения 0409101");
    sent(form, "A", "20240101", "20240101090000");
    int32_t b = sent(form, "B", "20240301", "20240301090000");
    sent(form, "C", "20240301", "20240302090000");
    // A report of another form with the newest date of all. It would stand first if the window did
    // not filter by form, so the count of three below depends on it being left out.
    sent(addForm(3, "Другая"), "D", "20250101", "20250101090000");

    SentListWindow w(*exd, form);
    EXPECT_EQ(w.windowTitle(), qs("Отправленные EXD по форме Сведения 0409101"));
    ASSERT_EQ(w.sent().records(), 3u);
    // Newest report date first, within it the newest creation.
    EXPECT_EQ(w.sent()[1].OKUD.str(), "C");
    // The queue is indexed from one. B and C share the report date 20240301, so the creation time
    // decides between them and puts C, made a day later, above B.
    EXPECT_EQ(w.sent()[2].OKUD.str(), "B");
    EXPECT_EQ(w.sent()[3].OKUD.str(), "A");
    EXPECT_EQ(w.list().model()->rowCount(), 3);
    // Rows of the Qt model count from zero, so row 0 is the record sent()[1], that is C. C was
    // created on 2 March but the cell shows 1 March, which proves that the column holds the report
    // date.
    EXPECT_EQ(w.list().model()->index(0, 5).data().toString(), u"2024.03.01"_qs);
    w.setSort(3);
    // Sorting reorders the queue itself and not only the picture, so a selected row number can go
    // on being used as an index into sent().
    EXPECT_EQ(w.sent()[1].OKUD.str(), "A");
    EXPECT_TRUE(w.orderButton()->isEnabled());
    // The window is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the button would appear if the window were shown, which is what the
    // form type decides.
    EXPECT_FALSE(w.bz1Button()->isVisibleTo(&w));

    // Search: an exact form code selects its row; anything else says so.
    w.search("B");
    // The selected row is one-based and indexes sent() directly. The record's ID is compared
    // because the row of B depends on the current sort.
    EXPECT_EQ(w.sent()[w.list().current()].ID, b);
    ui.on("Поиск", "Не найдено: \"Б\"", BtnOk, 1);
    w.search("Б");

    // Edit: the record's text with an apostrophe comes back with a quotation mark.
    // A report date that is no yyyymmdd day is refused with the rule and the record keeps its
    // date; OK then saves what is right.
    std::string dtmoBefore;
    {
        Queue<ZN_EXDSent> one;
        // The date is read back from the journal before the edit, so the later comparison is with
        // the value as it is stored.
        exd->journal().mFill_qSent_ByID(b, one);
        dtmoBefore = one[1].DTMO.str();
    }
    ui.on("DTMO", "DTMO: дата - 8 цифр в виде ггггммдд, такая, что есть в календаре. Введено "
                  "\"2026AB99\"", BtnOk, 1);
    bool refused = false;
    // The handler has to be registered before editSelected, which does not return until the modal
    // window is closed; the lambda runs inside that call. The same order holds for the other
    // whenModal uses below.
    whenModal<SentEditWindow>([&](SentEditWindow* e) {
        auto* str = e->textEntry();
        str->setText(u"банк 'Заря'"_qs);
        str->store();
        kit::Entry* dtmo = nullptr;
        // The entry is found by the record field it is bound to, not by its place or label, so a
        // change of layout does not break the test.
        for (kit::Entry* en : e->findChildren<kit::Entry*>())
            if (en->ref().index == descriptor<ZN_EXDSent>().indexOf("DTMO"))
                dtmo = en;
        // A failed ASSERT leaves only this lambda, not the test. refused then keeps its false and
        // the check after editSelected fails as well.
        ASSERT_TRUE(dtmo);
        auto ok = [e] {
            for (QPushButton* p : e->findChildren<QPushButton*>())
                if (p->text() == u"OK"_qs)
                    p->click();
        };
        dtmo->setText(u"2026AB99"_qs);
        ok();
        // A refused save is recognised by the window still being open after OK. The answer is kept
        // in a variable and checked once the modal call has returned.
        refused = e->isVisible();
        dtmo->setText(qs(dtmoBefore));
        ok();
    });
    w.editSelected();
    EXPECT_TRUE(refused);
    Queue<ZN_EXDSent> one;
    exd->journal().mFill_qSent_ByID(b, one);
    EXPECT_EQ(one[1].szStr.str(), "банк \"Заря\"");
    // Equal to the date read before the edit: the refused text did not reach the record, although
    // the same window was saved afterwards.
    EXPECT_EQ(one[1].DTMO.str(), dtmoBefore);

    // Delete: No keeps the record, Yes deletes it and the row number stays selected.
    w.list().select(2);
    ui.on("Внимание!", "Вы уверены удаляя запись ID_Sent = ", BtnNo, 1);
    w.deleteSelected();
    EXPECT_EQ(w.sent().records(), 3u);
    ui.on("Внимание!", "Вы уверены удаляя запись ID_Sent = ", BtnYes, 1);
    w.deleteSelected();
    EXPECT_EQ(w.sent().records(), 2u);
    // The record from row 3 has moved up into row 2 and is selected there, so the operator can go
    // on deleting without choosing again.
    EXPECT_EQ(w.list().current(), 2u);
    // Two deletions from row 1 empty the list: after the first, the remaining record moves into
    // row 1 and stays selected, so no second select is needed. One expectation with the count 2
    // answers both questions.
    w.list().select(1);
    ui.on("Внимание!", "", BtnYes, 2);
    w.deleteSelected();
    w.deleteSelected();
    EXPECT_TRUE(w.sent().empty());
    EXPECT_FALSE(w.changeButton()->isEnabled());
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    // With the list empty no row is selected, so printing the order has to stop at this message.
    ui.on("Печать", "Запись не выбрана", BtnOk, 1);
    w.printOrder();
    w.grab().save(QString::fromStdString((dir / "sent_list.png").string()));
}

// The engine's receipt print as a double: each call with its arguments and the print-to-file
// switch as it stood during the call.
struct PrintEngine : ExdEngine {
    std::vector<std::vector<int32_t>> calls;
    // Replaces the real print and returns 0, so no print window opens and no printer is needed.
    int mPrintKVTByID(int32_t id, int32_t kind, int32_t fromFiles, int32_t direct) override {
        // The switch is copied while the call is running because printToFile has put it back to 0
        // by the time the test can look.
        calls.push_back({id, kind, fromFiles, direct, PCEXD->FPRINTWMFNOW});
        return 0;
    }
};

TEST_F(Desk, TheSentListPrintsReceiptsThroughThePrintWindowAndToFileAtOnce) {
    auto* engine = new PrintEngine;
    // The exchange object holds its engine by a raw pointer. The old one is deleted before being
    // replaced, and the test does not delete the new one, which stays with the exchange object.
    delete exd->PCENGINE;
    exd->PCENGINE = engine;
    // The back pointer is set by hand, since this engine did not come from a registered factory.
    // The double reads the switch through it at each print, so it must be set before the first
    // one.
    engine->PCEXD = exd.get();
    const int32_t form = addForm(3, "Ф");
    const int32_t id = sent(form, "A", "20240101", "20240101090000");
    SentListWindow w(*exd, form);
    w.list().select(1);
    w.printReceipts();
    // Print to file only while the setting is on, and then without the print window.
    w.printToFile();
    exd->FPRINTWMF = 2;
    w.printToFile();
    // The switch is back at 0 after the call; left on, it would turn the next ordinary print into
    // a print to file.
    EXPECT_EQ(exd->FPRINTWMFNOW, 0);
    // Three actions leave two calls. printReceipts asks for the window (direct 0, switch 0), the
    // first printToFile adds nothing because the setting is off, and the second prints directly
    // (direct 1) with the switch carrying the setting's value 2.
    EXPECT_EQ(engine->calls,
              (std::vector<std::vector<int32_t>>{{id, 0, 0, 0, 0}, {id, 0, 0, 1, 2}}));
}

TEST_F(Desk, TheSummaryOfA440PFormOpensItsFormWindowOthersAreNotHere) {
    struct Forms440 : ExdObject {
        std::vector<int32_t> opened;
        int mOpenFormWindow(int32_t id) override {
            opened.push_back(id);
            return 0;
        }
    };
    // The 440-P module: its sent list's summary is the form's own window.
    exd->registerModule(
        ExdModule{.name = "440p",
                  .makeHandler = [] { return std::make_unique<Forms440>(); },
                  .formTypes = {{.type = 15, .summary = [](cEXD& e, int32_t id) {
                                     // The summary finds its handler by form type through the
                                     // module registry, so it reaches the object the registry
                                     // keeps and not a new one.
                                     return e.modules().formTypeHandler(15)->mOpenFormWindow(id);
                                 }}}});
    // This is the instance the click reaches, so its opened list shows which form ID was passed.
    auto* h = exd->modules().handler<Forms440>();
    const int32_t form = addForm(15, "440-П");
    SentListWindow w(*exd, form);
    w.reportButton()->click();
    EXPECT_EQ(h->opened, std::vector<int32_t>{form});
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // No module with a summary is registered here for type 6. The same click then ends in one
    // message that names the summary, and no window opens.
    SentListWindow accounts(*exd, addForm(6, "311-П"));
    accounts.reportButton()->click();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Сводный отчет"), std::string::npos);
}

// Adds the workbook writer to the desk. exd already exists when SetUp begins, so the writer can be
// registered before the base fixture goes on.
struct DeskXls : Desk {
    void SetUp() override {
        registerExdXls(*exd);
        Desk::SetUp();
    }
};

TEST_F(DeskXls, TheSentListIsSavedAsAWorkbookThatExcelReadersOpen) {
    // The skip covers a missing interpreter only. If the xlrd module cannot be imported, the
    // script exits with an error and the status check below fails, with Python's message in the
    // output.
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    int32_t form = addForm(4, "Сведения");
    sent(form, "0409101", "20240101", "20240101090000");
    sent(form, "0409102", "20240301", "20240301090000");
    SentListWindow w(*exd, form);
    w.saveToExcel();
    const std::string book = (dir / "EXDSent.xls").string();
    ASSERT_TRUE(std::filesystem::exists(book)) << ui.transcript();
    int status = -1;
    // A separate reader opens the workbook, so the file is checked as others would see it. The
    // script prints the sheet name first, then the number of rows, then each row with its cells
    // joined by a bar; the checks below rely on that order.
    std::string out = runTool({"/usr/bin/python3", "-c",
                               "import sys, xlrd\n"
                               "b = xlrd.open_workbook(sys.argv[1])\n"
                               "s = b.sheet_by_index(0)\n"
                               "print(s.name)\n"
                               "print(s.nrows)\n"
                               "for r in range(s.nrows):\n"
                               "    print('|'.join(str(v) for v in s.row_values(r)))\n",
                               book},
                              &status);
    ASSERT_EQ(status, 0) << out;
    // The tool prints UTF-8 and the expected strings are CP1251, so the text is converted before
    // the sheet name is compared.
    out = utf8ToCp1251(out);
    EXPECT_EQ(out.substr(0, out.find('\n')), "Список отправленных") << out;
    // The newest report first, as the list shows them.
    std::size_t newer = out.find("0409102"), older = out.find("0409101");
    ASSERT_NE(newer, std::string::npos) << out;
    ASSERT_NE(older, std::string::npos) << out;
    // Rows are printed from top to bottom, so a smaller position in the text means a higher row in
    // the sheet.
    EXPECT_LT(newer, older);
}

// The caller's printer name, or the default when that is empty, decides the first selection, and
// without a selection nothing can be chosen.
TEST(PrinterChoiceWindow, ChoosesASelectedPrinterOnly) {
    test::ScriptedUi ui;
    Queue<tqPrinters> printers;
    for (const char* n : {"HP-1", "Kyocera"}) {
        tqPrinters p;
        p.PPRINTERNAME = n;
        printers.add(p);
    }
    // An empty name shows the default printer, selected in the list.
    PrinterChoiceWindow w(printers, "", "Kyocera");
    EXPECT_EQ(w.shownName(), "Kyocera");
    EXPECT_EQ(w.list().current(), 2u);
    w.list().select(1);
    w.choose();
    EXPECT_EQ(w.chosen(), "HP-1");
    EXPECT_EQ(w.result(), 1);
    // A name not in the list selects nothing, and "Выбрать" then keeps the window open.
    PrinterChoiceWindow none(printers, "Other", "Kyocera");
    EXPECT_EQ(none.shownName(), "Other");
    EXPECT_EQ(none.list().current(), 0u);
    EXPECT_FALSE(none.chooseButton()->isEnabled());
    EXPECT_EQ(none.chooseButton()->toolTip(), QStringLiteral("Принтер в списке не отмечен"));
    // choose() is called directly, past the disabled button, to show that it checks the selection
    // itself. The empty name and the result 0 mean that the window was not accepted.
    none.choose();
    EXPECT_TRUE(none.chosen().empty());
    EXPECT_EQ(none.result(), 0);
    none.list().select(2);
    EXPECT_TRUE(none.chooseButton()->isEnabled());
    // With no printers at all the button is disabled for another reason than with none selected,
    // and the tooltip tells the two apart.
    PrinterChoiceWindow empty(Queue<tqPrinters>{}, "", "");
    EXPECT_FALSE(empty.chooseButton()->isEnabled());
    EXPECT_EQ(empty.chooseButton()->toolTip(), QStringLiteral("Установленных принтеров нет"));
}

TEST_F(Desk, TheFormEditorOffersThePrinterChoiceOverItsPrinterField) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ExdMainLocals l(*exd);
    ExdFormEdit e(l, ExdFormEdit::New);
    ASSERT_EQ(e.open(0), 0);
    e.rec.szNumForm = "101";
    e.rec.szName = "Форма";
    e.SZEXTPRINTER = "HP-1";
    FormEditorWindow d(e);
    // Starts as a dash, so a window that never opened can be told from one that opened with an
    // empty name.
    std::string shown = "-";
    // The handler only reads the name and makes no choice, which is the cancelled case checked
    // below.
    whenModal<PrinterChoiceWindow>([&shown](PrinterChoiceWindow* p) { shown = p->shownName(); });
    auto* b = d.findChild<QPushButton*>(u"ChoosePrinter"_qs);
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(shown, "HP-1");
    // Cancelled: the field keeps its printer.
    QTimer::singleShot(0, &d, [&d] { d.accept(); });
    // run() stays in its own event loop, so the acceptance is queued beforehand: the zero timer
    // fires once that loop is running. Accepting the editor stores its fields, and the printer
    // must still be HP-1 afterwards.
    ASSERT_EQ(d.run(), 1);
    EXPECT_EQ(e.SZEXTPRINTER, "HP-1");
}

TEST_F(Desk, TypeSpecificButtonsOfTheSentList) {
    test::RegulatorTraits traits(*exd);
    // One row per form type with the expected state of four buttons. Order and special are always
    // in view and only greyed, so they are checked with isEnabled; bz1 and report are hidden where
    // they do not apply. Type 6, for example, has the order and the report, and type 3 has none of
    // the four.
    struct {
        int32_t type;
        bool order, bz1, report, special;
    } cases[] = {{4, true, false, false, false},  {6, true, false, true, false},
                 {13, false, false, false, true}, {15, false, true, true, false},
                 {17, false, false, true, true},  {3, false, false, false, false}};
    for (const auto& c : cases) {
        SentListWindow w(*exd, addForm(c.type, "Ф"));
        EXPECT_EQ(w.orderButton()->isEnabled(), c.order) << c.type;
        EXPECT_EQ(w.bz1Button()->isVisibleTo(&w), c.bz1) << c.type;
        EXPECT_EQ(w.reportButton()->isVisibleTo(&w), c.report) << c.type;
        EXPECT_EQ(w.specialButton()->isEnabled(), c.special) << c.type;
    }
}

TEST_F(Desk, SentRecordsAreImportedFromTheTextFile) {
    int32_t form = addForm(3, "Ф");
    std::filesystem::create_directories(dir / "DATA");
    // Each line is one record written as name="value" pairs with commas between them. ID_List
    // carries the real ID of the form, since the list shows only that form's reports.
    writeFile(dir / "DATA" / "in_Sent.txt", "ID_List=\"" + std::to_string(form) +
                                                "\",OKUD=\"X1\",DTMO=\"20240101\",\r\n"
                                                "ID_List=\"" +
                                                std::to_string(form) +
                                                "\",OKUD=\"X2\",Lost=\"1\",\r\n");
    SentListWindow list(*exd, form);
    // The second line names a field the record does not have. It is reported once, and the record
    // is still imported with the fields that are known.
    ui.on("Отправленные не импортированы", "Поле \"Lost\" не найдено", BtnOk, 1);
    whenModal<SentImportWindow>([](SentImportWindow* w) {
        // import() works on the records that load() has read, so the two are called in this order.
        w->load();
        ASSERT_EQ(w->records().records(), 2u);
        w->import();
    });
    list.importSent();
    // The list was opened before the import, when the form had no reports. Two records here show
    // that importSent reads the journal again after the window closes.
    EXPECT_EQ(list.sent().records(), 2u);
}

TEST_F(Desk, TheSentReportViewAndItsReceiptPrint) {
    int32_t form = addForm(3, "Баланс");
    int32_t id = sent(form, "0409101", "20240105", "20240105090000");
    exd->journal().mUpdate_EXDSent(id, "20240106101010", 2, "", "принят", "зарегистрирован",
                                   "k2.txt", "k1.txt", "20240107101010");
    // Receipt texts are stored under the report's ID and a kind. Only kinds 1 and 2 are written,
    // so the view has nothing for its third tab and hides it.
    exd->journal().mSaveKVTFileInDB_Short(id, 1, "Квитанция о регистрации\r\nномер 17", "k1.txt");
    exd->journal().mSaveKVTFileInDB_Short(id, 2, "Извещение о приеме", "k2.txt");
    SentViewWindow w(*exd, id);
    // The text was stored with CR LF and comes back from the window with LF alone.
    EXPECT_EQ(w.receiptText(1), u"Квитанция о регистрации\nномер 17"_qs);
    EXPECT_EQ(w.receiptText(2), u"Извещение о приеме"_qs);
    EXPECT_FALSE(w.sheet()->isTabVisible(3));

    // The receipt print: its pages as PDF, read back by pdftotext.
    report::Report r = exd->mSentViewReport(w.view());
    std::string pdf = (dir / "kvt.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, pdf));
    int status = -1;
    std::string text = utf8ToCp1251(runTool({"pdftotext", "-layout", pdf, "-"}, &status));
    ASSERT_EQ(status, 0) << text;
    EXPECT_NE(text.find("Отчет об отправке ОЭС"), std::string::npos) << text;
    EXPECT_NE(text.find("Квитанция о регистрации"), std::string::npos) << text;
    EXPECT_NE(text.find("Извещение о приеме"), std::string::npos) << text;

    // "Из файлов": the archive holds nothing, so the texts go.
    w.setFromFiles(true);
    // The switch drops the texts taken from the journal before it looks into the archive, so a
    // receipt without a file is shown as empty and not with its earlier text.
    EXPECT_TRUE(w.receiptText(1).isEmpty());
}

TEST_F(Desk, TheJournalImportAsksShowsAndReplacesWithABackup) {
    int32_t form = addForm(3, "Старая форма");
    sent(form, "OLD", "20230101", "20230101090000");
    // A dump section starts with the table name and two heading lines, and the rows follow them.
    std::string dump = "ZN_EXDList\r\nh\r\nh\r\n";
    std::string row = "1";
    // Rows are read by fixed columns: the ID stands at the start and the name at offset 26. The
    // padding puts the name there; with another width it would land in a different field.
    row.resize(26, ' ');
    row += "Новая форма";
    dump += row + "\r\n";
    writeFile(dir / "dump.txt", dump);

    // The file comes from the dialog; "No" to the question changes nothing.
    ui.fileAnswers = {{(dir / "dump.txt").string()}};
    ui.on("Импорт базы", "Файлы журнала будут заменены", BtnNo, 1);
    // save() tells whether the import took place, so "No" to the question gives false here and
    // "Yes" gives true in the second round.
    whenModal<JournalImportWindow>([](JournalImportWindow* w) { EXPECT_FALSE(w->save()); });
    journalImportWindow(*exd, "D:\\toTXTDone.txt");
    Queue<ZN_EXDList> forms;
    exd->journal().mFill_qList(forms);
    ASSERT_EQ(forms.records(), 1u);
    EXPECT_EQ(forms[1].szName.str(), "Старая форма");

    ui.fileAnswers = {{(dir / "dump.txt").string()}};
    // The question compares the journal with the dump table by table before anything is replaced:
    // one form now, one form after.
    ui.on("Импорт базы", "EXDList: сейчас 1, будет 1", BtnYes, 1);
    whenModal<JournalImportWindow>([](JournalImportWindow* w) { EXPECT_TRUE(w->save()); });
    journalImportWindow(*exd, "D:\\toTXTDone.txt");
    exd->journal().mFill_qList(forms);
    ASSERT_EQ(forms.records(), 1u);
    EXPECT_EQ(forms[1].szName.str(), "Новая форма");
    Queue<ZN_EXDSent> q;
    // The dump holds only the forms table, yet the old sent report is gone too: the import
    // replaces the journal as a whole and does not merge the dump into it.
    exd->journal().mFill_qSent_OfOKUD(0, "OLD", q);
    EXPECT_TRUE(q.empty());
    // The replaced file is kept beside the new one, so the old journal can be restored by hand.
    EXPECT_TRUE(std::filesystem::exists(journalDir() / "px_EXDList.sqlite.bak"));

    // A dump that is not there.
    ui.fileAnswers = {{(dir / "none.txt").string()}};
    // The missing file is reported before the import window is made, so no modal handler is set up
    // for this call.
    ui.on("Импорт не выполнен", "Файл для импорта не найден ", BtnOk, 1);
    journalImportWindow(*exd, "D:\\toTXTDone.txt");
    // Cancelled dialog: nothing at all.
    ui.fileAnswers = {{}};
    // An empty list of names stands for a cancelled dialog. The path passed in is only a proposal
    // and is not read when the dialog returns nothing.
    journalImportWindow(*exd, "D:\\toTXTDone.txt");
}

// Signing stand-ins: a key for every kind, a signature appended to the data.
struct KeyEngine : ExdEngine {
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override {
        // The key carries the kind that was asked for, so the signature shows which key was used:
        // kind 4 gives KEY4. Success is 1 here but 0 in mSignMemEx.
        key = "KEY" + std::to_string(kind);
        alias = "alias";
        return 1;
    }
};
struct AppendCrypto : ExdCrypto {
    int mSignMemEx(std::string& data, std::string_view key) override {
        // The data stays readable in front of the signature, so one read of the signed file shows
        // both what was signed and with which key.
        data += "\r\nSIGNED " + std::string(key);
        return 0;
    }
};

TEST(MailRequestWindow, WritesSignsAndPacksTheRequest) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    cEXD exd;
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    // The settings path and the factories are in place before mInit, and the bank's fields are
    // filled after it, so the window sees these values whatever mInit loads.
    exd.registerEngine([] { return std::make_unique<KeyEngine>(); });
    exd.registerCrypto([] { return std::make_unique<AppendCrypto>(); });
    registerExdArjWriter(exd);
    exd.mInit();
    exd.SZBANKREGN = "1481";
    // The ampersand and quotes here and the angle brackets in the phone number are characters with
    // a meaning in XML, so a request that did not escape them would fail xmllint.
    exd.SZBANKNAME = "АО \"Банк & Ко\"";
    exd.SZPERSONS = "Петров П.П.,Сидоров";

    std::string folder = (dir / "out").string();
    MailRequestWindow w(exd, 4, folder, "8(495)<1>", "Иванов");
    EXPECT_EQ(w.bankEntry()->text(), u"АО \"Банк & Ко\""_qs);
    // The person passed by the caller is shown although SZPERSONS does not name him.
    EXPECT_EQ(w.personBox()->currentText(), u"Иванов"_qs);
    ui.on("Запрос записан", "Выходной файл fns440.arj", BtnOk, 1);
    EXPECT_EQ(w.create(), 1) << ui.transcript();

    std::string xmlPath = (dir / "out").string() + "/ЗАЯВКА.XML"; // CP1251, as runTool takes it
    int status = -1;
    std::string lint = runTool({"xmllint", "--noout", xmlPath}, &status);
    EXPECT_EQ(status, 0) << lint;
    // Reads one attribute of the applicant element. Names are compared as strings through name(),
    // an absent attribute gives an empty string, and the line end that xmllint prints after the
    // value is cut off.
    auto attr = [&](const char* name) {
        std::string v = utf8ToCp1251(
            runTool({"xmllint", "--xpath",
                     std::string("string(/*[name()='Заявка']/*[name()='Заявитель']/@*[name()='") +
                         name + "'])",
                     xmlPath}));
        if (!v.empty() && v.back() == '\n')
            v.pop_back();
        return v;
    };
    // The double quotes of the bank's name are written as apostrophes, while the ampersand
    // survives escaping and comes back as itself.
    EXPECT_EQ(attr("Наименование"), "АО 'Банк & Ко'");
    EXPECT_EQ(attr("Телефон"), "8(495)<1>");
    // The file is opened directly here, so the name has to be converted to UTF-8. xmlPath above
    // stays in CP1251 because runTool converts its arguments.
    std::string signedText = readFile(dir / "out" / cp1251ToUtf8("ЗАЯВКА.XML.s"));
    EXPECT_NE(signedText.find("SIGNED KEY4"), std::string::npos);
    // The archive: one stored member with the signed request, read by the arj tool.
    std::string arj = (dir / "out" / "fns440.arj").string();
    ASSERT_TRUE(std::filesystem::exists(arj));
    std::string listing = runTool({"arj", "l", arj}, &status);
    EXPECT_EQ(status, 0) << listing;
    EXPECT_NE(listing.find("1 file"), std::string::npos) << listing;
}

TEST_F(Desk, ManualAcceptanceMakesTheNewSecondReceiptTheMainOneAndFilesIt) {
    auto* engine = new PrintEngine;
    delete exd->PCENGINE;
    exd->PCENGINE = engine;
    engine->PCEXD = exd.get();
    // Manual acceptance is open only to this form type; the last part of the test shows the
    // refusal for another one.
    int32_t form = addForm(1, "ЦБ");
    int32_t id = sent(form, "0409101", "20240101", "20240101090000");
    // The record starts out as accepted, with old2.txt as its second receipt, so that the new
    // receipt has something to replace.
    exd->journal().mUpdate_EXDSent(id, "20240102", 2, "", "принят", "зарег", "old2.txt", "k1.txt",
                                   "20240103");
    exd->journal().mSaveKVTFileInDB_Short(id, 1, "первая", "k1.txt");
    exd->journal().mSaveKVTFileInDB_Short(id, 2, "вторая старая", "old2.txt");
    std::filesystem::create_directories(dir / "in");
    writeFile(dir / "in" / "new2.txt", "новая");
    exd->SZMASKSAVEDIR = (dir / "arh").string();

    tqSecondReceiptEntry e;
    e.ID_SENT = id;
    e.ID_LIST = form;
    e.LTYPE = 1;
    e.FOK1 = 1;
    e.FOK2 = -1;
    e.SZFILE2 = "new2.txt";
    e.SZFN2 = (dir / "in" / "new2.txt").string();
    e.SZBUFF2 = "новая ИЭС2";
    e.SZRESULTAT2 = "не принят";
    e.SZDTMG = "20240110120000";
    whenModal<ManualAcceptWindow>([](ManualAcceptWindow* w) {
        // The window opens with the stored second receipt selected, the one that is about to be
        // replaced.
        EXPECT_EQ(w->stored()[w->receipts().current()].lTypeKVT, 2);
        w->process();
        w->grab();
    });
    manualAcceptWindow(*exd, e);
    EXPECT_EQ(e.LCTRLSUM, 1u);
    // The receipts of the accepted record are offered through the print window, not printed.
    ASSERT_EQ(engine->calls.size(), 1u);
    EXPECT_EQ(engine->calls[0], (std::vector<int32_t>{id, 0, 0, 0, 0}));
    Queue<ZN_EXDSent> s;
    exd->journal().mFill_qSent_ByID(id, s);
    // The new receipt refuses the report (FOK2 is -1), so the status turns from 2 to -2 even
    // though the earlier second receipt had accepted it.
    EXPECT_EQ(s[1].lStatus, -2);
    EXPECT_EQ(s[1].szKVT2_FN.str(), "new2.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "arh" / "new2.txt"));
    // The receipt file is moved, not copied: it is in the archive folder and no longer in the
    // incoming one.
    EXPECT_FALSE(std::filesystem::exists(dir / "in" / "new2.txt"));
    std::string text, name;
    // The replaced second receipt is not lost. Its text stays in the journal under kind 201 with
    // its old file name, while the record itself now names new2.txt.
    exd->journal().mGetKVTFileFromDB_Short(id, 201, text, name);
    EXPECT_EQ(name, "old2.txt");

    // Not a Bank of Russia report, or no sent record: no window.
    e.LTYPE = 5;
    ui.on("Квитанция не принята вручную", "Пока только для отчетов ЦБ клико", BtnOk, 1);
    manualAcceptWindow(*exd, e);
    // LTYPE is still 5 here, yet the message is about the missing record, so the record is looked
    // up before the form type is checked.
    e.ID_SENT = 999;
    ui.on("Квитанция не принята вручную", "Запись не найдена ID_Sent = 999", BtnOk, 1);
    manualAcceptWindow(*exd, e);
}

TEST_F(Desk, TheChoiceOfASentRecord) {
    int32_t form = addForm(1, "ЦБ");
    sent(form, "K", "20240101", "20240101090000");
    // Same code, bank and report date as the first, differing only in the creation time. The
    // window selects the newest by itself, so choose() without a selection returns this one.
    int32_t newer = sent(form, "K", "20240101", "20240102090000");
    whenModal<SelectSentWindow>([](SelectSentWindow* w) { w->choose(); });
    EXPECT_EQ(selectSentWindow(*exd, "K", "1234", "20240101"), newer);
    SelectSentWindow none(*exd, "K", "1234", "20991231");
    EXPECT_FALSE(none.chooseButton()->isEnabled());
    whenModal<SelectSentWindow>([](SelectSentWindow* w) { w->reject(); });
    // 0 stands for no choice, both when the operator cancels and when there was nothing to choose
    // from.
    EXPECT_EQ(selectSentWindow(*exd, "K", "1234", "20991231"), 0);
}

TEST_F(Desk, TheGroupFileWindowSavesItsNameOnF2Only) {
    int32_t gf = exd->journal().mAdd_EXDGF_Short("group.arj", 0, 8);
    // The text alone does not bring up the customs values: this group file was added with 8 as its
    // last argument and hides them, while the next test adds one with 1 and sees them.
    exd->journal().mUpdate_GF_Dummy(gf, "10 значений");
    int32_t form = addForm(3, "Ф");
    // Written without the sent() helper, which passes 0 for the group file; the link to gf is what
    // puts this report into the window's list.
    exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20240101090000", "20240101", "1", "A");
    GfViewWindow w(*exd, gf);
    EXPECT_FALSE(w.customs()->isVisibleTo(&w));
    EXPECT_EQ(w.list().model()->rowCount(), 1);
    EXPECT_TRUE(w.nameEntry()->isReadOnly());
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    // sendEvent delivers the key at once and straight to the window, so it needs neither focus nor
    // a running event loop. The name is read-only until Ctrl+E unlocks it.
    QApplication::sendEvent(&w, &ctrlE);
    EXPECT_FALSE(w.nameEntry()->isReadOnly());
    w.nameEntry()->setText(u"renamed.arj"_qs);
    auto name = [&] {
        Queue<ZN_EXDGF> one;
        exd->journal().mFill_qGF_ByID(gf, one);
        return one.empty() ? std::string() : one[1].szFN.str();
    };
    // Read from the journal after the new name was typed but before F2, to show that typing alone
    // saves nothing.
    std::string before = name();
    ui.on("Групповой файл сохранен", "Saved renamed.arj", BtnOk, 1);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&w, &f2);
    EXPECT_EQ(name(), "renamed.arj");
    EXPECT_NE(before, "renamed.arj");
    GfViewWindow missing(*exd, 999);
    ui.on("Групповой файл не прочитан", "Error get rec 999", BtnOk, 1);
    missing.saveName();
}

// A customs group file shows its ten values under their labels, read from their fixed places;
// a date or time left blank stays blank.
TEST_F(Desk, TheGroupFileWindowShowsTheCustomsValues) {
    // Ten values at fixed widths of 10, 10, 8, 11, 11, 10, 8, 10, 8 and 1 characters, each
    // followed by a bar: 87 + 10 = 97. A blank value must keep its full width, otherwise the
    // values after it would move out of their places.
    const std::string dummy = "02.03.2019|01.03.2019|10:05:00|       1234|          3|04.03.2019|"
                              "11:00:00|          |        |1|";
    ASSERT_EQ(dummy.size(), 97u);
    // The shown order is not the stored one: the fifth value, 3, comes first and the fourth, 1234,
    // last. Padding spaces are cut, and each date is joined with the time that belongs to it.
    EXPECT_EQ(gfCustomsText(dummy), "Кол-во: 3\nДата отчета: 02.03.2019\n"
                                    "Дата архива: 01.03.2019 10:05:00\n"
                                    "Получен в ТУ: 04.03.2019 11:00:00\nУведомление от: \n"
                                    "Результат: 1\nРазмер: 1234");
    int32_t gf = exd->journal().mAdd_EXDGF_Short("gtd.arj", 0, 1);
    exd->journal().mUpdate_GF_Dummy(gf, dummy);
    GfViewWindow w(*exd, gf);
    EXPECT_TRUE(w.customs()->isVisibleTo(&w));
    QLabel* values = w.customs()->findChild<QLabel*>();
    ASSERT_TRUE(values);
    EXPECT_EQ(fromQs(values->text()), gfCustomsText(dummy));
    // An empty string is shorter than any of the places, and then all the labels stay with nothing
    // after them.
    EXPECT_EQ(gfCustomsText(""), "Кол-во: \nДата отчета: \nДата архива: \nПолучен в ТУ: \n"
                                 "Уведомление от: \nРезультат: \nРазмер: ");
}

TEST(PrintSetupWindow, ExitLeavesTheChoicesInTheVariables) {
    test::ScriptedUi ui;
    std::string printer = "Принтер-1";
    int32_t copies = 1, preview = 1;
    whenModal<PrintSetupWindow>([](PrintSetupWindow* w) {
        w->copies()->setValue(3);
        w->preview()->setChecked(false);
        for (QPushButton* p : w->findChildren<QPushButton*>())
            if (p->text() == u"Выход"_qs)
                p->click();
    });
    // The result only tells printing (1) from leaving (0). The choices are written back in both
    // cases, so a caller must not take 0 to mean that its variables are unchanged.
    EXPECT_EQ(printSetupWindow("Распоряжение об отправке ФНС", printer, copies, preview), 0);
    EXPECT_EQ(printer, "Принтер-1");
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(preview, 0);
    whenModal<PrintSetupWindow>([](PrintSetupWindow* w) { w->printButton()->click(); });
    EXPECT_EQ(printSetupWindow("Т", printer, copies, preview), 1);
}

// The receipt print's options offer "Печать KVT из файлов" besides, and leave its choice.
TEST(PrintSetupWindow, TheReceiptPrintOffersTheirFiles) {
    test::ScriptedUi ui;
    std::string printer = "Принтер-1";
    // The choice about files is handed over by pointer, and the option exists only for callers
    // that pass one.
    int32_t copies = 1, preview = 1, fromFiles = 0;
    whenModal<PrintSetupWindow>([](PrintSetupWindow* w) {
        ASSERT_NE(w->fromFiles(), nullptr);
        EXPECT_EQ(w->fromFiles()->text(), u"Печать KVT из файлов"_qs);
        EXPECT_EQ(w->preview()->text(), u"Предпросмотр"_qs);
        EXPECT_FALSE(w->fromFiles()->isChecked());
        w->fromFiles()->setChecked(true);
        w->resize(1280, 1024);
        // The picture is saved beside the test program for looking at; no check reads it.
        w->grab().save(QString::fromStdString(test::binaryDir() + "/tq_exd_kvt_print.png"));
        w->printButton()->click();
    });
    EXPECT_EQ(printSetupWindow("Печать", printer, copies, preview, &fromFiles), 1);
    EXPECT_EQ(fromFiles, 1);
    whenModal<PrintSetupWindow>([](PrintSetupWindow* w) {
        // Without the pointer the option is not created at all, so the window of other prints does
        // not show it.
        EXPECT_EQ(w->fromFiles(), nullptr);
        w->printButton()->click();
    });
    EXPECT_EQ(printSetupWindow("Т", printer, copies, preview), 1);
}

TEST_F(Desk, TheBoundWindowsOpenThroughTheExchangeObject) {
    // Connects the exchange object's calls to the real windows. Until then the calls below would
    // have no window to open.
    setupExchangeCoreWindows();
    int32_t form = addForm(3, "Ф");
    sent(form, "Z", "20240101", "20240101090000");
    whenModal<SentListWindow>([](SentListWindow* w) { EXPECT_EQ(w->sent().records(), 1u); });
    exd->mSentByForm(form);
    whenModal<SentBrowseWindow>([](SentBrowseWindow* w) { EXPECT_EQ(w->sent().records(), 1u); });
    exd->mSent(0, "Z");
    std::filesystem::create_directories(dir / "b" / "s1");
    std::filesystem::create_directories(dir / "b" / "s2");
    whenModal<SelectFolderWindow>([](SelectFolderWindow* w) {
        // Both folders match the mask s*, and the second row is s2. Its name alone is returned,
        // without the parent path.
        w->list().select(2);
        w->choose();
    });
    std::string chosen;
    EXPECT_EQ(exd->mSelectFolderByMask((dir / "b").string(), "s*", chosen), 1);
    EXPECT_EQ(chosen, "s2");
    ui.on("Список отправленных не открыт", "p_ID_List = 0", BtnOk, 1);
    exd->mSentByForm(0);
    // The binding is shared by the whole process and not kept per exchange object, so it is
    // removed here to keep it from reaching the tests that follow.
    ExdSentWindows::bind(nullptr);
}

TEST_F(Desk, TheFormFileListCopiesIntoTheReportFolders) {
    std::filesystem::create_directories(dir / "rep");
    ZN_EXDList f;
    f.szNumForm = "101";
    f.szName = "Оборотная ведомость";
    // The form names its report files by a mask that follows the folder after a backslash, as the
    // program's settings write paths.
    f.szFN = (dir / "rep").string() + "\\f101*.*";
    exd->journal().mOpenFile_List();
    exd->journal().addWithNewId(jfList, &f);
    writeFile(dir / "rep" / "f101_a.dbf", "report");
    writeFile(dir / "rep" / "f101_a.txt", "text");
    writeFile(dir / "rep" / "f101_b.dbf", "report b");

    FormFilesWindow w(*exd);
    Ymd now = ymdFromDate(today());
    // The window starts with the range from 1 January of this year to the first day of this month.
    // In January the two are the same day.
    EXPECT_EQ(w.from(), dateFromYmd(now.year, 1, 1));
    EXPECT_EQ(w.to(), dateFromYmd(now.year, now.month, 1));
    EXPECT_FALSE(w.weekday(1).isEmpty());
    // The files have just been written, so the range is widened to a day on either side of today,
    // which also covers a test that runs over midnight.
    w.setRange(today() - 1, today() + 1);
    w.query();
    // Three files make two rows: f101_a.txt is attached to f101_a.dbf of the same name, and
    // f101_b.dbf has no text beside it.
    ASSERT_EQ(w.files().records(), 2u);
    EXPECT_EQ(w.files()[1].SZTXTNAME.str(), "f101_a.txt");

    w.list().select(1);
    w.copyText();
    Ymd d = ymdFromDate(today());
    char ymd[16];
    std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", d.year, d.month, d.day);
    auto target = dir / "drives" / "d" / "cbr" / "reports" / "F101" / ymd;
    EXPECT_EQ(readFile(target / "f101_a.txt"), "text");
    // F9 from the first row copies both rows of the form and moves past them.
    w.copyForm();
    EXPECT_TRUE(std::filesystem::exists(target / "f101_a.dbf"));
    EXPECT_TRUE(std::filesystem::exists(target / "f101_b.dbf"));
    // The selection has moved past the form's rows, so the second row is chosen again. It is
    // f101_b, which has no text file, and the copy stops with a message.
    w.list().select(2);
    ui.on("Копирование файла отчета", "Имя TXT файла не задано!", BtnOk, 1);
    w.copyText();
}

// Keys of a folder as the crypto binding would list them.
struct FolderKeys : ExdCrypto {
    int mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>& folders, int32_t,
                     Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) override {
        // Only the number of folders is kept; the same two keys come back whatever the folders
        // are.
        scanned = folders.size();
        for (const char* id : {"0001", "0002"}) {
            tqExdKey k;
            k.KEY_ID = id;
            k.SZALIAS = std::string("ключ ") + id;
            sign.add(k);
            crypt.add(k);
        }
        return 0;
    }
    // Static because the exchange object makes this instance through the factory and the test has
    // no pointer to it. Each scan overwrites the number.
    static inline std::size_t scanned = 0;
};

TEST(KeySelectWindow, TheCallersKeyIsSelectedAndTheChoiceReturned) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    cEXD exd;
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    exd.registerCrypto([] { return std::make_unique<FolderKeys>(); });
    exd.mInit();
    KeySelectWindow w(exd, "0002", 0, 1, "C:\\keys");
    EXPECT_EQ(w.windowTitle(), qs("Выбор ключа Подписи"));
    EXPECT_EQ(w.list().current(), 2u);
    KeySelectWindow none(exd, "0009", 0, 2, "C:\\keys");
    // A key that is not in the list leaves nothing selected, so another key is not offered in its
    // place.
    EXPECT_EQ(none.list().current(), 0u);
    whenModal<KeySelectWindow>([](KeySelectWindow* k) {
        k->list().select(1);
        k->choose();
    });
    std::string key = "0002";
    // key goes in as the current choice and comes back changed only when the window returns 1.
    // With the kind 3 in the call after it no window opens and the result is 0.
    EXPECT_EQ(keySelectWindow(exd, key, 0, 2, "C:\\keys"), 1);
    EXPECT_EQ(key, "0001");
    EXPECT_EQ(keySelectWindow(exd, key, 0, 3, "C:\\keys"), 0);
    // Two folders when the tax-service folder is the Verba-OW one, three otherwise.
    exd.SZBASEDIR = "C:\\a";
    // The two paths differ only in letter case and count as one folder, so it is scanned once.
    exd.SZBASEDIRFNS = "c:\\A";
    exd.mLoadKeyLists(1);
    EXPECT_EQ(FolderKeys::scanned, 2u);
    exd.SZBASEDIRFNS = "C:\\b";
    exd.mLoadKeyLists(1);
    EXPECT_EQ(FolderKeys::scanned, 3u);
    // The lists were loaded more than once by now and still hold two keys: loading again does not
    // pile up duplicates.
    EXPECT_EQ(exd.PQSIGNEXT->records(), 2u);
}

// Encryption keys of two series (the six characters after the four-digit number).
struct SeriesKeys : ExdCrypto {
    int mScanKeyDirs(const std::vector<std::pair<std::string, std::string>>&, int32_t,
                     Queue<tqExdKey>& sign, Queue<tqExdKey>& crypt) override {
        // The first two keys belong to series AB1234 and the third to CD5678. The last is too
        // short to have a series, so it cannot match any partner.
        for (const char* id : {"0001AB1234", "0002AB1234", "0003CD5678", "77"}) {
            tqExdKey k;
            k.KEY_ID = id;
            sign.add(k);
            crypt.add(k);
        }
        return 0;
    }
};

// Verba encrypts only between keys of one series: the list greys the keys that cannot go with
// the key of the other encryption setting, says which series fits, and asks before taking one.
TEST(KeySelectWindow, KeysOfAnotherSeriesThanTheirPartnerAreGreyAndChoosingOneAsks) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    cEXD exd;
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    exd.registerCrypto([] { return std::make_unique<SeriesKeys>(); });
    exd.mInit();
    // A row without a colour of its own returns an invalid value, which counts as not grey.
    auto grey = [](KeySelectWindow& w, int row) {
        const QVariant fg = w.list().model()->data(w.list().model()->index(row, 0),
                                                   Qt::ForegroundRole);
        return fg.isValid() && fg.value<QBrush>().color() == QColor(Qt::darkGray);
    };
    auto says = [](KeySelectWindow& w, const std::string& part) {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (fromQs(l->text()).find(part) != std::string::npos)
                return true;
        return false;
    };
    // Each case gives the other setting's key and the rows it should grey. With 0009AB1234 the
    // series is AB1234, so the rows 0003CD5678 and 77 are grey. The second case has a space after
    // the key to show that it does not become part of the series.
    struct Case {
        const char* name;
        int32_t kind;
        const char* partner;
        std::vector<bool> grey; // per row: 0001AB1234, 0002AB1234, 0003CD5678, 77
    } cases[] = {
        {"recipient against one's own key", 2, "0009AB1234", {false, false, true, true}},
        {"partner of the other series", 2, "0009CD5678 ", {true, true, false, true}},
        {"no partner key set", 2, "", {false, false, false, false}},
        {"the settings' placeholder names no key", 2, "0000AB1234", {false, false, false, false}},
        {"signing keys have no series rule", 1, "0009AB1234", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeySelectWindow w(exd, "", 2, c.kind, "C:\\keys", c.partner, "Шифровать ключом");
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(grey(w, row), c.grey[static_cast<std::size_t>(row)]) << "row " << row;
        // The note names the partner's series wherever keys are marked, and only there.
        const bool marks = std::find(c.grey.begin(), c.grey.end(), true) != c.grey.end();
        // Grey rows and the explanation go together: a list without marks must not mention a
        // series, and one with marks must say which series fits.
        EXPECT_EQ(says(w, "подходят ключи серии"), marks);
        if (marks) {
            EXPECT_TRUE(says(w, "настройки \"Шифровать ключом\" подходят ключи серии " +
                                    KeySelectWindow::seriesOf(c.partner)));
        }
    }

    // Choosing a key of another series asks; "Нет" keeps the list open, "Да" takes the key.
    KeySelectWindow w(exd, "", 2, 2, "C:\\keys", "0009AB1234", "Шифровать ключом");
    // The window is shown here because the check after "Нет" asks whether it is still visible,
    // which is false for a window never shown.
    w.show();
    // Rows of the list count from one, so 3 is 0003CD5678, the key of the other series.
    w.list().select(3);
    ui.on("Выбор ключа", "Ключ \"0003CD5678\" серии CD5678 не подходит к ключу \"0009AB1234\" "
                         "настройки \"Шифровать ключом\" (серия AB1234)",
          BtnNo, 1);
    w.choose();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.chosen().empty());
    ui.on("Выбор ключа", "Ключ \"0003CD5678\"", BtnYes, 1);
    w.choose();
    EXPECT_EQ(w.chosen(), "0003CD5678");
    // A key of the partner's series is taken without a question.
    KeySelectWindow fitting(exd, "", 2, 2, "C:\\keys", "0009AB1234", "Шифровать ключом");
    fitting.show();
    fitting.list().select(2);
    fitting.choose();
    EXPECT_EQ(fitting.chosen(), "0002AB1234");
    // The two boxes are the two questions about 0003CD5678. Building the windows of the table and
    // choosing the fitting key asked nothing.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(QArViewWindow, AnArchiveInMemoryIsListedAndATextShown) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    cEXD exd;
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    registerExdArjWriter(exd);
    exd.mInit();
    Queue<tqRunFile> files;
    tqRunFile f;
    f.SZNAME = "report.xml";
    f.data = "<r/>";
    files.add(f);
    std::string arj;
    // A real archive is made in memory by the registered writer, so the window has to read an
    // actual member list.
    ASSERT_EQ(exd.mArchiveListInMem(files, "test", arj), 0);

    auto entry = std::make_unique<QAR>();
    entry->NAME = "test.arj";
    // The entry only points into arj and holds no copy, so arj must outlive the window and must
    // not change while it is open. PTR and ARJPTR are the same here because the received data is
    // the archive itself.
    entry->PTR = arj.data();
    entry->LSIZE = int32_t(arj.size());
    entry->ARJPTR = arj.data();
    entry->ARJSIZE = int32_t(arj.size());
    entry->SZORIGINBUFF = "как получено";
    {
        QArViewWindow w(exd, *entry);
        EXPECT_TRUE(w.tabShown("ARJ"));
        EXPECT_FALSE(w.tabShown("Текст"));
        ASSERT_EQ(w.members().records(), 1u);
        EXPECT_EQ(w.members()[1].NAME.str(), "report.xml");
        // The size is that of the unpacked content: <r/> is four bytes.
        EXPECT_EQ(w.members()[1].SIZE, 4);
        EXPECT_FALSE(w.tabShown("Уведомление ТУ")) << "no notice read";
        // The size is counted in CP1251 bytes, one per letter: 3 + 1 + 8 = 12.
        ui.on("Исходный текст (12 байт)", "как получено", BtnOk, 1);
        QKeyEvent ctrlO(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
        QApplication::sendEvent(&w, &ctrlO);
    }
    std::string text = "Квитанция\r\nстрока 2";
    entry->PTR = text.data();
    entry->LSIZE = int32_t(text.size());
    // Without an archive pointer the same entry is treated as plain text, and the ARJ tab gives
    // way to the text tab. Both pointers are changed before the new window is built, since it
    // chooses its tabs from the entry.
    entry->ARJPTR = nullptr;
    entry->ARJSIZE = 0;
    QArViewWindow t(exd, *entry);
    EXPECT_TRUE(t.tabShown("Текст"));
    EXPECT_FALSE(t.tabShown("ARJ"));
    EXPECT_TRUE(t.tabShown("Общее"));
    EXPECT_TRUE(t.tabShown("Org"));

    // A notice of the territorial office on the archive gets its tab.
    struct Members : ExdList {};
    // An empty list is enough here: the tab appears once the entry has an archive list and the
    // notice fields are filled in.
    entry->PQARJLISTOFFILE = new Members;
    entry->GTXT_UVONARJ.SZFNARJ = "KR12340000_260101_01.a01";
    entry->GTXT_UVONARJ.SZRESULT = "Принят";
    QArViewWindow n(exd, *entry);
    EXPECT_TRUE(n.tabShown("Уведомление ТУ"));
    // The test made this list and deletes it, then clears the pointer so that the entry is not
    // left with the address of a deleted object.
    delete entry->PQARJLISTOFFILE;
    entry->PQARJLISTOFFILE = nullptr;
}

} // namespace
