// The text viewer "Просмотр" that tcIO.mViewBuff opens, as the headless object sees it. The
// window library binds its implementation at start-up (TextWindows::bind); unbound (tests,
// headless runs) nothing is shown.
#pragma once

#include <string_view>

#include "platform/bound_windows.h"

namespace tq {

class TextWindows : public BoundWindows<TextWindows> {
public:
    virtual ~TextWindows() = default;
    // Shows the text (CP1251) with the DOS flag and the file name in the viewer window and
    // returns when the operator closes it.
    virtual void viewText(std::string_view text, bool dos, std::string_view fileName) = 0;
};

} // namespace tq
