// A value checked against a short list written at the call ({101, 103, 104}).
#pragma once

#include <initializer_list>

namespace tq {

// True when `v` equals one of `list`.
template <class T, class U> bool oneOf(const T& v, std::initializer_list<U> list) {
    for (const U& x : list)
        if (v == x)
            return true;
    return false;
}

} // namespace tq
