// "Сервер СВК клиентский поток": one connection of the test transport server - its local and
// remote address and port, its socket, and every block it received and sent (received blue,
// sent green); Enter or a double click shows a block in full ("Данные"). Closing the window
// ends the connection.
#pragma once

#include "net/svk/svk_test_server_records.h"
#include "platform/ui/kit.h"

#include <functional>

namespace tq {

class SvkServerWindow : public kit::Window {
    Q_OBJECT
public:
    SvkServerWindow(const gSVKTCPServer& c, std::function<void()> closeConnection,
                    QWidget* parent = nullptr);
    ~SvkServerWindow() override;

    void addBlock(const qTCPData& block);
    // The "Данные" window over block `pos` (modeless); nullptr when there is no such block.
    kit::Window* showBlock(std::size_t pos);
    const Queue<qTCPData>& blocks() const { return log_; }
    // The connection ended: the window goes without asking it to end again.
    void connectionEnded();

private:
    Queue<qTCPData> log_;
    kit::ListView* list_ = nullptr;
    std::function<void()> close_;
};

} // namespace tq
