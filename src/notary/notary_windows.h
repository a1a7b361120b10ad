// The notary main window "Подписание в Нотариат", as the module's menu entry opens it; the
// window library binds it.
#pragma once

namespace tq {

class NotaryWindows {
public:
    virtual ~NotaryWindows() = default;
    // Opens the main window over the global notary object.
    virtual void open() = 0;

    // The bound implementation (nullptr: none, the entry then does nothing).
    static NotaryWindows* bind(NotaryWindows* windows);
    static NotaryWindows* bound();
};

} // namespace tq
