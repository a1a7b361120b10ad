// The 349-P and 4077-U form windows' model on real folders and the outgoing run against the
// arj tool and the Verba-OW test tool: the files grouped into archives of 2000 with the day's
// next free numbers, the names read as each exchange writes them; the run signs (and for 4077-U
// encrypts) each file, packs and signs the archive, wraps it for the transport, journals it and
// moves the sources; a transport file still waiting stops the run before anything changes, and
// two archives of one name are refused.
#include "exchange/core/exd_crypto.h"
#include "regulators/finmon/finmon_setting_keys.h"
#include "rfm349_form_fixture.h"
#include "support/refused_journal.h"
#include "support/scripted_ui.h"

#include <algorithm>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::finmon;
using test::kBic;
using test::Rfm349Form;

TEST_F(Rfm349Form, FilesAreGroupedByTwoThousandUnderTheDaysFreeNumbers) {
    const int32_t id = form(kind349());
    // 34 characters: the OKUD from characters 1-7 and 28-30, the BIC from 9-17.
    for (int n = 1; n <= 4500; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "KRFMABC_%s_%08d_001.xml", kBic, n);
        test::writeFile(dir / "req" / name, "x");
    }
    test::writeFile(dir / "req" / "short.xml", "x");
    // Archive 001 of the day was made by an earlier run.
    const std::string first = std::string("ARHKRFM_") + kBic + "_" + day + "_001";
    const sfs::path dayFolder = dir / "arh" / "2024" / "01" / "16";
    test::writeFile(dayFolder / first / (first + ".arj"), "old");
    auto m = model(kind349(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        char n[8];
        std::snprintf(n, sizeof n, "%03d", i + 2);
        EXPECT_EQ(a[i]->SZSTR.str(), std::string("ARHKRFM_") + kBic + "_" + day + "_" + n);
        EXPECT_EQ(a[i]->SZDESC.str(), std::string("fsfm349.") + n);
        EXPECT_EQ(a[i]->SZFULLFN.str(), win(dir / "out") + "\\" + "fsfm349." + n);
        EXPECT_EQ(a[i]->SZARHPATH.str(),
                  win(dir / "arh") + "\\2024\\01\\16\\" + a[i]->SZSTR.str() + "\\");
        EXPECT_EQ(a[i]->SZOKUD.str(), i < 2 ? "2000" : "500");
        EXPECT_EQ(a[i]->LFILESIZE, i < 2 ? 2000 : 500);
    }
    const tqRfm349Row& file = m->rows[2];
    EXPECT_EQ(file.SZOKUD.str(), "KRFMABC001");
    EXPECT_EQ(file.SZDTMO.str(), day);
    EXPECT_EQ(file.SZRNKO.str(), "1234");
    bool skipped = false;
    for (const tqRunMsg& t : m->QTRACE)
        skipped = skipped || t.SZSTR.str() == "Пропускаем: short.xml. Неверная длина имени файла 9";
    EXPECT_TRUE(skipped);
    // The run log names the folder searched with its mask, twice: after "Путь поиска: " and,
    // once the archive folder is known, alone.
    const std::string searched = win(dir / "req") + "\\*.xml";
    std::vector<std::string> lines;
    for (const tqRunMsg& t : m->QTRACE)
        lines.push_back(t.SZSTR.str());
    const auto at = std::find(lines.begin(), lines.end(), "Путь поиска: " + searched);
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(at[1].rfind("Путь архива: ", 0), 0u) << at[1];
    EXPECT_EQ(at[2], searched);
}

