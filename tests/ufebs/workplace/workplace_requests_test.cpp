// The workplace's request entries ("Запрос", "Создать ED243", "Зонд") through the window
// "Создание запроса" bound by the test: the preset type, the lock and the box while no
// window is installed.
#include "platform/clock.h"
#include "shell/program.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/codes/testmsg/request_windows.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/service/svc_ed243_form.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/workplace_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The window as the test scripts it: what it was opened with, and the result it closes with.
struct ScriptedRequests : RequestWindows {
    int createRequest(RequestForm& f) override {
        ++opened;
        type = f.req.SZTYPE.str();
        lock = f.req.FLOCK;
        seen = f.req;
        return result;
    }
    int opened = 0;
    std::string type;
    int32_t lock = -1;
    gTestEDParams seen;
    int result = 0;
};

struct WorkplaceRequestsDay {
    WorkplaceRequestsDay() {
        ui.allowAll();
        assembleUfebs();
        fsys::create_directories(mailbox);
        u.mInit();
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 599999999;
        u.SZCODE = "4525999000";
        u.SZBIC = "044525999";
        u.SZCURRPATH = (dir / "day").string() + "/";
        u.SZTRS_APP = "3";
        u.SZASTRASVKPATH_PROM = astra.string() + "/";
        u.SZASTRASVKCODE_PROM = "BANK01";
        u.SZTRS3PROGRAM =
            test::writeScript(dir, "astra.sh", "printf '%s\\n' \"$@\" > '" + log.string() + "'\n")
                .string();
    }
    test::TempDir dir;
    fsys::path astra = dir / "astra";
    fsys::path mailbox = astra / "MailBox" / "BANK01" / "s";
    fsys::path log = dir / "client.log";
    test::ScriptedUi ui;
    cUFEBC u;
};

