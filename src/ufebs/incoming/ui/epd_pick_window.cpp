#include "ufebs/incoming/ui/epd_pick_window.h"

#include "platform/picture.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/epd_pick.h"

#include <QCheckBox>
#include <QGridLayout>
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

int32_t dateOf(const QString& s) {
    return static_cast<int32_t>(std::atol(deformatPicture("@d06.", fromQs(s)).c_str()));
}

} // namespace

EpdPickWindow::EpdPickWindow(EpdPick& p, QWidget* parent)
    : kit::Window(p.ed11x ? "Поиск ED11?" : "Поиск EPD", parent), p_(p) {
    moveOnWithEnter();
    auto* filter = new QGroupBox(qs("Фильтр"), host());
    auto* g = new QGridLayout(filter);
    auto row = [&](int r, const char* prompt, QCheckBox*& c, QLineEdit*& e) {
        c = new QCheckBox(qs(prompt), filter);
        e = new QLineEdit(filter);
        g->addWidget(c, r, 0);
        g->addWidget(e, r, 1);
    };
    row(0, "№ ЭПС:", fNo_, no_);
    row(1, "Дата:", fDate_, date_);
    weekday_ = new QLabel(filter);
    status_ = new QLabel(filter);
    loadDay_ = new QPushButton(qs("Загрузить день"), filter);
    g->addWidget(weekday_, 1, 2);
    g->addWidget(status_, 1, 3);
    g->addWidget(loadDay_, 1, 4);
    row(2, "Отправитель:", fAuthor_, sender_);
    senderName_ = new QLabel(filter);
    g->addWidget(senderName_, 2, 2, 1, 3);
    row(3, "Получатель:", fReceiver_, receiver_);
    row(4, "№ док", fDocNo_, docNo_);
    row(5, "Сумма док", fDocSum_, docSum_);
    direction_ = new QLabel(filter);
    g->addWidget(direction_, 6, 0, 1, 5);
    v_->addWidget(filter);

    auto* sort = new QGroupBox(qs("Сортировка"), host());
    auto* h = new QHBoxLayout(sort);
    auto box = [&](const char* text) {
        auto* c = new QCheckBox(qs(text), sort);
        h->addWidget(c);
        return c;
    };
    sNo_ = box("EDNo");
    sDate_ = box("EDDate");
    sAuthor_ = box("EDAuthor");
    sReceiver_ = box("EDReceiver");
    sDocNo_ = box("№ док");
    sDocSum_ = box("Сумма док");
    sortKey_ = new QLabel(sort);
    h->addWidget(sortKey_, 1);
    v_->addWidget(sort);

    const char* heads[] = {"Тип",        "EDNo",       "EDDate", "EDAuthor",   "EDRef",
                           "№",          "Дата",       "Сумма",  "МЦИ",        "Счет клиента",
                           "Получатель", "Плательщик", "Статус", "Назначение", "ID",
                           "Pos1",       "Pos2",       "Имя"};
    rows_ = new QTableWidget(0, static_cast<int>(std::size(heads)), host());
    QStringList hl;
    for (const char* s : heads)
        hl << qs(s);
    rows_->setHorizontalHeaderLabels(hl);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->verticalHeader()->setVisible(false);
    rows_->setContextMenuPolicy(Qt::CustomContextMenu);
    v_->addWidget(rows_, 1);

    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { p_.show(r + 1); });
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), rows_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { p_.show(rows_->currentRow() + 1); });
    auto* ctrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), rows_, nullptr,
                                    nullptr, Qt::WidgetShortcut);
    connect(ctrlEnter, &QShortcut::activated, this, [this] { pickRow(rows_->currentRow()); });
    connect(rows_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int r = rows_->rowAt(at.y());
        if (r < 0)
            return;
        const std::string author = p_.rows[static_cast<std::size_t>(r)].EDAUTHOR.str();
        menuItem(kit::popup("Выбрать\tCtrlEnter|Просмотр\tEnter|-|Установить фильтр по " + author,
                            this, rows_->viewport()->mapToGlobal(at)),
                 r);
    });
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        p_.EDDATE = dateOf(date_->text());
        p_.dateChanged();
        showState();
    });
    connect(sender_, &QLineEdit::editingFinished, this, [this] {
        p_.EDAUTHOR = fromQs(sender_->text());
        p_.senderChanged();
        senderName_->setText(qs(p_.senderName));
    });
    connect(loadDay_, &QPushButton::clicked, this, [this] {
        take();
        p_.loadDay();
        showState();
    });

    button("Поиск", [this] { search(); });
    pick_ = button("Выбрать", [this] { pickRow(rows_->currentRow()); });
    button("Выход", [this] { closeWith(0); });
    showState();
    resize(980, 620);
}

