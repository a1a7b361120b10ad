// The operator workplace's checks and prints (output in UTF-8):
//   ufebs-check --ini F --date yyyy-mm-dd FILE
//        every payment of FILE (a packet or a single message) through the register check
//        with the workplace's party checks (fraud base, PNU): its EDNo, a tab, then the lines
//        of its error text joined by " | " (nothing after the tab when it passed). Fails when
//        the file does not read or holds no payment.
//   ufebs-print --ini F --date yyyy-mm-dd (--ref AUTHOR:DATE:NO... | FILE) --pdf OUT
//        "Печать ED" of references of the loaded day, or every message of FILE through its
//        type's print (a payment on its paper form), saved as PDF. Fails when a message does
//        not read or prints nothing, when nothing was printed or the PDF was not written.
#include "shell/program.h"
#include "tool.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui/report_render.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/payment_checks.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/workplace/workplace_print.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Common {
    std::string ini, date, pdf, file;
    std::vector<std::string> refs;
};

bool parseArgs(const std::string& name, const tqtool::Args& a, Common& c) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            c.ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            c.date = a[++i];
        else if (a[i] == "--pdf" && i + 1 < a.size())
            c.pdf = a[++i];
        else if (a[i] == "--ref") {
            while (i + 1 < a.size() && a[i + 1].rfind("--", 0) != 0)
                c.refs.push_back(a[++i]);
        } else if (c.file.empty() && a[i].rfind("--", 0) != 0)
            c.file = a[i];
        else
            return false;
    }
    if (c.ini.empty() || !tq::edParseDate(c.date))
        return false;
    return tqtool::haveSettingsFile(name, c.ini);
}

void setUp(tq::cUFEBC& u, const Common& c) {
    tq::assembleUfebs();
    u.INIFILE = c.ini;
    u.mInit();
    u.mReadINI();
    u.LDATE = tq::edParseDate(c.date);
    u.mLoadBankRF(0);
}

// The tags of a file; false (after saying why) when it is missing or its parse failed.
bool parsedFile(tq::cUFEBC& u, const std::string& file, tq::tqXML& q) {
    if (!tq::fs::exists(file)) {
        std::fprintf(stderr, "cannot read %s\n", tqtool::shown(file).c_str());
        return false;
    }
    if (u.PCXML->mXML_NextFile(q, file) < 0) {
        std::fprintf(stderr, "damaged XML: %s\n", tqtool::shown(file).c_str());
        return false;
    }
    return true;
}

// The payments of a file with the system code of the packet that carries them.
bool readPayments(tq::cUFEBC& u, const std::string& file, std::vector<tq::EdAny>& out,
                  std::string& systemCode) {
    tq::tqXML q;
    if (!parsedFile(u, file, q))
        return false;
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        if (q.kind(pos) != tq::XmlKind::Element)
            continue;
        const std::string_view name = q.name(pos);
        if (name == "PacketEPD") {
            if (const std::size_t k = q.child(pos, "SystemCode"))
                systemCode = std::string(q.data(k));
            continue;
        }
        const tq::EdType* t = tq::edRegistry().find(name);
        if (!t || !t->payment || !t->read)
            continue;
        tq::EdAny a = tq::edRegistry().make(name);
        if (tq::edRegistry().read(u, a, q, pos, 1) != 0) {
            std::fprintf(stderr, "%s does not read\n", std::string(name).c_str());
            return false;
        }
        out.push_back(a);
    }
    if (out.empty())
        std::fprintf(stderr, "no payment in %s\n", tqtool::shown(file).c_str());
    return !out.empty();
}

// The print windows without windows: the setup is accepted, the pages printed are kept.
class CapturedPrints final : public tq::RnpWindows {
public:
    explicit CapturedPrints(tq::report::Report& r) : r_(r) {}
    int viewPacketEPD(tq::cUFEBC&, tq::gPacket&, std::vector<tq::tqED1__>&) override { return 0; }
    int confirmSentList(tq::RnpSentList&) override { return 0; }
    void sendRNP(tq::cUFEBC&, int32_t) override {}
    int sendRNPFile(tq::cUFEBC&, std::string_view, int) override { return 0; }
    void viewRNPList(tq::cUFEBC&) override {}
    void viewRNP(tq::cUFEBC&, int32_t, int32_t, std::string_view) override {}
    int printSetup(std::string_view, std::string&, int& copies, int& preview) override {
        copies = 1;
        preview = 0;
        return 1;
    }
    int printReport(const tq::report::Report& r, std::string_view, int, int) override {
        r_.pages.insert(r_.pages.end(), r.pages.begin(), r.pages.end());
        return 1;
    }

private:
    tq::report::Report& r_;
};

