// The 365-P file browser over a test tree of files written in the DOS code page: one node per
// name, documents with the replies of their key and date, left-out names, recognition by the
// 365-P readers, the regroupings by officer and by client, the local index kept encrypted from
// one opening to the next, and the settings' round trip.
#include "exchange/engine/engine_fixture.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "regulators/tax/tax_365p_files.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <atomic>
#include <chrono>
#include <sys/stat.h>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

const char8_t* const kRpo = u8"ИдФайл:X\r\nТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nНаимНП:ООО \"Ромашка\"\r\n"
                            u8"ИНННП:7701000001\r\nСумВзыск:1234.50\r\n===\r\n";

struct Files365 : test::EngineFixture {
    sfs::path a, b;
    int minute = 0;
    void SetUp() override {
        test::EngineFixture::SetUp();
        a = dir / "in" / "a";
        b = dir / "out";
        sfs::create_directories(a / "deep");
        sfs::create_directories(b);
    }
    // Writes a file in CP866 through iconv; each later file is a minute newer.
    void put(const sfs::path& folder, const std::string& name, const char8_t* utf8) {
        auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(utf8));
        ASSERT_EQ(r.exitCode, 0);
        const sfs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << r.out;
        sfs::last_write_time(p, sfs::file_time_type::clock::now() - std::chrono::hours(1) +
                                    std::chrono::minutes(++minute));
    }
    void tree() {
        put(a, "RPO11234567_770120190131_000001.txt", kRpo);
        // The same name elsewhere is the same file.
        put(b, "RPO11234567_770120190131_000001.txt", kRpo);
        put(b, "PB1_RPO11234567_770120190131_000001.txt",
            u8"PB1_RPO11234567_770120190131_000001.txt###x\r\n01\r\n@@@\r\n2019-03-01@@@\r\n"
            u8"10:15:00@@@\r\n===");
        // The key of the decision, another date: not its reply.
        put(b, "PB1_RPO11234567_770120190201_000001.txt", u8"F\r\n01\r\n");
        put(a / "deep", "ZNO11234567_770120190131_000003.txt",
            u8"ИдФайл:Z\r\nТипИнф:ЗАПРОСНО\r\n@@@\r\nВидЗапр:2\r\nФИОИП:Иванов Иван\r\n"
            u8"ИНННП:7701000019\r\n===\r\n");
        put(b, "KWTFCB_ZNO11234567_770120190131_000003.txt", u8"F\r\n11;Ошибка в имени@@@\r\n");
        put(b, "BOS1_ZNO11234567_770120190131_000003.txt",
            u8"ИдФайл:Y\r\nТипИнф:ОСТАТКИ\r\nФамОтпр:Петров\r\n@@@\r\n===\r\n");
        put(b, "IZVTUB_RPO11234567_770120190131_000001.txt", u8"x");
        put(b, "notes.txt", u8"x");
    }
    cExd365PFiles files(bool useIndex) {
        exd->mPutIniValue("sz365p_Path", a.parent_path().string() + "|" + b.string() + "|" +
                                             (dir / "missing").string());
        exd->mPutIniValue("sz365p_UseTPS", useIndex ? "1" : "0");
        exd->mPutIniValue("szBankBIC", "044525225");
        cExd365PFiles f(*exd);
        f.readSettings();
        if (useIndex) {
            EXPECT_EQ(f.openIndex(), 0) << ui.transcript();
        }
        return f;
    }
    // "Распознать" as the window runs it: the missing files appended, the index read again.
    static int recogniseMissing(cExd365PFiles& f) {
        const std::atomic<bool> stop{false};
        const int n = f.index().appendAll(f.pendingFiles(), nullptr, stop);
        f.afterAppend();
        return n;
    }
    static std::string bytesOf(const sfs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> lines(const Queue<tq365pNode>& q) {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= q.records(); ++i)
            out.push_back(std::to_string(q[i].LEVEL) + " " + q[i].SZSTR.str() + " | " +
                          q[i].SZTYPE.str() + " | " + q[i].SZDESC.str() + " | " + q[i].SZOI.str());
        return out;
    }
};

