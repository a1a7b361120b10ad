// The host hooks: absent they give the caller's message, installed from an extension library
// they answer.
#include "platform/dyn.h"
#include "platform/ui_port.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

// Calls one hook through cUFEBC with no hooks registered, then again after loading a library that
// supplies them, and compares the answers. The registered hooks are shared by the whole process,
// so the test clears them at both ends.
TEST(UfebsHooks, AbsentThenLoadedFromAnExtensionLibrary) {
    registerUfebsHooks(nullptr);
    cUFEBC u;
    std::string docs;
    {
        test::ScriptedUi ui;
        ui.on("Внимание!", "Указатель на класс для работы с АБС РНП не задан.", BtnOk, 1);
        EXPECT_EQ(u.mABS_GetReestrDocs(5, "12", &docs), 0);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    // The library is named below without a path, so the folder must be set before loading.
    dyn::setExtensionFolder(
        std::filesystem::path(tq::test::ufebsHooksPlugin()).parent_path().string());
    EXPECT_EQ(loadUfebsHooks("no_such_bank_lib.dll"), -1);
    ASSERT_EQ(loadUfebsHooks("tq_ufebs_test_hooks.dll"), 0) << dyn::lastError();
    EXPECT_EQ(u.mABS_GetReestrDocs(5, "12", &docs), 1);
    EXPECT_EQ(docs, "5/12");
    int block = 0;
    EXPECT_EQ(ufebsHooks()->abs(3, &block), 3);
    // Block 3 comes back twice: as the result, and as 30 through the pointer.
    EXPECT_EQ(block, 30);
    EXPECT_EQ(ufebsHooks()->mbkED243({nullptr, nullptr}), 102);
    registerUfebsHooks(nullptr);
}

} // namespace
} // namespace tq
