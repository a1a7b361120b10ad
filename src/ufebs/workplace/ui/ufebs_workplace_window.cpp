/*
 * Runs the operator's main window over one shared cUFEBC object: choosing and loading a day,
 * showing its trees and lists, and exchanging files with the transport. load() has a worker fill
 * the object, then showDay() copies the results under ownerLock() into the window's own queues,
 * which the views display. refreshExchange() rereads the mailbox separately, and refreshCaptions()
 * must follow changes of the queues because it counts them. Calls arriving from the transport
 * client's thread are queued to the window's thread before they touch a widget. Closing first
 * waits for the workers, then detaches the client.
 */
#include "ufebs/workplace/ui/ufebs_workplace_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/abs_load.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_counts.h"
#include "ufebs/incoming/in_files_batch.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/incoming/select_ed.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/transport_in_file.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/workplace/day_tabs.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/svk_test_server.h"
#include "ufebs/workplace/ui/workplace_list_looks.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_settings.h"
#include "ufebs/workplace/workplace_shared.h"
#include "ufebs/workplace/workplace_text.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <mutex>

namespace tq {

namespace {

const char* const kWorkplaceTitle = "УФЭБС v.4.05";

// What a sending window needs that the settings do not give: the encryption the messages go
// with (the windows refuse the settings' "0" and unknown kinds).
std::string noEncryptionText(std::string_view what) {
    // The argument names the operation that was refused and opens the sentence. mayConnect() uses
    // this text when there is no client object, and two sending buttons use it when their window
    // answers -4.
    return std::string(what) +
           ": в настройках УФЭБС не выбрано шифрование, с которым отправляются сообщения.|"
           "Выберите \"Сигнатура API\" в поле \"Шифрование:\" (вкладка \"Настройка\", "
           "кнопка \"Настройка\", вкладка \"Общие\") и сохраните настройки.";
}

// The weekday of the workplace's day; no day reads as the week's first name, Sunday.
std::string weekdayName(int32_t d) {
    // Dates are day numbers in which 1 January 1801 is 4, so 4 January, a Sunday, is 7 and any
    // multiple of 7 is a Sunday too. Zero stands for no date and is replaced before the name is
    // asked for.
    constexpr int32_t kASunday = 7; // 4 January 1801
    return tcIO().mDate2Words(d ? d : kASunday, 0);
}

// The columns of a day tree row ("По рейсам", "Поступления/Списания", "ГИС-ГМП").
void treeColumns(kit::TreeView& t, const char* first, bool withPayee, bool withDC) {
    // Shared by three trees that differ in the first heading and in two optional columns. The
    // payee's account is inserted in the middle, so with withPayee the positions of the columns
    // after it move by one; address those columns by field and not by a fixed number.
    t.column("STR", first, "", 110, "LSTYLE1")
        .column("SZSYSTEMCODE", "СО", "", 16, "LSTYLE8")
        .column("LDATE", "Дата", "@d6.", 40, "LSTYLE3")
        .column("RSUM", "Сумма", "@n-15.2", 72, "LSTYLE2")
        .column("SZACCCLIENT", "Счет клиента", "", 96, "LSTYLE4")
        .column("SZNAMECLIENT", "Название клиента", "", 100, "LSTYLE5");
    if (withPayee)
        t.column("SZACCCA", "Счет получателя", "", 80, "LSTYLE5");
    t.column("SZNAMECA", "Контрагент", "", 100, "LSTYLE6")
        .column("SZDEST", "Назначение", "", 160, "LSTYLE7")
        .column("EDAUTHOR", "EDRef|EDAuthor", "", 40)
        .column("EDDATE", "EDRef|EDDate", "@d05.", 40)
        .column("EDNO", "EDRef|EDNo", "", 36);
    if (withDC)
        t.column("DC", "DC", "", 12);
    t.shownAs("SZACCCLIENT", [](std::string_view a) { return wp::groupedAccount(wp::trimmed(a)); });
}

void treeStyles(kit::TreeView& t, bool full) {
    // A style number here is the value a row carries in its LSTYLE fields. The main tree passes
    // full and gets three more styles, 12, 14 and 20, which the receipts tree does without.
    t.defineStyle(1, {QColor(0, 128, 0)})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::gray)})
        .defineStyle(4, {QColor(Qt::red)})
        .defineStyle(5, {QColor(Qt::red)});
    if (full)
        t.defineStyle(14, {QColor(Qt::red)})
            .defineStyle(20, {QColor(Qt::red)})
            .defineStyle(12, {QColor(Qt::darkBlue)});
}

// The columns of the message rows of "СПФС" and "7xx8xx".
void rows8Columns(kit::ListView& l, bool bankShown) {
    // Without the bank the column is still created, with zero width, and then hidden by its
    // position. Counting from 0, EDNO is 0 and SZBANK2 is 4, so a column added before it would
    // make the hiding below hit another one.
    l.column("EDNO", "EDNo", "", 36, "LSTYLE01")
        .column("SZTYPE", "Тип", "", 40, "LSTYLE02")
        .column("SZTYPE_DESC", "Содержание", "", 120, "LSTYLE03")
        .column("LFILE", "ID_File", "", 30, "LSTYLE04")
        .column("SZBANK2", "Банк-корреспондент", "", bankShown ? 110 : 0, "LSTYLE05")
        .column("SZDESC1", "Пояснения", "", 120, "LSTYLE06")
        .column("SZDESC2", "Описание", "", 160, "LSTYLE07");
    if (!bankShown)
        l.setColumnHidden(4, true);
    l.defineStyle(1, {QColor(0, 128, 0)})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::red)});
}

} // namespace

// The order matters. The settings are read before build() shows values from them, the timer exists
// before build() publishes the window in PWINDOW, and setDate() and the refresh calls come after
// build() because they write into widgets it creates. No day is loaded here; the operator starts
// that.
UfebsWorkplaceWindow::UfebsWorkplaceWindow(cUFEBC& u, int onlyUfebs, QWidget* parent)
    : kit::Window(kWorkplaceTitle, parent), u_(u), onlyUfebs_(onlyUfebs), title_(kWorkplaceTitle) {
    moveOnWithEnter();
    // Opening: the settings, the production circuit, an empty day in view.
    u_.mInit();
    {
        // The lock covers the whole reset, so another thread that honours it cannot see new
        // settings together with the trees and sums of an earlier day. The contour is set before
        // mSelectAstraSVK(), which makes its selection from the object's state.
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        u_.mReadINI();
        u_.FSVK_TEST = 0;
        u_.mSelectAstraSVK();
        cED_Tree& t = edTree(u_);
        t.PQU.free();
        t.PQSV.free();
        for (edsum& s : u_.SUM)
            s = edsum{};
        u_.FLOADSOFT = 0;
        u_.mCalcTimeShift();
    }
    date_ = today();
    // The transport-server client's one-shot timer: its period of 30 hundredths asks for the
    // client's next send, made on this window's thread; any other period does nothing.
    svkTimer_ = new QTimer(this);
    svkTimer_->setSingleShot(true);
    connect(svkTimer_, &QTimer::timeout, this, [this] {
        // The period is looked at when the timer fires, not when it is armed: armTimer() stores it
        // in svkPeriod_. The client object may be absent, hence the second test.
        if (svkPeriod_ == 30 && u_.PCISVK)
            u_.PCISVK->send(1);
    });
    build();
    setDate(date_);
    refreshExchange();
    if (wp::trimmed(u_.SZTRS_APP.view()) == "2")
        refreshMessages();
    refreshCaptions();
}

// Worker jobs hold a pointer to this window, so they must finish before its members go. PWINDOW is
// cleared only if it still points here, so a window that registered later keeps its registration.
UfebsWorkplaceWindow::~UfebsWorkplaceWindow() {
    waitLoaded();
    if (u_.PWINDOW == this)
        u_.PWINDOW = nullptr;
}

