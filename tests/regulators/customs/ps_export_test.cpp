// The deal-passport export of the form run with the Verba-OW stand-in: passport files of
// 2,000,000 bytes grouped into archives of at most 5,000,000, documents taken smallest first
// and filtered by extension, each marked file signed and encrypted with its ".signed" and
// ".enc" copies, the transport files read by the arj tool, the journal; a second run finds
// everything sent before.
#include "common/crc32.h"
#include "exchange/core/exd_journal.h"
#include "platform/record.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/form_tabs_fixture.h"
#include "support/scripted_ui.h"

#include <cstring>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

struct PsExport : FormTabsTest {
    const int32_t date = dateFromYmd(2019, 3, 5);
    void SetUp() override {
        FormTabsTest::SetUp();
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPathFTS", bank},
                 {"szVerbaSignFTS", "0001ABCDEF01"},
                 {"szFTSPath", bank},
                 {"szFTSVDisk", "K:"},
                 {"szFTSCodeBy", "0001ABCDEF"},
                 {"szFTSCodeFor", "0002ABCDEF"},
                 {"szFTSSavePath", win(dir / "arch")},
                 {"fLowRegisterTRNFile", "1"}})
            exd->mPutIniValue(k, v);
        loadRunSettings(*exd);
        exd->moduleSettings.set(customs_keys::szFTSSavePath, win(dir / "arch") + "\\");
        exd->FLOWREGISTERTRNFILE = 1;
    }
    // A passport of type `t` whose file is `size` bytes.
    void passport(const std::string& number, char t, std::size_t size) {
        const std::string ps = number + "/1234/0000/" + t + "/9";
        std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Doc><Head>"
                           "<Pasport>" +
                           ps +
                           "</Pasport><date>20190304101010</date>"
                           "<Date>01.02.2019</Date><Resident>ООО &quot;Ромашка&quot;</Resident>"
                           "</Head><Pad>";
        body += std::string(size - body.size() - std::string("</Pad></Doc>").size(), 'x');
        body += "</Pad></Doc>";
        test::writeFile(dir / "req" / ("PS" + number + "_1234_0000_" + t + "_9_1234_0000.xml"),
                        body);
    }
    std::unique_ptr<cExdFormRun> run() {
        return open(
            13,
            {step(33, "PS????????_????_????_?_?_~BankRegn~_~NumFil4~.xml", win(dir / "send"),
                  "DC????????_????_????_?_?_~BankRegn~_~NumFil4~_????_????????_??????.*"),
             step(34, "")},
            date);
    }
    std::vector<std::string> rows(cExdFormRun& r) {
        std::vector<std::string> out;
        for (const tqFtsPs& e : r.part<cExdFtsPsList>().qFTS)
            out.push_back(std::to_string(e.LLEVEL) + " " + e.SZFN.str() + " " + e.M.str() + " " +
                          e.SZPS.str());
        return out;
    }
};

