// SvkKeyWindows: how the transport-server client reaches its own windows (the key-set profile
// window, the file encryption window and the transport-file viewer). The network windows
// library binds one at start-up; unbound, the client's operations work and no window opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bound_windows.h"

namespace tq {

class cSVK;

class SvkKeyWindows : public BoundWindows<SvkKeyWindows> {
public:
    virtual ~SvkKeyWindows() = default;
    // "Профиль (Сигнатура)" on list position `pos` (mode 1 add, 2 change, 3 delete).
    virtual void profileWindow(cSVK& svk, int32_t mode, std::size_t pos) = 0;
    // "Шифрование файла" with a context that signs and encrypts.
    virtual void encryptWindow(cSVK& svk, int32_t ctx) = 0;
    // The transport-file viewer; the result of its last decompression.
    virtual int transportFileWindow(cSVK& svk, std::string_view file, int32_t profile) = 0;
};

} // namespace tq
