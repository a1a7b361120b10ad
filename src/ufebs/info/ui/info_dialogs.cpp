/*
 * Shows the creation dialogs for ED240, ED242, ED408 and ED431. Each constructor fills its widgets
 * from an object the caller owns, and accepting copies the widgets back before closing with 1,
 * while "Выход" closes with 0. ED242 differs: its marks live in the caller's list object from the
 * start, and the table is redrawn from it. The helpers at the top are shared, and with them one
 * convention: the earliest date a date box allows, 1 January 1801, is shown blank and stands for
 * no date.
 */
#include "ufebs/info/ui/info_dialogs.h"

#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/ui/entry.h"
#include "platform/picture.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/info_frame.h"
#include "platform/ui/fit_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QKeySequence>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace tq {

namespace {

// No date is blank; a day number below 4 shows the zeros.
std::string dmy(int32_t date) {
    return date ? dateText(date, "@d06.", true) : std::string();
}
// Read-only unless the caller passes false, since most rows here only inform. The cursor goes to
// the start so that a text wider than the field shows its beginning.
QLineEdit* field(const std::string& v, QWidget* parent, bool readOnly = true) {
    auto* e = new QLineEdit(qs(v), parent);
    e->setReadOnly(readOnly);
    e->setCursorPosition(0);
    return e;
}
// A date box can't be empty, so day 0 is represented by the minimum date. The special value text
// is shown whenever the box stands at its minimum, which makes that date look blank.
QDateEdit* dateEdit(int32_t d, QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setMinimumDate(QDate(1801, 1, 1));
    // One blank and not an empty text: Qt takes an empty special value text as none and would show
    // 01.01.1801.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(d ? qDate(d) : e->minimumDate());
    return e;
}
// Puts a widget and a label side by side; the widget takes the spare width. The layout moves both
// under box, so box owns them whatever parent they had.
QWidget* withLabel(QWidget* w, QLabel* l, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(w, 1);
    h->addWidget(l);
    return box;
}


// The rule of a code typed beside its picker: one of the codes of the store's list (none
// while the list holds none).
std::function<std::string(std::string_view)> listCodeRule(cUFEBC& u, const char* list,
                                                          std::string field) {
    // The list is read once, when the rule is built, and not at each check. The codes are copied
    // into strings because pick ends with this function while the rule lives on.
    Queue<tqPickCode> pick;
    u.mFillCodeList(pick, list);
    std::vector<std::string> codes;
    for (const tqPickCode& c : pick)
        codes.push_back(c.SZCODE.str());
    // The rule owns its codes and the field name, so it can be stored in a button's handler
    // without depending on the store.
    return [codes = std::move(codes), field = std::move(field)](std::string_view v) {
        if (codes.empty())
            return std::string();
        // The views are built at each call and point into the strings the rule holds, so they are
        // valid for the check.
        const std::vector<std::string_view> views(codes.begin(), codes.end());
        return checks::code(field, v, views);
    };
}

} // namespace

// Lets the operator choose a code from one of the store's lists. On entry code selects the line to
// start from, on success it receives the new code. An empty list or a cancelled choice returns
// false and leaves it unchanged.
bool pickCode(cUFEBC& u, std::string_view list, std::string& code, QWidget* parent) {
    Queue<tqPickCode> pick;
    u.mFillCodeList(pick, list);
    QStringList items;
    int current = 0;
    for (const tqPickCode& p : pick) {
        // The size before the append is the index this line will get. A code not in the list
        // leaves current at 0, the first line.
        if (p.SZCODE.view() == code)
            current = items.size();
        items << qs(p.SZTEXT.view());
    }
    if (items.isEmpty())
        return false;
    bool ok = false;
    // The false makes the box non-editable, so the answer is one of the listed lines.
    const QString got = QInputDialog::getItem(parent, qs("Выбор"), qs(std::string(list)), items,
                                              current, false, &ok);
    if (!ok)
        return false;
    // For the line "2 text" the blank is at position 1 and the code is "2". In a line without a
    // blank find() gives npos, and substr() then takes the whole line.
    const std::string text = fromQs(got);
    // The picker's line is the code, a blank and its text.
    code = text.substr(0, text.find(' '));
    return true;
}

