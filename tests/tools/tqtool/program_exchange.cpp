#include "program_exchange.h"

#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "tool.h"

#include <filesystem>

namespace tqtool {

std::unique_ptr<tq::cEXD> programExchange(const std::string& name, const std::string& ini) {
    if (!haveSettingsFile(name, ini) || !exchangeSettingsUsable(name, ini))
        return nullptr;
    const std::filesystem::path p = hostPath(ini);
    tq::fs::setStartFolder(p.parent_path().string() + "/");
    const std::string file = tq::fs::fromPosix(p.string());
    tq::fs::setSettingsFile(file);
    tq::gIniFile = file;
    auto exd = std::make_unique<tq::cEXD>();
    exd->INIFILE = file;
    tq::assemble(*exd);
    return exd;
}

std::unique_ptr<tq::cEXD> journalExchange(const std::string& dir) {
    const std::string posix = hostPath(dir) + "/";
    // The exchange log of the calls goes into the journal's folder, not where the tool ran.
    tq::fs::setStartFolder(posix);
    const std::string folder = tq::fs::fromPosix(posix);
    tq::fs::setSettingsFile(folder + "TQ_EXD.ini");
    auto exd = std::make_unique<tq::cEXD>();
    exd->INIFILE = folder + "TQ_EXD.ini";
    exd->SZPATH = folder;
    tq::assemble(*exd);
    exd->mInit();
    // The registration and branch numbers name the journal's folder and key its files.
    exd->mLoadSettings();
    return exd;
}

} // namespace tqtool
