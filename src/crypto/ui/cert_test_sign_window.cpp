/*
 * Signs a typed text with one certificate and shows the signature's length and hexadecimal form.
 * The constructor builds the fields and buttons, and each press of the sign button runs sign() on
 * what the fields hold then.
 */
#include "crypto/ui/cert_test_sign_window.h"

#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tq {

// The certificate context is kept and read again at each signing, so it must stay valid while the
// window is in use.
CertTestSignWindow::CertTestSignWindow(cCrypt32& c, cCrypt32::Cert ctx, QWidget* parent)
    : kit::Window("Проба сертификата", parent), c_(c), ctx_(ctx) {
    text("Данные на подпись: ");
    data_ = new QPlainTextEdit(qs("Данные для подписания."));
    add(data_);
    detached_ = new QCheckBox(u"fDetachedSignature"_qs);
    add(detached_);
    text("Длина подписи:");
    length_ = new QLineEdit;
    length_->setReadOnly(true);
    add(length_, true);
    // The signature is binary: shown as hexadecimal.
    shown_ = new QPlainTextEdit;
    shown_->setReadOnly(true);
    add(shown_);
    button("Подпись", [this] { sign(); });
    button("Выход", [this] { closeWith(0); });
    enter2Tab(this);
}

void CertTestSignWindow::sign() {
    // The cut comes after the conversion to a one-byte code page, so 8000 bytes are 8000
    // characters. The next line ends the text at the first NUL; with none, find() gives npos and
    // the text stays whole.
    std::string text = utf16ToCp1251(data_->toPlainText().toStdU16String()).substr(0, 8000);
    text = text.substr(0, text.find('\0'));
    std::string sig;
    // A refusal is told by the library's own box.
    if (c_.mCryptSignMessage(ctx_, text, detached_->isChecked(), sig) != 1)
        return;
    // An attached signature carries the data too, so a full 8000-byte text goes over this limit,
    // while a detached one leaves the text out.
    if (sig.size() > 8000) {
        message("Проба сертификата",
                "Подпись длиннее 8000 байт и не помещается в поле.|Сократите данные на подпись "
                "или выберите отсоединенную подпись.||Подробности: Ошибка подписи",
                Icon::Warning);
        return;
    }
    // Reached only after both checks, so a failed attempt leaves the previous signature and its
    // length on show.
    signature_ = sig;
    length_->setText(QString::number(sig.size()));
    shown_->setPlainText(qs(cCrypt32::mBuff2Hex(sig, 3, 1)));
    const std::string oid =
        cCrypt32::digestOidFor(ctx_->pCertInfo->SubjectPublicKeyInfo.Algorithm.pszObjId);
    message("Проба сертификата",
            "Данные подписаны, подпись показана в окне.|Алгоритм хэширования " + oid +
                "||Подробности: Буффер подписан успешно. Алгоритм " + oid,
            Icon::Information);
}

} // namespace tq
