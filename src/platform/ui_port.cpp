#include "platform/ui_port.h"

#include "platform/codepage.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace tq {

namespace {

HeadlessUi& headless() {
    static HeadlessUi h;
    return h;
}

std::atomic<UiPort*> gPort{nullptr};

class HeadlessStatus : public StatusWindow {
public:
    void setTitle(std::string_view) override {}
    void setText(int, std::string_view) override {}
    void setProgress(int, long long, long long) override {}
};

} // namespace

UiPort& ui() {
    UiPort* p = gPort.load(std::memory_order_acquire);
    return p ? *p : headless();
}

UiPort* setUi(UiPort* port) { return gPort.exchange(port, std::memory_order_acq_rel); }

unsigned HeadlessUi::message(std::string_view caption, std::string_view text, Icon, unsigned,
                             unsigned def) {
    static std::mutex m;
    std::string line = cp1251ToUtf8(caption) + ": " + cp1251ToUtf8(text) + "\n";
    std::lock_guard lock(m);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return def;
}

std::unique_ptr<StatusWindow> HeadlessUi::openStatus(std::string_view) {
    return std::make_unique<HeadlessStatus>();
}

unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                 unsigned def) {
    return ui().message(caption, text, icon, buttons, def);
}

} // namespace tq
