// The customs declarations' windows over the window kit: "Просмотр записи" of one declaration
// and "Синхронизация с ТБСВК" over a comparison.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_summary.h"
#include "regulators/customs/declarations/gtd_windows.h"
#include "regulators/customs/declarations/tbsvk_sync.h"

class QLabel;

namespace tq::modules::customs {

class EsdtViewWindow : public kit::Window {
public:
    explicit EsdtViewWindow(const GFTS_GTD_DT& g, QWidget* parent = nullptr);

private:
    GFTS_GTD_DT g_;
};

class TbsvkSyncWindow : public kit::Window {
public:
    TbsvkSyncWindow(cExdTbsvkSync& sync, QWidget* parent = nullptr);
    // "ТБСВК": the comparison; the lists show its outcome.
    void compare();
    // The popup's item on the outgoing archive (1-based row): 1 its action, 2 print.
    void popupItem(int item, std::size_t row);
    kit::ListView* outgoingArchives() const { return archives_; }

private:
    cExdTbsvkSync& s_;
    kit::ListView* archives_ = nullptr;
    kit::ListView* incomingArchives_ = nullptr;
};

class GtdSummaryWindow : public kit::Window {
public:
    explicit GtdSummaryWindow(cExdGtdSummary& summary, QWidget* parent = nullptr);
    void query();
    // The popup's item: 1 the client columns, 2 the workbook.
    void popupItem(int item);
    kit::ListView* rows() const { return list_; }

private:
    void showDays();
    cExdGtdSummary& s_;
    kit::ListView* list_ = nullptr;
    QLabel* fromDay_ = nullptr;
    QLabel* toDay_ = nullptr;
    QLabel* count_ = nullptr;
};

// Binds the windows above for the module.
void bindGtdWindows();

} // namespace tq::modules::customs
