/*
 * Edits one ED462 record in place. The constructor shows the record, and from then on there are
 * two paths back into it: row operations and the operation type change the record at once and
 * redraw the tables through showLists(), while the single fields stay in their widgets until
 * save() checks and copies them. The list number 0, 1 or 2 (cash, cash symbols, compilers) selects
 * the table and the record's vector throughout, and a table row is the index into that vector.
 * Closing with 0 does not undo row or operation type changes already made.
 */
#include "ufebs/info/ui/ed462_edit_window.h"

#include "platform/field_checks.h"
#include "platform/ui/entry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/info_common.h"
#include "ufebs/info/ui/ed462_creator_pick_window.h"
#include "ufebs/info/ui/info_form_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

namespace {

// Roubles as typed ("5000", "5000.5", "5 000,00") into kopecks; false when it is no amount.
bool parseSum(const std::string& s, edsum& out) {
    // Reads digit by digit in integers, so no rounding can creep in. "5 000,5" skips the blank,
    // gives whole 5000 and frac 5, frac becomes 50, and the result is 500050 kopecks. out is
    // written only on success. A minus sign is refused like any other foreign character.
    int64_t whole = 0, frac = 0;
    // -1 until a separator is seen, then the count of kopeck digits taken, 0 to 2.
    int fracDigits = -1;
    bool any = false;
    for (char c : s) {
        if (c == ' ')
            continue;
        if (c == '.' || c == ',') {
            // A second separator is refused, so "5,000.00" is no amount: the comma already began
            // the kopecks.
            if (fracDigits >= 0)
                return false;
            fracDigits = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        any = true;
        if (fracDigits >= 0) {
            // Digits after the second kopeck digit are dropped, not rounded: "1.239" gives 123.
            // They must still be digits.
            if (fracDigits == 2)
                continue;
            frac = frac * 10 + (c - '0');
            ++fracDigits;
        } else {
            whole = whole * 10 + (c - '0');
            // At most 13 digits of roubles pass, which keeps whole * 100 + frac far inside 64
            // bits; checking after each digit stops the value before it can overflow.
            if (whole > 9999999999999LL)
                return false;
        }
    }
    // An empty text, blanks or a lone separator hold no digit and are refused, while ",5" reads as
    // 50 kopecks and "5," as 500.
    if (!any)
        return false;
    // A single digit after the separator means tens of kopecks: ".5" is 50, not 5.
    if (fracDigits == 1)
        frac *= 10;
    out.v = whole * 100 + frac;
    return true;
}

// Builds a row of prompt, line edit and, if given, a second widget, and returns the line edit so
// that the caller can read it later. The row widget is the parent of all three, so they are
// deleted with it.
QLineEdit* lineRow(kit::Form& f, const std::string& prompt, const std::string& value,
                   const std::string& tip = {}, QWidget* beside = nullptr, bool readOnly = false) {
    auto* row = new QWidget(f.host());
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(qs(prompt), row);
    l->setMinimumWidth(200);
    lay->addWidget(l);
    auto* e = new QLineEdit(qs(value), row);
    e->setReadOnly(readOnly);
    if (!tip.empty())
        e->setToolTip(qs(tip));
    lay->addWidget(e, 1);
    if (beside) {
        // The caller may create this widget without a parent; here the row becomes its owner.
        beside->setParent(row);
        lay->addWidget(beside, 2);
    }
    f.add(row);
    return e;
}

// A date as a spin box with its weekday's name beside it, named again as the date changes.
QDateEdit* dateRow(kit::Form& f, const std::string& prompt, int32_t day, const std::string& tip) {
    auto* row = new QWidget(f.host());
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(qs(prompt), row);
    l->setMinimumWidth(200);
    lay->addWidget(l);
    auto* e = new QDateEdit(qDate(day), row);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setToolTip(qs(tip));
    lay->addWidget(e);
    // The first weekday is set directly, because the signal below reports only later changes of
    // the date.
    auto* weekday = new QLabel(qs(infoWeekday(day)), row);
    lay->addWidget(weekday, 1);
    // The label is the context object of the connection, so the handler can't run once the label
    // is gone.
    QObject::connect(e, &QDateEdit::dateChanged, weekday, [weekday](const QDate& d) {
        weekday->setText(qs(infoWeekday(fromQDate(d))));
    });
    f.add(row);
    return e;
}

// Makes an empty table with one row selected at a time. Cells can't be edited in place: changes go
// through the row dialogs into the record, and the next setRows() would overwrite anything typed
// here.
QTableWidget* makeList(QWidget* host, const QStringList& heads) {
    auto* t = new QTableWidget(0, heads.size(), host);
    t->setHorizontalHeaderLabels(heads);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Replaces the whole content of a table. The row count is set first because setItem() needs an
// existing cell; it also deletes the item that stood there, so repeated calls don't pile up items.
void setRows(QTableWidget* t, const std::vector<std::vector<std::string>>& rows) {
    t->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int k = 0; k < static_cast<int>(rows[static_cast<std::size_t>(i)].size()); ++k)
            t->setItem(i, k,
                       new QTableWidgetItem(
                           qs(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)])));
}

} // namespace

