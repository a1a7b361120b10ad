// The notary pledge registry exchange: the module's windows.
#include "notary/notary_windows.h"
#include "notary/ui/notary_main_window.h"

namespace tq::modules::notary {

namespace {

class Windows : public NotaryWindows {
public:
    void open() override { (new NotaryMainWindow(gNotarius))->open(); }
};

} // namespace

void setupWindows() {
    static Windows windows;
    NotaryWindows::bind(&windows);
}

} // namespace tq::modules::notary
