// The ED244 answers: the code lists and the first format's tab rule, its own text read back by
// xmllint, the second format written by its type's writer with only the details ticked, the
// entry by format, and the answer a payment view builds with its code.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "test_types.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/workplace.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Follows an ED244 answer from its code lists to the text that is handed over. The types are
// registered during static initialisation, and each test works on its own empty day. HandOver
// replaces the hand-over function with one that keeps the text in gHanded, so both formats and the
// registry's create can be checked by their result. The dialog is replaced in the same manner
// through Ed244Windows::bind. Both replacements apply to the whole process and must be put back,
// or later tests would use them.
const char* kEd244AnswerOwn = "4525225000";

struct Ed244AnswerRegistered {
    Ed244AnswerRegistered() {
        assembleUfebsTypes();
        test::registerWorkplaceTestTypes();
        registerUfebsWorkplace();
    }
};
// A namespace-scope object, so its constructor registers the types before gtest starts the first
// test.
const Ed244AnswerRegistered ed244AnswerRegistered;

struct Ed244AnswerDay {
    cUFEBC u;
    Ed244AnswerDay() {
        u.mInit();
        u.SZCODE = kEd244AnswerOwn;
        u.LDATE = dateFromYmd(2024, 3, 15);
        // The range for the day's own numbers. The entry test relies on its upper end: a new
        // answer there is expected to get 1000.
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 1000;
    }
};

// What the last hand-over received.
struct Handed {
    std::string text, type;
    int32_t no = 0;
    // Tells a refused answer from an accepted one, since the text of the previous hand-over stays
    // in place after a refusal.
    int calls = 0;
};
Handed gHanded;
int captureHandOver(cUFEBC&, std::string& text, int32_t& no, int32_t, std::string_view,
                    std::string_view type) {
    // Text and type are copied because the tests read them after the caller's own strings may be
    // gone. The result 1 is the value the tests then expect from a successful creation.
    gHanded.text = text;
    gHanded.type = type;
    gHanded.no = no;
    ++gHanded.calls;
    return 1;
}
struct HandOver {
    EdHandOverFn previous;
    // Clearing the record here gives each test a call count from zero. The destructor restores the
    // old function even when an assertion leaves the test early.
    HandOver() : previous(setEdHandOver(&captureHandOver)) { gHanded = {}; }
    ~HandOver() { setEdHandOver(previous); }
};

std::string xmllint(const std::string& cp1251) {
    // The dash makes xmllint read standard input, and no schema is given, so this checks
    // well-formedness only. An empty result means accepted; otherwise the parser's message appears
    // in the failed comparison.
    const auto r = test::run({"xmllint", "--noout", "-"}, cp1251);
    return r.exitCode == 0 ? std::string() : r.err;
}

TEST(Ed244Answer, CodeListsAndTheFirstFormatsTabs) {
    const auto& v2 = Ed244Answer::requestCodes(2);
    // The size is asserted first because element 13 is read next. Codes start at "01", so index 13
    // holds "14".
    ASSERT_EQ(v2.size(), 15u);
    EXPECT_EQ(v2[13].CODE.view(), "14");
    // The short text is cut at 30 characters, here in the middle of a word. It is converted first
    // because the record holds windows-1251.
    EXPECT_EQ(cp1251ToUtf8(v2[13].SZCODESHORT.str()),
              test::utf8(u8"14-Запрос информации, связанно"));
    EXPECT_EQ(v2[13].SZCODE.view(), "");
    EXPECT_EQ(Ed244Answer::answerCodes(2).back().CODE.view(), "99");
    auto codes = [](const std::vector<tqED244Code>& l) {
        std::string s;
        for (const auto& c : l)
            s += c.CODE.str() + " ";
        return s;
    };
    // The helper puts a space after each code, hence the one at the end. Request 00 offers all
    // eight answers, 03 adds 01 to its own code, and 09 offers none.
    EXPECT_EQ(codes(Ed244Answer::offeredAnswers("00")), "01 02 03 04 05 06 07 08 ");
    EXPECT_EQ(codes(Ed244Answer::offeredAnswers("03")), "01 03 ");
    EXPECT_EQ(codes(Ed244Answer::offeredAnswers("02")), "01 02 ");
    EXPECT_EQ(codes(Ed244Answer::offeredAnswers("06")), "06 ");
    EXPECT_EQ(codes(Ed244Answer::offeredAnswers("09")), "");
    // 0 means no tab. Request 00 follows the answer, so 00/05 gives 5. Requests 01 and 03 give 0
    // for an answer they do not match, as in 01/03, while 04 keeps its tab 4 even with answer 01.
    const struct {
        const char *rq, *an;
        int tab;
    } tabs[] = {{"00", "05", 5}, {"00", "", 0},   {"01", "01", 1}, {"02", "02", 2},
                {"01", "03", 0}, {"03", "03", 3}, {"03", "02", 0}, {"04", "01", 4},
                {"08", "", 8},   {"09", "01", 0}};
    for (const auto& t : tabs)
        EXPECT_EQ(Ed244Answer::tabOf(t.rq, t.an), t.tab) << t.rq << "/" << t.an;
}

