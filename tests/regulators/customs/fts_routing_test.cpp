// The routing between the Bank of Russia office and the branches: each name's kind, bank and
// branch; the listing of the intake and outgoing folders with the files of another bank, of an
// unknown branch and of unknown kinds logged and left out; duplicate branches; the processing
// that skips a file changed since the listing, hands every file to its carrier with the right
// folders and keys, moves a carried source into the dated archive (a kind-7 file under the
// branch intake, over a file of that name) and leaves a source in place on any other answer;
// a branch's workstation refused; the sample bank that never reaches the exchange object.
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "regulators/customs/routing/fts_carrier.h"
#include "regulators/customs/routing/fts_routing.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;
using R = cExdFtsRouting;

TEST(FtsRoutingKinds, NamesGiveKindBankAndBranch) {
    struct Case {
        int where; // 0 branch intake, 1 TU intake, 2 outgoing
        const char* name;
        int type;
        const char* regn;
        const char* branch;
    };
    const Case cases[] = {
        {0, "KESDT_1234_0002_20260101_001.arj", 4, "1234", "0002"},
        {0, "psei_1234_0003_x.arj", 5, "1234", "0003"},
        {0, "PSKR_1234_0000", 6, "1234", "0000"},
        {0, "ESDT_1234_0002", -1, "", ""},
        {1, "ESDT_1234_0002_X.ARJ", 1, "1234", "0002"},
        {1, "UVKESDT_1234_0001_1.XML", 2, "1234", "0001"},
        {1, "FNSPS_12340005_1.ARJ", 8, "1234", "0005"},
        {1, "1234_0007_20260101.ARJ", 7, "1234", "0007"},
        {1, "123400081234567890.ARJ", -1, "", ""}, // 22 characters
        {1, "1234000812345678901.ARJ", 7, "1234", "0008"},
        {1, "1234000812345678901.ZIP", -1, "", ""},
        {1, "KESDT_1234_0002", -1, "", ""},
        {2, "KESDT_1234_0002_1.arj", 1, "1234", "0002"},
        {2, "RESDT_1234_0002", 2, "1234", "0002"},
        {2, "DT_a_b_c_1234_0004_1.xml", 0, "1234", "0004"},
        {2, "ES_1234_0001", 0, "1234", "0001"},
        {2, "fs_1234_0001", 0, "1234", "0001"},
        {2, "XX_1234_0001", -1, "", ""},
    };
    for (const Case& c : cases) {
        const R::Kind k = c.where == 0   ? R::intakeKindFromBranch(c.name)
                          : c.where == 1 ? R::intakeKindFromTu(c.name, "1234")
                                         : R::outgoingKind(c.name);
        EXPECT_EQ(k.type, c.type) << c.name;
        if (c.type >= 0) {
            EXPECT_EQ(k.regn, c.regn) << c.name;
            EXPECT_EQ(k.branch, c.branch) << c.name;
        }
    }
}

// What a file line shows when viewed: waiting files by kind only; outgoing ones by kind and, for
// declarations, by name ("DT" in front and ".xml" inside, both as written).
TEST(FtsRoutingKinds, ViewDependsOnListKindAndName) {
    using V = FtsRouteView;
    struct Case {
        bool waiting;
        int type;
        const char* name;
        V view;
    };
    const Case cases[] = {
        {true, 1, "ESDT_1234_0002_X.ARJ", V::Members},
        {true, 4, "KESDT_1234_0002_1.arj", V::Members},
        {true, 8, "FNSPS_12340005_1.ARJ", V::Members},
        {true, 2, "UVKESDT_1234_0001_1.XML", V::Text},
        {true, 0, "DT_a_b_c_1234_0004_1.xml", V::Members},
        {false, 1, "KESDT_1234_0002_1.arj", V::Members},
        {false, 0, "DT_a_b_c_1234_0004_1.xml", V::Declaration},
        {false, 0, "DT_a_b_c_1234_0004_1.xml.bak", V::Declaration},
        {false, 2, "DT_a_b_c_1234_0004_1.xml", V::Text},
        {false, 0, "dt_a_b_c_1234_0004_1.xml", V::Text},
        {false, 0, "DT_a_b_c_1234_0004_1.XML", V::Text},
        {false, 0, "ES_1234_0001", V::Text},
    };
    for (const Case& c : cases) {
        tqFtsRouteFile f;
        f.LLEVEL = 2;
        f.LTYPE = c.type;
        f.SZSTR = c.name;
        EXPECT_EQ(ftsRouteView(c.waiting, f), c.view) << c.waiting << ' ' << c.name;
    }
}

