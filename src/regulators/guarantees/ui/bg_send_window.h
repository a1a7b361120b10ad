// "БГ на отправку": where a guarantee goes for sending and whether it gets a qualified
// signature, with which certificate.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/guarantees/bg_send_ask.h"

namespace tq::modules::guarantees {

class BgSendWindow : public kit::Window {
    Q_OBJECT
public:
    explicit BgSendWindow(BgSendAsk& ask, QWidget* parent = nullptr);

    // Modal: 1 on "Да" (the serial of the highlighted certificate taken), else 0.
    int ask() { return run() == 1 ? 1 : 0; }
    kit::ListView* certs() const { return certs_; }

private:
    std::string highlighted() const;

    BgSendAsk& a_;
    kit::ListView* certs_ = nullptr;
};

} // namespace tq::modules::guarantees
