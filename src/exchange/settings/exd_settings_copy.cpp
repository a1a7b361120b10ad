/*
 * Reads and writes settings by key name, looking first in the fixed record of core keys and then
 * in the map of declared module keys. A module key therefore has to be declared before set can
 * store it. Values go in and out as text, and numbers are converted on the way.
 */
#include "exchange/settings/exd_settings_copy.h"

#include "exchange/settings/exd_settings_table.h"
#include "platform/codepage.h"

namespace tq {

ExdSettingsCopy& ExdSettingsCopy::operator=(const ExdSettingsCopy& other) {
    if (this == &other)
        return *this;
    rec = other.rec;
    ext = other.ext;
    // Assigning entry by entry, not the whole map, keeps existing nodes at their addresses. Keys
    // absent from the other copy stay with their values.
    for (const auto& [name, v] : other.modules_)
        modules_[name] = v;
    return *this;
}

void ExdSettingsCopy::declare(const ExdSettingKey& key) {
    if (!key.key)
        return;
    auto [it, added] = modules_.try_emplace(upper1251(key.key));
    if (!added)
        return;
    // Reached only for a newly added entry, so a repeated declaration cannot change the kind or
    // width.
    it->second.kind = key.kind;
    it->second.width = key.kind == ExdKeyKind::Text ? std::min(key.width, kExdModuleKeyWidth) : 0;
}

ExdSettingsCopy::ModuleValue* ExdSettingsCopy::moduleValue(std::string_view key) {
    auto it = modules_.find(upper1251(key));
    return it == modules_.end() ? nullptr : &it->second;
}

const ExdSettingsCopy::ModuleValue* ExdSettingsCopy::moduleValue(std::string_view key) const {
    auto it = modules_.find(upper1251(key));
    return it == modules_.end() ? nullptr : &it->second;
}

std::string ExdSettingsCopy::get(std::string_view key) const {
    const RecordDesc& d = descriptor<tqExdSettings>();
    int i = d.indexOf(key);
    if (i > 0)
        return d.get(&rec, i);
    if (const ModuleValue* m = moduleValue(key))
        return m->kind == ExdKeyKind::Number ? std::to_string(m->rec.NUMBER) : m->rec.TEXT.str();
    return std::string();
}

int32_t ExdSettingsCopy::number(std::string_view key) const {
    return exdNumber(get(key));
}

bool ExdSettingsCopy::set(std::string_view key, std::string_view value) {
    const RecordDesc& d = descriptor<tqExdSettings>();
    int i = d.indexOf(key);
    // An index of 0 or below means the key is not in the core record, as in get.
    if (i <= 0) {
        ModuleValue* m = moduleValue(key);
        if (!m)
            return false;
        // The width of a text counts one place for the terminator: width 30 keeps 29 characters.
        if (m->kind == ExdKeyKind::Number)
            m->rec.NUMBER = exdNumber(value);
        else
            m->rec.TEXT = value.substr(0, std::min(value.size(), std::size_t(m->width - 1)));
        return true;
    }
    const FlatField* f = d.at(i);
    if (f->f->kind == Kind::CString) {
        d.set(&rec, i, value);
        return true;
    }
    d.set(&rec, i, std::to_string(exdNumber(value)));
    return true;
}

} // namespace tq
