// The payment status lookups of the day, the register check's list, payment checks and its
// reconciliation with the core system's register (a hook that reads a CSV file).
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/day_tree_rows.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/incoming/payment_status.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"

#include <gtest/gtest.h>

#include "ufebs/core/isvk_facade.h"
#include "ufebs/payments/packet_epd.h"

#include <fstream>
#include <sstream>

namespace tq {
namespace {

// Each test builds a cUFEBC day in memory, puts payments and the answers to them straight into its
// lists, and checks what the status lookups, the register check, the tree rows and the loaders
// make of them. An answer meets its payment through the author, date and number that ref() and
// registerPayment() both write, so the two helpers have to agree. RegisterCheck takes the header
// by reference and changes it, and the tests read the results from that header as well as from the
// check's own fields. Hooks and the packet writer are registered for the whole process, while the
// protection facade and the scripted boxes belong to one test.
struct RegisterRegistered {
    RegisterRegistered() { assembleUfebsTypes(); }
};
// Its constructor runs during static initialisation, before gtest starts a test, so
// edRegistry().make("ED101") already finds its type in the first one.
const RegisterRegistered registerRegistered;

// The same date is also spelled out in the XML texts below as 2026-03-05, in the expected file
// names as 20260305 and in the command's argument as 05.03.2026. Changing it here means changing
// all of those.
int32_t day() {
    return dateFromYmd(2026, 3, 5);
}

// This triple is the whole link between an answer and its payment or packet. An author other than
// the "4525999000" of registerPayment() would leave the answer pointing at nothing.
gEDRef ref(const char* a, int32_t no) {
    gEDRef r;
    r.EDAUTHOR = a;
    r.EDDATE = day();
    r.EDNO = no;
    return r;
}

// A payment of the day in its list, with its message.
tqED1__ registerPayment(cUFEBC& u, int32_t no, int64_t kop, const char* payer, const char* payeeBic,
                        const char* payee, int32_t file = 1) {
    EdAny a = edRegistry().make("ED101");
    auto& g = *static_cast<gED101*>(a.rec.get());
    g.EDNO = no;
    g.EDDATE = day();
    g.EDAUTHOR = "4525999000";
    g.SUM.v = kop;
    g.PRIORITY = 5;
    g.GACCDOC.ACCDOCNO = std::to_string(no);
    g.GACCDOC.ACCDOCDATE = day();
    g.GPAYER.PERSONALACC = payer;
    g.GPAYER.GBANK.BIC = "044525999";
    g.GPAYEE.PERSONALACC = payee;
    g.GPAYEE.GBANK.BIC = payeeBic;
    g.SYSTEMCODE = "02";
    tqED1__ e;
    e.ED_TYPE = 101;
    e.SZBUFFER = a;
    PaymentList::mEPD_FillListRow(u, e, gEDRef{});
    // Set after mEPD_FillListRow, because filling the row writes its file id too: the ED102 test
    // below gets 2 in this field from the fill alone. Set earlier, the wanted file would be lost.
    e.GFILEPOS.ID = file;
    return e;
}

TEST(PaymentStatus, AnswersOfThePacketComeBeforeThePaymentsOwn) {
    cUFEBC u;
    u.mInit();
    gPacket pk;
    pk.EDNO = 100;
    pk.EDDATE = day();
    pk.EDAUTHOR = "4525999000";
    // File id 7 leads from a payment to its packet. Lookups that pass 7 see the answers to packet
    // 100, while those that pass 0 match no packet here and see only answers to the payment
    // itself.
    pk.GFILEPOS.ID = 7;
    u.PQPEPD->add(pk);
    gED201 own;
    own.CTRLCODE = "3001";
    own.ANNOTATION = "свой";
    own.GEDREFID = ref("4525999000", 1);
    u.PQof<gED201>("ED201")->push_back(own);
    std::string diag, run, text, code;
    // The first lookup needs no index() call, since the ED201 was in its list before this object
    // was built. Each later change to the lists is followed by index() before the next lookup.
    PaymentStatus s(u);
    // The payment's own ED201 keeps its code.
    EXPECT_EQ(s.mGetPaymentStatus("4525999000", day(), 0, diag, run, text, code, 1), 1);
    EXPECT_EQ(code, "3001");
    EXPECT_EQ(run, "0");
    // An annulled packet without an annotation.
    gED205 annul;
    annul.STATUSSTATECODE = "31";
    annul.GEDREFID = ref("4525999000", 100);
    u.PQof<gED205>("ED205")->push_back(annul);
    s.index();
    EXPECT_EQ(s.mGetPaymentStatus("4525999000", day(), 7, diag, run, text, code, 1), 1);
    // State "31" of the packet comes out as code "04", and the text is the default one because the
    // ED205 has no annotation. Payment 1 still has its own ED201 with "3001", which no longer
    // shows.
    EXPECT_EQ(code, "04");
    EXPECT_EQ(text, "Аннулированные");
    // A refused packet wins over everything.
    gED201 refused;
    refused.CTRLCODE = "0100";
    refused.GEDREFID = ref("4525999000", 100);
    u.PQof<gED201>("ED201")->push_back(refused);
    s.index();
    EXPECT_EQ(s.mGetPaymentStatus("4525999000", day(), 7, diag, run, text, code, 1), 1);
    // A refusal of the packet gives the fixed code "20" and not its CTRLCODE "0100", unlike the
    // payment's own ED201, whose "3001" was returned as it stood. The annulment is still in its
    // list and loses to the refusal.
    EXPECT_EQ(code, "20");
    // A recall of another packet; an ED207 "04" for another payment changes nothing.
    tqEDInfo info;
    info.ED_TYPEPARENT = "ED207";
    info.STATUSCODE = "04";
    info.GEDREFID = ref("4525999000", 2);
    u.PQEDINFO->add(info);
    s.index();
    // Payment 3 has no answer in any list, so the lookup returns 0. Payment 2 is the one the ED207
    // entry refers to, and the next lookup returns 1 with the entry's own status code.
    EXPECT_EQ(s.mGetPaymentStatus("4525999000", day(), 0, diag, run, text, code, 3), 0);
    EXPECT_EQ(s.mGetPaymentStatus("4525999000", day(), 0, diag, run, text, code, 2), 1);
    EXPECT_EQ(code, "04");
}

// The statement and its entry carry the same run 4 and file id 9, and only the entry refers to a
// payment. Number 5 therefore gives run "4", and number 6, which no entry names, gives 0.
TEST(PaymentStatus, StatementRunOfAPayment) {
    cUFEBC u;
    u.mInit();
    gED211 st;
    st.INQUIRYSESSION = 4;
    st.GFILEPOS.ID = 9;
    u.PQof<gED211>("ED211")->push_back(st);
    tqTransInfo t;
    t.INQUIRYSESSION = "4";
    t.GFILEPOS.ID = 9;
    t.GEDREFID = ref("4525999000", 5);
    u.PQTRANSINFO->add(t);
    PaymentStatus s(u);
    std::string run;
    EXPECT_EQ(s.mFindED211Session("4525999000", day(), run, 5), 1);
    EXPECT_EQ(run, "4");
    EXPECT_EQ(s.mFindED211Session("4525999000", day(), run, 6), 0);
}

// A write-off (ED206) beats a refusal (ED201), and a refusal beats an ED205. By falling sum the
// rows are payments 1, 3, 2 and 4 with 1000, 700, 550 and 10 kopecks. Payments 3 and 4 have an
// ED206 and count as written off, while 1 and 2 are rejected, which gives 1000 + 550 = 1550
// kopecks, shown as 15.50.
TEST(RegisterCheck, StatusesRejectedTotalsAndTheChangedMark) {
    cUFEBC u;
    u.mInit();
    u.FSVK_TEST = 1;
    std::vector<tqED1__> pays = {registerPayment(u, 1, 1000, "A1", "044525000", "B1"),
                                 registerPayment(u, 2, 550, "A2", "044525000", "B2"),
                                 registerPayment(u, 3, 700, "A3", "044525000", "B3"),
                                 registerPayment(u, 4, 10, "A4", "044525000", "B4")};
    // Written off and refused as well: the write-off settles it.
    gED201 r4;
    r4.GEDREFID = ref("4525999000", 4);
    gED206 d4;
    d4.GEDREFID = ref("4525999000", 4);
    u.PQof<gED201>("ED201")->push_back(r4);
    u.PQof<gED206>("ED206")->push_back(d4);
    gED201 r1;
    r1.GEDREFID = ref("4525999000", 1);
    gED205 p2;
    p2.GEDREFID = ref("4525999000", 2);
    gED201 r2;
    r2.GEDREFID = ref("4525999000", 2);
    gED206 d3;
    d3.GEDREFID = ref("4525999000", 3);
    gED205 p3 = p2;
    p3.GEDREFID = ref("4525999000", 3);
    u.PQof<gED201>("ED201")->push_back(r1);
    u.PQof<gED201>("ED201")->push_back(r2);
    u.PQof<gED205>("ED205")->push_back(p2);
    u.PQof<gED205>("ED205")->push_back(p3);
    u.PQof<gED206>("ED206")->push_back(d3);
    gPacket head;
    head.EDQUANTITY = 4;
    head.SUM.v = 2260;
    head.GFILEPOS.ID = 1;
    RegisterCheck c(u, head, pays, 0, 0);
    c.fill();
    ASSERT_EQ(c.QED1.size(), 4u);
    EXPECT_EQ(c.QED1[3].ED.MCI_SZSTATUS.str(), "Списан");
    EXPECT_EQ(c.QED1[0].ED.EDNO, 1) << "sorted by sum, largest first";
    EXPECT_EQ(c.QED1[0].ED.MCI_SZSTATUS.str(), "Отбракован");
    EXPECT_EQ(c.QED1[1].ED.MCI_SZSTATUS.str(), "Списан");
    EXPECT_EQ(c.QED1[2].ED.MCI_SZSTATUS.str(), "Отбракован");
    EXPECT_EQ(c.SZCHECKING, " Отбраковано: 2 на сумму 15.50");
    EXPECT_EQ(c.SZCHANGED, "");
    c.testOneRouble(true);
    // Every payment becomes 100 kopecks, so the header's total is 4 * 100 = 400. Switching the
    // mode off has to bring back the old 2260 and clear the changed mark, so the earlier sums must
    // be kept somewhere while it is on.
    EXPECT_EQ(head.SUM.v, 400);
    EXPECT_EQ(c.SZCHANGED, "Изменен");
    c.testOneRouble(false);
    EXPECT_EQ(head.SUM.v, 2260);
    EXPECT_EQ(c.SZCHANGED, "");
}

// The rows sit on the limits of each check. Document numbers 1 and 999999 pass while 0 and 1000000
// fail, and a document 10 days old passes while one of 11 days is overdue. System code "05" goes
// with payment kind "4" and not with "1", and "03" is refused for an ED101.
TEST(RegisterCheck, PaymentChecksTable) {
    struct Case {
        const char* systemCode;
        const char* kind;
        int priority;
        const char* docNo;
        int docAge;
        const char* payee;
        const char* purpose;
        const char* expect; // "" passes
    } cases[] = {
        {"05", "4", 5, "1", 0, "407", "", ""},
        {"05", "1", 5, "1", 0, "407", "", "Поле Вид Платежа для БЭСПа недопустимо"},
        {"03", "1", 5, "1", 0, "407", "", "Поле Признак системы обработки недопустимо"},
        {"02", "1", 6, "1", 0, "407", "", " Поле Priority: значение \"6\""},
        {"02", "1", 5, "0", 0, "407", "", "Номер документа неверный"},
        {"02", "1", 5, "1000000", 0, "407", "", "Номер документа неверный"},
        {"02", "1", 5, "999999", 10, "407", "", ""},
        {"02", "1", 5, "1", 11, "407", "", "Документ просрочен"},
        {"02", "1", 6, "1", 0, "30301810", "в т.ч. 40820", "30301-40820 Проверьте"},
    };
    for (const Case& k : cases) {
        cUFEBC u;
        u.mInit();
        u.LDATE = day();
        tqED1__ e = registerPayment(u, 1, 100, "A", "B", k.payee);
        // These edits go to the message after registerPayment() has filled the row from its
        // defaults, so the values of the case can reach the checks only through the message.
        auto& g = *static_cast<gED101*>(e.SZBUFFER.rec.get());
        g.PAYTKIND = k.kind;
        g.PRIORITY = k.priority;
        g.GACCDOC.ACCDOCNO = k.docNo;
        g.GACCDOC.ACCDOCDATE = day() - k.docAge;
        g.PURPOSE = k.purpose;
        std::vector<tqED1__> pays{e};
        gPacket head;
        head.SYSTEMCODE = k.systemCode;
        RegisterCheck c(u, head, pays, 2, 0);
        c.fill();
        c.checkIT();
        if (!*k.expect) {
            EXPECT_EQ(c.ERRORS, 0) << k.docNo;
            continue;
        }
        // A payment gets one error row however many checks it fails. The last case fails both the
        // priority check and the 30301 one, and both texts end up in the single SZNOTE.
        ASSERT_EQ(c.QED1_CHECK.size(), 1u) << k.expect;
        const std::string note = c.QED1_CHECK[0].SZNOTE.str();
        // The 30301 reminder comes after what the earlier checks found, never in its place.
        if (std::string_view(k.payee) == "30301810") {
            EXPECT_EQ(note.find(" Поле Priority: значение \"6\""), 0u) << note;
            EXPECT_NE(note.find(k.expect), std::string::npos) << note;
            continue;
        }
        EXPECT_EQ(note.find(k.expect), 0u) << note;
    }
}

// The register checks ED101 to ED105, ED110 and ED111; an ED107 or an ED108 is named as not
// checked and leaves no error row.
TEST(RegisterCheck, TypesWithoutARegisterCheckAreNamed) {
    for (const char* type : {"ED107", "ED108"}) {
        test::ScriptedUi ui;
        ui.allowAll();
        cUFEBC u;
        u.mInit();
        tqED1__ e;
        e.SZBUFFER = edRegistry().make(type);
        e.ED_TYPE = e.SZBUFFER.type->number;
        PaymentList::mEPD_FillListRow(u, e, gEDRef{});
        std::vector<tqED1__> pays{e};
        gPacket head;
        head.SYSTEMCODE = "03"; // an ED108 would fail its own check with it
        RegisterCheck c(u, head, pays, 2, 0);
        c.fill();
        EXPECT_EQ(c.checkIT(), 0) << type;
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        // type + 2 steps over the letters "ED", so the box for ED107 has to begin with "Тип 107 не
        // проверяется". The box is the only trace of the skipped payment, as checkIT() returns 0.
        EXPECT_EQ(ui.boxes()[0].text.find("Тип " + std::string(type + 2) + " не проверяется"), 0u)
            << ui.boxes()[0].text;
    }
}

// The core system's register from a CSV file: EDNo;payer account;payer BIC;payee BIC;payee
// account;sum in roubles.
class CsvHooks : public UfebsHooks {
public:
    explicit CsvHooks(std::string file) : file_(std::move(file)) {}
    int abs(int, void*) override { return 0; }
    // The caller must pass a std::vector<tqReestrDoc> behind docs, as the cast cannot check it.
    // Rows are appended without clearing the vector, and the date and the second argument are
    // ignored. A file that cannot be opened gives no rows and still returns 1.
    int getReestrDocs(int32_t, std::string_view, void* docs) override {
        auto& out = *static_cast<std::vector<tqReestrDoc>*>(docs);
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) {
            std::stringstream ss(line);
            std::string f[6];
            // A line needs all six fields. A short one leaves the rest empty, and std::stoi or
            // std::stod throws on an empty string. A blank line fails the same way, but the
            // newline that ends the file is harmless, since std::getline gives no further line
            // after it.
            for (auto& x : f)
                std::getline(ss, x, ';');
            tqReestrDoc d;
            d.NUM_DOC_RC = std::stoi(f[0]);
            d.STRACCOUNT_PAYER = f[1];
            d.BIC_BANK_PAYER = f[2];
            d.BIC_BANK_BEN = f[3];
            d.ACC_BEN = f[4];
            // The sum becomes a binary double in roubles while payments hold whole kopecks, so the
            // comparison has to round: 0.29 must match 29 kopecks exactly.
            d.SUMMA_PAYMENT = std::stod(f[5]);
            out.push_back(d);
        }
        return 1;
    }
    int mbkED501(const std::vector<void*>&) override { return 0; }
    int mbkED243(const std::vector<void*>&) override { return 0; }

private:
    std::string file_;
};

// A failing register query has shown its own box: the reconciliation adds none.
class FailingHooks : public CsvHooks {
public:
    // The empty name is never opened, because getReestrDocs() is overridden below and was the only
    // user of the file.
    FailingHooks() : CsvHooks("") {}
    int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
};

TEST(RegisterCheck, FailedRegisterQueryEndsWithoutABoxOfItsOwn) {
    // The hooks are shared by the whole process, so the previous ones are kept and put back at the
    // end. Otherwise later tests would go on talking to FailingHooks.
    auto prev = registerUfebsHooks(std::make_shared<FailingHooks>());
    test::ScriptedUi ui;
    ui.allowAll();
    cUFEBC u;
    u.mInit();
    std::vector<tqED1__> pays = {registerPayment(u, 1, 1010, "A1", "044525000", "B1")};
    gPacket head;
    RegisterCheck c(u, head, pays, 2, 0);
    c.fill();
    // Zero is returned both for a failed query and for a register that differs. Only the absence
    // of a box tells the two apart, which is why the next check matters.
    EXPECT_EQ(c.reconcile(), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    registerUfebsHooks(prev);
}

// Documents are matched by number and then compared field by field. The caption tells the kind of
// result: "Ошибка!" when the count is wrong or a document is missing, the payment's number when
// one of its fields differs. In the second case document 2 is missing as well, yet the count is
// what gets reported, so the count is compared first.
TEST(RegisterCheck, ReconciliationNamesTheFirstDifference) {
    struct Case {
        std::string csv;
        std::string caption;
        std::string text; // start of the message
    } cases[] = {
        {"1;A1;044525999;044525000;B1;10.10\n2;A2;044525999;044525000;B2;0.29\n", "Проверено",
         "Все верно!"},
        {"1;A1;044525999;044525000;B1;10.10\n", "Ошибка!", "Кол-во не совпадает!|в АБС - 1"},
        {"1;A1;044525999;044525000;B1;10.10\n3;A2;044525999;044525000;B2;0.29\n", "Ошибка!",
         "Документ с EDNo 2 не найден"},
        {"1;A1;044525999;044525000;B1;10.10\n2;AX;044525999;044525000;B2;0.29\n", "2",
         "Счет плательщика в РНП АБС \"AX\""},
        // The payer's bank is not among the compared fields.
        {"1;A1;044525999;044525000;B1;10.10\n2;A2;044525111;044525000;B2;0.29\n", "Проверено",
         "Все верно!"},
        {"1;A1;044525999;044525000;B1;10.10\n2;A2;044525999;044525001;B2;0.29\n", "2",
         "БИК банка получателя"},
        {"1;A1;044525999;044525000;B1;10.10\n2;A2;044525999;044525000;BX;0.29\n", "2",
         "Счет получателя"},
        // 0.29 is no exact binary fraction: kopecks compare equal, 0.30 does not.
        {"1;A1;044525999;044525000;B1;10.10\n2;A2;044525999;044525000;B2;0.30\n", "2",
         "Сумма платежа в РНП АБС \"0.30\"|не равена сумме платежа в файле РНП XML \"0.29\""},
    };
    for (const Case& k : cases) {
        test::TempDir dir;
        test::writeFile(dir / "r.csv", k.csv);
        auto prev = registerUfebsHooks(std::make_shared<CsvHooks>((dir / "r.csv").string()));
        test::ScriptedUi ui;
        ui.allowAll();
        cUFEBC u;
        u.mInit();
        // 1010 and 29 kopecks are the 10.10 and 0.29 roubles of the CSV lines. The accounts and
        // the payee's BIC match the first case too, so each other case shows just the change made
        // in its CSV.
        std::vector<tqED1__> pays = {registerPayment(u, 1, 1010, "A1", "044525000", "B1"),
                                     registerPayment(u, 2, 29, "A2", "044525000", "B2")};
        gPacket head;
        RegisterCheck c(u, head, pays, 2, 0);
        c.fill();
        EXPECT_EQ(c.reconcile(), k.caption == "Проверено" ? 1 : 0);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, k.caption);
        EXPECT_EQ(ui.boxes()[0].text.substr(0, k.text.size()), k.text) << ui.boxes()[0].text;
        registerUfebsHooks(prev);
    }
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The form text is put together from two codes. Form 2 with reimbursement 1 gives both words, form
// 3 adds no word of its own but leaves the comma, and reimbursement 0 adds neither comma nor word.
// Both "\r\n" and "\n" inside the goods description have to become one space.
TEST(ED102, ReadIntoTheDayWithItsFormText) {
    struct Case {
        int form, reimb;
        const char* text;
    } cases[] = {{2, 1, "Безотзывный,покрытый"}, {3, 2, ",непокрытый"}, {1, 0, "Отзывный"}};
    for (const Case& c : cases) {
        test::TempDir dir;
        test::writeFile(dir / "e.xml",
                        "<ED102 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"3\" EDDate=\"2026-03-05\" "
                        "EDAuthor=\"4583001999\" Sum=\"150000\" DocCreditForm=\"" +
                            std::to_string(c.form) + "\" DocCreditReimbursement=\"" +
                            std::to_string(c.reimb) +
                            "\"><GoodsDescription>a\r\nb\nc</GoodsDescription>"
                            "<Payee PersonalAcc=\"40702810000000000001\"/></ED102>");
        cUFEBC u;
        u.mInit();
        tqXML q;
        u.PCXML->mXML_NextFile(q, (dir / "e.xml").string());
        EdAny a = edRegistry().make("ED102");
        ASSERT_TRUE(a);
        std::size_t pos = q.find("ED102");
        // The last argument is the file id. It is stored in the message here and comes out as
        // GFILEPOS.ID of the list row at the end of the test.
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 2), 0);
        const auto& g = *static_cast<gED102*>(a.rec.get());
        EXPECT_EQ(g.SZDOCCREDITFORM.str(), c.text);
        EXPECT_EQ(g.SUM.v, 150000);
        EXPECT_EQ(g.GOODSDESCRIPTION.str(), "a b c");
        tqED1__ e;
        e.ED_TYPE = 102;
        e.SZBUFFER = a;
        PaymentList::mEPD_FillListRow(u, e, gEDRef{});
        EXPECT_EQ(e.PURPOSE.str(), "a b c");
        EXPECT_EQ(e.PAYEEPERSONALACC.str(), "40702810000000000001");
        EXPECT_EQ(e.GFILEPOS.ID, 2);
    }
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST(Answers, GroupNoticesAndStatementsFillTheDayListsTheyCarry) {
    test::TempDir dir;
    test::writeFile(dir / "a.xml",
                    "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\">"
                    "<ED207 EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                    "StatusCode=\"04\"><EDInfo Sum=\"5\"><EDRefID EDNo=\"7\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></EDInfo><EDInfo Sum=\"0\">"
                    "<EDRefID EDNo=\"8\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></EDInfo>"
                    "</ED207><ED211 EDNo=\"2\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                    "InquirySession=\"3\"><TransInfo BICCorr=\"044525000\" Sum=\"1\"><EDRefID "
                    "EDNo=\"7\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></TransInfo>"
                    "<TransInfo Sum=\"1\"/></ED211><ED205 EDNo=\"3\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" StatusStateCode=\"01\"><Session SessionID=\"4\"/>"
                    "<EDRefID EDNo=\"7\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED205>"
                    "</PacketESID>");
    cUFEBC u;
    u.mInit();
    u.LDATE = day();
    u.SZCODE = "4525999000";
    tqXML q;
    u.PCXML->mXML_NextFile(q, (dir / "a.xml").string());
    gPacket g;
    std::vector<tqED2> others;
    std::size_t pos = q.find("PacketESID");
    PacketReader pr(u);
    // Loading takes two steps: the first reads the packet into g and others, and only the second
    // moves their contents into the lists of the day. Every list checked below is filled by the
    // second.
    ASSERT_EQ(pr.mXML_gPacketESID(g, 0, others, pos, q), 0);
    ASSERT_EQ(pr.mXML_gPacketESID_to_UFEBS(g, 0, others), 0);
    // Of the two EDInfo entries one is kept, and they differ only in the sum, 5 against 0, and in
    // the number referred to. The kept entry takes the type, status code and number of the ED207
    // around it, since its own element has none of them.
    ASSERT_EQ(u.PQEDINFO->records(), 1u);
    EXPECT_EQ(u.PQEDINFO->items()[0].ED_TYPEPARENT.str(), "ED207");
    EXPECT_EQ(u.PQEDINFO->items()[0].STATUSCODE.str(), "04");
    EXPECT_EQ(u.PQEDINFO->items()[0].GEDPARENTID.EDNO, 1);
    ASSERT_EQ(u.PQTRANSINFO->records(), 1u);
    EXPECT_EQ(u.PQTRANSINFO->items()[0].INQUIRYSESSION.str(), "3");
    ASSERT_EQ(u.PQof<gED205>("ED205")->size(), 1u);
    EXPECT_EQ(u.PQof<gED205>("ED205")->front().SESSIONID, 4);
    std::string run;
    // Payment 7 is named in the ED211 of run 3 and in the ED205 of session 4. This lookup answers
    // from the ED205, hence "4".
    DayServices::mGetED205Status(u, "4525999000", day(), run, 7);
    EXPECT_EQ(run, "4");
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// A statement loaded for a caller that keeps the message leaves its entries with it; one the
// caller hands over gives them up. The day list gets them once either way.
TEST(Answers, AStatementKeepsItsEntriesUnlessTheCallerHandsItOver) {
    cUFEBC u;
    u.mInit();
    u.LDATE = day();
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take);
        // The same day serves both passes, so the entries of the first are dropped to let the
        // count of 2 below speak for this pass alone. The statement's number changes from 11 to 12
        // for a like reason: the second one must not be the first over again.
        u.PQTRANSINFO->items().clear();
        EdAny a = edRegistry().make("ED211");
        ASSERT_TRUE(a);
        auto& g = *static_cast<gED211*>(a.rec.get());
        g.EDNO = take ? 12 : 11;
        g.EDDATE = day();
        g.EDAUTHOR = "4583001999";
        g.PQTRANSINFO.resize(2);
        g.PQTRANSINFO[1].INQUIRYSESSION = "2";
        EdLoadContext at;
        at.fileId = 5;
        at.take = take;
        ASSERT_EQ(edRegistry().load(u, a, at), 0);
        EXPECT_EQ(g.PQTRANSINFO.size(), take ? 0u : 2u);
        ASSERT_EQ(u.PQTRANSINFO->records(), 2u);
        EXPECT_EQ(u.PQTRANSINFO->items()[1].INQUIRYSESSION.str(), "2");
        EXPECT_EQ(u.PQTRANSINFO->items()[1].GFILEPOS.ID, 5);
        // The copy in the day's own list is stored without entries in both passes, because they
        // live in PQTRANSINFO, stamped with the file id of the load.
        EXPECT_TRUE(u.PQof<gED211>("ED211")->back().PQTRANSINFO.empty());
    }
}

