// Popup menus written as one text, the way windows describe them:
//   "Открыть|-|+Подробно|-Кратко|~Удалить"
// items are separated by "|"; "-" alone is a separator; a leading "+" marks a checked item,
// a leading "-" an unchecked checkable one, "~" a disabled one. Items are numbered from 1,
// separators not counted.
#pragma once

#include <QPoint>
#include <QString>

#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace tq::kit {

struct PopupItem {
    QString text;
    int number = 0; // 0 for a separator
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
};

std::vector<PopupItem> parsePopup(std::string_view menuText);
// The menu of a popup text; each action's data() is its item number.
QMenu* buildPopup(std::string_view menuText, QWidget* parent);
// Shows the popup at a screen point; the number chosen, 0 when dismissed.
int popup(std::string_view menuText, QWidget* parent, QPoint at);

} // namespace tq::kit
