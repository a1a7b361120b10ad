// The register of cryptographic means: `skzi list DIR [SECRETS]` prints its products,
// suppliers and clients, and acts (with the count of their serial numbers), one line each.
// The files are opened with the owner password of SECRETS (section "SKZI", key "Owner"), the
// default password without it. Fails when the folder is missing or a file cannot be opened.
#include "tool.h"

#include "crypto/skzi/skzi_db.h"
#include "platform/clock.h"
#include "platform/fs.h"

#include <cstdio>

namespace tqtool {

namespace {

using namespace tq;

std::string date(int32_t d) {
    if (d == 0)
        return "-";
    Ymd y = ymdFromDate(d);
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%04d", y.day, y.month, y.year);
    return b;
}

int skzi(const Args& a) {
    if (a.size() < 2 || a.size() > 3 || a[0] != "list")
        return usageError("skzi");
    const std::string& dir = a[1];
    if (!fs::isDir(dir)) {
        std::fprintf(stderr, "skzi: no folder %s\n", shown(a[1]).c_str());
        return 1;
    }
    cSKZI_DB db;
    db.SZPATH = dir;
    if (a.size() == 3)
        db.SZSECRETSFILE = a[2];
    db.mInit();
    db.mOpenFiles();
    if (!(db.FOPENED_ACT && db.FOPENED_PRODUCT && db.FOPENED_CLIENT && db.FOPENED_SN &&
          db.FOPENED_STATUS)) {
        std::fprintf(stderr, "skzi: the register's files in %s cannot be opened\n",
                     shown(a[1]).c_str());
        return 1;
    }
    std::string out;
    Queue<ZN_SKZIProduct> products;
    db.mListProduct(products, 0);
    for (const ZN_SKZIProduct& p : products)
        out += "product " + std::to_string(p.ID) + " flag=" + std::to_string(p.lFlag) + " " +
               p.szName.str() + "\n";
    for (int kind : {1, 2}) {
        Queue<ZN_SKZIClient> clients;
        db.mListClientByKind(clients, kind, 0);
        for (const ZN_SKZIClient& c : clients)
            out += "client " + std::to_string(c.ID) + " kind=" + std::to_string(c.fInOut) +
                   " inn=" + c.szINN.str() + " " + c.szCode.str() + "\n";
    }
    for (int kind : {1, 2}) {
        Queue<ZN_SKZIAct> acts;
        db.mListActByKind(acts, kind);
        for (const ZN_SKZIAct& act : acts) {
            Queue<ZN_SKZISN> sn;
            db.mListSNByAct(sn, act.ID);
            out += "act " + std::to_string(act.ID) + " kind=" + std::to_string(act.fInOut) +
                   " date=" + date(act.lDate) + " client=" + std::to_string(act.ID_Client) +
                   " product=" + std::to_string(act.ID_Product) +
                   " sn=" + std::to_string(sn.records()) + " " + act.szNN.str() + "\n";
        }
    }
    writeOut(out);
    return 0;
}

const Register skziCmd{"skzi", "skzi list DIR [SECRETS]", skzi};

} // namespace

} // namespace tqtool
