#include "exchange/engine/ui/run_log_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/ui/qt_ui.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tq {

RunLogWindow::RunLogWindow(cEXD& exd, int32_t formId, QWidget* parent)
    : kit::Window("Просмотр Лога", parent), exd_(exd), formId_(formId) {
    loc_.DATE = today();
    loc_.WD = tcIO().mDate2Words(loc_.DATE, 0);
    kit::Entry* date = entry("Дата", kit::field(loc_, "DATE"), "@d6.");
    kit::Entry* wd = entry("", kit::field(loc_, "WD"));
    wd->setReadOnly(true);
    kit::CheckBox* all = check("Все формы", kit::field(loc_, "FALL"));
    fileName_ = entry("Файл", kit::field(loc_, "SZFN"));
    fileName_->setReadOnly(true);
    list_ = &list(lines_);
    list_->column("STR", "Строка", "@s254", 400, "LSTYLE");
    list_->defineStyle(
        1, {QColor(Qt::blue), QColor(Qt::white), QColor(Qt::blue), QColor(Qt::white), true});
    connect(date, &QLineEdit::editingFinished, this, [this, date, wd] {
        if (!date->store())
            return; // marked; "Загрузить" says what is wrong
        loc_.WD = tcIO().mDate2Words(loc_.DATE, 0);
        wd->load();
        load();
    });
    connect(all, &QCheckBox::toggled, this, [this, all] {
        all->store();
        load();
    });
    button("Загрузить", [this] {
        if (!storeAll())
            return;
        load();
        list_->setFocus();
    });
    button("Закрыть", [this] { closeWith(0); });
    // Style 1 of the list is the run's header line (above); the window's lists get the
    // program's common row height.
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    load();
    loadAll();
    list_->setFocus();
}

void RunLogWindow::load() {
    // Every load shows the name of the file it read, whatever started it.
    loc_.SZFN = RunLog::load(exd_, loc_.DATE, formId_, loc_.FALL, lines_);
    fileName_->load();
    list_->refresh();
    if (!lines_.empty())
        list_->select(lines_.records());
}

int mViewRunLog(cEXD& exd, int32_t formId) {
    kit::runModal<RunLogWindow>(exd, formId);
    return 0;
}

} // namespace tq
