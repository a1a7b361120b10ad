// The scratch folder of one benchmark process and an exchange object set up over it as the
// program sets one up.
#pragma once

#include "exchange/core/exd.h"
#include "shell/program.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tqbench {

// The process's scratch folder under the temporary folder: `prefix` and the process id, made on
// the first call and removed when the process ends.
inline const std::filesystem::path& scratchFolder(const char* prefix) {
    namespace sfs = std::filesystem;
    static const sfs::path root = [prefix] {
        sfs::path r = sfs::temp_directory_path() / (prefix + std::to_string(getpid()));
        sfs::create_directories(r);
        return r;
    }();
    static const struct Gone {
        ~Gone() {
            std::error_code ec;
            sfs::remove_all(root, ec);
        }
    } gone;
    return root;
}

// `exd` with a settings file of its own in `folder` (the regulators' exchanges on), its modules
// assembled and its settings read.
inline void setUpExchange(tq::cEXD& exd, const std::filesystem::path& folder) {
    std::ofstream(folder / "TQ_EXD.ini") << "[Global]\r\nOnlyUFEBS=0\r\n";
    exd.INIFILE = (folder / "TQ_EXD.ini").string();
    tq::assembleExchange(exd);
    exd.mInit();
}

} // namespace tqbench
