// A module defined in the tests plugs in through registerModule alone and is reached end to
// end: a form run of its form type hands its step over, the receipt intake of an archive made
// by the arj tool calls its recogniser, the sending entry and the sent list's summary open its
// window, and the frame shows and triggers its menu entries. What no module provides answers
// the program's one "not available" text.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/form/form_runner.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "exchange/core/ui/kvt_view_window.h"
#include "exchange/core/ui/module_form_window.h"
#include "exchange/engine/steps/step_slots.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/module/test_module.h"
#include "exchange/settings/exd_def.h"
#include "platform/ui/qt_text.h"
#include "platform/picture.h"
#include "shell/ui/frame.h"
#include "support/button_of.h"
#include "support/owned_rows.h"
#include "support/press_shortcut.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QShortcut>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tq::test {
namespace {

struct Module : EngineFixture {
    std::shared_ptr<TestModuleLog> log = std::make_shared<TestModuleLog>();
    std::filesystem::path in;

    void SetUp() override {
        EngineFixture::SetUp();
        in = dir / "in";
        std::filesystem::create_directories(in);
        exd->mPutIniValue("szTransportType", "2");
        exd->mPutIniValue("szPSD_Receive", fs::fromPosix(in.string()));
        exd->SZTRANSPORTTYPE = "2";
        exd->SZPSD_RECEIVE = fs::fromPosix(in.string());
        exd->FUSEINTERNALARJ = 1;
    }
    void plugIn() { exd->registerModule(testModule(log)); }
    std::string logText() const {
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    // A FORSEND archive with one member (by default one of the module's archive type), made by
    // the arj tool, in the incoming folder.
    void receiveArchive(const std::string& member = kTestArchiveMember) {
        std::filesystem::path work = dir / "arj";
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        writeFile(work / member, "<a/>");
        RunResult r = run({"arj", "a", "-e", "-y", (work / "forsend.arj").string(),
                           (work / member).string()});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::filesystem::copy_file(work / "forsend.arj", in / "forsend.arj",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    int32_t testForm() {
        return addForm(kTestFormType, "TM", "1", {step(kTestStepKind, "")}, "Форма модуля");
    }
};

TEST_F(Module, ItsFormTypeStepAndArchiveAreReachedThroughTheRegistryAlone) {
    plugIn();
    // A form run of its form type: the engine hands the module's step kind over.
    const int32_t id = testForm();
    Queue<tqRunMsg> trace;
    FormRunner::mRunFormAuto(*exd, id, 0, &trace);
    EXPECT_NE(traceText(trace).find("Шаг тестового модуля"), std::string::npos) << shown(trace);
    // The sending entry by type and the sent list's summary open the form type's window.
    EXPECT_EQ(exd->mOpenFormWindowByType(id, kTestFormType), 0);
    ExdFormAction summary = exd->modules().formSummary(kTestFormType);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary(*exd, id), 0);

    // The intake of a received archive: the archive type it has is the module's to read.
    receiveArchive();
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].SZRESULTAT.view(), kTestResult);
    exd->mFree_qAr_Main(lists.qAr);

