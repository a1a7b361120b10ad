/*
 * Shows the list rows held by a shared Ed274List, lets the operator mark them with notification
 * codes, and has that list create the result. Filter widgets are copied into the list's filter,
 * the list runs the query, and the tree, day state and mark counter are then redrawn from it.
 * Marks come from digit keys, the context menu or row editing, and each of these routes ends by
 * refreshing the tree and the counter. The two small dialogs report the operator's choice through
 * their close code, and the editing one also writes through references supplied by its caller.
 */
#include "ufebs/workplace/ui/ed274_list_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QShortcut>

#include <cstdlib>

namespace tq {

namespace {

// The order matters: popup() turns a menu position into a code by arithmetic, so the entry at
// index 0 must be code 1 and the last one code 9. A '|' inside a text would split it into two menu
// items and shift the codes after it.
const char* const kCodes[] = {
    "1 - Отрицательный результат контроля (визуального, условий договора, соответствия закону) "
    "- аннулирование",
    "2 - Изменились реквизиты плательщика / получателя - аннулирование",
    "3 - Отказ от акцепта - аннулирование",
    "4 - Частичный отказ от акцепта",
    "5 - Неполучение акцепта - аннулирование",
    "6 - Недостаточность денежных средств на счете плательщика - картотека",
    "7 - Недостаточно денежных средств на счете плательщика - аннулирование",
    "8 - Положительные результаты всех видов контролей, предшествующих исполнению",
    "9 - Нет денег на коррсчете банка - картотека"};

// The document's lines as the two dialogs show them.
std::string docText(const tqED274Mark& r) {
    // '|' stands for a line break and both dialogs replace it with '\n', so one occurring inside
    // PURPOSE also starts a new line. On a document row SZSTR holds the receiver, while on a payer
    // row the same field holds the payer.
    return "Получатель: " + r.SZSTR.str() + "|Плательщик: " + r.SZPAYER.str() + "|" +
           r.SZED_TYPE.str() + " № " + std::to_string(r.ACCDOCNO) + " от " + wp::dmy(r.ACCDOCDATE) +
           "  Сумма " + wp::money(r.SUM) + "|" + r.PURPOSE.str();
}

} // namespace

// The list is kept by reference and must outlive the window. Close codes: 0 exit, 1 created by
// "Создать", 2 created by "PackecEID".
Ed274ListWindow::Ed274ListWindow(Ed274List& l, QWidget* parent)
    : kit::Window("Ответ на ED273 списком", parent), l_(l) {
    moveOnWithEnter();
    // The filter: a switch and its value on each row.
    auto* box = new QWidget(host());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    cNo_ = new QCheckBox(qs("№ ЭПС:"), box);
    eNo_ = new QLineEdit(box);
    // Nine digits at most keep the number within a 32-bit int when query() converts it.
    eNo_->setMaxLength(9);
    eNo_->setValidator(nullptr);
    cDate_ = new QCheckBox(qs("Дата:"), box);
    eDate_ = new QDateEdit(box);
    eDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    eDate_->setCalendarPopup(true);
    weekday_ = new QLabel(box);
    state_ = new QLabel(box);
    loadDay_ = new QPushButton(qs("Загрузить день"), box);
    cDocNo_ = new QCheckBox(qs("№ док"), box);
    eDocNo_ = new QLineEdit(box);
    eDocNo_->setMaxLength(6);
    cSum_ = new QCheckBox(qs("Сумма док"), box);
    eSum_ = new QLineEdit(box);
    auto* queryBtn = new QPushButton(qs("Запрос"), box);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cNo_, eNo_, cDate_, eDate_, weekday_, state_, loadDay_,
                                         cDocNo_, eDocNo_, cSum_, eSum_, queryBtn})
        row->addWidget(w);
    row->addStretch(1);
    add(box);
    endRows();
    cNo_->setChecked(l_.filter.byNo);
    cDate_->setChecked(l_.filter.byDate);
    // Set before dateChanged is connected, so the handler does not run while the window is still
    // being built.
    eDate_->setDate(qDate(l_.filter.EDDATE));
    // The new date goes into the filter at once, without waiting for "Запрос", because showState()
    // reads it from there.
    connect(eDate_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        l_.filter.EDDATE = fromQDate(d);
        showState();
    });
    connect(loadDay_, &QPushButton::clicked, this, [this] {
        l_.loadDay();
        showState();
    });
    connect(queryBtn, &QPushButton::clicked, this, [this] { query(); });

    tree_ = &tree(l_.LQED11, "LLEVEL");
    tree_->column("SZSTR", "Плательщик", "", 120, "LSTYLE01")
        .column("ED_TYPE", "Тип|Тип", "@n03B", 20)
        .column("SZED_TYPE", "Тип|Описание", "", 60)
        .column("ACCDOCNO", "№", "@n_6B", 36)
        .column("ACCDOCDATE", "Дата", "@d5.", 44)
        .column("SUM", "Сумма", "@n-15.2B", 60)
        .column("PURPOSE", "Назначение", "", 160)
        .column("INFOCODE", "Код уведомления|InfoCode", "@s1", 30)
        .column("SZINFOCODE", "Код уведомления|Значение", "", 100)
        .column("SZANNOTATION", "Annotaion", "", 160);
    tree_->defineStyle(1, {QColor(Qt::blue)}).defineStyle(2, {QColor(0, 128, 0)});
    // Only a result of 1 from edit() counts as a change. The row is selected again after the
    // refresh so the operator stays on it.
    tree_->onChoose([this](std::size_t pos) {
        if (l_.edit(pos) == 1) {
            tree_->refresh();
            tree_->select(pos);
            showCount();
        }
    });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { popup(tree_->viewport()->mapToGlobal(p)); });
    // The shortcuts work only while the tree or a child of it has focus, so digits typed into the
    // filter fields do not mark rows.
    auto key = [this](QKeySequence k, std::function<void()> fn) {
        auto* s = new QShortcut(k, tree_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    key(QKeySequence(Qt::Key_F4), [this] { l_.viewOrder(tree_->current()); });
    key(QKeySequence(Qt::Key_F5), [this] { l_.viewPackage(tree_->current()); });
    // Qt's digit key codes are consecutive, so Key_0 + c is the key for code c; 0 clears the mark,
    // as the menu's "Очистить" does.
    for (int c = 0; c <= 9; ++c)
        key(QKeySequence(Qt::Key_0 + c), [this, c] { markSelected(c); });
    count_ = new QLabel(host());
    add(count_);

    // When mAskCreate() returns false the window stays open with its marks.
    button("Создать", [this] {
        if (l_.mAskCreate(false))
            closeWith(1);
    });
    button("PackecEID", [this] {
        if (l_.mAskCreate(true))
            closeWith(2);
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1100, 560);
    showState();
    // The first query must come after the tree and the counter label are created, since it
    // refreshes both.
    query();
    if (l_.LQED11.records() > 0)
        tree_->setFocus();
}

void Ed274ListWindow::showState() {
    weekday_->setText(qs(tcIO().mDate2Words(l_.filter.EDDATE, 0)));
    const std::string s = l_.dayState();
    state_->setText(qs(s));
    // Compared with the exact text returned by dayState(), so a change of wording there would
    // leave the button disabled.
    loadDay_->setEnabled(s == "НЕ загружен");
}

void Ed274ListWindow::showCount() {
    count_->setText(qs("Отмечено: " + std::to_string(l_.LCOUNT)));
}

// Copies the whole filter from the widgets, including values whose switch is off. A number that
// cannot be parsed becomes 0.
void Ed274ListWindow::query() {
    l_.filter.byNo = cNo_->isChecked();
    l_.filter.byDate = cDate_->isChecked();
    l_.filter.byDocNo = cDocNo_->isChecked();
    l_.filter.bySum = cSum_->isChecked();
    l_.filter.EDNO = std::atoi(fromQs(eNo_->text()).c_str());
    l_.filter.EDDATE = fromQDate(eDate_->date());
    l_.filter.DOCNO = fromQs(eDocNo_->text());
    // The amount as typed with two decimals, in kopecks.
    std::string sum = fromQs(eSum_->text());
    for (char& ch : sum)
        if (ch == ',')
            ch = '.';
    const std::size_t dot = sum.find('.');
    // Works on text to avoid floating-point rounding. "12,5" becomes "12.5", then "12" + "50" =
    // 1250; "100" becomes 10000; "1.239" is cut to 123, not rounded. An empty field gives 0.
    std::string kop = dot == std::string::npos
                          ? sum + "00"
                          : sum.substr(0, dot) + (sum.substr(dot + 1) + "00").substr(0, 2);
    l_.filter.DOCSUM.v = std::atoll(kop.c_str());
    l_.mQuery();
    tree_->refresh();
    showState();
    showCount();
}

// Row positions start at 1, and 0 means no current row, in which case nothing is marked.
void Ed274ListWindow::markSelected(int code) {
    const std::size_t pos = tree_->current();
    if (pos == 0)
        return;
    l_.mark(pos, code);
    tree_->refresh();
    tree_->select(pos);
    showCount();
}

void Ed274ListWindow::popup(QPoint at) {
    std::string items = "Просмотр ED11*\tF4|Просмотр PESID\tF5|-|Изменить\tEnter|-|Очистить\t0|-";
    for (const char* c : kCodes)
        items += std::string("|") + c;
    // Separators are not counted: view order is 1, view package 2, edit 3, clear 4, and the nine
    // codes 5 to 13. Subtracting 4 gives the code, so item 7 marks with code 3.
    const int n = kit::popup(items, this, at);
    const std::size_t pos = tree_->current();
    if (n == 1) {
        l_.viewOrder(pos);
    } else if (n == 2) {
        l_.viewPackage(pos);
    } else if (n == 3) {
        if (l_.edit(pos) == 1) {
            tree_->refresh();
            showCount();
        }
    } else if (n >= 4 && n <= 13) {
        markSelected(n - 4);
    }
}

// Closes with 1 to go on with a new one and 0 to refuse; viewing leaves the question open.
Ed274FoundWindow::Ed274FoundWindow(Ed274List& l, const tqED274Mark& doc, const EdAny& found,
                                   QWidget* parent)
    : kit::Window("ED274 найден", parent) {
    moveOnWithEnter();
    text("ED274 на этот документ уже сущетсвует");
    text("Текущий день: " + wp::dmy(l.master().LDATE));
    std::string t = docText(doc);
    for (char& ch : t)
        if (ch == '|')
            ch = '\n';
    text(t);
    // The found document is captured by value because the button is pressed after the
    // constructor's arguments may be gone; the list is captured by reference.
    button("Просмотр", [&l, found] { edRegistry().view(l.master(), found, 0); });
    button("Новый", [this] { closeWith(1); });
    button("Отказ", [this] { closeWith(0); });
}

// code and annotation supply the initial values and are written only by "Сохранить", so they must
// live until the window closes. "Отказ" leaves them untouched.
Ed274EditWindow::Ed274EditWindow(Ed274List& l, const tqED274Mark& row, std::string& code,
                                 std::string& annotation, QWidget* parent)
    : kit::Window("Изменение", parent) {
    moveOnWithEnter();
    // Level 2, whatever its sign, is a document row; other levels are shown as a payer with no
    // document details.
    const bool doc = std::abs(row.LLEVEL) == 2;
    text("Текущий день: " + wp::dmy(l.master().LDATE));
    if (doc) {
        std::string t = docText(row);
        for (char& ch : t)
            if (ch == '|')
                ch = '\n';
        text(t);
    } else {
        text("Плательщик: " + row.SZSTR.str());
    }
    const auto codes = l.codes();
    // The blank first item means no code and shifts the rest by one: codes[2] is item 3, and
    // saving item 3 reads codes[2] back. A code not found in the list selects the blank.
    std::vector<std::string> items{""};
    int current = 0;
    for (const auto& [c, t] : codes) {
        items.push_back(t); // the code, a blank and its text
        if (c == code)
            current = static_cast<int>(items.size()) - 1;
    }
    QComboBox* codeBox = drop("Код уведомления:", items, current);
    QComboBox* textBox =
        drop("Текст пояснения:", {"Находится в очереди неисполненных распоряжений.",
                                  "Находится в очереди ожидающих акцепта распоряжения.",
                                  "Наименование плательщика не соответствует расчетному счету.",
                                  "Счет закрыт", "Повторно - возврат без исполнения",
                                  "Инкассовые поручения не могут быть исполнены, т.к. отсутствует "
                                  "поручение на продажу валюты. Ст.19 п.10 № 212-ФЗ."});
    // Must precede setEditText(), which needs an editable box. The listed phrases are only
    // suggestions, and the current annotation replaces the initially selected one.
    textBox->setEditable(true);
    textBox->setEditText(qs(annotation));
    button("Сохранить", [this, codeBox, textBox, &code, &annotation, codes] {
        const int i = codeBox->currentIndex();
        code = i >= 1 && static_cast<std::size_t>(i) <= codes.size() ? codes[i - 1].first
                                                                     : std::string();
        annotation = fromQs(textBox->currentText());
        closeWith(1);
    });
    button("Отказ", [this] { closeWith(0); });
    // Empties the two inputs only; the caller's values change once "Сохранить" is pressed.
    button("Очистить", [codeBox, textBox] {
        codeBox->setCurrentIndex(0);
        textBox->setEditText(QString());
    });
    QPushButton* view = button("Просмотр", [&l, row] {
        // listed() may return null, and then the button does nothing.
        if (cUFEBC* d = l.listed())
            d->mViewED11x_ByRef(row.EDAUTHOR.view(), row.EDDATE, row.EDNO);
    });
    view->setEnabled(doc);
    resize(640, 260);
}

} // namespace tq