tqED244Answer answerOf(const char* rq, const char* an) {
    tqED244Answer a;
    a.EDNO = 77;
    a.EDDATE = dateFromYmd(2024, 3, 15);
    a.EDAUTHOR = kEd244AnswerOwn;
    a.EDDEFINEREQUESTCODE = rq;
    a.EDDEFINEANSWERCODE = an;
    a.GORIGINALEPD.EDNO = 5;
    a.GORIGINALEPD.EDDATE = dateFromYmd(2024, 3, 14);
    a.GORIGINALEPD.EDAUTHOR = kEd244AnswerOwn;
    // The author of the initial request becomes the receiver of the answer: EDRECEIVER is not set
    // here, yet the texts below carry 4525000000.
    a.GINITIALED.EDNO = 9;
    a.GINITIALED.EDDATE = dateFromYmd(2024, 3, 15);
    a.GINITIALED.EDAUTHOR = "4525000000";
    // A number or account of "0" counts as not given: the first format's expected text has neither
    // AccDocNo nor PayeeAcc.
    a.ACCDOCNO = "0";
    a.ACCDOCDATE = dateFromYmd(2024, 3, 14);
    a.SUM.v = 123456;
    a.PAYERACC = "40702810000000000001";
    a.PAYEEACC = "0";
    // The two names carry quotes, a line break and the characters < > &, so one answer exercises
    // both the line-break rule and the escaping.
    a.PAYERLONGNAME = "ООО \"Поле\"\r\nвторая строка";
    a.PAYEELONGNAME = "ИП <Петров> & сын";
    return a;
}

TEST(Ed244Answer, FirstFormatTextLineByLine) {
    Ed244AnswerDay d;
    HandOver h;
    tqED244Answer a = answerOf("01", "01");
    ASSERT_EQ(Ed244Answer::createV1(d.u, a), 1);
    EXPECT_EQ(gHanded.type, "ED244");
    // The whole text is compared, including attribute order, indents and the missing line break at
    // the end. In this case the line break in the payer's name becomes two spaces, and the sum
    // goes out as the whole number 123456.
    const std::string want =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<ED244 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"77\" EDDate=\"2024-03-15\" "
        "EDAuthor=\"4525225000\" EDReceiver=\"4525000000\" EDDefineRequestCode=\"01\" "
        "EDDefineAnswerCode=\"01\">\r\n"
        " <OriginalEPD EDNo=\"5\" EDDate=\"2024-03-14\" EDAuthor=\"4525225000\"/>\r\n"
        " <EDDefineAnswerInfo AccDocDate=\"2024-03-14\" PayerAcc=\"40702810000000000001\" "
        "Sum=\"123456\">\r\n"
        "  <PayerLongName>ООО \"Поле\"  вторая строка</PayerLongName>\r\n"
        "  <PayeeLongName>ИП &lt;Петров&gt; &amp; сын</PayeeLongName>\r\n"
        " </EDDefineAnswerInfo>\r\n"
        " <InitialED EDNo=\"9\" EDDate=\"2024-03-15\" EDAuthor=\"4525000000\"/>\r\n"
        "</ED244>";
    EXPECT_EQ(gHanded.text, want);
    EXPECT_EQ(xmllint(gHanded.text), "");
    // The key is now the day's: a second answer under it is refused.
    {
        test::ScriptedUi ui;
        ui.on("", "ED с номерм 77 уже существует", BtnOk, 1);
        // Same author, date and number as the first answer. The call count of 1 below shows that
        // the refusal comes before the hand-over.
        tqED244Answer b = answerOf("01", "01");
        EXPECT_EQ(Ed244Answer::createV1(d.u, b), 0);
        EXPECT_EQ(gHanded.calls, 1);
    }
    // The duplicate check keeps line breaks in its names; request 04 writes the payer whatever
    // the answer; the fields of the tax block go into one empty element.
    tqED244Answer c = answerOf("03", "03");
    EXPECT_NE(Ed244Answer::textV1(c).find("<PayerLongName>ООО \"Поле\"\r\nвторая строка<"),
              std::string::npos);
    EXPECT_NE(Ed244Answer::textV1(c).find(" AccDocDate=\"2024-03-14\" PayerAcc="),
              std::string::npos);
    tqED244Answer e = answerOf("04", "01");
    EXPECT_NE(Ed244Answer::textV1(e).find(" <EDDefineAnswerInfo>\r\n  <PayerLongName>"),
              std::string::npos);
    // Two fields of the block are filled and just these two appear as attributes.
    tqED244Answer f = answerOf("08", "08");
    f.GACCDOCADDINFO.PAYEEKPP = "770101001";
    f.GACCDOCADDINFO.CBC = "18210101011011000110";
    EXPECT_NE(Ed244Answer::textV1(f).find(
                  "  <AccDocAddInfo PayeeKPP=\"770101001\" CBC=\"18210101011011000110\" />\r\n"),
              std::string::npos);
    // Request 09 has no tab in the table above, and accordingly no details are written.
    tqED244Answer g = answerOf("09", "01");
    EXPECT_EQ(Ed244Answer::textV1(g).find("EDDefineAnswerInfo"), std::string::npos);
}

