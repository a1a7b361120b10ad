// The UFEBS object's transport-server client: after the program's registration the object
// starts the facade on its own settings file, and its protection codes, key-set variants and
// Base64 go through the real client.
#include "../net/svk/svk_keys_fixture.h"
#include "exchange/core/exd.h"
#include "shell/exd_isvk_bridge.h"
#include "shell/isvk_bridge.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <gtest/gtest.h>

namespace tq::test {
namespace {

using IsvkBridge = SvkKeys;

TEST_F(IsvkBridge, UfebsObjectReachesTheClientThroughItsFacade) {
    {
        cUFEBC bare;
        bare.mInit();
        EXPECT_EQ(bare.PCISVK, nullptr); // nothing registered: no facade
    }
    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        EXPECT_EQ(u.PCISVK->profileVZ(3), 3);
        EXPECT_EQ(u.PCISVK->profileVZ(8), 0);
        std::string code;
        ASSERT_EQ(u.PCISVK->createZK("Платеж", code, 0, 3), 1);
        EXPECT_EQ(svk.mCheckZK("Платеж", code, 3), 1);
        // The authentication code of a received envelope is checked by the client, and only
        // over the text it was made for.
        EXPECT_EQ(u.PCISVK->checkKA("Платеж", code, 3), 1);
        EXPECT_EQ(u.PCISVK->checkKA("Платеж 2", code, 3), 0);
        std::string bytes;
        ASSERT_TRUE(u.PCISVK->base64Decode("QUJD", bytes));
        EXPECT_EQ(bytes, "ABC");
        EXPECT_FALSE(u.PCISVK->base64Decode("@@", bytes));
    }
    registerIsvkFacade(nullptr);
}

TEST_F(IsvkBridge, ExchangeObjectReachesTheClientThroughItsFacade) {
    cEXD exd;
    exd.INIFILE = prog("zn_UFEBC.ini");
    registerExdIsvk(exd);
    ExdIsvk* f = exd.mGetISVK();
    ASSERT_NE(f, nullptr);
    // The client's own Base64 decoder (command 19) answers through the facade.
    const std::string text = "QUJD";
    char out[8] = {};
    ASSERT_EQ(f->mGetData(19, reinterpret_cast<intptr_t>(out),
                          reinterpret_cast<intptr_t>(text.data()),
                          static_cast<intptr_t>(text.size())),
              3);
    EXPECT_EQ(std::string(out, 3), "ABC");
    // Its profiles are those of the client's settings.
    EXPECT_EQ(f->mGetData(39, 3), 3);
    EXPECT_EQ(exd.mKill_ISVK(), 0);
    EXPECT_EQ(exd.PCISVK, nullptr);
}

} // namespace
} // namespace tq::test
