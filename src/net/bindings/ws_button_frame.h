// The window that holds a socket binding's state button (cWS::EWINSOCK): the binding names
// the button by its number and gives it the text of its new state. The window that shows the
// button implements this and hands itself over as cWS::APPFRAME.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

class WsButtonFrame {
public:
    virtual ~WsButtonFrame() = default;
    virtual void setButtonText(int32_t control, std::string_view text) = 0;
};

} // namespace tq
