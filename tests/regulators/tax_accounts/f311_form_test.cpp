// The account-message form against real files and the arj tool: 2,001 XML messages make two
// transport files of one signed archive each (2,000 and 1 messages), journaled under their
// groups, the sources moved into the day's archive; an old transport file still waiting in the
// output folder stops the run before anything is signed, journaled or moved; and a later
// listing numbers its group after those of the day's archive.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_view.h"
#include "exchange/core/journal_records.h"
#include "platform/picture.h"
#include "regulators/tax_accounts/accounts_form.h"
#include "regulators/tax_accounts/f311_form_model.h"
#include "regulators/tax_accounts/f311_listing.h"
#include "regulators/tax_accounts/f311_order.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "support/refused_journal.h"
#include "support/scripted_ui.h"

#include "common/crc32.h"
#include "platform/clock.h"
#include "platform/fs.h"

#include <cstdio>
#include <map>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::tax_accounts;
using test::FormTabsTest;

struct AccountsForm : FormTabsTest {
    void SetUp() override {
        FormTabsTest::SetUp();
        exd->SZFNSPATH = keys("0001ABCDEF");
        exd->SZFNSCODEBY = "0001ABCDEF";
        exd->SZFNSCODEFOR = "0002ABCDEF";
        exd->SZBASEDIRFNS = keys("0001ABCDEF");
        exd->SZVERBASIGNFNS = "0001ABCDEF01";
        exd->SZTRANSPORTTYPE = "0";
        h = exd->modules().handler<cExdTaxAccountsHandler>();
        ASSERT_NE(h, nullptr);
        form = test::addAccountsForm(*this);
    }
    void message(int n) {
        char name[64];
        std::snprintf(name, sizeof name, "SBC01234567_123420240301_0254%04d%04d_277.xml", 12, n);
        test::writeFile(dir / "req" / name,
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"" +
                            std::string(name) + "\"><Документ><СвСчет НомСч=\"4070281000000000" +
                            std::to_string(1000 + n % 9000) + "\"/></Документ></Файл>");
    }
    std::unique_ptr<cF311FormModel> model() {
        auto m = std::make_unique<cF311FormModel>(*exd, *h, form, date);
        EXPECT_TRUE(m->load());
        return m;
    }
    std::vector<const tq311Row*> groups(cF311FormModel& m) {
        std::vector<const tq311Row*> g;
        for (const tq311Row& r : m.list().rows)
            if (r.group)
                g.push_back(&r);
        return g;
    }
    cExdTaxAccountsHandler* h = nullptr;
    int32_t form = 0;
    int32_t date = dateFromYmd(2024, 3, 1);
};