// Fills the window from the record in its final top-to-bottom order. The record, the choices and
// the engine are kept as references and are used by the handlers, so they must outlive the window.
Ed462EditWindow::Ed462EditWindow(cUFEBC& u, gED462& r, Ed462Choices& c, QWidget* parent)
    : kit::Window("Создание ED462", parent), u_(u), r_(r), c_(c) {
    lineRow(*this, "XMLNS:", r.XMLNS.str(), {}, nullptr, true);
    lineRow(*this, "EDNo:", std::to_string(r.EDNO), {}, nullptr, true);
    lineRow(*this, "EDDate:", edDateText(r.EDDATE), {}, nullptr, true);
    lineRow(*this, "EDAuthor:", r.EDAUTHOR.str(), {}, new QLabel(qs(r.SZEDAUTHOR.str())), true);
    lineRow(*this, "EDReceiver:", r.EDRECEIVER.str(), {}, new QLabel(qs(r.SZEDRECEIVER.str())),
            true);
    text("Request - Заявка на получение или сдачу денежной наличности");
    endRows();
    auto& q = r.GREQUEST;
    docNo_ = lineRow(*this, "DocNo - Номер", q.DOCNO.str(),
                     "Номер первичного распоряжения. \r\nЦифровой, от 1 до 6 знаков.");
    docNo_->setMaxLength(6);
    docDate_ = dateRow(*this, "DocDate- Дата", q.DOCDATE, "Дата ЭЗ");
    // Created without a parent: lineRow() on the next line puts it into its row and so gives it an
    // owner. The same holds for namePbr_.
    nameClient_ = new QLineEdit(qs(q.NAMECLIENT.str()));
    orgBic_ = lineRow(*this, "OrgBIC- БИК отправителя", q.ORGBIC.str(), {}, nameClient_);
    namePbr_ = new QLineEdit(qs(q.NAMEPBR.str()));
    bicPbr_ = lineRow(*this, "BicPBR- БИК получателя", q.BICPBR.str(), {}, namePbr_);
    opType_ = new QComboBox(host());
    int cur = 0;
    // Items are added in the order of c.operationTypes, so the box's index can be passed to
    // setOperationType() as it is.
    for (std::size_t i = 0; i < c.operationTypes.size(); ++i) {
        opType_->addItem(qs(c.operationTypes[i].second));
        if (c.operationTypes[i].first == q.OPERATIONTYPE.view())
            cur = static_cast<int>(i);
    }
    opType_->setCurrentIndex(cur);
    text("OperationType - Тип операции");
    add(opType_);
    // activated is sent for the operator's choice only, not for setCurrentIndex(), so opening the
    // window does not run setOperationType() on the record.
    connect(opType_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { setOperationType(i); });
    opDate_ = dateRow(*this, "OperationDate - Дата операции", q.OPERATIONDATE,
                      "Планируемая дата совершения операции");
    acc_ = lineRow(*this, "Acc- Лицевой счет", q.ACC.str(), "Лицевой счет для зачисления/списания");
    sum_ = lineRow(*this, "Sum - Сумма документа", q.SUM.text());

    // The index in these arrays is the list number that addRow(), changeRow(), deleteRow() and
    // menuItem() take, so their order must stay the same as the branches there.
    const char* captions[3] = {"Cash - Денежная наличность:", "CashInfo - В том числе по символам",
                               "CreatorInfo Составители"};
    // The column groups head their first column ("Вид наличности: код"), as the view has them.
    const QStringList heads[3] = {{qs("Вид наличности: код"), qs("описание"), qs("Номинал"),
                                   qs("Сумма"), qs("Тип упаковки: код"), qs("описание")},
                                  {qs("Символ: код"), qs("описание"), qs("Сумма")},
                                  {qs("Должность"), qs("Фамилия, имя, отчество")}};
    for (int n = 0; n < 3; ++n) {
        text(captions[n]);
        endRows();
        lists_[n] = makeList(host(), heads[n]);
        v_->addWidget(lists_[n], 1);
        auto* row = new QWidget(host());
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, 0, 0);
        // Makes a button under the table. The lambda uses row and lay by reference only during
        // this pass of the loop; what the click needs, fn, is copied into the connection.
        auto mk = [&](const char* t, std::function<void()> fn) {
            auto* b = new QPushButton(qs(t), row);
            connect(b, &QPushButton::clicked, this, [fn] { fn(); });
            lay->addWidget(b);
        };
        mk("Добавить запись", [this, n] { addRow(n); });
        mk("Изменить запись", [this, n] { changeRow(n); });
        mk("Удалить запись", [this, n] { deleteRow(n); });
        lay->addStretch(1);
        v_->addWidget(row);
        // The handler gets n by value, since the loop variable no longer exists when a row is
        // activated.
        connect(lists_[n], &QTableWidget::itemActivated, this, [this, n] { changeRow(n); });
        // Insert adds, Delete deletes, the right-click menu offers the same.
        auto key = [this, n](Qt::Key k, void (Ed462EditWindow::*fn)(int)) {
            // Each table has its own pair of shortcuts with the widget context. With a window-wide
            // context the three Delete keys would be ambiguous, and Delete in a text field would
            // no longer edit the text.
            auto* s =
                new QShortcut(QKeySequence(k), lists_[n], nullptr, nullptr, Qt::WidgetShortcut);
            connect(s, &QShortcut::activated, this, [this, n, fn] { (this->*fn)(n); });
        };
        key(Qt::Key_Insert, &Ed462EditWindow::addRow);
        key(Qt::Key_Delete, &Ed462EditWindow::deleteRow);
        lists_[n]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lists_[n], &QWidget::customContextMenuRequested, this, [this, n](const QPoint& at) {
            menuItem(n, kit::popup(menuText(n), this, lists_[n]->viewport()->mapToGlobal(at)));
        });
    }
    // The person and the note are editable boxes: the lists are suggestions and any other text may
    // be typed.
    customer_ = new QComboBox(host());
    customer_->setEditable(true);
    for (const std::string& s : c.customers)
        customer_->addItem(qs(s));
    // Set after the items, because the first item added to an empty box becomes current and would
    // put its own text into the edit line.
    customer_->setEditText(qs(r.GCUSTOMERDATA.CUSTOMERNAME.str()));
    text("CustomerData.Name Вноситель/получатель");
    add(customer_);
    note_ = new QComboBox(host());
    note_->setEditable(true);
    for (const std::string& s : c.notes)
        note_->addItem(qs(s));
    note_->setEditText(qs(r.ANNOTATION.str()));
    text("Annotation Примечание");
    add(note_);
    // The tables are filled only now, when all three exist; showLists() writes to each of them.
    showLists();
    button(
        "Сохранить", [this] { save(); }, "Создать файл");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(820, 760);
}

