// A row of the guarantee form window's file list: an archive (level 1) or one of its files
// (level 2), with the file's contents for the sending run.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq::modules::guarantees {

struct tqBgFileRow {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    int32_t LFILEDATE = 0;
    int32_t LFILETIME = 0;
    int32_t LFILESIZE = 0;
    cstring<255> SZDESC;
    cstring<255> SZFULLFN;
    cstring<31> SZOKUD;
    cstring<13> SZDTMO;
    cstring<31> SZDTMF;
    cstring<13> SZRNKO;
    int32_t LCTRLSUM = 0;
    cstring<255> SZARHPATH;
    // 0 as it is, 1 (and 2) signed with the Verba-OW key, 3 with a qualified signature packed.
    int32_t LACTION = 0;
    cstring<128> SZFN_SIGN;
    cstring<64> SZCLIENT;
    decimal<18, 2> RSUM;
    cstring<3> SZVIDGARANT;
    cstring<31> SZVIDGARANTDESC;
    // The file's bytes (signed in place by the run), its qualified signature, its text for the
    // journal. `loaded` stands for a file row whose contents were read.
    std::string DATA;
    std::string GSIGN;
    std::string SZBUFF;
    bool loaded = false;
};
TQ_RECORD(tqBgFileRow, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE),
          TQ_FIELD(SZDESC), TQ_FIELD(SZFULLFN), TQ_FIELD(SZOKUD), TQ_FIELD(SZDTMO),
          TQ_FIELD(SZDTMF), TQ_FIELD(SZRNKO), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZARHPATH),
          TQ_FIELD(LACTION), TQ_FIELD(SZFN_SIGN), TQ_FIELD(SZCLIENT), TQ_FIELD(RSUM),
          TQ_FIELD(SZVIDGARANT), TQ_FIELD(SZVIDGARANTDESC))

// What a scan starts from: the form window's state.
struct BgScanState {
    int32_t formId = 0;
    int32_t reportDate = 0;
    std::string pathMask; // the form's szFN: the sending folder
    std::string fileMask; // step 61
    std::string outMask;  // step 62
    int32_t sign = 0;     // f545Sign
    int32_t noPaper = 1;  // no qualified signature on paper guarantees
    // The lSort of the form's step read last on opening (0 before any): the "Шаг" of the run
    // log's entries from then on.
    int32_t stepSort = 0;
    // The scan's counters.
    int archiveIndex = 0;
    int filesInArchive = 0;
};
TQ_RECORD(BgScanState, TQ_FIELD(reportDate), TQ_FIELD(sign), TQ_FIELD(noPaper))

} // namespace tq::modules::guarantees