TEST_F(AccountsForm, TwoThousandAndOneMessagesMakeTwoTransportFiles) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj is not installed";
    for (int n = 1; n <= 2001; ++n)
        message(n);
    auto m = model();
    auto g = groups(*m);
    ASSERT_EQ(g.size(), 2u);
    const std::string day = "25000" + dateText(date, "@d12").substr(2, 6);
    EXPECT_EQ(g[0]->SZSTR.substr(2), day + "0001");
    EXPECT_EQ(g[1]->SZSTR.substr(2), day + "0002");
    EXPECT_EQ(g[0]->SZACC, "2000");
    EXPECT_EQ(g[1]->SZACC, "1");
    EXPECT_EQ(g[0]->SZFN, "MIFNS2." + g[0]->SZSTR.substr(0, 2) + "0001");
    const std::vector<std::string> names{g[0]->SZSTR, g[1]->SZSTR};
    const std::vector<std::string> transport{g[0]->SZFN, g[1]->SZFN};

    ui.statusLog.clear();
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    // The status window shows the five steps of each group in their order.
    std::vector<std::string> steps;
    for (const std::string& l : ui.statusLog)
        if (l.size() > 3 && l[l.find(": ") + 3] == '.')
            steps.push_back(l.substr(l.find(": ") + 2));
    const std::vector<std::string> five = {"1. Установка КА", "2. Шифрование",
                                           "3. Создание тр. файлов", "4. Сохранение в базе",
                                           "5. Перенос исходных файлов"};
    std::vector<std::string> both = five;
    both.insert(both.end(), five.begin(), five.end());
    EXPECT_EQ(steps, both);
    for (std::size_t i = 0; i < 2; ++i) {
        const sfs::path out = dir / "out311" / transport[i];
        ASSERT_TRUE(sfs::exists(out)) << out;
        // One member: the group's signed archive.
        auto l = test::run({"arj", "l", out.string()});
        EXPECT_NE(l.out.find(names[i] + ".ARJ"), std::string::npos) << l.out;
        EXPECT_NE(l.out.find("     1 files"), std::string::npos) << l.out;
        // The inner archive, once its signature is stripped, is whole to arj.
        const sfs::path signedArj = dir / "arh" / "2024" / "03" / "01" / names[i] / (names[i] + ".ARJ");
        std::string inner = test::readFile(signedArj);
        ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(inner), 0);
        const sfs::path plain = dir / (names[i] + ".arj");
        test::writeFile(plain, inner);
        auto t = test::run({"arj", "t", plain.string()});
        EXPECT_EQ(t.exitCode, 0) << t.out;
        EXPECT_NE(t.out.find(i == 0 ? "2000 file(s)" : "1 file(s)"), std::string::npos) << t.out;
        Queue<ZN_EXDSent> sent;
        exd->journal().mFill_qSent_By_szGF(names[i] + ".ARJ", sent);
        EXPECT_EQ(sent.records(), i == 0 ? 2000u : 1u);
    }
    // The sources went into the day's archive; the list is empty after the run.
    EXPECT_TRUE(sfs::is_empty(dir / "req"));
    EXPECT_TRUE(sfs::exists(dir / "arh/2024/03/01" / names[1] /
                            "SBC01234567_123420240301_025400122001_277.xml"));
    EXPECT_TRUE(m->list().rows.empty());

    // The next listing of the day takes the next free number.
    message(5000);
    sfs::remove_all(dir / "out311");
    m = model();
    g = groups(*m);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->SZSTR.substr(2), day + "0003");
}

TEST_F(AccountsForm, AWaitingTransportFileStopsTheRunBeforeAnythingChanges) {
    for (int n = 1; n <= 3; ++n)
        message(n);
    auto m = model();
    auto g = groups(*m);
    ASSERT_EQ(g.size(), 1u);
    sfs::create_directories(dir / "out311");
    test::writeFile(dir / "out311" / g[0]->SZFN, "old");
    test::ScriptedUi ui;
    ui.on("Прерывание", "В выходной папке уже есть файл", BtnOk);
    EXPECT_EQ(m->next(), ExdStepEnd::Pause);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(test::readFile(dir / "out311" / g[0]->SZFN), "old");
    EXPECT_EQ(std::distance(sfs::directory_iterator(dir / "req"), sfs::directory_iterator()), 3);
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(g[0]->SZSTR + ".ARJ", 3), 0);
    EXPECT_FALSE(sfs::exists(dir / "arh"));

    // A file already in the day's archive is listed unmarked with its warning.
    sfs::create_directories(dir / "arh/2024/03/01/old");
    sfs::copy(dir / "req" / "SBC01234567_123420240301_025400120002_277.xml",
              dir / "arh/2024/03/01/old/SBC01234567_123420240301_025400120002_277.XML");
    ui.statusLog.clear();
    m = model();
    g = groups(*m);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->SZACC, "2 из 3");
    // The listing runs under the status window: the masks searched, then the count loaded.
    ASSERT_GE(ui.statusLog.size(), 2u);
    EXPECT_EQ(ui.statusLog[0].rfind("open: Поиск файлов (", 0), 0u) << ui.statusLog[0];
    EXPECT_NE(ui.statusLog[0].find(") по маске "), std::string::npos) << ui.statusLog[0];
    EXPECT_NE(std::find(ui.statusLog.begin(), ui.statusLog.end(), "text1: Загрузка файлов (3) "),
              ui.statusLog.end());
    bool warned = false;
    for (const tq311Row& r : m->list().rows)
        if (r.SZSTR == "SBC01234567_123420240301_025400120002_277.xml") {
            EXPECT_TRUE(r.M.empty());
            EXPECT_EQ(r.style, 3);
            warned = r.SZERROR.find("Файл уже был обработан") == 0;
        }
    EXPECT_TRUE(warned);
}

