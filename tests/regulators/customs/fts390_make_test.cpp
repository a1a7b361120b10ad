// The customs 390-P form and its outgoing make on a fixture journal: the folder listed into
// archives of 50 (or one file each, numbers skipping archives already made, the request and
// notice files first, other extensions passed over), the make read back with the arj tool
// (signatures cut off), the journal and the moves, and the failures that hand over nothing. The
// UKVBK requests for bank control statements go through the same make with their own listing.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "exchange/settings/exd_def.h"
#include "platform/clock.h"
#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/customs/customs_form_fixture.h"
#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/fts390/fts390_form.h"
#include "regulators/customs/ukvbk_form.h"
#include "support/refused_journal.h"
#include "support/scripted_ui.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

constexpr std::string_view kSig = "|SIGNATURE-";
constexpr std::string_view kEnc = "ENC:";

// Appends a visible signature and prefixes what it encrypts, so the order of both shows;
// `failSignAt` makes the n-th signature fail, `noKeys` refuses the key choice.
struct MarkingCrypto : ExdCrypto {
    int signs = 0, failSignAt = 0;
    int mSignMemEx(std::string& data, std::string_view key) override {
        if (++signs == failSignAt)
            return 17;
        data += std::string(kSig) + std::string(key);
        return 0;
    }
    bool failCrypt = false;
    int mCryptMem(std::string& data, int, std::string&, std::string_view, std::string_view,
                  int) override {
        if (failCrypt)
            return 0;
        data = std::string(kEnc) + data;
        return 1;
    }
    int mCryptMem_Short(std::string& data, int, std::string&, std::string_view,
                        std::string_view) override {
        data = std::string(kEnc) + data;
        return 1;
    }
    std::string mErrorText(int code) override { return "ошибка " + std::to_string(code); }
};

struct Keys : ExdEngine {
    std::vector<int> kinds;
    bool refuse = false;
    std::size_t refuseAt = 0; // the n-th choice refused
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override {
        kinds.push_back(kind);
        key = "FTS6";
        alias = "Банк";
        return refuse || kinds.size() == refuseAt ? 0 : 1;
    }
    int mSetCrypt_Short(int32_t, std::string& own, std::string& to, std::string&) override {
        own = "OWN";
        to = "FTS";
        return 1;
    }
};

struct Fts390Make : test::JournalFixture {
    MarkingCrypto* crypto = nullptr;
    Keys* keys = nullptr;
    sfs::path in, arch, out;
    const int32_t date = dateFromYmd(2019, 3, 5);
    const std::string day = "2019/03/05";

    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new MarkingCrypto;
        delete exd->PCENGINE;
        exd->PCENGINE = keys = new Keys;
        registerExdArjWriter(*exd);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        exd->SZBANKBIC = "044525001";
        exd->SZTRANSPORTTYPE = "0";
        in = dir / "in";
        arch = dir / "arch";
        out = dir / "out";
        exd->SZFTS_390P_SAVEPATH = arch.string() + "/";
        sfs::create_directories(in);
    }
    int32_t addForm(int32_t flag = 0, const std::string& masks = "*.*") {
        return test::addCustomsForm(
            *exd, 24, in.string() + "/", flag,
            {{1, 67, masks}, {2, 68, out.string() + "/"}, {3, 5, "x"}, {4, 12, "y"}});
    }
    // A bank message of 390-P (an electronic document: encrypted) or a confirmation.
    static std::string message(int n, bool document) {
        char b[64];
        std::snprintf(b, sizeof b, "%s_TPOA0001_1234201903050_%05d.xml", document ? "BNS" : "PB1",
                      n);
        return b;
    }
    void file(const std::string& name, const std::string& body) {
        test::writeFile(in / name, body);
    }
    static std::string archive(int n) {
        return "AFT_4525001_FTS0000_20190305_00" + std::to_string(n);
    }
    static std::vector<std::string> rows(cExdFts390Form& f) {
        std::vector<std::string> r;
        for (const tqCustomsSend& s : f.files())
            r.push_back((s.LLEVEL == 1 ? "" : " ") + s.SZSTR.str());
        return r;
    }
    static std::string logText(cExdCustomsForm& f) {
        std::string s;
        for (const tqRunMsg& m : f.runLog())
            s += m.SZSTR.str() + "\n";
        return s;
    }
    // The bytes before the stand-in's signature, checked to be there.
    static std::string unsign(const std::string& bytes) {
        const std::size_t at = bytes.rfind(kSig);
        EXPECT_NE(at, std::string::npos);
        return bytes.substr(0, at);
    }
    // The arj tool's test and listing of an archive.
    std::string arjList(const std::string& bytes) {
        const sfs::path copy = dir / "check.arj";
        test::writeFile(copy, bytes);
        auto tst = test::run({"arj", "t", copy.string()});
        EXPECT_EQ(tst.exitCode, 0) << tst.out;
        return test::run({"arj", "l", copy.string()}).out;
    }
    // One member of an archive as the arj tool extracts it.
    std::string arjMember(const std::string& bytes, const std::string& member) {
        const sfs::path copy = dir / "member.arj", x = dir / "x";
        sfs::remove_all(x);
        sfs::create_directories(x);
        test::writeFile(copy, bytes);
        auto r = test::run({"arj", "e", "-y", copy.string(), x.string() + "/", member});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return test::readFile(x / member);
    }
};

