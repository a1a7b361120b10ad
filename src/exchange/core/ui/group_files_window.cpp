/*
 * Lists the group files of one year with the number of sent records under each, and lets a row be
 * viewed or deleted. The list starts empty: the button first stores the entry into year, then
 * load() reads year and rebuilds rows_. The counts taken there are what deleteRow() later tests.
 */
#include "exchange/core/ui/group_files_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"

namespace tq {

GroupFilesWindow::GroupFilesWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Групповые файлы", parent), exd_(exd) {
    year.LYEAR = ymdFromDate(today()).year;
    kit::Entry* y = entry("Год", kit::field(year, "LYEAR"), "@n4", 30);
    button("Загрузить", [this, y] {
        // load() reads year.LYEAR, not the entry, so the typed text has to be stored first; a
        // refused value leaves the loaded rows untouched.
        if (!y->store()) {
            y->refuse();
            return;
        }
        load();
    });
    kit::Form& t = tab("Список");
    list_ = &t.list(rows_);
    list_->column("ID", "ID", "@n6", 24)
        .column("LTYPE", "Тип|ID", "@n3", 16)
        .column("SZTYPE", "Тип|Вид", "@s30", 80)
        .column("LYEAR", "Год", "@n4", 20)
        .column("LMONTH", "Мес", "@n02", 14)
        .column("SZFN", "Файл", "@s60", 120)
        .column("LCOUNT", "Кол-во", "@n6b", 24)
        .column("SZDUMMY", "Расширение", "@s60", 100);
    list_->onChoose([this](std::size_t pos) {
        if (const tqGFRow* r = rows_.get(pos)) {
            // Choosing a row closes this window after the record view returns, while the menu's
            // view item leaves it open.
            exd_.mView_GF(r->ID);
            closeWith(0);
        }
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        int item =
            kit::popup("Просмотр|-|Удалить запись", this, list_->viewport()->mapToGlobal(at));
        // The separator is not counted: the item after it is 2, not 3.
        if (item == 1) {
            if (const tqGFRow* r = rows_.get(list_->current()))
                exd_.mView_GF(r->ID);
        } else if (item == 2)
            deleteRow(list_->current());
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

void GroupFilesWindow::load() {
    rows_.free();
    Queue<ZN_EXDGF> gf;
    exd_.journal().mDB_Fill_GF_By_type_Year(gf, 0, year.LYEAR);
    for (const ZN_EXDGF& g : gf) {
        tqGFRow r;
        r.ID = g.ID;
        r.LTYPE = g.lType;
        r.LYEAR = g.lYear;
        r.LMONTH = g.lMonth;
        r.SZFN = g.szFN.view();
        // At most 255 characters of the reserve text go into the row.
        r.SZDUMMY = g.szDummy.view().substr(0, 255);
        if (exd_.PQTYPEGF)
            for (const tqCode& c : *exd_.PQTYPEGF)
                if (c.ID == g.lType)
                    r.SZTYPE = c.SZDESC.view();
        // One journal lookup for each group file, made only to count its sent records; the queue
        // is local, so counts do not add up across rows.
        Queue<ZN_EXDSent> sent;
        exd_.journal().mFill_qSent_By_ID_GF(g.ID, sent);
        r.LCOUNT = int32_t(sent.records());
        rows_.add(r);
    }
    list_->refresh();
}

bool GroupFilesWindow::deleteRow(std::size_t pos) {
    const tqGFRow* r = rows_.get(pos);
    if (!r)
        return false;
    if (r->LCOUNT != 0) {
        message("", "Удалять нельзя - есть дочерние записи");
        return false;
    }
    if (message("Внимание!", "Вы уверены удаляя запись ID =  " + std::to_string(r->ID) + "?",
                Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
        return false;
    // The journal record goes first and the row only after an answer of 1, so a failed deletion
    // keeps the row. r points into rows_ and must not be used after del().
    if (exd_.journal().mDeleteGF(r->ID) != 1)
        return false;
    rows_.del(pos);
    list_->refresh();
    return true;
}

} // namespace tq
