// The crypto workplace without its window: profile, names, the actions on real keys with
// openssl and python's zipfile as the other side, decryption and the acknowledgement file.
#include "workplace_fixture.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ini.h"

#include <optional>

namespace tq {
namespace {

using test::WorkplaceFixture;

// The first two tests call static naming and XML functions of CryptoWorkplace directly; the others
// drive a workplace on the fixture's keys and folders. Those build it over the shared library
// object c, call open(), which reads the profile and the certificates, put a file in a folder and
// call readList(), because runAction() and decrypt() take a row of that list and not a path. Rows
// and certificate positions count from 1, and 0 means nothing chosen. Results are then judged by
// three things together: the return value, 0 or -1, the boxes recorded by ui, and the exact
// contents of the folders.
TEST(WorkplaceNames, OutputNamesAreCutInTheFileName) {
    struct Case {
        const char* full;
        bool unsign;
        const char* out;
    } cases[] = {
        {"in\\a.sig.enc", true, "out\\a"},
        {"in\\a.sig.enc", false, "out\\a.sig"},
        {"in\\b.zip", true, "out\\b.zip"},
        {"in.enc\\b.zip", false, "out\\b.zip"}, // the folder is never cut
        {"x.sig.enc\\c.sig.enc", true, "out\\c"},
        {"in\\r.xml.enc", true, "out\\r.xml.enc"},
    };
    // With unsign set only the whole ending ".sig.enc" is cut, so "r.xml.enc" keeps its name;
    // without it just ".enc" goes and "a.sig.enc" becomes "a.sig". A name with neither ending
    // passes unchanged into the output folder.
    for (const Case& k : cases)
        EXPECT_EQ(CryptoWorkplace::decryptedName("out", k.full, k.unsign), k.out) << k.full;
    // The suffix spells the steps in the order they are applied: action 3 signs and then encrypts,
    // action 5 does the reverse.
    EXPECT_STREQ(CryptoWorkplace::actionSuffix(3), ".sig.enc");
    EXPECT_STREQ(CryptoWorkplace::actionSuffix(4), ".enc") << "nothing signed, no .sig";
    EXPECT_STREQ(CryptoWorkplace::actionSuffix(5), ".enc.sig");
    EXPECT_STREQ(CryptoWorkplace::actionSuffix(7), ".zip.enc");
}

TEST(WorkplaceNames, AcknowledgementIsWellFormedForAnyReceivedName) {
    const std::string n = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345";
    int32_t date = dateFromYmd(2024, 3, 7);
    std::string m = CryptoWorkplace::ackName("1027700000001", n, date, clockFromHms(9, 5, 3));
    // The date is ddmmyy and the time hhmmss. Of the 31 characters of n, the 25th to 28th give
    // "YZ12" and the first 14 give the tail "ABCDEFGHIJKLMN".
    EXPECT_EQ(m, "K1027700000001_070324_090503_K_YZ12_1000_ABCDEFGHIJKLMN");
    std::string x = CryptoWorkplace::ackXml("1027700000001", n, m, date);
    // The recipient is the same cut to 14 characters, while CorrelationMessageID below must carry
    // the received name whole.
    EXPECT_NE(x.find("  <To>ABCDEFGHIJKLMN</To>\r\n"), std::string::npos);
    EXPECT_NE(x.find("<CorrelationMessageID>" + n + "</CorrelationMessageID>"), std::string::npos);
    EXPECT_NE(x.find("<CreateTime>07.03.2024</CreateTime>"), std::string::npos);
    // The XML is UTF-8, so the expected text is converted before the search; the unconverted bytes
    // would not be found.
    EXPECT_NE(x.find(cp1251ToUtf8("Информация по проверяемым лицам отсутствует")),
              std::string::npos);
    // A received name with markup in it stays text.
    test::TempDir dir;
    // The cut to 14 characters has to come before the escaping. Escaped first, this name would be
    // cut to "A&amp;B&lt;C&g", half an entity, and xmllint would refuse the file.
    std::string hostile = "A&B<C>D</To><x>";
    test::writeFile(dir / "ack.xml", CryptoWorkplace::ackXml("1", hostile, "K1_" + hostile, date));
    // The checks above have already run by now; without xmllint the test still reports itself as
    // skipped.
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint not installed";
    // string() gives the element's text with the entities resolved, so equality with the raw name
    // proves that nothing was lost or read as markup. xmllint adds the final newline.
    test::RunResult r = test::run(
        {"xmllint", "--xpath", "string(/File/CorrelationMessageID)", (dir / "ack.xml").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, hostile + "\n");
}

// Mode 1 keeps its settings in the section "CBR_Nadzor", where mode 0 uses "Crypt32".
TEST_F(WorkplaceFixture, ProfileDefaultsAndFoldersOfTheSupervisionMode) {
    ui.allowAll();
    CryptoWorkplace w(c, base, 1);
    w.open();
    EXPECT_EQ(w.lAction, 8);
    EXPECT_EQ(w.section, "CBR_Nadzor");
    for (const char* f :
         {"ToDecrypt", "Decrypted", "ToCrypt", "Crypted", "ToDecrypt/Arh", "ToCrypt/Arh"})
        EXPECT_TRUE(std::filesystem::is_directory(dir / "work" / f)) << f;
    EXPECT_EQ(w.qSign.records(), 1u);
    EXPECT_EQ(w.signPos, 0u) << "nothing chosen without a saved serial";
    // The profile is read by open(), so the changed values need a second workplace. The stored 12
    // lies outside the actions 1 to 8 and comes back as 5, not as the 8 that stands when the key
    // is absent. The saved serial is looked up in the certificate list and selects row 1.
    ASSERT_TRUE(ini::putString(c.INIFILE.view(), "CBR_Nadzor", "lAction", "12"));
    ASSERT_TRUE(ini::putString(c.INIFILE.view(), "CBR_Nadzor", "SN_Sign",
                               w.qSign[1].SZSERIALNUMBER.view()));
    CryptoWorkplace again(c, base, 1);
    again.open();
    EXPECT_EQ(again.lAction, 5);
    EXPECT_EQ(again.signPos, 1u);
}

// A profile folder named like a text file is warned about, and made all the same.
TEST_F(WorkplaceFixture, AFolderNamedLikeATextFileIsWarnedAbout) {
    const std::string odd = fs::fromPosix((dir / "in.txt.d").string()) + "\\";
    // Written before open(), which both reads the path and makes the folder.
    ASSERT_TRUE(ini::putString(c.INIFILE.view(), "Crypt32", "szPathToDecrypt", odd));
    ui.on("Отладка!", "Создание папки из имени файла " + odd, BtnOk, 1);
    CryptoWorkplace w(c, base, 0);
    w.open();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "in.txt.d"));
    // A single box also shows that the other folders, left at their defaults, raise no warning.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// Each action's outputs, and the outgoing folder holds nothing else.
TEST_F(WorkplaceFixture, ActionsLeaveOnlyTheirOutputsAndRoundTrip) {
    ui.on("Файл обработан", "Выходной файл: ", BtnOk).on("Подпись + шифрование", "||Подробности: Буффер", BtnOk);
    std::filesystem::create_directories(dir / "tmp");
    // Private folders of the runs are made under TMPDIR. Pointing it at an empty folder of the
    // test lets the last check see any that is left over.
    const test::EnvVar tmp("TMPDIR", (dir / "tmp").c_str());
    CryptoWorkplace w(c, base, 0);
    w.open();
    test::writeFile(dir / "work/ToCrypt/report.xml", "<r>отчет</r>\n");
    w.readList(CryptoWorkplace::ToCrypt);
    w.signPos = w.cryptPos = 1;
    const std::string crypted = w.folders[CryptoWorkplace::Crypted];
    // names() is compared in listing order, so the two outputs of action 6 stand with ".enc"
    // before ".sig". Action 6 makes both from the source file, where 3 and 5 chain the steps into
    // one output.
    struct Case {
        int action;
        std::vector<std::string> files;
    } cases[] = {
        {1, {"report.xml.sig"}},     {2, {"report.xml.sig"}},
        {3, {"report.xml.sig.enc"}}, {4, {"report.xml.enc"}},
        {5, {"report.xml.enc.sig"}}, {6, {"report.xml.enc", "report.xml.sig"}},
        {7, {"report.xml.zip.enc"}}, {8, {"report.xml.zip"}},
    };
    // Crypted is emptied before each action. Otherwise the file of action 1 could pass for the
    // output of action 2, which has the same name, and later comparisons would meet extra files.
    for (const Case& k : cases) {
        for (auto& f : names(crypted))
            ASSERT_TRUE(fs::removeFile(crypted + f));
        w.lAction = k.action;
        EXPECT_EQ(w.runAction(1), 0) << k.action << ui.transcript();
        EXPECT_EQ(names(crypted), k.files) << k.action;
        const std::string out = posix(crypted) + "/" + k.files[0];
        if (k.action == 1 && test::haveProgram("openssl")) {
            // Our attached signature, verified by openssl with its GOST engine.
            test::RunResult r =
                test::run({"openssl", "cms", "-verify", "-engine", "gost", "-inform", "DER", "-in",
                           out, "-CAfile", (dir / "keys/bank/cert.pem").string()});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            // openssl prints the signed content, so this also proves that the signature carries
            // the file within it.
            EXPECT_EQ(r.out, "<r>отчет</r>\n");
        }
        if (k.action == 7) {
            // The zip inside holds the file and its detached signature.
            std::string z;
            // mDecryptFile() answers 1 for success, unlike runAction() with its 0.
            ASSERT_EQ(c.mDecryptFile(crypted + k.files[0], z, 0), 1);
            test::writeFile(dir / "inner.zip", z);
            // The names are sorted in the script, so the order of entries in the archive does not
            // matter.
            test::RunResult r = test::run(
                {"/usr/bin/python3", "-c",
                 "import sys,zipfile;print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))",
                 (dir / "inner.zip").string()});
            EXPECT_EQ(r.out, "['report.xml', 'report.xml.sig']\n") << r.err;
        }
    }
    // The private folders of the runs are gone.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

// A step the library, the zipper or the system refuses ends the run with a box under a Russian
// caption that says what was not done and to which file, never a bare result number: signing
// without the bank's private key (one Russian box, the library's words as its detail), a file
// gone or unreadable before it is signed, encryption to a recipient whose key cannot take a
// GOST envelope, no private folder for the archive, and a zipper that answers success without
// making the archive.
TEST_F(WorkplaceFixture, ARefusedStepSaysWhatWasNotDone) {
    // Says what is spoiled for the case. Recipient is swapped before open() reads the
    // certificates; the others take effect after the lists are filled, so that the run starts with
    // valid rows and fails at the step itself.
    enum Gone { Key, File, FileIsFolder, Recipient, TempFolder, Zipper };
    struct Case {
        const char* what;
        int action;
        Gone gone;
        const char* caption;
        const char* text;
        const char* detail; // the one box's detail line, when the step shows only one
    } cases[] = {
        {"no private key", 1, Key, "Ошибка СКЗИ", "Подписание файла не выполнено.|Файл: ",
         "||Подробности: Error CryptSignMessage|"},
        {"no private key, sign and encrypt", 3, Key, "Ошибка СКЗИ",
         "Подписание файла не выполнено.|Файл: ", "||Подробности: Error CryptSignMessage|"},
        {"file gone, sign and encrypt", 3, File, "Ошибка чтения файла", "Файл ",
         "||Подробности: loc:p1 = 0"},
        {"file gone, sign", 1, File, "Ошибка чтения файла", "Файл не найден ",
         "|Файл не подписан.|Проверьте имя файла и путь к нему."},
        {"file unreadable, sign", 2, FileIsFolder, "Ошибка чтения файла",
         "Ошибка загрузки файла ", "|Файл не подписан.||Подробности: "},
        {"recipient without a GOST key", 3, Recipient, "Ошибка СКЗИ",
         "Ошибка шифрации|Подписанный файл не зашифрован и не записан.|Файл: ", nullptr},
        {"no private folder", 7, TempFolder, "Ошибка создания папки",
         "Ошибка создания временной папки ", "|Файл не подписан и не зашифрован: "},
        {"no archive made", 7, Zipper, "Ошибка создания архива",
         "Архив не создан: файл не найден|", nullptr},
    };
    // TMPDIR will point at this plain file, under which no folder can be created.
    test::writeFile(dir / "not-a-folder", "x");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.gone == Recipient && !test::haveProgram("openssl"))
            continue; // the RSA certificate is made by openssl
        // The boxes are counted for each case, so those of the case before must go.
        ui.clear();
        // The unreadable-file case leaves a folder under this name, which writeFile() could not
        // overwrite; remove_all() takes a file, a folder or nothing. The key and the recipient's
        // certificate are likewise put back for each case.
        std::filesystem::remove_all(dir / "work/ToCrypt/x.txt");
        test::writeFile(dir / "crypto/MY/bank.key", test::readFile(dir / "keys/bank/key.pem"));
        if (k.gone == Recipient) {
            // The recipient's certificate carries an RSA key.
            ASSERT_EQ(test::run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                 "-subj", "/CN=rsa", "-days", "1", "-keyout",
                                 (dir / "rsa.key").string(), "-out",
                                 (dir / "crypto/AddressBook/bank.pem").string()})
                          .exitCode,
                      0);
        } else {
            test::writeFile(dir / "crypto/AddressBook/bank.pem", cert);
        }
        CryptoWorkplace w(c, base, 0);
        w.open();
        test::writeFile(dir / "work/ToCrypt/x.txt", "x");
        w.readList(CryptoWorkplace::ToCrypt);
        w.signPos = w.cryptPos = 1;
        // What goes, goes once the certificates and files are listed.
        std::optional<test::EnvVar> tmp;
        if (k.gone == Key) {
            ASSERT_TRUE(std::filesystem::remove(dir / "crypto/MY/bank.key"));
        } else if (k.gone == File || k.gone == FileIsFolder) {
            ASSERT_TRUE(std::filesystem::remove(dir / "work/ToCrypt/x.txt"));
        }
        // The file itself was removed just above, which frees its name for the folder.
        if (k.gone == FileIsFolder)
            std::filesystem::create_directory(dir / "work/ToCrypt/x.txt");
        else if (k.gone == TempFolder)
            tmp.emplace("TMPDIR", (dir / "not-a-folder").c_str());
        else if (k.gone == Zipper)
            c.PFBSZIP_ENZIP2FILES = [](void*, const char*, const char*, const char*, int) {
                // 0 is the zipper's success, yet no archive is written. The replacement stays in
                // c, which the cases share, so this case is the last in the table.
                return 0;
            };
        w.lAction = k.action;
        ui.allowAll();
        EXPECT_EQ(w.runAction(1), -1);
        // The library's own words may come first; the run's answer is the last box.
        const std::vector<test::Box> boxes = ui.boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().caption, k.caption) << ui.transcript();
        // rfind() from position 0 matches only at the start; what follows in the box depends on
        // the case's paths and on the library's words.
        EXPECT_EQ(boxes.back().text.rfind(k.text, 0), 0u) << ui.transcript();
        for (const test::Box& b : boxes)
            EXPECT_NE(b.text, "0") << ui.transcript();
        if (k.detail) {
            EXPECT_EQ(boxes.size(), 1u) << ui.transcript();
            EXPECT_NE(boxes.back().text.find(k.detail), std::string::npos) << ui.transcript();
        }
        // Nothing partial may remain, not even in the recipient case, where the signing succeeds
        // before the encryption is refused.
        EXPECT_TRUE(names(w.folders[CryptoWorkplace::Crypted]).empty()) << ui.transcript();
    }
    std::filesystem::remove_all(dir / "work/ToCrypt/x.txt");
    test::writeFile(dir / "crypto/AddressBook/bank.pem", cert);
}

