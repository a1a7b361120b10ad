// tIStat: the enumerator of a storage's elements.
#pragma once

#include "formats/xls/ole_api.h"

#include <cstddef>
#include <cstdint>

namespace tq {

class tIStat {
public:
    tIStat() = default;
    ~tIStat() { Kill(); }
    tIStat(const tIStat&) = delete;
    tIStat& operator=(const tIStat&) = delete;

    int Init(ole::OleEnum* e);
    int32_t Reset();
    // The next element: 0 with its name (CP1251, cut to the buffer), type (1 storage,
    // 2 stream) and size; 1 when there is none left or the call failed; -2 for an element
    // without a name.
    int32_t Next(char* name, std::size_t capacity, int32_t& type, uint32_t& sizeLow);
    int Kill();

    ole::OleEnum* PISTAT = nullptr;
    uint8_t PAISTATINIT = 0;
    ole::StatStg STATSTG{};
};

} // namespace tq
