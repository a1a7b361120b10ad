/*
 * Shows a protection code and the text it protects in read-only fields and passes both to
 * cUFEBC_ZK for checking. The constructor copies the two strings into the window, and the buttons
 * work on those copies, not on what the fields display. For display, shownText() turns a mix of
 * UTF-8 and CP1251 bytes into one QString.
 */
#include "ufebs/payments/ui/zk_check_window.h"

#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/payments/ufebc_zk.h"

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tq {

namespace {
// The normalised text as the operator reads it: its UTF-8 values as letters, the rest as the
// CP1251 text it is.
QString shownText(std::string_view t) {
    QString out;
    auto cont = [&](std::size_t i) {
        // The bounds test comes first, so a lead byte at the very end of the text is not paired
        // with a byte beyond it.
        return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        char32_t u = 0;
        // Two bytes make one letter: 0xD0 0x9F gives (0x10 << 6) | 0x1F = 0x41F, "П". A CP1251
        // capital in this range followed by a small letter (0xE0 and up) fails cont() and stays a
        // single byte.
        if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            u = (char32_t(c & 0x1F) << 6) | (t[i + 1] & 0x3F);
            // The loop's own step passes the lead byte; this one passes the continuation byte.
            i += 1;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            u = (char32_t(c & 0x0F) << 12) | (char32_t(t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
            i += 2;
        } else {
            u = cp1251ToUnicode(c);
        }
        out += QString::fromUcs4(&u, 1);
    }
    return out;
}

QPlainTextEdit* textBox(QWidget* host, std::string_view text) {
    auto* e = new QPlainTextEdit(host);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    e->setFont(f);
    e->setPlainText(shownText(text));
    e->setReadOnly(true);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return e;
}
} // namespace

ZkCheckWindow::ZkCheckWindow(cUFEBC_ZK& zk, std::string_view text, std::string_view code,
                             QWidget* parent)
    : kit::Window("mCheck_ZK", parent), zk_(zk), text_(text), code_(code) {
    moveOnWithEnter();
    tabs();
    kit::Form& page = tab("Подпись");
    page.text("Защитный код (Base64)");
    sign64_ = textBox(page.host(), code_);
    sign64_->setObjectName(QStringLiteral("P_SZSIGN64"));
    page.add(sign64_);
    page.text("Нормализованный текст");
    data_ = textBox(page.host(), text_);
    data_->setObjectName(QStringLiteral("P_SZDATA"));
    page.add(data_);
    len_ = new QLineEdit(page.host());
    len_->setObjectName(QStringLiteral("LEN"));
    len_->setReadOnly(true);
    len_->setMaxLength(10);
    // Counts the characters of the Base64 string, not the bytes it decodes to.
    len_->setText(QString::number(static_cast<qulonglong>(code_.size())));
    page.text("Длина кода");
    page.add(len_, true);
    button("Данные подписи", [this] { showSignInfo(); });
    button("Проверить подпись", [this] { checkSign(); });
    button("Выход", [this] { closeWith(0); });
    resize(760, 560);
}

void ZkCheckWindow::checkSign() {
    message("",
            zk_.mVerify_ZK(text_, code_) == 1 ? "Успешная проверка ЗК" : "Поверка ЗК не прошла");
}

void ZkCheckWindow::showSignInfo() {
    zk_.mSignInfo_ZK(code_, info_);
    message("", "Сведения о подписи защитного кода:|" + cUFEBC_ZK::signInfoText(info_));
}

} // namespace tq
