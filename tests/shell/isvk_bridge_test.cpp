// The UFEBS object's transport-server client: after the program's registration the object
// starts the facade on its own settings file, and its protection codes, key-set variants and
// Base64 go through the real client.
#include "../net/svk/svk_keys_fixture.h"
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

} // namespace
} // namespace tq::test
