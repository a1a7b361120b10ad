/*
 * Builds the dialogs for composing ED503, ED540 and ED542, together with the editor of one SWIFT
 * message and the two template windows. Each dialog works on data its caller holds: the controls
 * are filled from it and copied back before anything else uses it. The ED503 dialog goes through
 * this circle for every action, because its composition object changes the same record that the
 * controls show. The ED540 and ED542 dialogs only fill their record and close with 1, leaving the
 * sending to the caller. A result of 0 from them means that the user declined.
 */
#include "ufebs/financial/ui/fin_swift_dialogs.h"
#include "platform/field_checks.h"
#include "platform/ui/entry.h"

#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_swift.h"
#include "ufebs/financial/fin_swift_deps.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace tq {

namespace {

// A maxLen of 0 sets no limit. With a limit, a longer initial value is cut to it at once, and the
// cut text is what the dialog later reads back.
QLineEdit* lineEdit(const std::string& v, QWidget* parent, int maxLen, bool readOnly = false) {
    auto* e = new QLineEdit(qs(v), parent);
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    e->setReadOnly(readOnly);
    return e;
}

// Takes the limits from u where they make sense: 0 and 0 give 1 to 999999999, 100 and 50 give 100
// to 999999999. The range is set before the value because a new spin box ends at 99. A number
// outside the range is moved to the nearest bound, and the record gets that one when it is read
// back.
QSpinBox* swiftNumberBox(cUFEBC& u, int32_t no, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    const int lo = u.LMINEDNO_COS > 0 ? u.LMINEDNO_COS : 1;
    const int hi = u.LMAXEDNO_COS >= lo ? u.LMAXEDNO_COS : 999999999;
    s->setRange(lo, hi);
    s->setValue(no);
    return s;
}

// Starts without rows. A menu on right click is left to the caller, who has to set the policy and
// connect the signal.
QTableWidget* newTable(const QStringList& heads, QWidget* parent) {
    auto* t = new QTableWidget(0, heads.size(), parent);
    t->setHorizontalHeaderLabels(heads);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    return t;
}

// The row must exist already, so callers set the row count first. The table owns the new items and
// deletes those they replace.
void setRow(QTableWidget* t, int row, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        t->setItem(row, static_cast<int>(i), new QTableWidgetItem(qs(cells[i])));
}

} // namespace

// ---- ED503 ---------------------------------------------------------------------------------

