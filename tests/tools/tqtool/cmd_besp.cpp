// Urgent (BESP) sending without its window (output in UTF-8):
//   ufebs-besp --ini F --date yyyy-mm-dd [--send]
//       the BESP list of the business day as TSV, one line per row: the file name, LEVEL,
//       FLAG, STR, SZERROR; --send then hands the files without errors over (every question
//       answered yes, every box to standard error) and prints "made <path>" and
//       "archived <path>" lines. Exit 0; 2 when the list was refused (date, client setting) or
//       a send left payments behind.
#include "shell/program.h"
#include "tool.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/headless_ui.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/besp_sending.h"

#include <string>

namespace {

class YesUi : public tq::HeadlessUi {
public:
    unsigned message(std::string_view caption, std::string_view text, tq::Icon icon,
                     unsigned buttons, unsigned def) override {
        tq::HeadlessUi::message(caption, text, icon, buttons, def);
        return (buttons & tq::BtnYes) ? tq::BtnYes : def;
    }
};

int bespList(const tqtool::Args& a) {
    std::string ini, date;
    bool send = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--send")
            send = true;
        else
            return tqtool::usageError("ufebs-besp");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d)
        return tqtool::usageError("ufebs-besp");
    if (!tqtool::haveSettingsFile("ufebs-besp", ini))
        return 1;
    tq::assembleUfebs();
    YesUi ui;
    tq::UiPort* previous = tq::setUi(&ui);
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    u.LDATE = d;
    tq::BespSending b(u, d);
    const int rc = b.open();
    int exitCode = rc == 0 ? 0 : 2;
    std::string out;
    auto list = [&] {
        std::string file;
        for (const tq::tqBESP& r : b.QBESP) {
            if (r.LEVEL == 1)
                file = r.STR.str();
            out += file + "\t" + std::to_string(r.LEVEL) + "\t" + std::to_string(r.FLAG) + "\t" +
                   r.STR.str() + "\t" + r.SZERROR.str() + "\n";
        }
    };
    if (rc == 0) {
        list();
        if (send) {
            bool all = false;
            b.send(all);
            for (const std::string& m : b.MADE)
                out += "made " + m + "\n";
            for (const std::string& m : b.ARCHIVED)
                out += "archived " + m + "\n";
            if (!all)
                exitCode = 2;
        }
    } else {
        std::fprintf(stderr, "ufebs-besp: refused (%d)\n", rc);
    }
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    tq::setUi(previous);
    return exitCode;
}

tqtool::Register bespCmd{"ufebs-besp", "ufebs-besp --ini F --date yyyy-mm-dd [--send]", bespList};

} // namespace
