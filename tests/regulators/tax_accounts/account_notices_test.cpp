// The answers on the bank's account messages in archives the arj tool made: the territorial
// office's notices (archive type 16) and the recipients' receipts (17), plain and nested, with
// real Verba-OW signatures; what is not signed by a known key is listed and bound to nothing.
#include "common/tcio.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "regulators/tax_accounts/acc_receipts.h"
#include "regulators/tax_accounts/fns211_replies.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"
#include "regulators/tax_accounts/uv_text.h"

#include <cstring>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;

// Fixture for one engine set up as one bank. A test builds real archive bytes with signedText()
// and arj(), hands them to received(), and then checks the QAR entry and the rows hanging from it.
// Entries stay in qAr until TearDown, so a test with several archives leaves the earlier ones in
// the queue.
struct AccountNotices : test::EngineFixture {
    Queue<QAR> qAr;
    // Numbers the working directories of arj(). Tests build several archives under one name, and
    // "arj a" adds to an archive that already exists, so sharing a directory would mix their
    // members.
    int arjCount = 0;

    void SetUp() override {
        test::EngineFixture::SetUp();
        exd->mPutIniValue("szCryPath", keys("0001ABCDEF"));
        // The notices and receipts here are filed under type 3. NoticesThatAreNotFiled switches to
        // "2" to show that a notice then gives no rows.
        exd->SZTRANSPORTTYPE = "3";
        exd->SZBASEDIR = keys("0001ABCDEF");
        exd->SZCRYPATH = keys("0001ABCDEF");
        exd->SZVERBACODE = "0001ABCDEF";
        exd->FUSEINTERNALARJ = 1;
        // Archive and member names carry the last five digits of this BIC: 25000 in
        // UVA25000241218_1.xml and NN25000_202412181.ARJ. Names with 99999 in that place stand for
        // another bank, so changing the BIC means changing the names throughout the tests.
        exd->SZBANKBIC = "044525000";
        // Root of the dated folders the rows point to. With a message name holding 20241217 the
        // expected folder is C:\311\2024\12\17\.
        exd->SZFNSSAVEPATH = "C:\\311\\";
        modules::tax_accounts::assembleAccountMessageScanners(*exd);
        modules::tax_accounts::assembleScanners(*exd);
    }
    void TearDown() override {
        // Must come before the base teardown, because it is called through exd, which the base
        // fixture provides.
        exd->mFree_qAr_Main(qAr);
        test::EngineFixture::TearDown();
    }
    // A file signed with the tax service's (or the office's) key.
    std::string signedText(const std::string& name, const std::string& text) {
        // The "s_" prefix keeps the file being signed apart from other files of the same name
        // under dir.
        const path f = dir / ("s_" + name);
        test::writeFile(f, text);
        // The tool signs the file in place, so the read that follows returns the text together
        // with its signature. EXPECT is used because gtest's ASSERT macros need a function that
        // returns void.
        EXPECT_EQ(test::tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()})
                      .exitCode,
                  0);
        return test::readFile(f);
    }
    // An archive the arj tool makes of the members, in their order.
    std::string arj(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        // A fresh directory for each call: arj_1, arj_2 and so on.
        const path work = dir / ("arj_" + std::to_string(++arjCount));
        sfs::create_directories(work);
        // "-e" leaves the directories out of the stored names, so a member is called just
        // UVA25000241218_1.xml, which is what the handlers read. "-y" answers the tool's
        // questions, as nobody is there to do it.
        std::vector<std::string> argv{"arj", "a", "-e", "-y", (work / archive).string()};
        for (const auto& [name, bytes] : members) {
            test::writeFile(work / name, bytes);
            argv.push_back((work / name).string());
        }
        const test::RunResult r = test::run(argv);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return test::readFile(work / archive);
    }
    // An entry holding the bytes, as the search leaves it before recognition.
    QAR& entry(std::string_view name, const std::string& bytes) {
        QAR e;
        e.NAME = name;
        // The bytes go in through the intake's own setter and not by assigning PTR and LSIZE here,
        // so the entry holds its data in the way mFree_qAr_Main() expects to release it.
        cExdIntake(*exd).setEntryData(e, bytes);
        qAr.add(e);
        // The queue counts from 1, so records() is the position of the entry just added. The
        // reference is to the queue's element and not to the local e, which ends here.
        return qAr[qAr.records()];
    }
    // Recognised and read as the receipt search does.
    QAR& received(const std::string& name, const std::string& bytes) {
        QAR& e = entry(name, bytes);
        cExdIntake in(*exd);
        // Recognition changes the entry in place: type, verdict, heading fields and rows are all
        // read from e afterwards.
        in.mScanKVT_ARJ(qAr, e);
        return e;
    }
    static Queue<tqFnsRow>& rowsOfEntry(QAR& e) {
        // Stands in for an entry without rows, so that callers can loop or ask empty() without a
        // null check. It is shared by all calls and must stay empty: a row added through the
        // returned reference would turn up in later checks.
        static Queue<tqFnsRow> none;
        Queue<tqFnsRow>* r = rowsOf<tqFnsRow>(e.PQFNS);
        return r ? *r : none;
    }
    std::string log() const {
        // The text stays in the Windows code page, like the literals it is searched for; failure
        // messages pass it through cp1251ToUtf8. A match says that a line was logged during the
        // test, not which entry caused it.
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    static std::string notice(const char* result) {
        // The first two message names are dated 20241218 and the third 20241217, one day before
        // the notice itself. That difference shows whether a row's folder comes from its own name
        // or from the notice's date.
        return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<UV_ARH>"
                           "<TU_OKATO>45</TU_OKATO><TU_NAME>ГУ по ЦФО</TU_NAME>"
                           "<ARH>AN25000241218_0001.arj</ARH><NREC>3</NREC><RECS>") +
               "<REC><RECID>1</RECID><NAME_ES>SBC014525000_770120241218_0001.xml</NAME_ES></REC>"
               "<REC><RECID>2</RECID><NAME_ES>SBC014525000_770120241218_0002.xml</NAME_ES></REC>"
               "<REC><RECID>3</RECID><NAME_ES>SBC014525000_770120241217_0003.xml</NAME_ES></REC>"
               "</RECS><REZ_ARCH>" +
               result +
               "</REZ_ARCH><DATE_UV>18.12.2024</DATE_UV><TIME_UV>10:11:12</TIME_UV></UV_ARH>";
    }
    // A receipt of the tax service in the text form, in the DOS code page.
    static std::string receipt(int errors = 0, bool leftSignature = false) {
        // The date has no time beside it, which is why the tests expect 20241219000000 from it.
        std::string t = "ИдФайл:X\r\nДатаОбр:19.12.2024\r\n";
        // An error is a group of four lines. For i = 1 they are code 101, "Ошибка 1", "Р" and "1",
        // which the row shows as "101: Ошибка 1 Р 1".
        for (int i = 1; i <= errors; ++i)
            t += "КодОшибки:" + std::to_string(100 + i) + "\r\nНаимОшибки:Ошибка " +
                 std::to_string(i) + "\r\nКодРекв:Р\r\nЗначРекв:1\r\n";
        if (leftSignature)
            t += "\no000000 signature block left over";
        // The whole text is converted at the end, so the literals above stay in the Windows code
        // page and a reader has to convert them back before it can match a tag.
        return cp1251ToCp866(t);
    }
};

