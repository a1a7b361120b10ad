// The picker of a reference list: the list with its columns, "Выбрать" (also a double click,
// Enter or the popup's first item), "Обновить" for the lists read from files, "Выход"; the
// popup may sort the list by code or by name, and the list is sorted by code again on closing.
#pragma once

#include "platform/queue.h"
#include "platform/text_trim.h"
#include "platform/ui/kit.h"
#include "platform/ui/popup.h"

#include <QContextMenuEvent>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::modules::guarantees {

template <class T> class ListPickWindow : public kit::Window {
public:
    struct Column {
        const char* field;
        const char* heading;
        const char* picture;
        int width;
    };
    struct Setup {
        std::string title;
        std::vector<Column> columns;
        // The popup: "Выбрать" alone, or with the two sort items.
        std::string menu = "Выбрать";
        std::function<std::string_view(const T&)> code;
        std::function<std::string_view(const T&)> name; // sorting by name; empty: none
        std::string file; // shown with "Обновить"; "": neither
        std::function<void()> reload;
    };

    ListPickWindow(Queue<T>& q, Setup s, std::string_view code, QWidget* parent = nullptr)
        : kit::Window(s.title, parent), q_(q), s_(std::move(s)) {
        list_ = &list(q_);
        for (const Column& c : s_.columns)
            list_->column(c.field, c.heading, c.picture, c.width);
        list_->onChoose([this](std::size_t pos) { take(pos); });
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, this,
                         [this](const QPoint& at) { menu(list_->mapToGlobal(at)); });
        if (!s_.file.empty()) {
            text(s_.file);
            button("Обновить", [this] {
                s_.reload();
                list_->refresh();
            });
        }
        button("Выбрать", [this] { take(list_->current()); });
        button("Выход", [this] { closeWith(0); });
        kit::setListStyle(this, 10);
        std::size_t at = q_.records() ? 1 : 0;
        const std::string_view want = trimRight(code);
        for (std::size_t p = 1; !want.empty() && p <= q_.records(); ++p)
            if (trimRight(s_.code(q_[p])) == want) {
                at = p;
                break;
            }
        if (at)
            list_->select(at);
    }
    ~ListPickWindow() override { sortBy(s_.code); }

    // Modal: the position picked, or 0. The list is back in code order then, and the position
    // is the picked row's place in it (not its place in the order the operator sorted it).
    std::size_t pick() {
        const int pos = run();
        const T* r = pos > 0 ? q_.get(static_cast<std::size_t>(pos)) : nullptr;
        if (!r) {
            sortBy(s_.code);
            return 0;
        }
        const std::string code(s_.code(*r));
        const std::string name = s_.name ? std::string(s_.name(*r)) : std::string();
        sortBy(s_.code);
        for (std::size_t p = 1; p <= q_.records(); ++p)
            if (s_.code(q_[p]) == code && (!s_.name || s_.name(q_[p]) == name))
                return p;
        return 0;
    }
    // The popup's item: 1 picks, 2 sorts by code, 3 by name.
    void menuItem(int n) {
        if (n == 1)
            take(list_->current());
        else if (n == 2)
            sortBy(s_.code);
        else if (n == 3 && s_.name)
            sortBy(s_.name);
    }
    kit::ListView* rows() const { return list_; }

private:
    void take(std::size_t pos) {
        if (q_.get(pos))
            closeWith(static_cast<int>(pos));
    }
    void menu(QPoint at) { menuItem(kit::popup(s_.menu, this, at)); }
    void sortBy(const std::function<std::string_view(const T&)>& key) {
        q_.sortBy([&key](const T& a, const T& b) { return key(a) < key(b); });
        list_->refresh();
    }

    Queue<T>& q_;
    Setup s_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq::modules::guarantees