TEST(Ed244Answer, SecondFormatSendsOnlyTheDetailsTicked) {
    Ed244AnswerDay d;
    HandOver h;
    // Nothing ticked, no field rows: no answer details at all.
    tqED244Answer a = answerOf("05", "05");
    // With the receiver cleared, the text must still name the author of the initial request.
    a.EDRECEIVER.clear();
    EXPECT_EQ(Ed244Answer::createV2(d.u, a), 1);
    EXPECT_EQ(gHanded.text.find("EDDefineAnswerInfo"), std::string::npos) << gHanded.text;
    EXPECT_NE(gHanded.text.find("EDReceiver=\"4525000000\""), std::string::npos) << gHanded.text;
    EXPECT_EQ(xmllint(gHanded.text), "");
    // The payee's name and a marked field row: the row written; the payer's name was filled but
    // not ticked.
    tqED244Answer b = answerOf("05", "05");
    // Number 77 is already taken in this day by the first answer.
    b.EDNO = 78;
    b.PAYEELONGNAME = "ООО \"Ромашка\"";
    // A bit mask of the ticked details. Only the payee's name is set, although answerOf filled
    // many other fields.
    b.F = Ed244Answer::bPayeeLongName;
    tqED244Field row;
    row.FIELDNO = "103";
    row.FIELDVALUE = "770101001";
    row.M = "*";
    b.FIELDS.add(row);
    // The same row is added again with another number and no mark. It keeps the old value, so its
    // absence is checked by the number 104, not by the value.
    row.FIELDNO = "104";
    row.M = "";
    b.FIELDS.add(row);
    EXPECT_EQ(Ed244Answer::createV2(d.u, b), 1);
    const std::string& t = gHanded.text;
    EXPECT_EQ(xmllint(t), "");
    // The record holds the plain name; the writer escapes what the element text needs.
    EXPECT_NE(t.find("<PayeeLongName>ООО \"Ромашка\"</PayeeLongName>"), std::string::npos) << t;
    // A name escaped twice would show up here, because the ampersand of the first escape would
    // itself become &amp;.
    EXPECT_EQ(t.find("&amp;"), std::string::npos);
    // This word comes from the payer's name, which was filled but not ticked.
    EXPECT_EQ(t.find("Поле"), std::string::npos);
    EXPECT_NE(t.find("770101001"), std::string::npos);
    EXPECT_EQ(t.find(">104<"), std::string::npos);
    // The test never set this bit: createV2 sets it in the caller's answer because a row is
    // marked.
    EXPECT_EQ(b.F & Ed244Answer::bFieldList, Ed244Answer::bFieldList);
    EXPECT_TRUE(d.u.PQED->find(kEd244AnswerOwn, b.EDDATE, 78, 0));
}

// The dialog as a test binds it: the answer it was opened with, then "Выход".
struct SeenWindows : Ed244Windows {
    // Stays 0 until the dialog is opened, so the tests reset it before a call that must open
    // nothing.
    int ver = 0;
    tqED244Answer seen;
    int answerWindow(cUFEBC&, int v, tqED244Answer& a) override {
        ver = v;
        seen = a;
        return 0;
    }
};