bool shown(const test::ScriptedUi& ui, const std::string& text) {
    for (const test::Box& b : ui.boxes())
        if (b.text.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(WorkplaceRequests, EachEntryOpensTheRequestWindowOnItsType) {
    WorkplaceRequestsDay d;
    ScriptedRequests w;
    test::BoundWindows bound(&RequestWindows::bind, static_cast<RequestWindows*>(&w));
    const WorkplaceActions& a = workplaceActions();
    const struct {
        const WorkplaceActions::Fn* entry;
        const char* type;
        int32_t lock;
    } cases[] = {{&a.mCreateRequest, "ED203", 0},
                 {&a.mCreateED243, "ED243", 0},
                 {&a.mCreateED999, "ED999", 1}};
    for (const auto& c : cases) {
        w.opened = 0;
        for (int result : {0, 1}) {
            w.result = result;
            EXPECT_EQ(WorkplaceActions::run(*c.entry, d.u, c.type), result) << c.type;
        }
        EXPECT_EQ(w.opened, 2) << c.type;
        EXPECT_EQ(w.type, c.type);
        EXPECT_EQ(w.lock, c.lock) << c.type;
    }
    // The first version's request about a payment is the window's too; without a loaded day
    // the window says so and opens nothing.
    d.u.LDATE = 0;
    w.opened = 0;
    d.ui.on("", "День не загружен", BtnOk, 1);
    WorkplaceActions::run(a.mCreateED243, d.u, "ED243");
    EXPECT_EQ(w.opened, 0);
    EXPECT_TRUE(shown(d.ui, "День не загружен"));
}

// "Создать ED243" of a payment view: the request about that payment, by the request format.
TEST(WorkplaceRequests, APaymentViewAsksAboutItsPayment) {
    WorkplaceRequestsDay d;
    ScriptedRequests w;
    test::BoundWindows bound(&RequestWindows::bind, static_cast<RequestWindows*>(&w));
    gED101 p;
    p.EDNO = 17;
    p.EDDATE = d.u.LDATE;
    p.EDAUTHOR = "4525111000";
    p.GACCDOC.ACCDOCNO = "305";
    p.GACCDOC.ACCDOCDATE = d.u.LDATE - 1;
    p.GPAYEE.PERSONALACC = "40702810900000000001";
    p.GPAYEE.NAME = "ООО Ромашка";
    // The first request format takes the payment's details in the window; the second is
    // the service messages' own creation.
    d.u.FED243_V2 = 0;
    w.result = 1;
    EXPECT_EQ(PaymentViews::requestED243(d.u, "ED101", &p), 1);
    ASSERT_EQ(w.opened, 1);
    EXPECT_EQ(w.type, "ED243");
    EXPECT_EQ(w.seen.GEDREFID.EDNO, 17);
    EXPECT_EQ(w.seen.GEDREFID.EDDATE, d.u.LDATE);
    EXPECT_EQ(w.seen.GEDREFID.EDAUTHOR.str(), "4525111000");
    const gEDDefineRequestInfo& r = w.seen.GEDDEFINEREQUESTINFO;
    EXPECT_EQ(r.ACCDOCNO.str(), "305");
    EXPECT_EQ(r.ACCDOCDATE, d.u.LDATE - 1);
    EXPECT_EQ(r.ACC.str(), "40702810900000000001");
    EXPECT_EQ(r.NAME.str(), p.GPAYEE.NAME.str());
    // Without the window the operator is told.
    test::BoundWindows none(&RequestWindows::bind, static_cast<RequestWindows*>(nullptr));
    EXPECT_EQ(PaymentViews::requestED243(d.u, "ED101", &p), UFEBS_NOT_AVAILABLE);
    EXPECT_TRUE(shown(d.ui, "Функция в этой версии программы недоступна."));
}

// The second version's dialog as the test scripts it: the form it was opened on, then "Выход".
struct ScriptedEd243v2 : SvcWindows {
    int pickED276Answer() override { return 0; }
    int editED274(cUFEBC&, gED274&, const std::vector<std::pair<std::string, std::string>>&)
        override {
        return 0;
    }
    int editED243v2(cUFEBC&, Ed243v2Form& f) override {
        ++opened;
        rec = f.REC;
        checks = f.CHECK;
        return 0;
    }
    int opened = 0;
    gED243_v2 rec;
    std::array<bool, Ed243v2Form::kDetails> checks{};
};

std::string fieldValue(const gED243_v2& r, std::string_view label) {
    for (const tqEDFieldList& f : r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST)
        if (f.FIELDNO.view() == label)
            return f.FIELDVALUE.str();
    return "?";
}

// "Создать ED243" of a payment view in the second format: the dialog opens on the payment's
// accounts, names, tax numbers and fields; the bank's own ED101 is asked about at the payee's
// bank, another bank's at the payer's; no day loaded gives 1 after the message.
TEST(WorkplaceRequests, ASecondVersionRequestCarriesItsPaymentAndTheBankAsked) {
    WorkplaceRequestsDay d;
    ScriptedEd243v2 w;
    test::BoundWindows bound(&SvcWindows::bind, static_cast<SvcWindows*>(&w));
    d.u.FED243_V2 = 1;
    gED101 p;
    p.EDNO = 21;
    p.EDDATE = d.u.LDATE;
    p.EDAUTHOR = "4525999000";
    p.SUM.v = 123456;
    p.GACCDOC.ACCDOCNO = "77";
    p.GACCDOC.ACCDOCDATE = d.u.LDATE;
    p.GPAYER.PERSONALACC = "40702810000000000001";
    p.GPAYER.NAME = "ООО Ромашка";
    p.GPAYER.INN = "7700000001";
    p.GPAYER.KPP = "770001001";
    p.GPAYER.GBANK.BIC = "044525999";
    p.GPAYEE.PERSONALACC = "40702810900000000002";
    p.GPAYEE.NAME = "АО Лютик";
    p.GPAYEE.INN = "7800000002";
    p.GPAYEE.KPP = "780001001";
    p.GPAYEE.GBANK.BIC = "044030653";
    p.GDI.DRAWERSTATUS = "01";
    p.GDI.CBC = "18210102010011000110";
    p.GDI.TAXPERIOD = "МС.03.2026";
    EXPECT_EQ(PaymentViews::requestED243(d.u, "ED101", &p), 0);
    ASSERT_EQ(w.opened, 1);
    EXPECT_EQ(w.rec.EDRECEIVER.str(), "4030653000");
    EXPECT_EQ(w.rec.GORIGINALEPD.EDNO, 21);
    EXPECT_EQ(w.rec.GORIGINALEPD.EDAUTHOR.str(), "4525999000");
    const gEDDefineRequestInfo_v2& q = w.rec.GEDDEFINEREQUESTINFO;
    EXPECT_EQ(q.ACCDOCNO.str(), "77");
    EXPECT_EQ(q.ACCDOCDATE, d.u.LDATE);
    EXPECT_EQ(q.SUM.v, 123456);
    EXPECT_EQ(q.PAYERACC.str(), "40702810000000000001");
    EXPECT_EQ(q.PAYEEACC.str(), "40702810900000000002");
    EXPECT_EQ(q.PAYERNAME.str(), p.GPAYER.NAME.str());
    EXPECT_EQ(q.PAYEENAME.str(), p.GPAYEE.NAME.str());
    EXPECT_EQ(fieldValue(w.rec, "60 - ИНН Плательщика"), "7700000001");
    EXPECT_EQ(fieldValue(w.rec, "61 - ИНН Получателя"), "7800000002");
    EXPECT_EQ(fieldValue(w.rec, "102 - Код постановки на учет (КПП) Плательщика "), "770001001");
    EXPECT_EQ(fieldValue(w.rec, "103 - Код постановки на учет (КПП) Получателя"), "780001001");
    EXPECT_EQ(fieldValue(w.rec, "101 - Стаус составителя расчетного документа"), "01");
    EXPECT_EQ(fieldValue(w.rec, "104 - Код бюджетной классификации"), "18210102010011000110");
    EXPECT_EQ(fieldValue(w.rec, "107 - Налоговый период"), p.GDI.TAXPERIOD.str());
    for (Ed243v2Form::Detail c : {Ed243v2Form::AccDocNo, Ed243v2Form::AccDocDate,
                                  Ed243v2Form::PayerAcc, Ed243v2Form::PayerName,
                                  Ed243v2Form::PayeeAcc, Ed243v2Form::PayeeName, Ed243v2Form::Sum})
        EXPECT_TRUE(w.checks[c]) << c;
    EXPECT_FALSE(w.checks[Ed243v2Form::Text]);
    // Another bank's payment: the payer's bank is asked.
    p.EDAUTHOR = "4030653000";
    p.GPAYER.GBANK.BIC = "044030653";
    p.GPAYEE.GBANK.BIC = "044525999";
    EXPECT_EQ(PaymentViews::requestED243(d.u, "ED101", &p), 0);
    EXPECT_EQ(w.rec.EDRECEIVER.str(), "4030653000");
    // No day loaded: the message and 1, no dialog.
    d.u.LDATE = 0;
    d.ui.clear();
    d.ui.on("", "День не загружен", BtnOk, 1);
    EXPECT_EQ(PaymentViews::requestED243(d.u, "ED101", &p), 1);
    EXPECT_EQ(w.opened, 2);
    EXPECT_TRUE(shown(d.ui, "День не загружен"));
}

// The request record as the message-creation window gets it, before the window itself.
const std::vector<tqCTT>* gHandedRegister = nullptr;
int (*gSelectTestED)(cUFEBC&, gTestEDParams&) = nullptr;
int seeRequest(cUFEBC& u, gTestEDParams& p) {
    gHandedRegister = p.PQCREDITTRANSFERTRANSACTIONINFO;
    return gSelectTestED(u, p);
}

// The dialog as an operator fills it: the code chosen and "Создать" once.
struct CreatingEd243v2 : ScriptedEd243v2 {
    int editED243v2(cUFEBC& u, Ed243v2Form& f) override {
        ScriptedEd243v2::editED243v2(u, f);
        if (opened > 1)
            return 0;
        f.REC.EDDEFINEREQUESTCODE = "02";
        return 1;
    }
};

std::string gWritten243;
int keep243(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    gWritten243 = text;
    return 1;
}

// "Создать ED243" of an ED108 in the second format: the payment's register goes with the
// request record, its accounts and names fill the dialog, and the request it writes is one
// the Bank of Russia's schema takes.
TEST(WorkplaceRequests, ASecondVersionRequestAboutAnEd108HandsOverItsRegister) {
    WorkplaceRequestsDay d;
    CreatingEd243v2 w;
    test::BoundWindows bound(&SvcWindows::bind, static_cast<SvcWindows*>(&w));
    const UfebsCodeTables tables = ufebsCodeTables();
    UfebsCodeTables seeing = tables;
    gSelectTestED = tables.selectTestED;
    ASSERT_NE(gSelectTestED, nullptr);
    seeing.selectTestED = &seeRequest;
    registerUfebsCodeTables(seeing);
    const EdHandOverFn handOver = setEdHandOver(&keep243);
    gHandedRegister = nullptr;
    gWritten243.clear();
    d.u.FED243_V2 = 1;
    gED108 p;
    p.EDNO = 31;
    p.EDDATE = d.u.LDATE;
    p.EDAUTHOR = "4030653000";
    p.SUM.v = 250000;
    p.GACCDOC.ACCDOCNO = "12";
    p.GACCDOC.ACCDOCDATE = d.u.LDATE;
    p.GPAYER.PERSONALACC = "40702810000000000001";
    p.GPAYER.NAME = "ООО Ромашка";
    p.GPAYEE.PERSONALACC = "40817810900000000002";
    p.GPAYEE.NAME = "АО Лютик";
    for (const char* id : {"1", "2"}) {
        tqCTT t;
        t.TRANSACTIONID = id;
        t.TRANSACTIONSUM.v = 125000;
        p.PQCREDITTRANSFERTRANSACTIONINFO.push_back(t);
    }
    const int rc = PaymentViews::requestED243(d.u, "ED108", &p);
    registerUfebsCodeTables(tables);
    setEdHandOver(handOver);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(gHandedRegister, &p.PQCREDITTRANSFERTRANSACTIONINFO);
    ASSERT_GE(w.opened, 1);
    EXPECT_EQ(w.rec.EDRECEIVER.str(), "4030653000"); // the payment's author
    const gEDDefineRequestInfo_v2& q = w.rec.GEDDEFINEREQUESTINFO;
    EXPECT_EQ(q.PAYERACC.str(), "40702810000000000001");
    EXPECT_EQ(q.PAYEEACC.str(), "40817810900000000002");
    EXPECT_EQ(q.PAYERNAME.str(), p.GPAYER.NAME.str());
    EXPECT_EQ(q.PAYEENAME.str(), p.GPAYEE.NAME.str());
    ASSERT_FALSE(gWritten243.empty());
    EXPECT_NE(gWritten243.find("PayeeAcc=\"40817810900000000002\""), std::string::npos)
        << gWritten243;
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint";
    const std::string xsd =
        test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/cbr_ed243_v2019.2.0.xsd";
    ASSERT_TRUE(fsys::exists(xsd)) << xsd;
    const fsys::path file = d.dir / "ED243.xml";
    test::writeFile(file, gWritten243);
    const auto lint = test::run({"xmllint", "--noout", "--schema", xsd, file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err << gWritten243;
}

TEST(WorkplaceRequests, WithoutTheWindowEachEntrySaysItIsNotInThisVersion) {
    WorkplaceRequestsDay d;
    test::BoundWindows none(&RequestWindows::bind, static_cast<RequestWindows*>(nullptr));
    const WorkplaceActions& a = workplaceActions();
    for (const WorkplaceActions::Fn* f : {&a.mCreateRequest, &a.mCreateED999}) {
        d.ui.clear();
        EXPECT_EQ((*f)(d.u), UFEBS_NOT_AVAILABLE);
        EXPECT_TRUE(shown(d.ui, "Функция в этой версии программы недоступна."))
            << d.ui.transcript();
    }
}

} // namespace
} // namespace tq
