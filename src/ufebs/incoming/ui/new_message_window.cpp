#include "ufebs/incoming/ui/new_message_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/incoming/send_windows.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tq {

NewMessageWindow::NewMessageWindow(NewMessagePreview& p, QWidget* parent)
    : kit::Window(p.TITLE, parent), p_(p) {
    moveOnWithEnter();
    kit::Form& page = tab("Данные");
    text_ = new QPlainTextEdit(page.host());
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(qs(p.TEXT));
    text_->setReadOnly(p.FREADONLY);
    page.add(text_);
    crypt_ = new QCheckBox(qs("Запустить Сигнатуру"), host());
    crypt_->setToolTip(qs("Создать Конверт для отправки на сервер СВК"));
    crypt_->setChecked(p.FRUNCRYPT != 0);
    crypt_->setEnabled(p.FCRYPTENABLED);
    add(crypt_);
    skip_ = new QCheckBox(qs("не шифровать (на выходе SigEnvelope для последующего шифрования)"),
                          host());
    skip_->setToolTip(qs("Создать Конверт для проверки КА и ЗК"));
    skip_->setChecked(p.FSKIPENCRYPT != 0);
    skip_->setEnabled(p.FCRYPTENABLED);
    add(skip_);
    transport_ = new QCheckBox(qs("Запустить транспорт"), host());
    transport_->setToolTip(qs("Запустить транспортную систему"));
    transport_->setChecked(p.FRUNTRANSPORT != 0);
    add(transport_);
    Form::text(p.SZFN2SEND);
    Form::text(p.SZFN);
    syncTransport();
    connect(crypt_, &QCheckBox::toggled, this, [this](bool on) {
        p_.FRUNCRYPT = on ? 1 : 0;
        syncTransport();
    });
    QPushButton* save = button("Сохранить", [this] {
        p_.FRUNCRYPT = crypt_->isChecked() ? 1 : 0;
        p_.FSKIPENCRYPT = skip_->isChecked() ? 1 : 0;
        p_.FRUNTRANSPORT = transport_->isChecked() ? 1 : 0;
        if (!p_.FREADONLY)
            p_.TEXT = fromQs(text_->toPlainText());
        closeWith(1);
    });
    button("Закрыть", [this] { closeWith(0); });
    save->setDefault(true);
    save->setFocus();
    resize(760, 600);
}

void NewMessageWindow::syncTransport() {
    transport_->setEnabled(p_.transportEnabled());
}

} // namespace tq
