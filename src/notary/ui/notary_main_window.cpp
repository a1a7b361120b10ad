/*
 * Leads a notification through its folders: import, signing, mailing, the notary's answers,
 * storing in the core system and the archive. Each folder tab shows a queue filled from disk, and
 * actions end by filling the affected queues again. Menus, keys and buttons meet in inAction() for
 * the files to sign and in treeAction() for the three trees. The folders and import settings are
 * edited in set_ and become lasting only through saveSettings(). Slow work runs on workers_ with
 * copies of its data, and its completion step updates the lists.
 */
#include "notary/ui/notary_main_window.h"
#include "notary/ui/export_abs_window.h"
#include "notary/ui/extra_fields_window.h"
#include "notary/ui/import_abs_window.h"
#include "notary/ui/mail_list_window.h"
#include "notary/ui/import_txt_window.h"
#include "notary/ui/notification_window.h"
#include "notary/ui/order_window.h"
#include "notary/ui/transfer_window.h"
#include "notary/ui/zip_answers_window.h"

#include "exchange/core/ui/print_setup_window.h"
#include "platform/fs.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "platform/ini.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/popup.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QPrinter>
#include <QShortcut>
#include <QTabWidget>

namespace tq {

namespace {

// Columns of the flat list of files to sign; the trees get theirs in tree(), with a style for each
// cell.
void fileColumns(kit::ListView& l) {
    l.column("SZFN", "Файл", "", 120)
        .column("LSIZE", "Размер", "", 40)
        .column("LDATE", "Дата", "@d6.", 50)
        .column("LTIME", "Время", "@t4.", 40)
        .column("SZFFN", "Полный путь", "", 200);
}

// The popup of the list of files to sign and those of the three tree lists.
constexpr const char* kInMenu =
    "Печать распоряжения|Создать докумнт в АБС|Перенести в архив|-|~Подписать файл\tF5|"
    "Показать файл\tF4|XML|Обновить|Открыть|Печать все|Печать текущую|-|Добавить|Изменить|-|"
    "Импорт из TXT файла\tCtrl-T|Импорт из АБС";
// inAction() and treeAction() compare the item texts literally, so a caption changed in one of
// these menus must be changed there as well. The order of the items may change freely, because a
// number is turned back into its text first.
constexpr const char* kOutMenu = "Просмотр\tF4|XML|Обновить|Открыть|Печать все|Печать текущую|"
                                 "Переименовать|-|Отослать по почте|-|Перенос в архив";
constexpr const char* kFromMenu = "Просмотр\tF4|XML|Обновить|Открыть|-|Печать все|Печать текущую|-|"
                                  "Переименовать|-|Записать данные в АБС|-|Перенос в архив";
constexpr const char* kArhMenu = "Просмотр\tF4|XML|Обновить|Открыть|Печать текущую|Переименовать";

// The text of a popup's item without its key name.
std::string menuItem(std::string_view menu, int number) {
    for (const kit::PopupItem& it : kit::parsePopup(menu))
        if (it.number == number) {
            std::string t = fromQs(it.text);
            // "Просмотр\tF4" becomes "Просмотр"; without a tab find() gives npos and substr()
            // returns the whole text.
            return t.substr(0, t.find('\t'));
        }
    return {};
}

// A key of a list: `fn` runs while the list has the focus.
void key(QWidget* list, QKeySequence k, std::function<void()> fn) {
    // The list is the shortcut's parent and deletes it; the widget context lets two lists use the
    // same key, such as F4, for different actions.
    auto* s = new QShortcut(k, list, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(s, &QShortcut::activated, list, std::move(fn));
}

// The document row of a selected row: itself, or the nearest document row above it.
std::size_t documentOf(const Queue<tqNotaryRow>& q, std::size_t row) {
    // With a document in row 4 and rows 5 and 6 having LICON 3, row 6 leads to 5 and then to 4.
    // The walk stops at row 1 and returns a row that does not exist unchanged, so callers still
    // have to test the result.
    while (row > 1 && q.get(row) && q[row].LICON == 3)
        --row;
    return row;
}

} // namespace

// Copies the settings into set_ first, because the tabs bind their entries to it and the lists are
// filled from its folders. The tabs are built next, then the certificates and three of the four
// file lists are loaded.
NotaryMainWindow::NotaryMainWindow(cNotarius& n, QWidget* parent)
    : kit::Window("Подписание в Нотариат", parent), n_(n) {
    n_.mInit();
    set_.PATHIN = n_.mPathIn();
    set_.PATHOUT = n_.mPathOut();
    set_.PATHARH = n_.mPathArh();
    set_.PATHFROM = n_.mPathFrom();
    set_.FNIMPORT = n_.SZFNIMPORT;
    set_.VERSION = n_.SZVERSION;
    set_.XMLNS = n_.SZXMLNS;

    tabs_ = tabs();
    kit::Form& in = folderTab("На подпись", &NotaryMainWindow::refillIn, set_.PATHIN);
    in.button("1. Импорт из АБС", [this] { importAbs(); },
              "Импорт Уведомлений из АБС ");
    in.button("Печать", [this] { print(in_, 0); }, "Печать всех");
    in.button("2. Подписать", [this] { signAll(); },
              "Подписать все и перенести в папку \"Нотариусу\"");
    in.text("Подписывать:");
    certList_ = &in.list(certs_)
                     .column("SZNAME", "Название", "", 120)
                     .column("SZISSUER", "Издатель", "", 100)
                     .column("LDATE1", "Время действия|c", "@d5.", 40)
                     .column("LDATE2", "Время действия|по", "@d5.", 40)
                     .column("SZSTORAGE", "Хранилище", "", 40)
                     .column("SZCONTAINER", "Контейнер", "", 80)
                     .column("SZPROVNAME", "Провайдер", "", 80)
                     .column("SZIDENTITY", "Идентификатор ключа субъекта", "", 80)
                     .column("SZSERIALNUMBER", "Серийный номер", "", 120)
                     .column("SZSERVER", "Сервер", "", 60);
    // The row is looked up at the press, since the certificate list can be filled again while the
    // window is open.
    in.button("Посмотреть сертификат", [this] {
        const tqCertList* c = certs_.get(certList_->current());
        if (!c) {
            message("Посмотреть сертификат", "Запись не выбрана!");
            return;
        }
        n_.PCCRYPT32->mFindAndViewCert(c->SZSERIALNUMBER.view(), c->SZSERVER.view(), true, 1,
                                       c->LTYPELOCATION, c->SZSTORAGE.view());
    }, "Посмотреть сертификат");
    in.button("Обновить список сертификатов", [this] { fillCerts(false); }, "Обновить список сертификатов");
    inList_ = &in.list(in_);
    fileColumns(*inList_);
    inList_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(inList_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The number is translated to the item's text, so the popup, the double click and F4 share
        // the branches of inAction().
        if (const int c = kit::popup(kInMenu, this, QCursor::pos()))
            inAction(menuItem(kInMenu, c));
    });
    inList_->onChoose([this](std::size_t) { inAction("Открыть"); });
    key(inList_, Qt::Key_F5, [this] { signCurrent(); });
    key(inList_, Qt::Key_F4, [this] { inAction("Показать файл"); });
    key(inList_, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { importTxt(); });

