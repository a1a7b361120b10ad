// The test-signing window ("Проба сертификата"): signs a text with a certificate.
#pragma once

#include "crypto/cryptoapi/crypt32.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tq {

class CertTestSignWindow : public kit::Window {
    Q_OBJECT
public:
    // Both arguments are kept for as long as the window lives, so the binding and the certificate
    // context have to outlive it.
    CertTestSignWindow(cCrypt32& c, cCrypt32::Cert ctx, QWidget* parent = nullptr);
    QPlainTextEdit* data() const { return data_; }
    QCheckBox* detached() const { return detached_; }
    const std::string& signature() const { return signature_; }
    void sign();

private:
    cCrypt32& c_;
    cCrypt32::Cert ctx_;
    QPlainTextEdit* data_;
    QCheckBox* detached_;
    QLineEdit* length_;
    QPlainTextEdit* shown_;
    // signature() hands out a reference to this string, which is valid only while the window
    // exists.
    std::string signature_;
};

} // namespace tq