// Rebuilds the three tables from the record's vectors. Row i shows element i, which the row
// operations rely on when they use currentRow() as an index, so this must follow every change to
// those vectors.
void Ed462EditWindow::showLists() {
    std::vector<std::vector<std::string>> rows;
    for (const gCash& c : r_.PQCASH)
        rows.push_back({c.CASHTYPE.str(), c.SZCASHTYPE.str(), c.NOMINAL.text(), c.SUM.text(),
                        c.VALSPACKTYPE.str(), c.SZVALSPACKTYPE.str()});
    setRows(lists_[0], rows);
    rows.clear();
    for (const gCashInfo& c : r_.PQCASHINFO)
        rows.push_back({c.CASHCODE.str(), c.SZCASHCODE.str(), c.CASHSUM.text()});
    setRows(lists_[1], rows);
    rows.clear();
    for (const gCreatorInfo& c : r_.PQCREATORINFO)
        rows.push_back({c.POSITION.str(), c.FIO.str()});
    setRows(lists_[2], rows);
}

// Takes the operation type at an index of the choices into the record. An index outside the list,
// such as -1 from a box without a choice, changes nothing.
void Ed462EditWindow::setOperationType(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= c_.operationTypes.size())
        return;
    ed462SetOperationType(r_, c_.operationTypes[static_cast<std::size_t>(index)].first);
    std::string s;
    // The description is looked up by the code now in the record, so code and text stay a pair.
    u_.mGetCodeText(kOperationType, r_.GREQUEST.OPERATIONTYPE.view(), s);
    r_.GREQUEST.SZOPERATIONTYPE = s;
    // ed462SetOperationType() was given the whole record, so the tables are redrawn from it too.
    showLists();
}