// A notice that lists three messages: its heading and three rows to bind, all positive when it
// says "принят", all negative otherwise; each message's dated folder is read from its name.
TEST_F(AccountNotices, ANoticeListsItsMessagesForBinding) {
    // The refusal contains the word "принят" as well, so a reader that only looked for that word
    // inside the result would take it for an acceptance.
    for (const char* result : {"принят", "не принят: ошибка формата"}) {
        SCOPED_TRACE(result);
        const std::string name = "UVA25000241218_1.xml";
        QAR& e = received("UVA25000241218_1.ARJ",
                          arj("UVA25000241218_1.ARJ", {{name, signedText(name, notice(result))}}));
        const bool accepted = std::string_view(result) == "принят";
        EXPECT_EQ(e.LTYPE, 6);
        EXPECT_EQ(e.SZTIED.str(), "1");
        EXPECT_EQ(e.SZOKUD.str(), "311П -  Uv");
        EXPECT_EQ(e.SZUV.str(), name);
        EXPECT_EQ(e.FOK, accepted ? 1 : -1);
        EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 12, 18));
        // Counts the notices in the archive, not the messages listed: one member with three
        // records still gives 1.
        EXPECT_NE(e.SZRESULTAT.str().find(" Записей 1"), std::string::npos);
        Queue<tqFnsRow>& rows = rowsOfEntry(e);
        // One heading and three messages. It is an ASSERT because the lines below index up to row
        // 4.
        ASSERT_EQ(rows.records(), 4u) << cp1251ToUtf8(log());
        EXPECT_EQ(rows[1].STR.str(), "ФНС счета. Отбойка ТУ");
        EXPECT_EQ(rows[1].SZSTR2.str(), "AN25000241218_0001");
        // Style 2 is the positive look and 3 the negative one, and the heading takes the same
        // style as its messages.
        for (std::size_t i = 1; i <= 4; ++i)
            EXPECT_EQ(rows[i].LSTYLE01, accepted ? 2 : 3);
        // FLAG 1 marks a row that is to be bound. Rows that are only shown carry 0, as the tests
        // below check.
        EXPECT_EQ(rows[2].FLAG, 1);
        EXPECT_EQ(rows[4].SZFN.str(), "SBC014525000_770120241217_0003.xml");
        // Row 4 is the third message, whose name holds 20241217, hence folder 17 although the
        // notice is dated the 18th.
        EXPECT_EQ(rows[4].SZORIGINFILE.str(), "C:\\311\\2024\\12\\17\\");
        EXPECT_EQ(rows[2].SZFNTR.str(), "AN25000241218_0001");
        // DATE_UV and TIME_UV joined: 18.12.2024 and 10:11:12 become 20241218101112.
        EXPECT_EQ(rows[2].SZDATE.str(), "20241218101112");
        EXPECT_EQ(rows[2].SZRESULT.str(), result);
        // The notice's text is what the binding carries into the receipt journal.
        EXPECT_NE(std::string_view(e.PTR, e.LSIZE).find("<REZ_ARCH>"), std::string_view::npos);
    }
}