Ed503Dialog::Ed503Dialog(cUFEBC& u, Ed503Composition& c, QWidget* parent)
    : kit::Window("Создание ED503 Конверт для финансовых сообщений о переводе денежных средств",
                  parent),
      u_(u), c_(c) {
    moveOnWithEnter();
    const gED503& e = c.ED;
    auto* head = new QFormLayout();
    head->addRow(qs("EDAuthor:"),
                 lineEdit(e.EDAUTHOR.str() + "  " + e.SZEDAUTHOR.str(), host(), 0, true));
    head->addRow(qs("EDDate:"),
                 lineEdit(edDateText(e.EDDATE) + "  " + infoWeekday(e.EDDATE), host(), 0, true));
    no_ = swiftNumberBox(u, e.EDNO, host());
    head->addRow(qs("EDNo:"), no_);
    v_->addLayout(head);

    auto* tabs = new QTabWidget(host());
    auto* page = new QWidget(tabs);
    tabs->addTab(page, qs("ED503 Конверт для финансовых сообщений о переводе денежных средств"));
    auto* pv = new QVBoxLayout(page);
    auto* f = new QFormLayout();
    // Eleven characters are the 4 + 2 + 2 + 3 of the format in the tip; without the optional last
    // part there are 8.
    sender_ = lineEdit(e.SENDERSWIFTBIC.str(), page, 11);
    sender_->setToolTip(qs("(SenderSWIFTBIC) БИК SWIFT банка-отправителя. Идентификатор. "
                           "Банковский идентификационный код, присвоенный SWIFT. Строка до 11 "
                           "символов формата 4!a2!a2!c[3!c]."));
    f->addRow(qs("БИК SWIFT отправителя :"), sender_);
    auto* recvRow = new QHBoxLayout();
    receiver_ = lineEdit(e.ACTUALRECEIVER.str(), page, 10);
    receiver_->setToolTip(qs("(ActualReceiver), Уникальный идентификатор получателя ЭД – УИС. "
                             "Заполняется значением УИС адресата сообщения"));
    // editingFinished also comes when the field is left unchanged. The comparison with the record
    // stops a needless lookup, and it must stand before take(), which would make the two equal.
    connect(receiver_, &QLineEdit::editingFinished, this, [this] {
        if (fromQs(receiver_->text()) == c_.ED.ACTUALRECEIVER.str())
            return;
        // The other fields are stored as well, since show503() rewrites them from the record and
        // would otherwise drop what was just typed.
        take();
        c_.mLookupByUIS();
        show503();
    });
    recvRow->addWidget(receiver_);
    auto* fav = new QPushButton(qs("*"), page);
    fav->setToolTip(qs("Выбрать получателя сообщения\nиз списка избранных"));
    // The record is brought up to date before the choice, so an answer of 1 can be shown without
    // losing other edits. With any other answer the controls stay as they are. After a favourite
    // the focus goes to the list, ready for adding messages.
    connect(fav, &QPushButton::clicked, this, [this] {
        take();
        if (c_.mPickFavourite() == 1) {
            show503();
            list_->setFocus();
        }
    });
    recvRow->addWidget(fav);
    auto* dir = new QPushButton(qs("..."), page);
    dir->setToolTip(qs("Выбрать получателя сообщения"));
    // As with the favourites, but the focus is not moved to the list.
    connect(dir, &QPushButton::clicked, this, [this] {
        take();
        if (c_.mPickFromDirectory() == 1)
            show503();
    });
    recvRow->addWidget(dir);
    f->addRow(qs("Получатель:"), recvRow);
    receiverName_ = new QLabel(page);
    f->addRow(QString(), receiverName_);
    receiverDesc_ = new QLabel(page);
    receiverDesc_->setWordWrap(true);
    f->addRow(QString(), receiverDesc_);
    receiverBic_ = lineEdit(e.RECEIVERSWIFTBIC.str(), page, 11);
    receiverBic_->setToolTip(qs("(ReceiverSWIFTBIC) БИК SWIFT банка-получателя !Идентификатор. "
                                "Банковский идентификационный код, присвоенный SWIFT. Строка до "
                                "11 символов формата 4!a2!a2!c[3!c]."));
    f->addRow(qs("БИК SWIFT получателья:"), receiverBic_);
    // Read-only and empty for now; show503() puts the number in.
    count_ = lineEdit("", page, 11, true);
    f->addRow(qs("Кол-во:"), count_);
    pv->addLayout(f);

    auto* actions = new QHBoxLayout();
    // Makes a button whose click runs fn through act(). The click handler holds fn by value
    // because it lives longer than this constructor, while addAction itself may capture by
    // reference as it is used only here. An empty tip sets none.
    auto addAction = [&](const char* text, std::function<int()> fn, const char* tip = "") {
        auto* b = new QPushButton(qs(text), page);
        if (*tip)
            b->setToolTip(qs(tip));
        connect(b, &QPushButton::clicked, this, [this, fn] { act(fn); });
        actions->addWidget(b);
        return b;
    };
    addAction("Добавть", [this] { return c_.mAdd(); });
    // current() is called at the moment of the click, not when the button is made, so it gives the
    // row selected then.
    addAction("Изменить", [this] { return c_.mChange(current()); });
    addAction("Удалить", [this] { return c_.mDelete(current()); });
    // The ready-made messages have fixed accounts: only the test circuit has them.
    const bool test = u.FSVK_TEST == 1;
    // Pairs each caption with a member function, so one loop makes the four buttons. Each handler
    // copies its own function pointer.
    for (auto [text, fn] :
         std::initializer_list<std::pair<const char*, int (Ed503Composition::*)()>>{
             {"Тест1", &Ed503Composition::mAddTestMT103},
             {"Тест2", &Ed503Composition::mAddTestMT320},
             {"Тест3", &Ed503Composition::mAddTestMT399},
             {"MT199", &Ed503Composition::mAddTestMT199}}) {
        QPushButton* b = addAction(text, [this, fn] { return (c_.*fn)(); });
        // Outside the test circuit the buttons are both hidden and disabled. They exist in either
        // case and are kept in tests_.
        b->setVisible(test);
        b->setEnabled(test);
        tests_.push_back(b);
    }
    addAction(
        "Темплейт", [this] { return c_.mMakeMTFromTemplate(); }, "Выбрать из темплейтов");
    actions->addStretch(1);
    pv->addLayout(actions);

    list_ = newTable({qs("Сообщение: Тип"), qs("Описание"), qs("Идентификатор сообщ."),
                      qs("Содержание сообщения")},
                     page);
    connect(list_, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { act([this] { return c_.mChange(current()); }); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // popup() numbers the entries from 1 and does not count the "-" line, so the template entry is
    // 4 although it is the fifth part of the string. A dismissed menu matches none of the
    // branches.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const int n = kit::popup("Добавть|Изменить|Удалить|-|Выбор из темплейта", list_,
                                 list_->viewport()->mapToGlobal(at));
        if (n == 1)
            act([this] { return c_.mAdd(); });
        else if (n == 2)
            act([this] { return c_.mChange(current()); });
        else if (n == 3)
            act([this] { return c_.mDelete(current()); });
        else if (n == 4)
            act([this] { return c_.mMakeMTFromTemplate(); });
    });
    auto* ins = new QShortcut(QKeySequence(Qt::Key_Insert), list_);
    // Limited to the list, so that Insert and Delete keep their usual editing meaning in the text
    // fields. The same holds for the Delete shortcut below.
    ins->setContext(Qt::WidgetShortcut);
    connect(ins, &QShortcut::activated, this, [this] { act([this] { return c_.mAdd(); }); });
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), list_);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this,
            [this] { act([this] { return c_.mDelete(current()); }); });
    pv->addWidget(list_);
    v_->addWidget(tabs);

    button("Создать", [this] { create(); });
    button("Импорт", [this] { act([this] { return c_.mLoadMTFile(); }); });
    // Hands back result, which create() sets from the composition's answer.
    button("Выход", [this] { closeWith(result); });
    // Needs every control above to exist, so it comes after the last of them has been made.
    show503();
    resize(860, 560);
}

