// WorkplaceSettings: the settings of the workplace's "Настройка" window as one record the
// window's controls bind to, taken from the UFEBS object and put back into it, the save of
// [UFEBC], and the transport-server login the workplace hands over when none is set.
//
// The default channel password is a setting of the secrets file beside the settings file
// ("TQ_EXD.secrets", section [UFEBC], key "DefaultChannelPass"); it is never traced or shown.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <string>

namespace tq {

class cUFEBC;

struct tqUfebsSettings {
    cstring<31> SZBIC, SZCORRACC;
    cstring<255> SZPATHMASK, SZPATHMASK_SVK_TEST, SZFILEMASK, SZUARMCONFIG, SZASTRAKBRPATH;
    int32_t FSKIPWRITINGINDEX = 0, FDOS = 0;
    cstring<255> SZASTRASVKPATH_PROM, SZASTRASVKPATH_TEST;
    cstring<64> SZASTRASVKCODE_PROM, SZASTRASVKCODE_SPFS_PROM, SZASTRASVKCODE_TEST,
        SZASTRASVKCODE_SPFS_TEST;
    cstring<255> SZBANKRF, SZPNUPATH, SZANTIDROPPATH;
    cstring<255> SZMASKFILERNP, SZMASKFILEBESP, SZMASKFILEED, SZPATHCOPY2ABS, SZPATHCOPY2DBO,
        SZRUNLOADINABSXML;
    int32_t FCOPY2ABS = 0;
    cstring<255> SZMASKFILERNP_TEST, SZMASKFILEBESP_TEST, SZMASKFILEED_TEST, SZPATHCOPY2ABS_TEST,
        SZRUNLOADINABSXML_TEST;
    int32_t FCOPY2ABS_TEST = 0;
};
TQ_RECORD(tqUfebsSettings, TQ_FIELD(SZBIC), TQ_FIELD(SZCORRACC), TQ_FIELD(SZPATHMASK),
          TQ_FIELD(SZPATHMASK_SVK_TEST), TQ_FIELD(SZFILEMASK), TQ_FIELD(SZUARMCONFIG),
          TQ_FIELD(SZASTRAKBRPATH), TQ_FIELD(FSKIPWRITINGINDEX), TQ_FIELD(FDOS),
          TQ_FIELD(SZASTRASVKPATH_PROM), TQ_FIELD(SZASTRASVKPATH_TEST),
          TQ_FIELD(SZASTRASVKCODE_PROM), TQ_FIELD(SZASTRASVKCODE_SPFS_PROM),
          TQ_FIELD(SZASTRASVKCODE_TEST), TQ_FIELD(SZASTRASVKCODE_SPFS_TEST), TQ_FIELD(SZBANKRF),
          TQ_FIELD(SZPNUPATH), TQ_FIELD(SZANTIDROPPATH), TQ_FIELD(SZMASKFILERNP),
          TQ_FIELD(SZMASKFILEBESP), TQ_FIELD(SZMASKFILEED), TQ_FIELD(SZPATHCOPY2ABS),
          TQ_FIELD(SZPATHCOPY2DBO), TQ_FIELD(SZRUNLOADINABSXML), TQ_FIELD(FCOPY2ABS),
          TQ_FIELD(SZMASKFILERNP_TEST), TQ_FIELD(SZMASKFILEBESP_TEST), TQ_FIELD(SZMASKFILEED_TEST),
          TQ_FIELD(SZPATHCOPY2ABS_TEST), TQ_FIELD(SZRUNLOADINABSXML_TEST), TQ_FIELD(FCOPY2ABS_TEST))

class WorkplaceSettings {
public:
    explicit WorkplaceSettings(cUFEBC& u) : u_(u) {}

    // The object's settings into the record, and back.
    void take(tqUfebsSettings& s) const;
    void put(const tqUfebsSettings& s);
    // "Сохранить": the default login, [UFEBC] written and read back. 0, or the write's error.
    int save();
    // The default login of the transport server: only when the facade's user name is empty,
    // the user becomes "Chan_" + BIC + "_00" with the configured default password and the
    // facade saves its settings. 1 set, 0 left alone, -1 no facade or the facade cannot.
    int defaultLogin();
    // The connection the workplace works with (with the facade only): the only one, else the
    // first of status 2, else the first, into ID_CONNECTION. Its ID, 0 when there is none.
    int32_t defaultConnection();
    // The secrets file beside the settings file.
    std::string secretsFile() const;

private:
    cUFEBC& u_;
};

} // namespace tq
