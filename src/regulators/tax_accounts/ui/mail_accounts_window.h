// "EMail отправители": the mail accounts. The list is the mail object's account list, so every
// fill here is also the list the composers and the agent use. An empty file is filled from the
// legacy mail INI file once when the window opens and after an edit.
#pragma once

#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/ui/mail_browse_window.h"

namespace tq::modules::tax_accounts {

class MailAccountsWindow : public MailBrowseWindow {
    Q_OBJECT
public:
    explicit MailAccountsWindow(cEXD_eMail& mail, QWidget* parent = nullptr);
    const Queue<ZN_EXD_eMailList>& accounts() const { return q_; }

protected:
    std::size_t entries() const override { return q_.records(); }
    int32_t idAt(std::size_t pos) const override;
    void fill() override;
    bool edit(int32_t id, Mode mode, bool clear) override;

private:
    cEXD_eMail& mail_;
    Queue<ZN_EXD_eMailList> q_;
};

} // namespace tq::modules::tax_accounts
