// Settings access: section "EXD" of the workstation settings file.
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "platform/ini.h"
#include "platform/text_trim.h"

namespace tq {

int cEXD::mGetIniValue(std::string_view key, std::string_view def, std::string_view, char* out,
                       std::size_t size) {
    copyCut(out, size, ini::getString(INIFILE.view(), "EXD", key, def));
    return 0;
}

std::string cEXD::mGetIniValue(std::string_view key, std::string_view def, std::string_view) {
    return ini::getString(INIFILE.view(), "EXD", key, def);
}

bool exdBankOwnKey(cEXD& exd, std::string_view keyId) {
    constexpr std::size_t kSubscriber = 10;
    const std::string_view id = trim(keyId);
    if (id.size() < kSubscriber)
        return false;
    const std::pair<const char*, std::string> own[] = {
        {"szVerbaSign", exd.SZVERBASIGN.str()},
        {"szVerbaSignFNS", exd.SZVERBASIGNFNS.str()},
        {"szVerbaSignFTS", exd.SZVERBASIGNFTS.str()},
        {"szVerbaSignKFMa", exd.SZVERBASIGNKFMA.str()},
        {"szVerbaCode", exd.SZVERBACODE.str()},
        {"szFNSCodeBy", exd.SZFNSCODEBY.str()},
        {"szFTSCodeBy", exd.SZFTSCODEBY.str()},
        {"szKFMCodeBy", exd.SZKFMCODEBY.str()},
        {"szCryCodeReceiver", exd.SZCRYCODERECEIVER.str()},
        {"szDITCodeReceiver", exd.SZDITCODERECEIVER.str()}};
    for (const auto& [key, field] : own) {
        // The settings file holds what the settings window saved; the object what was loaded.
        for (const std::string& v : {exd.mGetIniValue(key, ""), field}) {
            const std::string_view mine = trim(v);
            if (mine.size() >= kSubscriber &&
                id.substr(0, kSubscriber) == mine.substr(0, kSubscriber))
                return true;
        }
    }
    return false;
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
