// ufebs-mt name CODE
//   The display text of a SWIFT MT type ("MT103 Однократное зачисление клиентских средств");
//   exits 1 for a code the table does not hold.
// ufebs-mt template FILE --sender BIC [--date yyyy-mm-dd]
//   The MT text the ED503 template action makes of a template file (named type_SWIFTBIC_UIS.txt):
//   the sender's SWIFT BIC as given, the receiver's from the name, a new session number, the
//   form taken with its defaults (the date given, 1,000,000.00). Exits 1 when the template does
//   not read, is larger than an ED503 carries or is not named as a template.
//
// ufebs-create ED503 ... --mt FILE (see cmd_ufebs_create.cpp) puts the file's MT text whole
// into one container, as the record window adds it, and hands the envelope over.
#include "tool.h"

#include "platform/fs.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed503_compose.h"
#include "ufebs/financial/fin_swift_deps.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

int ufebsMt(const tqtool::Args& a) {
    if (a.size() == 2 && a[0] == "name") {
        const std::string t = tq::finMTName(a[1]);
        tqtool::writeOut(t + "\n");
        // A code the table does not hold gives the code and a blank only.
        return !t.empty() && t.back() == ' ' ? 1 : 0;
    }
    if (a.size() < 2 || a[0] != "template")
        return tqtool::usageError("ufebs-mt");
    std::string sender, date;
    for (std::size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--sender" && i + 1 < a.size())
            sender = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else
            return tqtool::usageError("ufebs-mt");
    }
    if (sender.empty() || (!date.empty() && !tq::edParseDate(date)))
        return tqtool::usageError("ufebs-mt");
    tq::cUFEBC u;
    u.LDATE = date.empty() ? 0 : tq::edParseDate(date);
    tq::Ed503Composition c(u);
    c.ED.EDDATE = u.LDATE;
    c.ED.SENDERSWIFTBIC = sender;
    tq::MtTemplateFile f;
    f.path = tqtool::programPath(a[1]);
    f.name = tq::fs::nameOf(f.path);
    std::string type, bic, uis, body;
    if (!tq::Ed503Composition::splitTemplateName(f.name, type, bic, uis)) {
        std::fprintf(stderr, "ufebs-mt: %s is not named type_SWIFTBIC_UIS.txt\n",
                     tqtool::shown(f.name).c_str());
        return 1;
    }
    if (c.readTemplate(f, type, bic, uis, body) != 1) {
        std::fprintf(stderr, "ufebs-mt: the template %s was not taken\n",
                     tqtool::shown(f.path).c_str());
        return 1;
    }
    c.applyTemplate(type, bic, uis, body);
    if (c.ED.PQSWIFTCONTAINER.size() != 1)
        return 1;
    tqtool::writeOut(c.ED.PQSWIFTCONTAINER[0].SWIFTDOCUMENT);
    return 0;
}

tqtool::Register ufebsMtCmd1{
    "ufebs-mt", "ufebs-mt name CODE | template FILE --sender BIC [--date yyyy-mm-dd]", ufebsMt};

} // namespace

// The ED503 of ufebs-create: the file's MT text as one container (type from its "{2:I" header),
// the envelope's values from the sets ("SenderSWIFTBIC=...", "ActualReceiver=...",
// "ReceiverSWIFTBIC=...", "EDNo=..."), handed over as "Создать" does. The hand-over's result;
// 0 when the file does not read or is larger than an ED503 carries.
int tqtoolCreateED503(tq::cUFEBC& u, const std::string& mtFile,
                      const std::vector<std::pair<std::string, std::string>>& sets) {
    std::string text;
    if (mtFile.empty() || !tqtool::readFileBytes(mtFile, text)) {
        std::fprintf(stderr, "ufebs-create: ED503 needs --mt FILE, a file that reads\n");
        return 0;
    }
    if (text.size() >= tq::Ed503Composition::kMtTextMax) {
        std::fprintf(stderr, "ufebs-create: the MT text of %zu bytes does not fit an ED503\n",
                     text.size());
        return 0;
    }
    tq::Ed503Composition c(u);
    c.open(tq::finSwiftBicList(u));
    for (const auto& [k, v] : sets) {
        if (k == "SenderSWIFTBIC")
            c.ED.SENDERSWIFTBIC = v;
        else if (k == "ActualReceiver") {
            c.ED.ACTUALRECEIVER = v;
            c.mLookupByUIS();
        } else if (k == "ReceiverSWIFTBIC")
            c.ED.RECEIVERSWIFTBIC = v;
        else if (k == "EDNo")
            c.ED.EDNO = tq::edParseWhole(v);
        else {
            std::fprintf(stderr, "ufebs-create: no field %s\n", tqtool::shown(k).c_str());
            return 0;
        }
    }
    tq::tqSWIFTContainer r;
    const std::size_t at = text.find("{2:I");
    r.FORMATTYPE = at != std::string::npos && at + 7 <= text.size() ? "MT" + text.substr(at + 4, 3)
                                                                    : std::string("MT199");
    r.TERMINALSESSIONNUM = tq::Ed503Composition::sessionText(c.LSESSION);
    r.SWIFTDOCUMENT = std::move(text);
    if (tq::Ed503Composition::checkRecord(r) != 0)
        return 0;
    c.addRecord(std::move(r));
    return c.mCreate();
}
