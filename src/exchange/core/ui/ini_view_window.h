// "Просмотр": the workstation settings file as one text, edited and saved over the file.
#pragma once

#include "platform/ui/kit.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace tq {

class cEXD;

class IniViewWindow : public kit::Window {
    Q_OBJECT
public:
    explicit IniViewWindow(cEXD& exd, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    // "Сохранить": the text over the settings file; the window stays open. false (after the
    // message) when the file could not be written.
    bool save();

private:
    cEXD& exd_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    bool crlf_ = false; // the file's lines end in CR LF, and are written back so
};

} // namespace tq
