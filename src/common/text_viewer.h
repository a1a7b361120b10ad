// The text viewer "Просмотр" that tcIO.mViewBuff opens. Its window lives with the other
// windows; this port is how the headless code reaches it. The program binds the window's
// implementation at start-up; unbound (tests, headless runs) nothing is shown.
#pragma once

#include <string_view>

namespace tq {

class TextViewer {
public:
    virtual ~TextViewer() = default;
    // Shows the text (CP1251) with the DOS flag and the file name in the viewer window and
    // returns when the operator closes it.
    virtual void show(std::string_view text, bool dos, std::string_view fileName) = 0;
};

// The viewer in force, or nullptr when none is bound.
TextViewer* textViewer();
// Binds a viewer for the whole process (nullptr unbinds); returns the previous one. The
// caller keeps the object alive while it is bound.
TextViewer* setTextViewer(TextViewer* viewer);

} // namespace tq
