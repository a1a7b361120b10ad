// The form window of the customs 390-P messages (form type 24): the bank's outgoing XML files
// of the form's folder grouped into archives of at most 50 files, named by the bank's BIC, the
// report date and a running number, and handed to the outgoing make by "Дальше".
#pragma once

#include "regulators/customs/common/customs_send_form.h"

#include <cstdint>
#include <string>

namespace tq::modules::customs {

class cExdFts390Form : public cExdCustomsSendForm {
public:
    // `date` 0: the date of the form's period for today.
    cExdFts390Form(cEXD& exd, int32_t formId, int32_t date = 0);

    // The form, its masks from the steps (67 the file masks, 68 the output path) and the report
    // date. False when the form cannot be read.
    bool open();
    // Lists the search folder into archives; -1 when the archive counter ran past what a name
    // holds (the listing is abandoned, the window ends).
    int refresh();
    // "Дальше": the make over the listing (0: the window closes).
    int send();

    std::string warning() const override { return warning_; }
    int refreshList() override { return refresh(); }
    int32_t maxPerArchive() const { return maxPerArchive_; }

    // ---- ExdFormModel ----------------------------------------------------------------------
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    ExdStepEnd next() override;
    // "Создать Заявку" (the registration request; the window closes when one was made) and
    // "Создать UV" (the bank's notification through the notice window into the search folder,
    // then the listing anew).
    std::string popupMenu() const override { return "Создать Заявку|Создать UV"; }
    ExdStepEnd popupItem(int item, int row) override;
    // The row's file or transport file opened with the shell.
    void choose(int row) override;

private:
    struct Group {
        int32_t count = 0;
        bool closed = false;
        int32_t number = 0;
    };
    // The open archive for the next file (a new one named when none is open); false when the
    // counter ran over.
    bool archiveForFile();
    void addFile(const std::string& name, const fs::Info& info);

    int32_t maxPerArchive_ = 50;
    int32_t counter_ = 0;
    std::string regn_, astraOut_, transportOut_, warning_;
    std::string archiveName_;
    std::vector<Group> groups_;
};

// Gives the 390-P module its form window.
void assembleFts390Form(cEXD& exd);

} // namespace tq::modules::customs
