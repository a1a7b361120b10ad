// The outgoing guarantee archives: the scan's grouping and descriptions, and a run whose
// transport file the arj tool lists, with the guarantee and its qualified signature in the
// archive kept in the dated folder, the journal's group file of type 14 and the files moved.
#include "../../exchange/engine/engine_fixture.h"
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/crypto/cryptoapi_api.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/cexd_bg.h"

#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

using test::EngineFixture;
using test::readFile;
using test::tqtool;
using test::writeFile;
namespace sfs = std::filesystem;

class BgArchives : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPathFTS", bank},
                 {"szVerbaSignFTS", "0001ABCDEF01"},
                 {"szFTSPath", bank},
                 {"szFTSVDisk", "K:"},
                 {"szFTSCodeBy", "0001ABCDEF"},
                 {"szFTSCodeFor", "0002ABCDEF"},
                 {"szFTSBGSavePath", fs::fromPosix((dir / "arh").string()) + "\\"}})
            exd->mPutIniValue(k, v);
        loadRunSettings(*exd);
        setBgSavePath(*exd, fs::fromPosix((dir / "arh").string()) + "\\");
        bg.PCEXD = exd.get();
        s.reportDate = dateFromYmd(2026, 5, 12);
        s.pathMask = fs::fromPosix((dir / "send").string());
        s.fileMask = "*.*";
        s.outMask = fs::fromPosix((dir / "out").string()) + "\\";
        sfs::create_directories(dir / "send");
    }
    void put(const std::string& name, const std::string& from = {}) {
        writeFile(dir / "send" / name, from.empty() ? std::string("x") : readFile(from));
    }
    std::string arj(const sfs::path& archive) {
        return test::run({"arj", "l", archive.string()}).out;
    }

    cEXD_BG bg;
    BgScanState s;
    Queue<tqRunMsg> trace;
    Queue<tqBgFileRow> rows;
};

TEST_F(BgArchives, ScanGroupsDescribesAndSkips) {
    put("ESBG_1234_20260512_001.xml", TQ_BG_DATA "/guarantee.xml"); // 26: a paper guarantee
    put("ESBG_1234_20260512_002.xml", TQ_BG_DATA "/guarantee.xml");
    put("ESBG_1234_20260512_002.sign");
    put("KEDBG_1234_20260512_0001.xml"); // 28: left out
    put("KEDBG_1234_20260512_001.xml");  // 27
    sfs::create_directories(dir / "arh" / "2026" / "05" / "12" / "ARHBG_1234_20260512_001");
    writeFile(dir / "arh/2026/05/12/ARHBG_1234_20260512_001/ARHBG_1234_20260512_001.arj", "");
    s.sign = 1;
    ASSERT_EQ(bg.mScan(s, trace, rows), 5) << shown(trace);
    EXPECT_EQ(rows[1].SZSTR.str(), "ARHBG_1234_20260512_002");
    EXPECT_EQ(rows[1].SZDESC.str(), "fts545.002");
    EXPECT_EQ(rows[1].SZOKUD.str(), "4");
    const struct {
        std::size_t row;
        const char* desc;
        int action;
    } want[] = {{2, "БГ (бум)", 0}, {3, "УКЭП", 0}, {4, "БГ", 0}, {5, "Квитанция на ЭС + КА", 1}};
    for (const auto& w : want) {
        EXPECT_EQ(rows[w.row].SZDESC.str(), w.desc) << w.row;
        EXPECT_EQ(rows[w.row].LACTION, w.action) << w.row;
    }
    EXPECT_EQ(rows[2].SZVIDGARANTDESC.str(), "Бумажная");
    EXPECT_EQ(rows[2].SZOKUD.str(), "ESBG001");
    EXPECT_EQ(rows[2].SZRNKO.str(), "1234");
    EXPECT_NE(traceText(trace).find("Неверная длина имени файла 28"), std::string::npos);

    // Paper guarantees get a qualified signature when they are not excluded.
    s.noPaper = 0;
    bg.mScan(s, trace, rows);
    EXPECT_EQ(rows[2].SZDESC.str(), "БГ + УКЭП");
    EXPECT_EQ(rows[2].LACTION, 3);
}

