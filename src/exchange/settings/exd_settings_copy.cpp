#include "exchange/settings/exd_settings_copy.h"

#include "exchange/settings/exd_settings_table.h"

namespace tq {

std::string ExdSettingsCopy::get(std::string_view key) const {
    const RecordDesc& d = descriptor<tqExdSettings>();
    int i = d.indexOf(key);
    return i > 0 ? d.get(&rec, i) : std::string();
}

int32_t ExdSettingsCopy::number(std::string_view key) const {
    return exdNumber(get(key));
}

bool ExdSettingsCopy::set(std::string_view key, std::string_view value) {
    const RecordDesc& d = descriptor<tqExdSettings>();
    int i = d.indexOf(key);
    if (i <= 0)
        return false;
    const FlatField* f = d.at(i);
    if (f->f->kind == Kind::CString) {
        d.set(&rec, i, value);
        return true;
    }
    d.set(&rec, i, std::to_string(exdNumber(value)));
    return true;
}

} // namespace tq
