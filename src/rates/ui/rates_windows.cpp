// The exchange-rate download: the module's windows.
#include "rates/moex_windows.h"
#include "rates/ui/moex_window.h"

namespace tq::modules::rates {

namespace {

class Windows : public MoexWindows {
public:
    void open(const std::string& iniFile) override { (new MoexWindow(iniFile))->open(); }
};

} // namespace

void setupWindows() {
    static Windows windows;
    MoexWindows::bind(&windows);
}

} // namespace tq::modules::rates
