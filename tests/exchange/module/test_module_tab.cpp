/*
 * Gives a module one form-run tab and the step that fills it. The handoff appends a line to the
 * run's TestTabLines part and then shows the tab; TestTabView joins the part's lines into its
 * label in show(), so text added later needs another show().
 */
#include "exchange/module/test_module_tab.h"

#include "exchange/engine/form/form_run.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/module/test_module.h"
#include "platform/ui/kit.h"

#include <QLabel>

namespace tq::test {

void addTestFormRunTab(ExdModule& m) {
    m.formRunTabs.push_back({kTestTab});
    m.handoffs[kTestTabStepKind] = [](cExdFormRun& run) {
        run.part<TestTabLines>().lines.push_back(kTestTabLine);
        return run.showRunTab(kTestTab);
    };
}

TestTabView::TestTabView(FormRunWindow& w, kit::Form& page) : w_(w) {
    text_ = page.text("");
}

void TestTabView::show() {
    std::string all;
    for (const std::string& l : w_.formRun().part<TestTabLines>().lines)
        all += l;
    text_->setText(qs(all));
}

std::string TestTabView::shown() const {
    return fromQs(text_->text());
}

void bindTestFormRunTab() {
    bindFormRunTab(kTestTab, formRunTabMaker<TestTabView>());
}

} // namespace tq::test