    const std::string n = std::to_string(id);
    EXPECT_EQ(log->events, (std::vector<std::string>{"step " + n, "window " + n, "summary " + n,
                                                     "archive forsend.arj: TESTMOD_0001.xml",
                                                     "move forsend.arj"}));
    // What it provides is listed for the program's assembly, after the engine's own window of
    // form type 25 ("Файл из списка").
    ExdProvided p = exd->modules().provided();
    EXPECT_EQ(p.modules, (std::vector<std::string>{"filefromlist", "test"}));
    EXPECT_EQ(p.formTypes, (std::vector<int32_t>{25, kTestFormType}));
    EXPECT_EQ(p.stepKinds, std::vector<int32_t>{kTestStepKind});
    EXPECT_EQ(p.archiveTypes, std::vector<int32_t>{kTestArchiveType});
    EXPECT_EQ(p.menuEntries.size(), 2u);
}

TEST_F(Module, TheFrameShowsAndTriggersItsMenuEntries) {
    OwnedRows owned(gEXD);
    gEXD.registerModule(testModule(log));
    QTemporaryDir frameDir;
    shell::MainFrame f({frameDir.path().toStdString() + "/TQ_EXD.ini"}, "/nowhere");
    // A new entry at the end of its menu; an entry the frame lists is filled.
    const QList<QAction*> exdEntries = f.menuNamed(kTestMenu)->actions();
    ASSERT_FALSE(exdEntries.empty());
    EXPECT_EQ(fromQs(exdEntries.back()->text()), kTestMenuEntry);
    QAction* entry = f.entry(kTestMenu, kTestMenuEntry);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    f.entry("EXD", kTestListedEntry)->trigger();
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    EXPECT_EQ(log->events, (std::vector<std::string>{"menu", kTestListedEntry}));
    gEXD.registerModule(ExdModule{.name = "test"});
}

// Whatever no registered module provides answers the "not available" text and log line, made
// in one place; the same entries reach the module once it is registered.
// Its archive type end to end: a real arj archive named by its code is read by its scanner, its
// item leaves the common path for its own mover pass, the run over leaves its receipt to its
// parse (not saved), and the receipt print takes its handler's page.
TEST_F(Module, ItsArchiveTypeAndReceiptsGoThroughTheIntakeItDeclares) {
    plugIn();
    receiveArchive();
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].LTYPE, kTestFormType);
    ASSERT_EQ(lists.qKVT.records(), 1u);
    EXPECT_EQ(lists.qKVT[1].SZFILE1.view(), "forsend.arj");

    // The run over with the print switched on: its parse marks the receipt, the receipt report
    // prints it through its handler.
    ExdIntake run(*exd, lists);
    run.fPrint = 1;
    ASSERT_EQ(run.mSaveKVT_Run(), 0);
    EXPECT_EQ(lists.qKVT[1].FTOPRINT, 1);
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"archive forsend.arj: TESTMOD_0001.xml", "move forsend.arj",
                                        "parse forsend.arj", "print 90 forsend.arj"}));
    // The page the handler gave.
    report::Report pages = run.mReportKVT_Pages(lists.qKVT, 1);
    ASSERT_EQ(pages.pages.size(), 1u);
    std::string text;
    for (const report::Item& it : pages.pages[0].items)
        if (auto* t = std::get_if<report::Text>(&it))
            text += t->text;
    EXPECT_EQ(text, std::string(kTestPrintLine) + " forsend.arj");

    // The whole run over receipts: the group files its parse listed go to its report.
    lists.sheetTab = 1;
    ExdIntake whole(*exd, lists);
    EXPECT_EQ(whole.RunOverKVT_Main(), 0);
    EXPECT_NE(std::find(log->events.begin(), log->events.end(), "group files 1"),
              log->events.end());
    EXPECT_EQ(logText().find("mHandle_qID"), std::string::npos);
    exd->mFree_qAr_Main(lists.qAr);
    // Its receipt was left to its parse: the save pass wrote nothing of it to the log.
    EXPECT_EQ(logText().find("SaveKVT"), std::string::npos);
}

