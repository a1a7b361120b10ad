#include "exchange/core/ui/kvt_view_window.h"

#include "exchange/core/exd_module.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tq {

KvtViewWindow::KvtViewWindow(cEXD& exd, int32_t idSent, int32_t type, const std::string& fileName,
                             const std::string& text, QWidget* parent)
    : kit::Window("Просмотр", parent) {
    moveOnWithEnter();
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
    QPushButton* test = button("Тест 407", [this, &exd, idSent, type, fileName] {
        ExdActionContext c{exd};
        c.window = this;
        c.id = idSent;
        c.formType = type;
        c.fileName = fileName;
        c.text = fromQs(text_->toPlainText());
        exd.modules().runAction(ExdWindow::ReceiptView, "Тест 407", c);
    });
    test->setVisible(exd.modules().formTypeTraits(type).receiptTest407);
    resize(kit::dialogUnitsX(this, 400), kit::dialogUnitsY(this, 260));
}

QString KvtViewWindow::text() const {
    return text_->toPlainText();
}

} // namespace tq