TEST_F(Files365, TheTreeRecognisedAndRegrouped) {
    tree();
    cExd365PFiles f = files(true);
    f.load();
    // The listing holds every .txt once per name; a new index holds none of them.
    EXPECT_EQ(f.files().records(), 8u);
    EXPECT_EQ(f.missing(), 5u);
    EXPECT_EQ(f.tree()[1].FLOADED, 0);
    EXPECT_EQ(recogniseMissing(f), 5);
    EXPECT_EQ(f.missing(), 0u);
    EXPECT_EQ(lines(f.tree()),
              (std::vector<std::string>{
                  "1 RPO11234567_770120190131_000001 | Приост. на 1234.50 | Ромашка | ",
                  "2 PB1_RPO11234567_770120190131_000001 | Получено банком | 01: архив "
                  "получен ТУ БР | ",
                  "1 ZNO11234567_770120190131_000003 | Запрос о остатки | Иванов Иван | Петров",
                  "3 KWTFCB_ZNO11234567_770120190131_000003 | Ответ ФНС | 11:Ошибка в имени,  "
                  "| ",
                  "2 BOS1_ZNO11234567_770120190131_000003 | Остатки |  | Петров",
              }));
    EXPECT_EQ(f.tree()[1].LSTYLE01, 1);
    EXPECT_EQ(f.tree()[1].LSTYLE06, 4);
    EXPECT_EQ(f.tree()[2].LSTYLE01, 2);
    EXPECT_EQ(f.tree()[4].LSTYLE01, 3);
    EXPECT_EQ(f.tree()[1].read->doc.GRPO.RSUM, 123450);
    EXPECT_EQ(f.tree()[3].read->doc.GOFFICE.SZFN, "ZNO11234567_770120190131_000003.txt");

    ASSERT_EQ(f.officers().records(), 1u);
    EXPECT_EQ(f.officers()[1].SZOI.str(), "Петров");
    EXPECT_EQ(f.officers()[1].LCOUNT, 1);
    Queue<tq365pNode> lower;
    f.byOfficer(1, lower);
    EXPECT_EQ(lower.records(), 3u);
    EXPECT_EQ(lower[1].SZSTR.str(), "ZNO11234567_770120190131_000003");

    ASSERT_EQ(f.clients().records(), 2u);
    EXPECT_EQ(f.clients()[1].SZCLIENT.str(), "Иванов Иван");
    EXPECT_EQ(f.clients()[2].SZCLIENT.str(), "Ромашка");
    EXPECT_EQ(f.clients()[2].SZFULL.str(), "ООО \"Ромашка\"");
    EXPECT_EQ(f.clients()[2].SZINN.str(), "7701000001");
    f.byClient(2, lower);
    EXPECT_EQ(lines(lower).size(), 2u);
    EXPECT_EQ(lower[2].SZSTR.str(), "PB1_RPO11234567_770120190131_000001");
}