// The sent records go into the journal before the transport file is placed: a journal that
// refuses them leaves nothing for the transport, no group file and the messages where they
// were; with the journal back the same messages go out once.
TEST_F(AccountsForm, MessagesTheJournalRefusesAreNotHandedOver) {
    for (int n = 1; n <= 3; ++n)
        message(n);
    auto m = model();
    auto g = groups(*m);
    ASSERT_EQ(g.size(), 1u);
    const std::string group = g[0]->SZSTR, transport = g[0]->SZFN;
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        test::ScriptedUi ui;
        ui.on("", "", BtnOk);
        EXPECT_NE(m->next(), ExdStepEnd::Finish);
        EXPECT_FALSE(sfs::exists(dir / "out311" / transport)) << ui.transcript();
        bool told = false;
        for (const test::Box& b : ui.boxes())
            told = told || b.caption == "Сообщения не отправлены";
        EXPECT_TRUE(told) << ui.transcript();
    }
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(group + ".ARJ", 3), 0);
    EXPECT_EQ(std::distance(sfs::directory_iterator(dir / "req"), sfs::directory_iterator()), 3);

    m = model();
    g = groups(*m);
    ASSERT_EQ(g.size(), 1u);
    const std::string again = g[0]->SZSTR, againTransport = g[0]->SZFN;
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    EXPECT_TRUE(sfs::exists(dir / "out311" / againTransport));
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_By_szGF(again + ".ARJ", sent);
    EXPECT_EQ(sent.records(), 3u);
    EXPECT_TRUE(sfs::is_empty(dir / "req"));
}

// Without a signing key the run ends at its first step with 0 and a Russian box that keeps the
// method after "Подробности:"; nothing is written and the messages stay. With the key, the run
// traces each archive it built in memory (the archive, then its members) under its prefix.
TEST_F(AccountsForm, ARunWithoutASigningKeyEndsAtOnceAndARunTracesItsArchives) {
    for (int n = 1; n <= 2; ++n)
        message(n);
    const std::string signFolder = exd->SZBASEDIRFNS.str();
    exd->SZBASEDIRFNS = win(dir / "no_keys");
    auto m = model();
    {
        test::ScriptedUi ui;
        ui.allowAll();
        EXPECT_EQ(m->next(), ExdStepEnd::Finish);
        bool russian = false;
        for (const auto& b : ui.boxes())
            russian = russian || (b.caption == "Ключ подписи не выбран" &&
                                  b.text.find("не подписаны и не отправлены.||Подробности: "
                                              "~self.mSetSign(eSignFNS") != std::string::npos);
        EXPECT_TRUE(russian) << ui.transcript();
    }
    EXPECT_FALSE(sfs::exists(dir / "arh"));
    EXPECT_FALSE(sfs::exists(dir / "out311"));
    EXPECT_EQ(std::distance(sfs::directory_iterator(dir / "req"), sfs::directory_iterator()), 2);

    exd->SZBASEDIRFNS = signFolder;
    m = model();
    const std::string group = groups(*m).at(0)->SZSTR, transport = groups(*m).at(0)->SZFN;
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    std::vector<std::string> lines;
    for (const tqRunMsg& t : m->QTRACE) {
        const std::string l = t.SZSTR.str();
        if (l.find("Архив в памяти :") != std::string::npos || l.find("--->") != std::string::npos ||
            l.find("архив в памяти с именем") != std::string::npos)
            lines.push_back(l);
    }
    const std::string p = "ФНС-Счета";
    const std::vector<std::string> want = {
        p + " Создаем архив в памяти с именем: " + group + ".ARJ",
        p + " Архив в памяти : " + group + ".ARJ",
        p + " ---> SBC01234567_123420240301_025400120001_277.xml",
        p + " ---> SBC01234567_123420240301_025400120002_277.xml",
        lines.size() > 4 ? lines[4] : std::string(),
        p + "Создаем выходной транспортный архив в памяти с именем: " + transport,
        p + " Архив в памяти : " + transport,
        p + " ---> " + group + ".ARJ"};
    EXPECT_EQ(lines, want);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[4].rfind(p + "Создан архив в памяти с именем: " + group + ".ARJ размер: ", 0),
              0u);
}