// A carrier that answers as told and remembers what it was given.
struct RecordingCarrier : FtsCarrier {
    int answer = 1;
    std::vector<std::string> calls;
    int note(const std::string& what, Queue<tqLog>& log) {
        calls.push_back(what);
        tqLog l;
        l.LSTYLE1 = answer == 1 ? 1 : 3;
        l.SZSTR = "перенос: " + what;
        log.add(l);
        return answer;
    }
    int tuToBranchArj(const std::string& s, Queue<tqLog>& log, const std::string& d,
                      const std::string& k, const std::string& v) override {
        return note("arj " + fs::nameOf(s) + " " + d + " " + k + " " + v, log);
    }
    int tuToBranchFile(const std::string& s, int32_t, int32_t, Queue<tqLog>& log,
                       const std::string& d, const std::string& v) override {
        return note("file " + fs::nameOf(s) + " " + d + " " + v, log);
    }
    int branchToTuResign(const std::string& s, Queue<tqLog>& log, const std::string& d,
                         const std::string& tk, const std::string&, const std::string& sk,
                         const std::string&, const std::string& bk) override {
        return note("resign " + fs::nameOf(s) + " " + d + " " + tk + " " + sk + " " + bk, log);
    }
    int branchToTuResignPs(const std::string& s, Queue<tqLog>& log, const std::string& d,
                           const std::string& tk, const std::string&, const std::string& bk,
                           const std::string& sk, const std::string&) override {
        return note("ps " + fs::nameOf(s) + " " + d + " " + tk + " " + sk + " " + bk, log);
    }
};

struct FtsRouting : test::JournalFixture {
    RecordingCarrier carrier;
    std::unique_ptr<R> r;
    void SetUp() override {
        JournalFixture::SetUp();
        test::writeFile(dir / "TQ_EXD.ini",
                        "[EXD]\r\nFTSRootPath=keys\\\r\nFTSyy=26\r\nFTSSignKey=111\r\n"
                        "FTSSignKeyTRN=222\r\n");
        exd->PQBRANCH->free();
        for (auto [id, branch, desc] :
             {std::tuple{1, "0002", "Второй"}, {2, "0003", "Третий"}, {3, "0007", "Седьмой"}}) {
            tqBranch b;
            b.ID = id;
            b.SZREGN = "1234";
            b.SZBRANCH = branch;
            b.SZDESC = desc;
            exd->PQBRANCH->add(b);
        }
    }
    void openRouting() {
        r = std::make_unique<R>(*exd, carrier);
        ASSERT_TRUE(r->open());
    }
    std::vector<std::string> names(const Queue<tqFtsRouteFile>& q) {
        std::vector<std::string> out;
        for (const tqFtsRouteFile& f : q)
            out.push_back((f.LLEVEL == 1 ? "+" : "") + f.SZSTR.str());
        return out;
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (const tqFtsRouteLog& l : r->log)
            out.push_back(std::to_string(l.LSTYLE01) + " " + l.SZFN.str() + "|" + l.SZDESC.str());
        return out;
    }
};

