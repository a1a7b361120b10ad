// NewMessageWindow: "Просмотр <type>" - a new outgoing message before it is saved and handed
// to the transport: its text, the envelope and transport choices, the file names.
#pragma once

#include "platform/ui/window.h"

class QCheckBox;
class QPlainTextEdit;

namespace tq {

class cUFEBC;
struct NewMessagePreview;

class NewMessageWindow : public kit::Window {
    Q_OBJECT
public:
    NewMessageWindow(NewMessagePreview& p, QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return text_; }
    QCheckBox* crypt() const { return crypt_; }
    QCheckBox* skipEncrypt() const { return skip_; }
    QCheckBox* transport() const { return transport_; }

private:
    void syncTransport();
    NewMessagePreview& p_;
    QPlainTextEdit* text_;
    QCheckBox* crypt_;
    QCheckBox* skip_;
    QCheckBox* transport_;
};

} // namespace tq
