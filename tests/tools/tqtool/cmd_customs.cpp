// The customs module: the 390-P file names.
#include "regulators/customs/fts390/fts390_names.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::customs;

// fts390-name NAME...: per name the key, the class, the kinds and the parts, tab-separated;
// exit 1 when a name gives no key.
int fts390Name(const Args& a) {
    if (a.empty())
        return usageError("fts390-name");
    std::string out;
    int rc = 0;
    for (const std::string& n : a) {
        GFTS390P_FT g;
        const int r = mParseFileName(n, 1, g);
        out += g.SZOKUD.str() + "\t" + std::to_string(g.LTYPE) + "\t" + g.SZTYPE[0].str() + "," +
               g.SZTYPE[1].str() + "," + g.SZTYPE[2].str() + "\t" + g.SZA.str() + "\t" +
               g.SZCODEBANK.str() + "\t" + g.SZCODENALOG.str() + "\t" + g.SZDATE.str() + "\t" +
               g.SZNNN.str() + "\t" + g.SZSENDER.str() + "\t" + g.SZRECEIVER.str() + "\t" +
               g.SZDIRECTION.str() + "\t" + g.SZEXT.str() + "\t" + g.SZREPLYON.str() + "\t" +
               g.SZDESCR.str() + "\n";
        if (r == kFts390NameUnknown || r == kFts390NameEmpty)
            rc = 1;
    }
    writeOut(out);
    return rc;
}

Register fts390NameReg{"fts390-name", "fts390-name NAME...", fts390Name};

} // namespace
} // namespace tqtool
