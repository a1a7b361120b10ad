/*
 * Edits one act over three tabs, with rec_ as the working copy that the fields are bound to and
 * save() hands to the database. The constructor reads the act, builds the tabs, fills the
 * drop-downs, applies the defaults of the action, and only then highlights rows and settles which
 * tabs can be used. A choice in a drop-down writes its ID into rec_, and the highlight methods go
 * the other way, with filling_ muting the handlers meanwhile. Serial numbers and status rows hang
 * on rec_.ID, so they stay empty while it is 0.
 */
#include "crypto/ui/skzi_act_window.h"

#include "platform/clock.h"
#include "platform/picture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <cstdio>

namespace tq {

SkziActWindow::SkziActWindow(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action,
                             QWidget* parent)
    : SkziRecordWindow(action, "  Акт", parent), db_(db), kind_(kind) {
    // With id 0, or when no row comes back, rec_ keeps its default values. Queue positions start
    // at 1, so q[1] is the first row.
    if (id != 0) {
        Queue<ZN_SKZIAct> q;
        db_.mGetAct(q, id);
        if (!q.empty())
            rec_ = q[1];
    }
    // Has to precede the insert branch below, which ticks BIT0 itself; spreading the flag later
    // would overwrite that tick.
    spreadFlag(rec_.lFlag);

    // Tab "Акт".
    kit::Form& a = tab("Акт");
    field(a, "ID", kit::field(rec_, "ID"), "@n_10", 50)->setReadOnly(true);
    field(a, "fInOut", kit::field(rec_, "fInOut"), "@n_3", 20)->setReadOnly(true);
    field(a, "Номер", kit::field(rec_, "szNN"), "@s30", 120);
    field(a, "Дата", kit::field(rec_, "lDate"), "@d06.", 60);
    partyDrop_ = a.drop("", {});
    partyButton_ = a.lookup([this] { lookupParty(); }, {}, kind == 2 ? "Клиент" : "Поставщик");
    partyButton_->setFixedWidth(partyButton_->sizeHint().width() + 12);
    productDrop_ = a.drop("", {});
    productButton_ = a.lookup([this] { lookupProduct(); }, {}, "Продукт");
    productButton_->setFixedWidth(productButton_->sizeHint().width() + 12);
    field(a, "Для печати", kit::field(rec_, "szPrintStr"), "@s63", 200);
    field(a, "Пояснения", kit::field(rec_, "szComment"), "@s254", 250);
    fields_.push_back(a.check("Активен", kit::field(checks_, "BIT0")));
    // These controls are not made through field(), so they are added to fields_ by hand.
    for (QWidget* w : {static_cast<QWidget*>(partyDrop_), static_cast<QWidget*>(partyButton_),
                       static_cast<QWidget*>(productDrop_), static_cast<QWidget*>(productButton_)})
        fields_.push_back(w);

    // Tab "Лицензии".
    kit::Form& l = tab("Лицензии");
    snCount_ = l.text("0");
    QPushButton* snRefresh = l.button("Обновить", [this] {
        reloadSN();
        snList_->setFocus();
    });
    snList_ = &l.list(qSN_)
                   .column("ID_Product", "ID_Product", "@n_10", 40)
                   .column("szSN", "Серийный номер", "@s63", 200);
    QPushButton* snIns = l.button("Вставить", [this] { updateSN(1); });
    QPushButton* snChg = l.button("Изменить", [this] { updateSN(2); });
    QPushButton* snDel = l.button("Удалить", [this] { updateSN(3); });
    import_ = l.button("Импорт ", [this] { importSN(); });
    snList_->onChoose([this](std::size_t) { updateSN(2); });
    for (auto [k, act] :
         {std::pair{QKeySequence(Qt::Key_Delete), 3}, std::pair{QKeySequence(Qt::Key_Insert), 1},
          std::pair{QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), 1}}) {
        // WidgetShortcut limits the keys to the moments when snList_ itself has the focus, so
        // Delete in a text field still edits the text.
        auto* sc = new QShortcut(k, snList_, nullptr, nullptr, Qt::WidgetShortcut);
        // act is a structured binding, hence the init-capture, which gives the lambda its own
        // copy.
        connect(sc, &QShortcut::activated, this, [this, act = act] { updateSN(act); });
    }

