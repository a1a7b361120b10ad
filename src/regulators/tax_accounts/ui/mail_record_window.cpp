/*
 * Shows one queued mail with its full body and attachment text, and deletes it when opened in
 * Delete mode. mEdit_eMailData() finds the mail by ID, runs the window on it and reduces the
 * outcome to 1 or 0. The window works on its own copy, rec_, to which the entries are bound and
 * which the OK button hands to mUpdate_eMailData().
 */
#include "regulators/tax_accounts/ui/mail_record_window.h"

#include "platform/ui/fit_text.h"

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tq::modules::tax_accounts {

MailRecordWindow::MailRecordWindow(cEXD_eMail& mail, const tqEMail& rec, Mode mode,
                                   QWidget* parent)
    : kit::Window(std::string(mode == MailBrowseWindow::Delete ? "Удаление Записи"
                                                               : "Изменение Записи") +
                      "  ZN_EXD_eMailData",
                  parent),
      mail_(mail), rec_(rec), mode_(mode) {
    setObjectName(u"MailRecordWindow"_qs);
    ZN_EXD_eMailData& d = rec_.D;
    // Identifiers of up to 11 digits show whole (the window shows, it does not edit).
    const QString longestId = QString(11, QLatin1Char('9'));
    kit::fitEntryTo(entry("ID", kit::field(d, "ID"), "@n11", 40), longestId);
    entry("Ключ", kit::field(d, "SZKEY"), "@s30");
    entry("Название", kit::field(d, "SZDESC"), "@s63");
    kit::fitEntryTo(entry("Отправитель", kit::field(d, "ID_EMAILLIST"), "@n11", 40), longestId);
    entry("Статус", kit::field(d, "LSTATUS"), "@n2", 20);
    entry("Создано", kit::field(d, "LDATECREATE"), "@d06.", 50);
    entry("", kit::field(d, "LTIMECREATE"), "@t4.", 40);
    entry("Обработано", kit::field(d, "LDATELAST"), "@d06.b", 50);
    entry("", kit::field(d, "LTIMELAST"), "@t4.b", 40);
    entry("Получатель", kit::field(d, "SZTO"), "@s254");
    entry("Копии:", kit::field(d, "SZCOPYTO"), "@s254");
    entry("Тема:", kit::field(d, "SZSUBJECT"), "@s254");
    auto* attach = new QLineEdit(qs(rec_.SZATTACH), this);
    text("Вложение:");
    add(attach);
    entry("Итог:", kit::field(d, "SZRESULT"), "@s254");
    auto* body = new QPlainTextEdit(qs(rec_.SZBODY), this);
    body->setObjectName(u"Body"_qs);
    body->setFont(QFont(u"Courier New"_qs));
    body->setReadOnly(true);
    add(body);
    // Runs after the entries and the attachment line exist, since it finds them as children; a
    // line edit made below this loop would stay editable. The body is not a QLineEdit and is
    // locked separately.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        mode_ == MailBrowseWindow::Delete ? e->setEnabled(false) : e->setReadOnly(true);
    QPushButton* ok = button("OK", [this] {
        // Only a deletion is stored: a mail is never changed here.
        if (mode_ != MailBrowseWindow::Delete)
            return;
        // A failed deletion leaves the window open; it closes with 1 only after a successful one.
        if (mail_.mUpdate_eMailData(rec_, 3))
            closeWith(1);
    });
    button("Отказ", [this] { closeWith(0); });
    if (mode_ == MailBrowseWindow::Delete) {
        body->setEnabled(false);
        ok->setFocus();
    } else {
        ok->setVisible(false);
        ok->setEnabled(false);
    }
    kit::enter2Tab(this);
    resize(640, 560);
}

int mEdit_eMailData(cEXD_eMail& mail, int32_t id, MailBrowseWindow::Mode mode, QWidget* parent) {
    std::vector<tqEMail> l;
    // Day 0 loads every mail, so the ID is found whatever day the queue window shows. A mail gone
    // since that list was filled ends in the message below and 0.
    mail.mLoad_eMailData(l, 0);
    for (const tqEMail& m : l)
        if (m.D.ID == id) {
            MailRecordWindow w(mail, m, mode, parent);
            return w.run() == 1 ? 1 : 0;
        }
    message("Запись не найдена", "Запись " + std::to_string(id) + " не найдена в списке писем.");
    return 0;
}

} // namespace tq::modules::tax_accounts
