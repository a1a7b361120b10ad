/*
 * Runs the operator's main window, whose tabs show forms, outgoing files, receipts, drive
 * mappings, sent records, automatic events and the log, from queues in locals_ and the window
 * itself. The constructor builds the widgets; start() checks access and settings, opens the
 * journal and starts the timer; closeEvent() ends the work. Receipt lists are processed by
 * workers: receiptsAsync() and tick() move locals_.kvt out, afterReceipts() moves it back and
 * redraws. busy_ is set in between, and GUI code must then expect empty receipt lists. Operations
 * nobody provides answer EXD_NOT_AVAILABLE, which the operator is told.
 */
#include "exchange/core/ui/exchange_main_window.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_form_edit.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/exd_settings_handler.h"
#include "exchange/core/ui/form_editor_window.h"
#include "exchange/core/ui/form_files_window.h"
#include "exchange/core/ui/journal_import_window.h"
#include "exchange/core/ui/print_buffer_window.h"
#include "exchange/core/ui/qar_view_window.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/printers.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui/open_help.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_ui.h"

#include <QApplication>
#include <QStyle>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdio>

namespace tq {

namespace {

// A prompt and its control on one row of their own.
void addPrompted(kit::Form& f, std::string_view prompt, QWidget* control,
                 QWidget* extra = nullptr) {
    auto* row = new QWidget(f.host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs(prompt), row));
    // Callers create the control under f.host(); moved under the row, it is laid out with the
    // prompt and destroyed with the row.
    control->setParent(row);
    h->addWidget(control, 1);
    if (extra) {
        extra->setParent(row);
        h->addWidget(extra);
    }
    f.add(row);
}

// The state is set before the box is returned, so a handler that the caller connects to toggled
// afterwards is not called for the initial value.
QCheckBox* addCheck(kit::Form& f, std::string_view text, bool on) {
    auto* c = new QCheckBox(qs(text), f.host());
    c->setChecked(on);
    f.add(c);
    return c;
}

// For a scrolling view Qt gives the menu position in viewport coordinates, so it is mapped from
// the viewport, not from the view, to the screen position that a popup needs.
template <class V> void popupOn(V* view, QWidget* owner, std::function<void(QPoint)> fn) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, owner,
                     [view, fn](QPoint at) { fn(view->viewport()->mapToGlobal(at)); });
}

// With the default context the key works while the focus is on the widget or on anything inside
// it, which is how the window's own keys reach all tabs. Lists pass Qt::WidgetShortcut instead, so
// that their keys act only while the list itself has the focus.
void key(QWidget* on, QKeySequence k, std::function<void()> fn,
         Qt::ShortcutContext ctx = Qt::WidgetWithChildrenShortcut) {
    auto* s = new QShortcut(k, on);
    s->setContext(ctx);
    QObject::connect(s, &QShortcut::activated, on, [fn] { fn(); });
}

// The receipt row as the manual acceptance of a second receipt takes it.
tqSecondReceiptEntry secondReceiptEntry(const QKVT& k) {
    // The row's heap blocks (GBUFF1, GBUFF2, LBINPTR) are not carried over; they stay with the
    // row, and manualAccept() frees them if it drops it.
    tqSecondReceiptEntry e;
    e.LTYPE = k.LTYPE;
    e.FOK2 = k.FOK2;
    e.SZRESULTAT2 = k.SZRESULTAT2.str();
    e.SZFILE2 = k.SZFILE2.str();
    e.SZDTMG = k.SZDTMG.str();
    e.SZBUFF2 = k.SZBUFF2.str();
    e.ID_SENT = k.ID_SENT;
    e.ID_LIST = k.ID_LIST;
    e.FOK1 = k.FOK1;
    e.LCTRLSUM = k.LCTRLSUM;
    e.SZDESCR = k.SZDESCR.str();
    e.SZOKUD = k.SZOKUD.str();
    e.SZDTMO = k.SZDTMO.str();
    e.SZDTMF = k.SZDTMF.str();
    e.SZDTMR = k.SZDTMR.str();
    e.SZRESULTAT1 = k.SZRESULTAT1.str();
    e.SZFN2 = k.SZFN2.str();
    e.SZAFN = k.SZAFN.str();
    e.SZKVT5 = k.SZKVT5.str();
    return e;
}

} // namespace

// Builds the window only. Opening the journal, the first collection of receipts and the timer wait
// for start(), so the caller can show the window first and then learn whether it may stay.
ExchangeMainWindow::ExchangeMainWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Список Форм для отправки по EXD", parent), exd_(exd), locals_(exd) {
    setWindowTitle(windowTitle() + qs(" v.3.27"));
    ExdMainLocals::prepareExchange(exd_);
    locals_.readDisplayMode();
    locals_.AR = exd_.FAUTOPARSE;
    // The two automatic modes exclude each other and FAUTOPARSE wins: with both set, AR is on and
    // AR2 off. start() and the two check boxes keep to the same rule.
    locals_.AR2 = exd_.FAUTOPARSE2 && !exd_.FAUTOPARSE;
    locals_.kvt.printer = printers::defaultPrinter();

    // The values above come first because the build functions take the initial state of their
    // controls from them: the automatic check boxes from AR and AR2, the printer box from
    // kvt.printer.
    sheet_ = tabs();
    buildFormsTabs();
    buildTransportTab();
    buildKvtTab();
    buildMappingTab();
    buildSentTab();
    buildAutoTab();
    buildLogTab();

    astra_ = button("Astra", [this] { startAstra(); });
    button(
        "test", [this] { gzipCheck(); }, "Проба для разного");
    lastError_ = text("");
    button("Выход", [this] { close(); });
    // Comes after the tabs are built, since it puts a shortcut on tree_ and its handlers ask
    // sent_, arList_ and kvtList_ for the focus.
    bindKeys();

    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(1000, 640);
}

// Worker functions hold this window and use locals_ and exd_, so they have to finish before the
// members are destroyed. The timer is stopped first so that it starts no new worker.
ExchangeMainWindow::~ExchangeMainWindow() {
    timer_.stop();
    workers_.waitAll();
}

// ---- Building -------------------------------------------------------------------------------

