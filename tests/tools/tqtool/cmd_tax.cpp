// The tax module's 440-P and 365-P file names and 440-P messages.
#include "platform/codepage.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns_names.h"
#include "tool.h"

#include <cstdio>

namespace tqtool {
namespace {

using namespace tq::modules::tax;

// fns-name NAME...: per name its key and parts under the 440-P rules and the 365-P key; exit 1
// when a name gives no key under either.
int fnsName(const Args& a) {
    if (a.empty())
        return usageError("fns-name");
    std::string out;
    int rc = 0;
    for (const std::string& n : a) {
        const std::string name = tq::utf8ToCp1251(n);
        G440P_FT g;
        G365P_FT h;
        const int r440 = mParseFileName440(name, 1, g);
        const int r365 = mParseFileName365(name, 1, h);
        out += name + "\t" + std::to_string(r440) + "\t" + g.SZOKUD.str() + "\t" +
               g.SZTYPE[0].str() + "\t" + g.SZCODEBANK.str() + "\t" + g.SZCODENALOG.str() + "\t" +
               g.SZDATE.str() + "\t" + g.SZNNN.str() + "\t" + g.SZEXT.str() + "\t" +
               g.SZDESCR.str() + "\t" + std::to_string(r365) + "\t" + h.SZOKUD.str() + "\n";
        if (g.SZOKUD.empty() && h.SZOKUD.empty())
            rc = 1;
    }
    writeOut(tq::cp1251ToUtf8(out));
    return rc;
}

// A 365-P text (CP866): its kind, file identifier, account or statement rows and the keys the
// reader did not take.
int fnsRead365(const std::string& dos) {
    const std::string text = tq::cp866ToCp1251(dos);
    G365PGN g;
    std::vector<std::string> messages;
    if (m365P_Buff2gN(text, g, &messages, true) < 0) {
        // A text read in part is no document: nothing of it is shown.
        std::fprintf(stderr, "damaged text: %s\n",
                     tq::cp1251ToUtf8(messages.empty() ? std::string() : messages.back()).c_str());
        return 1;
    }
    std::string out = "ТипИнф\t" + g.GOFFICE.TYPEINF + "\nИдФайл\t" + g.GOFFICE.IDFILE + "\n";
    for (const auto* accounts :
         {&g.GRPO.AG365P_LISTACC, &g.GROO.AG365P_LISTACC, &g.GZNO.AG365P_LISTACC,
          &g.GBOS.AG365P_LISTACC, &g.GBNS.AG365P_LISTACC})
        for (const G365PAcc& a : *accounts)
            out +=
                "Счет\t" + a.SZACC + "\t" + a.SZTYPEACC + "\t" + a.SZVAL + "\t" + a.SZREST + "\n";
    if (g.GOFFICE.TYPEINF == "ОПЕРАЦИИПОСЧ") {
        G365POffice office;
        G365PBV header;
        std::vector<Q365P_BV_VIP> rows;
        m365P_Buff2qBV(text, office, header, rows);
        for (const Q365P_BV_VIP& r : rows)
            out += "Строка\t" + std::to_string(r.LLEVEL) + "\t" + r.SZSTR + "\t" + r.DATEOPER +
                   "\t" + std::to_string(r.RDEBET) + "\t" + std::to_string(r.RCREDIT) + "\t" +
                   r.DEST + "\n";
    }
    for (const std::string& m : messages)
        out += "Ошибка\t" + m + "\n";
    writeOut(tq::cp1251ToUtf8(out));
    return 0;
}

// fns-read F: the 440-P message of a file: the header, the document read and the tag errors;
// a 365-P text (not XML) read from CP866. Exit 1 when the file cannot be read or is damaged.
int fnsRead(const Args& a) {
    if (a.size() != 1)
        return usageError("fns-read");
    std::string text;
    if (!readFileBytes(hostPath(a[0]), text)) {
        std::fprintf(stderr, "cannot read %s\n", a[0].c_str());
        return 1;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos ||
        text[text.find_first_not_of(" \t\r\n")] != '<')
        return fnsRead365(text);
    gFile g;
    std::vector<std::string> errors;
    if (mBuff2gFile(text, g, errors) != 0) {
        std::fprintf(stderr, "damaged XML: %s\n", a[0].c_str());
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", tq::cp1251ToUtf8(e).c_str());
        return 1;
    }
    std::string out = "ИдЭС\t" + g.SZIDES + "\nТипИнф\t" + g.SZTIPINF + "\nВерсПрог\t" +
                      g.SZVERSPROG + "\nВерсФорм\t" + g.SZVERSFORM + "\nДокумент\t" +
                      std::to_string(g.doc.index()) + "\n";
    for (const std::string& e : errors)
        out += "Ошибка\t" + e + "\n";
    writeOut(tq::cp1251ToUtf8(out));
    return 0;
}

const Register fnsNameReg{"fns-name", "fns-name NAME...", fnsName};
const Register fnsReadReg{"fns-read", "fns-read F", fnsRead};

} // namespace
} // namespace tqtool
