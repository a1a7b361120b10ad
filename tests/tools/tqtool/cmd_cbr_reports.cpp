// The reporting program's reports: the keys of a report file and one pass of the automatic
// processing; the transport containers of Bank of Russia reports: a report wrapped by the
// program's own assembly, and a received transport file as the readers see it.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "program_exchange.h"
#include "regulators/cbr_reports/auto_process.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"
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

// tk-make --ini F REPORT DIR: the container of REPORT written into DIR with the keys of F;
// tk-make --test --ini F: the assembly's self-test, the sample report of F's settings into
// their test folder. Prints the container's identifier. Exit 1 when no container was written.
int tkMake(const Args& a) {
    const bool selfTest = a.size() == 3 && a[0] == "--test" && a[1] == "--ini";
    if (!selfTest && (a.size() != 4 || a[0] != "--ini"))
        return usageError("tk-make");
    std::unique_ptr<tq::cEXD> exd = programExchange("tk-make", a[selfTest ? 2 : 1]);
    if (!exd)
        return 1;
    exd->mInit();
    exd->mLoadSettings();
    cEXD_MPSO* h = exd->modules().handler<cEXD_MPSO>();
    if (!h) {
        std::fprintf(stderr, "the containers' handler is not assembled\n");
        return 1;
    }
    std::string id;
    const int rc = selfTest ? h->mTestMakeContainer(id)
                            : h->mMakeContainer(programPath(a[2]), programPath(a[3]), id, 0);
    if (rc != 0)
        return 1;
    writeOut(id + "\n");
    return 0;
}

// tk-read F: the kind of the transport file and its values, one "name: value" a line.
int tkRead(const Args& a) {
    if (a.size() != 1)
        return usageError("tk-read");
    cEXD_MPSO h;
    h.FAUTO = 1;
    gTransportDoc d;
    if (h.mFile2TransportDoc(programPath(a[0]), d) < 0) {
        // A damaged file is reported, never shown as far as it could be read.
        std::fprintf(stderr, "tk-read: %s: %s\n", a[0].c_str(), shown(h.refusal()).c_str());
        return 1;
    }
    std::string out = "kind: " + std::to_string(d.LTYPEDOC) + "\n";
    auto line = [&](const char* name, std::string_view v) {
        out += std::string(name) + ": " + shown(v) + "\n";
    };
    if (d.LTYPEDOC == kDocTK) {
        line("sender", d.GTK.SZSENDERTK.view());
        line("receiver", d.GTK.SZRECEIVERTK.view());
        line("task", d.GTK.SZTASKNAME.view());
        line("time", d.GTK.SZDATETIMETK.view());
        line("id", d.GTK.SZUNIQIDTK.view());
        for (const gDataTK& p : d.GTK.QDATATK) {
            line("part", p.SZIDDATATK.view());
            line("  content", p.GES.SZCONTENT.view());
            line("  code", p.GES.SZCODEES.view());
            line("  file", p.GES.SZFILENAMEES.view());
            line("  format", p.GES.SZFORMATES.view());
            line("  base64", std::to_string(p.GES.GDATABASE64.size()));
            line("  signatures", std::to_string(p.LCOUNTKA));
        }
    } else if (d.LTYPEDOC == kDocTKvit) {
        line("id", d.GTKVIT.SZUNIQIDTK.view());
        line("received", d.GTKVIT.SZACCEPTTIME.view());
        line("explanation", d.GTKVIT.SZDESC.view());
    } else if (d.LTYPEDOC == kDocEnvelope) {
        line("message", d.GENVELOPE.GHEADER.GMESSAGEINFO.SZMESSAGEID.view());
        line("result", d.GENVELOPE.GHEADER.GACKNOWLEDGEMENTINFO.SZRESULTCODE.view());
    } else if (d.LTYPEDOC == kDocContainer) {
        line("id", d.GCONTAINER.SZUNIQIDTK.view());
        line("document", std::to_string(d.GCONTAINER.GXDOC.size()));
    }
    h.mFreeTransportDoc(d);
    writeOut(out);
    return d.LTYPEDOC == kDocNone ? 1 : 0;
}

Register tkMakeReg{"tk-make", "tk-make --ini F REPORT DIR, or tk-make --test --ini F", tkMake};
Register tkReadReg{"tk-read", "tk-read F", tkRead};

} // namespace
} // namespace tqtool