void ExchangeMainWindow::buildFormsTabs() {
    // One set of buttons for both the tree tab and the list tab. The handlers need not know which
    // tab they stand on, because selectedFormId() picks the view in use by LISTTREE.
    auto formButtons = [this](kit::Form& f) {
        f.button("Вставить", [this] { insertForm(false); });
        f.button("Изменить", [this] { changeForm(); });
        f.button("Удалить", [this] { deleteForm(); });
        f.button("Обновить", [this] { refreshForms(); });
        f.button(
            "Запуск", [this] { runForm(); }, "Запустить форму на обработку");
        f.button(
            "Верба-OW", [this] { exd_.mKeysWindow(); }, "Список ключей Вербы в слотах");
        f.button(
            "...", [this] { settingsSequence(); }, "Настройка путей");
        f.button(
            "Лог файл",
            [this] {
                if (exd_.PCENGINE->mViewKVTBuffer(selectedFormId()) == EXD_NOT_AVAILABLE)
                    cEXD::mNotAvailable("Лог файл");
            },
            "Просмотр ЛОГ файла - F10");
        f.button("Помощь", [] { kit::openHelp("https://www.cbr.ru/"); });
    };

    kit::Form& t = tab("Формы EXD");
    // The index is taken right after the tab is added, while it is still the last one. The two
    // form tabs share one title, so setDisplayMode() can tell them apart only by these indexes.
    treeTab_ = sheet_->count() - 1;
    tree_ = &t.tree(locals_.qTree, "LTREE");
    tree_->column("SZSTR", "Название", "@s60", 160, "LSTYLE01")
        .column("SZNUMFORM", "Код", "@s12", 40, "LSTYLE01")
        .column("SZTYPE", "Тип", "@s30", 80, "LSTYLE03")
        .column("SZTRN", "Тр.файл", "@s30", 50, "LSTYLE04")
        .column("LDATEXML", "XML с", "@d6.b", 40, "LSTYLE05")
        .column("SZFN", "Корневой путь", "@s80", 100, "LSTYLE10")
        .column("SZPERSON", "Отв.исполнитель", "@s40", 60, "LSTYLE06")
        .column("SZDESCR", "Описание", "@s40", 60, "LSTYLE07")
        .column("SZCONTACTS", "Контакт.лицо", "@s40", 60, "LSTYLE08")
        .column("ID", "ID", "@n6", 24, "LSTYLE09");
    tree_->defineStyle(1, {QColor(Qt::darkGreen)})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::black)})
        .defineStyle(4, {QColor(Qt::darkMagenta)})
        .defineStyle(5, {QColor(Qt::gray)});
    // Lines of level 3 and deeper are forms and open the editor; a line of level 1 or 2 is a group
    // and is folded or unfolded instead. selectedFormId() uses the same limit.
    tree_->onChoose([this](std::size_t pos) {
        if (const tqFormTreeRow* r = locals_.qTree.get(pos); r && r->LLEVEL >= 3)
            changeForm();
        else if (QModelIndex i = tree_->currentIndex(); i.isValid())
            tree_->setExpanded(i, !tree_->isExpanded(i));
    });
    onlyActive_ = addCheck(t, "Только активные", locals_.ONLYACTIVE != 0);
    connect(onlyActive_, &QCheckBox::toggled, this, [this](bool on) {
        locals_.ONLYACTIVE = on ? 1 : 0;
        refreshForms();
    });
    search_ = new QLineEdit(t.host());
    search_->setObjectName(u"search"_qs);
    addPrompted(t, "Поиск:", search_);
    // Enter moves on to the next field (the window's keyboard) and so confirms the text:
    // the search runs when the entry is confirmed, by Enter or by leaving it changed.
    connect(search_, &QLineEdit::editingFinished, this,
            [this] { searchFor(fromQs(search_->text())); });
    found_ = &t.list(locals_.qFound);
    found_->column("SZNAME", "Найденные", "@s60", 160).column("SZNUMFORM", "Код", "@s12", 40);
    found_->setMaximumHeight(90);
    // Positions in the queues count from 1, so 0 from treePos() means that the form has no line in
    // the tree, and the tree then keeps its selection.
    found_->onSelect([this](std::size_t pos) {
        if (const tqFoundForm* f = locals_.qFound.get(pos))
            if (std::size_t at = locals_.treePos(f->ID))
                tree_->select(at);
    });
    formButtons(t);
    t.button(
        "Список", [this] { setDisplayMode(1); }, "Перейти на список форм (Ctrl-H)");

    kit::Form& l = tab("Формы EXD");
    listTab_ = sheet_->count() - 1;
    list_ = &l.list(locals_.qZN_EXDList);
    list_->column("ID", "ID", "@n6", 24)
        .column("szName", "Название", "@s60", 160)
        .column("szNumForm", "Код", "@s12", 40)
        .column("szFN", "FN", "@s80", 100)
        .column("lType", "T", "@n3", 16)
        .column("lAskDate", "lAskdate", "@n1", 16)
        .column("szPerson", "Отв.исполнитель", "@s40", 60)
        .column("szDescr", "Описание", "@s40", 60)
        .column("lCountKVT", "lCount", "@n3", 20)
        .column("szContacts", "Контакт.лицо", "@s40", 60)
        .column("lDOS", "lDos", "@n1", 16)
        .column("lStatus", "Status", "@n1", 16)
        .column("fZeroStep", "ZeroStep", "@n1", 16)
        .column("lBankType", "BankType", "@n1", 16)
        .column("lFlag", "Flag", "@n6", 24);
    list_->onChoose([this](std::size_t) { changeForm(); });
    l.text("Подписать");
    keys_ = &l.list(qKeys_);
    keys_->column("KEY_ID", "Key", "@s13", 50).column("SZALIAS", "Alias", "@s60", 160);
    keys_->setMaximumHeight(80);
    QPushButton* keysRefresh = l.button(
        "",
        [this] {
            // qKeys_ is the window's own copy of the exchange object's key list, so it is emptied
            // and filled anew; without PQSIGNEXT it stays empty. The row chosen in it is the key
            // that runForm() hands to the engine.
            qKeys_.free();
            if (exd_.PQSIGNEXT)
                for (const tqExdKey& k : *exd_.PQSIGNEXT)
                    qKeys_.add(k);
            keys_->refresh();
        },
        "Обновить список подписей");
    // A button without a text shows what it does by its picture.
    keysRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    count_ = l.text("");
    verbaStatus_ = l.text("");
    formButtons(l);
    l.button(
        "Дерево", [this] { setDisplayMode(2); }, "Перейти на дерево форм (Ctrl-H)");

    // Qt::WidgetShortcut keeps these keys to the two views. With a wider context, Delete pressed
    // while typing in the search field would act on the selected form. The keypad plus inserts a
    // form as a copy.
    for (QWidget* v : {static_cast<QWidget*>(tree_), static_cast<QWidget*>(list_)}) {
        key(
            v, QKeySequence(Qt::Key_Insert), [this] { insertForm(false); }, Qt::WidgetShortcut);
        key(
            v, QKeySequence(Qt::Key_Delete), [this] { deleteForm(); }, Qt::WidgetShortcut);
        key(
            v, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] { insertForm(true); },
            Qt::WidgetShortcut);
    }
    popupOn(tree_, this, [this](QPoint at) { formPopup(at, tree_); });
    popupOn(list_, this, [this](QPoint at) { formPopup(at, list_); });
}

void ExchangeMainWindow::buildTransportTab() {
    kit::Form& t = tab("Astra");
    transportTab_ = sheet_->count() - 1;
    commandLine_ = t.text("");
    out_ = &t.list(locals_.kvt.qOut);
    out_->column("NAME", "Имя", "@s60", 100)
        .column("DATE", "День", "@d6.", 40)
        .column("TIME", "Время", "@t4", 30)
        .column("SIZE", "Размер", "@n12", 40)
        .column("ATTRIB", "Флаги", "@n3", 20)
        .column("SZFULLNAME", "Полное имя", "@s120", 200);
    out_->onChoose([this](std::size_t pos) {
        if (const tqFiles* f = locals_.kvt.qOut.get(pos))
            if (exd_.PCENGINE->mViewArjFile(f->SZFULLNAME.view()) == EXD_NOT_AVAILABLE)
                cEXD::mNotAvailable("Просмотр архива");
    });
    popupOn(out_, this, [this](QPoint at) { outgoingPopup(at); });
    outMask_ = t.text("");
    t.button("Обновить", [this] { receiptsAsync(false); });
}