// Turns the table's -1 for no selection into the largest std::size_t, a value that no row can
// have.
std::size_t Ed503Dialog::current() const {
    const int r = list_->currentRow();
    return r < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(r);
}

// Copies the editable fields into the record. It has to run before each call of the composition,
// which sees only the record, and before show503(), which overwrites these fields.
void Ed503Dialog::take() {
    c_.ED.EDNO = no_->value();
    c_.ED.SENDERSWIFTBIC = fromQs(sender_->text());
    c_.ED.ACTUALRECEIVER = fromQs(receiver_->text());
    c_.ED.RECEIVERSWIFTBIC = fromQs(receiverBic_->text());
}

// Redraws the dialog from the record, except the number box, which keeps what the user set.
// Setting text from code does not emit editingFinished, so the receiver's lookup is not started
// again from here.
void Ed503Dialog::show503() {
    const gED503& e = c_.ED;
    sender_->setText(qs(e.SENDERSWIFTBIC.str()));
    receiver_->setText(qs(e.ACTUALRECEIVER.str()));
    receiverBic_->setText(qs(e.RECEIVERSWIFTBIC.str()));
    receiverName_->setText(qs(e.SZACTUALRECEIVER.str()));
    receiverDesc_->setText(qs(c_.SZRECEIVERDESC));
    count_->setText(QString::number(e.SWIFTCONTAINERQUANTITY));
    // Existing rows are kept and refilled, so the selection stays by position. If the middle one
    // of three messages is removed, the last table row goes and row 1 stays current, now showing
    // the former third message.
    list_->setRowCount(static_cast<int>(e.PQSWIFTCONTAINER.size()));
    for (std::size_t i = 0; i < e.PQSWIFTCONTAINER.size(); ++i) {
        const tqSWIFTContainer& r = e.PQSWIFTCONTAINER[i];
        std::string first = r.SZSWIFTDOCUMENT.str();
        // Works on a copy, so the message keeps its line breaks. Each CR and each LF becomes one
        // space, which lets the table show the text on one line; a CR LF pair gives two.
        for (char& ch : first)
            if (ch == '\r' || ch == '\n')
                ch = ' ';
        setRow(list_, static_cast<int>(i),
               {r.FORMATTYPE.str(), r.SZFORMATTYPE.str(), r.TERMINALSESSIONNUM.str(), first});
    }
}