// ---- ED240 ---------------------------------------------------------------------------------

Ed240Dialog::Ed240Dialog(cUFEBC& u, Ed240Form& f, QWidget* parent)
    : kit::Window("Создание ED240", parent), f_(f) {
    moveOnWithEnter();
    (void)u;
    auto* form = new QFormLayout();
    form->addRow(qs("Текущая дата опердня:"),
                 field(dmy(f.LDATE) + "  " + infoWeekday(f.LDATE), host()));
    // Stays editable and is limited to one character, the length the form's field has room for.
    code_ = field(f.EXCHANGETYPECODE.str(), host(), false);
    code_->setMaxLength(1);
    form->addRow(qs("Тип запроса информации:"),
                 withLabel(code_, new QLabel(qs(f.SZEXCHANGETYPECODE), host()), host()));
    inquiry_ = dateEdit(f.INQUIRYDATE, host());
    // The label must exist before the connection below, whose handler writes to it. It gets its
    // first weekday here, because opening the window sends no date change.
    weekday_ = new QLabel(qs(infoWeekday(f.INQUIRYDATE)), host());
    QObject::connect(inquiry_, &QDateEdit::dateChanged, this,
                     [this](const QDate& d) { weekday_->setText(qs(infoWeekday(fromQDate(d)))); });
    form->addRow(qs("Дата, за которую запрашивается ЭС:"), withLabel(inquiry_, weekday_, host()));
    v_->addLayout(form);
    // The order is that of Ed240Form::PACKET, on which bits() builds its value. Ticking the first
    // and the last box sets PACKET[0] and PACKET[3] and gives 1 + 8 = 9, so a new order here would
    // silently change the meaning of the bits.
    static const char* const texts[] = {
        "PacketEPD - Пакеты электронных платежных сообщений",
        "PacketESID - Пакеты электронных служебно - информационных сообщений",
        "PacketEID - Пакеты информационных ЭС для информационного обмена между Участниками",
        "PacketCash - Пакеты ЭС для операции с наличными деньгами"};
    for (int i = 0; i < 4; ++i) {
        packets_[i] = new QCheckBox(qs(texts[i]), host());
        packets_[i]->setChecked(f.PACKET[i]);
        v_->addWidget(packets_[i]);
    }
    preview_ = new QCheckBox(qs("Предпросмотр"), host());
    asPacket_ = new QCheckBox(qs("Передача пакетом"), host());
    v_->addWidget(preview_);
    v_->addWidget(asPacket_);
    v_->addStretch(1);
    button("Создать", [this] { create(); });
    button("Выход", [this] { closeWith(0); });
    resize(620, 320);
}

// Asks first and copies afterwards: after "no" the form is untouched and the window stays open
// with what was typed.
void Ed240Dialog::create() {
    if (!askYesNo("Внимание!", "Создать ED240?"))
        return;
    f_.EXCHANGETYPECODE = fromQs(code_->text());
    f_.INQUIRYDATE = fromQDate(inquiry_->date());
    for (int i = 0; i < 4; ++i)
        f_.PACKET[i] = packets_[i]->isChecked();
    f_.PREVIEW = preview_->isChecked();
    f_.ASPACKET = asPacket_->isChecked();
    closeWith(1);
}

// ---- ED242 ---------------------------------------------------------------------------------

