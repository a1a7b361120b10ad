// The layout check of the window tests: a window whose controls are cut or lie on each other is
// a fault whatever its test was about.
//
// The window tests' main() installs it: every window (a top-level widget or a frame's MDI child)
// is looked at the first time it shows, at the size it opens with, on every page of its tabs
// (the pages are switched without their signals, so the window's own code does not run).
// A visible input control (entry, button, check box, list, drop list, spin, text) is at fault
// when its parent or the window cuts it, when it lies on another input control or on a text
// label, or when a button or check box is narrower than its text. A window larger than the
// screen it opens on is at fault, and so is a page of fields that scrolls sideways in it, and a
// read-only entry too narrow for its value (up to 40 characters). A list's column is at fault
// when it is narrower than its heading or than its rows (up to a limit; longer texts are cut
// on purpose). A fault fails the test that
// showed the window. With TQ_LAYOUT_SHOTS set to a folder, each window and page looked at is
// saved there as a picture for review.
#pragma once

#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace tq::test {

// The faults of `window` as it stands, with every tab page looked at; empty when it is sound.
std::vector<std::string> layoutFaults(QWidget* window);

// A test that calls layoutFaults on a window itself keeps the check off it when it shows.
void lookAtLayoutMyself(QWidget* window);

// The pixels of its text a line entry cannot show at once (0 when the text shows whole).
int textCut(const QLineEdit* e);

// Saves a picture of `w` under the build folder as `name` for review; gives its path.
std::string grabTo(QWidget& w, const std::string& name);

// Looks at every window the first time it shows (the window tests' main() calls it once).
void installLayoutCheck();

} // namespace tq::test
