/*
 * Holds the one bound set of form windows in an atomic pointer; set returns the previous pointer,
 * null at first.
 */
#include "regulators/customs/common/customs_form_windows.h"

#include <atomic>

namespace tq::modules::customs {

namespace {
std::atomic<CustomsFormWindows*> bound{nullptr};
}

CustomsFormWindows* CustomsFormWindows::set(CustomsFormWindows* windows) {
    return bound.exchange(windows);
}

CustomsFormWindows* CustomsFormWindows::get() {
    return bound.load();
}

} // namespace tq::modules::customs
