// One entry of a stand-in library's table: the name a caller asks the loader for and the
// function that answers it.
#pragma once

#include <string>
#include <utility>

namespace tq {

template <class F> std::pair<std::string, void*> standInEntry(const char* name, F* f) {
    return {name, reinterpret_cast<void*>(f)};
}

} // namespace tq
