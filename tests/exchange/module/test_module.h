// A regulator module that lives only in the tests. It plugs into the exchange through
// registerModule alone (no file of the exchange names it) and records what reaches it: a form
// type of its own with its window and summary, a step kind of the form run, the recogniser of
// one archive type and two frame menu entries (one the frame lists as not available, one new).
#pragma once

#include "exchange/core/exd_module.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

struct TestModuleLog {
    std::vector<std::string> events;
};

inline constexpr int32_t kTestFormType = 90;
inline constexpr int32_t kTestStepKind = 90;
// An "AFT" member of a FORSEND archive.
inline constexpr int32_t kTestArchiveType = 37;
inline constexpr const char* kTestMenu = "EXD";
inline constexpr const char* kTestMenuEntry = "Тестовый модуль";
// What the recogniser writes into the entries it reads.
inline constexpr const char* kTestResult = "Разобрано тестовым модулем";

// The catalogue rows it declares for its form type and step kind.
inline constexpr const char* kTestFormTypeName = "Форма тестового модуля";
inline constexpr const char* kTestStepKindName = "Шаг тестового модуля";

ExdModule testModule(std::shared_ptr<TestModuleLog> log);

} // namespace tq::test
