// A protected setting of the installation that keys files (an owner password): kept in the
// secrets file (mode 0600), made there at random once when missing.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// The value of `key` of `section` in the secrets file. When it is missing and none of the files
// it keys exist yet, a random value (32 hexadecimal digits) is written there once and synced
// before it is given; processes starting at once on one folder agree on one value. Empty, with
// the reason in `problem`, when there is none to be had: the secrets file is a folder, the files
// exist already (they open only with the value they were made with), or the value cannot be
// made or written. `files` names the keyed files in that reason ("файлы журнала").
std::string installationSecret(const std::string& secretsFile, std::string_view section,
                               std::string_view key, bool filesExist, std::string_view files,
                               std::string& problem);

} // namespace tq
