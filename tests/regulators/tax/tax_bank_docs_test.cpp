// The bank's 440-P documents as xmllint reads them, their names, and the readers of the
// confirmation, the request, the receipt and the office's notice.
#include "common/xml.h"
#include "platform/clock.h"
#include "regulators/tax/tax_bank_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

class BankDocs : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedUi ui;
    // Members are initialised in the order of their declaration, so dir has to stay above bank,
    // whose path is built from it. The settings file itself does not exist yet at this point;
    // SetUp writes it afterwards.
    P440Bank bank{(dir / "TQ_440P.ini").string(), "0012"};
    const std::string rpo = "RPO11234567_770120190131_000001";

    void SetUp() override {
        test::writeFile(dir / "TQ_440P.ini",
                        "[BUV]\r\nTelOtpr=8-495-1234567\r\nDoljOtpr=Главный \"специалист\"\r\n"
                        "FamOtpr=Иванов\r\n");
    }
    // The type text and the document are set separately, and nothing here checks that they agree.
    // One test below uses this to pair a GPB with a foreign type.
    template <class D> gFile group(std::string_view type, D doc) {
        gFile g;
        mInitHeader(bank, g);
        g.SZTIPINF = type;
        g.doc = std::move(doc);
        return g;
    }
    // xmllint's reading (its parser takes a non-ASCII name after a leading "/" for an error:
    // the expressions start with "//" or "/*") of an XPath expression over a file (UTF-8 in and
    // out).
    std::string xpath(const std::string& file, const char8_t* expr) {
        auto r = test::run({"xmllint", "--xpath", test::utf8(expr), file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // xmllint ends its output with a line feed, which would spoil the comparisons. The
        // emptiness test has to come first, since back() on an empty string is undefined.
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    static tq440PRezultat rez(std::string code, std::string expl = {}, std::string rekv = {},
                              std::string value = {}) {
        // The values are matched to the fields by position, and the second field is left empty. A
        // field added or moved in tq440PRezultat would shift them.
        return {code, {}, expl, rekv, value};
    }
    static tqXML parse(const std::string& text) {
        cXML x;
        tqXML q;
        x.mBuff2XML(q, "Задание", text, "t.xml");
        return q;
    }
    // The whole text read back as the intake reads a message file.
    static gFile readBack(const std::string& text, std::vector<std::string>* errors = nullptr) {
        // Tag errors do not make the read fail: the result must be 0 even when errors are
        // collected. A caller who passes no vector simply does not see them.
        gFile g;
        std::vector<std::string> e;
        EXPECT_EQ(mBuff2gFile(text, g, e), 0);
        if (errors)
            *errors = e;
        return g;
    }
};

TEST_F(BankDocs, HeaderTakesTheSenderFromTheSettingsAndANewIdentifier) {
    gFile a = group("ПОДБНПРИНТ", GPB{}), b = group("ПОДБНПРИНТ", GPB{});
    // A fatal check, because the loop below indexes up to position 23. The dashes at 8, 13, 18 and
    // 23 give the usual 8-4-4-4-12 grouping.
    ASSERT_EQ(a.SZIDES.size(), 36u);
    EXPECT_NE(a.SZIDES, b.SZIDES);
    for (std::size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a.SZIDES[i], '-');
    EXPECT_EQ(a.SZVERSPROG, "TQ_EXD 3.6");
    EXPECT_EQ(a.SZVERSFORM, "3.00");
    EXPECT_EQ(a.SZFAMOTPR, "Иванов");
    EXPECT_EQ(a.SZDOLJOTPR, "Главный \"специалист\"");
}

// A confirmation with results is valid XML whose values xmllint reads back as written: the
// quotes and ampersands escaped, an explanation of blanks left out, a code alone allowed; the
// message reader takes it back whole.
TEST_F(BankDocs, ConfirmationReadsBackThroughXmllintAndOurReader) {
    GPB pb;
    pb.LPB = 1;
    pb.SZIMAFAILA = rpo;
    pb.SZDATAVREMYAPROVERKI = "2019-03-01T10:15:00";
    const std::string longValue(1500, '7');
    // The first result holds characters that XML must escape and a value of 1500 characters. The
    // second has an explanation of three blanks, which must disappear from the output.
    pb.PQREZULTAT = {rez("07", "Сумма <0> & \"счет\"", "Счет", longValue), rez("01", "   ")};
    std::string name = "kept?";
    ASSERT_EQ(mCreateXML(bank, group("ПОДБНПРИНТ", pb), name, dir.str()), 0);
    const std::string file = (dir / ("PB1_" + rpo + ".xml")).string();
    // The name passed in is replaced by the full path of the written file, built from the kind
    // (LPB 1 gives "PB1_") and the name being confirmed.
    EXPECT_EQ(name, file);
    ASSERT_TRUE(sfs::exists(file));
    EXPECT_EQ(test::run({"xmllint", "--noout", file}).exitCode, 0);
    EXPECT_EQ(xpath(file, u8"string(//ПОДБНПРИНТ/Результат[1]/@Пояснение)"),
              test::utf8(u8"Сумма <0> & \"счет\""));
    EXPECT_EQ(xpath(file, u8"string-length(//ПОДБНПРИНТ/Результат[1]/@ЗначРекв)"), "1500");
    // One attribute in the second result, the code, proves that the blank explanation was left out
    // rather than written empty.
    EXPECT_EQ(xpath(file, u8"count(//Результат[2]/@*)"), "1");
    EXPECT_EQ(xpath(file, u8"string(/*/@ДолжнОтпр)"), test::utf8(u8"Главный \"специалист\""));

    const std::string text = test::readFile(file);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Файл "));
    EXPECT_TRUE(text.ends_with("</Файл>\r\n"));
    // The exact layout counts here: a two-space indent, two blanks after the element name, a blank
    // before "/>" and CR LF line ends.
    EXPECT_NE(text.find("\r\n  <Результат  КодРезПроверки=\"01\" />\r\n"), std::string::npos);

    std::vector<std::string> errors;
    gFile g = readBack(text, &errors);
    const GPB* back = g.as<GPB>();
    ASSERT_TRUE(back);
    EXPECT_EQ(g.SZFAMOTPR, "Иванов");
    EXPECT_EQ(back->SZIMAFAILA, rpo);
    ASSERT_EQ(back->PQREZULTAT.size(), 2u);
    EXPECT_EQ(back->PQREZULTAT[0].SZPOYASNENIA, "Сумма <0> & \"счет\"");
    EXPECT_EQ(back->PQREZULTAT[0].SZZNACHREKV, longValue);
    // The summary fields come from the first result, code 07. The text is the standard one for
    // that code, not the explanation sent with it.
    EXPECT_EQ(back->SZCODE, "07");
    EXPECT_EQ(back->SZREZULTAT, "Неверное значение реквизита");
    EXPECT_EQ(back->FOK, 0);
    EXPECT_TRUE(errors.empty());
}

// The return code and the name tell different things. A name that cannot be accepted gives -1,
// while an unknown kind gives 0, and in both cases no file appears.
TEST_F(BankDocs, ConfirmationNamesAndRefusals) {
    struct Case {
        int lpb;
        // PB2 names end with this number padded to four digits: "12" gives _0012 and an empty one
        // gives _0000. PB1 names do not use it.
        const char* numFil;
        std::string confirmed;
        std::string file; // "" nothing written
        int rc;
    } cases[] = {
        {1, "0012", rpo, "PB1_" + rpo + ".xml", 0},
        {2, "12", rpo, "PB2_" + rpo + "_0012.xml", 0},
        {2, "", rpo, "PB2_" + rpo + "_0000.xml", 0},
        {3, "12", rpo, "", 0},
        {1, "12", "..\\" + rpo, "", -1},
        {1, "12", "A~y4~.xml", "", -1},
        {1, "12", "../" + rpo, "", -1},
        {1, "12", "x", "", -1},
    };
    ui.allowAll();
    for (const Case& c : cases) {
        // A new folder for each row keeps the file count below down to what this row wrote.
        test::TempDir out;
        GPB pb;
        pb.LPB = c.lpb;
        pb.SZIMAFAILA = c.confirmed;
        pb.SZDATAVREMYAPROVERKI = "2019-02-01T10:00:00";
        std::string name = "x";
        P440Bank b{bank.iniFile, c.numFil};
        EXPECT_EQ(mCreateXML(b, group("ПОДБНПРИНТ", pb), name, (out / "pb").string()), c.rc)
            << c.confirmed;
        // The name is emptied exactly when nothing was written, also for kind 3 with its result 0.
        // A caller who needs to know whether a file exists must therefore test the name.
        EXPECT_EQ(name.empty(), c.file.empty()) << c.confirmed;
        std::size_t files = 0;
        // The walk starts at the parent of the target folder "pb", so a file that landed beside it
        // would be counted too. Folders add nothing, as is_regular_file is false for them.
        for (auto& e : sfs::recursive_directory_iterator(out.path()))
            files += e.is_regular_file();
        EXPECT_EQ(files, c.file.empty() ? 0u : 1u) << c.confirmed;
        if (!c.file.empty()) {
            EXPECT_TRUE(sfs::exists(out / "pb" / c.file)) << c.file;
            // Written with no result: no "Результат" line at all.
            EXPECT_EQ(test::readFile(out / "pb" / c.file).find("Результат"), std::string::npos);
        }
    }
}

TEST_F(BankDocs, AnUnknownTypeIsRefusedWithNothingWritten) {
    GPB pb;
    pb.LPB = 1;
    pb.SZIMAFAILA = rpo;
    std::string name = "keep";
    // The type text decides what is written, not the document held in the group: this group
    // contains a valid GPB and is refused all the same.
    ui.on("Документ не создан", "Программа не создает КВТНОПРИНТ", BtnOk, 1);
    EXPECT_EQ(mCreateXML(bank, group("КВТНОПРИНТ", pb), name, dir.str()), -1);
    // An unknown type leaves the caller's name untouched, unlike a confirmation of an unknown
    // kind, which empties it further down.
    EXPECT_EQ(name, "keep");
    EXPECT_TRUE(sfs::is_empty(dir.path()) || !sfs::exists(dir / ("PB1_" + rpo + ".xml")));
    // A confirmation of neither kind: told, nothing written, the name emptied, result 0.
    pb.LPB = 3;
    pb.SZDATAVREMYAPROVERKI = "2024-01-31T10:00:00";
    pb.PQREZULTAT.push_back({});
    pb.PQREZULTAT.back().SZKODREZPROVERKI = "01";
    ui.on("Подтверждение не создано",
          "Вид подтверждения 3 не предусмотрен: 1 - PB1, 2 - PB2.||Подробности: pgFile.gPB.lPB "
          "не понят (3)",
          BtnOk, 1);
    EXPECT_EQ(mCreateXML(bank, group("ПОДБНПРИНТ", pb), name, dir.str()), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_FALSE(sfs::exists(dir / ("PB1_" + rpo + ".xml")));
}

// The request is written under its given name; the path is shown; the reader takes back the
// bank block and the representative.
TEST_F(BankDocs, RequestForAReceipt) {
    // Here name is an input, the bare file name to write under dir, while for the other documents
    // the writer makes up the name itself.
    GBZ1 bz;
    bz.SZFILENAME = "BOS10001_ZSO11234567_770120190131_000002_20190201_0001";
    bz.SZDATESENT = "2019-03-01";
    // The fields are filled by position; the reads below confirm the bank's name as the fourth and
    // its KPP as the sixth.
    bz.gSVBANK = {"1234", "0", "044000001", "ООО \"Банк & Ко\"", "7700000001", "770001001"};
    bz.gPREDB.SZDOLJNOST = "Председатель";
    bz.gPREDB.gFIO = {"Петров", "Петр", "Петрович"};
    std::string name = "BZ1_BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml";
    ui.on("Запрос квитанции записан", name, BtnOk, 1);
    ASSERT_EQ(mCreateXML(bank, group("ЗПРБНКВИТН", bz), name, dir.str()), 0);
    const std::string file = (dir / name).string();
    EXPECT_EQ(test::run({"xmllint", "--noout", file}).exitCode, 0);
    EXPECT_EQ(xpath(file, u8"string(//СвБанк/@НаимБанк)"), test::utf8(u8"ООО \"Банк & Ко\""));
    EXPECT_EQ(xpath(file, u8"string(//ПредБанка/ФИО/@Отчество)"), test::utf8(u8"Петрович"));

    std::vector<std::string> errors;
    gFile g = readBack(test::readFile(file), &errors);
    const GBZ1* back = g.as<GBZ1>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SZFILENAME, bz.SZFILENAME);
    EXPECT_EQ(back->gSVBANK.SZNAIMBANK, bz.gSVBANK.SZNAIMBANK);
    EXPECT_EQ(back->gSVBANK.SZKPPBANK, "770001001");
    EXPECT_EQ(back->gPREDB.gFIO.SZOTCHESTVO, "Петрович");
    EXPECT_EQ(back->gPREDB.SZDOLJNOST, "Председатель");
    EXPECT_TRUE(errors.empty());

    std::string bad = "..\\up.xml";
    ui.on("Запрос квитанции не создан", "не принято", BtnOk, 1);
    EXPECT_EQ(mCreateXML(bank, group("ЗПРБНКВИТН", bz), bad, (dir / "in").string()), -1);
    // The refused name must leave a file neither in the parent folder nor in the target, and the
    // folder "in" must not even be created.
    EXPECT_FALSE(sfs::exists(dir / "up.xml"));
    EXPECT_FALSE(sfs::exists(dir / "in"));
}

// The notice by event code: 11 and 12 carry their agreement date and conditions, 12 the new
// bank block too, 13 neither; a second notice of a day takes the next number.
TEST_F(BankDocs, ExchangeNoticeByEventCode) {
    // Each expression joins the values and element counts with "|", so a single comparison shows
    // what the code writes and what it leaves out.
    struct Case {
        const char* code;
        const char8_t* expr;
        const char* want;
    } cases[] = {
        {"11", u8"concat(//УВЕБНОБМЕН/@ДатаЗаклДог,'|',//@КодУсл,'|',count(//СвБанкНов))",
         "2019-02-01|101|0"},
        {"12", u8"concat(//УВЕБНОБМЕН/@ДатаДопСогл,'|',//@КодУсл,'|',//СвБанкНов/@РегНом)",
         "2019-02-15|101|4321"},
        {"13", u8"concat(count(//@ДатаЗаклДог|//@ДатаДопСогл|//@КодУсл),'|',count(//СвБанкНов))",
         "0|0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        GBUV buv;
        buv.SZDATAUVED = "2019-03-01";
        // The event date differs from the notice date on purpose of the check below: the file name
        // must carry 20190301, the date of the notice.
        buv.SZDATASOB = "2019-03-04";
        buv.SZKODSOB = c.code;
        buv.SZDATAZAKLDOG = "2019-02-01";
        buv.SZDATADOPSOGL = "2019-02-15";
        // All three codes get the same filled fields, so whatever is missing from a document was
        // left out because of its code and not for want of a value.
        buv.SZKODUSL = "101";
        buv.gSVBANK.SZBIK = "044000001";
        buv.gSVBANK.SZREGNOM = "1234";
        // The bank's block the schema requires whole.
        buv.gSVBANK.SZNOMFIL = "0";
        buv.gSVBANK.SZNAIMBANK = "Банк";
        buv.gSVBANK.SZINNBANK = "7700000001";
        buv.gSVBANK.SZKPPBANK = "770001001";
        // The new bank block is a full copy that differs in its registration number alone. Reading
        // 4321 for code 12 therefore proves that the new block was written, not the old one
        // repeated.
        buv.gSVBANKNOV = buv.gSVBANK;
        buv.gSVBANKNOV.SZREGNOM = "4321";
        buv.PQFILIALS = {{"12", "044000012", "Филиал <Северный>"}};
        std::string name;
        ASSERT_EQ(mCreateXML(bank, group("УВЕБНОБМЕН", buv), name, dir.str()), 0);
        // After "BUV1" come the last seven digits of the BIC, 4000001 from 044000001, then the
        // notice date and the number. The number grows through 000001, 000002 and 000003 because
        // all three notices go into the same folder, whatever their codes.
        const std::string want =
            (dir / ("BUV14000001_20190301_00000" + std::to_string(++n) + ".xml")).string();
        EXPECT_EQ(name, want);
        EXPECT_EQ(test::run({"xmllint", "--noout", name}).exitCode, 0);
        EXPECT_EQ(xpath(name, c.expr), c.want) << c.code;
        EXPECT_EQ(xpath(name, u8"string(//Филиалы/@НаимФил)"), test::utf8(u8"Филиал <Северный>"));
    }
}

// Receipts and notices: positive only when every result is "01"; the text of a negative one
// from its first result.
TEST_F(BankDocs, ReceiptAndNoticeResults) {
    auto receipt = [&](const std::string& results, std::size_t tagErrors) {
        std::vector<std::string> errors;
        gFile g = readBack("<Файл ТипИнф=\"КВТНОПРИНТ\"><КВТНОПРИНТ ИмяФайла=\"A.xml\">" + results +
                               "</КВТНОПРИНТ></Файл>",
                           &errors);
        EXPECT_EQ(errors.size(), tagErrors) << results;
        // Returns a copy, since the group it points into ends with the lambda. If no receipt was
        // read, the caller gets an empty one instead of a null pointer.
        return g.as<GKWT>() ? *g.as<GKWT>() : GKWT{};
    };
    EXPECT_EQ(
        receipt("<Результат КодРезПроверки=\"01\"/><Результат КодРезПроверки=\"01\"/>", 0).FOK, 1);
    GKWT mixed = receipt("<Результат КодРезПроверки=\"01\" Пояснение=\"ок\"/>"
                         "<Результат КодРезПроверки=\"07\"/>",
                         0);
    EXPECT_EQ(mixed.FOK, 0);
    // The flag and the text can disagree: the 07 makes the receipt negative, yet the text still
    // describes the first result, a positive 01 with its explanation.
    EXPECT_EQ(mixed.SZREZULTAT, "01 Положительный результат проверки ок");
    GKWT only7 = receipt("<Результат КодРезПроверки=\"07\"/><Результат Пояснение=\"x\"/>", 0);
    EXPECT_EQ(only7.FOK, 0);
    EXPECT_EQ(only7.SZCODE, "07");
    EXPECT_EQ(only7.SZREZULTAT, "Неверное значение реквизита");
    EXPECT_EQ(only7.PQREZULTAT.size(), 1u) << "a result without a code is not kept";
    // The unknown element counts as one tag error. With no result at all the receipt is negative,
    // so an empty list never passes as "all are 01".
    GKWT none = receipt("<Лишний/>", 1);
    EXPECT_EQ(none.FOK, 0);
    EXPECT_EQ(none.SZREZULTAT, "Отсутствует блок Результат");

    gFile n = readBack("<Файл><ИЗВЦБКОНТР ИмяФайла=\"B.xml\" КодРезПроверки=\"15\" "
                       "ДатаВремяПроверки=\"2019-03-01T10:15:00\"/></Файл>");
    const GIZV* izv = n.as<GIZV>();
    ASSERT_TRUE(izv);
    EXPECT_EQ(izv->LDATE, dateFromYmd(2019, 3, 1));
    EXPECT_EQ(izv->LTIME, clockFromHms(10, 15, 0));
    // Code 15 has no description, which leaves the text empty, and the notice is still negative.
    EXPECT_TRUE(izv->SZKODREZPROVERKI_DESC.empty());
    EXPECT_EQ(izv->FOK, 0);
    // The 20 counts bytes, and they match 20 characters because the program's texts use one byte
    // per letter.
    EXPECT_EQ(mKodRezText("76").substr(0, 20), "Отсутствует возможно");

    // The reader frame on its own: the position past the element, a wrong start, no entry.
    tqXML q = parse("<Файл><ИЗВЦБКОНТР КодРезПроверки=\"01\"/><Хвост/></Файл>");
    Fns440Read r(q);
    std::size_t pos = q.find("ИЗВЦБКОНТР");
    GIZV one;
    ASSERT_EQ(mXML_IZV(r, pos, one), 0);
    EXPECT_EQ(one.FOK, 1);
    // The reader leaves pos on the last entry of its element, so the next element is at pos + 1.
    // The position has to be looked up again before another read from the same start.
    EXPECT_EQ(q.name(pos + 1), "Хвост");
    pos = q.find("ИЗВЦБКОНТР");
    ui.on("Сообщение 440-П не прочитано",
          "Ожидался элемент \"КВТНОПРИНТ\", в сообщении \"ИЗВЦБКОНТР\".||Подробности: Ожидаем "
          "КВТНОПРИНТ",
          BtnOk, 1);
    GKWT wrong;
    EXPECT_EQ(mXML_KWT(r, pos, wrong), -2);
    // Entries are counted from 1, so records() + 1 is the first position with nothing in it. That
    // gives -1, while an element of another name gives -2.
    pos = q.records() + 1;
    EXPECT_EQ(mXML_KWT(r, pos, wrong), -1);
}

// A confirmation read back is positive only with exactly one result "01"; a balance statement
// gives the bank's data, its own unknown names passed over without a tag error.
TEST_F(BankDocs, ConfirmationAndBalanceStatementRead) {
    for (auto [results, fok] : {std::pair{"<Результат КодРезПроверки=\"01\"/>", 1},
                                {"<Результат КодРезПроверки=\"01\"/><Результат "
                                 "КодРезПроверки=\"01\"/>",
                                 0},
                                {"", 0}}) {
        gFile g = readBack(std::string("<Файл><ПОДБНПРИНТ ИмяФайла=\"A\">") + results +
                           "</ПОДБНПРИНТ></Файл>");
        ASSERT_TRUE(g.as<GPB>());
        // Two results of "01" make a confirmation negative, whereas a receipt with the same two is
        // positive. The two rules must not be merged into one.
        EXPECT_EQ(g.as<GPB>()->FOK, fok) << results;
    }
    std::vector<std::string> errors;
    gFile g = readBack("<Файл><СПРБНОСТАТ Лишний=\"1\"><СвНО КодНО=\"7701\"/>"
                       "<СвБанк БИК=\"044000001\" НаимБанк=\"Банк\" Чужой=\"x\"/>"
                       "<ПредБанка Должность=\"Кассир\"><ФИО Фамилия=\"Сидоров\"/></ПредБанка>"
                       "</СПРБНОСТАТ></Файл>",
                       &errors);
    const GBOS* bos = g.as<GBOS>();
    ASSERT_TRUE(bos);
    EXPECT_EQ(bos->gSVNO.SZKODNO, "7701");
    EXPECT_EQ(bos->gSVBANK.SZBIK, "044000001");
    EXPECT_EQ(bos->gPREDB.gFIO.SZFAMILIA, "Сидоров");
    // Of the two unknown attributes one is reported: "Лишний" on the statement itself is passed
    // over, while "Чужой" inside the bank block is an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Чужой"), std::string::npos);
}

// The test tool writes the documents as the program does: a refusal code in a PB1, a notice
// named by the bank's BIC, both read by xmllint.
TEST_F(BankDocs, TheToolWritesDocumentsXmllintReads) {
    test::writeFile(dir / "TQ_EXD.ini", "[EXD]\r\nszBankBIC=044000001\r\nszBankRegn=1234\r\n"
                                        "szBankName=Bank\r\n");
    // The sender and the bank's INN and KPP, which the schemas require, from the module's file.
    test::writeFile(dir / "data" / "TQ_440P.ini",
                    "[BUV]\r\nTelOtpr=1\r\nDoljOtpr=Chief\r\nFamOtpr=Petrov\r\n"
                    "INNBank=7700000001\r\nKPPBank=770001001\r\nDataZaklDog=01.02.2019\r\n");
    const std::string ini = (dir / "TQ_EXD.ini").string(), out = (dir / "out").string();
    auto pb = test::tqtool({"fns-doc", "pb1", "--ini", ini, "--code", "05", "--for", rpo, out});
    ASSERT_EQ(pb.exitCode, 0) << pb.err;
    const std::string file = (dir / "out" / ("PB1_" + rpo + ".xml")).string();
    EXPECT_EQ(xpath(file, u8"string(//Результат/@КодРезПроверки)"), "05");
    auto buv = test::tqtool({"fns-doc", "buv", "--ini", ini, out});
    ASSERT_EQ(buv.exitCode, 0) << buv.err;
    // Checked up to the underscore, which covers the digits taken from the BIC in the settings;
    // the date and number that follow are left open.
    EXPECT_NE(buv.out.find("BUV14000001_"), std::string::npos);
    // The tool passes the refusal of an unusable name on as a failed exit code.
    EXPECT_NE(test::tqtool({"fns-doc", "pb1", "--ini", ini, "--for", "..\\x", out}).exitCode, 0);
}

} // namespace
} // namespace tq