    kit::Form& out = folderTab("Нотариусу", &NotaryMainWindow::refillOut, set_.PATHOUT);
    out.button("3. eMail", [this] { sendAll(); }, "Послать все по почте (eMail) ");
    out.button("4. В архив", [this] { moveAllOut(); }, "Перенести в папку \"Архив\"");
    outTree_ = &tree(out, out_, "Описание");
    treeMenu(out_, outTree_);

    kit::Form& from = folderTab("От нотариуса", &NotaryMainWindow::refillFrom, set_.PATHFROM);
    from.button("5. Обработать ZIP",
                [this] {
                    // Takes over the folder as typed, so the answers are searched in the path now
                    // on the settings tab even before it is saved.
                    if (!storeAll())
                        return;
                    ZipAnswersWindow(n_, set_.PATHFROM.str(), this).run();
                    // Handling the archives can leave new files in the folder, so the list is read
                    // again.
                    refillFrom();
                },
                "В папке From искать и показать ZIP архивы \r\nот Нотариуса");
    from.button("6. Сохранить в  АБС", [this] { saveToAbs(0); },
                "Сохранение данных в АБС ");
    from.button("7. Печать", [this] { print(from_, 0); }, "Печать всех");
    from.button("8. В архив", [this] { moveAllFrom(); }, "Перенести в папку \"Архив\"");
    fromTree_ = &tree(from, from_, "RefNumber + RefDateTime");
    treeMenu(from_, fromTree_);

    kit::Form& arh = folderTab("Архив", &NotaryMainWindow::refillArh, set_.PATHARH);
    arhTree_ = &tree(arh, arh_, "RefNumber + RefDateTime");
    treeMenu(arh_, arhTree_);

    kit::Form& s = tab("Настройки");
    pathEntries_[0] = s.entry("Искать файлы (*.xml) для подписи здесь:", kit::field(set_, "PATHIN"));
    s.lookup(
        [this] {
            std::string f = ui().pickFolder("Выберите директорию поиска файлов", set_.PATHIN.view());
            if (!f.empty()) {
                set_.PATHIN = fs::withBackslash(f, "\\/");
                loadAll();
            }
        },
        "Выбор папки для поиска файлов для подписи");
    pathEntries_[1] =
        s.entry("Подписанные файлы (.p7s) сохранять здесь: ", kit::field(set_, "PATHOUT"));
    folderLookup(s, pathEntries_[1], set_.PATHOUT, "Выбор папки для поиска подписанныйх файлов для нотариуса",
                 "Выберите директорию сохранения файлов");
    pathEntries_[2] = s.entry("Архивная папка: ", kit::field(set_, "PATHARH"));
    folderLookup(s, pathEntries_[2], set_.PATHARH, "Выбор архивной папки",
                 "Выберите директорию для архива");
    pathEntries_[3] = s.entry("От нотариуса папка: ", kit::field(set_, "PATHFROM"));
    folderLookup(s, pathEntries_[3], set_.PATHFROM, "Выбор папки для поиска файлов от нотариуса",
                 "Выберите директорию для файлов от Нотариуса");
    // The folders typed here are this window's at once, the settings file's only after
    // "Сохранить": until then the line below says so and names the folders saved.
    pending_ = s.text("");
    pending_->setStyleSheet(QStringLiteral("color: #a00000;"));
    pending_->setWordWrap(true);
    // Needs pending_ and all four path entries, because savedPaths() ends in showPending(), which
    // reads them.
    savedPaths();
    for (kit::Entry* e : pathEntries_)
        connect(e, &QLineEdit::textChanged, this, [this] { showPending(); });
    kit::Entry* import = s.entry("Файл импорта из АБС", kit::field(set_, "FNIMPORT"));
    import->setToolTip(qs("Файл TXT WIN \r\nдля импорта из АБС банка"));
    s.lookup([this, import] {
        // The typed texts are stored first because loadAll() below fills the entries from set_
        // again.
        if (!storeAll())
            return;
        FilePick pick;
        pick.title = "Выберите файл для Импорта";
        // The picker starts in the folder of the import file set at present.
        pick.folder = fs::folderOf(set_.FNIMPORT.view());
        const std::vector<std::string> chosen = ui().pickFiles(pick);
        if (chosen.empty())
            return;
        set_.FNIMPORT = chosen.front();
        loadAll();
        import->setFocus();
    });
    s.entry("Версия форматов", kit::field(set_, "VERSION"));
    s.entry("XMLNS", kit::field(set_, "XMLNS"));