// An empty list prints nothing and says so in Russian, the list's count after Подробности:.
TEST_F(AccountsForm, AnEmptyOrderListIsToldInRussian) {
    test::ScriptedUi ui;
    ui.on("Распоряжение не напечатано",
          "В списке нет сообщений для распоряжения.||Подробности: Records(pq311P_v2) = 0", BtnOk,
          1);
    EXPECT_EQ(mF311_PrintOrder(*exd, {}, 0, 0), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// Files listed under two masks come mask by mask, not in the order of their names: an archived
// file of either mask is still found, and a file of the same name in another case with it.
TEST_F(AccountsForm, AListingUnderTwoMasksFindsTheArchivedFilesOfBoth) {
    const std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><Документ>"
                             "<СвСчет НомСч=\"40702810000000001001\"/></Документ></Файл>";
    for (const char* name : {"X_1.xml", "Y_1.xml", "y_1.XML"})
        test::writeFile(dir / "req" / name, body);
    test::writeFile(dir / "req" / "SKD1_1.txt", "x");
    const sfs::path day = dir / "arh/2024/03/01/old";
    sfs::create_directories(day);
    test::writeFile(day / "skd1_1.TXT", "");
    test::writeFile(day / "Y_1.xml", "");
    test::ScriptedUi ui;
    Queue<tq311Bal> tf2;
    Queue<tqRunMsg> trace;
    cF311Listing l(*exd, tf2, trace);
    ASSERT_EQ(l.refresh(form, date, fs::fromPosix((dir / "req").string()), "*.xml|*.txt",
                        fs::fromPosix((dir / "out311").string())),
              0);
    std::map<std::string, bool> marked;
    for (const tq311Row& r : l.rows)
        if (!r.group)
            marked[r.SZSTR] = r.M == "*";
    const std::map<std::string, bool> expected{
        {"SKD1_1.txt", false}, {"X_1.xml", true}, {"Y_1.xml", false}, {"y_1.XML", false}};
    EXPECT_EQ(marked, expected);
}

// A name in Russian letters is one byte a letter to the listing and two on disk: the day's
// archive is searched by the listing's name, in any case, and other names (of a listed name's
// length, or of its length on disk) mark nothing.
TEST_F(AccountsForm, AnArchivedFileWithARussianNameIsFoundInTheArchive) {
    const std::string body = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><Документ>"
                             "<СвСчет НомСч=\"40702810000000001001\"/></Документ></Файл>";
    test::writeFile(dir / "req" / sfs::path(u8"Счет_1.xml"), body);
    test::writeFile(dir / "req" / sfs::path(u8"Счет_2.xml"), body);
    test::writeFile(dir / "req" / "S_1.xml", body);
    const sfs::path day = dir / "arh/2024/03/01/old";
    sfs::create_directories(day);
    test::writeFile(day / sfs::path(u8"СЧЕТ_1.XML"), "");
    test::writeFile(day / sfs::path(u8"Счет_3.xml"), ""); // a listed name's length, not listed
    test::writeFile(day / "SCHET_2.XY.xml", ""); // as many bytes as Счет_2.xml on disk
    test::writeFile(day / "S_12.xml", "");
    test::ScriptedUi ui;
    auto m = model();
    std::map<std::string, bool> marked;
    for (const tq311Row& r : m->list().rows)
        if (!r.group)
            marked[r.SZSTR] = r.M == "*";
    const std::map<std::string, bool> expected{
        {"Счет_1.xml", false}, {"Счет_2.xml", true}, {"S_1.xml", true}};
    EXPECT_EQ(marked, expected);
}

// A listed message carries its file's size, control sum and write stamp, its account and its
// text: the whole file, or up to its first NUL; a body that is not XML leaves the account empty.
TEST_F(AccountsForm, AListedFileCarriesItsSizeSumStampAndText) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><Документ>"
                            "<СвСчет НомСч=\"40702810000000001001\"/></Документ></Файл>";
    const std::string cut = xml + std::string("\0tail", 5);
    const std::string broken = "<Файл><СвСчет НомСч=";
    const std::map<std::string, std::string> files{
        {"SBC01234567_123420240301_025400120001_277.xml", xml},
        {"SBC01234567_123420240301_025400120002_277.xml", cut},
        {"SBC01234567_123420240301_025400120003_277.xml", broken}};
    for (const auto& [name, bytes] : files)
        test::writeFile(dir / "req" / name, bytes);
    auto m = model();
    std::size_t seen = 0;
    for (const tq311Row& r : m->list().rows) {
        if (r.group)
            continue;
        ++seen;
        const std::string& bytes = files.at(r.SZSTR);
        EXPECT_EQ(r.LFILESIZE, int32_t(bytes.size())) << r.SZSTR;
        EXPECT_EQ(uint32_t(r.LCTRLSUM), Crc32NoFinalXor(bytes.data(), uint32_t(bytes.size())));
        EXPECT_EQ(r.SZBUFF, bytes == broken ? broken : xml) << r.SZSTR;
        EXPECT_EQ(r.SZACC, bytes == broken ? "" : "40702810000000001001") << r.SZSTR;
        fs::Info info;
        ASSERT_TRUE(fs::stat((dir / "req" / r.SZSTR).string(), info));
        const Ymd d = ymdFromDate(info.date);
        const Hms t = hmsFromClock(info.time);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day,
                      t.hour, t.minute, t.second);
        EXPECT_EQ(r.DTMF, stamp) << r.SZSTR;
        EXPECT_EQ(r.LFILEDATE, info.date);
        EXPECT_EQ(r.LFILETIME, info.time);
    }
    EXPECT_EQ(seen, files.size());
}

