// cXmlExchange: the operator's desk for Bank of Russia reports in XML ("Очеты ЦБ в XML"): the
// reports waiting to be sent, the containers handed to the transport for the territorial
// office, those received from it and the archive; sending a report in a container, moving a
// received file to the archive, starting the transport's command file. The window binds to it;
// tests drive it without a display.
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_lists.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class cEXD_MPSO;

// A row of the report tree: the root "МПСО" (level 1) and one entry per report (level 2).
struct tqXmlReportRow {
    cstring<128> SZFN;
    int32_t LLEVEL = 0;
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t SIZE = 0;
    cstring<255> SZFULLFN;
};
TQ_RECORD(tqXmlReportRow, TQ_FIELD(SZFN), TQ_FIELD(LLEVEL), TQ_FIELD(DATE).asKind(Kind::Date),
          TQ_FIELD(TIME).asKind(Kind::Time), TQ_FIELD(SIZE), TQ_FIELD(SZFULLFN))

class cXmlExchange {
public:
    cXmlExchange(cEXD& exd, cEXD_MPSO& mpso);

    // The settings with their defaults; the missing folders made. False when the exchange
    // object cannot be initialised (nothing opens then).
    bool mOpen();
    // Writes the six settings.
    void mSave();
    // Fills the report tree (mask expanded for the report date) and the three folder lists.
    void mFill();
    // "Отправить Отчет" on a row of the report tree (1-based): asks, builds the container into
    // the folder for the office and moves the report to the archive. 0 sent, -1 not.
    int mSendReport(std::size_t row);
    // "Перенести в Архив" on a row of the received list. 0 moved, -1 not.
    int mMoveToArchive(std::size_t row);
    // "Запуск SVK": starts the transport's command file; one not set, not there or not started
    // is said so. 0 started, -1 not started.
    int mRunSvk();
    // "Просмотр" of a received file: the viewer of its kind.
    int mView(std::size_t row);
    // The tab captions with their counts: "В ТУ (n)" and so on.
    std::string caption(int list) const;
    // The description shown beside a key number: alias (type) of the key found in the key
    // lists, empty when neither list holds it.
    std::string keyDescription(std::string_view keyId) const;
    // The exchange object whose Bank of Russia key settings the window shows and edits.
    cEXD& exd() { return exd_; }

    int32_t REPORTDATE = 0;
    cstring<14> SZWEEKDAY;
    cstring<120> SZMASK;
    cstring<255> SZPATHTOTU, SZPATHFROMTU, SZPATHARH, SZPATHREPORT, SZRUNSVK;
    int32_t FADDTPSOD = 1;
    Queue<tqXmlReportRow> QREPORTS;
    Queue<tqFiles> QTO, QFROM, QARH;
    // The key files of the Bank of Russia key folder.
    Queue<tqExdKey> QSIGNKEYS, QCRYPTKEYS;

private:
    void list(Queue<tqFiles>& q, std::string_view folder);
    int move(std::string_view file);
    cEXD& exd_;
    cEXD_MPSO& mpso_;
};

} // namespace tq::modules::cbr_reports