TEST_F(Rfm349Form, RefusalNamesGiveTheirKindAndKeys) {
    const int32_t id = form(kind4077());
    struct Case {
        const char* name;
        const char* okud;
        const char* rnko;
        const char* desc;
    } cases[] = {
        {"FM4077U_01_044525000_20240115_0001.xml", "FM4077U_01_0001", "1234", "отказ от договора"},
        {"FM4077U_02_044525000_20240115_0002.xml", "FM4077U_02_0002", "1234",
         "отказ от исполнения"},
        {"FM4077U_03_044525999_20240115_0003.xml", "FM4077U_03_0003", "", ""},
    };
    for (const Case& c : cases)
        test::writeFile(dir / "req" / c.name, "x");
    auto m = model(kind4077(), id);
    ASSERT_EQ(m->rows.records(), 4u);
    EXPECT_EQ(m->rows[1].SZSTR.str(), std::string("FM4077U_") + kBic + "_" + day + "_001");
    EXPECT_EQ(m->rows[1].SZARHPATH.str(),
              win(dir / "arh4077") + "\\" + m->rows[1].SZSTR.str() + "\\");
    for (std::size_t i = 0; i < 3; ++i) {
        const tqRfm349Row& r = m->rows[i + 2];
        EXPECT_EQ(r.SZOKUD.str(), cases[i].okud);
        EXPECT_EQ(r.SZRNKO.str(), cases[i].rnko);
        EXPECT_EQ(r.SZDESC.str(), cases[i].desc);
        EXPECT_EQ(r.SZDTMO.str(), "20240115");
    }
}

TEST_F(Rfm349Form, ReceiptsAreSignedPackedSentJournaledAndMoved) {
    const int32_t id = form(kind349());
    std::vector<std::string> names;
    for (int n = 1; n <= 3; ++n)
        names.push_back(receipt(n));
    auto m = model(kind349(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 1u);
    const std::string N = a[0]->SZSTR.str();
    const sfs::path F = dir / "arh" / "2024" / "01" / "16" / N;
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    EXPECT_TRUE(m->rows.empty());

    // The transport file: one member, the signed archive, whole to arj.
    const sfs::path out = dir / "out" / "fsfm349.001";
    auto l = test::run({"arj", "l", out.string()});
    EXPECT_EQ(l.exitCode, 0) << l.out;
    EXPECT_NE(l.out.find(N + ".ARJ"), std::string::npos) << l.out;
    EXPECT_NE(l.out.find("     1 files"), std::string::npos) << l.out;
    EXPECT_EQ(test::readFile(F / "fsfm349.001"), test::readFile(out));
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), (F / (N + ".ARJ")).string()})
                  .exitCode,
              0);
    std::string inner = test::readFile(F / (N + ".ARJ"));
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(inner), 0);
    test::writeFile(dir / "inner.arj", inner);
    auto t = test::run({"arj", "t", (dir / "inner.arj").string()});
    EXPECT_EQ(t.exitCode, 0) << t.out;
    EXPECT_NE(t.out.find("3 file(s)"), std::string::npos) << t.out;
    // Each member is its file signed; the sources are in the archive folder.
    sfs::create_directories(dir / "x");
    auto x =
        test::run({"arj", "x", "-y", (dir / "inner.arj").string(), (dir / "x").string() + "/"});
    EXPECT_EQ(x.exitCode, 0) << x.out;
    for (const std::string& n : names) {
        EXPECT_EQ(test::readFile(dir / "x" / n), test::readFile(F / (n + ".signed"))) << n;
        EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), (dir / "x" / n).string()})
                      .exitCode,
                  0);
        EXPECT_FALSE(sfs::exists(dir / "req" / n));
        EXPECT_TRUE(sfs::exists(F / n));
    }
    const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(N + ".ARJ", 13);
    EXPECT_GT(gf, 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 3u);
    EXPECT_EQ(sent[1].ID_GF, gf);
    EXPECT_EQ(sent[1].OKUD.str(), "KRFM001");
    std::string text, file;
    EXPECT_GT(exd->journal().mGetKVTFileFromDB_Short(sent[1].ID, 3, text, file), 0);
    EXPECT_EQ(text, "<KVIT><N>1</N></KVIT>");

    // The next run of the day takes number 002; its transport file waits while 001 is there.
    receipt(4);
    sfs::rename(out, dir / "out" / "fsfm349.002");
    m = model(kind349(), id);
    a = archives(*m);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->SZDESC.str(), "fsfm349.002");
    test::ScriptedUi ui;
    ui.on("Прерывание", "В выходной папке уже есть файл", BtnOk);
    EXPECT_EQ(m->next(), ExdStepEnd::Pause);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(sfs::exists(dir / "req" / "KRFM_044525000_20240115_004.xml"));
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(a[0]->SZSTR.str() + ".ARJ", 13), 0);
    exd->journal().mFill_qSent_OfForm(id, sent);
    EXPECT_EQ(sent.records(), 3u);
}

