// Account messages sent without the journal: the three type folders packed into signed
// archives of encrypted messages (read back by the arj tool), 2,000 messages at most per
// archive, each archive in its own transport file, and the failures that leave every message
// where it was.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "regulators/tax_accounts/f311_nobase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::tax_accounts::cF311NoBase;

// Marks what it signs and encrypts, so the archives show what was done in which order.
struct MarkingCrypto : ExdCrypto {
    int signs = 0;
    bool signOk = true;
    int mSignMemEx(std::string& data, std::string_view) override {
        if (!signOk)
            return 7;
        ++signs;
        data += "|SIGNED";
        return 0;
    }
    int mCryptMem(std::string& data, int, std::string&, std::string_view to, std::string_view from,
                  int) override {
        data = "ENC[" + std::string(from) + ">" + std::string(to) + "]" + data;
        return 1;
    }
};

struct FnsKeys : ExdEngine {
    std::vector<int32_t> kinds;
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override {
        kinds.push_back(kind);
        key = "0001";
        alias = "Банк";
        return 1;
    }
    int mSetCrypt_Short(int32_t kind, std::string& own, std::string& to, std::string&) override {
        kinds.push_back(kind);
        own = "OWN1";
        to = "FNS1";
        return 1;
    }
};

std::string shell(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = p ? pclose(p) : -1;
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

struct NoBase : test::JournalFixture {
    MarkingCrypto* crypto = nullptr;
    FnsKeys* keys = nullptr;
    int32_t date = dateFromYmd(2026, 12, 18);
    const std::string day = "261218";

    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new MarkingCrypto;
        delete exd->PCENGINE;
        exd->PCENGINE = keys = new FnsKeys;
        exd->SZBANKBIC = "044525999";
        registerExdArjWriter(*exd);
    }
    sfs::path folder(const char* which) const { return dir / "311" / which; }
    // The window opened on the fixture's folders, with a plain mask.
    std::unique_ptr<cF311NoBase> opened() {
        auto nb = std::make_unique<cF311NoBase>(*exd);
        EXPECT_TRUE(nb->open());
        const char* names[] = {"t1", "t2", "t5", "out", "arh"};
        for (int i = 0; i < cF311NoBase::PathCount; ++i)
            nb->paths[i] = folder(names[i]).string() + "/";
        nb->mask = "S*.xml";
        nb->date = date;
        return nb;
    }
    void message(const char* type, int n, const std::string& body) {
        char name[64];
        std::snprintf(name, sizeof name, "SBC01_%06d.xml", n);
        sfs::create_directories(folder(type));
        test::writeFile(folder(type) / name, body);
    }
    static std::string traceText(Queue<tqRunMsg>& t) {
        std::string all;
        for (const tqRunMsg& m : t)
            all += m.SZSTR.str() + "\n";
        return all;
    }
    // The members `arj l` lists in an archive.
    static int arjCount(const sfs::path& archive, std::string* listing = nullptr) {
        int status = -1;
        std::string out = shell("arj l '" + archive.string() + "'", &status);
        EXPECT_EQ(status, 0) << out;
        if (listing)
            *listing = out;
        std::size_t at = out.rfind(" files");
        if (at == std::string::npos)
            return out.find("1 file") != std::string::npos ? 1 : 0;
        std::size_t from = out.rfind('\n', at);
        return std::atoi(out.substr(from + 1, at - from - 1).c_str());
    }
};

