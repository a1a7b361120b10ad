// The shared status window of long exchange operations: two text lines and two bars, opened,
// set and closed through the exchange object only. Switched off by the setting "fUseWStatus",
// every call is harmless. One lock keeps the fields whole between threads.
#include "exchange/core/exd.h"

#include "platform/status_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

int cEXD::mWStatus_Open() {
    std::lock_guard lock(statusMutex_);
    if (!FUSEWSTATUS || FWSTATUS)
        return 0;
    status_ = ui().openStatus("В работе");
    if (!status_)
        return 0;
    PWSTATUS = 1;
    FWSTATUS = 1;
    ESTATUS1 = 1;
    ESTATUS2 = 3;
    EPROGRESS1 = 2;
    EPROGRESS2 = 4;
    bars_[0] = bars_[1] = Bar{};
    return 0;
}

int cEXD::mWStatus_Close() {
    std::lock_guard lock(statusMutex_);
    if (FWSTATUS != 1)
        return 0;
    status_.reset();
    PWSTATUS = 0;
    FWSTATUS = 0;
    return 0;
}

int cEXD::mWStatus_SetProp(int32_t control, StatusProp prop, std::string_view text) {
    std::string_view t = trimRight(text);
    return mWStatus_SetPropC(control, prop, t.substr(0, std::min<std::size_t>(t.size(), 254)));
}

int cEXD::mWStatus_SetPropC(int32_t control, StatusProp prop, std::string_view text) {
    std::lock_guard lock(statusMutex_);
    if (FWSTATUS != 1 || control == 0 || !status_)
        return 0;
    if (prop == StatusProp::Text && (control == ESTATUS1 || control == ESTATUS2))
        status_->setText(control == ESTATUS1 ? 1 : 2, text);
    return 0;
}

int cEXD::mWStatus_SetPropLong(int32_t control, StatusProp prop, int32_t value) {
    std::lock_guard lock(statusMutex_);
    if (FWSTATUS != 1 || control == 0 || !status_)
        return 0;
    if (control == ESTATUS1 || control == ESTATUS2) {
        if (prop == StatusProp::Hide)
            status_->setLineHidden(control == ESTATUS1 ? 1 : 2, value != 0);
        return 0;
    }
    if (control != EPROGRESS1 && control != EPROGRESS2)
        return 0;
    int n = control == EPROGRESS1 ? 0 : 1;
    Bar& b = bars_[n];
    switch (prop) {
    case StatusProp::Hide:
        b.hidden = value != 0;
        status_->setBarHidden(n + 1, b.hidden);
        break;
    case StatusProp::RangeHigh:
        b.high = value;
        break;
    case StatusProp::Progress:
        b.value = value;
        break;
    case StatusProp::Text:
        return 0;
    }
    // A value past the bound leaves the bar full.
    status_->setProgress(n + 1, std::min(b.value, b.high), b.high);
    return 0;
}

int cEXD::mWStatus_Step(std::string_view text) {
    mWStatus_SetProp(ESTATUS1, StatusProp::Text, text);
    int32_t index;
    {
        std::lock_guard lock(statusMutex_);
        index = ++LINDEX1;
    }
    mWStatus_SetPropLong(EPROGRESS1, StatusProp::Progress, index);
    return 0;
}

} // namespace tq