Ed242Dialog::Ed242Dialog(cUFEBC& u, Ed242List& l, QWidget* parent)
    : kit::Window("Создание ED242 по списку", parent), l_(l) {
    moveOnWithEnter();
    auto* form = new QFormLayout();
    form->addRow(qs("Текущая дата опердня:"),
                 field(dmy(u.LDATE) + "  " + infoWeekday(u.LDATE), host()));
    // The box has one line per entry of l.dates(), in the same order, so its index is also the
    // index into that vector.
    dates_ = new QComboBox(host());
    for (int32_t d : l.dates())
        dates_->addItem(qs(dmy(d) + " " + infoWeekday(d)));
    form->addRow(qs("Дата выверки:"), dates_);
    counts_ = new QLabel(host());
    form->addRow(qs("Записей / отмечено:"), counts_);
    path_ = field(l.path, host());
    form->addRow(qs("Путь выверки:"), path_);
    v_->addLayout(form);
    preview_ = new QCheckBox(qs("Предпросмотр"), host());
    v_->addWidget(preview_);
    // The eight columns are filled by position in show(), so a change to the headings needs the
    // same change there.
    list_ = new QTableWidget(0, 8, host());
    list_->setHorizontalHeaderLabels({qs("Выбор"), qs(".xml"), qs("Призначная группа: EDNo"),
                                      qs("EDDate"), qs("EDAuthor"), qs("Тип ED"), qs("Отправлено"),
                                      qs("Имя транспортного файла")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    v_->addWidget(list_, 1);
    // The list object toggles the mark and the table is redrawn from it; the table keeps no marks
    // of its own.
    QObject::connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        l_.toggle(static_cast<std::size_t>(row));
        show();
    });
    // Enter on the list toggles the current row as a double click does.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        // Return and the keypad's Enter are different keys for Qt, hence one shortcut for each.
        // The widget context leaves Enter outside the table alone.
        auto* enter =
            new QShortcut(QKeySequence(key), list_, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, this, [this] {
            const int row = list_->currentRow();
            // No row is current, as in an empty list: -1 must not reach toggle(), where the cast
            // would make it a huge index.
            if (row < 0)
                return;
            l_.toggle(static_cast<std::size_t>(row));
            show();
            // Makes the same row current after the redraw, so that the next Enter acts on it
            // again.
            list_->setCurrentCell(row, 0);
        });
    }
    QObject::connect(list_, &QTableWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) {
                         QMenu m(this);
                         QAction* all = m.addAction(qs("Выделить все"));
                         QAction* none = m.addAction(qs("Снять выделение у всех"));
                         // exec() returns null when the menu is dismissed. That matches neither
                         // action, so the marks stay and the table is merely redrawn.
                         QAction* got = m.exec(list_->viewport()->mapToGlobal(at));
                         if (got == all)
                             l_.markAll(true);
                         else if (got == none)
                             l_.markAll(false);
                         show();
                     });
    // Connected only after the box was filled. Otherwise adding the first date would already call
    // fill(); as it is, the window opens with the rows the caller prepared.
    QObject::connect(dates_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < l_.dates().size())
            l_.fill(l_.dates()[static_cast<std::size_t>(i)]);
        show();
    });
    button(
        "Выверка", [this] { reconcile(); }, "Отметить фйалы, которые не найдены в пути выверки");
    button("Создать", [this] { create(); });
    button("Выход", [this] { closeWith(0); });
    // This is the dialog's own show(), which fills the table; it does not bring the window up.
    show();
    resize(820, 480);
}

// Redraws the table, the path and the counts from l_. It hides QWidget::show() within this class,
// so a call through an Ed242Dialog redraws and does not display the window. It must follow each
// change to l_, as nothing else carries the change to the screen.
void Ed242Dialog::show() {
    list_->setRowCount(static_cast<int>(l_.rows.size()));
    for (int i = 0; i < list_->rowCount(); ++i) {
        const tqEd242Row& r = l_.rows[static_cast<std::size_t>(i)];
        // In the order of the column headings. The date is shortened to a two-digit year: of
        // "05.03.2024" the first six characters "05.03." and those from position 8, "24", give
        // "05.03.24".
        const std::string cells[] = {r.M.str(),
                                     r.SZXML.str(),
                                     std::to_string(r.EDNO),
                                     dmy(r.EDDATE).substr(0, 6) + dmy(r.EDDATE).substr(8),
                                     r.EDAUTHOR.str(),
                                     r.EDTYPENO.str(),
                                     edTimeText(r.EDPROCESSINGTIME),
                                     r.TRANSPORTFILENAME.str()};
        // setItem() deletes the item it replaces, so redrawing does not leak the old cells.
        for (int c = 0; c < 8; ++c)
            list_->setItem(i, c, new QTableWidgetItem(qs(cells[c])));
    }
    path_->setText(qs(l_.path));
    counts_->setText(qs(std::to_string(l_.rows.size()) + " / " + std::to_string(l_.marked)));
}

