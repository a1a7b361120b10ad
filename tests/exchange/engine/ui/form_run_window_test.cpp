// The form processing window on a form of the Bank of Russia with the default steps: the run
// starts as the window opens, stops at the control-sum tab, goes on with "Дальше" on the
// worker and the close step closes the window, leaving the encrypted report in the outgoing
// folder and the transport started. Inactive and regulator forms never open the window.
#include "../engine_fixture.h"
#include "crypto/verba/wbotho.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"

#include "common/xml.h"
#include "common/xml_windows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_mpso.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "formats/arj/arj_windows.h"
#include "formats/arj/unarj.h"
#include "formats/ui/window_steps.h"
#include "platform/proc.h"
#include "regulators/cbr_reports/files_2828.h"
#include "regulators/cbr_reports/ui/violations_2828_tab.h"
#include "regulators/finmon/ui/fsfm_refuse_tab.h"
#include "regulators/modules.h"
#include "regulators/ui/module_windows.h"
#include "support/owned_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace tq {
namespace {

namespace sfs = std::filesystem;

const char kReport[] = "BEGIN_REPORT 1\r\n"
                       "BEGIN_FORM EXD_101 1\r\n"
                       "\"OKUD\",\"0409101\"\r\n"
                       "\"RNKO\",\"1234\"\r\n"
                       "\"DTMO\",\"20240301\"\r\n"
                       "\"DTMF\",\"20240305101010\"\r\n"
                       "END_FORM EXD_101\r\n"
                       "BEGIN_FORM F101 1\r\n"
                       "\"A\",\"строка отчета\"\r\n"
                       "END_FORM F101\r\n"
                       "END_REPORT 12345\r\n";

using test::until;

struct FormRunWindowTest : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        setupExchangeEngineWindows();
    }
    // The default steps with the transport switched on; the report of the run's date in place.
    int32_t defaultForm(int32_t lType = 1, int32_t status = 1) {
        std::vector<ZN_EXDStep> steps;
        for (const tqDefStep& d : *exd->PQDEFSTEPS) {
            ZN_EXDStep s;
            copyByName(d, s);
            if (s.lStep == 5) {
                s.lStatus = 1;
                s.szParam3 = "1";
            }
            steps.push_back(s);
        }
        if (status == 0) {
            ZN_EXDList f;
            f.szName = "Неактивная";
            f.lType = lType;
            f.lStatus = 0;
            return exd->journal().addWithNewId(jfList, &f);
        }
        int32_t id = addForm(lType, "K1X", "101", steps, "Форма 101");
        const int32_t date = cEXD::mGetPeriodDate(today(), 0);
        std::string posix = fs::toPosix(exd->mExpandTokens(steps[1].szParam1.view(), id, 0, date));
        sfs::create_directories(sfs::path(posix).parent_path());
        test::writeFile(posix, kReport);
        return id;
    }
};

TEST_F(FormRunWindowTest, TheRunStopsAtItsTabAndGoesOnWithNext) {
    int32_t id = defaultForm();
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"Форма 101"_qs);
        // The first steps run at once and stop at the control sum.
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_FALSE(w->running());
        EXPECT_EQ(w->currentTab(), "Контрольная сумма");
        // The sent record's keys as the load check left them, its creation time with them; the
        // archive list is a report-with-copy's (type 11) only.
        std::string keys;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith(qs("Контрольная сумма:")))
                keys = fromQs(l->text());
        EXPECT_NE(keys.find("ОКУД: 0409101"), std::string::npos) << cp1251ToUtf8(keys);
        EXPECT_NE(keys.find("Время создания: 20240305101010"), std::string::npos)
            << cp1251ToUtf8(keys);
        EXPECT_FALSE(w->sumFiles()->isVisibleTo(w));
        EXPECT_FALSE(w->attachments()->isVisibleTo(w)) << "only an XML-only type-11 run lists them";
        std::string trace = test::EngineFixture::traceText(w->shownTrace());
        EXPECT_NE(trace.find("Блок памяти"), std::string::npos) << cp1251ToUtf8(trace);
        // No XML version was found: the container check box is off, and the operator's tick
        // reaches the close step.
        QCheckBox* tk = nullptr;
        for (QCheckBox* c : w->findChildren<QCheckBox*>())
            if (c->text() == u"Создать ТК для XML отчета"_qs)
                tk = c;
        ASSERT_NE(tk, nullptr);
        EXPECT_FALSE(tk->isChecked());
        tk->setChecked(true);
        EXPECT_EQ(w->formRun().FCREATETKFOR_XML, 1);
        tk->setChecked(false);
        EXPECT_EQ(w->formRun().FCREATETKFOR_XML, 0);
        test::screenshot(w, "form_run_window");
        w->nextButton()->click();
        EXPECT_FALSE(w->nextButton()->isEnabled()) << "one press, one run";
        // The close step closes the window.
        ASSERT_TRUE(until([&] { return !w->isVisible(); }))
            << cp1251ToUtf8(test::EngineFixture::traceText(w->shownTrace())) << ui.transcript();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    std::vector<sfs::path> out;
    for (const auto& e : sfs::directory_iterator(dir / "out"))
        out.push_back(e.path());
    ASSERT_EQ(out.size(), 1u) << ui.transcript()
                              << test::readFile(dir / "Log" / (journalDate(today()) + ".txt"));
    EXPECT_EQ(test::readFile(out[0]).find("строка отчета"), std::string::npos) << "encrypted";
    EXPECT_EQ(argvLines(), std::vector<std::string>{"box"});
    EXPECT_EQ(exd->FVDCURR, 0) << "no key disk is left";
    std::string log = test::readFile(dir / "Log" / (journalDate(today()) + ".txt"));
    EXPECT_NE(log.find("Завершение задания"), std::string::npos);
}

