// "Ответ на ED273 списком" without its window: the short names of the payers, the list grouped
// by payer INN with counts and totals, the marks of a payer and of one document, the question
// before a document an ED274 answers already, and the notices created - one file each (checked
// by xmllint) with numbers counting down, a number whose hand-over failed taken again, or one
// PacketEID whose items take the free numbers below the packet's.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/workplace/ed274_list.h"
#include "ufebs/workplace/workplace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq {
namespace {

const char* const kOwn = "4525999000";
const char* const kCBR = "4583001999";

int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct Ed274ListRegistered {
    Ed274ListRegistered() {
        assembleUfebsTypes();
        registerUfebsWorkplace();
    }
};
const Ed274ListRegistered ed274ListRegistered;

tqED1__ order(int type, int32_t no, const char* inn, const char* payer, int64_t kop,
              int32_t docNo) {
    tqED1__ e;
    e.ED_TYPE = type;
    e.EDNO = no;
    e.EDDATE = kDay();
    e.EDAUTHOR = kCBR;
    e.ACCDOCNO = docNo;
    e.ACCDOCDATE = kDay();
    e.SUM.v = kop;
    e.PAYERINN = inn;
    e.PAYERNAME = payer;
    e.PAYEENAME = "ООО \"Получатель\" г.Москва";
    e.PURPOSE = "Оплата " + std::to_string(no);
    e.GPARENT_REF.EDNO = 300;
    e.GPARENT_REF.EDDATE = kDay();
    e.GPARENT_REF.EDAUTHOR = kCBR;
    return e;
}

// The bank's loaded day with five orders of three payers.
struct Day {
    cUFEBC u;
    test::ScriptedUi ui;
    Day() {
        u.mInit();
        u.SZCODE = kOwn;
        u.LDATE = kDay();
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 1000;
        auto& q = *u.PQED11_;
        q.add(order(113, 20, "7700000009", "ООО \"Ромашка\"", 11300, 1));
        q.add(order(114, 21, "7700000001", "OАO Лютик", 11400, 2));
        q.add(order(113, 23, "7700000009", "ООО \"Ромашка\" (второе имя)", 11500, 3));
        q.add(order(114, 25, "7700000001", "OАO Лютик", 20000, 4));
        q.add(order(113, 27, "7700000005", "ИП Иванов", 100, 5));
    }
};

TEST(Ed274List, ShortNamesOfClients) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"ООО \"Ромашка\" г.Москва", "Ромашка"},
        {"  Общество \" Лютик \"", "Лютик"},
        {"OАO Лютик", "Лютик"},   // Latin O, Cyrillic А, Latin O
        {"000 Береза", "Береза"}, // digits
        {"ЗАO Клен", "Клен"},     // Latin O last
        {"OOO Дуб", "Дуб"},       // Latin
        {"ОООДуб", "ОООДуб"},     // no blank after the form
        {"Один \"кавычка", "Один \"кавычка"},
        {"ИП Иванов", "ИП Иванов"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ed274List::mClientShortName(c.in), c.out) << cp1251ToUtf8(c.in);
    EXPECT_EQ(Ed274List::mClientShortName("ООО \"Ромашка\"", 3), "Ром");
}