// 120 files (every tenth an electronic document) into three archives of 50, 50 and 20; each
// signed, in its own transport file, journaled as a group file of kind 18 with a sent record a
// file, and the files moved into the archive folders.
TEST_F(Fts390Make, HundredTwentyFilesGoOutInThreeArchives) {
    std::map<std::string, std::string> bodies;
    for (int i = 1; i <= 120; ++i) {
        const std::string name = message(i, i % 10 == 0);
        bodies[name] = "<?xml version=\"1.0\"?><Файл N=\"" + std::to_string(i) + "\"/>";
        file(name, bodies[name]);
    }
    const int32_t form = addForm();
    cExdFts390Form f(*exd, form, date);
    ASSERT_TRUE(f.load()) << logText(f);
    std::vector<std::string> got = rows(f);
    ASSERT_EQ(got.size(), 123u);
    EXPECT_EQ(got[0], archive(1));
    EXPECT_EQ(got[51], archive(2));
    EXPECT_EQ(got[102], archive(3));
    EXPECT_EQ(f.files()[103].SZOKUD.view(), "20");
    EXPECT_EQ(f.files()[1].SZDESC.view(), "fts390.00001");
    EXPECT_EQ(f.archiveFolder(), arch.string() + "/2019\\03\\05\\");
    EXPECT_EQ(f.files()[11].SZDESC.view(), "*-Приостановление") << "a document is marked";
    EXPECT_NE(logText(f).find("Этот шаг не обрабатывается"), std::string::npos);

    ASSERT_EQ(f.next(), ExdStepEnd::Finish) << logText(f);
    const std::string log = logText(f);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::string name = archive(n);
        const std::string transport = test::readFile(out / ("fts390.0000" + std::to_string(n)));
        // The transport file: a plain archive of one member, the signed archive.
        const std::string outer = arjList(transport);
        EXPECT_NE(outer.find("1 file"), std::string::npos) << outer;
        EXPECT_NE(outer.find(name + ".ARJ"), std::string::npos) << outer;
        const std::string inner = arjMember(transport, name + ".ARJ");
        EXPECT_EQ(inner, test::readFile(arch / day / name / (name + ".ARJ")));
        EXPECT_EQ(transport,
                  test::readFile(arch / day / name / ("fts390.0000" + std::to_string(n))));
        const std::string list = arjList(unsign(inner));
        EXPECT_NE(list.find(n < 3 ? "50 files" : "20 files"), std::string::npos) << list;

        const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(name, 18);
        EXPECT_GT(gf, 0);
        Queue<ZN_EXDSent> sent;
        exd->journal().mFill_qSent_By_szGF(name, sent);
        EXPECT_EQ(sent.records(), n < 3 ? 50u : 20u);
    }
    // A document (they sort first) is signed, then encrypted, under its ".vrb" name; the
    // others are signed only.
    const std::string first =
        unsign(arjMember(test::readFile(out / "fts390.00001"), archive(1) + ".ARJ"));
    const std::string doc = arjMember(first, "BNS_TPOA0001_1234201903050_00110.vrb");
    ASSERT_TRUE(doc.starts_with(kEnc)) << doc;
    EXPECT_EQ(unsign(doc.substr(kEnc.size())), bodies[message(110, true)]);
    EXPECT_EQ(unsign(arjMember(first, message(1, false))), bodies[message(1, false)]);

    EXPECT_TRUE(sfs::is_empty(in)) << "every file moved into its archive folder";
    EXPECT_EQ(test::readFile(arch / day / archive(3) / message(101, false)),
              bodies[message(101, false)]);
    EXPECT_NE(log.find("fts390 Записей на обработку: 120"), std::string::npos) << log;
    EXPECT_NE(log.find(" ---> BNS_TPOA0001_1234201903050_00010.vrb"), std::string::npos) << log;
    EXPECT_EQ(keys->kinds, (std::vector<int>{6, 6, 6, 6}));

    // The same files again: their sent records are found, none added.
    for (int i = 1; i <= 2; ++i)
        file(message(i, false), bodies[message(i, false)]);
    sfs::last_write_time(in / message(1, false),
                         sfs::last_write_time(arch / day / archive(1) / message(1, false)));
    sfs::last_write_time(in / message(2, false),
                         sfs::last_write_time(arch / day / archive(1) / message(2, false)));
    cExdFts390Form again(*exd, form, date);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(rows(again)[0], archive(4)) << "the numbers of the day's archives are taken";
    ASSERT_EQ(again.next(), ExdStepEnd::Finish) << logText(again);
    Queue<ZN_EXDSent> none;
    exd->journal().mFill_qSent_By_szGF(archive(4), none);
    EXPECT_EQ(none.records(), 0u);
    EXPECT_TRUE(sfs::exists(arch / day / archive(4) / message(1, false))) << "still moved";
}