// The archive's group file and sent records are journaled before its transport file is
// placed: a journal that refuses them leaves nothing for the transport, the receipts in their
// folder and no group file; with the journal back they go out once.
TEST_F(Rfm349Form, ReceiptsTheJournalRefusesAreNotHandedOver) {
    const int32_t id = form(kind349());
    for (int n = 1; n <= 2; ++n)
        receipt(n);
    auto m = model(kind349(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 1u);
    const std::string N = a[0]->SZSTR.str();
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        test::ScriptedUi ui;
        ui.on("", "", BtnOk);
        EXPECT_NE(m->next(), ExdStepEnd::Finish);
        EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm349.001")) << ui.transcript();
    }
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(N + ".ARJ", 13), 0);
    EXPECT_TRUE(sfs::exists(dir / "req" / "KRFM_044525000_20240115_001.xml"));

    m = model(kind349(), id);
    ASSERT_EQ(archives(*m).size(), 1u);
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    ASSERT_EQ(std::distance(sfs::directory_iterator(dir / "out"), sfs::directory_iterator()), 1);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    EXPECT_EQ(sent.records(), 2u);
}

TEST_F(Rfm349Form, RefusalsAreEncryptedForFinancialMonitoring) {
    const int32_t id = form(kind4077());
    const std::string name = "FM4077U_01_044525000_20240115_0001.xml";
    test::writeFile(dir / "req" / name, "<Отказ/>");
    auto m = model(kind4077(), id);
    const std::string N = m->rows[1].SZSTR.str();
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    const sfs::path F = dir / "arh4077" / N;
    const sfs::path enc = dir / "enc";
    sfs::copy_file(F / (name + ".enc"), enc);
    auto d = test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", enc.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out;
    EXPECT_EQ(test::readFile(enc), test::readFile(F / (name + ".signed")));
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm4077.001"));
    EXPECT_GT(exd->journal().mGet_ID_GF_szGF_Type_Short(N + ".ARJ", 15), 0);
}

// In the Komita mode every archive is named after the sub-folder found: a folder needing two
// archives would give both one name, and the run refuses before anything is written.
TEST_F(Rfm349Form, KomitaFolderNeedingTwoArchivesIsRefused) {
    const int32_t id = form(kind349());
    const std::string sub = std::string("ARHKRFM_") + kBic + "_" + day + "_007";
    for (int n = 1; n <= 2001; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "KRFM_%s_20240115_%06d.xml", kBic, n);
        test::writeFile(dir / "req" / sub / name, "x");
    }
    exd->mPutIniValue("f349PFromKomita", "1");
    auto m = model(kind349(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->SZSTR.str(), sub);
    EXPECT_EQ(a[1]->SZSTR.str(), sub);
    EXPECT_EQ(a[0]->SZDESC.str(), "fsfm349.007");
    test::ScriptedUi ui;
    ui.on("Прерывание", "одно имя", BtnOk);
    EXPECT_EQ(m->next(), ExdStepEnd::Pause);
    EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm349.007"));
    EXPECT_FALSE(sfs::exists(dir / "arh" / "2024" / "01" / "16" / sub));
}

