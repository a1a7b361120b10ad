// The test module's state of a form run and the widgets of its tab (what its window library
// would bind).
#pragma once

#include "exchange/engine/form/form_run_part.h"
#include "exchange/engine/ui/form_run_tab_view.h"

#include <string>
#include <vector>

class QLabel;

namespace tq::test {

struct TestTabLines : cExdFormRunPart {
    std::vector<std::string> lines;
    void mFree() override { lines.clear(); }
};

class TestTabView : public FormRunTabView {
public:
    TestTabView(FormRunWindow& w, kit::Form& page);
    void show() override;
    std::string shown() const;

private:
    FormRunWindow& w_;
    QLabel* text_ = nullptr;
};

// Binds the tab's widgets, as the module's window setup does.
void bindTestFormRunTab();

} // namespace tq::test
