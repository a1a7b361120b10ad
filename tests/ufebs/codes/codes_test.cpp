// The code tables a UFEBS object fills while it initialises: the code lists and their lookups,
// the ED type names, the deposit operation kinds.
#include "shell/program.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ufebs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tq {
namespace {

class Codes : public ::testing::Test {
protected:
    void SetUp() override {
        // The type names come from the types' registrations.
        assembleUfebsTypes();
        registerUfebsCodes();
        u.mInit();
    }
    std::string text(std::string_view list, std::string_view code) {
        std::string out = "left over";
        u.mGetCodeText(list, code, out);
        return out;
    }
    cUFEBC u;
};

TEST_F(Codes, ListsAreFilledOnceSortedAndUnique) {
    const Queue<tqListCode>& q = *u.PQLISTCODE;
    EXPECT_EQ(q.records(), 528u);
    std::set<std::string> lists;
    std::set<std::pair<std::string, std::string>> keys;
    for (std::size_t i = 1; i <= q.records(); ++i) {
        const tqListCode& r = q[i];
        lists.insert(r.SZTYPE.str());
        EXPECT_TRUE(keys.emplace(r.SZTYPE.str(), r.SZCODE.str()).second)
            << r.SZTYPE.str() << " " << r.SZCODE.str();
        if (i > 1) {
            const tqListCode& p = q[i - 1];
            EXPECT_TRUE(p.SZTYPE.view() < r.SZTYPE.view() ||
                        (p.SZTYPE.view() == r.SZTYPE.view() && p.SZCODE.view() < r.SZCODE.view()));
        }
        // Only the control results carry a long text.
        if (r.SZTYPE.view() != "Error") {
            EXPECT_TRUE(r.SZFULLDESC.empty()) << r.SZTYPE.str();
        }
    }
    EXPECT_EQ(lists.size(), 92u);

    // A second initialisation adds nothing; another object has a table of its own.
    u.mInit();
    EXPECT_EQ(u.PQLISTCODE->records(), 528u);
    cUFEBC day;
    day.mInit();
    EXPECT_EQ(day.PQLISTCODE->records(), 528u);
    EXPECT_NE(day.PQLISTCODE.get(), u.PQLISTCODE.get());
}

TEST_F(Codes, TextLookups) {
    struct Case {
        const char* list;
        const char* code;
        const char* text;
    } const cases[] = {
        {"StatusStateCode", "", "Незадано"},
        {"RegistrationMode", "", "Незадано"},
        {"ReportID", "", "Все формы"},
        {"TransKind", "9", "мемориальный ордер"},
        {"TransKind", "09", "мемориальный ордер"},
        {"PtType", "0", ""},
        {"PaytKind", "0", ""},
        {"PaytCondition", "0", ""},
        {"StatusCode", "77", ""},
        {"EDDefineRequestCode", "00", ""},
        {"ChangeType", "1", "Добавление пользователя"},
        {"ChangeType", "NCNG", "Без изменений"},
        {"CreationReason", "SOBD",
         "Справочник БИК, формируемый в начале операционного дня в ЦК ПС"},
        {"CreationReasonCode", "SOBD",
         "Профиль, сформированный в начале ОД (в период обновления НСИ)"},
        {"Error", "0205", "ЗК не соответствует составителю"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.list, c.code), c.text) << c.list << " " << c.code;
    EXPECT_NE(text("PtType", "00"), "");

    std::string out;
    u.mGetErrorCodeText("0102", out);
    EXPECT_EQ(out, "Некорректна ЭЦП (КА)");
    u.mGetAbstractKindText(12, out); // looked up as "1"
    EXPECT_EQ(out, text("AbstractKind", "1"));
    u.mGetCodeTextByNo("StatusCode", 2, out); // "2", not "02"
    EXPECT_EQ(out, "");
    for (const tqListCode& r : *u.PQLISTCODE)
        if (r.SZTYPE.view() == "Error" && r.SZCODE.view() == "0102") {
            EXPECT_EQ(r.SZFULLDESC.view(),
                      "Результат проверки ЗК отрицательный (нарушена целостность сообщения).");
        }
}

// A question may stand in the string its answer goes into (a code read back from a text field
// and looked up in place): the answer is that of the question as it was asked, the string
// written only once the answer is found.
TEST_F(Codes, AQuestionStandingInItsAnswersStringIsAnsweredAsAsked) {
    const std::string expected = text("TransKind", "09");
    ASSERT_FALSE(expected.empty());
    std::string s = "09";
    u.mGetCodeText("TransKind", s, s);
    EXPECT_EQ(s, expected);
    s = "TransKind";
    u.mGetCodeText(s, "09", s);
    EXPECT_EQ(s, expected);
    // Asked again from the memo of the last answer, in place.
    s = "09";
    u.mGetCodeText("TransKind", s, s);
    EXPECT_EQ(s, expected);
}

// Every row's list and code asked in the lists' order and back: questions in turn mostly of one
// list and codes of one length that differ in a byte, each answered as a walk over the rows
// answers it.
TEST_F(Codes, EveryCodeAskedInTurnAsAWalkAnswers) {
    const auto& rows = u.PQLISTCODE->items();
    auto walk = [&](std::string_view list, std::string_view code) {
        for (const tqListCode& r : rows)
            if (r.SZTYPE.view() == list && r.SZCODE.view() == code)
                return r.SZDESC.str();
        return std::string();
    };
    std::vector<std::pair<std::string, std::string>> asked;
    for (const tqListCode& r : rows)
        asked.emplace_back(r.SZTYPE.str(), r.SZCODE.str());
    ASSERT_GT(asked.size(), 100u);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [list, code] : asked)
            EXPECT_EQ(text(list, code), walk(list, code)) << list << " " << code;
        std::reverse(asked.begin(), asked.end());
    }
}

