// The outgoing tax-service archives: files assigned to archives by count and kind, names that
// skip archives already in the archive folder, the sending run read back with the arj tool
// (signature stripped), the journal and the moves, and the failures that leave an archive
// behind.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/clock.h"
#include "regulators/modules.h"
#include "regulators/tax/tax_text.h"
#include "regulators/tax/tax_transport.h"
#include "support/refused_journal.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

constexpr std::string_view kSig = "|SIGNATURE-";

// Appends a visible signature and wraps what it encrypts, so a test sees both were done in
// order; `failAt` makes the n-th signature fail.
struct MarkingCrypto : ExdCrypto {
    int signs = 0, failAt = 0;
    int mSignMemEx(std::string& data, std::string_view key) override {
        if (++signs == failAt)
            return 17;
        data += std::string(kSig) + std::string(key);
        return 0;
    }
    int mCryptMem(std::string& data, int, std::string&, std::string_view to, std::string_view from,
                  int) override {
        data = "ENC[" + std::string(from) + ">" + std::string(to) + "]" + data;
        return 1;
    }
    std::string mErrorText(int code) override { return "ошибка " + std::to_string(code); }
};

struct Keys : ExdEngine {
    std::vector<int> kinds;
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override {
        kinds.push_back(kind);
        key = kind == 4 ? "FNS1" : "ARJ7";
        alias = "Банк";
        return 1;
    }
    int mSetCrypt_Short(int32_t, std::string& own, std::string& to, std::string&) override {
        own = "OWN";
        to = "FNS";
        return 1;
    }
};

struct Transport : test::JournalFixture {
    MarkingCrypto* crypto = nullptr;
    Keys* keys = nullptr;
    std::unique_ptr<cExd440PTransport> t;
    sfs::path in, arch, out;
    const int32_t date = dateFromYmd(2019, 3, 1);

    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new MarkingCrypto;
        delete exd->PCENGINE;
        exd->PCENGINE = keys = new Keys;
        registerExdArjWriter(*exd);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        exd->SZBANKBIC = "044000001";
        exd->SZTRANSPORTTYPE = "0";
        in = dir / "in";
        arch = dir / "arch";
        out = dir / "out";
        sfs::create_directories(in);
        t = std::make_unique<cExd440PTransport>(*exd);
        t->date = date;
        t->archiveFolder = arch.string() + "/";
        t->outFolder = out.string() + "/";
    }
    // A file of the folder listed as the sending window lists it.
    void add(const std::string& name, int kind, int type = 3) {
        const std::string body = "<Файл ИмяФайла=\"" + name + "\"/>";
        test::writeFile(in / name, body);
        t->kind = kind;
        ASSERT_EQ(t->mArchiveForFile(), 0);
        tq440PSend r;
        r.LTRFILETYPE = kind;
        r.SZSTR = name;
        r.SZOKUD = name.substr(0, name.find('.'));
        r.SZRNKO = "1234";
        r.SZDTMO = "20190301";
        r.SZDTMF = "20190301101500";
        r.LTYPE = type;
        r.LICON = 2;
        r.LLEVEL = 2;
        r.LFILEDATE = date;
        r.LFILETIME = clockFromHms(10, 15, 0);
        r.LFILESIZE = r.LCTRLSUM = int32_t(body.size());
        r.SZFULLFN = (in / name).string();
        r.SZBUFF = body;
        r.content = body;
        r.loaded = true;
        r.LNNN = t->nnn;
        t->addRow(r);
    }
    std::vector<std::string> archiveRows() const {
        std::vector<std::string> names;
        for (const tq440PSend& r : t->sendList)
            if (r.LLEVEL == 1)
                names.push_back(r.SZSTR.str());
        return names;
    }
    // The arj tool's test of an archive whose signature is cut off; its member names.
    std::string arjTest(const sfs::path& file, bool signedArchive) {
        std::string bytes = test::readFile(file);
        if (signedArchive) {
            const std::size_t at = bytes.rfind(kSig);
            EXPECT_NE(at, std::string::npos) << file;
            bytes.resize(at);
        }
        const sfs::path copy = dir / "check.arj";
        test::writeFile(copy, bytes);
        auto tst = test::run({"arj", "t", copy.string()});
        EXPECT_EQ(tst.exitCode, 0) << tst.out;
        return test::run({"arj", "l", copy.string()}).out;
    }
    std::string logText() const {
        std::string s;
        for (const tqRunMsg& m : t->runLog)
            s += m.SZSTR.str() + "\n";
        return s;
    }
};