// A guarantee file that does not read whole is listed as such and neither described, signed nor
// packed.
TEST_F(BgArchives, AGuaranteeThatDoesNotReadIsLeftOut) {
    const std::string text = readFile(TQ_BG_DATA "/guarantee.xml");
    writeFile(dir / "send" / "ESBG_1234_20260512_001.xml", text.substr(0, text.size() - 40));
    s.sign = 1;
    s.noPaper = 0;
    ASSERT_EQ(bg.mScan(s, trace, rows), 2) << shown(trace);
    EXPECT_EQ(rows[2].SZDESC.str(), "БГ не прочитана");
    EXPECT_EQ(rows[2].LACTION, 0);
    EXPECT_FALSE(rows[2].loaded);
    EXPECT_TRUE(rows[2].SZCLIENT.str().empty());
    EXPECT_TRUE(rows[2].SZVIDGARANTDESC.str().empty());
    EXPECT_NE(traceText(trace).find("Файл БГ не прочитан " +
                                    fs::fromPosix((dir / "send").string()) +
                                    "\\ESBG_1234_20260512_001.xml"),
              std::string::npos)
        << shown(trace);
}

TEST_F(BgArchives, TwoThousandFilesMakeAnArchive) {
    for (int i = 0; i < 2001; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "KEDBG_1234_2026051%d_%03d.xml", 2 + i / 1000, i % 1000);
        put(name);
    }
    put("ERRFTCBG_1234_20260512_001.xml"); // 30
    ASSERT_EQ(bg.mScan(s, trace, rows), 2004);
    EXPECT_EQ(rows[1].SZOKUD.str(), "2000");
    EXPECT_EQ(rows[2002].LLEVEL, 1);
    EXPECT_EQ(rows[2002].SZDESC.str(), "fts545.002");
    EXPECT_EQ(rows[2002].SZOKUD.str(), "2");
}

