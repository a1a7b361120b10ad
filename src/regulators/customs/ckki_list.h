// cExdCkkiList: the tab "ЦККИ" of the form window. The requests to the central catalogue of
// credit histories found by the step's mask are read and described, and each gets the name of
// its own transport file, "CKKI." and the first three-digit number of the day that its archive
// folder does not hold yet.
#pragma once

#include "exchange/engine/form/form_run_part.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;
class cExdFormRun;

struct tqCkkiFile {
    cstring<2> M;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0;
    cstring<128> SZFN;
    cstring<128> SZTRFN;
    cstring<255> SZDESC;
    cstring<255> SZCLIENT;
    cstring<15> DTMO;
    cstring<255> SZFN_FULL;
    std::string data; // the whole file
    cstring<6000> SZBUFF;
    int32_t LCTRLSUM = 0;
    cstring<31> OKUD;
    cstring<15> DTMF;
    cstring<15> RNKO;
    cstring<1024> SZERROR;
    int32_t FOK = 0;
    int32_t LTYPE = 0;
    int32_t FDATE = 0, FTIME = 0, FSIZE = 0;
    int32_t ID_NNN = 0;
};
TQ_RECORD(tqCkkiFile, TQ_FIELD(M), TQ_FIELD(LSTYLE01), TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03),
          TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05), TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07),
          TQ_FIELD(SZFN), TQ_FIELD(SZTRFN), TQ_FIELD(SZDESC), TQ_FIELD(SZCLIENT), TQ_FIELD(DTMO),
          TQ_FIELD(SZFN_FULL), TQ_FIELD(SZBUFF), TQ_FIELD(LCTRLSUM), TQ_FIELD(OKUD), TQ_FIELD(DTMF),
          TQ_FIELD(RNKO), TQ_FIELD(SZERROR), TQ_FIELD(FOK), TQ_FIELD(LTYPE), TQ_FIELD(FDATE),
          TQ_FIELD(FTIME), TQ_FIELD(FSIZE), TQ_FIELD(ID_NNN))

class cExdCkkiList : public cExdFormRunPart {
public:
    // The run ends: the list is let go.
    void mFree() override { QFILES39.free(); }
    // Largest request read: requests are small XML texts.
    static constexpr std::size_t kMaxRequest = 16u << 20;

    // The day's archive folder: SZCKKI_SAVEPATH\yyyy\mm\dd\ (empty without the setting).
    static std::string MakeCkkiSavePath(const cEXD& exd, int32_t date);
    // The description of a request by the second and third characters of its name.
    static std::string describe(std::string_view fileName);
    // Lists and reads the requests of the step (its first parameter is the mask, the form's
    // folder the folder).
    void FillCkkiList(cExdFormRun& run);

    Queue<tqCkkiFile> QFILES39;
    std::string SZCKKI_FULLMASK;
    std::string SZCKKI_WARNING;
};

} // namespace tq
