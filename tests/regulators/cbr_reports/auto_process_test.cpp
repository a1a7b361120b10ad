// The automatic processing of reports: a CP866 report of the input folder signed, encrypted,
// written for the transport, archived under its keys and told to the bank's command (a real
// /bin/sh script); receipts filed beside their reports only when their signature holds, their
// values reaching the command as arguments; the passes on the program's clock.
#include "support/refused_journal.h"
#include "../../exchange/core/journal_fixture.h"
#include "exchange/engine/intake/intake.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "platform/ini.h"
#include "regulators/cbr_reports/auto_process.h"
#include "regulators/cbr_reports/marking_crypto.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

const char* kReport = "BEGIN_REPORT KUB 01.12.2026 01.12.2026 10:10 20.05.2005 1234/0000 Банк\r\n"
                      "BEGIN_FORM EXD_UB FULL\r\n"
                      "\"OKUD\",\"0409000\"\r\n\"RNKO\",\"1234\"\r\n\"DTMO\",\"20261201\"\r\n"
                      "\"DTMF\",\"20261201101010\"\r\n"
                      "END_FORM EXD_UB 8200\r\n"
                      "END_REPORT 16973\r\n";

struct Auto : test::JournalFixture {
    test::MarkingCrypto* crypto = nullptr;
    std::string ini;
    sfs::path base;
    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new test::MarkingCrypto;
        // The receipt pass reads through the intake's services, which the program's engine
        // registers.
        exd->registerIntake([](cEXD& x) { return std::make_unique<cExdIntake>(x); });
        ini = fs::fromPosix((dir / "zn_exd_auto.ini").string());
        base = dir / "ZN_AUTO" / "ReportCB";
    }
    void setKeys() {
        ASSERT_TRUE(ini::putString(ini, kAutoSection, "KeySignWith", "0001CB"));
        ASSERT_TRUE(ini::putString(ini, kAutoSection, "KeyEncryptWith", "0001CBE"));
        ASSERT_TRUE(ini::putString(ini, kAutoSection, "KeyEncryptFor", "0002CBR"));
    }
    // A script in place of a command: it records its arguments one per line.
    void recorder(const char* key, const char* out) {
        const sfs::path script = dir / (std::string(key) + ".sh");
        test::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> '" +
                                    (dir / out).string() + "'; done\n");
        ::chmod(script.c_str(), 0700);
        ASSERT_TRUE(ini::putString(ini, kAutoSection, key, fs::fromPosix(script.string())));
    }
    std::string events(const cAutoProcess& p) {
        std::string all;
        for (const tqAutoEvent& e : p.events)
            all += e.SZSTR.str() + "\n";
        return all;
    }
};

TEST_F(Auto, OpeningWritesTheSettingsAndCommandFilesThatTraceTheirArguments) {
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(ini::getString(ini, "Global", "Timer"), "10");
    EXPECT_EQ(ini::getString(ini, kAutoSection, "PathIn"), "ZN_AUTO\\ReportCB\\In\\");
    EXPECT_EQ(ini::getString(ini, kAutoSection, "KeySignWith", "unset"), "");
    EXPECT_EQ(ini::getString(ini, kAutoSection, "KlikoKeepFN", "unset"), "unset");
    EXPECT_TRUE(sfs::is_directory(base / "KVTArh"));
    // The trace of a default command file sits under the first folder of its path.
    EXPECT_EQ(p.traceFile(false), "ZN_AUTO\\tq_exd_trace_report_cb.txt");
    const sfs::path script = base / "tq_exd_rep_run_after.cmd";
    ASSERT_TRUE(sfs::exists(script));
    EXPECT_EQ(sfs::status(script).permissions() & sfs::perms::all, sfs::perms::owner_all);
    ASSERT_EQ(std::system(("cd '" + dir.str() + "' && '" + script.string() +
                           "' Банк 0409000 01.12.2026 16973 20261201101010 KUB")
                              .c_str()),
              0);
    const std::string trace = test::readFile(dir / "ZN_AUTO" / "tq_exd_trace_report_cb.txt");
    EXPECT_NE(trace.find("Контрольная сумма  16973\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Код формы          KUB\n" + std::string(60, '-')), std::string::npos)
        << trace;
    // Without the bank's key identifiers a pass does nothing.
    test::writeFile(base / "In" / "r.txt", cp1251ToCp866(kReport));
    EXPECT_FALSE(p.pass());
    EXPECT_NE(events(p).find("Не заданы ключи Verba-OW"), std::string::npos) << events(p);
    EXPECT_TRUE(sfs::exists(base / "In" / "r.txt"));
}

