#include "ufebs/info/info.h"

#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/zk_items.h"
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
    using namespace zk;
    // The family's types as the operator sees them, the packets that carry them and the
    // normalised texts of their protection codes.
    const EdCarriage esid{"PacketESID"}, eid{"PacketEID"}, cash{"PacketCash"};
    edRegistry().describe({
        // EDInquiryCode stands between EDDate and EDNo in its protection code.
        {"ED202",
         "Запрос по ЭПС (пакету ЭПС)",
         1,
         {esid},
         spec("ED202", {A("EDAuthor", AL), D("EDDate", AL), A("EDInquiryCode", AL), N("EDNo", AL),
                        A("EDReceiver"), ref("EDRefID", "GEDREFID")})},
        {"ED203",
         "Запрос по группе ЭПС",
         1,
         {esid},
         spec("ED203", key({A("Acc")}, {A("GroupInquiryCode", AL), A("StatusCode", AL)}))},
        {"ED210",
         "Запрос извещения об операциях по счету (выписки)",
         1,
         {esid},
         spec("ED210", {D("AbstractDate", AL), A("AbstractRequest", AL), A("Acc"), T("BeginTime"),
                        A("BIC"), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL),
                        A("EDReceiver"), T("EndTime"), A("PoolInfoFlag"), A("SessionID")})},
        {"ED214",
         "Извещение об акцепте",
         1,
         {esid, eid},
         spec("ED214", {A("AcptCode", AL), S("AcptSum"), A("EDAuthor", AL), D("EDDate", AL),
                        N("EDNo", AL), A("EDReceiver", AL), S("SumPT", AL), E("Violation", U8),
                        ref("InitialED", "GINITIALED")})},
        {"ED218",
         "Запрос выходной формы",
         1,
         {esid},
         spec("ED218", key({}, {A("MakingStatusCode", AL), D("ReportDate", AL), A("ReportID")}))},
        {"ED240",
         "Запрос информации о переданных/полученных ЭС",
         1,
         {esid},
         spec("ED240",
              key({A("ARMNo")},
                  {A("EDTypeNo", U8), A("ExchangeTypeCode", AL), D("InquiryDate"), session()}, 0,
                  false))},
        {"ED242",
         "Запрос на повторное получение сообщения",
         1,
         {esid},
         spec("ED242", key({A("ARMNo")},
                           {A("EDTypeNo", U8), A("RepeatReceptInqCode"), session(),
                            ref("EDRefID", "GEDREFID")},
                           0, false))},
        {"ED274",
         "Уведомление о возврате (аннулировании) выставляемого на оплату инкассового поручения, "
         "выставляемого на оплату платежного требования или частичном акцепте",
         1,
         {eid},
         spec("ED274",
              {D("AcptDate"), S("AcptSum"), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL),
               A("EDReceiver"), A("InfoCode", AL), S("SumPT"), E("Annotation", U8 | AL),
               ref("InitialED", "GINITIALED"), ref("EDRefID", "GEDREFID")})},
        {"ED275",
         "Запрос на отзыв выставленного на оплату платежного требования / инкассового поручения",
         0,
         {eid},
         spec("ED275", key({}, {A("PayeeBIC", AL), A("PayeeCorrespAcc"), A("PayeePersonalAcc"),
                                A("PayerBIC", AL), A("PayerCorrespAcc"), A("PayerPersonalAcc"),
                                S("Sum", AL), A("TransKind", AL), ref("EDRefID", "GEDREFID")}))},
        {"ED276",
         "Уведомление о результатах отзыва выставленного на оплату платежного требования / "
         "инкассового поручения",
         1,
         {eid},
         spec("ED276", key({}, {A("InfoCode", AL), ref("InitialED", "GINITIALED"),
                                ref("EDRefID", "GEDREFID")}))},
        {"ED277",
         "Извещение о привлечении Банком России денежных средств в депозит овернайт",
         0,
         {eid}},
        {"ED280", "Извещение о получении ЭС", 0, {cash}},
        {"ED408", "Уведомление о результатах обработки заявления"},
        {"ED421", "Заявка на участие в кредитном аукционе Банка России / Заявление на получение "
                  "кредита Банка России по фиксированной процентной ставке"},
        {"ED422", "Условия предоставления кредита Банка России"},
        {"ED429",
         "Заявление на перевод ценных бумаг из раздела «Блокировано Банком России» в Основной "
         "раздел или другой раздел «Блокировано Банком России» счета депо кредитной организации"},
        {"ED431", "Заявление на размещение депозита в Банке России"},
        {"ED432", "Встречная заявка по заявлению на размещение депозита"},
        {"ED462",
         "Заявка на получение или сдачу денежной наличности",
         0,
         {cash},
         spec("ED462",
              key({}, {B("Request", "GREQUEST",
                         {A("Acc", AL), A("BicPBR", AL), D("DocDate", AL), A("DocNo", AL),
                          A("NameClient", U8 | AL), A("NamePBR", U8 | AL), D("OperationDate", AL),
                          A("OperationType", AL), A("OrgBIC"), S("Sum", AL)}),
                       L("Cash", "PQCASH",
                         {A("CashType", AL), S("Nominal", AL), S("Sum", AL), A("ValsPackType")}),
                       L("CashInfo", "PQCASHINFO", {A("CashCode", AL), S("CashSum", AL)}),
                       B("CustomerData", "GCUSTOMERDATA", {A("CustomerName", U8 | AL)},
                         {"CUSTOMERNAME"}),
                       E("Annotation", U8),
                       L("CreatorInfo", "PQCREATORINFO",
                         {A("FIO", U8 | AL), A("Position", U8 | AL)})}))},
        {"ED463", "Уведомление о результатах обработки заявки на наличные деньги", 0, {cash}},
        {"ED464",
         "Запрос об отзыве/аннулировании ЭСИС (пакета ЭСИС)",
         0,
         {cash},
         spec("ED464", {A("BICPBR", AL), A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL),
                        A("EDReceiver"), A("OrgBIC"), ref("EDRefID", "GEDREFID")})},
        {"ED465", "Информация о состоянии заявки на наличные деньги", 0, {cash}},
        {"ED499", "Зонд", 0, {}, spec("ED499", key({}, {}, AL))},
        {"ED799",
         "Запрос-зонд СБС",
         0,
         {},
         spec("ED799", key({A("CreationDateTime")}, {}, 0, false))},
        {"ED801",
         "Запрос информации о ликвидности",
         0,
         {},
         spec("ED801", key({A("Account", AL), A("BIC", AL)},
                           {A("InfoTypeCode", AL), A("PoolInfoFlag", AL)}))},
        {"ED802", "Информация о ликвидности"},
        {"ED804",
         "Запрос перечня платежных распоряжений, помещенных в очереди",
         0,
         {},
         spec("ED804", key({A("Acc", AL), A("BIC", AL)}, {A("IncludeWaitForSettlementFlag", AL),
                                                          A("PoolInfoFlag", AL), A("QueueType")}))},
        {"ED805", "Перечень платежных распоряжений, помещенных в очереди"},
        {"ED806",
         "Запрос информации об участнике",
         0,
         {},
         spec("ED806", key({}, {A("RequestCode", AL),
                                B("ParticipantID", "GPARTICIPANTID",
                                  {choice({E("BIC", AL), E("UID", AL)})}, {"BIC", "UID"})}))},
        {"ED807", "Справочник БИК", 0, {esid}},
        {"ED808", "Профиль участника"},
    });
    if (!edHandOver())
        setEdHandOver(&handOverNewMessage);
    registerUfebsInfoED2xx();
    registerUfebsInfoED7xx();
    registerUfebsInfoED4xx();
    registerUfebsInfoCashAnd8xx();
}

} // namespace tq