// The result is in the list object, so the table, the path and the counter are all read from it
// again.
void Ed242Dialog::reconcile() {
    l_.reconcile();
    show();
}

// Refuses to go on without a marked row, then asks with the number of marks. Only the preview flag
// has to be copied, because the marks themselves are already in the caller's list.
void Ed242Dialog::create() {
    if (l_.marked == 0) {
        message("", "Нет отмеченных записей", Icon::Warning);
        return;
    }
    if (!askYesNo("Внимание!", "Создать ED242?|Кол-во: " + std::to_string(l_.marked)))
        return;
    l_.preview = preview_->isChecked();
    closeWith(1);
}

// ---- ED408 ---------------------------------------------------------------------------------

Ed408Dialog::Ed408Dialog(cUFEBC& u, gED408& r, QWidget* parent)
    : kit::Window("Создание ED408", parent), u_(u), r_(r) {
    moveOnWithEnter();
    auto* form = new QFormLayout();
    form->addRow(qs("XMLNS:"), field(r.XMLNS.str(), host()));
    form->addRow(qs("EDNo:"), field(std::to_string(r.EDNO), host()));
    form->addRow(qs("EDDate:"), field(dmy(r.EDDATE), host()));
    form->addRow(qs("EDAuthor:"), field(r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str(), host()));
    form->addRow(qs("EDReceiver:"),
                 field(r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str(), host()));
    form->addRow(qs("ReceiptDate:"), field(dmy(r.RECEIPTDATE), host()));
    form->addRow(qs("ReceiptTime:"), field(edTimeText(r.RECEIPTTIME), host()));
    // Builds a row of code field, pick button and text field, and stores the two fields in the
    // members passed by reference. Used for both codes, which differ only in the prompt, the
    // values and the name of the store's list.
    auto codeRow = [&](const char* prompt, QLineEdit*& code, QLineEdit*& text, const std::string& c,
                       const std::string& t, const char* list) {
        code = field(c, host(), false);
        code->setMaximumWidth(80);
        text = field(t, host());
        auto* pick = new QPushButton(QStringLiteral("..."), host());
        auto* box = new QWidget(host());
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(code);
        h->addWidget(pick);
        h->addWidget(text, 1);
        form->addRow(qs(prompt), box);
        // The click comes long after codeRow() has returned, so the handler keeps copies of the
        // pointers and not references to the parameters.
        QLineEdit* cp = code;
        QLineEdit* tp = text;
        QObject::connect(pick, &QPushButton::clicked, this, [this, cp, tp, list] {
            // The current code goes in, so the picker opens on its line. If nothing is picked,
            // code and text both stay as they were.
            std::string v = fromQs(cp->text());
            if (!pickCode(u_, list, v, this))
                return;
            cp->setText(qs(v));
            std::string s;
            // The text is fetched anew for the picked code, so that the two fields agree.
            u_.mGetCodeText(list, v, s);
            tp->setText(qs(s));
        });
    };
    codeRow("ResultlCode:", result_, resultText_, r.RESULTCODE.str(), r.SZRESULTCODE.str(),
            "ResultCode_ED408");
    codeRow("CtrlCode:", ctrl_, ctrlText_, r.CTRLCODE.str(), r.SZCTRLCODE.str(), "Error");
    annotation_ = field(r.ANNOTATION.str(), host(), false);
    // Limits the typing to 150 characters, so that the operator meets the limit in the field.
    annotation_->setMaxLength(150);
    form->addRow(qs("Annotation:"), annotation_);
    detail_ = new QTextEdit(qs(r.DETAILINFO.str()), host());
    detail_->setMaximumHeight(90);
    form->addRow(qs("DetailInfo"), detail_);
    v_->addLayout(form);
    auto* g = new QGroupBox(qs("Идентификаторы исходного ЭД - EDRefID"), host());
    auto* gf = new QFormLayout(g);
    gf->addRow(qs("EDNo:"), field(std::to_string(r.GEDREFID.EDNO), g));
    gf->addRow(qs("EDDate:"), field(dmy(r.GEDREFID.EDDATE), g));
    gf->addRow(qs("EDAuthor:"), field(r.GEDREFID.EDAUTHOR.str(), g));
    v_->addWidget(g);
    // Opens the message this one refers to by author, date and number. A number of 0 means there
    // is no reference, and the button then does nothing.
    button("Просмотр", [this] {
        if (r_.GEDREFID.EDNO != 0)
            u_.mViewED_ByRef(r_.GEDREFID.EDAUTHOR.view(), r_.GEDREFID.EDDATE, r_.GEDREFID.EDNO);
    });
    // Both code rules are built here, when the window opens, and are kept in the handler. A failed
    // check returns before take(), so the record keeps its former values and the window stays
    // open.
    button(
        "Сохранить",
        [this, resultRule = listCodeRule(u, "ResultCode_ED408", "ResultCode"),
         ctrlRule = listCodeRule(u, "Error", "CtrlCode")] {
            if (!kit::checkLines({{result_, "ResultCode", resultRule}, {ctrl_, "CtrlCode", ctrlRule}}))
                return;
            take();
            closeWith(1);
        },
        "Создать файл");
    button("Выход", [this] { closeWith(0); });
    resize(600, 560);
}