// Lets the operator edit one cash row and returns true when c was changed. The form works on
// string copies, and c is written only after it was accepted and both amounts were read, so a
// cancelled form leaves the caller's row as it was. adding changes only the title.
bool Ed462EditWindow::editCash(gCash& c, bool adding) {
    std::string type = c.CASHTYPE.str(), nominal = c.NOMINAL.text(), sum = c.SUM.text(),
                pack = c.VALSPACKTYPE.str();
    InfoFormModel m;
    m.title =
        std::string("Денежная наличность") + (adding ? " Добавление записи" : " Изменение записи");
    m.accept = "Сохранить";
    m.cancel = "Отмена";
    // The rows point at the local strings, into which the form puts what was typed. They must
    // therefore live as long as the form window, as they do here.
    m.rows = {{InfoFormRow::Drop, "Вид наличности:", &type, {}, c_.cashTypes},
              {InfoFormRow::Edit, "Номинал:", &nominal},
              {InfoFormRow::Edit, "Сумма:", &sum},
              {InfoFormRow::Drop, "Тип упаковки:", &pack, {}, c_.packTypes}};
    // Names the prompt at fault and the message; an empty pair means both amounts read. An amount
    // left empty is refused too, since parseSum() needs at least one digit.
    m.check = [&]() -> std::pair<std::string, std::string> {
        edsum v;
        if (!parseSum(nominal, v))
            return {"Номинал:", "Неверная сумма в поле \"Номинал:\": " + nominal};
        if (!parseSum(sum, v))
            return {"Сумма:", "Неверная сумма в поле \"Сумма:\": " + sum};
        return {};
    };
    InfoFormWindow w(m, this);
    if (w.run() != 1)
        return false;
    // The check threw its parsed values away, so the accepted texts are parsed again to obtain the
    // kopecks.
    edsum n, s;
    if (!parseSum(nominal, n) || !parseSum(sum, s)) {
        message("", "Неверная сумма", Icon::Warning, BtnOk, BtnOk);
        return false;
    }
    c.CASHTYPE = type;
    c.NOMINAL = n;
    c.SUM = s;
    c.VALSPACKTYPE = pack;
    // The table shows codes beside their descriptions, so both descriptions are looked up again
    // for the codes just chosen.
    std::string t;
    u_.mGetCodeText(kCashType, type, t);
    c.SZCASHTYPE = t;
    u_.mGetCodeText(kValsPackType, pack, t);
    c.SZVALSPACKTYPE = t;
    return true;
}

