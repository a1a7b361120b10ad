// The 440-P sending form (form type 15): the files waiting in the form's folder listed under
// the archives they will travel in, checked by name and date, and sent with one "Дальше". The
// window shows this object; the test tool drives it without a display. Beside it, the bank's
// request for a receipt on a sent file, built from the last balance statement received.
#pragma once

#include "exchange/core/exd_module.h"
#include "exchange/core/journal_records.h"
#include "platform/fs.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/tax_transport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::modules::tax {

class cExd440PSendForm : public ExdFormModel {
public:
    // `date` 0: the date of the form's period for today.
    cExd440PSendForm(cEXD& exd, int32_t formId, int32_t date = 0);

    // ---- The window's work -------------------------------------------------------------------
    // Opening: the form, its masks and steps, the sending date. False when the form cannot be
    // read.
    bool open();
    // A listing of the folder; -1 when it was abandoned (the archive counter ran over: the
    // window closes with -1).
    int list();
    // "Дальше": after the operator confirmed date errors, the sending run; its result (0: the
    // window closes).
    int send();
    // The run log goes to the exchange's run-log file.
    void close();
    // "Создать Заявку": the registration request of the exchange; true when it was made (the
    // window then closes).
    bool createRequest();
    // The exchange notice: a group holding an empty notice the branch window fills; written
    // into the search folder once `confirmed`, and the folder listed again. The path written.
    gFile newNotice();
    std::string writeNotice(const gFile& notice);

    // ---- State the window shows ----------------------------------------------------------
    cEXD& exd() { return exd_; }
    int32_t formId() const { return formId_; }
    const ZN_EXDList& form() const { return form_; }
    int32_t date() const { return t_.date; }
    void setDate(int32_t date) { t_.date = date; }
    int32_t maxPerArchive() const { return t_.maxPerArchive; }
    void setMaxPerArchive(int32_t n) { t_.maxPerArchive = n; }
    bool maxFixed() const { return maxFixed_; }
    int32_t dateErrors() const { return dateErrors_; }
    int32_t total() const { return total_; }
    const std::string& warning() const { return warning_; }
    const std::string& searchFolder() const { return searchFolder_; }
    std::string weekday() const;
    cExd440PTransport& transport() { return t_; }
    Queue<tq440PSend>& sendList() { return t_.sendList; }
    Queue<tqRunMsg>& runLog() { return t_.runLog; }

    // ---- ExdFormModel --------------------------------------------------------------------
    std::string title() const override;
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    std::vector<std::string> listing() const override;
    ExdStepEnd next() override;

private:
    void addFile(const std::string& name, const fs::Info& info);
    void archiveFolderFor();
    cEXD& exd_;
    int32_t formId_;
    ZN_EXDList form_;
    cExd440PTransport t_;
    std::string pathMask_, fileMask_, outMask_, searchFolder_, warning_, regnNumFil_;
    bool maxFixed_ = false, buv_ = false, opened_ = false, closed_ = false;
    int32_t requestedDate_ = 0, storedMax_ = 50, dateErrors_ = 0, total_ = 0;
};

// The sending form of type 15, the requests for a receipt and the view of a received message
// as the module offers them to the exchange's windows.
void addSendingParts(ExdModule& m);

// The newest balance statement in the receipt file, read into the group; false when none.
bool mGetLastBOS(cEXD& exd, gFile& g);

// The request for a receipt on the sent file `name`: 1 once written (its path shown), 0 when no
// balance statement gives the bank's data or the file name does not classify.
int mCreateBZ1Request(cEXD& exd, std::string_view name);

} // namespace tq::modules::tax
