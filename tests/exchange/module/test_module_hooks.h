// The test module's engine hooks: its handler makes the transport containers of XML reports
// (ExdMpso) and the currency-control report's KFB file with its volumes (ExdKliko), records
// each call and writes what the real module would write, so the form run's steps after the
// hook find the files.
#pragma once

#include "exchange/module/test_module.h"

namespace tq::test {

// The container's identifier the handler gives: this followed by the mode of the call.
inline constexpr const char* kTestContainerId = "0f0e0d0c-tk";
// The KFB file, the volume and the DTMF the handler gives for a currency-control folder.
inline constexpr const char* kTestKfbName = "1234_0_2024-03-05.KFB";
inline constexpr const char* kTestVolume = "KR_12340000_000001.a01";
inline constexpr const char* kTestKfbDtmf = "20240305120000";

// Gives the module its handler with the two hooks.
void addTestHooks(ExdModule& m, std::shared_ptr<TestModuleLog> log);

} // namespace tq::test
