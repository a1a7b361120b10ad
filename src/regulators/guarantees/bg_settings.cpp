/*
 * Declares the two folder settings of the guarantees and reads or sets their values in the
 * exchange object's moduleSettings. The declarations and the accessors share the same key
 * constants, so a value is looked up under the name it was declared with.
 */
#include "regulators/guarantees/bg_settings.h"

#include "exchange/core/exd_settings_fields.h"

namespace tq {

namespace {

constexpr const char* kCopyTo = "szFTSBGCopyTo";
constexpr const char* kSavePath = "szFTSBGSavePath";

} // namespace

// Both keys carry a literal default folder and are marked to get a closing backslash on saving.
std::vector<ExdSettingKey> bgSettingKeys() {
    return {
        {.key = kCopyTo,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FTSBG\\toABS\\",
         .description = "",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None,
         .after = "szFTS_390p_SavePath",
         .rank = 10},
        {.key = kSavePath,
         .kind = ExdKeyKind::Text,
         .width = 255,
         .defKind = ExdDefault::Literal,
         .def = "work\\FTSBG\\Arh\\",
         .description = "",
         .save = ExdSave::AddBackslash,
         .hook = ExdLoadHook::None},
    };
}

std::string bgSavePath(const ExdSettings& exd) {
    return exd.moduleSettings.text(kSavePath);
}

std::string bgCopyTo(const ExdSettings& exd) {
    return exd.moduleSettings.text(kCopyTo);
}

// Paths are cut to 254 bytes, one below the declared width of 255; a 300-byte path loses its last
// 46.
void setBgSavePath(ExdSettings& exd, std::string_view path) {
    exd.moduleSettings.set(kSavePath, path.substr(0, std::min<std::size_t>(path.size(), 254)));
}

void setBgCopyTo(ExdSettings& exd, std::string_view path) {
    exd.moduleSettings.set(kCopyTo, path.substr(0, std::min<std::size_t>(path.size(), 254)));
}

} // namespace tq
