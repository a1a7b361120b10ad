// The common side of the customs forms whose window lists the bank's outgoing files of a
// folder grouped into archives (the control-statement requests, the 390-P messages): the file
// and output-path masks read from two steps of the form, the search folder made and listed,
// a file's row with its content, and the listing the outgoing make works over.
#pragma once

#include "regulators/customs/common/customs_form.h"
#include "regulators/customs/common/outgoing_make.h"

#include <cstdint>
#include <string>

namespace tq::fs {
struct Info;
}

namespace tq::modules::customs {

class cExdCustomsSendForm : public cExdCustomsForm {
public:
    cExdCustomsSendForm(cEXD& exd, int32_t formId, int32_t date)
        : cExdCustomsForm(exd, formId, date) {}
    ~cExdCustomsSendForm() override;

    // The run log into the day's run-log file; the listing freed.
    void close();

    const std::string& searchFolder() const { return searchFolder_; }
    const std::string& archiveFolder() const { return archiveFolder_; }
    Queue<tqCustomsSend>& files() { return files_; }

    std::vector<std::string> listing() const override;

protected:
    // A file larger than this is not loaded into its row (the make passes it over).
    static constexpr uint64_t kMostFileSize = 64u << 20;

    // `value` with leading zeros to `width` digits.
    static std::string digits(int32_t value, int width);

    // The form, the file mask from step `fileStep` and the output-path mask from step
    // `outStep`, and the search folder's mask. False when the form cannot be read.
    bool openMasks(int32_t fileStep, int32_t outStep);
    // The search folder for the report date, made when missing and ending in "\"; the file
    // mask for that date.
    std::string openSearchFolder();
    // The row of a file of the search folder (level 2) with its content when it can be read.
    tqCustomsSend fileRow(const std::string& name, const fs::Info& info) const;

    std::string pathMask_, fileMask_, outMask_;
    std::string searchFolder_, archiveFolder_;
    Queue<tqCustomsSend> files_;
};

} // namespace tq::modules::customs
