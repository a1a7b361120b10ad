// The load checks by form type: the keys a report yields, and the print step's pages.
#include "engine_fixture.h"
#include "exchange/core/exd_journal.h"
#include "regulators/modules.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;

struct Checks : test::EngineFixture {
    // The program's modules: the run pauses at the request list step (kind 37) of the tax
    // module.
    void SetUp() override {
        EngineFixture::SetUp();
        assembleModules(*exd);
    }
    // Loads the file through a form of the type; the run then waits (its lists still there).
    std::unique_ptr<cExdFormRun> load(int32_t lType, const std::string& content, int32_t date) {
        test::writeFile(dir / "report.txt", content);
        int32_t id =
            addForm(lType, "X", "31",
                    {step(1, fs::fromPosix((dir / "report.txt").string()), "r"), step(37, "")});
        auto run = std::make_unique<cExdFormRun>(*exd, id, date);
        EXPECT_TRUE(run->mOpen());
        run->mRunSteps();
        return run;
    }
};

TEST_F(Checks, ReportKeysByFormType) {
    std::string dtm(40, ' ');
    dtm.replace(0, 4, "DTM+");
    dtm.replace(6, 2, "15");
    dtm.replace(9, 2, "01");
    dtm.replace(12, 4, "2013");
    dtm.replace(19, 2, "10");
    dtm.replace(22, 2, "20");
    dtm.replace(25, 2, "30");
    dtm.replace(32, 4, "1212");
    const std::string r308 =
        "UNB+НАРУШЕНИЯ+1\r\nBGM\r\n" + dtm + "\r\nNAD+XX1234   +Банк\r\nX\r\nUNH+777\r\n";
    const std::string f665 = "<?xml version=\"1.0\"?>\r\n<THEADER a=\"1\">\r\n"
                             "<REPTYPE>0409665_2</REPTYPE>\r\n<REGNUM>1234</REGNUM>\r\n"
                             "<MONTH>декабрь</MONTH>\r\n<YEAR>2012</YEAR>\r\n"
                             "<DATE>15.01.2013</DATE>\r\n</THEADER>\r\n";
    struct Case {
        int32_t lType;
        std::string content;
        const char *okud, *rnko, *dtmo, *dtmf;
        int32_t sum; // 0: not checked
    };
    const Case cases[] = {
        {5, r308, "308P", "1234", "20130101", "20130115102030", 777},
        {16, r308, "308P", "1234", "20130101", "20130115102030", 777},
        {9, f665, "F665", "1234", "20130101", "20130115000000", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lType);
        auto run = load(k.lType, k.content, dateFromYmd(2013, 1, 1));
        EXPECT_FALSE(run->failed()) << shown(run->trace);
        EXPECT_EQ(run->OKUD, k.okud);
        EXPECT_EQ(run->RNKO, k.rnko);
        EXPECT_EQ(run->DTMO, k.dtmo);
        EXPECT_EQ(run->DTMF, k.dtmf);
        if (k.sum) {
            EXPECT_EQ(run->ctrlSum, k.sum);
        }
        EXPECT_EQ(run->OK, 1);
    }

    // A 308-P file with a wrong third line fails the load; a type 2 transfer file never
    // yields keys and is loaded all the same.
    std::string bad = r308;
    bad.replace(bad.find("DTM+"), 4, "XXX+");
    auto run = load(5, bad, dateFromYmd(2013, 1, 1));
    EXPECT_TRUE(run->failed());
    EXPECT_NE(traceText(run->trace).find("Неверная 3-я строка: "), std::string::npos);
    run = load(
        2, "BEGIN_REPORT 1\r\nBEGIN_FORM EXD_1\r\n\"OKUD\",\"1\"\r\nEND_FORM\r\nEND_REPORT 5\r\n",
        dateFromYmd(2013, 1, 1));
    EXPECT_FALSE(run->failed()) << shown(run->trace);
    EXPECT_NE(traceText(run->trace).find("Поле OKUD не найдено. "), std::string::npos);

    // The same F665 report once confirmed is refused; one changed byte gives another sum.
    run = load(9, f665, dateFromYmd(2013, 1, 1));
    ZN_EXDSent s = run->QZN_EXDSENT;
    s.lStatus = 2;
    ASSERT_GT(exd->journal().mAdd_EXDSent_Rec(s), 0);
    ui.on("Внимание!", "уже был успешно отправлен", BtnOk, 1);
    run = load(9, f665, dateFromYmd(2013, 1, 1));
    EXPECT_TRUE(run->failed());
    std::string changed = f665;
    changed[2] = 'X';
    run = load(9, changed, dateFromYmd(2013, 1, 1));
    EXPECT_FALSE(run->failed()) << shown(run->trace);
}

