// The account message names and the tax-office lookup of the tax-accounts module.
#include "regulators/tax_accounts/f311_names.h"
#include "regulators/tax_accounts/tax_offices.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::tax_accounts;

// f311-name NAME...: per name OKUD, RNKO, RNKO2, DTMO, the type, ES-type and multiplicity
// texts; exit 1 when a name's date is no date.
int f311Name(const Args& a) {
    if (a.empty())
        return usageError("f311-name");
    std::string out;
    int rc = 0;
    for (const std::string& n : a) {
        G311P_FN_V2 g = mF311_ParseFileName(n);
        out += g.OKUD.str() + "\t" + g.RNKO.str() + "\t" + g.RNKO2.str() + "\t" + g.DTMO.str() +
               "\t" + g.SZTYPE_DESC.str() + "\t" + g.SZTES_DESC.str() + "\t" + g.SZMM_DESC.str() +
               "\n";
        if (g.LDATE == 0)
            rc = 1;
    }
    writeOut(out);
    return rc;
}

// soun CODE --dbf F: the office of a code (its fields, tab-separated); exit 1 when there is none.
int soun(const Args& a) {
    if (a.size() != 3 || a[1] != "--dbf")
        return usageError("soun");
    cTaxOffices offices;
    tqNO n;
    int rc = offices.find(a[0], n, programPath(a[2]));
    if (rc != 0) {
        std::fprintf(stderr, "no such tax office: %s (%d)\n", shown(a[0]).c_str(), rc);
        return 1;
    }
    writeOut(n.KOD.str() + "\t" + n.VID.str() + "\t" + n.NAIMK.str() + "\t" + n.NAIM.str() + "\t" +
             n.INN.str() + "\t" + n.KPP.str() + "\t" + n.ADRES.str() + "\t" + n.TEL.str() + "\t" +
             n.EMAIL.str() + "\t" + n.COMENT.str() + "\n");
    return 0;
}

Register f311NameReg{"f311-name", "f311-name NAME...", f311Name};
Register sounReg{"soun", "soun CODE --dbf F", soun};

} // namespace
} // namespace tqtool
