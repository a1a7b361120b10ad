#include "regulators/customs/declarations/gtd_summary.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_windows.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

cExdGtdSummary::cExdGtdSummary(cEXD& exd) : exd_(exd) {
    const int32_t t = today();
    period.FROMDATE = dateFromYmd(ymdFromDate(t).year, 1, 1);
    period.TODATE = t;
}

std::string cExdGtdSummary::fromDay() const {
    return exd_.PCIO ? exd_.PCIO->mDate2Words(period.FROMDATE, 0) : std::string();
}

std::string cExdGtdSummary::toDay() const {
    return exd_.PCIO ? exd_.PCIO->mDate2Words(period.TODATE, 0) : std::string();
}

void cExdGtdSummary::query() {
    message("Запрос", "Заглушка 4");
    mark();
}

void cExdGtdSummary::mark() {
    rows = int32_t(list.records());
    long previous = 0;
    for (std::size_t i = 1; i <= list.records(); ++i) {
        tqGtdSummaryRow& r = list[i];
        const std::string code = r.SZOKUD.str();
        const long number = code.size() > 4 ? std::atol(code.substr(4, 10).c_str()) : 0;
        r.LSTYLE = i > 1 && number != previous + 1 ? 1 : 0;
        previous = number;
        r.LSTYLE2 = r.SZKVT.view().starts_with("E") ? 1 : 0;
    }
}

void cExdGtdSummary::fillClients() {
    message("Заполнить поля ПС, ТД, Клиент", "Заглушка 5");
}

int cExdGtdSummary::excel(int32_t mode) {
    (void)fs::createFolders("Reports");
    char name[256];
    std::snprintf(name, sizeof name, "%s", "Reports\\ZN_Rep_GTD.xls");
    XlsQueue<tqGtdSummaryRow> view(list);
    cXLS xls;
    return xlRun::iWriteFromQueue(
        &xls, name, sizeof name, view, mode, nullptr,
        "3000,2700,9000,4500,4500,4500,9000,3000,9000,4500,4500,4500,9000", 0, "ГТД");
}

void cExdGtdSummary::view(std::size_t row) {
    const tqGtdSummaryRow* r = list.get(row);
    if (!r)
        return;
    std::string text, fn;
    exd_.journal().mGetKVTFileFromDB_Short(r->ID, 8, text, fn);
    GFTS_GTD_DT g;
    // The message whole: a part of it is no message to the strict reader.
    mFTS_ReadESDT_BNK(exd_, text, g);
    mFTS_ViewESDT(g);
}

int mFTS_GTD_Report(cEXD& exd) {
    if (exd.mInit() != 0 && !exd.PCIO)
        return 0;
    cExdGtdSummary s(exd);
    if (GtdWindows* w = GtdWindows::bound())
        w->summaryWindow(s, nullptr);
    return 0;
}

} // namespace tq
