// The account message names and the tax-office lookup of the tax-accounts module.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "regulators/tax_accounts/f311_check.h"
#include "regulators/tax_accounts/f311_names.h"
#include "regulators/tax_accounts/tax_offices.h"
#include "tool.h"

#include <cstdio>
#include <vector>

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

// f311-check [--ini F] [--date yyyy-mm-dd] FILE...: the text messages of one sending order for
// the report date (today when none is given), the bank's settings read from section "EXD" of
// the --ini file under their fields' names. Per file a tab-separated line of the fields the
// order's print lists and the error flag, then its error text, each line after a tab.
int f311Check(const Args& a) {
    std::string ini;
    int32_t date = tq::today();
    std::vector<std::string> files;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size()) {
            ini = a[++i];
        } else if (a[i] == "--date" && i + 1 < a.size()) {
            int y = 0, m = 0, d = 0;
            if (std::sscanf(a[++i].c_str(), "%d-%d-%d", &y, &m, &d) != 3 ||
                (date = tq::dateFromYmd(y, m, d)) == 0) {
                std::fprintf(stderr, "bad date: %s\n", a[i].c_str());
                return 2;
            }
        } else {
            files.push_back(a[i]);
        }
    }
    if (files.empty())
        return usageError("f311-check");
    if (!ini.empty() && !haveSettingsFile("f311-check", ini))
        return 1;
    tq::cEXD e;
    if (!ini.empty())
        e.INIFILE = ini;
    e.mInit();
    if (!ini.empty()) {
        e.SZBANKBIC = tq::ini::getString(ini, "EXD", "SZBANKBIC", "");
        e.SZBANKREGN = tq::ini::getString(ini, "EXD", "SZBANKREGN", "");
        e.SZNUMFIL = tq::ini::getString(ini, "EXD", "SZNUMFIL", "0");
        e.SZGNI = tq::ini::getString(ini, "EXD", "SZGNI", "");
    }
    tq::Queue<qF311TxtMsg> list;
    for (const std::string& f : files) {
        qF311TxtMsg m;
        const std::string path = programPath(f);
        m.SZFNFULL = path;
        m.SZFN = tq::fs::nameOf(path);
        m.NAME = m.SZFN.str();
        tq::fs::Info info;
        if (tq::fs::stat(path, info)) {
            m.DATE = info.date;
            m.TIME = info.time;
        }
        list.add(m);
    }
    tq::Queue<tqF311FileId> ids;
    mF311_CheckTextMessages(e, list, date, ids, false);
    std::string out;
    for (const qF311TxtMsg& m : list) {
        out += m.SZFN.str() + "\t" + m.SZTTF.str() + "\t" + m.SZTYPEES.str() + "\t" + m.SZES.str() +
               "\t" + m.NUMMESSAGE.str() + "\t" + m.NUMFILE.str() + "\t" + m.VER.str() + "\t" +
               m.SZMESSAGEDATE.str() + "\t" + m.SZMESSAGETYPE.str() + "\t" + m.SZACC.str() + "\t" +
               m.SZACCNAME.str() + "\t" + m.OKUD.str() + "\t" + m.RNKO.str() + "\t" + m.DTMO.str() +
               "\t" + std::to_string(m.LSTYLE01) + "\n";
        std::string err = m.SZERROR.str();
        for (std::size_t at = 0; at < err.size();) {
            std::size_t end = err.find("\r\n", at);
            out += "\t" + err.substr(at, end == std::string::npos ? end : end - at) + "\n";
            at = end == std::string::npos ? err.size() : end + 2;
        }
    }
    writeOut(out);
    return 0;
}

Register f311CheckReg{"f311-check", "f311-check [--ini F] [--date yyyy-mm-dd] FILE...", f311Check};
Register f311NameReg{"f311-name", "f311-name NAME...", f311Name};
Register sounReg{"soun", "soun CODE --dbf F", soun};

} // namespace
} // namespace tqtool
