// The accounts window without its widgets: the form's messages within a range with their
// answers, the set-account completion with its refusals, and the text routines that read a
// stored account message.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/f311_accounts.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax_accounts;

// These routines work on plain strings, so the test needs no journal and no fixture.
TEST(F311AccountTexts, KindNumberAccountAndQuotes) {
    // The fourth character of the name gives the operation and the fifth the kind of message. An
    // unknown operation, the 5 in SBC51, leaves the text starting with a space, and an unknown
    // kind, the 9 in SBC09, leaves out the brackets.
    struct {
        const char* name;
        const char* kind;
    } kinds[] = {{"SBC13", "Изменение (откорректированное сообщение)"},
                 {"SBC51", " (первичное сообщение)"},
                 {"SBC09", "Открытие"},
                 {"SBC22", "Закрытие (вновь сформированное сообщение)"}};
    for (const auto& k : kinds)
        EXPECT_EQ(mF311_GetKindText(k.name), k.kind) << k.name;

    const std::string text = "ИдФайл:X\r\nНомСооб:1234000000000001,100\r\nНомСч:"
                             "40702810900000000001\r\nНаимНП:ООО \"Ромашка\"\r\nДатаСооб:1\r\n";
    // The first eight digits, 12340000, are dropped and the comma becomes an underscore:
    // 1234000000000001,100 gives 00000001_100.
    EXPECT_EQ(mF311_GetMessageNumber(text), "00000001_100");
    EXPECT_EQ(mF311_GetMessageNumber("ИдФайл:X\r\n"), "");
    std::string account, name;
    mF311_GetAccountAndName(text, account, name);
    EXPECT_EQ(account, "40702810900000000001");
    EXPECT_EQ(name, "ООО \"Ромашка\"");
    // Both name tags are present now, and the person's name wins over НаимНП.
    mF311_GetAccountAndName(text + "ФИОИП:Иванов,Иван,Иванович\r\n", account, name);
    EXPECT_EQ(name, "Иванов,Иван,Иванович");
    // A tag with no line end after it gives nothing.
    mF311_GetAccountAndName("НаимНП:ООО", account, name);
    // Both strings still held the values of the call before, so this also shows that the routine
    // clears them.
    EXPECT_EQ(name, "");
    EXPECT_EQ(account, "");

    // Both sorts of quotes go, runs of spaces shrink to one and the ends are trimmed.
    std::string q = "  ООО  \"Ромашка\" 'и'  К ";
    mStripQuotes(q);
    EXPECT_EQ(q, "ООО Ромашка и К");
    // The 20 digits are cut into groups of 5, 3, 1, 6 and 5. An empty account stays empty and gets
    // no points.
    EXPECT_EQ(mF311_AccountShown("40702810900000000001"), "40702.810.9.000000.00001");
    EXPECT_EQ(mF311_AccountShown(""), "");
}

// An open journal with one form of type 6. The tests fill it through sent() and read it back
// through cF311Accounts.
struct F311Accounts : test::JournalFixture {
    int32_t form = 0;
    void SetUp() override {
        JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        ZN_EXDList f;
        f.szName = "311-П Счета";
        f.lType = 6;
        std::string err;
        form = exd->journal().mAdd_EXDList(f, err);
        ASSERT_GT(form, 0);
    }
    // Adds a sent record and returns its number. str holds four parts divided by "|": the two
    // answer marks, the account and its holder. A list of 0 means the fixture's own form.
    int32_t sent(const char* okud, const char* dtmo, const char* str, const char* file,
                 int32_t list = 0) {
        ZN_EXDSent s;
        s.ID_List = list ? list : form;
        s.OKUD = okud;
        s.DTMO = dtmo;
        s.DTMF = std::string(dtmo) + "101010";
        s.szStr = str;
        s.szKVT1_FN = file;
        s.szTIED1 = "принят";
        const int32_t id = exd->journal().mAdd_EXDSent_Rec(s);
        EXPECT_GT(id, 0);
        return id;
    }
};

