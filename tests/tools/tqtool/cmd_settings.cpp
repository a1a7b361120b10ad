// settings-table: the keys of section "EXD" as the settings load reads them (the modules' with
// the core's), one line each:
// key, kind, width, default, description (tab-separated, CP1251). A default copied from an
// earlier key shows as "=" and that key's name.
#include "tool.h"

#include "exchange/core/exd.h"
#include "exchange/settings/exd_settings_table.h"
#include "regulators/modules.h"

namespace tqtool {
namespace {

int settingsTableCmd(const Args& a) {
    if (!a.empty())
        return usageError("settings-table");
    std::string out;
    auto line = [&](std::string_view key, tq::ExdKeyKind kind, int width, std::string_view def,
                    std::string_view description) {
        out += std::string(key) + "\t" + (kind == tq::ExdKeyKind::Number ? "number" : "text") +
               "\t" + std::to_string(width) + "\t" + std::string(def) + "\t" +
               std::string(description) + "\n";
    };
    // The keys of an exchange object with the program's modules: theirs stand among the core's.
    tq::cEXD exd;
    tq::assembleModules(exd);
    for (const tq::ExdSettingKey& k : tq::exdSettingsTable(exd)) {
        std::string def = k.def;
        if (k.defKind == tq::ExdDefault::Copy)
            def = "=" + def;
        else if (k.defKind == tq::ExdDefault::Installation)
            def = tq::exdInstallationValue(k.key);
        line(k.key, k.kind, k.width, def, k.description);
    }
    for (int g = 1; g <= tq::kExtGroups; ++g)
        for (const tq::ExdExtKey& k : tq::exdExtKeys(g))
            line(k.key, k.kind, k.width, k.def, k.description);
    writeOut(out);
    return 0;
}

Register settingsReg{"settings-table",
                     "settings-table   (the keys of section EXD: key, kind, width, default, "
                     "description)",
                     settingsTableCmd};

} // namespace
} // namespace tqtool
