/*
 * Settles the date and session, builds the loader's arguments and starts it detached. The static
 * entry opens the window over an AbsLoad, whose start() works from the current DATE and SESSION.
 */
#include "ufebs/incoming/abs_load.h"

#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/tool_windows.h"

#include <cstdio>

namespace tq {

AbsLoad::AbsLoad(cUFEBC& u, int32_t date, int32_t session) : DATE(date), SESSION(session), u_(u) {
    rebuild();
}

int AbsLoad::mRunLoadInABS(cUFEBC& u, int32_t date, int32_t session) {
    u.mInit();
    if (date == 0)
        date = u.LDATE ? u.LDATE : today();
    if (session == 0)
        session = 3;
    AbsLoad l(u, date, session);
    if (l.program().empty())
        return 0;
    // With no windows bound nothing is shown, and the result is still 0.
    if (ToolWindows* w = ToolWindows::bound())
        w->runLoadInABS(l);
    return 0;
}

std::string AbsLoad::program() const {
    return std::string(
        trim(u_.FSVK_TEST ? u_.SZRUNLOADINABSXML_TEST.view() : u_.SZRUNLOADINABSXML.view()));
}

std::vector<std::string> AbsLoad::argv() const {
    const Ymd d = ymdFromDate(DATE);
    return {program(), lastTwoDigits(SESSION), lastTwoDigits(d.day), lastTwoDigits(d.month),
            lastTwoDigits(d.year)};
}

void AbsLoad::rebuild() {
    SZCOMMAND.clear();
    // The line is only for showing: arguments are joined by spaces without quotes, while start()
    // passes the vector itself.
    for (const std::string& a : argv())
        SZCOMMAND += (SZCOMMAND.empty() ? "" : " ") + a;
}

bool AbsLoad::start() {
    rebuild();
    const std::vector<std::string> a = argv();
    // The empty name is tested first, so no start is tried without a program.
    if (a[0].empty() || !proc::startDetached(a)) {
        message("Загрузка в АБС", "Программа не запущена:|" + a[0], Icon::Warning);
        return false;
    }
    return true;
}

} // namespace tq
