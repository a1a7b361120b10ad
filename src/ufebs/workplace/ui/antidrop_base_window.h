// AntiDropBaseWindow: "Список " - the AntiDrop base as loaded, on the tab "АнтиДроп", and its
// two indexes on the tab "индексы"; "Обновить" brings the base up to date and shows it again.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/workplace_lists.h"

namespace tq {

class cUFEBC;

// An index entry as the window lists it.
struct tqAntiDropAccRow {
    cstring<12> SZBIC;
    cstring<31> SZACC;
    int32_t ID = 0;
};
TQ_RECORD(tqAntiDropAccRow, TQ_FIELD(SZBIC), TQ_FIELD(SZACC), TQ_FIELD(ID))
struct tqAntiDropInnRow {
    cstring<15> SZINN;
    int32_t ID = 0;
};
TQ_RECORD(tqAntiDropInnRow, TQ_FIELD(SZINN), TQ_FIELD(ID))

class AntiDropBaseWindow : public kit::Window {
    Q_OBJECT
public:
    explicit AntiDropBaseWindow(cUFEBC& u, QWidget* parent = nullptr);
    kit::ListView* base() const { return base_; }
    kit::ListView* byAccount() const { return byAcc_; }
    kit::ListView* byInn() const { return byInn_; }

private:
    void fill();
    cUFEBC& u_;
    Queue<tqAntiDrop> rows_;
    Queue<tqAntiDropAccRow> acc_;
    Queue<tqAntiDropInnRow> inn_;
    kit::ListView* base_ = nullptr;
    kit::ListView* byAcc_ = nullptr;
    kit::ListView* byInn_ = nullptr;
};

} // namespace tq
