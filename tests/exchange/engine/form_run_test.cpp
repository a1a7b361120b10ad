// Form runs end to end: the default steps on a report (loaded, checked, signed, encrypted,
// written to the outgoing folder and handed to the transport), the sent check, a Transfer
// archive with its header, the transport's arguments and the delete step's limits.
#include "engine_fixture.h"

#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "platform/codepage.h"
#include "support/powercut.h"

#include <chrono>
#include <thread>

namespace tq {
namespace {

using test::EngineFixture;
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

struct FormRun : EngineFixture {
    const int32_t date = dateFromYmd(2024, 3, 5);

    // The form of the Bank of Russia with the default steps, its transport step switched on
    // and waited for, and the day's report in place.
    int32_t defaultForm() {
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
        int32_t id = addForm(1, "K1X", "101", steps, "Форма 101");
        std::string path = exd->mExpandTokens(steps[1].szParam1.view(), id, 0, date);
        std::string posix = fs::toPosix(path);
        sfs::create_directories(sfs::path(posix).parent_path());
        test::writeFile(posix, kReport);
        return id;
    }
    std::vector<sfs::path> outgoing() const {
        std::vector<sfs::path> out;
        for (const auto& e : sfs::directory_iterator(dir / "out"))
            out.push_back(e.path());
        return out;
    }
};

TEST_F(FormRun, DefaultStepsSignEncryptWriteRecordAndHandOverToTheTransport) {
    int32_t id = defaultForm();
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0)
        << shown(trace) << ui.transcript();

    // The outgoing file: encrypted for the recipient, signed by the bank, the report inside.
    std::vector<sfs::path> out = outgoing();
    ASSERT_EQ(out.size(), 1u) << shown(trace);
    EXPECT_EQ(out[0].filename().string(), "CBR.101S5");
    std::string block = test::readFile(out[0]);
    EXPECT_EQ(block.find("строка отчета"), std::string::npos);
    ExdCrypto* c = exd->PCCRYPTO;
    std::string err;
    ASSERT_EQ(c->mInitKey_Crypt(keys("0002ABCDEF"), err, "0001ABCDEF", "0002ABCDEF"), 1) << err;
    ASSERT_EQ(c->mDecryptMem(block, err), 0) << err;
    c->mDeleteVirtualDisk();
    std::string signer;
    EXPECT_EQ(c->mVerifyMem(block, signer), 0);
    EXPECT_NE(signer.find("0001ABCDEF01"), std::string::npos) << signer;
    ASSERT_EQ(c->mDelSignMem(block), 0);
    EXPECT_EQ(block, kReport);
    // No drive letter is left mapped.
    EXPECT_EQ(exd->FVDCURR, 0);

    // The sent record holds the report's keys and control sum.
    int32_t sent =
        exd->journal().mFind_EXDSent("0409101", 12345, "20240305101010", "20240301", "1234");
    ASSERT_GT(sent, 0);
    // The run's list ends with the word that the report went out, after the steps' own lines.
    ASSERT_GT(trace.records(), 1u);
    EXPECT_EQ(trace[trace.records()].SZSTR.str(),
              "Отчет отправлен: запись об отправке ID = " + std::to_string(sent) +
                  " добавлена в \"Отправленные\"; дата регистрации будет указана по квитанции")
        << shown(trace);
    EXPECT_NE(traceText(trace).find("Завершение задания"), std::string::npos);
    ZN_EXDSent rec;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(rec, sent), 0);
    EXPECT_EQ(rec.ID_List, id);
    EXPECT_EQ(rec.lStatus, 0);
    EXPECT_EQ(rec.szSentBy, "Иванов");

    // The transport got its mailbox; the run log has the run's lines.
    EXPECT_EQ(argvLines(), std::vector<std::string>{"box"});
    std::string log = test::readFile(dir / "Log" / (journalDate(today()) + ".txt"));
    EXPECT_NE(log.find("Форма 101"), std::string::npos);
    EXPECT_NE(log.find("записан в файл"), std::string::npos);
    EXPECT_NE(log.find("Завершение задания"), std::string::npos);