TEST_F(F311Accounts, TheRangeListsTheFormsMessagesHighestNumberFirst) {
    // The two records lie exactly on the first and last day of the range, so both ends must count
    // as inside. They are added lowest number first, the reverse of the order expected.
    const int32_t a = sent("00000001_100", "20240101",
                           "pf|fss|40702810900000000001|ООО \"Ромашка\"", "SBC01_a.xml");
    const int32_t b = sent("00000003_100", "20241231", "|||ИП Иванов", "SBC21_b.xml");
    sent("00000002_100", "20250101", "", "SBC11_c.xml");           // after the range
    sent("00000009_100", "20240601", "", "SBC11_d.xml", form + 1); // another form
    // Slot 4 takes this answer and slot 5 the other one. FOK is set here only, which makes this
    // the decided answer.
    tqKvtExtra pf;
    pf.FOK = 1;
    pf.SZDATE = "20240105120000";
    pf.SZRESULTAT = "Сообщение принято";
    exd->journal().mSaveKVTFileInDB(a, 4, pf, "ответ ПФ", "SBP01_a.xml");
    tqKvtExtra fss; // an answer not yet decided: its name only
    exd->journal().mSaveKVTFileInDB(a, 5, fss, "ответ ФСС", "SBR01_a.xml");

    cF311Accounts acc(*exd, form);
    ASSERT_TRUE(acc.open());
    // open() proposes today as the end of the range. The test then sets its own dates, and they
    // take effect with load().
    EXPECT_EQ(acc.dateTo, today());
    acc.dateFrom = dateFromYmd(2024, 1, 1);
    acc.dateTo = dateFromYmd(2024, 12, 31);
    acc.load();
    ASSERT_EQ(acc.rows().records(), 2u);
    const tqF311Account& first = acc.rows()[1];
    const tqF311Account& second = acc.rows()[2];
    EXPECT_EQ(first.ID, b);
    EXPECT_EQ(first.SZOPER.str(), "Закрытие (первичное сообщение)");
    EXPECT_EQ(first.SZNAMEACCOUNTS.str(), "ИП Иванов");
    EXPECT_EQ(second.ID, a);
    EXPECT_EQ(second.DATEREPORT, dateFromYmd(2024, 1, 1));
    EXPECT_EQ(second.SZKVT4.str(), "pf");
    EXPECT_EQ(second.SZKVT5.str(), "fss");
    EXPECT_EQ(second.SZACCOUNT.str(), "40702810900000000001");
    EXPECT_EQ(second.SZNAMEACCOUNT.str(), "ООО \"Ромашка\"");
    // The list's short name drops the legal form but keeps the quotes; "ИП Иванов" above is left
    // as it is.
    EXPECT_EQ(second.SZNAMEACCOUNTS.str(), "\"Ромашка\"");
    EXPECT_EQ(second.SZTIED1.str(), "принят");
    EXPECT_EQ(second.SZFN_PF.str(), "SBP01_a.xml");
    EXPECT_EQ(second.DATEPF.str(), "20240105120000");
    EXPECT_EQ(second.SZTIEDPF.str(), "Сообщение принято");
    EXPECT_EQ(second.SZFN_FSS.str(), "SBR01_a.xml");
    // An answer without a verdict shows its file name but no date.
    EXPECT_EQ(second.DATEFSS.str(), "");

    // The box is expected three times, once for each call below. Rows count from 1, so 0 is no
    // row, and 9 lies beyond the two loaded.
    ui.on("Печать", "Запись не выбрана", BtnOk, 3);
    EXPECT_EQ(acc.printOrder(0), -1);
    EXPECT_EQ(acc.printAnswer(0, 2), -1);
    EXPECT_EQ(acc.printAnswer(9, 3), -1);
}

