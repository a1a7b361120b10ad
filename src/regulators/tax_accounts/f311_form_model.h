// The account-message form (form type 6) as its window works it: the form's folder, masks and
// report date, the senders, the listing of its message files and "Дальше", the sending run.
// The form window shows it; the test tool drives the same object without a display.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "regulators/tax_accounts/f311_listing.h"

#include <memory>
#include <string>
#include <vector>

namespace tq::modules::tax_accounts {

class cExdTaxAccountsHandler;

class cF311FormModel : public ExdFormModel {
public:
    // `date` 0: the form's period date of today.
    cF311FormModel(cEXD& exd, cExdTaxAccountsHandler& handler, int32_t formId, int32_t date);
    ~cF311FormModel() override;

    std::string title() const override { return "Дата отчета"; }
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    std::vector<std::string> listing() const override;
    ExdStepEnd next() override;

    // "Обновить": lists the files again; false when a file could not be read.
    bool refresh();
    // A changed report date: the weekday again, then the listing.
    bool setDate(int32_t date);
    // The sender chosen from the list (it becomes the current sender).
    void setPerson(std::string_view person);

    cEXD& exd() const { return exd_; }
    int32_t formId() const { return formId_; }
    int32_t date() const { return date_; }
    const std::string& formName() const { return formName_; }
    const std::vector<std::string>& persons() const { return persons_; }
    bool closeAfterRun() const { return close_; }
    cF311Listing& list() { return *list_; }
    Queue<tqRunMsg> QTRACE;

private:
    cEXD& exd_;
    cExdTaxAccountsHandler& handler_;
    int32_t formId_;
    int32_t date_;
    std::string formName_, pathMask_, fileMask_, outMask_;
    bool close_ = false;
    std::vector<std::string> persons_;
    std::unique_ptr<cF311Listing> list_;
};

} // namespace tq::modules::tax_accounts
