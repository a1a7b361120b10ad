// The pieces the default step sets of the form types share: the fixed-width parameter texts of
// the Verba-OW steps, the names of the closing steps, and the set of a form type that lists its
// files in one step and processes them in the next. The settings' own sets and the sets the
// modules declare (ExdModule::defaultSteps) are built of them.
#pragma once

#include "exchange/core/exd_module.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The text padded with blanks to the width (a longer text stays as it is).
std::string exdPadded(std::string_view s, std::size_t width);

// The signing step's carrier: "B:" in 33 columns and the virtual disk.
const std::string& exdSignMedia();
// The encryption step's key, carrier and virtual disk, in 33-column slots.
const std::string& exdCryptKey();

inline constexpr const char* kExdRunStepName = "Запустить внешнюю программу";
inline constexpr const char* kExdCloseStepName = "Закрыть задание";
// The transport program's command line of the run step.
inline constexpr const char* kExdAstraCommand = "~AstraPath~~AstraEXE~ ~AstraBox~";

// A form type's list step and processing step.
struct ExdListSet {
    int32_t listKind;
    const char* listName;
    const char* listP1;
    const char* listP2;
    const char* listP3;
    int32_t procKind;
    const char* procName;
    const char* procP1;
    const char* procP2;
};
// The list step (sort 1), the processing step (2), the transport program, inactive, and the
// closing step (sorts 4 and 5; 3 and 4 when `close` is set).
std::vector<ExdDefaultStep> exdListSteps(const ExdListSet& s, bool close = false);

// A module's numbers of a form type worked by a list step and a processing step: the form type's
// catalogue row, the rows of its two step kinds and its default set (exdListSteps). The module
// adds its panels and the rest.
ExdModule exdListModule(std::string name, ExdFormTypeRow type, std::string listKindName,
                        std::string procKindName, const ExdListSet& set, bool close = false);

} // namespace tq
