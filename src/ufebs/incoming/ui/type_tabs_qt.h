// TypeTabsQt: the message-type tabs of a workplace window shown only for the types the day
// holds, each with its count on the control before its label.
#pragma once

class QWidget;

namespace tq {

class cUFEBC;

class TypeTabsQt {
public:
    // cUFEBC.mShowTypeTabs over the labels and buttons of `window`, in creation order. 0.
    static int apply(cUFEBC& u, QWidget* window);
};

} // namespace tq