    absTab();

    button("Сохранить", [this] { saveSettings(); }, "Сохранить настройки");
    button("test", [this] { TransferWindow(n_, cNotarius::mSampleUBS_TRANSFER(n_.mUBSNamespace()), this).run(); });
    button("Выход", [this] { close(); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);

    // Selects the certificate named in the settings, so signing can start without a choice. The
    // archive and the tab "АБС" are not filled here; they wait for their "Обновить".
    fillCerts(true);
    refillIn();
    refillOut();
    refillFrom();
    inList_->setFocus(); // on its first row
}

NotaryMainWindow::~NotaryMainWindow() {
    // Jobs capture this window and use n_, and their completion steps use its lists, so they have
    // to end before the members are destroyed.
    workers_.waitAll();
}

// Starts a folder tab with the two buttons that all of them share. `refill` is the member that
// reads this folder again.
kit::Form& NotaryMainWindow::folderTab(const char* title, void (NotaryMainWindow::*refill)(),
                                       const cstring<255>& folder) {
    kit::Form& f = tab(title);
    f.button("Обновить", [this, refill] { (this->*refill)(); });
    // Holds a reference, not a copy, so the button opens the folder as it stands in set_ at the
    // press. The argument must therefore be a member that lives as long as the window.
    f.button("Открыть папку", [&folder] { openFolder("Открыть папку", folder.view()); });
    return f;
}

kit::TreeView& NotaryMainWindow::tree(kit::Form& f, Queue<tqNotaryRow>& q, const char* descTitle) {
    // LLEVEL gives the depth of a row in the tree, and LSTYLE picks one of the styles defined
    // below: 1 blue, 2 green, 3 red.
    kit::TreeView& t = f.tree(q, "LLEVEL");
    t.column("SZFN", "Файл", "", 120, "LSTYLE")
        .column("LSIZE", "Размер", "", 36, "LSTYLE")
        .column("LDATE", "Дата", "@d5.", 40, "LSTYLE")
        .column("LTIME", "Время", "@t4.", 40, "LSTYLE")
        .column("SZDESC", descTitle, "", 100, "LSTYLE")
        .column("SZDESC2", "Описание", "", 140, "LSTYLE")
        .column("SZFFN", "Полный путь", "", 200, "LSTYLE");
    t.defineStyle(1, {QColor(0, 0, 255)});
    t.defineStyle(2, {QColor(0, 128, 0)});
    t.defineStyle(3, {QColor(255, 0, 0)});
    return t;
}

// Tells the trees apart by the address of their queue, so `q` has to be one of the window's own
// queues and never a copy. The handlers keep the reference and see each later refill.
void NotaryMainWindow::treeMenu(Queue<tqNotaryRow>& q, kit::TreeView* view) {
    const char* menu = &q == &out_ ? kOutMenu : &q == &from_ ? kFromMenu : kArhMenu;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, this, [this, &q, view, menu](const QPoint&) {
        if (const int c = kit::popup(menu, this, QCursor::pos()))
            treeAction(q, view, menuItem(menu, c));
    });
    view->onChoose([this, &q, view](std::size_t) { treeAction(q, view, "Открыть"); });
    key(view, Qt::Key_F4, [this, &q, view] { treeAction(q, view, "Просмотр"); });
}

// A queue that is neither out_ nor from_ is taken for the archive, so in_ must not be passed here;
// it has refillIn().
void NotaryMainWindow::refill(const Queue<tqNotaryRow>& list) {
    &list == &out_ ? refillOut() : &list == &from_ ? refillFrom() : refillArh();
}

void NotaryMainWindow::treeAction(Queue<tqNotaryRow>& q, kit::TreeView* view, std::string_view item) {
    const std::size_t row = view->current();
    // Handled before the row is looked up, so that an empty list can be refreshed too.
    if (item == "Обновить") {
        refill(q);
        return;
    }
    if (!q.get(row)) {
        message("", "Файл не выбран");
        return;
    }
    // The reference points into `q`, which renaming and moving fill again; nothing may read it
    // after those calls.
    const tqNotaryRow& r = q[row];
    // LICON 3 marks a row that belongs to the document above it. It has no XML to show, so some
    // actions skip it and others go to its document through documentOf().
    const bool companion = r.LICON == 3;
    if (item == "Просмотр") {
        // A companion row is opened with the DER viewer, a document with the program the system
        // has set for its type.
        if (companion)
            n_.PCCRYPT32->mViewDERFile(r.SZFFN.view());
        else
            ui().shellOpen(r.SZFFN.view());
    } else if (item == "XML") {
        if (!companion)
            n_.PCXML->mViewXMLFile(r.SZFFN.view());
    } else if (item == "Открыть") {
        if (!companion)
            viewFile(r.SZFFN.view());
    } else if (item == "Печать все") {
        // Row 0 stands for the whole list in print(); real rows start at 1.
        print(q, 0);
    } else if (item == "Печать текущую") {
        print(q, documentOf(q, row));
    } else if (item == "Переименовать") {
        rename(q, view);
    } else if (item == "Отослать по почте") {
        // The mail is built around the notification even when its signature row is the selected
        // one.
        sendOne(documentOf(q, row));
    } else if (item == "Записать данные в АБС") {
        if (!companion)
            saveToAbs(row);
    } else if (item == "Перенос в архив") {
        moveToArh(q, view);
    }
}

// The order of the branches matters. Those before the row test either need no selected file or
// check it in the method they call; those after it may index in_ with the current row directly.
void NotaryMainWindow::inAction(std::string_view item) {
    if (item == "Обновить") {
        refillIn();
    } else if (item == "Импорт из TXT файла") {
        importTxt();
    } else if (item == "Импорт из АБС") {
        importAbs();
    } else if (item == "Печать все") {
        print(in_, 0);
    } else if (item == "Добавить") {
        addNotification();
    } else if (item == "Изменить") {
        openInFile(true);
    } else if (item == "Подписать файл") {
        signCurrent();
    } else if (item == "Печать распоряжения") {
        printOrder();
    } else if (item == "Создать докумнт в АБС") {
        exportToAbs();
    } else if (!in_.get(inList_->current())) {
        message("", "Файл не выбран");
    } else if (item == "Перенести в архив") {
        moveInToArh();
    } else if (item == "Показать файл") {
        // Unlike the test above, this one also finds out whether the file is still on disk.
        if (const tqNotaryRow* f = chosenFileIn())
            ui().shellOpen(f->SZFFN.view());
    } else if (item == "XML") {
        n_.PCXML->mViewXMLFile(in_[inList_->current()].SZFFN.view());
    } else if (item == "Открыть") {
        openInFile(false);
    } else if (item == "Печать текущую") {
        print(in_, inList_->current());
    }
}

void NotaryMainWindow::moveInToArh() {
    // The caller has already made sure that the current row exists.
    const tqNotaryRow& r = in_[inList_->current()];
    if (!storeAll())
        return;
    // The file name is appended straight to the folder, so the path must end in a separator.
    const std::string arh = fs::withBackslash(set_.PATHARH.view(), "\\/");
    (void)fs::createFolders(arh);
    // The result of creating the folder is not examined: if the folder is missing, the move itself
    // fails and its error text is shown.
    if (Status st = fs::rename(r.SZFFN.view(), arh + r.SZFN.str()); !st.ok())
        message("Файл не перемещен в архив",
                "Файл " + r.SZFFN.str() + " не перемещен в папку архива " + arh +
                    ": проверьте путь к архиву в настройках.|" + cCrypt32::mGetErrorText(st.code()));
    refillIn();
}

// Reads the document from disk at each call, so the view shows the file as it is now and not as it
// was when the list was filled.
void NotaryMainWindow::viewFile(std::string_view path) {
    gNotary doc;
    n_.mFile2gNotary(path, doc);
    NotificationWindow::viewNotary(n_, doc, this);
}

// Runs in two stages: the window reads the file and asks for day and kind, then a job makes the
// entry in the core system. The checks come first, so that nothing is asked for a file which
// cannot be used.
void NotaryMainWindow::exportToAbs() {
    const tqNotaryRow* f = chosenFileIn();
    // The missing or vanished file has already been reported by chosenFileIn(); a busy worker is
    // passed over without a message.
    if (!f || workers_.busy())
        return;
    // Shared ownership keeps the document alive for the job after this method has returned,
    // without copying it.
    auto doc = std::make_shared<gNotary>();
    n_.mFile2gNotary(f->SZFFN.view(), *doc);
    if (doc->LTYPE != 1) {
        message("Выгрузка в АБС", "В распоряжении перчатется только сообщения от Банка");
        return;
    }
    int32_t date = 0;
    bool expense = false;
    if (!ExportAbsWindow(this).choose(date, expense))
        return;
    workers_.run<std::string>(
        "Выгруз в АБС",
        [this, doc, date, expense] {
            tqFeeEntry e;
            // Only result 0 yields a document number; any other result becomes an empty string,
            // for which the completion step shows no message.
            return n_.mExport2ABS(*doc, date, expense, e) == 0 ? e.docNumber : std::string();
        },
        [](std::string number) {
            if (!number.empty())
                message("", "Документ создан в АБС: " + number);
        });
}

void NotaryMainWindow::absTab() {
    kit::Form& t = tab("АБС");
    t.button("Обновить", [this] { refillAbs(); });
    // The three captions are written anew by countAbs() and joined by absCounts(), both of which
    // rely on this order.
    absCount_[0] = t.text("Всего записей: 0");
    absCount_[1] = t.text("из них: - заполненные: 0");
    absCount_[2] = t.text("- отправленные: 0");
    t.text("Отображаются Договора обеспечения - Залоги\r\nСостояние - Открыт");
    absList_ = &t.list(abs_)
                    .column("ID_CONTRACT", "ID_Contr", "", 0)
                    .column("ID_CLIENT", "ID_Client", "", 0)
                    .column("REDUCE_NAME", "Клиент", "", 100)
                    .column("NUM_CONTRACT", "Договор|обеспечения", "", 60)
                    .column("DATE_SET", "Даты|с", "@d6.", 44)
                    .column("DATE_END", "Даты|по", "@d6.", 44)
                    .column("MEANING", "Описание залога", "", 120)
                    .column("SZIDZ", "ID залога", "", 80)
                    .column("SZZDESC_AUTO", "Трансп. средство", "", 100)
                    .column("SZZDESC_OTHER", "Иное движимое им-во", "", 100)
                    .column("SZUVN", "Возникновение|№ уведомления", "", 60)
                    .column("SZUVT", "Возникновение|Время увед-ния", "", 60)
                    .column("SZUVN_CANCEL", "Снятие|№ уведомления", "", 60)
                    .column("SZUVT_CANCEL", "Снятие|Время увед-ния", "", 60)
                    .column("SZREESTRN", "№ записи в реестре", "", 60);
    // The contract's and the client's identifiers are held for the row, not shown.
    absList_->setColumnHidden(0, true);
    absList_->setColumnHidden(1, true);
    // Choosing a row opens its extra fields; editAbsRow() checks the row number itself.
    absList_->onChoose([this](std::size_t row) { editAbsRow(row); });
    absList_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(absList_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The extra fields are edited in their window (double click or Enter); the client's
        // card is kept in the core system itself.
        kit::popup("~Доп. поле \"Тр. ср-во\"|~Доп .поле \"Иное движ. им-во\"|-|~Карточка клиента", this,
                   QCursor::pos());
    });
}

