// Dialog units, the measure the window tables give sizes in: a quarter of the average
// character width across, an eighth of the line height down, in the widget's font.
#pragma once

class QWidget;

namespace tq::kit {

// Pixels of a width in dialog units for a widget's font.
int dialogUnitsX(const QWidget* w, int units);
int dialogUnitsY(const QWidget* w, int units);

} // namespace tq::kit
