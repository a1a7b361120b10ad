// cExdFns211List: the tab "ФНС 211 Запрос" of the form window: the tax service's account
// requests found by the step's mask, their errors cleared by the operator, and the number and
// name of the day's transport archive ("Z", characters 5 to 9 of the bank's BIC, the report
// date as yymmdd and the number as two digits). The tax-service module fills the list.
#pragma once

#include "exchange/engine/form/form_run_part.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

class cEXD;
class cExdFormRun;

struct tqFns211 {
    cstring<2> M;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0, LSTYLE08 = 0, LSTYLE09 = 0, LSTYLE10 = 0;
    cstring<64> SZFN;
    int32_t LDATE = 0, LTIME = 0, LSIZE = 0;
    cstring<255> SZNAME;
    cstring<64> SZACC;
    cstring<31> SZSWIFT;
    cstring<4> SZCOUNTRYCODE;
    cstring<255> SZBANK;
    cstring<255> SZFN_FULL;
    int32_t LCTRLSUM = 0;
    cstring<15> RNKO;
    cstring<31> OKUD;
    cstring<15> DTMF, DTMO;
    cstring<255> SZERROR;
    cstring<4096> SZBUFF;
    int32_t LERROR = 0;
};
TQ_RECORD(tqFns211, TQ_FIELD(M), TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03),
          TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05), TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07),
          TQ_FIELD(LSTYLE08), TQ_FIELD(LSTYLE09), TQ_FIELD(LSTYLE10), TQ_FIELD(SZFN),
          TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(LSIZE), TQ_FIELD(SZNAME), TQ_FIELD(SZACC),
          TQ_FIELD(SZSWIFT), TQ_FIELD(SZCOUNTRYCODE), TQ_FIELD(SZBANK), TQ_FIELD(SZFN_FULL),
          TQ_FIELD(LCTRLSUM), TQ_FIELD(RNKO), TQ_FIELD(OKUD), TQ_FIELD(DTMF), TQ_FIELD(DTMO),
          TQ_FIELD(SZERROR), TQ_FIELD(SZBUFF), TQ_FIELD(LERROR))

class cExdFns211List : public cExdFormRunPart {
public:
    // The run ends: the list is let go.
    void mFree() override { qFNS211_List.free(); }
    // The list filling (run trace and date, DOS flag, folder and mask, form): the request files
    // of the mask (mFNS211_FillFiles) unless a caller sets another.
    using Filler = std::function<int(cExdFormRun& run, int32_t dos, std::string_view fullMask,
                                     Queue<tqFns211>& list)>;
    Filler filler;

    // The day's archive folder: szFNS211SavePath\yyyy\mm\dd\ of the report date.
    static std::string savePath(cEXD& exd, int32_t date);
    static std::string name(std::string_view bic, int32_t date, int32_t number);

    void RefreshFns211List(cExdFormRun& run);
    void MakeFns211TransportName(cExdFormRun& run);
    // The archive path of the current name into the run's SZTEMP.
    void MakeFns211TransportPath(cExdFormRun& run);
    void CheckFns211TransportName(cExdFormRun& run);
    // The number typed by the operator: outside 1..99 the message and number 1.
    void setNumber(cExdFormRun& run, int32_t number);
    void ClearFns211Error(std::size_t row);
    void ClearAllFns211Errors();
    void CountFns211List();

    Queue<tqFns211> qFNS211_List;
    int32_t LFNS211_N_TRFILE = 1;
    std::string SZFNS211_TRFILE;
    int32_t LFNS211 = 0, LFNS211_OK = 0;
    std::string SZFNS211_FULLMASK, SZFNS211_WARNING, archiveFolder;

private:
    static void SetFns211RowOk(tqFns211& e);
    void CountFns211Ok();
};

} // namespace tq
