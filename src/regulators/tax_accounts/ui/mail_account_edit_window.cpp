/*
 * Edits one mail account in a window of its own and hands the result to the mail object for
 * storing. mEdit_eMailList() finds the record by its ID or starts an empty one, runs the window on
 * a copy, and has the mail object load its list again after a confirmed change. Inside the window,
 * ok() stores the entries into rec_, cleans the texts, adds a typed password and calls
 * mUpdate_eMailList().
 */
#include "regulators/tax_accounts/ui/mail_account_edit_window.h"

#include "platform/field_checks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tq::modules::tax_accounts {

namespace {

std::string editTitle(MailBrowseWindow::Mode mode, const char* file) {
    const char* what = mode == MailBrowseWindow::Add      ? "Новая Запись"
                       : mode == MailBrowseWindow::Delete ? "Удаление Записи"
                                                          : "Изменение Записи";
    return std::string(what) + "  " + file;
}

// Swaps one character for another, so the length stays the same and the text still fits N: a'b
// becomes a"b.
template <std::size_t N> void noApostrophes(cstring<N>& t) {
    std::string s = t.str();
    for (char& c : s)
        if (c == '\'')
            c = '"';
    t = s;
}

} // namespace

MailAccountEditWindow::MailAccountEditWindow(cEXD_eMail& mail, const ZN_EXD_eMailList& rec,
                                             Mode mode, QWidget* parent)
    : kit::Window(editTitle(mode, "ZN_EXD_eMailList"), parent), mail_(mail), rec_(rec),
      mode_(mode) {
    setObjectName(u"MailAccountEditWindow"_qs);
    entry("ID", kit::field(rec_, "ID"), "@n11", 40)->setReadOnly(true);
    entry("Название", kit::field(rec_, "SZDESC"), "@s63");
    entry("Отправитель", kit::field(rec_, "SZFROM"), "@s127");
    entry("SMTPServer", kit::field(rec_, "SZSMTPSERVER"), "@s127");
    // The mail reads a port as a number: anything else would connect to port 0. A record may
    // still leave its mail unset.
    auto port = [](const char* field) {
        // An empty text passes without a check; any other goes to checks::port() under the field's
        // name.
        return [field](std::string_view v) {
            return v.empty() ? std::string() : checks::port(field, v);
        };
    };
    entry("SMTPPort", kit::field(rec_, "SZSMTPPORT"), "@s12")->setCheck(port("SMTPPort"));
    check("Выполнять проверку (как на входящую)", kit::field(rec_, "FAUTH"));
    text("Настройки входящей почты");
    entry("POP3Server", kit::field(rec_, "SZPOP3SERVER"), "@s127");
    entry("POP3Port", kit::field(rec_, "SZPOP3PORT"), "@s12")->setCheck(port("POP3Port"));
    entry("Имя", kit::field(rec_, "SZLOGIN"), "@s127");
    // Bound to pass_ and not to rec_, so the stored password never reaches the entry. The
    // placeholder has a fixed length and tells only that a password exists.
    kit::Entry* pass = entry("Пароль:", kit::field(pass_, "SZPASS"), "@s63");
    pass->setObjectName(u"Password"_qs);
    pass->setEchoMode(QLineEdit::Password);
    if (!rec_.SZPASS.empty())
        pass->setPlaceholderText(u"********"_qs);
    QPushButton* okButton = button("OK", [this] { ok(); });
    button("Отказ", [this] { closeWith(0); });
    if (mode_ == MailBrowseWindow::Delete || mode_ == MailBrowseWindow::View) {
        // Has to follow the last entry and check box, as it finds only those already built. The
        // buttons stay enabled, so OK can still confirm a deletion.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            e->setEnabled(false);
        for (QCheckBox* c : findChildren<QCheckBox*>())
            c->setEnabled(false);
    }
    kit::enter2Tab(this);
    if (mode_ == MailBrowseWindow::Delete)
        okButton->setFocus();
}

void MailAccountEditWindow::ok() {
    if (mode_ == MailBrowseWindow::View) {
        // Closes with 0, so the calling list sees no change and is not refilled.
        closeWith(0);
        return;
    }
    if (!storeAll())
        return;
    // The password is left out of this replacement and keeps its apostrophes.
    noApostrophes(rec_.SZDESC);
    noApostrophes(rec_.SZFROM);
    noApostrophes(rec_.SZSMTPSERVER);
    noApostrophes(rec_.SZSMTPPORT);
    noApostrophes(rec_.SZLOGIN);
    noApostrophes(rec_.SZPOP3SERVER);
    noApostrophes(rec_.SZPOP3PORT);
    // A typed password replaces the stored one; the mail object seals it.
    if (!pass_.SZPASS.empty())
        rec_.SZPASS = pass_.SZPASS.view();
    // A refusal keeps the window open with the entries as typed. Only the 1 below counts as a
    // change for mEdit_eMailList().
    if (!mail_.mUpdate_eMailList(rec_, mode_))
        return;
    closeWith(1);
}

int mEdit_eMailList(cEXD_eMail& mail, int32_t id, MailBrowseWindow::Mode mode, bool clear,
                    QWidget* parent) {
    ZN_EXD_eMailList rec;
    bool found = false;
    // ID 0 skips the search, which suits a new empty account. Add with ID 7 and clear false starts
    // from a copy of account 7; with clear true the copy is emptied.
    if (id) {
        std::vector<ZN_EXD_eMailList> l;
        mail.mLoad_eMailList(l);
        for (const ZN_EXD_eMailList& a : l)
            if (a.ID == id) {
                rec = a;
                found = true;
            }
    }
    if (!found && mode != MailBrowseWindow::Add) {
        message("Запись не найдена",
                "Запись " + std::to_string(id) + " не найдена в списке почтовых адресов.");
        return 0;
    }
    if (mode == MailBrowseWindow::Add && clear)
        rec = ZN_EXD_eMailList{};
    // A copied account must not keep its source's ID, or it would be stored under the number of an
    // existing one.
    if (mode == MailBrowseWindow::Add)
        rec.ID = 0;
    MailAccountEditWindow w(mail, rec, mode, parent);
    if (w.run() != 1)
        return 0;
    mail.mCheckLoad_eMailList(1);
    return 1;
}

} // namespace tq::modules::tax_accounts
