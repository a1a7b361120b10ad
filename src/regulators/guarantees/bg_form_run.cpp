// cEXD_BG: the guarantee form window's work - opening a form of type 27, its scan, "Дальше" and
// closing.
#include "regulators/guarantees/bg_form.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"

#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>

namespace tq::modules::guarantees {

// Needs PCEXD, which it uses unchecked; mFormRunWindow tests it beforehand. The form record is
// read before the steps and the date, which depend on its type and period.
int cEXD_BG::mFormOpen(int32_t formId, BgForm& f) {
    cEXD& exd = *PCEXD;
    mInit();
    char regn[16];
    std::snprintf(regn, sizeof regn, "%04ld", std::atol(exd.SZBANKREGN.c_str()));
    f.regn = regn;
    mGetSettings(f.scan.sign, f.serial);
    f.scan.formId = formId;
    exd.journal().mOpenFiles();
    exd.journal().mGet_EXDList_rec(f.form, formId);
    f.scan.pathMask = f.form.szFN.str();
    // Each entry of the run log carries the step read last.
    auto log = [&](const std::string& text) {
        exd.mQLog(f.trace, text);
        // mQLog has just added the entry as the last one, so that is the one stamped with the
        // step.
        f.trace.get(f.trace.records())->LSORT = f.scan.stepSort;
    };
    f.scan.stepSort = 0;
    log("Маска пути: " + f.scan.pathMask);
    Queue<ZN_EXDStep> steps;
    exd.journal().mFill_qSteps(steps, formId, f.form.lType);
    for (const ZN_EXDStep& s : steps) {
        // Set before the status test, so a switched-off step also counts as read. After the loop
        // the last step's lSort remains for the run.
        f.scan.stepSort = s.lSort;
        if (s.lStatus == 0)
            continue;
        if (s.lStep == 61) {
            f.scan.fileMask = s.szParam1.str();
            log("Маска файлов: " + f.scan.fileMask);
        } else if (s.lStep == 62) {
            f.scan.outMask = s.szParam1.str();
            log("Маска выходного пути: " + f.scan.outMask);
        } else if (s.lStep != 5 && s.lStep != 35) {
            log("Этот шаг не обрабатывается");
        }
    }
    f.scan.reportDate = cEXD::mGetPeriodDate(localNow().date, f.form.lPeriod);
    if (exd.PCCRYPT32)
        exd.PCCRYPT32->mListCertMY(f.certs);
    return 0;
}

int cEXD_BG::mFormNext(BgForm& f, const tqCertList* cert) {
    // The choices are stored before the run and so are kept even if it fails. Running without a
    // certificate stores an empty serial.
    mPutSettings(f.scan.sign, cert ? cert->SZSERIALNUMBER.view() : "");
    return mRunMake(f.trace, f.rows, f.scan.reportDate, f.SZPIN.view(), cert, f.scan.formId);
}

// Must follow mFormOpen, as the log file is written from the form's name, ID and date.
void cEXD_BG::mFormClose(BgForm& f) {
    PCEXD->mQLog2File(f.trace, f.scan.formId, f.scan.reportDate, f.form.szName.view());
    f.rows.free();
    f.certs.free();
}

int cEXD_BG::mFormRunWindow(int32_t formId) {
    if (!PCEXD)
        return 0;
    BgForm f;
    mFormOpen(formId, f);
    // Without bound windows the form is still opened and closed, so its log is written.
    if (BgWindows* w = BgWindows::bound())
        w->openForm(*this, f);
    mFormClose(f);
    return 0;
}

} // namespace tq::modules::guarantees