// Keys the section does not name are the bank's own from the exchange settings ("Верба ЦБ"),
// written into the section; a key the section names stays its own.
TEST_F(Auto, KeysTheSectionLacksAreTheExchangeSettingsOwn) {
    // As the settings window leaves them: in the settings file and in the loaded settings.
    for (auto [key, field, value] :
         {std::tuple{"szVerbaSign", &exd->SZVERBASIGN, "0001CB"},
          std::tuple{"szVerbaCode", &exd->SZVERBACODE, "0001CBE"},
          std::tuple{"szVerbaCodeFor", &exd->SZVERBACODEFOR, "0002CBR"}}) {
        exd->mPutIniValue(key, value);
        *field = value;
    }
    ASSERT_TRUE(ini::putString(ini, kAutoSection, "KeyEncryptFor", "0009OWN"));
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.settings.SZREP_KEYSIGNWITH.str(), "0001CB");
    EXPECT_EQ(p.settings.SZREP_KEYENCRYPTWITH.str(), "0001CBE");
    EXPECT_EQ(p.settings.SZREP_KEYENCRYPTFOR.str(), "0009OWN");
    EXPECT_EQ(ini::getString(ini, kAutoSection, "KeySignWith"), "0001CB");
    EXPECT_EQ(ini::getString(ini, kAutoSection, "KeyEncryptFor"), "0009OWN");
    test::writeFile(base / "In" / "r.txt", cp1251ToCp866(kReport));
    p.pass();
    EXPECT_EQ(events(p).find("Не заданы ключи Verba-OW"), std::string::npos) << events(p);
}

// A signing key that does not load stops the pass with one box that names the key, its folder
// and the settings that give them; the report stays where it was.
TEST_F(Auto, ASigningKeyThatDoesNotLoadIsNamedWithWhereItIsSet) {
    setKeys();
    crypto->keyOk = false;
    ui.on("Авто", "Ключ подписи", BtnOk);
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    test::writeFile(base / "In" / "r.txt", cp1251ToCp866(kReport));
    p.pass();
    EXPECT_TRUE(sfs::exists(base / "In" / "r.txt"));
    ASSERT_FALSE(ui.boxes().empty());
    const test::Box box = ui.boxes().front();
    EXPECT_EQ(box.caption, "Авто");
    EXPECT_EQ(box.text.rfind("Ключ подписи \"0001CB\" не загружен из папки \"" +
                                 p.settings.SZREP_PATHVERBA.str() + "\"",
                             0),
              0u)
        << box.text;
    for (const std::string part : {"PathVerba", "KeySignWith", "zn_exd_auto.ini", "Верба ЦБ"})
        EXPECT_NE(box.text.find(part), std::string::npos) << part << " in " << box.text;
}

// Encryption keys that do not load leave the report in place, and the box says in Russian which
// keys, from where and where they are set.
TEST_F(Auto, EncryptionKeysThatDoNotLoadAreNamedWithWhereTheyAreSet) {
    setKeys();
    crypto->cryptOk = false;
    ui.on("Авто", "Ключи шифрования", BtnOk);
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    test::writeFile(base / "In" / "r.txt", cp1251ToCp866(kReport));
    p.pass();
    EXPECT_TRUE(sfs::exists(base / "In" / "r.txt"));
    EXPECT_TRUE(sfs::is_empty(base / "Out"));
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    const test::Box box = ui.boxes().front();
    EXPECT_EQ(box.text.rfind("Ключи шифрования \"0001CBE\" для \"0002CBR\" не загружены из папки \"" +
                                 p.settings.SZREP_PATHVERBA.str() + "\"",
                             0),
              0u)
        << box.text;
    for (const std::string part :
         {"PathVerba", "KeyEncryptWith", "KeyEncryptFor", "||Подробности: ~self.mSetCrypt_Path()"})
        EXPECT_NE(box.text.find(part), std::string::npos) << part << " in " << box.text;
}