// The common path of the buttons, menu entries and shortcuts that change the list: store the
// controls, run the step, redraw. The answer of fn is not used, because the redraw shows the
// record as it is whether or not the step did anything.
void Ed503Dialog::act(const std::function<int()>& fn) {
    take();
    fn();
    show503();
}

// An answer of 0 keeps the dialog open with its fields untouched. Any other answer is kept in
// result and closes the window.
void Ed503Dialog::create() {
    take();
    result = c_.mCreate();
    if (result != 0)
        closeWith(result);
}

// ---- The MT record ---------------------------------------------------------------------------

MtRecordDialog::MtRecordDialog(tqSWIFTContainer& r, int mode, QWidget* parent)
    : kit::Window(mode == 1   ? "Добавить запись"
                  : mode == 2 ? "Изменить запись"
                  : mode == 3 ? "Удалить запись"
                              : "Просмотр записи",
                  parent),
      r_(r) {
    moveOnWithEnter();
    auto* f = new QFormLayout();
    auto* typeRow = new QHBoxLayout();
    // Mode 4 is viewing: the fields and the text are read-only and there is no button to save.
    type_ = lineEdit(r.FORMATTYPE.str(), host(), 5, mode == 4);
    title_ = new QLabel(qs(r.SZFORMATTYPE.str()), host());
    // Only the label follows the typed type here; the record is not touched before save().
    connect(type_, &QLineEdit::editingFinished, this,
            [this] { title_->setText(qs(finMTName(fromQs(type_->text())))); });
    typeRow->addWidget(type_);
    typeRow->addWidget(title_, 1);
    f->addRow(qs("FormatType:"), typeRow);
    session_ = lineEdit(r.TERMINALSESSIONNUM.str(), host(), 10, mode == 4);
    f->addRow(qs("TerminalSessionNum:"), session_);
    v_->addLayout(f);
    v_->addWidget(new QLabel(qs("SWIFTDocument:"), host()));
    text_ = new QPlainTextEdit(qs(r.SWIFTDOCUMENT), host());
    QFont mono(QStringLiteral("Courier New"));
    // If the named font is not installed, the hint makes Qt take another one of fixed width, so
    // the columns of the text still line up.
    mono.setStyleHint(QFont::Monospace);
    text_->setFont(mono);
    text_->setReadOnly(mode == 4);
    v_->addWidget(text_);
    if (mode != 4)
        button(
            "Сохранить", [this] { save(); }, "Обработать файл");
    button(mode == 4 ? "Закрыть" : "Отмена", [this] { closeWith(0); });
    resize(640, 480);
}