// The bank's 550-P receipts: 1,001 files make two archives of 1,000 and 1 under the day's free
// numbers; the run packs each with the arj tool unsigned files, signs the archive, wraps it, and
// journals it under group-file kind 16; with transport kind "2" the signed archive itself goes
// out under its own name.
TEST_F(Rfm349Form, ReceiptsOfTheBankOfRussiaGoOutInArchivesOfAThousand) {
    const int32_t id = form(kind550());
    ASSERT_EQ(exd->journal().mPutAF(1, id, win(dir / "arh550"), "ExtSavePathMask"), 0);
    auto uv = [&](int n) {
        char name[64];
        std::snprintf(name, sizeof name, "Uv_1234_0000_CB_ES550P_20240115_%03d.xml", n % 1000);
        std::string s(name);
        if (n >= 1000)
            s[24] = '9'; // another day's message, the same length
        test::writeFile(dir / "req" / s, "<KVIT>" + std::to_string(n) + "</KVIT>");
        return s;
    };
    for (int n = 1; n <= 1001; ++n)
        uv(n);
    test::writeFile(dir / "req" / "Uv_1234_0000_CB_ES550P_20240115_01.xml", "short");
    auto m = model(kind550(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->SZSTR.str(), "ARH550P_1234_0000_" + day + "_001");
    {
        // The scan and the search for a free archive number are in the run log.
        std::vector<std::string> lines;
        for (const tqRunMsg& t : m->QTRACE)
            lines.push_back(t.SZSTR.str());
        const auto scan = std::find(lines.begin(), lines.end(), "  Сканирование");
        ASSERT_NE(scan, lines.end());
        EXPECT_EQ(scan[1], "Путь поиска: " + win(dir / "req") + "\\*.xml");
        const std::string first = "ARH550P_1234_0000_" + day + "_001";
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Поиск архива: " + win(dir / "arh550") + "\\" + first + "\\" + first +
                                ".arj"),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "не найден. index = 1"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "не найден. index = 2"), lines.end());
        // "Печать" is a stub whatever the selection.
        test::ScriptedUi ui;
        ui.on("", "Заглушка", BtnOk, 1);
        m->print(0);
    }
    EXPECT_EQ(a[0]->SZOKUD.str(), "1000");
    EXPECT_EQ(a[1]->SZOKUD.str(), "1");
    EXPECT_EQ(a[1]->SZDESC.str(), "fsfm550.002");
    EXPECT_EQ(m->rows[2].SZOKUD.str(), "Uv_CB_ES550P_001");
    EXPECT_EQ(m->rows[2].SZRNKO.str(), "1234");
    EXPECT_EQ(m->rows[2].SZDTMO.str(), "20240115");

    // Two receipts sent.
    sfs::remove_all(dir / "req");
    const std::string f1 = uv(1), f2 = uv(2);
    m = model(kind550(), id);
    a = archives(*m);
    ASSERT_EQ(a.size(), 1u);
    const std::string N = a[0]->SZSTR.str();
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    // The archiver's archive is logged by its name alone, the transport archive in memory.
    std::string trace;
    for (const tqRunMsg& t : m->QTRACE)
        trace += t.SZSTR.str() + "\n";
    EXPECT_NE(trace.find(" Создаем архив с именем: " + N + ".ARJ"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" Архив: " + N + ".ARJ"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Создан архив с именем: " + N + ".ARJ размер: "), std::string::npos);
    EXPECT_NE(trace.find(" Архив в памяти : fsfm550.001"), std::string::npos) << trace;
    const sfs::path F = dir / "arh550" / N;
    auto l = test::run({"arj", "l", (dir / "out" / "fsfm550.001").string()});
    EXPECT_EQ(l.exitCode, 0) << l.out;
    EXPECT_NE(l.out.find(N + ".ARJ"), std::string::npos) << l.out;
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), (F / (N + ".ARJ")).string()})
                  .exitCode,
              0);
    std::string inner = test::readFile(F / (N + ".ARJ"));
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(inner), 0);
    test::writeFile(dir / "inner.arj", inner);
    sfs::create_directories(dir / "x");
    auto x =
        test::run({"arj", "x", "-y", (dir / "inner.arj").string(), (dir / "x").string() + "/"});
    EXPECT_EQ(x.exitCode, 0) << x.out;
    EXPECT_EQ(test::readFile(dir / "x" / f1), "<KVIT>1</KVIT>"); // packed as they are
    EXPECT_TRUE(sfs::exists(F / f2));
    EXPECT_FALSE(sfs::exists(dir / "req" / f2));
    const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(N + ".ARJ", 16);
    EXPECT_GT(gf, 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    EXPECT_EQ(sent.records(), 2u);

    // Transport kind "2": the signed archive under its own name, no transport archive.
    exd->SZTRANSPORTTYPE = "2";
    uv(3);
    m = model(kind550(), id);
    a = archives(*m);
    ASSERT_EQ(a.size(), 1u);
    const std::string N2 = a[0]->SZSTR.str();
    EXPECT_EQ(N2, "ARH550P_1234_0000_" + day + "_002");
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    EXPECT_TRUE(sfs::exists(dir / "out" / (N2 + ".ARJ")));
    EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm550.002"));
}