TEST_F(Checks, KlikoArchiveListsItsElectronicCopyAndDocuments) {
    sfs::create_directories(dir / "Documents");
    test::writeFile(dir / "Documents" / "report.txt", "копия");
    test::writeFile(dir / "Documents" / "a.pdf", "12345");
    test::writeFile(dir / "Documents" / "b.pdf", "123");
    test::writeFile(dir / "Documents" / cp1251ToUtf8("Заголовок.xml"),
                    "<Заголовок><Сведения Код=\"ОЭС\" РегНомер=\"1234\" "
                    "ОтчетнаяДата=\"2024-03-05\"/></Заголовок>");
    const std::string report = "BEGIN_REPORT 1\r\nBEGIN_FORM EXD_1\r\n\"OKUD\",\"0409999\"\r\n"
                               "\"RNKO\",\"1234\"\r\n\"DTMO\",\"20240301\"\r\n"
                               "\"DTMF\",\"20240305000000\"\r\nEND_FORM\r\n"
                               "BEGIN_FORM KGK_OP\r\n"
                               "\"1\",\"a.pdf\",\"PDF\",\"5\",\"первый\"\r\n"
                               "\"2\",\"b.pdf\",\"PDF\",\"9\",\"второй\"\r\n"
                               "\"3\",\"..\\report.txt\",\"PDF\",\"5\",\"чужой\"\r\n"
                               "END_FORM\r\nEND_REPORT 7\r\n";
    auto run = load(11, report, dateFromYmd(2024, 3, 5));
    EXPECT_FALSE(run->failed()) << shown(run->trace) << ui.transcript();
    EXPECT_EQ(run->OKUD, "0409999");
    const Queue<tqRunFile>& q = run->QLIST_ARJ;
    ASSERT_EQ(q.records(), 7u);
    EXPECT_EQ(q[2].LTYPE, 2);
    EXPECT_EQ(q[2].STYLE1, 1); // the copy bears the loaded file's name
    EXPECT_EQ(q[2].data, "копия");
    EXPECT_EQ(q[3].SZDESC, "ОЭС");
    EXPECT_EQ(q[5].data, "12345");
    EXPECT_EQ(q[5].STYLE1, 1);
    EXPECT_EQ(q[6].STYLE1, 2);
    EXPECT_EQ(q[6].SZDESC, "Размер не совпадает.");
    EXPECT_EQ(q[7].STYLE1, 3); // a name that leaves the folder is not followed
    EXPECT_TRUE(q[7].data.empty());
}

// A window that keeps what it was given to print.
struct PrintCatcher : FormRunWindows {
    void showTab(cExdFormRun&, std::string_view) override {}
    void setNext(cExdFormRun&, bool) override {}
    void setCloseText(cExdFormRun&, std::string_view) override {}
    void traced(cExdFormRun&) override {}
    bool print(cExdFormRun&, const report::Report& r, std::string_view p, int c, bool l) override {
        pages = r;
        printer = p;
        copies = c;
        landscape = l;
        return ok;
    }
    void close(cExdFormRun&) override {}
    report::Report pages;
    std::string printer;
    int copies = 0;
    bool landscape = false;
    bool ok = true;
};

