// Single outgoing messages:
//   ufebs-send --ini F --date yyyy-mm-dd [--test] FILE
//       loads the day, then sends the message file without windows: "result", one "written"
//       line per transport file, "origin" (where the file went) and "key" (the key registered
//       in the day list); exits 2 when nothing was sent, with the reason on standard error
#include "shell/program.h"
#include "tool.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/send_ed.h"

#include <algorithm>
#include <cstdio>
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
    if (!tqtool::haveSettingsFile("ufebs-send", ini))
        return 1;
    if (!tq::fs::exists(file) || tq::fs::isDir(file)) {
        std::fprintf(stderr, "ufebs-send: cannot read %s\n", tqtool::shown(file).c_str());
        return 1;
    }
    tq::assembleUfebs(); // route "2" builds its envelopes with the transport-server client
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    tq::DayBase(u).mLoadDay(d);
    tq::SendED s(u);
    const std::size_t traced = u.PQTRACE->records();
    const int r = s.mSendEDFile(file, 0);
    std::string out = "result\t" + std::to_string(r) + "\n";
    for (const std::string& w : s.written)
        out += "written\t" + w + "\n";
    out += "origin\t" + s.SZORIGIN + "\n";
    if (s.KEY.EDNO)
        out += "key\t" + s.KEY.EDAUTHOR.str() + "\t" + tq::edDateText(s.KEY.EDDATE) + "\t" +
               std::to_string(s.KEY.EDNO) + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    if (r != 0)
        return 0;
    // Nothing went out: why, from the lines the send logged, else from what the file holds.
    std::string why;
    for (std::size_t i = traced + 1; i <= u.PQTRACE->records(); ++i)
        why += "ufebs-send: " + (*u.PQTRACE)[i].SZDESC.str() + "\n";
    if (why.empty()) {
        int32_t no = 0, date = 0;
        std::string text, type;
        s.mGetFileEDInfo(file, no, text, type, date);
        const auto& sendable = tq::SendED::sendableTypes();
        if (type.empty()) {
            why = "the file holds no message";
        } else if (type != "SigEnvelope" &&
                   std::find(sendable.begin(), sendable.end(), type) == sendable.end()) {
            why = type + " is not sent on its own: only";
            for (const std::string& t : sendable)
                why += " " + t;
            why += " are (payments go out in packets)";
        } else if (date != d) {
            why = type + " N " + std::to_string(no) + " is dated " + tq::edDateText(date) +
                  ", the day loaded is " + tq::edDateText(d);
        } else {
            why = type + " N " + std::to_string(no) + " was not handed to the transport";
        }
        why = "ufebs-send: nothing sent: " + why + "\n";
    }
    std::fputs(tq::cp1251ToUtf8(why).c_str(), stderr);
    return 2;
}

tqtool::Register ufebsSendCmd1{"ufebs-send", "ufebs-send --ini F --date yyyy-mm-dd [--test] FILE",
                               ufebsSend};

} // namespace