void NotaryMainWindow::refillAbs() {
    if (workers_.busy())
        return;
    // The core system is asked on the worker; the list shows the answer when it is there.
    workers_.run<std::shared_ptr<Queue<tqABSPledge>>>(
        "Договоры залога АБС",
        [this] {
            // The job fills a queue of its own and leaves abs_ alone, so the list on the screen
            // can be used while the core system is being asked.
            auto l = std::make_shared<Queue<tqABSPledge>>();
            n_.mLoadABSPledges(*l);
            return l;
        },
        [this](std::shared_ptr<Queue<tqABSPledge>> l) {
            // The rows are moved over only when the answer is there; until then the old ones stay
            // visible.
            abs_ = std::move(*l);
            absList_->refresh();
            if (!abs_.empty())
                absList_->select(1);
            countAbs();
        });
}

// Reads the captions back from the labels, joined by "|", so the result is the text on the screen.
std::string NotaryMainWindow::absCounts() const {
    std::string t;
    for (QLabel* l : absCount_) {
        if (!t.empty())
            t += '|';
        t += fromQs(l->text());
    }
    return t;
}

void NotaryMainWindow::countAbs() {
    std::size_t filled = 0, sent = 0;
    for (const tqABSPledge& r : abs_) {
        // A row with either description counts as filled. Take three rows, one with a vehicle, one
        // with other property that has SZUVN, and one empty: the captions show 3, 2 and 1.
        filled += !r.SZZDESC_AUTO.empty() || !r.SZZDESC_OTHER.empty();
        sent += !r.SZUVN.empty();
    }
    absCount_[0]->setText(qs("Всего записей: " + std::to_string(abs_.records())));
    absCount_[1]->setText(qs("из них: - заполненные: " + std::to_string(filled)));
    absCount_[2]->setText(qs("- отправленные: " + std::to_string(sent)));
}

