#include "exchange/engine/form/ext_copy_settings.h"

#include "exchange/core/exd.h"

#include <cstdlib>

namespace tq {

int ExtCopySettings::mLoadExtCopySettings(cEXD& exd) {
    static const char* const prefixes[6] = {"FTSExt",    "FNSPSExt",  "FNS211Ext",
                                            "FNSAccExt", "FZ_115Ext", "FTSGTDExt"};
    for (std::size_t g = 0; g < 6; ++g) {
        tqExtCopy& c = GFTSEXT[g];
        const std::string p = prefixes[g];
        c.FFTS_ORIGINEOVERRIDE = std::atoi(exd.mGetIniValue(p + "_OrigineOverride", "0").c_str());
        c.FFTS_ORIGINEREMOVE = std::atoi(exd.mGetIniValue(p + "_OrigineRemove", "0").c_str());
        std::string flag = exd.mGetIniValue(p + "_Flag", "000000").substr(0, 31);
        for (std::size_t k = 0; k < 6; ++k) {
            char ch = k < flag.size() ? flag[k] : '0';
            c.FUSE[k] = ch >= '0' && ch <= '9' ? ch - '0' : 0;
            c.SZPATH[k] = exd.mGetIniValue(p + "_Path" + std::to_string(k + 1), "");
        }
    }
    return 0;
}

} // namespace tq
