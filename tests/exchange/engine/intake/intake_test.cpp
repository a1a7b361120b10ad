// Receipt intake: the search over the incoming folders with its signature decisions, the
// rescan, the text receipts, and received ARJ archives made by the real arj tool.
#include "../engine_fixture.h"
#include "common/tcio.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/finmon/finmon_numbers.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"
#include "support/owned_rows.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using test::tqtool;

struct Intake : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        in = dir / "in";
        sfs::create_directories(in);
        set("szTransportType", "2");
        set("szPSD_Receive", fs::fromPosix(in.string()));
        set("szCryPath", keys("0001ABCDEF"));
        exd->SZTRANSPORTTYPE = "2";
        exd->SZPSD_RECEIVE = fs::fromPosix(in.string());
        exd->SZBASEDIR = keys("0001ABCDEF");
        exd->SZCRYPATH = keys("0001ABCDEF");
        exd->SZVERBACODE = "0001ABCDEF";
        exd->FUSEINTERNALARJ = 1;
        exd->FNEWES = 0;
        exd->SZBANKBIC = "044525000";
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
        // The modules' recognisers of the account and CKKI archives.
        modules::customs::assembleScanners(*exd);
        modules::tax_accounts::assembleScanners(*exd);
        // A module whose recognisers record the method they stand for, owning the archive types
        // they stand for (whose codes name a transport container's members), with the rules that
        // tell the modules' archives apart.
        const ExdModule owned = test::OwnedRows::missing(*exd);
        ExdModule m{.name = "recording", .archiveRules = owned.archiveRules};
        for (const char* n : {"mScanKVT_ARJ_onType_FTS_PS", "mScanKVT_ARJ_onType_365p_AFN",
                              "mScanKVT_ARJ_onType_AFN", "mScanKVT_ARJ_onType_FSFM_407P",
                              "mScanKVT_ARJ_onType_Kvit", "mScanKVT_ARJ_onType_FNS_311P_Uv",
                              "mScanKVT_ARJ_onType_FTS_GTD"})
            for (const ExdArchiveOwner& o : owned.ownedArchiveTypes)
                if (std::string_view(o.scanner) == n) {
                    m.ownedArchiveTypes.push_back(o);
                    m.archiveScanners[o.type] = recorder(n);
                }
        m.receiptScanners[ExdReceiptKind::Xml] = recorder("mScanKVT_XML");
        exd->registerModule(std::move(m));
    }
    ExdReceiptScanner recorder(const char* n) {
        return [this, n](cEXD&, Queue<QAR>&, QAR&, const Queue<qArjList>&) {
            called.push_back(n);
            return 0;
        };
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        test::EngineFixture::TearDown();
    }
    void set(const char* key, const std::string& value) { exd->mPutIniValue(key, value); }
    std::string log() const {
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    static bool contains(const std::string& hay, std::string_view needle) {
        return hay.find(needle) != std::string::npos;
    }
    // A receipt as the transport delivers it: in the DOS code page.
    static std::string oem(std::string_view cp1251) { return cp1251ToCp866(cp1251); }
    void sign(const path& file, const char* id = "0002ABCDEF01") {
        ASSERT_EQ(tqtool({"verba-sign", (dir / "base").string(), id, file.string()}).exitCode, 0);
    }
    void signForeign(const path& file) {
        path foreign = dir / "foreign";
        if (!sfs::exists(foreign / "carriers")) {
            ASSERT_EQ(tqtool({"verba-keygen", foreign.string(), "0003ABCDEF01"}).exitCode, 0);
        }
        ASSERT_EQ(tqtool({"verba-sign", foreign.string(), "0003ABCDEF01", file.string()}).exitCode,
                  0);
    }
    void encryptForBank(const path& file) {
        ASSERT_EQ(tqtool({"verba-encrypt", (dir / "base").string(), "0002ABCDEF01", "0001ABCDEF",
                          file.string()})
                      .exitCode,
                  0);
    }
    int32_t sent(std::string_view okud, std::string_view dtmo, std::string_view dtmf,
                 int32_t status = 0, int32_t ctrl = 77, std::string_view rnko = "1234") {
        ZN_EXDSent s;
        s.ID_List = 1;
        s.OKUD = okud;
        s.RNKO = rnko;
        s.DTMO = dtmo;
        s.DTMF = dtmf;
        s.lStatus = status;
        s.lCtrlSum = ctrl;
        int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
        EXPECT_GT(id, 0);
        return id;
    }
    // One entry holding `bytes`, as the search leaves it before recognition.
    QAR& entry(std::string_view name, const std::string& bytes) {
        QAR e;
        e.NAME = name;
        e.PTR = exd->PCIO->mHeapAlloc(bytes.size() + 1);
        std::memcpy(e.PTR, bytes.data(), bytes.size());
        e.PSTR = e.PTR;
        e.LSIZE = static_cast<int32_t>(bytes.size());
        qAr.add(e);
        return qAr[qAr.records()];
    }
    // An archive made by the arj tool in a folder of its own: members added one by one, in
    // the given order.
    std::string arj(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        path work = dir / ("arj_" + std::to_string(++arjCount));
        sfs::create_directories(work);
        for (const auto& [name, bytes] : members) {
            test::writeFile(work / name, bytes);
            test::RunResult r = test::run(
                {"arj", "a", "-e", "-y", (work / archive).string(), (work / name).string()});
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
        return test::readFile(work / archive);
    }

    path in;
    Queue<QAR> qAr;
    std::vector<std::string> called;
    int arjCount = 0;
};

const char* const kOldReceipt = "OKUD: 0409101\r\n"
                                "RNKO: 1234\r\n"
                                "DTMO: 20240101\r\n"
                                "DTMF: 202401021030\r\n"
                                "TIED: %TIED%\r\n"
                                "RESULTAT: %RES%\r\n"
                                "Номер ОЭС: 12/34\r\n";

std::string receipt(std::string tied, std::string res) {
    std::string t = kOldReceipt;
    t.replace(t.find("%TIED%"), 6, tied);
    t.replace(t.find("%RES%"), 5, res);
    return t;
}

// The Bank of Russia's text receipt: keys, receipt number and outcome, and the binding.
// The saves make the target's folders whichever separators its path takes (settings may give
// "/" as well as "\\"): the text, the copy and the replace each land where they are sent.
TEST_F(Intake, SavesMakeTheTargetsFoldersWhateverTheSeparators) {
    ExdReceiptLists lists;
    ExdIntake run(*exd, lists);
    const std::string root = fs::fromPosix(dir.str());
    EXPECT_TRUE(run.writeText(root + "/kvt/2024\\03/a.txt", "квитанция"));
    EXPECT_EQ(test::readFile(dir / "kvt" / "2024" / "03" / "a.txt"), "квитанция");
    std::string error;
    test::writeFile(dir / "src.txt", "копия");
    EXPECT_TRUE(run.copyReplacing(root + "\\src.txt", root + "\\copy/x/y.txt", error)) << error;
    EXPECT_EQ(test::readFile(dir / "copy" / "x" / "y.txt"), "копия");
    EXPECT_TRUE(run.writeWhenAbsent(root + "/new\\b/c.txt", "новый"));
    EXPECT_EQ(test::readFile(dir / "new" / "b" / "c.txt"), "новый");
}

TEST_F(Intake, BankOfRussiaReceiptIsReadAndBound) {
    const int32_t id = sent("0409101", "20240101", "20240102103000");
    cExdIntake in(*exd);
    in.trusted = true;
    struct Case {
        std::string text;
        int32_t nkvt, fok;
        const char* box;
    } cases[] = {
        {receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"), 1, 1, nullptr},
        {receipt("ИЭД1", "ОТКАЗ"), 1, -1, nullptr},
        {receipt("ИЭД2", "2 не принят"), 2, -1, nullptr},
        {receipt("ИЭД2", "0 принят"), 2, 1, nullptr},
        {receipt("ИЭД2", "5 неясно"), 2, 0, " - Bad Code for KVT2 result: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp1251ToUtf8(c.text));
        if (c.box)
            ui.on("Квитанция не распознана", c.box, BtnOk, 1);
        QAR& e = entry("r.txt", oem(c.text));
        EXPECT_EQ(in.mScanKVT(qAr, e, 0), 0);
        EXPECT_EQ(e.LTYPE, 1);
        EXPECT_EQ(e.ID_SENT, id);
        EXPECT_EQ(e.SZDTMF.view(), "20240102103000");
        EXPECT_EQ(e.NKVT, c.nkvt);
        EXPECT_EQ(e.FOK, c.fok);
        EXPECT_EQ(e.SZNN1.view(), "12");
        EXPECT_EQ(e.SZNN2.view(), "34");
    }
    // Without a TIED line nothing is bound; without an OKUD the operator is asked to look.
    std::string noTied = receipt("x", "y");
    noTied.erase(noTied.find("TIED"), noTied.find("RESULTAT") - noTied.find("TIED"));
    QAR& a = entry("a.txt", oem(noTied));
    in.mScanKVT(qAr, a, 0);
    EXPECT_EQ(a.ID_SENT, 0);
    EXPECT_TRUE(contains(log(), "a.txt ScanKVT cb - TIED = \"\""));
    ui.on("Ошибка - ручная обработка", "b.txt:", BtnOk, 1);
    std::string noOkud = receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА");
    noOkud.erase(0, noOkud.find("RNKO"));
    QAR& b = entry("b.txt", oem(noOkud));
    in.mScanKVT(qAr, b, 0);
    EXPECT_EQ(b.ID_SENT, 0);
    // A refusal the receipt could not be read from is shown whole.
    ui.on("Ошибка - ручная обработка", "n.txt:", BtnOk, 1);
    ui.on("Отчет не принят Банком России", "Не принято\r\n||Подробности: ShowErrCB", BtnOk, 1);
    QAR& n = entry("n.txt", oem(noOkud + "Не принято\r\n"));
    in.mScanKVT(qAr, n, 0);
    EXPECT_EQ(n.ID_SENT, 0);
    // With the journal-free flag a receipt is read, never bound.
    QAR& f = entry("f.txt", oem(receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА")));
    in.mScanKVT(qAr, f, 1);
    EXPECT_EQ(f.ID_SENT, 0);
    EXPECT_EQ(f.FOK, 0);
    EXPECT_EQ(f.SZOKUD.view(), "0409101");
}

// A receipt the bank does not trust binds nothing and changes no sent record, the form-665
// correction included; a trusted one corrects the only open record and binds to it.
TEST_F(Intake, UntrustedReceiptChangesNoSentRecord) {
    const int32_t id = sent("0409665", "20240101", "20231231235959");
    std::string text = receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА");
    text.replace(text.find("0409101"), 7, "0409665");
    cExdIntake in(*exd);
    in.trusted = false;
    in.trustText = "Данные не подписаны";
    QAR& e = entry("k.txt", oem(text));
    in.mScanKVT(qAr, e, 0);
    EXPECT_EQ(e.LTYPE, 9);
    EXPECT_EQ(e.ID_SENT, 0);
    EXPECT_EQ(e.FOK, 0);
    EXPECT_EQ(e.SZRESULTAT.view().substr(0, 18), "Подпись не принята");
    ZN_EXDSent r;
    exd->journal().mGet_EXDSent_ByID(r, id);
    EXPECT_EQ(r.DTMF.view(), "20231231235959");

    in.trusted = true;
    QAR& t = entry("k.txt", oem(text));
    in.mScanKVT(qAr, t, 0);
    EXPECT_EQ(t.ID_SENT, id);
    EXPECT_EQ(t.FOK, 1);
    exd->journal().mGet_EXDSent_ByID(r, id);
    EXPECT_EQ(r.DTMF.view(), "20240102103000");
}

// A receipt that gives a line binding it twice could answer either sending: it is refused,
// bound to nothing, carries no keys and changes no sent record (the form-665 correction
// included); the same receipt with each line once binds.
TEST_F(Intake, ReceiptWithABindingLineTwiceIsRefused) {
    const int32_t id665 = sent("0409665", "20240101", "20231231235959");
    const int32_t id101 = sent("0409101", "20240101", "20240102103000");
    const int32_t other = sent("0409102", "20240101", "20240102103000");
    cExdIntake in(*exd);
    in.trusted = true;
    const std::string good = receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА");
    struct Case {
        const char* what;
        std::string text;
        const char* key;
    } cases[] = {
        // The line of the other report after the one of the sent report: the last would win.
        {"OKUD twice", good + "OKUD: 0409102\r\n", "OKUD"},
        {"OKUD twice, same value", good + "OKUD: 0409101\r\n", "OKUD"},
        {"DTMF twice", "DTMF: 202312312359\r\n" + good, "DTMF"},
        {"RNKO twice", good + "RNKO: 9999\r\n", "RNKO"},
        {"TIED twice", good + "TIED: ИЭД2\r\n", "TIED"},
        {"RESULTAT twice", good + "RESULTAT: ОТКАЗ\r\n", "RESULTAT"},
        {"665 with DTMO twice",
         [&] {
             std::string t = good + "DTMO: 20240101\r\n";
             t.replace(t.find("0409101"), 7, "0409665");
             return t;
         }(),
         "DTMO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAR& e = entry("twice.txt", oem(c.text));
        EXPECT_EQ(in.mScanKVT(qAr, e, 0), 0);
        EXPECT_EQ(e.ID_SENT, 0);
        EXPECT_EQ(e.FOK, 0);
        EXPECT_EQ(e.NKVT, 0);
        EXPECT_EQ(e.SZOKUD.view(), "");
        EXPECT_TRUE(contains(e.SZRESULTAT.str(), std::string("Строка \"") + c.key +
                                                     "\" повторяется: квитанция не принята"));
        // The journal-free reading (automatic processing) gets no keys to file it by either.
        QAR& f = entry("twice.txt", oem(c.text));
        in.mScanKVT(qAr, f, 1);
        EXPECT_EQ(f.SZOKUD.view(), "");
    }
    EXPECT_TRUE(contains(log(), "twice.txt - Строка \"OKUD\" повторяется"));
    for (const auto& [id, dtmf] :
         {std::pair{id665, "20231231235959"}, std::pair{id101, "20240102103000"},
          std::pair{other, "20240102103000"}}) {
        ZN_EXDSent r;
        exd->journal().mGet_EXDSent_ByID(r, id);
        EXPECT_EQ(r.DTMF.view(), dtmf);
        EXPECT_EQ(r.lCtrlSum, 77);
    }
    // The new format's two report-code lines agree: one receipt, bound.
    exd->FNEWES = 1;
    const std::string both = "Код формы по ОКУД: 0409101\r\n"
                             "Код пакета форм: 0409101\r\n"
                             "Рег. номер КО: 1234\r\n"
                             "Отчетная дата: 20240101\r\n"
                             "Дата формирования: 20240102103000\r\n"
                             "Тип ИЭС: ИЭС1\r\n"
                             "Результат: ПРИНЯТ\r\n";
    QAR& b = entry("both.txt", oem(both));
    in.mScanKVT(qAr, b, 0);
    EXPECT_EQ(b.ID_SENT, id101);
    // They disagree: refused.
    std::string split = both;
    split.replace(split.find("Код пакета форм: 0409101"), 24, "Код пакета форм: 0409102");
    QAR& d = entry("split.txt", oem(split));
    in.mScanKVT(qAr, d, 0);
    EXPECT_EQ(d.ID_SENT, 0);
    EXPECT_EQ(d.SZOKUD.view(), "");
    exd->FNEWES = 0;

    // The other senders' receipts naming two messages or two information codes.
    sent("REP1", "20190603", "20190603000000");
    sent("t.Анкета", "20240305", "20240305000000");
    const std::string ckki = "#1 REP1.xml\r\n#2 REP2.xml\r\n"
                             "Ваше сообщение, посланное на адрес CKKI, ПРИНЯТО\r\n"
                             "Дата получения сообщения 10.06.2019\r\n";
    const std::string transfer =
        "   ИЭС N 55/66\r\nДата получения файла 05.03.2024\r\n"
        "Файл a.xls передан в TRANSFER банком, код сведений Анкета,\r\nпринято в обработку\r\n"
        "Файл b.xls передан в TRANSFER банком, код сведений ОЭС КО,\r\nпринято в обработку\r\n";
    for (const std::string& text : {ckki, transfer}) {
        QAR& o = entry("o.txt", oem(text));
        in.mScanKVT(qAr, o, 0);
        EXPECT_EQ(o.ID_SENT, 0);
        EXPECT_EQ(o.FOK, 0);
        EXPECT_EQ(o.SZOKUD.view(), "");
    }
}

// A financial-monitoring first receipt answers the sending of the control sum it gives: the
// later sending of the same file (another sum) is passed over, a sum that no sending has binds
// nothing, and a record's own sum is never replaced. Two files named: refused.
TEST_F(Intake, FinancialMonitoringReceiptBindsByItsControlSum) {
    const int32_t first = sent("KB0106010001", "20240601", "20240601000000", 0, 555);
    const int32_t later = sent("KB0106010001", "20240601", "20240601120000", 0, 666);
    const int32_t older = sent("KB0106010001", "20240530", "20240530000000", 0, 777);
    cExdIntake in(*exd);
    in.trusted = true;
    auto text = [](const char* sum) {
        return "   ИЭС N 77\r\n"
               "Файл KB0106010001         " +
               std::string(sum) +
               "\r\n"
               "Сообщение принято\r\n"
               "Дата получения файла 01.06.2024\r\n"
               "Время получения файла 10:00:00\r\n";
    };
    struct Case {
        const char* sum;
        int32_t bound;
    } cases[] = {{"555", first}, {"666", later}, {"777", older}, {"888", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        QAR& e = entry("fm.txt", oem(text(c.sum)));
        in.mScanKVT(qAr, e, 0);
        EXPECT_EQ(e.LTYPE, 4);
        EXPECT_EQ(e.ID_SENT, c.bound);
    }
    // No control sum, or one that is no number: it would answer any sending of the file, so it
    // binds none.
    for (const char* sum : {"", "   ", "55x", "-555", "0"}) {
        SCOPED_TRACE(std::string("sum \"") + sum + "\"");
        QAR& e = entry("fm.txt", oem(text(sum)));
        in.mScanKVT(qAr, e, 0);
        EXPECT_EQ(e.ID_SENT, 0);
        EXPECT_EQ(e.FOK, 0);
    }
    // Two results in one receipt: the last one no longer wins.
    QAR& results = entry("r.txt", oem(text("555") + "Сообщение не принято\r\n"));
    in.mScanKVT(qAr, results, 0);
    EXPECT_EQ(results.ID_SENT, 0);
    EXPECT_EQ(results.FOK, 0);
    // Two files in one receipt: which one it answers is not known.
    QAR& two = entry("two.txt", oem(text("555") + "Файл KB0106010002         666\r\n"));
    in.mScanKVT(qAr, two, 0);
    EXPECT_EQ(two.ID_SENT, 0);
    EXPECT_EQ(two.FOK, 0);
    for (const auto& [id, sum] :
         {std::pair{first, 555}, std::pair{later, 666}, std::pair{older, 777}}) {
        ZN_EXDSent r;
        exd->journal().mGet_EXDSent_ByID(r, id);
        EXPECT_EQ(r.lCtrlSum, sum);
    }
    // The second receipt giving its totals twice is refused too.
    QAR& m = entry("m2.txt", oem("Файл: KB0106010001 Дата: 01.06.2024 10:15:00\r\n"
                                 "Росфинмониторинг\r\nВсего записей: 3\r\nПринятых: 3\r\n"
                                 "Принятых: 2\r\n"));
    in.mScanKVT(qAr, m, 0);
    EXPECT_EQ(m.ID_SENT, 0);
    EXPECT_EQ(m.FOK, 0);
}

// A link, a pipe, a device or a folder in the receive folder is nobody's receipt: never
// listed, read, bound, renamed or moved; the plain receipt beside them is bound as ever.
TEST_F(Intake, ReceiveFolderTakesOnlyPlainFiles) {
    const int32_t id = sent("0409101", "20240101", "20240102103000");
    const std::string text = oem(receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"));
    // A validly signed receipt kept elsewhere, reached through a link in the folder.
    const path outside = dir / "outside";
    sfs::create_directories(outside);
    test::writeFile(outside / "kept.txt", text);
    sign(outside / "kept.txt");
    const std::string kept = test::readFile(outside / "kept.txt");
    sfs::create_symlink(outside / "kept.txt", in / "link.txt");
    ASSERT_EQ(::mkfifo((in / "pipe.txt").c_str(), 0600), 0);
    sfs::create_directory(in / "folder.txt");
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    EXPECT_EQ(lists.qAr.records(), 0u);
    EXPECT_TRUE(contains(log(), "link.txt\" не обычный файл"));
    EXPECT_TRUE(contains(log(), "pipe.txt\" не обычный файл"));
    // Beside them, the plain receipt.
    test::writeFile(in / "good.txt", text);
    sign(in / "good.txt");
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].NAME.view(), "good.txt");
    EXPECT_EQ(lists.qAr[1].ID_SENT, id);
    exd->mFree_qAr_Main(lists.qAr);
    EXPECT_TRUE(sfs::is_symlink(in / "link.txt"));
    EXPECT_EQ(test::readFile(outside / "kept.txt"), kept);
    EXPECT_TRUE(sfs::is_fifo(in / "pipe.txt"));
}

// The other senders' text receipts.
TEST_F(Intake, OtherSendersTextReceipts) {
    cExdIntake in(*exd);
    in.trusted = true;
    // CKKI: the latest report within the seven days up to the receipt date.
    sent("REP1", "20190602", "20190602000000");
    const int32_t d3 = sent("REP1", "20190603", "20190603000000");
    const std::string ckki = "#1 REP1.xml\r\n"
                             "Ваше сообщение, посланное на адрес CKKI, ПРИНЯТО\r\n"
                             "Дата получения сообщения 10.06.2019\r\n"
                             "Время получения сообщения 12:30:00\r\n";
    QAR& c = entry("c.txt", oem(ckki));
    in.mScanKVT(qAr, c, 0);
    EXPECT_EQ(c.LTYPE, 14);
    EXPECT_EQ(c.SZOKUD.view(), "REP1");
    EXPECT_EQ(c.FOK, 1);
    EXPECT_EQ(c.ID_SENT, d3);
    EXPECT_EQ(c.SZDTMR.view(), "20190610123000");

    // TRANSFER: the information code after "код сведений", its comma dropped.
    const int32_t an = sent("t.Анкета", "20240305", "20240305000000");
    const std::string transfer = "   ИЭС N 55/66\r\n"
                                 "Дата получения файла 05.03.2024\r\n"
                                 "Время получения файла 10:00:00\r\n"
                                 "Файл a.xls передан в TRANSFER банком, код сведений Анкета,\r\n"
                                 "принято в обработку\r\n";
    QAR& t = entry("t.txt", oem(transfer));
    in.mScanKVT(qAr, t, 0);
    EXPECT_EQ(t.LTYPE, 12);
    EXPECT_EQ(t.SZOKUD.view(), "t.Анкета");
    EXPECT_EQ(t.FOK, 1);
    EXPECT_EQ(t.ID_SENT, an);
    EXPECT_EQ(t.SZNN2.view(), "66");

    // Financial monitoring's second receipt, date after the time or before it.
    for (const char* line : {"Файл: ABCDEFGHIJKLMN Дата: 10.15 07.06.2019",
                             "Файл: ABCDEFGHIJKLMN Дата: 07.06.2019 10:15:00"}) {
        SCOPED_TRACE(line);
        const std::string fm =
            std::string(line) + "\r\nРосфинмониторинг\r\nВсего записей: 3\r\nПринятых: 2\r\n";
        QAR& m = entry("m.txt", oem(fm));
        in.mScanKVT(qAr, m, 0);
        EXPECT_EQ(m.LTYPE, 4);
        EXPECT_EQ(m.SZDTMG.view().substr(0, 8), "20190607");
        EXPECT_EQ(m.FOK, -1);
        EXPECT_EQ(m.SZRESULTAT.view(), "принято 2 из 3");
    }

    // A tax-service notice on three account files: a notice row and three file rows.
    const std::string notice = "Дата получения транспортного файла банка 01.02.2024\r\n"
                               "Файл AFN_12340000.arj\r\n"
                               "SBC044525000_1_20240201_000001.xml\r\n"
                               "SBC044525000_1_20240201_000002.xml\r\n"
                               "SBC../../../etc/passwd\r\n"
                               "Транспортный файл принят\r\n"
                               "Дата направления уведомления 02.02.2024\r\n"
                               "Время направления уведомления 11:00:00\r\n";
    QAR& n = entry("n.txt", oem(notice));
    in.mScanKVT(qAr, n, 0);
    EXPECT_EQ(n.LTYPE, 6);
    Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(n.PQFNS);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 4u);
    EXPECT_EQ((*rows)[1].LEVEL, 1);
    for (const tqFnsRow& r : *rows)
        EXPECT_EQ(r.LSTYLE01, 2);
    EXPECT_EQ((*rows)[2].SZDATE.view(), "20240202110000");
    // A line whose date digits are not digits names no folder.
    EXPECT_EQ((*rows)[4].SZORIGINFILE.view(), "");
}

// The search over a PSD folder: a receipt signed with the regulator's key is bound; an
// unsigned one, one signed with a key the bank does not hold and one signed with the bank's
// own key (its public key is in the same folder) are quarantined. A second search with
// nothing new reads nothing.
TEST_F(Intake, SearchBindsOnlyTrustedReceipts) {
    const int32_t id = sent("0409101", "20240101", "20240102103000");
    const std::string text = oem(receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"));
    test::writeFile(in / "good.txt", text);
    sign(in / "good.txt");
    test::writeFile(in / "plain.txt", text);
    test::writeFile(in / "foreign.txt", text);
    signForeign(in / "foreign.txt");
    test::writeFile(in / "own.txt", text);
    sign(in / "own.txt", "0001ABCDEF01");

    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 4u);
    for (const QAR& e : lists.qAr) {
        const std::string name(e.NAME.view());
        SCOPED_TRACE(name);
        EXPECT_EQ(e.LTYPE, 1);
        if (name == "good.txt") {
            EXPECT_EQ(e.ID_SENT, id);
            EXPECT_EQ(e.FOK, 1);
            EXPECT_TRUE(contains(e.SZSIGNBY.str(), "0002ABCDEF01"));
        } else {
            EXPECT_EQ(e.ID_SENT, 0);
            EXPECT_EQ(e.FOK, 0);
            EXPECT_EQ(e.SZRESULTAT.view().substr(0, 18), "Подпись не принята");
        }
        if (name == "own.txt") {
            EXPECT_TRUE(contains(e.SZRESULTAT.str(), "подписано ключом банка"));
        }
    }
    EXPECT_TRUE(contains(log(), "квитанция не привязана к отправке"));
    // Nothing new: the items and their blocks stay as they were.
    const char* block = lists.qAr[1].PTR;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    EXPECT_EQ(intake.changed, 0);
    EXPECT_EQ(lists.qAr[1].PTR, block);
    EXPECT_TRUE(contains(log(), "Rescan: Изменений не найдено..."));
    // A file that grew is a change: the list is rebuilt.
    test::writeFile(in / "plain.txt", text + "\r\n");
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    EXPECT_EQ(intake.changed, 1);
    exd->mFree_qAr_Main(lists.qAr);
}

// Archive types from archives made by the arj tool: the name recorded in the main header,
// the member names, containers and their order.
TEST_F(Intake, ArchiveTypesOfRealArchives) {
    struct Case {
        std::string archive;
        std::vector<std::pair<std::string, std::string>> members;
        const char* handler; // nullptr: none
        const char* logPart;
    } cases[] = {
        {"forsend.arj", {{"FTSPS_1.xml", "x"}}, "mScanKVT_ARJ_onType_FTS_PS", nullptr},
        {"forsend.arj",
         {{"UVDCKR_1.xml", "x"}, {"FTSPS_2.xml", "y"}},
         "mScanKVT_ARJ_onType_FTS_PS",
         nullptr},
        {"kvit.arj", {{"UVOS_0001.txt", "x"}}, "mScanKVT_ARJ_onType_Kvit", nullptr},
        {"uv.arj", {{"ESDT_1.xml", "x"}}, "mScanKVT_ARJ_onType_FTS_GTD", nullptr},
        {"AFN_1234567890_0000_20240101_000.ARJ",
         {{"a.txt", "x"}},
         "mScanKVT_ARJ_onType_365p_AFN",
         nullptr},
        {"AFN_1234567890_0000_20240101_00001.ARJ",
         {{"a.txt", "x"}},
         "mScanKVT_ARJ_onType_AFN",
         nullptr},
        {"_AFN_12345.arj", {{"a.txt", "x"}}, "mScanKVT_ARJ_onType_AFN", nullptr},
        {"ZRFM_1.arj", {{"a.txt", "x"}}, "mScanKVT_ARJ_onType_FSFM_407P", nullptr},
        {"UV_0000_1234_5678901.ARJ", {{"a.txt", "x"}}, "mScanKVT_ARJ_onType_FNS_311P_Uv", nullptr},
        {"trns.arj", {{"Z1.txt", "x"}}, nullptr, "mScanKVT_ARJ_TRNS нераспознал архив Z1.TXT"},
        {"tmp.arj", {{"other.xml", "x"}}, nullptr, "mScanKVT_ARJ_TMP нераспознал архив OTHER.XML"},
    };
    cExdIntake in(*exd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive + " " + std::to_string(c.members.size()));
        called.clear();
        const std::string bytes = arj(c.archive, c.members);
        QAR& e = entry(c.archive, bytes);
        in.mScanKVT_ARJ(qAr, e);
        if (c.handler) {
            ASSERT_EQ(called.size(), 1u);
            EXPECT_EQ(called[0], c.handler);
        } else {
            EXPECT_TRUE(called.empty());
            EXPECT_TRUE(contains(log(), c.logPart)) << cp1251ToUtf8(log());
        }
    }
    // Any other name: the members are looked into as nested archives. A nested archive of the
    // social insurance fund ("S") with a text member is type 8; with a .DOC member nothing.
    for (const char* member : {"a.txt", "a.doc"}) {
        SCOPED_TRACE(member);
        const std::string nested = arj("S25000_01.arj", {{member, "x"}});
        QAR& e = entry("misc", arj("misc.arj", {{"S25000_01.arj", nested}}));
        in.mScanKVT_ARJ(qAr, e);
        if (std::string_view(member) == "a.txt") {
            EXPECT_EQ(e.LTYPE, 6);
            EXPECT_EQ(e.LSUBTYPE, 3);
        } else {
            EXPECT_EQ(e.LTYPE, 0);
            EXPECT_TRUE(
                contains(log(), "mScanKVT_ARJ:  нераспознанный тип MISC.ARJ архива: MISC.ARJ"))
                << cp1251ToUtf8(log());
        }
    }
    // An AFN name of 37 characters: the operator is told, the type stays 0.
    ui.on("Квитанция не распознана",
          "AFN Непонятая длина файла AFN_1234567890_0000_20240101_0001.ARJ|37||Подробности: "
          "mScanKVT_ARJ",
          BtnOk, 1);
    called.clear();
    QAR& odd = entry("odd", arj("AFN_1234567890_0000_20240101_0001.ARJ", {{"a.txt", "x"}}));
    in.mScanKVT_ARJ(qAr, odd);
    EXPECT_TRUE(called.empty());
    EXPECT_TRUE(contains(log(), "mScanKVT_ARJ_onType не распознан тип архива 0"));
    // Not an archive at all.
    ui.on("", "Архив ARJ повреждён", BtnOk);
    QAR& junk = entry("junk", std::string("\x60\xEA garbage", 10));
    EXPECT_EQ(in.mScanKVT_ARJ(qAr, junk), -1);
}

// Account-message receipts two levels down (TRNS.ARJ holding the tax service's archive of
// receipts): each receipt's signature decides whether it can be filed.
TEST_F(Intake, AccountReceiptsInNestedArchives) {
    path work = dir / "recv";
    sfs::create_directories(work);
    const std::string body = oem("ИдФайл:X\r\nДатаОбр:05.02.2024\r\n");
    test::writeFile(work / "KVF25000_1_20240201.txt", body);
    sign(work / "KVF25000_1_20240201.txt");
    test::writeFile(work / "KVF25000_2_20240201.txt", body); // unsigned
    const std::string inner =
        arj("O25000_01.arj",
            {{"KVF25000_1_20240201.txt", test::readFile(work / "KVF25000_1_20240201.txt")},
             {"KVF25000_2_20240201.txt", body}});
    const std::string outer = arj("trns.arj", {{"O25000_01.arj", inner}});
    cExdIntake in(*exd);
    QAR& e = entry("trns.kvt", outer);
    in.mScanKVT_ARJ(qAr, e);
    EXPECT_EQ(e.LTYPE, 6);
    EXPECT_EQ(e.LSUBTYPE, 1);
    Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(e.PQFNS);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 3u);
    const tqFnsRow& good = (*rows)[2];
    const tqFnsRow& bad = (*rows)[3];
    EXPECT_EQ(good.FLAG, 1);
    EXPECT_EQ(good.SZSTR2.view(), "Сообщение принято");
    // The result is the receipt's error text: none here.
    EXPECT_EQ(good.SZRESULT.view(), "");
    EXPECT_EQ(good.SZDATE.view(), "20240205000000");
    EXPECT_EQ(bad.FLAG, 0);
    EXPECT_EQ(bad.LSTYLE01, 3);
    EXPECT_TRUE(contains(e.SZRESULTAT.str(), "ФНС счета: принято 1 из 2"))
        << cp1251ToUtf8(e.SZRESULTAT.str());

    // A member addressed to another bank is not read.
    const std::string other = arj("trns.arj", {{"O99999_01.arj", inner}});
    QAR& o = entry("trns2.kvt", other);
    in.mScanKVT_ARJ(qAr, o);
    EXPECT_EQ(rowsOf<tqFnsRow>(o.PQFNS), nullptr);
    EXPECT_TRUE(contains(log(), "Не для вас (по БИКу) 99999 = 25000"));

    // A reply to an account query, as the tax service sends it (DOS code page): dated by its
    // reply date, its result the account code with its text even when it lists an error.
    const std::string reply = "ZSS25000_1_20240201.txt";
    test::writeFile(work / reply, oem("ИдФайл:Y\r\nДатаСпр:06.02.2024\r\nКодНалич:1\r\n"
                                      "КодОшибки:5\r\nНаимОшибки:Ошибка\r\n===\r\n"));
    sign(work / reply);
    const std::string replies = arj("Y25000_0123456.ARJ", {{reply, test::readFile(work / reply)}});
    QAR& y = entry("forsend.kvt", arj("forsend.arj", {{"Y25000_0123456.ARJ", replies}}));
    in.mScanKVT_ARJ(qAr, y);
    EXPECT_EQ(y.LTYPE, 20);
    Queue<tqFnsRow>* yr = rowsOf<tqFnsRow>(y.PQFNS);
    ASSERT_NE(yr, nullptr);
    ASSERT_EQ(yr->records(), 2u);
    EXPECT_EQ((*yr)[2].SZSTR2.view(), "+Справка");
    EXPECT_EQ((*yr)[2].SZRESULT.view(), "1 +данные есть");
    EXPECT_EQ((*yr)[2].SZDATE.view(), "20240206000000");
    EXPECT_EQ(y.SZDTMG.view(), "20240206000000");

    // A reply whose date is no date is an error line, dated by nothing and bound to nothing.
    const std::string undated = "ZSS25000_1_20240202.txt";
    test::writeFile(work / undated, oem("ИдФайл:Y\r\nДатаСпр:06.13.2024\r\nКодНалич:1\r\n===\r\n"));
    sign(work / undated);
    const std::string badReplies =
        arj("Y25000_0123457.ARJ", {{undated, test::readFile(work / undated)}});
    QAR& z = entry("forsend.kvt", arj("forsend.arj", {{"Y25000_0123457.ARJ", badReplies}}));
    in.mScanKVT_ARJ(qAr, z);
    Queue<tqFnsRow>* zr = rowsOf<tqFnsRow>(z.PQFNS);
    ASSERT_NE(zr, nullptr);
    ASSERT_EQ(zr->records(), 2u);
    EXPECT_EQ((*zr)[2].SZSTR2.view(), "Квитанция не прочитана");
    EXPECT_EQ((*zr)[2].FLAG, 0);
    EXPECT_EQ((*zr)[2].SZDATE.view(), "");
    EXPECT_TRUE(contains((*zr)[2].SZRESULT.str(), "ДатаСпр: дата"))
        << cp1251ToUtf8((*zr)[2].SZRESULT.str());
}

// A CKKI answer is written under its own name inside the CKKI folder; a member named to climb
// out of it, or whose name is no plain file name, writes nothing anywhere (it is still filed).
TEST_F(Intake, CkkiAnswerStaysInItsFolder) {
    exd->SZCKKI_SAVEPATH = fs::fromPosix((dir / "ckki").string());
    const int32_t id = sent("A_B_C", "20240101", "20240101000000");
    const std::string xml = "<?xml version=\"1.0\"?><Answer><Code>0</Code><ResFullText>t"
                            "</ResFullText></Answer>";
    path f = dir / "answer.xml";
    test::writeFile(f, xml);
    sign(f);
    encryptForBank(f);
    const std::string payload = test::readFile(f);
    cExdIntake in(*exd);
    // 155 characters in the archive, over 255 bytes as a file name on disk.
    std::string tooLong = "A_B_C_";
    for (int i = 0; i < 140; ++i)
        tooLong += "Д";
    tooLong += "_CKKI.XML";
    for (const std::string& member : {std::string("../../A_B_C_D_CKKI.XML"),
                                      std::string("A_B_C_D<>_CKKI.XML"), tooLong,
                                      std::string("A_B_C_D_CKKI.XML")}) {
        SCOPED_TRACE(member);
        cUnArj w;
        std::string bytes;
        uint32_t len = 0;
        std::vector<ArjMemberIn> m{{member, payload.data(), int32_t(payload.size()),
                                    dateFromYmd(2024, 1, 3), clockFromHms(10, 0, 0)}};
        ASSERT_EQ(w.mARJ_WriteMembers("TMP.ARJ", m, bytes, len), 0);
        QAR& e = entry("tmp.kvt", bytes.substr(0, len));
        in.mScanKVT_ARJ(qAr, e);
        EXPECT_EQ(e.LTYPE, 14);
        EXPECT_EQ(e.ID_SENT, id) << cp1251ToUtf8(log());
        EXPECT_EQ(e.FOK, 1);
        EXPECT_EQ(std::string_view(e.PTR, e.LSIZE).find("ResFullText"), std::string_view::npos);
        EXPECT_TRUE(contains(e.SZORIGINBUFF.str(), "ResFullText"));
    }
    EXPECT_TRUE(contains(log(), "Недопустимое имя файла ответа: A_B_C_D<>_CKKI.XML - файл не выгружен"));
    EXPECT_TRUE(contains(log(), "Недопустимое имя файла ответа: " + tooLong));
    EXPECT_FALSE(sfs::exists(dir.path().parent_path() / "A_B_C_D_CKKI.XML"));
    EXPECT_FALSE(sfs::exists(dir / "A_B_C_D_CKKI.XML"));
    EXPECT_EQ(test::readFile(dir / "ckki" / "A_B_C_D_CKKI.XML"), xml);
    std::size_t files = 0;
    for (auto it = sfs::recursive_directory_iterator(dir / "ckki"); it != sfs::end(it); ++it)
        files += it->is_regular_file();
    EXPECT_EQ(files, 1u);
}

// An accepted, trusted financial-monitoring receipt starts the bank's script with each value
// as its own argument; the same receipt unsigned starts nothing.
TEST_F(Intake, AcceptedReceiptStartsTheBankScript) {
    // The financial-monitoring module names the script of its accepted receipts.
    modules::finmon::assembleIntake(*exd);
    path folder = dir / "cmd";
    sfs::create_directories(folder);
    path script = folder / "mFSFM_1.cmd";
    const path out = dir / "argv.txt";
    test::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                out.string() + ".tmp\"\nmv \"" + out.string() + ".tmp\" \"" +
                                out.string() + "\"\n");
    ::chmod(script.c_str(), 0700);
    set("szCmdPath", fs::fromPosix(folder.string()));
    // Kept without a control sum: the receipt's is stored into it.
    const int32_t id = sent("KB0106010001", "20240601", "20240601000000", 0, 0);
    const std::string text = oem("   ИЭС N 77\r\n"
                                 "Файл KB0106010001         555\r\n"
                                 "Сообщение \"a\" & rm -rf / принято\r\n"
                                 "Дата получения файла 01.06.2024\r\n"
                                 "Время получения файла 10:00:00\r\n");
    test::writeFile(in / "fm.txt", text);
    sign(in / "fm.txt");
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].LTYPE, 4);
    EXPECT_EQ(lists.qAr[1].ID_SENT, id);
    EXPECT_EQ(lists.qAr[1].FOK, 1);
    for (int i = 0; i < 100 && !sfs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Texts go as the program holds them; the file as the system names it.
    const std::string expected = std::string("KB0106010001\n") +
                                 "Сообщение \"a\" & rm -rf / принято" + "\nfm.txt\n" +
                                 (in / "fm.txt").string() + "\n";
    EXPECT_EQ(test::readFile(out), expected);
    ZN_EXDSent r;
    exd->journal().mGet_EXDSent_ByID(r, id);
    EXPECT_EQ(r.lCtrlSum, 555);
    exd->mFree_qAr_Main(lists.qAr);

    // Unsigned: read and shown, bound to nothing, no script.
    sfs::remove(out);
    test::writeFile(in / "fm.txt", text);
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    EXPECT_EQ(lists.qAr[1].ID_SENT, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(sfs::exists(out));
    exd->mFree_qAr_Main(lists.qAr);

    // Signed and accepted, on a file no sending of the bank names: bound to nothing, and the
    // bank's script is started all the same.
    std::string other = text;
    other.replace(other.find("KB0106010001"), 12, "KB0106010099");
    test::writeFile(in / "fm.txt", other);
    sign(in / "fm.txt");
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    ASSERT_EQ(lists.qAr.records(), 1u);
    EXPECT_EQ(lists.qAr[1].ID_SENT, 0);
    EXPECT_EQ(lists.qAr[1].FOK, 1);
    for (int i = 0; i < 100 && !sfs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(test::readFile(out).substr(0, 13), "KB0106010099\n");
    exd->mFree_qAr_Main(lists.qAr);
}

// The reserve-requirement message: a container with the report header of code "ФОР" and an
// encrypted, signed file, bound to the form-136 report of that registration moment. A file
// signed with a key the bank does not hold leaves the message unbound and its data unkept.
TEST_F(Intake, ReserveRequirementMessage) {
    const int32_t formFor = addForm(10, "FOR", "10", {});
    const int32_t form136 = addForm(0, "136", "136", {});
    ZN_EXDSent s;
    s.ID_List = form136;
    s.OKUD = "0409136";
    s.RNKO = "1234";
    s.DTMO = "20190301";
    s.DTMF = "20190320100000";
    s.DTMR = "20190326140530";
    s.lStatus = 2;
    const int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
    ASSERT_GT(id, 0);
    const std::string header =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Заголовок><Сведение Код=\"ФОР\"/>"
        "<Отправитель Наименование=\"ГУ Банка России\"/><Получатель РегНомер=\"1234\" "
        "Наименование=\"АО Банк\"/><ОЭС Идентификатор=\"77-1\" ДатаРегистрации=\"26.03.2019 "
        "14:05:30\"/></Заголовок>";
    const std::string plain = "регулирование: 1000 рублей";
    cExdIntake in(*exd);
    for (bool trustedKey : {true, false}) {
        SCOPED_TRACE(trustedKey);
        path f = dir / (trustedKey ? "r1.txt" : "r2.txt");
        test::writeFile(f, plain);
        if (trustedKey)
            sign(f);
        else
            signForeign(f);
        encryptForBank(f);
        if (!trustedKey)
            ui.on("Ошибка приема квитанций",
                  "Подпись файла report.txt сообщения о регулировании ФОР не принята.||"
                  "Подробности: mCheckMEMSignEx вернул ошибку",
                  BtnOk, 1);
        QAR& e = entry("forsend.kvt", arj("forsend.arj", {{cp1251ToUtf8("Заголовок.xml"), header},
                                                          {"report.txt", test::readFile(f)}}));
        in.mScanKVT_ARJ(qAr, e);
        EXPECT_EQ(e.LTYPE, 10);
        EXPECT_EQ(e.AID[0], formFor);
        EXPECT_EQ(e.AID[1], form136);
        Queue<tqForRow>* rows = rowsOf<tqForRow>(e.PQFOR_LIST);
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->records(), 3u);
        EXPECT_EQ((*rows)[1].LEVEL, 1);
        EXPECT_EQ((*rows)[2].LTYPE, 2);
        EXPECT_EQ((*rows)[2].SZDTMR.view(), "20190326140530");
        EXPECT_EQ((*rows)[3].SZFN.view(), "report.txt");
        const std::string text(e.PTR, e.LSIZE);
        EXPECT_TRUE(contains(text, "Сообщение о регулировании размера обязательных резервов"));
        EXPECT_TRUE(contains(text, "               Код: ФОР"));
        if (trustedKey) {
            EXPECT_EQ(e.ID_SENT, id);
            EXPECT_EQ(e.FOK, 1);
            EXPECT_EQ(e.SZOKUD.view(), "0409136");
            EXPECT_EQ((*rows)[3].data, plain);
        } else {
            EXPECT_EQ(e.ID_SENT, 0);
            EXPECT_EQ(e.FOK, -1);
            EXPECT_TRUE((*rows)[3].data.empty());
        }
    }
    // A header whose registration moment is no moment names no kind: the message is not taken
    // for the reserve requirement's and binds to nothing.
    std::string damaged = header;
    damaged.replace(damaged.find("14:05:30"), 8, "25:05:30");
    QAR& e = entry("forsend.kvt", arj("forsend.arj", {{cp1251ToUtf8("Заголовок.xml"), damaged},
                                                        {"report.txt", test::readFile(dir / "r1.txt")}}));
    in.mScanKVT_ARJ(qAr, e);
    EXPECT_NE(e.LTYPE, 10);
    EXPECT_LE(e.ID_SENT, 0);
    EXPECT_TRUE(contains(log(), "Заголовок.xml не прочитан: ДатаРегистрации: дата и время")) << cp1251ToUtf8(log());
}

// PSD notices are handed over by the length of their name, before any signature work; a
// name of another length is shown to the operator.
TEST_F(Intake, PsdNoticesByNameLength) {
    exd->registerModule(ExdModule{
        .name = "psd",
        .receiptScanners = {{ExdReceiptKind::Izvtub365p, recorder("mScanKVT_onType_365p_IZVTUB")},
                            {ExdReceiptKind::Izvtub, recorder("mScanKVT_onType_IZVTUB")}}});
    const std::string base = "IZVTUB_AFN_";
    test::writeFile(in / (base + std::string(32, '1')), "a");
    test::writeFile(in / (base + std::string(34, '2')), "b");
    test::writeFile(in / (base + std::string(33, '3')), "c");
    test::writeFile(in / "izvtub_afn_lower.txt", "d"); // another case: a text receipt
    ui.on("Квитанция не распознана", "неверная длина IZVTUB_AFN 44|", BtnOk, 1);
    ui.on("Ошибка - ручная обработка", "izvtub_afn_lower.txt", BtnOk, 1);
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
    EXPECT_EQ(called,
              (std::vector<std::string>{"mScanKVT_onType_365p_IZVTUB", "mScanKVT_onType_IZVTUB"}));
    exd->mFree_qAr_Main(lists.qAr);
}

// A search the operator asked for loads the virtual disk's keys into a driver slot when none
// is loaded; the timer's searches only count the slots.
TEST_F(Intake, SearchLoadsTheVirtualDiskKeysIntoASlot) {
    exd->SZVERBAVIRTUALDISK = keys("0001ABCDEF");
    struct Case {
        int32_t timerCall;
        const char* text;
    } cases[] = {{1, "Кол-во занятых слотов 0"}, {0, "Кол-во занятых слотов 1"}};
    test::writeFile(in / "r.txt", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timerCall);
        verba::resetDriver();
        ui.on("Ошибка - ручная обработка", "r.txt:", BtnOk, 1);
        cExdIntake intake(*exd);
        ExdReceiptLists lists;
        lists.timerCall = c.timerCall; // 0: the receipts tab's "Обновить"
        ASSERT_EQ(intake.mSearchKVTFiles(lists), 0);
        EXPECT_EQ(intake.slotsText, c.text);
        exd->mFree_qAr_Main(lists.qAr);
    }
}

// The outgoing folders: REX400 lists a folder two form types share once, and the transport
// tab shows the count of waiting files.
TEST_F(Intake, OutgoingFolders) {
    exd->SZTRANSPORTTYPE = "1";
    exd->SZREX400_SEND = fs::fromPosix((dir / "send").string());
    tqFormType t;
    t.ID = 2;
    t.SZSENDTO = "CBR"; // the same folder as the form type of the fixture
    t.SZSENDTOXML = "XML";
    exd->PQTYPE->add(t);
    sfs::create_directories(dir / "send" / "CBR");
    test::writeFile(dir / "send" / "CBR" / "out1.arj", "1");
    test::writeFile(dir / "send" / "CBR" / "out2.arj", "2");
    cExdIntake intake(*exd);
    ExdReceiptLists lists;
    ASSERT_EQ(intake.mScanOutFolders(lists), 0);
    EXPECT_EQ(lists.qOut.records(), 2u);
    EXPECT_TRUE(sfs::is_directory(dir / "send" / "XML"));
    EXPECT_EQ(lists.transportTab, exd->mTransportTab().tabText + " (2)");
    sfs::remove_all(dir / "send" / "CBR");
    ASSERT_EQ(intake.mScanOutFolders(lists), 0);
    EXPECT_TRUE(lists.qOut.empty());
    EXPECT_EQ(lists.transportTab, exd->mTransportTab().tabText);
}

// Notices on account-query archives: nothing is read under the PSD transport, and an archive
// whose first notice names another bank's BIC is not read further.
TEST_F(Intake, AccountQueryNotices) {
    cExdIntake in(*exd);
    const std::string bytes =
        arj("forsend.arj", {{"uvz99999240101_1.txt", "x"}, {"uvz25000240101_2.txt", "y"}});
    QAR& psd = entry("u1", bytes);
    in.mScanKVT_ARJ(qAr, psd);
    EXPECT_EQ(psd.LTYPE, 20);
    EXPECT_EQ(psd.LSUBTYPE, 1);
    EXPECT_EQ(psd.SZOKUD.view(), "ФНС211 -  UVZ");
    EXPECT_EQ(psd.ID_SENT, 0);

    exd->SZTRANSPORTTYPE = "3";
    ui.on("Отладка", "uvz99999240101_1.txt\" не для вас", BtnOk, 1);
    QAR& e = entry("u2", bytes);
    in.mScanKVT_ARJ(qAr, e);
    EXPECT_EQ(e.LTYPE, 20);
    EXPECT_EQ(e.SZSIGNBY.view(), "");
    EXPECT_EQ(e.ID_SENT, 0);
}

// The rescan of the other transports: Astra renames received archives to ".kvt" names once,
// REX400 lists a send-to folder shared by two form types once.
TEST_F(Intake, RescanOfAstraAndRex400) {
    path astra = dir / "astra";
    path recv = astra / "mailbox" / "box" / "r";
    sfs::create_directories(recv);
    test::writeFile(recv / "a.arj", "x");
    test::writeFile(recv / "b.xml", "<x/>");
    test::writeFile(recv / "notification_1.txt", "n");
    test::writeFile(recv / "other.txt", "o");
    exd->SZTRANSPORTTYPE = "0";
    exd->SZASTRAPATH = fs::fromPosix(astra.string()) + "\\";
    exd->SZASTRAMAILBOX = "mailbox";
    exd->SZASTRAUSER = "box";
    exd->SZASTRAR = "r";
    cExdIntake in(*exd);
    ExdReceiptLists lists;
    EXPECT_EQ(in.Rescan(lists), 1);
    ASSERT_EQ(lists.qAr.records(), 3u) << cp1251ToUtf8(log());
    // The tabs of the received items show their count.
    EXPECT_EQ(lists.kvtTab, "KVT (3)");
    EXPECT_EQ(lists.arTab, "Список (3)");
    std::size_t kvt = 0;
    for (const auto& e : sfs::directory_iterator(recv))
        kvt += e.path().extension() == ".kvt";
    EXPECT_EQ(kvt, 3u);
    EXPECT_TRUE(sfs::exists(recv / "b.xml.kvt"));
    EXPECT_TRUE(sfs::exists(recv / "other.txt"));
    // Transport receipts: the identifier the reader gives becomes part of the new name, with
    // nothing in it that could name another folder. A receipt the reader did not show moves
    // into the receipts folder.
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "saved").string());
    int shown = 1;
    exd->registerModule(ExdModule{.name = "receipts",
                                  .receiptIdReader = [&](cEXD&, std::string_view, std::string& id) {
                                      id = "abc/../x";
                                      return shown;
                                  }});
    test::writeFile(recv / "a_receipt.xml", "<r/>");
    EXPECT_EQ(in.Rescan(lists), 1);
    EXPECT_TRUE(sfs::exists(recv / "a_receipt.xml_abcx.kvt"));
    shown = 0;
    test::writeFile(recv / "c_receipt.xml", "<r/>");
    in.Rescan(lists);
    EXPECT_TRUE(sfs::exists(dir / "saved" / "c_receipt.xml_abcx.kvt"));
    exd->registerModule(ExdModule{.name = "receipts"});
    EXPECT_EQ(in.Rescan(lists), 0);
    EXPECT_TRUE(contains(log(), "нет новых файлов"));
    EXPECT_EQ(lists.qAr.records(), 4u);
    exd->mFree_qAr_Main(lists.qAr);

    exd->SZTRANSPORTTYPE = "1";
    exd->SZREX400_RECEIVE = fs::fromPosix((dir / "rex").string());
    exd->SZREX400_FILEMASK = "*.*";
    tqFormType t;
    t.ID = 2;
    t.SZSENDTO = "CBR";
    t.SZSENDTOXML = "XML";
    exd->PQTYPE->add(t);
    sfs::create_directories(dir / "rex" / "CBR.in");
    test::writeFile(dir / "rex" / "CBR.in" / "k1", "1");
    test::writeFile(dir / "rex" / "XML.in" / "k2", "2");
    EXPECT_EQ(in.Rescan(lists), 1);
    EXPECT_EQ(lists.qAr.records(), 2u);
    EXPECT_TRUE(contains(log(), "records(qTemp) != records(qAr) 2=0"));
    // Emptied folders: the plain captions.
    sfs::remove(dir / "rex" / "CBR.in" / "k1");
    sfs::remove(dir / "rex" / "XML.in" / "k2");
    EXPECT_EQ(in.Rescan(lists), 1);
    EXPECT_TRUE(lists.qAr.empty());
    EXPECT_EQ(lists.kvtTab, "");
    EXPECT_EQ(lists.arTab, "");
    exd->mFree_qAr_Main(lists.qAr);
}

} // namespace
} // namespace tq