TEST_F(FormRunWindowTest, ClosingTheWindowEndsTheRunAndTakesNothingFurther) {
    int32_t id = defaultForm();
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        test::buttonOf(w, "Отмена")->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->formRun().state(), cExdFormRun::State::Ended);
    });
    EXPECT_EQ(mFormRunWindow(*exd, id), 0);
    EXPECT_FALSE(sfs::exists(dir / "bin" / "argv.txt")) << "the transport never ran";
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
    EXPECT_EQ(exd->FVDCURR, 0);
}

// A form that asks for the report date: a day that is not in the calendar is refused with a
// box, the run does not start (with today's date or any other) and the window waits for a
// real day.
TEST_F(FormRunWindowTest, AReportDateThatIsNoDayIsRefusedAndTheRunWaits) {
    ui.on("Дата отчета", "Неверная дата \"31.02.2026\"", BtnOk, 1);
    std::vector<ZN_EXDStep> steps;
    for (const tqDefStep& d : *exd->PQDEFSTEPS) {
        ZN_EXDStep s;
        copyByName(d, s);
        steps.push_back(s);
    }
    ZN_EXDList f;
    f.szName = "С датой";
    f.szCode = "K1X";
    f.szNumForm = "101";
    f.szFN = fs::fromPosix(dir.str());
    f.lType = 1;
    f.lStatus = 1;
    f.lAskDate = 1;
    int32_t id = exd->journal().addWithNewId(jfList, &f);
    ASSERT_GT(id, 0);
    Queue<ZN_EXDStep> q;
    int32_t sort = 1;
    for (ZN_EXDStep s : steps) {
        s.ID_List = id;
        s.lSort = sort++;
        q.add(s);
    }
    ASSERT_EQ(exd->journal().mAddStepsFromQueue(q), 0);
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        auto* date = w->findChild<kit::Entry*>();
        ASSERT_NE(date, nullptr);
        ASSERT_TRUE(w->nextButton()->isEnabled());
        date->setText(u"31.02.2026"_qs);
        w->nextButton()->click();
        QApplication::processEvents();
        EXPECT_FALSE(w->running());
        EXPECT_TRUE(w->shownTrace().empty()) << "no step ran";
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->nextButton()->isEnabled());
        EXPECT_EQ(w->focusWidget(), date);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        test::buttonOf(w, "Отмена")->click();
    });
    EXPECT_EQ(exd->PCENGINE->mFormRunWindow(id), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(sfs::is_empty(dir / "out"));
}