// 51 XML files and two TXT files with at most 50 files an archive: the 365-P archive first,
// then two 440-P archives of 50 and 1; each packed, signed and handed over in its transport
// file; journaled and moved.
TEST_F(Transport, FilesGoIntoArchivesThatTheArjToolAccepts) {
    for (int i = 1; i <= 51; ++i)
        add("RPO" + std::to_string(1000 + i) + ".xml", 2, i == 7 ? 4 : 3);
    add("ZAPR1.txt", 1);
    add("ZAPR2.txt", 1);
    EXPECT_EQ(archiveRows(), (std::vector<std::string>{"AFN_4000001_MIFNS00_20190301_001",
                                                       "AFN_4000001_MIFNS00_20190301_00001",
                                                       "AFN_4000001_MIFNS00_20190301_00002"}));
    EXPECT_EQ(t->sendList[1].SZDESC.view(), "fns365.001");
    ASSERT_EQ(t->mMakeTransport(date, 7), 0) << logText();

    const std::string a1 = "AFN_4000001_MIFNS00_20190301_00001";
    const sfs::path folder1 = arch / a1;
    // The transport file is a plain archive holding the signed one.
    std::string list = arjTest(out / "fns440.00001", false);
    EXPECT_NE(list.find(a1 + ".ARJ"), std::string::npos) << list;
    list = arjTest(folder1 / (a1 + ".ARJ"), true);
    EXPECT_NE(list.find("50 files"), std::string::npos) << list;
    EXPECT_NE(list.find("RPO1007.vrb"), std::string::npos) << "an electronic document is encrypted";
    EXPECT_NE(list.find("RPO1001.xml"), std::string::npos);
    EXPECT_TRUE(sfs::exists(folder1 / "fns440.00001"));
    list = arjTest(arch / "AFN_4000001_MIFNS00_20190301_00002" /
                       "AFN_4000001_MIFNS00_20190301_00002.ARJ",
                   true);
    EXPECT_NE(list.find("RPO1051.xml"), std::string::npos) << list;
    EXPECT_TRUE(sfs::exists(out / "fns365.001"));

    // The member is the signed file; the encrypted one was signed first.
    const std::string member = test::run({"arj", "p", (dir / "check.arj").string()}).out;
    EXPECT_NE(member.find(std::string(kSig) + "FNS1"), std::string::npos);
    EXPECT_EQ(keys->kinds, (std::vector<int>{4, 7, 7, 7}));

    EXPECT_TRUE(sfs::is_empty(in)) << "every file moved into its archive folder";
    EXPECT_TRUE(sfs::exists(folder1 / "RPO1001.xml"));
    const tq440PSend& row = t->sendList[5];
    ASSERT_EQ(row.SZSTR.view(), "RPO1001.xml");
    EXPECT_GT(
        exd->journal().mFind_EXDSent("RPO1001", row.LCTRLSUM, "20190301101500", "20190301", "1234"),
        0);
    EXPECT_GT(exd->journal().mGet_ID_GF_szGF(a1), 0);
}

TEST_F(Transport, OneFileAnArchiveAndNamesThatSkipArchivesAlreadyThere) {
    test::writeFile(arch / "AFN_4000001_MIFNS00_20190301_00001" /
                        "AFN_4000001_MIFNS00_20190301_00001.arj",
                    "old");
    t->maxPerArchive = 1;
    t->afd = false;
    add("A.xml", 2);
    add("B.xml", 2);
    EXPECT_EQ(archiveRows(), (std::vector<std::string>{"AFN_4000001_MIFNS00_20190301_00002",
                                                       "AFN_4000001_MIFNS00_20190301_00003"}));
    const std::string log = logText();
    EXPECT_LT(log.find("-" + (arch / "AFN_4000001_MIFNS00_20190301_00001").string()),
              log.find("+" + (arch / "AFN_4000001_MIFNS00_20190301_00002").string()));

    t->resetListing();
    t->afd = true;
    add("C.xml", 2);
    EXPECT_EQ(archiveRows(), (std::vector<std::string>{"AFD_4000001_MIFNS00_20190301_00001"}));
}