// Every message of a file through its type's print: a payment on its paper form, any other
// type by its print slot. False when the file does not read; the messages printed counted.
bool printMessages(tq::cUFEBC& u, const std::string& file, tq::report::Report& r,
                   std::size_t& printed) {
    tq::tqXML q;
    if (!parsedFile(u, file, q))
        return false;
    CapturedPrints capture(r);
    tq::RnpWindows* before = tq::RnpWindows::bind(&capture);
    bool ok = true;
    for (std::size_t pos = 1; ok && pos <= q.records(); ++pos) {
        if (q.kind(pos) != tq::XmlKind::Element)
            continue;
        const std::string name(q.name(pos));
        const tq::EdType* t = tq::edRegistry().find(name);
        if (!t || !t->read || (!t->payment && !t->print))
            continue;
        tq::EdAny m = tq::edRegistry().make(name);
        std::size_t at = pos;
        if (tq::edRegistry().read(u, m, q, at, 0) != 0) {
            std::fprintf(stderr, "%s does not read\n", name.c_str());
            ok = false;
            break;
        }
        // What the message carries is printed with it (an ED273's payments).
        pos = at;
        // Prints that read the day (the recall's with its answer) find the message there.
        if (!t->payment) {
            tq::EdLoadContext into;
            into.checkDate = false;
            tq::edRegistry().load(u, m, into);
        }
        const std::size_t pages = r.pages.size();
        if (t->payment)
            tq::WorkplacePrint::mPrintForm(u, m, r);
        else
            t->print(u, m.rec.get());
        if (r.pages.size() == pages) {
            std::fprintf(stderr, "%s printed nothing\n", name.c_str());
            ok = false;
        }
        ++printed;
    }
    tq::RnpWindows::bind(before);
    return ok;
}

int ufebsCheck(const tqtool::Args& a) {
    Common c;
    if (!parseArgs("ufebs-check", a, c) || c.file.empty() || !c.refs.empty())
        return tqtool::usageError("ufebs-check");
    tq::cUFEBC u;
    setUp(u, c);
    std::vector<tq::EdAny> payments;
    std::string systemCode;
    if (!readPayments(u, c.file, payments, systemCode))
        return 1;
    tq::PaymentChecks checks(u);
    checks.mCheckIT_Begin();
    std::string out;
    for (const tq::EdAny& p : payments) {
        std::string text;
        bool checked = false;
        checks.check(p, systemCode, text, checked);
        if (!checked)
            text = "Тип " + std::to_string(p.type->number) + " не проверяется";
        std::string joined;
        std::size_t s = 0;
        while (s < text.size()) {
            std::size_t e = text.find('\n', s);
            if (e == std::string::npos)
                e = text.size();
            const std::string line(tq::trim(std::string_view(text).substr(s, e - s), " \r"));
            if (!line.empty())
                joined += (joined.empty() ? "" : " | ") + line;
            s = e + 1;
        }
        out += std::to_string(tq::edNo(*p.type, p.rec.get())) + "\t" + joined + "\n";
    }
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    return 0;
}

int ufebsPrint(const tqtool::Args& a) {
    if (a.size() == 1)
        return tqtool::ufebsPrintText(a);
    Common c;
    if (!parseArgs("ufebs-print", a, c) || c.pdf.empty() || c.file.empty() == c.refs.empty())
        return tqtool::usageError("ufebs-print");
    // The PDF writer needs a GUI application (fonts); it runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char arg0[] = "tqtool";
    char* argv[] = {arg0, nullptr};
    QGuiApplication app(argc, argv);
    tq::cUFEBC u;
    setUp(u, c);
    tq::report::Report r;
    r.title = "Печать ED";
    if (!c.refs.empty()) {
        tq::DayBase day(u);
        day.mLoadDay(u.LDATE);
        std::vector<tq::gEDRef> refs;
        for (const std::string& s : c.refs) {
            const std::size_t p1 = s.find(':'), p2 = s.rfind(':');
            if (p1 == std::string::npos || p2 == p1)
                return tqtool::usageError("ufebs-print");
            tq::gEDRef ref;
            ref.EDAUTHOR = s.substr(0, p1);
            ref.EDDATE = tq::edParseDate(s.substr(p1 + 1, p2 - p1 - 1));
            ref.EDNO = std::atoi(s.substr(p2 + 1).c_str());
            refs.push_back(ref);
        }
        tq::WorkplacePrint::mBuildPrintED(u, refs, r);
    } else if (!tqtool::finPrintPages(u, c.file, r)) {
        std::size_t printed = 0;
        if (!printMessages(u, c.file, r, printed))
            return 1;
        if (printed == 0)
            std::fprintf(stderr, "no printable message in %s\n", tqtool::shown(c.file).c_str());
    }
    if (r.pages.empty()) {
        std::fprintf(stderr, "nothing to print\n");
        return 1;
    }
    if (!tq::kit::savePdf(r, c.pdf)) {
        std::fprintf(stderr, "cannot write %s\n", tqtool::shown(c.pdf).c_str());
        return 1;
    }
    std::printf("pages\t%zu\n", r.pages.size());
    return 0;
}

tqtool::Register workplaceCmd1{"ufebs-check", "ufebs-check --ini F --date yyyy-mm-dd FILE",
                               ufebsCheck};
tqtool::Register workplaceCmd2{
    "ufebs-print",
    "ufebs-print --ini F --date yyyy-mm-dd (--ref AUTHOR:DATE:NO... | FILE) --pdf "
    "OUT | FILE (the text of an ED211 print)",
    ufebsPrint};

} // namespace
