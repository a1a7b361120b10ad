// MaintenanceWindow: the journal maintenance window of cEXD_IO - five lists (forms, steps, sent
// reports, group files, receipts) with their export, import and the repairs of the sent-reports
// file.
#pragma once

#include "platform/ui/window.h"

#include <array>

namespace tq {

class cEXD_IO;
namespace kit {
class ListView;
}

class MaintenanceWindow : public kit::Window {
    Q_OBJECT
public:
    explicit MaintenanceWindow(cEXD_IO& io, QWidget* parent = nullptr);
    // The list of the current tab (cEXD_IO::ioList ...).
    int currentList() const;
    void refreshLists();
    kit::ListView* listView(int list) const { return lists_[std::size_t(list)]; }

private:
    void recordView(int list, std::size_t pos);
    void sentMenu(const QPoint& at);

    cEXD_IO& io_;
    std::array<kit::ListView*, 5> lists_{};
};

} // namespace tq
