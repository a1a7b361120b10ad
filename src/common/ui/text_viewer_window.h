// The text viewer "Просмотр": a text (or a text file) shown until the operator closes the
// window, with its font chosen on the spot. tcIO.mViewBuff reaches it through the binding that
// setupCommonWindows() fills.
#pragma once

#include "platform/ui/window.h"

class QCheckBox;
class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace tq {

class TextViewerWindow : public kit::Window {
    Q_OBJECT
public:
    TextViewerWindow(std::string_view text, bool dos, std::string_view fileName,
                     QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return text_; }
    QFontComboBox* fontBox() const { return font_; }
    QSpinBox* sizeBox() const { return size_; }
    QCheckBox* boldBox() const { return bold_; }
    QCheckBox* dosBox() const { return dos_; }
    QLabel* fileName() const { return file_; }

private:
    void applyFont();

    QPlainTextEdit* text_;
    QCheckBox* dos_;
    QLabel* file_;
    QFontComboBox* font_;
    QSpinBox* size_;
    QCheckBox* bold_;
};

} // namespace tq