void ExchangeMainWindow::buildKvtTab() {
    kit::Form& k = tab("KVT");
    kvtTab_ = sheet_->count() - 1;
    kvtTabs_ = k.tabs();
    kit::Form& rec = k.tab("Распознано");
    kvtList_ = &rec.list(locals_.kvt.qKVT);
    kvtList_->column("ID_SENT", "ID", "@n6", 24)
        .column("SZDESCR", "Форма", "@s60", 100, "LSTYLE01")
        .column("SZSTATUS", "Статус", "@s40", 60, "LSTYLE02")
        .column("SZOKUD", "По ОКУД", "@s20", 40, "LSTYLE03")
        .column("SZDTMO", "Дата от", "@s8", 36, "LSTYLE04")
        .column("SZDTMR", "Рег.1", "@s14", 50, "LSTYLE05")
        .column("SZRESULTAT1", "Ответ 1", "@s80", 100, "LSTYLE06")
        .column("SZDTMG", "Рег.2", "@s14", 50, "LSTYLE07")
        .column("SZRESULTAT2", "Ответ 2", "@s80", 100, "LSTYLE08");
    kvtList_->defineStyle(1, {QColor(Qt::darkGreen)})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::red)});
    kvtList_->onChoose([this](std::size_t pos) {
        if (QKVT* k = locals_.kvt.qKVT.get(pos))
            exd_.mViewKVT(*k);
    });
    popupOn(kvtList_, this, [this](QPoint at) { kvtPopup(at); });
    // The receipt joins the context only when a row is current. The action gets a pointer into the
    // list itself, which is good only until the list changes or goes to a worker.
    key(
        kvtList_, QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] {
            ExdActionContext c = actionContext();
            if (const QKVT* k = locals_.kvt.qKVT.get(kvtList_->current())) {
                c.receipt = k;
                c.row = kvtList_->current();
            }
            exd_.modules().runAction(ExdWindow::Main, "Уведомление", c);
        },
        Qt::WidgetShortcut);
    ar_ = addCheck(rec, "Работает по таймеру", locals_.AR != 0);
    // Both automatic check boxes carry the same caption, so the object name and the tooltip are
    // what tells them apart.
    ar_->setObjectName(u"Автораспознавание"_qs);
    ar_->setToolTip(qs("Автораспознавание"));

    // This tab has to stay second among the inner tabs: setTransportTab() renames it and
    // takeLists() recognises it by the index 1.
    kit::Form& list = k.tab("Список");
    arList_ = &list.list(locals_.kvt.qAr);
    arList_->column("NAME", "Имя", "@s60", 100)
        .column("SZOKUD", "OKUD", "@s20", 40)
        .column("SZDTMO", "DTMO", "@s8", 36)
        .column("SZTIED", "TIED", "@s4", 20)
        .column("SZRESULTAT", "Resultat", "@s60", 100)
        .column("ID_SENT", "ID", "@n6", 24)
        .column("DATE", "День", "@d6.", 40)
        .column("TIME", "Время", "@t4", 30)
        .column("SIZE", "Размер", "@n12", 40)
        .column("SZFNFULL", "Полное имя", "@s120", 200);
    arList_->onChoose([this](std::size_t) { viewArchiveEntry(); });
    popupOn(arList_, this, [this](QPoint at) { arPopup(at); });

    kit::Form& byPrinter = k.tab("Распознано2");
    printersTab_ = kvtTabs_->count() - 1;
    printers_ = &byPrinter.tree(locals_.qPrinters, "LLEVEL");
    printers_->column("SZSTR", "Принтер/Форма", "@s60", 120, "LSTYLE01")
        .column("SZSTATUS", "Статус", "@s40", 60, "LSTYLE02")
        .column("SZOKUD", "По ОКУД", "@s20", 40, "LSTYLE03")
        .column("SZDTMO", "Дата от", "@s8", 36, "LSTYLE04")
        .column("SZDTMR", "Рег.1", "@s14", 50, "LSTYLE05")
        .column("SZRESULTAT1", "Ответ 1", "@s80", 100, "LSTYLE06")
        .column("SZDTMG", "Рег.2", "@s14", 50, "LSTYLE07")
        .column("SZRESULTAT2", "Ответ 2", "@s80", 100, "LSTYLE08");
    kit::CellStyle printerRow;
    printerRow.bold = true;
    printers_->defineStyle(1, {QColor(Qt::darkGreen)})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::red)})
        .defineStyle(4, printerRow);
    // PTR is not an address but the receipt's position in kvt.qKVT; 0 marks a line without a
    // receipt, which does not open anything.
    printers_->onChoose([this](std::size_t pos) {
        if (const tqPrinterRow* r = locals_.qPrinters.get(pos); r && r->PTR != 0)
            if (QKVT* k = locals_.kvt.qKVT.get(std::size_t(r->PTR)))
                exd_.mViewKVT(*k);
    });
    ar2_ = addCheck(byPrinter, "Работает по таймеру", locals_.AR2 != 0);
    ar2_->setObjectName(u"Автораспознавание2"_qs);
    ar2_->setToolTip(qs("Автораспознавание2"));
    // Switching one mode on clears the other through its check box. If AR2 is on and ar_ is
    // ticked, AR becomes true and ar2_->setChecked(false) runs the second handler, which sets AR2
    // to false; as its own state is off, it does not call back.
    connect(ar_, &QCheckBox::toggled, this, [this](bool on) {
        locals_.AR = on;
        if (on)
            ar2_->setChecked(false);
    });
    connect(ar2_, &QCheckBox::toggled, this, [this](bool on) {
        locals_.AR2 = on;
        if (on)
            ar_->setChecked(false);
    });

    // Files refused on intake and kept aside (their signature not accepted, or not
    // decrypted): never filed, listed here with the reason and where they lie.
    kit::Form& aside = k.tab("Карантин");
    quarantine_ = &aside.list(qQuarantine_);
    quarantine_->column("DATE", "День", "@d6.", 40)
        .column("TIME", "Время", "@t4", 30)
        .column("SZREASON", "Причина", "@s40", 80)
        .column("SZPATH", "Путь", "@s255", 400);
    readQuarantine();

    printFlag_ = addCheck(k, "с печатью", locals_.kvt.printFlag != 0);
    printer_ = new QComboBox(k.host());
    for (const printers::Printer& p : printers::list())
        printer_->addItem(qs(p.name));
    // findText() answers -1 when the default printer is not in the list; the box then stays on the
    // first printer added.
    if (int i = printer_->findText(qs(locals_.kvt.printer)); i >= 0)
        printer_->setCurrentIndex(i);
    k.add(printer_, true);
    copies_ = k.spin("Копий", 1, 99, 1);
    preview_ = addCheck(k, "Предпросмотр", false);
    skipNonActive_ = addCheck(k, "Пропускать неактивные формы", exd_.FSKIPNONACTIVE != 0);
    // The choice takes effect at once: it is put into the exchange object, stored in the settings,
    // and the receipts are collected again under it. If a worker has the lists at that moment, the
    // collection is skipped and the choice shows with the next one.
    connect(skipNonActive_, &QCheckBox::toggled, this, [this](bool on) {
        exd_.FSKIPNONACTIVE = on ? 1 : 0;
        exd_.mPutIniValue("fSkipNonActive", on ? "1" : "0");
        receiptsAsync(false);
    });
    addCheck(k, "и сетевые папки (только астра)", false);
    k.button("Разобрать", [this] { receiptsAsync(true); });
    k.button("Обновить", [this] {
        receiptsAsync(false);
        kvtList_->setFocus();
    });
}

void ExchangeMainWindow::buildMappingTab() {
    kit::Form& m = tab("Mapping");
    mapping_ = &m.list(qMapping_);
    mapping_->column("DeviceName", "DeviceName", "@s20", 50)
        .column("SZTYPE", "Тип", "@s20", 50)
        .column("TargetPath", "TargetPath", "@s120", 200);
    device_ = new QLineEdit(qs("B:"), m.host());
    auto* ask = new QPushButton(qs("Запрос:"), m.host());
    ask->setAutoDefault(false);
    connect(ask, &QPushButton::clicked, this, [this] { mappingQuery(); });
    m.add(ask);
    m.add(device_, true);
    popupOn(mapping_, this, [this](QPoint at) {
        if (kit::popup("Отключить\tCtrl-Del", this, at) == 1)
            mappingRemove();
    });
    key(
        mapping_, QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { mappingRemove(); },
        Qt::WidgetShortcut);
}

void ExchangeMainWindow::buildSentTab() {
    kit::Form& s = tab("Отправленные");
    sent_ = &s.list(qSent_);
    sent_->column("ID", "ID", "@n6", 24)
        .column("ID_List", "List", "@n4", 20)
        .column("lCtrlSum", "К/С", "@n10", 40)
        .column("OKUD", "ОКУД", "@s20", 40)
        .column("RNKO", "RNKO", "@s12", 36)
        .column("DTMO", "Дата отчета", "@s8", 36)
        .column("DTMF", "Дата форм.", "@s14", 50)
        .column("DTMR", "Дата рег.", "@s14", 50)
        .column("DTMG", "Дата получ.", "@s14", 50)
        .column("szSignBy", "Подписан", "@s40", 60)
        .column("szTIED1", "Результат1", "@s60", 80)
        .column("szTIED2", "Результат2", "@s60", 80)
        .column("szKVT1_FN", "KVT1", "@s30", 50)
        .column("szKVT2_FN", "KVT2", "@s30", 50)
        .column("szKVT3_FN", "KVT3", "@s30", 50)
        .column("lStatus", "lStatus", "@n3", 20);
    sent_->onChoose([this](std::size_t) { viewSent(); });
    popupOn(sent_, this, [this](QPoint at) {
        // The answer is the item's number in menu order, counted from 1. The log shown for a sent
        // record is that of its form, hence ID_List and not ID.
        int item = kit::popup("Просмотр|Печать квитанций|Просмотр Лога\tF10|Тест\tF9", this, at);
        if (item == 3) {
            const ZN_EXDSent* r = qSent_.get(sent_->current());
            if (exd_.PCENGINE->mViewKVTBuffer(r ? r->ID_List : 0) == EXD_NOT_AVAILABLE)
                cEXD::mNotAvailable("Просмотр Лога");
        } else if (item == 1) {
            viewSent();
        } else if (item == 2) {
            const ZN_EXDSent* r = qSent_.get(sent_->current());
            if (r && exd_.PCENGINE->mPrintKVTByID(r->ID, 0, 0, 0) == EXD_NOT_AVAILABLE)
                cEXD::mNotAvailable("Печать квитанций");
        } else if (item == 4) {
            exportToJournal();
        }
    });
    sentDate_ = new QDateEdit(QDate::currentDate(), s.host());
    sentDate_->setDisplayFormat(u"dd.MM.yyyy"_qs);
    sentWeekday_ = new QLabel(s.host());
    addPrompted(s, "Дата", sentDate_, sentWeekday_);
    auto weekday = [this] {
        QDate d = sentDate_->date();
        sentWeekday_->setText(qs(tcIO().mDate2Words(dateFromYmd(d.year(), d.month(), d.day()), 0)));
    };
    // Called once by hand, because dateChanged does not fire for the date the field was created
    // with. The connection below keeps its own copy of the lambda, which therefore captures
    // nothing but this.
    weekday();
    connect(sentDate_, &QDateEdit::dateChanged, this, [this, weekday] {
        weekday();
        sentOnDate();
    });
    s.button("Обновить", [this] { sentOnDate(); });
    s.button("email", [this] { mainAction("email"); });
}

void ExchangeMainWindow::buildAutoTab() {
    // An empty queue for the list to show when the exchange object has no event queue. The list
    // goes on reading its queue at each refresh, so this one is static and outlives the window.
    static Queue<tqAuto> none;
    kit::Form& a = tab("Авто");
    autoTab_ = sheet_->count() - 1;
    auto_ = &a.list(exd_.PQAUTO ? *exd_.PQAUTO : none);
    auto_->column("DATE", "День", "@d6.", 40)
        .column("TIME", "Время", "@t4", 30)
        .column("SZSTR", "Событие", "@s120", 300);
    autoCount_ = a.text("");
    autoActive_ = addCheck(a, "Авто активно", false);
    connect(autoActive_, &QCheckBox::toggled, this,
            [this](bool on) { locals_.AUTOACTIVE = on ? 1 : 0; });
    // Scans only while the box above is ticked; the list is refreshed either way.
    a.button("Запуск", [this] {
        if (locals_.AUTOACTIVE)
            exd_.mAutoSendScan(locals_.qAutoForms);
        auto_->refresh();
    });
}