TEST(Ed244Answer, EntryOpensTheDialogOfTheFormat) {
    Ed244AnswerDay d;
    SeenWindows w;
    Ed244Windows* previous = Ed244Windows::bind(&w);
    auto* q = d.u.PQof<gED243_v2>("ED243_V2");
    ASSERT_TRUE(q);
    gED243_v2 rq;
    rq.EDNO = 9;
    rq.EDDATE = d.u.LDATE;
    rq.EDAUTHOR = "4525000000";
    rq.EDDEFINEREQUESTCODE = "07";
    rq.GORIGINALEPD.EDNO = 5;
    rq.GORIGINALEPD.EDDATE = d.u.LDATE;
    rq.GORIGINALEPD.EDAUTHOR = kEd244AnswerOwn;
    q->push_back(rq);
    d.u.FED243_V2 = 1;
    test::ScriptedUi ui;
    ui.allowAll(); // the payment's day is the loaded one; nothing else asks
    // Author, date and the last number name the request; the argument between them is the
    // client-bank switch.
    EXPECT_EQ(mCreateED244(d.u, "4525000000", d.u.LDATE, 0, 9), 0);
    EXPECT_EQ(w.ver, 2);
    EXPECT_EQ(w.seen.GINITIALED.EDNO, 9);
    EXPECT_EQ(w.seen.GORIGINALEPD.EDNO, 5);
    EXPECT_EQ(w.seen.EDDEFINEREQUESTCODE.view(), "07");
    EXPECT_EQ(w.seen.EDRECEIVER.view(), "4525000000");
    EXPECT_EQ(w.seen.EDAUTHOR.view(), kEd244AnswerOwn);
    EXPECT_EQ(w.seen.EDDATE, d.u.LDATE);
    EXPECT_EQ(w.seen.EDNO, 1000);
    // A request the day does not hold opens nothing.
    w.ver = 0;
    // No request has number 10, so the result is -2 and the dialog is not reached.
    EXPECT_EQ(mCreateED244(d.u, "4525000000", d.u.LDATE, 0, 10), -2);
    EXPECT_EQ(w.ver, 0);
    // The first format; an unknown format value opens nothing.
    d.u.FED243_V2 = 0;
    // Without author, date and number there is no request to look for, and the dialog still opens.
    EXPECT_EQ(mCreateED244(d.u, {}, 0, 0, 0), 0);
    EXPECT_EQ(w.ver, 1);
    w.ver = 0;
    d.u.FED243_V2 = 2;
    EXPECT_EQ(mCreateED244(d.u, {}, 0, 0, 0), 0);
    EXPECT_EQ(w.ver, 0);
    // The client-bank query without a hook says so and changes nothing.
    d.u.FED243_V2 = 0;
    // Earlier boxes are dropped so that the search below sees only what this call reported.
    ui.clear();
    EXPECT_EQ(mCreateED244(d.u, {}, 0, 1, 0), 0);
    EXPECT_FALSE(w.seen.FROMCLIENTBANK);
    EXPECT_NE(ui.transcript().find(cp1251ToUtf8("Указатель на функцию импорта не задан")),
              std::string::npos)
        << ui.transcript();
    // The windows object is local, so the binding must not outlive this test.
    Ed244Windows::bind(previous);
}

TEST(Ed244Answer, PaymentViewAnswerCarriesItsCode) {
    Ed244AnswerDay d;
    HandOver h;
    gED101 p;
    p.EDNO = 41;
    p.EDDATE = d.u.LDATE;
    p.EDAUTHOR = "4525000000";
    p.GACCDOC.ACCDOCNO = "512";
    p.GACCDOC.ACCDOCDATE = d.u.LDATE;
    p.SUM.v = 1000;
    p.GPAYER.PERSONALACC = "40702810000000000001";
    p.GPAYEE.PERSONALACC = "40702810000000000002";
    EdAny a;
    a.type = edRegistry().find("ED101");
    // The payment lives on the stack, so the pointer gets a deleter that does nothing. The payment
    // is declared before the wrapper and therefore outlives it.
    a.rec = EdRecord(std::shared_ptr<void>(&p, [](void*) {}));
    // The last argument becomes the answer code. There is no request behind this answer, so its
    // request code is 00 and the receiver is the payment's author.
    EXPECT_EQ(edRegistry().create(d.u, "ED244", a, "19"), 1);
    const std::string& t = gHanded.text;
    EXPECT_EQ(xmllint(t), "");
    EXPECT_NE(t.find("EDDefineAnswerCode=\"19\""), std::string::npos) << t;
    EXPECT_NE(t.find("EDDefineRequestCode=\"00\""), std::string::npos);
    EXPECT_NE(t.find("EDReceiver=\"4525000000\""), std::string::npos);
    // Unlike the "0" used in answerOf, a real account and document number are written.
    EXPECT_NE(t.find("PayeeAcc=\"40702810000000000002\""), std::string::npos);
    EXPECT_NE(t.find("AccDocNo=\"512\""), std::string::npos);
}

} // namespace
} // namespace tq