TEST_F(FtsRouting, ListsKnownFilesOfTheBankAndLogsTheRest) {
    const sfs::path br = dir / "work" / "FTSPathBRfrom", tu = dir / "work" / "FTSPathTUfrom";
    test::writeFile(br / "KESDT_1234_0002_1.arj", "abc");
    test::writeFile(br / "PSEI_1234_0009_1.arj", "x");    // no such branch
    test::writeFile(br / "notes.txt", "x");               // unknown kind
    test::writeFile(tu / "esdt_1234_0003_1.arj", "abcd"); // listed upper-cased
    test::writeFile(tu / "ESDT_5555_0003_1.ARJ", "x");    // another bank
    test::writeFile(dir / "work" / "FTSPathTUto" / "KESDT_1234_0007_1.arj", "x");
    test::writeFile(dir / "work" / "FTSPathBRto" / "DT_a_b_c_1234_0000_1.xml", "x");
    openRouting();
    r->load();

    EXPECT_EQ(names(r->todo), (std::vector<std::string>{"+В ТУ", "KESDT_1234_0002_1.arj",
                                                        "+В филиалы", "ESDT_1234_0003_1.ARJ"}));
    EXPECT_EQ(names(r->done), (std::vector<std::string>{"+В ТУ", "KESDT_1234_0007_1.arj",
                                                        "+В филиалы", "DT_a_b_c_1234_0000_1.xml"}));
    EXPECT_EQ(r->todoBranch, 1);
    EXPECT_EQ(r->todoTu, 1);
    const tqFtsRouteFile& kesdt = r->todo[2];
    EXPECT_EQ(kesdt.LTYPE, 4);
    EXPECT_EQ(kesdt.LSIZE, 3);
    EXPECT_EQ(kesdt.LSTYLE06, R::eBlue);
    EXPECT_EQ(kesdt.SZDESC.view(), "Второй");
    EXPECT_EQ(kesdt.SZPATHKEYKO2FS.view(), "keys\\12340002\\DiskA_KO2FS_26\\");
    EXPECT_EQ(r->todo[4].LSTYLE01, R::eGreen);
    // The path stays the file's own name on disk.
    EXPECT_TRUE(sfs::exists(fs::toPosix(r->todo[4].SZFULLFN.view())));
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "3 notes.txt|Файл из Филиала нераспознан",
                              "3 PSEI_1234_0009_1.arj|Файл из ТУ - филиал не найден в списке "
                              "обрабатываемых",
                              "3 ESDT_5555_0003_1.ARJ|Файл из ТУ не вашего банка"}));
    // The head office heads the branch list.
    ASSERT_EQ(r->branches.records(), 4u);
    EXPECT_EQ(r->branches[1].SZBRANCH.view(), "0000");
}

TEST_F(FtsRouting, DuplicateBranchIsShownAndTheFirstKeyFolderKept) {
    tqBranch b;
    b.SZREGN = "1234";
    b.SZBRANCH = "0002";
    b.SZDESC = "Второй еще раз";
    exd->PQBRANCH->add(b);
    test::writeFile(dir / "work" / "FTSPathBRfrom" / "KESDT_1234_0002_1.arj", "abc");
    ui.on("", "Дублирование филиала", BtnOk, 1);
    openRouting();
    r->load();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Дублирование филиала 0002");
    EXPECT_EQ(r->todo[2].SZDESC.view(), "Второй");
}

TEST_F(FtsRouting, CarriesEachFileAndArchivesOnlyWhatWasCarried) {
    const sfs::path br = dir / "work" / "FTSPathBRfrom", tu = dir / "work" / "FTSPathTUfrom";
    test::writeFile(br / "PSEI_1234_0003_1.arj", "ps");
    test::writeFile(tu / "1234_0007_1.ARJ", "seven");
    test::writeFile(tu / "UVKESDT_1234_0002_1.XML", "uv");
    test::writeFile(tu / "ESDT_1234_0002_9.ARJ", "grows");
    const std::string day = dateText(today(), "@d12");
    // An older copy of the kind-7 file in today's archive is replaced.
    test::writeFile(br / "Arh" / day / "1234_0007_1.ARJ", "old");
    openRouting();
    r->load();
    ASSERT_EQ(r->todoBranch + r->todoTu, 4);
    // Changed after the listing: skipped and left in place.
    test::writeFile(tu / "ESDT_1234_0002_9.ARJ", "grown!");
    r->log.free();
    r->process();

    EXPECT_EQ(
        carrier.calls,
        (std::vector<std::string>{
            "ps PSEI_1234_0003_1.arj work\\FTSPathTUto\\ 222 111 keys\\12340003\\DiskA_KO2FS_26\\",
            "arj 1234_0007_1.ARJ work\\FTSPathBRto\\ keys\\12340007\\DiskA_KO2FS_26\\ "
            "d:\\verba_ow\\DiskA_FS2KO_15\\",
            "file UVKESDT_1234_0002_1.XML work\\FTSPathBRto\\ d:\\verba_ow\\DiskA_15\\"}));
    EXPECT_EQ(test::readFile(br / "Arh" / day / "1234_0007_1.ARJ"), "seven");
    EXPECT_EQ(test::readFile(br / "Arh" / day / "PSEI_1234_0003_1.arj"), "ps");
    EXPECT_EQ(test::readFile(tu / "Arh" / day / "UVKESDT_1234_0002_1.XML"), "uv");
    EXPECT_FALSE(sfs::exists(tu / "1234_0007_1.ARJ"));
    EXPECT_TRUE(sfs::exists(tu / "ESDT_1234_0002_9.ARJ"));
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 |Размер файла изменился - пропускаем"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "1 |перенос: file UVKESDT_1234_0002_1.XML "
                        "work\\FTSPathBRto\\ d:\\verba_ow\\DiskA_15\\"),
              lines.end());
    // Only the skipped file is listed again.
    EXPECT_EQ(names(r->todo),
              (std::vector<std::string>{"+В ТУ", "+В филиалы", "ESDT_1234_0002_9.ARJ"}));

    // Any answer but 1 leaves the source where it is.
    carrier.answer = 255;
    r->process();
    EXPECT_TRUE(sfs::exists(tu / "ESDT_1234_0002_9.ARJ"));
    EXPECT_FALSE(sfs::exists(tu / "Arh" / day / "ESDT_1234_0002_9.ARJ"));
}