// The listing's own rules: one file an archive, numbers past archives already there, the
// request file first, notices alone, other extensions passed over.
TEST_F(Fts390Make, ListingRules) {
    test::writeFile(arch / day / archive(1) / (archive(1) + ".arj"), "old");
    file(message(1, false), "<a/>");
    file(message(2, false), "<b/>");
    file("note.txt", "x");
    {
        cExdFts390Form f(*exd, addForm(16), date);
        ASSERT_TRUE(f.load());
        EXPECT_EQ(rows(f), (std::vector<std::string>{archive(2), " " + message(1, false),
                                                     archive(3), " " + message(2, false)}));
        EXPECT_EQ(f.files()[3].SZDESC.view(), "fts390.00003");
        const std::string log = logText(f);
        const std::string first = arch.string() + "/2019\\03\\05\\" + archive(1);
        EXPECT_LT(log.find("-" + first),
                  log.find("+" + arch.string() + "/2019\\03\\05\\" + archive(2)))
            << log;
        EXPECT_NE(log.find("Пропускаем: note.txt. Нераспознаное расширение TXT"),
                  std::string::npos);
        EXPECT_EQ(f.warning(), "");
    }
    file("ЗАЯВКА.XML", "<z/>");
    {
        cExdFts390Form f(*exd, addForm(), date);
        ASSERT_TRUE(f.load());
        EXPECT_EQ(f.warning(), "Отправляем сначала файл ЗАЯВКА.XML");
        EXPECT_EQ(rows(f).size(), 4u) << "the other files stay listed";
    }
    sfs::remove(in / "ЗАЯВКА.XML");
    file("UV1BANK_20190305_00003.xml", "<uv/>");
    {
        cExdFts390Form f(*exd, addForm(), date);
        ASSERT_TRUE(f.load());
        EXPECT_EQ(f.warning(), "Отправляем сначала Уведомление UV");
        EXPECT_EQ(rows(f), (std::vector<std::string>{archive(2), " UV1BANK_20190305_00003.xml"}));
    }
}

