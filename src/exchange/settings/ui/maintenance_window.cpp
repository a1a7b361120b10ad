/*
 * Shows the journal queues of one cEXD_IO as five tabbed lists and passes each command on to that
 * object. The constructor gives every list its shortcuts, context menu and row action with the
 * list's own index, so a tab number, a slot of lists_ and the index passed to cEXD_IO all mean the
 * same list. Choosing a row opens a throw-away text view of the record, while the sent-reports
 * list has a menu of its own with the repair commands. The lists display the queues directly, and
 * refreshLists() is called after a load, a refill or a command of that menu to show the new
 * contents.
 */
#include "exchange/settings/ui/maintenance_window.h"

#include "exchange/core/exd.h"
#include "exchange/settings/exd_io.h"
#include "platform/ui/kit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace tq {

using namespace kit;

MaintenanceWindow::MaintenanceWindow(cEXD_IO& io, QWidget* parent)
    : Window("Обслуживание базы", parent), io_(io) {
    setObjectName(u"ExdMaintenanceWindow"_qs);
    QTabWidget* t = tabs();
    t->setObjectName(u"MaintenanceTabs"_qs);
    // Tabs are created in index order, which lets currentList() return the tab index as a list
    // index. lists_ has five slots, so ioCount must not exceed five.
    for (int l = 0; l < cEXD_IO::ioCount; ++l) {
        Form& page = tab(cEXD_IO::mListTitle(l));
        ListView* v = nullptr;
        switch (l) {
        case cEXD_IO::ioList:
            v = &page.list(io_.qList)
                     .column("ID", "ID", "", 24)
                     .column("szNumForm", "Номер", "", 30)
                     .column("szName", "Название", "", 120)
                     .column("szCode", "Код", "", 30)
                     .column("lType", "Тип", "", 20);
            break;
        case cEXD_IO::ioStep:
            v = &page.list(io_.qStep)
                     .column("ID", "ID", "", 24)
                     .column("ID_List", "Форма", "", 24)
                     .column("lSort", "N", "", 16)
                     .column("lStep", "Шаг", "", 16)
                     .column("szStep", "Название", "", 120);
            break;
        case cEXD_IO::ioSent:
            v = &page.list(io_.qSent)
                     .column("ID", "ID", "", 24)
                     .column("ID_List", "Форма", "", 24)
                     .column("OKUD", "ОКУД", "", 40)
                     .column("RNKO", "РНКО", "", 30)
                     .column("DTMO", "Дата", "", 36)
                     .column("szStr", "Описание", "", 120);
            break;
        case cEXD_IO::ioGF:
            v = &page.list(io_.qGF)
                     .column("ID", "ID", "", 24)
                     .column("lType", "Тип", "", 20)
                     .column("lYear", "Год", "", 24)
                     .column("lMonth", "Месяц", "", 20)
                     .column("szFN", "Файл", "", 100);
            break;
        // The receipts take the default branch, so v is set for every index and needs no null
        // check below.
        default:
            v = &page.list(io_.qKVT)
                     .column("ID", "ID", "", 24)
                     .column("ID_Sent", "Отправка", "", 30)
                     .column("lTypeKVT", "Тип", "", 20)
                     .column("szKVT", "Квитанция", "", 100);
            break;
        }
        v->setObjectName(qs(std::string("list:") + cEXD_IO::mListTitle(l)));
        // l is captured by value: the handler runs long after the loop variable has moved on.
        v->onChoose([this, l](std::size_t pos) { recordView(l, pos); });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this, [this, l, v](const QPoint& p) {
            if (l == cEXD_IO::ioSent)
                sentMenu(p);
            else if (popup("Сохранить в Excel", this, v->viewport()->mapToGlobal(p)) == 1)
                io_.mExcelList();
        });
        auto shortcut = [&](QKeySequence k, std::function<void()> fn) {
            auto* s = new QShortcut(k, v);
            // With the widget context a shortcut fires only while this list itself has the focus,
            // so the same keys on five lists each reach their own index.
            s->setContext(Qt::WidgetShortcut);
            connect(s, &QShortcut::activated, this, fn);
        };
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this, l] {
            io_.mFillList(l);
            refreshLists();
        });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_U), [this, l] { io_.mExportList(l); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_I), [this, l] { io_.mImportList(l, true); });
        lists_[std::size_t(l)] = v;
    }
    // Unlike the shortcuts above, this one belongs to the window and works whichever list has the
    // focus.
    auto* all = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(all, &QShortcut::activated, this, [this] { io_.mExportAll(); });
    button("Загрузить", [this] {
        io_.mLoadAll();
        refreshLists();
    })->setObjectName(u"Load"_qs);
    button("TPS2TXT", [this] { io_.mTps2Txt(); });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