void NotaryMainWindow::editAbsRow(std::size_t row) {
    if (!abs_.get(row))
        return;
    // The dialog writes into abs_[row] itself when confirmed, so only the view and the counts are
    // left to update.
    if (ExtraFieldsWindow(n_, abs_[row], this).run() == 1) {
        absList_->refresh();
        countAbs();
    }
}

// Adds a folder picker to a path entry. `folder` is held by reference and must be a member of
// set_; `entry` may be null, in which case the focus stays where it is.
void NotaryMainWindow::folderLookup(kit::Form& f, kit::Entry* entry, cstring<255>& folder,
                                    const char* tip, const char* title) {
    f.lookup(
        [this, &folder, title, entry] {
            // Paths typed into the other entries are stored first, because loadAll() fills the
            // entries from set_ again after the choice.
            if (!storeAll())
                return;
            const std::string chosen = ui().pickFolder(title, folder.view());
            if (chosen.empty())
                return;
            folder = fs::withBackslash(chosen, "\\/");
            loadAll();
            if (entry)
                entry->setFocus();
        },
        tip);
}

// With `selectConfigured` false the list is only read again and no row is selected here.
void NotaryMainWindow::fillCerts(bool selectConfigured) {
    n_.PCCRYPT32->mListCertMY(certs_);
    certList_->refresh();
    if (!selectConfigured)
        return;
    const std::string want = n_.mGetINI("CertNotarius", "", 64);
    if (want.empty())
        return;
    // Spaces are left out on both sides, so "01 AB 2F" in the settings matches "01AB2F" in the
    // list; the case of the letters still counts.
    auto plain = [](std::string_view s) {
        std::string r;
        for (char c : s)
            if (c != ' ')
                r += c;
        return r;
    };
    for (std::size_t i = 1; i <= certs_.records(); ++i)
        if (plain(certs_[i].SZSERIALNUMBER.view()) == plain(want)) {
            // The first match wins; without a match the selection is left as it is.
            certList_->select(i);
            break;
        }
}

void NotaryMainWindow::refillIn() {
    // Emptied before the folder is tested, so that without a folder the list is empty and does not
    // keep old files.
    in_.free();
    if (!set_.PATHIN.empty()) {
        const std::string folder = fs::withBackslash(set_.PATHIN.view(), "\\/");
        std::vector<fs::Entry> files;
        (void)fs::list(folder, files, "*.xml");
        // A folder that cannot be read leaves nothing to go through, and the list is then simply
        // empty.
        for (const fs::Entry& f : files) {
            tqNotaryRow r;
            r.SZFN = f.name;
            r.LSIZE = static_cast<int32_t>(f.info.size);
            r.LDATE = f.info.date;
            r.LTIME = f.info.time;
            // The full path is kept in the row because signing, viewing and moving take the file
            // from there.
            r.SZFFN = folder + f.name;
            in_.add(r);
        }
    }
    inList_->refresh();
    if (!in_.empty())
        inList_->select(1);
}

void NotaryMainWindow::refillOut() {
    n_.mFillList(set_.PATHOUT.view(), cNotarius::ListKind::Out, out_);
    outTree_->refresh();
}

void NotaryMainWindow::refillFrom() {
    n_.mFillList(set_.PATHFROM.view(), cNotarius::ListKind::From, from_);
    // Renaming works on the list just filled. A result of 0 or more has the folder read a second
    // time, so that the rows carry the names now on disk.
    if (n_.mRenameCertificates(from_) >= 0)
        n_.mFillList(set_.PATHFROM.view(), cNotarius::ListKind::From, from_);
    fromTree_->refresh();
}

void NotaryMainWindow::refillArh() {
    n_.mFillList(set_.PATHARH.view(), cNotarius::ListKind::Arh, arh_);
    arhTree_->refresh();
}

