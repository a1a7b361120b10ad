// The reporting program's reports: the keys of a report file and one pass of the automatic
// processing.
#include "exchange/core/exd.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "program_exchange.h"
#include "regulators/cbr_reports/auto_process.h"
#include "regulators/cbr_reports/kliko_report.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::cbr_reports;

// report-keys F: OKUD, RNKO, DTMO, DTMF and the control sum of a report file (CP866), one a
// line. Exit 1 when F was not read.
int reportKeys(const Args& a) {
    if (a.size() != 1)
        return usageError("report-keys");
    std::string raw;
    if (!tq::fs::readAll(programPath(a[0]), raw)) {
        std::fprintf(stderr, "not read: %s\n", shown(a[0]).c_str());
        return 1;
    }
    KlikoKeys k;
    mKliko_GetKeys(tq::cp866ToCp1251(raw), k);
    writeOut("OKUD " + k.OKUD + "\nRNKO " + k.RNKO + "\nDTMO " + k.DTMO + "\nDTMF " + k.DTMF +
             "\nCTRLSUM " + std::to_string(k.ctrlSum) + "\n");
    return 0;
}

// auto-pass --ini F: one pass of "Авто" with the settings beside F (zn_exd_auto.ini in its
// folder); the event lines on standard output. Exit 1 when the processing could not open or
// the pass was refused.
int autoPass(const Args& a) {
    if (a.size() != 2 || a[0] != "--ini")
        return usageError("auto-pass");
    std::unique_ptr<tq::cEXD> exd = programExchange("auto-pass", a[1]);
    if (!exd)
        return 1;
    cAutoProcess p(*exd);
    if (!p.open()) {
        std::fprintf(stderr, "auto-pass: the processing did not open\n");
        return 1;
    }
    const bool ran = p.pass();
    std::string out;
    for (const tqAutoEvent& e : p.events)
        out += e.SZSTR.str() + "\n";
    writeOut(out);
    return ran ? 0 : 1;
}

Register reportKeysReg{"report-keys", "report-keys F", reportKeys};
Register autoPassReg{"auto-pass", "auto-pass --ini F", autoPass};

} // namespace
} // namespace tqtool
