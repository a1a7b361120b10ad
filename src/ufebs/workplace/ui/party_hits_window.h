// The hits of a check of the day's payments against the bank's party lists: the AntiDrop
// window "AntiDrop проверка платежей пор базе" (its popup excludes a hit's key for good and
// runs the check again) and the PNU window "193-Т (PNU) проверка платежей пор базе". Enter
// on a row shows its payment.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_lists.h"

namespace tq {

class cUFEBC;

// A hit as the window shows it (the amount in roubles).
struct tqPartyHitRow {
    cstring<31> SZSTR;
    cstring<4> SZGROUP;
    cstring<31> SZINN;
    cstring<31> SZOGRN;
    cstring<255> SZNAMEPNU;
    cstring<255> SZNAMEPP;
    cstring<31> SZACC;
    cstring<31> SZBIC;
    cstring<255> SZBANK;
    cstring<255> SZFILE;
    cstring<31> SZSHEET;
    int32_t LNREC = 0;
    cstring<31> SZDOCNN;
    int32_t LDOCDATE = 0;
    edsum RSUM;
    cstring<255> SZDEST;
};
TQ_RECORD(tqPartyHitRow, TQ_FIELD(SZSTR), TQ_FIELD(SZGROUP), TQ_FIELD(SZINN), TQ_FIELD(SZOGRN),
          TQ_FIELD(SZNAMEPNU), TQ_FIELD(SZNAMEPP), TQ_FIELD(SZACC), TQ_FIELD(SZBIC),
          TQ_FIELD(SZBANK), TQ_FIELD(SZFILE), TQ_FIELD(SZSHEET), TQ_FIELD(LNREC), TQ_FIELD(SZDOCNN),
          TQ_FIELD(LDOCDATE), TQ_FIELD(RSUM), TQ_FIELD(SZDEST))

class PartyHitsWindow : public kit::Window {
    Q_OBJECT
public:
    enum class Base { AntiDrop, PNU };
    // `hits` is the check's list; the AntiDrop window refills it when a key is excluded.
    PartyHitsWindow(cUFEBC& u, Base base, Queue<tqPartyHit>& hits, QWidget* parent = nullptr);
    kit::ListView* rows() const { return list_; }
    // The popup's "Добавить в список исключения": the selected hit's key excluded and, when it
    // was new, the check run again. 1 excluded, 0 not.
    int excludeSelected();

private:
    void fill();
    cUFEBC& u_;
    Base base_;
    Queue<tqPartyHit>& hits_;
    Queue<tqPartyHitRow> rows_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