// Copies the type and session into the record before the checks, so they stay there even when a
// check refuses. The caller may rely on the record only when the window gives 1.
void MtRecordDialog::save() {
    r_.FORMATTYPE = fromQs(type_->text());
    r_.TERMINALSESSIONNUM = fromQs(session_->text());
    std::string text = fromQs(text_->toPlainText());
    // The control's line breaks are the text's CR LF.
    std::string crlf;
    // Leaves room for one added CR per 32 bytes: 3200 bytes reserve 3300. Text with shorter lines
    // still fits, as the string grows by itself.
    crlf.reserve(text.size() + text.size() / 32);
    // toPlainText() separates lines by a single LF. "A", LF, "B" is 3 bytes and becomes 4 with the
    // CR.
    for (char ch : text) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    // Measured after the conversion, as the added CRs count too, and in bytes rather than
    // characters. The longest text accepted is kMtTextMax - 1 bytes, the number the message names.
    if (crlf.size() >= Ed503Composition::kMtTextMax) {
        message("", "Сообщение SWIFT больше " + std::to_string(Ed503Composition::kMtTextMax - 1) +
                        " байт: оно не помещается в ED503");
        text_->setFocus();
        return;
    }
    r_.SWIFTDOCUMENT = crlf;
    // The code names the field at fault, and the cursor goes there while the window stays open.
    // With any code other than 1, 2 and 3 the record is accepted.
    switch (Ed503Composition::checkRecord(r_)) {
    case 1:
        type_->setFocus();
        return;
    case 2:
        session_->setFocus();
        return;
    case 3:
        text_->setFocus();
        return;
    default:
        closeWith(1);
    }
}

// ---- Templates -------------------------------------------------------------------------------

MtTemplatePicker::MtTemplatePicker(const std::function<std::vector<MtTemplateFile>()>& list,
                                   const std::function<bool(const MtTemplateFile&)>& pick,
                                   QWidget* parent)
    : kit::Window("Темплейты", parent), list_(list), pick_(pick) {
    moveOnWithEnter();
    table_ =
        newTable({qs("Файл"), qs("Размер"), qs("Дата"), qs("Время"), qs("Полный путь")}, host());
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { choose(); });
    // Enter on the list picks the row, as a double click does.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { choose(); });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The menu has a single entry, so 1 is the only answer that chooses.
        if (kit::popup("Выбрать", table_, table_->viewport()->mapToGlobal(at)) == 1)
            choose();
    });
    v_->addWidget(table_);
    button("Выбрать", [this] { choose(); });
    button("Обновить", [this] { refresh(); });
    button("Выход", [this] { closeWith(0); });
    // Fills the table on opening and uses the same path as "Обновить", so it has to follow the
    // creation of table_.
    refresh();
    resize(720, 400);
}

// Asks for the files anew on each call. files_ and the table are replaced together, because
// choose() uses the table row as an index into files_.
void MtTemplatePicker::refresh() {
    files_ = list_();
    table_->setRowCount(static_cast<int>(files_.size()));
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const MtTemplateFile& f = files_[i];
        setRow(table_, static_cast<int>(i),
               {f.name, std::to_string(f.size), dateText(f.date), edTimeText(f.time), f.path});
    }
}

// Does nothing without a valid row. If pick_ returns false the window stays open, so that another
// template can be tried.
void MtTemplatePicker::choose() {
    const int r = table_->currentRow();
    if (r < 0 || static_cast<std::size_t>(r) >= files_.size())
        return;
    if (pick_(files_[static_cast<std::size_t>(r)]))
        closeWith(1);
}