// A question asked again has the answer of the lists as they stand now: after a row's text is
// edited, after a row of the same code is put before it (the first row in the queue's order
// answers), from another object with lists of its own asked in turn, and from another thread.
TEST_F(Codes, AQuestionAskedAgainFollowsTheLists) {
    cUFEBC day;
    day.mInit();
    EXPECT_EQ(text("TransKind", "09"), "мемориальный ордер");
    EXPECT_EQ(text("TransKind", "09"), "мемориальный ордер");
    EXPECT_EQ(text("PaytKind", "09"), "");
    auto rowOf = [&](std::string_view list, std::string_view code) -> tqListCode* {
        for (tqListCode& r : u.PQLISTCODE->items())
            if (r.SZTYPE.view() == list && r.SZCODE.view() == code)
                return &r;
        return nullptr;
    };
    tqListCode* r = rowOf("TransKind", "09");
    ASSERT_NE(r, nullptr);
    r->SZDESC = "правлено";
    EXPECT_EQ(text("TransKind", "09"), "правлено");
    tqListCode first = *rowOf("TransKind", "09");
    first.SZDESC = "первая";
    auto& rows = u.PQLISTCODE->items();
    rows.insert(rows.begin(), first);
    EXPECT_EQ(text("TransKind", "09"), "первая");
    // Another object's lists, asked in turn with this one's.
    std::string other;
    for (int i = 0; i < 3; ++i) {
        day.mGetCodeText("TransKind", "09", other);
        EXPECT_EQ(other, "мемориальный ордер");
        EXPECT_EQ(text("TransKind", "09"), "первая");
    }
    // Another thread, which asked the same question before the lists changed.
    std::string before, after;
    std::thread([&] { day.mGetCodeText("TransKind", "09", before); }).join();
    std::thread([&] {
        u.mGetCodeText("TransKind", "09", before);
        u.PQLISTCODE->items().erase(u.PQLISTCODE->items().begin());
        u.mGetCodeText("TransKind", "09", after);
    }).join();
    EXPECT_EQ(before, "первая");
    EXPECT_EQ(after, "правлено");
    EXPECT_EQ(text("TransKind", "09"), "правлено");
}

TEST_F(Codes, PickListsSortAsText) {
    Queue<tqPickCode> pick;
    auto codes = [&] {
        std::string s;
        for (const tqPickCode& r : pick)
            s += r.SZCODE.str() + ",";
        return s;
    };
    u.mFillCodeList(pick, "ValsPackType");
    EXPECT_EQ(codes(), "1,10,11,12,15,19,22,23,24,25,");
    EXPECT_EQ(pick[1].SZTEXT.view(), "1 Кассета для банкнот");
    u.mFillCodeList(pick, "ChangeType");
    EXPECT_EQ(codes(), "1,2,3,ADDD,CHGD,DLTD,NCNG,");
    u.mFillCodeList(pick, "StoppageMode");
    EXPECT_EQ(pick[1].SZCODE.view(), ""); // the empty code first
    u.mFillCodeList(pick, "EDDefineRequestCode");
    EXPECT_EQ(pick.records(), 0u);
    u.mFillCodeList(pick, "EDTypeNo");
    EXPECT_EQ(pick.records(), 86u + 4u);
    EXPECT_EQ(pick[1].SZCODE.view(), "ED101");
    EXPECT_EQ(pick[pick.records()].SZTEXT.view(), "TestSVK Тест");
    EXPECT_EQ(pick[pick.records() - 4].SZCODE.view(), "PacketCash");
}

