// Financial monitoring: the 115-FZ files a form lists, and the sending order of a 115-FZ file
// rendered to PDF.
#include "tool.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/ui/report_render.h"
#include "program_exchange.h"
#include "regulators/finmon/fsfm_order.h"
#include "regulators/finmon/fz115_files.h"

#include <QGuiApplication>

#include <cstdio>

namespace tqtool {
namespace {

// "yyyy-mm-dd" as a day number; 0 when it is not one.
int32_t dayOf(const std::string& text) {
    int y = 0, m = 0, d = 0;
    // "2024-05" fills only two of the three numbers and gives 0, the same answer as for numbers
    // dateFromYmd refuses, so callers have one value to test.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
        return 0;
    return tq::dateFromYmd(y, m, d);
}

// Shared start of both commands. The caller owns the returned object; null means it has to stop,
// and an object made before the journal failed to open is released here.
std::unique_ptr<tq::cEXD> exchangeOf(const char* name, const std::string& ini) {
    auto exd = programExchange(name, ini);
    if (!exd)
        return nullptr;
    // The object is prepared first, then its settings are loaded, and only then is the journal
    // opened; mOpenFiles reports success with 1, not 0.
    tq::ExdMainLocals::prepareExchange(*exd);
    exd->mLoadSettings();
    if (exd->journal().mOpenFiles() != 1) {
        std::fprintf(stderr, "%s: the journal cannot be opened\n", name);
        return nullptr;
    }
    return exd;
}

// The files of a 115-FZ form: name, kind, record count, transport name and mark, a line each.
int fz115List(const Args& a) {
    std::string ini, date;
    int32_t form = 0;
    // Takes the words in pairs of option and value. With "--ini F --form" the loop ends after the
    // first pair and never looks at the third word; the odd count is refused below.
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == "--ini")
            ini = a[i + 1];
        else if (a[i] == "--form")
            form = std::atoi(a[i + 1].c_str());
        else if (a[i] == "--date")
            date = a[i + 1];
        else
            return usageError("fz115-list");
    }
    // A date that cannot be read becomes day 0 and is refused by the next check, so it never turns
    // into today.
    int32_t day = date.empty() ? tq::today() : dayOf(date);
    if (ini.empty() || form <= 0 || day == 0 || a.size() % 2 != 0)
        return usageError("fz115-list");
    auto exd = exchangeOf("fz115-list", ini);
    if (!exd)
        return 1;
    tq::ZN_EXDList rec;
    // A form of another type gets the same answer as a missing one: only type 4 is listed here.
    if (exd->journal().mGet_EXDList_rec(rec, form) != 0 || rec.lType != 4) {
        std::fprintf(stderr, "fz115-list: no 115-FZ form %d\n", form);
        return 1;
    }
    // The mask of the form's listing step.
    tq::Queue<tq::ZN_EXDStep> steps;
    exd->journal().mFill_qSteps(steps, form, 2);
    std::string mask;
    // Only steps with a non-zero status count. The loop does not stop at a match, so with several
    // listing steps the last one's mask is used, even when that mask is empty.
    for (const tq::ZN_EXDStep& s : steps)
        if (s.lStatus != 0 && s.lStep == 49)
            mask = s.szParam1.str();
    if (mask.empty()) {
        std::fprintf(stderr, "fz115-list: form %d has no listing step\n", form);
        return 1;
    }
    tq::Queue<tq::tqFz115File> list;
    // Messages of the listing go to standard error, which leaves only the tab-separated rows on
    // standard output.
    tq::modules::finmon::mFZ115_ListFiles(
        *exd, [](const std::string& t) { std::fprintf(stderr, "%s\n", shown(t).c_str()); }, list,
        day, mask, rec.szFN.view());
    for (const tq::tqFz115File& f : list)
        writeOut(f.NAME.str() + "\t" + f.SZTYPE.str() + "\t" + std::to_string(f.LRECS) + "\t" +
                 f.SZTRNFN.str() + "\t" + f.M.str() + "\n");
    return 0;
}

// The sending order of a 115-FZ file as PDF pages.
int fsfmOrder(const Args& a) {
    std::string ini, date;
    std::vector<std::string> files;
    // Options and file names may be mixed. Words that are not taken as options are collected in
    // order: files[0] is the input and files[1] the PDF.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else
            files.push_back(a[i]);
    }
    const int32_t day = date.empty() ? tq::today() : dayOf(date);
    if (ini.empty() || files.size() != 2 || day == 0)
        return usageError("fsfm-order");
    auto exd = exchangeOf("fsfm-order", ini);
    if (!exd)
        return 1;
    // The PDF writer needs a GUI application (fonts); it runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it. The platform variable has to be set before the constructor reads it; a value
    // from the environment is kept.
    int argc = 1;
    char arg0[] = "tqtool";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);
    tq::report::Report r;
    // The report is built completely before savePdf is called, so a file without an order leaves
    // the output path untouched.
    if (tq::modules::finmon::fsfmOrderOfFile(*exd, programPath(files[0]), day, r) != 0) {
        std::fprintf(stderr, "fsfm-order: no order of %s\n", files[0].c_str());
        return 1;
    }
    if (!tq::kit::savePdf(r, programPath(files[1]))) {
        std::fprintf(stderr, "fsfm-order: cannot write %s\n", files[1].c_str());
        return 1;
    }
    std::printf("pages\t%zu\n", r.pages.size());
    return 0;
}

const Register fz115Cmd{"fz115-list", "fz115-list --ini F --form ID [--date yyyy-mm-dd]",
                        fz115List};
const Register orderCmd{"fsfm-order", "fsfm-order --ini F [--date yyyy-mm-dd] FILE OUT.pdf",
                        fsfmOrder};

} // namespace
} // namespace tqtool
