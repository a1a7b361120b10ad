// The account-query answers: the tax service's reply read into its record, the dated folder of
// the account queries, the binding of the territorial office's notices and the tax service's
// replies to the sent requests with their status, and the filing of what came.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

struct GZ211_ERROR {
    cstring<5> KOD;
    cstring<255> SZKOD;
    cstring<31> KODREKV;
    cstring<255> ZNACHREKV;
};

// A reply of the tax service to an account query.
struct GZ211_KVT2 {
    cstring<64> IDFILE;
    cstring<31> TIPINF, VERSPROG, TELOTPR;
    cstring<255> DOLJNOTPR;
    cstring<64> FAMOTPR;
    cstring<10> KOLDOK, VERSFORM;
    cstring<64> IDDOC;
    cstring<31> NOMSPR;
    cstring<11> DATASPR;
    cstring<64> NOMZAPR;
    cstring<11> DATAZAPR, REGNOMKO;
    cstring<15> INNKO, KPPKO;
    cstring<2> KODNALICH;
    cstring<31> SZKODNALICH;
    cstring<11> DATAOTKRCH;
    int32_t FERROR = 0;
    cstring<1024> SZERROR;
    int32_t LCOUNT = 0; // every "КодОшибки" read, also past the sixteen kept
    std::array<GZ211_ERROR, 16> GAERROR{};
};

// Reads a reply's text (lines "key:value" up to a line "==="): 0. Every value is held to its
// field and format (dates dd.mm.yyyy, the bank's INN and KPP, counts and codes as numbers,
// never longer than the field) and a field given twice is refused: the group is then cleared,
// the refusal (naming the field and the rule) put in `why`, and kReceiptBadValue answered.
int mFNS211_Buff2g(GZ211_KVT2& g, std::string_view text, std::string* why = nullptr);
// The result text of a reply: its "КодНалич" with its text, else its error text.
std::string mFNS211_ResultText(const GZ211_KVT2& g);
// The request key of a file name: its first character and its characters 26 to 31.
std::string mFNS211_Key(std::string_view fileName);
// The dated folder of the account queries for a date: 1 built, 0 (empty) without the setting.
int mFNS211_GetSavePath(cEXD& exd, int32_t date, int32_t formId, std::string& out);
// The status of a row from its two receipts, with its styles; false for a pair outside the
// table (a message says which, nothing changes).
bool mFNS211_SetStatus(QKVT& e);
// Binds the notices and replies of the archive entries of type 20 to the sent requests: 0.
int mMove_qAr_qKVT_FNS211(cEXD& exd, Queue<QAR>& qAr, Queue<QKVT>& qKVT);
// Files a row's receipts: the journal, the copies, the transfers of its archives: 0.
int SaveKVT_FNS211_KVT(cEXD& exd, QKVT& e, Queue<tqKvtTransfer>& transfers);

} // namespace tq::modules::tax_accounts
