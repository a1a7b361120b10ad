// Receipt intake after the search: the mover, the run over receipts with its savers, the
// transfers, the bank's scripts, the receipt report and the run log, on a real journal with
// received files in a folder.
#include "../engine_fixture.h"
#include "common/tcio.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/receipt_moves.h"
#include "exchange/engine/intake/run_log.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/modules.h"
#include "regulators/tax/tax_intake_save.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

#include <fstream>
#include <sys/stat.h>
#include <tuple>

namespace tq::test {
namespace {

std::string readText(const sfs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct IntakeTest : EngineFixture {
    int32_t formId = 0;
    sfs::path in, arh;
    ExdReceiptLists lists;

    void SetUp() override {
        EngineFixture::SetUp();
        ui.allowAll();
        in = dir / "in";
        arh = dir / "arh";
        sfs::create_directories(in);
        exd->SZMASKSAVEDIR = fs::fromPosix(arh.string()) + "\\~y4~\\";
        exd->FSKIPZIPKVT = 0;
        formId = addForm(1, "F101", "101", {}, "Отчет 101");
        setCount(formId, 2);
    }
    void TearDown() override {
        exd->mFree_qKVT(lists.qKVT);
        exd->mFree_qAr_Main(lists.qAr);
        EngineFixture::TearDown();
    }
    void setCount(int32_t id, int32_t count, int32_t status = 1) {
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        f.lCountKVT = count;
        f.lStatus = status;
        std::string err;
        ASSERT_EQ(exd->journal().mPut_EXDList(f, err), 0) << err;
    }
    int32_t sent(std::string_view okud, std::string_view dtmo, int32_t form = 0) {
        int32_t id =
            exd->journal().mAdd_EXDSent(form ? form : formId, 77, "rep.txt", "", 0, "Петров",
                                        "20261201101010", dtmo, "12340000", okud);
        EXPECT_GT(id, 0);
        return id;
    }
    // A received file in the incoming folder and its item as the recognisers leave it.
    QAR& received(const std::string& name, const std::string& text, int32_t idSent,
                  const char* tied, int32_t fok, std::string_view okud = "0409101",
                  std::string_view dtmo = "20261201", int32_t type = 1) {
        std::ofstream(in / name, std::ios::binary) << text;
        QAR a;
        a.NAME = name;
        a.SZFNFULL = fs::fromPosix((in / name).string());
        a.SZTIED = tied;
        a.FOK = fok;
        a.ID_SENT = idSent;
        a.LTYPE = type;
        a.SZOKUD = okud;
        a.SZDTMO = dtmo;
        a.SZDTMR = "20261202090000";
        a.SZDTMG = "20261203090000";
        a.SZRESULTAT = fok == 1 ? "Принят" : "Отвергнут";
        a.LSIZE = int32_t(text.size());
        a.PTR = exd->PCIO->mHeapAlloc(text.size() + 1);
        std::memcpy(a.PTR, text.data(), text.size());
        lists.qAr.add(a);
        return lists.qAr[lists.qAr.records()];
    }
    ExdIntake intake() { return ExdIntake(*exd, lists); }
    static RunResult run_unzip(const sfs::path& zip) { return run({"unzip", "-l", zip.string()}); }
    std::string logText() const {
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    ZN_EXDSent record(int32_t id) {
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, id);
        return s;
    }
};

// The mover: one entry per sent report, the receipt slot chosen by the receipt number (with or
// without the series prefix), and the status from the outcomes and the receipts the form
// expects.
TEST_F(IntakeTest, MoverBindsReceiptsToTheirSentReport) {
    const int32_t a = sent("0409101", "20261201"), b = sent("0409102", "20261201");
    received("a1.kvt", "first", a, "1", 1);
    QAR& second = received("a2.kvt", "second", a, "2", 1);
    second.KVTVER = "v5";
    second.SZTIED = "v52";
    received("b1.kvt", "only first", b, "1", 1);
    received("x.kvt", "odd number", b, "7", 1);
    received("unbound.kvt", "no report", 0, "1", 1);
    received("undecided.kvt", "nothing", b, "2", 0);
    ASSERT_EQ(intake().mMove_qAr_qKVT_Main(), 0);
    ASSERT_EQ(lists.qKVT.records(), 2u);
    const QKVT& ka = lists.qKVT[1];
    EXPECT_EQ(ka.ID_SENT, a);
    EXPECT_EQ(ka.SZFILE1, "a1.kvt");
    EXPECT_EQ(ka.SZBUFF1, "first");
    EXPECT_EQ(ka.SZFILE2, "a2.kvt");
    EXPECT_EQ(ka.SZBUFF2, "second");
    EXPECT_EQ(ka.LSTATUS, 1);
    EXPECT_EQ(ka.SZSTATUS.str(), "Выполнен");
    EXPECT_EQ(ka.SZDESCR.str(), "Отчет 101");
    const QKVT& kb = lists.qKVT[2];
    EXPECT_EQ(kb.FOK2, 0);
    EXPECT_EQ(kb.LSTATUS, 2);
    EXPECT_EQ(kb.SZSTATUS.str(), "Ожидает 2 квиток");

    // A form that expects one receipt is done with the first.
    setCount(formId, 1);
    ASSERT_EQ(intake().mMove_qAr_qKVT_Main(), 0);
    EXPECT_EQ(lists.qKVT[2].FOK2, 1);
    EXPECT_EQ(lists.qKVT[2].LSTATUS, 1);
}

TEST_F(IntakeTest, MoverStatusOfLoneReceiptsTestItemsAndInactiveForms) {
    const int32_t a = sent("0409101", "20261201"), b = sent("0409102", "20261201"),
                  c = sent("0409103", "20261201");
    received("a2.kvt", "second only", a, "2", 1);
    received("b3.kvt", "third", b, "3", 1).SZRESULTAT = "Третья";
    received("c3.kvt", "third bad", c, "3", -1);
    intake().mMove_qAr_qKVT_Main();
    ASSERT_EQ(lists.qKVT.records(), 3u);
    EXPECT_EQ(lists.qKVT[1].LSTATUS, 3);
    EXPECT_EQ(lists.qKVT[1].SZSTATUS.str(), "Ошибки!");
    EXPECT_EQ(lists.qKVT[2].LSTATUS, 2);
    EXPECT_EQ(lists.qKVT[2].SZSTATUS.str(), "Третья");
    EXPECT_EQ(lists.qKVT[3].LSTATUS, 3);
    // A negative item is shown to the operator.
    bool shown = false;
    for (const Box& bx : ui.boxes())
        shown = shown || (bx.caption == "Ошибка" && bx.text.find("c3.kvt") != std::string::npos);
    EXPECT_TRUE(shown);

    lists.qAr[1].FTEST = 1;
    intake().mMove_qAr_qKVT_Main();
    EXPECT_EQ(lists.qKVT[1].SZDESCR.str(), "-тест- Отчет 101");

    // Receipts of an inactive form: entries without a form, or none when so set.
    setCount(formId, 2, 0);
    intake().mMove_qAr_qKVT_Main();
    ASSERT_EQ(lists.qKVT.records(), 3u);
    EXPECT_EQ(lists.qKVT[1].ID_LIST, 0);
    exd->FSKIPNONACTIVE = 1;
    intake().mMove_qAr_qKVT_Main();
    EXPECT_EQ(lists.qKVT.records(), 0u);
}

// After the run over the receipts of the list the engine's own search, the one it keeps across
// runs, reads the incoming folders again: what came in meanwhile is listed.
TEST_F(IntakeTest, TheRunOverSearchesTheIncomingFoldersAgainThroughTheEnginesSearch) {
    exd->SZTRANSPORTTYPE = "2";
    exd->SZPSD_RECEIVE = fs::fromPosix(in.string());
    cExdIntake* search = cExdEngine::intakeOf(*exd);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(cExdEngine::intakeOf(*exd), search);
    std::ofstream(in / "later.kvt", std::ios::binary) << "квитанция";
    for (int32_t tab : {1, 3}) {
        SCOPED_TRACE(tab);
        exd->mFree_qAr_Main(lists.qAr);
        search->changed = 1;
        lists.sheetTab = tab;
        ASSERT_EQ(intake().mRunOverKVT_ThenMail(), 0);
        bool listed = false;
        for (const QAR& a : lists.qAr)
            listed |= a.NAME.view() == "later.kvt";
        EXPECT_TRUE(listed) << logText();
    }
}

// The whole run over a signed receipt pair: the sent record is accepted, the texts are in the
// journal, the received files are in the year's archive folder and in the month's zip, which
// later receipts are added to (read back with unzip).
TEST_F(IntakeTest, AcceptedPairIsFiledIntoArchiveAndMonthlyZip) {
    if (!haveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    const int32_t a = sent("0409101", "20261201");
    received("a1.kvt", "квитанция 1", a, "1", 1);
    received("a2.kvt", "квитанция 2", a, "2", 1);
    intake().mMove_qAr_qKVT_Main();
    lists.printFlag = 0;
    ASSERT_EQ(intake().mRunOverKVT_ThenMail(), 0);

    ZN_EXDSent s = record(a);
    EXPECT_EQ(s.lStatus, 2);
    EXPECT_EQ(s.DTMR, "20261202090000");
    EXPECT_EQ(s.szKVT1_FN, "a1.kvt");
    EXPECT_EQ(s.szKVT2_FN, "a2.kvt");
    std::string text, file;
    exd->journal().mGetKVTFileFromDB(a, 2, 0, nullptr, text, file);
    EXPECT_EQ(text, "квитанция 2");
    const sfs::path year = arh / "2026";
    EXPECT_TRUE(sfs::exists(year / "a1.kvt"));
    EXPECT_TRUE(sfs::exists(year / "a2.kvt"));
    EXPECT_FALSE(sfs::exists(in / "a1.kvt"));
    RunResult l = run({"unzip", "-l", (year / "KVT_2612.zip").string()});
    ASSERT_EQ(l.exitCode, 0) << l.err;
    EXPECT_NE(l.out.find("0409101/20261201/a1.kvt"), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("0409101/20261201/a2.kvt"), std::string::npos) << l.out;

    // A later receipt of the same month is added to that archive; the next month starts one.
    exd->mFree_qKVT(lists.qKVT);
    exd->mFree_qAr_Main(lists.qAr);
    const int32_t b = sent("0409102", "20261215"), c = sent("0409103", "20270105");
    received("b1.kvt", "b1", b, "1", 1, "0409102", "20261215");
    received("b2.kvt", "b2", b, "2", 1, "0409102", "20261215");
    received("c1.kvt", "c1", c, "1", 1, "0409103", "20270105");
    received("c2.kvt", "c2", c, "2", 1, "0409103", "20270105");
    intake().mMove_qAr_qKVT_Main();
    intake().mRunOverKVT_ThenMail();
    l = run({"unzip", "-l", (year / "KVT_2612.zip").string()});
    for (const char* m : {"0409101/20261201/a1.kvt", "0409101/20261201/a2.kvt",
                          "0409102/20261215/b1.kvt", "0409102/20261215/b2.kvt"})
        EXPECT_NE(l.out.find(m), std::string::npos) << m << "\n" << l.out;
    l = run({"unzip", "-l", (arh / "2027" / "KVT_2701.zip").string()});
    EXPECT_NE(l.out.find("0409103/20270105/c1.kvt"), std::string::npos) << l.out;
    EXPECT_EQ(l.out.find("0409102"), std::string::npos);
}

// A damaged archive of the month is left alone (a new one would lose the month's earlier
// receipts), and the receipts it could not take stay in the receive folder, the run failed;
// with the archive mended the next run files and zips them.
TEST_F(IntakeTest, DamagedMonthlyZipIsNotReplaced) {
    sfs::create_directories(arh / "2026");
    std::ofstream(arh / "2026" / "KVT_2612.zip", std::ios::binary) << "PK\x03\x04 damaged";
    const int32_t a = sent("0409101", "20261201");
    received("a1.kvt", "1", a, "1", 1);
    received("a2.kvt", "2", a, "2", 1);
    intake().mMove_qAr_qKVT_Main();
    {
        ExdIntake run = intake();
        run.mRunOverKVT_ThenMail();
        EXPECT_GT(run.failedEntries, 0);
    }
    EXPECT_EQ(readText(arh / "2026" / "KVT_2612.zip"), "PK\x03\x04 damaged");
    EXPECT_FALSE(sfs::exists(arh / "2026" / "a1.kvt"));
    EXPECT_TRUE(sfs::exists(in / "a1.kvt"));
    EXPECT_TRUE(sfs::exists(in / "a2.kvt"));

    sfs::remove(arh / "2026" / "KVT_2612.zip");
    exd->mFree_qKVT(lists.qKVT);
    exd->mFree_qAr_Main(lists.qAr);
    received("a1.kvt", "1", a, "1", 1);
    received("a2.kvt", "2", a, "2", 1);
    intake().mMove_qAr_qKVT_Main();
    intake().mRunOverKVT_ThenMail();
    EXPECT_TRUE(sfs::exists(arh / "2026" / "a1.kvt"));
    EXPECT_FALSE(sfs::exists(in / "a1.kvt"));
    EXPECT_EQ(record(a).lStatus, 2);
    if (haveProgram("unzip")) {
        RunResult l = run({"unzip", "-l", (arh / "2026" / "KVT_2612.zip").string()});
        EXPECT_NE(l.out.find("a1.kvt"), std::string::npos) << l.out;
        EXPECT_NE(l.out.find("a2.kvt"), std::string::npos) << l.out;
    }
}

// The decisions of the run by outcomes: a negative first receipt is filed at once, a first
// receipt alone waits, a test receipt never changes the sent record.
TEST_F(IntakeTest, RunOverDecidesByOutcomes) {
    const int32_t neg = sent("0409101", "20261201"), wait = sent("0409102", "20261201"),
                  test = sent("0409103", "20261201");
    received("n1.kvt", "нет", neg, "1", -1);
    received("w1.kvt", "ждем", wait, "1", 1);
    received("t1.kvt", "t", test, "1", 1).FTEST = 1;
    received("t2.kvt", "t", test, "2", 1).FTEST = 1;
    intake().mMove_qAr_qKVT_Main();
    intake().mRunOverKVT_ThenMail();
    EXPECT_EQ(record(neg).lStatus, -1);
    EXPECT_EQ(record(neg).szKVT1_FN, "n1.kvt");
    EXPECT_TRUE(sfs::exists(arh / "2026" / "n1.kvt"));
    EXPECT_EQ(record(wait).lStatus, 0);
    EXPECT_TRUE(sfs::exists(in / "w1.kvt"));
    EXPECT_EQ(record(test).lStatus, 0);
    EXPECT_TRUE(record(test).DTMR.empty());
    EXPECT_NE(logText().find("XML MPSO Тест - не сохраняем"), std::string::npos);
}

// After each save pass the forms of type 99 (" - разбор") run: through their form window when
// the program has one (every such form, as F4 would open it), else each active one on its
// own to its end.
TEST_F(IntakeTest, ParsingFormsRunAfterEachSavePass) {
    sfs::create_directories(dir / "parse");
    std::ofstream(dir / "parse" / "in.txt", std::ios::binary) << "принятые данные";
    const sfs::path parsed = dir / "parsed" / "out.txt";
    sfs::create_directories(parsed.parent_path());
    const int32_t parse =
        addForm(99, "P", "99",
                {step(1, fs::fromPosix((dir / "parse" / "in.txt").string()), "blk"),
                 step(4, fs::fromPosix(parsed.string()), "blk", "1"), step(35, "")},
                " - разбор");
    const int32_t idle = addForm(99, "Q", "98", {step(35, "")}, " - разбор 2");
    setCount(idle, 0, 0);
    for (int32_t tab : {1, 3}) {
        sfs::remove(parsed);
        lists.sheetTab = tab;
        intake().mRunOverKVT_ThenMail();
        EXPECT_EQ(readText(parsed), "принятые данные") << "tab " << tab << ui.transcript();
    }
    // With the form windows bound, the windows run them.
    struct Windows : FormRunWindows {
        std::vector<int32_t> opened;
        void showTab(cExdFormRun&, std::string_view) override {}
        void setNext(cExdFormRun&, bool) override {}
        void setCloseText(cExdFormRun&, std::string_view) override {}
        void traced(cExdFormRun&) override {}
        bool print(cExdFormRun&, const report::Report&, std::string_view, int, bool) override {
            return false;
        }
        void close(cExdFormRun&) override {}
        int openFormWindow(cEXD&, int32_t id) override {
            opened.push_back(id);
            return 0;
        }
    } windows;
    FormRunWindows* before = FormRunWindows::bind(&windows);
    sfs::remove(parsed);
    lists.sheetTab = 1;
    intake().mRunOverKVT_ThenMail();
    FormRunWindows::bind(before);
    EXPECT_EQ(windows.opened, (std::vector<int32_t>{parse, idle}));
    EXPECT_FALSE(sfs::exists(parsed));
}

// Transfers: a source goes only when every transfer of it succeeded and it was moved; a copy
// alone keeps it; a refused overwrite keeps it.
TEST_F(IntakeTest, TransferDeletesSourceOnlyAfterEveryCopySucceeded) {
    sfs::create_directories(dir / "t");
    auto file = [&](const std::string& n) {
        std::ofstream(in / n) << n;
        return fs::fromPosix((in / n).string());
    };
    auto to = [&](const std::string& n) { return fs::fromPosix((dir / "t" / n).string()); };
    std::ofstream(dir / "t" / "taken.kvt") << "old";
    ui.on("Внимание!", "taken.kvt", BtnNo);
    ExdIntake run = intake();
    run.queueTransfer("moved.kvt", 1, file("moved.kvt"), to("moved.kvt"));
    run.queueTransfer("copied.kvt", 2, file("copied.kvt"), to("copied.kvt"));
    run.queueTransfer("both.kvt", 2, file("both.kvt"), to("x/both.kvt"));
    run.queueTransfer("both.kvt", 1, file("both.kvt"), to("taken.kvt"));
    run.queueTransfer("taken.kvt", 1, file("taken.kvt"), to("taken.kvt"));
    EXPECT_FALSE(run.queueTransfer("moved.kvt", 1, "other", "other"));
    run.runTransfers();
    EXPECT_FALSE(sfs::exists(in / "moved.kvt"));
    EXPECT_EQ(readText(dir / "t" / "moved.kvt"), "moved.kvt");
    EXPECT_TRUE(sfs::exists(in / "copied.kvt"));
    EXPECT_TRUE(sfs::exists(dir / "t" / "copied.kvt"));
    EXPECT_TRUE(sfs::exists(in / "taken.kvt"));
    EXPECT_EQ(readText(dir / "t" / "taken.kvt"), "old");
    EXPECT_TRUE(sfs::exists(in / "both.kvt")) << "one transfer of it was refused";
}

// The bank's scripts: each value is one argument (a quote inside stays inside), the scripts
// come from the configured folder, a script others may change is not run, and a missing
// script is logged once.
TEST_F(IntakeTest, ScriptsGetTheirValuesAsSeparateArguments) {
    const sfs::path cmd = dir / "cmd";
    sfs::create_directories(cmd);
    exd->mPutIniValue("szCmdPath", fs::fromPosix(cmd.string()));
    const sfs::path out = dir / "args.txt";
    std::ofstream(cmd / "mReportCB.cmd")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
        << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    sfs::permissions(cmd / "mReportCB.cmd", sfs::perms::owner_all);
    const int32_t a = sent("0409101", "20261201");
    received("a1.kvt", "1", a, "1", 1).SZRESULTAT = "Принят\"; touch x; \"";
    received("a2.kvt", "2", a, "2", 1);
    lists.printFlag = 0;
    intake().mMove_qAr_qKVT_Main();
    intake().mRunOverKVT_ThenMail();
    for (int i = 0; i < 100 && !sfs::exists(out); ++i)
        usleep(20000);
    std::vector<std::string> lines;
    std::ifstream f(out);
    for (std::string l; std::getline(f, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "01.12.2026");
    EXPECT_EQ(lines[1], "0409101");
    EXPECT_EQ(lines[2], "OK");
    EXPECT_EQ(lines[3], "Принят\"; touch x; \"");
    EXPECT_FALSE(sfs::exists(cmd / "x"));
    // The log writes each value quoted between blanks.
    EXPECT_NE(logText().find("RunOverKVT_Main: Отчеты ЦБ. Запуск mReportCB.cmd \"01.12.2026\"  "
                             "\"0409101\"  \"OK\"  "),
              std::string::npos)
        << logText();

    // A script that others may write is refused.
    sfs::remove(out);
    sfs::permissions(cmd / "mReportCB.cmd", sfs::perms::others_write, sfs::perm_options::add);
    ExdIntake r = intake();
    EXPECT_FALSE(r.runScript("mReportCB.cmd", {"1"}, "x ", false));
    EXPECT_FALSE(r.runScript("m365P.cmd", {"1", "0"}, "RunOverKVT_Main: 365П. Запуск ", true));
    EXPECT_NE(logText().find("RunOverKVT_Main: 365П. Запуск. Файл не найден m365P.cmd"),
              std::string::npos);

    // A regulator's counts go to its script as two bare numbers (without a save pass: the
    // sheet shows no tab of its own).
    assembleModules(*exd);
    std::ofstream(cmd / "mFSFM.cmd") << "#!/bin/sh\n";
    sfs::permissions(cmd / "mFSFM.cmd", sfs::perms::owner_all);
    exd->mFree_qKVT(lists.qKVT);
    QKVT k;
    k.LTYPE = 4;
    k.FOK1 = 1;
    k.FOK2 = 1;
    lists.qKVT.add(k);
    k.FOK2 = -1;
    lists.qKVT.add(k);
    lists.sheetTab = 0;
    exd->clearLog();
    intake().RunOverKVT_Main();
    EXPECT_NE(logText().find("RunOverKVT_Main: ФСФМ. Запуск mFSFM.cmd 1 1\n"), std::string::npos)
        << logText();
}

// The receipt report: only marked entries, the second receipt's pages by its length, and an
// account receipt narrowed to the line of its own file.
TEST_F(IntakeTest, ReceiptReportPagesFollowTheMarksAndTextLength) {
    const int32_t a = sent("0409101", "20261201");
    ExdIntake r = intake();
    Queue<QKVT> q;
    QKVT e;
    e.ID_SENT = a;
    e.LTYPE = 1;
    e.SZBUFF1 = "первая";
    q.add(e);
    EXPECT_TRUE(r.mReportKVT_Pages(q, 1).pages.empty());
    auto pagesFor = [&](int lines) {
        std::string t;
        for (int i = 1; i <= lines; ++i)
            t += "line " + std::to_string(i) + "\r\n";
        q[1].FTOPRINT = 1;
        q[1].SZBUFF2 = t;
        return r.mReportKVT_Pages(q, 1).pages.size();
    };
    const std::size_t one = pagesFor(44);
    EXPECT_EQ(one, 1u);
    EXPECT_EQ(pagesFor(45), 2u);
    EXPECT_EQ(pagesFor(300), 5u);
    q[1].LFLAG = 64;
    EXPECT_TRUE(r.mReportKVT_Pages(q, 1).pages.empty());

    // An account message's receipt lists many files: only the printed file's line stays (the
    // page of the module that files account messages).
    assembleModules(*exd);
    const int32_t acc = sent("SBC01", "20261201", addForm(6, "ACC", "311", {}, "Счета"));
    QKVT k;
    k.ID_SENT = acc;
    k.LTYPE = 6;
    k.LSUBTYPE = 1;
    k.FTOPRINT = 1;
    k.SZFILE3 = "SB0001.txt";
    std::string t = "Квитанция\r\n";
    for (int i = 1; i <= 20; ++i)
        t += "SB000" + std::to_string(i) + ".txt\r\n";
    k.SZBUFF1 = t;
    Queue<QKVT> qa;
    qa.add(k);
    report::Report rep = r.mReportKVT_Pages(qa, 1);
    std::string all;
    for (const report::Page& p : rep.pages)
        for (const report::Item& it : p.items)
            if (auto* tx = std::get_if<report::Text>(&it))
                all += tx->text + "\n";
    EXPECT_NE(all.find("SB0001.txt"), std::string::npos);
    EXPECT_EQ(all.find("SB0002.txt"), std::string::npos);
}

// A first tax-service message: its sent record and group file are made, the text goes to the
// archive in the DOS code page (a longer text is cut for the copy and the cut is logged), the
// signed file beside it, and a PB1 confirmation that a second run leaves as it is.
TEST_F(IntakeTest, FirstTaxMessageIsRegisteredAndConfirmed) {
    const int32_t tax = addForm(15, "440P", "440", {}, "ФНС 440П");
    exd->moduleSettings.set(tax_keys::szFNS_365p_SavePath, fs::fromPosix((dir / "fns").string()));
    exd->moduleSettings.set(tax_keys::szCopyFNS365PTo, "");
    exd->moduleSettings.set(tax_keys::fGenPB1, "1");
    exd->moduleSettings.set(tax_keys::szGenPB1_Path, fs::fromPosix((dir / "pb1").string()));
    std::ofstream(in / "afn.kvt") << "received";
    QKVT e;
    e.ID_LIST = tax;
    e.LTYPE = 15;
    e.LSUBTYPE = 1;
    e.FOK1 = 1;
    e.SZOKUD = "__01";
    e.SZDTMO = "20240105";
    e.SZDTMR = "20240105101010";
    e.SZRNKO = "1234";
    e.SZFNTR = "AFN_1234";
    e.SZFILE1 = "ROO_1.xml";
    e.SZFN1 = fs::fromPosix((in / "afn.kvt").string());
    e.SZKVT4 = "afn.kvt";
    e.SZBUFF1 = "Решение " + std::string(16000, 'x');
    e.SZORIGINBUFF1 = "signed bytes";
    e.LORIGINBUFF1LEN = 12;
    lists.qKVT.add(e);
    ExdIntake run = intake();
    modules::tax::RunOver_365p_First(run, lists.qKVT[1]);
    const int32_t id = lists.qKVT[1].ID_SENT;
    ASSERT_GT(id, 0);
    EXPECT_EQ(record(id).OKUD, "__01");
    std::string text, file;
    exd->journal().mGetKVTFileFromDB(id, 6, 0, nullptr, text, file);
    EXPECT_EQ(text.size(), e.SZBUFF1.size()) << "the journal keeps the whole text";
    const sfs::path a = dir / "fns" / "2024" / "01" / "05" / "AFN_1234";
    const std::string copy = readText(a / "ROO_1.xml.txt");
    EXPECT_EQ(copy.size(), 15999u);
    EXPECT_EQ(copy.substr(0, 7), cp1251ToCp866("Решение"));
    EXPECT_NE(logText().find("длиннее 15999"), std::string::npos);
    EXPECT_EQ(readText(a / "Signed" / "ROO_1.xml.txt"), "signed bytes");
    EXPECT_TRUE(sfs::exists(a / "afn.kvt"));
    const sfs::path pb1 = dir / "pb1" / "PB1_ROO_1.xml.txt";
    const std::string first = readText(pb1);
    EXPECT_EQ(first.substr(0, 12), "ROO_1.xml###");
    EXPECT_NE(first.find("10@@@\r\n"), std::string::npos);
    std::ofstream(pb1, std::ios::binary) << "kept";
    lists.qKVT[1].ID_SENT = 0;
    modules::tax::RunOver_365p_First(run, lists.qKVT[1]);
    EXPECT_EQ(readText(pb1), "kept");
}

// An account answer of the social insurance fund with only its second receipt: stored as
// kind 5, written for the core system from memory up to its end marker, and the receipt
// zipped once however often it is met in one run.
TEST_F(IntakeTest, FssAnswerWithOnlySecondReceipt) {
    if (!haveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    const int32_t accForm = addForm(6, "311", "311", {}, "Счета");
    const int32_t id = sent("SFC01", "20240105", accForm);
    exd->moduleSettings.set(tax_accounts_keys::szCopyFNSTo,
                            fs::fromPosix((dir / "abs").string()) + "\\");
    exd->SZSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    sfs::create_directories(dir / "orig");
    std::ofstream(in / "k5.kvt") << "receipt";
    QKVT e;
    e.ID_SENT = id;
    e.ID_LIST = accForm;
    e.LTYPE = 6;
    e.LSUBTYPE = 3;
    e.FOK2 = 1;
    e.FEXISTKVT2 = 1;
    e.SZDTMO = "20240105";
    e.SZFILE2 = "SFC01.txt";
    e.SZBUFF2 = "Ответ ФСС\r\n===\r\nхвост";
    e.SZFN3 = fs::fromPosix((dir / "orig").string()) + "\\SBC01.txt";
    e.SZKVT5 = "k5.kvt";
    e.SZKVT5_FULL = fs::fromPosix((in / "k5.kvt").string());
    e.SZFNTR = "TR01";
    ExdIntake run = intake();
    modules::tax_accounts::SaveKVT_AccountsBody(run, e, 3);
    modules::tax_accounts::SaveKVT_AccountsBody(run, e, 3);
    std::string text, file;
    EXPECT_EQ(exd->journal().mGetKVTFileFromDB(id, 5, 0, nullptr, text, file) > 0 || !text.empty(),
              true);
    EXPECT_EQ(text, e.SZBUFF2.str());
    EXPECT_EQ(readText(dir / "abs" / "SFC01.txt"), cp1251ToCp866("Ответ ФСС\r\n==="));
    EXPECT_EQ(readText(dir / "orig" / "SFC01.txt"), cp1251ToCp866("Ответ ФСС\r\n==="));
    EXPECT_EQ(run.qTransfer.records(), 1u);
    RunResult z = run_unzip(dir / "kvtarh" / "KVT_FCC_2401.zip");
    std::size_t n = 0;
    for (std::size_t at = z.out.find("TR01/k5.kvt"); at != std::string::npos;
         at = z.out.find("TR01/k5.kvt", at + 1))
        ++n;
    EXPECT_EQ(n, 1u) << z.out;
}

// The main window's timer: a receipt pair dropped into the incoming folder is found on the next
// tick and, with automatic recognition on, filed at once.
TEST_F(IntakeTest, TimerTickRecognisesAndFilesDroppedReceipts) {
    exd->SZTRANSPORTTYPE = "2";
    exd->SZPSD_RECEIVE = fs::fromPosix(in.string());
    exd->SZBASEDIR = keys("0001ABCDEF");
    exd->SZCRYPATH = keys("0001ABCDEF");
    exd->SZVERBACODE = "0001ABCDEF";
    exd->SZBANKBIC = "044525000";
    ZN_EXDSent rec;
    rec.ID_List = formId;
    rec.OKUD = "0409101";
    rec.RNKO = "1234";
    rec.DTMO = "20240101";
    rec.DTMF = "20240102103000";
    const int32_t id = exd->journal().mAdd_EXDSent_Rec(rec);
    ASSERT_GT(id, 0);
    ExdMainLocals locals(*exd);
    locals.kvt.printFlag = 0;
    ASSERT_EQ(locals.tickWork(locals.kvt, clockNow(), 0, 0, 0), 0);
    EXPECT_TRUE(locals.kvt.qAr.empty());
    for (auto [name, tied, result] : {std::tuple{"r1.txt", "ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"},
                                      {"r2.txt", "ИЭД2", "0 принят"}}) {
        writeFile(in / name,
                  cp1251ToCp866(std::string("OKUD: 0409101\r\nRNKO: 1234\r\nDTMO: "
                                            "20240101\r\nDTMF: 202401021030\r\nTIED: ") +
                                tied + "\r\nRESULTAT: " + result + "\r\nНомер ОЭС: 12/34\r\n"));
        ASSERT_EQ(
            tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01", (in / name).string()})
                .exitCode,
            0);
    }
    locals.tickWork(locals.kvt, clockNow(), 0, 0, 0);
    ASSERT_EQ(locals.kvt.qKVT.records(), 1u);
    EXPECT_EQ(locals.kvt.qKVT[1].LSTATUS, 1);
    EXPECT_EQ(record(id).lStatus, 0) << "found, not yet filed";
    EXPECT_EQ(locals.tickWork(locals.kvt, clockNow(), 1, 0, 0), 1);
    EXPECT_EQ(record(id).lStatus, 2);
    EXPECT_TRUE(sfs::exists(arh / "2024" / "r2.txt"));
    exd->mFree_qKVT(locals.kvt.qKVT);
    exd->mFree_qAr_Main(locals.kvt.qAr);
}

TEST_F(IntakeTest, RunLogShowsOneFormOrAll) {
    exd->SZLOGPATH = fs::fromPosix((dir / "runlog").string());
    sfs::create_directories(dir / "runlog");
    const int32_t day = dateFromYmd(2026, 12, 1);
    std::ofstream(dir / "runlog" / "20261201.txt", std::ios::binary)
        << "before\r\n=          7 01.12.2026 Отчет\r\nstep 7\r\n=         12 01.12.2026 "
           "Другой\r\nstep 12\r\n=          7 01.12.2026 Снова\r\nstep 7b\r\n";
    Queue<tqRunLogLine> q;
    RunLog::load(*exd, day, 7, 0, q);
    ASSERT_EQ(q.records(), 4u);
    EXPECT_EQ(q[1].LSTYLE, 1);
    EXPECT_EQ(q[1].STR.str(), std::string(23, ' ') + "Дата отчета: 01.12.2026 Отчет");
    EXPECT_EQ(q[4].STR, "step 7b");
    RunLog::load(*exd, day, 0, 0, q);
    EXPECT_EQ(q.records(), 7u);
    RunLog::load(*exd, day, 7, 1, q);
    EXPECT_EQ(q.records(), 7u);
    std::string shown = RunLog::load(*exd, day + 1, 7, 0, q);
    EXPECT_EQ(q.records(), 0u);
    EXPECT_NE(shown.find("20261202.txt"), std::string::npos);
}

// The whole intake through the test-support tool on a PSD folder: a receipt pair signed with
// the regulator's key files its sent record (status 2, the files in the year's archive folder
// and in the month's zip); an unsigned receipt changes nothing and stays where it came; a
// second pass with nothing new reads nothing.
TEST_F(IntakeTest, ToolFilesSignedPairAndLeavesUnsignedReceipt) {
    if (!haveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    const std::string ini = (dir / "TQ_EXD.ini").string();
    for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
             {"szTransportType", "2"},
             {"szPSD_Receive", fs::fromPosix(in.string())},
             {"szCryPath", keys("0001ABCDEF")},
             {"szAstraArc", fs::fromPosix(arh.string()) + "\\~y4~\\"},
             {"fSkipZIPKVT", "0"}})
        exd->mPutIniValue(k, v);
    auto sentRec = [&](std::string_view okud) {
        ZN_EXDSent s;
        s.ID_List = formId;
        s.OKUD = okud;
        s.RNKO = "1234";
        s.DTMO = "20240101";
        s.DTMF = "20240102103000";
        int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
        EXPECT_GT(id, 0);
        return id;
    };
    const int32_t pair = sentRec("0409101"), lone = sentRec("0409102");
    auto receiptFile = [&](const std::string& name, std::string_view okud, std::string_view tied,
                           std::string_view result, bool sign) {
        std::string t =
            std::string("OKUD: ") + std::string(okud) +
            "\r\nRNKO: 1234\r\nDTMO: 20240101\r\nDTMF: 202401021030\r\nTIED: " + std::string(tied) +
            "\r\nRESULTAT: " + std::string(result) + "\r\nНомер ОЭС: 12/34\r\n";
        writeFile(in / name, cp1251ToCp866(t));
        if (sign) {
            ASSERT_EQ(tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01",
                              (in / name).string()})
                          .exitCode,
                      0);
        }
    };
    receiptFile("r1.txt", "0409101", "ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА", true);
    receiptFile("r2.txt", "0409101", "ИЭД2", "0 принят", true);
    receiptFile("u1.txt", "0409102", "ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА", false);
    // A pair signed with the bank's own signing key: verifiable, but not the regulator's word.
    const int32_t own = sentRec("0409103");
    receiptFile("o1.txt", "0409103", "ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА", false);
    receiptFile("o2.txt", "0409103", "ИЭД2", "0 принят", false);
    for (const char* f : {"o1.txt", "o2.txt"})
        ASSERT_EQ(tqtool({"verba-sign", (dir / "base").string(), "0001ABCDEF01", (in / f).string()})
                      .exitCode,
                  0);
    exd->journal().mCloseFiles();

    RunResult r = tqtool({"intake", "--ini", ini, "--run-over"});
    ASSERT_EQ(r.exitCode, 0) << r.err << cp1251ToUtf8(r.out);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDSent s = record(pair);
    EXPECT_EQ(s.lStatus, 2) << cp1251ToUtf8(r.out);
    EXPECT_EQ(s.szKVT1_FN, "r1.txt");
    EXPECT_EQ(s.szKVT2_FN, "r2.txt");
    EXPECT_EQ(record(lone).lStatus, 0);
    EXPECT_TRUE(record(lone).DTMR.empty());
    EXPECT_EQ(record(own).lStatus, 0);
    EXPECT_TRUE(record(own).DTMR.empty());
    EXPECT_TRUE(record(own).szKVT1_FN.empty());
    EXPECT_TRUE(sfs::exists(in / "o1.txt"));
    EXPECT_TRUE(sfs::exists(in / "o2.txt"));
    EXPECT_NE(r.out.find("Подпись не принята"), std::string::npos) << cp1251ToUtf8(r.out);
    EXPECT_TRUE(sfs::exists(arh / "2024" / "r1.txt"));
    EXPECT_TRUE(sfs::exists(arh / "2024" / "r2.txt"));
    EXPECT_FALSE(sfs::exists(in / "r1.txt"));
    EXPECT_TRUE(sfs::exists(in / "u1.txt"));
    RunResult z = run({"unzip", "-l", (arh / "2024" / "KVT_2401.zip").string()});
    ASSERT_EQ(z.exitCode, 0) << z.err;
    EXPECT_NE(z.out.find("0409101/20240101/r1.txt"), std::string::npos) << z.out;
    EXPECT_NE(z.out.find("0409101/20240101/r2.txt"), std::string::npos) << z.out;
    EXPECT_EQ(z.out.find("u1.txt"), std::string::npos);

    // Nothing new: the next pass reads nothing.
    sfs::remove(in / "u1.txt");
    sfs::remove(in / "o1.txt");
    sfs::remove(in / "o2.txt");
    exd->journal().mCloseFiles();
    r = tqtool({"intake", "--ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find(" item "), std::string::npos) << cp1251ToUtf8(r.out);
    EXPECT_NE(r.out.find("Rescan: Изменений не найдено..."), std::string::npos)
        << cp1251ToUtf8(r.out);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
}

// The tool's pass is the exchange main window's: an archive receipt is read by the program's
// own ARJ reader (here a transport archive it does not recognise, which it logs), never handed
// to the retired outside reader.
TEST_F(IntakeTest, ToolReadsArchiveReceiptsWithTheProgramsOwnReader) {
    if (!haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    const std::string ini = (dir / "TQ_EXD.ini").string();
    exd->mPutIniValue("szTransportType", "2");
    exd->mPutIniValue("szPSD_Receive", fs::fromPosix(in.string()));
    const sfs::path work = dir / "arj_work";
    sfs::create_directories(work);
    writeFile(work / "Z1.txt", "x");
    RunResult a =
        run({"arj", "a", "-e", "-y", (work / "trns.arj").string(), (work / "Z1.txt").string()});
    ASSERT_EQ(a.exitCode, 0) << a.out;
    sfs::copy_file(work / "trns.arj", in / "trns.arj");
    exd->journal().mCloseFiles();

    RunResult r = tqtool({"intake", "--ini", ini});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Scan_ARJ_New"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("mScanKVT_ARJ_TRNS нераспознал архив Z1.TXT"), std::string::npos)
        << cp1251ToUtf8(r.out) << r.err;
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);

    // A settings file that is not there is refused, not run on defaults.
    r = tqtool({"intake", "--ini", (dir / "none.ini").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("none.ini"), std::string::npos) << r.err;
}

// The record of a report's moves: what a killed run left is finished (moved, or the source
// removed where the target holds the same file); a target holding another file is left to the
// operator; moves that cannot be made now stay written down.
TEST_F(IntakeTest, RecordedMovesAreFinishedByTheNextPass) {
    sfs::create_directories(arh);
    auto p = [](const sfs::path& x) { return fs::fromPosix(x.string()); };
    writeFile(in / "a.kvt", "a");
    writeFile(in / "b.kvt", "b");
    writeFile(arh / "b.kvt", "b");
    writeFile(in / "c.kvt", "c");
    writeFile(arh / "c.kvt", "other");
    ExdReceiptMoves moves(*exd);
    ASSERT_TRUE(moves.begin({{p(in / "a.kvt"), p(arh / "a.kvt")},
                             {p(in / "b.kvt"), p(arh / "b.kvt")},
                             {p(in / "c.kvt"), p(arh / "c.kvt")},
                             {p(in / "gone.kvt"), p(arh / "gone.kvt")},
                             {p(in / "d.kvt"), p(arh / "no" / "d.kvt")}}));
    writeFile(in / "d.kvt", "d");
    writeFile(arh / "no", "a file where the folder would be");
    EXPECT_EQ(ExdReceiptMoves(*exd).finishPending(), 2);
    EXPECT_EQ(readFile(arh / "a.kvt"), "a");
    EXPECT_FALSE(sfs::exists(in / "a.kvt"));
    EXPECT_FALSE(sfs::exists(in / "b.kvt"));
    EXPECT_EQ(readFile(in / "c.kvt"), "c");
    EXPECT_EQ(readFile(arh / "c.kvt"), "other");
    EXPECT_NE(logText().find("файл уже существует"), std::string::npos) << logText();
    // The move that failed is tried again, and then crossed out.
    EXPECT_TRUE(sfs::exists(journalDir() / "TQ_EXD.moves"));
    sfs::remove(arh / "no");
    ExdReceiptMoves again(*exd);
    EXPECT_EQ(again.finishPending(), 1);
    EXPECT_EQ(readFile(arh / "no" / "d.kvt"), "d");
    EXPECT_FALSE(sfs::exists(journalDir() / "TQ_EXD.moves"));
}

// With the program's modules registered and none of their handlers, the intake takes every
// regulator's items and receipts in its fixed order and names each missing handler by the name
// the log has always given it: the items moved one at a time in the list's order, then the
// mover's passes, then the parses of the receipts the save pass left to them.
// The tax service's answer on an account message, alone: its first receipt is the territorial
// office's receipt on the group file the message went in (the group's first report that has
// one), read as the office's XML archive receipt; the account comes from the original message.
TEST_F(IntakeTest, TaxAccountAnswerTakesItsFirstReceiptFromTheGroupFile) {
    assembleModules(*exd);
    const int32_t accForm = addForm(6, "ACC", "311", {}, "Счета");
    const std::string answer = "SBF014525000_770120241218_0001.txt";
    std::string okud, rnko, dtmo;
    ExdIntakeHandler* h = exd->modules().intakeHandler(6);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->mIntakeParseName(6, answer, 1, okud, rnko, dtmo), 0);
    auto add = [&](std::string_view dtmr) {
        ZN_EXDSent s;
        s.ID_List = accForm;
        s.OKUD = okud;
        s.RNKO = rnko;
        s.DTMO = dtmo;
        s.DTMR = dtmr;
        s.DTMF = "20241218101010";
        return exd->journal().mAdd_EXDSent_Rec(s);
    };
    const int32_t other = add("20241218120000"), id = add("");
    ASSERT_GT(id, 0);
    const int32_t gf = exd->journal().mAdd_EXDGF_Short("AN0001.ARJ", 0, 6);
    ASSERT_GT(gf, 0);
    exd->journal().mUpdate_EXDSent_ID_GF(other, gf);
    exd->journal().mUpdate_EXDSent_ID_GF(id, gf);
    exd->journal().mSaveKVTFileInDB_Short(
        other, 1, "<UV><ARH>AN0001.ARJ</ARH><REZ_ARCH>принят</REZ_ARCH></UV>", "UV0001.xml");
    exd->journal().mSaveKVTFileInDB_Short(
        id, 3, "НомСч:40702810000000000001\r\nНаимНП:ООО Ромашка\r\n", "SBC0001.txt");

    QAR& a = received("answer.arj", "x", 0, "2", 1, okud, dtmo, 6);
    a.LSUBTYPE = 1;
    tqFnsRow row;
    row.STR = answer;
    row.SZFN = answer;
    row.FLAG = 1;
    row.SZORIGINMESS = "SBC014525000_770120241218_0001.txt";
    makeRows<tqFnsRow>(a.PQFNS).add(row);
    ASSERT_EQ(intake().mMove_qAr_qKVT_Main(), 0);
    ASSERT_EQ(lists.qKVT.records(), 1u);
    const QKVT& e = lists.qKVT[1];
    EXPECT_EQ(e.ID_SENT, id);
    EXPECT_EQ(e.FOK2, 1);
    EXPECT_EQ(e.SZBUFF1.str(), "<UV><ARH>AN0001.ARJ</ARH><REZ_ARCH>принят</REZ_ARCH></UV>");
    EXPECT_EQ(e.SZKVT4.str(), "UV0001.xml");
    EXPECT_EQ(e.FBUFF1_XML, 1);
    EXPECT_EQ(e.FOK1, 1);
    EXPECT_EQ(e.SZRESULTAT1.str(), "принят");
    EXPECT_EQ(e.LSTYLE05, 1);
    EXPECT_EQ(e.SZDTMR.str(), "20241218120000");
    EXPECT_EQ(e.SZFNTR.str(), "AN0001");
    EXPECT_EQ(e.SZFILE1.str(), "SBC014525000_770120241218_0001.txt");
    EXPECT_EQ(e.SZACC.str(), "40702810000000000001");
    EXPECT_EQ(e.SZACCNAME.str(), "ООО Ромашка");
}

// A tax-service entry whose two outcomes no status foresees is left as it was, and the operator
// is told in Russian which pair it was.
TEST_F(IntakeTest, TaxReceiptProblemsAreShownInRussian) {
    QKVT e;
    e.FOK1 = -1;
    e.FOK2 = 1;
    e.SZSTATUS = "было";
    ExdIntake run = intake();
    modules::tax::Fill_Color_qKVT_365P(run, e);
    EXPECT_EQ(e.SZSTATUS.str(), "было");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Состояние квитанций не определено");
    EXPECT_NE(ui.boxes()[0].text.find("Подробности: Fill_Color_qKVT_365P|-1|1"),
              std::string::npos);

    // The tax service's notice without the office's receipt, on a report sent in no group
    // file: the operator is told under a caption that says what was not found.
    ui.clear();
    QKVT n;
    n.ID_SENT = sent("0409101", "20261201");
    n.LTYPE = 15;
    n.LSUBTYPE = 2;
    n.FEXISTKVT2 = 1;
    lists.qKVT.add(n);
    modules::tax::mFind_365P_TU_KVT(run);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Квитанции группового файла не найдены");
    EXPECT_NE(ui.boxes()[0].text.find("Не найден ID_GF  mGet_ID_GF_by_ID_Sent("), std::string::npos);
}

// Customs declaration receipts that reach a step not meant for them are shown, in Russian with
// the check named in the details, and nothing is saved for them.
TEST_F(IntakeTest, MisplacedCustomsDeclarationReceiptsAreShown) {
    assembleModules(*exd);
    const int32_t gtd = addForm(17, "GTD", "406", {}, "ФТС прием ГТД");
    QKVT e;
    e.ID_LIST = gtd;
    e.LTYPE = 17;
    e.SZDTMO = "20261201";
    struct Case {
        int32_t subType, fok2;
        const char* caption;
        const char* details;
    } cases[] = {
        {1, 1, "Квитанция не сохранена",
         "Тип KVT =  \"FTS_GTD\" с подтипом 1 не должен быть здесь - сообщите "
         "разработчику.||Подробности: SaveKVT"},
        {2, 0, "Квитанция не разобрана",
         "Подробности: Неожидаемо eRepSubType_FTS_GTD_UVKESDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        ui.clear();
        exd->mFree_qKVT(lists.qKVT);
        e.LSUBTYPE = c.subType;
        e.FOK1 = 1;
        e.FOK2 = c.fok2;
        lists.qKVT.add(e);
        ExdIntake run = intake();
        run.fPrint = 0;
        run.mSaveKVT_Run();
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, c.caption);
        EXPECT_NE(ui.boxes()[0].text.find(c.details), std::string::npos) << ui.transcript();
    }
}

// A receipt save that cannot finish tells the operator in Russian what failed, the check's
// own words after "Подробности:".
TEST_F(IntakeTest, FailedReceiptSavesAreShownInRussian) {
    const int32_t id = sent("0409101", "20261201");
    // A receipt whose archive place is taken by a folder is not moved.
    exd->FSKIPZIPKVT = 1;
    exd->SZSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    sfs::create_directories(dir / "kvtarh" / "r1.kvt" / "inside");
    std::ofstream(in / "r1.kvt") << "1";
    QKVT m;
    m.ID_SENT = id;
    m.LTYPE = 1;
    m.SZDTMO = "20261201";
    m.SZFILE1 = "r1.kvt";
    m.SZFN1 = fs::fromPosix((in / "r1.kvt").string());
    m.SZBUFF1 = "1";
    intake().SaveKVT_Main(m);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Квитанция не перемещена");
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: (Main 1) Ошибка перемещения файл "),
              std::string::npos);
    EXPECT_TRUE(sfs::exists(in / "r1.kvt"));

    // A nested reserve-requirement receipt without what it is saved from.
    QAR bare;
    bare.NAME = "bare";
    lists.qAr.add(bare);
    struct Case {
        int32_t idQar, idSent;
        const char* details;
    } cases[] = {{0, 0, "Ссылки на qAR нет"},
                 {9, 0, "Error get(qAR, qKVT.ID_qAR)"},
                 {int32_t(lists.qAr.records()), 0,
                  "SaveKVT_FOR_ARJInternal Указатель не задан pqFOR_List"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        ui.clear();
        QKVT f;
        f.LTYPE = 10;
        f.LSUBTYPE = 1;
        f.ID_QAR = c.idQar;
        f.ID_SENT = c.idSent;
        intake().SaveKVT_FOR_ARJInternal(f);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, "Квитанция ФОР не сохранена");
        EXPECT_NE(ui.boxes()[0].text.find(std::string("||Подробности: ") + c.details),
                  std::string::npos)
            << ui.transcript();
    }
}

// The territorial office's notice on a customs archive is filed once: a second save of the same
// notice keeps the files written before and says nothing of them; a notice whose text was not
// loaded is shown in Russian.
TEST_F(IntakeTest, CustomsNoticeIsFiledOnceAndItsCopiesAreKept) {
    assembleModules(*exd);
    exd->moduleSettings.set(customs_keys::szFTS_406FZ_SavePath,
                            fs::fromPosix((dir / "gtd").string()));
    exd->GFTSEXT[5].FUSE5 = 1;
    exd->GFTSEXT[5].SZPATH5 = fs::fromPosix((dir / "ext5").string());
    const std::string text = "Уведомление ТУ";
    QAR a;
    a.NAME = "uv1.kvt";
    a.SZGTD_ESDT = "UVKESDT_123456789020261201_01";
    a.ARJPTR = exd->PCIO->mHeapAlloc(text.size() + 1);
    std::memcpy(a.ARJPTR, text.data(), text.size());
    a.ARJSIZE = int32_t(text.size());
    lists.qAr.add(a);
    QKVT e;
    e.LTYPE = 17;
    e.LSUBTYPE = 2;
    e.ID_QAR = int32_t(lists.qAr.records());
    const sfs::path copy = dir / "ext5" / "UVKESDT_123456789020261201_01.txt";
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        lists.qAr[lists.qAr.records()].FDONE = 0;
        exd->clearLog();
        ExdIntake run = intake();
        modules::customs::SaveKVT_FTS_GTD_UV(run, e);
        EXPECT_EQ(readText(copy), text);
        EXPECT_EQ(logText().find("НЕ записано"), std::string::npos) << logText();
        EXPECT_EQ(logText().find("gFTSExt5 доп сохранение уведомления ТУ") != std::string::npos,
                  pass == 1)
            << logText();
    }
    EXPECT_TRUE(sfs::exists(dir / "gtd" / "2026" / "12" / "01" /
                            "KESDT_123456789020261201_01" /
                            "UVKESDT_123456789020261201_01.txt"));

    exd->PCIO->mHeapFree(lists.qAr[lists.qAr.records()].ARJPTR);
    lists.qAr[lists.qAr.records()].ARJPTR = nullptr;
    lists.qAr[lists.qAr.records()].FDONE = 0;
    ui.clear();
    ExdIntake run = intake();
    modules::customs::SaveKVT_FTS_GTD_UV(run, e);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Уведомление ТУ не сохранено");
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: Указатель на тескт не задан"),
              std::string::npos);
}

TEST_F(IntakeTest, AssembledIntakeKeepsItsOrderAndLogLines) {
    assembleModules(*exd);
    const int32_t s = sent("0409101", "20261201");
    for (int32_t type : {6, 13, 15, 16, 17, 20, 21, 23, 24, 25, 26, 27, 28, 29, 31})
        received("T" + std::to_string(type) + ".txt", "x", s, "1", 1, "0409101", "20261201", type);
    ExdIntake run = intake();
    auto missing = [&] {
        std::vector<std::string> lines;
        for (const tqLog& l : exd->logLines())
            if (l.SZSTR.view().find("не подключен") != std::string_view::npos)
                lines.push_back(l.SZSTR.str());
        exd->clearLog();
        return lines;
    };
    exd->clearLog();
    ASSERT_EQ(run.mMove_qAr_qKVT_Main(), 0);
    EXPECT_EQ(missing(), std::vector<std::string>{});

    // The run over: the receipts of the types left to a parse are parsed in its order; a
    // tax-service message (not a receipt) goes to its parse too, and 443-P receipts to neither.
    exd->mFree_qKVT(lists.qKVT);
    for (int32_t type : {31, 16, 24, 15, 29, 27, 25, 26, 21, 23}) {
        QKVT k;
        k.ID_SENT = s;
        k.LTYPE = type;
        k.LTYPEREC = type == 15 ? 1 : 0;
        k.SZDESCR = "DIVBK";
        lists.qKVT.add(k);
    }
    run.fPrint = 0;
    ASSERT_EQ(run.mSaveKVT_Run(), 0);
    EXPECT_EQ(missing(), std::vector<std::string>{});
}

} // namespace
} // namespace tq::test
