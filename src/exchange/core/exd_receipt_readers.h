// The readers of received receipts and report headers. Each reads one text into its group with
// the exchange object's XML reader (a reader of its own while the object has none) and logs
// through the object what it refused or could not read.
//
// Each answers 0 when the text was read whole, and a negative code when it could not be read to
// its end (the XML reader's result), names more than kReceiptMaxMessages messages, or holds a
// value its field does not take (kReceiptBadValue): the group is then as before the call (the
// readers that clear it first: cleared). Every value is held to its field and format (dates
// dd.mm.yyyy, times hh:mm:ss, counts and sizes as whole numbers, never longer than the field)
// and a field given twice where one is allowed is refused. Every failure is logged and its
// reason (a refusal names the field and the rule) is put in `why` when given.
#pragma once

#include "exchange/core/exd_receipt_groups.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

inline constexpr int kReceiptTooMany = -20;
// A value not of its format, longer than its field, or a field given twice.
inline constexpr int kReceiptBadValue = -21;
inline constexpr std::size_t kReceiptMaxMessages = 100000;

int mParse_KVT_ES_Contact(cEXD& exd, tqKvtXml& g, std::string_view text,
                          std::string* why = nullptr);
int mParse_KVT_ARH(cEXD& exd, std::string_view text, tqKvtArh& g, std::string* why = nullptr);
// The territorial office's notice on an archive.
int mParse_KVT_TU_ARH(cEXD& exd, std::string_view text, tqUvXml& g, std::string* why = nullptr);
// The header of a received report; fields the text does not give keep their values.
int mParse_Zagolovok(cEXD& exd, std::string_view text, tqZagolovok& g,
                     std::string* why = nullptr);
int mParse_KVT_ES(cEXD& exd, tqFts& g, std::string_view text, std::string* why = nullptr);
// The tax service's processing receipt; the offices' notices also hold the BIK to its format.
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
