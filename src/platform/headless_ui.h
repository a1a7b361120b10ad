// The message port of a run without windows.
#pragma once

#include "platform/ui_port.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The headless binding: every box is logged to standard error as "caption: text" (in the
// terminal's UTF-8) and answered with its default button.
class HeadlessUi : public UiPort {
public:
    unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                     unsigned def) override;
    std::unique_ptr<StatusWindow> openStatus(std::string_view title) override;
    std::vector<std::string> pickFiles(const FilePick&) override { return {}; }
    std::string pickFolder(std::string_view, std::string_view) override { return {}; }
    void setClipboard(std::string_view text) override { clip_ = std::string(text); }
    std::string clipboard() override { return clip_; }
    void beep() override {}
    bool shellOpen(std::string_view) override { return false; }

private:
    std::string clip_;
};

} // namespace tq
