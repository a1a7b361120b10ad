/*
 * Builds the modal window that fills a BgSendAsk for sending. Its entries and the signature box
 * write straight into that record through field references, while the certificate is read from the
 * highlighted row when "Да" is pressed.
 */
#include "regulators/guarantees/ui/bg_send_window.h"

#include "crypto/ui/cert_list_columns.h"

#include <QLineEdit>

namespace tq::modules::guarantees {

BgSendWindow::BgSendWindow(BgSendAsk& ask, QWidget* parent)
    : kit::Window("БГ на отправку", parent), a_(ask) {
    entry("Путь архива:", kit::field(a_, "SZARHPATH"))->setReadOnly(true);
    entry("Имя файла БГ:", kit::field(a_, "SZTARGET"));
    check("Создавать УКЭП", kit::field(a_, "LSIGN"));
    text("Плдписывать каждый файл");
    text("Усиленной Квалёифицированной");
    text("Электронной Подписью (УКЭП)");
    text("в виде отдельного файла со включением в архив");
    lookup(
        [this] {
            const std::string sn = highlighted();
            if (!sn.empty() && a_.viewCert)
                a_.viewCert(sn);
        },
        "Показать сертификат");
    certs_ = &certColumns(list(a_.certs), "@d05."); // as the form window: dd.mm.yy
    // Rows count from 1. The certificate whose serial came in with the record is highlighted
    // again; with an empty serial the loop is not entered.
    for (std::size_t p = 1; !a_.serial.empty() && p <= a_.certs.records(); ++p)
        if (a_.certs[p].SZSERIALNUMBER.view() == a_.serial) {
            certs_->select(p);
            break;
        }
    entry("ПИН код, если нужен:", kit::field(a_, "SZPIN"))->setEchoMode(QLineEdit::Password);
    button("Да", [this] {
        if (!storeAll())
            return;
        // Taken after storeAll accepted the entries; with no row highlighted the serial becomes
        // empty.
        a_.serial = highlighted();
        closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

std::string BgSendWindow::highlighted() const {
    const tqCertList* c = a_.certs.get(certs_->current());
    return c ? c->SZSERIALNUMBER.str() : std::string();
}

} // namespace tq::modules::guarantees
