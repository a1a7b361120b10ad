// The answers to account queries: the tax service's reply read line by line, the status of a
// request from its two answers, the binding of replies to the sent requests and the filing of
// a reply into the journal and its folders.
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "regulators/tax_accounts/fns211_replies.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::tax_accounts;

// One record is read into several times here: the reading stops at "===", so НомСпр keeps 17 and
// the 99 after the mark is ignored.
TEST(Fns211Reply, LinesUpToTheEndMarkFillTheRecord) {
    GZ211_KVT2 g;
    mFNS211_Buff2g(g, "ИдФайл:ZAS1\r\nНомСпр:17\r\nКодНалич:1\r\n===\r\nНомСпр:99\r\n");
    EXPECT_EQ(g.IDFILE.str(), "ZAS1");
    EXPECT_EQ(g.NOMSPR.str(), "17");
    EXPECT_EQ(g.SZKODNALICH.str(), "+данные есть");
    EXPECT_EQ(g.FERROR, 0);
    // The result text joins the code from the reply with its wording, "1" and "+данные есть".
    EXPECT_EQ(mFNS211_ResultText(g), "1 +данные есть");
    mFNS211_Buff2g(g, "КодНалич:0\r\n");
    EXPECT_EQ(g.SZKODNALICH.str(), "-нет данных");

    // An error code 0 is no error but is kept; the text holds the last error only.
    mFNS211_Buff2g(g, "КодОшибки:0\r\nНаимОшибки:нет\r\nКодОшибки:12\r\nНаимОшибки:Плохо\r\n"
                      "КодРекв:ИНН\r\nЗначРекв:1\r\n");
    // Both entries are counted, but only code 12 raises FERROR; code 0 merely takes slot 0 of the
    // list.
    EXPECT_EQ(g.LCOUNT, 2);
    EXPECT_EQ(g.FERROR, 1);
    EXPECT_EQ(g.GAERROR[0].KOD.str(), "0");
    EXPECT_EQ(g.GAERROR[0].SZKOD.str(), "нет");
    EXPECT_EQ(g.GAERROR[1].KODREKV.str(), "ИНН");
    // The two characters of each line end show up as two dots, and nothing of the first error is
    // left in the text.
    EXPECT_EQ(g.SZERROR.str(), "КодОшибки:12..НаимОшибки:Плохо..КодРекв:ИНН..ЗначРекв:1..");
    // Once FERROR is set, the result text is the error text instead of the data availability.
    EXPECT_EQ(mFNS211_ResultText(g), g.SZERROR.str());

    std::string many;
    for (int i = 1; i <= 17; ++i)
        many += "КодОшибки:" + std::to_string(i) + "\r\n";
    mFNS211_Buff2g(g, many);
    // The count is 17 and not 19, so the two errors of the previous reply are not carried over
    // into a new reading.
    EXPECT_EQ(g.LCOUNT, 17);
    EXPECT_EQ(g.GAERROR[15].KOD.str(), "16");

    // The key is "Z" plus the number after the underscore. The fixture's request carries the same
    // Z000123 as its OKUD, which is what lets a reply's file name lead to its request.
    EXPECT_EQ(mFNS211_Key("ZAS" + std::string(15, 'X') + "241218_000123.txt"), "Z000123");
}

