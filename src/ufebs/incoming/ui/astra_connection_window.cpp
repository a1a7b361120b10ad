/*
 * Lets the operator pick one connection or try it first. The list counts its rows from 1 and the
 * caller from 0, so positions are converted on the way in and out. Only pick() sets chosen_ and
 * closes with 1; a trial leaves the window open.
 */
#include "ufebs/incoming/ui/astra_connection_window.h"

namespace tq {

AstraConnectionWindow::AstraConnectionWindow(std::string_view iniFile,
                                             const std::vector<tqAstraConnection>& rows,
                                             int selected, std::function<void(std::size_t)> probe,
                                             QWidget* parent)
    : kit::Window("Выбор соединения Астра СВК", parent), probe_(std::move(probe)) {
    moveOnWithEnter();
    // The list below is bound to this queue, a member of the window.
    for (const tqAstraConnection& r : rows)
        rows_.add(r);
    text(iniFile);
    endRows();
    list_ = &kit::Form::list(rows_);
    list_->column("SZSTR", "Название", "", 80)
        .column("SZCHANNELTYPE", "Тип", "", 30)
        .column("SZSVK_DIALUP_CONNECT", "Дозвон", "", 60)
        .column("SZSVK_SERVER_IP", "IP", "", 60)
        .column("SZSVK_DIALUP_PHONES", "Телефоны", "", 80)
        .column("SZSVK_DIALUP_LOGIN", "Канальный доступ|логин", "", 50)
        .column("SZSVK_DIALUP_PASSWORD", "Канальный доступ|пароль", "", 50)
        .column("SZSVK_SERVER_LOGIN", "HTTP доступ|логин", "", 50)
        .column("SZSVK_SERVER_PASSWORD", "HTTP доступ|пароль", "", 50);
    list_->onChoose([this](std::size_t) { pick(); });
    button("Выбрать", [this] { pick(); });
    button("Проба", [this] { tryIt(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    // Row 2 of the caller is position 3 of the list. Without a selection the first row is taken,
    // if there is one.
    if (selected >= 0)
        list_->select(static_cast<std::size_t>(selected) + 1);
    else if (!rows_.empty())
        list_->select(1);
    resize(760, 360);
}

void AstraConnectionWindow::pick() {
    const std::size_t pos = list_->current();
    // Position 0 means no current row; the window then stays open and chosen_ stays -1.
    if (pos == 0 || pos > rows_.records())
        return;
    chosen_ = static_cast<int>(pos) - 1;
    closeWith(1);
}

void AstraConnectionWindow::tryIt() {
    const std::size_t pos = list_->current();
    // Calling an empty std::function would throw, so without a probe the button does nothing.
    if (pos >= 1 && pos <= rows_.records() && probe_)
        probe_(pos - 1);
}

} // namespace tq
