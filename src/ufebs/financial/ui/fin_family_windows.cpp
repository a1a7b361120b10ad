// The windows of the family's own types and lists: "Выбор Банка-корреспондента", "Выбор
// ED5xx", the ED574 directory with its search and favourites, the SWIFT BIC search, and the
// creation windows of ED573 and ED512.
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/window.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/fin_windows.h"
#include "ufebs/financial/ui/fin_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QShortcut>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

namespace {

// Makes an empty read-only table whose parent owns it. Whole rows are selected one at a time, so
// currentRow() alone tells the choice. With the CustomContextMenu policy a right click only emits
// a signal, so a table whose owner connects nothing to it shows no menu.
QTableWidget* table(QWidget* host, const std::vector<std::string>& heads) {
    auto* t = new QTableWidget(0, static_cast<int>(heads.size()), host);
    QStringList h;
    for (const std::string& s : heads)
        h << qs(s);
    t->setHorizontalHeaderLabels(h);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}

// Sets the row count first, because setItem needs an existing cell. Each call puts new items into
// the cells and the table deletes the ones they replace, so colours, fonts and icons set on the
// old items are gone and have to be applied again after every call.
void fill(QTableWidget* t, const std::vector<std::vector<std::string>>& rows, int current) {
    t->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            t->setItem(static_cast<int>(r), static_cast<int>(c),
                       new QTableWidgetItem(qs(rows[r][c])));
    t->resizeColumnsToContents();
    // A current of -1 asks for no highlight. An index past the end is ignored too: a remembered
    // row 5 is dropped when the new list has 3 rows.
    if (current >= 0 && current < t->rowCount())
        t->selectRow(current);
}

// Shortens the year to two digits by cutting the text by position: "05.03.2024" gives "05.03."
// from the first six characters and "24" from the ninth on, so "05.03.24". An empty date text is
// returned before the cut, since substr(8, 2) would throw on it.
std::string dmy6(int32_t date) {
    const std::string d = dateText(date);
    return d.empty() ? d : d.substr(0, 6) + d.substr(8, 2);
}

// A list to choose from: "Выбор" (Enter, a double click) takes the highlighted row.
class PickWindow : public kit::Window {
public:
    PickWindow(std::string_view title, const std::vector<std::string>& heads,
               const std::vector<std::vector<std::string>>& rows, int current,
               std::function<void(int)> view, QWidget* parent)
        : kit::Window(title, parent) {
        // From here on Enter steps through the fields of the window; keyPressEvent below makes the
        // exception for the list.
        moveOnWithEnter();
        list_ = table(host(), heads);
        fill(list_, rows, current);
        v_->addWidget(list_);
        connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { choose(); });
        // The view callback is optional. Without it no handler is connected and a right click on
        // the list does nothing.
        if (view)
            connect(list_, &QWidget::customContextMenuRequested, this,
                    [this, view](const QPoint& at) {
                        QMenu m(this);
                        m.addAction(qs("Просмотр"));
                        // exec() returns null when the menu is dismissed. The row given to view is
                        // the zero-based index into the rows the window was built with.
                        if (m.exec(list_->viewport()->mapToGlobal(at)) && list_->currentRow() >= 0)
                            view(list_->currentRow());
                    });
        button(
            "Выбор", [this] { choose(); }, "Выбрать");
        button("Выход", [this] { closeWith(-1); });
        resize(820, 420);
    }
    // Both the main Return key and the keypad Enter choose, but only while the list has the focus.
    // On a button or elsewhere the key goes to the base window, so "Выход" does not turn into a
    // choice.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && list_->hasFocus())
            choose();
        else
            kit::Window::keyPressEvent(e);
    }

private:
    // With no row highlighted the window simply stays open. The window's result is the row index
    // itself, so 0 is a real choice and leaving has to be told by -1.
    void choose() {
        if (list_->currentRow() >= 0)
            closeWith(list_->currentRow());
    }
    QTableWidget* list_;
};