// Works as editCash() does, on copies and with the same return value, for a cash symbol and its
// amount. The symbol is typed freely here and the check covers only the amount.
bool Ed462EditWindow::editCashInfo(gCashInfo& c, bool adding) {
    std::string code = c.CASHCODE.str(), sum = c.CASHSUM.text();
    InfoFormModel m;
    m.title = std::string("В том числе по символам") +
              (adding ? " Добавление записи" : " Изменение записи");
    m.accept = "Сохранить";
    m.cancel = "Отмена";
    m.rows = {{InfoFormRow::Edit, "Символ:", &code, {}, {}, 2, "Символ кассовых операций"},
              {InfoFormRow::Edit, "Сумма:", &sum}};
    m.check = [&]() -> std::pair<std::string, std::string> {
        edsum v;
        if (!parseSum(sum, v))
            return {"Сумма:", "Неверная сумма в поле \"Сумма:\": " + sum};
        return {};
    };
    InfoFormWindow w(m, this);
    if (w.run() != 1)
        return false;
    edsum s;
    if (!parseSum(sum, s)) {
        message("", "Неверная сумма", Icon::Warning, BtnOk, BtnOk);
        return false;
    }
    // A symbol typed with one character gets a leading zero: "2" is stored as "02". An empty
    // symbol stays empty.
    if (code.size() == 1)
        code = "0" + code;
    c.CASHCODE = code;
    c.CASHSUM = s;
    return true;
}

// Edits a compiler's post and name. There is no check in this form, so empty texts are accepted at
// this point; save() has the whole record examined later.
bool Ed462EditWindow::editCreator(gCreatorInfo& c, bool adding) {
    std::string post = c.POSITION.str(), fio = c.FIO.str();
    InfoFormModel m;
    m.title = std::string("Составители") + (adding ? " Добавление записи" : " Изменение записи");
    m.accept = "Сохранить";
    m.cancel = "Отмена";
    m.rows = {{InfoFormRow::Edit, "Должность:", &post}, {InfoFormRow::Edit, "ФИО:", &fio}};
    InfoFormWindow w(m, this);
    if (w.run() != 1)
        return false;
    c.POSITION = post;
    c.FIO = fio;
    return true;
}

// Adds a row to the list, using the selected row as a pattern for the new one, or a blank record
// when nothing usable is selected. The new row goes to the end, and only if its form was accepted.
void Ed462EditWindow::addRow(int n) {
    const int sel = lists_[n]->currentRow();
    if (n == 0) {
        gCash c = sel >= 0 && static_cast<std::size_t>(sel) < r_.PQCASH.size()
                      ? r_.PQCASH[static_cast<std::size_t>(sel)]
                      : gCash{};
        // The pattern's own amount is not kept: ed462Remainder() supplies the proposed one, called
        // with true for the cash list and with false for the symbols.
        c.SUM = ed462Remainder(r_, true);
        if (editCash(c, true))
            r_.PQCASH.push_back(c);
    } else if (n == 1) {
        gCashInfo c = sel >= 0 && static_cast<std::size_t>(sel) < r_.PQCASHINFO.size()
                          ? r_.PQCASHINFO[static_cast<std::size_t>(sel)]
                          : gCashInfo{};
        // A symbol copied from the selected row is kept; only an empty one is derived from the
        // operation type.
        if (c.CASHCODE.empty())
            c.CASHCODE = ed462CashCode(r_.GREQUEST.OPERATIONTYPE.view());
        c.CASHSUM = ed462Remainder(r_, false);
        if (editCashInfo(c, true))
            r_.PQCASHINFO.push_back(c);
    } else {
        gCreatorInfo c = sel >= 0 && static_cast<std::size_t>(sel) < r_.PQCREATORINFO.size()
                             ? r_.PQCREATORINFO[static_cast<std::size_t>(sel)]
                             : gCreatorInfo{};
        if (editCreator(c, true))
            r_.PQCREATORINFO.push_back(c);
    }
    showLists();
}