// Not filed: a notice signed by no known key, a member name of a length the office never
// writes, a notice for another bank, and any notice at all when the transport is type 2.
TEST_F(AccountNotices, NoticesThatAreNotFiled) {
    const std::string name = "UVA25000241218_1.xml";
    // Quarantine is expected under this directory. The setting is a Windows path ending in a
    // backslash, so the test's own path is converted first.
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "arc").string()) + "\\";
    QAR& unsigned_ =
        received("UVA25000241218_1.ARJ", arj("UVA25000241218_1.ARJ", {{name, notice("принят")}}));
    // The text says "принят", yet the verdict is negative: without an accepted signature the
    // content does not count.
    EXPECT_EQ(unsigned_.FOK, -1);
    // Holds for an entry with no rows as well; the point is only that nothing is marked for
    // binding.
    for (const tqFnsRow& r : rowsOfEntry(unsigned_))
        EXPECT_EQ(r.FLAG, 0);
    EXPECT_NE(log().find("311П -  mCheckMEMSignEx вернул ошибку "), std::string::npos);
    // Kept aside as received, and noted.
    EXPECT_EQ(test::readFile(dir / "arc" / "Quarantine" / "UVA25000241218_1" / name),
              notice("принят"));
    Queue<tqQuarantined> noted;
    ASSERT_TRUE(ExdQuarantine(*exd).read(noted));
    // One file set aside gives one record, although the archive's name could be noted too. The
    // ASSERT guards the index below.
    ASSERT_EQ(noted.records(), 1u);
    EXPECT_EQ(noted[1].SZREASON.view(), "Подпись не верна");

    // Told in Russian, the handler's own text after "Подробности:".
    ui.on("Уведомление ТУ не разобрано",
          "||Подробности: mScanKVT_ARJ_onType_FNS_311P_Uv||Неверная длина имени файла 21", BtnOk,
          1);
    // The name is 3 + 5 + 6 + 1 + 2 + 4 = 21 characters, while UVA25000241218_1.xml has 20. The
    // content "x" is enough, since the complaint is about the name and not about the text or its
    // signature.
    QAR& odd = received("UVA25000241218_1.ARJ",
                        arj("UVA25000241218_1.ARJ", {{"UVA25000241218_12.xml", "x"}}));
    EXPECT_TRUE(rowsOfEntry(odd).empty()) << ui.transcript();

    // The expected box is set up before the call that raises it. The member's name has the right
    // length of 20, so only its digits 99999 differ from the bank's; the archive's own name still
    // carries 25000.
    ui.on("Отладка", "Архивный файл \"UVA99999241218_1.xml\" не для вас", BtnOk, 1);
    QAR& other = received("UVA25000241218_1.ARJ",
                          arj("UVA25000241218_1.ARJ", {{"UVA99999241218_1.xml", "x"}}));
    EXPECT_TRUE(rowsOfEntry(other).empty()) << ui.transcript();

    // Comes last, because the setting stays changed for the rest of the test.
    exd->SZTRANSPORTTYPE = "2";
    QAR& two = received("UVA25000241218_1.ARJ",
                        arj("UVA25000241218_1.ARJ", {{name, signedText(name, notice("принят"))}}));
    EXPECT_TRUE(rowsOfEntry(two).empty());
    // The notice is still recognised and judged positive under type 2; it is only the rows that
    // are missing.
    EXPECT_EQ(two.SZOKUD.str(), "311П -  Uv");
    EXPECT_EQ(two.FOK, 1);
}

