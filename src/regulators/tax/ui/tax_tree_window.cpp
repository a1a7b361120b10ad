/*
 * Edits the period of a request-tree model, has the model load that period and shows its rows as a
 * tree beside a client search. The widgets are bound once, in the constructor, to lists that the
 * model or the window owns; later calls change those lists and must then refresh the widget
 * showing them. Choosing a row or a menu item asks the model for a view target, which one
 * dispatcher turns into the matching viewer. The menu text and its handler are a pair: the handler
 * goes by the item's place in that text.
 */
#include "regulators/tax/ui/tax_tree_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_handler_of.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "regulators/tax/tax_view.h"

#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>

namespace tq::modules::tax {

namespace {

// A text shown as it was stored, read-only.
class TextView : public kit::Window {
public:
    // The edit is a child of this window and is deleted with it, so the view can be run as a
    // temporary object.
    TextView(std::string_view text, QWidget* parent) : kit::Window("Просмотр", parent) {
        auto* t = new QPlainTextEdit(qs(text), this);
        t->setReadOnly(true);
        add(t);
        button("Закрыть", [this] { closeWith(0); });
        resize(kit::dialogUnitsX(this, 400), kit::dialogUnitsY(this, 300));
    }
};

// The tax offices' directory of the 311-P module.
ExdTaxAccountsServices* offices(cEXD& exd) {
    // May be null when no such handler is there, so callers test it before use.
    return exdHandler<ExdTaxAccountsServices>(exd);
}

} // namespace

// The model is held by reference and must outlive the window. The period shown at first is the one
// the model already carries.
TaxTreeWindow::TaxTreeWindow(cExd440PRequestTree& model, QWidget* parent)
    : kit::Window("Запросы налоговых органов", parent), model_(model) {
    setObjectName(u"TaxTreeWindow"_qs);
    text("С");
    from_ = new QDateEdit(qDate(model_.from), this);
    from_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    add(from_, true);
    fromDay_ = new QLabel(this);
    add(fromDay_, true);
    text("По");
    to_ = new QDateEdit(qDate(model_.to), this);
    to_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    add(to_, true);
    toDay_ = new QLabel(this);
    add(toDay_, true);
    // setPeriod reads both editors and writes both day labels, so the signals are connected after
    // all four exist.
    connect(from_, &QDateEdit::dateChanged, this, [this] { setPeriod(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { setPeriod(); });
    // A changed date goes to the model at once, but the tree keeps its old rows until this button
    // is pressed.
    button("Загрузить", [this] { load(); });

    QTabWidget* sheet = tabs(); // the one sheet every page below goes on
    Form& byClient = tab("По клиенту");
    // The column groups "Прием/отправка" and "Ответ ФНС" head their first column.
    tree_ = &byClient.tree(model_.tree(), "LLEVEL")
                 .column("SZSTR", "Наименование", "", 200, "LSTYLE01")
                 .column("SZSTATUS", "Статус", "", 60, "LSTYLE_SZSTATUS")
                 .column("LDATE1", "Прием/отправка: Дата", "@d05.", 36, "LSTYLE_LDATE1")
                 .column("LTIME1", "Время", "@t4", 30, "LSTYLE_LTIME1")
                 .column("SZFN1", "Файл", "", 100, "LSTYLE_FN1")
                 .column("SZRESULT1", "Статус", "", 80, "LSTYLE_RESULT1")
                 .column("LDATE2", "Ответ ФНС: Дата", "@d05.", 36, "LSTYLE_LDATE2")
                 .column("LTIME2", "Время", "@t4", 30, "LSTYLE_LTIME2")
                 .column("SZFN2", "Файл", "", 100, "LSTYLE_FN2")
                 .column("SZRESULT2", "Статус", "", 80, "LSTYLE_RESULT2")
                 .column("SZFN", "Файл-выполнение банком", "", 120)
                 .column("SZBUFF", "Буфер", "", 200);
    // These numbers are what the LSTYLE fields bound to the columns above select, so they have to
    // stay in step with the model.
    tree_->defineStyle(1, {{}, {}, {}, {}, true});
    tree_->defineStyle(2, {QColor(Qt::darkGreen)});
    tree_->defineStyle(3, {QColor(Qt::blue)});
    tree_->defineStyle(4, {QColor(Qt::red)});
    tree_->onChoose([this](std::size_t pos) { view(pos); });
    tree_->onSelect([this](std::size_t pos) { setStatusField(1, model_.statusText(pos)); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built for the current row; the position in the signal is not used, and the popup
    // opens at the mouse cursor.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        const std::size_t pos = tree_->current();
        const std::string menu = popupText(pos);
        if (!menu.empty())
            popupItem(pos, kit::popup(menu, this, QCursor::pos()));
    });
    auto* mask = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), tree_);
    // The masking changes the model's data, so the tree has to be refreshed to show it.
    connect(mask, &QShortcut::activated, this, [this] {
        model_.maskBankCode();
        tree_->refresh();
    });
    auto* list = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(list, &QShortcut::activated, this, [this] {
        if (ExdTaxAccountsServices* o = offices(model_.exd()))
            o->mTaxOfficeListWindow();
    });
    // Pages kept for what the tree does not regroup, and the lists behind the tree.
    for (const char* t : {"По Налоговым", "Неисполненные банком"})
        tab(t);
    Form& clients = tab("Client");
    clients.list(model_.clients())
        .column("SZINN", "ИНН", "", 50)
        .column("SZCLIENT", "Наименование", "", 200);
    // The lists behind the tree with all their fields, under the fields' own names.
    Form& documents = tab("Sent2");
    docs_ = &documents.list(docList_);
    // The columns are made from the field names themselves; DATE is the one field given a display
    // format, the rest appear raw.
    for (const char* f : {"SZINN", "SZCLIENT", "KODNO", "SZNO", "DATE", "NN", "SZDESCR", "SZOKUD",
                          "SZOKUD2", "LSORT", "LTYPE", "SZFN", "SZBUFF", "PTR", "ID_SENT", "ID_GF",
                          "SZSUM"})
        docs_->column(f, f, std::string_view(f) == "DATE" ? "@d6." : "", 60);
    Form& sentPage = tab("EXDSent");
    sent_ = &sentPage.list(sentList_);
    for (const char* f : {"ID", "ID_List", "lCtrlSum", "OKUD", "RNKO", "DTMO", "DTMF", "DTMR",
                          "DTMG", "szSignBy", "szTIED1", "szTIED2", "szKVT1_FN", "szKVT2_FN",
                          "szKVT3_FN", "lStatus", "szSentBy", "szStr", "ID_GF", "szDummy",
                          "SZSORT1", "SZSORT2", "FUSED"})
        sent_->column(f, f, "", 60);
    // Page 0, the tree by client, stays visible. The loop has to follow the last tab() call, or
    // pages added later would remain in view.
    for (int i = 1; i < sheet->count(); ++i)
        sheet->setTabVisible(i, false);
    // The lists are filled before their pages appear. The flag makes later loads refill them too;
    // until it is set, load() skips that work.
    button("...", [this, sheet] {
        hiddenShown_ = true;
        fillHiddenLists();
        for (int i = 1; i < sheet->count(); ++i)
            sheet->setTabVisible(i, true);
    });
    button("Выход", [this] { closeWith(0); });

    text("Поиcк клиента:");
    search_ = new QLineEdit(this);
    search_->setMaxLength(30);
    add(search_, true);
    connect(search_, &QLineEdit::returnPressed, this, [this] { search(fromQs(search_->text())); });
    text("Найденные:");
    found_ = &this->list(foundList_)
                  .column("SZCLIENT", "Название", "", 200)
                  .column("SZINN", "ИНН", "", 50);
    // PTR of a found client is the position of its row in the tree. A position without a client
    // gives null and leaves the tree where it is.
    auto pick = [this](std::size_t pos) {
        if (const tq440pTreeClient* c = foundList_.get(pos))
            tree_->select(std::size_t(c->PTR));
    };
    // Bound to both events, so moving through the found clients already moves the tree, without
    // Enter or a double click.
    found_->onChoose(pick);
    found_->onSelect(pick);
    statusBar(1);
    // No date has changed yet, so the day labels are still empty; this call fills them.
    setPeriod();
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 640), kit::dialogUnitsY(this, 360));
}

