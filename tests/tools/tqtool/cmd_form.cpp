// Form runs: a form of the journal run to its end without its window.
#include "tool.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_module.h"
#include "exchange/module/test_module.h"
#include "exchange/engine/form/form_runner.h"
#include "platform/clock.h"
#include "program_exchange.h"

#include <cstdio>
#include <cstdlib>

namespace tqtool {
namespace {

// The form's own window without a display: its module's form model, worked as the window's
// "Дальше" works it; the defaults and the listing go to the output.
int runFormWindow(tq::cEXD& exd, int32_t form, int32_t day) {
    tq::ZN_EXDList rec;
    if (exd.journal().mGet_EXDList_rec(rec, form) != 0) {
        std::fprintf(stderr, "run-form: no form %d\n", form);
        return 2;
    }
    auto out = [](std::string_view line) { writeOut(std::string(line) + "\n"); };
    int rc = exd.modules().driveFormModel(form, rec.lType, day, out);
    if (rc == tq::EXD_NOT_AVAILABLE) {
        std::fprintf(stderr, "run-form: form type %d has no form window model\n", rec.lType);
        return 1;
    }
    if (rc != 0) {
        std::fprintf(stderr, "run-form: the form window of form %d did not finish\n", form);
        return 1;
    }
    return 0;
}

int runForm(const Args& a) {
    std::string ini, date;
    int32_t form = 0;
    bool automatic = false, window = false, testModule = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--form" && i + 1 < a.size())
            form = std::atoi(a[++i].c_str());
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--auto")
            automatic = true;
        else if (a[i] == "--window")
            window = true;
        else if (a[i] == "--test-module")
            testModule = true;
        else
            return usageError("run-form");
    }
    // Only the run without a window: its questions take their default answers.
    if (ini.empty() || form <= 0 || !automatic)
        return usageError("run-form");
    int32_t day = tq::today();
    if (!date.empty()) {
        int y = 0, m = 0, d = 0;
        if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3 ||
            (day = tq::dateFromYmd(y, m, d)) == 0)
            return usageError("run-form");
    }
    auto exd = programExchange("run-form", ini);
    if (!exd)
        return 1;
    // The module the tests define, beside the program's own.
    if (testModule) {
        tq::ExdModule m = tq::test::testModule(std::make_shared<tq::test::TestModuleLog>());
        // The program's own report on group files and the window actions and menu entries its
        // modules provide stand; the test module would claim them a second time.
        if (exd->modules().groupFilesReport())
            m.handleGroupFiles = {};
        std::erase_if(m.actions, [&](const tq::ExdWindowAction& a) {
            return static_cast<bool>(exd->modules().action(a.window, a.name));
        });
        std::erase_if(m.menuEntries, [&](const tq::ExdMenuEntry& e) {
            return static_cast<bool>(exd->modules().menuEntry(e.menu, e.text));
        });
        exd->registerModule(std::move(m));
    }
    // As the program has the object when it runs a form: prepared by the exchange main
    // window (whose timer runs the automatic forms), settings loaded, journal open.
    tq::ExdMainLocals::prepareExchange(*exd);
    exd->mLoadSettings();
    if (exd->journal().mOpenFiles() != 1) {
        std::fprintf(stderr, "run-form: the journal cannot be opened\n");
        return 1;
    }
    if (window)
        return runFormWindow(*exd, form, day);
    tq::Queue<tq::tqRunMsg> trace;
    int rc = tq::FormRunner::mRunFormAuto(*exd, form, day, &trace);
    for (const tq::tqRunMsg& m : trace) {
        tq::Ymd d = tq::ymdFromDate(m.DATE);
        tq::Hms t = tq::hmsFromClock(m.TIME);
        char head[40];
        std::snprintf(head, sizeof head, "%02d.%02d.%04d %02d:%02d:%02d %02d ", d.day, d.month,
                      d.year, t.hour, t.minute, t.second, m.LSORT);
        writeOut(std::string(head) + m.SZSTR.str() + "\n");
    }
    if (exd->journal().mCloseFiles() != 0) {
        std::fprintf(stderr, "run-form: the journal's last writes are not on the disk\n");
        rc = rc == 0 ? 1 : rc;
    }
    if (rc == 2)
        std::fprintf(stderr, "run-form: no form %d\n", form);
    else if (rc != 0)
        std::fprintf(stderr, "run-form: the run of form %d failed (see its trace)\n", form);
    return rc;
}

const Register formCmd{"run-form",
                       "run-form --ini F --form ID [--date yyyy-mm-dd] --auto [--window] "
                       "[--test-module]",
                       runForm};

} // namespace
} // namespace tqtool
