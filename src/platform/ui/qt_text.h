// The one crossing between our CP1251 texts and Qt's strings. Windows include this; the
// headless cores never do.
#pragma once

#include "platform/codepage.h"

#include <QString>
#include <string>
#include <string_view>

namespace tq {

inline QString qs(std::string_view cp1251) {
    std::u16string u = cp1251ToUtf16(cp1251);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

inline std::string fromQs(const QString& s) {
    return utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                             static_cast<std::size_t>(s.size())));
}

} // namespace tq