    // Tab "Список".
    kit::Form& s = tab("Список");
    fullCount_ = s.text("0");
    QPushButton* fullRefresh = s.button("Обновить", [this] {
        reloadFull();
        fullList_->setFocus();
    });
    fullList_ = &s.list(qFull_)
                     .column("ID", "ID", "@n_10", 30)
                     .column("ID_PRODUCT", "Продукт|ID", "@n_10", 30)
                     .column("SZPRODUCT", "Продукт|Для печати", "@s63", 100)
                     .column("ID_SN", "Лицензия|ID", "@n_10", 30)
                     .column("SZSN", "Лицензия|Для печати", "@s63", 100)
                     .column("ID_ACT", "Акт|ID", "@n_10", 30)
                     .column("SZACT", "Акт|Для печати", "@s63", 100)
                     .column("LSTATUS", "Статус|ID", "@n_3", 20)
                     .column("SZSTATUS", "Статус|Для печати", "@s63", 70)
                     .column("LDATE_PREV", "DatePrev", "@d05.", 36)
                     .column("LDATE_NEXT", "DateNext", "@d05.", 36)
                     .column("LFLAG", "Flag", "@n_10", 24);

    // Both lists are loaded before the handlers are connected and before the insert defaults,
    // which read the first row of each queue.
    loadParties();
    loadProducts();
    connect(partyDrop_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The drop-down counts from 0 and the queue from 1: index 2 takes qParty_[3]. Index -1, no
        // selection, leaves the ID in rec_ as it is.
        if (!filling_ && i >= 0 && static_cast<std::size_t>(i) < qParty_.records())
            rec_.ID_Client = qParty_[static_cast<std::size_t>(i) + 1].ID;
    });
    connect(productDrop_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_)
            return;
        if (i >= 0 && static_cast<std::size_t>(i) < qProduct_.records())
            rec_.ID_Product = qProduct_[static_cast<std::size_t>(i) + 1].ID;
        licenceState();
    });

    switch (action) {
    case cSKZI_DB::kInsert:
        rec_.fInOut = kind;
        rec_.lDate = today();
        // The value is the entry the operator sees highlighted.
        rec_.ID_Client = qParty_.empty() ? 0 : qParty_[1].ID;
        rec_.ID_Product = qProduct_.empty() ? 0 : qProduct_[1].ID;
        checks_.BIT0 = 1;
        break;
    case cSKZI_DB::kChange:
        if (rec_.ID != 0) {
            reloadSN();
            reloadFull();
        }
        break;
    default:
        break;
    }
    highlightParty();
    highlightProduct();
    // An act of kind 2 carries no product. The controls are hidden and the ID is zeroed for each
    // action, which also undoes the default set for an insert.
    if (kind == 2) {
        productButton_->setVisible(false);
        productButton_->setEnabled(false);
        productDrop_->setVisible(false);
        productDrop_->setEnabled(false);
        productDrop_->setCurrentIndex(-1);
        rec_.ID_Product = 0;
    }
    loadAll();
    finish();
    // Deletion starts with both list pages disabled. If the act still has serial numbers, it is
    // refused and the licence page opens again with only "Обновить" and "Удалить" usable, so the
    // operator can remove them. The three other buttons are disabled one by one, because enabling
    // a page in Qt does not enable children that were disabled explicitly.
    if (action == cSKZI_DB::kDelete) {
        QWidget* licences = tabs_->widget(1);
        QWidget* list = tabs_->widget(2);
        licences->setEnabled(false);
        list->setEnabled(false);
        reloadSN();
        if (!qSN_.empty()) {
            refuseDelete();
            licences->setEnabled(true);
            for (QPushButton* b : {snIns, snChg, import_})
                b->setEnabled(false);
            (void)snDel;
            (void)snRefresh;
            snList_->setFocus();
        }
    }
    (void)fullRefresh;
    // Needed here because highlightProduct() mutes the handler that would otherwise settle the
    // licence tab.
    licenceState();
}

bool SkziActWindow::licencesOffered() const {
    return tabs_->isTabVisible(1) && tabs_->isTabEnabled(1);
}

void SkziActWindow::loadParties() {
    // QComboBox makes the first item added to an empty box current and signals it. Without
    // filling_ a reload would put the first party's ID into rec_.
    filling_ = true;
    db_.mListClientByKind(qParty_, kind_, 1);
    partyDrop_->clear();
    for (const ZN_SKZIClient& c : qParty_)
        partyDrop_->addItem(qs(c.szCode.view()));
    partyDrop_->setCurrentIndex(-1);
    filling_ = false;
}

void SkziActWindow::loadProducts() {
    filling_ = true;
    db_.mListProduct(qProduct_, 1);
    productDrop_->clear();
    for (const ZN_SKZIProduct& p : qProduct_)
        productDrop_->addItem(qs(p.szName.view()));
    productDrop_->setCurrentIndex(-1);
    filling_ = false;
}

