// FormRunTabView: the widgets of a module's tab of the form processing window. The module's
// window library binds a maker by the tab's title (bindFormRunTab, from its window setup); the
// window makes the view on the tab's page when it is built and has it show the run's lists when
// a step asks for the tab, or the view asks itself (FormRunWindow::refreshTab).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tq {

class FormRunWindow;
namespace kit {
class Form;
}

class FormRunTabView {
public:
    virtual ~FormRunTabView() = default;
    // Takes the run's state into the widgets; called while no step runs.
    virtual void show() = 0;
};

using FormRunTabMaker =
    std::function<std::unique_ptr<FormRunTabView>(FormRunWindow& window, kit::Form& page)>;

// The maker of a view class constructed from the window and the page.
template <class View> FormRunTabMaker formRunTabMaker() {
    return
        [](FormRunWindow& window, kit::Form& page) { return std::make_unique<View>(window, page); };
}

// Binds the widgets of the form-run tab of that title (a second binding replaces the first).
void bindFormRunTab(std::string title, FormRunTabMaker make);

} // namespace tq
