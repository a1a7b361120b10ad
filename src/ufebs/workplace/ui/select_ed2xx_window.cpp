/*
 * Searches one day's messages of a given type and can return the key of the chosen one to the
 * caller. The controls are gathered into an EdPickFilter by search(), which refills rows_;
 * choose() and filterByAuthor() then work on the current row of that list. date_ is the date
 * searched, and showDayState() compares it with the day held by the object to tell whether it
 * still has to be loaded. The constructor applies the presets last, since they write into the
 * controls made before.
 */
#include "ufebs/workplace/ui/select_ed2xx_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_text.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tq {

SelectEd2xxWindow::SelectEd2xxWindow(cUFEBC& u, std::string type, int flags, gEDRef* key,
                                     gEDRef* second, std::string* code, QWidget* parent)
    : kit::Window("Поиск ESID", parent), u_(u), type_(std::move(type)), flags_(flags), key_(key),
      second_(second), code_(code) {
    moveOnWithEnter();
    auto* row1 = new QHBoxLayout;
    byNo_ = new QCheckBox(qs("№ пакета:"), host());
    no_ = new QLineEdit(host());
    no_->setMaxLength(9);
    row1->addWidget(byNo_);
    row1->addWidget(no_);
    row1->addWidget(new QLabel(qs("Дата:"), host()));
    dateEdit_ = new QDateEdit(host());
    dateEdit_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateEdit_->setCalendarPopup(true);
    row1->addWidget(dateEdit_);
    weekday_ = new QLabel(host());
    state_ = new QLabel(host());
    loadDay_ = new QPushButton(qs("Загрузить день"), host());
    row1->addWidget(weekday_);
    row1->addWidget(state_);
    row1->addWidget(loadDay_);
    row1->addStretch(1);
    v_->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    byAuthor_ = new QCheckBox(qs("Отправитель:"), host());
    author_ = new QLineEdit(host());
    author_->setMaxLength(10);
    authorName_ = new QLabel(host());
    row2->addWidget(byAuthor_);
    row2->addWidget(author_);
    row2->addWidget(authorName_, 1);
    v_->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    std::string typeText = "Тип пакета: " + type_;
    // The type list may be absent; the caption then shows the bare type without its description.
    if (u_.PQEDTYPE)
        for (const tqEDType& e : *u_.PQEDTYPE)
            if (e.SZTYPE.view() == type_)
                typeText += " " + e.SZNAME.str();
    row3->addWidget(new QLabel(qs(typeText), host()), 1);
    note_ = new QLabel(host());
    row3->addWidget(note_);
    v_->addLayout(row3);

    list_ = &list(rows_);
    list_->column("SZTYPE", "Тип", "", 36)
        .column("SZTYPEDESC", "Описание", "", 80)
        .column("EDNO", "EDRef|EDNo", "", 48)
        .column("EDDATE", "EDRef|EDDate", "@d06.", 52)
        .column("EDAUTHOR", "EDRef|EDAuthor", "", 56)
        .column("SZDESC", "Описание", "", 160)
        .column("SZFN", "Файл|Имя", "", 120);
    list_->onChoose([this](std::size_t pos) {
        if (const tqEdPickRow* r = rows_.get(pos))
            u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        const tqEdPickRow* r = rows_.get(list_->current());
        // Separators take no number in the popup's result: the filter entry stands after "-" and
        // still answers as 3. With no current row r is null, so the entry's text ends without an
        // author and the view does nothing.
        const std::string menu = "Выбрать\tCtrlEnter|Просмотр\tEnter|-|Установить фильтр по " +
                                 (r ? r->EDAUTHOR.str() : std::string());
        switch (kit::popup(menu, this, list_->viewport()->mapToGlobal(p))) {
        case 1:
            choose();
            break;
        case 2:
            if (r)
                u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
            break;
        case 3:
            filterByAuthor();
            break;
        default:
            break;
        }
    });

    button("Поиск", [this] { search(); });
    QPushButton* pick = button(
        "Выбрать", [this] { choose(); }, {}, QKeySequence(Qt::CTRL | Qt::Key_Return));
    button("Выход", [this] { closeWith(0); });

    // Only the date and its state follow the edit; the rows stay those of the last search until
    // "Поиск" is pressed.
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        date_ = dateFromYmd(d.year(), d.month(), d.day());
        showDayState();
    });
    connect(loadDay_, &QPushButton::clicked, this, [this] {
        DayInstances(u_).mLoadDayInstance(date_, -1);
        showDayState();
    });
    connect(author_, &QLineEdit::editingFinished, this, [this] { showAuthorName(); });

    // Presets: the loaded day and the bank's own code, then the caller's key.
    const bool preset = (flags_ & 3) != 0 && key_;
    setDate(preset && key_->EDDATE ? key_->EDDATE : u_.LDATE);
    author_->setText(qs(u_.SZCODE.view()));
    if (preset) {
        if (key_->EDNO) {
            byNo_->setChecked(true);
            no_->setText(QString::number(key_->EDNO));
        }
        if (!key_->EDAUTHOR.empty()) {
            byAuthor_->setChecked(true);
            author_->setText(qs(key_->EDAUTHOR.view()));
        }
    }
    // Flags combine by bits. With 6 the value 6 & 3 is 2, so the key is preset, the date can be
    // changed and only incoming messages are searched; with 4 there is no preset and the date is
    // locked.
    dateEdit_->setEnabled((flags_ & 2) != 0);
    if (flags_ & 4)
        note_->setText(qs("Только входящие"));
    pick->setVisible(preset);
    showAuthorName();
    kit::setListStyle(this, 10);
    resize(900, 420);
    if (preset)
        search();
}