// A receipt the save pass takes: a real arj archive named by the second code is read by its
// scanner through the search's own unpacking, its receipts (both accepted) reach the kind's
// stage, and are saved into the folder its hook gives (made by the save) by its saver.
TEST_F(Module, ItsSavedReceiptsGoThroughItsSaveHooks) {
    auto form = std::make_shared<TestSavedForm>();
    form->id = testForm();
    form->sent = exd->journal().mAdd_EXDSent(form->id, 77, "rep.txt", "", 0, "Петров",
                                             "20240105101010", "20240105", "12340000", "TM");
    ASSERT_GT(form->sent, 0);
    form->folder = fs::fromPosix((dir / "saved").string()) + "\\";
    exd->registerModule(testSaveModule(log, form));
    receiveArchive(kTestSavedArchiveMember);
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].LTYPE, kTestSavedFormType);
    ASSERT_EQ(lists.qKVT.records(), 1u);

    ExdIntake run(*exd, lists);
    ASSERT_EQ(run.mSaveKVT_Run(), 0);
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"scan TESTSAVE_0001.xml <a/>", "accepted forsend.arj",
                                        "save forsend.arj " + form->folder}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "saved"));
    EXPECT_NE(logText().find("SaveKVT.szSaveDir = " + form->folder), std::string::npos)
        << cp1251ToUtf8(logText());
    exd->mFree_qAr_Main(lists.qAr);
}

// Its receipt print: the print of a sent record takes the entry its hook fills, and the receipt
// report draws its page through the intake print's page helper.
TEST_F(Module, ItsReceiptPrintTakesItsPageAndSentEntry) {
    auto form = std::make_shared<TestSavedForm>();
    form->id = addForm(kTestSavedFormType, "TS", "2", {}, "Форма сохранения");
    form->sent = exd->journal().mAdd_EXDSent(form->id, 77, "rep.txt", "", 0, "Петров",
                                             "20240105101010", "20240105", "12340000", "TS");
    ASSERT_GT(form->sent, 0);
    exd->registerModule(testSaveModule(log, form));
    ZN_EXDSent s;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(s, form->sent), 0);
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, form->id);
    ExdReceiptLists lists;
    ExdIntake run(*exd, lists);
    QKVT e;
    ASSERT_EQ(run.buildKvtOfSent(s, f, 0, 0, e), 0);
    EXPECT_EQ(e.SZKVT4.view(), "testsave");
    e.FTOPRINT = 1;
    Queue<QKVT> q;
    q.add(e);
    report::Report pages = run.mReportKVT_Pages(q, 0);
    ASSERT_EQ(pages.pages.size(), 1u);
    std::vector<std::string> lines;
    for (const report::Item& it : pages.pages[0].items)
        if (auto* t = std::get_if<report::Text>(&it))
            lines.push_back(t->text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], kTestPrintLine);
    EXPECT_NE(lines[1].find("testsave"), std::string::npos) << lines[1];
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"sent entry " + std::to_string(form->sent)}));
}