// Finds the tab widget by the object name the constructor gave it. If the two names stop matching,
// the result is 0, the first list, with no error.
int MaintenanceWindow::currentList() const {
    auto* t = findChild<QTabWidget*>(u"MaintenanceTabs"_qs);
    return t ? t->currentIndex() : 0;
}

void MaintenanceWindow::refreshLists() {
    for (ListView* v : lists_)
        if (v)
            v->refresh();
}

// Collects the record as lines of "label: value" from its descriptor and shows them in a modal
// child window. A position without a record leaves the text empty, and the window still opens.
void MaintenanceWindow::recordView(int list, std::size_t pos) {
    // The entry's fields with their names; what is typed here is not saved.
    std::string text;
    auto show = [&](const RecordDesc& d, const void* rec) {
        // Descriptor fields count from 1, so the bound is inclusive: a record of three fields is
        // read as 1, 2, 3.
        for (std::size_t i = 1; i <= d.count(); ++i)
            text += d.at(int(i))->f->label + ": " + d.get(rec, int(i)) + "\n";
    };
    switch (list) {
    case cEXD_IO::ioList:
        if (auto* r = io_.qList.get(pos))
            show(descriptor<ZN_EXDList>(), r);
        break;
    case cEXD_IO::ioStep:
        if (auto* r = io_.qStep.get(pos))
            show(descriptor<ZN_EXDStep>(), r);
        break;
    case cEXD_IO::ioSent:
        if (auto* r = io_.qSent.get(pos))
            show(descriptor<ZN_EXDSent>(), r);
        break;
    case cEXD_IO::ioGF:
        if (auto* r = io_.qGF.get(pos))
            show(descriptor<ZN_EXDGF>(), r);
        break;
    default:
        if (auto* r = io_.qKVT.get(pos)) {
            show(descriptor<tqIoKvt>(), r);
            text += "szText: " + r->szText + "\n";
        }
        break;
    }
    Window w("Просмотр Записи", this);
    w.setObjectName(u"RecordView"_qs);
    auto* edit = new QPlainTextEdit(qs(text), &w);
    w.add(edit);
    w.button("Закрыть", [&] { w.closeWith(0); });
    w.run();
}

// The menu result counts the items from 1 and passes over the "-" separator: "Tect" is the third
// piece of the string but answers 2. Inserting an item shifts every case after it.
void MaintenanceWindow::sentMenu(const QPoint& at) {
    ListView* v = lists_[cEXD_IO::ioSent];
    int item = popup("Сохранить в Excel|-|Tect|Удалить запись|Перестроить ключ|ФНС счета - "
                     "исправить RNKO|Исправление ID записи| |Тест добавления",
                     this, v->viewport()->mapToGlobal(at));
    // The selected record is looked up once for all cases and is null when nothing is selected:
    // deletion then does nothing, the ID correction says so in a message.
    ZN_EXDSent* sel = io_.qSent.get(v->current());
    switch (item) {
    case 1:
        io_.mExcelList();
        break;
    case 2:
        io_.mTect();
        break;
    case 3:
        if (sel)
            io_.mDeleteSent(sel->ID);
        break;
    case 4:
        io_.mRebuildSent();
        break;
    case 5:
        io_.mCorrectRNKO();
        break;
    case 6: {
        if (!sel) {
            message("", "Запись не выбрана", Icon::Information, BtnOk, BtnOk);
            break;
        }
        // The window edits a copy, because mCorrectSentId() needs the old ID from the queue's
        // record together with the new values. Leaving with "Отказ" therefore changes nothing in
        // the queue.
        ZN_EXDSent edit = *sel;
        Window w("Исправление ID", this);
        w.entry("ID", field(edit, "ID"), "@n-_11b");
        w.entry("ID_List", field(edit, "ID_List"), "@n-_11b");
        int answer = 0;
        // A value that cannot be stored keeps the window open. answer becomes 1 only after all
        // values are stored, so closing the window in another way leaves it 0 and no correction
        // runs.
        w.button("Да", [&] {
            if (!w.storeAll())
                return;
            answer = 1;
            w.closeWith(1);
        });
        w.button("Отказ", [&] { w.closeWith(0); });
        w.run();
        if (answer == 1)
            io_.mCorrectSentId(sel->ID, edit.ID, edit.ID_List);
        break;
    }
    default:
        break;
    }
    refreshLists();
}

} // namespace tq