// Returns the certificate to sign with, or null when an entry is refused, work is under way or no
// row is selected; only the last case gives a message here. The pointer leads into certs_ and is
// good until that list is filled again, so callers copy what they need.
const tqCertList* NotaryMainWindow::chosenCert() {
    if (!storeAll() || workers_.busy())
        return nullptr;
    const tqCertList* c = certs_.get(certList_->current());
    if (!c)
        message("", "Сертификат не выбран!");
    return c;
}

// The number returned by the work is not used: both lists are read from disk again, so they show
// what was in fact signed and moved, even after a partial failure.
void NotaryMainWindow::sign(std::function<int()> work) {
    workers_.run<int>("Подписание", std::move(work), [this](int) {
        refillIn();
        refillOut();
    });
}

void NotaryMainWindow::signAll() {
    const tqCertList* c = chosenCert();
    if (!c)
        return;
    // Everything the job needs is copied here, because certs_, set_ and in_ can change in the
    // window while it runs.
    const std::string serial = c->SZSERIALNUMBER.str(), name = c->SZNAME.str();
    const std::string out = set_.PATHOUT.str();
    Queue<tqNotaryRow> files = in_;
    sign([this, serial, name, out, files] { return n_.mSignAll(serial, name, files, out); });
}

// Returns the selected file if it still exists on disk, otherwise null after a message. The
// pointer leads into in_ and must not be used after refillIn().
const tqNotaryRow* NotaryMainWindow::chosenFileIn() {
    const tqNotaryRow* f = in_.get(inList_->current());
    if (!f) {
        message("", "Файл не выбран");
        return nullptr;
    }
    if (!fs::exists(f->SZFFN.view())) {
        message("", "Файл не найден " + f->SZFFN.str());
        return nullptr;
    }
    return f;
}

// Certificate and file are both checked before the job starts, so each missing choice is reported
// at once.
void NotaryMainWindow::signCurrent() {
    const tqCertList* c = chosenCert();
    if (!c)
        return;
    const tqNotaryRow* f = chosenFileIn();
    if (!f)
        return;
    const std::string serial = c->SZSERIALNUMBER.str(), name = c->SZNAME.str();
    const std::string out = set_.PATHOUT.str(), file = f->SZFFN.str();
    sign([this, serial, name, out, file] {
        // The certificate is looked up inside the job, which owns the handle. Once found, it is
        // released after the signing whatever the result, so a new early return must not bypass
        // the release.
        cCrypt32::Cert cert = n_.mFindCert(serial, name);
        if (!cert)
            return 0;
        int rc = n_.mSignFile(cert, file, out);
        n_.PCCRYPT32->mCertFreeCertificateContext(cert);
        return rc;
    });
}

void NotaryMainWindow::moveAllOut() {
    if (!askYesNo("Внимание!", "Переместить все файлы в архив?", BtnNo))
        return;
    // The row numbers have to stay put during the loop, so the folder is read again only after it.
    for (std::size_t i = 1; i <= out_.records(); ++i)
        n_.mMove2Arh(out_, i);
    refillOut();
}

void NotaryMainWindow::moveAllFrom() {
    for (std::size_t i = 1; i <= from_.records(); ++i)
        n_.mMove2Arh(from_, i);
    refillFrom();
}


// Runs a notary action on the document of the selected row, so that choosing a signature acts on
// the whole notification. The list is filled again afterwards whatever the action returns, because
// files may have been moved or renamed.
void NotaryMainWindow::onDocument(Queue<tqNotaryRow>& list, kit::TreeView* view,
                                  int (cNotarius::*action)(Queue<tqNotaryRow>&, std::size_t)) {
    std::size_t row = documentOf(list, view->current());
    if (!list.get(row)) {
        message("", "Файл не выбран");
        return;
    }
    (n_.*action)(list, row);
    refill(list);
}

void NotaryMainWindow::moveToArh(Queue<tqNotaryRow>& list, kit::TreeView* view) {
    onDocument(list, view, &cNotarius::mMove2Arh);
}

void NotaryMainWindow::rename(Queue<tqNotaryRow>& list, kit::TreeView* view) {
    onDocument(list, view, &cNotarius::mRename);
}

// Writes the edited values to the settings and to the notary object, then shows them again. Until
// this has run, the changed folders apply to this window alone.
void NotaryMainWindow::saveSettings() {
    if (!storeAll())
        return;
    // Without a selected certificate the one already in the settings stays.
    if (const tqCertList* c = certs_.get(certList_->current()))
        n_.mPutINI("CertNotarius", c->SZSERIALNUMBER.view());
    set_.PATHIN = fs::withBackslash(set_.PATHIN.view(), "\\/");
    set_.PATHOUT = fs::withBackslash(set_.PATHOUT.view(), "\\/");
    n_.mPutINI("NotariusPathIn", set_.PATHIN.view());
    n_.mPutINI("NotariusPathOut", set_.PATHOUT.view());
    n_.mPutINI("NotariusPathArh", set_.PATHARH.view());
    n_.mPutINI("NotariusPathFrom", set_.PATHFROM.view());
    set_.PATHARH = fs::withBackslash(set_.PATHARH.view(), "\\/");
    set_.PATHFROM = fs::withBackslash(set_.PATHFROM.view(), "\\/");
    n_.mPutINI("NotariusFNImport", set_.FNIMPORT.view());
    n_.mPutINI("Version", set_.VERSION.view());
    n_.mPutINI("XMLNS", set_.XMLNS.view());
    // The notary object keeps its own copies of these three values; without this step it would go
    // on with the old ones.
    n_.SZFNIMPORT = set_.FNIMPORT.view();
    n_.SZVERSION = set_.VERSION.view();
    n_.SZXMLNS = set_.XMLNS.view();
    loadAll();
    // Reads the folders back from the notary object, so the notice goes away only if they really
    // agree with the entries.
    savedPaths();
}

