// "Распоряжение об отправке в ФНС": the paper order the bank's officers sign before account
// messages go out, one section per message (account, holder, operation, and the message as its
// text or as an indented outline of its XML).
#pragma once

#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
struct tqFnsRasp;
} // namespace tq

namespace tq::modules::tax_accounts {

struct tq311Row;

// The outline of an XML message: the entries after the element "Файл", each indented by its
// depth below it; an entry with deeper entries after it is a group line (its name alone),
// another one its name (20 wide) and its value with character references decoded.
std::string mF311_XmlOutline(cEXD& exd, std::string_view text);
// The order's section of a message file.
tqFnsRasp mF311_OrderEntry(cEXD& exd, std::string_view fileName, std::string_view text,
                           bool xml);
// The order of a listing: every file row (selector 0) or the current one (`current`, a
// position in `rows` from 1). An empty listing says so. 0.
int mF311_PrintOrder(cEXD& exd, const std::vector<tq311Row>& rows, int32_t selector,
                     std::size_t current);
// The sections of a sent record's order, from the message texts the journal keeps of it; text
// messages carry the check's verdict against the record's report date.
void mF311_SentOrderEntries(cEXD& exd, int32_t idSent, Queue<tqFnsRasp>& list);
// The order of a sent record, from the message texts the journal keeps of it. 0.
int mF311_PrintSentOrder(cEXD& exd, int32_t idSent);

} // namespace tq::modules::tax_accounts
