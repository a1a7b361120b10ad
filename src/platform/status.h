// Status: the outcome of a call of the platform layer (file layer, settings), carried back
// with the call itself: success, or the Win32-style code of the failure (2 file not found,
// 3 path not found, 5 access denied, 80 file exists, 87 bad parameter, 112 disk full, ...),
// the code the operator's messages end with. Nothing is left behind in a per-thread variable
// for a later call to overwrite.
//
//     if (Status st = fs::removeFile(path); !st)
//         show("... " + errorText(st.code()));
#pragma once

#include <concepts>
#include <cstdint>

namespace tq {

class [[nodiscard]] Status {
public:
    // Success.
    constexpr Status() = default;
    // A failure with its code; 0 means success.
    constexpr explicit Status(uint32_t code) : code_(code) {}
    // A truth value is no code: say Status() or Status(code).
    template <class T>
    requires std::same_as<T, bool> Status(T)
    = delete;

    constexpr explicit operator bool() const { return code_ == 0; }
    constexpr bool ok() const { return code_ == 0; }
    // 0 on success.
    constexpr uint32_t code() const { return code_; }

private:
    uint32_t code_ = 0;
};

} // namespace tq
