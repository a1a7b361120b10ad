// "Связь": one connection entry of the transport-server client - its name, status, protocol,
// server address and port, local interface, dial-up phones, description and the two pairs of
// credentials (passwords always masked); "Да" and "Отмена".
#pragma once

#include "net/svk/connection_entry.h"
#include "platform/ui/kit.h"

#include <string>
#include <vector>

class QComboBox;

namespace tq {

class SvkConnectionWindow : public kit::Window {
    Q_OBJECT
public:
    // Mode 1 add, 2 change, 3 delete (every input disabled), 4 view (the HTTP password
    // disabled). The record is written only on "Да".
    SvkConnectionWindow(gConnection& rec, int32_t mode, const std::vector<std::string>& interfaces,
                        QWidget* parent = nullptr);

    void confirm();
    QComboBox* status() const { return status_; }
    QComboBox* interfaces() const { return iface_; }
    kit::Entry* httpPassword() const { return hpass_; }

private:
    gConnection& rec_;
    gConnection work_;
    int32_t mode_;
    QComboBox* status_ = nullptr;
    QComboBox* prot_ = nullptr;
    QComboBox* iface_ = nullptr;
    kit::Entry* hpass_ = nullptr;
};

} // namespace tq