TEST_F(AccountsForm, OrderShowsTheMessageOutlineBelowItsFileElement) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Пакет><Файл ИдФайл=\"F\">"
                            "<Документ><СвСчет НомСч=\"40702810000000000001\"/>"
                            "<Примечание>А &amp; Б</Примечание></Документ></Файл></Пакет>";
    tqFnsRasp e = mF311_OrderEntry(*exd, "d:\\x\\SBC01234567_123420240301_025400120001_277.xml",
                                   xml, true);
    EXPECT_EQ(e.SZOPER.str(), mF311_GetKindText("SBC01234567_123420240301_025400120001_277.xml"));
    // Nothing before "Файл"; attributes and elements under it by depth; the last entry a line.
    const std::string outline = e.SZTEXT;
    EXPECT_EQ(outline.find("Пакет"), std::string::npos) << outline;
    EXPECT_NE(outline.find("ИдФайл"), std::string::npos) << outline;
    EXPECT_NE(outline.find("Документ\r\n"), std::string::npos) << outline;
    EXPECT_NE(outline.find(" СвСчет"), std::string::npos) << outline;
    EXPECT_NE(outline.find("А & Б\r\n"), std::string::npos) << outline;
    EXPECT_TRUE(outline.size() >= 2 && outline.substr(outline.size() - 2) == "\r\n");
    // A message without the element "Файл" prints no lines of it.
    EXPECT_TRUE(mF311_XmlOutline(*exd, "<a><b>1</b></a>").empty());
}

TEST_F(AccountsForm, TheToolWorksTheFormAsItsWindowDoes) {
    // The settings as the program reads them from its settings file.
    for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
             {"szFNSPath", keys("0001ABCDEF")},
             {"szFNSCodeBy", "0001ABCDEF"},
             {"szFNSCodeFor", "0002ABCDEF"},
             {"szVerbaPathFNS", keys("0001ABCDEF")},
             {"szVerbaSignFNS", "0001ABCDEF01"},
             {"szFNSSavePath", win(dir / "arh") + "\\"},
             {"szTransportType", "0"}})
        exd->mPutIniValue(k, v);
    for (int n = 1; n <= 3; ++n)
        message(n);
    auto r = test::tqtool({"run-form", "--ini", exd->INIFILE.str(), "--form", std::to_string(form),
                           "--date", "2024-03-01", "--auto", "--window"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string group = "AN25000" + dateText(date, "@d12").substr(2, 6) + "0001";
    EXPECT_NE(r.out.find("[" + group + "] MIFNS2.AN0001 3"), std::string::npos) << r.out;
    ASSERT_TRUE(sfs::exists(dir / "out311/MIFNS2.AN0001"));
    EXPECT_TRUE(sfs::is_empty(dir / "req"));
    if (test::haveProgram("arj")) {
        auto l = test::run({"arj", "l", (dir / "out311/MIFNS2.AN0001").string()});
        EXPECT_NE(l.out.find(group + ".ARJ"), std::string::npos) << l.out;
    }
}

} // namespace
} // namespace tq
