// Settings access: section "EXD" of the workstation settings file.
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "platform/ini.h"

namespace tq {

int cEXD::mGetIniValue(std::string_view key, std::string_view def, std::string_view, char* out,
                       std::size_t size) {
    copyCut(out, size, ini::getString(INIFILE.view(), "EXD", key, def));
    return 0;
}

std::string cEXD::mGetIniValue(std::string_view key, std::string_view def, std::string_view) {
    return ini::getString(INIFILE.view(), "EXD", key, def);
}

int cEXD::mPutIniValue(std::string_view key, std::string_view value) {
    // A failed write leaves the settings file as it was; the caller decides how to report it.
    return ini::putString(INIFILE.view(), "EXD", key, value) ? 0 : -1;
}

int cEXD::mLoadSettings() {
    mInit();
    return PCEXD_DEF->mLoadSettings();
}

int cEXD::mSettingsWindow() {
    mInit();
    return PCEXD_DEF->mSettingsWindow();
}

int cEXD::mFillStepKinds(int32_t flag) {
    return PCEXD_DEF ? PCEXD_DEF->mFillStepKinds(flag) : EXD_NOT_AVAILABLE;
}

int cEXD::mFill_qDefSteps(int32_t flag) {
    return PCENGINE ? PCENGINE->mFill_qDefSteps(flag) : EXD_NOT_AVAILABLE;
}

} // namespace tq
