#include "platform/ui/popup.h"

#include "platform/ui/qt_text.h"

#include <QAction>
#include <QMenu>

namespace tq::kit {

std::vector<PopupItem> parsePopup(std::string_view menuText) {
    std::vector<PopupItem> items;
    int number = 0;
    std::size_t start = 0;
    while (start <= menuText.size()) {
        std::size_t bar = menuText.find('|', start);
        std::string_view t = menuText.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        PopupItem it;
        if (t == "-") {
            items.push_back(it);
        } else {
            for (bool more = true; more && !t.empty();) {
                switch (t.front()) {
                case '+':
                    it.checkable = it.checked = true;
                    t.remove_prefix(1);
                    break;
                case '-':
                    it.checkable = true;
                    t.remove_prefix(1);
                    break;
                case '~':
                    it.enabled = false;
                    t.remove_prefix(1);
                    break;
                default:
                    more = false;
                }
            }
            it.text = qs(t);
            it.number = ++number;
            items.push_back(it);
        }
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return items;
}

QMenu* buildPopup(std::string_view menuText, QWidget* parent) {
    auto* m = new QMenu(parent);
    for (const PopupItem& it : parsePopup(menuText)) {
        if (!it.number) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(it.text);
        a->setData(it.number);
        a->setCheckable(it.checkable);
        a->setChecked(it.checked);
        a->setEnabled(it.enabled);
    }
    return m;
}

int popup(std::string_view menuText, QWidget* parent, QPoint at) {
    QMenu* m = buildPopup(menuText, parent);
    QAction* a = m->exec(at);
    int r = a ? a->data().toInt() : 0;
    delete m;
    return r;
}

} // namespace tq::kit