MtTemplateForm::MtTemplateForm(bool mt202, int32_t& date, int64_t& kopecks, QWidget* parent)
    : kit::Window("Введите данные", parent), date_(date), kopecks_(kopecks) {
    moveOnWithEnter();
    auto* tabs = new QTabWidget(host());
    auto* page = new QWidget(tabs);
    auto* f = new QFormLayout(page);
    // Ten characters hold a full date of day, month and year with dots, the form that "Продолжить"
    // takes apart below.
    dateEdit_ = lineEdit(dateText(date), page, 10);
    f->addRow(qs("Дата:"), dateEdit_);
    // edsum turns the whole number of kopecks into the text of an amount, and on the way back the
    // text into kopecks, so no floating point is involved here.
    edsum s;
    s.v = kopecks;
    sum_ = lineEdit(s.text(), page, 20);
    f->addRow(qs("Сумма:"), sum_);
    // The page has to be added first, as the tab is then shown or hidden by the index it received.
    // Without mt202 it is hidden and also disabled, so the focus cannot land in it.
    const int i = tabs->addTab(page, qs("MT202"));
    tabs->setTabVisible(i, mt202);
    tabs->setTabEnabled(i, mt202);
    page->setEnabled(mt202);
    v_->addWidget(tabs);
    if (mt202)
        sum_->setFocus();
    // The caller's date and amount are written only here, after both checks have passed. "Отказ"
    // leaves them as they were.
    button("Продолжить", [this] {
        // A date or an amount that does not read is refused, not taken as none.
        if (!kit::checkLines(
                {{dateEdit_, "Дата", [](std::string_view v) { return checks::date("Дата", v); }},
                 {sum_, "Сумма", [](std::string_view v) { return checks::amount("Сумма", v); }}}))
            return;
        const std::string d = fromQs(dateEdit_->text());
        // Turns the text round by position for edParseDate: "05.03.2024" gives "2024", "03" and
        // "05", joined as "2024-03-05". The length test keeps the cuts inside the text; with
        // another length date_ is not changed.
        if (d.size() == 10)
            date_ = edParseDate(d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2));
        edsum v;
        v.setText(fromQs(sum_->text()));
        kopecks_ = v.v;
        closeWith(1);
    });
    button("Отказ", [this] { closeWith(0); });
}

// ---- ED540 ---------------------------------------------------------------------------------

Ed540Dialog::Ed540Dialog(cUFEBC& u, gED540& r, QWidget* parent)
    : kit::Window("Создание ED540", parent), r_(r) {
    moveOnWithEnter();
    auto* f = new QFormLayout();
    f->addRow(qs("EDAuthor:"),
              lineEdit(r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str(), host(), 0, true));
    f->addRow(qs("EDDate:"),
              lineEdit(edDateText(r.EDDATE) + "  " + infoWeekday(r.EDDATE), host(), 0, true));
    no_ = swiftNumberBox(u, r.EDNO, host());
    f->addRow(qs("EDNo:"), no_);
    code_ = new QComboBox(host());
    // The position stands for the code: index 0 is "1" and index 1 is "2". create() turns it back
    // the same way, so the order here and the test there must change together.
    code_->addItems({qs(finExchangeTypeText("1")), qs(finExchangeTypeText("2"))});
    // A stored code other than "2", an empty one included, is shown as the first entry and becomes
    // "1" on creation.
    code_->setCurrentIndex(r.EXCHANGETYPECODE.view() == "2" ? 1 : 0);
    code_->setToolTip(qs("ExchangeTypeCode"));
    f->addRow(qs("Тип запроса информации:"), code_);
    type_ = lineEdit(r.EDTYPENO.str(), host(), 4);
    type_->setToolTip(
        qs("EDTypeNo. В случае заполнения должен соответствовать типам ЭС Альбома УФЭБС"));
    f->addRow(qs("Тип ЭС:"), type_);
    auto* d = new QHBoxLayout();
    inquiry_ = lineEdit(edDateText(r.INQUIRYDATE), host(), 10);
    inquiry_->setToolTip(qs("InquiryDate. Дата, за которую запрашивается ЭС (при отсутствии – "
                            "запрос за текущую дату). Может быть заполнен датой текущего или "
                            "вчерашнего ОД"));
    weekday_ = new QLabel(qs(infoWeekday(r.INQUIRYDATE)), host());
    // The weekday is worked out again from the typed text each time the field is left; the record
    // gets the date only in create().
    connect(inquiry_, &QLineEdit::editingFinished, this,
            [this] { weekday_->setText(qs(infoWeekday(edParseDate(fromQs(inquiry_->text()))))); });
    d->addWidget(inquiry_);
    d->addWidget(weekday_, 1);
    f->addRow(qs("Дата запроса ЭС"), d);
    arm_ = lineEdit(r.ARMNO.str(), host(), 2);
    arm_->setToolTip(qs("ARMNo. Номер АРМ. Может быть заполнен последними двумя знаками полей "
                        "To(From) служебных конвертов переданных(полученных) ЭС"));
    f->addRow(qs("Номер АРМ.:"), arm_);
    v_->addLayout(f);
    button("Создать", [this] { create(); });
    button("Отказ", [this] { closeWith(0); });
}