// Receipts as members ("NN"): each signed one is filed with its kind, the message it answers
// and its errors; an unsigned one is shown and bound to nothing; a signature block the check
// left is cut off; a receipt listing more errors than kept says how many more.
TEST_F(AccountNotices, PlainReceiptsAreFiledByTheirKind) {
    // The third letter of the name gives the kind of receipt: F for accepted, E for refused, K for
    // errors. The content alone would not tell, as the same receipt() text serves for all of them.
    const std::string fine = "SBF014525000_770120241218_0001.txt";
    const std::string refused = "SBE014525000_770120241218_0002.txt";
    const std::string loose = "SBF014525000_770120241218_0003.txt";
    const std::string many = "SBK014525000_770120241218_0004.txt";
    const std::string left = "SBF014525000_770120241218_0005.txt";
    QAR& e = received("NN25000_202412181.ARJ",
                      arj("NN25000_202412181.ARJ", {{fine, signedText(fine, receipt())},
                                                    {refused, signedText(refused, receipt(1))},
                                                    {loose, receipt()},
                                                    {many, signedText(many, receipt(18))},
                                                    {left, signedText(left, receipt(0, true))}}));
    EXPECT_EQ(e.LTYPE, 6);
    EXPECT_EQ(e.LSUBTYPE, 1);
    // A notice has "1" here and receipts have "2", so the two answers stay apart although both are
    // of type 6.
    EXPECT_EQ(e.SZTIED.str(), "2");
    EXPECT_EQ(e.SZOKUD.str(), "311П -  отбойка ФНС");
    // Taken from ДатаОбр, with zeros for the time the receipt does not give.
    EXPECT_EQ(e.SZDTMG.str(), "20241219000000");
    Queue<tqFnsRow>& rows = rowsOfEntry(e);
    std::vector<std::string> seen;
    // Each row becomes one string, "level style flag text | detail", so a failed comparison prints
    // the whole tree at once.
    for (const tqFnsRow& r : rows)
        seen.push_back(std::to_string(r.LEVEL) + " " + std::to_string(r.LSTYLE01) + " " +
                       std::to_string(r.FLAG) + " " + r.STR.str() + " | " + r.SZSTR2.str());
    // Level 1 is the archive, 2 a receipt and 3 an error of the receipt above it. The unsigned
    // receipt has an accepting name but gets style 3 and flag 0, while error lines take the style
    // of their receipt and are not bound themselves.
    std::vector<std::string> expected = {
        "1 1 0 ФНС квитанция | NN25000_202412181.ARJ",
        "2 2 1 " + fine + " | Сообщение принято",
        "2 3 1 " + refused + " | Сообщение о непринятии",
        "3 3 0 101: Ошибка 1 Р 1 | ",
        "2 3 0 " + loose + " | Подпись не принята",
        "2 4 1 " + many + " | Сообщение об ошибках",
    };
    // receipt(18) lists 18 errors. The first 16, codes 101 to 116, get a row each, and the last
    // line tells of the remaining 18 - 16 = 2.
    for (int i = 1; i <= 16; ++i)
        expected.push_back("3 4 0 " + std::to_string(100 + i) + ": Ошибка " + std::to_string(i) +
                           " Р 1 | ");
    expected.push_back("3 4 0 ... и еще ошибок: 2 | ");
    expected.push_back("2 2 1 " + left + " | Сообщение принято");
    EXPECT_EQ(seen, expected) << cp1251ToUtf8(log());
    // 6 + 16 + 2 = 24 rows. The comparison above does not stop the test, so this ASSERT is what
    // protects the indexing below.
    ASSERT_EQ(rows.records(), expected.size());
    // The message answered has the receipt's name with SBF replaced by SBC, and its folder comes
    // from the 20241218 in that name, not from the receipt's date of the 19th.
    EXPECT_EQ(rows[2].SZORIGINMESS.str(), "SBC014525000_770120241218_0001.txt");
    EXPECT_EQ(rows[2].SZORIGINFILE.str(), "C:\\311\\2024\\12\\18\\");
    EXPECT_EQ(rows[2].SZDATE.str(), "20241219000000");
    EXPECT_EQ(rows[2].FIK_ARJ, 1);
    // The last row belongs to the receipt with the leftover block. The stored text is back in the
    // Windows code page and ends before the line feed that introduced "o000000".
    EXPECT_EQ(rows.items().back().SZBUFF.str(), "ИдФайл:X\r\nДатаОбр:19.12.2024\r\n");
    EXPECT_NE(log().find("311П -  ------ Убираем подпись принудительно! Требуется ваше "
                         "вмешательсто!"),
              std::string::npos);
    // Counts the five members, the unsigned one included, not the 24 rows.
    EXPECT_NE(e.SZRESULTAT.str().find(" Записей 5"), std::string::npos);
}

