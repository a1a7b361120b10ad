// The carrying of customs files across the head office with real keys and archives: a branch's
// deal-passport archive made by the arj tool comes out for the TU with only its "PS" member,
// signed by the head office on top of the branch, encrypted for customs and packed into an
// archive signed with the transport key (read back by `arj`, `verba-check`, `verba-decrypt`);
// a branch's declaration archive carried by the routing's "Обработать" with its source archived;
// a forged or missing branch signature refuses the archive, writes nothing and leaves the source;
// an archive from the TU unpacked for the branches with its "DT" member decrypted by the branch
// key and every signature checked and cut off; member names that are not plain never become
// paths; a single file from the TU written with the source's date and time; an output already
// there; a file another program holds under its lock.
#include "customs_intake_fixture.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "regulators/customs/routing/fts_carrier.h"
#include "regulators/customs/routing/fts_routing.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

// The head office 0001ABCDEF01, the TU 0002ABCDEF01, the branch 0003ABCDEF01, customs
// 0004ABCDEF01 ("ФС России"), all in one key base; each key folder holds the base's public keys
// and one carrier.
struct FtsCarrierTest : test::EngineFixture {
    void SetUp() override {
        const sfs::path base = dir / "base";
        ASSERT_EQ(test::tqtool({"verba-keygen", base.string(), "0003ABCDEF01"}).exitCode, 0);
        ASSERT_EQ(
            test::tqtool({"verba-keygen", base.string(), "0004ABCDEF01", test::utf8(u8"ФС России")})
                .exitCode,
            0);
        EngineFixture::SetUp();
        // A forger's key under the branch's number, in a base of its own.
        ASSERT_EQ(
            test::tqtool({"verba-keygen", (dir / "forger").string(), "0003ABCDEF01"}).exitCode, 0);
        branchKeys = dir / "root" / "12340003" / "DiskA_KO2FS_26";
        keyFolder(dir / "base", branchKeys, "0003ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"FTSRootPath", fs::fromPosix((dir / "root").string()) + "\\"},
                 {"FTSyy", "26"},
                 {"FTSSignPath", keys("0001ABCDEF")},
                 {"FTSSignKey", "0001ABCDEF01"},
                 {"FTSSignPathTRN", keys("0001ABCDEF")},
                 {"FTSSignKeyTRN", "0001ABCDEF01"},
                 {"FTSPathFS2KO", keys("0002ABCDEF")}})
            exd->mPutIniValue(k, v);
        exd->PQBRANCH->free();
        tqBranch b;
        b.SZREGN = "1234";
        b.SZBRANCH = "0003";
        b.SZDESC = "Третий";
        exd->PQBRANCH->add(b);
    }
    std::string signedBy(const std::string& name, const std::string& body, const char* signer,
                         const char* recipient = nullptr, const char* base = "base") {
        return test::verbaSigned(dir / base, dir / "files" / std::to_string(++count) / name, body,
                                 signer, recipient);
    }
    // An archive by the arj tool, written into the folder under its name.
    void arjInto(const sfs::path& folder, const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& members) {
        const std::string bytes =
            test::arjArchive(dir / ("arj" + std::to_string(++count)), name, members);
        test::writeFile(folder / name, bytes);
    }
    // The data of a signed file once verba-check accepted it: its signatures cut off.
    std::string checkedData(const sfs::path& file, std::string& signers) {
        const auto r = test::tqtool({"verba-check", (dir / "base").string(), file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        signers = r.out;
        const std::string bytes = test::readFile(file);
        if (bytes.size() < 11)
            return {};
        const auto* t = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 11);
        const uint32_t length = t[6] | t[7] << 8 | t[8] << 16 | uint32_t(t[9]) << 24;
        return bytes.substr(0, length);
    }
    // The log as lines "style text" (CP1251, as the literals compared with it).
    static std::string logText(const Queue<tqLog>& log) {
        std::string t;
        for (const tqLog& l : log)
            t += std::to_string(l.LSTYLE1) + " " + l.SZSTR.str() + "\n";
        return t;
    }
    std::string program(const sfs::path& p) const { return fs::fromPosix(p.string()); }

    sfs::path branchKeys;
    int count = 0;
};