// Shows a PickWindow and returns the index of the chosen row, or -1 if none was chosen. The window
// is built and run inside onGuiThreadFor because widgets may be touched on the GUI thread only.
// The lambda captures the arguments by reference, which works because its result is waited for
// here.
int pick(std::string_view title, const std::vector<std::string>& heads,
         const std::vector<std::vector<std::string>>& rows, int current,
         std::function<void(int)> view = {}) {
    return kit::onGuiThreadFor([&] {
        PickWindow w(title, heads, rows, current, view, kit::activeWindow());
        const int r = w.run();
        // Whatever the window was closed with, the caller gets a usable index or -1. With 3 rows
        // the results 0 to 2 pass, and both -1 and 3 become -1.
        return r >= 0 && static_cast<std::size_t>(r) < rows.size() ? r : -1;
    });
}

// Flattens the tree into table rows, one for each entry and in the same order, so a table row
// number is also an index into the tree. The twelve cells must stay in step with the twelve
// headings of Ed574Window.
std::vector<std::vector<std::string>> treeRows(const std::vector<tqED574Tree>& tree) {
    std::vector<std::vector<std::string>> rows;
    for (const tqED574Tree& t : tree)
        rows.push_back(
            {std::string(static_cast<std::size_t>(2 * (t.LLEVEL - 1)), ' ') + t.SZSTR.str(),
             t.UIS.str(), t.BIC.str(), t.SWIFTBIC.str(), t.CHANGETYPE.str(), t.SZCHANGETYPE.str(),
             t.ISSUSPENSEDEXCHANGE.str(), t.SZISSUSPENSEDEXCHANGE.str(), t.ISDAILYDISPATCHES.str(),
             t.SZISDAILYDISPATCHES.str(), t.ISFREESERVICES.str(), t.SZISFREESERVICES.str()});
    return rows;
}

// Shows the model's directory and drives it. Row r of the upper table is m_.tree[r] and row r of
// the lower one is m_.found[r], so after a model call that changes either list the matching refill
// has to run before the user can select again. The model belongs to the caller and must outlive
// the window.
class Ed574Window : public kit::Window {
public:
    Ed574Window(FinED574Model& m, QWidget* parent) : kit::Window(m.title, parent), m_(m) {
        moveOnWithEnter();
        auto* form = new QFormLayout();
        for (const auto& [label, value] : m.header) {
            auto* e = new QLineEdit(qs(value), host());
            e->setReadOnly(true);
            form->addRow(qs(label), e);
        }
        v_->addLayout(form);
        auto* line = new QHBoxLayout();
        auto* sort = new QComboBox(host());
        for (const char* s : {"Нет", "УИС", "SWIFT", "Название"})
            sort->addItem(qs(s));
        line->addWidget(new QLabel(qs("Сортировка:"), host()));
        line->addWidget(sort);
        search_ = new QLineEdit(host());
        search_->setMaxLength(20);
        line->addWidget(new QLabel(qs("Поиск"), host()));
        line->addWidget(search_);
        v_->addLayout(line);
        // The column groups head their first column.
        tree_ = table(host(), {"Название", "УИС", "БИК  ПБР", "БИК SWIFT", "Изменения: код",
                               "Описание", "Приостановление: код", "Описание", "Отмена ЭС: код",
                               "Описание", "Бесплатность: Код", "Описание"});
        v_->addWidget(tree_, 3);
        found_ = table(host(), {"Банк", "SWIFT"});
        found_->setMaximumHeight(120);
        v_->addWidget(new QLabel(qs("Найдено"), host()));
        v_->addWidget(found_, 1);
        refill();
        // activated fires on the user's choice and not on changes made by code. The model counts
        // its orders from 1, so "Нет" at index 0 is 1 and "Название" at index 3 is 4. A new order
        // changes which entry stands in which row, hence the full refill.
        connect(sort, &QComboBox::activated, this, [this](int i) {
            m_.resort(i + 1);
            refill();
        });
        // Enter moves on to the next field: the text is taken when it is left.
        connect(search_, &QLineEdit::editingFinished, this, [this] {
            // When search() returns false the list of hits on show is left as it is.
            if (m_.search(fromQs(search_->text())))
                refillFound();
        });
        // Selecting a hit selects its entry in the tree: PTR is used as the zero-based tree row.
        // The row can be -1 when the list loses its current cell during a refill, so it is checked
        // before it indexes m_.found.
        connect(found_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
            if (row >= 0 && static_cast<std::size_t>(row) < m_.found.size())
                tree_->selectRow(m_.found[static_cast<std::size_t>(row)].PTR);
        });
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(qs("Добавить в список избранных банков"));
            if (menu.exec(tree_->viewport()->mapToGlobal(at)))
                m_.addFavourite(tree_->currentRow());
        });
        if (m.fileButton)
            button(
                "Файл:", [this] { m_.openFile(); }, "Просмотр исходного файла средствами ОС");
        QPushButton* initial = button("Исходный запрос", [this] { m_.openInitial(); });
        initial->setEnabled(m.initialEnabled);
        // Only mode 1 offers acceptance, which closes with 1. In other modes "Выход" with 0 is the
        // one button that closes the window.
        if (m.mode == 1)
            button(
                "Принять", [this] { closeWith(1); }, m.acceptHint);
        button("Выход", [this] { closeWith(0); });
        resize(1000, 640);
    }