// Fills the record and closes without checking the values; the caller receives them as typed. The
// description is taken from the code just stored, so the two agree.
void Ed540Dialog::create() {
    r_.EDNO = no_->value();
    r_.EXCHANGETYPECODE = code_->currentIndex() == 1 ? "2" : "1";
    r_.SZEXCHANGETYPECODE = finExchangeTypeText(r_.EXCHANGETYPECODE.view());
    r_.EDTYPENO = fromQs(type_->text());
    r_.INQUIRYDATE = edParseDate(fromQs(inquiry_->text()));
    r_.ARMNO = fromQs(arm_->text());
    closeWith(1);
}

// ---- ED542 ---------------------------------------------------------------------------------

Ed542Dialog::Ed542Dialog(cUFEBC& u, gED542& r, QWidget* parent)
    : kit::Window("Создание ED542", parent), u_(u), r_(r) {
    moveOnWithEnter();
    auto* f = new QFormLayout();
    f->addRow(qs("EDAuthor:"),
              lineEdit(r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str(), host(), 0, true));
    f->addRow(qs("EDDate:"),
              lineEdit(edDateText(r.EDDATE) + "  " + infoWeekday(r.EDDATE), host(), 0, true));
    no_ = swiftNumberBox(u, r.EDNO, host());
    f->addRow(qs("EDNo:"), no_);
    code_ = new QComboBox(host());
    // Here the second entry is code "3", not "2": index 0 is "1" and index 1 is "3". take() makes
    // the same translation back.
    code_->addItems({qs(finRepeatReceptInqText("1")), qs(finRepeatReceptInqText("3"))});
    code_->setCurrentIndex(r.REPEATRECEPTINQCODE.view() == "3" ? 1 : 0);
    code_->setToolTip(qs("RepeatReceptInqCode"));
    f->addRow(qs("Тип запроса:"), code_);
    typePrompt_ = new QLabel(qs("Тип ЭС:"), host());
    type_ = lineEdit(r.EDTYPENO.str(), host(), 4);
    type_->setToolTip(qs("EDTypeNo. Должен быть заполнен для запроса =\"3\""));
    f->addRow(typePrompt_, type_);
    arm_ = lineEdit(r.ARMNO.str(), host(), 2);
    arm_->setToolTip(qs("ARMNo. Номер АРМ. Может быть заполнен последними двумя знаками полей "
                        "To(From) служебных конвертов переданных(полученных) ЭС"));
    f->addRow(qs("Номер АРМ.:"), arm_);
    v_->addLayout(f);
    auto* box = new QGroupBox(qs("Идентификаторы ЭC. Заполняются для типа запроса 1"), host());
    refBox_ = box;
    auto* g = new QFormLayout(box);
    refNo_ = lineEdit("", box, 9);
    g->addRow(qs("No:"), refNo_);
    refDate_ = lineEdit("", box, 10);
    g->addRow(qs("EDDate:"), refDate_);
    auto* authorRow = new QHBoxLayout();
    refAuthor_ = lineEdit("", box, 10);
    // Shows the bank's name for the typed UIS. Only the label changes, while the record is updated
    // by take().
    connect(refAuthor_, &QLineEdit::editingFinished, this, [this] {
        std::string s;
        DayServices::mGetNameByUIS(u_, fromQs(refAuthor_->text()), s);
        bank_->setText(qs(s));
    });
    authorRow->addWidget(refAuthor_);
    auto* pick = new QPushButton(qs("..."), box);
    pick->setToolTip(qs("Выбрать ЭПС"));
    connect(pick, &QPushButton::clicked, this, [this] {
        // Stores the typed fields first, so the choice starts from the reference on show. The
        // selection then works on local copies and the record takes them only on an answer of 1,
        // so a cancelled choice leaves the reference as typed.
        take();
        std::string author = r_.GEDREFID.EDAUTHOR.str();
        int32_t date = r_.GEDREFID.EDDATE, no = r_.GEDREFID.EDNO;
        if (finSelectED5xx(u_, author, date, no) == 1) {
            r_.GEDREFID.EDAUTHOR = author;
            r_.GEDREFID.EDDATE = date;
            r_.GEDREFID.EDNO = no;
            showRef();
        }
    });
    authorRow->addWidget(pick);
    auto* view = new QPushButton(qs("?"), box);
    view->setToolTip(qs("Просмотр ЭПС"));
    connect(view, &QPushButton::clicked, this, [this] {
        take();
        const gEDRef& k = r_.GEDREFID;
        // A message can be found only by all three parts of its reference, so with a part missing
        // the button does nothing.
        if (k.EDNO != 0 && k.EDDATE != 0 && !k.EDAUTHOR.empty())
            u_.mViewED_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
    });
    authorRow->addWidget(view);
    g->addRow(qs("EDAuthor:"), authorRow);
    bank_ = new QLabel(box);
    g->addRow(QString(), bank_);
    v_->addWidget(box);
    // Connected after the stored code was selected, so filling the box does not start the switch.
    // The first switch is made by the direct call below.
    connect(code_, &QComboBox::currentIndexChanged, this, [this](int) { applyCode(); });
    // Must come before applyCode(), which begins with take(). The reference fields are still empty
    // at this point, and reading them first would wipe the reference held in the record.
    showRef();
    applyCode();
    button("Создать", [this] { create(); });
    button("Отказ", [this] { closeWith(0); });
}