TEST_F(FtsCarrierTest, BranchDealPassportArchiveIsResignedAndEncryptedForCustoms) {
    const std::string ps = "<PS>12345678/0001/0000/1/9</PS>";
    const sfs::path in = dir / "in", out = dir / "out_tu";
    arjInto(in, "PSEI_1234_0003_1.arj",
            {{"PS12345678_0001_0000_1_9.xml",
              signedBy("PS12345678_0001_0000_1_9.xml", ps, "0003ABCDEF01")},
             {"notes.txt", "stray"}});
    cExdFtsCarrier carrier(*exd);
    Queue<tqLog> log;
    const int rc = carrier.branchToTuResignPs(
        program(in / "PSEI_1234_0003_1.arj"), log, program(out), "0001ABCDEF01", keys("0001ABCDEF"),
        program(branchKeys), "0001ABCDEF01", keys("0001ABCDEF"));
    const std::string text = logText(log);
    ASSERT_EQ(rc, 1) << cp1251ToUtf8(text);
    EXPECT_NE(text.find("1  нераспознанный файл (notes.txt) в архиве: notes.txt"),
              std::string::npos)
        << cp1251ToUtf8(text);
    EXPECT_NE(text.find("зашифровано ключом  0003ABCDEF"), std::string::npos) << cp1251ToUtf8(text);
    // The source is only read.
    EXPECT_TRUE(sfs::exists(in / "PSEI_1234_0003_1.arj"));

    // The transport signature is the head office's; the archive inside holds the PS member.
    std::string signers;
    const std::string inner = checkedData(out / "PSEI_1234_0003_1.arj", signers);
    EXPECT_EQ(signers, "0001ABCDEF01 0\n");
    test::writeFile(dir / "t" / "inner.arj", inner);
    auto r = test::run({"arj", "t", (dir / "t" / "inner.arj").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = test::run({"arj", "l", (dir / "t" / "inner.arj").string()});
    EXPECT_NE(r.out.find("PS12345678_0001_0000_1_9.xml"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos) << r.out;
    r = test::run(
        {"arj", "e", "-y", (dir / "t" / "inner.arj").string(), (dir / "t").string() + "/"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Customs opens the member and finds the branch's and the head office's signatures.
    const sfs::path member = dir / "t" / "PS12345678_0001_0000_1_9.xml";
    r = test::tqtool({"verba-decrypt", (dir / "base").string(), "0004ABCDEF01", member.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string body = checkedData(member, signers);
    EXPECT_EQ(signers, "0003ABCDEF01 0\n0001ABCDEF01 0\n");
    EXPECT_EQ(body.substr(0, ps.size()), ps);
}

TEST_F(FtsCarrierTest, RoutingCarriesABranchDeclarationArchiveAndArchivesTheSource) {
    const sfs::path br = dir / "work" / "FTSPathBRfrom";
    arjInto(br, "KESDT_1234_0003_1.arj",
            {{"ERESDT_1234_0003_1.xml",
              signedBy("ERESDT_1234_0003_1.xml", "<ESDT/>", "0003ABCDEF01")}});
    cExdFtsCarrier carrier(*exd);
    cExdFtsRouting routing(*exd, carrier);
    ASSERT_TRUE(routing.open());
    routing.load();
    ASSERT_EQ(routing.todoBranch, 1);
    routing.process();
    const std::string day = dateText(today(), "@d12");
    EXPECT_FALSE(sfs::exists(br / "KESDT_1234_0003_1.arj"));
    EXPECT_TRUE(sfs::exists(br / "Arh" / day / "KESDT_1234_0003_1.arj"));
    std::string signers;
    const std::string inner =
        checkedData(dir / "work" / "FTSPathTUto" / "KESDT_1234_0003_1.arj", signers);
    test::writeFile(dir / "t" / "inner.arj", inner);
    const auto r = test::run({"arj", "l", (dir / "t" / "inner.arj").string()});
    EXPECT_NE(r.out.find("ERESDT_1234_0003_1.xml"), std::string::npos) << r.out;
    EXPECT_EQ(routing.doneTu, 1);
}

TEST_F(FtsCarrierTest, UnverifiedBranchMembersRefuseTheArchive) {
    struct Case {
        const char* what;
        std::string member;
        const char* logged;
    };
    const Case cases[] = {
        {"forged", signedBy("ERESDT_1.xml", "<ESDT/>", "0003ABCDEF01", nullptr, "forger"),
         "Подпись не подтверждена: ERESDT_1.xml"},
        {"unsigned", "<ESDT/>", "Подпись не подтверждена: ERESDT_1.xml. Ошибка GetMemSignInfo"},
    };
    for (const Case& c : cases) {
        const sfs::path br = dir / c.what / "from", to = dir / c.what / "to";
        arjInto(br, "KESDT_1234_0003_1.arj",
                {{"ERESDT_1.xml", c.member},
                 {"ERESDT_2.xml", signedBy("ERESDT_2.xml", "<ESDT/>", "0003ABCDEF01")}});
        cExdFtsCarrier carrier(*exd);
        Queue<tqLog> log;
        EXPECT_EQ(carrier.branchToTuResign(program(br / "KESDT_1234_0003_1.arj"), log, program(to),
                                           "0001ABCDEF01", keys("0001ABCDEF"), "0001ABCDEF01",
                                           keys("0001ABCDEF"), program(branchKeys)),
                  -1)
            << c.what;
        const std::string text = logText(log);
        EXPECT_NE(text.find(std::string("3 ") + c.logged), std::string::npos) << cp1251ToUtf8(text);
        // Nothing signed, nothing written.
        EXPECT_EQ(text.find("Подписано"), std::string::npos) << cp1251ToUtf8(text);
        EXPECT_TRUE(test::filesBelow(to).empty()) << c.what;
        EXPECT_TRUE(sfs::exists(br / "KESDT_1234_0003_1.arj"));
    }
}

TEST_F(FtsCarrierTest, TuArchiveIsUnpackedDecryptedAndVerifiedForTheBranches) {
    const sfs::path tu = dir / "tu", to = dir / "to_branches";
    arjInto(tu, "ESDT_1234_0003_1.ARJ",
            {{"DT_1_2_3_1234_0003_1.xml",
              signedBy("DT_1_2_3_1234_0003_1.xml", "<DT/>", "0002ABCDEF01", "0003ABCDEF")},
             {"RESDT_1234_0003_1.xml", signedBy("RESDT_1234_0003_1.xml", "<R/>", "0002ABCDEF01")},
             {"readme.txt", "stray"}});
    cExdFtsCarrier carrier(*exd);
    Queue<tqLog> log;
    const int rc = carrier.tuToBranchArj(program(tu / "ESDT_1234_0003_1.ARJ"), log, program(to),
                                         program(branchKeys), keys("0002ABCDEF"));
    const std::string text = logText(log);
    ASSERT_EQ(rc, 1) << cp1251ToUtf8(text);
    EXPECT_EQ(test::readFile(to / "DT_1_2_3_1234_0003_1.xml"), "<DT/>");
    EXPECT_EQ(test::readFile(to / "RESDT_1234_0003_1.xml"), "<R/>");
    EXPECT_FALSE(sfs::exists(to / "readme.txt"));
    EXPECT_NE(text.find(" нераспознанный файл (readme.txt) в архиве: readme.txt"),
              std::string::npos);
    // Each member keeps the date and time the archive gives it.
    Queue<qArjList> list;
    cUnArj arj;
    ASSERT_EQ(arj.mARJ_ListFile(program(tu / "ESDT_1234_0003_1.ARJ"), list), 0);
    fs::Info info;
    ASSERT_TRUE(fs::stat(program(to / "RESDT_1234_0003_1.xml"), info));
    EXPECT_EQ(info.date, list[3].DDATE);
}

TEST_F(FtsCarrierTest, TuArchiveWithAnUndecryptableOrHostileMemberWritesTheRest) {
    const std::string good = signedBy("ES_1234_0003_1.xml", "<ES/>", "0002ABCDEF01");
    const std::string forOther =
        signedBy("DT_1_2_3_1234_0003_2.xml", "<DT/>", "0002ABCDEF01", "0001ABCDEF");
    std::vector<ArjMemberIn> members = {
        {"DT_1_2_3_1234_0003_2.xml", forOther.data(), int32_t(forOther.size())},
        {"ES_x/../../evil.xml", good.data(), int32_t(good.size())},
        {"ES_a\\evil.xml", good.data(), int32_t(good.size())},
        {"ES_1234_0003_1.xml", good.data(), int32_t(good.size())}};
    cUnArj arj;
    std::string bytes;
    uint32_t length = 0;
    ASSERT_EQ(arj.mARJ_WriteMembers("ESDT_1234_0003_2.ARJ", members, bytes, length), 0);
    bytes.resize(length);
    const sfs::path tu = dir / "tu", to = dir / "a" / "b" / "to";
    test::writeFile(tu / "ESDT_1234_0003_2.ARJ", bytes);
    cExdFtsCarrier carrier(*exd);
    Queue<tqLog> log;
    EXPECT_EQ(carrier.tuToBranchArj(program(tu / "ESDT_1234_0003_2.ARJ"), log, program(to),
                                    program(branchKeys), keys("0002ABCDEF")),
              255);
    const std::string text = logText(log);
    EXPECT_NE(text.find("3 Недопустимое имя файла в архиве: ES_x/../../evil.xml"),
              std::string::npos)
        << cp1251ToUtf8(text);
    EXPECT_NE(text.find("3 Недопустимое имя файла в архиве: ES_a\\evil.xml"), std::string::npos)
        << cp1251ToUtf8(text);
    // Only the good member is written, inside the destination.
    EXPECT_EQ(test::filesBelow(dir / "a"), std::vector<sfs::path>{to / "ES_1234_0003_1.xml"});
    EXPECT_FALSE(sfs::exists(dir / "evil.xml"));
}

TEST_F(FtsCarrierTest, TuSingleFileIsVerifiedAndWrittenWithTheSourceTime) {
    const sfs::path tu = dir / "tu", to = dir / "to";
    test::writeFile(tu / "UVKESDT_1234_0003_1.XML",
                    signedBy("UVKESDT_1234_0003_1.XML", "<UV/>", "0002ABCDEF01"));
    cExdFtsCarrier carrier(*exd);
    Queue<tqLog> log;
    const int32_t date = dateFromYmd(2026, 3, 4), time = clockFromHms(10, 20, 30);
    EXPECT_EQ(carrier.tuToBranchFile(program(tu / "UVKESDT_1234_0003_1.XML"), time, date, log,
                                     program(to), keys("0002ABCDEF")),
              1)
        << logText(log);
    EXPECT_EQ(test::readFile(to / "UVKESDT_1234_0003_1.XML"), "<UV/>");
    fs::Info info;
    ASSERT_TRUE(fs::stat(program(to / "UVKESDT_1234_0003_1.XML"), info));
    EXPECT_EQ(info.date, date);
    EXPECT_EQ(info.time / 100, time / 100);

    // A file signed by a key the folder does not know is not written.
    test::writeFile(tu / "UVKESDT_1234_0003_2.XML", signedBy("UVKESDT_1234_0003_2.XML", "<UV/>",
                                                             "0003ABCDEF01", nullptr, "forger"));
    EXPECT_EQ(carrier.tuToBranchFile(program(tu / "UVKESDT_1234_0003_2.XML"), time, date, log,
                                     program(to), keys("0002ABCDEF")),
              -1);
    EXPECT_FALSE(sfs::exists(to / "UVKESDT_1234_0003_2.XML"));
}

TEST_F(FtsCarrierTest, AnOutputThereOrAFileHeldByAnotherProgramIsNotCarried) {
    const sfs::path br = dir / "br", to = dir / "to";
    arjInto(br, "KESDT_1234_0003_1.arj",
            {{"ERESDT_1.xml", signedBy("ERESDT_1.xml", "<ESDT/>", "0003ABCDEF01")}});
    test::writeFile(to / "KESDT_1234_0003_1.arj", "earlier");
    ui.on("", "В папке на отправку в ТУ уже есть файл с таким именем", BtnOk, 1);
    cExdFtsCarrier carrier(*exd);
    Queue<tqLog> log;
    EXPECT_EQ(carrier.branchToTuResign(program(br / "KESDT_1234_0003_1.arj"), log, program(to),
                                       "0001ABCDEF01", keys("0001ABCDEF"), "0001ABCDEF01",
                                       keys("0001ABCDEF"), program(branchKeys)),
              0);
    EXPECT_EQ(test::readFile(to / "KESDT_1234_0003_1.arj"), "earlier");
    ASSERT_FALSE(ui.boxes().empty());

    // Another program writes the file under its lock.
    const int fd = ::open((br / "KESDT_1234_0003_1.arj").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct ::flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lk), 0);
    std::string data, error;
    EXPECT_FALSE(
        cExdFtsCarrier::mFile2HeapExclusive(program(br / "KESDT_1234_0003_1.arj"), data, error));
    EXPECT_EQ(error, "Ошибка открытия файла в монопольном режиме. ErrCode:32");
    ::close(fd);
    EXPECT_TRUE(
        cExdFtsCarrier::mFile2HeapExclusive(program(br / "KESDT_1234_0003_1.arj"), data, error));
    EXPECT_EQ(data, test::readFile(br / "KESDT_1234_0003_1.arj"));
}

} // namespace
} // namespace tq