// Payment 1 is refused twice and still gets one row, and payment 3 has no refusal and gets none.
// Only payment 2 has an ED205, so it falls under run 3 and payment 1 under run 0. Runs go in
// rising order, which puts payment 1 first although its sum is smaller.
TEST(DayTreeRows, RejectedBranchByRunInTreeOrder) {
    cUFEBC u;
    u.mInit();
    u.PQED1__->add(registerPayment(u, 1, 1000, "A1", "044525000", "B1", 0));
    u.PQED1__->add(registerPayment(u, 2, 5000, "A2", "044525000", "B2", 0));
    u.PQED1__->add(registerPayment(u, 3, 7000, "A3", "044525000", "B3", 0));
    for (int no : {1, 2, 1}) {
        gED201 r;
        r.GEDREFID = ref("4525999000", no);
        r.ANNOTATION = "отказ";
        u.PQof<gED201>("ED201")->push_back(r);
    }
    gED205 s;
    s.GEDREFID = ref("4525999000", 2);
    s.SESSIONID = 3;
    u.PQof<gED205>("ED205")->push_back(s);
    std::vector<tqTreeRow> tree;
    std::vector<std::pair<int32_t, std::string>> keys;
    DayTreeRows::mAddRejectedBranch(u, tree, keys);
    ASSERT_EQ(tree.size(), 5u); // the branch, two runs, two payments
    EXPECT_EQ(tree[0].STR.str(), "Отбракованный ");
    EXPECT_EQ(tree[1].STR.str(), "Рейс 0");
    EXPECT_EQ(tree[2].EDNO, 1);
    EXPECT_EQ(tree[3].STR.str(), "Рейс 3");
    EXPECT_EQ(tree[4].EDNO, 2);
    EXPECT_EQ(tree[4].SZNAMECLIENT.str(), "");
    EXPECT_EQ(tree[4].SZACCCLIENT.str(), "A2");
    // Building the branch also changes the day: the refusal's annotation is copied into the
    // payment's row in PQED1__.
    EXPECT_EQ(u.PQED1__->items()[0].ERRORDIAGNOSTIC.str(), "отказ");
    // Rows of one status, run and level go by falling amount.
    std::vector<tqTreeRow> t2;
    for (int64_t v : {5, 9, 7}) {
        tqTreeRow r;
        r.RSUM.v = v;
        // Each row is put in its place as it is added, with no sort afterwards: 5, then 9 5, then
        // 9 7 5.
        DayTreeRows::mAddTreeRow(t2, r);
    }
    EXPECT_EQ(t2[0].RSUM.v, 9);
    EXPECT_EQ(t2[2].RSUM.v, 5);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST(RegisterCheck, ChangedPacketIsWrittenAndReadsBackWithXmllint) {
    // writeAnew() reaches the packet code through this registered function, so it has to be in
    // place before the first write. A new cEDPacket is made for each call and works with the day
    // it is handed.
    registerPacketEpdWriter(
        [](cUFEBC& u, std::string_view path, gPacket& head, const std::vector<EdAny>& items) {
            cEDPacket p;
            p.mInit(&u);
            return p.mPacketEPD_2_XML(path, head, items);
        });
    test::TempDir dir;
    test::ScriptedUi ui;
    ui.allowAll();
    cUFEBC u;
    u.mInit();
    u.FSVK_TEST = 1;
    u.SZCURRPATH = dir.str() + "/";
    std::vector<tqED1__> pays = {registerPayment(u, 1, 1010, "A1", "044525000", "B1"),
                                 registerPayment(u, 2, 29, "A2", "044525000", "B2")};
    gPacket head;
    head.EDNO = 7;
    head.EDDATE = day();
    head.EDAUTHOR = "4525999000";
    head.EDQUANTITY = 2;
    head.SYSTEMCODE = "02";
    RegisterCheck c(u, head, pays, 2, 3);
    c.fill();
    EXPECT_EQ(c.writeAnew(), 1) << "nothing changed, nothing to write";
    // Both outcomes return 1, so an empty SAVEDFILE is the only sign that no file was written.
    EXPECT_EQ(c.SAVEDFILE, "");
    c.testOneRouble(true);
    ASSERT_EQ(c.writeAnew(), 1);
    EXPECT_EQ(head.FCHANGED, 1);
    EXPECT_EQ(head.SZFN_NEW.str(), c.SAVEDFILE);
    // The name is made of the header's date and its number padded to nine digits. This header has
    // no source file, so the folder comes from SZCURRPATH.
    EXPECT_EQ(c.SAVEDFILE, dir.str() + "/PEPD_20260305_000000007.xml");
    // Without xmllint the test ends here and passes, with the name and the flags checked but not
    // the contents of the file.
    if (!test::haveProgram("xmllint"))
        return;
    EXPECT_EQ(test::run({"xmllint", "--noout", c.SAVEDFILE}).exitCode, 0);
    // The elements are in a namespace, so a plain //ED101 would match nothing and local-name() is
    // needed. Sum is written in kopecks, so one rouble reads as 100. Only the first character of
    // the output is compared, which is enough while the count has one digit.
    const auto n = test::run(
        {"xmllint", "--xpath", "count(//*[local-name()='ED101'][@Sum='100'])", c.SAVEDFILE});
    EXPECT_EQ(n.out.substr(0, 1), "2");
}

// ---- The sending view of the protected circuit ------------------------------------------------

class ZkFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string& code, int32_t, int32_t) override {
        code = "MADE";
        return 1;
    }
    // The text is ignored, so a test picks the outcome by what it writes into SigValue: "GOOD"
    // passes and "BAD" fails. "MADE" has to pass too, since it is what createZK() hands out.
    int checkZK(std::string_view, std::string_view code, int32_t) override {
        return code == "GOOD" || code == "MADE" ? 1 : 0;
    }
    int profileVZ(int32_t) override { return 3; }
};

