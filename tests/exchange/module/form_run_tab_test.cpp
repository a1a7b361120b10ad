// The test module's tab of the form processing window, reached end to end: on a form of the
// module's type the window shows the tab its step asks for, with what the step listed; without
// the module the window has no such tab and the step is not carried out.
#include "exchange/core/exd.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/ui/exchange_engine_windows.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/module/test_module.h"
#include "exchange/module/test_module_tab.h"
#include "formats/ui/window_steps.h"

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tq::test {
namespace {

struct ModuleTab : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        setupExchangeEngineWindows();
        bindTestFormRunTab();
    }
    // The window on a run of a form of the module's type, opened offscreen.
    std::unique_ptr<FormRunWindow> window() {
        const int32_t id = addForm(kTestFormType, "TT", "1",
                                   {step(kTestTabStepKind, ""), step(35, "")}, "Вкладка модуля");
        auto run = std::make_unique<cExdFormRun>(*exd, id, today());
        EXPECT_TRUE(run->mOpen());
        auto w = std::make_unique<FormRunWindow>(*exd, std::move(run));
        w->show();
        return w;
    }
    static bool hasTab(FormRunWindow& w) {
        for (int i = 0; i < w.sheet()->count(); ++i)
            if (w.sheet()->tabText(i) == qs(kTestTab))
                return true;
        return false;
    }
};

TEST_F(ModuleTab, ItsStepShowsItsTabWithWhatTheStepListed) {
    ExdModule m = testModule(std::make_shared<TestModuleLog>());
    addTestFormRunTab(m);
    exd->registerModule(std::move(m));
    auto w = window();
    ASSERT_TRUE(until([&] { return w->nextButton()->isEnabled(); })) << ui.transcript();
    EXPECT_EQ(w->currentTab(), kTestTab);
    auto* view = dynamic_cast<TestTabView*>(w->tabView(kTestTab));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown(), kTestTabLine);
    // "Дальше" hides it again and the close step ends the run.
    w->nextButton()->click();
    ASSERT_TRUE(until([&] { return !w->isVisible(); })) << ui.transcript();
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(ModuleTab, WithoutTheModuleThereIsNoTab) {
    ui.on("Прогон формы остановлен", "Тип шага 91 не проработан!", BtnOk, 1);
    auto w = window();
    ASSERT_TRUE(until([&] { return !w->running() && w->formRun().failed(); })) << ui.transcript();
    EXPECT_FALSE(hasTab(*w));
    EXPECT_FALSE(w->tabView(kTestTab));
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

} // namespace
} // namespace tq::test
