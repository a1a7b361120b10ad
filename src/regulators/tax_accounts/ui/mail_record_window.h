// "Изменение Записи" of a queued mail: shown (no OK), or shown for deletion (every field
// disabled, the focus on OK, which deletes it).
#pragma once

#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/ui/mail_browse_window.h"

namespace tq::modules::tax_accounts {

class MailRecordWindow : public kit::Window {
    Q_OBJECT
public:
    using Mode = MailBrowseWindow::Mode;
    MailRecordWindow(cEXD_eMail& mail, const tqEMail& rec, Mode mode, QWidget* parent = nullptr);

private:
    cEXD_eMail& mail_;
    tqEMail rec_;
    Mode mode_;
};

// The record window of the mail in a mode (view or delete): 1 when it was deleted, else 0.
int mEdit_eMailData(cEXD_eMail& mail, int32_t id, MailBrowseWindow::Mode mode,
                    QWidget* parent = nullptr);

} // namespace tq::modules::tax_accounts