// docs_ and sent_ were bound to these two lists in the constructor, so refilling the lists and
// refreshing is enough.
void TaxTreeWindow::fillHiddenLists() {
    (void)model_.hiddenLists(sentList_, docList_); // a journal not read: no sent records
    docs_->refresh();
    sent_->refresh();
}

// Copies both editors into the model and rewrites the day labels. Nothing is loaded here.
void TaxTreeWindow::setPeriod() {
    model_.from = fromQDate(from_->date());
    model_.to = fromQDate(to_->date());
    tcIO io;
    fromDay_->setText(qs(io.mDate2Words(model_.from, 0)));
    toDay_->setText(qs(io.mDate2Words(model_.to, 0)));
}

void TaxTreeWindow::load() {
    // The model loads by its own from and to, so they are set from the editors first.
    setPeriod();
    model_.load();
    tree_->refresh();
    // An empty period has no row to select.
    if (!model_.tree().empty())
        tree_->select(1);
    if (hiddenShown_)
        fillHiddenLists();
}

void TaxTreeWindow::search(const std::string& text) {
    model_.findClients(text, foundList_);
    found_->refresh();
}

// The meaning of t.text depends on the kind: the argument for the tax office viewer, the message
// buffer for the 440 viewer, or plain text to show as it is. A missing office handler is reported
// to the user here, while the popup's office item does nothing in that case.
void TaxTreeWindow::showTarget(const cExd440PRequestTree::ViewTarget& t) {
    using View = cExd440PRequestTree::View;
    switch (t.kind) {
    case View::TaxOffice:
        if (ExdTaxAccountsServices* o = offices(model_.exd()))
            o->mViewTaxOffice(t.text);
        else
            ExdModules::unprovidedHandler(model_.exd(), "mViewTaxOffice", "311P");
        break;
    case View::Message440:
        mViewBuff(model_.exd(), t.text);
        break;
    case View::Document:
    case View::Receipt:
        TextView(t.text, this).run();
        break;
    case View::None:
        break;
    }
}

