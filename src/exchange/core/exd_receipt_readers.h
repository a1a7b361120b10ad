// The readers of received receipts and report headers. Each reads one text into its group with
// the exchange object's XML reader (a reader of its own while the object has none) and logs
// through the object what it had to cut or could not read.
//
// Each answers 0 when the text was read whole; kReceiptCut when a value was longer than its
// field and was cut (each cut is logged); a negative code when the text could not be read to
// its end (the XML reader's result) or names more than kReceiptMaxMessages messages: the
// group is then as before the call (the readers that clear it first: cleared).
#pragma once

#include "exchange/core/exd_receipt_groups.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

inline constexpr int kReceiptCut = 1;
inline constexpr int kReceiptTooMany = -20;
// A value not of its format, longer than its field, or a field given twice.
inline constexpr int kReceiptBadValue = -21;
inline constexpr std::size_t kReceiptMaxMessages = 100000;

int mParse_KVT_ES_Contact(cEXD& exd, tqKvtXml& g, std::string_view text);
int mParse_KVT_ARH(cEXD& exd, std::string_view text, tqKvtArh& g);
// The territorial office's notice on an archive; every value held as the processing receipt's
// below (kReceiptBadValue, the group as before the call).
int mParse_KVT_TU_ARH(cEXD& exd, std::string_view text, tqUvXml& g, std::string* why = nullptr);
// The header of a received report; fields the text does not give keep their values.
int mParse_Zagolovok(cEXD& exd, std::string_view text, tqZagolovok& g);
int mParse_KVT_ES(cEXD& exd, tqFts& g, std::string_view text);
// The tax service's processing receipt and the territorial office's notice on an archive hold
// every value to its field and format (dates dd.mm.yyyy, times, the BIK, counts and sizes as
// whole numbers); a value refused, or a field given twice where one is allowed, answers
// kReceiptBadValue, the refusal (naming the field and the rule) logged and put in `why` when
// given, and the group is as on any failure. They never answer kReceiptCut.
int mParse_KVT_FNS_XML(cEXD& exd, tqKvtAcc& g, std::string_view text, std::string* why = nullptr);
// The text form, already in code page 1251; the buffer's text ends at its first NUL.
int mParse_KVT_FNS(cEXD& exd, tqKvtAcc& g, std::string_view text, std::string* why = nullptr);
// Not cleared first; a non-zero NREC gives the group a new message list.
int mParse_KVT_TU_ARH_ES(cEXD& exd, std::string_view text, tqKvtTuArh& g,
                         std::string* why = nullptr);
int mFreeGroupQueue(tqKvtTuArh& g);

// Receipt texts as stored: the escapes of a stored text undone in place, and the marked
// "name=value" entries of a text.
int mUnescapeKVTText(std::string& text);
// The same escapes undone while the stored text is copied to `out` (room for its size; the
// text does not change its length).
void mUnescapeKVTTextTo(std::string_view stored, char* out);
int mParseMarkedValues(std::string_view text, Queue<tqMarkedValue>& q);

} // namespace tq