// A notice or receipt whose values are not of their format is read as nothing: listed as an
// error naming the field, bound to nothing, counted as no answer, and a notice sends no mail.
TEST_F(AccountNotices, DamagedValuesBindNothing) {
    const std::string name = "UVA25000241218_1.xml";
    struct NoticeCase {
        std::string from, to; // the control notice's text replaced
        const char* field;
    };
    // One damage each: a 31st of November, minute 71, a letter in a nine-character BIC, an
    // 80-character archive name, and a count given twice with different values. The last is
    // refused and not settled by taking the first or the last value.
    const NoticeCase notices[] = {
        {"<DATE_UV>18.12.2024", "<DATE_UV>31.11.2024", "DATE_UV"},
        {"<TIME_UV>10:11:12", "<TIME_UV>10:71:12", "TIME_UV"},
        {"<TU_OKATO>45", "<BIK>04452500X</BIK><TU_OKATO>45", "BIK"},
        {"<ARH>AN25000241218_0001.arj", "<ARH>" + std::string(80, 'A'), "ARH"},
        {"<NREC>3</NREC>", "<NREC>3</NREC><NREC>4</NREC>", "NREC"},
    };
    for (const NoticeCase& c : notices) {
        SCOPED_TRACE(c.field);
        std::string text = notice("принят");
        // Replaces the first match. The "from" text must stand in notice() exactly as written
        // here; if it is not found, replace() throws std::out_of_range.
        text.replace(text.find(c.from), c.from.size(), c.to);
        // The text is signed after the damage, so the signature is good and the refusal can only
        // come from the values.
        QAR& e = received("UVA25000241218_1.ARJ",
                          arj("UVA25000241218_1.ARJ", {{name, signedText(name, text)}}));
        EXPECT_EQ(e.FOK, -1);
        Queue<tqFnsRow>& rows = rowsOfEntry(e);
        // Only the error row is left: the three messages are not listed even though their own
        // records are undamaged.
        ASSERT_EQ(rows.records(), 1u) << cp1251ToUtf8(log());
        EXPECT_EQ(rows[1].FLAG, 0);
        EXPECT_EQ(rows[1].LSTYLE01, 3);
        EXPECT_EQ(rows[1].SZSTR2.str(), "Уведомление не прочитано");
        // rfind() from position 0 is a test for a prefix: the result must begin with this text and
        // the name of the damaged field, and may go on with details.
        EXPECT_EQ(rows[1].SZRESULT.str().rfind(std::string("Уведомление не прочитано: ") + c.field, 0),
                  0u)
            << cp1251ToUtf8(rows[1].SZRESULT.str());
    }

    const std::string good = "SBF014525000_770120241218_0001.txt";
    const std::string bad = "SBF014525000_770120241218_0002.txt";
    // Month 13, a date given twice with different values, a date in year-first form, and a code
    // with the letter O between its digits.
    for (const char* damage : {"ДатаОбр:19.13.2024", "ДатаОбр:19.12.2024\r\nДатаОбр:20.12.2024",
                               "ДатаСооб:2024-12-18", "КодОшибки:1O1"}) {
        SCOPED_TRACE(cp1251ToUtf8(damage));
        const std::string text = cp1251ToCp866("ИдФайл:X\r\n" + std::string(damage) + "\r\n");
        // A sound receipt shares the archive with the damaged one, to show that the damage stays
        // with its own member.
        QAR& e = received("NN25000_202412181.ARJ",
                          arj("NN25000_202412181.ARJ", {{good, signedText(good, receipt())},
                                                        {bad, signedText(bad, text)}}));
        Queue<tqFnsRow>& rows = rowsOfEntry(e);
        // A heading and one row for each receipt.
        ASSERT_EQ(rows.records(), 3u) << cp1251ToUtf8(log());
        EXPECT_EQ(rows[2].FLAG, 1);
        EXPECT_EQ(rows[2].SZSTR2.str(), "Сообщение принято");
        EXPECT_EQ(rows[3].FLAG, 0);
        EXPECT_EQ(rows[3].LSTYLE01, 3);
        EXPECT_EQ(rows[3].SZSTR2.str(), "Квитанция не прочитана");
        // The row shows no date at all, not even the first of the two in the repeated case.
        EXPECT_EQ(rows[3].SZDATE.str(), "");
        EXPECT_EQ(rows[3].SZRESULT.str().rfind("Квитанция не прочитана: ", 0), 0u);
    }
}

