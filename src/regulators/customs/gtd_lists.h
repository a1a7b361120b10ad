// cExdGtdLists: the customs tab of the form window (406-FZ answers). In the working modes 0
// and 1 the DT answer files of the day are listed and read, and the next free number of the
// day's KESDT transport archive is proposed; in mode 2 the KESDT archives that the
// currency-control software built are listed, and each member is checked against the sent
// records so that nothing is sent twice.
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

// What a bank ESDT receipt (root KVIT_ESDT_BNK) gives the list.
struct tqEsdtKvit {
    std::string SND_ESDT_REGN_B, SND_ESDT_FIL_B;
    int32_t LDATE = 0, LDATEBANK = 0, LTIMEBANK = 0;
};

struct tqGtdDt {
    cstring<2> M;
    cstring<128> SZFN;
    cstring<255> SZFN_FULL;
    int32_t LDATE = 0, LTIME = 0, LSIZE = 0;
    std::string data;
    cstring<15> KO;
    cstring<64> OKUD;
    cstring<15> DTMO, DTMF;
    int32_t LSTATE = 0;
    // The file's text as listed, stored as the receipt of its sent record, and the record's
    // control sum.
    std::string PSZBUFF;
    int32_t LCTRLSUM = 0;
};
TQ_RECORD(tqGtdDt, TQ_FIELD(M), TQ_FIELD(SZFN), TQ_FIELD(SZFN_FULL), TQ_FIELD(LDATE),
          TQ_FIELD(LTIME), TQ_FIELD(LSIZE), TQ_FIELD(KO), TQ_FIELD(OKUD), TQ_FIELD(DTMO),
          TQ_FIELD(DTMF), TQ_FIELD(LSTATE), TQ_FIELD(LCTRLSUM))

struct tqGtdArj {
    cstring<256> NAME;
    int32_t DATE = 0, TIME = 0, SIZE = 0;
    int32_t ATTRIB = 0;
    cstring<255> SZSTATUS;
    cstring<255> SZFULLNAME;
    int32_t LSTATE = 0; // 0 none, 1 a known group file, 2 accepted messages, 3 another archive's
};
TQ_RECORD(tqGtdArj, TQ_FIELD(NAME), TQ_FIELD(DATE), TQ_FIELD(TIME), TQ_FIELD(SIZE),
          TQ_FIELD(ATTRIB), TQ_FIELD(SZSTATUS), TQ_FIELD(SZFULLNAME), TQ_FIELD(LSTATE))

struct tqGtdMember {
    cstring<255> SZFN;
    int32_t DATE = 0, TIME = 0;
    cstring<255> SZSTATUS;
    int32_t LSTATE = 0; // 0, 1 accepted, 2 in another archive
    int32_t ID_SENT = 0, ID_GF = 0;
};
TQ_RECORD(tqGtdMember, TQ_FIELD(SZFN), TQ_FIELD(DATE), TQ_FIELD(TIME), TQ_FIELD(SZSTATUS),
          TQ_FIELD(LSTATE), TQ_FIELD(ID_SENT), TQ_FIELD(ID_GF))

class cExdGtdLists : public cExdFormRunPart {
public:
    // The run ends: the list is let go.
    void mFree() override { QFTS_GTD.free(); }
    static constexpr std::size_t kMaxAnswer = 16u << 20;
    // The reader of a bank ESDT receipt (mFTS_ReadKVIT_ForList): 0 when read; a run may be given
    // another.
    using Reader = std::function<int(std::string_view text, tqEsdtKvit& out)>;
    static Reader esdtReader();
    Reader reader = esdtReader();

    // Sub-folder of the currency-control software's KESDT archives for the report date.
    static std::string mFTS_GetPath_KESDT(cEXD& exd, int32_t date);
    static std::string transportName(const cEXD& exd, int32_t date, int32_t number);

    // The working mode (0 normal, 1 DT only, 2 ARJ only) applied.
    void SwitchGtdMode(cExdFormRun& run, int32_t mode);
    void FillGtdDtList(cExdFormRun& run);
    void MakeKesdtTransportName(cExdFormRun& run);
    void CheckKesdtTransportName(cExdFormRun& run);
    void setNumber(cExdFormRun& run, int32_t number);
    void FillGtdArjList(cExdFormRun& run);
    void CheckGtdArjMembers(cExdFormRun& run, std::size_t row);

    int32_t O406_FZ = 0;
    bool modeShown = false;  // the option group (lTypePOVK 1 or 2)
    bool numberShown = true; // the transport number group
    bool dtShown = true, arjShown = false;
    Queue<tqGtdDt> QFTS_GTD;
    int32_t L33_GTD = 0, L33_OK_GTD = 0;
    std::string SZFTS_FULLMASK_GTD;
    int32_t LFTS_N_TRFILE_GTD = 1;
    std::string SZFTS_TRFILE_GTD, SZFTSWARNING_GTD, archiveFolder;
    Queue<tqGtdArj> QGTD_ARJ;
    std::size_t arjCurrent = 0;
    Queue<tqGtdMember> QGTD_ARJ_LIST;
    int32_t LUNARJCOUNT = 0;
    std::string SZMASKGTD_ARJ;
};

} // namespace tq