// A form of its own window with no steps of its own works by the default step set of its type:
// the masks of that set are the ones read (not the general steps, which no such window knows).
TEST_F(Fts390Make, FormWithoutStepsTakesItsTypesDefaultSet) {
    assembleNumbers(*exd);
    delete exd->PCEXD_DEF;
    auto* settings = new cEXD_Def;
    settings->PCEXD = exd.get();
    exd->PCEXD_DEF = settings;
    struct Case {
        int32_t type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {24, {"Маска файлов: *.*", "Маска выходного пути: ~Path_S~\\"}},
        {31,
         {"Маска файлов: UKVBK????????_????_????_?_?_~BankRegn~_~NumFil4~_??????.xml",
          "Маска выходного пути: ~Path_S~\\"}},
        {16,
         {"Маска OS файла: OS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.xml",
          "Маска выходного пути: ~Path_S~\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int32_t form = test::addCustomsForm(*exd, c.type, in.string() + "/", 0, {});
        std::unique_ptr<cExdCustomsForm> f;
        bool opened = false;
        if (c.type == 24) {
            auto g = std::make_unique<cExdFts390Form>(*exd, form, date);
            opened = g->open();
            f = std::move(g);
        } else if (c.type == 31) {
            auto g = std::make_unique<cExdUkvbkForm>(*exd, form, date);
            opened = g->open();
            f = std::move(g);
        } else {
            auto g = std::make_unique<cExdVfForm>(*exd, form, date);
            opened = g->open();
            f = std::move(g);
        }
        ASSERT_TRUE(opened);
        std::string log;
        for (const tqRunMsg& m : f->runLog())
            log += m.SZSTR.str() + "\n";
        for (const std::string& line : c.lines)
            EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find("Этот шаг не обрабатывается"), std::string::npos) << log;
    }
}

// Transport "2": the signed archive itself goes beside the transport path.
TEST_F(Fts390Make, BareArchiveForTransportTwo) {
    exd->SZTRANSPORTTYPE = "2";
    file(message(1, false), "<a/>");
    cExdFts390Form f(*exd, addForm(), date);
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f.files()[1].SZDESC.view(), "fts390.00001");
    {
        // The archive of an earlier run still waiting there refuses the run, and the box says
        // so under its caption.
        test::writeFile(out / (archive(1) + ".ARJ"), "earlier");
        test::ScriptedUi ui;
        ui.allowAll();
        cExdFts390Form again(*exd, addForm(), date);
        ASSERT_TRUE(again.load());
        EXPECT_NE(again.next(), ExdStepEnd::Finish);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, "Прерывание");
        EXPECT_EQ(test::readFile(out / (archive(1) + ".ARJ")), "earlier");
        sfs::remove(out / (archive(1) + ".ARJ"));
    }
    ASSERT_EQ(f.next(), ExdStepEnd::Finish) << logText(f);
    EXPECT_FALSE(sfs::exists(out / "fts390.00001"));
    const std::string bare = test::readFile(out / (archive(1) + ".ARJ"));
    EXPECT_NE(arjList(unsign(bare)).find(message(1, false)), std::string::npos);
}

