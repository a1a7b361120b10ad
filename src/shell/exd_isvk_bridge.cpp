// The exchange object's transport-server facade: the real client behind the interface the
// exchange core declares, started on the exchange settings file when first needed.
#include "shell/exd_isvk_bridge.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_isvk.h"
#include "net/svk/isvk.h"

namespace tq {

namespace {

class ExdIsvkBridge : public ExdIsvk {
public:
    explicit ExdIsvkBridge(std::string_view iniFile) { isvk_.INIFILE = iniFile; }
    int mInit() override { return isvk_.mInit(0); }
    int mKill() override { return isvk_.mKill(); }
    int mGetData(int32_t command, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5,
                 intptr_t a6, intptr_t a7, intptr_t a8) override {
        return isvk_.mGetData(command, a1, a2, a3, a4, a5, a6, a7, a8);
    }

private:
    cISVK isvk_;
};

} // namespace

void registerExdIsvk(cEXD& exd) {
    exd.registerIsvk([](std::string_view iniFile) -> std::unique_ptr<ExdIsvk> {
        return std::make_unique<ExdIsvkBridge>(iniFile);
    });
}

} // namespace tq