void ExchangeMainWindow::buildLogTab() {
    kit::Form& g = tab("Log - разбора");
    // The tab shows a copy of the log lines. What is logged later appears at the next redraw(),
    // which copies them again.
    qLog_.items() = exd_.logLines();
    log_ = &g.list(qLog_);
    log_->column("DATE", "День", "@d6.", 40)
        .column("TIME", "Время", "@t4", 30)
        .column("SZSTR", "Событие", "@s250", 400, "LSTYLE3");
    log_->defineStyle(2, {QColor(Qt::red)});
    log_->setFont(QFont(u"Courier New"_qs));
    popupOn(log_, this, [this](QPoint at) {
        int item = kit::popup("Сохранить в clipboard|Сохранить в файл", this, at);
        if (item == 1) {
            std::string block = locals_.logBlock();
            if (!block.empty())
                ui().setClipboard(block);
        } else if (item == 2) {
            locals_.saveLogToFile();
        }
    });
    g.button("Доп. значения", [this] { exd_.mSent_EI_Window(); });
}

// Without a selected form, formId and formType keep their defaults. In the tree view the call also
// moves the selection of the flat list, because selectedForm() does.
ExdActionContext ExchangeMainWindow::actionContext() {
    ExdActionContext c{exd_};
    c.window = this;
    if (const ZN_EXDList* f = selectedForm()) {
        c.formId = f->ID;
        c.formType = f->lType;
    }
    return c;
}

void ExchangeMainWindow::mainAction(std::string_view name) {
    exd_.modules().runAction(ExdWindow::Main, name, actionContext());
}

void ExchangeMainWindow::bindKeys() {
    // The keys of regulator modules run what the module provides.
    auto na = [this](const char* action) { return [this, action] { mainAction(action); }; };
    key(this, QKeySequence(Qt::Key_F3), [] { message("Клавиша F3", "Заглушка!"); });
    key(this, QKeySequence(Qt::Key_F4), [this] { runForm(); });
    // Keys a list gives a meaning of its own act on that list while it has the focus.
    key(this, QKeySequence(Qt::Key_F5), [this] {
        if (arList_->hasFocus())
            rex400Rescan();
        else
            stepsOfForm();
    });
    key(this, QKeySequence(Qt::Key_F6), [this] { sentOfForm(); });
    key(this, QKeySequence(Qt::Key_F7), [] {});
    key(this, QKeySequence(Qt::Key_F8), [this] { exd_.mLoadSettings(); });
    key(this, QKeySequence(Qt::Key_F9), [this] { exportToJournal(); });
    key(this, QKeySequence(Qt::Key_F10), [this] {
        int32_t form = selectedFormId();
        // On the sent list the key means the form of the selected record, not the form selected on
        // the first tab; with no record current, 0 is passed.
        if (sent_->hasFocus()) {
            const ZN_EXDSent* r = qSent_.get(sent_->current());
            form = r ? r->ID_List : 0;
        }
        if (exd_.PCENGINE->mViewKVTBuffer(form) == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Лог файл");
    });
    key(this, QKeySequence(Qt::CTRL | Qt::Key_A), na("Ctrl+A"));
    key(this, QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        // On the receipt list: print every receipt; elsewhere the automatic-processing files.
        if (kvtList_->hasFocus())
            printReceipts(0);
        else
            mainAction("Ctrl+T");
    });
    key(this, QKeySequence(Qt::CTRL | Qt::Key_L), na("Ctrl+L"));
    key(this, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { regulatorWindow(); });
    key(this, QKeySequence(Qt::CTRL | Qt::Key_I),
        [this] { journalImportWindow(exd_, "D:\\toTXTDone.txt", this); });
    key(this, QKeySequence(Qt::CTRL | Qt::Key_H),
        [this] { setDisplayMode(locals_.LISTTREE == 1 ? 2 : 1); });
    // The key follows the view in use: the tree view opens mTps2TxtWindow(), the list view the
    // maintenance window of PCEXD_DEF. mInit() runs before PCEXD_DEF is looked at, and the pointer
    // is still tested, since it may be null after that.
    key(this, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), [this] {
        if (locals_.LISTTREE == 2) {
            exd_.mTps2TxtWindow();
            return;
        }
        exd_.mInit();
        if (!exd_.PCEXD_DEF || exd_.PCEXD_DEF->mMaintenanceWindow() == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Экспорт и импорт журнала");
    });
    key(this, QKeySequence(Qt::CTRL | Qt::Key_N), [] {});
    // Bound to the tree alone, so that elsewhere Ctrl+F4 keeps its usual meaning of closing an MDI
    // window. A form type that names no window for this key does nothing, without a message.
    key(
        tree_, QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] {
            const ZN_EXDList* f = selectedForm();
            if (!f)
                return;
            const char* name = exd_.modules().formTypeTraits(f->lType).ctrlF4Window;
            if (name && exd_.mOpenFormWindowByType(f->ID, f->lType) == EXD_NOT_AVAILABLE)
                cEXD::mNotAvailable(name);
        },
        Qt::WidgetShortcut);
}

// ---- Opening and closing --------------------------------------------------------------------

bool ExchangeMainWindow::start() {
    // Checked before any data is read. On refusal opened_ is still false, so closing the window
    // later skips the cleanup of a journal that was not opened.
    if (exd_.mCheckAccess("List", "v.ZN_EXD") != 0)
        return false;
    exd_.mCheckTools();
    if (exd_.FWBOTHOERROR)
        verbaStatus_->setText(qs("Verba Err"));
    setTransportTab();
    // The setting is in seconds, the timer wants milliseconds and locals_.LTIMER holds hundredths
    // of a second: 30 becomes 30000 here and 3000 on the next line. Zero or a negative setting
    // counts as 1, because a Qt timer with interval 0 fires without pause.
    timer_.setInterval(std::max<int32_t>(exd_.LTIMER, 1) * 1000);
    locals_.LTIMER = std::max<int32_t>(exd_.LTIMER, 1) * 100;
    if (exd_.PQSIGNEXT)
        for (const tqExdKey& k : *exd_.PQSIGNEXT)
            qKeys_.add(k);
    keys_->refresh();
    // Selects the signing key named in the settings, comparing without trailing blanks; should
    // several rows match, the last one stays selected. When none does, the first key is taken
    // below, so a list that is not empty has a current key.
    for (std::size_t i = 1; i <= qKeys_.records(); ++i)
        if (trimRight(qKeys_[i].KEY_ID.view()) == trimRight(exd_.SZVERBASIGN.view()))
            keys_->select(i);
    if (keys_->current() == 0 && !qKeys_.empty())
        keys_->select(1);
    setDisplayMode(locals_.LISTTREE);

    if (!locals_.bankConfigured()) {
        message("Внимание!", "Настройте и сохраните!", Icon::Information);
        if (exd_.mSettingsWindow() == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Настройки");
        exd_.mLoadSettings();
        if (!locals_.bankConfigured()) {
            // The settings were left without the bank's identity: the operator learns which
            // field keeps the list closed and what it must hold.
            message("Внимание!",
                    "Список форм не открыт: в настройках не задан регистрационный номер банка.|"
                    "Поле \"Рег.номер\" на вкладке \"Банк\" окна \"Настройка\" должно "
                    "содержать регистрационный номер банка в Банке России (до четырех цифр, "
                    "не 0000); после ввода нажмите \"Сохранить\".",
                    Icon::Warning);
            // Set before close(), so that closeEvent() does not ask about waiting files in a
            // window that was not fully opened.
            closing_ = true;
            close();
            return false;
        }
    }
    locals_.openJournal();
    // The forms are read here only if opening the journal has left the list empty.
    if (locals_.qZN_EXDList.empty())
        locals_.loadForms();
    showForms();
    receiptsAsync(false);
    timer_.start();
    // The settings may have been read again since the constructor ran, so the boxes are set from
    // them once more; a change of state reaches AR and AR2 through the toggled handlers.
    ar_->setChecked(exd_.FAUTOPARSE != 0);
    ar2_->setChecked(exd_.FAUTOPARSE2 != 0 && exd_.FAUTOPARSE == 0);
    // From here on changeEvent() may refresh the lists when the window becomes active, and
    // closeEvent() has a journal to clean up.
    opened_ = true;
    return true;
}

// An ordinary close asks first if outgoing files are still waiting, with No as the default; if the
// operator does not confirm, the event is ignored and the window and its timer go on. When
// closing_ is already set, the decision has been made and the question is skipped.
void ExchangeMainWindow::closeEvent(QCloseEvent* e) {
    if (!closing_) {
        // A worker may still be using locals_, which is read on this thread next.
        workers_.waitAll();
        std::size_t waiting = std::size_t(locals_.waitingFiles());
        setTransportTab();
        out_->refresh();
        if (waiting > 0 && message("Внимание!", ExdMainLocals::closeQuestion(waiting),
                                   Icon::Warning, BtnYes | BtnNo, BtnNo) != BtnYes) {
            e->ignore();
            return;
        }
    }
    closing_ = true;
    timer_.stop();
    // Waits a second time: while the question was open, its event loop let the timer run, so
    // another worker may have started. With the timer stopped no further one follows, and the
    // module and the journal can be shut down.
    workers_.waitAll();
    // What a module keeps running while the window is open (the mail agent) stops with it.
    if (ExdAction stop = exd_.modules().action(ExdWindow::Main, "Выход"))
        stop(actionContext());
    if (opened_)
        locals_.cleanup();
    // Cleared so that a second close event, such as the one the frame passes on when it is closed
    // below, does not repeat the cleanup.
    opened_ = false;
    kit::Window::closeEvent(e);
    // Closed from inside (no bank identity, "Выход"): its frame in the program goes too.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
}

// Qt's dialog answers a close event by calling reject(). Once closing_ is set the call therefore
// goes to the base class; calling close() again at that point would lead back here.
void ExchangeMainWindow::reject() {
    // Esc is a close request like the close box; once closing, the dialog ends.
    if (closing_)
        kit::Window::reject();
    else
        close();
}

// Called when the program is already quitting, which can no longer be refused: the operator is
// told about the waiting files instead of being asked, and closing_ keeps closeEvent() from
// asking.
void ExchangeMainWindow::shutdown() {
    workers_.waitAll();
    std::size_t waiting = std::size_t(locals_.waitingFiles());
    if (waiting > 0)
        message("Внимание!", ExdMainLocals::shutdownNotice(waiting), Icon::Information);
    closing_ = true;
    close();
}

void ExchangeMainWindow::changeEvent(QEvent* e) {
    kit::Window::changeEvent(e);
    // The refresh needs an open journal, a running timer and no worker at the lists.
    // settingsSequence() stops the timer around the settings window, so coming back from that
    // window does not start a collection of its own here.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && opened_ && timer_.isActive() &&
        !busy_) {
        exd_.mLog("----Gain focus-----", 1);
        // The folders are searched again; what was read and has not changed is kept.
        receiptsAsync(false, false);
    }
}

