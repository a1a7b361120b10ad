// "Просмотр сертификата" of a Signatura certificate list record: its fields, alternative
// names, policies, extended key usages, extensions and DER tree, and saving the certificate.
#pragma once

#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

#include <QTabWidget>

class QPlainTextEdit;

namespace tq {

class SignaturaCertWindow : public kit::Window {
    Q_OBJECT
public:
    SignaturaCertWindow(cSignatura& s, const QSPKI_CERTLIST& rec, QWidget* parent = nullptr);
    const Queue<QSPKI_EXTENSION>& extensions() const { return ext_; }
    const Queue<QSPKI_EKU>& usages() const { return eku_; }
    const Queue<QSPKI_POLICY>& policies() const { return pol_; }
    const Queue<QDER>& derTree() const { return der_; }
    QTabWidget* pages() const { return findChild<QTabWidget*>(); }
    // "Заполнить".
    void fillDer();
    // The save button.
    void save();

private:
    cSignatura& s_;
    QSPKI_CERTLIST rec_;
    Queue<QSPKI_EXTENSION> ext_;
    Queue<QSPKI_EKU> eku_;
    Queue<QSPKI_POLICY> pol_;
    Queue<QDER> der_;
    kit::TreeView* tree_ = nullptr;
    QPlainTextEdit* policyText_ = nullptr;
};

} // namespace tq
