// A journal in a private folder: the start folder, the settings file and a fresh exchange
// object with a bank identity, and a responder that records every box.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::test {

struct JournalFixture : ::testing::Test {
    TempDir dir;
    std::string oldStart = fs::startFolder();
    ScriptedUi ui;
    std::unique_ptr<cEXD> exd = std::make_unique<cEXD>();

    void SetUp() override {
        fs::setStartFolder(dir.str());
        exd->INIFILE = (dir / "TQ_EXD.ini").string();
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
        exd->SZPERSON = "Иванов";
        exd->mInit();
    }
    void TearDown() override {
        exd.reset();
        fs::setStartFolder(oldStart);
    }
    std::filesystem::path journalDir() const { return dir / "data" / "12340"; }
};

// Registers a module whose handler is an H (made at once: the object is initialised) and
// returns the handler.
template <class H> H* installHandler(cEXD& exd, std::string module) {
    exd.registerModule(
        ExdModule{.name = std::move(module), .makeHandler = [] { return std::make_unique<H>(); }});
    return exd.modules().handler<H>();
}

} // namespace tq::test
