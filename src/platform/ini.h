// ini: settings files as the Windows profile functions read and write them.
//
// Sections and keys are found without regard to case; values are CP1251 texts; a missing
// file, section or key gives the default. A value is written back only when it changed.
// Registry values come from a section of the settings file named after the registry key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::ini {

std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def = {});
int32_t getInt(std::string_view file, std::string_view section, std::string_view key,
               int32_t def = 0);
// Writes a value (creating file and section when needed); false when the file could not be
// written. Writing the value already there leaves the file untouched.
bool putString(std::string_view file, std::string_view section, std::string_view key,
               std::string_view value);
bool putInt(std::string_view file, std::string_view section, std::string_view key, int32_t value);
std::vector<std::string> sections(std::string_view file);
std::vector<std::string> keys(std::string_view file, std::string_view section);

} // namespace tq::ini
