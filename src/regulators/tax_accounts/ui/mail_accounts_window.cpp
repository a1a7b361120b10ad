/*
 * Lists the mail accounts and supplies the parts MailBrowseWindow leaves open. fill() reads the
 * accounts through the mail object into q_, idAt() turns a list position into an ID, and edit()
 * opens the record window for that ID.
 */
#include "regulators/tax_accounts/ui/mail_accounts_window.h"

#include "regulators/tax_accounts/ui/mail_account_edit_window.h"

namespace tq::modules::tax_accounts {

MailAccountsWindow::MailAccountsWindow(cEXD_eMail& mail, QWidget* parent)
    : MailBrowseWindow("EMail отправители", parent), mail_(mail) {
    setObjectName(u"MailAccountsWindow"_qs);
    fill();
    kit::ListView& l = Form::list(q_)
                           .column("ID", "ID", "@n5", 20)
                           .column("SZDESC", "Отправитель|Описание", "@s63", 80)
                           .column("SZFROM", "Отправитель|eMail", "@s127", 90)
                           .column("SZSMTPSERVER", "SMTP|Сервер", "@s127", 70)
                           .column("SZSMTPPORT", "SMTP|порт", "@s12", 24)
                           .column("FAUTH", "Проверка пользователя|включена", "@n1b", 24)
                           .column("SZLOGIN", "Проверка пользователя|имя", "@s63", 50)
                           .column("SZPOP3SERVER", "POP3|сервер", "@s127", 70)
                           .column("SZPOP3PORT", "POP3|порт", "@s12", 24);
    l.setObjectName(u"Accounts"_qs);
    // bindList() creates the buttons that setButtons() then enables or disables by the size of q_,
    // so the order matters.
    bindList(l);
    setButtons();
    resize(860, 360);
}

int32_t MailAccountsWindow::idAt(std::size_t pos) const {
    const ZN_EXD_eMailList* a = q_.get(pos);
    // A position without an entry gives 0, which the base window treats as nothing chosen.
    return a ? a->ID : 0;
}

void MailAccountsWindow::fill() {
    std::vector<ZN_EXD_eMailList> l;
    mail_.mLoad_eMailList(l);
    // An empty file takes the account of the legacy mail settings file, when there is one.
    if (l.empty() && mail_.mImportMailListFromIni() == 0)
        mail_.mLoad_eMailList(l);
    mail_.mCheckLoad_eMailList(1);
    q_.free();
    for (ZN_EXD_eMailList& a : l) {
        // Only this copy loses the password; mEdit_eMailList() loads the record anew by ID, so
        // editing does not wipe the stored one.
        a.SZPASS.clear(); // never on the screen
        q_.add(a);
    }
}

bool MailAccountsWindow::edit(int32_t id, Mode mode, bool clear) {
    return mEdit_eMailList(mail_, id, mode, clear, this) == 1;
}

} // namespace tq::modules::tax_accounts