// ---- Display --------------------------------------------------------------------------------

bool ExchangeMainWindow::formsTabShown(int32_t mode) const {
    return sheet_->isTabVisible(mode == 1 ? listTab_ : treeTab_);
}

bool ExchangeMainWindow::autoTabShown() const {
    return sheet_->isTabVisible(autoTab_);
}

void ExchangeMainWindow::setDisplayMode(int32_t mode) {
    // 1 stands for the list and 2 for the tree; any other value becomes 2. The form actions read
    // LISTTREE to know which view holds the selection, so it has to agree with the tab shown.
    locals_.LISTTREE = mode == 1 ? 1 : 2;
    sheet_->setTabVisible(listTab_, locals_.LISTTREE == 1);
    sheet_->setTabVisible(treeTab_, locals_.LISTTREE == 2);
    sheet_->setCurrentIndex(locals_.LISTTREE == 1 ? listTab_ : treeTab_);
    if (locals_.LISTTREE == 1)
        list_->setFocus();
    else
        tree_->setFocus();
}

void ExchangeMainWindow::showForms() {
    list_->refresh();
    tree_->refresh();
    tree_->expandAll();
    count_->setText(QString::number(locals_.qZN_EXDList.records()));
    // The automatic tab and the tab by printer are shown or hidden anew at each call, since the
    // flags in locals_ may have changed with the data.
    sheet_->setTabVisible(autoTab_, locals_.showAuto);
    sheet_->setTabEnabled(autoTab_, locals_.showAuto);
    autoCount_->setText(QString::number(locals_.qAutoForms.records()));
    kvtTabs_->setTabVisible(printersTab_, locals_.showPrinterTab);
    auto_->refresh();
}

void ExchangeMainWindow::setTransportTab() {
    cEXD::TransportTab t = exd_.mTransportTab();
    if (t.known) {
        // A title left by the last receipt run wins over the general one of the transport. While a
        // worker has the lists, kvt is empty and the general title shows. If the transport is not
        // known, title, command line and the Astra button stay as they are.
        std::string text = locals_.kvt.transportTab.empty() ? t.tabText : locals_.kvt.transportTab;
        sheet_->setTabText(transportTab_, qs(text));
        commandLine_->setText(qs(t.commandLine));
        astra_->setVisible(t.astraButton);
    }
    outMask_->setText(qs(locals_.kvt.outMask));
    // The received items the last rescan listed.
    sheet_->setTabText(kvtTab_, qs(locals_.kvt.kvtTab.empty() ? "KVT" : locals_.kvt.kvtTab));
    kvtTabs_->setTabText(1, qs(locals_.kvt.arTab.empty() ? "Список" : locals_.kvt.arTab));
}

void ExchangeMainWindow::readQuarantine() {
    (void)ExdQuarantine(exd_).read(qQuarantine_);
    quarantine_->refresh();
}

// The code changes the queues without the views being told, so after a run each view is refreshed
// by hand, and the log lines are copied again.
void ExchangeMainWindow::redraw() {
    showForms();
    readQuarantine();
    setTransportTab();
    out_->refresh();
    kvtList_->refresh();
    arList_->refresh();
    printers_->refresh();
    printers_->expandAll();
    qLog_.items() = exd_.logLines();
    log_->refresh();
    auto_->refresh();
}

void ExchangeMainWindow::searchFor(std::string_view text) {
    std::size_t n = locals_.search(text);
    found_->refresh();
    if (n > 0) {
        // The first match is selected in both views. With a single match the focus moves to the
        // tree, ready for a form action; with several it stays where it is, so that the operator
        // can choose among them.
        found_->select(1);
        if (std::size_t at = locals_.treePos(locals_.qFound[1].ID))
            tree_->select(at);
        if (n == 1)
            tree_->setFocus();
    }
}

// ---- Receipts and the timer -----------------------------------------------------------------

void ExchangeMainWindow::receiptsAsync(bool recognise, bool release) {
    // A request made while a worker has the lists is dropped, not queued. This flag is read and
    // written on the GUI thread only, so it needs no lock.
    if (busy_)
        return;
    busy_ = true;
    // Ownership leaves the unique_ptr here and travels as a bare pointer through the worker, which
    // returns the same pointer; the completion callback puts it back into a unique_ptr. The lists
    // also come back when the engine cannot recognise, so the receipts are not lost.
    ExdReceiptLists* work = takeLists().release();
    workers_.run<ExdReceiptLists*>(
        "Квитанции",
        [this, work, recognise, release] {
            // Recognition works on the receipts collected and shown (a marked one keeps its
            // mark); a refresh would collect them anew.
            if (!recognise)
                locals_.refreshReceipts(*work, release);
            else if (exd_.PCENGINE->mRunOverKVT_ThenMail(*work) == EXD_NOT_AVAILABLE)
                cEXD::mNotAvailable("Разобрать");
            return work;
        },
        [this](ExdReceiptLists* done) { afterReceipts(std::unique_ptr<ExdReceiptLists>(done)); });
}

std::unique_ptr<ExdReceiptLists> ExchangeMainWindow::takeLists() {
    // The lists go to the worker whole (their entries own heap blocks); the views show them
    // again when they come back.
    auto work = std::make_unique<ExdReceiptLists>(std::move(locals_.kvt));
    // A moved-from object may hold anything, so it is replaced by empty lists. The window works on
    // those until afterReceipts() brings the filled ones back.
    locals_.kvt = ExdReceiptLists{};
    // Widgets may be read only on the GUI thread, so the worker gets the print options as values
    // inside the lists. recogniseCurrent() relies on their being read at this moment.
    work->printer = fromQs(printer_->currentText());
    work->printCopies = copies_->value();
    work->preview = preview_->isChecked();
    work->printFlag = printFlag_->isChecked();
    // The run over receipts saves by printer when the sheet shows the receipts by printer.
    work->sheetTab = kvtTabs_->currentIndex() == printersTab_ ? 3
                     : kvtTabs_->currentIndex() == 1          ? 2
                                                              : 1;
    // Without the refresh the views would go on showing rows that are no longer in their queues.
    out_->refresh();
    kvtList_->refresh();
    arList_->refresh();
    return work;
}

void ExchangeMainWindow::afterReceipts(std::unique_ptr<ExdReceiptLists> lists) {
    // The lists return first, then the receipts are grouped by printer, because the lines of that
    // tree refer to positions in qKVT. Only then is busy_ cleared and the window redrawn from the
    // complete data.
    locals_.kvt = std::move(*lists);
    locals_.kvt.markedOnly = 0; // the marked-only run of "Разобрать текущую" is over
    locals_.groupByPrinter();
    busy_ = false;
    redraw();
}

void ExchangeMainWindow::tick() {
    exd_.mLog(ExdMainLocals::timerLogLine(locals_.LTIMER, locals_.AR, locals_.AR2), 1);
    // This beat is passed over; the timer goes on running and tries again at its next interval.
    if (busy_)
        return;
    // The timer rests while its work runs, so the interval counts from the end of one run to the
    // start of the next and slow runs cannot pile up. The completion callback starts it again
    // unless the window is closing.
    timer_.stop();
    busy_ = true;
    ExdReceiptLists* work = takeLists().release();
    // The operator can change the check boxes while the worker runs, so it gets the values of this
    // moment. The automatic forms are copied for the same reason; the shared pointer keeps the
    // copy alive as long as the worker function holds it.
    int32_t ar = locals_.AR, ar2 = locals_.AR2, autoActive = locals_.AUTOACTIVE;
    auto autos = std::make_shared<Queue<ZN_EXDList>>(locals_.qAutoForms);
    workers_.run<ExdReceiptLists*>(
        "Таймер",
        [this, work, ar, ar2, autoActive, autos] {
            locals_.tickWork(*work, clockNow(), ar, ar2, autoActive, autos.get());
            return work;
        },
        [this](ExdReceiptLists* done) {
            afterReceipts(std::unique_ptr<ExdReceiptLists>(done));
            if (!closing_)
                timer_.start();
        });
}

