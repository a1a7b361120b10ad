// What the day tabs of the workplace do with a day: the reconciliation of the sent payments
// with the core system's register, the prints by client, the request and answer list and the
// hand-over of a presented order to the core system's loader.
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "test_types.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/workplace/day_tabs.h"
#include "ufebs/workplace/workplace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace tq {
namespace {

const char* kOwn = "4525225000";

struct DayTabsRegistered {
    DayTabsRegistered() {
        assembleUfebsTypes();
        test::registerWorkplaceTestTypes();
        registerUfebsWorkplace();
    }
};
const DayTabsRegistered dayTabsRegistered;

struct Day {
    cUFEBC u;
    Day() {
        u.mInit();
        u.SZCODE = kOwn;
        u.LDATE = dateFromYmd(2024, 3, 15);
    }
};

// The core system's register as the test gives it.
class RegisterHooks : public UfebsHooks {
public:
    std::vector<tqReestrDoc> docs;
    int abs(int, void*) override { return 0; }
    int getReestrDocs(int32_t, std::string_view, void* out) override {
        *static_cast<std::vector<tqReestrDoc>*>(out) = docs;
        return 1;
    }
    int mbkED501(const std::vector<void*>&) override { return 0; }
    int mbkED243(const std::vector<void*>&) override { return 0; }
    bool provides(Proc p) const override { return p != Proc::ReestrDocs || withQuery; }
    bool withQuery = true;
};

tqURow payment(int32_t no, int type, int dc, const char* bic, const char* acc, int64_t kop) {
    tqURow r;
    r.LEVEL = 3;
    r.EDNO = no;
    r.EDTYPE = type;
    r.DC = dc;
    r.SZBICCA = bic;
    r.SZACCCA = acc;
    r.RSUM.v = kop;
    return r;
}
tqReestrDoc doc(int32_t no, const char* bic, const char* acc, double roubles) {
    tqReestrDoc d;
    d.NUM_DOC_RC = no;
    d.BIC_BANK_BEN = bic;
    d.ACC_BEN = acc;
    d.SUMMA_PAYMENT = roubles;
    return d;
}

TEST(DayTabs, ReconciliationReportsEachDiscrepancyThenTheCount) {
    Day d;
    auto hooks = std::make_shared<RegisterHooks>();
    auto previous = registerUfebsHooks(hooks);
    Queue<tqURow> tree;
    tree.add(tqURow{}); // a group row
    tree.add(payment(11, 101, 1, "044525000", "40702810000000000001", 12345));
    tree.add(payment(12, 101, 1, "044525000", "40702810000000000002", 100));
    tree.add(payment(13, 101, 2, "044525999", "x", 1)); // a credit: not sent by the bank
    tree.add(payment(14, 222, 1, "044525999", "x", 1)); // ED222 is never reconciled
    hooks->docs = {doc(12, "044525000", "40702810000000000002", 1.0),
                   doc(11, "044525000", "40702810000000000001", 123.45)};
    {
        test::ScriptedUi ui;
        ui.on("", "Расхождений по 3 полям не найдено|записей в АБС: 2|записей в РНП: 2", BtnOk, 1);
        EXPECT_EQ(DayTabs::mCheckSentWithABS(d.u, tree), 0);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    // Each field that differs is a box of its own; a missing payment and the counts follow.
    hooks->docs = {doc(11, "044525001", "40702810000000000009", 123.46)};
    tree.add(payment(15, 103, 1, "044525000", "1", 5));
    {
        test::ScriptedUi ui;
        ui.on("", "EDNo = 11|БИК получателя не совпадает: |044525001|044525000", BtnOk, 1);
        ui.on("",
              "EDNo = 11|Счет получателя не совпадает: |40702810000000000009|"
              "40702810000000000001",
              BtnOk, 1);
        ui.on("", "EDNo = 11|Сумма платежа не совпадает: |123.46|123.45", BtnOk, 1);
        ui.on("", "Не найден ПП с EDNo = 12|EDType = 101|pqU.DC = 1", BtnOk, 1);
        ui.on("", "Не найден ПП с EDNo = 15|EDType = 103|pqU.DC = 1", BtnOk, 1);
        ui.on("", "Кол-во записей не совпадает:|АБС: 1|РНП: 3", BtnOk, 1);
        EXPECT_EQ(DayTabs::mCheckSentWithABS(d.u, tree), 6);
        EXPECT_EQ(ui.boxes().size(), 6u) << ui.transcript();
    }
    // No day, no register: nothing compared.
    {
        test::ScriptedUi ui;
        ui.on("", "День не загружен!", BtnOk, 1);
        Day none;
        none.u.LDATE = 0;
        EXPECT_EQ(DayTabs::mCheckSentWithABS(none.u, tree), -1);
    }
    // A host without the register query (function slot empty), then no host (class slot).
    hooks->withQuery = false;
    {
        test::ScriptedUi ui;
        ui.on("Внимание!", "Указатель на функцию запроса документов по РНП не задан.", BtnOk, 1);
        EXPECT_EQ(DayTabs::mCheckSentWithABS(d.u, tree), -1);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    registerUfebsHooks(nullptr);
    {
        test::ScriptedUi ui;
        ui.on("Внимание!",
              "Указатель на класс для работы с АБС РНП не задан.|Обратитесь к разработчику.", BtnOk,
              1);
        EXPECT_EQ(DayTabs::mCheckSentWithABS(d.u, tree), -1);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    registerUfebsHooks(previous);
}

TEST(DayTabs, PrintsByClientChooseTheirDocuments) {
    // Two clients: A with documents 1 (credit), 2; B with 3, 4 (credit).
    Queue<tqACC> acc;
    auto client = [&] {
        tqACC r;
        r.LEVEL = 1;
        acc.add(r);
    };
    auto document = [&](int32_t no, bool credit) {
        tqACC r;
        r.LEVEL = 2;
        r.EDNO = no;
        r.EDAUTHOR = kOwn;
        r.CREDIT.v = credit ? 100 : 0;
        r.DEBET.v = credit ? 0 : 100;
        acc.add(r);
    };
    client();
    document(1, true);
    document(2, false);
    client();
    acc[4].LEVEL = -1; // a collapsed client row counts as a client
    document(3, false);
    document(4, true);
    using P = DayTabs::PrintItem;
    const struct {
        std::size_t pos;
        int item;
        std::vector<int32_t> numbers;
    } cases[] = {
        {2, P::PrintCurrent, {1}},
        {1, P::PrintCurrent, {}}, // a client row prints nothing
        {3, P::PrintClient, {1, 2}},
        {4, P::PrintClient, {3, 4}}, // on the client row itself
        {6, P::PrintClient, {3, 4}},
        {3, P::PrintToEnd, {2, 3, 4}},
        {1, P::PrintAll, {1, 2, 3, 4}},
        {3, P::PrintCreditClient, {1}},
        {2, P::PrintCreditToEnd, {1, 4}},
        {5, P::PrintCreditAll, {1, 4}},
        {9, P::PrintAll, {}}, // past the list
    };
    for (const auto& c : cases) {
        std::vector<int32_t> got;
        for (const gEDRef& r : DayTabs::printSelection(acc, c.pos, c.item)) {
            got.push_back(r.EDNO);
            EXPECT_EQ(r.EDAUTHOR.view(), kOwn);
        }
        EXPECT_EQ(got, c.numbers) << "row " << c.pos << " item " << c.item;
    }
}

TEST(DayTabs, RequestAndAnswerListShowsTheFormatInUse) {
    Day d;
    auto* q243 = d.u.PQof<gED243>("ED243");
    auto* q244 = d.u.PQof<gED244>("ED244");
    auto* q244v2 = d.u.PQof<gED244_v2>("ED244_V2");
    ASSERT_TRUE(q243 && q244 && q244v2);
    gED243 rq;
    rq.EDNO = 5;
    rq.EDAUTHOR = "4525000000"; // another bank's request
    rq.EDDEFINEREQUESTCODE = "05";
    rq.GREPLY.ANNOTATION = "принят";
    q243->push_back(rq);
    gED244 an;
    an.EDNO = 6;
    an.EDAUTHOR = kOwn; // our answer
    an.EDDEFINEREQUESTCODE = "05";
    an.EDDEFINEANSWERCODE = "05";
    an.GEDDEFINEANSWERINFO.PAYEELONGNAME = "ООО &quot;Ромашка&quot;";
    an.GEDDEFINEANSWERINFO.PURPOSE = "не показывается";
    q244->push_back(an);
    gED244_v2 an2;
    an2.EDNO = 7;
    an2.EDAUTHOR = kOwn;
    an2.EDDEFINEANSWERCODE = "07";
    an2.GEDDEFINEANSWERINFO.PURPOSE = "Оплата по счету 1";
    q244v2->push_back(an2);

    // The first format: the second format's messages are never shown.
    Queue<tq243_244> rows;
    d.u.FED243_V2 = 0;
    ASSERT_EQ(DayTabs::mFillList243_244(d.u, rows), 2);
    EXPECT_EQ(rows[1].SZTYPE.view(), "ED243");
    EXPECT_EQ(rows[1].LSTYLE01, 2); // another bank's: blue
    EXPECT_EQ(rows[1].SZSTATUS.view(), "принят");
    EXPECT_EQ(rows[1].SZANSWER.view(), "");
    EXPECT_EQ(rows[1].SZREQUEST.view().substr(0, 3), "05 ");
    EXPECT_EQ(rows[2].SZTYPE.view(), "ED244");
    EXPECT_EQ(rows[2].LSTYLE07, 1); // ours: green
    EXPECT_EQ(rows[2].SZNOTE.view(), "ООО &quot;Ромашка&quot;");
    EXPECT_EQ(rows[2].PTR, 1);
    EXPECT_EQ(rows[2].LVER, 1);
    EXPECT_EQ(DayTabs::typeOf(rows[2]), "ED244");

    // The second format: answer code 07 shows the purpose.
    d.u.FED243_V2 = 1;
    ASSERT_EQ(DayTabs::mFillList243_244(d.u, rows), 1);
    EXPECT_EQ(rows[1].SZNOTE.view(), "Оплата по счету 1");
    EXPECT_EQ(rows[1].LVER, 2);
    EXPECT_EQ(DayTabs::typeOf(rows[1]), "ED244_V2");
}

using test::setField;

TEST(DayTabs, PresentedOrderGoesToTheLoaderWithItsPackageFile) {
    test::TempDir dir;
    Day d;
    const auto ini = dir / "zn_UFEBC.ini";
    const auto log = dir / "argv.txt";
    const auto script = test::writeScript(
        dir, "load.sh",
        "for a in \"$@\" end; do printf '%s\\n' \"$a\"; done > '" + log.string() + "'\n");
    test::writeFile(ini, "[UFEBC]\r\nXML2ABSCmd=" + script.string() + "\r\n");
    d.u.INIFILE = ini.string();
    const auto package = dir / "ed273 \"a\".xml";
    test::writeFile(package, "<ED273/>");
    tqDayFile f;
    f.ID = 7;
    f.SZFILE = package.string();
    d.u.PQFILES->add(f);
    // The package of the day and the order it carried.
    const EdType* t = edRegistry().find("ED273");
    ASSERT_TRUE(t && t->table);
    EdAny p = edRegistry().make("ED273");
    setField(*t, p.rec.get(), "EDNO", {}, 300);
    setField(*t, p.rec.get(), "EDDATE", {}, d.u.LDATE);
    setField(*t, p.rec.get(), "EDAUTHOR", "4525000000", 0);
    std::memcpy(static_cast<char*>(p.rec.get()) + t->offFileId, &f.ID, sizeof f.ID);
    d.u.PQ("ED273")->add(p.rec.get());
    tqED1__ order;
    order.ED_TYPE = 113;
    order.SZPARENT_EDTYPE = "ED273";
    order.GPARENT_REF.EDNO = 300;
    order.GPARENT_REF.EDDATE = d.u.LDATE;
    order.GPARENT_REF.EDAUTHOR = "4525000000";
    d.u.PQED11_->add(order);
    order.SZPARENT_EDTYPE = "PacketEID";
    d.u.PQED11_->add(order);
    order.SZPARENT_EDTYPE = "ED999";
    d.u.PQED11_->add(order);

    tq113_114 row;
    row.SZTYPE = "113";
    row.PTR = 1;
    EXPECT_EQ(DayTabs::mq113_114_to_ABS(d.u, row), 0);
    // The script is started, not waited for.
    std::string got;
    for (int i = 0; i < 500 && got.find("end\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = std::filesystem::exists(log) ? test::readFile(log) : std::string();
    }
    EXPECT_EQ(got, package.string() + "\n01\n15\n03\n24\nend\n");
    test::ScriptedUi ui;
    // The refusals say why in Russian, the handler's own texts after "Подробности:".
    ui.on("Выгрузка в АБС", "пришло в пакете PacketEID.||Подробности: mq113_114_to_ABS: PacketEID",
          BtnOk, 1);
    ui.on("Выгрузка в АБС", "пришло в ED999.||Подробности: mq113_114_to_ABS: не понято ED999",
          BtnOk, 1);
    row.PTR = 2;
    EXPECT_EQ(DayTabs::mq113_114_to_ABS(d.u, row), 0);
    row.PTR = 3;
    EXPECT_EQ(DayTabs::mq113_114_to_ABS(d.u, row), 0);
    // A row that is not an order does nothing.
    row.SZTYPE = "274";
    row.PTR = 1;
    EXPECT_EQ(DayTabs::mq113_114_to_ABS(d.u, row), 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

} // namespace
} // namespace tq