// A transport file still waiting in the output folder stops the run before anything is
// signed; with only an archive row nothing is marked.
TEST_F(Transport, RunsThatStopBeforeSigning) {
    add("A.xml", 2);
    test::writeFile(out / "fns440.00001", "waiting");
    ui.on("Прерывание", "В выходной папке уже есть файл", BtnOk, 1);
    EXPECT_EQ(t->mMakeTransport(date, 7), -1);
    EXPECT_EQ(crypto->signs, 0);
    EXPECT_TRUE(sfs::exists(in / "A.xml"));

    sfs::remove(out / "fns440.00001");
    t->sendList[2].loaded = false;
    EXPECT_EQ(t->mMakeTransport(date, 7), 0);
    EXPECT_NE(logText().find("fns440 Нет отмеченных записей - завершение"), std::string::npos);
    EXPECT_EQ(crypto->signs, 0);
}

// The second archive's signature fails: the first is handed over and journaled, the second's
// file is neither journaled nor moved.
TEST_F(Transport, AFailedArchiveIsNeitherJournaledNorMoved) {
    t->maxPerArchive = 1;
    add("A.xml", 2);
    add("B.xml", 2);
    crypto->failAt = 4; // two files, the first archive, then the second archive
    ui.on("Файл не подписан", "ошибка 17", BtnOk, 1);
    ui.on("", "Record Not Available", BtnOk);
    EXPECT_EQ(t->mMakeTransport(date, 7), 17);
    EXPECT_TRUE(sfs::exists(out / "fns440.00001"));
    EXPECT_FALSE(sfs::exists(out / "fns440.00002"));
    EXPECT_FALSE(sfs::exists(in / "A.xml"));
    EXPECT_TRUE(sfs::exists(in / "B.xml"));
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF("AFN_4000001_MIFNS00_20190301_00002"), 0);
}

// The journal takes the archive's group file and sent records before its transport file is
// placed: a journal that refuses them leaves nothing for the transport and the file in place;
// with the journal back the file goes out once, with its record.
TEST_F(Transport, AnArchiveTheJournalRefusesIsNotHandedOver) {
    add("A.xml", 2);
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        EXPECT_NE(t->mMakeTransport(date, 7), 0) << logText();
        EXPECT_TRUE(!sfs::exists(out) || sfs::is_empty(out)) << logText();
        EXPECT_TRUE(sfs::exists(in / "A.xml"));
        EXPECT_NE(logText().find("Записи об отправке не добавлены в журнал"), std::string::npos)
            << logText();
    }
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF("AFN_4000001_MIFNS00_20190301_00001"), 0);
    t->resetListing();
    add("A.xml", 2);
    ASSERT_EQ(t->mMakeTransport(date, 7), 0) << logText();
    ASSERT_EQ(std::distance(sfs::directory_iterator(out), sfs::directory_iterator()), 1);
    EXPECT_FALSE(sfs::exists(in / "A.xml"));
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_ByList_inDateRange(7, 0, INT32_MAX, sent);
    EXPECT_EQ(sent.records(), 1u);
}

// Transport type "2": the signed archive itself goes to the output folder, and never over a
// file of that name.
TEST_F(Transport, TransportTypeTwoHandsOverTheSignedArchive) {
    exd->SZTRANSPORTTYPE = "2";
    t->rexOut440 = (dir / "rex").string() + "/";
    add("A.xml", 2);
    ASSERT_EQ(t->mMakeTransport(date, 7), 0) << logText();
    const sfs::path sent = dir / "rex" / "AFN_4000001_MIFNS00_20190301_00001.ARJ";
    EXPECT_NE(arjTest(sent, true).find("A.xml"), std::string::npos);
    EXPECT_FALSE(sfs::exists(dir / "rex" / "fns440.00001"));

    // Another archive folder: the numbering starts again, and the name is taken in the output.
    t->resetListing();
    t->archiveFolder = (dir / "arch2").string() + "/";
    add("B.xml", 2);
    ui.on("", "В выходной папке уже есть такой файл", BtnOk, 1);
    EXPECT_EQ(t->mMakeTransport(date, 7), -1);
}