TEST_F(NoBase, EachTypeFolderGoesIntoArchivesOfAtMost2000MessagesEachInItsTransportFile) {
    ASSERT_TRUE(test::haveProgram("arj"));
    for (int i = 1; i <= 2001; ++i)
        message("t2", i, "<Файл N=\"" + std::to_string(i) + "\"/>");
    message("t1", 1, "<Файл>первый</Файл>");
    message("t5", 9, "<Файл>пятый</Файл>");
    test::writeFile(folder("t2") / "other.txt", "not a message");
    auto nb = opened();
    nb->refresh();
    ASSERT_EQ(nb->tree().records(), 3u + 2003u);
    EXPECT_EQ(nb->tree()[1].SZFN.str(), "Тр. файл 1 типа");
    EXPECT_EQ(nb->tree()[1].SIZE, 1);
    EXPECT_EQ(nb->tree()[3].SZFN.str(), "Тр. файл 2 типа");
    EXPECT_EQ(nb->tree()[3].SIZE, 2001);
    EXPECT_EQ(nb->tree()[3].LLEVEL, -1);
    EXPECT_EQ(nb->tree()[4].LLEVEL, 2);

    ui.on("Внимание!", "Обработать  2003 файлов(а)", BtnYes, 1);
    ASSERT_EQ(nb->run(), 0) << ui.transcript() << traceText(nb->trace());
    const std::string trace = traceText(nb->trace());
    EXPECT_NE(trace.find("Завершение обработки без ошибок"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Текущий архив: BN25999" + day + "0002, тр. файл: MIFNS2.BN0002"),
              std::string::npos)
        << trace;
    for (int32_t k : keys->kinds)
        EXPECT_EQ(k, 4);

    // Per archive: a transport file holding only the signed archive, whose messages are the
    // signed then encrypted files; the archive also lies in its dated folder with the
    // messages moved beside it.
    const sfs::path arh = folder("arh") / "20261218";
    struct Expect {
        const char* name;
        int members;
        const char* type;
    } expected[] = {
        {"AN25999", 1, "t1"}, {"BN25999", 2000, "t2"}, {"BN25999", 1, "t2"}, {"EN25999", 1, "t5"}};
    int bnSeen = 0;
    for (const Expect& e : expected) {
        const std::string number =
            std::string(e.name).substr(0, 2) == "BN" && bnSeen++ ? "0002" : "0001";
        const std::string name = e.name + day + number;
        const sfs::path transport = folder("out") / ("MIFNS2." + name.substr(0, 2) + number);
        ASSERT_TRUE(sfs::exists(transport)) << transport;
        std::string listing;
        EXPECT_EQ(arjCount(transport, &listing), 1) << listing;
        EXPECT_NE(listing.find(name + ".arj"), std::string::npos) << listing;
        const sfs::path x = dir / ("x_" + name);
        sfs::create_directories(x);
        int status = -1;
        std::string out =
            shell("cd '" + x.string() + "' && arj e -y '" + transport.string() + "'", &status);
        ASSERT_EQ(status, 0) << out;
        // The archive itself carries the bank's signature after the data.
        std::string inner = test::readFile(x / (name + ".arj"));
        EXPECT_EQ(inner, test::readFile(arh / name / (name + ".arj")));
        ASSERT_TRUE(inner.ends_with("|SIGNED"));
        inner.resize(inner.size() - 7);
        test::writeFile(x / "inner.arj", inner);
        out = shell("arj t '" + (x / "inner.arj").string() + "'", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(arjCount(x / "inner.arj"), e.members);
        // The messages left their folder for the archive's.
        std::size_t moved = 0;
        for (const auto& f : sfs::directory_iterator(arh / name))
            moved += f.path().extension() == ".xml";
        EXPECT_EQ(moved, std::size_t(e.members));
    }
    EXPECT_EQ(test::readFile(arh / ("EN25999" + day + "0001") / "SBC01_000009.xml"),
              "<Файл>пятый</Файл>");
    {
        const sfs::path x = dir / "x5";
        sfs::create_directories(x);
        int status = -1;
        std::string name = "EN25999" + day + "0001";
        std::string innerPath = (arh / name / (name + ".arj")).string();
        std::string inner = test::readFile(innerPath);
        inner.resize(inner.size() - 7);
        test::writeFile(x / "inner.arj", inner);
        std::string log = shell("cd '" + x.string() + "' && arj e -y inner.arj", &status);
        ASSERT_EQ(status, 0) << log;
        EXPECT_EQ(test::readFile(x / "SBC01_000009.xml"),
                  "ENC[OWN1>FNS1]<Файл>пятый</Файл>|SIGNED");
    }
    // Only what the mask names went.
    EXPECT_TRUE(sfs::exists(folder("t2") / "other.txt"));
    EXPECT_EQ(std::distance(sfs::directory_iterator(folder("t2")), sfs::directory_iterator()), 1);
    nb->refresh();
    EXPECT_EQ(nb->tree().records(), 3u);
}

// Numbers already taken on the day are passed over, and a transport file of the same name
// still waiting in the output folder is never replaced.
TEST_F(NoBase, TakenNumbersAndWaitingTransportFilesAreKept) {
    message("t1", 1, "<a/>");
    const sfs::path arh = folder("arh") / "20261218";
    const std::string first = "AN25999" + day + "0001";
    test::writeFile(arh / first / (first + ".arj"), "an earlier archive");
    test::writeFile(folder("out") / "MIFNS2.AN0002", "waiting since yesterday");
    auto nb = opened();
    nb->refresh();
    ui.on("Внимание!", "Обработать  1 файлов(а)", BtnYes, 1);
    ASSERT_EQ(nb->run(), 0) << ui.transcript();
    EXPECT_EQ(test::readFile(arh / first / (first + ".arj")), "an earlier archive");
    EXPECT_EQ(test::readFile(folder("out") / "MIFNS2.AN0002"), "waiting since yesterday");
    EXPECT_TRUE(sfs::exists(folder("out") / "MIFNS2.AN0003"));
    EXPECT_TRUE(sfs::exists(arh / ("AN25999" + day + "0003") / "SBC01_000001.xml"));
}

// A failed signature or a transport file that cannot be written: an error, no transport file,
// every message still in its folder; the next run signs the files as read from disk again.
TEST_F(NoBase, AFailureLeavesTheMessagesInPlaceAndARerunSignsThemOnce) {
    message("t1", 1, "<a/>");
    message("t1", 2, "<b/>");
    auto nb = opened();
    nb->refresh();
    crypto->signOk = false;
    ui.on("", "mSignMemEx|0001", BtnOk, 1);
    ui.on("Внимание!", "Обработать  2 файлов(а)", BtnYes, 3);
    EXPECT_EQ(nb->run(), -1);
    // The type's archive failed while the rows were walked: the run ends there.
    EXPECT_EQ(traceText(nb->trace()).find("Завершение обработки"), std::string::npos)
        << traceText(nb->trace());
    EXPECT_FALSE(sfs::exists(folder("out") / "MIFNS2.AN0001"));
    EXPECT_TRUE(sfs::exists(folder("t1") / "SBC01_000001.xml"));

    // The output folder is a file: the archive is kept in its day folder, nothing is sent,
    // nothing moved.
    crypto->signOk = true;
    sfs::remove_all(folder("out"));
    test::writeFile(folder("out"), "in the way");
    ui.on("", "Ошибка выгрузки файла", BtnOk, 1);
    EXPECT_EQ(nb->run(), -1) << ui.transcript();
    EXPECT_EQ(test::readFile(folder("t1") / "SBC01_000001.xml"), "<a/>");
    EXPECT_EQ(test::readFile(folder("t1") / "SBC01_000002.xml"), "<b/>");

    sfs::remove(folder("out"));
    ASSERT_EQ(nb->run(), 0) << ui.transcript() << traceText(nb->trace());
    const std::string name = "AN25999" + day + "0002";
    const sfs::path moved = folder("arh") / "20261218" / name / "SBC01_000001.xml";
    EXPECT_EQ(test::readFile(moved), "<a/>");
    EXPECT_TRUE(sfs::exists(folder("out") / "MIFNS2.AN0002"));
    const std::string inner = test::readFile(folder("arh") / "20261218" / name / (name + ".arj"));
    EXPECT_NE(inner.find("ENC[OWN1>FNS1]<a/>|SIGNED"), std::string::npos);
    EXPECT_EQ(inner.find("|SIGNED|SIGNED"), std::string::npos);
}

TEST_F(NoBase, EmptyFoldersGiveThreeHeadersAndARunWithoutErrors) {
    auto nb = opened();
    nb->refresh();
    ASSERT_EQ(nb->tree().records(), 3u);
    EXPECT_EQ(nb->tree()[2].SZFN.str(), "Тр. файл 2 типа");
    EXPECT_EQ(nb->tree()[3].LTRTYPE, 5);
    EXPECT_EQ(nb->tree()[3].SIZE, 0);

    ui.on("Внимание!", "Обработать  0 файлов(а)", BtnNo, 1);
    EXPECT_EQ(nb->run(), 1);
    ui.on("Внимание!", "Обработать  0 файлов(а)", BtnYes, 1);
    EXPECT_EQ(nb->run(), 0);
    EXPECT_EQ(traceText(nb->trace()), "Начало обработки\nЗавершение обработки без ошибок\n");

    // "Сохранить" writes the five folders; the next opening reads them back.
    nb->paths[cF311NoBase::PathArh] = "/archive/311/";
    ASSERT_EQ(nb->save(), 0);
    cF311NoBase again(*exd);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.paths[cF311NoBase::PathArh], "/archive/311/");
    EXPECT_EQ(again.paths[cF311NoBase::Path1], nb->paths[cF311NoBase::Path1]);
}

// "Test" writes dummy messages by the mask (its first "????" as BC01, up to its first "*"),
// one count over the three folders, keeping a file already there; the listing then finds them.
TEST_F(NoBase, SampleFilesFillTheThreeFoldersByTheMask) {
    auto nb = opened();
    nb->mask = "S????_*.xml";
    sfs::create_directories(folder("t1"));
    test::writeFile(folder("t1") / "SBC01_00000002_100.xml", "mine");
    EXPECT_EQ(nb->samples(), 29999);
    EXPECT_EQ(test::readFile(folder("t1") / "SBC01_00000002_100.xml"), "mine");
    EXPECT_EQ(test::readFile(folder("t1") / "SBC01_00000001_100.xml"), std::string(1452, '*'));
    EXPECT_TRUE(sfs::exists(folder("t1") / "SBC01_00010000_100.xml"));
    EXPECT_TRUE(sfs::exists(folder("t2") / "SBC01_00010001_100.xml"));
    EXPECT_TRUE(sfs::exists(folder("t5") / "SBC01_00030000_100.xml"));
    EXPECT_FALSE(sfs::exists(folder("t5") / "SBC01_00030001_100.xml"));
    EXPECT_TRUE(sfs::is_directory(folder("out")));
    EXPECT_TRUE(sfs::is_directory(folder("arh")));
    nb->refresh();
    EXPECT_EQ(nb->tree().records(), 30003u);
    EXPECT_EQ(nb->samples(), 0); // all there already
}

} // namespace
} // namespace tq