namespace {

// Ctrl+A in the day's date selects its first part, the day, where "select all" left the whole
// text to the first key typed: "05.03.26" typed then is the 5th of March 2026, part by part.
class DateSelectAll final : public QObject {
public:
    using QObject::QObject;
    // Follows the digits typed in the date, so that a point typed after a filled part does not
    // move the edit twice. With "05.03.26", the 5 is the second digit: advanced_ becomes true and
    // the next point is swallowed. With "5.03.26" only one digit precedes the point, so the point
    // passes through and moves the edit itself.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::SelectAll))
                if (auto* d = qobject_cast<QDateEdit*>(watched)) {
                    // The counters start anew with the selection, because digits typed earlier
                    // belong to another part. Returning true keeps the key from the edit, whose
                    // own handling would select the whole text.
                    d->setSelectedSection(QDateTimeEdit::DaySection);
                    digits_ = 0;
                    advanced_ = false;
                    return true;
                }
            const QString t = k->text();
            // advanced_ takes the result of the comparison, not the count: the first digit gives 1
            // == 2, false, and the second gives true. The count then returns to 0 for the next
            // part.
            if (t.size() == 1 && t[0].isDigit()) {
                // Two digits fill a part and the edit moves on to the next by itself.
                advanced_ = ++digits_ == 2;
                if (advanced_)
                    digits_ = 0;
            } else if (t == u"."_qs || t == u","_qs) {
                digits_ = 0;
                // The point after a filled part is the move already made.
                if (advanced_) {
                    advanced_ = false;
                    return true;
                }
            } else {
                // Any other key, such as an arrow or Backspace, may change the part or its text,
                // so the count of typed digits no longer holds.
                digits_ = 0;
                advanced_ = false;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    int digits_ = 0;
    bool advanced_ = false;
};

} // namespace

// Creates the widgets from top to bottom and connects them. Several steps depend on their place:
// the tabs' titles are recorded after the last tab is added and before counts are put into them,
// the connection list is filled before its handler is attached, and PWINDOW is set once the
// controls the client's calls change exist.
void UfebsWorkplaceWindow::build() {
    // Top strip.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(qs("Дата"), host()));
    dateEdit_ = new QDateEdit(host());
    dateEdit_->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    dateEdit_->setCalendarPopup(true);
    // The edit is the filter's parent, so the filter is deleted together with it.
    dateEdit_->installEventFilter(new DateSelectAll(dateEdit_));
    top->addWidget(dateEdit_);
    weekday_ = new QLabel(host());
    top->addWidget(weekday_);
    test_ = new QCheckBox(qs("Тестовый контур"), host());
    test_->setToolTip(qs("Переключиться на тестовый стенд"));
    top->addWidget(test_);
    auto* loadBtn = new QPushButton(qs("Загрузить"), host());
    loadBtn->setToolTip(qs("Загрузить данные за дату"));
    top->addWidget(loadBtn);
    soft_ = new QCheckBox(qs("Мягкая загрузка"), host());
    soft_->setEnabled(false);
    top->addWidget(soft_);
    auto* skip = new QCheckBox(qs("Пропуск"), host());
    auto* skipSpr = new QCheckBox(qs("Skip_Spr"), host());
    auto* log = new QCheckBox(qs("Log"), host());
    auto* spfs = new QCheckBox(qs("СПФС"), host());
    spfs->setToolTip(qs("СПФС (ED5*)"));
    for (QWidget* w : {static_cast<QWidget*>(skip), static_cast<QWidget*>(skipSpr),
                       static_cast<QWidget*>(log), static_cast<QWidget*>(spfs)})
        top->addWidget(w);
    top->addStretch(1);
    v_->addLayout(top);
    // A new date changes only date_ and the weekday. The day in view stays until load() is called,
    // so date_ and u_.LDATE can differ.
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        date_ = fromQDate(d);
        weekday_->setText(qs(weekdayName(date_)));
    });
    connect(test_, &QCheckBox::toggled, this, [this](bool on) {
        // The switch loads the other contour's day in place of the one in view: asked first.
        if (dayInView_ &&
            message("Тестовый контур",
                    std::string(on ? "Переключиться на тестовый контур?"
                                   : "Вернуться на промышленный контур?") +
                        "|Загруженный день " + wp::dmy(u_.LDATE) +
                        " будет закрыт, и будет загружен день другого контура.",
                    Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes) {
            // Putting the switch back would send toggled again, with the opposite value, and ask a
            // second question. Blocking the signals for this scope leaves the contour and the day
            // untouched after a refusal.
            const QSignalBlocker quiet(test_);
            test_->setChecked(!on);
            return;
        }
        switchContour(on);
    });
    connect(loadBtn, &QPushButton::clicked, this, [this] { load(); });
    // These switches only change sw_. load() copies it when it starts, so a change made during a
    // load applies to the next one.
    connect(skip, &QCheckBox::toggled, this, [this](bool on) { sw_.noError = on; });
    connect(skipSpr, &QCheckBox::toggled, this, [this](bool on) { sw_.skipSpr = on; });
    connect(log, &QCheckBox::toggled, this, [this](bool on) { sw_.log = on; });
    connect(soft_, &QCheckBox::toggled, this, [this](bool on) { u_.FLOADSOFT = on; });
    connect(spfs, &QCheckBox::toggled, this, [this](bool on) {
        u_.FSPFS = on;
        refreshExchange();
    });
    // Soft loading starts disabled and is opened by Ctrl+S in the date or in the main tree.
    // Setting the check sends toggled, and that handler sets u_.FLOADSOFT; nothing is sent if it
    // was already checked.
    auto unlockSoft = [this] {
        soft_->setEnabled(true);
        soft_->setChecked(true);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), dateEdit_, nullptr, nullptr,
                          Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, this, unlockSoft);

    // The sheet of tabs.
    tabs_ = this->tabs();
    Form& pU = tab("По рейсам");
    treeU_ = &pU.tree(qU_, "LEVEL");
    treeColumns(*treeU_, "№ док", false, true);
    treeStyles(*treeU_, true);
    // Documents stand on level 3 in this tree and on level 2 in the receipts tree, so the level is
    // passed along. A row of another level is opened or closed like a branch.
    treeU_->onChoose([this](std::size_t pos) { openRowOf(qU_, pos, treeU_, 3); });
    // A document's error text takes the place of its payment purpose in the status field, so a
    // refused document shows the reason as soon as it is selected.
    treeU_->onSelect([this](std::size_t pos) {
        if (const tqURow* r = qU_.get(pos))
            setStatusField(1, r->ERRORDIAGNOSTIC.empty() ? r->SZDEST.view()
                                                         : r->ERRORDIAGNOSTIC.view());
    });
    treeU_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeU_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { treePopup(treeU_->viewport()->mapToGlobal(p)); });
    // The shortcut acts only while the widget or one of its children has the focus. That lets one
    // key mean different things: F9 in the main tree runs mNOP2ABS, while F9 in the payment list
    // calls payToABS().
    auto key = [this](QWidget* w, QKeySequence k, std::function<void()> fn) {
        auto* s = new QShortcut(k, w, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    key(treeU_, QKeySequence(Qt::Key_F8),
        [this] { runAction(workplaceActions().mPrint_MCI, "Ожидаемые платежи"); });
    // The action receives the position of the current row, not the row itself. The view and its
    // queue share that numbering.
    key(treeU_, QKeySequence(Qt::Key_F9), [this] {
        WorkplaceActions::run(workplaceActions().mNOP2ABS, u_, static_cast<int>(treeU_->current()),
                              "НОП 2 АБС");
    });
    key(treeU_, QKeySequence(Qt::Key_F10),
        [this] { WorkplaceActions::run(workplaceActions().mViewDayBase, u_, 0, "База"); });
    key(treeU_, QKeySequence(Qt::CTRL | Qt::Key_S), unlockSoft);
    key(treeU_, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { DayCounts::mViewDayCounts(u_); });
    // The second argument chooses mLoadAndBuild instead of the ordinary mLoadButton on the worker.
    // The shortcut belongs to the window, so it works from any tab.
    key(this, QKeySequence(Qt::CTRL | Qt::Key_F5), [this] { load(false, true); });

    Form& pSum = tab("Сводная");
    summary_ = pSum.tabs();
    Form& pVIP = pSum.tab("Выписки");
    treeVIP_ = &pVIP.tree(qVIP_, "LLEVEL");
    treeVIP_->column("SZSTR", "Счет", "", 130, "LSTYLE01")
        .column("ENTERBAL", "Входящий остаток", "@n-15.2B", 72, "LSTYLE02")
        .column("DEBETSUM", "Обороты|Дебет", "@n-15.2B", 60, "LSTYLE03")
        .column("CREDITSUM", "Обороты|Кредит", "@n-15.2B", 60, "LSTYLE04")
        .column("OUTBAL", "Исходящий остаток", "@n-15.2B", 72, "LSTYLE05")
        .column("SZDESC", "Описание", "", 80, "LSTYLE06");
    treeVIP_->defineStyle(1, {QColor(Qt::black), {}, {}, {}, true})
        .defineStyle(2, {QColor(Qt::blue)})
        .defineStyle(3, {QColor(Qt::gray)});
    // Only rows of level 3 carry the reference of a document; on the levels above a double click
    // opens nothing.
    treeVIP_->onChoose([this](std::size_t pos) {
        if (const tqVIP* r = qVIP_.get(pos); r && r->LLEVEL == 3)
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    Form& pSV = pSum.tab("Поступления/Списания");
    treeSV_ = &pSV.tree(qSV_, "LEVEL");
    treeColumns(*treeSV_, "№ док", false, false);
    treeStyles(*treeSV_, false);
    treeSV_->onChoose([this](std::size_t pos) { openRowOf(qSV_, pos, treeSV_, 2); });
    treeSV_->onSelect([this](std::size_t pos) {
        if (const tqURow* r = qSV_.get(pos)) {
            setStatusField(1, r->SZDEST.view());
            setStatusField(2, "Рейс " + r->SZTRIP.str());
        }
    });
    treeSV_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeSV_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        if (!qSV_.get(treeSV_->current()))
            return;
        if (kit::popup("Печать", this, treeSV_->viewport()->mapToGlobal(p)) == 1)
            runAction(workplaceActions().mPrintStatement, "Печать");
    });
    Form& pLR = pSum.tab("РНП (отправленные)");
    listLRNP_ = &pLR.list(lqRNP_);
    Form& pR = pSum.tab("PEPD");
    listRNP_ = &pR.list(qRNP_);
    // Both lists get the same first eleven columns, so EDQUANTITY is column 4 and SUM column 5 in
    // each, counting from 0. showDay() writes the totals into the headings by these two numbers; a
    // column inserted before them must be matched there. SESSIONID and ERRORDIAGNOSTIC exist only
    // in the second list.
    for (kit::ListView* l : {listLRNP_, listRNP_}) {
        l->column("ED_TYPE", l == listRNP_ ? "ED_Type" : "EDType", "", 40)
            .column("EDNO", "Номер", "", 36)
            .column("EDDATE", "Дата", "@d6.", 40)
            .column("EDCREATIONTIME", "CrTime", "@t4", 32)
            .column("EDQUANTITY", "Кол-во|", "", 30)
            .column("SUM", "Сумма|", "@n-15.2B", 56)
            .column("INIT_EDNO", "InitialPacketED|EDNo", "", 36)
            .column("INIT_EDDATE", "InitialPacketED|EDDate", "@d6.", 40)
            .column("INIT_EDAUTHOR", "InitialPacketED|EDAuthor", "", 40)
            .column("SYSTEMCODE", "SystemCode|Code", "", 16)
            .column("SZSYSTEMCODE", "SystemCode|Описание", "", 60);
        if (l == listRNP_)
            l->column("SESSIONID", "SessionID", "", 20);
        l->column("CTRLCODE", "Ответ МЦИ|CtrlCode", "", 24)
            .column("CTRLTIME", "Ответ МЦИ|CtrlTime", "@t4", 32)
            .column("ANNOTATION", "Ответ МЦИ|Annotation", "", 120);
        if (l == listRNP_)
            l->column("ERRORDIAGNOSTIC", "Ответ МЦИ|ErrorDiagnostic", "", 120);
    }
    // The list mixes packets and single documents. A row of type PacketEPD opens the register
    // view, any other the document by its reference.
    listLRNP_->onChoose([this](std::size_t pos) {
        const tqPEPDRow* r = lqRNP_.get(pos);
        if (!r)
            return;
        if (r->ED_TYPE.view() == "PacketEPD")
            mViewRNP(u_, r->EDNO, r->EDDATE, r->EDAUTHOR.view());
        else
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    // Rows whose INOUT is neither 1 nor 2 are not opened.
    listRNP_->onChoose([this](std::size_t pos) {
        if (const tqPEPDRow* r = qRNP_.get(pos); r && (r->INOUT == 1 || r->INOUT == 2))
            PacketViews::viewByRef(u_, "PacketEPD", r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    listRNP_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listRNP_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        if (!qRNP_.get(listRNP_->current()))
            return;
        if (kit::popup("Список отправленных", this, listRNP_->viewport()->mapToGlobal(p)) == 1)
            runAction(workplaceActions().mViewRNPList, "Список отправленных");
    });
    Form& pN = pSum.tab("по Банкам");
    treeNOP_ = &pN.tree(qNOP_, "LEVEL");
    treeNOP_->column("STR", "№ док", "", 60, "LSTYLE1")
        .column("NDATE", "Дата", "@d6.", 0)
        .column("SUMD", "Обороты|Дебет", "@n-15.2B", 56, "LSTYLE4")
        .column("SUMC", "Обороты|Кредит", "@n-15.2B", 56, "LSTYLE2")
        .column("SZCLIENT", "Название клиента", "", 100, "LSTYLE5")
        .column("SZCA", "Контрагент", "", 100, "LSTYLE6")
        .column("SZDEST", "Назначение", "", 160, "LSTYLE7");
    treeNOP_->setColumnHidden(1, true);
    treeNOP_->defineStyle(1, {QColor(Qt::red)})
        .defineStyle(2, {QColor(Qt::darkBlue)})
        .defineStyle(3, {QColor(Qt::black)})
        .defineStyle(4, {QColor(Qt::darkBlue), {}, {}, {}, true});
    treeNOP_->onChoose([this](std::size_t pos) {
        if (const tqNOP* r = qNOP_.get(pos); r && r->LEV == 3)
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    Form& pA = pSum.tab("по Клиентам");
    treeACC_ = &pA.tree(qACC_, "LEVEL");
    treeACC_->column("SZACC", "Acc", "", 110, "LSTYLE1")
        .column("DEBET", "Debet", "@n-15.2B", 56, "LSTYLE2")
        .column("CREDIT", "Credit", "@n-15.2B", 56, "LSTYLE3")
        .column("SZCLIENNAME", "Название счета", "", 100, "LSTYLE5")
        .column("SZTRIP", "Рейс", "", 30, "LSTYLE4")
        .column("SZDEST", "Назначение", "", 160, "LSTYLE6");
    treeACC_->shownAs("SZACC",
                      [](std::string_view a) { return wp::groupedAccount(wp::trimmed(a)); });
    treeACC_->defineStyle(1, {QColor(0, 128, 0)})
        .defineStyle(2, {QColor(0, 128, 0), {}, {}, {}, true});
    // The sign of LEVEL is dropped, so -2 counts as 2. Level 2 rows are documents; clientPopup()
    // makes the same test to enable its document entries.
    treeACC_->onChoose([this](std::size_t pos) {
        if (const tqACC* r = qACC_.get(pos); r && std::abs(r->LEVEL) == 2)
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    treeACC_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeACC_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { clientPopup(treeACC_->viewport()->mapToGlobal(p)); });

    Form& pG = tab("ГИС-ГМП");
    {
        // A GIS GMP file of any folder shown as its tag tree.
        auto* gbox = new QWidget(pG.host());
        auto* grow = new QHBoxLayout(gbox);
        grow->setContentsMargins(0, 0, 0, 0);
        grow->addWidget(new QLabel(qs("ГИС-ГМП"), gbox));
        auto* pick = new QPushButton(QStringLiteral("..."), gbox);
        grow->addWidget(pick);
        grow->addStretch(1);
        pG.add(gbox);
        // pickFiles() gives an empty vector when nothing was chosen. Only the first file is shown,
        // even if more come back.
        connect(pick, &QPushButton::clicked, this, [] {
            FilePick f;
            f.title = "Файл ГИС-ГМП";
            f.filter = "XML (*.xml)|*.xml|Все файлы|*.*";
            const std::vector<std::string> files = ui().pickFiles(f);
            if (!files.empty())
                cXML().mViewXMLFile(files.front());
        });
    }
    treeGIS_ = &pG.tree(qGIS_, "LEVEL");
    treeColumns(*treeGIS_, "Фильтр", true, false);
    treeGIS_->defineStyle(1, {QColor(0, 128, 0)}).defineStyle(2, {QColor(Qt::blue)});
    treeGIS_->onChoose([this](std::size_t pos) {
        if (const tqURow* r = qGIS_.get(pos); r && r->ULEVEL == 2)
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });

    // The exchange with the transport client.
    Form& pX = tab("Обмен");
    // The transport server's messages (transport kind "2"), coloured by their state.
    listMsg_ = &pX.list(qMsg_);
    listMsg_->column("INSTANCEID", "InstanceID", "", 90, "LSTYLE1")
        .column("DATE", "Date", "@d6.", 60, "LSTYLE2")
        .column("TIME", "Time", "@t4", 52, "LSTYLE3")
        .column("MESSAGEFORMAT", "Формат", "", 40, "LSTYLE4")
        .column("PRIORITY", "Пр", "", 14, "LSTYLE5")
        .column("LEGACYTRANSPORTFILENAME", "LegacyTransportName", "", 100, "LSTYLE6")
        .column("SZSTATUS", "Состояние", "", 64, "LSTYLE7")
        .column("LSIZE", "Размер", "", 36, "LSTYLE8")
        .column("SZFULLNAME", "Полной путь", "", 160, "LSTYLE9");
    kit::CellStyle notFetched{QColor(0, 128, 0)};
    notFetched.bold = true;
    kit::CellStyle marked{QColor(Qt::blue)};
    marked.italic = true;
    listMsg_->defineStyle(1, notFetched).defineStyle(2, marked).defineStyle(3, {QColor(Qt::gray)});
    listMsg_->onChoose([this](std::size_t pos) { chooseMessage(pos); });
    listRec_ = &pX.list(qRec_);
    listRec_->column("NAME", "Входящие (Receive)", "", 120)
        .column("DATE", "Date", "@d05.", 36)
        .column("TIME", "Time", "@t4", 32)
        .column("SIZE", "Size", "", 30)
        .column("SZFULLNAME", "FullName", "", 160)
        .column("SZDESC", "Описание", "", 0);
    listRec_->onChoose([this](std::size_t pos) { processReceived(pos); });
    listRec_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listRec_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { receivedPopup(listRec_->viewport()->mapToGlobal(p)); });
    listSend_ = &pX.list(qSend_);
    listSend_->column("NAME", "Исходящие (Send)", "", 120)
        .column("DATE", "Date", "@d05.", 36)
        .column("TIME", "Time", "@t4", 32)
        .column("SIZE", "Size", "", 30)
        .column("SZFULLNAME", "FullName", "", 160);
    listSend_->onChoose([this](std::size_t pos) {
        if (const tqFiles* f = qSend_.get(pos)) {
            TransportFiles(u_).mViewFileTags(f->SZFULLNAME.view());
        }
    });
    listSend_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row is looked up before the popup opens, so a click in an empty list shows no menu. The
    // second entry passes the current key-set profile, u_.ID_CERT, for the decryption.
    connect(listSend_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        const std::size_t pos = listSend_->current();
        const tqFiles* f = qSend_.get(pos);
        if (!f)
            return;
        const int n = kit::popup("Просмотр файла в XML\tEnter|Просмотр с расшифровкой", this,
                                 listSend_->viewport()->mapToGlobal(p));
        if (n == 1) {
            TransportFiles(u_).mViewFileTags(f->SZFULLNAME.view());
        } else if (n == 2) {
            TransportFiles(u_).mPreviewTransportFile(f->SZFULLNAME.view(), u_.ID_CERT);
        }
    });
    auto* xbox = new QWidget(pX.host());
    auto* xrow = new QHBoxLayout(xbox);
    // This helper captures build()'s locals by reference and may be called only while build()
    // runs. The handlers passed to it outlive build(), so they must capture the window and not
    // these locals.
    auto xbtn = [&](const char* text, const char* tip, std::function<void()> fn) {
        auto* b = new QPushButton(qs(text), xbox);
        if (*tip)
            b->setToolTip(qs(tip));
        connect(b, &QPushButton::clicked, this, std::move(fn));
        xrow->addWidget(b);
    };
    xbtn("Обновить", "", [this] {
        refreshExchange();
        if (wp::trimmed(u_.SZTRS_APP.view()) == "2")
            refreshMessages();
    });
    xbtn("Все", "Обработать все принятые файлы", [this] { processAll(); });
    xbtn("АБС", "Запустить cmd загрузки XML в АБС", [this] { AbsLoad::mRunLoadInABS(u_, 0, 0); });
    xbtn("getList", "", [this] { getList(); });
    xbtn("СВК сервер", "Запустить тестовый СВК сервер (HTTP)", [this] {
        const int rc = SvkTestServer::mTest(u_, SvkTestServer::kPort);
        if (rc == 0)
            testServer_ = true;
        else
            message("СВК сервер", SvkTestServer::failureText(rc), Icon::Warning);
    });
    // Transport kind "2" is served over the window's own connection and returns at once. The other
    // kinds run a client on a worker; for kind "3" a zero result means files were processed, so
    // the day is loaded again in full, without the soft mode. The exchange lists are reread
    // whatever the result.
    xbtn("Связь", "Соединиться с МЦИ. Запросить сообщения.", [this] {
        if (wp::trimmed(u_.SZTRS_APP.view()) == "2") {
            sendToServer();
            return;
        }
        // The transport client runs and is waited for on a worker, never on the window.
        workers_.run<int>(
            "Связь", [this] { return TransportOut(u_).mRunTransportClient(); },
            [this](int r) {
                if (r == 0 && std::string_view(u_.SZTRS_APP.view()) == "3") {
                    u_.mTrace("! Транспортный модуль отработал файл(ы). Необходимо перестроить "
                              "дерево.",
                              0);
                    load(true);
                }
                refreshExchange();
                // What the transport server holds for the bank, as the client saved it.
                if (wp::trimmed(u_.SZTRS_APP.view()) == "2")
                    refreshMessages();
            });
    });
    xbtn("Запрос", "Создать запрос в МЦИ", [this] {
        runAction(workplaceActions().mCreateRequest, "Запрос");
        refreshExchange();
    });
    xbtn("ED 501", "Создать новый ED501", [this] {
        runAction(workplaceActions().mCreateED501, "ED 501");
        refreshExchange();
    });
    xbtn("ED 244", "Создать новый ED244", [this] {
        runAction(workplaceActions().mCreateED244, "ED 244");
        refreshExchange();
    });
    // The answer tells who informs the operator: -4 and UFEBS_NOT_AVAILABLE are explained here,
    // while other results need no message from this handler. The exchange lists are refreshed in
    // each case.
    xbtn("Срочный ПД", "Выбрать и Отправить ED101 по БЭСП", [this] {
        // The window refuses a missing day itself (and says so); a client setting it cannot
        // work with is said here.
        const int r = ufebsSendBESP(u_, u_.LDATE);
        if (r == -4)
            message("Срочный ПД", noEncryptionText("Срочная отправка (БЭСП)"), Icon::Warning);
        else if (r == UFEBS_NOT_AVAILABLE)
            message("Срочный ПД", "Окно срочной отправки в этой версии программы недоступно.",
                    Icon::Warning);
        refreshExchange();
    });
    xbtn("РНП", "Выбрать и Отправить РНП", [this] {
        // The protected circuit's register window on the test contour or with variant 3.
        if (u_.FSVK_TEST || u_.mGetProfileVZ() == 3)
            ufebsSelectRNP(u_, u_.LDATE);
        else
            mSendRNP(u_, u_.LDATE);
        refreshExchange();
    });
    // u_.LDATE is the day held by the object, not the date in the edit, so a date chosen but not
    // loaded still counts as no day.
    xbtn("Одиночный ED", "", [this] {
        if (u_.LDATE == 0) {
            message("", "День не загружен!");
            return;
        }
        if (SelectED::mSelectED(u_, u_.LDATE) == -4)
            message("Одиночный ED", noEncryptionText("Отправка одиночного ED"), Icon::Warning);
        refreshExchange();
    });
    xrow->addStretch(1);
    pX.add(xbox);

    // The day tabs' lists.
    Form& p113 = tab("На оплату");
    p113.text("Выставляемые на оплату инкассовые поручения и выставляемые на оплату платежные "
              "требования ED113 ED114");
    list113_ = &p113.list(q113_);
    list113_->column("SZTYPE", "Тип", "", 20, "LSTYLE01")
        .column("SZTYPE_DESC", "Содержание", "", 80, "LSTYLE02")
        .column("LFILE", "ID_File", "", 24, "LSTYLE03")
        .column("SZBANK2", "Банк", "", 100, "LSTYLE04")
        .column("SUM", "Сумма", "@n-15.2", 56, "LSTYLE05")
        .column("SZPAYER", "Плательщик", "", 100, "LSTYLE06")
        .column("SZPAYEE", "Получатель", "", 100, "LSTYLE07")
        .column("SZNOTE", "Описание", "", 120, "LSTYLE08");
    list113_->defineStyle(1, {QColor(0, 128, 0)}).defineStyle(2, {QColor(Qt::blue)});
    list113_->onChoose([this](std::size_t pos) {
        if (const tq113_114* r = q113_.get(pos))
            WorkplaceShared::mView113_114Row(u_, *r);
    });
    list113_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list113_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { payPopup(list113_->viewport()->mapToGlobal(p)); });
    key(list113_, QKeySequence(Qt::Key_F9), [this] { payToABS(); });
    key(list113_, QKeySequence(Qt::Key_F4), [this] {
        runAction(workplaceActions().mED274List, "Ответ на ED273 списком");
        refreshExchange();
    });
    Form& pQA = tab("Запрос-Ответ");
    pQA.text("Запрос на получение информации по ЭПС участника (ED243) - Ответ на запрос участника "
             "(ED244)");
    list243_ = &pQA.list(q243_);
    list243_->column("SZTYPE", "Тип", "", 24, "LSTYLE01")
        .column("SZTYPE_DESC", "Содержание", "", 70, "LSTYLE02")
        .column("SZBANK2", "Банк", "", 100, "LSTYLE03")
        .column("SZREQUEST", "Запрос", "", 120, "LSTYLE04")
        .column("SZANSWER", "Ответ", "", 120, "LSTYLE05")
        .column("SZSTATUS", "Статус", "", 60, "LSTYLE06")
        .column("SZNOTE", "Описание", "", 120, "LSTYLE07");
    list243_->defineStyle(1, {QColor(0, 128, 0)}).defineStyle(2, {QColor(Qt::blue)});
    // The row keeps only PTR, a position in the object's day list for its type. The type is found
    // first, then the list, the record and the registry entry; if one of them is missing nothing
    // is shown.
    list243_->onChoose([this](std::size_t pos) {
        const tq243_244* r = q243_.get(pos);
        if (!r)
            return;
        const std::string type(DayTabs::typeOf(*r));
        EdDayList* l = u_.PQ(type);
        void* rec = l ? l->at(static_cast<std::size_t>(r->PTR)) : nullptr;
        const EdType* t = edRegistry().find(type);
        if (!rec || !t)
            return;
        EdAny a;
        a.type = t;
        // The day list owns the record, so the shared pointer gets a deleter that does nothing.
        // With the usual one the record would be freed when this handler ends and the day list
        // would keep a dangling pointer.
        a.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
        edRegistry().view(u_, a, 0);
    });
    Form& pS = tab("СПФС");
    pS.text("Центр обработки сообщений + ED501 конверт для ЭС в собственных форматах участников "
            "электронного обмена");
    listCOS_ = &pS.list(qCOS_);
    rows8Columns(*listCOS_, true);
    listCOS_->onChoose([this](std::size_t pos) {
        if (const tq8Row* r = qCOS_.get(pos))
            u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    {
        // The creation buttons of the financial messages.
        static const std::pair<int, const char*> kSpfs[] = {
            {501, "ED501 конверт для ЭС в собственных форматах\r\nучастников электронного обмена"},
            {503, "Конверт для финансовых сообщений о переводе денежных средств"},
            {512, "Распоряжение для упроавления реквизитами получателей"},
            {540, "Запрос информации о переданных/полученных ЭС "},
            {542, "Запрос на повторное получение сообщения"},
            {573, "Запрос Справочника участников обмена сообщениями через ЦОС"},
            {599, "Зонд - проверка работы ЦОС"}};
        for (const auto& [no, tip] : kSpfs) {
            // A plain copy is taken because a structured binding cannot be captured portably by a
            // lambda, and each button needs its own number.
            const int n = no;
            pS.button(
                "ED " + std::to_string(n),
                [this, n] {
                    // ED501 has its own action; the other numbers go to the common mCreateOnTab.
                    // For 503 the call gets n = 503 and the file is handed to the transport
                    // afterwards, while for 501 only the exchange lists are refreshed.
                    const int r = n == 501 ? runAction(workplaceActions().mCreateED501, "ED 501")
                                           : WorkplaceActions::run(workplaceActions().mCreateOnTab,
                                                                   u_, n, "СПФС");
                    afterCreation(r, n != 501);
                },
                tip);
        }
    }
    Form& pC = tab("Касса");
    pC.text("Заявка на получение или сдачу денежной наличности");
    treeCash_ = &pC.tree(qCash_, "LLEVEL");
    treeCash_->column("STR", "Сообщение", "", 100, "LSTYLE01")
        .column("SZDESC", "Описание", "", 120, "LSTYLE02")
        .column("DOCDATE", "Дата", "@d6.", 40, "LSTYLE03")
        .column("DOCNO", "Номер", "", 30, "LSTYLE04")
        .column("SZOPERATIONTYPE", "Операция", "", 80, "LSTYLE05")
        .column("OPERATIONDATE", "Дата оп", "@d6.", 40, "LSTYLE06")
        .column("SUM", "Сумма", "@n-15.2B", 56, "LSTYLE07")
        .column("ACC", "Счет", "", 90, "LSTYLE08")
        .column("SZNOTE", "Пояснения", "", 160, "LSTYLE09");
    cashListLook(*treeCash_);
    treeCash_->onChoose([this](std::size_t pos) {
        if (const tqCashRow* r = qCash_.get(pos))
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    treeCash_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeCash_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { cashPopup(treeCash_->viewport()->mapToGlobal(p)); });
    pC.button(
        "ED 462",
        [this] { afterCreation(runAction(workplaceActions().mCashPopup, "ED 462"), false); },
        "Создать новый ED462");
    // The tab's background opens the same menu as the tree, so a request can be created while the
    // tree has no rows to click.
    QWidget* cashHost = pC.host();
    cashHost->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cashHost, &QWidget::customContextMenuRequested, this,
            [this, cashHost](QPoint p) { cashPopup(cashHost->mapToGlobal(p)); });
    Form& pSED = tab("СЭД");
    pSED.text("Сводный экономический департамент");
    treeSED_ = &pSED.tree(qSED_, "LLEVEL");
    treeSED_->column("SZSTR", "Сообщение", "", 90, "LSTYLE01")
        .column("SZEDTYPE", "Тип", "", 24, "LSTYLE02")
        .column("LDATE", "Дата", "@d6.", 40, "LSTYLE03")
        .column("LTIME", "Время", "@t4", 32, "LSTYLE04")
        .column("SZCONTENT", "Содержание", "", 80, "LSTYLE05")
        .column("RSUM", "Сумма", "@n-15.2B", 56, "LSTYLE06")
        .column("SZSTATUS", "Статус", "", 40, "LSTYLE07")
        .column("SZDESC", "Описание", "", 120, "LSTYLE08");
    // The look remembers the tab's title in the object: the counted title is built on it.
    mSetSEDListLook(u_, *treeSED_, fromQs(tabs_->tabText(tabs_->indexOf(pSED.host()))));
    treeSED_->onChoose([this](std::size_t pos) {
        if (const tqSED* r = qSED_.get(pos))
            u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    treeSED_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeSED_, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { sedPopup(treeSED_->viewport()->mapToGlobal(p)); });
    Form& pStop = tab("ЭД209");
    listStop_ = &pStop.list(qStop_);
    listStop_->column("SZEDTYPE", "EDtype", "", 40)
        .column("SZEDDESC", "Описание", "", 100)
        .column("BIC", "BIC", "", 50)
        .column("NAME", "BankName", "", 120)
        .column("STOPPAGEMODE", "OperatingModeCode|К", "", 10)
        .column("SZSTOPPAGEMODE", "OperatingModeCode|szCode", "", 80)
        .column("STOPPAGEDATE", "Date|Begin", "@d6.", 50)
        .column("STOPPAGEENDDATE", "Date|End", "@d6.", 50)
        .column("STOPPAGEREASON", "StoppageReason|Код", "", 16)
        .column("SZSTOPPAGEREASON", "StoppageReason|Описание", "", 100)
        .column("REASONADDTEXT", "Annotation", "", 160);
    listStop_->onChoose([this](std::size_t pos) {
        if (const tqStopBESP* r = qStop_.get(pos))
            u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    Form& p8 = tab("7xx8xx");
    list8_ = &p8.list(q8_);
    rows8Columns(*list8_, false);
    list8_->onChoose([this](std::size_t pos) {
        if (const tq8Row* r = q8_.get(pos))
            u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    {
        static const std::pair<int, const char*> k8[] = {
            {801, "Запрос информации о ликвидности (полной или краткой)"},
            {804, "Запрос перечня платежных распоряжений, помещенных в очереди"},
            {806, "Запрос изменений в справочнике БИК"},
            {799, "Зонд"}};
        for (const auto& [no, tip] : k8) {
            const int n = no;
            p8.button(
                "ED " + std::to_string(n),
                [this, n] {
                    afterCreation(
                        WorkplaceActions::run(workplaceActions().mCreateOnTab, u_, n, "7xx8xx"),
                        true);
                },
                tip);
        }
    }
    Form& pZ = tab("Зонд");
    pZ.text("Запрос-зонд");
    list999_ = &pZ.list(q999_);
    list999_->column("EDNO", "ED запроса|EDNo", "", 36)
        .column("EDDATE", "ED запроса|EDDate", "@d6.", 50)
        .column("EDAUTHOR", "ED запроса|EDAuthor", "", 56)
        .column("REPLY_EDTYPE", "Ответ|EDType", "", 34)
        .column("CTRLCODE", "Ответ|CtrlCode", "", 40)
        .column("CTRLTIME", "Ответ|CtrlTime", "@t4", 40)
        .column("ANNOTATION", "Ответ|Annotation", "", 140)
        .column("REPLY_EDNO", "ED ответа|EDNo", "", 36)
        .column("REPLY_EDDATE", "ED ответа|EDDate", "@d6.", 50)
        .column("REPLY_EDAUTHOR", "ED ответа|EDAuthor", "", 56)
        .column("ID_FILE", "Файл|ID", "", 20)
        .column("POS1", "Файл|Pos1", "", 0)
        .column("POS2", "Файл|Pos2", "", 0)
        .column("SZFN", "Файл|Имя", "", 160);
    list999_->setColumnHidden(11, true);
    list999_->setColumnHidden(12, true);
    list999_->onChoose([this](std::size_t pos) {
        const tq999Row* r = q999_.get(pos);
        if (!r)
            return;
        // A copy is shown: the window waits for the operator, never with the day's lock held.
        gED999 probe;
        {
            std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
            auto* probes = u_.PQof<gED999>("ED999");
            // PTR counts from 1 and the vector from 0, so a PTR of 3 takes element 2. Both ends
            // are checked because the row comes from the window's copy, and the object's list may
            // have changed since it was made.
            if (!probes || r->PTR < 1 || static_cast<std::size_t>(r->PTR) > probes->size())
                return;
            probe = (*probes)[static_cast<std::size_t>(r->PTR) - 1];
        }
        mViewED999(u_, probe, 0);
    });
    // Used for the list and for the tab's background, and captured by value since both handlers
    // outlive build(). After the action the exchange is reread and the day loaded in full,
    // whatever the action returned.
    auto probePopup = [this](QPoint at) {
        if (kit::popup("Создать ED999 запрос-зонд", this, at) != 1)
            return;
        runAction(workplaceActions().mCreateED999, "Создать ED999 запрос-зонд");
        refreshExchange();
        load(true);
    };
    QWidget* probeHost = pZ.host();
    probeHost->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(probeHost, &QWidget::customContextMenuRequested, this,
            [probeHost, probePopup](QPoint p) { probePopup(probeHost->mapToGlobal(p)); });
    list999_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list999_, &QWidget::customContextMenuRequested, this,
            [this, probePopup](QPoint p) { probePopup(list999_->viewport()->mapToGlobal(p)); });
    Form& pSet = tab("Настройка");
    pSet.button("Настройка", [this] {
        runAction(workplaceActions().mSettingsTab, "Настройка");
        // The profiles may have changed there: the key list follows, the key chosen kept; so
        // do the transport server's connections.
        fillKeys(true);
        fillConnections();
        refreshExchange();
    });
    // Taken while the titles are still bare. Later code finds a tab by this first title even after
    // its text has become, for example, "Зонд (3)"; inserting or moving tabs afterwards would make
    // the stored numbers wrong.
    for (int i = 0; i < tabs_->count(); ++i)
        tabIndex_[fromQs(tabs_->tabText(i))] = i;
    // The tab is hidden rather than left out, so its trees exist and showDay() can fill them in
    // both modes.
    if (onlyUfebs_)
        tabs_->setTabVisible(tabIndex_["Сводная"], false);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == tabIndex_["Обмен"])
            refreshExchange();
    });

    // Day status and tools.
    endRows();
    auto* status = new QHBoxLayout;
    sums_ = new QLabel(host());
    race_ = new QLabel(host());
    status->addWidget(sums_, 1);
    status->addWidget(race_);
    v_->addLayout(status);
    // The transport server's connection: its choice, its state and "Связь".
    auto* link = new QHBoxLayout;
    connections_ = new QComboBox(host());
    connections_->setToolTip(qs("Название | Протокол | Адрес | Порт | Интерфейс"));
    // The connection the window starts with: the only one, else the default one.
    (void)WorkplaceSettings(u_).defaultConnection();
    fillConnections();
    // An emptied box reports -1, and the chosen connection must not be overwritten then.
    connect(connections_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            u_.ID_CONNECTION = connections_->itemData(i).toInt();
    });
    connStatus_ = new QLabel(qs(u_.SZCONNECTSTATUS.view()), host());
    connect_ = new QPushButton(qs("Связь"), host());
    connect_->setToolTip(qs("Соединиться с МЦИ"));
    // A status of 0 means no connection, and only then are the conditions for making one checked.
    // With a connection present the same button goes straight to mSVK_Connect().
    connect(connect_, &QPushButton::clicked, this, [this] {
        if (!isVisible())
            return;
        if (u_.LCONNECTSTATUS == 0 && !mayConnect())
            return;
        SvkLink(u_).mSVK_Connect();
    });
    // Local time minus UTC, as the day's times are shown.
    const int32_t shift = (u_.LTIMESHIFT - 1) / 6000; // minutes (the shift is a runtime time)
    // A runtime time counts hundredths of a second and starts from 1, so 1 is taken off and 6000
    // make a minute. A shift of 1080001 gives 180 minutes, shown as "UTC+3:00".
    char utc[32];
    std::snprintf(utc, sizeof utc, "UTC%+d:%02d", shift / 60, std::abs(shift % 60));
    utc_ = new QLabel(QString::fromLatin1(utc), host());
    link->addWidget(connect_);
    link->addWidget(connections_, 1);
    link->addWidget(connStatus_, 1);
    link->addWidget(utc_);
    v_->addLayout(link);
    // "Ключ:": the key-set profile the client signs and encrypts with.
    auto* keyRow = new QHBoxLayout;
    keysLabel_ = new QLabel(qs("Ключ:"), host());
    keys_ = new QComboBox(host());
    keys_->setToolTip(qs("Профиль | Владелец | Издатель | Действует с | Действует по | Ключ | "
                         "БИК | Расширения | Владелец Сертификата | Описание"));
    keyInfo_ = new QLabel(host());
    keyInfo_->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    keyRow->addWidget(keysLabel_);
    keyRow->addWidget(keys_, 1);
    keyRow->addWidget(keyInfo_);
    v_->addLayout(keyRow);
    // activated comes from the operator's choice only, not from setCurrentIndex(), which is why
    // fillKeys() writes ID_CERT itself. Box entries and keyRows_ are filled in the same order, so
    // one index serves both.
    connect(keys_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < keyRows_.size())
            u_.ID_CERT = keyRows_[static_cast<std::size_t>(i)].ID;
    });
    // The client's trace lines go to the object's lists while the window is open.
    svkTrace_ = new SvkTraceRelay(u_, this);
    svkTrace_->bind();
    fillKeys();
    // From here the object knows this window; closeEvent() and the destructor take the pointer
    // back.
    u_.PWINDOW = this;
    button("Участники БЭСПа",
           [this] { runAction(workplaceActions().mViewListBESP, "Участники БЭСПа"); });
    errors_ = button(
        "Ошибки",
        [this] { WorkplaceActions::run(workplaceActions().mViewDayBase, u_, 1, "Ошибки"); },
        "К списку ошибок");
    // Shown by showDay() when the loaded day has errors, with their number in the caption.
    errors_->hide();
    report318_ = button(
        "Вед+счет", [this] { runAction(workplaceActions().mViewReport318, "Вед+счет"); },
        "Просмотр и печать:\n"
        "-Ведомость предоставленных Банком России услуг в платежной системе Банка России\n"
        "-Счет за предоставленные Банком России услуги в платежной системе Банка России");
    // Shown by showDay() only if the loaded day has the report.
    report318_->hide();
    button(
        "База", [this] { WorkplaceActions::run(workplaceActions().mViewDayBase, u_, 0, "База"); },
        "Просмотр базы УФЭБСа");
    button(
        "ED2*", [this] { runAction(workplaceActions().mViewED2xxList, "ED2*"); },
        "Быстрый доступ к просмотру всех ED2**");
    button(
        "Сохранить", [this] { u_.mWriteINI(); }, "Сохранить установки в INI файле");
    button(
        "Выход", [this] { close(); }, "Завершить");
    statusBar(2);
    resize(1100, 700);
}

// Sets all three places directly. The edit's handler would also set date_ and the weekday, but it
// does not run when the edit already shows this date.
void UfebsWorkplaceWindow::setDate(int32_t date) {
    date_ = date;
    dateEdit_->setDate(qDate(date));
    weekday_->setText(qs(weekdayName(date)));
}

int UfebsWorkplaceWindow::runAction(const std::function<int(cUFEBC&)>& f, std::string_view what) {
    return WorkplaceActions::run(f, u_, what);
}

// Common end of the creation commands. A result of 0 or below and UFEBS_NOT_AVAILABLE mean nothing
// was created, so nothing is refreshed. handOver asks for the waiting files to be sent at once as
// well; without it they stay in the mailbox for a later exchange.
void UfebsWorkplaceWindow::afterCreation(int result, bool handOver) {
    if (result <= 0 || result == UFEBS_NOT_AVAILABLE)
        return;
    // This refresh fills qSend_ from the mailbox, so it has to come before the test for an empty
    // queue.
    refreshExchange();
    if (!handOver || qSend_.empty())
        return;
    // The transport server's mailbox goes out over the window's connection.
    if (wp::trimmed(u_.SZTRS_APP.view()) == "2") {
        sendToServer();
        return;
    }
    // The transport client runs and is waited for on a worker, never on the window.
    workers_.run<int>(
        "Связь", [this] { return TransportOut(u_).mTransportNotSupported(0); },
        [this](int) { refreshExchange(); });
}

// Offers viewing and seven ways of printing for the current row of the clients tree. Separators
// are not numbered: 1 is the view and 2 to 8 are the print entries in the order they stand.
void UfebsWorkplaceWindow::clientPopup(QPoint at) {
    const std::size_t pos = treeACC_->current();
    const tqACC* r = qACC_.get(pos);
    if (!r)
        return;
    // On a client row the entries of the current document are disabled.
    const char* const off = std::abs(r->LEVEL) == 2 ? "" : "~";
    const int n = kit::popup(std::string(off) + "Просмотр документа|-|" + off +
                                 "Печать текущей ED|Печать всех ED текущего клиента|"
                                 "Печать всех ED от текущей до конца|Печать всех ED|-|"
                                 "Печать всех кредитовых ED текущего клиента|"
                                 "Печать всех кредитовых ED от текущей до конца|"
                                 "Печать всех кредитовых ED",
                             this, at);
    if (n == 1) {
        u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
        return;
    }
    if (n < 2 || n > 8)
        return;
    // The print modes count from 1, one less than the menu numbers: entry 4, from the current
    // document to the end, is mode 3. An empty selection prints nothing.
    const std::vector<gEDRef> refs = DayTabs::printSelection(qACC_, pos, n - 1);
    if (!refs.empty())
        printED(u_, refs);
}

// Takes in the received files as one batch. With no day loaded the operator must confirm, and an
// empty list ends it without a question; with a day loaded it starts straight away.
void UfebsWorkplaceWindow::processAll() {
    if (u_.LDATE == 0) {
        if (qRec_.empty())
            return;
        if (message("Внимание!",
                    "Ни один день не загружен!||Запустить режим просмотра всех файлов (" +
                        std::to_string(qRec_.records()) + ") подряд?",
                    Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
            return;
    }
    // Old descriptions are removed first because refreshExchange() carries a description over to
    // the row with the same path. Without this, texts of an earlier run would look like results of
    // this one.
    for (tqFiles& f : qRec_)
        f.SZDESC.clear();
    u_.FHANDLEINFILES_SILENT = 1;
    // A positive result means files were accepted, so the day in view is out of date and is loaded
    // again.
    if (InFilesBatch::mProcessInFilesWindow(u_, qRec_, 3) > 0) {
        u_.mTrace("! Файлы приняты. Необходимо перестроить дерево.", 0);
        load();
    }
    u_.FHANDLEINFILES_SILENT = 0;
    refreshExchange();
}

void UfebsWorkplaceWindow::getList() {
    // The message list the transport-server client saved: appended to the received files, and
    // the transport server's message list read from it again (the sent rows kept). A damaged
    // list adds nothing.
    std::string error;
    // Here the received files are passed too, so the saved list adds rows to qRec_;
    // refreshMessages() passes null and leaves them alone. The error is shown at the end, after
    // the lists are up to date.
    const int r = SvkMessages(u_).mRead(qMsg_, &qRec_, error);
    // The rows of the messages sent from this window stay, as at every refresh of the list.
    for (const tqSvkMessage& m : sentRows_)
        qMsg_.add(m);
    listMsg_->refresh();
    listRec_->refresh();
    bool anyDesc = false;
    for (const tqFiles& f : qRec_)
        anyDesc = anyDesc || !f.SZDESC.empty();
    // Column 5 is the description, counting from 0. It takes room only while at least one file has
    // a text; refreshExchange() follows the same rule.
    listRec_->setColumnWidth(5, anyDesc ? 150 : 0);
    listRec_->setColumnHidden(5, !anyDesc);
    refreshCaptions();
    if (r != 0)
        message("Внимание!", error, Icon::Warning);
}

// Rebuilds the message list from one of two sources and then appends the rows of messages sent
// from this window. Those rows come last, and messageSent() relies on that to find the newest one.
void UfebsWorkplaceWindow::refreshMessages() {
    std::string error;
    int r = 0;
    // fromServer_ is set by the first answer of the server. From then on the list kept in
    // serverList_ is used and the saved file is no longer read here.
    if (fromServer_) {
        // The server's own answer once there is one.
        if (SvkMessages(u_).mFromServer(serverList_, qMsg_) != 0) {
            r = -2;
            error = "Список сообщений сервера слишком велик";
        }
    } else {
        r = SvkMessages(u_).mRead(qMsg_, nullptr, error);
    }
    for (const tqSvkMessage& m : sentRows_)
        qMsg_.add(m);
    listMsg_->refresh();
    if (r != 0)
        message("Внимание!", error, Icon::Warning);
}

// Two things are needed, the client object and at least one connection in the box. The missing
// client is named first, since a connection is of no use without it.
bool UfebsWorkplaceWindow::mayConnect() {
    // Nothing to connect with: the operator learns what to set first.
    if (u_.PCISVK && connections_->count() > 0)
        return true;
    message("Связь",
            !u_.PCISVK ? noEncryptionText("Связь с транспортным сервером")
                       : std::string("Нет ни одной связи с транспортным сервером: "
                                     "добавьте ее кнопкой \"Вставить\" на вкладке "
                                     "\"TCP\\IP\" окна \"Настройка\"."),
            Icon::Information);
    return false;
}

// With no connection and nothing to make one from, mayConnect() has already told the operator why,
// so the method just returns.
void UfebsWorkplaceWindow::sendToServer() {
    // The files of the server's mailbox go out over the connection (made first when there is
    // none); the answers come back into the message list.
    if (u_.LCONNECTSTATUS == 0 && !mayConnect())
        return;
    // A negative number means the connection could not be made. Zero is not an error: nothing was
    // waiting, and the trace says that the server's list was requested instead. A positive number
    // is the count of files being sent.
    const int n = SvkLink(u_).mSVK_SendOutbox();
    if (n < 0) {
        message("Связь", "Связь с транспортным сервером не установлена.", Icon::Warning);
        return;
    }
    u_.mTrace(n == 0 ? "Файлов для отправки в " + std::string(SvkLink::kOutbox) +
                           " нет: запрошен список сообщений сервера"
                     : "На транспортный сервер отправляется файлов: " + std::to_string(n),
              0);
}

// The answer is captured by value, because the lambda runs later, when the client's object behind
// the reference may be gone.
void UfebsWorkplaceWindow::messageSent(const SvkSentMessage& sent) {
    // From the client's thread: the file is moved and the row made on the window's.
    QMetaObject::invokeMethod(
        this,
        [this, sent] {
            std::string path = sent.SZFILE;
            // Only an answer of 200 moves the file out of the mailbox. With another code, or when
            // the move gives an empty path, the row keeps the file's original place.
            if (sent.LRETCODE == 200)
                if (std::string moved = SvkLink(u_).mSVK_MoveSent(sent.SZFILE, sent.INSTANCEID);
                    !moved.empty())
                    path = moved;
            u_.mTrace(sent.SZSTATUS + ": " + fs::nameOf(sent.SZFILE), sent.LRETCODE == 200 ? 0 : 1);
            // The row is stored before the refresh, which empties and rebuilds the list with the
            // sent rows at its end. The last position is therefore this message, and it can be
            // selected by the record count.
            sentRows_.push_back(SvkMessages(u_).mSentRow(sent, path));
            refreshMessages();
            refreshExchange();
            // The answer is brought into view.
            listMsg_->select(qMsg_.records());
        },
        Qt::QueuedConnection);
}

// The items are copied into the queued call, since the client's vector need not live until it
// runs. Each answer replaces the previous list as a whole.
void UfebsWorkplaceWindow::messagesListed(const std::vector<SvkListedMessage>& items) {
    // From the client's thread: the rows are made on the window's.
    QMetaObject::invokeMethod(
        this,
        [this, items] {
            serverList_ = items;
            fromServer_ = true;
            refreshMessages();
        },
        Qt::QueuedConnection);
}

// Signals are blocked while the box is emptied and filled, because otherwise its handler would
// write passing choices into ID_CONNECTION. The identifier goes with each entry as data, so the
// choice does not depend on the order of the list.
void UfebsWorkplaceWindow::fillConnections() {
    const QSignalBlocker quiet(connections_);
    connections_->clear();
    if (!u_.PQCONNECTIONS)
        return;
    for (const tqSvkConnection& c : *u_.PQCONNECTIONS) {
        connections_->addItem(qs(c.SZNAME.str() + " | " + c.SZPROT.str() + " | " +
                                 c.SZADDR.str() + " | " + std::to_string(c.LPORT) + " | " +
                                 c.SZIF.str()),
                              c.ID);
        // If no entry has the remembered identifier, the box stays on the first one, which it
        // selects by itself when filled. The assignment after the loop then makes that entry the
        // object's connection.
        if (c.ID == u_.ID_CONNECTION)
            connections_->setCurrentIndex(connections_->count() - 1);
    }
    // The connection shown is the one "Связь" takes.
    if (connections_->currentIndex() >= 0)
        u_.ID_CONNECTION = connections_->currentData().toInt();
}

// Acts on a double click in the message list. A result other than 0 from mChoose() means something
// may have changed, so both the mailbox lists and the messages are read again.
void UfebsWorkplaceWindow::chooseMessage(std::size_t pos) {
    const tqSvkMessage* m = qMsg_.get(pos);
    if (!m)
        return;
    // A copy is passed on, so the row stays valid even if qMsg_ is rebuilt while the message is
    // being handled.
    const tqSvkMessage row = *m;
    if (SvkMessages(u_).mChoose(row) != 0) {
        refreshExchange();
        refreshMessages();
    }
}

// Returns true at once; the timer itself starts when the window's thread reaches the queued call.
bool UfebsWorkplaceWindow::armTimer(int32_t hundredths) {
    // The client calls from its connection's thread; the timer lives on the window's.
    const int32_t h = std::clamp<int32_t>(hundredths, 0, 360000);
    QMetaObject::invokeMethod(
        this,
        [this, h] {
            // The period and the timer change together on one thread, so the handler sees the
            // period it was started with. A new start replaces a running wait. Hundredths times 10
            // are milliseconds: 30 becomes 300 ms, and the upper limit of 360000 is one hour.
            svkPeriod_ = h;
            svkTimer_->start(h * 10);
        },
        Qt::QueuedConnection);
    return true;
}

// Handles one received file. The path is copied first because the later calls refresh qRec_, which
// would leave f dangling. A row with FLAG 1 is opened for information only and does not lead to a
// new load.
void UfebsWorkplaceWindow::processReceived(std::size_t pos) {
    const tqFiles* f = qRec_.get(pos);
    if (!f)
        return;
    const std::string path(f->SZFULLNAME.view());
    if (f->FLAG == 1) {
        // An information file of the client is opened by its kind.
        TransportFiles(u_).mOpenInfoFile(path, 0);
        refreshExchange();
        return;
    }
    TransportOut(u_).mSVK_ResetContexts();
    // Only a positive result means the file was accepted; the day is then loaded in full. The
    // lists are refreshed even when it was not, since the mailbox may have changed.
    if (TransportInFile(u_).mProcessInFileIfSignatura(path, 1) > 0) {
        u_.mTrace("! Предпросмотр: файл принят. Необходимо перестроить дерево.", 0);
        load(true);
    }
    refreshExchange();
}

// The numbers follow the entries' order. Viewing depends on the kind of file: a row with FLAG 1 is
// opened as information, another is previewed with the current key-set profile without being taken
// in. Entries 2 and 3 share their code with a double click and the "Все" button.
void UfebsWorkplaceWindow::receivedPopup(QPoint at) {
    const std::size_t pos = listRec_->current();
    const tqFiles* f = qRec_.get(pos);
    if (!f)
        return;
    const int n = kit::popup("Просмотр (СВК)|Обработать текущий файл с просмотром\tEnter|"
                             "Обработать все файлы молча|Проба 12",
                             this, at);
    const std::string path(f->SZFULLNAME.view());
    if (n == 1) {
        if (f->FLAG == 1) {
            TransportFiles(u_).mOpenInfoFile(path, 0);
            refreshExchange();
        } else {
            TransportFiles(u_).mPreviewTransportFile(path, u_.ID_CERT);
        }
    } else if (n == 2) {
        processReceived(pos);
    } else if (n == 3) {
        processAll();
    } else if (n == 4) {
        // The decoding test: the decoder's text, then the tags it gave.
        tqXML q;
        // mDecodeInFile() fills decoded with what the decoder gave; if it stays empty, the file's
        // path is shown instead. removeDecoded() comes last, after the text and the tags have been
        // shown.
        std::string decoded;
        u_.mXML_ClearLog();
        TransportInFile(u_).mDecodeInFile(path, q, decoded);
        message("Проба 12", decoded.empty() ? path : decoded);
        TransportFiles(u_).mViewXMLTags(q);
        TransportInFile::removeDecoded(decoded);
    }
}

// Both entries repeat the list's F9 and F4 keys, so a change to one way must be made to the other.
void UfebsWorkplaceWindow::payPopup(QPoint at) {
    const int n = kit::popup("Выгрузка в АБС\tF9|-|Ответ по списку\tF4", this, at);
    if (n == 1) {
        payToABS();
    } else if (n == 2) {
        runAction(workplaceActions().mED274List, "Ответ на ED273 списком");
        refreshExchange();
    }
}

// With no current row get() gives null and nothing is exported.
void UfebsWorkplaceWindow::payToABS() {
    if (const tq113_114* r = q113_.get(list113_->current()))
        DayTabs::mq113_114_to_ABS(u_, *r);
}

// Fills the window's own copy from the object's day and redraws it. showDay() calls it before the
// captions, because the tab's title shows the number of these rows.
void UfebsWorkplaceWindow::answersList() {
    DayTabs::mFillList243_244(u_, q243_);
    list243_->refresh();
}

// Creates a message from the "СЭД" tab. The third entry is offered only on an ED432 row; elsewhere
// "~" disables it, and the branch tests ed432 again. Choosing nothing leaves before the refreshes
// at the end.
void UfebsWorkplaceWindow::sedPopup(QPoint at) {
    const tqSED* r = qSED_.get(treeSED_->current());
    const bool ed432 = r && wp::trimmed(r->SZEDTYPE.view()) == "ED432";
    const int n =
        kit::popup(std::string("Создать ED431 (Заявка на депозит)|Создать ED499 (Зонд)|") +
                       (ed432 ? "" : "~") + "Создать ED408 (Отбойка КО на ED432)",
                   this, at);
    int created = 0;
    if (n == 1) {
        created = WorkplaceActions::run(workplaceActions().mCreateOnTab, u_, 431, "СЭД");
    } else if (n == 2) {
        created = WorkplaceActions::run(workplaceActions().mCreateOnTab, u_, 499, "СЭД");
    } else if (n == 3 && ed432) {
        // The refusal names the deposit notice it answers.
        const EdType* t = edRegistry().find("ED432");
        // The row holds only a reference, so the notice is looked for in the day's list by author,
        // date and number together. Positions run from 1 to records(); without the type or the
        // list the loop does not start, and created stays 0.
        EdDayList* l = u_.PQ("ED432");
        for (std::size_t i = 1; t && l && i <= l->records(); ++i) {
            void* rec = l->at(i);
            if (wp::keyOf(edAuthor(*t, rec), edDate(*t, rec), edNo(*t, rec)) !=
                wp::keyOf(r->EDAUTHOR.view(), r->EDDATE, r->EDNO))
                continue;
            // The notice is lent to the creation window without ownership: the empty deleter
            // leaves the record to the day list. The loop ends at this match, so one refusal at
            // most is created.
            EdAny from;
            from.type = t;
            from.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
            created = edRegistry().create(u_, "ED408", &from);
            if (created == UFEBS_NOT_AVAILABLE)
                message("ED408", "Функция в этой версии программы недоступна.", Icon::Warning);
            break;
        }
    } else {
        return;
    }
    if (created <= 0 || created == UFEBS_NOT_AVAILABLE)
        return;
    // The object rebuilds its list first and the window copies it afterwards under the lock. The
    // new message thus appears at once, without loading the day again.
    edTree(u_).mFillListSED();
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        qSED_ = edTree(u_).PQSED;
    }
    treeSED_->refresh();
    afterCreation(created, true);
    refreshCaptions();
}

void UfebsWorkplaceWindow::cashPopup(QPoint at) {
    const int n = kit::popup("Создать ED462 - Заявка на получение или сдачу денежной наличности|"
                             "Создать ED464 - Запрос об отзыве/аннулировании ЭСИС (пакета ЭСИС)",
                             this, at);
    if (n == 1)
        afterCreation(runAction(workplaceActions().mCashPopup, "ED 462"), false);
    else if (n == 2)
        refreshExchange();
}

// Starts a load on a worker and returns before the day is ready; showDay() finishes the work.
// While loading_ is set a further call is dropped, not kept for later. full switches the soft mode
// off for this load, and buildOnly selects mLoadAndBuild.
void UfebsWorkplaceWindow::load(bool full, bool buildOnly) {
    if (loading_)
        return;
    // Without the bank's BIC no packet of the day is the bank's: the day would load empty.
    if (wp::trimmed(u_.SZBIC.view()).empty()) {
        message("Загрузить",
                "БИК банка не задан: день не загружен.|Укажите \"БИК банка:\" в окне "
                "\"Настройка\" (вкладка \"Общие\") и нажмите \"Сохранить\".|Файл настроек: " +
                    u_.INIFILE.str(),
                Icon::Warning);
        return;
    }
    loading_ = true;
    // An empty tree has no first row to select, hence the test.
    if (treeU_->model()->rowCount() > 0)
        treeU_->select(1);
    // The received files' descriptions belong to an earlier processing, and refreshExchange()
    // would otherwise keep them.
    for (tqFiles& f : qRec_)
        f.SZDESC.clear();
    // The date and the switches are copied here, on the window's thread. The operator can change
    // them while the worker runs, and the load must use the values it was started with.
    const int32_t date = date_;
    const WorkplaceDay::Switches sw = sw_;
    workers_.run<int>(
        "Задание",
        [this, date, sw, full, buildOnly] {
            // A full load asked for (files taken in): the soft load is off for this load only.
            const int32_t soft = u_.FLOADSOFT;
            if (full)
                u_.FLOADSOFT = 0;
            // The day reports its progress through the workers' shared status. The remembered soft
            // setting is put back after the call, so the check box and the object agree again for
            // later loads.
            WorkplaceDay day(u_, &workers_.status(), true);
            const int r = buildOnly ? day.mLoadAndBuild(date, sw) : day.mLoadButton(date, sw);
            if (full)
                u_.FLOADSOFT = soft;
            return r;
        },
        [this](int r) { showDay(r); });
}

void UfebsWorkplaceWindow::waitLoaded() {
    workers_.waitAll();
}

// Brings the finished load into the window. The object's results are copied under the lock, the
// views are refreshed after it is released, and the captions come last because they count the
// copied rows. It also clears loading_, which lets the next load start.
void UfebsWorkplaceWindow::showDay(int result) {
    loading_ = false;
    // A cancelled load left the day empty: it is shown as such, with no date in the title.
    const bool cancelled = result == DayBase::kLoadCancelled;
    dayInView_ = !cancelled;
    std::size_t errors = 0;
    {
        // The views read these copies and not the object's queues, so a later load can rebuild the
        // queues on its worker while the old day is still on the screen.
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        cED_Tree& t = edTree(u_);
        qU_ = t.PQU;
        qSV_ = t.PQSV.rows(u_);
        qGIS_ = t.QGISGMP;
        qVIP_ = t.PQVIP;
        qNOP_ = t.PQNOP;
        qACC_ = t.PQACC;
        qRNP_ = t.PQRNP;
        lqRNP_ = t.LQRNP;
        q113_ = t.PQ113_114;
        qSED_ = t.PQSED;
        errors = u_.logRecords(cUFEBC::LogList::Errors);
        std::string sums = "Вход.остаток " + wp::money(u_.SUM[0]) + "   Поступления " +
                           wp::money(u_.SUM[1]) + "   Списание " + wp::money(u_.SUM[2]) +
                           "   Исход.остаток " + wp::money(u_.SUM[3]) + "   ";
        // The outgoing balance the tree's groups give beside the statements' one: shown only
        // when the day has statements and the two differ.
        edsum delta;
        delta.v = u_.SUM[4].v - u_.SUM[3].v;
        // Example: with an outgoing balance of 1000 in SUM[3] and 1200 in SUM[4], the line shows a
        // difference of 200 before the final 1200. When the first three sums are all zero there
        // are no statements to compare with, and the difference is left out.
        const bool statements = u_.SUM[0].v || u_.SUM[1].v || u_.SUM[2].v;
        if (statements && delta.v != 0)
            sums += "Разница " + wp::money(delta) + "   ";
        sums += wp::money(u_.SUM[4]);
        sums_->setText(qs(sums));
        // Counts the day's list entries marked as skipped; the number stands after the trip text.
        int skipped = 0;
        for (const tqListED& l : *u_.PQLISTED)
            skipped += l.ISSKIPPED ? 1 : 0;
        race_->setText(qs(std::string(u_.SZRACE.view()) + "   " + std::to_string(skipped)));
        setWindowTitle(qs(cancelled ? title_ : title_ + " " + wp::dmy(u_.LDATE)));
        // The totals stand under the titles of their groups "Кол-во" and "Сумма": the day's
        // packets leave a zero blank, the sent registers show their count always.
        auto totals = [](kit::ListView& l, const Queue<tqPEPDRow>& q, bool countAlways) {
            // Example: packets of 3 and 4 documents give the heading "Кол-во|7". With no documents
            // the packets' heading gets no number and the sent registers' shows 0. A zero sum is
            // left blank in both.
            int64_t count = 0;
            edsum sum;
            for (const tqPEPDRow& r : q)
                count += r.EDQUANTITY, sum.v += r.SUM.v;
            const std::string n = count || countAlways ? std::to_string(count) : std::string();
            l.model()->setHeading(4, "Кол-во|" + n);
            l.model()->setHeading(5, "Сумма|" + (sum.v ? wp::money(sum) : std::string()));
        };
        totals(*listRNP_, qRNP_, false);
        totals(*listLRNP_, lqRNP_, true);
    }
    // The views are refreshed outside the locked block, so the worker side is not held up by
    // drawing.
    for (kit::TreeView* t : {treeU_, treeSV_, treeVIP_, treeNOP_, treeACC_, treeGIS_, treeSED_})
        t->refresh();
    for (kit::ListView* l : {listRNP_, listLRNP_, list113_})
        l->refresh();
    answersList();
    copyTabLists();
    // "Вед+счет" while the day holds the service report it shows.
    const WorkplaceActions::Fn& has318 = workplaceActions().mHasReport318;
    // The action may be unset, so it is tested before it is called. After a cancelled load the
    // button stays hidden without asking.
    report318_->setVisible(!cancelled && has318 && has318(u_) == 1);
    if (errors) {
        errors_->setText(qs("Ошибок-" + std::to_string(errors)));
        errors_->setToolTip(qs("При обработке файлов найдено ошибок - " + std::to_string(errors) +
                               "\r\nДля просмотра списка ошибок нажмите кнопку"));
        errors_->show();
    } else {
        errors_->hide();
    }
    refreshCaptions();
    if (cancelled)
        message("Загрузка дня отменена",
                "Загрузка дня " + wp::dmy(u_.LDATE) +
                    " отменена: день не загружен, списки дня пусты.|Чтобы загрузить день, "
                    "нажмите \"Загрузить\" еще раз.",
                Icon::Information);
}

// Copies the lists of the remaining tabs. It takes the lock itself and may run when showDay() has
// released it; the views are refreshed only after all the copies are made.
void UfebsWorkplaceWindow::copyTabLists() {
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        qCOS_.items() = u_.PQCOS;
        q8_.items() = u_.PQ8;
        qCash_.items() = u_.PQCASH;
        // The list of stoppages may be absent. The window's copy is then emptied, or the rows of
        // the previous day would stay in view.
        if (u_.PQSTOPBESP)
            qStop_.items() = u_.PQSTOPBESP->items();
        else
            qStop_.free();
        DayTabs::mFillList999(u_, q999_);
    }
    for (kit::ListView* l : {listCOS_, list8_, listStop_, list999_})
        l->refresh();
    treeCash_->refresh();
}

// Takes a tab's first title and returns the text it shows now, with its count. An unknown title
// gives an empty string.
QString UfebsWorkplaceWindow::tabText(std::string_view saved) const {
    auto it = tabIndex_.find(std::string(saved));
    return it == tabIndex_.end() ? QString() : tabs_->tabText(it->second);
}

// The tab is found by its first title, which stays the key whatever text is shown. An unknown
// title changes nothing.
void UfebsWorkplaceWindow::setCaption(std::string_view saved, const std::string& text) {
    auto it = tabIndex_.find(std::string(saved));
    if (it != tabIndex_.end())
        tabs_->setTabText(it->second, qs(text));
}

// Computes the tab titles anew from the window's queues, so it can be called any number of times
// without counts piling up. It reads no data from the day lists itself: after a queue changes,
// this must be called again.
void UfebsWorkplaceWindow::refreshCaptions() {
    std::size_t pay = 0, answers = 0;
    // Payment documents and answers are counted apart. Rows of types 113, 114, 275 and 274 give
    // "На оплату (3/1)"; a row of another type is in neither number.
    for (const tq113_114& r : q113_) {
        const std::string_view t = r.SZTYPE.view();
        if (t == "113" || t == "114" || t == "275")
            ++pay;
        else if (t == "274" || t == "276")
            ++answers;
    }
    setCaption("На оплату", q113_.empty() ? std::string("На оплату")
                                          : "На оплату (" + std::to_string(pay) + "/" +
                                                std::to_string(answers) + ")");
    setCaption("Запрос-Ответ", q243_.empty()
                                   ? std::string("Запрос-Ответ")
                                   : "Запрос-Ответ (" + std::to_string(q243_.records()) + ")");
    // One row is not counted: five rows show as 4, and a single row leaves the bare title.
    setCaption("ГИС-ГМП", qGIS_.records() >= 2
                              ? "ГИС-ГМП (" + std::to_string(qGIS_.records() - 1) + ")"
                              : std::string("ГИС-ГМП"));
    // A count of 0 gives the bare title, so an emptied tab loses its old number.
    auto counted = [this](const char* saved, std::size_t n) {
        setCaption(saved, n ? std::string(saved) + " (" + std::to_string(n) + ")" : saved);
    };
    counted("СПФС", qCOS_.records());
    counted("ЭД209", qStop_.records());
    counted("Зонд", q999_.records());
    counted("Касса", qCash_.records());
    // This title is built on the text the object remembered when the tree was set up, not on the
    // key used here.
    setCaption("СЭД", WorkplaceShared::mSetSEDTabTitle(u_, qSED_.records()));
    setCaption("Обмен", qRec_.empty() && qSend_.empty()
                            ? std::string("Обмен")
                            : "Обмен(" + std::to_string(qRec_.records()) + "/" +
                                  std::to_string(qSend_.records()) + ")");
}

// Reads the mailbox again and rebuilds both file lists. The scan starts from empty queues, so
// descriptions given to received files are put aside first and returned by full path; a file that
// has left the mailbox loses its text with its row.
void UfebsWorkplaceWindow::refreshExchange() {
    std::map<std::string, std::string> descs;
    for (const tqFiles& f : qRec_)
        if (!f.SZDESC.empty())
            descs[f.SZFULLNAME.str()] = f.SZDESC.str();
    qRec_.free();
    qSend_.free();
    TransportFiles(u_).mScanMailBox(qSend_, qRec_);
    bool anyDesc = false;
    for (tqFiles& f : qRec_) {
        // A description the scan itself supplied wins over the kept one; the old text fills only
        // an empty place.
        if (auto it = descs.find(f.SZFULLNAME.str()); it != descs.end() && f.SZDESC.empty())
            f.SZDESC = it->second;
        anyDesc = anyDesc || !f.SZDESC.empty();
    }
    listRec_->refresh();
    listSend_->refresh();
    // The tab follows the transport: none hides it, the transport server has no received files.
    const std::string_view trs = u_.SZTRS_APP.view();
    if (auto it = tabIndex_.find("Обмен"); it != tabIndex_.end())
        tabs_->setTabVisible(it->second, !trs.empty() && trs != "0");
    // The received files and the server's messages take turns: transport kind "2" shows the
    // message list, other kinds the files.
    listRec_->setVisible(trs != "2");
    listMsg_->setVisible(trs == "2");
    listRec_->setColumnWidth(5, anyDesc ? 150 : 0);
    listRec_->setColumnHidden(5, !anyDesc);
    refreshCaptions();
}

// Common answer to a double click in the two payment trees. docLevel is the level on which
// documents stand: such a row opens its document and the exchange lists are refreshed afterwards,
// in case the viewer created a message.
void UfebsWorkplaceWindow::openRowOf(const Queue<tqURow>& q, std::size_t pos, kit::TreeView* view,
                                     int docLevel) {
    const tqURow* r = q.get(pos);
    if (!r)
        return;
    if (r->ULEVEL == docLevel) {
        u_.mViewEPD_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
        refreshExchange();
        return;
    }
    // A group row has no document, so the double click opens or closes its branch. The view's
    // current index is used, which is the row just chosen.
    const QModelIndex i = view->currentIndex();
    if (i.isValid())
        view->setExpanded(i, !view->isExpanded(i));
}

// Shows the main tree's menu and runs the chosen action through one table. Neither separators nor
// the "Дополнительно" heading take a number, and the entries inside its braces continue the count:
// ED501 is 9 and the import 12. The table must keep the same order as the menu text.
void UfebsWorkplaceWindow::treePopup(QPoint at) {
    const int n =
        kit::popup("Создать запрос ED: 202,203,204,210,218,240,242,243,999|-|"
                   "Запросить встречные (ED801)|-|"
                   "Создать ED243 - Запрос об уточнении реквизитов|"
                   "Создать ED244 - Письмо об уточнении реквизитов|"
                   "Создать пакет ED244 с кодом 09 по всем срочным|-|"
                   "Создать ED240 - Запросить списки (ED241) пакетов из ТУ за день для выверки|"
                   "Создать ED242 - Запросить недостающие пакеты по итогам выверки по ED241|-|"
                   "Сверка направленных платежей с АБС|"
                   "Дополнительно{Создать ED501 - Сообщение свободного формата|-|"
                   "Проверить все ПП по базе PNU|Проверить все ПП по базе AntiDrop|-|"
                   "Импортировать ED244 из К-Б уточнение}",
                   this, at);
    const WorkplaceActions& a = workplaceActions();
    const std::pair<const WorkplaceActions::Fn*, const char*> items[] = {
        {&a.mCreateRequest, "Создать запрос ED"},
        {&a.mCreateED801, "Запросить встречные (ED801)"},
        {&a.mCreateED243, "Создать ED243"},
        {&a.mCreateED244, "Создать ED244"},
        {&a.mCreateED244Packet, "Создать пакет ED244"},
        {&a.mCreateED240, "Создать ED240"},
        {&a.mCreateED242, "Создать ED242"},
        {&a.mCheckSentWithABS, "Сверка направленных платежей с АБС"},
        {&a.mCreateED501, "Создать ED501"},
        {&a.mCheckAllByPNU, "Проверить все ПП по базе PNU"},
        {&a.mCheckAllByAntiDrop, "Проверить все ПП по базе AntiDrop"},
        {&a.mMBK_ED244_Import, "Импортировать ED244 из К-Б уточнение"}};
    // Covers a menu closed without a choice and guards the table, which has twelve entries counted
    // from 0; entry 8 of the menu reads items[7].
    if (n < 1 || n > 12)
        return;
    const int r = runAction(*items[n - 1].first, items[n - 1].second);
    // What follows depends on what the action can change: a request is handed to the transport, a
    // created ED243 needs the day built anew, and three checks change no files. The rest only need
    // the mailbox reread.
    switch (n) {
    case 1: // the request: waiting files go to the transport client
        afterCreation(r, true);
        break;
    case 3: // a new ED243: the day is loaded again
        if (r > 0 && r != UFEBS_NOT_AVAILABLE)
            load();
        break;
    case 8: // the reconciliation, the party checks: nothing to refresh
    case 10:
    case 11:
        break;
    default:
        refreshExchange();
        break;
    }
}

// Moves the window to the other contour and loads its day. The object is switched first, because
// the stored date, the keys, the mailbox and the load that follow are taken for the contour set
// there.
void UfebsWorkplaceWindow::switchContour(bool test) {
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        u_.FSVK_TEST = test ? 1 : 0;
        u_.mSelectAstraSVK();
    }
    if (test) {
        // The production date is kept for the way back; the test contour's last day comes
        // back, today when none is stored.
        prodDate_ = date_;
        // The stored date is read as day, month and year by fixed places: "05.03.2026" gives 2026,
        // 3 and 5. A text that is not ten characters long, or a missing settings file, leaves 0,
        // and today is taken.
        int32_t date = 0;
        if (!u_.INIFILE.empty()) {
            const std::string d = ini::getString(u_.INIFILE.view(), "UFEBC", "TestDate", "");
            if (d.size() == 10)
                date = dateFromYmd(wp::whole(d.substr(6, 4)), wp::whole(d.substr(3, 2)),
                                   wp::whole(d.substr(0, 2)));
        }
        setDate(date ? date : today());
    } else if (prodDate_) {
        setDate(prodDate_);
    }
    // The hook is optional, and calling an empty std::function would throw.
    if (workplaceActions().mSwitchContour)
        workplaceActions().mSwitchContour(u_);
    // Back on production the key kept from before the switch is chosen again while it is
    // still listed; the test contour takes its own test key.
    fillKeys(!test);
    // The day of the new contour is loaded and the exchange lists read again.
    refreshExchange();
    load();
}

// Rebuilds the box and keyRows_ together, so that the same index means the same profile in both;
// the handler of the box depends on it. keep asks for the profile already in use to stay chosen if
// it is still listed.
void UfebsWorkplaceWindow::fillKeys(bool keep) {
    keys_->clear();
    keyRows_.clear();
    keyInfo_->clear();
    // Only the client's own encryption has key-set profiles to choose from.
    const bool shown = wp::trimmed(u_.SZCBR_APP.view()) == "2";
    keysLabel_->setVisible(shown);
    keys_->setVisible(shown);
    keyInfo_->setVisible(shown);
    // With another encryption the row is hidden and ID_CERT keeps its value.
    if (!shown)
        return;
    std::string info;
    // If the profiles cannot be read, no entries are added and the key in use is not changed.
    if (KeyProfiles::mFill(u_, keyRows_, info) != 0)
        return;
    for (const tqKeyProfile& r : keyRows_) {
        keys_->addItem(qs(KeyProfiles::rowText(r)), r.ID);
        const int i = keys_->count() - 1;
        // The style of a row sets its colour: 1 is dark green, 2 blue and 3 red, the last two in
        // bold. Other values keep the box's ordinary look.
        if (r.LSTYLE == 1) {
            keys_->setItemData(i, QColor(Qt::darkGreen), Qt::ForegroundRole);
        } else if (r.LSTYLE == 2 || r.LSTYLE == 3) {
            keys_->setItemData(i, QColor(r.LSTYLE == 2 ? Qt::blue : Qt::red), Qt::ForegroundRole);
            QFont f = keys_->font();
            f.setBold(true);
            keys_->setItemData(i, f, Qt::FontRole);
        }
    }
    // -1 means no suitable row. It comes either from keep being off or from the old key no longer
    // being listed, and in both cases the choice falls to KeyProfiles::chosen() for the present
    // contour.
    int pick = keep ? KeyProfiles::indexOf(keyRows_, u_.ID_CERT) : -1;
    if (pick < 0)
        pick = KeyProfiles::chosen(keyRows_, u_.FSVK_TEST != 0);
    // The identifier is written here because setting the index from code does not run the handler
    // of the operator's choice.
    if (pick >= 0) {
        keys_->setCurrentIndex(pick);
        u_.ID_CERT = keyRows_[static_cast<std::size_t>(pick)].ID;
    }
    keyInfo_->setText(qs(info));
}

// Shows the state of the connection as the client reports it; the numeric status is not used. An
// empty caption or tip keeps the button's present one, while the state text is replaced even by an
// empty string.
void UfebsWorkplaceWindow::connectStatus(int32_t status, std::string_view text,
                                         std::string_view button, std::string_view tip,
                                         bool choiceEnabled) {
    (void)status;
    // The views may point into the caller's buffers, which need not exist when the queued call
    // runs, so the texts are converted into strings of their own first.
    const QString t = qs(text), b = qs(button), tt = qs(tip);
    QMetaObject::invokeMethod(
        this,
        [this, t, b, tt, choiceEnabled] {
            connStatus_->setText(t);
            if (!b.isEmpty())
                connect_->setText(b);
            if (!tt.isEmpty())
                connect_->setToolTip(tt);
            connections_->setEnabled(choiceEnabled);
        },
        Qt::QueuedConnection);
}

// Escape closes the window, so with a day in view it asks first, with "No" as the default. The
// question stands last in the condition and appears only if the other tests hold. On a refusal the
// key is accepted and goes no further.
void UfebsWorkplaceWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && dayInView_ &&
        !askYesNo("Внимание!",
                  "Закрыть рабочее место УФЭБС?|Загруженный день будет закрыт, для работы его "
                  "придется загрузить снова.",
                  BtnNo)) {
        e->accept();
        return;
    }
    kit::Window::keyPressEvent(e);
}

// Takes the window out of use step by step: no worker may be left running, then the timer, the
// client and the trace are detached, then the test server is stopped. Only after that is the
// object returned to production and the event passed on.
void UfebsWorkplaceWindow::closeEvent(QCloseEvent* e) {
    waitLoaded();
    svkTimer_->stop();
    // The transport-server client no longer addresses this window; a connection it opened ends.
    if (u_.PWINDOW == this) {
        // Cleared before the connection is ended, so the client does not find this window there
        // when the closing is reported.
        u_.PWINDOW = nullptr;
        // A connection is ended only if one exists, its control block was initialised and the
        // client object is there to do it.
        if (u_.LCONNECTSTATUS != 0 && u_.GCB_SVK.FINIT && u_.PCISVK)
            u_.PCISVK->attachConnection(u_.GCB_SVK, 2);
    }
    svkTrace_->release();
    // The test server started from here stops with the window.
    if (testServer_) {
        // The flag is reset first, so a second close event does not stop the server again.
        testServer_ = false;
        SvkTestServer::mTest(u_, SvkTestServer::kStop);
    }
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // The object outlives this window, so the test contour must not stay selected in it. The code
    // and path of the production circuit are put back from their kept copies together with the
    // flag.
    if (u_.FSVK_TEST) {
        u_.FSVK_TEST = 0;
        u_.SZASTRASVKCODE = u_.SZASTRASVKCODE_PROM.view();
        u_.SZASTRASVKPATH = u_.SZASTRASVKPATH_PROM.view();
    }
    kit::Window::closeEvent(e);
}

} // namespace tq