// Copies every control into the record, including those hidden for the current code. It runs
// before each step that reads the record or ends in showRef().
void Ed542Dialog::take() {
    r_.EDNO = no_->value();
    r_.REPEATRECEPTINQCODE = code_->currentIndex() == 1 ? "3" : "1";
    r_.SZREPEATRECEPTINQCODE = finRepeatReceptInqText(r_.REPEATRECEPTINQCODE.view());
    r_.EDTYPENO = fromQs(type_->text());
    r_.ARMNO = fromQs(arm_->text());
    r_.GEDREFID.EDNO = edParseWhole(fromQs(refNo_->text()));
    r_.GEDREFID.EDDATE = edParseDate(fromQs(refDate_->text()));
    r_.GEDREFID.EDAUTHOR = fromQs(refAuthor_->text());
}

// Redraws the reference, the bank's name and the message type from the record. A number of 0 means
// that there is none and is shown as an empty field.
void Ed542Dialog::showRef() {
    const gEDRef& k = r_.GEDREFID;
    refNo_->setText(k.EDNO ? QString::number(k.EDNO) : QString());
    refDate_->setText(qs(edDateText(k.EDDATE)));
    refAuthor_->setText(qs(k.EDAUTHOR.str()));
    std::string s;
    DayServices::mGetNameByUIS(u_, k.EDAUTHOR.view(), s);
    bank_->setText(qs(s));
    // The type is shown again as well, since applyCode() lets finED542CodeSwitch work on the whole
    // record before it comes here.
    type_->setText(qs(r_.EDTYPENO.str()));
}

// Stores the controls, lets finED542CodeSwitch adapt the record to the new code, then shows what
// belongs to it. Code "1" shows the box with the reference and hides the message type; code "3"
// does the opposite. The closing showRef() brings the fields in line with the adapted record.
void Ed542Dialog::applyCode() {
    take();
    finED542CodeSwitch(r_);
    const bool one = r_.REPEATRECEPTINQCODE.view() == "1";
    typePrompt_->setVisible(!one);
    type_->setVisible(!one);
    type_->setEnabled(!one);
    refBox_->setVisible(one);
    refBox_->setEnabled(one);
    showRef();
}

// Like the ED540 dialog, it hands the record over unchecked, with 1 as the sign to go on.
void Ed542Dialog::create() {
    take();
    closeWith(1);
}

} // namespace tq
