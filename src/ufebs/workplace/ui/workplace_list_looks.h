// The looks of the day tabs' lists "Касса" and "СЭД" (cUFEBC.mSetCashListLook and
// mSetSEDListLook): the colours of their row styles. A list or a tree of the window kit.
#pragma once

#include "platform/ui/record_model.h"
#include "ufebs/core/ufebs.h"

#include <QColor>

#include <string_view>

namespace tq {

// Cash list: 1 green, 2 olive, 3 blue, 4 red.
template <class View> View& cashListLook(View& v) {
    v.defineStyle(1, {QColor(0, 128, 0)})
        .defineStyle(2, {QColor(128, 128, 0)})
        .defineStyle(3, {QColor(0, 0, 255)})
        .defineStyle(4, {QColor(255, 0, 0)});
    return v;
}

// SED list: 1 green, 2 olive, 3 blue, 4 grey, and 11 to 14 the same in bold.
template <class View> View& sedListLook(View& v) {
    const QColor colours[] = {QColor(0, 128, 0), QColor(128, 128, 0), QColor(0, 0, 255),
                              QColor(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        kit::CellStyle s;
        s.fg = colours[i];
        v.defineStyle(i + 1, s);
        s.bold = true;
        v.defineStyle(i + 11, s);
    }
    return v;
}

// cUFEBC.mSetSEDListLook: the SED list's look, the title of the tab that holds it remembered
// in the object (SZTABSED) for the counted title.
template <class View> View& mSetSEDListLook(cUFEBC& u, View& v, std::string_view tabTitle) {
    u.SZTABSED = tabTitle;
    return sedListLook(v);
}

} // namespace tq
