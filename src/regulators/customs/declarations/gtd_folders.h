// The five folders in which the bank's currency-control software exchanges the customs
// declaration files with the workstation, each a sub-folder under szCopyFTS_406FZ_toVK. Which
// layout is used is told by lTypePOVK: 1 and 2 name a software, any other value gives dated
// folders alone.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class cEXD;

enum class GtdFolder {
    UVKESDT, // the territorial office's notices on the bank's archives
    KESDT,   // the bank's receipt archives
    FDT_KA,  // the bank's signed receipts
    ESDT,    // the declaration archives from customs
    DT,      // the declaration messages
};

// The sub-folder of the kind for the date, ending in "\" (empty only when its key is set empty
// for software 2), tokens expanded.
std::string mFTS_GetPath(cEXD& exd, GtdFolder kind, int32_t date);

inline std::string mFTS_GetPath_UVKESDT(cEXD& exd, int32_t date) {
    return mFTS_GetPath(exd, GtdFolder::UVKESDT, date);
}
inline std::string mFTS_GetPath_KESDT(cEXD& exd, int32_t date) {
    return mFTS_GetPath(exd, GtdFolder::KESDT, date);
}
inline std::string mFTS_GetPath_FDT_KA(cEXD& exd, int32_t date) {
    return mFTS_GetPath(exd, GtdFolder::FDT_KA, date);
}
inline std::string mFTS_GetPath_ESDT(cEXD& exd, int32_t date) {
    return mFTS_GetPath(exd, GtdFolder::ESDT, date);
}
inline std::string mFTS_GetPath_DT(cEXD& exd, int32_t date) {
    return mFTS_GetPath(exd, GtdFolder::DT, date);
}

} // namespace tq
