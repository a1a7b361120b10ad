#include "ufebs/incoming/incoming.h"

#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/ed102.h"
#include "ufebs/incoming/ed_pending.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/payment_list.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/zk_items.h"

#include <string>

namespace tq {

namespace {}

void registerUfebsIncoming() {
    using namespace zk;
    // The titles of the family's types and the normalised texts of their protection codes; the
    // counted-only day notices (ED810...) are named by the day load alone.
    edRegistry().describe({
        {"ED102", "Аккредитив - отменен с 01.04.13 УФЭБС 2.5.8"},
        {"ED201",
         "Извещение о результатах контроля ЭД (пакета ЭД)",
         0,
         {},
         spec("ED201", key({A("CtrlCode", AL), A("CtrlTime", AL)},
                           {E("Annotation", U8 | AL), E("ErrorDiagnostic", U8), E("MsgID", U8),
                            ref("EDRefID", "GEDREFID")}))},
        {"ED204",
         "Запрос об отзыве ЭПС (пакета ЭПС)",
         1,
         {},
         spec("ED204", key({A("Code", AL)}, {ref("EDRefID", "GEDREFID")}))},
        {"ED205",
         "Извещение о состоянии ЭПС (пакета ЭПС)",
         0,
         {},
         spec("ED205",
              key({S("Balance"), A("CtrlCode"), A("CtrlTime", 0, ZkForm::Text, "SZCTRLTIME")},
                  {D("ReqSettlementDate"), A("StatusStateCode"), E("Annotation", U8),
                   E("ErrorDiagnostic", U8), ref("InitialED", "GINITIALED"),
                   ref("EDRefID", "GEDREFID")}))},
        {"ED206", "Подтверждение дебета/кредита"},
        {"ED207", "Извещение о группе ЭПС"},
        {"ED211", "Выписка из лицевого счета"},
        {"ED999", "Запрос-зонд", 1, {}, spec("ED999", key({A("CreationDateTime")}, {}, 0, false))},
        {"ED810", "Информация о начале операционного дня"},
        {"ED811", "Информация об окончании операционного дня"},
        {"ED813", "Информация о регламенте работы"},
        {"ED814", "Информация об изменении регламента работы"},
    });
    registerUfebsAnswers();
    registerED102();
    // Every payment type, registered now or later, is taken into the day by one loader.
    edRegistry().setPaymentLoad(&PaymentList::loadPayment);
    // The three packet kinds that a reference can name: found in the day's packet list and
    // shown in their windows (a PacketCash has no view by reference).
    for (const char* kind : {"PacketEPD", "PacketESID", "PacketEID"}) {
        if (edRegistry().find(kind))
            continue;
        EdType t;
        t.name = kind;
        t.viewByRef = [k = std::string(kind)](cUFEBC& u, std::string_view a, int32_t d, int32_t n) {
            return PacketViews::viewByRef(u, k, a, d, n);
        };
        edRegistry().add(std::move(t));
    }
    registerPendingEdTypes();
}

} // namespace tq
