/*
 * Works out the sub-folder for one kind of declaration file from the layout setting, the settings
 * keys and a date. mFTS_GetPath takes the key names and defaults from a fixed table and adds day
 * folders where the layout has them.
 */
#include "regulators/customs/declarations/gtd_folders.h"
#include "regulators/customs/customs_setting_keys.h"

#include "exchange/core/exd.h"
#include "platform/clock.h"

#include <cstdio>

namespace tq {

namespace {

struct Keys {
    const char* tbsvk;
    const char* tbsvkDefault;
    const char* asvkb;
    const char* asvkbDefault;
};

// The kind's number is the index, so the rows must stay in the order of GtdFolder.
const Keys& keysOf(GtdFolder kind) {
    static const Keys keys[] = {
        {"TBSVK_UVKESDT_SubPath", "IZ_FTS\\406FZ\\UVKESDT\\", "ASVKB_UVKESDT_SubPath",
         "6Uvedoml\\"},
        {"TBSVK_KESDT_SubPath", "B_FTS\\406FZ\\KESDT\\", "ASVKB_KESDT_SubPath", "5ArcKvitBezKA\\"},
        {"TBSVK_FDT_KA_SubPath", "B_FTS\\406FZ\\KESDT\\", "ASVKB_FDT_KA_SubPath", "4KvitSKA\\"},
        {"TBSVK_ESDT_SubPath", "IZ_FTS\\406FZ\\ESDT\\", "ASVKB_ESDT_SubPath", "1ArcESBezKA\\"},
        {"TBSVK_DT_SubPath", "IZ_FTS\\406FZ\\DT\\", "ASVKB_DT_SubPath", "2ESBezKA\\"},
    };
    return keys[static_cast<int>(kind)];
}

std::string dayFolders(int32_t date) {
    const Ymd d = ymdFromDate(date);
    char b[32];
    std::snprintf(b, sizeof b, "%04d\\%02d\\%02d\\", d.year, d.month, d.day);
    return b;
}

} // namespace

std::string mFTS_GetPath(cEXD& exd, GtdFolder kind, int32_t date) {
    const Keys& k = keysOf(kind);
    std::string path;
    if (exd.moduleSettings.number(customs_keys::lTypePOVK) == 1) {
        // A key written without its closing separator gets one before the day is added.
        path = exd.mGetIniValue(k.tbsvk, k.tbsvkDefault);
        if (!path.empty() && path.back() != '\\')
            path += '\\';
        path += dayFolders(date);
    } else if (exd.moduleSettings.number(customs_keys::lTypePOVK) == 2) {
        // This layout has no day folders.
        path = exd.mGetIniValue(k.asvkb, k.asvkbDefault);
    } else {
        path = dayFolders(date);
    }
    // Matters for layout 2 alone, as dayFolders already ends the other paths with a separator.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return exd.mExpandTokens(path, 0, 0, date);
}

} // namespace tq