// The index keeps each file's text from one opening of the browser to the next: a node selected
// once, or read by "Распознать", is recognised from it at the next load, whatever its file holds
// by then. The texts are not in the clear on disk, and a stopped run appends nothing.
TEST_F(Files365, TheIndexKeepsTheTextsFromOneOpeningToTheNext) {
    tree();
    {
        cExd365PFiles f = files(true);
        f.load();
        EXPECT_EQ(f.missing(), 5u);
        ASSERT_TRUE(f.recognise(1)); // read from its file and added to the index
    }
    cExd365PFiles f = files(true);
    f.load();
    EXPECT_EQ(f.missing(), 4u);
    EXPECT_EQ(f.tree()[1].FLOADED, 1);
    EXPECT_EQ(f.tree()[1].SZDESC.str(), "Ромашка");
    ASSERT_EQ(f.clients().records(), 1u);
    const std::atomic<bool> stopped{true};
    EXPECT_EQ(f.index().appendAll(f.pendingFiles(), nullptr, stopped), 0);
    f.afterAppend();
    EXPECT_EQ(f.missing(), 4u);
    EXPECT_EQ(recogniseMissing(f), 4);
    EXPECT_EQ(f.missing(), 0u);
    EXPECT_EQ(f.clients().records(), 2u);
    EXPECT_EQ(f.tree()[5].SZOI.str(), "Петров");
    f.closeIndex();

    put(a, "RPO11234567_770120190131_000001.txt", u8"ИдФайл:X\r\nТипИнф:РЕШЕНОТМЕНА\r\n@@@\r\n");
    cExd365PFiles g = files(true);
    g.load();
    EXPECT_EQ(g.missing(), 0u);
    // (the newer file now puts its document last)
    ASSERT_EQ(g.tree()[4].SZSTR.str(), "RPO11234567_770120190131_000001");
    EXPECT_EQ(g.tree()[4].SZTYPE.str(), "Приост. на 1234.50");
    EXPECT_EQ(g.index().cachedCount(), 5u);
    g.closeIndex();

    const sfs::path file = dir / "data" / "044525225_lx.sqlite";
    ASSERT_TRUE(sfs::exists(file));
    for (const sfs::path& p : {file, sfs::path(file.string() + "-wal")}) {
        const std::string bytes = bytesOf(p);
        EXPECT_EQ(bytes.find("Ромашка"), std::string::npos) << p;
        EXPECT_EQ(bytes.find("ИдФайл"), std::string::npos) << p;
        EXPECT_EQ(bytes.find("SQLite format"), std::string::npos) << p;
    }
    struct ::stat st {};
    const std::string secrets = fs::toPosix(exd->mSecretsFile());
    ASSERT_EQ(::stat(secrets.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(bytesOf(secrets).find("Lx365pOwner="), std::string::npos);
}

// An index that cannot be used is said once, and the browser goes on reading the files: a BIC
// that is no BIC never becomes a path, and another owner password does not open the file.
TEST_F(Files365, AnIndexThatCannotBeOpenedLeavesTheFilesToBeRead) {
    tree();
    ui.allowAll();
    cExd365PFiles f = files(false);
    f.settings.SZBANKBIC = "..\\..\\x";
    f.settings.FUSETPS = 1;
    EXPECT_EQ(f.openIndex(), -1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Локальная база 365-П не открыта");
    EXPECT_FALSE(sfs::exists(dir / "x_lx.sqlite"));

    f.settings.SZBANKBIC = "044525225";
    ASSERT_EQ(f.openIndex(), 0);
    f.closeIndex();
    ASSERT_TRUE(ini::putString(exd->mSecretsFile(), "EXD", "Lx365pOwner", "another").ok());
    EXPECT_EQ(f.openIndex(), -1);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[1].caption, "Локальная база 365-П не открыта") << ui.transcript();
    EXPECT_NE(ui.boxes()[1].text.find("||Подробности: Error # "), std::string::npos)
        << ui.transcript();
    f.load();
    EXPECT_FALSE(f.indexInUse());
    EXPECT_EQ(f.missing(), 0u);
    ASSERT_TRUE(f.recognise(1));
    EXPECT_EQ(f.tree()[1].SZDESC.str(), "ООО \"Ромашка\"");
}

// Without the speed-up a node is read only when it is selected, once; an unreadable file stays
// unrecognised.
TEST_F(Files365, NodesReadOnSelection) {
    tree();
    cExd365PFiles f = files(false);
    f.load();
    ASSERT_EQ(f.tree().records(), 5u);
    EXPECT_EQ(f.tree()[1].FLOADED, 0);
    EXPECT_EQ(f.tree()[1].SZDESC.str(), "");
    EXPECT_EQ(f.clients().records(), 0u);
    sfs::remove(b / "BOS1_ZNO11234567_770120190131_000003.txt");
    EXPECT_FALSE(f.recognise(5));
    EXPECT_EQ(f.tree()[5].FLOADED, 0);
    ASSERT_TRUE(f.recognise(1));
    EXPECT_EQ(f.tree()[1].SZDESC.str(), "ООО \"Ромашка\"");
    // Once only: a changed file is not read again.
    put(a, "RPO11234567_770120190131_000001.txt", u8"ИдФайл:X\r\nТипИнф:РЕШЕНОТМЕНА\r\n@@@\r\n");
    ASSERT_TRUE(f.recognise(1));
    EXPECT_EQ(f.tree()[1].SZTYPE.str(), "Приост. на 1234.50");
    EXPECT_FALSE(f.recognise(99));
}

TEST(Files365Names, ShortNamesAndTypes) {
    const std::pair<const char*, const char*> names[] = {
        {"Без кавычек  ", "Без кавычек"},         {"ООО \"Ромашка", "Ромашка"},
        {"ООО \" Ромашка \" и др", "Ромашка"},    {"АО \"Х \"Лютик\" x", "Лютик"},
        {"\"Банк\" и \"Клиент\"", "Банк Клиент"}, {"\"a\"\"b\"\"c\"", "\"a\"\"b\"\"c\""},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(cExd365PFiles::shortName(in), out) << in;
    const std::tuple<const char*, const char*, int> types[] = {
        {"BOS1_ZNO1", "Остатки", 1},
        {"BOS1_RBN1", "Остатки на бумажное решение", 1},
        {"BV100_ZNO", "Выписка", 1},
        {"BV102_ZNO", "Выписка. Часть 02", 1},
        {"PB1_RPO", "Получено банком", 2},
        {"PB2_RPO", "Отвергнуто банком", 2},
        {"KWTFCB_RPO", "Ответ ФНС", 2},
        {"ZNO1", "Запрос", 1},
        {"XX", "", 7},
    };
    for (const auto& [name, text, kind] : types) {
        int32_t k = 7;
        EXPECT_EQ(cExd365PFiles::typeText(name, k), text) << name;
        EXPECT_EQ(k, kind) << name;
    }
}

TEST_F(Files365, SettingsSavedAndReadBack) {
    cExd365PFiles f(*exd);
    f.readSettings();
    EXPECT_EQ(f.settings.SZMASK.str(), "*.txt");
    EXPECT_EQ(f.settings.FUSETPS, 0);
    f.settings.SZPATH = "C:\\IN|D:\\OUT";
    f.settings.SZBANKBIC = "044525225";
    f.settings.FUSETPS = 1;
    ASSERT_EQ(f.saveSettings(), 0);
    EXPECT_EQ(exd->mGetIniValue("sz365p_Path", ""), "C:\\IN|D:\\OUT");
    EXPECT_EQ(exd->mGetIniValue("sz365p_UseTPS", ""), "1");
    cExd365PFiles g(*exd);
    g.readSettings();
    EXPECT_EQ(g.settings.SZBANKBIC.str(), "044525225");
    EXPECT_EQ(g.settings.FUSETPS, 1);
}

} // namespace
} // namespace tq