// What hands over nothing: an output file of an earlier run refuses the whole run before any
// signature; a copy that cannot be written leaves that archive unjournaled with its files in
// place while the next archive goes; a refused key and a failed signature write nothing.
TEST_F(Fts390Make, FailuresHandOverNothing) {
    for (int i = 1; i <= 3; ++i)
        file(message(i, false), "<m/>");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int result;
        std::vector<int> handedOver; // archives whose transport file was written
    };
    bool refuse = false; // the journal refuses while the archives are sent
    std::optional<test::RefusedJournal> refused;
    const Case cases[] = {
        {"the last transport name is taken",
         [&] { sfs::create_directories(out / "fts390.00003"); },
         -1,
         {}},
        {"the first archive's copy is a folder",
         [&] { sfs::create_directories(arch / day / archive(1) / "fts390.00001"); },
         -1,
         {2, 3}},
        {"the key is refused", [&] { keys->refuse = true; }, -1, {}},
        {"a file's signature fails", [&] { crypto->failSignAt = 2; }, 17, {}},
        {"the second archive's signature fails", [&] { crypto->failSignAt = 5; }, -1, {1}},
        {"the journal refuses the sent records",
         [&] { refuse = true; },
         -1,
         {}},
    };
    ui.allowAll();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string suffix = "N" + std::to_string(++round);
        auto name = [&](int i) { return "AFT_" + std::to_string(i) + suffix; };
        sfs::remove_all(out);
        sfs::remove_all(arch);
        crypto->signs = crypto->failSignAt = 0;
        keys->refuse = false;
        refuse = false;
        c.arrange();
        cExdFts390Form f(*exd, addForm(1), date); // bit 0 only: 50 an archive
        ASSERT_TRUE(f.load());
        // Three archives of one file each, so each can fail alone.
        f.files().free();
        for (int i = 1; i <= 3; ++i) {
            tqCustomsSend a;
            a.SZSTR = name(i);
            a.LLEVEL = 1;
            a.LNNN = i;
            a.SZDESC = "fts390.0000" + std::to_string(i);
            a.SZFULLFN = (out / a.SZDESC.str()).string();
            a.SZARHPATH = (arch / day / archive(i)).string() + "/";
            f.files().add(a);
            tqCustomsSend r;
            r.SZSTR = message(i, false);
            r.SZFULLFN = (in / r.SZSTR.str()).string();
            r.LLEVEL = 2;
            r.LNNN = i;
            r.SZOKUD = "K" + std::to_string(i) + suffix;
            r.SZDTMF = "20190305101500";
            r.SZDTMO = "20190305";
            r.SZRNKO = "1234";
            r.LCTRLSUM = 4;
            r.content = "<m/>";
            r.loaded = true;
            f.files().add(r);
        }
        if (refuse)
            refused.emplace(exd->journal(), "px_EXDSent");
        ui.clear();
        EXPECT_EQ(f.send(), c.result) << logText(f);
        refused.reset();
        if (refuse) {
            // The archive that did not go says so under its caption.
            bool told = false;
            for (const test::Box& b : ui.boxes())
                told = told || (b.caption == "Архив не отправлен" &&
                                b.text.find("файл на отправку не записан") != std::string::npos);
            EXPECT_TRUE(told) << ui.transcript();
        }
        for (int i = 1; i <= 3; ++i) {
            const bool sent =
                std::find(c.handedOver.begin(), c.handedOver.end(), i) != c.handedOver.end();
            EXPECT_EQ(sfs::is_regular_file(out / ("fts390.0000" + std::to_string(i))), sent) << i;
            Queue<ZN_EXDSent> records;
            exd->journal().mFill_qSent_By_szGF(name(i), records);
            EXPECT_EQ(records.records(), sent ? 1u : 0u) << i << "\n" << logText(f);
            EXPECT_EQ(sfs::exists(in / message(i, false)), !sent) << i;
            if (!sent) {
                EXPECT_FALSE(sfs::exists(arch / day / archive(i) / (name(i) + ".ARJ")))
                    << "a failed archive leaves no copy";
            }
        }
        // What was handed over goes back for the next case.
        for (int i = 1; i <= 3; ++i)
            if (!sfs::exists(in / message(i, false)))
                file(message(i, false), "<m/>");
    }
}

