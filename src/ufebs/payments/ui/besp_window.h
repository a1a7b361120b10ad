// BespWindow: "v2 Выбор БЭСП на отправку", the urgent payments of a business day by file, with
// their problems; sends the files without errors, views a payment or its XML, moves a file to
// the register folder.
#pragma once

#include "platform/ui/window.h"

#include <cstdint>

class QDateEdit;
class QLabel;
class QTableWidget;

namespace tq {

class BespSending;
class cUFEBC;

class BespWindow : public kit::Window {
    Q_OBJECT
public:
    explicit BespWindow(BespSending& b, QWidget* parent = nullptr);
    QTableWidget* list() const { return list_; }
    void showRows();
    // The row's action: a payment's view.
    void openRow(int row);
    void sendAll();
    void popup(const QPoint& at);
    int sent() const { return sent_; }

private:
    BespSending& b_;
    QTableWidget* list_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* weekday_ = nullptr;
    QDateEdit* date_ = nullptr;
    int sent_ = 0;
};

// The window on the caller's business day: -1, -4 or the number sent by a send that closed it,
// else 0.
int mSendBESP(cUFEBC& u, int32_t day);

} // namespace tq
