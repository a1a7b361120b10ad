// Single outgoing messages:
//   ufebs-send --ini F --date yyyy-mm-dd [--test] FILE
//       loads the day, then sends the message file without windows: "result", one "written"
//       line per transport file, "origin" (where the file went) and "key" (the key registered
//       in the day list); exits 2 when nothing was sent
#include "shell/program.h"
#include "tool.h"

#include "platform/codepage.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/send_ed.h"

#include <string>

namespace {

int ufebsSend(const tqtool::Args& a) {
    std::string ini, date, file;
    bool test = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--test")
            test = true;
        else if (file.empty() && a[i].rfind("--", 0) != 0)
            file = a[i];
        else
            return tqtool::usageError("ufebs-send");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d || file.empty())
        return tqtool::usageError("ufebs-send");
    tq::assembleUfebs(); // route "2" builds its envelopes with the transport-server client
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    tq::DayBase(u).mLoadDay(d);
    tq::SendED s(u);
    const int r = s.mSendEDFile(file, 0);
    std::string out = "result\t" + std::to_string(r) + "\n";
    for (const std::string& w : s.written)
        out += "written\t" + w + "\n";
    out += "origin\t" + s.SZORIGIN + "\n";
    if (s.KEY.EDNO)
        out += "key\t" + s.KEY.EDAUTHOR.str() + "\t" + tq::edDateText(s.KEY.EDDATE) + "\t" +
               std::to_string(s.KEY.EDNO) + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    return r != 0 ? 0 : 2;
}

tqtool::Register r1{"ufebs-send", "ufebs-send --ini F --date yyyy-mm-dd [--test] FILE", ufebsSend};

} // namespace
