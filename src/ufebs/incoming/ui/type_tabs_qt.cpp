#include "ufebs/incoming/ui/type_tabs_qt.h"

#include "platform/ui/qt_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/workplace_services.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <map>
#include <mutex>
#include <string>

namespace tq {

namespace {

// The tab page holding a control and the tabs it belongs to.
std::pair<QTabWidget*, QWidget*> tabOf(QWidget* w) {
    for (QWidget* c = w; c && c->parentWidget(); c = c->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(c->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                return {tabs, c};
    return {nullptr, nullptr};
}

} // namespace

int TypeTabsQt::apply(cUFEBC& u, QWidget* window) {
    std::vector<TypeTabControl> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        TypeTabControl c;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            c.text = fromQs(l->text());
            c.setText = [l](std::string_view s) { l->setText(qs(s)); };
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            c.text = fromQs(b->text());
            c.setText = [b](std::string_view s) { b->setText(qs(s)); };
        } else {
            continue;
        }
        c.showParent = [w](bool show) {
            const auto [tabs, page] = tabOf(w);
            if (tabs)
                tabs->setTabVisible(tabs->indexOf(page), show);
            else if (w->parentWidget())
                w->parentWidget()->setVisible(show);
        };
        controls.push_back(std::move(c));
    }
    return WorkplaceServices::mShowTypeTabs(u, controls);
}

int TypeTabsQt::names(cUFEBC& u, QWidget* window) {
    std::map<std::string, std::string> described;
    {
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        if (u.PQEDTYPE)
            for (const tqEDType& t : *u.PQEDTYPE)
                described.emplace(t.SZTYPE.str(), t.SZNAME.str());
    }
    auto named = [&described](const std::string& text, std::string& out) {
        if (text.compare(0, 2, "ED") != 0)
            return false;
        const auto it = described.find(text.substr(0, 20));
        if (it == described.end())
            return false;
        out = text + " " + it->second;
        return true;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        std::string text;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (named(fromQs(l->text()), text))
                l->setText(qs(text));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (named(fromQs(b->text()), text))
                b->setText(qs(text));
        }
    }
    return 0;
}

} // namespace tq