// ---- Form actions ---------------------------------------------------------------------------

int32_t ExchangeMainWindow::selectedFormId() {
    // The answer 0 means that there is no form to act on: no line is current or, in the tree, the
    // line is a group of level 1 or 2.
    if (locals_.LISTTREE == 2) {
        const tqFormTreeRow* r = locals_.qTree.get(tree_->current());
        if (!r || r->LLEVEL < 3)
            return 0;
        // Every form action first selects the tree's form in the flat list.
        if (std::size_t at = locals_.formPos(r->ID))
            list_->select(at);
        return r->ID;
    }
    const ZN_EXDList* f = locals_.qZN_EXDList.get(list_->current());
    return f ? f->ID : 0;
}

// The pointer leads into qZN_EXDList, so it is good only until the forms are loaded again; a
// caller that needs the form after that has to keep its ID.
const ZN_EXDList* ExchangeMainWindow::selectedForm() {
    int32_t id = selectedFormId();
    std::size_t at = id ? locals_.formPos(id) : 0;
    return at ? locals_.qZN_EXDList.get(at) : nullptr;
}

void ExchangeMainWindow::formEditor(int32_t mode) {
    // In the tree a group line cannot be changed or deleted, so those requests end quietly. A new
    // form may be inserted from such a line, and open() then gets 0.
    int32_t id = selectedFormId();
    if (locals_.LISTTREE == 2 && id == 0 && tree_->current() != 0 && mode != ExdFormEdit::New)
        return; // a group line
    // Insert, change and delete share this path. open() prepares the record and ends the action
    // with any answer but 0; the editor window answers 1 when the operator confirms, and only then
    // does save() carry the action out.
    ExdFormEdit edit(locals_, mode);
    if (edit.open(id) != 0)
        return;
    FormEditorWindow w(edit, this);
    if (w.run() != 1)
        return;
    edit.save();
    showForms();
    printers_->refresh();
    // A new form is selected in the view in use, by the number that LOC_ID holds after saving. If
    // it has no line there, for example in a filtered view, the selection is left alone.
    if (mode == ExdFormEdit::New) {
        if (locals_.LISTTREE == 2) {
            if (std::size_t at = locals_.treePos(edit.LOC_ID))
                tree_->select(at);
        } else if (std::size_t at = locals_.formPos(edit.LOC_ID)) {
            list_->select(at);
        }
    }
    if (locals_.LISTTREE == 1)
        list_->setFocus();
    else
        tree_->setFocus();
}

void ExchangeMainWindow::insertForm(bool asCopy) {
    // ExdFormEdit is given only locals_ and the mode, so the wish for a copy travels in ISCLEAR
    // and has to be set before the editor is opened.
    if (asCopy)
        locals_.ISCLEAR = 0;
    formEditor(ExdFormEdit::New);
}

void ExchangeMainWindow::changeForm() {
    formEditor(ExdFormEdit::Change);
}

void ExchangeMainWindow::deleteForm() {
    formEditor(ExdFormEdit::Delete);
}

void ExchangeMainWindow::refreshForms() {
    // The selection goes back to the first form before the reload, since its old position may not
    // exist in the new list.
    if (!locals_.qZN_EXDList.empty())
        list_->select(1);
    locals_.loadForms();
    showForms();
    receiptsAsync(false);
}

void ExchangeMainWindow::runForm() {
    const ZN_EXDList* f = selectedForm();
    if (!f)
        return;
    if (f->lType == 10) {
        message("Форма не запущена", "Эта форма не для запуска");
        return;
    }
    // Null when no key row is current; the engine gets that as it is. Otherwise the pointer leads
    // into qKeys_, which has to stay unchanged until the run window returns.
    const tqExdKey* keyRow = qKeys_.get(keys_->current());
    if (exd_.PCENGINE->mFormRunWindow(f->ID, 14, keyRow) == EXD_NOT_AVAILABLE) {
        cEXD::mNotAvailable("Запуск");
        return;
    }
    receiptsAsync(false);
}

void ExchangeMainWindow::regulatorWindow() {
    const ZN_EXDList* f = selectedForm();
    if (!f)
        return;
    // The regulator's own window, through the module that provides its type; a type without a
    // window of its own is run.
    const ExdFormTypeOwner* owner = exd_.modules().formTypeOwner(f->lType);
    if (!owner || !owner->windowName) {
        runForm();
        return;
    }
    exd_.mInit();
    // Knowing the owner of a type does not mean that its window can be opened: the function may be
    // empty, or answer EXD_NOT_AVAILABLE. Both cases are reported in the same way.
    ExdFormAction open = exd_.modules().formWindow(f->lType);
    if (!open || open(exd_, f->ID) == EXD_NOT_AVAILABLE)
        ExdModules::unprovidedFormType(exd_, f->lType);
}

void ExchangeMainWindow::stepsOfForm() {
    int32_t id = selectedFormId();
    if (id == 0) {
        message("Форма не выбрана",
                "Форма не выбрана: список шагов не открыт.||Подробности: Error to get records");
        return;
    }
    ZN_EXDList rec;
    exd_.journal().mGet_EXDList_rec(rec, id);
    // The record is read afresh from the journal, not taken from the list on screen, and a failed
    // read shows in an ID that differs from the one asked for.
    if (rec.ID != id) {
        message("Ошибка чтения формы",
                "Форма не прочитана из файла форм: список шагов не открыт.||Подробности: "
                "get(dbEXDList,l:iID) ",
                Icon::Error);
        return;
    }
    if (exd_.PCENGINE->mStepEditor(rec, 5) == EXD_NOT_AVAILABLE)
        cEXD::mNotAvailable("Список шагов");
}