// "Установить счет": refused for a row that has its account and for a message not stored; a
// message whose number is not the row's is not saved; otherwise the account and holder go into
// the sent record with the group file the first receipt names.
TEST_F(F311Accounts, SetAccountCompletesAMessageSentWithoutIt) {
    // Four records for four outcomes: the account is already there, everything needed is stored,
    // no message is stored, and the stored message belongs to another number.
    const int32_t done = sent("00000005_100", "20240301", "||40702810900000000001|ООО", "f1");
    const int32_t bare = sent("00000004_100", "20240301", "pf||", "f2");
    const int32_t lost = sent("00000003_100", "20240301", "", "f3");
    const int32_t other = sent("00000002_100", "20240301", "", "f4");
    const std::string message = "НомСооб:1234000000000004,100\r\nНомСч:40702810900000000002\r\n"
                                "НаимНП:ООО 'Лютик'\r\n";
    // Slot 3 holds the message as sent and slot 1 the first receipt. The same message is stored
    // for "other", whose own number ends in 2 and not in 4.
    exd->journal().mSaveKVTFileInDB_Short(bare, 3, message, "SBC01.txt");
    exd->journal().mSaveKVTFileInDB_Short(
        bare, 1, "Квитанция\r\nФайл AN25000240301_0001.arj принят\r\n", "kvt1.txt");
    exd->journal().mSaveKVTFileInDB_Short(other, 3, message, "SBC01.txt");
    cF311Accounts acc(*exd, form);
    ASSERT_TRUE(acc.open());
    acc.dateFrom = dateFromYmd(2024, 3, 1);
    acc.load();
    ASSERT_EQ(acc.rows().records(), 4u);
    // Rows are sorted by number, so a record's row is looked up by its ID. A result of 0 means it
    // was not found.
    auto pos = [&](int32_t id) {
        for (std::size_t i = 1; i <= acc.rows().records(); ++i)
            if (acc.rows()[i].ID == id)
                return i;
        return std::size_t(0);
    };
    cF311Accounts::SetAccount s;
    ui.on("", "Счет уже установлен", BtnOk, 1);
    EXPECT_FALSE(acc.prepareSetAccount(pos(done), s));
    ui.on("", "Данные не были сохранены в базе", BtnOk, 1);
    EXPECT_FALSE(acc.prepareSetAccount(pos(lost), s));

    // A missing first receipt is only told; the preparation still succeeds. The refusal comes at
    // saving, where the numbers 00000004_100 and 00000002_100 differ, and the record keeps its
    // empty string.
    ui.on("", "KVT1 пуст", BtnOk, 1);
    ASSERT_TRUE(acc.prepareSetAccount(pos(other), s));
    ui.on("", "Номера сообщений не равны", BtnOk, 1);
    EXPECT_EQ(acc.saveAccount(s), 1);
    ZN_EXDSent rec;
    exd->journal().mGet_EXDSent_ByID(rec, other);
    EXPECT_EQ(rec.szStr.str(), "");

    // s is filled anew here, from the message and its receipt. The group file is the name found in
    // the receipt, without ".arj".
    ASSERT_TRUE(acc.prepareSetAccount(pos(bare), s));
    EXPECT_EQ(s.account, "40702810900000000002");
    EXPECT_EQ(s.name, "ООО 'Лютик'");
    EXPECT_EQ(s.number, "00000004_100");
    EXPECT_EQ(s.groupFile, "AN25000240301_0001");
    ASSERT_EQ(acc.saveAccount(s), 0) << ui.transcript();
    exd->journal().mGet_EXDSent_ByID(rec, bare);
    // The parts already there stay: "pf" is kept, the second part remains empty, and account and
    // holder take the third and fourth places. The single quotes of the message are stored as
    // double ones.
    EXPECT_EQ(rec.szStr.str(), "pf||40702810900000000002|ООО \"Лютик\"");
    ASSERT_GT(rec.ID_GF, 0);
    std::string gf;
    exd->journal().mGet_GF_FN_Short(rec.ID_GF, gf);
    EXPECT_EQ(gf, "AN25000240301_0001");
    // Loaded again so that the row shows what was written to the journal.
    acc.load();
    EXPECT_EQ(acc.rows()[pos(bare)].SZNAMEACCOUNTS.str(), "\"Лютик\"");
}

} // namespace
} // namespace tq
