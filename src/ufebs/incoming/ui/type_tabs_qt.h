// TypeTabsQt: the message-type tabs of a workplace window shown only for the types the day
// holds, each with its count on the control before its label, and the type names on the
// window's controls followed by their descriptions.
#pragma once

class QWidget;

namespace tq {

class cUFEBC;

class TypeTabsQt {
public:
    // cUFEBC.mShowTypeTabs over the labels and buttons of `window`, in creation order. 0.
    static int apply(cUFEBC& u, QWidget* window);
    // The labels and buttons of `window` whose text begins with "ED" and names a type of the
    // type list (its first 20 characters) read that text, a blank and the type's description;
    // any other text is kept. 0.
    static int names(cUFEBC& u, QWidget* window);
};

} // namespace tq
