// The certificate view window ("Просмотр Сертификата") and its test-signing window.
#pragma once

#include "crypto/cryptoapi/crypt32.h"
#include "platform/ui/kit.h"

#include <memory>

namespace tq {

class CertViewWindow : public kit::Window {
    Q_OBJECT
public:
    CertViewWindow(cCrypt32& c, cCrypt32::Cert ctx, QWidget* parent = nullptr);
    const Queue<tqCertProp>& props() const { return props_; }
    const GCMI& info() const { return *g_; }

private:
    cCrypt32& c_;
    cCrypt32::Cert ctx_;
    std::unique_ptr<GCMI> g_;
    Queue<tqCertProp> props_;
};

} // namespace tq
