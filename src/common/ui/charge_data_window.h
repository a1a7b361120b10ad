// The ChargeData window: a Base64 value of a message (a UTF-8 document inside a document)
// shown as text, and parsed into a view window of its own on request.
#pragma once

#include "common/xml.h"
#include "platform/ui/kit.h"

#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace tq {

class ChargeDataWindow : public kit::Window {
    Q_OBJECT
public:
    ChargeDataWindow(cXML& xml, std::string_view base64, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    // The decoded text (CP1251).
    std::string_view decoded() const { return {buf_.data()}; }
    // The "XML" button: the decoded text parsed and shown in a view window until it closes.
    void viewAsXml();

private:
    cXML& xml_;
    // The decoded text, NUL-terminated; freed with the window.
    std::vector<char> buf_;
    QPlainTextEdit* text_ = nullptr;
};

} // namespace tq
