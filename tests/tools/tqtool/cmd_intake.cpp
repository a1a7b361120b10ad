// Receipt intake: one search-and-recognition pass over the incoming folders of a settings
// file, and with --run-over the run over receipts that files what was recognised.
#include "tool.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_receipt_lists.h"
#include "platform/text_trim.h"
#include "program_exchange.h"

#include <cstdio>

namespace tqtool {
namespace {

// Runs one receipt pass without a window: the exchange object is prepared and its journal opened,
// mSearchKVTFiles fills the two lists in lists, and with --run-over mRunOverKVT_ThenMail works on
// those same lists. The lists are printed after each successful stage, as "found" and then "left",
// so the two outputs can be compared. They are freed and the journal is closed whether or not the
// stages succeeded.
int intake(const Args& a) {
    std::string ini;
    bool runOver = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--run-over")
            runOver = true;
        else
            return usageError("intake");
    }
    if (ini.empty())
        return usageError("intake");
    auto exd = programExchange("intake", ini);
    if (!exd)
        return 1;
    // As the exchange main window does before its first receipt pass: the object prepared as
    // the window prepares it, the settings and tools checked, the journal opened.
    tq::ExdMainLocals locals(*exd);
    tq::ExdMainLocals::prepareExchange(*exd);
    exd->mCheckTools();
    if (locals.openJournal() != 0) {
        std::fprintf(stderr, "intake: the journal cannot be opened\n");
        return 2;
    }
    tq::ExdReceiptLists lists;
    lists.printFlag = 0;
    int rc = exd->PCENGINE->mSearchKVTFiles(lists);
    // Reads lists by reference, so a second call shows what the run over receipts has left in
    // them, not a copy of the first state.
    auto show = [&](const char* stage) {
        for (const tq::QAR& e : lists.qAr)
            writeOut(std::string(stage) + " item " + std::string(tq::trimRight(e.NAME.view())) +
                     " type=" + std::to_string(e.LTYPE) + " sent=" + std::to_string(e.ID_SENT) +
                     " fok=" + std::to_string(e.FOK) + " tied=" + e.SZTIED.str() + " " +
                     e.SZRESULTAT.str() + "\n");
        for (const tq::QKVT& k : lists.qKVT)
            writeOut(std::string(stage) + " kvt sent=" + std::to_string(k.ID_SENT) +
                     " type=" + std::to_string(k.LTYPE) + " fok1=" + std::to_string(k.FOK1) +
                     " fok2=" + std::to_string(k.FOK2) + " status=" + std::to_string(k.LSTATUS) +
                     " " + k.SZSTATUS.str() + "\n");
    };
    if (rc == 0)
        show("found");
    // A failed search skips the run over receipts, and a failed run skips its listing; rc keeps
    // the code of the stage that failed.
    if (rc == 0 && runOver) {
        rc = exd->PCENGINE->mRunOverKVT_ThenMail(lists);
        if (rc == 0)
            show("left");
    }
    // The log lines are printed after a failure too, since they may tell what went wrong.
    for (const tq::tqLog& l : exd->logLines())
        writeOut("log " + l.SZSTR.str() + "\n");
    // Comes after the last use of show, which reads the entries of both lists.
    exd->mFree_qKVT(lists.qKVT);
    exd->mFree_qAr_Main(lists.qAr);
    // A close failure turns success into -5, but never replaces the code of an earlier failure.
    if (exd->journal().mCloseFiles() != 0) {
        std::fprintf(stderr, "intake: the journal's last writes are not on the disk\n");
        rc = rc == 0 ? -5 : rc;
    }
    if (rc != 0)
        std::fprintf(stderr, "intake: failed (%d)%s\n", rc,
                     hasExchangeSection(ini)
                         ? ""
                         : ": the settings file has no section [EXD], its defaults were used");
    // The exact code is in the message above; the exit status is just 0 or 1, because a negative
    // code would not survive as a process status.
    return rc == 0 ? 0 : 1;
}

const Register intakeCmd{"intake", "intake --ini F [--run-over]", intake};

} // namespace
} // namespace tqtool
