/*
 * Lists the BESP participants of the day and finds one of them by BIC. The view is bound to the
 * day's own queue rather than to a copy, so positions returned by the search can be selected in it
 * directly. Enter in the search field runs find(), which either selects the row or clears the
 * selection and warns.
 */
#include "ufebs/workplace/ui/besp_list_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_tools.h"

#include <QLineEdit>

namespace tq {

// The note about the list's source is chosen once, while the window is built, and does not change
// afterwards.
BespListWindow::BespListWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Список банков участников БЭСПа", parent), u_(u) {
    moveOnWithEnter();
    text("БИК для поиска");
    bic_ = new QLineEdit(host());
    bic_->setMaxLength(11);
    add(bic_, true);
    connect(bic_, &QLineEdit::returnPressed, this, [this] { find(fromQs(bic_->text())); });
    endRows();
    // Where the list comes from, and why it may be empty.
    text(workplaceLists(u_).PQLISTBESP.empty()
             ? "Список пуст: он заполняется при загрузке дня из справочника участников БЭСП "
               "(ED374 в файлах дня). Загрузите день, в котором есть ED374."
             : "Список заполнен при загрузке дня из справочника участников БЭСП (ED374).");
    // Bound by reference to the day's list, which therefore has to outlive this window.
    list_ = &list(workplaceLists(u_).PQLISTBESP);
    list_->column("SZBIC", "БИК", "", 52)
        .column("SZBANKNAME", "Банк", "", 140)
        .column("IDMEMBERTYPE", "Категория|Код", "", 40)
        .column("SZMEMBERTYPE", "Категория|Описание", "", 96)
        .column("STOPPAGEMODE", "Ограничения|Код", "", 40)
        .column("SZSTOPPAGEMODE", "Ограничения|Описание", "", 104)
        .column("STOPPAGEDATE", "Дата|ограничения", "@d06.", 56)
        .column("STOPPAGEENDDATE", "Дата|снятия", "@d06.", 56)
        .column("STOPPAGEREASON", "Причина ограничения|Код", "", 56)
        .column("SZSTOPPAGEREASON", "Причина ограничения|Описание", "", 88)
        .column("REASONADDTEXT", "Пояснения", "", 120);
    button(
        "Excel",
        [this] {
            std::string file;
            WorkplaceTools::mSaveListBESP(u_, file, 0);
        },
        "Сохранить список в Excel");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1000, 450);
}

// Also callable with text that did not come from the entry, so the 11-character limit of the field
// is applied again here; a shorter or empty text passes unchanged.
void BespListWindow::find(std::string_view bic) {
    const std::size_t pos = WorkplaceTools::mFindBESP(u_, bic.substr(0, 11));
    // Positions count from 1, which leaves 0 free to mean not found.
    if (pos == 0) {
        // Both the selection and the current row are dropped, so that the row of an earlier search
        // is not taken for the answer to this one. The message quotes the text as given, before
        // shortening.
        list_->clearSelection();
        list_->setCurrentIndex({});
        message("", "БИК не найден в списке БЭСПа|" + std::string(bic), Icon::Warning);
        return;
    }
    list_->select(pos);
}

} // namespace tq