// A currency-violation archive the provider cannot sign: the box says in words which archive
// failed under which key (the make and the provider's code after "Подробности:"), nothing goes
// out and nothing is recorded.
TEST_F(Fts390Make, VfArchiveNotSignedSaysWhichAndSendsNothing) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    exd->SZBANKREGN = "1234";
    exd->SZNUMFIL = "0";
    const std::string os = "ARHOS190301_1234_0000_20190305_001.arj";
    const sfs::path member = dir / "OS190301_1234_0000_20190305_001.xml";
    test::writeFile(member, "<?xml version=\"1.0\"?><СообщВалютНарушения/>");
    ASSERT_EQ(test::run({"arj", "a", "-e", "-y", (in / os).string(), member.string()}).exitCode, 0);
    const int32_t form = test::addCustomsForm(*exd, 16, in.string() + "/", 0,
                                              {{1, 41, "OS"}, {2, 42, out.string() + "/"}});
    // The ARH archives' mask: none of them here.
    Queue<ZN_EXDStep> steps;
    exd->journal().mGetSteps(steps, form);
    for (ZN_EXDStep& s : steps)
        if (s.lStep == 41)
            s.szParam2 = "ARHVBK*.arj";
    exd->journal().mReplaceStepsOfForm(form, steps);
    crypto->failSignAt = 1;
    cExdVfForm f(*exd, form, date);
    ASSERT_TRUE(f.load());
    ASSERT_EQ(f.rows()[1].LACTION, 1) << f.rows()[1].SZSTR.str();
    ui.on("Ошибка подписи архива", "", BtnOk, 1);
    EXPECT_EQ(f.mRunMake(), 0);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript() << logText(f);
    const std::string text = ui.boxes()[0].text;
    EXPECT_NE(text.find("Архив " + os + " не подписан ключом Банк."), std::string::npos) << text;
    EXPECT_NE(text.find("Подробности: VF.mRunMake |ErrorCode = 17|ошибка 17|Банк"),
              std::string::npos)
        << text;
    EXPECT_TRUE(sfs::is_empty(out));
    Queue<ZN_EXDSent> none;
    exd->journal().mFill_qSent_ByList_inDateRange(form, 0, INT32_MAX, none);
    EXPECT_EQ(none.records(), 0u);
}

// An OS archive that cannot be read (here: larger than any archive of the bank's reports) gets
// no row, and the operator is told which one and why.
TEST_F(Fts390Make, VfArchiveNotReadIsToldAndLeftOut) {
    exd->SZBANKREGN = "1234";
    exd->SZNUMFIL = "0";
    const sfs::path big = in / "ARHOS190301_1234_0000_20190305_001.arj";
    test::writeFile(big, "");
    sfs::resize_file(big, (64u << 20) + 1);
    const int32_t form = test::addCustomsForm(*exd, 16, in.string() + "/", 0,
                                              {{1, 41, "OS"}, {2, 42, out.string() + "/"}});
    Queue<ZN_EXDStep> steps;
    exd->journal().mGetSteps(steps, form);
    for (ZN_EXDStep& s : steps)
        if (s.lStep == 41)
            s.szParam2 = "ARHVBK*.arj";
    exd->journal().mReplaceStepsOfForm(form, steps);
    ui.on("Архив не прочитан", "ARHOS190301_1234_0000_20190305_001.arj не прочитан и в список не "
                               "включён.||Подробности: ",
          BtnOk, 2);
    cExdVfForm f(*exd, form, date);
    ASSERT_TRUE(f.load());
    EXPECT_TRUE(f.rows().empty());
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // A form that names no mask of its ARH archives takes none: not every file of the folder.
    test::writeFile(in / "notes.txt", "x");
    const int32_t bare = test::addCustomsForm(*exd, 16, in.string() + "/", 0,
                                              {{1, 41, "OS"}, {2, 42, out.string() + "/"}});
    cExdVfForm g(*exd, bare, date);
    ASSERT_TRUE(g.load());
    EXPECT_TRUE(g.rows().empty());
    EXPECT_EQ(ui.boxes().size(), 2u) << "only the OS archive's box again: " << ui.transcript();
}

