#include "exchange/core/ui/kvt_view_window.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tq {

KvtViewWindow::KvtViewWindow(int32_t idSent, int32_t type, const std::string& fileName,
                             const std::string& text, QWidget* parent)
    : kit::Window("Просмотр", parent) {
    Form::text("ID_Sent: " + std::to_string(idSent));
    Form::text("Type: " + std::to_string(type));
    Form::text("KVT: " + fileName);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    text_->setFont(courier);
    text_->setPlainText(qs(text));
    add(text_);
    button("Выход", [this] { closeWith(0); });
    QPushButton* test = button("Тест 407", [] {
        message("Тест 407", "Разбор сообщения 407-П|Модуль не подключен", Icon::Warning);
    });
    test->setVisible(type == 14);
    resize(kit::dialogUnitsX(this, 400), kit::dialogUnitsY(this, 260));
}

QString KvtViewWindow::text() const {
    return text_->toPlainText();
}

} // namespace tq
