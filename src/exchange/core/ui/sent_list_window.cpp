/*
 * Shows the sent records of one form and starts the work on them: editing, deleting, printing,
 * export, import and module actions. The constructor reads the form record, and the traits of its
 * type decide which buttons are shown or enabled. Commands take the current row of sent_, call the
 * journal, the print engine or a module, and call refresh() where the journal may have changed.
 * Modules are reached by action name through ExdActionContext, so the window does not depend on
 * their code.
 */
#include "exchange/core/ui/sent_list_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_xls.h"
#include "exchange/core/ui/rnko_fix_window.h"
#include "exchange/core/ui/sent_columns.h"
#include "exchange/core/ui/sent_edit_window.h"
#include "exchange/core/ui/sent_import_window.h"
#include "platform/ui/qt_ui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tq {

SentListWindow::SentListWindow(cEXD& exd, int32_t idList, QWidget* parent)
    : kit::Window("Отправленные", parent), exd_(exd), idList_(idList) {
    // Must precede the traits lookup below, because form_.lType selects the traits.
    exd_.journal().mGet_EXDList_rec(form_, idList);
    list_ = &Form::list(sent_);
    addSentColumns(*list_, true);
    list_->onChoose([this](std::size_t) { editSelected(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { contextMenu(list_->viewport()->mapToGlobal(p)); });

    sortBox_ = drop("Сортировка по:", {"по умолчанию", "по ID", "форме", "дате отчета",
                                       "дате формирования", "дате регистрации", "дате приема"});
    // The index is used directly as the sort code of mSortSentList, so the order of the captions
    // above must match its codes. The activated signal comes only from the operator, so
    // setCurrentIndex() in setSort() does not call back here.
    connect(sortBox_, &QComboBox::activated, this, [this](int i) { setSort(i); });
    text("ID формы: " + std::to_string(idList));
    searchBox_ = new QLineEdit(this);
    searchBox_->setMaxLength(63);
    text("Найти форму:");
    add(searchBox_, true);
    // Enter confirms the entry and moves on (the window's keyboard): the search runs then.
    connect(searchBox_, &QLineEdit::editingFinished, this,
            [this] { search(fromQs(searchBox_->text())); });
    parse_ = lookup([this] { searchByFileName(); });

    change_ = button("Изменить", [this] { editSelected(); });
    delete_ = button("Удалить", [this] { deleteSelected(); });
    button("Выход", [this] { closeWith(0); });
    button("Обновить", [this] {
        refresh();
        list_->setFocus();
    });
    button("Печать отчета", [this] { printReceipts(); });
    order_ = button("Печать распоряжения", [this] { printOrder(); });
    bz1_ = button(
        "BZ1", [this] { action("BZ1"); },
        "Запрос на повторную квитанцию от ФНС");
    report_ = button("Сводный отчет", [this] { summary(); });
    special_ = button("Спец. функции", [this] { special(); });

    const ExdFormTypeTraits& traits = exd_.modules().formTypeTraits(form_.lType);
    order_->setEnabled(traits.sentRecords != ExdSentRecords::Plain);
    bz1_->setVisible(traits.sentFnsRequests);
    parse_->setVisible(traits.sentFnsRequests);
    report_->setVisible(traits.sentSummary);
    // special() acts on specialMode_, set below along with the caption: 2 for the RNKO correction,
    // 1 for the archive files. A type with no special function gets a disabled button.
    special_->setEnabled(traits.sentSpecial != ExdSentSpecial::None);
    if (traits.sentSpecial == ExdSentSpecial::FixRnko) {
        special_->setText(qs("Правка RNKO"));
        special_->setToolTip(qs("Исправление  поля RNKO для паспортов из других банков "));
        specialMode_ = 2;
    } else if (traits.sentSpecial == ExdSentSpecial::ArchiveFiles) {
        special_->setText(qs("Архивные файлы"));
        special_->setToolTip(
            qs("Архивы УБ и обновление записей в базе данных ТБСВК \"Контраткы\" (MSSQL) "));
        specialMode_ = 1;
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 560), kit::dialogUnitsY(this, 260));
    // Needs the list and the two buttons it enables, so it runs after they are built.
    refresh();
    list_->setFocus();
}

void SentListWindow::refresh() {
    setWindowTitle(qs("Отправленные EXD по форме " + form_.szName.str()));
    // The selection is kept by position, not by record. With row 7 of 7 current and one record
    // gone, min(7, 6) selects row 6; after new records arrive, the same position may hold another
    // record.
    std::size_t at = list_->current();
    exd_.journal().mFill_qSent_OfForm(idList_, sent_);
    cEXD::mSortSentList(sent_, sort_);
    list_->refresh();
    if (at && sent_.records())
        list_->select(std::min(at, sent_.records()));
    change_->setEnabled(!sent_.empty());
    delete_->setEnabled(!sent_.empty());
}

void SentListWindow::setSort(int32_t choice) {
    sort_ = choice;
    sortBox_->setCurrentIndex(choice);
    // Reorders the rows already in memory without reading the journal; refresh() applies the same
    // sort_ after a reload.
    cEXD::mSortSentList(sent_, sort_);
    list_->refresh();
}

void SentListWindow::search(std::string_view okud) {
    // Editing can also finish when the box loses focus, so passing through it empty must not bring
    // up a "not found" message.
    if (okud.empty())
        return;
    // Takes the first record whose code equals the text exactly; a part of a code does not match.
    // Positions start at 1, which leaves 0 to mean no match.
    std::size_t pos = sent_.findIf([&](const ZN_EXDSent& r) { return r.OKUD.view() == okud; });
    if (!pos) {
        message("Поиск", "Не найдено: \"" + std::string(okud) + "\"", Icon::Information);
        return;
    }
    list_->select(pos);
    list_->setFocus();
}

void SentListWindow::searchByFileName() {
    kit::Window ask("Введите имя файла по 365П", this);
    auto* name = new QLineEdit(&ask);
    name->setObjectName(u"FileName365"_qs);
    name->setMaxLength(254);
    ask.add(name);
    ask.button("Да", [&ask] { ask.closeWith(1); });
    ask.button("Отказ", [&ask] { ask.closeWith(0); });
    if (ask.run() != 1)
        return;
    ExdActionContext c{exd_};
    c.window = this;
    c.formId = idList_;
    c.formType = form_.lType;
    c.fileName = fromQs(name->text());
    std::string key;
    // The handler returns the form code through this pointer to a local string, so it has to fill
    // it before runAction() returns.
    c.answer = &key;
    if (exd_.modules().runAction(ExdWindow::SentList, "Поиск по имени файла 365-П", c) ==
        EXD_NOT_AVAILABLE)
        return;
    searchBox_->setText(qs(key));
    // Setting the text from code does not emit editingFinished, so the search is started by hand.
    // A key left empty ends it silently.
    search(key);
}

const ZN_EXDSent* SentListWindow::selected(std::string_view caption, bool updateRoutine) {
    // The result points into sent_ and is good only until the queue is refilled; callers must take
    // what they need before refresh(). updateRoutine changes only the wording of the message.
    const ZN_EXDSent* r = sent_.get(list_->current());
    if (!r) {
        if (updateRoutine)
            message("Ошибка чтения записи",
                    "Запись не выбрана: выберите запись в списке.||Подробности: Error to get "
                    "records",
                    Icon::Warning);
        else
            message(caption, "Запись не выбрана", Icon::Warning);
    }
    return r;
}

void SentListWindow::notAvailable(std::string_view what) {
    message("Отправленные", std::string(what) + "|Модуль не подключен", Icon::Warning);
}

void SentListWindow::action(std::string_view name) {
    ExdActionContext c{exd_};
    c.window = this;
    c.formId = idList_;
    c.formType = form_.lType;
    c.row = list_->current();
    // Without a current row the action still runs, with c.id left at its default; unlike
    // selected(), this shows no message.
    if (const ZN_EXDSent* r = sent_.get(c.row))
        c.id = r->ID;
    exd_.modules().runAction(ExdWindow::SentList, name, c);
}

void SentListWindow::special() {
    if (specialMode_ == 2) {
        // The correction window reads sent_ by reference. It is modal, and the list is reloaded
        // only after it closes, to show the corrected values.
        kit::runModal<RnkoFixWindow>(exd_, sent_, this);
        refresh();
    } else if (specialMode_ == 1) {
        // The archive-files window belongs to the currency-control module.
        action("Архивные файлы");
    }
}

void SentListWindow::summary() {
    // The summary of the module that owns the form type (the 440-P form's own window ...).
    if (ExdFormAction summary = exd_.modules().formSummary(form_.lType);
        summary && summary(exd_, idList_) != EXD_NOT_AVAILABLE)
        return;
    notAvailable("Сводный отчет");
}

void SentListWindow::deleteSelected() {
    const ZN_EXDSent* r = selected({}, true);
    if (!r)
        return;
    std::size_t row = list_->current();
    if (!askYesNo("Внимание!", "Вы уверены удаляя запись ID_Sent = " + std::to_string(r->ID) + "?",
                  BtnNo))
        return;
    // Removes the receipts along with the record. r is not used after this, as refresh() refills
    // the queue it points into.
    exd_.journal().mDeleteSentWithKVT(r->ID);
    refresh();
    if (row && sent_.records())
        list_->select(std::min(row, sent_.records()));
}

void SentListWindow::editSelected() {
    const ZN_EXDSent* r = selected({}, true);
    if (!r)
        return;
    // The editor reads the record afresh by ID and works on its own copy, so the row in sent_
    // stays unchanged until the save and reload below. It lives on the stack because record() is
    // read after run() has returned.
    SentEditWindow w(exd_, r->ID, this);
    if (!w.loaded())
        return;
    if (w.run() == 1) {
        exd_.journal().mSent_SaveEdit(w.record());
        refresh();
    }
}

void SentListWindow::printReceipts() {
    const ZN_EXDSent* r = selected("Печать", false);
    if (!r)
        return;
    int32_t kind = 0;
    const ExdReceiptPrintChoice choice =
        exd_.modules().formTypeTraits(form_.lType).receiptPrintChoice;
    if (choice == ExdReceiptPrintChoice::FtsFns) {
        int c = kit::popup("ФТС|ФНС", this, QCursor::pos());
        // The second item depends on the eighth character of the form code: "11111115" gives kind
        // 1, "11111117" gives 2, and a code shorter than eight characters also gives 2. The length
        // is tested first so that index 7 is never read past the end. Another menu result leaves
        // kind 0, and printing goes on.
        if (c == 2)
            kind = (r->OKUD.view().size() >= 8 &&
                    (r->OKUD.view()[7] == '5' || r->OKUD.view()[7] == '6'))
                       ? 1
                       : 2;
    } else if (choice == ExdReceiptPrintChoice::FnsFssPf) {
        int c = kit::popup("ФНС|ФСС|ПФ", this, QCursor::pos());
        // The menu order differs from the kind codes: the second item gives 3 and the third gives
        // 2.
        kind = c == 1 ? 1 : c == 2 ? 3 : c == 3 ? 2 : 0;
    }
    // Through the print window: printer, copies and preview are asked first.
    if (exd_.PCENGINE->mPrintKVTByID(r->ID, kind, 0, 0) == EXD_NOT_AVAILABLE)
        notAvailable("Печать квитанций");
}

void SentListWindow::printToFile() {
    // F4 arrives here without the menu, where the item is greyed, so the setting is tested again.
    if (!exd_.FPRINTWMF)
        return;
    const ZN_EXDSent* r = selected("Печать", false);
    if (!r)
        return;
    // Switches file output on for this one call. It is set back to 0 before the result is
    // examined, so a failed print does not leave later printing directed to a file.
    exd_.FPRINTWMFNOW = exd_.FPRINTWMF;
    // At once, without the print window.
    int rc = exd_.PCENGINE->mPrintKVTByID(r->ID, 0, 0, 1);
    exd_.FPRINTWMFNOW = 0;
    if (rc == EXD_NOT_AVAILABLE)
        notAvailable("Печать квитанций");
}

void SentListWindow::printOrder() {
    const ZN_EXDSent* r = selected("Печать", false);
    if (!r)
        return;
    exd_.mPrintRaspByID(r->ID);
}

void SentListWindow::saveToExcel() {
    auto* xls = exd_.service<ExdXls>();
    if (!xls) {
        notAvailable("Сохранить в Excel \"EXDSent.xls\"");
        return;
    }
    std::string file = "EXDSent.xls";
    // The writer fetches rows by position through the callback, so the sheet follows the order on
    // screen. The pointers lead into sent_, which must not change during the write.
    xls->mWriteFromQueue(
        file, descriptor<ZN_EXDSent>(), sent_.records(),
        [this](std::size_t pos) -> const void* { return sent_.get(pos); }, "Список отправленных",
        0);
}

void SentListWindow::importSent() {
    if (sentImportWindow(exd_, this) == 1)
        refresh();
}

void SentListWindow::contextMenu(QPoint at) {
    // The separator takes no number, so the items after it are 2, 3 and 4. The "~" greys out file
    // printing but keeps its place, and the numbering stays the same in both cases.
    std::string menu = std::string("Сохранить в Excel|-|") + (exd_.FPRINTWMF ? "" : "~") +
                       "Печать в файл|EMail|View";
    switch (kit::popup(menu, this, at)) {
    case 1:
        saveToExcel();
        break;
    case 2:
        printToFile();
        break;
    case 3:
        // EMail and View are offered for all form types but act only where the traits allow the
        // tax-service requests, the same condition as for F5 and F6.
        if (exd_.modules().formTypeTraits(form_.lType).sentFnsRequests)
            action("EMail");
        break;
    case 4:
        if (exd_.modules().formTypeTraits(form_.lType).sentFnsRequests)
            action("View");
        break;
    default:
        break;
    }
}

void SentListWindow::keyPressEvent(QKeyEvent* e) {
    // Requires focus in the list; otherwise Delete pressed elsewhere in the window could remove a
    // record.
    if (e->key() == Qt::Key_Delete && list_->hasFocus())
        deleteSelected();
    else if (e->key() == Qt::Key_F4)
        printToFile();
    else if ((e->key() == Qt::Key_F5 || e->key() == Qt::Key_F6) &&
             exd_.modules().formTypeTraits(form_.lType).sentFnsRequests)
        action(e->key() == Qt::Key_F5 ? "EMail" : "View");
    else if (e->key() == Qt::Key_I && (e->modifiers() & Qt::ControlModifier))
        importSent();
    else {
        // Keys not handled above go to the base window, which runs the general keyboard rules.
        // That includes F5 and F6 for form types without tax-service requests.
        kit::Window::keyPressEvent(e);
        return;
    }
    e->accept();
}

int sentListWindow(cEXD& exd, int32_t idList) {
    kit::runModal<SentListWindow>(exd, idList);
    return 0;
}

} // namespace tq