    // A second run of the report once it was confirmed is refused at the load, before
    // anything is written or started.
    exd->journal().mUpdate_EXDSent_Str(sent, "20240306", 2, "", "", "", "", "", "");
    sfs::remove(out[0]);
    sfs::remove(dir / "bin" / "argv.txt");
    ui.on("Внимание!", "уже был успешно отправлен", BtnOk, 1);
    trace.free();
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 1);
    EXPECT_NE(traceText(trace).find("уже был успешно отправлен"), std::string::npos);
    EXPECT_TRUE(outgoing().empty());
    EXPECT_FALSE(sfs::exists(dir / "bin" / "argv.txt"));
}

// A run whose transport fails takes back the outgoing file and the sent record it wrote, so
// the journal does not say the report went out; a sent record that was there before the run
// stays.
TEST_F(FormRun, AFailingTransportTakesBackTheOutgoingFileAndItsSentRecord) {
    int32_t id = defaultForm();
    auto sentOfReport = [&] {
        return exd->journal().mFind_EXDSent("0409101", 12345, "20240305101010", "20240301", "1234");
    };
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "a record from before" : "the run's own record");
        int32_t earlier = 0;
        if (before) {
            ZN_EXDSent r;
            r.ID_List = id;
            r.OKUD = "0409101";
            r.RNKO = "1234";
            r.DTMO = "20240301";
            r.DTMF = "20240305101010";
            r.lCtrlSum = 12345;
            earlier = exd->journal().mAdd_EXDSent_Rec(r);
            ASSERT_GT(earlier, 0);
        }
        ui.on("Прогон формы остановлен", "с кодом 3", BtnOk, 1);
        Queue<tqRunMsg> trace;
        {
            const test::EnvVar exitCode("TQ_EXIT", "3");
            EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 1);
        }
        EXPECT_TRUE(outgoing().empty()) << shown(trace);
        const std::string t = traceText(trace);
        EXPECT_NE(t.find("Программа завершена, код 3"), std::string::npos);
        EXPECT_EQ(sentOfReport(), earlier) << shown(trace);
        Queue<ZN_EXDSent> all;
        exd->journal().mFill_qSent_OfForm(id, all);
        EXPECT_EQ(all.records(), before ? 1u : 0u);
        EXPECT_EQ(t.find("Запись об отправке удалена") != std::string::npos, !before);
    }
}

TEST_F(FormRun, ACarrierWithAnotherSigningKeyIsRefused) {
    int32_t id = defaultForm();
    exd->SZVERBASIGN = "0002ABCDEF01"; // the carrier in the bank's folder holds 0001ABCDEF01
    ui.on("Ключ подписи не тот, что задан", "loc:pszSign <> p_szSign|0002ABCDEF01|0001ABCDEF01",
          BtnOk, 1);
    ui.on("Прогон формы остановлен", "~self.mSetSign_Path", BtnOk, 1);
    Queue<tqRunMsg> trace;
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 1) << shown(trace);
    // The box keeps its method name and says in Russian which setting names the key.
    bool said = false;
    for (const test::Box& b : ui.boxes())
        said =
            said || (b.caption == "Прогон формы остановлен" &&
                     b.text.find("Ключ подписи \"0002ABCDEF01\" не найден") != std::string::npos &&
                     b.text.find("\"Подписывать ключом\"") != std::string::npos);
    EXPECT_TRUE(said) << ui.transcript();
    EXPECT_EQ(traceText(trace).find("Отчет отправлен"), std::string::npos);
    EXPECT_TRUE(outgoing().empty());
    EXPECT_EQ(exd->FVDCURR, 0);
    EXPECT_EQ(exd->journal().mFind_EXDSent("0409101", 12345, "20240305101010", "20240301", "1234"),
              0);
}

