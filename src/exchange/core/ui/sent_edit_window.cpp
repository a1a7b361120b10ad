/*
 * Edits a private copy of one sent record and manages its receipts. The constructor loads the
 * record and binds the entries to rec_; OK stores them there and closes with 1, after which the
 * caller reads record() and does the saving. Deleting a receipt is different: it goes to the
 * journal at once, and Cancel does not bring the receipt back.
 */
#include "exchange/core/ui/sent_edit_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/ui/kvt_view_window.h"
#include "platform/field_checks.h"
#include "platform/ui/qt_ui.h"

#include <QShortcut>

namespace tq {

SentEditWindow::SentEditWindow(cEXD& exd, int32_t idSent, QWidget* parent)
    : kit::Window("Изменение Отправки", parent), exd_(exd) {
    Queue<ZN_EXDSent> one;
    exd_.journal().mFill_qSent_ByID(idSent, one);
    // An unknown ID ends the construction here, with loaded_ false and the list and entry pointers
    // still null. Callers must test loaded() before they run the window or use receipts(),
    // statusEntry() or textEntry().
    if (one.empty())
        return;
    loaded_ = true;
    rec_ = one[1];
    std::string gfName;
    // ID_GF 0 means no group file: the name stays empty and the lookup button below does nothing.
    if (rec_.ID_GF)
        exd_.journal().mGet_GF_Name(rec_.ID_GF, gfName);

    kit::Form& general = tab("Общее");
    general.entry("ID:", kit::field(rec_, "ID"))->setReadOnly(true);
    general.entry("Контр. сумма:", kit::field(rec_, "lCtrlSum"))->setEnabled(false);
    general.entry("RNKO:", kit::field(rec_, "RNKO"));
    general.entry("Форма по ОКУД:", kit::field(rec_, "OKUD"));
    general.entry("DTMO:", kit::field(rec_, "DTMO"))->setCheck([](std::string_view v) {
        return checks::digitDate("DTMO", v);
    });
    general.entry("DTMF:", kit::field(rec_, "DTMF"));
    general.entry("Отправлено:", kit::field(rec_, "szSentBy"));
    text_ = general.entry("Строка:", kit::field(rec_, "szStr"));
    general.entry("Подписано:", kit::field(rec_, "szSignBy"));
    status_ = general.entry("Статус:", kit::field(rec_, "lStatus"));
    status_->setEnabled(false);
    general.entry("Групповой файл:", kit::field(rec_, "ID_GF"))->setReadOnly(true);
    general.text(gfName);
    general.lookup([this] {
        if (rec_.ID_GF)
            exd_.mView_GF(rec_.ID_GF);
    });

    kit::Form& kvt = tab("KVT");
    // Receipts are read on demand: the constructor leaves kvt_ empty, and this button fills it.
    kvt.button("Обновить", [this] { fillReceipts(); });
    kvtList_ = &kvt.list(kvt_)
                    .column("ID", "ID", "@n_9", 30)
                    .column("ID_Sent", "ID_Sent", "@n_9", 30)
                    .column("lTypeKVT", "Type", "@n_6", 24)
                    .column("szKVT", "KVT", "", 80)
                    .column("szText", "Text", "@s200", 160)
                    .column("szDummy", "Dummy", "", 60);
    kvtList_->onChoose([this](std::size_t) { viewReceipt(); });
    kvtList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(kvtList_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        int c = kit::popup("Просмотр|Удалить запись|440П - Запрос на повторное получение "
                           "квитанции НО",
                           this, kvtList_->viewport()->mapToGlobal(p));
        if (c == 1)
            viewReceipt();
        else if (c == 2)
            deleteReceipt();
        else if (c == 3) {
            const tqKvtText* k = kvt_.get(kvtList_->current());
            // The repeat request goes out only for a receipt of type 3; for other types, or with
            // no current row, the menu item does nothing. The context carries the sent record's ID
            // and the receipt's file name, so the handler needs no access to this window's queues.
            if (k && k->lTypeKVT == 3) {
                ExdActionContext c{exd_};
                c.window = this;
                c.formId = rec_.ID_List;
                c.id = rec_.ID;
                c.row = kvtList_->current();
                c.fileName = k->szKVT.str();
                exd_.modules().runAction(ExdWindow::SentEdit, "Запрос BZ1", c);
            }
        }
    });

    exd_.journal().mLoad_qAF_Own(1);
    exd_.journal().mFind_AF_ByObject(2, rec_.ID, af_);
    tab("AF").list(af_).column("szCode", "Code", "", 80).column("szData", "Data", "", 200);
    exd_.journal().mFill_qSent_EI(rec_.ID, ei_);
    tab("Доп. значения")
        .list(ei_)
        .column("ID_Sent", "ID_Sent", "@n_9", 30)
        .column("lCode", "lCode", "@n_6", 24)
        .column("szData", "Data", "", 200);

    button("OK", [this] {
        // A failed store keeps the window open. Closing with 1 regardless would make the caller
        // save a record that lacks some of the typed values.
        if (!storeAll())
            return;
        closeWith(1);
    });
    button("Cancel", [this] { closeWith(0); });
    auto* unlock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    // The status entry starts disabled against accidental changes; Ctrl+E opens it until the
    // window closes.
    connect(unlock, &QShortcut::activated, this, [this] { status_->setEnabled(true); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

void SentEditWindow::fillReceipts() {
    kvt_.free();
    exd_.journal().mFill_qKVT_BySent(rec_.ID, kvt_);
    // Sorted by receipt type, so the rows stand in that order whatever order the journal returned
    // them in.
    kvt_.sortBy([](const tqKvtText& a, const tqKvtText& b) { return a.lTypeKVT < b.lTypeKVT; });
    kvtList_->refresh();
}

void SentEditWindow::viewReceipt() {
    const tqKvtText* k = kvt_.get(kvtList_->current());
    if (!k)
        return;
    std::string text, name;
    // The receipt text is looked up by sent record and type, not by the receipt's own ID.
    exd_.journal().mGetKVTFileFromDB_Short(k->ID_Sent, k->lTypeKVT, text, name);
    // Limits only this local copy, in bytes: a text of 12000 is shown as its first 8000, and one
    // of 8000 or less in full.
    if (text.size() > 8000)
        text.resize(8000);
    kit::runModal<KvtViewWindow>(exd_, k->ID_Sent, k->lTypeKVT, name, text, this);
}

void SentEditWindow::deleteReceipt() {
    const tqKvtText* k = kvt_.get(kvtList_->current());
    if (!k)
        return;
    if (!askYesNo("Внимание!", "Удалить запись KVT.ID = " + std::to_string(k->ID) + "?", BtnNo))
        return;
    exd_.journal().mDeleteKVT(k->ID);
    // Reloading empties kvt_, so k must not be used after this call.
    fillReceipts();
}

} // namespace tq
