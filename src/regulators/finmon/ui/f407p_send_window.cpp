/*
 * Shows the caller's queue of message lines in a tree set up by f407pColumns and reports the
 * operator's decision through the window's result; the sending itself is left to the caller. The
 * queue is held by reference, so it must outlive the window.
 */
#include "regulators/finmon/ui/f407p_send_window.h"
#include "regulators/finmon/ui/f407p_form_window.h"

namespace tq::modules::finmon {

F407PSendWindow::F407PSendWindow(cF407PFormModel& model, Queue<tqF407PRow>& lines, QWidget* parent)
    : kit::Window("Выбранное сообщение по 407П", parent) {
    moveOnWithEnter();
    setObjectName(u"F407PSendWindow"_qs);
    tree_ = &Form::tree(lines, "LLEVEL");
    tree_->setObjectName(u"Lines"_qs);
    f407pColumns(*tree_, model);
    tree_->onChoose([&model, &lines](std::size_t pos) {
        // Positions count from 1, so 0 or a position past the last record opens nothing, and
        // neither does a model without PCIO.
        if (pos >= 1 && pos <= lines.records() && model.exd().PCIO)
            model.exd().PCIO->mShellOpen(lines[pos].SZFULLFN.view());
    });
    button(
        "Создать", [this] { closeWith(1); }, "Обработать сообщение - создать тр.файл  FSFM407P");
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    tree_->refresh();
    resize(900, 400);
}

F407PSendWindow::~F407PSendWindow() = default;

} // namespace tq::modules::finmon