// A carried file that cannot go into the archive stays, and its red log line begins with the
// system's text of the failure.
TEST_F(FtsRouting, FailedMoveIntoTheArchiveSaysTheSystemsReason) {
    const sfs::path br = dir / "work" / "FTSPathBRfrom";
    test::writeFile(br / "PSEI_1234_0003_1.arj", "ps");
    // A folder of that name, not empty, stands where the file should go.
    test::writeFile(br / "Arh" / dateText(today(), "@d12") / "PSEI_1234_0003_1.arj" / "x", "x");
    openRouting();
    r->load();
    r->log.free();
    r->process();
    EXPECT_TRUE(sfs::exists(br / "PSEI_1234_0003_1.arj"));
    const tqFtsRouteLog& last = r->log[r->log.records()];
    EXPECT_EQ(last.LSTYLE01, R::eRed);
    const std::string text = last.SZDESC.str();
    const std::size_t at = text.find(" Ошибка переноса ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GT(at, 0u);
    EXPECT_EQ(text.find("Ошибка"), at + 1) << "the system's text comes first: " << text;
}

TEST_F(FtsRouting, BranchWorkstationIsRefused) {
    exd->SZNUMFIL = "002";
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszNumFil=002\r\n");
    ui.on("", "Только для головного банка", BtnOk, 1);
    R routing(*exd, carrier);
    EXPECT_FALSE(routing.open());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Только для головного банка");
}

TEST_F(FtsRouting, SampleBankStaysInTheLists) {
    test::writeFile(dir / "work" / "FTSPathBRfrom" / "KESDT_1234_0002_1234.arj", "abc");
    openRouting();
    r->load();
    r->sampleIdentity();
    EXPECT_EQ(r->todo[2].SZSTR.view(), "KESDT_9999_0002_1234.arj");
    EXPECT_EQ(r->todo[2].SZREGN.view(), "9999");
    EXPECT_EQ(r->bankRegn(), "9999");
    EXPECT_EQ(exd->SZBANKREGN.view(), "1234");
    // The file is still found by its own path.
    r->process();
    EXPECT_EQ(carrier.calls.size(), 1u);
}

// The test-support tool over the program's own assembly and settings (the built-in branches of
// bank 9999): the listing, and a run that cannot carry a file that is no archive leaves it in
// place.
TEST(FtsRoutingTool, ListsAndLeavesWhatItCannotCarry) {
    test::TempDir dir;
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankRegn=9999\r\nszNumFil=000\r\n");
    const sfs::path br = dir / "work" / "FTSPathBRfrom";
    test::writeFile(br / "KESDT_9999_0001_1.arj", "abc");
    test::writeFile(dir / "work" / "FTSPathTUfrom" / "ESDT_0254_0001_1.ARJ", "x");
    const std::string ini = (dir / "TQ_EXD.ini").string();

    auto r = test::tqtool({"fts-routing", "--ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("todo\t4\t9999\t0001\tKESDT_9999_0001_1.arj\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(std::string("ESDT_0254_0001_1.ARJ\tФайл из ТУ не вашего банка")),
              std::string::npos)
        << r.out;

    r = test::tqtool({"fts-routing", "--ini", ini, "--run"});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(sfs::exists(br / "KESDT_9999_0001_1.arj"));
    EXPECT_FALSE(sfs::exists(br / "Arh"));
}

} // namespace
} // namespace tq
