#include "ufebs/info/info.h"

#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/ed7xx.h"
#include "ufebs/info/info_cash.h"

namespace tq {

namespace {

// New messages of the creations go to the transport as the operator's other messages do.
int handOverNewMessage(cUFEBC& u, std::string& text, int32_t& edNo, int32_t edDate,
                       std::string_view author, std::string_view type) {
    return TransportOut(u).mNewMessageFile(text, edNo, edDate, author, type);
}

} // namespace

void registerUfebsInfo() {
    // The family's types as the operator sees them and the packets that carry them.
    const EdCarriage esid{"PacketESID"}, eid{"PacketEID"}, cash{"PacketCash"};
    edRegistry().describe({
        {"ED202", "Запрос по ЭПС (пакету ЭПС)", 1, {esid}},
        {"ED203", "Запрос по группе ЭПС", 1, {esid}},
        {"ED210", "Запрос извещения об операциях по счету (выписки)", 1, {esid}},
        {"ED214", "Извещение об акцепте", 1, {esid, eid}},
        {"ED218", "Запрос выходной формы", 1, {esid}},
        {"ED240", "Запрос информации о переданных/полученных ЭС", 1, {esid}},
        {"ED242", "Запрос на повторное получение сообщения", 1, {esid}},
        {"ED274",
         "Уведомление о возврате (аннулировании) выставляемого на оплату инкассового поручения, "
         "выставляемого на оплату платежного требования или частичном акцепте",
         1,
         {eid}},
        {"ED275", "Уведомление об отзыве выставленного на оплату расчетного документа", 0, {eid}},
        {"ED276",
         "Уведомление о результатах отзыва выставленного на оплату платежного требования / "
         "инкассового поручения",
         1,
         {eid}},
        {"ED277", "Уведомление о поступлении расчетных документов", 0, {eid}},
        {"ED280", "Уведомление об операциях с наличными деньгами", 0, {cash}},
        {"ED408", "Уведомление о результатах обработки заявления"},
        {"ED421", "Заявка на участие в кредитном аукционе Банка России / Заявление на получение "
                  "кредита Банка России по фиксированной процентной ставке"},
        {"ED422", "Заявление на получение внутридневного кредита и кредита овернайт"},
        {"ED429",
         "Заявление на перевод ценных бумаг из раздела «Блокировано Банком России» в Основной "
         "раздел или другой раздел «Блокировано Банком России» счета депо кредитной организации"},
        {"ED431", "Заявление на размещение депозита в Банке России"},
        {"ED432", "Заявление на досрочный возврат депозита"},
        {"ED462", "Заявка на получение наличных денег", 0, {cash}},
        {"ED463", "Уведомление о результатах обработки заявки на наличные деньги", 0, {cash}},
        {"ED464", "Заявка на сдачу наличных денег", 0, {cash}},
        {"ED465", "Информация о состоянии заявки на наличные деньги", 0, {cash}},
        {"ED499", "Информационное сообщение в свободном формате"},
        {"ED799", "Информационное сообщение о работе платежной системы"},
        {"ED801", "Запрос справочника БИК"},
        {"ED802", "Справочник БИК (изменения)"},
        {"ED804", "Запрос справочника участников"},
        {"ED805", "Справочник участников"},
        {"ED806", "Запрос информации об участнике"},
        {"ED807", "Справочник БИК", 0, {esid}},
        {"ED808", "Информация о режиме работы участников"},
    });
    if (!edHandOver())
        setEdHandOver(&handOverNewMessage);
    registerUfebsInfoED2xx();
    registerUfebsInfoED7xx();
    registerUfebsInfoED4xx();
    registerUfebsInfoCashAnd8xx();
}

} // namespace tq
