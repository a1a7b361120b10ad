// Where a headless object keeps the windows bound to it.
//
// A core never includes a widget header. For each family of windows it opens (the ARJ list
// and member windows, the XML reader's viewers, ...) it declares a small interface,
// `<Family>Windows`, and keeps the implementation in force in one of these, the interface's
// own through BoundWindows:
//
//   // formats/arj/arj_windows.h: the interface, in the core; its binding comes with it
//   class ArjWindows : public BoundWindows<ArjWindows> {   // platform/bound_windows.h
//   public: virtual int listWindow(...) = 0; ...
//   };
//
//   ArjWindows::bind(&windows);                      // returns the previous one
//   if (ArjWindows* w = ArjWindows::bound()) ...     // nullptr: none bound
//
// The folder's `ui/` library fills every binding of the folder in its one setup function,
// which the program calls once at start-up. Unbound (headless runs, tests of the core) the
// object does its work and shows nothing. Tests bind their own implementation and put the
// previous one back when done.
#pragma once

#include <atomic>

namespace tq {

// One bound implementation for the whole process; any thread may read or change it. The
// binder keeps the object alive while it is bound.
template <class Family> class WindowBinding {
public:
    constexpr WindowBinding() noexcept = default;
    WindowBinding(const WindowBinding&) = delete;
    WindowBinding& operator=(const WindowBinding&) = delete;

    Family* get() const noexcept { return p_.load(std::memory_order_acquire); }
    // Binds `windows` (nullptr unbinds) and returns what was bound before.
    Family* set(Family* windows) noexcept {
        return p_.exchange(windows, std::memory_order_acq_rel);
    }

private:
    std::atomic<Family*> p_{nullptr};
};

} // namespace tq