TEST_F(WorkplaceFixture, ZipWithoutItsObjectEndsTheRunAndLeavesNothingBehind) {
    ui.on("", "Указатели на ZIP класс не установлены|0|0", BtnOk);
    // SetUp() has filled both pointers; clearing them makes action 7 stop at the zipper with -1.
    c.PPCBSZIP = nullptr;
    c.PFBSZIP_ENZIP2FILES = nullptr;
    CryptoWorkplace w(c, base, 0);
    w.open();
    test::writeFile(dir / "work/ToCrypt/x.txt", "x");
    w.readList(CryptoWorkplace::ToCrypt);
    w.signPos = w.cryptPos = 1;
    w.lAction = 7;
    EXPECT_EQ(w.runAction(1), -1);
    EXPECT_TRUE(names(w.folders[CryptoWorkplace::Crypted]).empty());
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(WorkplaceFixture, DecryptArchiveAndAcknowledge) {
    ui.on("Файл обработан", "Выходной файл: ", BtnOk).on("Подпись + шифрование", "||Подробности: Буффер", BtnOk);
    // The number has to be in the profile before open(); it later begins the acknowledgement's
    // name.
    ASSERT_TRUE(ini::putString(c.INIFILE.view(), "Crypt32", "OGRN", "1027700000001"));
    CryptoWorkplace w(c, base, 0);
    w.open();
    test::writeFile(dir / "work/ToCrypt/a", "payload");
    w.readList(CryptoWorkplace::ToCrypt);
    w.signPos = w.cryptPos = 1;
    w.lAction = 3;
    ASSERT_EQ(w.runAction(1), 0) << ui.transcript();
    // The output of the first half becomes the received file of the second, and the list must be
    // read again before row 1 means this file.
    std::filesystem::copy_file(dir / "work/Crypted/a.sig.enc", dir / "work/ToDecrypt/a.sig.enc");
    w.readList(CryptoWorkplace::ToDecrypt);
    ui.on("Выходной файл", "", BtnOk);
    EXPECT_EQ(w.decrypt(1), 0) << ui.transcript();
    EXPECT_EQ(test::readFile(dir / "work/Decrypted/a"), "payload");
    // The same row is decrypted twice: first to "a" with the signature taken off, now to "a.sig".
    // The two names differ, hence two records, and decrypt() refreshes the list of results itself.
    w.fUnsign = false;
    EXPECT_EQ(w.decrypt(1), 0);
    EXPECT_EQ(w.lists[CryptoWorkplace::Decrypted].records(), 2u);
    ui.on("", "запись не выбрана", BtnOk, 1);
    EXPECT_EQ(w.decrypt(0), -1);

    ui.on("", "Сохранен в ", BtnOk);
    // This takes its row from ToDecrypt but writes into ToCrypt. It has to precede toArchive(),
    // which moves the file away and empties that list.
    EXPECT_EQ(w.ackNoData(CryptoWorkplace::ToDecrypt, 1), 0);
    std::vector<std::string> out = names(w.folders[CryptoWorkplace::ToCrypt]);
    ASSERT_EQ(out.size(), 3u); // a, Arh, the acknowledgement
    EXPECT_EQ(out[2].rfind("K1027700000001_", 0), 0u) << out[2];
    EXPECT_NE(ui.clipboard().find(out[2]), std::string::npos);

    EXPECT_EQ(w.toArchive(CryptoWorkplace::ToDecrypt, 1), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "work/ToDecrypt/Arh/a.sig.enc"));
    EXPECT_EQ(w.lists[CryptoWorkplace::ToDecrypt].records(), 0u);
}

} // namespace
} // namespace tq
