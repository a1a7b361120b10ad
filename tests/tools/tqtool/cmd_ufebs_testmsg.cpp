// ufebs-testmsg BUILDER --ini F --date yyyy-mm-dd [--test] [--list FILE] [--sum KOPECKS]
//               [--time hh:mm:ss] [--set PATH=VALUE]...
//   One builder of the window "Создание запроса" run without the window on the day loaded as
//   day-load loads it, with the head's free number: a tab's type ("ED202" ... "ED999"), or
//   "packet", "urgent", "ed107", "ed109", "ed108", "ed243-batch", "besp-all". --list is read as
//   "BIC_Test.lst" (every row marked; for besp-all as "BESP_Friend.lst"); --set paths are those
//   ufebs-parse prints, into the tab's message; --time puts the clock at that time of the date.
//   No preview. Prints every file written, one per line; exits 1 when the builder refuses or
//   nothing was made.
#include "shell/program.h"
#include "tool.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_day.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The clock at a fixed local moment.
struct FixedClock final : tq::Clock {
    std::time_t at = 0;
    void now(std::time_t& seconds, int& hundredths) const override {
        seconds = at;
        hundredths = 0;
    }
};

// The tab's message group and its table, for --set.
bool tabRecord(tq::RequestForm& f, const std::string& type, const tq::EdTable*& t, void*& rec) {
    struct Row {
        const char* type;
        const tq::EdTable& (*table)();
        void* rec;
    };
    const Row rows[] = {
        {"ED202", tq::tED202, &f.G202}, {"ED203", tq::tED203, &f.G203},
        {"ED204", tq::tED204, &f.G204}, {"ED210", tq::tED210, &f.G210},
        {"ED218", tq::tED218, &f.G218}, {"ED240", tq::tED240, &f.G240},
        {"ED242", tq::tED242, &f.G242}, {"ED243", tq::tED243, &f.G243},
        {"ED274", tq::tED274, &f.G274}, {"ED276", tq::tED276, &f.G276},
        {"ED373", tq::tED373, &f.G373}, {"ED999", tq::tED999, &f.G999},
    };
    for (const Row& r : rows)
        if (type == r.type) {
            t = &r.table();
            rec = r.rec;
            return true;
        }
    return false;
}

int ufebsTestmsg(const tqtool::Args& a) {
    if (a.empty())
        return tqtool::usageError("ufebs-testmsg");
    const std::string builder = a[0];
    std::string ini, date, list, time;
    bool test = false;
    int64_t sum = -1;
    std::vector<std::pair<std::string, std::string>> sets;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--test")
            test = true;
        else if (a[i] == "--list" && i + 1 < a.size())
            list = a[++i];
        else if (a[i] == "--sum" && i + 1 < a.size())
            sum = std::atoll(a[++i].c_str());
        else if (a[i] == "--time" && i + 1 < a.size())
            time = a[++i];
        else if (a[i] == "--set" && i + 1 < a.size()) {
            const std::string kv = a[++i];
            const std::size_t eq = kv.find('=');
            if (eq == std::string::npos)
                return tqtool::usageError("ufebs-testmsg");
            sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else
            return tqtool::usageError("ufebs-testmsg");
    }
    const int32_t d = tq::edParseDate(date);
    const bool tab = builder.rfind("ED", 0) == 0;
    static const char* const batches[] = {"packet", "urgent",      "ed107",   "ed109",
                                          "ed108",  "ed243-batch", "besp-all"};
    bool known = tab;
    for (const char* b : batches)
        known = known || builder == b;
    if (ini.empty() || !d || !known || builder == "ED214" || builder == "ED244")
        return tqtool::usageError("ufebs-testmsg");
    if (!tqtool::haveSettingsFile("ufebs-testmsg", ini))
        return 1;
    FixedClock fixed;
    if (!time.empty()) {
        const int32_t t = tq::edParseTime(time);
        if (!t)
            return tqtool::usageError("ufebs-testmsg");
        fixed.at = tq::epochFromLocal(d, t);
        tq::setClock(&fixed);
    }

    tq::assembleUfebs();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    const int loaded = tq::DayBase(u).mLoadDay(d);
    if (loaded != 0) {
        std::fprintf(stderr, "ufebs-testmsg: the day was not loaded (%d)\n", loaded);
        tq::setClock(nullptr);
        return 1;
    }
    if (u.SZCODE.empty() && u.SZBIC.size() >= 9)
        u.SZCODE = std::string(u.SZBIC.view().substr(2, 7)) + "000";
    // The workplace's part of the load: the day's number ranges, the UTC shift and, for the
    // urgent system's participants, the summary by banks.
    tq::WorkplaceDay::mSetEDNoRanges(u, d);
    u.mCalcTimeShift();
    if (builder == "besp-all")
        tq::edTree(u).mBuildTree();

    tq::gTestEDParams req;
    req.SZTYPE = tab ? builder : std::string("TestSVK");
    tq::RequestForm f(u, req);
    f.NOPREVIEW = true;
    // A type the type list does not offer (the test tab off the test circuit, ED373) is built
    // all the same: the builders refuse what they must themselves.
    if (f.open() != 0)
        req.EDNO = tq::EdNoRegistry::mGetFreeEDNo_TU(u);
    if (sum >= 0)
        f.LSUM2SEND = sum;
    if (!sets.empty()) {
        const tq::EdTable* t = nullptr;
        void* rec = nullptr;
        if (!tabRecord(f, builder, t, rec)) {
            std::fprintf(stderr, "ufebs-testmsg: --set needs a tab's type\n");
            tq::setClock(nullptr);
            return 1;
        }
        for (const auto& [k, v] : sets)
            if (!tqtool::setRecordPath(*t, rec, k, v)) {
                std::fprintf(stderr, "ufebs-testmsg: no field %s\n", tqtool::shown(k).c_str());
                tq::setClock(nullptr);
                return 1;
            }
    }
    if (builder == "besp-all")
        f.fillBESP(list);
    else if (!tab)
        f.loadBicTest(list);

    int r = 0;
    if (tab)
        r = f.create(builder);
    else if (builder == "packet")
        r = f.testPacketED101(false);
    else if (builder == "urgent")
        r = f.testPacketED101(true);
    else if (builder == "ed107")
        r = f.testED107();
    else if (builder == "ed109")
        r = f.testED109();
    else if (builder == "ed108")
        r = f.testED108();
    else if (builder == "ed243-batch")
        r = f.testED243();
    else if (builder == "besp-all")
        r = f.bespCreateAll();
    tq::setClock(nullptr);
    for (const std::string& w : f.WRITTEN)
        tqtool::writeOut(tq::cp1251ToUtf8(w) + "\n");
    if (r <= 0 || f.WRITTEN.empty()) {
        std::fprintf(stderr, "ufebs-testmsg: nothing was made (result %d)\n", r);
        return 1;
    }
    return 0;
}

tqtool::Register ufebsTestmsgCmd1{
    "ufebs-testmsg",
    "ufebs-testmsg BUILDER --ini F --date yyyy-mm-dd [--test] [--list FILE] "
    "[--sum KOPECKS] [--time hh:mm:ss] [--set PATH=VALUE]...",
    ufebsTestmsg};

} // namespace