QCheckBox* EpdPickWindow::check(const char* which, bool sortGroup) const {
    const std::string w = which;
    const std::initializer_list<QCheckBox*> filter = {fNo_,       fDate_,  fAuthor_,
                                                      fReceiver_, fDocNo_, fDocSum_};
    const std::initializer_list<QCheckBox*> sort = {sNo_,       sDate_,  sAuthor_,
                                                    sReceiver_, sDocNo_, sDocSum_};
    for (QCheckBox* c : sortGroup ? sort : filter)
        if (fromQs(c->text()) == w)
            return c;
    return nullptr;
}

void EpdPickWindow::take() {
    p_.FEDNO = fNo_->isChecked();
    p_.EDNO = no_->text().toInt();
    p_.FEDDATE = fDate_->isChecked();
    p_.EDDATE = dateOf(date_->text());
    p_.FEDAUTHOR = fAuthor_->isChecked();
    p_.EDAUTHOR = fromQs(sender_->text());
    p_.FEDRECEIVER = fReceiver_->isChecked();
    p_.EDRECEIVER = fromQs(receiver_->text());
    p_.FDOCNO = fDocNo_->isChecked();
    p_.DOCNO = docNo_->text().toInt();
    p_.FDOCSUM = fDocSum_->isChecked();
    if (!p_.DOCSUM.setText(fromQs(docSum_->text())))
        p_.DOCSUM.v = 0;
    p_.SORTEDNO = sNo_->isChecked();
    p_.SORTEDDATE = sDate_->isChecked();
    p_.SORTEDAUTHOR = sAuthor_->isChecked();
    p_.SORTEDRECEIVER = sReceiver_->isChecked();
    p_.SORTDOCNO = sDocNo_->isChecked();
    p_.SORTDOCSUM = sDocSum_->isChecked();
}

void EpdPickWindow::showState() {
    fNo_->setChecked(p_.FEDNO);
    no_->setText(p_.EDNO ? QString::number(p_.EDNO) : QString());
    fDate_->setChecked(p_.FEDDATE);
    fDate_->setEnabled(p_.dateCheckEnabled);
    date_->setText(qs(dateText(p_.EDDATE)));
    date_->setEnabled(p_.dateEnabled);
    weekday_->setText(qs(p_.weekday));
    status_->setText(qs(p_.dayStatus));
    loadDay_->setEnabled(p_.loadDayEnabled);
    fAuthor_->setChecked(p_.FEDAUTHOR);
    fAuthor_->setEnabled(p_.senderCheckEnabled);
    sender_->setText(qs(p_.EDAUTHOR));
    senderName_->setText(qs(p_.senderName));
    direction_->setText(qs(p_.direction));
    sortKey_->setText(qs(p_.shownSortKey));
    pick_->setVisible(p_.canPick);
    pick_->setEnabled(p_.canPick);

    rows_->setRowCount(static_cast<int>(p_.rows.size()));
    for (int i = 0; i < static_cast<int>(p_.rows.size()); ++i) {
        const tqED1__& r = p_.rows[static_cast<std::size_t>(i)];
        const std::string cells[] = {std::to_string(r.ED_TYPE),
                                     std::to_string(r.EDNO),
                                     edDateText(r.EDDATE),
                                     r.EDAUTHOR.str(),
                                     r.GPARENT_REF.EDNO ? std::to_string(r.GPARENT_REF.EDNO)
                                                        : std::string(),
                                     std::to_string(r.ACCDOCNO),
                                     edDateText(r.ACCDOCDATE),
                                     r.SUM.text(),
                                     r.MCI_SZSTATUS.str(),
                                     r.PAYERPERSONALACC.str(),
                                     r.PAYEENAME.str(),
                                     r.PAYERNAME.str(),
                                     r.SZTRIP.str(),
                                     r.PURPOSE.str(),
                                     std::to_string(r.GFILEPOS.ID),
                                     std::to_string(r.GFILEPOS.POS1),
                                     std::to_string(r.GFILEPOS.POS2),
                                     r.GFILEPOS.SZFN.str()};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
            rows_->setItem(i, c, new QTableWidgetItem(qs(cells[static_cast<std::size_t>(c)])));
    }
    if (p_.selected)
        rows_->selectRow(static_cast<int>(p_.selected) - 1);
    else if (!p_.rows.empty())
        rows_->selectRow(0);
}

void EpdPickWindow::search() {
    take();
    p_.search();
    showState();
}

void EpdPickWindow::pickRow(int row) {
    if (row >= 0 && p_.pick(static_cast<std::size_t>(row) + 1) == 1)
        closeWith(1);
}

void EpdPickWindow::menuItem(int item, int row) {
    if (row < 0)
        return;
    switch (item) {
    case 1:
        pickRow(row);
        break;
    case 2:
        p_.show(static_cast<std::size_t>(row) + 1);
        break;
    case 3:
        take();
        p_.filterBySender(static_cast<std::size_t>(row) + 1);
        showState();
        break;
    default:
        break;
    }
}

} // namespace tq
