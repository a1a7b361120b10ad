/*
 * Shows a ready dump text in a read-only view; the fixed-pitch font keeps its columns aligned, and
 * the window only reports 0 when it closes.
 */
#include "crypto/ui/signatura_dump_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace tq {

SignaturaDumpWindow::SignaturaDumpWindow(const std::string& text, QWidget* parent)
    : kit::Window("Дамп сертификата", parent) {
    moveOnWithEnter();
    text_ = new QPlainTextEdit;
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(qs(text));
    text_->setMinimumSize(560, 400);
    add(text_);
    button("Выход", [this] { closeWith(0); });
}

} // namespace tq
