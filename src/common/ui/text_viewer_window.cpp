#include "common/ui/text_viewer_window.h"

#include "common/ui/monospace.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tq {

TextViewerWindow::TextViewerWindow(std::string_view text, bool dos, std::string_view fileName,
                                   QWidget* parent)
    : kit::Window("Просмотр", parent) {
    moveOnWithEnter();
    // Controls in the order the operator meets them: the text, then the row below it with
    // the DOS flag, font, size, weight, the text's size, "Файл:" and the file name, and
    // "Закрыть".
    text_ = new QPlainTextEdit(host());
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Receipts and logs are laid out in columns: a fixed-pitch face keeps them.
    text_->setFont(monospaceFont());
    text_->setPlainText(qs(text));
    endRows();
    v_->addWidget(text_, 1);

    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    dos_ = new QCheckBox(qs("DOS"), row);
    dos_->setChecked(dos);
    dos_->setEnabled(false);
    font_ = new QFontComboBox(row);
    size_ = new QSpinBox(row);
    size_->setRange(4, 72);
    bold_ = new QCheckBox(qs("Жирно"), row);
    auto* bytes = new QLabel(QString::number(static_cast<qulonglong>(text.size())), row);
    bytes->setMinimumWidth(bytes->fontMetrics().horizontalAdvance(u"00000000000"_qs));
    bytes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* fileButton = new QPushButton(qs("Файл:"), row);
    fileButton->setAutoDefault(false);
    fileButton->setToolTip(qs("Сохранить как"));
    file_ = new QLabel(qs(fileName), row);
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(dos_);
    h->addWidget(font_);
    h->addWidget(size_);
    h->addWidget(bold_);
    h->addWidget(bytes);
    h->addWidget(fileButton);
    h->addWidget(file_, 1);
    v_->addWidget(row);
    button("Закрыть", [this] { closeWith(0); });

    // The boxes start from the face the text area really got.
    QFontInfo f(text_->font());
    {
        QSignalBlocker b1(font_), b2(size_), b3(bold_);
        font_->setCurrentFont(QFont(f.family()));
        size_->setValue(f.pointSize() > 0 ? f.pointSize() : 10);
        bold_->setChecked(f.weight() >= QFont::Bold);
    }
    connect(font_, &QFontComboBox::currentFontChanged, this, [this] {
        applyFont();
        text_->setFocus();
    });
    connect(size_, &QSpinBox::valueChanged, this, [this] { applyFont(); });
    connect(bold_, &QCheckBox::toggled, this, [this] { applyFont(); });
    // The viewer saves nothing: the button only hands the focus back to the text.
    connect(fileButton, &QPushButton::clicked, this, [this] { text_->setFocus(); });
    resize(800, 600);
}

void TextViewerWindow::applyFont() {
    QFont f(font_->currentFont().family());
    f.setPointSize(size_->value());
    f.setWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal); // 700 and 400
    text_->setFont(f);
}

} // namespace tq
