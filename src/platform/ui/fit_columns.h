// Columns of a list widened to their headings and to what their rows show, up to a limit, so
// that a list opens with its texts readable; a column the window hid stays hidden, one that
// sizes or stretches itself is left to its header, and none is ever made narrower.
#pragma once

class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace tq::kit {

// The widest a column grows to fit its rows (a longer text is cut, as the operator expects of
// purposes and names).
constexpr int kFitColumnLimit = 360;

// The column heading of a list (a table or a tree); none for other item views.
QHeaderView* columnHeaderOf(QAbstractItemView* view);

// A column a list leaves as it is: hidden (it holds data only), the last one when it stretches
// over the rest of the list, or one that sizes or stretches itself.
bool columnLeftAlone(const QHeaderView* header, int column);

// The columns of a table or a tree; other item views are left alone.
void fitColumnsToContent(QAbstractItemView* view);
// Every list of a window fitted as the window is polished for its first show.
void fitListsOnOpen(QWidget* window);

} // namespace tq::kit
