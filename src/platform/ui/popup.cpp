#include "platform/ui/popup.h"

#include "platform/ui/qt_text.h"

#include <QAction>
#include <QMenu>

namespace tq::kit {

namespace {

// One entry of a popup text: an item, a separator, or a submenu ("Title{a|-|b}") whose items
// are numbered on with the menu's own.
struct PopupNode {
    PopupItem item;
    bool group = false;
    QString title;
    std::vector<PopupNode> children;
};

PopupItem itemOf(std::string_view t, int& number) {
    PopupItem it;
    if (t == "-")
        return it;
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
    return it;
}

// The entries from `at` up to the "}" that closes the submenu being read (or the end).
std::vector<PopupNode> parseNodes(std::string_view text, std::size_t& at, int& number,
                                  int depth) {
    std::vector<PopupNode> nodes;
    for (;;) {
        // At the top a closing brace is plain text; inside a submenu it ends the submenu.
        const std::size_t end = text.find_first_of(depth > 0 ? "|{}" : "|{", at);
        const std::string_view t =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // A submenu: its title, then its entries up to the closing brace. Menus nest a few
        // levels at most; deeper braces are taken as text.
        if (end != std::string_view::npos && text[end] == '{' && depth < 4) {
            PopupNode g;
            g.group = true;
            g.title = qs(t);
            at = end + 1;
            g.children = parseNodes(text, at, number, depth + 1);
            nodes.push_back(std::move(g));
            // After the closing brace: the next entry, the end of an outer submenu, or the end.
            if (at < text.size() && text[at] == '|') {
                ++at;
                continue;
            }
            if (at < text.size() && text[at] == '}' && depth > 0)
                ++at;
            return nodes;
        }
        PopupNode n;
        n.item = itemOf(t, number);
        nodes.push_back(std::move(n));
        if (end == std::string_view::npos) {
            at = text.size();
            return nodes;
        }
        at = end + 1;
        if (text[end] == '}' && depth > 0)
            return nodes;
    }
}

std::vector<PopupNode> parseTree(std::string_view menuText) {
    std::size_t at = 0;
    int number = 0;
    return parseNodes(menuText, at, number, 0);
}

void flatten(const std::vector<PopupNode>& nodes, std::vector<PopupItem>& out) {
    for (const PopupNode& n : nodes)
        if (n.group)
            flatten(n.children, out);
        else
            out.push_back(n.item);
}

void fill(QMenu* m, const std::vector<PopupNode>& nodes) {
    for (const PopupNode& n : nodes) {
        if (n.group) {
            fill(m->addMenu(n.title), n.children);
            continue;
        }
        const PopupItem& it = n.item;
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
}

} // namespace

std::vector<PopupItem> parsePopup(std::string_view menuText) {
    std::vector<PopupItem> items;
    flatten(parseTree(menuText), items);
    return items;
}

QMenu* buildPopup(std::string_view menuText, QWidget* parent) {
    auto* m = new QMenu(parent);
    fill(m, parseTree(menuText));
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