void ExchangeMainWindow::formPopup(QPoint at, QWidget* on) {
    std::string menu = "Запустить Форму на исполнение\tF4|Список шагов\tF5|Список "
                       "отправленных\tF6|Просмотр лога\tF10|Верба-OW|";
    bool treeView = on == tree_;
    if (treeView)
        menu += "Установить дату XML|";
    menu += "Excel - данные из форм выгрузить в Excel|Тест|Список групповых файлов|Удаление "
            "SW_List";
    int item = kit::popup(menu, this, at);
    if (item == 0)
        return;
    // The list's menu lacks the XML date item, which is number 6 in the tree, so its later items
    // stand one lower. The Excel item is chosen as 6 in the list and becomes 7 here, as in the
    // tree. An item added to one menu only would shift the cases below.
    if (!treeView && item >= 6)
        ++item; // the same numbers in both views
    switch (item) {
    case 1:
        runForm();
        break;
    case 2:
        stepsOfForm();
        break;
    case 3:
        sentOfForm();
        break;
    case 4:
        if (exd_.PCENGINE->mViewKVTBuffer(selectedFormId()) == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Просмотр лога");
        break;
    case 5:
        if (exd_.FWBOTHOERROR)
            break;
        exd_.mKeysWindow();
        // The key window may have changed the loaded keys, so the window's copy is filled again.
        qKeys_.free();
        if (exd_.PQSIGNEXT)
            for (const tqExdKey& k : *exd_.PQSIGNEXT)
                qKeys_.add(k);
        keys_->refresh();
        break;
    case 6:
        setXmlDates();
        break;
    case 7:
        formFilesWindow(exd_);
        break;
    case 8:
        dateTest();
        break;
    case 9:
        exd_.mGroupFilesWindow();
        break;
    case 10:
        mainAction("Удаление SW_List");
        break;
    default:
        break;
    }
}

void ExchangeMainWindow::setXmlDates() {
    setCursor(Qt::BusyCursor);
    int given = locals_.setXmlDates();
    unsetCursor();
    // Any other answer counts as done, and the forms are loaded again to show their dates.
    if (given == EXD_NOT_AVAILABLE) {
        cEXD::mNotAvailable("Установить дату XML");
        return;
    }
    refreshForms();
}

void ExchangeMainWindow::exportToJournal() {
    // The export works on locals_ from this thread, and the worker functions use the same object,
    // so they have to finish first.
    workers_.waitAll();
    locals_.exportToJournal();
    showForms();
}

void ExchangeMainWindow::printReceipts(std::size_t pos) {
    if (busy_)
        return; // the receipts are with a worker
    // Position 0 stands for all receipts, as Ctrl+T asks for; any other value names one row, and
    // nothing is printed if that row does not exist.
    const QKVT* k = pos ? locals_.kvt.qKVT.get(pos) : nullptr;
    if ((pos && !k) || locals_.kvt.qKVT.empty())
        return;
    std::string title =
        k ? "Печать одной записи " + k->SZDESCR.str() : std::string("Печать тестовая всех записей");
    std::string printer = fromQs(printer_->currentText());
    int32_t copies = 1, preview = 1;
    if (exd_.mPrintSetupWindow(title, printer, copies, preview) == 0)
        return;
    ExdReceiptLists& l = locals_.kvt;
    // mReportKVT() takes the printer, copies and preview from the lists themselves. The choice
    // made for this one print is put there for the call and taken back afterwards, whatever the
    // call answers.
    std::string keptPrinter = l.printer;
    int32_t keptCopies = l.printCopies, keptPreview = l.preview;
    l.printer = printer;
    l.printCopies = copies;
    l.preview = preview;
    int rc = exd_.PCENGINE->mReportKVT(l, pos);
    l.printer = keptPrinter;
    l.printCopies = keptCopies;
    l.preview = keptPreview;
    if (rc == EXD_NOT_AVAILABLE)
        cEXD::mNotAvailable("Печать");
}

void ExchangeMainWindow::recogniseCurrent(std::size_t pos) {
    QKVT* k = locals_.kvt.qKVT.get(pos);
    if (!k || busy_)
        return;
    // The mark and markedOnly work together: the mark singles out this receipt and markedOnly
    // limits the run to marked ones. Both are stored in the lists, so they go to the worker with
    // them.
    k->M = "*";
    // The print options of the window, as they were, offered for this run only.
    QString keptPrinter = printer_->currentText();
    int keptCopies = copies_->value();
    bool keptPreview = preview_->isChecked();
    std::string printer = fromQs(keptPrinter);
    int32_t copies = keptCopies, preview = keptPreview ? 1 : 0;
    if (exd_.mPrintSetupWindow("Разбор текущей записи", printer, copies, preview) != 0) {
        locals_.kvt.markedOnly = 1;
        // The options chosen go through the window's own controls, because takeLists() copies them
        // from there. receiptsAsync() does that copying before it returns, so the controls can be
        // put back right after it while the worker is still running.
        if (int i = printer_->findText(qs(printer)); i >= 0)
            printer_->setCurrentIndex(i);
        copies_->setValue(copies);
        preview_->setChecked(preview != 0);
        receiptsAsync(true); // takes the options with the lists
        printer_->setCurrentIndex(printer_->findText(keptPrinter));
        copies_->setValue(keptCopies);
        preview_->setChecked(keptPreview);
    }
    // Does not disturb a run just started: its lists, with markedOnly at 1, have moved to the
    // worker, and this resets the fresh object left in their place. After a cancelled setup it
    // acts on the lists still here.
    locals_.kvt.markedOnly = 0;
}

void ExchangeMainWindow::gzipCheck() {
    static constexpr std::size_t kSampleMax = 64u << 20;
    std::string path = "test.gz"; // relative: in the start folder
    // The button checks one sample file: without it (or with one too large to read) there is
    // nothing to check, and the operator is told so rather than left with a button that
    // seems dead.
    fs::Info info;
    if (!fs::stat(path, info)) {
        message("Проверка архива test.gz",
                "Файл test.gz не найден в папке запуска программы: проверять нечего.|Положите "
                "проверяемый архив test.gz в папку запуска и повторите.");
        return;
    }
    std::string block;
    // The size is tested before reading, so a file above the limit is not loaded into memory: 64u
    // << 20 is 67108864 bytes.
    if (info.size > kSampleMax || !fs::readAll(path, block)) {
        message("Проверка архива test.gz",
                "Файл test.gz не прочитан: он больше 64 МБ или не читается.",
                Icon::Warning);
        return;
    }
    // The length test comes first so that both bytes exist. The casts are needed because char may
    // be signed, and 0x8B would then compare as a negative number.
    if (block.size() < 2 || (unsigned char)block[0] != 0x1F || (unsigned char)block[1] != 0x8B) {
        message("Проверка архива test.gz",
                "Файл test.gz не сжат gzip: первые два байта не 1F 8B.||Подробности: Not gZIP");
        return;
    }
    // Unpacks in place: from here on block holds the unpacked data, whose members are listed next.
    // The answer 0 ends the check.
    if (exd_.mUnGZipBuff(block) == 0)
        return;
    std::vector<tqArjMember> members;
    if (!exd_.mArjWriter() || exd_.PCARJ->mListMembers(block, members) == EXD_NOT_AVAILABLE) {
        cEXD::mNotAvailable("Просмотр архива");
        return;
    }
    Queue<tqArjRow> rows;
    for (const tqArjMember& m : members)
        rows.add(arjRowOf(m));
    // Declared after rows, so the list is destroyed before the queue it shows. run() returns only
    // when the window is closed, which keeps both alive while it is open.
    kit::Window w("test.gz", this);
    w.list(rows)
        .column("NAME", "Файл", "@s60", 160)
        .column("SIZE", "Размер", "@n12", 50)
        .column("DATE", "Дата", "@d6.", 44)
        .column("TIME", "Время", "@t4", 30);
    w.button("Закрыть", [&w] { w.closeWith(0); });
    kit::setListStyle(&w, 10);
    w.run();
}

void ExchangeMainWindow::dateTest() {
    DateTime now = localNow();
    Ymd d = ymdFromDate(now.date);
    Hms t = hmsFromClock(now.time);
    // The current moment packed into 32 bits as DOS does it: years since 1980 from bit 25, month
    // from 21, day from 16, hour from 11, minute from 5, and half the seconds in the low five
    // bits. Halving loses odd seconds: 14:05:31 gives 28672 + 160 + 15 = 28847 in the low half and
    // reads back as 14:05:30.
    uint32_t packed = (uint32_t(d.year - 1980) << 25) | (uint32_t(d.month) << 21) |
                      (uint32_t(d.day) << 16) | (uint32_t(t.hour) << 11) |
                      (uint32_t(t.minute) << 5) | uint32_t(t.second / 2);
    auto show = [](int y, int mo, int da, int h, int mi, int s) {
        return dateText(dateFromYmd(y, mo, da), "@d06.", true) + " " +
               dateText(clockFromHms(h, mi, s), "@t04", true);
    };
    // Shows the moment as read, then as unpacked, then the packed number. Each mask cuts off the
    // fields above its own: 15 for the month, 31 for day and hour, 63 for the minute; the year is
    // the topmost field and needs none.
    std::string text =
        show(d.year, d.month, d.day, t.hour, t.minute, t.second) + "|" +
        show(int(packed >> 25) + 1980, int(packed >> 21) & 15, int(packed >> 16) & 31,
             int(packed >> 11) & 31, int(packed >> 5) & 63, int(packed & 31) * 2) +
        "|" + std::to_string(packed);
    message("Проверка даты и времени", text);
}

void ExchangeMainWindow::settingsSequence() {
    // No timed run may start while the settings are being changed.
    timer_.stop();
    int rc = exd_.mSettingsWindow();
    if (rc == EXD_NOT_AVAILABLE)
        cEXD::mNotAvailable("Настройки");
    else if (rc != 0)
        locals_.loadForms();
    locals_.LTIMER = std::max<int32_t>(exd_.LTIMER, 1) * 100;
    // LTIMER is in hundredths of a second, so ten times that is milliseconds: a setting of 30
    // seconds gives 3000 and then 30000. The new interval replaces the one set in start().
    timer_.start(int(locals_.LTIMER) * 10);
    exd_.mCheckTools();
    setTransportTab();
    receiptsAsync(false);
}

// ---- Outgoing folder, receipts, archives ----------------------------------------------------

void ExchangeMainWindow::outgoingPopup(QPoint at) {
    if (kit::popup("Удалить файл", this, at) != 1)
        return;
    const tqFiles* f = locals_.kvt.qOut.get(out_->current());
    if (!f)
        return;
    // Copied before the question is asked: while it is open the timer can hand the lists to a
    // worker, and f would then point at a row that is gone.
    std::string name = f->SZFULLNAME.str();
    if (message("Внимание!", "Вы уверены удаляя файл \"" + name + "\"?", Icon::Question,
                BtnYes | BtnNo, BtnNo) != BtnYes)
        return;
    if (Status st = fs::removeFile(name); !st)
        message("Файл не удален",
                "Ошибка удаления файла \"" + name + "\"|" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Error);
    // The count is not needed here; the call is made for the outgoing list that the refresh below
    // shows.
    locals_.waitingFiles();
    setTransportTab();
    out_->refresh();
}

void ExchangeMainWindow::kvtPopup(QPoint at) {
    int item = kit::popup("Просмотр|Печать|Разобрать текущую|-|Список в Excel|-|Отправленные с "
                          "этим ОКУДом|-|Ручноой прием (kliko) повторной ИЭС2",
                          this, at);
    // The row is looked up after the menu has closed, because the lists can change or go to a
    // worker while it is open.
    std::size_t pos = kvtList_->current();
    QKVT* k = locals_.kvt.qKVT.get(pos);
    // Separators are not counted in the answer: the Excel item is the fifth entry of the menu text
    // but arrives as 4.
    switch (item) {
    case 1:
        if (k)
            exd_.mViewKVT(*k);
        break;
    case 2:
        if (k)
            printReceipts(pos);
        break;
    case 3:
        if (!k)
            return;
        if (k->LTYPE != 1) {
            message("Внимание!", "Разбор текущей записи||Для этого типа отчетности - запрещено!");
            return;
        }
        recogniseCurrent(pos);
        break;
    case 4: {
        std::string file = "ListKVT.xls";
        if (locals_.pfExportToExcel(file, 0) == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Список в Excel");
        break;
    }
    case 5:
        if (!k)
            return;
        if (!exd_.modules().formTypeTraits(k->LTYPE).receiptResend)
            message("Отправленные с этим ОКУДом",
                    "Отправленные с этим ОКУДом открываются только для квитанций "
                    "отчетности, принятой по ПС.||Подробности: Только по ПС");
        else
            exd_.mSent(k->ID_LIST, trimRight(k->SZOKUD.view()));
        break;
    case 6:
        if (!k)
            return;
        if (k->LTYPE != 1)
            message("Внимание!", "Только отчетность ЦБ (Клико) ");
        else
            manualAccept(pos);
        break;
    default:
        break;
    }
}

void ExchangeMainWindow::arPopup(QPoint at) {
    int item = kit::popup("Посмотреть буфер|Скопировать KVT в другую директорию|Добавить в буфер "
                          "для печати|Посмотреть буфер печати|Очистить буфер печати",
                          this, at);
    const QAR* a = locals_.kvt.qAr.get(arList_->current());
    switch (item) {
    case 1:
        viewArchiveEntry();
        break;
    case 2: {
        if (!a)
            return;
        // A received name is reduced to its last part: it never leaves the target folder.
        std::string name(trimRight(a->NAME.view()));
        // Both slashes and the colon count as separators, so "..\in\kvt.txt" is cut to "kvt.txt"
        // before the name is checked and used.
        std::size_t cut = name.find_last_of("\\/:");
        if (cut != std::string::npos)
            name.erase(0, cut + 1);
        if (!fs::isPlainName(name)) {
            message("Ошибка копирования квитанции", "Недопустимое имя файла " + name, Icon::Error);
            return;
        }
        // The setting and the name are joined as they are, so the setting has to end with a
        // separator: "D:\kvt\" and "a.txt" give "D:\kvt\a.txt". Taking the name's length off the
        // end again leaves the folder, which is created if the setting is not empty.
        std::string target = std::string(trimRight(exd_.SZCOPYKVTTO.view())) + name;
        std::string folder = target.substr(0, target.size() - name.size());
        if (!folder.empty())
            (void)fs::createFolders(folder);
        if (Status st = fs::copyFile(a->SZFNFULL.view(), target); !st)
            message("Ошибка копирования квитанции",
                    "Квитанция " + std::string(trimRight(a->SZFNFULL.view())) +
                        " не скопирована в " + target +
                        ": проверьте папку копирования квитанций в настройках.|" +
                        cMisc().mGetErrorText(int32_t(st.code())),
                    Icon::Error);
        break;
    }
    case 3:
        // A string view must not be made from a null pointer, so an entry without text is added as
        // an empty one.
        if (a)
            locals_.addToPrintBuffer(a->PSTR ? std::string_view(a->PSTR) : std::string_view());
        break;
    case 4:
        printBufferWindow();
        break;
    case 5:
        locals_.qPrintBuff.free();
        break;
    default:
        break;
    }
}

void ExchangeMainWindow::viewArchiveEntry() {
    if (const QAR* a = locals_.kvt.qAr.get(arList_->current()))
        qArViewWindow(exd_, *a);
}

void ExchangeMainWindow::viewSent() {
    if (const ZN_EXDSent* r = qSent_.get(sent_->current()))
        exd_.mViewSent(r->ID);
}

void ExchangeMainWindow::sentOfForm() {
    int32_t id = selectedFormId();
    // The sent list reaches the receipts of this window while it is open.
    exd_.PQKVT = &locals_.kvt.qKVT;
    exd_.mSentByForm(id);
    // The pointer leads into this window's locals_, so it is taken back as soon as the sent list
    // closes; left set, it could outlive the window.
    exd_.PQKVT = nullptr;
}

void ExchangeMainWindow::manualAccept(std::size_t pos) {
    const QKVT* k = locals_.kvt.qKVT.get(pos);
    if (!k)
        return;
    tqSecondReceiptEntry entry = secondReceiptEntry(*k);
    exd_.mManualAccept(entry);
    // A second-receipt file that no longer exists after the acceptance takes its row off the list.
    // The position is looked up again, not k, because the list may have changed while the
    // acceptance window was open.
    if (!entry.SZFN2.empty() && !fs::exists(entry.SZFN2) && locals_.kvt.qKVT.get(pos)) {
        QKVT& gone = locals_.kvt.qKVT[pos];
        // The row owns these blocks, so they are freed before it is deleted; afterwards nothing
        // would point to them.
        for (char** block : {&gone.GBUFF1.PTR, &gone.GBUFF2.PTR, &gone.LBINPTR})
            if (*block)
                exd_.PCIO->mHeapFree(*block);
        locals_.kvt.qKVT.del(pos);
        kvtList_->refresh();
    }
}

void ExchangeMainWindow::printBufferWindow() {
    kit::runModal<PrintBufferWindow>(locals_, this);
}

void ExchangeMainWindow::rex400Rescan() {
    Queue<tqScannedFolder> scanned;
    locals_.rex400Rescan(scanned);
    arList_->refresh();
    kit::Window w("Список отсканированных папок и найденных файлов", this);
    kit::ListView& l = w.list(scanned);
    l.column("SZNAME", "Ресурс", "@s30", 60)
        .column("SZPATH", "Путь", "@s120", 160)
        .column("LCOUNT", "кол-во", "@n6", 30)
        .column("SZFILES", "Файлы", "@s120", 160);
    QLabel* files = w.text("");
    // Capturing the locals by reference is sound because run() does not return before the window
    // is closed, and scanned and files live until then.
    l.onSelect([&](std::size_t pos) {
        if (const tqScannedFolder* s = scanned.get(pos))
            files->setText(qs(s->SZFILES.view()));
    });
    w.button("Закрыть", [&w] { w.closeWith(0); });
    w.run();
}

void ExchangeMainWindow::startAstra() {
    std::string_view kind = trimRight(exd_.SZTRANSPORTTYPE.view());
    // Only an empty transport type or "0" goes on to start the program; with any other type the
    // button does nothing.
    if (!kind.empty() && kind != "0")
        return;
    // Folder and program name are joined without a separator, so the folder setting has to end
    // with one.
    std::string program = std::string(trimRight(exd_.SZASTRAPATH.view())) +
                          std::string(trimRight(exd_.SZASTRAEXE.view()));
    std::vector<std::string> argv{program};
    std::string params(trimRight(exd_.SZASTRAEXE_PARAM.view()));
    // Without parameters in the settings, the user setting is passed in their place. Either text
    // is then split as a command line, so one setting can yield several arguments after the
    // program name.
    if (params.empty())
        params = std::string(trimRight(exd_.SZASTRAUSER.view()));
    for (std::string& a : proc::splitCommandLine(params))
        argv.push_back(std::move(a));
    // The program starts detached in its own folder and is not waited for. The lists are collected
    // again even if it could not be started.
    if (!proc::startDetached(argv, trimRight(exd_.SZASTRAPATH.view())))
        message("Ошибка запуска Astra", "Ошибка запуска программы " + program, Icon::Error);
    receiptsAsync(false);
}

// ---- Mappings, sent on a date ---------------------------------------------------------------

void ExchangeMainWindow::mappingQuery() {
    qMapping_.free();
    std::string device = fromQs(device_->text());
    std::string targets;
    if (fs::queryDrive(device, targets) && !targets.empty()) {
        tqMapping m;
        m.DeviceName = device;
        int type = fs::driveType(device);
        // The names stand in the order of the drive type codes 0 to 6, so 3 reads "Fixed" and 4
        // "Remote". A code outside that range is shown as "Unknown" and does not index the array.
        const char* names[] = {"Unknown", "No root", "Removable", "Fixed",
                               "Remote",  "CD-ROM",  "RAM disk"};
        m.SZTYPE = type >= 0 && type <= 6 ? names[type] : "Unknown";
        // The text can hold several targets separated by zero characters; taking it as a C string
        // keeps the part before the first zero.
        m.TargetPath = std::string_view(targets.c_str());
        qMapping_.add(m);
    }
    mapping_->refresh();
}

void ExchangeMainWindow::mappingRemove() {
    const tqMapping* m = qMapping_.get(mapping_->current());
    if (!m)
        return;
    // Copied because m points into qMapping_, which mappingQuery() empties at the end.
    std::string device = m->DeviceName.str();
    setCursor(Qt::BusyCursor);
    ExdMainLocals::removeDeviceMappings(device);
    unsetCursor();
    // mappingQuery() takes the device from this field, so the removed one is written there first
    // and the list then shows what is left of it.
    device_->setText(qs(device));
    mappingQuery();
}

void ExchangeMainWindow::sentOnDate() {
    QDate d = sentDate_->date();
    exd_.journal().mFill_qSent_OnDate(qSent_, fromQDate(d));
    sent_->refresh();
}

} // namespace tq