void SkziActWindow::highlightParty() {
    filling_ = true;
    std::size_t pos =
        qParty_.findIf([&](const ZN_SKZIClient& c) { return c.ID == rec_.ID_Client; });
    // findIf gives a position from 1, or 0 when the ID is not listed: position 3 becomes index 2,
    // and 0 becomes -1. In the latter case the box is blank but rec_ keeps its ID.
    partyDrop_->setCurrentIndex(pos ? static_cast<int>(pos) - 1 : -1);
    filling_ = false;
}

void SkziActWindow::highlightProduct() {
    filling_ = true;
    std::size_t pos =
        qProduct_.findIf([&](const ZN_SKZIProduct& p) { return p.ID == rec_.ID_Product; });
    productDrop_->setCurrentIndex(kind_ == 2 ? -1 : (pos ? static_cast<int>(pos) - 1 : -1));
    filling_ = false;
}

// Offers the licence tab only while a product is selected. This concerns acts of kind 1; for a
// deletion the constructor has already decided the state of the tabs.
void SkziActWindow::licenceState() {
    if (kind_ != 1 || action() == cSKZI_DB::kDelete)
        return;
    int i = productDrop_->currentIndex();
    bool offered = i >= 0 && static_cast<std::size_t>(i) < qProduct_.records();
    tabs_->setTabVisible(1, offered);
    tabs_->setTabEnabled(1, offered);
    // Import depends on the product's flag bit of value 2: lFlag 3 enables the button, lFlag 1
    // does not.
    if (offered)
        import_->setEnabled((qProduct_[static_cast<std::size_t>(i) + 1].lFlag & 2) != 0);
}

void SkziActWindow::lookupParty() {
    int32_t chosen = db_.mBrowseClient(rec_.ID_Client, kind_, 1, true);
    // Reloaded even when nothing was chosen, so the drop-down matches the table after the picker
    // closes. The choice counts only if the fresh list contains it; otherwise the earlier party
    // stays.
    loadParties();
    if (chosen != 0 && qParty_.findIf([&](const ZN_SKZIClient& c) { return c.ID == chosen; }) != 0)
        rec_.ID_Client = chosen;
    highlightParty();
}

void SkziActWindow::lookupProduct() {
    int32_t chosen = db_.mBrowseProduct(rec_.ID_Product, 1, true);
    loadProducts();
    if (chosen != 0 &&
        qProduct_.findIf([&](const ZN_SKZIProduct& p) { return p.ID == chosen; }) != 0)
        rec_.ID_Product = chosen;
    highlightProduct();
    // Called directly, as the highlight above does not reach the index handler.
    licenceState();
}

// Without an ID there is nothing to query, and the queue is emptied so that no earlier rows
// remain. The counter is taken from the queue after that.
void SkziActWindow::reloadSN() {
    if (rec_.ID != 0)
        db_.mListSNByAct(qSN_, rec_.ID);
    else
        qSN_.free();
    snList_->refresh();
    snCount_->setText(QString::number(qSN_.records()));
}

void SkziActWindow::reloadFull() {
    if (rec_.ID != 0)
        db_.mListStatusFull(qFull_, rec_.ID);
    else
        qFull_.free();
    fullList_->refresh();
    fullCount_->setText(QString::number(qFull_.records()));
}

void SkziActWindow::updateSN(int32_t action) {
    // childUpdate gets the list's reload, row count and row ID as callbacks, plus the edit itself.
    // The product and act IDs are read from rec_ when the edit runs, so a product changed in the
    // meantime is the one used.
    childUpdate(
        *snList_, action, [this] { reloadSN(); }, [this] { return qSN_.records(); },
        [this](std::size_t p) { return qSN_[p].ID; },
        [this, action](int32_t id) { return db_.mEditSN(id, action, rec_.ID_Product, rec_.ID); });
}

void SkziActWindow::importSN() {
    // Imported numbers are attached to rec_.ID, so a new act must be saved first. For an existing
    // one the operator confirms the date, and any answer but Yes ends here.
    switch (action()) {
    case cSKZI_DB::kInsert:
        message("", "Сохраните Акт и вернитесь", Icon::Information, BtnOk, BtnOk);
        return;
    case cSKZI_DB::kChange:
        if (message("Вопрос!", "Акт от " + dateText(rec_.lDate) + " - верно?", Icon::Question,
                    BtnYes | BtnNo, BtnYes) != BtnYes)
            return;
        db_.mImportSN(rec_.ID);
        reloadSN();
        return;
    default:
        return;
    }
}

int32_t SkziActWindow::save() {
    // The "Активен" box lives in checks_, not in lFlag, so the bits are packed back before the
    // record is saved.
    rec_.lFlag = packFlag(rec_.lFlag);
    return db_.mSaveAct(rec_, action());
}

} // namespace tq