TEST(Ed274List, TheQueryGroupsByPayerAndMarksCount) {
    Day d;
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    ASSERT_EQ(l.mQuery(), 8);
    EXPECT_EQ(Ed274List::rememberedDate(), kDay());
    EXPECT_EQ(l.listed(), &d.u);
    // Payers in INN order, each followed by its documents in the day's order.
    const auto& q = l.LQED11;
    std::string shape;
    for (const tqED274Mark& r : q)
        shape += std::to_string(r.LLEVEL) + ":" + std::to_string(r.EDNO) + " ";
    EXPECT_EQ(shape, "1:0 2:21 2:25 1:0 2:27 1:0 2:20 2:23 ");
    EXPECT_EQ(q[1].SZSTR.view(), "Лютик");
    EXPECT_EQ(q[1].ACCDOCNO, 2);
    EXPECT_EQ(q[1].SUM.v, 31400);
    EXPECT_EQ(q[6].SZSTR.view(), "Ромашка");
    EXPECT_EQ(q[6].SUM.v, 22800);
    EXPECT_EQ(q[2].SZED_TYPE.view(), "Инкассо");
    EXPECT_EQ(q[2].SZSTR.view(), "Получатель");
    EXPECT_EQ(q[2].PEPD_EDNO, 300);
    EXPECT_EQ(q[7].SZED_TYPE.view(), "Требование");

    // A payer marked with 5: its documents, not the payer row, with "Аннулировано".
    l.mark(1, 5);
    EXPECT_EQ(l.LCOUNT, 2);
    EXPECT_TRUE(q[1].INFOCODE.empty());
    EXPECT_EQ(q[2].INFOCODE.view(), "5");
    EXPECT_EQ(q[3].SZANNOTATION.view(), "Аннулировано");
    EXPECT_TRUE(q[5].INFOCODE.empty());
    l.mark(5, 8);
    EXPECT_EQ(q[5].SZANNOTATION.view(), "Принято к исполнению");
    l.mark(7, 4);
    EXPECT_EQ(q[7].SZANNOTATION.view(), l.codeText("4"));
    l.mark(8, 6);
    EXPECT_EQ(q[8].SZANNOTATION.view(), "Находится в очереди неисполненных распоряжений");
    EXPECT_EQ(l.LCOUNT, 5);
    // 0 clears one document; the totals stay.
    l.mark(2, 0);
    EXPECT_TRUE(q[2].INFOCODE.empty() && q[2].SZANNOTATION.empty());
    EXPECT_EQ(l.LCOUNT, 4);
    EXPECT_EQ(q[1].SUM.v, 31400);

    // The filter: a document number, then an amount.
    l.filter.byDocNo = true;
    l.filter.DOCNO = "000004";
    ASSERT_EQ(l.mQuery(), 2);
    EXPECT_EQ(l.LQED11[2].EDNO, 25);
    EXPECT_EQ(l.LCOUNT, 0);
    l.filter.byDocNo = false;
    l.filter.bySum = true;
    l.filter.DOCSUM.v = 100;
    ASSERT_EQ(l.mQuery(), 2);
    EXPECT_EQ(l.LQED11[2].EDNO, 27);
    // Another date whose day is not loaded: the list stays empty.
    l.filter.bySum = false;
    l.filter.EDDATE = kDay() - 1;
    d.ui.on("", "Загрузить день", BtnNo);
    EXPECT_EQ(l.mQuery(), 0);
    EXPECT_EQ(l.listed(), nullptr);
    EXPECT_EQ(l.LCOUNT, 0);
}

// The windows of a test: "ED274 найден" answered from a script, edits recorded.
struct Windows : Ed274ListWindows {
    int found = 0, foundAnswer = 0;
    int listWindow(Ed274List&) override { return 0; }
    int foundWindow(Ed274List&, const tqED274Mark&, const EdAny& f) override {
        ++found;
        EXPECT_EQ(f.type->name, "ED274");
        return foundAnswer;
    }
    int editWindow(Ed274List&, const tqED274Mark&, std::string& code,
                   std::string& annotation) override {
        code = "3";
        annotation = "Своими словами";
        return 1;
    }
};
struct Bound {
    Windows w;
    Ed274ListWindows* previous = Ed274ListWindows::bind(&w);
    ~Bound() { Ed274ListWindows::bind(previous); }
};

// The explanation each notification code gets when it is set from the keys or the popup; code 4
// takes its text in the code list "InfoCode".
// F4 shows the order or request itself, as the day's ED113/ED114 list holds it; a payer row
// shows nothing.
TEST(Ed274List, F4ShowsTheOrderOfTheDay) {
    Day d;
    EdAny held = edRegistry().make("ED113");
    ASSERT_TRUE(held);
    (*d.u.PQED11_)[1].SZBUFFER = held;
    int shown = 0;
    EdType::ViewFn kept;
    ASSERT_TRUE(edRegistry().amend("ED113", [&](EdType& t) {
        kept = t.view;
        t.view = [&](cUFEBC&, void*, int) {
            ++shown;
            return 0;
        };
    }));
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    ASSERT_EQ(l.mQuery(), 8);
    // Row 7 is ED113 20, the first of the day; row 6 its payer.
    ASSERT_EQ(l.LQED11[7].EDNO, 20);
    l.viewOrder(6);
    l.viewOrder(7);
    edRegistry().amend("ED113", [&](EdType& t) { t.view = kept; });
    EXPECT_EQ(shown, 1);
}