private:
    // Rebuilds both tables from the model. fill() creates plain items, so the styling has to
    // follow it each time.
    void refill() {
        fill(tree_, treeRows(m_.tree), -1);
        // Every column of a row in the style of its level: the banks bold blue, their exchange
        // entries green; an open folder before a bank, a dot before the rows under it.
        const QIcon folder = style()->standardIcon(QStyle::SP_DirOpenIcon);
        QPixmap dot(8, 8);
        // A new pixmap has undefined contents, so it is cleared before the dot is drawn.
        dot.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is used for icons, as a pixmap
            // must not be copied while it is being painted on. The ellipse of 6 by 6 at (1, 1)
            // leaves a margin of one pixel on each side of the 8 by 8 square.
            QPainter p(&dot);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::darkGray);
            p.setPen(Qt::NoPen);
            p.drawEllipse(1, 1, 6, 6);
        }
        for (std::size_t r = 0; r < m_.tree.size(); ++r) {
            const int level = m_.tree[r].LSTYLE1;
            for (int c = 0; c < tree_->columnCount(); ++c) {
                QTableWidgetItem* it = tree_->item(static_cast<int>(r), c);
                // item() returns null for a cell that was never given one.
                if (!it)
                    continue;
                if (level == 1) {
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                    it->setForeground(Qt::blue);
                } else if (level == 2) {
                    it->setForeground(Qt::darkGreen);
                }
            }
            // The icon goes to the first column only. ICON 1 means the folder and every other
            // value the dot.
            if (QTableWidgetItem* it = tree_->item(static_cast<int>(r), 0))
                it->setIcon(m_.tree[r].ICON == 1 ? folder : QIcon(dot));
        }
        // fill() measured the columns with plain text. Bold type and icons need more room, so they
        // are measured again.
        tree_->resizeColumnsToContents();
        refillFound();
    }
    // Keeps the order of m_.found, on which the row handler of this table relies.
    void refillFound() {
        std::vector<std::vector<std::string>> rows;
        for (const tqFound574& f : m_.found)
            rows.push_back({f.SZSTR.str(), f.SZSWIFT.str()});
        fill(found_, rows, -1);
    }
    FinED574Model& m_;
    QLineEdit* search_;
    QTableWidget* tree_;
    QTableWidget* found_;
};

