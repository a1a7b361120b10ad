// The keyboard and the look that every window of the program shares.
//
// Controls are counted in the order the window creates them (1, 2, ...), not by the tab
// order: a prompt, its entry and the entry's "..." lookup button are three controls in a row.
#pragma once

#include <vector>

class QWidget;

namespace tq::kit {

// The window's controls in creation order: entries, buttons, check boxes, spins, drop lists,
// lists, texts and prompts, group boxes and panels (parts of a control are not controls).
std::vector<QWidget*> controlsOf(QWidget* window);
// True for texts, prompts, group boxes and panels: they never take the focus.
bool isDisplayOnly(const QWidget* control);
// 1-based number of the control that has the focus, 0 when none of the window's has it.
int currentField(QWidget* window);

// Enter confirms the field and moves to the next one, stepping over the "..." lookup button
// beside it (and a "..." or "V" button right behind that); Esc moves back over lookup
// buttons. Enter on buttons, lists and multi-line texts keeps its usual meaning. Acts on the
// controls the window has when called (call it once the window is built).
void enter2Tab(QWidget* window);

// The common list style: row height `style` in dialog units (-1 gives 8; a value below -1
// gives its absolute value with white headings), grey grid lines, and light-grey headings
// with black text on the first 255 columns of every list and drop list of the window.
void setListStyle(QWidget* window, int style = 10);

// Tooltips from the status-bar hints of controls first..last (two blanks make a new line);
// controls without a hint are left alone.
void msg2Tip(QWidget* window, int first, int last);

} // namespace tq::kit
