// PacketWindow: the four packet windows ("Просмотр EPD", "Просмотр PESID", "Просмотр PacketEID",
// "Просмотр PacketCash"): the header, the packet's messages, and for a payment packet the register
// check (statuses, the payment checks, "Выверка с АБС", the sort and the test edits). The
// sending views ("v2 Просмотр EPD", "v2 Просмотр PESID", "v2 Просмотр PacketEID", "Просмотр
// PacketCash") add the protection-code marks of every message and the authentication code.
#pragma once

#include "platform/ui/window.h"
#include "platform/ui/workers.h"
#include "ufebs/incoming/packet_zk.h"
#include "ufebs/incoming/register_check.h"

#include <memory>
#include <vector>

class QTableWidget;
class QPushButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace tq {

class cUFEBC;

class PacketWindow : public kit::Window {
    Q_OBJECT
public:
    PacketWindow(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                 std::vector<tqED2>& others, int mode, QWidget* parent = nullptr, bool v2 = false);
    QTableWidget* header() const { return header_; }
    QWidget* reply() const { return reply_; }
    QTableWidget* rows() const { return rows_; }
    QLineEdit* errorText() const { return error_; }
    QPushButton* acceptButton() const { return accept_; }
    RegisterCheck* check() const { return check_.get(); }
    // Opens the message of a row in its own window (view mode).
    void openRow(int row);
    // The mode 2 opening run: the payment checks, then their error window.
    void runChecks();
    // The protection-code marks of the rows (v2 send mode with variant 3; "" elsewhere) and the
    // number of codes that do not verify or could not be computed.
    const std::vector<PacketZkMark>& marks() const { return marks_; }
    int zkFailures() const { return check_ ? check_->ZKBAD : zkBad_; }

private:
    // A row of the window's own list: a payment of a PacketEID or another message.
    struct OwnRow {
        const tqED1__* pay = nullptr;
        const tqED2* other = nullptr;
    };
    // The packet's own messages (their file's identifier is the packet's; every message when
    // the packet's is 0), in the order the window shows them.
    void fillOwn();
    void showRows();
    // The payment packet's marks: beside the date in its header the changed mark and the
    // protection variant, the total and the system code as they stand now; below the list
    // the refusal text of the current payment.
    void showHeadMarks();
    void onAccept();
    bool writeAnew();
    cUFEBC& u_;
    gPacket& head_;
    std::vector<tqED1__>& payments_;
    std::vector<tqED2>& others_;
    int mode_;
    bool epd_;
    bool v2_;
    int vz_ = 0;
    std::vector<OwnRow> own_;
    std::vector<PacketZkMark> marks_; // one per row of own_ when the marks are made
    int zkBad_ = 0;
    bool zkChanged_ = false;
    kit::Workers workers_;
    std::unique_ptr<RegisterCheck> check_;
    QTableWidget* header_;
    int dateRow_ = -1, sumRow_ = -1, codeRow_ = -1; // the header rows of the date, the total
                                                    // and the system code
    std::string dateText_; // the date and its weekday, without the marks
    QWidget* reply_ = nullptr; // the group "Ответ" (a payment packet with an answer)
    QTableWidget* rows_;
    QLabel* checking_;
    QLineEdit* error_ = nullptr; // the refusal text of the current payment
    QPushButton* accept_ = nullptr;
};

} // namespace tq