// 443-P notices: 2,001 files give the archives fsfm443.001 with 2,000 and .002 with one, each
// member its file signed and encrypted for financial monitoring; every notice is journaled
// with its text and moved.
TEST_F(Rfm349Form, Fm443NoticesGoOutInArchivesOfTwoThousand) {
    exd->moduleSettings.set(finmon_keys::szSavePathFM_443_to, win(dir / "arh443") + "\\");
    const int32_t id = form(kind443());
    auto name = [](int n) {
        char b[64];
        std::snprintf(b, sizeof b, "SKO443_1_%s_20240116_%04d.xml", kBic, n);
        return std::string(b);
    };
    for (int n = 1; n <= 2001; ++n)
        test::writeFile(dir / "req" / name(n), "<Файл><N>" + std::to_string(n) + "</N></Файл>");
    auto m = model(kind443(), id);
    auto a = archives(*m);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->SZSTR.str(), "FM443_044525000_20240116_001");
    EXPECT_EQ(a[0]->SZOKUD.str(), "2000");
    EXPECT_EQ(a[1]->SZDESC.str(), "fsfm443.002");
    EXPECT_EQ(a[1]->SZOKUD.str(), "1");
    EXPECT_EQ(m->rows[2].SZOKUD.str(), "FM443_SKO44310001");
    EXPECT_EQ(m->rows[2].SZDTMO.str(), "20240116");
    EXPECT_EQ(m->rows[2].SZRNKO.str(), "1234");
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);

    const sfs::path F = dir / "arh443" / "2024" / "01" / "16" / "FM443_044525000_20240116_002";
    auto l = test::run({"arj", "l", (dir / "out" / "fsfm443.002").string()});
    EXPECT_EQ(l.exitCode, 0) << l.out;
    EXPECT_NE(l.out.find("FM443_044525000_20240116_002.ARJ"), std::string::npos) << l.out;
    std::string inner = test::readFile(F / "FM443_044525000_20240116_002.ARJ");
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(inner), 0);
    test::writeFile(dir / "inner.arj", inner);
    sfs::create_directories(dir / "x");
    auto x =
        test::run({"arj", "x", "-y", (dir / "inner.arj").string(), (dir / "x").string() + "/"});
    ASSERT_EQ(x.exitCode, 0) << x.out;
    // The member decrypts to the signed notice, whose signature holds.
    const sfs::path member = dir / "x" / name(2001);
    auto d =
        test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", member.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out;
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), member.string()}).exitCode, 0);
    std::string plain = test::readFile(member);
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(plain), 0);
    EXPECT_EQ(plain, "<Файл><N>2001</N></Файл>");
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm443.001"));
    EXPECT_GT(exd->journal().mGet_ID_GF_szGF_Type_Short("FM443_044525000_20240116_001.ARJ", 11), 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    EXPECT_EQ(sent.records(), 2001u);
    EXPECT_TRUE(sfs::is_empty(dir / "req"));
}

// Files without the bank's 443-P keys (another bank's, or not a 443-P name) are listed in grey
// and stay where they are; an account message shows its account and holder.
TEST_F(Rfm349Form, Fm443FilesWithoutOurKeysAreListedNotSent) {
    exd->moduleSettings.set(finmon_keys::szSavePathFM_443_to, win(dir / "arh443") + "\\");
    const int32_t id = form(kind443());
    struct Case {
        std::string name;
        int32_t style;
        std::string okud;
    } cases[] = {
        {"SKO443_1_044525000_20240116_0001.xml", 2, "FM443_SKO44310001"},
        {"SKO443_1_044525999_20240116_0002.xml", 4, ""},
        {"note_20240116.xml", 4, ""},
    };
    for (const Case& c : cases)
        test::writeFile(dir / "req" / c.name, "<Файл/>");
    auto m = model(kind443(), id);
    ASSERT_EQ(m->rows.records(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tqRfm349Row* r = nullptr;
        for (const tqRfm349Row& x : m->rows)
            if (x.SZSTR.str() == c.name)
                r = &x;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->LSTYLE01, c.style);
        EXPECT_EQ(r->SZOKUD.str(), c.okud);
    }
    ASSERT_EQ(m->next(), ExdStepEnd::Finish);
    EXPECT_FALSE(sfs::exists(dir / "req" / cases[0].name));
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(sfs::exists(dir / "req" / cases[i].name)) << cases[i].name;
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 1u);
    EXPECT_EQ(sent[1].OKUD.str(), "FM443_SKO44310001");
}

} // namespace
} // namespace tq