// ---- UKVBK ---------------------------------------------------------------------------------

struct UkvbkMake : Fts390Make {
    void SetUp() override {
        Fts390Make::SetUp();
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
    }
    int32_t addUkvbkForm() {
        const int32_t form = test::addCustomsForm(
            *exd, 31, in.string() + "/", 0, {{1, 69, "UKVBK*.xml"}, {2, 70, out.string() + "/"}});
        exd->journal().mPutAF(1, form, arch.string(), "ExtSavePathMask");
        return form;
    }
    static std::string request(int n) {
        char b[80];
        std::snprintf(b, sizeof b, "UKVBK%08d_0001_0002_1_2_1234_0000_190305.xml", n);
        return b;
    }
    static std::string ukvbk(int n) { return "UKVBK_1234_0000_190305_00" + std::to_string(n); }
};

// A request's keys come from its name: the eight characters after "UKVBK" with parts 4 and 5,
// parts 2 and 3, and part 8 as a date of this century.
TEST_F(UkvbkMake, RequestKeysComeFromTheName) {
    const UkvbkKeys k = ukvbkKeys("UKVBK12345678_0001_0002_1_2_1234_0000_190305.xml");
    EXPECT_EQ(k.okud, "12345678_1_2");
    EXPECT_EQ(k.rnko, "00010002");
    EXPECT_EQ(k.dtmo, "20190305");
    const UkvbkKeys none = ukvbkKeys("UKVBK.xml");
    EXPECT_EQ(none.rnko, "");
    EXPECT_EQ(none.dtmo, "");
}

// 1001 requests: archives of 1000 and 1 under the first free numbers; each signed and encrypted
// under its own name, packed, the archive signed into its transport file "vbk181.nnn", journaled
// as a group file of kind 19 with a sent record a request (its text not kept), and the requests
// moved into the archive folders.
TEST_F(UkvbkMake, ThousandAndOneRequestsGoOutInTwoArchives) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::writeFile(arch / ukvbk(1) / (ukvbk(1) + ".arj"), "old");
    for (int i = 1; i <= 1001; ++i)
        file(request(i), "<r n=\"" + std::to_string(i) + "\"/>");
    file("note.txt", "x");
    const int32_t form = addUkvbkForm();
    cExdUkvbkForm f(*exd, form, date);
    ASSERT_TRUE(f.load());
    ASSERT_EQ(f.files().records(), 1003u);
    EXPECT_EQ(f.files()[1].SZSTR.str(), ukvbk(2));
    EXPECT_EQ(f.files()[1].SZOKUD.str(), "1000");
    EXPECT_EQ(f.files()[1].SZDESC.str(), "vbk181.002");
    EXPECT_EQ(f.files()[1002].SZSTR.str(), ukvbk(3));
    EXPECT_EQ(f.files()[1002].SZOKUD.str(), "1");
    EXPECT_EQ(f.files()[2].SZOKUD.str(), "00000001_1_2");

    ASSERT_EQ(f.mRunMake(), 1);
    EXPECT_TRUE(f.files().empty());
    std::string log;
    for (const tqRunMsg& m : f.runLog())
        log += m.SZSTR.str() + "\n";
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::string name = ukvbk(n);
        // The requests' archive is logged by its name alone, its transport archive in memory.
        EXPECT_NE(log.find("UKVBK  Создаем архив с именем: " + name + ".ARJ"), std::string::npos)
            << log.substr(0, 4000);
        EXPECT_NE(log.find("UKVBK  Архив: " + name + ".ARJ"), std::string::npos);
        EXPECT_NE(log.find("UKVBK Создан архив с именем: " + name + ".ARJ размер: "),
                  std::string::npos);
        EXPECT_NE(log.find("UKVBK  Архив в памяти : vbk181.00" + std::to_string(n)),
                  std::string::npos);
        const std::string transport = test::readFile(out / ("vbk181.00" + std::to_string(n)));
        EXPECT_NE(arjList(transport).find(name + ".ARJ"), std::string::npos);
        const std::string inner = unsign(arjMember(transport, name + ".ARJ"));
        EXPECT_NE(arjList(inner).find(n == 2 ? "1000 files" : "1 file"), std::string::npos);
        const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(upper1251(name + ".arj"), 19);
        EXPECT_GT(gf, 0);
        Queue<ZN_EXDSent> sent;
        exd->journal().mFill_qSent_By_ID_GF(gf, sent);
        EXPECT_EQ(sent.records(), n == 2 ? 1000u : 1u);
    }
    const std::string last = arjMember(
        unsign(arjMember(test::readFile(out / "vbk181.003"), ukvbk(3) + ".ARJ")), request(1001));
    ASSERT_TRUE(last.starts_with(kEnc)) << last;
    EXPECT_EQ(unsign(last.substr(kEnc.size())), "<r n=\"1001\"/>");
    EXPECT_EQ(test::readFile(arch / ukvbk(3) / request(1001)), "<r n=\"1001\"/>");
    EXPECT_FALSE(sfs::exists(in / request(1)));
    EXPECT_TRUE(sfs::exists(in / "note.txt"));
    for (int kind : keys->kinds)
        EXPECT_EQ(kind, 9);
}