// Edits a copy of the selected row and puts it back when the form was accepted, so a cancelled
// edit can't leave a half-changed row.
void Ed462EditWindow::changeRow(int n) {
    const int sel = lists_[n]->currentRow();
    const std::size_t count = n == 0   ? r_.PQCASH.size()
                              : n == 1 ? r_.PQCASHINFO.size()
                                       : r_.PQCREATORINFO.size();
    // Without a usable selection the request becomes an addition. That way "Изменить запись" on an
    // empty list opens the form for its first row.
    if (sel < 0 || static_cast<std::size_t>(sel) >= count) {
        addRow(n);
        return;
    }
    const auto i = static_cast<std::size_t>(sel);
    if (n == 0) {
        gCash c = r_.PQCASH[i];
        if (editCash(c, false))
            r_.PQCASH[i] = c;
    } else if (n == 1) {
        gCashInfo c = r_.PQCASHINFO[i];
        if (editCashInfo(c, false))
            r_.PQCASHINFO[i] = c;
    } else {
        gCreatorInfo c = r_.PQCREATORINFO[i];
        if (editCreator(c, false))
            r_.PQCREATORINFO[i] = c;
    }
    showLists();
}

// Deletes the selected row after a question; without a selection not even the question appears.
void Ed462EditWindow::deleteRow(int n) {
    const int sel = lists_[n]->currentRow();
    if (sel < 0 || !askYesNo("Внимание!", "Удалить выбранную запись?"))
        return;
    // The index is compared with the vector's size again before erasing, since sel comes from the
    // table and not from the record.
    const auto i = static_cast<std::size_t>(sel);
    if (n == 0 && i < r_.PQCASH.size())
        r_.PQCASH.erase(r_.PQCASH.begin() + sel);
    else if (n == 1 && i < r_.PQCASHINFO.size())
        r_.PQCASHINFO.erase(r_.PQCASHINFO.begin() + sel);
    else if (n == 2 && i < r_.PQCREATORINFO.size())
        r_.PQCREATORINFO.erase(r_.PQCREATORINFO.begin() + sel);
    showLists();
}

// The compiler list has one entry more, placed first. menuItem() counts on this order, so both
// must change together.
const char* Ed462EditWindow::menuText(int list) {
    return list == 2 ? "Вставить из списка|-|Добавить\tInsert|Изменить\tEnter|Удалить\tDel"
                     : "Добавить\tInsert|Изменить\tEnter|Удалить\tDel";
}

// Maps a menu position to its action. For list 2 position 1 is the insertion, and the rest shift
// down by one: position 3, "Изменить", becomes 2 and runs changeRow(). A position that matches
// nothing, such as 0, has no effect.
void Ed462EditWindow::menuItem(int list, int item) {
    if (list == 2) {
        if (item == 1) {
            insertCreatorChoice();
            return;
        }
        --item;
    }
    if (item == 1)
        addRow(list);
    else if (item == 2)
        changeRow(list);
    else if (item == 3)
        deleteRow(list);
}

