// The hand-over of received 440-P messages to the bank's remote-banking system: a plain-text
// summary of each message, and one call of the remote-banking database's stored procedure per
// message with bound parameters. Messages that were not handed over stay pending (a file of the
// program's data folder) and are handed over first the next time.
#pragma once

#include "regulators/tax/fns440_filing.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
struct QKVT;
} // namespace tq

namespace tq::modules::tax {

struct GSVPL;

// The client of a payer block: INN and name (an organisation's short name).
void mPayer440(const GSVPL& p, std::string& inn, std::string& name);

// The few fields of a message an operator acts on: its summary title and heading, the tax
// office's code, the client's INN and name, and the rows (label, value).
struct Fns440Summary {
    std::string title, header, code, inn, name;
    std::vector<std::pair<std::string, std::string>> rows;
};
// The message text named `fileName` read into its summary, and the message as an indented list
// of tags and values (from its first 8,023 characters). False for a type without a summary
// (the title is then the type).
bool fns440ReadSummary(cEXD& exd, std::string_view text, std::string_view fileName,
                       Fns440Summary& s, std::string& tags);

// The summary of a message: body (cut to 4,087 characters), reference (empty), subject and the
// client's INN; all empty for a type that has none. 0.
int mText_gFile(cEXD& exd, std::string_view text, std::string_view fileName, std::string& body,
                std::string& ref, std::string& subject, std::string& inn);

// Prepares the entry's message for the hand-over; a message without an INN is not added.
void Add_Message_forDBO(cEXD& exd, const QKVT& e, std::vector<tqDboMessage>& queue);

// Hands the pending and the prepared messages over through one connection; what is not handed
// over stays pending. The number of messages handed over.
int mAddMessagesDBO(cEXD& exd, std::vector<tqDboMessage>& queue);

// The file of the messages waiting for the hand-over.
std::string dboPendingFile();

} // namespace tq::modules::tax