class SwiftSearchWindow : public kit::Window {
public:
    SwiftSearchWindow(FinSwiftSearchModel& m, QWidget* parent)
        : kit::Window("Поиск в справочнике УИС - SWIFt BIC", parent), m_(m) {
        moveOnWithEnter();
        v_->addWidget(new QLabel(qs(m.kind), host()));
        auto* tabs = new QTabBar(host());
        for (const char* t : {"По УИС", "По SWIFT BIC", "По Имени"})
            tabs->addTab(qs(t));
        v_->addWidget(tabs);
        list_ = table(host(), {"УИС", "БИК", "БИК SWIFT", "Обмен сообщениями: Начало", "Исключение",
                               "Название", "Примечания"});
        v_->addWidget(list_, 1);
        auto* line = new QHBoxLayout();
        auto* on = new QCheckBox(qs("Поиск подстроки в Названии"), host());
        text_ = new QLineEdit(host());
        text_->setMaxLength(30);
        // Disabled to match the unticked box; the toggled handler below then switches both the
        // field and the model's flag.
        text_->setEnabled(false);
        line->addWidget(on);
        line->addWidget(text_);
        v_->addLayout(line);
        refill();
        // Connected only after the tabs were added and the list was filled: adding the first tab
        // already emits currentChanged, when list_ and text_ did not exist yet. The row is stored
        // before resort() so that the model knows which one was highlighted, and refill() then
        // selects whatever index the model holds.
        connect(tabs, &QTabBar::currentChanged, this, [this](int i) {
            keep();
            m_.tab = i;
            m_.resort();
            refill();
        });
        // Ticking the box does not search by itself. The model is asked again when the text field
        // is left or "Обновить" is pressed.
        connect(on, &QCheckBox::toggled, this, [this](bool b) {
            m_.searchOn = b;
            text_->setEnabled(b);
        });
        // Enter moves on to the next field: the text is taken when it is left.
        connect(text_, &QLineEdit::editingFinished, this, [this] { refresh(); });
        connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { choose(); });
        connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(qs("Добавить в список избранных банков"));
            if (menu.exec(list_->viewport()->mapToGlobal(at))) {
                // addFavourite() takes no row, so the current one is put into the model first.
                keep();
                m_.addFavourite();
            }
        });
        button("Выбрать", [this] { choose(); });
        button("Обновить", [this] { refresh(); });
        QPushButton* out = button("Выход", [this] { closeWith(-1); });
        // On the list Enter chooses, as a double click does; Esc goes to the search text while
        // the search is on, else to "Выход".
        auto* enter =
            new QShortcut(QKeySequence(Qt::Key_Return), list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] { choose(); });
        auto* esc =
            new QShortcut(QKeySequence(Qt::Key_Escape), list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(esc, &QShortcut::activated, this, [this, out] {
            if (m_.searchOn)
                text_->setFocus();
            else
                out->setFocus();
        });
        resize(960, 520);
    }

private:
    void keep() { m_.highlight = list_->currentRow(); }
    // Hands the row and the text to the model and lets it reselect. If the model refuses, the rows
    // on show stay and the cursor returns to the text for correction. On success the focus goes to
    // the list, so that the next Enter chooses a row.
    void refresh() {
        keep();
        m_.searchText = fromQs(text_->text());
        if (!m_.refresh()) {
            text_->setFocus();
            return;
        }
        refill();
        list_->setFocus();
    }
    void refill() {
        std::vector<std::vector<std::string>> rows;
        for (const tqCOSCISelect& r : m_.rows)
            rows.push_back({r.UIS.str(), r.BIC.str(), r.SWIFTBIC.str(), dateText(r.BEGINDATE),
                            dateText(r.ENDDATE), r.NAME.str(), r.SZDESC.str()});
        // fill() skips the highlight when the stored index no longer fits the new rows.
        fill(list_, rows, m_.highlight);
    }
    void choose() {
        if (list_->currentRow() >= 0)
            closeWith(list_->currentRow());
    }
    FinSwiftSearchModel& m_;
    QTableWidget* list_;
    QLineEdit* text_;
};

QLineEdit* shown(const std::string& v, QWidget* parent) {
    auto* e = new QLineEdit(qs(v), parent);
    e->setReadOnly(true);
    return e;
}