// Archives inside ("GU"): every member is an archive of receipts under a heading of its own;
// an archive for another bank is not read.
TEST_F(AccountNotices, NestedReceiptArchivesHaveAHeadingEach) {
    const std::string r1 = "SBF014525000_770120241218_0001.txt";
    const std::string r2 = "SBE014525000_770120241218_0002.txt";
    // Only the receipts are signed. The archives that hold them, inner and outer, carry no
    // signature of their own.
    const std::string a1 = arj("KV1.arj", {{r1, signedText(r1, receipt())}});
    // An SBE receipt without error lines: it is still shown as a refusal, and no level 3 rows
    // follow it.
    const std::string a2 = arj("KV2.arj", {{r2, signedText(r2, receipt())}});
    const std::string name = "GUXXX25000_241218_01.ARJ";
    const std::string bytes = arj(name, {{"KV1.arj", a1}, {"KV2.arj", a2}});
    QAR& e = entry(name, bytes);
    // The search is bypassed here: the test lists the archive itself and calls the handler for
    // type 17 directly, with the entry, its list and the type passed separately.
    cExdIntake in(*exd);
    Queue<qArjList> list;
    ASSERT_EQ(in.arj().mARJ_ListBuff(bytes.data(), uint32_t(bytes.size()), list), 0);
    in.mScanKVT_ARJ_onType(qAr, e, list, 17);
    std::vector<std::string> seen;
    // Rows come in the order of the members, each inner archive's heading directly before its
    // receipts. The nesting is carried by LEVEL alone, since the queue is flat.
    for (const tqFnsRow& r : rowsOfEntry(e))
        seen.push_back(std::to_string(r.LEVEL) + " " + r.STR.str() + " " + r.SZSTR2.str());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1 ФНС квитанция KV1.arj", "2 " + r1 + " Сообщение принято",
                        "1 ФНС квитанция KV2.arj", "2 " + r2 + " Сообщение о непринятии"}))
        << cp1251ToUtf8(log());

    const std::string foreign = "GUXXX99999_241218_01.ARJ";
    // The inner archive is the good one from above, so it is the outer name with 99999 that makes
    // the handler turn the whole archive away.
    const std::string fb = arj(foreign, {{"KV1.arj", a1}});
    QAR& f = entry(foreign, fb);
    // The list is used again, so it is emptied first and then holds the members of this archive
    // only.
    list.free();
    ASSERT_EQ(in.arj().mARJ_ListBuff(fb.data(), uint32_t(fb.size()), list), 0);
    ui.on("Отладка", "не для вас", BtnOk, 1);
    in.mScanKVT_ARJ_onType(qAr, f, list, 17);
    EXPECT_TRUE(rowsOfEntry(f).empty());

    // Neither the archive's name nor its member's tells the recipient: told, nothing filed.
    const std::string unknown = "XX25000_241218_01.ARJ";
    // XX and ZZ are both unknown beginnings, while the content is a sound receipt archive. The
    // names decide before the content is looked at.
    const std::string ub = arj(unknown, {{"ZZ1.arj", a1}});
    QAR& u = entry(unknown, ub);
    list.free();
    ASSERT_EQ(in.arj().mARJ_ListBuff(ub.data(), uint32_t(ub.size()), list), 0);
    ui.on("Квитанция не распознана",
          "||Подробности: mScanKVT_ARJ_onType_FNS_311P_N|Начало имени архива ? XX|" + unknown +
              "|" + unknown + "|ZZ1.arj",
          BtnOk, 1);
    in.mScanKVT_ARJ_onType(qAr, u, list, 17);
    EXPECT_TRUE(rowsOfEntry(u).empty());
    // One box for the other bank's archive and one for the unknown name. The first archive, which
    // was read, raised none.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// The office's text notice holds its values to their formats and is refused whole when cut
