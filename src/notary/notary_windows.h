// The notary main window "Подписание в Нотариат", as the module's menu entry opens it; the
// window library binds it.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class NotaryWindows : public BoundWindows<NotaryWindows> {
public:
    virtual ~NotaryWindows() = default;
    // Opens the main window over the global notary object.
    virtual void open() = 0;
};

} // namespace tq