// The three payments cover the three marks. Number 1 has a valid code and is only marked, number 3
// has none and gets one computed, and number 2 has a bad one, which is counted in ZKBAD. Computing
// a code alters the register, hence the changed mark.
TEST(RegisterCheckV2, CodesAreMarkedComputedAndABadOneIsCounted) {
    registerUfebsPacketEpd();
    test::TempDir dir;
    test::ScriptedUi ui;
    ui.allowAll();
    ZkFacade facade;
    cUFEBC u;
    u.mInit();
    // The day is given a bare pointer, so the facade must live as long as it is used. It is
    // declared before u and therefore destroyed after it, and the pointer is cleared at the end of
    // the test.
    u.PCISVK = &facade;
    u.ID_CERT = 1;
    std::vector<tqED1__> pays = {registerPayment(u, 1, 1010, "A1", "044525000", "B1"),
                                 registerPayment(u, 2, 29, "A2", "044525000", "B2"),
                                 registerPayment(u, 3, 500, "A3", "044525000", "B3")};
    static_cast<gED101*>(pays[0].SZBUFFER.rec.get())->GSIGVALUE.SZDATA = "GOOD";
    static_cast<gED101*>(pays[1].SZBUFFER.rec.get())->GSIGVALUE.SZDATA = "BAD";
    gPacket head;
    head.ED_TYPE = "PacketEPD";
    head.EDNO = 7;
    head.EDDATE = day();
    head.EDAUTHOR = "4525999000";
    head.EDQUANTITY = 3;
    head.SYSTEMCODE = "02";
    head.GFILEPOS.SZFN = dir.str() + "/RNP 1.xml";
    RegisterCheck c(u, head, pays, 2, 3);
    // Has to be set before fill(), because the codes are checked, computed and marked during that
    // call.
    c.V2 = true;
    c.fill();
    ASSERT_EQ(c.QED1.size(), 3u);
    // Sorted by sum: 1010, 500, 29.
    EXPECT_EQ(c.QED1[0].SZZK.str(), "=ЗК");
    EXPECT_EQ(c.QED1[0].ZKSTYLE, 1);
    EXPECT_EQ(c.QED1[1].SZZK.str().rfind("+ЗК в ", 0), 0u) << c.QED1[1].SZZK.str();
    EXPECT_EQ(c.QED1[1].ZKSTYLE, 2);
    EXPECT_EQ(c.QED1[2].SZZK.str(), "-ЗК !!");
    EXPECT_EQ(c.QED1[2].ZKSTYLE, 3);
    EXPECT_EQ(c.ZKBAD, 1);
    EXPECT_EQ(c.SZCHANGED, "Изменен");
    // Written anew beside the register; the header names the new file.
    ASSERT_EQ(c.writeAnew(), 1);
    EXPECT_EQ(head.FCHANGED, 1);
    EXPECT_EQ(head.SZFN_NEW.str(), dir.str() + "/PEPD_20260305_000000007.xml");
    if (test::haveProgram("xmllint")) {
        EXPECT_EQ(test::run({"xmllint", "--noout", head.SZFN_NEW.str()}).exitCode, 0);
        const auto n = test::run(
            {"xmllint", "--xpath", "count(//*[local-name()='SigValue'])", head.SZFN_NEW.str()});
        // All three payments are written with a SigValue, the one marked as bad included.
        EXPECT_EQ(n.out.substr(0, 1), "3");
    }
    // Ctrl+S: the codes and their marks go together.
    c.clearCodes();
    for (const tqPaymentRow& r : c.QED1) {
        EXPECT_EQ(r.SZZK.str(), "");
        EXPECT_EQ(r.ZKSTYLE, 0);
        EXPECT_EQ(static_cast<gED101*>(r.ED.SZBUFFER.rec.get())->GSIGVALUE.SZDATA.str(), "");
    }
    u.PCISVK = nullptr;
}

