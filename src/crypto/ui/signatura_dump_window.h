// "Дамп сертификата": a certificate's dump text in a fixed-pitch font until "Выход".
#pragma once

#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

class SignaturaDumpWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SignaturaDumpWindow(const std::string& text, QWidget* parent = nullptr);
    QPlainTextEdit* textView() const { return text_; }

private:
    QPlainTextEdit* text_;
};

} // namespace tq
