// tIStorage: a storage (folder) of a compound file.
#pragma once

#include "formats/xls/ole_api.h"

#include <cstdint>
#include <string_view>

namespace tq {

class tIStorage {
public:
    tIStorage() = default;
    ~tIStorage() { Kill(); }
    tIStorage(const tIStorage&) = delete;
    tIStorage& operator=(const tIStorage&) = delete;

    // Binds the wrapper to a storage it now owns; -1 for a null pointer.
    int Init(ole::OleStorage* storage);
    // Element names are CP1251 here and UTF-16 in the file (at most 31 characters there).
    int32_t CreateStream(std::string_view name, ole::OleStream** out);
    int32_t OpenStream(std::string_view name, ole::OleStream** out);
    int32_t OpenStorage(std::string_view name, ole::OleStorage** out);
    int32_t EnumElements(ole::OleEnum** out);
    int32_t Commit();
    int Kill();

    ole::OleStorage* PISTORAGE = nullptr;
    uint8_t PAISTORAGEINIT = 0;
};

} // namespace tq
