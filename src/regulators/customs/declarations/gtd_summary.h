// cExdGtdSummary: the summary of customs declarations ("Сводный отчет по ГТД") without its
// window: the period, the list with its marks, the workbook and the view of one declaration.
// Filling the list for the period and the client columns are not built: both answer with a
// placeholder message, and the rest works on whatever the list holds.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

class cEXD;

struct tqGtdSummaryRow {
    int32_t ID = 0;
    cstring<10> SZDATEREP;
    cstring<32> SZOKUD;
    int32_t LSTYLE = 0;
    cstring<16> SZMADE, SZRECEIVED, SZPROCESSED;
    cstring<65> SZARJ;
    int32_t ID_KVT = 0;
    cstring<32> SZKVT;
    int32_t LSTYLE2 = 0;
    cstring<16> SZKVTMADE, SZKVTSENT, SZKVTRECEIVED;
    cstring<65> SZKVTARJ;
    int32_t ID_KVTSENT = 0;
    cstring<31> SZTD, SZPS;
    cstring<255> SZCLIENT;
};
TQ_RECORD(tqGtdSummaryRow, TQ_FIELD(ID).name("ID"), TQ_FIELD(SZDATEREP).name("Дата отчета"),
          TQ_FIELD(SZOKUD).name("Код Сообщения"), TQ_FIELD(LSTYLE),
          TQ_FIELD(SZMADE).name("Создано"), TQ_FIELD(SZRECEIVED).name("Принято"),
          TQ_FIELD(SZPROCESSED).name("Обработано"), TQ_FIELD(SZARJ).name("Архивный файл"),
          TQ_FIELD(ID_KVT).name("ID"), TQ_FIELD(SZKVT).name("Отбойка"), TQ_FIELD(LSTYLE2),
          TQ_FIELD(SZKVTMADE).name("Создано"), TQ_FIELD(SZKVTSENT).name("Отправлено"),
          TQ_FIELD(SZKVTRECEIVED).name("Принято"), TQ_FIELD(SZKVTARJ).name("Архивный файл"),
          TQ_FIELD(ID_KVTSENT).name("ID"), TQ_FIELD(SZTD).name("ТД"), TQ_FIELD(SZPS).name("ПС"),
          TQ_FIELD(SZCLIENT).name("Клиент"))

// The summary's period.
struct tqGtdPeriod {
    int32_t FROMDATE = 0, TODATE = 0;
};
TQ_RECORD(tqGtdPeriod, TQ_FIELD(FROMDATE).asKind(Kind::Date), TQ_FIELD(TODATE).asKind(Kind::Date))

class cExdGtdSummary {
public:
    explicit cExdGtdSummary(cEXD& exd);

    // The period's weekday names.
    std::string fromDay() const;
    std::string toDay() const;
    // "Запрос": the placeholder message, then the row count and the marks over the list: a
    // message code (its characters 5 to 14 as a number) that is not the previous row's plus
    // one, a receipt code beginning with "E".
    void query();
    void mark();
    // "Заполнить поля ПС, ТД, Клиент": the placeholder message.
    void fillClients();
    // "Excel": the list to Reports\ZN_Rep_GTD.xls, sheet "ГТД"; the writer's result (0
    // written). `mode` is the writer's: 0 with its dialog, 2 written quietly.
    int excel(int32_t mode = 0);
    // Double click or Enter on a row (1-based): its declaration read and shown.
    void view(std::size_t row);

    cEXD& exd() const { return exd_; }

    tqGtdPeriod period;
    int32_t rows = 0;
    Queue<tqGtdSummaryRow> list;

private:
    cEXD& exd_;
};

// The summary window of the customs declarations; returns when it closes. 0.
int mFTS_GTD_Report(cEXD& exd);

} // namespace tq
