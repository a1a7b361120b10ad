// Settings access: section "EXD" of the workstation settings file.
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"

#include <array>
#include <mutex>

namespace tq {

namespace {

// The settings that name the bank's own keys.
constexpr std::array<const char*, 10> kOwnKeySettings = {
    "szVerbaSign", "szVerbaSignFNS", "szVerbaSignFTS", "szVerbaSignKFMa",   "szVerbaCode",
    "szFNSCodeBy", "szFTSCodeBy",    "szKFMCodeBy",    "szCryCodeReceiver", "szDITCodeReceiver"};

// Every signature check asks for them: they are read from the settings file once per version
// of the file (the stamp the settings reader keeps its own copy by), not ten times a check.
struct SavedOwnKeys {
    std::mutex m;
    std::string file;
    fs::Stamp stamp;
    std::array<std::string, kOwnKeySettings.size()> values;
};

SavedOwnKeys& savedOwnKeys() {
    static SavedOwnKeys s;
    return s;
}

std::array<std::string, kOwnKeySettings.size()> ownKeysInFile(cEXD& exd) {
    const std::string posix = fs::toPosix(exd.INIFILE.view());
    const fs::Stamp st = fs::stampOf(posix);
    SavedOwnKeys& saved = savedOwnKeys();
    if (st.present) {
        std::lock_guard lock(saved.m);
        if (saved.file == posix && saved.stamp == st)
            return saved.values;
    }
    std::array<std::string, kOwnKeySettings.size()> values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = exd.mGetIniValue(kOwnKeySettings[i], "");
    // A file changed while it was read keeps nothing: the next check reads it again.
    if (st.present && fs::stampOf(posix) == st) {
        std::lock_guard lock(saved.m);
        saved.file = posix;
        saved.stamp = st;
        saved.values = values;
    }
    return values;
}

void forgetOwnKeys() {
    SavedOwnKeys& saved = savedOwnKeys();
    std::lock_guard lock(saved.m);
    saved.file.clear();
}

} // namespace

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
    const std::array<std::string, kOwnKeySettings.size()> loaded = {
        exd.SZVERBASIGN.str(),      exd.SZVERBASIGNFNS.str(), exd.SZVERBASIGNFTS.str(),
        exd.SZVERBASIGNKFMA.str(),  exd.SZVERBACODE.str(),    exd.SZFNSCODEBY.str(),
        exd.SZFTSCODEBY.str(),      exd.SZKFMCODEBY.str(),    exd.SZCRYCODERECEIVER.str(),
        exd.SZDITCODERECEIVER.str()};
    const std::array<std::string, kOwnKeySettings.size()> saved = ownKeysInFile(exd);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // The settings file holds what the settings window saved; the object what was loaded.
        for (const std::string* v : {&saved[i], &loaded[i]}) {
            const std::string_view mine = trim(*v);
            if (mine.size() >= kSubscriber &&
                id.substr(0, kSubscriber) == mine.substr(0, kSubscriber))
                return true;
        }
    }
    return false;
}

int cEXD::mPutIniValue(std::string_view key, std::string_view value) {
    // A failed write leaves the settings file as it was; the caller decides how to report it.
    forgetOwnKeys();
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
