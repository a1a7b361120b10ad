// ExdModuleSettings: the values of the setting keys the modules declare, kept by the exchange
// object under the key's name (without regard to case). The settings load and save fill it
// through the key table; a module reads its values through its own accessors. A key never set
// reads as empty text (0 as a number).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tq {

class ExdModuleSettings {
public:
    ExdModuleSettings() = default;
    ExdModuleSettings(const ExdModuleSettings&) = delete;
    ExdModuleSettings& operator=(const ExdModuleSettings&) = delete;

    std::string text(std::string_view key) const;
    int32_t number(std::string_view key) const;
    void set(std::string_view key, std::string_view value);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_; // by the key upper-cased
};

} // namespace tq