// Copies only what can change in this window: the two codes with their texts, the annotation and
// the detail text. The remaining rows are read-only and come from the record anyway.
void Ed408Dialog::take() {
    r_.RESULTCODE = fromQs(result_->text());
    r_.SZRESULTCODE = fromQs(resultText_->text());
    r_.CTRLCODE = fromQs(ctrl_->text());
    r_.SZCTRLCODE = fromQs(ctrlText_->text());
    r_.ANNOTATION = fromQs(annotation_->text());
    r_.DETAILINFO = fromQs(detail_->toPlainText());
}

// ---- ED431 ---------------------------------------------------------------------------------

Ed431Dialog::Ed431Dialog(cUFEBC& u, gED431& r, Ed431Form& f, QWidget* parent)
    : kit::Window("Создание ED431", parent), u_(u), r_(r), f_(f) {
    moveOnWithEnter();
    gDepositOpTerms& d = r.GDEPOSITOPTERMS;
    auto* form = new QFormLayout();
    form->addRow(qs("XMLNS:"), field(r.XMLNS.str(), host()));
    form->addRow(qs("EDNo:"), field(std::to_string(r.EDNO), host()));
    form->addRow(qs("EDDate:"), field(dmy(r.EDDATE), host()));
    form->addRow(qs("EDAuthor:"), field(r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str(), host()));
    form->addRow(qs("EDReceiver:"),
                 field(r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str(), host()));
    // Kept as a member, unlike the read-only rows above it, because refreshTime() shows a new time
    // in it; the same goes for reqDateTime_.
    edTime_ = field(edTimeText(r.EDTIME), host());
    form->addRow(qs("EDTime:"), edTime_);
    // While this box is ticked kindChanged() returns at once, so the operator's own values are not
    // refreshed.
    free_ = new QCheckBox(qs("Свободный ввод"), host());
    free_->setToolTip(qs("Не пересчитывать поля"));
    free_->setChecked(f.FREEINPUT);
    form->addRow(QString(), free_);
    v_->addLayout(form);

    auto* g = new QGroupBox(qs("DepositOpTerms Сведения о депозитной операции"), host());
    auto* gf = new QFormLayout(g);
    gf->addRow(new QLabel(qs("Реквизиты заявки"), g));
    reqNum_ = field(d.REQNUM.str(), g, false);
    gf->addRow(qs("Номер:"), reqNum_);
    reqDateTime_ = field(d.REQDATETIME.str(), g);
    gf->addRow(qs("Дата и время составления:"), reqDateTime_);
    gf->addRow(new QLabel(qs("Реквизиты кредитной организации"), g));
    gf->addRow(qs("Наименование:"), field(d.ORGNAME.str(), g));
    gf->addRow(qs("Регистрационный номер:"), field(d.ORGREGNUM.str(), g));
    gf->addRow(qs("Дата ГДС:"),
               field(dmy(d.DEPOSITCONSDATE) + "  " + infoWeekday(d.DEPOSITCONSDATE), g));
    gf->addRow(qs("Номер ГДС:"), field(d.DEPOSITCONSNO.str(), g));
    gf->addRow(new QLabel(qs("Реквизиты депозтитной операции"), g));
    // Creates a date box with its weekday and stores both in the members passed in. The signals
    // are connected further down, because the placement date has to do more than rename its
    // weekday.
    auto dateRow = [&](const char* prompt, QDateEdit*& e, QLabel*& day, int32_t v) {
        e = dateEdit(v, g);
        day = new QLabel(qs(infoWeekday(v)), g);
        gf->addRow(qs(prompt), withLabel(e, day, g));
    };
    dateRow("Дата проведения:", opDate_, opDay_, d.DEPOSITOPDATE);
    method_ = field(d.DEPOSITOPMETHOD.str(), g, false);
    method_->setMaximumWidth(60);
    methodText_ = field(d.SZDEPOSITOPMETHOD.str(), g);
    // Wide enough for the text of every method the operator may choose.
    for (const char* code : {"0", "1", "2", "3"}) {
        std::string text;
        mGetDepositOpMethodText(code, text);
        kit::fitEntryTo(methodText_, qs(text));
    }
    auto* pick = new QPushButton(QStringLiteral("..."), g);
    auto* mbox = new QWidget(g);
    auto* mh = new QHBoxLayout(mbox);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->addWidget(method_);
    mh->addWidget(pick);
    mh->addWidget(methodText_, 1);
    gf->addRow(qs("Способ проведения:"), mbox);
    // Editable, so that a condition missing from the offered list can still be shown and typed.
    kind_ = new QComboBox(g);
    kind_->setEditable(true);
    // The drop-down shows each condition's code, name, placement day and terms in columns.
    auto* kinds = new QStandardItemModel(0, 5, kind_);
    // The order of these columns is the order in which fillKinds() builds the cells of a row.
    kinds->setHorizontalHeaderLabels({qs("Код"), qs("Условние"), qs("День размещения"),
                                      qs("Срок возврата"), qs("Срок дерозита")});
    auto* kindView = new QTableView(kind_);
    kindView->setSelectionBehavior(QAbstractItemView::SelectRows);
    kindView->verticalHeader()->setVisible(false);
    kindView->horizontalHeader()->setStretchLastSection(true);
    kind_->setModel(kinds);
    kind_->setView(kindView);
    // Column 0 is the code, so the box's edit line holds the code alone, and take() can store
    // currentText() as it stands.
    kind_->setModelColumn(0);
    kindText_ = field(d.SZDEPOSITOPKIND.str(), g);
    kit::fitEntryTo(kindText_, kindText_->text());
    gf->addRow(qs("Срок депозита/Стандартное условие:"), withLabel(kind_, new QLabel(g), g));
    gf->addRow(QString(), kindText_);
    sum_ = field(d.APPLICATIONSUM.text(), g, false);
    gf->addRow(qs("Сумма депозита:"), sum_);
    rate_ = field(d.WIDEAPPLICATIONRATE.str(), g, false);
    gf->addRow(qs("Ставка:"), rate_);
    dateRow("Дата размещения:", attract_, attractDay_, d.ATTRACTDATE);
    dateRow("Дата возврата:", ret_, retDay_, d.RETURNDATE);
    v_->addWidget(g);

    // Method "3" uses one list of conditions and all the others use the second one. fillKinds()
    // reads this flag, so it has to be set before the call.
    auction_ = d.DEPOSITOPMETHOD.view() != "3";
    fillKinds();
    QObject::connect(opDate_, &QDateEdit::dateChanged, this,
                     [this](const QDate& q) { opDay_->setText(qs(infoWeekday(fromQDate(q)))); });
    QObject::connect(ret_, &QDateEdit::dateChanged, this,
                     [this](const QDate& q) { retDay_->setText(qs(infoWeekday(fromQDate(q)))); });
    // A new placement date also refreshes the condition's text and the return weekday through
    // kindChanged().
    QObject::connect(attract_, &QDateEdit::dateChanged, this, [this](const QDate& q) {
        attractDay_->setText(qs(infoWeekday(fromQDate(q))));
        kindChanged();
    });
    // editingFinished comes with Enter or when the field loses the focus, so the list is not
    // rebuilt at each keystroke.
    QObject::connect(method_, &QLineEdit::editingFinished, this, [this] { methodChanged(); });
    QObject::connect(pick, &QPushButton::clicked, this, [this] {
        std::string v = fromQs(method_->text());
        if (pickCode(u_, "DepositOpMethod", v, this)) {
            // setText() does not send editingFinished, so methodChanged() is called by hand after
            // a pick.
            method_->setText(qs(v));
            methodChanged();
        }
    });
    QObject::connect(kind_, &QComboBox::activated, this, [this](int) { kindChanged(); });
    button("Обновить время", [this] { refreshTime(); });
    button(
        "Сохранить",
        [this] {
            // The method is one of its four codes and the amount one that reads: neither is
            // written as typed wrong or as none.
            if (!kit::checkLines(
                    {{method_, "Способ проведения",
                      [](std::string_view v) {
                          return checks::code("Способ проведения", v, {"0", "1", "2", "3"});
                      }},
                     {sum_, "Сумма депозита",
                      [](std::string_view v) { return checks::amount("Сумма депозита", v); }}}))
                return;
            // Reached only when both checks have passed; take() must run before the window closes,
            // because the caller reads the record and not the widgets.
            take();
            closeWith(1);
        },
        "Создать файл");
    button("Выход", [this] { closeWith(0); });
    resize(640, 720);
}

