// "Прохождение документа": the history of one message as a list; Enter opens the row's
// message (another day's through that day), an envelope row its envelope.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_rows.h"

namespace tq {

class cUFEBC;

class HistoryWindow : public kit::Window {
    Q_OBJECT
public:
    HistoryWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log, QWidget* parent = nullptr);
    kit::ListView* rows() const { return list_; }

private:
    cUFEBC& u_;
    Queue<tqEDLog>& log_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