// short: each hostile text beside the control that reads, the refusal naming what is wrong.
TEST_F(AccountNotices, ATextNoticeIsHeldToItsFormat) {
    // The control must stay readable: a case proves something only because it differs from this
    // text in one place. "файлов 1" agrees with the single name line that follows.
    const std::string control = "Уведомление\r\n"
                                "Дата и время получения архива ТУ 17.12.2024\r\n"
                                "Время и дата получения архива ТУ 09:08:07\r\n"
                                "044525000\r\n"
                                "Файл FNS211.01, размер 1234, файлов 1\r\n"
                                "ZAC_000123.txt\r\n"
                                "принят\r\n"
                                "Дата подписи уведомления 18.12.2024\r\n"
                                "Время подписи уведомления 10:11:12\r\n";
    // Works on a copy and replaces the first match only, so "from" should be a text that stands
    // once in the control.
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string t = control;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The result and the list are shared by all parses below, so what an earlier one left behind
    // would be seen.
    tqTxtUvOnArj g;
    std::vector<std::pair<std::string, std::string>> files;
    ASSERT_EQ(modules::tax_accounts::mFTS_ParseUvText(control, g, files), 0);
    EXPECT_EQ(g.NREC, 1);
    struct Case {
        std::string text;
        const char* named;
    };
    // 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits, and 99999999999 does not
    // fit them either. "файлов 9" asks for nine names where only four lines are left, so the text
    // ends too early. The last case cuts the control before its "Файл" line, so that line is
    // missing altogether.
    const Case cases[] = {
        {changed("17.12.2024", "31.11.2024"), "Дата получения архива"},
        {changed("09:08:07", "9 часов"), "Время получения архива"},
        {changed("18.12.2024", "18.12.24"), "Дата подписи"},
        {changed("10:11:12", "24:00:00"), "Время подписи"},
        {changed("10:11:12", "10:11:99999999999"), "Время подписи"},
        {changed("18.12.2024", "18.12.4294967296"), "Дата подписи"},
        {changed("размер 1234,", "размер 12x4,"), "Размер"},
        {changed("файлов 1", "файлов 999999999"), "Файлов"},
        {changed("файлов 1", "файлов 9"), "текст обрывается"},
        {changed("FNS211.01,", std::string(70, 'F') + ","), "Файл"},
        {changed("ZAC_000123.txt", std::string(70, 'Z')), "Строка списка файлов"},
        {changed("Время подписи", "Дата подписи уведомления 19.12.2024\r\nВремя подписи"),
         "Дата подписи"},
        {control.substr(0, control.find("Файл")), "нет строки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::string why;
        // A stale value set on purpose: the 0 expected afterwards shows that a refusal clears the
        // result and does not leave the previous one standing. The list still holds the control's
        // file when the first case starts.
        g.NREC = 7;
        EXPECT_EQ(modules::tax_accounts::mFTS_ParseUvText_Keys(c.text, g, files, &why), -1);
        EXPECT_NE(why.find(c.named), std::string::npos) << cp1251ToUtf8(why);
        EXPECT_EQ(g.NREC, 0);
        EXPECT_TRUE(files.empty());
    }
}

// The office's text notice on an account-query archive: read stage by stage, each listed
// request found by its key and its row waiting for the tax service's reply.
TEST_F(AccountNotices, AQueryNoticeBindsTheRequestsItLists) {
    // 3 + 15 + 17 = 35 characters. A key taken from positions 39 to 50 finds nothing in a name
    // this short, which is why only "ZA" is expected below.
    const std::string request = "ZAC" + std::string(15, 'X') + "241218_000123.txt";
    const std::string text = "Уведомление\r\n"
                             "Дата и время получения архива ТУ 17.12.2024\r\n"
                             "Время и дата получения архива ТУ 09:08:07\r\n"
                             "044525000\r\n"
                             "Регистрационный номер кредитной организации и филиала: X 1234/0\r\n"
                             "Файл FNS211.01, размер 1234 файлов 2\r\n" +
                             request + "\r\n" + "ZAC" + std::string(15, 'X') +
                             "241218_000124.txt\r\n"
                             "принят\r\n"
                             "Дата подписи уведомления 18.12.2024\r\n"
                             "Время подписи уведомления 10:11:12\r\n"
                             "Оператор Петров\r\n";
    tqTxtUvOnArj g;
    std::vector<std::pair<std::string, std::string>> files;
    modules::tax_accounts::mFTS_ParseUvText_Keys(text, g, files);
    // The two headings are worded alike, but the first line supplies the date and the second the
    // time.
    EXPECT_EQ(g.LDATEARJ, dateFromYmd(2024, 12, 17));
    EXPECT_EQ(g.LTIMEARJ, clockFromHms(9, 8, 7));
    EXPECT_EQ(g.SZBANKBIC.str(), "044525000");
    // Only the number with its branch is kept; the "X" between the label and the number is
    // dropped.
    EXPECT_EQ(g.SZBANKREG.str(), "1234/0");
    EXPECT_EQ(g.SZFNARJ.str(), "FNS211.01");
    EXPECT_EQ(g.LFILESIZE, 1234);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].second, request);
    EXPECT_EQ(files[0].first, "ZA"); // the customs key: characters 1-2 and 39-50 of the line
    EXPECT_EQ(g.LRESULT, 1);
    EXPECT_EQ(g.LDATEUV, dateFromYmd(2024, 12, 18));
    EXPECT_EQ(g.LTIMEUV, clockFromHms(10, 11, 12));
    EXPECT_EQ(g.SZOPER.str(), "Оператор Петров");

    // The journal needs a sent record for the notice to bind to. Its values agree with the
    // request's name and the notice: 000123 in OKUD, 241218 in DTMO, and 1234 with branch 0 in
    // RNKO. No record is made for the second request, 000124.
    ZN_EXDList f;
    f.szName = "ФНС запрос счета";
    f.lType = 20;
    f.lStatus = 1;
    std::string err;
    const int32_t form = exd->journal().mAdd_EXDList(f, err);
    ZN_EXDSent s;
    s.ID_List = form;
    s.OKUD = "Z000123";
    s.RNKO = "12340000";
    s.DTMO = "20241218";
    const int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
    const std::string name = "uvz25000241218_1.txt";
    // The archive's name says nothing of a notice; the entry is still recognised as type 20, the
    // type of the form made above.
    QAR& e = received("forsend.arj",
                      arj("forsend.arj", {{name, signedText(name, cp1251ToCp866(text))}}));
    EXPECT_EQ(e.LTYPE, 20);
    EXPECT_EQ(e.FOK, 1);
    Queue<QKVT> rows;
    // Goes over the whole queue and not over one entry; here it holds just the one.
    modules::tax_accounts::mMove_qAr_qKVT_FNS211(*exd, qAr, rows);
    // Two requests are listed but only one has a sent record. The other is skipped with a log line
    // and gives no row.
    ASSERT_EQ(rows.records(), 1u) << cp1251ToUtf8(log());
    EXPECT_EQ(rows[1].ID_SENT, id);
    EXPECT_EQ(rows[1].FOK1, 1);
    EXPECT_EQ(rows[1].SZSTATUS.str(), "Ожидает извещ. от ФНС");
    EXPECT_EQ(rows[1].SZFNTR.str(), "FNS211.01");
    EXPECT_EQ(rows[1].SZFILE1.str(), "uvz25000241218_1.txt");
    // The time the office received the archive, 17.12.2024 09:08:07, and not the time the notice
    // was signed a day later.
    EXPECT_EQ(rows[1].SZDTMR.str(), "20241217090807");
    EXPECT_NE(log().find("241218_000124.txt пропускаем: запись ID_Sent не найдена"),
              std::string::npos);
}

} // namespace
} // namespace tq