void NotaryMainWindow::savedPaths() {
    // The order is fixed: signing, signed, archive, from the notary. pathEntries_ and kNames use
    // the same one, and showPending() pairs them by index.
    saved_ = {n_.mPathIn(), n_.mPathOut(), n_.mPathArh(), n_.mPathFrom()};
    showPending();
}

void NotaryMainWindow::showPending() {
    static const char* const kNames[4] = {"Искать файлы для подписи", "Подписанные файлы",
                                          "Архивная папка", "От нотариуса папка"};
    std::string lines;
    for (std::size_t i = 0; i < pathEntries_.size(); ++i) {
        // Both sides get their closing separator before the comparison, so "C:\In" typed over a
        // saved "C:\In\" does not count as a change.
        const std::string typed = fs::withBackslash(fromQs(pathEntries_[i]->text()), "\\/");
        if (typed != fs::withBackslash(saved_[i], "\\/"))
            lines += std::string("\n") + kNames[i] + ": " +
                     (saved_[i].empty() ? std::string("(не задана)") : saved_[i]);
    }
    pending_->setText(lines.empty() ? QString()
                                    : qs("Изменения вступят в силу после \"Сохранить\". "
                                         "В настройках сейчас:" +
                                         lines));
    // The label is hidden when there is nothing to say, so it does not hold an empty line open.
    pending_->setVisible(!lines.empty());
}

// Builds mails from the rows of out_: a document opens a new mail, and a companion row adds its
// file as the signature of the latest one. With `only` 0 all documents are taken, otherwise just
// that row, which must be a document.
std::vector<NotaryMainWindow::Mail> NotaryMainWindow::mails(std::size_t only) const {
    std::vector<Mail> l;
    for (std::size_t i = 1; i <= out_.records(); ++i) {
        const tqNotaryRow& r = out_[i];
        // For a document in row 1, its signature in 2 and a document in 3, the result is two
        // mails, the second with an empty sigPath. With `only` 3, row 2 is passed over because its
        // document is row 1.
        if (r.LICON != 3) {
            if (only && i != only)
                continue;
            l.push_back({"Залог " + r.SZDESC2.str(), r.SZFN.str(), r.SZFFN.str(), {}, {}});
        } else if (!l.empty() && (!only || documentOf(out_, i) == only)) {
            l.back().sigName = r.SZFN.str();
            l.back().sigPath = r.SZFFN.str();
        }
    }
    return l;
}

void NotaryMainWindow::send(std::vector<Mail> l) {
    if (workers_.busy())
        return;
    // An unsigned notification is dropped here, so an empty list below means that nothing chosen
    // has a signature.
    std::erase_if(l, [&](const Mail& m) { return m.sigPath.empty(); });
    if (l.empty()) {
        message("", "Уведомление не подписано: отправлять нечего.");
        return;
    }
    // Read at each sending, so a change in the settings file applies without opening the window
    // again.
    const std::string recipients = ini::getString(n_.mMailIniFile(), "Notarius", "Recipients", "");
    if (recipients.empty()) {
        message("", "Получатели не заданы: " + n_.mMailIniFile());
        return;
    }
    workers_.run<std::vector<std::string>>(
        "Отправка по почте",
        [this, l] {
            std::vector<std::string> done;
            for (const Mail& m : l) {
                int rc = n_.mSendEMail(m.subject, false, m.sigPath, m.sigName, m.path, m.name,
                                       m.subject);
                message("Отправка по почте",
                        (rc == 0 ? "Письмо отправлено: " : "Письмо не отправлено: ") + m.name +
                            "||Подробности: результат " + std::to_string(rc),
                        rc == 0 ? Icon::Information : Icon::Warning);
                // The first failure ends the job: if the second of three mails fails, only the
                // first path is returned and remembered as sent.
                if (rc != 0)
                    break;
                done.push_back(m.path);
            }
            return done;
        },
        [this](std::vector<std::string> done) { sent_.insert(done.begin(), done.end()); });
}

void NotaryMainWindow::sendAll() {
    if (workers_.busy())
        return;
    // Only a notification with its signature is mailed; one mailed from this window already
    // shows so.
    Queue<tqNotaryMail> q;
    // Takes every document of out_; those without a signature are left out of the list.
    for (const Mail& m : mails(0)) {
        if (m.sigPath.empty())
            continue;
        tqNotaryMail l;
        l.SZSUBJECT = m.subject;
        l.SZBODY = m.subject;
        l.SZFN = m.name;
        l.SZFNFULL = m.path;
        l.SZFNSIGN = m.sigName;
        l.SZFNFULLSIGN = m.sigPath;
        // The mark makes the list window pass over this line, so it is not mailed twice.
        if (sent_.count(m.path))
            l.SZRESULT = "Отправлено";
        q.add(l);
    }
    MailListWindow w(n_, q, this);
    w.run();
    // The window can be closed while mails are still going out, so the jobs are waited for before
    // the marks are read.
    w.waitWork();
    // The text must be the very one the list window writes as its mark; with another spelling no
    // line would be remembered as sent. sent_ is kept in this window only and starts empty when it
    // is opened anew.
    for (const tqNotaryMail& l : w.mails())
        if (l.SZRESULT.view() == "Отправлено")
            sent_.insert(l.SZFNFULL.str());
}

// Callers pass the row of the document, not of its signature, as mails() selects by document.
void NotaryMainWindow::sendOne(std::size_t row) {
    if (!out_.get(row)) {
        message("", "Файл не выбран");
        return;
    }
    send(mails(row));
}