// The Transfer tab offers the step's kinds and the sender's fields; choosing another kind
// collects that kind's folder again (its header written there), the files show in the tree,
// and the archive of the list that follows holds them.
TEST_F(FormRunWindowTest, TheTransferTabCollectsTheChosenKind) {
    exd->SZBANKNAME = "Банк \"Первый\"";
    exd->SZBANKBIC = "044525000";
    const int32_t date = cEXD::mGetPeriodDate(today(), 0);
    int32_t id = addForm(0, "T", "11",
                         {step(29, "", "Анкета|ОПК КО"), step(28, "trn"),
                          step(4, "~path~\\out\\transfer.arj", "trn", "1"), step(35, "")});
    auto folderOf = [&](const char* kind) {
        return sfs::path(fs::toPosix(
            exd->mExpandTokens("~path~\\" + std::string(kind) + "\\~y4~~m2~~d2~\\", id, 0, date)));
    };
    sfs::create_directories(folderOf("Анкета"));
    sfs::create_directories(folderOf("ОПК КО"));
    test::writeFile(folderOf("Анкета") / "anketa-1234.xls", "1");
    test::writeFile(folderOf("ОПК КО") / "opk1.xml", "<a/>");
    std::vector<std::string> kinds, firstFiles, secondFiles;
    std::string region, regn, name, code;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "Transfer");
        for (int i = 0; i < w->transferKind()->count(); ++i)
            kinds.push_back(fromQs(w->transferKind()->itemText(i)));
        region = fromQs(w->transferRegion()->text());
        regn = fromQs(w->transferRegn()->text());
        name = fromQs(w->transferName()->text());
        for (const tqRunFile& f : w->shownRunFiles())
            firstFiles.push_back(f.SZNAME.str());
        w->grab().save(QString::fromStdString((dir / "transfer_tab.png").string()));
        // The operator chooses the second kind.
        w->transferKind()->setCurrentIndex(1);
        emit w->transferKind()->activated(1);
        for (const tqRunFile& f : w->shownRunFiles())
            secondFiles.push_back(f.SZNAME.str());
        code = w->formRun().GTRANSFER.CODE.str();
        EXPECT_EQ(w->runFiles()->model()->rowCount() > 0, true);
        w->nextButton()->click();
        ASSERT_TRUE(until([&] { return !w->isVisible(); })) << ui.transcript();
    });
    mFormRunWindow(*exd, id);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Анкета", "ОПК КО"}));
    EXPECT_EQ(region, "45");
    EXPECT_EQ(regn, "1234");
    EXPECT_EQ(name, "Банк  Первый "); // the quotes become blanks
    EXPECT_EQ(code, "ОПК КО");
    auto has = [](const std::vector<std::string>& v, const char* n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    EXPECT_TRUE(has(firstFiles, "anketa-1234.xls") && has(firstFiles, "Заголовок.xml"))
        << cp1251ToUtf8(firstFiles.empty() ? "" : firstFiles.back());
    EXPECT_FALSE(has(secondFiles, "anketa-1234.xls"));
    EXPECT_TRUE(has(secondFiles, "opk1.xml"));
    EXPECT_TRUE(sfs::exists(folderOf("ОПК КО") / cp1251ToUtf8("Заголовок.xml")));
    const sfs::path arj = dir / "out" / "transfer.arj";
    ASSERT_TRUE(sfs::exists(arj)) << ui.transcript();
    if (test::haveProgram("arj")) {
        auto l = test::run({"arj", "l", arj.string()});
        EXPECT_NE(l.out.find("opk1.xml"), std::string::npos) << l.out;
        EXPECT_EQ(l.out.find("anketa-1234.xls"), std::string::npos) << l.out;
    }
}