TEST(Ed274List, TheDefaultExplanationOfEveryCode) {
    Day d;
    Ed274List l(d.u);
    const std::pair<int, std::string> rows[] = {
        {1, "Аннулировано"},
        {2, "Аннулировано"},
        {3, "Аннулировано"},
        {4, l.codeText("4")},
        {5, "Аннулировано"},
        {6, "Находится в очереди неисполненных распоряжений"},
        {7, "Аннулировано"},
        {8, "Принято к исполнению"},
        {9, "Находится в очереди неисполненных распоряжений"},
        {0, ""},
    };
    for (const auto& [code, text] : rows)
        EXPECT_EQ(l.defaultAnnotation(code), text) << code;
}

TEST(Ed274List, ADocumentAnsweredAlreadyIsMarkedOnlyWhenTheOperatorSaysNew) {
    Day d;
    Bound b;
    gED274 done;
    done.EDNO = 900;
    done.EDDATE = kDay();
    done.EDAUTHOR = kOwn;
    done.GEDREFID.EDNO = 20;
    done.GEDREFID.EDDATE = kDay();
    done.GEDREFID.EDAUTHOR = kCBR;
    ASSERT_TRUE(d.u.PQ("ED274"));
    d.u.PQ("ED274")->add(&done);
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    l.mQuery();
    // Ромашка's two documents: ED113 20 is answered already.
    l.mark(6, 1);
    EXPECT_EQ(b.w.found, 1);
    EXPECT_TRUE(l.LQED11[7].INFOCODE.empty());
    EXPECT_EQ(l.LQED11[8].INFOCODE.view(), "1");
    b.w.foundAnswer = 1;
    l.mark(7, 2);
    EXPECT_EQ(b.w.found, 2);
    EXPECT_EQ(l.LQED11[7].INFOCODE.view(), "2");
    // The edit window does not ask; on a payer row its code and text go to every document.
    l.edit(6);
    EXPECT_EQ(b.w.found, 2);
    EXPECT_EQ(l.LQED11[7].INFOCODE.view(), "3");
    EXPECT_EQ(l.LQED11[8].SZANNOTATION.view(), "Своими словами");
    EXPECT_EQ(l.LCOUNT, 2);
}

// What the hand-overs received.
struct Handed {
    std::vector<std::string> texts;
    std::vector<int32_t> numbers;
    int failOn = 0; // the call (1-based) that fails
};
Handed gHanded;
int captureHandOver(cUFEBC&, std::string& text, int32_t& no, int32_t, std::string_view,
                    std::string_view type) {
    EXPECT_EQ(type, "ED274");
    gHanded.numbers.push_back(no);
    if (static_cast<int>(gHanded.numbers.size()) == gHanded.failOn)
        return 0;
    gHanded.texts.push_back(text);
    return 1;
}

std::string xmllint(const std::string& cp1251) {
    const auto r = test::run({"xmllint", "--noout", "-"}, cp1251);
    return r.exitCode == 0 ? std::string() : r.err;
}

// A value of the document by xmllint ("" when absent).
std::string xpath(const std::string& cp1251, const std::string& path) {
    const auto r = test::run({"xmllint", "--xpath", "string(" + path + ")", "-"}, cp1251);
    std::string v = r.out;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r'))
        v.pop_back();
    return v;
}

TEST(Ed274List, SingleNoticesCountDownAndAFailedNumberIsTakenAgain) {
    Day d;
    gHanded = {};
    gHanded.failOn = 2;
    const EdHandOverFn previous = setEdHandOver(&captureHandOver);
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    l.mQuery();
    l.mark(1, 5); // 21, 25
    l.mark(8, 8); // 23
    ASSERT_EQ(l.LCOUNT, 3);
    EXPECT_EQ(l.mCreateSingles(), 2);
    setEdHandOver(previous);
    // 1000 went out, 999 failed and was taken again by the third notice.
    ASSERT_EQ(gHanded.numbers, (std::vector<int32_t>{1000, 999, 999}));
    ASSERT_EQ(gHanded.texts.size(), 2u);
    for (const std::string& t : gHanded.texts)
        EXPECT_EQ(xmllint(t), "");
    const std::string& first = gHanded.texts[0];
    EXPECT_NE(first.find("<ED274"), std::string::npos) << first;
    EXPECT_NE(first.find("EDNo=\"1000\""), std::string::npos) << first;
    EXPECT_NE(first.find("EDReceiver=\"4583001999\""), std::string::npos) << first;
    EXPECT_NE(first.find("InfoCode=\"5\""), std::string::npos) << first;
    EXPECT_EQ(xpath(first, "//*[local-name()='EDRefID']/@EDNo"), "21");
    EXPECT_EQ(xpath(first, "//*[local-name()='EDRefID']/@EDAuthor"), kCBR);
    EXPECT_EQ(xpath(first, "//*[local-name()='EDRefID']/@EDDate"), "2026-03-05");
    EXPECT_EQ(xpath(first, "//*[local-name()='InitialED']/@EDNo"), "300");
    EXPECT_NE(first.find("Аннулировано"), std::string::npos);
    EXPECT_NE(gHanded.texts[1].find("InfoCode=\"8\""), std::string::npos);
    // Both sent numbers are registered; the next free one is below them.
    ASSERT_TRUE(d.u.PQED);
    EXPECT_TRUE(d.u.PQED->find(kOwn, kDay(), 1000));
    EXPECT_TRUE(d.u.PQED->find(kOwn, kDay(), 999));
    EXPECT_EQ(d.u.FENCENV_SKIPPREVIEW, 0);
}

