/*
 * Drives a list of received files through the incoming processing as a loop that can pause between
 * rows. done_ is the cursor: step() takes one row, stores its result and returns to the caller.
 * mProcessInFilesWindow builds the batch and hands it to the bound window, or itself calls begin()
 * and then step() until that returns false.
 */
#include "ufebs/incoming/in_files_batch.h"

#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/transport_in_file.h"
#include "ufebs/incoming/transport_windows.h"

namespace tq {

InFilesBatch::InFilesBatch(cUFEBC& u, Queue<tqFiles>& files, int mode)
    : u_(u), files_(files), mode_(mode) {}

void InFilesBatch::begin() {
    line1_ = "Обработка входящий файлов:";
    line2_.clear();
    if (u_.PCISVK)
        u_.PCISVK->resetContexts();
}

bool InFilesBatch::step() {
    if (complete_)
        return false;
    if (done_ >= files_.records()) {
        complete_ = true;
        return false;
    }
    // Rows are numbered from 1: with done_ at 0 this fetches row 1 and leaves done_ at 1.
    tqFiles& row = *files_.get(++done_);
    line2_ = row.SZFULLNAME.str().substr(0, 81);
    int r = 0;
    if (row.FLAG == 1) {
        // Information files are not transport files: the quiet opening opens nothing.
        TransportFiles(u_).mOpenInfoFile(row.SZFULLNAME.view(), 1);
    } else {
        TransportInFile t(u_);
        r = t.mProcessInFileIfSignatura(row.SZFULLNAME.view(), mode_);
        // The text is cleared once stored, so the next row cannot inherit it.
        if (u_.FHANDLEINFILES_SILENT && !u_.SZHANDLEINFILES_ERROR.empty()) {
            row.SZDESC = u_.SZHANDLEINFILES_ERROR.view();
            u_.SZHANDLEINFILES_ERROR = "";
        }
    }
    results_.push_back(r);
    return true;
}

int InFilesBatch::mProcessInFilesWindow(cUFEBC& u, Queue<tqFiles>& files, int mode) {
    if (files.empty())
        return 0;
    InFilesBatch batch(u, files, mode);
    if (TransportWindows* w = TransportWindows::bound())
        return w->processInFiles(batch);
    batch.begin();
    while (batch.step()) {
    }
    return 1;
}

} // namespace tq
