// rates-run --ini F [--now yyyy-mm-ddThh:mm]: one run of the exchange-rate window over the
// settings file (section MOEX): the day's saved portions, the downloads, the rates file. The
// event lines go to standard output; the exit code is 1 when the run stopped on an error, refused
// trade lines or cut a download at its limits.
#include "tool.h"

#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "rates/moex.h"

#include <cstdio>
#include <memory>

namespace {

int ratesRun(const tqtool::Args& a) {
    std::string ini, now;
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == "--ini")
            ini = a[i + 1];
        else if (a[i] == "--now")
            now = a[i + 1];
        else
            return tqtool::usageError("rates-run");
    }
    if (ini.empty() || a.size() % 2)
        return tqtool::usageError("rates-run");
    if (!tqtool::haveSettingsFile("rates-run", ini))
        return 2;
    std::unique_ptr<tq::FixedClock> fixed;
    if (!now.empty()) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        if (std::sscanf(now.c_str(), "%4d-%2d-%2dT%2d:%2d", &y, &mo, &d, &h, &mi) != 5 ||
            !tq::dateFromYmd(y, mo, d) || h > 23 || mi > 59) {
            std::fprintf(stderr, "rates-run: --now wants yyyy-mm-ddThh:mm\n");
            return 2;
        }
        fixed = std::make_unique<tq::FixedClock>(
            tq::epochFromLocal(tq::dateFromYmd(y, mo, d), tq::clockFromHms(h, mi, 0)));
        tq::setClock(fixed.get());
    }
    int rc = 0;
    {
        tq::cMOEX m;
        m.SZINIFILE = tqtool::programPath(ini);
        m.mInit();
        m.mOpen();
        m.mRun();
        for (const tq::gMOEXEvent& e : m.QEVENTS)
            tqtool::writeOut(e.SZSTR.str() + "\n");
        rc = m.ERRORSTOP || m.REFUSED > 0 || m.CUTSHORT ? 1 : 0;
    }
    tq::setClock(nullptr);
    return rc;
}

const tqtool::Register ratesCmd{"rates-run", "rates-run --ini F [--now yyyy-mm-ddThh:mm]", ratesRun};

} // namespace
