// The account requests the core banking system writes for the tax service: a request file read
// into its record, and the request files of a form listed for sending (those already sent, a
// file of their name lying in or below the day's archive folder, stay unmarked).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <string_view>

namespace tq {
class cExdFormRun;
struct tqFns211;
} // namespace tq

namespace tq::modules::tax_accounts {

struct GFNS211 {
    cstring<64> ID_FILE;
    cstring<201> FIONP;
    cstring<1001> NAIMNP, SZNAME;
    cstring<31> INNNP, OGRNNP, NOMSC;
    cstring<4> KODOKSM;
    cstring<31> KODIB;
    cstring<1001> NAIMIB;
};

// Reads a request's "key:value" lines (section marks "@@@", "###", "===" skipped): 0.
int mFNS211_ReadRequest(GFNS211& g, std::string_view text);
// The list filling of the form's request tab: the files of the mask's folder, read and marked.
int mFNS211_FillFiles(cExdFormRun& run, int32_t dos, std::string_view fullMask,
                      Queue<tqFns211>& list);

} // namespace tq::modules::tax_accounts
