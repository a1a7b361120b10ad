// The guarantee form window "Дата отчета" without a display: the form of type 27 opened for a
// report date, its sending folder scanned, "Дальше" run with the stored certificate.
#pragma once

#include "exchange/core/exd_module.h"
#include "regulators/guarantees/bg_form.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tq::modules::guarantees {

class cEXD_BG;

class cBgFormModel : public ExdFormModel {
public:
    // `date` 0: the form's period date of today.
    cBgFormModel(cEXD& exd, int32_t formId, int32_t date);
    // The run log goes to the day's log file.
    ~cBgFormModel() override;

    std::string title() const override { return "Дата отчета"; }
    // False when the module's handler is missing or the form is no guarantee form.
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    // The archives and, indented below each, its files.
    std::vector<std::string> listing() const override;
    // The run over the listed archives: Finish when it ended with 0, else Fail.
    ExdStepEnd next() override;

private:
    // The certificate of the stored serial, as the window highlights it; null: none.
    const tqCertList* storedCert() const;

    cEXD& exd_;
    cEXD_BG* bg_ = nullptr;
    int32_t formId_, date_;
    bool opened_ = false;
    BgForm f_;
};

} // namespace tq::modules::guarantees