// The sent list's "BZ1" asks before it requests a receipt for the file as sent, and asks
// nothing for a record without that receipt; a refusal writes no request.
using SentListBz1 = test::JournalFixture;
TEST_F(SentListBz1, AsksFirstAndNothingWithoutTheFileAsSent) {
    assembleModules(*exd);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    const int32_t form = 5;
    const int32_t with = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20240101090000",
                                                           "20240101", "1234", "ФНС");
    const int32_t without = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20240102090000",
                                                              "20240102", "1234", "ФНС");
    ASSERT_NE(with, without);
    const std::string name = "PB1_ZSO11234567_770120240101_000001.xml";
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(with, 3, "<Файл/>", "Send\\" + name), 0);
    auto files = [&] {
        std::set<std::string> all;
        for (const auto& e : sfs::recursive_directory_iterator(dir.path()))
            all.insert(e.path().string());
        return all;
    };
    const auto before = files();
    ExdActionContext c{*exd};
    c.formId = form;
    c.id = without;
    EXPECT_EQ(exd->modules().runAction(ExdWindow::SentList, "BZ1", c), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    c.id = with;
    ui.on("Вопрос?", "Создать запрос BZ1 по файлу|Send\\" + name + "?", BtnNo, 1);
    EXPECT_EQ(exd->modules().runAction(ExdWindow::SentList, "BZ1", c), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(files(), before);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The sent list's "BZ1" on a sent file whose receipt names it: the request is written into the
// folder of the active form of type 15, named from the sent file's classified name, its bank
// block from the newest balance statement of the journal, and well formed for xmllint.
TEST_F(SentListBz1, WritesTheRequestForTheFileAsSent) {
    ASSERT_TRUE(test::haveProgram("xmllint"));
    assembleModules(*exd);
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList form;
    form.lType = 15;
    form.szName = "440-P";
    form.szFN = (dir / "bz").string() + "/";
    form.lStatus = 1;
    Queue<ZN_EXDStep> steps;
    std::string error;
    const int32_t formId = exd->journal().mAdd_EXDListWithSteps(form, steps, error);
    ASSERT_NE(formId, 0) << error;
    const int32_t sent = exd->journal().mAdd_EXDSent_Short(formId, 1, 0, "", "20240109090000",
                                                           "20240109", "1234", "ФНС");
    const std::string bos =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл ТипИнф=\"СПРБНОСТАТ\" "
        "ВерсПрог=\"FNS 1\" ТелОтпр=\"495 1234567\" ДолжнОтпр=\"Chief\" ФамОтпр=\"Petrov\" "
        "ИдЭС=\"11111111-2222-3333-4444-555555555555\" ВерсФорм=\"3.00\"><СПРБНОСТАТ><СвБанк "
        "РегНом=\"1234\" НомФил=\"0\" БИК=\"044000001\" НаимБанк=\"Bank\" ИННБанк=\"7700000001\" "
        "КППБанк=\"770001001\"/><ПредБанка Должность=\"Chief\"><ФИО Фамилия=\"Petrov\" "
        "Имя=\"Petr\" Отчество=\"Petrovich\"/></ПредБанка></СПРБНОСТАТ></Файл>\r\n";
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(sent, 6, bos,
                                                    "BOS1_ZSO11234567_770120240101_000001.xml"),
              0);
    // The tax service's request as sent; its request for a receipt has a shape no received
    // name has.
    const std::string name = "RPO11234567_770120240109_000001.xml";
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(sent, 3, "<Файл/>", "Send\\" + name), 0);
    ExdActionContext c{*exd};
    c.formId = formId;
    c.id = sent;
    const sfs::path made = dir / "bz" /
                           ("BZ1_RPO11234567_770120240109_000001_" + ymdText(today()) + ".xml");
    ui.on("Вопрос?", "Создать запрос BZ1 по файлу|Send\\" + name + "?", BtnYes, 1);
    ui.on("", made.string(), BtnOk, 1); // the path of the request written
    EXPECT_EQ(exd->modules().runAction(ExdWindow::SentList, "BZ1", c), 1) << ui.transcript();
    ASSERT_TRUE(sfs::exists(made)) << ui.transcript();
    const auto lint = test::run({"xmllint", "--noout", made.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    const std::string text = test::readFile(made);
    for (const char* want :
         {"ТипИнф=\"ЗПРБНКВИТН\"", "ИмяФайла=\"RPO11234567_770120240109_000001\"",
          "ИННБанк=\"7700000001\"", "ФамОтпр=\"Petrov\"", "Отчество=\"Petrovich\""})
        EXPECT_NE(text.find(want), std::string::npos) << want;
}

} // namespace
} // namespace tq
