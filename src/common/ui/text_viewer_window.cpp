#include "common/ui/text_viewer_window.h"

#include "platform/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tq {

TextViewerWindow::TextViewerWindow(std::string_view text, bool dos, std::string_view fileName,
                                   QWidget* parent)
    : kit::Window("Просмотр", parent) {
    // The top row: file name, DOS flag, font name, size and weight.
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* fileButton = new QPushButton(qs("Файл:"), row);
    fileButton->setAutoDefault(false);
    file_ = new QLabel(qs(fileName), row);
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dos_ = new QCheckBox(qs("DOS"), row);
    dos_->setChecked(dos);
    dos_->setEnabled(false);
    font_ = new QFontComboBox(row);
    size_ = new QSpinBox(row);
    size_->setRange(4, 72);
    bold_ = new QCheckBox(qs("Жирно"), row);
    h->addWidget(fileButton);
    h->addWidget(file_, 1);
    h->addWidget(dos_);
    h->addWidget(font_);
    h->addWidget(size_);
    h->addWidget(bold_);
    add(row);

    text_ = new QPlainTextEdit(host());
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlainText(qs(text));
    endRows();
    v_->addWidget(text_, 1);
    button("Закрыть", [this] { closeWith(0); });

    // The boxes start from the text's own font.
    QFont f = text_->font();
    {
        QSignalBlocker b1(font_), b2(size_), b3(bold_);
        font_->setCurrentFont(f);
        size_->setValue(f.pointSize() > 0 ? f.pointSize() : 10);
        bold_->setChecked(f.weight() >= QFont::Bold);
    }
    connect(font_, &QFontComboBox::currentFontChanged, this, [this] {
        applyFont();
        text_->setFocus();
    });
    connect(size_, &QSpinBox::valueChanged, this, [this] { applyFont(); });
    connect(bold_, &QCheckBox::toggled, this, [this] { applyFont(); });
    connect(fileButton, &QPushButton::clicked, this, [this] { text_->setFocus(); });
    resize(800, 600);
}

void TextViewerWindow::applyFont() {
    QFont f(font_->currentFont().family());
    f.setPointSize(size_->value());
    f.setWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal); // 700 and 400
    text_->setFont(f);
}

void QtTextViewer::show(std::string_view text, bool dos, std::string_view fileName) {
    kit::onGuiThread([&] {
        TextViewerWindow w(text, dos, fileName);
        w.run();
    });
}

} // namespace tq