// Offers the conditions that belong to the current method, from PQDEPOSITOPKIND_A or
// PQDEPOSITOPKIND_F. The condition to look for is the one in the record, which take() is the first
// to change, and not the text now in the box.
void Ed431Dialog::fillKinds() {
    const std::string current = r_.GDEPOSITOPTERMS.DEPOSITOPKIND.str();
    // The cast holds because the constructor gave the box a QStandardItemModel; a different model
    // there would break it.
    auto* kinds = static_cast<QStandardItemModel*>(kind_->model());
    kinds->removeRows(0, kinds->rowCount());
    const auto* q = auction_ ? u_.PQDEPOSITOPKIND_A.get() : u_.PQDEPOSITOPKIND_F.get();
    int found = -1;
    // A list that was not loaded is null. The box then has no lines and just shows the record's
    // condition as text.
    if (q)
        for (const tqDepositOpKind& k : *q) {
            // The row count before the append is the index this row will have: a match on the
            // third condition gives 2. The test for found < 0 keeps the first of several equal
            // codes.
            if (k.SZCODE.view() == current && found < 0)
                found = kinds->rowCount();
            QList<QStandardItem*> row;
            for (const std::string& cell :
                 {k.SZCODE.str(), k.SZCODENAME.str(), k.SZDATEATTACT.str(), k.SZRETURNSROK.str(),
                  k.SZDEPOSITSROK.str()})
                row.push_back(new QStandardItem(qs(cell)));
            // The model takes ownership of the items and frees them in removeRows().
            kinds->appendRow(row);
        }
    // The condition itself stays as it was whatever list is offered.
    if (found >= 0)
        kind_->setCurrentIndex(found);
    else
        kind_->setEditText(qs(current));
}