TEST_F(Checks, PrintLaysOutLinesPerPage) {
    std::string text;
    for (int i = 1; i <= 81; ++i)
        text += "строка " + std::to_string(i) + "\r\n";
    test::writeFile(dir / "p.txt", text);
    std::string p3 = "lp-office";
    p3.resize(65, ' ');
    p3 += "2";
    std::string face = "Courier New";
    face.resize(31, ' ');
    p3 += face + "     8" + "1" + "  80" + "  40" + "0";
    int32_t id = addForm(0, "X", "32", {step(30, fs::fromPosix((dir / "p.txt").string()), "", p3)});
    PrintCatcher w;
    FormRunWindows* old = FormRunWindows::bind(&w);
    Queue<tqRunMsg> trace;
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0);
    FormRunWindows::bind(old);
    EXPECT_NE(traceText(trace).find("Печать на: lp-office"), std::string::npos) << shown(trace);
    ASSERT_EQ(w.pages.pages.size(), 2u);
    EXPECT_EQ(w.copies, 2);
    EXPECT_TRUE(w.landscape);
    EXPECT_EQ(w.pages.pages[0].items.size(), 80u);
    const auto& first = std::get<report::Text>(w.pages.pages[1].items.at(0));
    const auto& top = std::get<report::Text>(w.pages.pages[0].items.at(0));
    EXPECT_EQ(first.text, "строка 81");
    EXPECT_EQ(first.y, top.y); // line 81 at the top position of page 2
    EXPECT_EQ(first.font.face, "Courier New");
    EXPECT_EQ(w.pages.pages[0].width, 11693);

    // Without a printer in the step nothing is printed.
    int32_t none = addForm(0, "X", "33", {step(30, fs::fromPosix((dir / "p.txt").string()))});
    trace.free();
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, none, 0, &trace), 0);
    EXPECT_NE(traceText(trace).find("Принтер неопределен!"), std::string::npos);

    // A printer that cannot take the pages is named in a box, and the run goes on.
    w.ok = false;
    old = FormRunWindows::bind(&w);
    trace.free();
    ui.on("Ошибка печати", "Подробности: Error CreateDC on lp-office", BtnOk, 1);
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0);
    FormRunWindows::bind(old);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript() << shown(trace);
}

// The move step replaces a file already at the target and makes the target's folders (as the
// write step does); a source that is not there is said in a box, and the run goes on.
TEST_F(Checks, MoveReplacesTheTargetAndSaysAMissingSource) {
    test::writeFile(dir / "a.txt", "new");
    test::writeFile(dir / "out" / "a.txt", "old");
    const std::string from = fs::fromPosix((dir / "a.txt").string());
    const std::string to = fs::fromPosix((dir / "out" / "a.txt").string());
    test::writeFile(dir / "c.txt", "c");
    const std::string c = fs::fromPosix((dir / "c.txt").string());
    const std::string deep = fs::fromPosix((dir / "deep" / "er" / "c.txt").string());
    const std::string written = fs::fromPosix((dir / "w" / "x" / "c.txt").string());
    test::writeFile(dir / "old.txt", "old");
    const std::string old = fs::fromPosix((dir / "old.txt").string());
    int32_t id = addForm(0, "X", "34",
                         {step(7, from, to), step(7, from, to), step(7, c, deep),
                          step(1, deep, "m"), step(4, written, "m", "0"), step(18, deep, old),
                          step(18, deep, fs::fromPosix((dir / "cp" / "y" / "c.txt").string()))});
    ui.on("Файл не перемещен", "||Подробности: MoveFile.Rename|", BtnOk, 1);
    Queue<tqRunMsg> trace;
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0);
    EXPECT_EQ(test::readFile(dir / "out" / "a.txt"), "new");
    EXPECT_FALSE(sfs::exists(dir / "a.txt"));
    EXPECT_NE(traceText(trace).find("Файл перемещен в " + to), std::string::npos) << shown(trace);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    // The run went on past the failed move, and the last move made the target's folders.
    EXPECT_EQ(test::readFile(dir / "deep" / "er" / "c.txt"), "c");
    // The write step makes its target's folders the same way.
    EXPECT_EQ(test::readFile(dir / "w" / "x" / "c.txt"), "c") << shown(trace);
    // The copy step onto an existing file says the deletion first, then the copy; into a
    // folder chain that is not there it makes the chain.
    const std::string t = traceText(trace);
    const std::size_t removed = t.find("Выходный файл для копирования уделен: " + old);
    const std::size_t copied = t.find("Файла скопирован " + deep + " в " + old);
    EXPECT_NE(removed, std::string::npos) << shown(trace);
    EXPECT_LT(removed, copied) << shown(trace);
    EXPECT_EQ(test::readFile(dir / "old.txt"), "c");
    EXPECT_EQ(test::readFile(dir / "cp" / "y" / "c.txt"), "c") << shown(trace);
}

} // namespace
} // namespace tq