TEST_F(FormRunWindowTest, InactiveAndRegulatorFormsOpenNoWindow) {
    // The regulators' form types, with the routing their modules give them.
    test::OwnedRows owned(*exd);
    // The inactive check comes before the hand-off by type.
    ui.on("", "Форма неактивна!", BtnOk, 1);
    EXPECT_EQ(mFormRunWindow(*exd, defaultForm(15, 0)), -3);
    EXPECT_EQ(mFormRunWindow(*exd, defaultForm(15)), EXD_NOT_AVAILABLE);
    ui.on("Форма не запущена", "Error get(dbEXDList", BtnOk, 1);
    EXPECT_EQ(mFormRunWindow(*exd, 99999), 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// A Verba-OW library that does not start ends the run before the form is read.
TEST_F(FormRunWindowTest, AVerbaLibraryThatDoesNotStartEndsTheRun) {
    const int32_t id = defaultForm(1);
    tcWBotho& verba = exdWBotho(*exd);
    verba.mKill();
    verba.DLLNAME = (dir / "no_wbotho.so").string();
    ui.on("Ошибка загрузки библиотеки", "||Подробности: Dll not loaded|", BtnOk, 1);
    ui.on("Ошибка библиотеки Верба-OW", "Ошибка инициализации библиотеки Верба-OW: wbotho.dll",
          BtnOk, 1);
    EXPECT_EQ(mFormRunWindow(*exd, id), -10);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// A form of type 25 ("Файл из списка") is sent from the exchange core's file-from-list window,
// whatever its code; the step-by-step window never opens for it.
TEST_F(FormRunWindowTest, AFileFromListFormOpensTheCoresWindow) {
    struct Spy : ExdWindows {
        std::vector<int32_t> opened;
        int mExchangeMainWindow(cEXD&) override { return 0; }
        int mGroupFilesWindow(cEXD&) override { return 0; }
        int mEditExtPaths(cEXD&, tqFtsExt&, int32_t) override { return 0; }
        int mVBK_SendWindow(cEXD&, int32_t formId) override {
            opened.push_back(formId);
            return 0;
        }
    } spy;
    ExdWindows* before = ExdWindows::bind(&spy);
    const int32_t id = addForm(25, "VBKX", "25", {step(35, "")}, "Файл из списка");
    bool stepWindow = false;
    QPointer<QTimer> watch = test::whenOpen<FormRunWindow>(
        [&](FormRunWindow* w) {
            stepWindow = true;
            w->reject();
        },
        500);
    EXPECT_EQ(mFormRunWindow(*exd, id), 0) << ui.transcript();
    delete watch;
    ExdWindows::bind(before);
    EXPECT_EQ(spy.opened, std::vector<int32_t>{id});
    EXPECT_FALSE(stepWindow);
}

// Kind 45 shows the FSFM refusal tab with the step's folders, the first one chosen, after the
// module's placeholder message; "Дальше" goes on.
TEST_F(FormRunWindowTest, FsfmRefusalTabListsTheStepsFolders) {
    assembleModules(*exd);
    setupModuleWindows();
    const std::string a = fs::fromPosix((dir / "отказы1").string()),
                      b = fs::fromPosix((dir / "отказы2").string());
    const int32_t id = addForm(0, "FSFM", "45", {step(45, a + ", " + b), step(35, "")}, "Отказы");
    ui.on("ФСФМ отказ", "Заглушка FSFM_Refuse_Fill", BtnOk, 1);
    bool seen = false;
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        seen = true;
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "ФСФМ отказ");
        auto* tab = dynamic_cast<FsfmRefuseTab*>(w->tabView("ФСФМ отказ"));
        ASSERT_TRUE(tab);
        kit::ListView* paths = tab->paths();
        ASSERT_EQ(paths->model()->rowCount(), 2);
        EXPECT_EQ(paths->current(), 1u);
        EXPECT_EQ(paths->model()->index(1, 0).data().toString(), qs(b));
        test::screenshot(w, "form_run_fsfm_refusal");
        w->nextButton()->click();
        ASSERT_TRUE(until([&] { return !w->isVisible(); })) << ui.transcript();
    });
    EXPECT_EQ(mFormRunWindow(*exd, id), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// The 2828-U files list: ViewArjFile lists an archive made by the arj tool, and "Просмотр" of
// a member shows it as XML in the tag window. Ctrl+Shift+X on the XML reports of the
// control-sum tab asks the Bank of Russia reports module for the container of the report
// under the cursor ("d:\"), and says "not available" while no module offers it.
TEST_F(FormRunWindowTest, ArchiveMembersAsXmlAndTheXmlReportsContainer) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    // The 2828-U tab is the Bank of Russia reports module's.
    assembleModules(*exd);
    setupModuleWindows();
    const sfs::path work = dir / "arh";
    sfs::create_directories(work);
    test::writeFile(work / "ARH_1.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                        "<Отчет><Строка Код=\"7\">текст</Строка></Отчет>");
    ASSERT_EQ(test::run({"arj", "a", "-e", "-y", (work / "ARH1.arj").string(),
                         (work / "ARH_1.xml").string()})
                  .exitCode,
              0);

    struct ArjSpy : ArjWindows {
        std::vector<std::string> listed;
        int listWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view file) override {
            for (const qArjList& e : list)
                listed.push_back(e.SZFN.str());
            for (const qArjList& e : list)
                if (e.LEVEL == 2)
                    arj.mARJ_ViewEntry(file, e); // the operator views the member
            return 0;
        }
        int memberWindow(cUnArj& arj, const qArjList& e, const std::string& block) override {
            return arj.mARJ_ExternalView(e, block); // and presses "Просмотр"
        }
    } arjSpy;
    struct XmlSpy : XmlWindows {
        std::string tags;
        int viewQueue(cXML&, tqXML& q) override {
            for (std::size_t i = 1; i <= q.records(); ++i)
                tags += std::string(q[i].STR()) + "=" + std::string(q[i].DATA()) + ";";
            return 0;
        }
        int viewChargeData(cXML&, std::string_view) override { return 0; }
        int genSource(cXML&, tqXML&) override { return 0; }
    } xmlSpy;
    ArjWindows* arjBefore = ArjWindows::bind(&arjSpy);
    XmlWindows* xmlBefore = XmlWindows::bind(&xmlSpy);

    struct Mpso : ExdMpso {
        std::vector<std::pair<std::string, std::string>> made;
        int mMakeContainer(std::string_view, std::string_view, std::string&, int32_t) override {
            return -1;
        }
        int mMakeContainer_Short(std::string_view source, std::string_view folder) override {
            made.emplace_back(source, folder);
            return 0;
        }
    };
    Mpso* mpso = nullptr;
    // The currency-violation module's list step, as a module plugs it in: it fills the 2828-U
    // files and shows the tab.
    tqFiles arh;
    arh.NAME = "ARH1.arj";
    arh.SZFULLNAME = fs::fromPosix((work / "ARH1.arj").string());
    tqFiles report;
    report.NAME = "ARH_1.xml";
    report.SZFULLNAME = fs::fromPosix((work / "ARH_1.xml").string());
    // It stands in for the reports module's own steps 41 and 42 ("kliko"), whose description it
    // replaces.
    ExdModule module;
    module.name = "kliko";
    auto show = [](cExdFormRun& run, const char* tab) {
        if (FormRunWindows* w = FormRunWindows::bound()) {
            w->showTab(run, tab);
            w->setNext(run, true);
        }
        run.nextEnabled = true;
        return ExdStepEnd::Pause;
    };
    module.handoffs[41] = [&](cExdFormRun& run) {
        run.part<cExd2828Files>().files.add(arh);
        return show(run, "2828-У Валютные нарушения");
    };
    // A step that lists the XML version of the report on the control-sum tab.
    module.handoffs[42] = [&](cExdFormRun& run) {
        run.qListXMLReport.add(report);
        return show(run, "Контрольная сумма");
    };
    exd->registerModule(module);
    // The reports module without its container handler first.
    ExdModule plain;
    plain.name = "mpso";
    exd->registerModule(plain);
    const int32_t id = addForm(0, "VF", "41", {step(41, ""), step(42, ""), step(35, "")}, "2828-У");
    ui.on("TQ_EXD", "Транспортный контейнер XML отчета", BtnOk, 1);
    test::whenOpen<FormRunWindow>([&](FormRunWindow* w) {
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "2828-У Валютные нарушения");
        auto* tab = dynamic_cast<Violations2828Tab*>(w->tabView("2828-У Валютные нарушения"));
        ASSERT_TRUE(tab);
        ASSERT_EQ(tab->files()->model()->rowCount(), 1);
        test::screenshot(w, "form_run_2828");
        tab->files()->select(1);
        EXPECT_EQ(tab->ViewArjFile(1), 0);

        // Ctrl+Shift+X of the XML reports list: not available, then through the module.
        w->nextButton()->click();
        ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
        EXPECT_EQ(w->currentTab(), "Контрольная сумма");
        ASSERT_EQ(w->xmlReports()->model()->rowCount(), 1);
        w->xmlReports()->select(1);
        QShortcut* key = w->xmlReports()->findChild<QShortcut*>();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
        emit key->activated();
        module.name = "mpso";
        module.handoffs.clear();
        module.makeHandler = [&] {
            auto m = std::make_unique<Mpso>();
            mpso = m.get();
            return m;
        };
        exd->registerModule(module);
        emit key->activated();
        w->reject();
    });
    EXPECT_EQ(mFormRunWindow(*exd, id), 0);
    ArjWindows::bind(arjBefore);
    XmlWindows::bind(xmlBefore);
    EXPECT_EQ(arjSpy.listed, (std::vector<std::string>{"ARH1.arj", "ARH_1.xml"}));
    EXPECT_NE(xmlSpy.tags.find("Строка"), std::string::npos) << cp1251ToUtf8(xmlSpy.tags);
    EXPECT_NE(xmlSpy.tags.find("текст"), std::string::npos) << cp1251ToUtf8(xmlSpy.tags);
    ASSERT_TRUE(mpso);
    EXPECT_EQ(mpso->made, (std::vector<std::pair<std::string, std::string>>{
                              {report.SZFULLNAME.str(), "d:\\"}}));
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

} // namespace
} // namespace tq