TEST_F(BgArchives, RunWritesTheTransportFileJournalsAndMoves) {
    capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
    ASSERT_EQ(tqtool({"gost-keygen", (dir / "gost").string()}).exitCode, 0);
    writeFile(dir / "crypto" / "MY" / "bank.pem", readFile(dir / "gost" / "cert.pem"));
    writeFile(dir / "crypto" / "MY" / "bank.key", readFile(dir / "gost" / "key.pem"));
    writeFile(dir / "crypto" / "ROOT" / "bank.pem", readFile(dir / "gost" / "cert.pem"));
    ASSERT_NE(exd->PCCRYPT32, nullptr);
    Queue<tqCertList> my;
    exd->PCCRYPT32->mListCertMY(my);
    ASSERT_EQ(my.records(), 1u);

    put("ESBG_1234_20260512_001.xml", TQ_BG_DATA "/guarantee.xml");
    put("KEDBG_1234_20260512_001.xml");
    s.sign = 1;
    s.noPaper = 0;
    ASSERT_EQ(bg.mScan(s, trace, rows), 3);
    ASSERT_EQ(bg.mRunMake(trace, rows, s.reportDate, "", &my[1], 5), 0) << shown(trace);
    EXPECT_TRUE(rows.empty());
    capi::setCryptoRoot("");
    // The status window walked the run's steps in order.
    {
        std::vector<std::string> steps;
        for (const std::string& l : ui.statusLog)
            if (l.rfind("text1: ", 0) == 0 && (steps.empty() || steps.back() != l.substr(7)))
                steps.push_back(l.substr(7));
        const std::vector<std::string> want = {
            "Загрузка файлов в память", "1. Установка КА", "3. Создание тр. файлов",
            "4. Сохранение в базе", "5. Перенос исходных файлов"};
        EXPECT_EQ(steps, want);
        EXPECT_EQ(ui.statusLog.back(), "close: ");
    }
    // The members listed are those of the archives built.
    EXPECT_NE(traceText(trace).find(" ---> ESBG_1234_20260512_001.sign"), std::string::npos);
    EXPECT_NE(traceText(trace).find(" ---> ARHBG_1234_20260512_001.ARJ"), std::string::npos);

    const std::string transport = arj(dir / "out" / "fts545.001");
    EXPECT_NE(transport.find("ARHBG_1234_20260512_001.ARJ"), std::string::npos) << transport;
    const sfs::path folder = dir / "arh" / "2026" / "05" / "12" / "ARHBG_1234_20260512_001";
    const std::string inner = arj(folder / "ARHBG_1234_20260512_001.ARJ");
    for (const char* m : {"ESBG_1234_20260512_001.xml", "ESBG_1234_20260512_001.sign",
                          "KEDBG_1234_20260512_001.xml"})
        EXPECT_NE(inner.find(m), std::string::npos) << m << "\n" << inner;
    // The receipt went in signed with the customs key.
    EXPECT_EQ(tqtool({"verba-check", keys("0001ABCDEF"),
                      (folder / "KEDBG_1234_20260512_001.xml.signed").string()})
                  .exitCode,
              0);
    EXPECT_TRUE(sfs::exists(folder / "ESBG_1234_20260512_001.xml"));
    EXPECT_FALSE(sfs::exists(dir / "send" / "ESBG_1234_20260512_001.xml"));
    EXPECT_EQ(exd->journal().mAdd_EXDGF_Short("probe.arj", s.reportDate, 14), 2); // one before it
    // The records are signed by the key's name followed by its number.
    {
        cExdKeys keys(*exd);
        std::string number, name;
        ASSERT_EQ(keys.mSetSign(cExdKeys::eSignFTS, number, name), 1);
        Queue<ZN_EXDSent> sent;
        exd->journal().mFill_qSent_By_ID_GF(1, sent);
        ASSERT_FALSE(sent.empty());
        for (const ZN_EXDSent& r : sent)
            EXPECT_EQ(r.szSignBy.str(), (name + " " + number).substr(0, 64));
    }

    // A second scan of the same day takes the next index; a transport file still waiting stops
    // the run before anything is signed.
    put("KEDBG_1234_20260512_002.xml");
    ASSERT_EQ(bg.mScan(s, trace, rows), 2);
    EXPECT_EQ(rows[1].SZDESC.str(), "fts545.002");
    writeFile(dir / "out" / "fts545.002", "old");
    ui.on("Прерывание", "В выходной папке уже есть файл fts545.002", BtnOk, 1);
    EXPECT_EQ(bg.mRunMake(trace, rows, s.reportDate, "", nullptr, 5), -1);
    EXPECT_TRUE(sfs::exists(dir / "send" / "KEDBG_1234_20260512_002.xml"));
}

// Without the customs signing key nothing is signed, packed or sent, and the box says so in
// Russian.
TEST_F(BgArchives, WithoutTheSigningKeyTheRunStopsWithABox) {
    exd->mPutIniValue("szVerbaSignFTS", "0009NOKEY001");
    loadRunSettings(*exd);
    put("KEDBG_1234_20260512_001.xml");
    ASSERT_EQ(bg.mScan(s, trace, rows), 2);
    ui.on("Ключ подписи не тот, что задан", "", BtnOk, 1); // the key store's own word
    ui.on("Ключ подписи не выбран",
          "Ключ подписи для ФТС не загружен: гарантии не подписаны и не отправлены.||Подробности: "
          "~self.pcEXD.mSetSign(eSignFTS, loc:szSign, loc:szSignAlias)",
          BtnOk, 1);
    EXPECT_EQ(bg.mRunMake(trace, rows, s.reportDate, "", nullptr, 5), -1);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_FALSE(sfs::exists(dir / "out" / "fts545.001"));
    EXPECT_TRUE(sfs::exists(dir / "send" / "KEDBG_1234_20260512_001.xml"));
}

// With every archive name of the day taken nothing is listed for sending.
TEST_F(BgArchives, AllArchiveNamesTakenListNothing) {
    for (int i = 1; i <= 999; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "ARHBG_1234_20260512_%03d", i);
        const sfs::path d = dir / "arh" / "2026" / "05" / "12" / name;
        sfs::create_directories(d);
        writeFile(d / (std::string(name) + ".arj"), "");
    }
    put("KEDBG_1234_20260512_001.xml");
    EXPECT_EQ(bg.mScan(s, trace, rows), 0);
    EXPECT_NE(traceText(trace).find("Все имена архивов на дату заняты"), std::string::npos);
}