TEST_F(FormRun, AFileNameReachesTheTransportAsOneArgumentAndRunsNothing) {
    const std::string weird = "a\"b;touch pwned;'c $(touch pwned2).txt";
    sfs::create_directories(dir / "in");
    test::writeFile(dir / "in" / weird, "данные");
    const std::string in = fs::fromPosix((dir / "in").string());
    int32_t id =
        addForm(0, "X", "7",
                {step(1, in + "\\*.txt", "blk"),
                 step(5, fs::fromPosix(script.string()) + " ~FileName~ \"~NumForm~ x\"", "", "1"),
                 step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0) << shown(trace);
    EXPECT_EQ(argvLines(), (std::vector<std::string>{weird, "7 x"}));
    EXPECT_FALSE(sfs::exists(dir / "pwned"));
    EXPECT_FALSE(sfs::exists(dir / "bin" / "pwned"));
    EXPECT_FALSE(sfs::exists(dir / "in" / "pwned2"));
}

TEST_F(FormRun, ProgramsAndPathsMustBeWhatTheStepSays) {
    struct Case {
        const char* what;
        ZN_EXDStep s;
        const char* traced;
    };
    std::vector<Case> cases = {
        {"relative program", step(5, "transport.sh box", "", "1"),
         "Путь программы должен быть полным"},
        {"unknown token", step(5, fs::fromPosix(script.string()) + " ~NoSuchToken~", "", "1"),
         "Неизвестный параметр ~NOSUCHTOKEN~"},
        {"unknown token in a path", step(4, "~path~\\~Nope~\\x.txt", "blk", "0"),
         "Неизвестный параметр ~NOPE~"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(dir / "r.txt", "x");
        int32_t id =
            addForm(0, "X", "8", {step(1, fs::fromPosix((dir / "r.txt").string()), "blk"), k.s});
        ui.allowAll();
        Queue<tqRunMsg> trace;
        EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 1);
        EXPECT_NE(traceText(trace).find(k.traced), std::string::npos) << shown(trace);
        EXPECT_FALSE(sfs::exists(dir / "bin" / "argv.txt"));
    }
}

// The tool scripts of the program's own "tools" folder run by their relative name, as the
// default steps of the financial-monitoring type name them, from the start folder whatever the
// current folder is; a relative name that climbs out of that folder is still refused.
TEST_F(FormRun, AToolScriptRunsFromTheStartFoldersTools) {
    if (!sfs::exists("/usr/bin/arj"))
        GTEST_SKIP() << "the arj tool is not installed";
    exd->mPutIniValue("szArjProgram", "/usr/bin/arj");
    ASSERT_EQ(exd->mCheckTools(), 0) << ui.transcript();
    tqFormType t;
    t.ID = 5;
    t.SZDESC = "Финансовый мониторинг";
    t.SZSENDTO = "fz115";
    exd->PQTYPE->add(t);
    test::writeFile(dir / "tools" / "rep.txt", "сообщение");
    int32_t id = addForm(5, "KFM", "1",
                         {step(5, "tools\\~SendTo~.cmd rep.txt", "", "1"),
                          step(1, "tools\\~SendTo~.rep", "KFM"), step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0) << shown(trace)
                                                                 << ui.transcript();
    EXPECT_TRUE(sfs::exists(dir / "tools" / "fz115.rep"));
    EXPECT_FALSE(sfs::exists(dir / "tools" / "rep.txt"));
    auto l = test::run({"/usr/bin/arj", "l", (dir / "tools" / "fz115.rep").string()});
    EXPECT_NE(l.out.find("rep.txt"), std::string::npos) << l.out;

    for (const char* line : {"tools\\..\\bin\\transport.sh", "tools\\", "toolsx\\fz115.cmd"}) {
        SCOPED_TRACE(line);
        int32_t bad = addForm(5, "KFM", "2", {step(5, line, "", "1")});
        ui.allowAll();
        Queue<tqRunMsg> refused;
        EXPECT_EQ(FormRunner::mRunFormAuto(*exd, bad, 0, &refused), 1);
        EXPECT_NE(traceText(refused).find("Путь программы должен быть полным"), std::string::npos)
            << shown(refused);
        EXPECT_FALSE(sfs::exists(dir / "bin" / "argv.txt"));
    }
}

TEST_F(FormRun, DeleteStepRefusesEmptyRootAndOutsideFolders) {
    sfs::create_directories(dir / "work" / "sub");
    test::TempDir outside;
    test::writeFile(outside / "keep.txt", "x");
    auto fill = [&] {
        test::writeFile(dir / "work" / "a.txt", "1");
        test::writeFile(dir / "work" / "b.xml", "2");
        test::writeFile(dir / "work" / "c.dat", "3");
        test::writeFile(dir / "work" / "sub" / "d.txt", "4");
    };
    struct Case {
        const char* what;
        std::string folder;
        bool deletes;
    };
    std::vector<Case> cases = {
        {"empty expansion", "~NSEND~", false},
        {"blank", "   ", false},
        {"file-system root", "/", false},
        {"the data root itself", fs::fromPosix(dir.str()), false},
        {"outside the data root", fs::fromPosix(outside.str()), false},
        {"climbing out", fs::fromPosix((dir / "work").string()) + "\\..\\..", false},
        {"a folder of the data root", "~path~\\work", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fill();
        int32_t id = addForm(0, "X", "9", {step(17, k.folder, "*.txt|*.xml", "1")});
        Queue<tqRunMsg> trace;
        ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0);
        std::string t = traceText(trace);
        EXPECT_EQ(sfs::exists(dir / "work" / "a.txt"), !k.deletes) << cp1251ToUtf8(t);
        EXPECT_EQ(sfs::exists(dir / "work" / "sub" / "d.txt"), !k.deletes) << cp1251ToUtf8(t);
        EXPECT_TRUE(sfs::exists(dir / "work" / "c.dat"));
        EXPECT_TRUE(sfs::exists(outside / "keep.txt"));
        if (k.deletes)
            EXPECT_NE(t.find(" в дереве"), std::string::npos) << cp1251ToUtf8(t);
        else
            EXPECT_NE(t.find("Удаление файлов отклонено"), std::string::npos) << cp1251ToUtf8(t);
    }
}

TEST_F(FormRun, TransferArchiveCarriesAWellFormedHeaderAndTheFiles) {
    exd->SZBANKNAME = "АО \"Банк & Партнёры <1>\"";
    const std::string kind = "ОПК КО";
    // The default folder template: one folder per kind and report date.
    sfs::path folder = dir / cp1251ToUtf8(kind) / "20240305";
    sfs::create_directories(folder);
    test::writeFile(folder / "opk1.xml", "<a>1</a>");
    test::writeFile(folder / "opk2.txt", "второй файл");
    int32_t id = addForm(0, "T", "11",
                         {step(29, "", kind), step(28, "trn"),
                          step(4, "~path~\\out\\transfer.arj", "trn", "1"), step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, dateFromYmd(2024, 3, 5), &trace), 0)
        << shown(trace) << ui.transcript();

    // The header is windows-1251 XML that xmllint accepts, with the "&" as an entity.
    sfs::path header = folder / cp1251ToUtf8("Заголовок.xml");
    std::string text = test::readFile(header);
    EXPECT_NE(text.find("&amp;"), std::string::npos);
    EXPECT_NE(text.find("Код=\"ОПК КО\""), std::string::npos) << cp1251ToUtf8(text);
    auto x = test::run({"/usr/bin/xmllint", "--noout", header.string()});
    EXPECT_EQ(x.exitCode, 0) << x.err;

    // arj accepts the archive and finds the header and both files in it.
    sfs::path arj = dir / "out" / "transfer.arj";
    ASSERT_TRUE(sfs::exists(arj)) << shown(trace);
    auto r = test::run({"/usr/bin/arj", "t", arj.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    auto l = test::run({"/usr/bin/arj", "l", arj.string()});
    EXPECT_NE(l.out.find("opk1.xml"), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("opk2.txt"), std::string::npos) << l.out;

    // The sent record binds the archive by its Transfer keys.
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_onOKUD_RNKO_inDateRange(
        "t." + kind, 0, sent, dateFromYmd(2024, 3, 5), dateFromYmd(2024, 3, 5), "1234");
    ASSERT_EQ(sent.records(), 1u) << shown(trace);
    EXPECT_EQ(sent[1].ID_List, id);
}

// The day's bank-control closure archive can be sent again: the second run keeps the header
// the first one wrote and still binds its sent record by the kind's keys.
TEST_F(FormRun, ASecondVBKCloseRunKeepsTheHeaderAndSends) {
    exd->SZBANKNAME = "Банк";
    const std::string kind = "VBKClose";
    sfs::path folder = dir / kind / "20240305";
    sfs::create_directories(folder);
    test::writeFile(folder / "KR12340000_000001_01.a01", "закрытие");
    int32_t id = addForm(0, "T", "11",
                         {step(29, "", kind), step(28, "trn"),
                          step(4, "~path~\\out\\transfer.arj", "trn", "1"), step(35, "")});
    sfs::path header = folder / cp1251ToUtf8("Заголовок.xml");
    sfs::path arj = dir / "out" / "transfer.arj";
    std::string first;
    for (int run = 1; run <= 2; ++run) {
        sfs::remove(arj);
        Queue<tqRunMsg> trace;
        ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, dateFromYmd(2024, 3, 5), &trace), 0)
            << run << shown(trace) << ui.transcript();
        EXPECT_EQ(shown(trace).find("не найдено"), std::string::npos) << run << shown(trace);
        ASSERT_TRUE(sfs::exists(arj)) << run << shown(trace);
        std::string text = test::readFile(header);
        EXPECT_NE(text.find("KR12340000_000001_01.a01"), std::string::npos) << cp1251ToUtf8(text);
        EXPECT_NE(text.find("<Отправитель РегНомер=\"1234\" Наименование=\"Банк\"/>"),
                  std::string::npos)
            << cp1251ToUtf8(text);
        if (run == 1) {
            first = text;
            // A file added between the runs stays out of the kept header.
            test::writeFile(folder / "KR12340000_000002_01.a01", "второй");
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        } else {
            EXPECT_EQ(text, first);
        }
    }
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_onOKUD_RNKO_inDateRange(
        "VBKClose", 0, sent, dateFromYmd(2024, 3, 5), dateFromYmd(2024, 3, 5), "1234");
    EXPECT_EQ(sent.records(), 2u);
}

// The short header of every kind that has one: the kind's code and the sender, written anew.
TEST_F(FormRun, ShortHeadersOfEveryKind) {
    exd->SZBANKNAME = "Банк";
    const std::pair<const char*, const char*> kinds[] = {
        {"Анкета", "Анкета"},
        {"ППП_ДУ_ЭЦП", "ППП_ДУ_ЭЦП"},
        {"ЭД КО для УФМ", "Электронные документы КО для УФМ"},
        {"ЭД КО для ОВК", "Электронные документы КО для ОВК"},
        {"ОФМКО", "Документы по запросу ОФМКО"},
        {"ОЭС КО", "ОЭС КО"},
        {"ОПК КО", "ОПК КО"},
        {"545-П уведомления", "545-П уведомления"},
        {"Письмо 144-Т", "Письмо 144-Т"},
    };
    for (const auto& [kind, code] : kinds) {
        sfs::path folder = dir / cp1251ToUtf8(kind) / "20240305";
        sfs::create_directories(folder);
        test::writeFile(folder / "a.xls", "1");
        int32_t id = addForm(0, "T", "11", {step(29, "", kind), step(35, "")});
        Queue<tqRunMsg> trace;
        FormRunner::mRunFormAuto(*exd, id, dateFromYmd(2024, 3, 5), &trace);
        EXPECT_EQ(test::readFile(folder / cp1251ToUtf8("Заголовок.xml")),
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Заголовок>\r\n"
                  "  <Сведения Код=\"" +
                      std::string(code) +
                      "\"/>\r\n  <Отправитель РегНомер=\"1234\" Наименование=\"Банк\"/>\r\n"
                      "</Заголовок>\r\n")
            << cp1251ToUtf8(kind) << shown(trace);
    }
}

// The tool runs the form on the program's own form types: the outgoing file of a Bank of
// Russia report is named for the type's recipient ("crypt"), as the program names it. The
// fixture's in-process type stands in with "CBR"; the tool never sees it.
TEST_F(FormRun, TheToolRunsTheFormOnTheProgramsFormTypes) {
    int32_t id = defaultForm();
    exd->journal().mCloseFiles();
    const std::string ini = (dir / "TQ_EXD.ini").string();
    auto r = test::tqtool(
        {"run-form", "--ini", ini, "--form", std::to_string(id), "--date", "2024-03-05", "--auto"});
    ASSERT_EQ(r.exitCode, 0) << cp1251ToUtf8(r.out) << r.err;
    std::vector<sfs::path> out = outgoing();
    ASSERT_EQ(out.size(), 1u) << cp1251ToUtf8(r.out);
    EXPECT_EQ(out[0].filename().string(), "crypt.101S5");
}

// The form's run under the power-cut model, cut before each of its writes, syncs, renames and
// removals: a report that stands in the outgoing folder always has its sent record, and the
// next run of the form goes through, leaving one report and one record.
TEST_F(FormRun, APowerCutNeverLeavesAReportWithoutItsSentRecord) {
    if (std::string why = test::PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    int32_t id = defaultForm();
    exd->journal().mCloseFiles();
    const std::string ini = (dir / "TQ_EXD.ini").string();
    const char* other = std::getenv("TQ_TQTOOL");
    const std::vector<std::string> runForm{
        other && *other ? std::string(other) : test::tqtoolPath(), "run-form", "--ini", ini,
        "--form", std::to_string(id), "--date", "2024-03-05", "--auto"};
    const sfs::path snap = dir / "snap";
    const sfs::path journal = sfs::path(fs::toPosix(exd->journal().mJournalFolder())).parent_path();
    const std::vector<sfs::path> trees{journal, dir / "out"};
    sfs::create_directories(snap);
    for (std::size_t i = 0; i < trees.size(); ++i)
        sfs::copy(trees[i], snap / std::to_string(i), sfs::copy_options::recursive);
    auto restore = [&] {
        for (std::size_t i = 0; i < trees.size(); ++i) {
            for (const auto& e : sfs::directory_iterator(trees[i]))
                sfs::remove_all(e.path());
            sfs::copy(snap / std::to_string(i), trees[i], sfs::copy_options::recursive);
        }
        ::sync();
    };
    auto sentRecords = [&] {
        Queue<ZN_EXDSent> all;
        exd->journal().mFill_qSent_OfForm(id, all);
        const std::size_t n = all.records();
        exd->journal().mCloseFiles();
        return n;
    };
    test::PowerCut cut(dir.path(), trees);
    restore();
    cut.snapshot();
    const int points = cut.points(runForm);
    ASSERT_GT(points, 0);
    int lost = 0, rounds = 0;
    for (int n = 1; n <= points; n += std::max(1, points / 24)) {
        SCOPED_TRACE("power cut #" + std::to_string(n) + " of " + std::to_string(points));
        const int before =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        restore();
        cut.snapshot();
        cut.cutAt(runForm, n);
        cut.rebuild();
        const std::size_t placed = outgoing().size();
        if (placed > 0) {
            EXPECT_EQ(sentRecords(), 1u) << "a report without its sent record";
        }
        // The next run: one report out and one record.
        if (placed == 0 || sentRecords() == 0) {
            auto r = test::run(runForm);
            EXPECT_EQ(r.exitCode, 0) << cp1251ToUtf8(r.out) << r.err;
        }
        EXPECT_EQ(outgoing().size(), 1u);
        EXPECT_EQ(sentRecords(), 1u);
        ++rounds;
        lost += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() >
                before;
    }
    std::printf("power cut of run-form: %d points, %d rounds, %d with losses\n", points, rounds,
                lost);
}

TEST_F(FormRun, InactiveAndUnhandledStepsAndTheTrace) {
    int32_t id =
        addForm(0, "X", "12", {step(10, "~VerbaPath~", "", " 3 2", 0), step(60, ""), step(35, "")});
    ui.on("Прогон формы остановлен", "Тип шага 60 не проработан!", BtnOk, 1);
    Queue<tqRunMsg> trace;
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 1);
    std::string t = traceText(trace);
    EXPECT_NE(t.find("Шаг неактивен 10"), std::string::npos) << cp1251ToUtf8(t);
    EXPECT_EQ(t.find("Завершение задания"), std::string::npos) << cp1251ToUtf8(t);
    EXPECT_EQ(ui.boxes().size(), 1u);

    // Archiving the list before the Transfer step showed it makes no archive and goes on.
    ui.clear();
    id = addForm(0, "Y", "13", {step(28, "trn"), step(35, "")});
    trace.free();
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0) << ui.transcript();
    t = traceText(trace);
    EXPECT_EQ(t.find("Архивирование списка"), std::string::npos) << cp1251ToUtf8(t);
    EXPECT_NE(t.find("Завершение задания"), std::string::npos) << cp1251ToUtf8(t);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Kind 24 opens the listed files with the key of the recipient the step names (not the bank's
// own Bank of Russia keys), checks the signatures against the initialisation's public keys and
// strips them; a file sent to another recipient is traced and the list goes on. The files are
// signed and encrypted by the test-support tool, in a process of its own.
TEST_F(FormRun, DecryptListOpensFilesWithTheNamedRecipientsKey) {
    const sfs::path in = dir / "in", outDir = dir / "decrypted";
    sfs::create_directories(in);
    const std::string base = (dir / "base").string();
    const std::string plain = "Сообщение получателю 0002\r\n";
    test::writeFile(in / "a.txt", plain);
    ASSERT_EQ(test::tqtool({"verba-sign", base, "0001ABCDEF01", (in / "a.txt").string()}).exitCode,
              0);
    ASSERT_EQ(test::tqtool(
                  {"verba-encrypt", base, "0001ABCDEF01", "0002ABCDEF01", (in / "a.txt").string()})
                  .exitCode,
              0);
    // Sent to the bank itself: the step's recipient cannot open it.
    test::writeFile(in / "b.txt", "чужое");
    ASSERT_EQ(test::tqtool(
                  {"verba-encrypt", base, "0002ABCDEF01", "0001ABCDEF01", (in / "b.txt").string()})
                  .exitCode,
              0);
    int32_t id =
        addForm(0, "DEC", "24",
                {step(10, keys("0002ABCDEF")), step(23, fs::fromPosix(in.string()) + "\\*.txt"),
                 step(24, fs::fromPosix(outDir.string()), "0002ABCDEF", "1"), step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0) << shown(trace) << ui.transcript();
    const std::string t = traceText(trace);
    for (const char* line :
         {"Расшифрование файла ", ". Абонент: 0002ABCDEF",
          "Номер серии ключей отправителя = ABCDEF. Кол-во получателей = 1. Получатель: 0002",
          "ID Отправителя = 0001ABCDEF", "Ключ отправителя 0001ABCDEF извлечен из ",
          "--------Файл расшифрован в ", "Кол-во подписей в файле ",
          "Идентификатор ключа: 0001ABCDEF01", "Ключ подписи извлечен из ",
          "-------- Подпись верна Имя: 0001ABCDEF01", "Все подписи удалены из файла: ",
          "Получатель: 0001", "--------Ошибка расшифрования файла "})
        EXPECT_NE(t.find(line), std::string::npos) << cp1251ToUtf8(line) << "\n" << shown(trace);
    // The report as it was written, without its signature; nothing of the other file.
    EXPECT_EQ(test::readFile(outDir / "a.txt"), plain);
    EXPECT_FALSE(sfs::exists(outDir / "b.txt"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The test-support tool runs a form from a settings file and prints the trace; a run that
// fails fails the tool.
namespace sfs = std::filesystem;
using ToolRun = test::EngineFixture;

TEST_F(ToolRun, RunsAFormAndPrintsItsTrace) {
    sfs::create_directories(dir / "work");
    test::writeFile(dir / "work" / "x.txt", "1");
    int32_t good = addForm(0, "X", "21", {step(17, "~path~\\work", "*.txt"), step(35, "")});
    int32_t bad = addForm(0, "X", "22", {step(6, "nothing")});
    exd.reset(); // the tool opens the journal itself
    const std::string ini = (dir / "TQ_EXD.ini").string();
    auto r = test::tqtool({"run-form", "--ini", ini, "--form", std::to_string(good), "--date",
                           "2024-03-05", "--auto"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Завершение задания"), std::string::npos) << cp1251ToUtf8(r.out);
    EXPECT_FALSE(sfs::exists(dir / "work" / "x.txt"));
    r = test::tqtool({"run-form", "--ini", ini, "--form", std::to_string(bad), "--auto"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(cp1251ToUtf8("НЕ найден")), std::string::npos) << r.err;
    EXPECT_NE(test::tqtool({"run-form", "--ini", ini, "--form", "99", "--auto"}).exitCode, 0);
    EXPECT_NE(test::tqtool({"run-form", "--ini", ini, "--form", std::to_string(good)}).exitCode, 0);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

namespace sfs = std::filesystem;
using BlockSteps = test::EngineFixture;

// A block zipped, written through a mapped drive letter, shown, released; the letter is gone
// when the run ends, and the zip file opens with unzip.
TEST_F(BlockSteps, ZipDriveShowAndRelease) {
    sfs::create_directories(dir / "mapped");
    test::writeFile(dir / "r.txt", "содержимое отчета");
    std::string zipSlots = "inner.txt";
    zipSlots.resize(64, ' ');
    zipSlots += "packed.zip";
    int32_t id = addForm(0, "X", "41",
                         {step(1, fs::fromPosix((dir / "r.txt").string()), "blk"),
                          step(25, "", "blk", zipSlots), step(12, "Q:", "~path~\\mapped"),
                          step(4, "Q:\\z.zip", "blk", "0"), step(21, "", "blk"), step(6, "blk"),
                          step(13, "Q:"), step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, 0, &trace), 0) << shown(trace);
    sfs::path zip = dir / "mapped" / "z.zip";
    ASSERT_TRUE(sfs::exists(zip)) << shown(trace);
    auto r = test::run({"/usr/bin/unzip", "-p", zip.string(), "inner.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "содержимое отчета");
    std::string t = traceText(trace);
    EXPECT_NE(t.find("Создан виртуальный диск \"Q:\""), std::string::npos) << shown(trace);
    EXPECT_NE(t.find("Удален виртуальный диск \"Q:\""), std::string::npos);
    EXPECT_NE(t.find("Блок памяти c именем \"blk\" освобожден."), std::string::npos);
    std::string targets;
    ASSERT_TRUE(bool(fs::queryDrive("Q:", targets)));
    EXPECT_EQ(targets.find("mapped"), std::string::npos) << targets;

    // A drive mapped and never removed by the form is removed when the run ends, also when a
    // step fails.
    int32_t left = addForm(0, "X", "42", {step(12, "R:", "~path~\\mapped"), step(6, "none")});
    ui.on("Прогон формы остановлен", "НЕ найден!", BtnOk, 1);
    trace.free();
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, left, 0, &trace), 1);
    ASSERT_TRUE(bool(fs::queryDrive("R:", targets)));
    EXPECT_EQ(targets.find("mapped"), std::string::npos) << targets;
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// A key kind checks signatures against the public keys of its own folder, not the Bank of
// Russia's: a block signed by the bank verifies through the customs folder that holds the
// bank's public key while the Bank of Russia folder holds none.
TEST_F(FormRun, EachKindVerifiesAgainstItsOwnFolder) {
    ExdCrypto* c = exd->PCCRYPTO;
    std::string keyId;
    ASSERT_EQ(c->mInitKey_Sign(keys("0001ABCDEF"), "K:", keyId, "0001ABCDEF01"), 1);
    const std::string data = "подписанные данные";
    std::string signedBlock = data;
    ASSERT_EQ(c->mSignMemEx(signedBlock, "0001ABCDEF01"), 0);
    c->mDeleteVirtualDisk();

    sfs::create_directories(dir / "nokeys");
    const std::string empty = fs::fromPosix((dir / "nokeys").string()) + "\\";
    exd->SZBASEDIR = empty;
    exd->mPutIniValue("szVerbaPath", empty);
    exd->SZFTSPATH = keys("0002ABCDEF");
    exd->mPutIniValue("szFTSPath", keys("0002ABCDEF"));
    cExdKeys k(*exd);
    std::string block = signedBlock, status, signText;
    EXPECT_EQ(k.mCheckMEMSign(block, status, signText, 6), 0) << cp1251ToUtf8(status);
    EXPECT_EQ(block, data) << "the signature is cut off";
    EXPECT_NE(status.find("0001ABCDEF01"), std::string::npos) << cp1251ToUtf8(status);
    block = signedBlock;
    status.clear();
    EXPECT_EQ(k.mCheckMEMSign(block, status, signText, 1), 1) << cp1251ToUtf8(status);
    // The exchange object's own check stays on the Bank of Russia folder.
    std::string signer;
    EXPECT_NE(c->mVerifyMem(signedBlock, signer), 0);
    EXPECT_EQ(c->mVerifyMem(signedBlock, signer, 6), 0);
}

} // namespace
} // namespace tq
