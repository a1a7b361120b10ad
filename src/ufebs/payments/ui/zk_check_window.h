// ZkCheckWindow: "mCheck_ZK" - a message's protection code beside the normalised text it
// protects, with its verification and the signature data it carries.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/isvk_facade.h"

#include <string>
#include <string_view>

class QPlainTextEdit;
class QLineEdit;

namespace tq {

class cUFEBC_ZK;

class ZkCheckWindow : public kit::Window {
    Q_OBJECT
public:
    ZkCheckWindow(cUFEBC_ZK& zk, std::string_view text, std::string_view code,
                  QWidget* parent = nullptr);

    // "Проверить подпись": the code against the text, with its message.
    void checkSign();
    // "Данные подписи": the signature data of the code, refilled each time, in one message.
    void showSignInfo();

    QPlainTextEdit* codeField() const { return sign64_; }
    QPlainTextEdit* textField() const { return data_; }
    QLineEdit* lengthField() const { return len_; }

private:
    cUFEBC_ZK& zk_;
    std::string text_, code_;
    IsvkSignedInfo info_;
    QPlainTextEdit* sign64_;
    QPlainTextEdit* data_;
    QLineEdit* len_;
};

} // namespace tq
