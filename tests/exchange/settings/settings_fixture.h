// An exchange object with the settings subsystem and the program's modules registered (the
// catalogues and default step sets hold the modules' numbers), over a private folder holding its
// settings file and journal, and a responder that records every box.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/settings/exd_def.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "regulators/modules.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::test {

struct SettingsFixture : ::testing::Test {
    TempDir dir;
    StartFolder start{dir.str()};
    ScriptedUi ui;
    std::unique_ptr<cEXD> exd = std::make_unique<cEXD>();
    cEXD_Def* def = nullptr;

    void SetUp() override {
        exd->INIFILE = iniFile();
        exd->SZPATH = (dir / "data").string() + "/";
        assembleExchange(*exd);
        assembleModules(*exd);
        exd->mInit();
        def = static_cast<cEXD_Def*>(exd->PCEXD_DEF);
    }
    void TearDown() override { exd.reset(); }
    std::string iniFile() const { return (dir / "TQ_EXD.ini").string(); }
    std::vector<std::string> keysInFile() const { return ini::keys(iniFile(), "EXD"); }
    std::string inFile(std::string_view key) const { return ini::getString(iniFile(), "EXD", key); }
};

} // namespace tq::test