// The urgent mode overwrites the payment kind with "4", so the old kind has to be remembered for
// each row. With kinds "1" and "5" a single remembered value, or a fixed default, would give one
// of them back wrong.
TEST(RegisterCheckV2, UntickingUrgentGivesBackEachKindAndAstraKbrGetsTheNameWhole) {
    test::TempDir dir;
    test::ScriptedUi ui;
    ui.allowAll();
    cUFEBC u;
    u.mInit();
    u.FSVK_TEST = 1;
    std::vector<tqED1__> pays = {registerPayment(u, 1, 1010, "A1", "044525000", "B1"),
                                 registerPayment(u, 2, 29, "A2", "044525000", "B2")};
    static_cast<gED101*>(pays[0].SZBUFFER.rec.get())->PAYTKIND = "1";
    static_cast<gED101*>(pays[1].SZBUFFER.rec.get())->PAYTKIND = "5";
    gPacket head;
    head.ED_TYPE = "PacketEPD";
    head.EDNO = 7;
    head.EDDATE = day();
    head.SYSTEMCODE = "02";
    // The space and the quotes in the name are deliberate: a command line put together without
    // proper quoting would split the name or lose the quotes.
    const std::string name = dir.str() + "/RNP \"1\".xml";
    head.GFILEPOS.SZFN = name;
    RegisterCheck c(u, head, pays, 2, 0);
    c.V2 = true;
    c.fill();
    c.testUrgent(true);
    for (const tqPaymentRow& r : c.QED1)
        EXPECT_EQ(static_cast<gED101*>(r.ED.SZBUFFER.rec.get())->PAYTKIND.str(), "4");
    c.testUrgent(false);
    EXPECT_EQ(static_cast<gED101*>(c.QED1[0].ED.SZBUFFER.rec.get())->PAYTKIND.str(), "1");
    EXPECT_EQ(static_cast<gED101*>(c.QED1[1].ED.SZBUFFER.rec.get())->PAYTKIND.str(), "5");
    // Without a command the operator is told which key is empty.
    ui.clear();
    EXPECT_LT(c.runAstraKBR(), 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "AstraKBR");
    EXPECT_NE(ui.boxes()[0].text.find("\"AstraKBR_CMD_R\""), std::string::npos);
    // The command gets each name as one argument.
    const std::string script = dir.str() + "/kbr.sh";
    // The script writes each argument on a line of its own into args.txt beside itself, so a name
    // broken at its space would show up as two lines.
    test::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname "
                            "\"$0\")/args.txt\"\n");
    // The script is written as an ordinary file and has to be made executable before it can be
    // started as a command.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    u.SZASTRAKBR_CMD_R = script;
    u.SZASTRASVKPATH_TEST = dir.str() + "/svk";
    EXPECT_EQ(c.runAstraKBR(), 0);
    EXPECT_EQ(head.FASTRAKBR, 1);
    // Three arguments are expected in this order: the register's full name, the mailbox folder
    // under SZASTRASVKPATH_TEST, and the packet's date as day.month.year.
    EXPECT_EQ(test::readFile(dir.str() + "/args.txt"),
              name + "\n" + dir.str() + "/svk/mailbox/SVK/s\n05.03.2026\n");
}

} // namespace
} // namespace tq