TEST_F(Auto, AReportIsSentArchivedAndToldToTheCommandAsSixArguments) {
    setKeys();
    recorder("RunAfter", "after.txt");
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    test::writeFile(base / "In" / "r1.txt", cp1251ToCp866(kReport));
    test::writeFile(base / "In" / "r2.txt", cp1251ToCp866(kReport));
    p.pass();
    const std::string out = test::readFile(base / "Out" / "Crypt.KUB");
    EXPECT_EQ(out,
              "ENC[0001CBE>0002CBR]" + cp1251ToCp866(kReport) + test::markedSignature("0001CB"));
    const sfs::path arh = base / "Arh" / "f0409000" / "20261201" / "20261201101010";
    EXPECT_TRUE(sfs::exists(arh / "r1.txt"));
    EXPECT_NE(test::readFile(arh / "EXD_Log.txt")
                  .find("Банк: 1234/0000, ОКУД 0409000, Дата отчета: "
                        "01.12.2026, К/сумма: 16973"),
              std::string::npos);
    EXPECT_EQ(test::readFile(dir / "after.txt"),
              "[1234/0000]\n[0409000]\n[01.12.2026]\n[16973]\n[20261201101010]\n[KUB]\n");
    // The second report of the same code waits while the first is in the output folder.
    EXPECT_TRUE(sfs::exists(base / "In" / "r2.txt"));
    EXPECT_NE(events(p).find("еще не забран транспортом"), std::string::npos) << events(p);
    sfs::remove(base / "Out" / "Crypt.KUB");
    p.pass();
    EXPECT_FALSE(sfs::exists(base / "In" / "r2.txt"));
    EXPECT_TRUE(sfs::exists(base / "Out" / "Crypt.KUB"));
}

TEST_F(Auto, OnlyReceiptsWhoseSignatureHoldsAreFiledAndTheirValuesStayArguments) {
    setKeys();
    recorder("RunKVTAfter", "kvt.txt");
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    auto receipt = [](const char* result, const char* key) {
        return cp1251ToCp866(std::string("OKUD: 0409000\r\nRNKO: 1234\r\nDTMO: 20261201\r\n"
                                         "DTMF: 20261201101010\r\nTIED: 1\r\nRESULTAT: ") +
                             result + "\r\n") +
               test::markedSignature(key);
    };
    test::writeFile(base / "KVTIn" / "good.kvt", receipt("\"; touch PWNED", "0009CBR"));
    test::writeFile(base / "KVTIn" / "forged.kvt", receipt("Принят", "BAD"));
    p.pass();
    const std::string e = events(p);
    // The forged one stays where it came.
    EXPECT_TRUE(sfs::exists(base / "KVTIn" / "forged.kvt")) << e;
    EXPECT_NE(e.find("подпись не подтверждена (Статус: 1 - подпись не принята"), std::string::npos)
        << e;
    ASSERT_TRUE(sfs::exists(base / "KVTArh" / "good.kvt")) << e;
    const sfs::path filed = base / "Arh" / "f0409000" / "20261201" / "20261201101010" / "good.kvt";
    EXPECT_EQ(test::readFile(filed),
              cp1251ToCp866("OKUD: 0409000\r\nRNKO: 1234\r\nDTMO: 20261201\r\n"
                            "DTMF: 20261201101010\r\nTIED: 1\r\nRESULTAT: \"; touch PWNED\r\n") +
                  "\r\n\r\nРезультат проверки подписи Статус: 0 - подпись верна. Подписан: "
                  "0009CBR.\r\n");
    const std::string args = test::readFile(dir / "kvt.txt");
    EXPECT_NE(args.find("[\"; touch PWNED]\n[good.kvt]\n"), std::string::npos) << args;
    EXPECT_FALSE(sfs::exists(dir / "PWNED"));
    EXPECT_FALSE(sfs::exists(base / "Arh" / "PWNED"));
}

// A link in the receipt folder to a validly signed receipt kept elsewhere, and a pipe, are
// passed over: not read, filed or moved, and the pass does not wait on the pipe.
TEST_F(Auto, ReceiptsThatAreNoPlainFilesAreNeitherReadNorFiled) {
    setKeys();
    recorder("RunKVTAfter", "kvt.txt");
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    const std::string text =
        cp1251ToCp866("OKUD: 0409000\r\nRNKO: 1234\r\nDTMO: 20261201\r\n"
                      "DTMF: 20261201101010\r\nTIED: 1\r\nRESULTAT: Принят\r\n") +
        test::markedSignature("0009CBR");
    test::writeFile(dir / "elsewhere" / "kept.kvt", text);
    sfs::create_directories(base / "KVTIn");
    sfs::create_symlink(dir / "elsewhere" / "kept.kvt", base / "KVTIn" / "link.kvt");
    ASSERT_EQ(::mkfifo((base / "KVTIn" / "pipe.kvt").c_str(), 0600), 0);
    p.pass();
    const std::string e = events(p);
    EXPECT_NE(e.find("link.kvt не обычный файл - пропущен"), std::string::npos) << e;
    EXPECT_NE(e.find("pipe.kvt не обычный файл - пропущен"), std::string::npos) << e;
    EXPECT_TRUE(sfs::is_symlink(base / "KVTIn" / "link.kvt"));
    EXPECT_TRUE(sfs::is_fifo(base / "KVTIn" / "pipe.kvt"));
    EXPECT_EQ(test::readFile(dir / "elsewhere" / "kept.kvt"), text);
    EXPECT_FALSE(sfs::exists(base / "KVTArh" / "link.kvt"));
    EXPECT_FALSE(sfs::exists(base / "Arh" / "f0409000"));
    EXPECT_FALSE(sfs::exists(dir / "kvt.txt"));
}

