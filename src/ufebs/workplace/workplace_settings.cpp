/*
 * Moves the workplace's settings between the UFEBS object and a flat record that can be edited
 * apart from it, then fills in defaults and saves. The edited record has to go through put before
 * save, because save and both defaults read the object and never the record. The settings the two
 * sides share by name come from one macro list, so a new one is added there once and is then
 * copied both ways.
 */
#include "ufebs/workplace/workplace_settings.h"

#include "platform/fs.h"
#include "platform/ini.h"
#include "ufebs/core/isvk_connection.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ed_tree.h"

namespace tq {

namespace {

// Copies the fields the two records share by name, in one direction.
#define TQ_SETTINGS_FIELDS(X)                                                                      \
    X(SZBIC)                                                                                       \
    X(SZCORRACC) X(SZPATHMASK) X(SZPATHMASK_SVK_TEST) X(SZFILEMASK) X(SZUARMCONFIG)                \
        X(SZASTRAKBRPATH) X(FDOS) X(SZASTRASVKPATH_PROM) X(SZASTRASVKPATH_TEST)                    \
            X(SZASTRASVKCODE_PROM) X(SZASTRASVKCODE_SPFS_PROM) X(SZASTRASVKCODE_TEST)              \
                X(SZASTRASVKCODE_SPFS_TEST) X(SZBANKRF) X(SZPNUPATH) X(SZANTIDROPPATH)             \
                    X(SZMASKFILERNP) X(SZMASKFILEBESP) X(SZMASKFILEED) X(SZPATHCOPY2ABS)           \
                        X(SZPATHCOPY2DBO) X(SZRUNLOADINABSXML) X(FCOPY2ABS) X(SZMASKFILERNP_TEST)  \
                            X(SZMASKFILEBESP_TEST) X(SZMASKFILEED_TEST) X(SZPATHCOPY2ABS_TEST)     \
                                X(SZRUNLOADINABSXML_TEST) X(FCOPY2ABS_TEST)

} // namespace

// The index flag is kept on the document tree and not on the object, so it is taken apart from the
// macro list and reads 0 while there is no tree.
void WorkplaceSettings::take(tqUfebsSettings& s) const {
#define X(f) s.f = u_.f;
    TQ_SETTINGS_FIELDS(X)
#undef X
    s.FSKIPWRITINGINDEX = u_.PCED_TREE ? u_.PCED_TREE->FSKIPWRITINGINDEX : 0;
}

// A zero index flag with no tree present is dropped, so edTree is called only when there is
// something to store.
void WorkplaceSettings::put(const tqUfebsSettings& s) {
#define X(f) u_.f = s.f;
    TQ_SETTINGS_FIELDS(X)
#undef X
    if (s.FSKIPWRITINGINDEX || u_.PCED_TREE)
        edTree(u_).FSKIPWRITINGINDEX = s.FSKIPWRITINGINDEX;
    // The current contour's Astra folder and connection follow the edited ones.
    if (u_.FSVK_TEST) {
        u_.SZASTRASVKPATH = u_.SZASTRASVKPATH_TEST;
        u_.SZASTRASVKCODE = u_.SZASTRASVKCODE_TEST;
    } else {
        u_.SZASTRASVKPATH = u_.SZASTRASVKPATH_PROM;
        u_.SZASTRASVKCODE = u_.SZASTRASVKCODE_PROM;
    }
}

// The name is appended without a separator, so this relies on folderOf keeping the trailing one.
std::string WorkplaceSettings::secretsFile() const {
    return fs::folderOf(u_.INIFILE.view()) + "TQ_EXD.secrets";
}

int WorkplaceSettings::defaultLogin() {
    if (!u_.PCISVK)
        return -1;
    std::string user;
    if (u_.PCISVK->httpUser(user) != 0)
        return -1;
    if (!user.empty())
        return 0;
    // The name is built from the object's current BIC: 044000000 gives Chan_044000000_00.
    user = "Chan_" + u_.SZBIC.str() + "_00";
    const std::string pass = ini::getString(secretsFile(), "UFEBC", "DefaultChannelPass", "");
    if (u_.PCISVK->setHttpLogin(user, pass) != 0)
        return -1;
    // Only the user name goes to the trace, never the password.
    u_.mTrace("Установлен пользователь канала " + user, 1);
    return 1;
}

int32_t WorkplaceSettings::defaultConnection() {
    if (!u_.PCISVK || !u_.PQCONNECTIONS || u_.PQCONNECTIONS->empty())
        return 0;
    const Queue<tqSvkConnection>& q = *u_.PQCONNECTIONS;
    // The queue counts from 1, so this is the first record, kept when no connection has status 2.
    int32_t id = q[1].ID;
    if (q.records() > 1)
        for (const tqSvkConnection& c : q)
            if (c.LSTATUS == 2) {
                id = c.ID;
                break;
            }
    u_.ID_CONNECTION = id;
    return id;
}

// Neither default stops the save. The settings are read back even when the write failed, but the
// result is the write's.
int WorkplaceSettings::save() {
    (void)defaultConnection();
    (void)defaultLogin();
    const int r = u_.mReadWriteINI(1);
    u_.mReadWriteINI(0);
    return r;
}

} // namespace tq