struct Sent {
    gPacket head;
    std::vector<tqED2> items;
    int calls = 0;
};
Sent gSent;
int captureEID(cUFEBC&, gPacket& head, std::vector<tqED2>& list, bool skipView) {
    EXPECT_FALSE(skipView);
    gSent.head = head;
    gSent.items = list;
    ++gSent.calls;
    return 1;
}

TEST(Ed274List, APacketTakesTheTopNumberAndItsItemsTheNextBelow) {
    Day d;
    gSent = {};
    const UfebsSendingWindows before = ufebsSendingWindows();
    UfebsSendingWindows w = before;
    w.mSendPacketEID = &captureEID;
    registerUfebsSendingWindows(w);
    Ed274List l(d.u);
    l.filter.EDDATE = kDay();
    l.mQuery();
    EXPECT_EQ(l.mCreatePacket(), 0); // nothing marked
    l.mark(4, 7);                    // 27
    l.mark(6, 9);                    // 20, 23
    EXPECT_EQ(l.mCreatePacket(), 1);
    registerUfebsSendingWindows(before);
    ASSERT_EQ(gSent.calls, 1);
    EXPECT_EQ(gSent.head.EDNO, 1000);
    EXPECT_EQ(gSent.head.EDDATE, kDay());
    EXPECT_EQ(gSent.head.EDAUTHOR.view(), kOwn);
    EXPECT_EQ(gSent.head.EDQUANTITY, 3);
    ASSERT_EQ(gSent.items.size(), 3u);
    std::vector<int32_t> numbers;
    for (const tqED2& e : gSent.items) {
        numbers.push_back(e.EDNO);
        EXPECT_EQ(e.ED_TYPE, 274);
        ASSERT_TRUE(e.SZBUFFER);
        const auto& r = *static_cast<const gED274*>(e.SZBUFFER.rec.get());
        EXPECT_EQ(r.EDNO, e.EDNO);
        EXPECT_EQ(r.INFOCODE.view(), r.GEDREFID.EDNO == 27 ? "7" : "9");
        EXPECT_EQ(r.EDRECEIVER.view(), kCBR);
        EXPECT_EQ(r.GINITIALED.EDNO, 300);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{999, 998, 997}));
    // The item as the packet writes it is well formed.
    std::string text;
    ASSERT_EQ(edRegistry().write(d.u, gSent.items[0].SZBUFFER, text, 0), 1);
    EXPECT_EQ(xmllint(text), "");
}

TEST(Ed274List, NoDayAndNothingMarked) {
    {
        cUFEBC u;
        u.mInit();
        test::ScriptedUi ui;
        ui.on("", "День не загружен", BtnOk, 1);
        EXPECT_EQ(Ed274List::mED274List(u), 1);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    Day d;
    d.ui.on("Внимание!", "Нет отмеченных записей", BtnOk, 1);
    Ed274List l(d.u);
    EXPECT_FALSE(l.mAskCreate(false));
    l.filter.EDDATE = kDay();
    l.mQuery();
    l.mark(4, 1);
    d.ui.on("Внимание!", "Создать PackeEID c ED274 по отмеченным записям в количестве 1 ?", BtnNo,
            1);
    EXPECT_FALSE(l.mAskCreate(true));
}

} // namespace
} // namespace tq