TEST_F(Auto, PassesFollowTheClockAndAChangedIntervalCountsFromTheNextPass) {
    setKeys();
    FixedClock c(1'800'000'000);
    setClock(&c);
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    EXPECT_FALSE(p.tick()); // nothing before the first pass
    p.pass();
    p.interval = 60;
    c.set(1'800'000'009);
    EXPECT_FALSE(p.tick());
    c.set(1'800'000'010); // the old interval still holds for this wait
    EXPECT_TRUE(p.tick());
    c.set(1'800'000'069);
    EXPECT_FALSE(p.tick());
    c.set(1'800'000'070);
    EXPECT_TRUE(p.tick());
    setClock(nullptr);
    EXPECT_EQ(std::count_if(p.events.begin(), p.events.end(),
                            [](const tqAutoEvent& e) { return e.SZSTR.view() == "Прогон"; }),
              3);
}

} // namespace
} // namespace tq::modules::cbr_reports

namespace tq::modules::cbr_reports {
namespace {

// With the journal: a report goes only for an active form of its code with K in front, and is
// recorded as sent once.
TEST_F(Auto, WithTheJournalAReportNeedsItsActiveFormAndIsRecordedOnce) {
    setKeys();
    ASSERT_TRUE(ini::putString(ini, kAutoSection, "AutoUseDB", "1"));
    ASSERT_TRUE(ini::putString(ini, kAutoSection, "KlikoKeepFN", "1"));
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList f;
    f.szName = "Клико";
    f.szCode = "KUB";
    f.lStatus = 1;
    std::string err;
    const int32_t form = exd->journal().mAdd_EXDList(f, err);
    ASSERT_GT(form, 0);
    cAutoProcess p(*exd, ini);
    ASSERT_TRUE(p.open());
    std::string fub = kReport;
    fub.replace(fub.find("KUB"), 3, "FUB");
    std::string xyz = kReport;
    xyz.replace(xyz.find("KUB"), 3, "XYZ");
    test::writeFile(base / "In" / "fub.txt", cp1251ToCp866(fub));
    test::writeFile(base / "In" / "xyz.txt", cp1251ToCp866(xyz));
    p.pass();
    std::string e = events(p);
    EXPECT_NE(e.find("LoadINI: Обработка KVT отключена (UseAutoDB=1)"), std::string::npos) << e;
    EXPECT_NE(e.find("lAutoUseDB: отчет с кодом формы KYZ не найден в списке активных форм "
                     "(записей: 1)"),
              std::string::npos)
        << e;
    EXPECT_TRUE(sfs::exists(base / "In" / "xyz.txt"));
    EXPECT_TRUE(sfs::exists(base / "Out" / "fub.txt")); // the report's own name kept
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(form, sent);
    ASSERT_EQ(sent.records(), 1u);
    EXPECT_EQ(sent[1].OKUD.str(), "0409000");
    EXPECT_EQ(sent[1].lCtrlSum, 16973);
    // The same report again: archived again (the old copy replaced), recorded once.
    test::writeFile(base / "In" / "fub.txt", cp1251ToCp866(fub));
    p.pass();
    e = events(p);
    EXPECT_NE(e.find("mAdd_EXDSent - Запись уже есть(ID_Sent = "), std::string::npos) << e;
    EXPECT_NE(e.find("Файл уже существует в архиве - Удалеям его "), std::string::npos) << e;
    sent.free();
    exd->journal().mFill_qSent_OfForm(form, sent);
    EXPECT_EQ(sent.records(), 1u);

    // A journal that refuses the record of a new report: the report is not placed for the
    // transport and waits in its folder for the next pass.
    std::string other = fub;
    other.replace(other.find("0409000"), 7, "0409001");
    sfs::remove(base / "Out" / "fub.txt");
    test::writeFile(base / "In" / "fub.txt", cp1251ToCp866(other));
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        p.pass();
    }
    EXPECT_FALSE(sfs::exists(base / "Out" / "fub.txt")) << events(p);
    EXPECT_TRUE(sfs::exists(base / "In" / "fub.txt"));
    p.pass();
    EXPECT_TRUE(sfs::exists(base / "Out" / "fub.txt")) << events(p);
    sent.free();
    exd->journal().mFill_qSent_OfForm(form, sent);
    EXPECT_EQ(sent.records(), 2u);
}

} // namespace
} // namespace tq::modules::cbr_reports