void NotaryMainWindow::importTxt() {
    if (!storeAll())
        return;
    // Hands over the file name as typed, so it can be imported before the settings are saved.
    n_.SZFNIMPORT = set_.FNIMPORT.view();
    ImportTxtWindow(n_, this).run();
    refillIn();
}

// Stores registration certificates in the core system: all of the list with `only` 0, else the one
// in that row.
void NotaryMainWindow::saveToAbs(std::size_t only) {
    if (workers_.busy())
        return;
    std::vector<std::pair<std::string, std::shared_ptr<const gNotary>>> certs;
    for (std::size_t i = 1; i <= from_.records(); ++i) {
        const tqNotaryRow& r = from_[i];
        // Left over are the document rows whose content was read and is of type 2; GNOTARY is
        // tested before it is followed, since it may be null.
        if ((only && i != only) || r.LICON == 3 || !r.GNOTARY || r.GNOTARY->LTYPE != 2)
            continue;
        // The shared pointer keeps the document alive for the job even if from_ is filled again
        // meanwhile.
        certs.emplace_back(r.SZCONTRACT.str(), r.GNOTARY);
    }
    if (certs.empty()) {
        message("", "Нет свидетельств о регистрации уведомлений в списке.");
        return;
    }
    workers_.run<int>(
        "Сохранение данных в АБС",
        [this, certs] {
            int stored = 0;
            for (const auto& [contract, cert] : certs) {
                // Stops at the first failure, so the count covers an unbroken run from the top: if
                // the third of five fails, the message reads 2 из 5.
                if (n_.mSaveRegistrationToABS(contract, *cert) != 0)
                    break;
                ++stored;
            }
            return stored;
        },
        [this, total = certs.size()](int stored) {
            message("", "Сохранено в АБС свидетельств: " + std::to_string(stored) + " из " +
                            std::to_string(total));
        });
}

// Row 0 prints the whole list. A report is built only after mInit() has returned 0.
void NotaryMainWindow::print(const Queue<tqNotaryRow>& list, std::size_t row) {
    if (list.empty()) {
        message("", "Файл не выбран");
        return;
    }
    if (n_.mInit() != 0)
        return;
    report::Report r;
    n_.mNotaryReport(r, list, row);
    output(r, "Залог");
}

// Returns false when the print setup is left without 1, so that callers can tell a cancelled print
// from one carried out; printOrder() relies on this.
bool NotaryMainWindow::output(const report::Report& r, const char* title) {
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (printSetupWindow(title, printer, copies, preview) != 1)
        return false;
    return printWithChoice(r, printer, copies, preview != 0, this);
}

// The folder for saving is set before the editor opens, since the new file is to appear among
// those to sign.
void NotaryMainWindow::addNotification() {
    if (!storeAll())
        return;
    n_.SZPATHSAVE = fs::withBackslash(set_.PATHIN.view(), "\\/");
    gNotary doc;
    NotificationWindow::editNotification(n_, doc, 1, this);
    refillIn();
}

// Shows the selected file or, with `edit`, opens it for correction. Viewing takes any type,
// correction only type 1.
void NotaryMainWindow::openInFile(bool edit) {
    const tqNotaryRow* f = in_.get(inList_->current());
    if (!f) {
        message("", "Файл не выбран");
        return;
    }
    gNotary doc;
    n_.mFile2gNotary(f->SZFFN.view(), doc);
    if (!edit) {
        NotificationWindow::viewNotary(n_, doc, this);
        return;
    }
    if (doc.LTYPE != 1) {
        message("", "Изменять можно только уведомление, подаваемое нотариусу.");
        return;
    }
    n_.SZPATHSAVE = fs::withBackslash(set_.PATHIN.view(), "\\/");
    // Copied now, because the editor may change the file and this path is needed afterwards to
    // compare and remove.
    const std::string before = f->SZFFN.str();
    // A correction that changes the computed name leaves no second copy of the notification
    // behind to be signed and sent.
    if (NotificationWindow::editNotification(n_, doc, 2, this) == 1) {
        const std::string after = n_.SZPATHSAVE.str() + cNotarius::mMakeFileName(doc) + ".xml";
        // If A.xml is saved as B.xml, A.xml is removed. When the name is unchanged, or the new
        // file is not there, the old one stays, so the only copy is never deleted.
        if (after != before && fs::exists(after))
            (void)fs::removeFile(before);
    }
    refillIn();
}

void NotaryMainWindow::printOrder() {
    const tqNotaryRow* f = chosenFileIn();
    if (!f)
        return;
    gNotary doc;
    n_.mFile2gNotary(f->SZFFN.view(), doc);
    if (doc.LTYPE != 1) {
        message("Распоряжение не напечатано", "В распоряжении печатается только сообщения от Банка");
        return;
    }
    // Settings are read with 0 here and written with 1 below, through the same structure.
    gPDSettings s;
    n_.mPDSettings(s, 0);
    tqOrderChoice c;
    report::Report r;
    // The report is built only after the choice is confirmed; a cancelled dialog ends the method
    // before mOrderReport() is called.
    if (!OrderWindow(s, this).choose(c) || n_.mOrderReport(r, doc, s, c) != 0)
        return;
    // The entered uip is remembered only for an order that went to output and is not an expense.
    if (output(r, "Распоряжение в бухгалтерию") && !c.expense) {
        s.SZUIP = c.uip;
        n_.mPDSettings(s, 1);
    }
}

void NotaryMainWindow::importAbs() {
    if (!storeAll())
        return;
    ImportAbsWindow::run(n_, this);
    // The list is read again whatever the import window did, since single rows can be written
    // there before it is left.
    refillIn();
}

// Lets a caller wait until the started jobs are done, for instance before it looks at their
// results.
void NotaryMainWindow::waitWork() {
    workers_.waitAll();
}

} // namespace tq
