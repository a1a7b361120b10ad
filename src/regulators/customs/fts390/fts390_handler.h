// The handler object of the customs 390-P exchange: its settings file, the window of what the
// message reader could not read, the extension sending of its form type and the texts of the
// check-result codes the reader and the bank's confirmations use.
#pragma once

#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "regulators/customs/fts390/fts390_windows.h"

#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

struct gFTS390p_File;

// The module's handler object: the exchange object makes it for the form type of 390-P.
class cEXD_FTS390p : public ExdObject {
public:
    explicit cEXD_FTS390p(cEXD* exd = nullptr) { PCEXD = exd; }

    // Sets the settings file; 0.
    int mInit() override;
    // The stub of the extension sending of the form type: says so; 0.
    int mSentExt();
    // The extension print of the receipts of the bank's own messages: prints nothing; 0.
    int mPrintExt() { return 0; }
    // Logs each line of a read's errors; on the workstation named in the settings (section
    // "Errors", key "szRegnShowErrors", empty by default: none) it also shows them in the
    // window "Ошибки" and waits for it. 0.
    int mShowErrors(const Fts390Errors& errors);
    // The bank's notification in `g`: kind, new identifier, the bank's BIC and name; the
    // operator marks its branches in the notice window. 1 when confirmed (the marked branch
    // numbers are in the notification), else 0; 0 when no window is bound.
    int mNoticeWindow(gFTS390p_File& g);
    // The text of a two-character check-result code into `text`; 0. An unknown code leaves
    // `text` as it was.
    int mRezProverkiText(std::string_view code, std::string& text) const;

    cstring<255> SZINIFILE;
};

// The text of a check-result code, null when the code is not known.
const char* fts390CheckText(std::string_view code);

} // namespace tq::modules::customs
