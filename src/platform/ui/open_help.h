// "Помощь" of a window: its help opened by the desktop, or, when that cannot be done, a box that
// says where the help lives, so the button never does nothing.
#pragma once

#include <string_view>

namespace tq::kit {

// `address` is an internet address or a program path of a help file. True when the desktop
// took it.
bool openHelp(std::string_view address);

} // namespace tq::kit