TEST_F(PsExport, PassportsAndDocumentsGoOutInArchivesOfFiveMillionBytes) {
    for (const char* n : {"00000001", "00000002", "00000003"})
        passport(n, '1', 2'000'000);
    passport("00000004", '7', 1000); // no such passport type: left out
    const std::string doc = "DC00000005_1234_0000_5_9_1234_0000_0012_20190506_101010.pdf";
    test::writeFile(dir / "req" / doc, std::string(300, 'p'));
    test::writeFile(dir / "req" / "DC00000005_1234_0000_5_9_1234_0000_0000_20190506_101010.doc",
                    "d");
    auto r = run();
    ASSERT_EQ(r->mRunSteps(), cExdFormRun::State::Paused);
    const std::string a1 = "PSEI_1234_0_20190305_001", a2 = "PSEI_1234_0_20190305_002",
                      d1 = "DCKR_1234_0_20190305_001";
    const std::string p1 = "PS00000001_1234_0000_1_9_1234_0000.xml",
                      p2 = "PS00000002_1234_0000_1_9_1234_0000.xml",
                      p3 = "PS00000003_1234_0000_1_9_1234_0000.xml";
    EXPECT_EQ(rows(*r), (std::vector<std::string>{
                            "1 " + a1 + "  4512u.psei001",
                            "2 " + p1 + " * 00000001/1234/0000/1/9",
                            "2 " + p2 + " * 00000002/1234/0000/1/9",
                            "1 " + a2 + "  4512u.psei002",
                            "2 " + p3 + " * 00000003/1234/0000/1/9",
                            "1 " + d1 + "  4512u.dckr001",
                            "2 " + doc + " * 00000005/1234/0000/5/9",
                        }))
        << shown(r->trace);
    const tqFtsPs& first = r->part<cExdFtsPsList>().qFTS[2];
    EXPECT_EQ(first.SZCLIENT.str(), "Ромашка");
    EXPECT_EQ(first.SZOPER.str(), "Открытие 01.02.2019");
    EXPECT_EQ(first.RNKO.str(), "1234");
    EXPECT_EQ(r->part<cExdFtsPsList>().qFTS[7].SZOPER.str(), "Изменение 12 от 06.05.2019");
    const std::string trace = traceText(r->trace);
    EXPECT_NE(trace.find("Тип паспорта должен быть 1,2,3,4,5,6,9 а не 7"), std::string::npos);
    EXPECT_NE(trace.find("DC файл пропускаем по расширению: \"DOC\""), std::string::npos);

    r->mRunSteps();
    EXPECT_FALSE(r->failed()) << shown(r->trace);
    // The make's own log lines.
    const std::string made = traceText(r->trace);
    for (const char* line :
         {"-------- Запуск mRunMake_FTS ФТС-ПС. флаг 4512u = 1, записей на входе: ",
          "ФТС-ПС totcount=1, m=\"*\", szFN=", "ФТС-ПС Поиск ключа подписи",
          "ФТС-ПС Ключ для подписи  ", "ФТС-ПС Отладка FTSExt_2: pqFTS.lType = 1, lExtPath = 1",
          "ФТС-ПС Поиск ключа Шифрования",
          "ФТС-ПС FTSExt[1] отладка: флаг удаления исходного сообщения: 0"})
        EXPECT_NE(made.find(line), std::string::npos) << line << "\n" << made;
    EXPECT_EQ(made.find("-------- Запуск ФТС-ПС"), std::string::npos);
    EXPECT_EQ(made.find(". Выбран ключ подписи"), std::string::npos);
    const sfs::path day = dir / "arch" / "2019" / "03" / "05";
    for (const auto& [archive, transport, count] : {std::tuple{a1, std::string("4512u.psei001"), 2},
                                                    {a2, "4512u.psei002", 1},
                                                    {d1, "4512u.dckr001", 1}}) {
        SCOPED_TRACE(archive);
        const sfs::path out = dir / "send" / transport;
        ASSERT_TRUE(sfs::exists(out));
        EXPECT_EQ(test::readFile(out), test::readFile(day / archive / transport));
        const std::string list = test::run({"arj", "l", out.string()}).out;
        EXPECT_NE(list.find(archive + ".ARJ"), std::string::npos) << list;
        auto check = test::tqtool({"verba-check", (dir / "base").string(),
                                   (day / archive / (archive + ".ARJ")).string()});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        Queue<ZN_EXDSent> sent;
        exd->journal().mFill_qSent_By_szGF(upper1251(archive + ".arj"), sent);
        EXPECT_EQ(sent.records(), std::size_t(count));
    }
    // The intermediate copies: the signed file, and the encrypted one that opens to it.
    const std::string original = test::readFile(dir / "req" / p1);
    auto check = test::tqtool(
        {"verba-check", (dir / "base").string(), (day / a1 / (p1 + ".signed")).string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const sfs::path enc = day / a1 / (p1 + ".enc");
    const sfs::path copy = dir / "opened";
    sfs::copy_file(enc, copy);
    auto d =
        test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", copy.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out << d.err;
    EXPECT_EQ(test::readFile(copy), test::readFile(day / a1 / (p1 + ".signed")));
    EXPECT_TRUE(test::readFile(copy).starts_with(original));
    EXPECT_EQ(test::readFile(day / a1 / p1), original) << "the source is copied";
    EXPECT_TRUE(sfs::exists(dir / "req" / p1));

    // Again: every file is in the day's archive folder already.
    for (const std::string t : {"4512u.psei001", "4512u.psei002", "4512u.dckr001"})
        sfs::remove(dir / "send" / t);
    auto again = run();
    ASSERT_EQ(again->mRunSteps(), cExdFormRun::State::Paused);
    const tqFtsPs& sentBefore = again->part<cExdFtsPsList>().qFTS[2];
    EXPECT_EQ(sentBefore.M.str(), "");
    EXPECT_TRUE(sentBefore.SZERROR.str().starts_with("Уже отправлен 1 раз: "))
        << cp1251ToUtf8(sentBefore.SZERROR.str());
    again->mRunSteps();
    EXPECT_NE(traceText(again->trace).find(" Нет отмеченных записей - завершение"),
              std::string::npos)
        << shown(again->trace);
}

// An archive none of whose passports the operator left marked is not made, but it gets its
// group-file record all the same.
// The export copies of pairs 1 and 3 say what they did in the make's own words: the signed
// archive saved into folder 3, and a source copy that could not be written with the system's
// reason.
TEST_F(PsExport, ExportCopiesAreLoggedInTheirOwnWords) {
    test::writeFile(dir / "blocked", "a file where folder 1 should be");
    // The copies of the deal passports of customs (the settings' "FTSExt" group).
    tqFtsExt& ext = exd->GFTSEXT[0];
    ext.FUSE1 = ext.FUSE3 = 1;
    ext.SZPATH1 = win(dir / "blocked" / "copies");
    ext.SZPATH3 = win(dir / "ext3");
    passport("00000001", '1', 1000);
    auto r = run();
    ASSERT_EQ(r->mRunSteps(), cExdFormRun::State::Paused);
    r->mRunSteps();
    EXPECT_FALSE(r->failed()) << shown(r->trace);
    const std::string made = traceText(r->trace);
    const std::string arj = win(dir / "ext3") + "\\PSEI_1234_0_20190305_001.ARJ";
    EXPECT_NE(made.find("FTSExt_3: Подписанный архив сохранен в " + arj), std::string::npos)
        << made;
    EXPECT_TRUE(sfs::exists(dir / "ext3" / "PSEI_1234_0_20190305_001.ARJ"));
    const std::size_t at = made.find("ФТС-ПС Ошибка (");
    ASSERT_NE(at, std::string::npos) << made;
    EXPECT_NE(made.find(") копирования файла: ", at), std::string::npos) << made;
    EXPECT_EQ(made.find("(запись)"), std::string::npos) << made;
}

TEST_F(PsExport, AnArchiveWithNothingMarkedStillGetsItsGroupFileRecord) {
    for (const char* n : {"00000001", "00000002", "00000003"})
        passport(n, '1', 2'000'000);
    auto r = run();
    ASSERT_EQ(r->mRunSteps(), cExdFormRun::State::Paused);
    Queue<tqFtsPs>& rowsOf = r->part<cExdFtsPsList>().qFTS;
    ASSERT_EQ(rowsOf.records(), 5u) << shown(r->trace);
    EXPECT_EQ(rowsOf[4].SZFN.str(), "PSEI_1234_0_20190305_002");
    rowsOf[5].M = "";
    r->mRunSteps();
    EXPECT_FALSE(r->failed()) << shown(r->trace);
    EXPECT_TRUE(sfs::exists(dir / "send" / "4512u.psei001"));
    EXPECT_FALSE(sfs::exists(dir / "send" / "4512u.psei002"));
    EXPECT_GT(exd->journal().mGet_ID_GF_szGF("PSEI_1234_0_20190305_002.ARJ"), 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_By_szGF("PSEI_1234_0_20190305_002.ARJ", sent);
    EXPECT_TRUE(sent.empty());
}

// The passport files of the folder and its subfolders go into the list oldest first, each row
// holding the bytes its file had when listed; a file that is no XML is passed over with the
// operator told.
TEST_F(PsExport, PassportsAreListedOldestFirstWithTheBytesTheirFileHolds) {
    test::ScriptedUi ui;
    ui.on("Внимание!", "не распознан как XML", BtnOk);
    const std::string p1 = "PS00000001_1234_0000_1_9_1234_0000.xml",
                      p2 = "PS00000002_1234_0000_1_9_1234_0000.xml",
                      p3 = "PS00000003_1234_0000_1_9_1234_0000.xml";
    passport("00000001", '1', 700);
    passport("00000002", '1', 900);
    sfs::create_directories(dir / "req" / "sub");
    passport("00000003", '1', 800);
    sfs::rename(dir / "req" / p3, dir / "req" / "sub" / p3);
    test::writeFile(dir / "req" / "PS00000009_1234_0000_1_9_1234_0000.xml", "not a passport");
    const auto now = sfs::last_write_time(dir / "req" / p1);
    sfs::last_write_time(dir / "req" / p2, now - std::chrono::hours(48));
    sfs::last_write_time(dir / "req" / "sub" / p3, now - std::chrono::hours(24));

    auto r = run();
    ASSERT_EQ(r->mRunSteps(), cExdFormRun::State::Paused);
    const auto& list = r->part<cExdFtsPsList>().qFTS;
    ASSERT_EQ(list.records(), 4u) << shown(r->trace);
    EXPECT_EQ(list[1].LLEVEL, 1);
    for (const auto& [at, name, path] : {std::tuple{2, p2, dir / "req" / p2},
                                         {3, p3, dir / "req" / "sub" / p3},
                                         {4, p1, dir / "req" / p1}}) {
        SCOPED_TRACE(name);
        const tqFtsPs& e = list[std::size_t(at)];
        EXPECT_EQ(e.SZFN.str(), name);
        const std::string bytes = test::readFile(path);
        EXPECT_EQ(e.data, bytes);
        EXPECT_EQ(e.LFILESIZE, int32_t(bytes.size()));
        EXPECT_EQ(e.SZBUFF.str(), bytes);
        EXPECT_EQ(uint32_t(e.LCTRLSUM), Crc32NoFinalXor(bytes.data(), uint32_t(bytes.size())));
    }
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("PS00000009_"), std::string::npos);

    // Filled again, the list's rows are made anew from its old ones: every byte of every row
    // is what a fresh list gets, though the texts are now shorter and fewer (the rewritten
    // passport is now the newest).
    passport("00000002", '1', 600);
    sfs::remove(dir / "req" / "sub" / p3);
    auto& part = r->part<cExdFtsPsList>();
    part.FillFtsPsList(*r);
    Queue<tqFtsPs> fresh;
    ASSERT_EQ(part.handler.fill(*r, fresh), 0);
    ASSERT_EQ(part.qFTS.records(), 3u);
    ASSERT_EQ(fresh.records(), 3u);
    for (std::size_t i = 1; i <= 3; ++i) {
        const tqFtsPs &a = part.qFTS[i], &b = fresh[i];
        EXPECT_EQ(a.data, b.data);
        for (const FieldDesc& f : descriptor<tqFtsPs>().fields)
            EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&a) + f.cppOffset,
                                  reinterpret_cast<const char*>(&b) + f.cppOffset, f.cppElemSize),
                      0)
                << i << " " << f.label;
    }
    EXPECT_EQ(part.qFTS[3].SZFN.str(), p2);
    EXPECT_EQ(part.qFTS[3].SZBUFF.size(), 600u); // in the row that held 800 bytes
}

} // namespace
} // namespace tq
