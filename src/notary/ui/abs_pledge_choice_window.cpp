#include "notary/ui/abs_pledge_choice_window.h"

namespace tq {

AbsPledgeChoiceWindow::AbsPledgeChoiceWindow(Queue<tqABSContract>& open, QWidget* parent)
    : kit::Window("Выбор залога в АБС", parent), open_(open) {
    moveOnWithEnter();
    list_ = &list(open_)
                 .column("REDUCE_NAME", "Клиент", "", 100)
                 .column("NUM_CONTRACT", "Контракт", "", 60)
                 .column("DATE_SET", "Дата с", "@d5.", 46)
                 .column("DATE_END", "Дата по", "@d5.", 46)
                 .column("MEANING", "Описание", "", 120)
                 .column("DESCZ", "Предмет залога", "", 120);
    // The window closes with the chosen row's position (positions start at 1).
    list_->onChoose([this](std::size_t pos) {
        if (open_.get(pos))
            closeWith(static_cast<int>(pos));
    });
    button("Выбрать", [this] {
        const std::size_t pos = list_->current();
        if (open_.get(pos))
            closeWith(static_cast<int>(pos));
        else
            message("", "Выберите договор залога в списке.");
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    if (open_.records())
        list_->select(1);
}

std::size_t AbsPledgeChoiceWindow::choose(Queue<tqABSContract>& open, QWidget* parent) {
    const int pos = AbsPledgeChoiceWindow(open, parent).run();
    return pos > 0 ? static_cast<std::size_t>(pos) : 0;
}

} // namespace tq
