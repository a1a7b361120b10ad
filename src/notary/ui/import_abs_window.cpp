/*
 * Turns contracts loaded from the core system into notifications and writes the marked ones as
 * XML. A refill resets the old rows, loads new ones, builds a GNOTARY for each and counts the rows
 * that may be imported. From there F5 or the popup sends the current row through importRow(),
 * while the "Импорт" buttons close the window and write the marked rows of their tab. The static
 * run() has to be the way in, because it prepares the notary object and sets the folder that the
 * writing relies on.
 */
#include "notary/ui/import_abs_window.h"
#include "notary/ui/notification_window.h"

#include "platform/fs.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"

#include <QCursor>
#include <QLabel>
#include <QShortcut>

namespace tq {

ImportAbsWindow::ImportAbsWindow(cNotarius& n, QWidget* parent)
    : kit::Window("Импорт из АБС", parent), n_(n) {
    setObjectName(qs("cNotarius.mZN_ImportFromABS"));
    tabs();
    kit::Form& o = tab("Открытые договоры залога");
    // The constructor loads nothing, so both lists stay empty and both counts 0 until "Обновить"
    // is pressed.
    o.button("Обновить", [this] { refillOpen(); });
    openCountText_ = o.text("Записей для импорта: 0");
    openView_ = &o.list(open_)
                     .column("M", "m", "", 10)
                     .column("REDUCE_NAME", "Клиент", "", 100)
                     .column("NUM_CONTRACT", "Контракт", "", 60)
                     .column("DATE_SET", "Дата с", "@d5.", 46)
                     .column("DATE_END", "Дата по", "@d5.", 46)
                     .column("MEANING", "Описание", "", 120)
                     .column("SZFN", "Имя файла", "", 120);
    openView_->onChoose([this](std::size_t pos) {
        if (open_.get(pos))
            NotificationWindow::viewNotary(n_, open_[pos].GNOTARY, this);
    });
    importKeys(openView_, &ImportAbsWindow::importOpenRow);
    o.button("Импорт", [this] { importOpen(); }, "Сохранить все помеченные записи в XML");

    kit::Form& c = tab("Закрытые договоры залога");
    c.button("Обновить", [this] { refillClosed(); });
    closedCountText_ = c.text("Записей для импорта: 0");
    closedView_ = &c.list(closed_)
                       .column("M", "m", "", 10)
                       .column("SHORT_NAME", "Клиент", "", 100)
                       .column("NUM_CONTRACT", "Контракт", "", 60)
                       .column("DATE_SET", "Дата с", "@d5.", 46)
                       .column("DATE_END", "Дата по", "@d5.", 46)
                       .column("MEANING", "Описание", "", 120)
                       .column("UVN", "Уведомление о залоге|возникновение", "", 60)
                       .column("UVN_CANCEL", "Уведомление о залоге|прекращение", "", 60)
                       .column("SZFN", "Имя файла", "", 120);
    importKeys(closedView_, &ImportAbsWindow::importClosedRow);
    c.button("Импорт", [this] { importClosed(); }, "Сохранить все помеченные записи в XML");

    kit::Form& l = tab("Лог");
    logView_ = &l.list(log_).column("SZSTR", "Собщение", "", 300);

    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// Gives the rows still held at closing the same reset that a refill does before it loads new ones.
ImportAbsWindow::~ImportAbsWindow() {
    for (tqABSContract& r : open_)
        cNotarius::mResetNotary(r.GNOTARY);
    for (tqABSContractClosed& r : closed_)
        cNotarius::mResetNotary(r.GNOTARY);
}

bool ImportAbsWindow::run(cNotarius& n, QWidget* parent) {
    if (n.mInit() != 0)
        return false;
    // The folder the notary window shows on its "Настройки" tab, its default included: the
    // import writes where the window looks for files to sign.
    const std::string in = n.mPathIn();
    if (in.empty()) {
        message("Импорт из АБС",
                "Не задана папка \"Искать файлы (*.xml) для подписи здесь:\" (окно нотариата, "
                "вкладка \"Настройки\"): укажите ее и нажмите \"Сохранить\".||Подробности: "
                "Путь zPathIn не задан",
                Icon::Warning);
        return false;
    }
    // Set before the window opens: mNotary2XML() is later called with the document alone, so the
    // target folder has to be in the notary object by then.
    n.SZPATHSAVE = fs::withBackslash(in, "\\/");
    // The static run() hides the base class's run(), so the modal run has to be called by its
    // qualified name.
    ImportAbsWindow(n, parent).kit::Window::run();
    return true;
}

// Serves both lists; `fn` is the row import to call. The shortcut works only while its own list
// has the focus, so the two F5 keys do not clash, and the current row is read at the moment of the
// press.
void ImportAbsWindow::importKeys(kit::ListView* view, void (ImportAbsWindow::*fn)(std::size_t)) {
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), view, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f5, &QShortcut::activated, this, [this, view, fn] { (this->*fn)(view->current()); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, this, [this, view, fn](const QPoint&) {
        if (kit::popup("Импорт текущей записи\tF5", this, QCursor::pos()) == 1)
            (this->*fn)(view->current());
    });
}

void ImportAbsWindow::showCounts() {
    openCountText_->setText(qs("Записей для импорта: " + std::to_string(openCount_)));
    closedCountText_->setText(qs("Записей для импорта: " + std::to_string(closedCount_)));
}

void ImportAbsWindow::refillOpen() {
    for (tqABSContract& r : open_)
        cNotarius::mResetNotary(r.GNOTARY);
    n_.mLoadOpenContracts(open_);
    // Every GNOTARY is built before mCheckABSList() gets the whole list; its result is the count
    // that importOpen() tests.
    for (tqABSContract& r : open_)
        n_.mBuildOpenNotary(r);
    openCount_ = n_.mCheckABSList(open_, log_);
    openView_->refresh();
    logView_->refresh();
    showCounts();
}

void ImportAbsWindow::refillClosed() {
    for (tqABSContractClosed& r : closed_)
        cNotarius::mResetNotary(r.GNOTARY);
    n_.mLoadClosedContracts(closed_);
    closedCount_ = 0;
    for (tqABSContractClosed& r : closed_) {
        n_.mBuildClosedNotary(r);
        // The comparison adds 1 for a row marked "*" and 0 for another, and it is made after
        // mBuildClosedNotary() has worked on the row.
        closedCount_ += r.M == "*";
    }
    closedView_->refresh();
    showCounts();
}

// Takes the mark, the reason and the document separately because open and closed rows are
// different types. An unmarked row is refused with its reason; the "Импорт" buttons pass over such
// rows without a message.
void ImportAbsWindow::importRow(std::string_view mark, std::string_view reason, const gNotary& doc) {
    if (mark != "*") {
        message("Отказ", "Запись не помечена для импорта.|Причина:|" + std::string(reason));
        return;
    }
    if (n_.mNotary2XML(doc) == 1)
        message("", "Сохранено в " + n_.SZPATHSAVE.str());
}

void ImportAbsWindow::importOpenRow(std::size_t row) {
    if (const tqABSContract* r = open_.get(row))
        importRow(r->M.view(), r->SZERR.view(), r->GNOTARY);
}

void ImportAbsWindow::importClosedRow(std::size_t row) {
    if (const tqABSContractClosed* r = closed_.get(row))
        importRow(r->M.view(), r->SZERR.view(), r->GNOTARY);
}

void ImportAbsWindow::importOpen() {
    // The rows can still be read after this: the static run() destroys the window object only when
    // the modal run has returned.
    closeWith(1);
    if (!openCount_) {
        message("Импорт из АБС", "Нет отмеченных записей");
        return;
    }
    for (const tqABSContract& r : open_)
        if (r.M == "*")
            n_.mNotary2XML(r.GNOTARY);
}

void ImportAbsWindow::importClosed() {
    closeWith(1);
    if (!closedCount_) {
        message("Импорт из АБС", "Нет отмеченных записей");
        return;
    }
    for (const tqABSContractClosed& r : closed_)
        if (r.M == "*")
            n_.mNotary2XML(r.GNOTARY);
}

} // namespace tq
