// The rows behind cMisc::mGetErrorText.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq::misc {

// Each table must ascend by code, compared as unsigned, because findRow finds its row by binary
// search.
struct ErrorRow {
    uint32_t code;
    const char* text;
};

extern const ErrorRow kSystemErrors[];
extern const std::size_t kSystemErrorCount;
extern const ErrorRow kStorageErrors[];
extern const std::size_t kStorageErrorCount;

} // namespace tq::misc