// Every value of a reply is held to its field and format beside a control that reads: each
// hostile value refuses the reply, naming the field, and leaves the record empty.
TEST(Fns211Reply, ValuesAreHeldToTheirFormats) {
    const std::string control =
        "ИдФайл:ZAS1\r\nКолДок:1\r\nИдДок:d1\r\nНомСпр:17\r\nДатаСпр:18.12.2024\r\n"
        "НомЗапр:5\r\nДатаЗапр:17.12.2024\r\nРегНомКО:1234\r\nИННКО:7707083893\r\n"
        "КППКО:773601001\r\nКодНалич:1\r\nДатаОткрСч:01.02.2020\r\nКодОшибки:0\r\n"
        "НаимОшибки:нет\r\n";
    GZ211_KVT2 g;
    std::string why;
    // The control has to read without error, otherwise the refusals below would prove nothing
    // about the added line.
    ASSERT_EQ(mFNS211_Buff2g(g, control, &why), 0) << why;
    EXPECT_EQ(g.DATASPR.str(), "18.12.2024");
    EXPECT_EQ(g.INNKO.str(), "7707083893");
    struct Case {
        // The case lines follow the whole control, so each gives its field a further value. Some
        // are malformed, such as 31.02.2024, a day that does not exist. НомСпр:18 is well formed
        // but contradicts the 17 read before it. The INN 7707083893 has the weighted sum 267,
        // which leaves 3 modulo 11 and matches its last digit; the same number ending in 4 fails
        // that check.
        const char *line, *field;
    } cases[] = {
        {"ДатаСпр:31.02.2024", "ДатаСпр"},  {"ДатаЗапр:1x2x2019", "ДатаЗапр"},
        {"ДатаОткрСч:2020-02-01", "ДатаОткрСч"}, {"ИННКО:7707083894", "ИННКО"},
        {"ИННКО:1234", "ИННКО"},            {"КППКО:77360100", "КППКО"},
        {"КолДок:1a", "КолДок"},            {"НомСпр:18", "НомСпр"},
        {"КодНалич:12", "КодНалич"},        {"КодОшибки:x", "КодОшибки"},
        {"НаимОшибки:еще", "НаимОшибки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        g = GZ211_KVT2{};
        why.clear();
        EXPECT_EQ(mFNS211_Buff2g(g, control + c.line + "\r\n", &why), kReceiptBadValue);
        // rfind with position 0 is a prefix test: the message must begin with the field's name and
        // a colon.
        EXPECT_EQ(why.rfind(std::string(c.field) + ":", 0), 0u) << why;
        // The valid ИдФайл:ZAS1 stands before the bad line, so an empty IDFILE shows that a
        // refused reply leaves no half-filled record.
        EXPECT_EQ(g.IDFILE.str(), "");
    }
    // Longer than the field: refused, never cut.
    EXPECT_EQ(mFNS211_Buff2g(g, "ИдФайл:" + std::string(70, 'z') + "\r\n", &why), kReceiptBadValue);
    EXPECT_EQ(why.rfind("ИдФайл: не более 63 знаков", 0), 0u) << why;
}

TEST(Fns211Reply, TheStatusOfARequestFromItsTwoAnswers) {
    test::ScriptedUi ui;
    // In these rows LSTYLE08 follows FOK2 (1 gives 1, -1 gives 3, 0 gives 0) and LSTYLE04 follows
    // the overall outcome: 1 done, 2 waiting, 3 refused or failed. LSTYLE06 follows FOK1 in the
    // same way, except that a tax service refusal without a first answer gives 1 and not 0.
    struct Row {
        int32_t fok1, fok2;
        const char* status;
        int32_t s1, s5, s7;
    } rows[] = {{0, -1, "ФНС отказ (нет квитанции от ТУ)", 3, 1, 3},
                {0, 1, "Нет квитанции от ТУ", 2, 0, 1},
                {1, -1, "ФНС отказ", 3, 1, 3},
                {1, 0, "Ожидает извещ. от ФНС", 2, 1, 0},
                {1, 1, "Выполнено", 1, 1, 1},
                {-1, 0, "Ошибка от ТУ", 3, 3, 0}};
    for (const Row& r : rows) {
        QKVT e;
        e.FOK1 = r.fok1;
        e.FOK2 = r.fok2;
        ASSERT_TRUE(mFNS211_SetStatus(e));
        EXPECT_EQ(e.SZSTATUS.str(), r.status);
        EXPECT_EQ(e.LSTYLE04, r.s1);
        EXPECT_EQ(e.LSTYLE06, r.s5);
        EXPECT_EQ(e.LSTYLE08, r.s7);
    }
    QKVT e;
    e.LSTYLE01 = 9;
    ASSERT_TRUE(mFNS211_SetStatus(e));
    EXPECT_EQ(e.SZSTATUS.str(), "????");
    EXPECT_EQ(e.LSTYLE01, 9);
    // A failed first answer with a positive second one contradicts itself: the operator sees the
    // pair -1|1, the call returns false and the old status stays.
    e.FOK1 = -1;
    e.FOK2 = 1;
    ui.on("Состояние квитанций не определено", "FNS211 qAr2qKVT|-1|1", BtnOk, 1);
    EXPECT_FALSE(mFNS211_SetStatus(e));
    EXPECT_EQ(e.SZSTATUS.str(), "????");
}

// Prepares a journal with one account-query form and one request already sent, and builds the
// archive entries that the tests bind to that request.
struct Fns211Move : test::JournalFixture {
    int32_t form = 0, request = 0;
    Queue<QAR> qAr;
    Queue<QKVT> qKVT;
    // Both names carry the same date and number, so the positive and the negative reply reach the
    // same request.
    const std::string positive = "ZAS" + std::string(15, 'X') + "241218_000123.txt";
    const std::string negative = "ZAE" + std::string(15, 'X') + "241218_000123.txt";

    void SetUp() override {
        JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        // The folder settings end in a slash because the dated folder or file name is expected
        // directly after them.
        exd->moduleSettings.set(tax_accounts_keys::szFNS211SavePath, (dir / "save").string() + "/");
        exd->moduleSettings.set(tax_accounts_keys::szCopyFNS211To, (dir / "abs").string() + "/");
        exd->SZMASKSAVEDIR = (dir / "arh").string() + "/";
        ZN_EXDList f;
        f.szName = "ФНС запрос счета";
        f.lType = 20;
        f.lStatus = 1;
        std::string err;
        form = exd->journal().mAdd_EXDList(f, err);
        ZN_EXDSent s;
        s.ID_List = form;
        s.OKUD = "Z000123";
        s.RNKO = "12340000";
        s.DTMO = "20241218";
        request = exd->journal().mAdd_EXDSent_Rec(s);
        // The request's own text is kept under number 3 and comes back in SZBUFF3 and SZFILE3; the
        // reply is later filed under number 2.
        exd->journal().mSaveKVTFileInDB_Short(request, 3, "запрос", "ZAC_request.txt");
    }
    // The queued entries hold their reply rows by raw pointer, so the rows are deleted here.
    void TearDown() override {
        for (QAR& a : qAr)
            delete a.PQFNS;
        JournalFixture::TearDown();
    }
    // An archive entry of replies as the recogniser leaves it.
    void reply(const std::string& name, const std::string& text, int32_t flag = 1) {
        QAR a;
        a.NAME = "ARCH_0001.ARJ";
        a.SZFNFULL = (dir / "in" / "ARCH_0001.ARJ").string();
        a.LTYPE = 20;
        a.LSUBTYPE = 1;
        a.SZTIED = "2";
        Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(a.PQFNS);
        tqFnsRow r;
        r.SZFN = name;
        r.FLAG = flag;
        r.FIK_ARJ = 1;
        r.SZBUFF = text;
        r.SZORIGINBUFF = text;
        r.LORIGINBUFFLEN = int32_t(text.size());
        r.SZDATE = "20241219000000";
        rows.add(r);
        qAr.add(a);
        // The queued copy now owns the rows; clearing the local pointer leaves them a single
        // holder.
        a.PQFNS = nullptr;
    }
};

TEST_F(Fns211Move, RepliesBindToTheirRequestAndAreFiled) {
    reply(positive, "ИдФайл:1\r\nКодНалич:1\r\n");
    reply(positive, "ИдФайл:2\r\nКодНалич:1\r\n", 0); // not trusted: bound to nothing
    ASSERT_EQ(mMove_qAr_qKVT_FNS211(*exd, qAr, qKVT), 0);
    ASSERT_EQ(qKVT.records(), 1u);
    QKVT& e = qKVT[1];
    EXPECT_EQ(e.ID_SENT, request);
    EXPECT_EQ(e.FOK2, 1);
    // The first answer has not arrived, so FOK1 is 0 and FOK2 is 1, the second row of the status
    // table above.
    EXPECT_EQ(e.SZSTATUS.str(), "Нет квитанции от ТУ");
    EXPECT_EQ(e.SZRESULTAT2.str(), "1 +данные есть");
    EXPECT_EQ(e.SZBUFF3.str(), "запрос");
    EXPECT_EQ(e.SZFILE3.str(), "ZAC_request.txt");
    EXPECT_EQ(e.SZKVT5.str(), "ARCH_0001.ARJ");
    // The folder is dated 18 December, the day in the request and the file name, not the 19th
    // given in the row's SZDATE.
    EXPECT_EQ(e.SZSAVEPATH.str(), (dir / "save").string() + "/2024\\12\\18\\");

    Queue<tqKvtTransfer> transfers;
    // Filing puts the reply in three places, checked in turn: the journal, the common copy folder
    // and the dated folder.
    ASSERT_EQ(SaveKVT_FNS211_KVT(*exd, e, transfers), 0);
    std::string text, file;
    exd->journal().mGetKVTFileFromDB_Short(request, 2, text, file);
    EXPECT_EQ(text, "ИдФайл:1\r\nКодНалич:1\r\n");
    EXPECT_EQ(file, positive);
    EXPECT_EQ(test::readFile(dir / "abs" / positive), "ИдФайл:1\r\nКодНалич:1\r\n");
    EXPECT_EQ(test::readFile(dir / "save" / "2024" / "12" / "18" / positive),
              "ИдФайл:1\r\nКодНалич:1\r\n");
    // The queue counts from 1, so the two transfers are [1] and [2]; the second takes the archive
    // itself to the archive folder.
    ASSERT_EQ(transfers.records(), 2u);
    EXPECT_EQ(transfers[1].LTYPE, 3);
    EXPECT_EQ(transfers[2].SZNEWFN.str(), (dir / "arh").string() + "/ARCH_0001.ARJ");

    // The same request answered again, negatively: the same row; the reply filed before stays
    // (unattended, the overwrite question is answered "No").
    qAr.free();
    reply(negative, "КодОшибки:5\r\n");
    ASSERT_EQ(mMove_qAr_qKVT_FNS211(*exd, qAr, qKVT), 0);
    // qKVT was not emptied between the two moves, so the second answer has to update the existing
    // row rather than add one.
    ASSERT_EQ(qKVT.records(), 1u);
    EXPECT_EQ(qKVT[1].FOK2, -1);
    EXPECT_EQ(qKVT[1].SZSTATUS.str(), "ФНС отказ (нет квитанции от ТУ)");
    EXPECT_EQ(qKVT[1].LSTYLE01, 3);
    // The negative reply has a file name of its own; putting the positive name back makes the save
    // meet the existing file and ask about overwriting.
    qKVT[1].SZFILE2 = positive;
    ui.on("Внимание!", "ФНС211 Файл уже существует:|", BtnNo, 1);
    SaveKVT_FNS211_KVT(*exd, qKVT[1], transfers);
    EXPECT_EQ(test::readFile(dir / "save" / "2024" / "12" / "18" / positive),
              "ИдФайл:1\r\nКодНалич:1\r\n");
}

// Without the account-query form the move binds nothing and tells the operator why, once.
TEST_F(Fns211Move, WithoutTheFormNothingIsBound) {
    // The form goes after SetUp has stored the request, so the reply would otherwise have found
    // its match.
    exd->journal().mDeleteForm(form);
    reply(positive, "КодНалич:1\r\n");
    ui.on("Ответы на запросы счетов не привязаны",
          "||Подробности: FNS211 ||Не заведена форма с типом \"ФНС запрос счета\"|Программа не "
          "может привязать сообщения к ID_Form",
          BtnOk, 1);
    // A missing form is reported to the operator only; the return value is still 0.
    EXPECT_EQ(mMove_qAr_qKVT_FNS211(*exd, qAr, qKVT), 0);
    EXPECT_TRUE(qKVT.empty());
}

} // namespace
} // namespace tq
