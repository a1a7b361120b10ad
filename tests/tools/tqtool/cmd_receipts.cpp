// The readers of the regulators' receipts and notices as the intake calls them: the tax
// service's processing receipt (text form in the DOS code page, or XML), the territorial
// office's notice on an archive (both groups) and its text notice.
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/exd_receipt_readers.h"
#include "platform/codepage.h"
#include "regulators/tax_accounts/uv_text.h"
#include "tool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tqtool {
namespace {

// receipt-read fns|fns-xml|tu-arh|tu-arh-es|uv-text F: the values the reader took, one
// "name=value" a line; exit 1 (the refusal on standard error) when the reader refused the text.
int receiptRead(const Args& a) {
    if (a.size() != 2)
        return usageError("receipt-read");
    std::string text;
    if (!readFileBytes(a[1], text))
        return 2;
    // The readers log through the exchange object, whose log file is made in the current
    // folder: the run keeps it in a folder of its own, removed after it.
    namespace sfs = std::filesystem;
    const sfs::path back = sfs::current_path();
    char room[] = "/tmp/tqtool_receipt_XXXXXX";
    if (!mkdtemp(room))
        return 2;
    sfs::current_path(room);
    struct Leave {
        sfs::path back, room;
        ~Leave() {
            std::error_code ec;
            sfs::current_path(back, ec);
            sfs::remove_all(room, ec);
        }
    } leave{back, room};
    tq::cEXD exd;
    std::string out, why;
    int rc = 0;
    const std::string& kind = a[0];
    if (kind == "fns" || kind == "fns-xml") {
        tq::tqKvtAcc g;
        rc = kind == "fns" ? tq::mParse_KVT_FNS(exd, g, tq::cp866ToCp1251(text), &why)
                           : tq::mParse_KVT_FNS_XML(exd, g, text, &why);
        out = "IDFILE=" + g.GKVTACCHEADER.IDFILE.str() + "\nDATAOBR=" +
              g.GKVTACCBODY.DATAOBR.str() + "\nDATASOOB=" + g.GKVTACCBODY.DATASOOB.str() +
              "\nERRORS=" + std::to_string(g.GKVTACCBODY.LCOUNT) + "\n";
    } else if (kind == "tu-arh") {
        tq::tqUvXml g;
        rc = tq::mParse_KVT_TU_ARH(exd, text, g, &why);
        out = "ARH=" + g.ARH.str() + "\nBIK=" + g.BIK.str() + "\nFOK=" + std::to_string(g.FOK_) +
              "\nDTMR=" + g.SZDTMR_.str() + "\n";
    } else if (kind == "tu-arh-es") {
        tq::tqKvtTuArh g;
        rc = tq::mParse_KVT_TU_ARH_ES(exd, text, g, &why);
        out = "ARH=" + g.ARH.str() + "\nBIK=" + g.BIK.str() + "\nFOK=" + std::to_string(g.FOK) +
              "\nMESSAGES=" +
              std::to_string(g.GNAME.PQ311P_UV_XML_ES ? g.GNAME.PQ311P_UV_XML_ES->records() : 0) +
              "\n";
        tq::mFreeGroupQueue(g);
    } else if (kind == "uv-text") {
        tq::tqTxtUvOnArj g;
        std::vector<std::pair<std::string, std::string>> files;
        rc = tq::modules::tax_accounts::mFTS_ParseUvText_Keys(tq::cp866ToCp1251(text), g, files,
                                                             &why);
        out = "ARJ=" + g.SZFNARJ.str() + "\nFILES=" + std::to_string(files.size()) +
              "\nRESULT=" + std::to_string(g.LRESULT) + "\n";
    } else {
        return usageError("receipt-read");
    }
    if (rc != 0) {
        std::fprintf(stderr, "receipt-read: %s: %s (%d)\n", a[1].c_str(), shown(why).c_str(), rc);
        return 1;
    }
    writeOut(out);
    return 0;
}

Register receiptReadReg{"receipt-read", "receipt-read fns|fns-xml|tu-arh|tu-arh-es|uv-text F",
                        receiptRead};

} // namespace
} // namespace tqtool
