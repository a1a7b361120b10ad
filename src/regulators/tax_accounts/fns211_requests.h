// The account requests the core banking system writes for the tax service: a request file read
// into its record, the request files of a form listed for sending (those already sent, a file
// of their name lying in or below the day's archive folder, stay unmarked), and the sending of
// the marked ones as one transport archive (step kind 48, fns211_send.cpp).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <string>
#include <string_view>

namespace tq {
class cEXD;
class cExdFormRun;
struct tqFns211;
namespace report {
struct Report;
}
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

// One line of a text split into keys and values.
struct tqKeyValue {
    int32_t LLINE = 0;      // from 1
    cstring<65> SZKEY;      // the text before the first colon, or the whole line without one
    cstring<2049> SZVALUE;  // the text after it
};
TQ_RECORD(tqKeyValue, TQ_FIELD(LLINE), TQ_FIELD(SZKEY), TQ_FIELD(SZVALUE))

// Splits the text at CR LF (a longer line in pieces of 4,047 characters) into numbered key
// and value lines, added to `q`. 0.
int mText2KeyValues(Queue<tqKeyValue>& q, std::string_view text);

// Reads a request's "key:value" lines (section marks "@@@", "###", "===" skipped): 0.
int mFNS211_ReadRequest(GFNS211& g, std::string_view text);
// The list filling of the form's request tab: the files of the mask's folder, read and marked.
int mFNS211_FillFiles(cExdFormRun& run, int32_t dos, std::string_view fullMask,
                      Queue<tqFns211>& list);

// The printed list of requests: every marked entry, or with `currentOnly` the entry at
// `current` (from 1).
report::Report mFNS211_ReportPages(const Queue<tqFns211>& list, int32_t currentOnly,
                                   std::size_t current);
// Asks for the printer and copies and shows the list in the preview. 0.
int mFNS211_Report(cEXD& exd, const Queue<tqFns211>& list, int32_t currentOnly,
                   std::size_t current);

// 0 sent (or nothing marked), -1 when nothing was sent: an output file already there, a key,
// a signature, an encryption or a write that failed (said in a message and the run's trace).
int mFNS211_MakeArchive(cExdFormRun& run, Queue<tqFns211>& list, const std::string& archivePath,
                        std::string transportPath);

} // namespace tq::modules::tax_accounts