// The make of the requests stopped at a file it cannot encrypt, or at the archive's key not
// chosen: a box the operator reads says so (the latter with the call after "Подробности:"),
// nothing goes out, nothing is recorded, the requests stay in their folder.
TEST_F(UkvbkMake, StoppedMakeSaysWhyAndSendsNothing) {
    file(request(1), "<r/>");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"a request not encrypted", [&] { crypto->failCrypt = true; }, "",
         "Ошибка шифрования - работа прервана"},
        {"the archive's key not chosen", [&] { keys->refuseAt = 2; }, "Ключ подписи не выбран",
         "не подписан и не отправлен: ключ подписи не выбран.||Подробности: "
         "~self.pcEXD.mSetSign(eSignVBK, loc:szSign, loc:szSignAlias)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crypto->failCrypt = false;
        keys->refuseAt = 0;
        keys->kinds.clear();
        c.arrange();
        test::ScriptedUi ui;
        ui.on(c.caption, c.text, BtnOk, 1);
        cExdUkvbkForm f(*exd, addUkvbkForm(), date);
        ASSERT_TRUE(f.load());
        EXPECT_NE(f.mRunMake(), 1);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript() << logText(f);
        EXPECT_FALSE(sfs::exists(out / "vbk181.001"));
        EXPECT_TRUE(sfs::exists(in / request(1)));
        EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(ukvbk(1) + ".arj", 19), 0);
    }
}

// When every archive number of the day is taken no number is used twice: the operator is told
// and nothing is listed.
TEST_F(UkvbkMake, EveryNumberTakenListsNothing) {
    for (int n = 1; n <= cExdUkvbkForm::kMostArchive; ++n) {
        char b[40];
        std::snprintf(b, sizeof b, "UKVBK_1234_0000_190305_%03d", n);
        test::writeFile(arch / b / (std::string(b) + ".arj"), "old");
    }
    file(request(1), "<r/>");
    test::ScriptedUi ui;
    ui.on("Отправка УКВБК", "", BtnOk);
    cExdUkvbkForm f(*exd, addUkvbkForm(), date);
    ASSERT_TRUE(f.load());
    EXPECT_TRUE(f.files().empty());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("заняты"), std::string::npos);
    EXPECT_EQ(f.mRunMake(), 0);
}

} // namespace
} // namespace tq
