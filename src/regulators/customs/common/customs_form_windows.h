// The form windows of the customs forms that work in their own window, as the module's headless
// side opens them. The module's window library binds them (setupWindows); unbound (a run
// without a display), the form is read and listed and nothing is shown.
#pragma once

#include "exchange/core/exd.h"
#include "platform/bound_windows.h"

#include <cstdint>

namespace tq::modules::customs {

class cExdFts390Form;
class cExdUkvbkForm;
class cExdVfForm;

class CustomsFormWindows : public BoundWindows<CustomsFormWindows> {
public:
    virtual ~CustomsFormWindows() = default;
    // The 390-P form window over its loaded form; returns when it closes (0 the make ran, -1
    // the listing could not be made).
    virtual int fts390FormWindow(cExdFts390Form& form) = 0;
    // The 4498-U form window over its loaded form; returns when it closes.
    virtual int vfFormWindow(cExdVfForm& form) = 0;
    // The UKVBK form window over its loaded form; returns when it closes.
    virtual int ukvbkFormWindow(cExdUkvbkForm& form) = 0;
};

// Opens the form's own window (`window` of the bound windows) over the form read and listed:
// the window's answer (0 when none is bound); 0 when the form cannot be read, -1 when its
// listing cannot be made.
template <class Form>
int openCustomsFormWindow(cEXD& exd, int32_t formId, int (CustomsFormWindows::*window)(Form&)) {
    Form form(exd, formId);
    if (!form.open())
        return 0;
    if (form.refreshList() < 0)
        return -1;
    CustomsFormWindows* w = CustomsFormWindows::bound();
    return w ? (w->*window)(form) : 0;
}

} // namespace tq::modules::customs