// Appends a compiler from the settings without opening the row form. A single choice is index 0
// and needs no window.
void Ed462EditWindow::insertCreatorChoice() {
    if (c_.creators.empty()) {
        message("", "Список пуст!", Icon::None, BtnOk, BtnOk);
        return;
    }
    int i = 0;
    if (c_.creators.size() > 1) {
        if (picker_) {
            i = picker_(this, c_.creators);
        } else {
            Ed462CreatorPickWindow w(c_.creators, this);
            // chosen() counts only after a result of 1; any other way of closing becomes -1, which
            // the range test below turns into no insertion.
            i = w.run() == 1 ? w.chosen() : -1;
        }
        if (i < 0 || static_cast<std::size_t>(i) >= c_.creators.size())
            return;
    }
    gCreatorInfo c;
    c.POSITION = c_.creators[static_cast<std::size_t>(i)].first;
    c.FIO = c_.creators[static_cast<std::size_t>(i)].second;
    r_.PQCREATORINFO.push_back(c);
    showLists();
}

// Runs in a fixed order: the typed BICs and account, then the amount, then the copy into the
// record, and last ed462Missing(), which reads the record and therefore needs the copy made first.
// Each refusal leaves the window open. The lists and the operation type are not copied, as they
// are already in the record.
void Ed462EditWindow::save() {
    auto& q = r_.GREQUEST;
    // A BIC or account that is not one is refused as typed, never written empty.
    if (!kit::checkLines(
            {{orgBic_, "OrgBIC- БИК отправителя",
              [](std::string_view v) { return checks::bic("OrgBIC", v); }},
             {bicPbr_, "BicPBR- БИК получателя",
              [](std::string_view v) { return checks::bic("BicPBR", v); }},
             {acc_, "Acc- Лицевой счет",
              [](std::string_view v) { return checks::account("Acc", v, {}); }}}))
        return;
    // Parsed into a local before the first assignment, so an unreadable amount leaves the record's
    // fields untouched.
    edsum sum;
    if (!parseSum(fromQs(sum_->text()), sum)) {
        message("ED462 не создан",
                "Неверная сумма в поле \"Sum - Сумма документа\": " + fromQs(sum_->text()),
                Icon::Warning, BtnOk, BtnOk);
        sum_->setFocus();
        return;
    }
    q.SUM = sum;
    q.DOCNO = fromQs(docNo_->text());
    q.DOCDATE = fromQDate(docDate_->date());
    q.ORGBIC = fromQs(orgBic_->text());
    q.NAMECLIENT = fromQs(nameClient_->text());
    q.BICPBR = fromQs(bicPbr_->text());
    q.NAMEPBR = fromQs(namePbr_->text());
    q.OPERATIONDATE = fromQDate(opDate_->date());
    q.ACC = fromQs(acc_->text());
    r_.GCUSTOMERDATA.CUSTOMERNAME = fromQs(customer_->currentText());
    r_.ANNOTATION = fromQs(note_->currentText());
    // An order the schema would refuse is not taken: the window stays as typed, on the field.
    if (const Ed462Missing fault = ed462Missing(r_); fault.field != Ed462Field::None) {
        message("ED462 не создан", fault.text, Icon::Warning, BtnOk, BtnOk);
        // Leads the operator to the place of the fault: a list fault focuses the table itself, 2
        // for the compilers and 1 for the symbols.
        QWidget* at = nullptr;
        switch (fault.field) {
        case Ed462Field::NameClient: at = nameClient_; break;
        case Ed462Field::BicPBR: at = bicPbr_; break;
        case Ed462Field::NamePBR: at = namePbr_; break;
        case Ed462Field::Acc: at = acc_; break;
        case Ed462Field::Customer: at = customer_; break;
        case Ed462Field::Creators: at = lists_[2]; break;
        case Ed462Field::CashInfo: at = lists_[1]; break;
        case Ed462Field::None: break;
        }
        if (at)
            at->setFocus();
        return;
    }
    closeWith(1);
}

} // namespace tq