// The form window's state comes from the form of type 27 and its steps; each run-log entry
// carries the step read last ("Шаг"), the scan's the last step of the form.
TEST_F(BgArchives, FormOpensWithItsMasksAndDate) {
    const int32_t id = addForm(
        27, "БГ", "fts545",
        {step(61, "*.xml|*.sign"), step(62, "out\\"), step(7, "x"), step(5, "")},
        "БГ в ФТС (545П)");
    BgForm f;
    ASSERT_EQ(bg.mFormOpen(id, f), 0);
    EXPECT_EQ(f.regn, "1234");
    EXPECT_EQ(f.scan.fileMask, "*.xml|*.sign");
    EXPECT_EQ(f.scan.outMask, "out\\");
    EXPECT_EQ(f.scan.pathMask, fs::fromPosix(dir.str()));
    EXPECT_EQ(f.scan.reportDate, cEXD::mGetPeriodDate(localNow().date, 0));
    const std::string t = traceText(f.trace);
    EXPECT_NE(t.find("Маска файлов: *.xml|*.sign"), std::string::npos) << shown(f.trace);
    EXPECT_NE(t.find("Этот шаг не обрабатывается"), std::string::npos) << shown(f.trace);
    ASSERT_EQ(f.trace.records(), 4u) << shown(f.trace);
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(f.trace[i].LSORT, int32_t(i - 1)) << f.trace[i].SZSTR.str();
    // Nothing in the sending folder: the run says so and the window may close.
    ASSERT_EQ(bg.mScan(f.scan, f.trace, f.rows), 0);
    for (std::size_t i = 5; i <= f.trace.records(); ++i)
        EXPECT_EQ(f.trace[i].LSORT, 4) << f.trace[i].SZSTR.str();
    EXPECT_EQ(bg.mFormNext(f, nullptr), 0);
    EXPECT_NE(traceText(f.trace).find("Нет отмеченных записей - завершение"), std::string::npos);
}

// The test tool works the form window as its "Дальше" does: the defaults and the archives of
// the report date listed, the transport file written and the files taken from the folder. A
// transport file still waiting makes the run, and the tool, fail with the files left in place.
TEST_F(BgArchives, TheToolWorksTheFormAsItsWindowDoes) {
    const int32_t id = addForm(27, "БГ", "fts545", {step(61, "*.xml|*.sign"), step(62, s.outMask)},
                               "БГ в ФТС (545П)");
    writeFile(dir / "ESBG_1234_20260512_001.xml", readFile(TQ_BG_DATA "/guarantee.xml"));
    writeFile(dir / "KEDBG_1234_20260512_001.xml", "x");
    const std::vector<std::string> run = {
        "run-form", "--ini",      exd->INIFILE.str(), "--form",  std::to_string(id),
        "--date",   "2026-05-12", "--auto",           "--window"};
    auto r = tqtool(run);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* line :
         {"Форма: БГ в ФТС (545П)\n", "Дата: 12.05.2026\n", "ARHBG_1234_20260512_001 fts545.001\n",
          "  ESBG_1234_20260512_001.xml БГ\n",
          "  KEDBG_1234_20260512_001.xml Квитанция на ЭС + КА\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    const std::string transport = arj(dir / "out" / "fts545.001");
    EXPECT_NE(transport.find("ARHBG_1234_20260512_001.ARJ"), std::string::npos) << transport;
    EXPECT_FALSE(sfs::exists(dir / "ESBG_1234_20260512_001.xml"));
    EXPECT_FALSE(sfs::exists(dir / "KEDBG_1234_20260512_001.xml"));

    writeFile(dir / "KEDBG_1234_20260512_002.xml", "x");
    writeFile(dir / "out" / "fts545.002", "old");
    r = tqtool(run);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ARHBG_1234_20260512_002 fts545.002\n"), std::string::npos) << r.out;
    EXPECT_TRUE(sfs::exists(dir / "KEDBG_1234_20260512_002.xml"));
    EXPECT_EQ(readFile(dir / "out" / "fts545.002"), "old");
}

} // namespace
} // namespace tq::modules::guarantees
