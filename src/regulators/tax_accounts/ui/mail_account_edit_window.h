// "Изменение Записи" of a mail account: add (empty, or a copy of the chosen account), change,
// delete (every field disabled) or view (OK stores nothing). The password is never shown: its
// entry starts empty and masked, and an empty entry keeps the stored password.
#pragma once

#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/ui/mail_browse_window.h"

namespace tq::modules::tax_accounts {

// The password typed in the window (clear until the mail object seals it).
struct tqMailPassword {
    cstring<64> SZPASS;
};
TQ_RECORD(tqMailPassword, TQ_FIELD(SZPASS))

class MailAccountEditWindow : public kit::Window {
    Q_OBJECT
public:
    using Mode = MailBrowseWindow::Mode;
    MailAccountEditWindow(cEXD_eMail& mail, const ZN_EXD_eMailList& rec, Mode mode,
                          QWidget* parent = nullptr);
    // OK: the record stored through the mail object (apostrophes become double quotes).
    void ok();
    const ZN_EXD_eMailList& record() const { return rec_; }

private:
    cEXD_eMail& mail_;
    ZN_EXD_eMailList rec_;
    Mode mode_;
    tqMailPassword pass_;
};

// The account window of the ID in a mode: 1 when the operator confirmed with OK, else 0.
int mEdit_eMailList(cEXD_eMail& mail, int32_t id, MailBrowseWindow::Mode mode, bool clear,
                    QWidget* parent = nullptr);

} // namespace tq::modules::tax_accounts