void TaxTreeWindow::view(std::size_t pos) {
    showTarget(model_.viewOf(pos));
}

// Items are separated by "|" and a leading "~" greys one out. Their order fixes the numbers
// popupItem receives: at level 4, 1 is view, 2 print and 3 tax office. Other levels than 2 to 5
// get an empty text, and then no popup opens.
std::string TaxTreeWindow::popupText(std::size_t pos) const {
    const tq440pTreeRow* r = model_.tree().get(pos);
    if (!r)
        return {};
    // LLEVEL can be negative, and the sign does not matter here: -4 gets the same menu as 4.
    const int level = std::abs(r->LLEVEL);
    if (level == 2 || level == 3)
        return "Просмотр налоговой";
    // A name of blanks counts as no file, and the first item is then greyed.
    const bool noFile = trimRight(r->SZFN1.view()).empty();
    const std::string first =
        std::string(noFile ? "~" : "") + "Просмотр " +
        (r->SZFN1.view().substr(0, 3) == "IZV" ? "Извещения ТУ БР" : "Сообщения из Налоговой");
    if (level == 4)
        return first + "|Печать|Просмотр налоговой";
    // Without a second file, items 2 and 3 are greyed but stay in the text, so print remains 4 and
    // tax office 5.
    if (level == 5) {
        const std::string grey = trimRight(r->SZFN2.view()).empty() ? "~" : "";
        return first + "|" + grey + "Просмотр Извещения от ФНС|" + grey +
               "Просмотр Исполнения Банком|Печать|Просмотр налоговой";
    }
    return {};
}

// Acts on the number of an item in popupText's menu for the same row; a change in either function
// needs the same change in the other.
void TaxTreeWindow::popupItem(std::size_t pos, int item) {
    const tq440pTreeRow* r = model_.tree().get(pos);
    if (!r || item == 0)
        return;
    const int level = std::abs(r->LLEVEL);
    auto office = [&] {
        if (ExdTaxAccountsServices* o = offices(model_.exd()))
            o->mViewTaxOffice(r->KODNO.view());
    };
    auto print = [&] {
        cEXD& exd = model_.exd();
        exd.mInit(); // makes the engine that prints
        (void)exd.PCENGINE->mPrintKVTByID(r->ID_SENT, 0, 0, 0);
    };
    // These levels have a one-item menu, so the item number needs no test.
    if (level == 2 || level == 3) {
        office();
        return;
    }
    if (item == 1) {
        view(pos);
        return;
    }
    // Level 4 has no receipt or bank file items, so 2 means print here but receipt in the switch
    // below.
    if (level == 4) {
        item == 2 ? print() : office();
        return;
    }
    switch (item) {
    case 2:
        showTarget(model_.receiptOf(pos));
        break;
    case 3:
        showTarget(model_.bankFileOf(pos));
        break;
    case 4:
        print();
        break;
    default:
        office();
        break;
    }
}

} // namespace tq::modules::tax