// Bounds that are not set fall back to 1 and 999999999. Limits of 0 and 0 give 1 to 999999999, 100
// and 200 are used as they are, and 5 and 3 give 5 to 999999999. The range must be set before the
// value: a new spin box ends at 99 and would cut a larger number.
QSpinBox* numberBox(int32_t no, int32_t lo, int32_t hi, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo > 0 ? lo : 1, hi >= lo && hi > 0 ? hi : 999999999);
    s->setValue(no);
    return s;
}

// A change of the code goes into the caller's record at once, while the number is read only when
// "Создать" is pressed.
class Ed573Window : public kit::Window {
public:
    Ed573Window(FinED573Model& m, QWidget* parent) : kit::Window("Создание ED573", parent), m_(m) {
        moveOnWithEnter();
        auto* form = new QFormLayout();
        form->addRow(qs("EDAuthor:"),
                     shown(m.rec.EDAUTHOR.str() + "  " + m.rec.SZEDAUTHOR.str(), host()));
        form->addRow(qs("EDDate:"), shown(edDateText(m.rec.EDDATE) + "  " + m.weekday, host()));
        no_ = numberBox(m.rec.EDNO, m.minNo, m.maxNo, host());
        form->addRow(qs("EDNo:"), no_);
        code_ = new QComboBox(host());
        // The code travels as the item's data beside the visible text, so the handler below needs
        // no lookup by index.
        for (const auto& [text, code] : m.codes)
            code_->addItem(qs(text), qs(code));
        // findData gives -1 for a code that is not on offer, which leaves the box with nothing
        // selected.
        code_->setCurrentIndex(code_->findData(qs(m.rec.DICTIONREQUEST.str())));
        form->addRow(qs("Код запроса справочника:"), code_);
        desc_ = shown(m.rec.SZDICTIONREQUEST.str(), host());
        // Wide enough for the longest description of the codes offered: none is shown cut.
        int widest = 0;
        for (const auto& entry : m.codes)
            if (m.describe)
                widest = std::max(widest, desc_->fontMetrics().horizontalAdvance(
                                              qs(m.describe(entry.second))));
        desc_->setMinimumWidth(widest + 16);
        form->addRow(qs("Описание:"), desc_);
        v_->addLayout(form);
        // Connected after the initial selection, so opening the window does not rewrite the
        // record. The description is made from the code just stored, which keeps the pair in the
        // record consistent.
        connect(code_, &QComboBox::currentIndexChanged, this, [this](int) {
            m_.rec.DICTIONREQUEST = fromQs(code_->currentData().toString());
            m_.rec.SZDICTIONREQUEST = m_.describe(m_.rec.DICTIONREQUEST.str());
            desc_->setText(qs(m_.rec.SZDICTIONREQUEST.str()));
        });
        button("Создать", [this] {
            // create() works on the record, so the number has to be there before the call. Its
            // result 0 keeps the window open and any other value becomes the window's result.
            m_.rec.EDNO = no_->value();
            // A message refused stays in the window, as chosen, for another try.
            if (const int r = m_.create())
                closeWith(r);
        });
        button("Отказ", [this] { closeWith(0); });
        resize(620, 240);
    }

private:
    FinED573Model& m_;
    QSpinBox* no_;
    QComboBox* code_;
    QLineEdit* desc_;
};

