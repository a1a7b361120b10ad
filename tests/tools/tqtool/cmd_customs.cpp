// The customs exchange:
//   vfos-read F   the currency-violation message F read as the violation form window reads
//                 it: the service part, then each client part with its violations
#include "tool.h"

#include "regulators/customs/cexd_vf.h"

namespace {

int vfosRead(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("vfos-read");
    std::string text;
    if (!tqtool::readFileBytes(a[0], text))
        return 2;
    tq::gVFOS g;
    const int rc = tq::cEXD_VF::mBuff2VFOS(text.data(), text.size(), g);
    if (rc != 0) {
        std::fprintf(stderr, "vfos-read: no message in %s\n", a[0].c_str());
        tq::cEXD_VF::mFreeVFOS(g);
        return 1;
    }
    const tq::gVFOS_SLUZHCHASTJ& s = g.GVFOS_SLUZHCHASTJ;
    std::string out = "version: " + s.SZVFOS_VERSIJAFORMATA.str() + "\nbank: " +
                      s.GVFOS_INFBANK.SZVFOS_REGNOMUB.str() + " " +
                      s.GVFOS_INFBANK.SZVFOS_NAIMENOVANIEUB.str() + "\ndate: " +
                      s.SZVFOS_DATASOOBTSHENIJA.str() + "\n";
    if (g.PQVFOS_INFCHASTJ)
        for (const tq::gVFOS_INFCHASTJ& p : *g.PQVFOS_INFCHASTJ) {
            out += "client " + p.SZVFOS_TIPKLIENTA.str() + ": " +
                   p.GVFOS_SVEDJUL.SZVFOS_NAIMJUL.str() +
                   p.GVFOS_SVEDINBOUL.SZVFOS_NAMEINBOUL.str() +
                   p.GVFOS_SVEDFLIP.GVFOS_FIOFLIP.SZVFOS_FAM.str() + "\n";
            if (p.PQVFOS_SVEDVYJAVNARUSH)
                for (const tq::gVFOS_SVEDVYJAVNARUSH& v : *p.PQVFOS_SVEDVYJAVNARUSH)
                    out += "  violation " + v.SZVFOS_NOMERZAPISI.str() + " " +
                           v.SZVFOS_DATANARUSHENIJA.str() + " " + v.SZVFOS_SUMOPERATSII.str() +
                           " " + v.SZVFOS_KODVAL.str() + " points " +
                           v.GVFOS_NORMATIVNYJAKT.SZVFOS_PUNKT.str() + "\n";
        }
    tq::cEXD_VF::mFreeVFOS(g);
    tqtool::writeOut(out);
    return 0;
}

const tqtool::Register kVfosRead{"vfos-read", "vfos-read F", vfosRead};

} // namespace
