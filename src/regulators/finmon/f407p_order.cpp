// The printed order for sending a 407-P message: the message's request, client and attachments
// with the officer who answers for it, under the time it was printed.
#include "regulators/finmon/f407p.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/report_order_sheet.h"
#include "platform/text_trim.h"

#include <algorithm>

namespace tq {

namespace {

// A value longer than its column is left whole: padded("abc", 9) adds six spaces, while twelve
// characters stay twelve and push the columns after them to the right. The width counts bytes, so
// it fits text of one byte per character.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

} // namespace

std::string cEXD_407P::mF407P_Direction(std::string_view folder) {
    const std::string code =
        folder.size() >= 28 ? std::string(folder.substr(27, 3)) : std::string();
    if (code == "000")
        return "Первичное направление";
    if (code == "101")
        return "После непринятия ЭС (NI)";
    if (code == "201")
        return "После непринятия вложений";
    return "?? " + code;
}

// The date and time come from the caller, so the sheet depends on the group and these two values
// and not on the clock.
report::Report cEXD_407P::mF407P_OrderReport(const G407P_DI& g, int32_t date, int32_t time) {
    report::Report r;
    r.title = "Распоряжение об отправки ФСФМ по 407П";
    report::OrderSheet sheet(r);
    const int line = report::OrderSheet::kLine;
    sheet.heading(trimmedRight(g.NAIMKO.view()), line * 12);
    sheet.heading("Распоряжение об отправе эл. сообщения по 407П " + trimmedRight(g.DATASOOB.view()),
                  line * 10);
    // The count printed is that of the attachments the group holds.
    const int32_t count = std::clamp<int32_t>(g.LINCCOUNT, 0, int32_t(g.GINC.size()));
    std::string type = trimmedRight(g.SZTYPKLIENT.view());
    // The two client marks are joined by a comma when both are filled: "A" and "B" give "A, B",
    // while "B" alone stays "B". If both are blank, the client line below prints the name without
    // brackets.
    if (!trimmedRight(g.SZPRIZNREZ.view()).empty())
        type += (type.empty() ? "" : ", ") + trimmedRight(g.SZPRIZNREZ.view());
    sheet.lines("Распечатано:                  " + dateText(date, "@d06.") + " " +
                dateText(time, "@t04"));
    sheet.lines("Записей:                      " + std::to_string(count));
    sheet.skip(line / 2);
    sheet.lines("№ запроса:                    " + trimmedRight(g.NOMZAPR.view()));
    sheet.lines("Дата получения запроса:       " + trimmedRight(g.DATPOLUCHZAPR.view()));
    sheet.lines("Вид запрашиваемой информации: " + trimmedRight(g.VIDINF.view()));
    sheet.lines("Клиент:                       " + trimmedRight(g.NAIM.view()) +
                (type.empty() ? std::string() : " (" + type + ")"));
    sheet.lines("ИНН:                          " + trimmedRight(g.INN.view()));
    sheet.lines("Дата запроса:                 " + trimmedRight(g.DATZAPR.view()));
    sheet.lines("Электронное сообщение:        " + trimmedRight(g.SZDI.view()));
    sheet.lines("Архивный файл:                " + trimmedRight(g.SZDIFM.view()) + "  " +
                mF407P_Direction(g.SZDIFM.view()));
    sheet.lines("Наличие запраш. информации:   " + trimmedRight(g.NALZAPRINF.view()) + " " +
                trimmedRight(g.SZNALZAPRINF.view()));
    if (!trimmedRight(g.KOMMENT.view()).empty())
        sheet.lines(trimmedRight(g.KOMMENT.view()));
    sheet.skip(line / 2);
    sheet.lines(padded("Код инф", 9) + padded("Вложение", 60) + padded("Размер", 12) +
                padded("Дата", 12) + "Время");
    // An attachment takes two lines: its values under the column headings, then its file name. The
    // nine spaces before the name equal the width of the first column, so the name starts under
    // the attachment's description; change both widths together.
    for (int32_t i = 0; i < count; ++i) {
        const tq407pInc& a = g.GINC[std::size_t(i)];
        sheet.lines(padded(trimmedRight(a.KODVIDINF.view()), 9) + padded(trimmedRight(a.SZKODVIDINF.view()), 60) +
                    padded(trimmedRight(a.RAZMFILEVLOJ.view()), 12) + padded(trimmedRight(a.DATFILEVLOJ.view()), 12) +
                    trimmedRight(a.VREMFILEVLOJ.view()));
        sheet.lines(std::string(9, ' ') + trimmedRight(a.IMFILEVLOJ.view()));
    }
    sheet.skip(line);
    sheet.lines("Должность уполномоченного лица: " + trimmedRight(g.OTVSOTRUDN.view()));
    sheet.lines("ФИО уполномоченного лица:       " + trimmedRight(g.SZFIOOTVSOTRUDN.view()));
    sheet.lines("Телефон (телефоны):             " + trimmedRight(g.TELOTVSOTRUDN.view()));
    return r;
}

int cEXD_407P::mF407P_PrintOrder(const G407P_DI& g) {
    if (!PCEXD)
        return -1;
    std::string printer;
    int32_t copies = 1, preview = 1;
    // A zero from the setup window ends the call before a sheet is built. The caller gets 0 here
    // and after a shown report alike; -1 is kept for a missing exchange object.
    if (PCEXD->mPrintSetupWindow("Распоряжение об отправки ФСФМ 407П", printer, copies, preview) ==
        0)
        return 0;
    // The time the order is printed, as the clock gives it.
    const report::Report r = mF407P_OrderReport(g, today(), clockNow());
    // With no window bound the sheet is built and dropped, and the result is still 0.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

} // namespace tq