// Shows the text for the typed method and switches the list of conditions. The text is renewed for
// any input; the list changes only for the four known codes, so an unknown one keeps the
// conditions offered so far.
void Ed431Dialog::methodChanged() {
    const std::string m = fromQs(method_->text());
    std::string s;
    mGetDepositOpMethodText(m, s);
    methodText_->setText(qs(s));
    // setText() leaves the cursor at the end, which would show the tail of a long text.
    methodText_->setCursorPosition(0);
    if (m == "0" || m == "1" || m == "2")
        auction_ = true;
    else if (m == "3")
        auction_ = false;
    else
        return;
    fillKinds();
}

// Refreshes the condition's text and the weekday of the return date, unless free input is on. The
// date boxes themselves are not changed here.
void Ed431Dialog::kindChanged() {
    if (free_->isChecked())
        return;
    std::string s;
    mGetDepositOpKindText(u_, fromQs(kind_->currentText()), s);
    kindText_->setText(qs(s));
    retDay_->setText(qs(infoWeekday(fromQDate(ret_->date()))));
}

void Ed431Dialog::refreshTime() {
    // The clock is read once, so the time of the message and the time inside the application are
    // the same moment. It is UTC, which the "Z" at the end of the text states.
    const DateTime now = utcNow();
    // Written straight into the record, not left for take(): both fields are read-only, and take()
    // does not copy them. "Выход" does not take the new time back.
    r_.EDTIME = now.time;
    r_.GDEPOSITOPTERMS.REQDATETIME = edDateText(now.date) + "T" + edTimeText(now.time) + "Z";
    edTime_->setText(qs(edTimeText(r_.EDTIME)));
    reqDateTime_->setText(qs(r_.GDEPOSITOPTERMS.REQDATETIME.str()));
}

