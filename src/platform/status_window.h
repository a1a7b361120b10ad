// The shared progress window of long operations, as code without windows sees it.
#pragma once

#include <string_view>

namespace tq {

// The shared progress window of long operations: two text lines, two progress bars.
class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    virtual void setTitle(std::string_view title) = 0;
    virtual void setText(int line, std::string_view text) = 0;             // line 1 or 2
    virtual void setProgress(int bar, long long value, long long max) = 0; // bar 1 or 2
    // Hides or shows a text line or a bar (1 or 2); what it holds is kept meanwhile.
    virtual void setLineHidden(int /*line*/, bool /*hidden*/) {}
    virtual void setBarHidden(int /*bar*/, bool /*hidden*/) {}
    // Offers the operator a cancel button ("Отмена") for work that asks cancelled() as it goes
    // (true), or takes it away (false). Offering it anew forgets an earlier press.
    virtual void setCancellable(bool /*on*/) {}
    // True once the operator asked to stop the operation.
    virtual bool cancelled() const { return false; }
};

} // namespace tq
