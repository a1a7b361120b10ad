// cExdFtsPsList: the tab "ФТС - ПС" of the form window: the bank's messages on deal passports
// to the customs service. The deal-passport module fills the list and signs, archives and
// sends its marked messages; this tab shows them and lets the operator clear errors.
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

struct tqFtsPs {
    cstring<64> SZFN;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    cstring<2> M;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0, LSTYLE08 = 0, LSTYLE09 = 0, LSTYLE10 = 0, LSTYLE11 = 0;
    cstring<31> SZPS;
    cstring<64> SZOPER;
    cstring<13> SZDATE;
    cstring<255> SZCLIENT;
    cstring<31> SZOKUD;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0;
    cstring<255> SZFN_FULL;
    std::string data;
    cstring<6000> SZBUFF;
    int32_t LCTRLSUM = 0;
    cstring<31> OKUD;
    cstring<15> DTMF, RNKO, DTMO;
    cstring<1024> SZERROR;
    int32_t FOK = 0, LTYPE = 0, LNFILE = 0, LREC = 0, LDOS = 0;
};
TQ_RECORD(tqFtsPs, TQ_FIELD(SZFN), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(M),
          TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04),
          TQ_FIELD(LSTYLE05), TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07), TQ_FIELD(LSTYLE08),
          TQ_FIELD(LSTYLE09), TQ_FIELD(LSTYLE10), TQ_FIELD(LSTYLE11), TQ_FIELD(SZPS),
          TQ_FIELD(SZOPER), TQ_FIELD(SZDATE), TQ_FIELD(SZCLIENT), TQ_FIELD(SZOKUD),
          TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE), TQ_FIELD(SZFN_FULL),
          TQ_FIELD(SZBUFF), TQ_FIELD(LCTRLSUM), TQ_FIELD(OKUD), TQ_FIELD(DTMF), TQ_FIELD(RNKO),
          TQ_FIELD(DTMO), TQ_FIELD(SZERROR), TQ_FIELD(FOK), TQ_FIELD(LTYPE), TQ_FIELD(LNFILE),
          TQ_FIELD(LREC), TQ_FIELD(LDOS))

class cExdFtsPsList : public cExdFormRunPart {
public:
    // The run ends: the list is let go.
    void mFree() override { qFTS.free(); }
    // Fills the list (mFill_qFTS: the deal-passport export) and sends its marked messages
    // (mRunMake_FTS); a run may be given others.
    struct Handler {
        std::function<int(cExdFormRun& run, Queue<tqFtsPs>& list)> fill;
        std::function<int(cExdFormRun& run, Queue<tqFtsPs>& list)> make;
    };
    static Handler exportHandler();
    Handler handler = exportHandler();

    void FillFtsPsList(cExdFormRun& run);
    // Step kind 34: the marked messages handed to the module, then the list released; the
    // module's result (0 done).
    int ExportFtsPs(cExdFormRun& run);
    static bool folderRow(const tqFtsPs& e) { return e.LLEVEL == 1 || e.LLEVEL == -1; }
    void ClearFtsPsError(std::size_t row);
    void ClearAllFtsPsErrors();

    Queue<tqFtsPs> qFTS;

private:
    static void SetFtsPsRowOk(tqFtsPs& e);
};

} // namespace tq