// showDayState() is called directly because the edit reports a change only when its date really
// differs. A zero date leaves the edit as it was while date_ becomes 0.
void SelectEd2xxWindow::setDate(int32_t date) {
    date_ = date;
    if (date)
        dateEdit_->setDate(qDate(date));
    showDayState();
}

// Three cases: the object's current day, a day not loaded yet, and another day already loaded.
// "Загрузить день" is enabled only in the second.
void SelectEd2xxWindow::showDayState() {
    weekday_->setText(qs(tcIO().mDate2Words(date_, 0)));
    if (date_ == u_.LDATE) {
        state_->setText(qs("день текущий"));
        loadDay_->setEnabled(false);
    } else if (!DayInstances(u_).loaded(date_)) {
        state_->setText(qs("НЕ загружен"));
        loadDay_->setEnabled(true);
    } else {
        state_->setText(qs("загружен"));
        loadDay_->setEnabled(false);
    }
}

// The name starts empty, so the label shows no name left from the previous author.
void SelectEd2xxWindow::showAuthorName() {
    std::string name;
    DayServices::mGetNameByUIS(u_, fromQs(author_->text()), name);
    authorName_->setText(qs(name));
}

// Both texts go into the filter even when their switches are off; byNo and byAuthor tell the
// search whether to use them.
void SelectEd2xxWindow::search() {
    EdPickFilter f;
    f.date = date_;
    f.byNo = byNo_->isChecked();
    f.no = wp::whole(fromQs(no_->text()));
    f.byAuthor = byAuthor_->isChecked();
    f.author = fromQs(author_->text());
    f.onlyIncoming = (flags_ & 4) != 0;
    EdPick2xx::search(u_, type_, f, rows_);
    list_->refresh();
    // The message the caller already refers to is selected again if it was found. Number, date and
    // author are compared together, since the number alone does not identify a message.
    if (key_)
        for (std::size_t i = 1; i <= rows_.records(); ++i) {
            const tqEdPickRow& r = *rows_.get(i);
            if (r.EDNO == key_->EDNO && r.EDDATE == key_->EDDATE &&
                r.EDAUTHOR.view() == key_->EDAUTHOR.view())
                list_->select(i);
        }
}

void SelectEd2xxWindow::choose() {
    const tqEdPickRow* r = rows_.get(list_->current());
    if (!key_ || !r)
        return;
    // The caller's key is filled before details() is called, because details() receives that same
    // key to find the linked message and the code.
    key_->EDNO = r->EDNO;
    key_->EDDATE = r->EDDATE;
    key_->EDAUTHOR = r->EDAUTHOR;
    EdPick2xx::details(u_, type_, *key_, r->SZFN.view(), second_, code_);
    closeWith(1);
}

void SelectEd2xxWindow::filterByAuthor() {
    const tqEdPickRow* r = rows_.get(list_->current());
    if (!r)
        return;
    // The row's author is copied into the edit before search() refills rows_, after which r must
    // not be used.
    byAuthor_->setChecked(true);
    author_->setText(qs(r->EDAUTHOR.view()));
    showAuthorName();
    search();
}

} // namespace tq
