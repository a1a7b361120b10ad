// The payment register road without windows (output in UTF-8):
//   rnp-send --ini F --date yyyy-mm-dd FILE [--already-sent] [--ticks N] [--answer yes|no]
//            [--v2]
//       the sending of one register as its window runs it, on a clock that stands at 10:00
//       of the date and moves on by each timer interval; the packet is confirmed, every
//       question gets the answer (yes unless told), every box goes to standard error. Prints
//       the window's log, then "status N". Exit 0 when the register was handed over or
//       answered; 2 refused or stopped; 3 refused by the processing centre (status 5).
//       --v2: the sending register of the protected circuit (any packet kind, the carried
//       authentication code, status 2 for the accepting ED205 first).
#include "shell/program.h"
#include "tool.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "platform/headless_ui.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/rnp_sent_list.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/payments/ed1xx.h"

#include <cstdlib>
#include <string>

namespace {

class AnsweringUi : public tq::HeadlessUi {
public:
    explicit AnsweringUi(bool yes) : yes_(yes) {}
    unsigned message(std::string_view caption, std::string_view text, tq::Icon icon,
                     unsigned buttons, unsigned def) override {
        tq::HeadlessUi::message(caption, text, icon, buttons, def);
        if (buttons & tq::BtnYes)
            return yes_ ? tq::BtnYes : tq::BtnNo;
        return def;
    }

private:
    bool yes_;
};

class HeadlessRnpWindows : public tq::RnpWindows {
public:
    int viewPacketEPD(tq::cUFEBC&, tq::gPacket&, std::vector<tq::tqED1__>&) override { return 1; }
    int confirmSentList(tq::RnpSentList& list) override {
        list.warnAtOpen();
        return list.next() ? 1 : 0;
    }
    void sendRNP(tq::cUFEBC&, int32_t) override {}
    int sendRNPFile(tq::cUFEBC&, std::string_view, int) override { return 0; }
    void viewRNPList(tq::cUFEBC&) override {}
    void viewRNP(tq::cUFEBC&, int32_t, int32_t, std::string_view) override {}
};

int rnpSend(const tqtool::Args& a) {
    std::string ini, date, file, answer = "yes";
    bool sent = false, v2 = false;
    int ticks = 20;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--ticks" && i + 1 < a.size())
            ticks = std::atoi(a[++i].c_str());
        else if (a[i] == "--answer" && i + 1 < a.size())
            answer = a[++i];
        else if (a[i] == "--already-sent")
            sent = true;
        else if (a[i] == "--v2")
            v2 = true;
        else if (file.empty())
            file = a[i];
        else
            return tqtool::usageError("rnp-send");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d || file.empty() || ticks < 0 || (answer != "yes" && answer != "no"))
        return tqtool::usageError("rnp-send");
    if (!tqtool::haveSettingsFile("rnp-send", ini))
        return 1;
    tq::assembleUfebs();
    tq::FixedClock clock(tq::epochFromLocal(d, tq::clockFromHms(10, 0, 0)));
    tq::setClock(&clock);
    AnsweringUi ui(answer == "yes");
    tq::UiPort* previousUi = tq::setUi(&ui);
    HeadlessRnpWindows windows;
    tq::RnpWindows* previous = tq::RnpWindows::bind(&windows);

    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    tq::RnpExchange x(u, file, sent, v2);
    const bool runs = x.open();
    for (int i = 0; runs && i < ticks && x.timer() > 0; ++i) {
        std::time_t s = 0;
        int h = 0;
        clock.now(s, h);
        clock.set(s + x.timer() / 100);
        x.tick();
    }
    std::string out;
    for (const tq::tqRnpLog& l : x.QLOG)
        out += l.STR.str() + "\n";
    out += "status " + std::to_string(x.STATUS) + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));

    tq::RnpWindows::bind(previous);
    tq::setUi(previousUi);
    tq::setClock(nullptr);
    if (!runs || x.result() != 0) {
        std::fprintf(stderr, "rnp-send: the register was %s (see the log)\n",
                     runs ? "refused" : "not opened");
        return 2;
    }
    if (x.STATUS == 5) {
        std::fprintf(stderr, "rnp-send: the processing centre refused the register\n");
        return 3;
    }
    // A window whose timer stopped before the answers came was interrupted.
    if (x.timer() == 0 && x.STATUS < 4) {
        std::fprintf(stderr, "rnp-send: the sending stopped before the answers came\n");
        return 2;
    }
    return 0;
}

tqtool::Register rnpCmd{"rnp-send",
                        "rnp-send --ini F --date yyyy-mm-dd FILE [--already-sent] [--ticks N] "
                        "[--answer yes|no] [--v2]",
                        rnpSend};

} // namespace
