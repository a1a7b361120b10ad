// The filing run of received 440-P messages and receipts (the parse pass of the receipt run).
#pragma once

#include <string>
#include <vector>

namespace tq {
class ExdIntake;
}

namespace tq::modules::tax {

// A message prepared for the remote-banking system.
struct tqDboMessage {
    std::string SZINN, SZSUBJECT, SZREF, SZBODY;
    std::string SZFILE;  // the message's file, named in the log when it is not handed over
    int32_t ID_SENT = 0; // its sent record
};

// Files the tax offices' messages and saves the receipts on the bank's files of the entries the
// 440-P move made; the messages prepared for the remote-banking system are handed over at the
// end. 0.
int mRunOverKVT_440P(ExdIntake& run);

} // namespace tq::modules::tax
