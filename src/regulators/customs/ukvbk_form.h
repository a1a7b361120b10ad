// The form window of the bank's requests for bank control statements (form type 31, "UKVBK"):
// the request files of the form's folder grouped into archives of at most 1000 files, each
// archive named by the bank's number, the report date and the first free archive number, and
// handed by "Дальше" to the outgoing make, which signs, encrypts and packs them for the
// currency-control department.
#pragma once

#include "regulators/customs/common/customs_send_form.h"

#include <cstdint>
#include <string>

namespace tq::modules::customs {

// The request keys of a request file's name: the report code (the eight characters after
// "UKVBK", "_", parts 4 and 5), the registration number (parts 2 and 3) and the report date
// ("20" and part 8 as yymmdd).
struct UkvbkKeys {
    std::string okud, rnko, dtmo;
};
UkvbkKeys ukvbkKeys(std::string_view fileName);

// The kind of the UKVBK archives as the exchange's settings give it.
CustomsMakeKind ukvbkMakeKind(cEXD& exd);

class cExdUkvbkForm : public cExdCustomsSendForm {
public:
    static constexpr int32_t kMostFiles = 1000;  // files of one archive
    static constexpr int32_t kMostArchive = 999; // the last archive number a name holds

    // `date` 0: the date of the form's period for today.
    cExdUkvbkForm(cEXD& exd, int32_t formId, int32_t date = 0);

    // The form, its masks from the steps (69 the file mask, 70 the output path) and the report
    // date. False when the form cannot be read.
    bool open();
    // Lists the search folder into archives. 0.
    int refreshList() override;
    // "Дальше": 1 every archive built and recorded, 0 nothing to do or an archive not built,
    // -1 refused or a file not encrypted, or the provider's code of a failed signature. The
    // listing is emptied in every case.
    int mRunMake();

    const std::string& transportFolder() const { return transportFolder_; }

    // ---- ExdFormModel ----------------------------------------------------------------------
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    ExdStepEnd next() override;
    std::string popupMenu() const override {
        return "Просмотр\tEnter|Просмотр (XML)|Просмотр (Shell)";
    }
    // 1 and 2 the row's file in the XML viewer, 3 opened with the shell.
    ExdStepEnd popupItem(int item, int row) override;
    void choose(int row) override { popupItem(1, row); }

private:
    // A new archive row with the first free number after the counter; false when every number
    // up to 999 is taken (said once).
    bool addArchive();
    void addFile(const std::string& name, const fs::Info& info);

    int32_t counter_ = 0, inArchive_ = 0;
    bool full_ = false;
    std::string regn4_, fil4_, transportFolder_;
};

// Gives the control-statement module its form window.
void assembleUkvbkForm(cEXD& exd);

} // namespace tq::modules::customs