// Copies the widgets into the record and the free input flag into the form. It makes no checks of
// its own beyond the amount, so the save button runs them first.
void Ed431Dialog::take() {
    gDepositOpTerms& d = r_.GDEPOSITOPTERMS;
    f_.FREEINPUT = free_->isChecked();
    d.REQNUM = fromQs(reqNum_->text());
    // Turns a date box back into a day number: the blank minimum date of dateEdit() is not later
    // than 1 January 1801 and becomes 0, and any later date is stored as it is.
    d.DEPOSITOPDATE =
        fromQDate(opDate_->date()) > dateFromYmd(1801, 1, 1) ? fromQDate(opDate_->date()) : 0;
    d.DEPOSITOPMETHOD = fromQs(method_->text());
    d.SZDEPOSITOPMETHOD = fromQs(methodText_->text());
    d.DEPOSITOPKIND = fromQs(kind_->currentText());
    d.SZDEPOSITOPKIND = fromQs(kindText_->text());
    // A text that is no amount is stored as 0, so that no earlier value of the record remains.
    if (!d.APPLICATIONSUM.setText(fromQs(sum_->text())))
        d.APPLICATIONSUM.v = 0;
    d.WIDEAPPLICATIONRATE = fromQs(rate_->text());
    const int32_t none = dateFromYmd(1801, 1, 1);
    d.ATTRACTDATE = fromQDate(attract_->date()) > none ? fromQDate(attract_->date()) : 0;
    d.RETURNDATE = fromQDate(ret_->date()) > none ? fromQDate(ret_->date()) : 0;
}

} // namespace tq
