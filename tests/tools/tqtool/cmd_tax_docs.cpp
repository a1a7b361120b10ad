// The bank's 440-P documents of the tax module: a confirmation, a request for a receipt or an
// exchange notice written as the program writes them.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "program_exchange.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_branch_notice.h"
#include "regulators/tax/tax_send_form.h"
#include "regulators/tax/tax_summary.h"
#include "regulators/tax/tax_text.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::tax;

std::string today10() {
    return isoDateText(tq::today());
}

// fns-doc pb1|pb2|bz1|buv --ini F [--code NN] [--for FILE] DIR: the document written into DIR;
// its path on the output. Exit 1 when nothing was written. bz1 is the sending window's request
// for a receipt on the sent file FILE: written into the folder of the journal's active form of
// type 15 (DIR unused), its bank block from Data\BOS.XML beside the settings file. buv is the
// notice as the branch window opens and confirms it.
int fnsDoc(const Args& a) {
    if (a.empty())
        return usageError("fns-doc");
    const std::string kind = a[0];
    std::string ini, code = "01", forFile, dir;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--code" && i + 1 < a.size())
            code = a[++i];
        else if (a[i] == "--for" && i + 1 < a.size())
            forFile = a[++i];
        else if (dir.empty())
            dir = a[i];
        else
            return usageError("fns-doc");
    }
    if (ini.empty() || dir.empty() || (kind != "buv" && forFile.empty()))
        return usageError("fns-doc");
    auto exd = programExchange("fns-doc", ini);
    if (!exd)
        return 1;
    exd->mLoadSettings();
    const P440Bank bank = p440Bank(*exd);
    gFile g;
    mInitHeader(bank, g);
    std::string name;
    if (kind == "pb1" || kind == "pb2") {
        g.SZTIPINF = "ПОДБНПРИНТ";
        GPB pb;
        pb.LPB = kind == "pb1" ? 1 : 2;
        pb.SZIMAFAILA = forFile;
        pb.SZDATAVREMYAPROVERKI = today10() + "T00:00:00";
        pb.PQREZULTAT.push_back({code, std::string(mKodRezText(code)), {}, {}, {}});
        g.doc = std::move(pb);
    } else if (kind == "bz1") {
        // The request of the sending window: the bank's data of Data\BOS.XML (or of the newest
        // balance statement), the folder of the form of type 15.
        if (mCreateBZ1Request(*exd, tq::fs::nameOf(programPath(forFile))) != 1) {
            std::fprintf(stderr, "fns-doc: nothing written\n");
            return 1;
        }
        int32_t formId = 0;
        char fn[256] = {};
        exd->journal().mGetFormFN_ByType(15, formId, fn, sizeof fn);
        const std::string folder = exd->mExpandTokens(fn, formId, 0, tq::today());
        std::vector<tq::fs::Entry> made;
        (void)tq::fs::list(folder, made, "BZ1_*.xml");
        for (const tq::fs::Entry& f : made)
            writeOut(tq::fs::withSeparator(folder) + f.name + "\n");
        return 0;
    } else if (kind == "buv") {
        // The notice as the branch window opens and confirms it: the bank's INN and KPP and
        // the agreement's date from the module's settings file.
        cExd440PBranchNotice notice(*exd, bank.iniFile, g);
        notice.open();
        notice.confirm();
    } else {
        return usageError("fns-doc");
    }
    const int rc = mCreateXML(bank, g, name, programPath(dir));
    if (rc != 0 || name.empty()) {
        std::fprintf(stderr, "fns-doc: nothing written (%d)\n", rc);
        return 1;
    }
    writeOut(name + "\n");
    return 0;
}

// fns-summary F [--html]: the e-mail subject of a received 440-P file, and with --html the body
// after it. Exit 1 when the file cannot be read.
int fnsSummary(const Args& a) {
    if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "--html"))
        return usageError("fns-summary");
    std::string text;
    if (!readFileBytes(a[0], text)) {
        std::fprintf(stderr, "fns-summary: cannot read %s\n", shown(a[0]).c_str());
        return 1;
    }
    tq::cEXD exd;
    std::string body, subject;
    mHTML_gFile(exd, body, 8096, subject, 255, text, tq::fs::nameOf(programPath(a[0])));
    writeOut(subject + "\n");
    if (a.size() == 2)
        writeOut(body + "\n");
    return 0;
}

Register fnsSummaryReg{"fns-summary", "fns-summary F [--html]", fnsSummary};
Register fnsDocReg{"fns-doc", "fns-doc pb1|pb2|bz1|buv --ini F [--code NN] [--for FILE] DIR",
                   fnsDoc};

} // namespace
} // namespace tqtool