TEST_F(Codes, TypeNames) {
    const Queue<tqEDType>& q = *u.PQEDTYPE;
    ASSERT_EQ(q.records(), 86u);
    int offered = 0, testOnly = 0;
    for (std::size_t i = 1; i <= q.records(); ++i) {
        offered += q[i].FLAG == 1;
        testOnly += q[i].FLAG == 2;
        if (i > 1) {
            EXPECT_LT(q[i - 1].SZTYPE.view(), q[i].SZTYPE.view());
        }
    }
    EXPECT_EQ(offered, 13);
    EXPECT_EQ(testOnly, 1);

    std::string name;
    u.mGetEDTypeText("ED274", name);
    EXPECT_EQ(name.size(), 127u);
    EXPECT_TRUE(name.ends_with("выставляемого на оплату платежного требов")) << name;
    u.mGetEDTypeText("ED999", name);
    EXPECT_EQ(name, "Запрос-зонд");
    u.mGetEDTypeTextByNo(5, name); // "ED5" is not listed: the text stays
    EXPECT_EQ(name, "Запрос-зонд");
    u.mGetEDTypeTextByNo(102, name);
    EXPECT_EQ(name, "Аккредитив - отменен с 01.04.13 УФЭБС 2.5.8");
}

TEST_F(Codes, DepositOperationKinds) {
    const Queue<tqDepositOpKind>& f = *u.PQDEPOSITOPKIND_F;
    const Queue<tqDepositOpKind>& a = *u.PQDEPOSITOPKIND_A;
    ASSERT_EQ(f.records(), 11u);
    EXPECT_EQ(f[4].SZCODE.view(), "1WF");
    EXPECT_EQ(f[4].SZSHORTDESC.view(), "1 неделя (Т+0) 7 календарных дней");
    EXPECT_EQ(f[3].SZSHORTDESC.view(), "Спот-некст (Т+2) 1 календарный день");
    ASSERT_GE(a.records(), 3u);
    EXPECT_EQ(a[1].SZCODE.view(), "1WA");
    EXPECT_EQ(a[1].SZSHORTDESC.view(), "1 неделя (Т+1)");
    EXPECT_TRUE(a[1].SZDEPOSITSROK.empty());
    // The row of other terms closes the auction list; a search by code never reaches it.
    ASSERT_EQ(a.records(), 4u);
    EXPECT_EQ(a[4].SZCODENAME.view(), "Иные условия");
    const std::size_t found =
        a.findIf([](const tqDepositOpKind& r) { return r.SZCODE.view() == "3MA"; });
    EXPECT_EQ(a[found].SZCODENAME.view(), "3 месяца");
    EXPECT_EQ(a.findIf([](const tqDepositOpKind& r) { return r.SZCODE.view() == "s/w"; }), 0u);
    // Refilling never doubles the rows.
    u.mFillDepositOpKinds();
    EXPECT_EQ(f.records(), 11u);
    EXPECT_EQ(u.PQDEPOSITOPKIND_A->records(), a.records());
}

// A code's text is what a walk over the rows in their order finds first, whatever the order
// the rows stand in and whatever was changed since the last lookup.
TEST_F(Codes, ACodeIsFoundAsAWalkOverTheRowsFindsItAfterEveryChange) {
    Queue<tqListCode>& q = *u.PQLISTCODE;
    const auto walk = [&](std::string_view list, std::string_view code) {
        for (const tqListCode& r : q.items())
            if (r.SZTYPE.view() == list && r.SZCODE.view() == code)
                return r.SZDESC.str();
        return std::string();
    };
    const auto sameAsWalk = [&](const char* when) {
        std::vector<std::pair<std::string, std::string>> probes;
        for (const tqListCode& r : q.items()) {
            const std::string list = r.SZTYPE.str(), code = r.SZCODE.str();
            probes.emplace_back(list, code);
            probes.emplace_back(list, code + "0");
            probes.emplace_back(list, code.substr(0, code.size() / 2));
            probes.emplace_back(list.substr(0, list.size() - 1), code);
        }
        probes.emplace_back("", "");
        probes.emplace_back("PaytKind", "");
        for (const auto& [list, code] : probes)
            ASSERT_EQ(text(list, code), walk(list, code)) << when << ": " << list << "/" << code;
    };
    ASSERT_EQ(text("PaytKind", "4"), "Срочно");
    sameAsWalk("as loaded");
    // A text edited in place, a row of a key met before put first, rows out of order at the end.
    q[1].SZDESC = "изменен";
    sameAsWalk("edited");
    tqListCode twin = q[q.records() / 2];
    twin.SZDESC = "первый из двух";
    q.add(twin, 1);
    EXPECT_EQ(text(twin.SZTYPE.view(), twin.SZCODE.view()), "первый из двух");
    sameAsWalk("a twin put first");
    q.add({"Zeta", "2", "два", ""});
    q.add({"Alpha", "1", "один", ""});
    q.add({"PaytKind", "1", "второй", ""});
    sameAsWalk("rows added out of order");
    q.del(1);
    sameAsWalk("a row taken out");
    q.free();
    EXPECT_EQ(text("PaytKind", "1"), "");
    q.add({"PaytKind", "1", "единственный", ""});
    EXPECT_EQ(text("PaytKind", "1"), "единственный");
    // A list replaced whole by another of the same size.
    Queue<tqListCode> other;
    other.add({"PaytKind", "1", "из другого", ""});
    q = other;
    EXPECT_EQ(text("PaytKind", "1"), "из другого");
}

} // namespace
} // namespace tq
