// "cEXD_Signatura.mTest": a key set tried out by signing a sample text and encrypting it for
// a chosen recipient kind, with the manager's trace.
#pragma once

#include "crypto/signatura/exd_signatura.h"
#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

class QComboBox;
class QPlainTextEdit;
class QLabel;

namespace tq {

class ExdSignaturaTestWindow : public kit::Window {
    Q_OBJECT
public:
    ExdSignaturaTestWindow(cEXD_Signatura& s, std::string_view pse, uint32_t flags,
                           std::string_view gdbm, QWidget* parent = nullptr);
    ~ExdSignaturaTestWindow() override;
    // "Выполнить".
    void runTest();
    QPlainTextEdit* sample() const { return sample_; }
    QPlainTextEdit* signature() const { return sign_; }
    QPlainTextEdit* encrypted() const { return enc_; }
    QComboBox* kind() const { return kind_; }
    const cEXD_Signatura::TestValues& values() const { return v_; }

private:
    cEXD_Signatura& s_;
    cEXD_Signatura::TestValues v_;
    QPlainTextEdit* sample_;
    QLabel* sampleLen_;
    QPlainTextEdit* sign_;
    QLabel* signLen_;
    QComboBox* kind_;
    QPlainTextEdit* enc_;
    QLabel* encLen_;
    kit::ListView* trace_;
};

} // namespace tq