class Ed512Window : public kit::Window {
public:
    Ed512Window(FinED512Model& m, QWidget* parent) : kit::Window("Создание ED512", parent), m_(m) {
        moveOnWithEnter();
        auto* form = new QFormLayout();
        form->addRow(qs("EDAuthor:"), shown(m.rec.EDAUTHOR.str(), host()));
        form->addRow(qs("EDDate:"), shown(edDateText(m.rec.EDDATE) + "  " + m.weekday, host()));
        no_ = numberBox(m.rec.EDNO, m.minNo, m.maxNo, host());
        form->addRow(qs("EDNo:"), no_);
        v_->addLayout(form);
        tree_ = table(host(), {"Название", "Описание"});
        v_->addWidget(tree_, 1);
        // receiveAll() changes the model's tree and the table is redrawn from it. Dismissing the
        // menu changes neither.
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(qs("Добавить \"получать все от всех\""));
            if (menu.exec(tree_->viewport()->mapToGlobal(at))) {
                m_.receiveAll();
                refill();
            }
        });
        // Works as in Ed573Window: the number first, then create(), and the window closes only on
        // a result other than 0.
        button("Создать", [this] {
            m_.rec.EDNO = no_->value();
            if (const int r = m_.create())
                closeWith(r);
        });
        button("Отказ", [this] { closeWith(0); });
        resize(720, 420);
    }

private:
    void refill() {
        std::vector<std::vector<std::string>> rows;
        for (const tqED512Tree& t : m_.tree)
            rows.push_back(
                {std::string(static_cast<std::size_t>(2 * (t.LLEVEL - 1)), ' ') + t.SZSTR.str(),
                 t.SZDESC.str()});
        fill(tree_, rows, -1);
    }
    FinED512Model& m_;
    QSpinBox* no_;
    QTableWidget* tree_;
};

// The Qt side of the FinWindows interface. Lists are turned into text rows in the order of their
// headings, and what comes back is an index into the caller's list or a result code, so callers
// need no widgets.
class FinWindowsQt final : public FinWindows {
public:
    int selectListCA(const std::vector<tqListCA>& rows, int highlight) override {
        std::vector<std::vector<std::string>> r;
        for (const tqListCA& c : rows)
            r.push_back({c.SZEDTYPE.str(), c.SZUIS.str(), c.SZSWIFTBIC.str(), c.SZNAME.str(),
                         c.SZEDLIST.str()});
        return pick("Выбор Банка-корреспондента",
                    {"Тип", "УИС", "SWIFT BIC", "Название", "Доп поле"}, r, highlight);
    }
    int selectED5xx(FinSelectModel& m) override {
        std::vector<std::vector<std::string>> r;
        for (const tqSelectED5xx& s : m.rows)
            r.push_back({std::to_string(s.EDNO), dmy6(s.EDDATE), s.EDAUTHOR.str(),
                         s.SZEDAUTHOR.str(), s.TYPEED.str(), s.SZTYPEED.str()});
        // Nothing is highlighted at first, so "Выбор" does nothing until the user selects a row.
        // The callback may hold m by reference because pick() returns only after the window has
        // closed.
        return pick("Выбор ED5xx",
                    {"EDNo", "EDDate", "EDAuthor", "Название", "EDTypeNo: Code", "Описание"}, r, -1,
                    [&m](int i) { m.view(static_cast<std::size_t>(i)); });
    }
    int viewED574(FinED574Model& m) override {
        // A way of closing other than "Принять" counts as 0, whatever value it gives.
        return kit::runModalOnActive<Ed574Window>(m) == 1 ? 1 : 0;
    }
    int selectSWIFTBIC(FinSwiftSearchModel& m) override {
        return kit::onGuiThreadFor([&] {
            SwiftSearchWindow w(m, kit::activeWindow());
            const int r = w.run();
            // The size is read after the window has run, since a refresh inside it can change the
            // number of rows. The index therefore refers to m.rows as the window left them.
            return r >= 0 && static_cast<std::size_t>(r) < m.rows.size() ? r : -1;
        });
    }
    int createED573(FinED573Model& m) override { return kit::runModalOnActive<Ed573Window>(m); }
    int createED512(FinED512Model& m) override { return kit::runModalOnActive<Ed512Window>(m); }
};

} // namespace

void setupFinancialFamilyWindows() {
    // Static, so that the object lives on after this function returns and the binding still points
    // to something.
    static FinWindowsQt windows;
    kit::bindUntilQuit(windows, FinWindows::bound, FinWindows::bind);
}

} // namespace tq
