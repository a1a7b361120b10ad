#include "platform/ui/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace tq::kit {

int dialogUnitsX(const QWidget* w, int units) {
    QFontMetrics fm(w->font());
    return units * fm.averageCharWidth() / 4;
}

int dialogUnitsY(const QWidget* w, int units) {
    QFontMetrics fm(w->font());
    return units * fm.height() / 8;
}

} // namespace tq::kit