TEST_F(Module, WhatNoModuleProvidesAnswersTheNotAvailableText) {
    // The regulators' form types, with the names and routing their modules give them.
    OwnedRows owned(*exd);
    ASSERT_EQ(ExdModules::unprovidedMenuText("MO&EX"),
              "Раздел \"MOEX\" в этой версии программы пока недоступен.");
    const int32_t form = testForm();
    const int32_t windowed = addForm(21, "RFM", "2", {});
    (void)addForm(15, "440", "3", {});
    enum Where { Box, Log };
    struct Row {
        const char* what;
        Where where;
        std::string text;
        std::function<void()> act;
    } rows[] = {
        {"form type (its form window)", Log,
         "Форма " + std::to_string(windowed) + ": окно формы типа 21 не подключено",
         [&] { EXPECT_EQ(mFormRunWindow(*exd, windowed), EXD_NOT_AVAILABLE); }},
        {"form type (the sending entry)", Box,
         "Раздел \"440-П сводный отчет за период\" в этой версии программы пока недоступен.",
         [&] { exd->mFormWindowByMenu(1); }},
        {"form type (Ctrl+R)", Box, "Раздел \"349-П\" в этой версии программы пока недоступен.",
         [&] { ExdModules::unprovidedFormType(*exd, 26); }},
        {"archive type", Log,
         "mScanKVT_ARJ_onType_AFT: Раздел \"mScanKVT_ARJ_onType_AFT\" в этой версии программы "
         "пока недоступен. forsend.arj",
         [&] {
             receiveArchive("AFT_0001.xml");
             cExdIntake intake(*exd);
             ExdReceiptLists lists;
             intake.mSearchKVTFiles(lists);
             exd->mFree_qAr_Main(lists.qAr);
         }},
        {"step kind", Box, "Тип шага 90 не проработан!",
         [&] { FormRunner::mRunFormAuto(*exd, form, 0, nullptr); }},
        {"main window action (the receipt list's Ctrl+E)", Box,
         "Раздел \"Уведомление\" в этой версии программы пока недоступен.",
         [&] {
             ExchangeMainWindow w(*exd);
             pressShortcut(w, QKeySequence(Qt::CTRL | Qt::Key_E));
         }},
        {"receipt view action (\"Тест 407\")", Box, "Разбор сообщения 407-П|Модуль не подключен",
         [&] {
             KvtViewWindow w(*exd, 7, 14, "KVT_7.xml", "<kvt/>");
             buttonOf(w, kTestReceiptAction)->click();
         }},
        {"settings action (\"Тест ТБСВК\")", Box, "Функция в этой версии программы недоступна.",
         [&] { exd->modules().unprovidedAction(ExdWindow::Settings, "Тест ТБСВК"); }},
        {"menu entry", Box, "Раздел \"MOEX\" в этой версии программы пока недоступен.",
         [&] {
             OwnedRows owned(gEXD);
             QTemporaryDir frameDir;
             shell::MainFrame f({frameDir.path().toStdString() + "/TQ_EXD.ini"}, "/nowhere");
             EXPECT_EQ(f.entry(kTestMenu, kTestMenuEntry), nullptr);
             f.entry("Расширения", "MOEX")->trigger();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ui.clear();
        if (r.where == Box)
            ui.on("", r.text, BtnOk, 1);
        r.act();
        if (r.where == Box) {
            ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
            EXPECT_EQ(ui.boxes()[0].text, r.text);
        } else {
            EXPECT_NE(logText().find(r.text), std::string::npos) << cp1251ToUtf8(logText());
        }
    }
    EXPECT_TRUE(log->events.empty());
}

// The frame's entries by form type with no active form of their type open nothing: each says
// so, naming the type and where the form is added, instead of doing nothing at all.
TEST_F(Module, EntriesByFormTypeWithoutAFormOfTheirTypeSaySo) {
    // The regulators' form types, with the menu kinds their modules give them.
    OwnedRows owned(*exd);
    struct Row {
        const char* what;
        const char* caption;
        int32_t type;
        std::function<void()> act;
    } rows[] = {
        {"440-П отчет по базе", "Список отправленных", 15, [&] { exd->mSentListByFormType(1); }},
        {"311-П Счета", "Список отправленных", 6, [&] { exd->mSentListByFormType(2); }},
        {"ФСФМ", "Список отправленных", 4, [&] { exd->mSentListByFormType(3); }},
        {"440-П сводный отчет за период", "440-П сводный отчет за период", 15,
         [&] { exd->mFormWindowByMenu(1); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ui.clear();
        ui.on(r.caption, "В списке форм нет действующей формы типа ", BtnOk, 1);
        r.act();
        const std::vector<test::Box> boxes = ui.boxes();
        ASSERT_EQ(boxes.size(), 1u) << ui.transcript();
        const std::string& text = boxes[0].text;
        const std::string type = std::to_string(r.type);
        EXPECT_TRUE(text.find("(" + type + ").|") != std::string::npos ||
                    text.find("типа " + type + ".|") != std::string::npos)
            << cp1251ToUtf8(text);
        EXPECT_NE(text.find("\"EXD\" -> \"Список Форм\""), std::string::npos)
            << cp1251ToUtf8(text);
    }
}

// An entry of a kind no form type answers to says so in words under the entry's caption, the
// kind only on the details line, rather than showing a bare number.
TEST_F(Module, EntriesOfAnUnknownKindSayWhatIsWrong) {
    OwnedRows owned(*exd);
    struct Row {
        const char* caption;
        std::function<void()> act;
    } rows[] = {
        {"Список отправленных", [&] { exd->mSentListByFormType(99); }},
        {"Окно формы", [&] { exd->mFormWindowByMenu(99); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        ui.clear();
        ui.on(r.caption, "не связан ни с одним типом формы", BtnOk, 1);
        r.act();
        const std::vector<test::Box> boxes = ui.boxes();
        ASSERT_EQ(boxes.size(), 1u) << ui.transcript();
        EXPECT_TRUE(boxes[0].text.ends_with("||Подробности: вид пункта 99"))
            << cp1251ToUtf8(boxes[0].text);
    }
}

// ---- Window actions and the form model ----

// The test module's actions run from the real windows, offscreen, handed what the window has.
TEST_F(Module, ItsWindowActionsRunFromTheRealWindows) {
    // The regulators' actions and form types, as the modules declare them.
    OwnedRows owned(*exd);
    plugIn();
    {
        ExchangeMainWindow w(*exd);
        pressShortcut(w, QKeySequence(Qt::CTRL | Qt::Key_E));
    }
    KvtViewWindow w(*exd, 7, 14, "KVT_7.xml", "<kvt/>");
    w.show();
    QAbstractButton* test = buttonOf(w, kTestReceiptAction);
    ASSERT_NE(test, nullptr);
    // The window looks as it did before the registry answered its button.
    const std::filesystem::path shot = dir / "kvt_view.png";
    ASSERT_TRUE(w.grab().save(QString::fromStdString(shot.string())));
    test->click();
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    EXPECT_EQ(log->events, (std::vector<std::string>{"main action 0 in its window",
                                                     "receipt action 7 KVT_7.xml <kvt/>"}));
    // Listed for the assembly's check of claims, and owned by a regulator as its module declares.
    ExdProvided p = exd->modules().provided();
    EXPECT_EQ(p.actions, (std::vector<std::pair<std::string, std::string>>{
                             {"main", kTestMainAction}, {"receipt view", kTestReceiptAction}}));
    for (const ExdActionOwner& o : exd->modules().actionOwners())
        EXPECT_NE(std::string_view(o.owner), "") << o.action;
    const std::optional<ExdActionOwner> owner =
        exd->modules().actionOwner(ExdWindow::ReceiptView, kTestReceiptAction);
    ASSERT_TRUE(owner);
    EXPECT_EQ(std::string_view(owner->owner), "407p");
}

// The form model drives the form's window and works the same without a display: in process,
// through the window, and through the test tool as it is run from outside.
TEST_F(Module, ItsFormWindowIsWorkedThroughItsModelWithAndWithoutADisplay) {
    plugIn();
    const int32_t id = testForm();
    const int32_t other = addForm(0, "X", "9", {});
    const std::string date = dateText(dateFromYmd(2024, 3, 5), "@d06.");
    const std::vector<std::string> expected = {
        "Форма: Форма модуля", "Дата: " + date,           "TM_0001.xml готов",
        "TM_0002.xml готов",   "TM_0001.xml отправлен", "TM_0002.xml отправлен"};
    std::vector<std::string> lines;
    EXPECT_EQ(exd->modules().driveFormModel(id, kTestFormType, dateFromYmd(2024, 3, 5),
                                            [&](std::string_view l) { lines.emplace_back(l); }),
              0);
    EXPECT_EQ(lines, expected);
    const std::string n = std::to_string(id);
    EXPECT_EQ(log->events, (std::vector<std::string>{"model " + n, "next TM_0001.xml",
                                                     "next TM_0002.xml"}));
    // Without a model the road answers "not available".
    EXPECT_EQ(exd->modules().driveFormModel(id, 21, 0, [](std::string_view) {}),
              EXD_NOT_AVAILABLE);

    // The window binds to the same model: "Дальше" works its next stage.
    log->events.clear();
    ExdFormModelMaker make = exd->modules().formModel(kTestFormType);
    ASSERT_TRUE(make);
    std::unique_ptr<ExdFormModel> model = make(*exd, id, dateFromYmd(2024, 3, 5));
    ASSERT_TRUE(model->load());
    ModuleFormWindow w(*model);
    ASSERT_EQ(w.listing()->count(), 2);
    w.nextButton()->click();
    EXPECT_EQ(fromQs(w.listing()->item(0)->text()), "TM_0001.xml отправлен");
    EXPECT_EQ(fromQs(w.listing()->item(1)->text()), "TM_0002.xml готов");
    // With no window of its own, the form type's window is the module form window.
    ExdModule bare = testModule(log);
    bare.formTypes[0].openWindow = {};
    exd->registerModule(std::move(bare));
    EXPECT_TRUE(exd->modules().formWindow(kTestFormType));

    // The test tool, run from outside on the same journal.
    exd->journal().mCloseFiles();
    const std::string ini = (dir / "TQ_EXD.ini").string();
    auto r = tqtool({"run-form", "--ini", ini, "--form", n, "--date", "2024-03-05", "--auto",
                     "--window", "--test-module"});
    ASSERT_EQ(r.exitCode, 0) << cp1251ToUtf8(r.out) << r.err;
    std::string want;
    for (const std::string& l : expected)
        want += l + "\n";
    EXPECT_EQ(r.out, want);
    // A form whose type has no model: the tool fails.
    r = tqtool({"run-form", "--ini", ini, "--form", std::to_string(other), "--auto", "--window",
                "--test-module"});
    EXPECT_NE(r.exitCode, 0);
}

// Two modules claiming one number or action: the second is refused with a message naming both
// and what they both claim, and the first keeps it. Registered again under its own name, a
// module replaces its description without a conflict with itself.
TEST_F(Module, ASecondClaimOfOneNumberOrActionIsRefusedNamingBothModules) {
    plugIn();
    EXPECT_NO_THROW(plugIn());
    struct Row {
        const char* what;
        std::function<void(ExdModule&)> claim;
    } rows[] = {
        {"тип формы 90", [](ExdModule& m) { m.formTypes.push_back({.type = kTestFormType}); }},
        {"тип шага 90",
         [](ExdModule& m) {
             m.handoffs[kTestStepKind] = [](cExdFormRun&) { return ExdStepEnd::Next; };
         }},
        {"тип архива 90",
         [](ExdModule& m) {
             m.archiveScanners[kTestArchiveType] = [](cEXD&, Queue<QAR>&, QAR&,
                                                      const Queue<qArjList>&) { return 0; };
         }},
        {"прием квитанций типа формы 90",
         [](ExdModule& m) { m.intakeKinds.push_back({.formType = kTestFormType}); }},
        {"пункт меню \"EXD\" \"Отчет \"Сведения об операции\" (ФСФМ 375-П)\"",
         [](ExdModule& m) {
             m.menuEntries.push_back({"EXD", kTestListedEntry, [] {}});
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ExdModule other{.name = "other"};
        r.claim(other);
        try {
            exd->registerModule(std::move(other));
            ADD_FAILURE() << "not refused";
        } catch (const ExdClaimConflict& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Модули \"test\" и \"other\" заявляют одно и то же: ") + r.what);
        }
        EXPECT_EQ(exd->modules().provided().modules,
                  (std::vector<std::string>{"filefromlist", "test"}));
    }
    // A receipt kind and a reader are claims too; what only one module claims registers.
    ExdModule kinds{.name = "kinds"};
    kinds.receiptScanners[ExdReceiptKind::Izvttub] = [](cEXD&, Queue<QAR>&, QAR&,
                                                        const Queue<qArjList>&) { return 0; };
    kinds.receiptIdReader = [](cEXD&, std::string_view, std::string&) { return 0; };
    ASSERT_NO_THROW(exd->registerModule(kinds));
    kinds.name = "kinds2";
    EXPECT_THROW(exd->registerModule(kinds), ExdClaimConflict);
    kinds.receiptScanners.clear();
    EXPECT_THROW(exd->registerModule(kinds), ExdClaimConflict);
    kinds.receiptIdReader = nullptr;
    EXPECT_NO_THROW(exd->registerModule(kinds));
}

// The numbers it declares: the settings' catalogues list its form type and step kind, the step
// editor finds its step kind's panel, and a form of its type gets its default step set, which
// runs through its step.
TEST_F(Module, ItsCatalogueRowsAndDefaultStepsComeFromItsRegistration) {
    cEXD_Def def;
    def.PCEXD = exd.get();
    auto rows = [&] {
        def.mFill_qType();
        def.mFill_qStepKinds(1);
        std::vector<std::string> r;
        for (const tqFormType& t : *exd->PQTYPE)
            if (t.ID == kTestFormType)
                r.push_back("type " + t.SZDESC.str() + " " + t.SZSENDTO.str());
        for (const tqStepKind& k : *exd->PQSTEPS)
            if (k.ID == kTestStepKind)
                r.push_back("step " + k.STR.str());
        return r;
    };
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(stepPanel(*exd, kTestStepKind), nullptr);
    const std::size_t coreTypes = exd->PQTYPE->records();
    plugIn();
    // The step editor's panel of its step kind reads a step's values; the engine's own kinds
    // keep theirs.
    const StepPanel* panel = stepPanel(*exd, kTestStepKind);
    ASSERT_NE(panel, nullptr);
    const ZN_EXDStep st = step(kTestStepKind, "AB  Имя формы", "1");
    std::vector<std::string> values;
    for (const StepSlot& slot : panel->fields)
        values.push_back(slotText(st, slot));
    EXPECT_EQ(values, (std::vector<std::string>{"AB", "Имя формы", "1"}));
    EXPECT_EQ(stepPanel(*exd, 3), stepPanel(3));
    EXPECT_EQ(rows(), (std::vector<std::string>{std::string("type ") + kTestFormTypeName + " testmod",
                                                std::string("step ") + kTestStepKindName}));
    EXPECT_EQ(exd->PQTYPE->records(), coreTypes + 1);
    // The catalogue stays in the order of its numbers.
    EXPECT_TRUE(std::is_sorted(exd->PQTYPE->begin(), exd->PQTYPE->end(),
                               [](const tqFormType& a, const tqFormType& b) { return a.ID < b.ID; }));

    // A form of its type made with the default steps runs its step.
    const int32_t id = addForm(kTestFormType, "TM", "1", {}, "Форма модуля");
    Queue<ZN_EXDList> forms;
    exd->journal().mFill_qList_ByID(id, forms);
    Queue<ZN_EXDStep> steps;
    ASSERT_EQ(def.mSetDefaultSteps(forms, steps, id, 0, 0), 0);
    Queue<ZN_EXDStep> stored;
    exd->journal().mGetSteps(stored, id);
    std::vector<std::string> got;
    for (const ZN_EXDStep& st : stored)
        got.push_back(std::to_string(st.lSort) + " " + std::to_string(st.lStep) + " " +
                      st.szStep.str() + " " + st.szParam1.str());
    EXPECT_EQ(got, (std::vector<std::string>{"1 90 " + std::string(kTestStepKindName) + " TM",
                                             "2 35 Закрыть задание "}));
    Queue<tqRunMsg> trace;
    FormRunner::mRunFormAuto(*exd, id, 0, &trace);
    EXPECT_NE(traceText(trace).find("Шаг тестового модуля"), std::string::npos) << shown(trace);
    EXPECT_EQ(log->events, std::vector<std::string>{"step " + std::to_string(id)});
}

} // namespace
} // namespace tq::test
