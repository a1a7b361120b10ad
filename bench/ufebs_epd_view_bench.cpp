// The sending view of a payment register ("v2 Просмотр EPD" in send mode with protection variant
// 3) on a PacketEPD of 10,000 ED101 through a test facade - the list with its saved fields,
// every payment's protection code verified, the payment field checks - beside the payment field
// checks of the same register alone.
#include "bench_count.h"
#include "bench_pairs.h"
#include "ufebs_packet.h"

#include "common/xml.h"
#include "platform/headless_ui.h"
#include "platform/ui_port.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/incoming/register_check.h"
#include "ufebs/payments/payment_records.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 10000;

// Answers at once: a code is valid when it is the one it made. While `hashing`, it keeps a
// hash of the texts it is handed, in the order they come.
class TestFacade : public tq::IsvkFacade {
public:
    bool hashing = false;
    tqbench::TextsHash hash;

    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string& code, int32_t, int32_t) override {
        code = "CODE";
        return 1;
    }
    int checkZK(std::string_view text, std::string_view code, int32_t) override {
        if (hashing)
            hash.add(text);
        return code == "CODE" ? 1 : 0;
    }
    int profileVZ(int32_t) override { return 3; }
};

struct Register {
    tq::HeadlessUi ui;
    TestFacade facade;
    tq::cUFEBC u;
    std::vector<tq::tqED1__> payments;
    tq::gPacket head;

    Register() {
        tq::setUi(&ui);
        tq::assembleUfebsTypes();
        u.mInit();
        u.PCISVK = &facade;
        u.ID_CERT = 1;
        const std::string packet = tqbench::ufebsPacketCp1251(kMessages, false);
        tq::tqXML q;
        u.PCXML->mBuff2XML(q, "PacketEPD.xml", packet, "PacketEPD.xml");
        for (std::size_t pos = 1; pos <= q.records(); ++pos) {
            if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED101")
                continue;
            tq::EdAny a = tq::edRegistry().make("ED101");
            if (tq::edRegistry().read(u, a, q, pos, 1) != 0)
                continue;
            static_cast<tq::gED101*>(a.rec.get())->GSIGVALUE.SZDATA = "CODE";
            tq::tqED1__ e;
            e.ED_TYPE = 101;
            e.SZBUFFER = a;
            tq::PaymentList::mEPD_FillListRow(u, e, tq::gEDRef{});
            payments.push_back(e);
        }
        head.ED_TYPE = "PacketEPD";
        head.EDQUANTITY = static_cast<int32_t>(payments.size());
        head.SYSTEMCODE = "01";
    }
    ~Register() {
        u.PCISVK = nullptr;
        tq::setUi(nullptr);
    }
};

Register& reg() {
    static Register r;
    return r;
}

// One pass of the "v2 Просмотр EPD" send view over the register: the codes it counted bad are
// added to `bad`, and `verified` keeps the fewest payments any pass marked green.
void viewPass(Register& r, std::size_t& bad, std::size_t& verified) {
    tq::RegisterCheck c(r.u, r.head, r.payments, 2, 3);
    c.V2 = true;
    c.fill();
    benchmark::DoNotOptimize(c.checkIT());
    bad += static_cast<std::size_t>(c.ZKBAD);
    std::size_t green = 0;
    for (const tq::tqPaymentRow& row : c.QED1)
        green += row.ZKSTYLE == 1;
    verified = std::min(verified, green);
}

void BM_V2EpdView(benchmark::State& state) {
    Register& r = reg();
    // Over every pass, not the last one alone: a code that failed once counts.
    std::size_t verified = SIZE_MAX;
    std::size_t bad = 0;
    for (auto _ : state)
        viewPass(r, bad, verified);
    // Every payment's code verified in every pass: none counted bad, all marked green.
    if (!tqbench::countIs(state, "payments", r.payments.size(), kMessages) ||
        !tqbench::countIs(state, "codes_bad", bad, 0) ||
        !tqbench::countIs(state, "codes_verified", verified, kMessages))
        return;
    // The texts the codes were checked over, from one more pass outside the timing.
    r.facade.hash = {};
    r.facade.hashing = true;
    viewPass(r, bad, verified);
    r.facade.hashing = false;
    state.SetLabel(r.facade.hash.label());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(r.payments.size()));
}
BENCHMARK(BM_V2EpdView)->Unit(benchmark::kMillisecond);

void BM_CheckItAlone(benchmark::State& state) {
    Register& r = reg();
    std::size_t rows = 0;
    for (auto _ : state) {
        tq::RegisterCheck c(r.u, r.head, r.payments, 1, 0);
        c.fill();
        benchmark::DoNotOptimize(c.checkIT());
        rows = c.QED1.size();
    }
    if (tqbench::countIs(state, "rows", rows, kMessages))
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(r.payments.size()));
}
BENCHMARK(BM_CheckItAlone)->Unit(benchmark::kMillisecond);

// The two above in alternate passes: the view over the checks, pass by pass.
void BM_ViewOverChecks(benchmark::State& state) {
    Register& r = reg();
    std::size_t verified = SIZE_MAX, bad = 0, rows = SIZE_MAX;
    tqbench::alternatePasses(
        state, "view", [&] { viewPass(r, bad, verified); }, "checks",
        [&] {
            tq::RegisterCheck c(r.u, r.head, r.payments, 1, 0);
            c.fill();
            benchmark::DoNotOptimize(c.checkIT());
            rows = std::min(rows, c.QED1.size());
        },
        "view_over_checks");
    if (tqbench::countIs(state, "codes_bad", bad, 0) &&
        tqbench::countIs(state, "codes_verified", verified, kMessages))
        tqbench::countIs(state, "rows", rows, kMessages);
}
BENCHMARK(BM_ViewOverChecks)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
