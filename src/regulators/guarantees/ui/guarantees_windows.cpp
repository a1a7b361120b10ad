// Bank guarantees (545-P): the module's windows.
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/ui/principals_window.h"

namespace tq::modules::guarantees {

namespace {

class Windows : public BgWindows {
public:
    std::size_t pickPrincipal(cEXD_BG& bg) override { return PrincipalsWindow::pick(bg); }
};

} // namespace

void setupWindows() {
    static Windows windows;
    BgWindows::bind(&windows);
}

} // namespace tq::modules::guarantees
