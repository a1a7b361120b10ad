// cExdFz115List: the tab "DBF файлы на отправку fz115" of the form window: the 115-FZ DBF files
// waiting to be sent, which the operator marks; the financial-monitoring module fills the list
// and sends the marked files.
#pragma once

#include "exchange/engine/form/form_run_part.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tq {

class cExdFormRun;

struct tqFz115File {
    cstring<256> NAME;
    cstring<13> SHORTNAME;
    int32_t DATE = 0, TIME = 0, SIZE = 0, ATTRIB = 0;
    cstring<2> M;
    cstring<64> SZTYPE;
    int32_t LSTYLE01 = 0, LRECS = 0, LSTYLE02 = 0;
    cstring<64> SZTRNFN;
    int32_t LSTYLE03 = 0;
    cstring<255> SZFULLNAME;
    int32_t LSTYLE04 = 0;
    int32_t LTYPE = 0;
    int32_t LERROR = 0;
    cstring<255> SZERROR;
    cstring<4096> SZFORMAT;
    int32_t LCTRLSUM = 0;
    cstring<64> SZFN;
};
TQ_RECORD(tqFz115File, TQ_FIELD(NAME), TQ_FIELD(SHORTNAME), TQ_FIELD(DATE), TQ_FIELD(TIME),
          TQ_FIELD(SIZE), TQ_FIELD(ATTRIB), TQ_FIELD(M), TQ_FIELD(SZTYPE), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LRECS), TQ_FIELD(LSTYLE02), TQ_FIELD(SZTRNFN), TQ_FIELD(LSTYLE03),
          TQ_FIELD(SZFULLNAME), TQ_FIELD(LSTYLE04), TQ_FIELD(LTYPE), TQ_FIELD(LERROR),
          TQ_FIELD(SZERROR), TQ_FIELD(SZFORMAT), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZFN))

class cExdFz115List : public cExdFormRunPart {
public:
    // The run ends: the list is let go.
    void mFree() override { QLISTDBF_FZ115.free(); }
    // The code that fills the list (mFill_qDBF_FZ115: the step's folder mask read for the run's
    // date) and sends the marked files into a folder (mMake_qDBF_FZ115); a run may be given
    // others.
    struct Handler {
        std::function<int(cExdFormRun& run, Queue<tqFz115File>& list)> fill;
        std::function<int(cExdFormRun& run, Queue<tqFz115File>& list, std::string_view folder)>
            make;
    };
    static Handler folderHandler();
    Handler handler = folderHandler();

    void RefreshFz115List(cExdFormRun& run);
    // Counters and row styles from the marks.
    void RestyleFz115List();
    // Enter or double click: the mark of the row toggled; a file listed as damaged is not
    // marked, and the operator is told why.
    void toggle(std::size_t row);
    // Step kind 50: false when the run returns to the window (nothing marked, or the operator
    // declined to send only some).
    bool SendFz115Files(cExdFormRun& run);

    Queue<tqFz115File> QLISTDBF_FZ115;
    int32_t LCOUNT_DBF_FZ115 = 0, LTOT_DBF_FZ115 = 0;
    bool FSHOWDBF_FZ115 = true;

private:
    static void style(tqFz115File& e);
};

} // namespace tq
