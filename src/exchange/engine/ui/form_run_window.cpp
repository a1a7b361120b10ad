#include "exchange/engine/ui/form_run_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_module.h"
#include "formats/dbf.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include <map>

namespace tq {

TQ_RECORD(tqFormRunLoc, TQ_FIELD(DATE).picture("@d6."), TQ_FIELD(WD), TQ_FIELD(FASKABS))
TQ_RECORD(tqRunFile, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(ID), TQ_FIELD(STYLE1),
          TQ_FIELD(SZNAME), TQ_FIELD(SZEXT), TQ_FIELD(LSIZE), TQ_FIELD(LDATE).picture("@d6."),
          TQ_FIELD(LTIME).picture("@t4"), TQ_FIELD(SZDESC), TQ_FIELD(SZFN), TQ_FIELD(LTYPE),
          TQ_FIELD(LPSIZE))

namespace {

// The windows of the runs that are open.
std::mutex& windowsMutex() {
    static std::mutex m;
    return m;
}
std::map<const cExdFormRun*, FormRunWindow*>& windows() {
    static std::map<const cExdFormRun*, FormRunWindow*> w;
    return w;
}

// The core's tabs a step shows; "Дальше" hides them again, and the modules' tabs too.
const char* const kRunTabs[] = {"Буффер",   "Файл",           "Контрольная сумма",
                                "Transfer", "Файлы по маске", "Выбрать файл"};

// The widgets of the modules' tabs, by title.
std::mutex& makersMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, FormRunTabMaker, std::less<>>& makers() {
    static std::map<std::string, FormRunTabMaker, std::less<>> m;
    return m;
}

std::string weekday(int32_t date) {
    return date > 3 ? tcIO().mDate2Words(date, 0) : std::string();
}

} // namespace

void bindFormRunTab(std::string title, FormRunTabMaker make) {
    std::lock_guard lock(makersMutex());
    makers()[std::move(title)] = std::move(make);
}

FormRunWindow* FormRunWindow::of(const cExdFormRun& run) {
    std::lock_guard lock(windowsMutex());
    auto it = windows().find(&run);
    return it == windows().end() ? nullptr : it->second;
}

FormRunWindow::FormRunWindow(cEXD& exd, std::unique_ptr<cExdFormRun> run, QWidget* parent)
    : kit::Window(run->form.szName.view(), parent), exd_(exd), run_(std::move(run)) {
    moveOnWithEnter();
    {
        std::lock_guard lock(windowsMutex());
        windows()[run_.get()] = this;
    }
    loc_.DATE = run_->DATE;
    loc_.WD = weekday(loc_.DATE);
    loc_.FASKABS = run_->FASKABS ? 1 : 0;

    text(run_->form.szName.view());
    date_ = entry("Дата отчета:", kit::field(loc_, "DATE"), "@d6.");
    // The weekday stands beside the date: made here and placed once.
    wd_ = new QLabel(qs(loc_.WD.view()));
    add(wd_, true);
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        date_->store();
        loc_.WD = weekday(loc_.DATE);
        wd_->setText(qs(loc_.WD.view()));
    });
    // The senders of the settings; a current sender that is not among them gives way to the
    // first one.
    std::vector<std::string> persons;
    {
        std::string_view all = exd_.SZPERSONS.view();
        for (std::size_t from = 0; from <= all.size();) {
            std::size_t comma = std::min(all.find(',', from), all.size());
            if (std::string_view p = trim(all.substr(from, comma - from)); !p.empty())
                persons.emplace_back(p);
            from = comma + 1;
        }
    }
    int current = 0;
    for (std::size_t i = 0; i < persons.size(); ++i)
        if (persons[i] == trim(exd_.SZPERSON.view()))
            current = int(i) + 1;
    if (!persons.empty() && current == 0) {
        current = 1;
        exd_.SZPERSON = persons[0];
    }
    senders_ = drop("Отправитель:", persons, current > 0 ? current - 1 : 0);
    connect(senders_, &QComboBox::currentTextChanged, this,
            [this](const QString& s) { exd_.SZPERSON = fromQs(s); });
    kit::CheckBox* abs = check("АБС", kit::field(loc_, "FASKABS"));
    abs->setToolTip(qs("Выполнять шаги \"Запрос к АБС\" (Ctrl-A)"));

    sheet_ = tabs();
    kit::Form& runTab = tab("Выполнение");
    traceList_ = &runTab.list(shown_)
                      .column("DATE", "Дата", "@d6.", 44)
                      .column("TIME", "Время", "@t4", 36)
                      .column("LSORT", "Шаг", "", 20)
                      .column("SZSTR", "Отчет", "", 300);
    kit::Form& bufferTab = tab("Буффер");
    buffer_ = new QPlainTextEdit;
    buffer_->setReadOnly(true);
    bufferTab.add(buffer_);
    fileInfo_ = tab("Файл").text("");
    kit::Form& sumTab = tab("Контрольная сумма");
    sumInfo_ = sumTab.text("");
    // Whether the close step wraps the XML version into a transport container; finding the
    // XML version ticks it.
    createTk_ = new QCheckBox(qs("Создать ТК для XML отчета"), sumTab.host());
    sumTab.add(createTk_);
    connect(createTk_, &QCheckBox::toggled, this, [this](bool on) {
        if (!running_)
            run_->FCREATETKFOR_XML = on ? 1 : 0;
    });
    // The XML versions of the report; Ctrl+Shift+X makes the transport container of the one
    // under the cursor.
    xmlList_ = &sumTab.list(xmlShown_)
                    .column("NAME", "XML отчет", "", 120)
                    .column("DATE", "Дата", "@d6.", 44)
                    .column("TIME", "Время", "@t4", 36)
                    .column("SIZE", "Размер", "@n12", 40)
                    .column("SZFULLNAME", "Путь", "", 200);
    auto* container = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), xmlList_);
    container->setContext(Qt::WidgetShortcut);
    connect(container, &QShortcut::activated, this, [this] { makeXmlReportContainer(); });
    // The archive list of a report with its electronic copy (form type 11): the files the run
    // archives, the same as on the Transfer tab.
    sumFiles_ = &sumTab.tree(runFilesShown_, "LEVEL")
                     .column("STR", "Название", "", 80)
                     .column("SZNAME", "Файл", "", 100, "STYLE1")
                     .column("LSIZE", "Размер", "@n12", 40)
                     .column("SZDESC", "Описание", "", 120)
                     .column("SZFN", "Полный путь", "", 200)
                     .defineStyle(1, kit::CellStyle{Qt::darkGreen, {}, {}, {}})
                     .defineStyle(2, kit::CellStyle{Qt::blue, {}, {}, {}})
                     .defineStyle(3, kit::CellStyle{Qt::red, {}, {}, {}});
    sumFiles_->onChoose([this](std::size_t row) { viewRunFile(row); });
    // The attachments the XML version's container carries (form type 11, XML-only period).
    attachList_ = &sumTab.list(attachShown_)
                       .column("NAME", "Файл", "", 100)
                       .column("SZDESC", "Тип", "", 60)
                       .column("SIZE", "Размер", "@n12", 40)
                       .column("SZFULLNAME", "Полный путь", "", 200);
    attachList_->setVisible(false);
    // The Transfer report: its kind and sender, and the files the collection found. Each
    // confirmed change collects the files again, as "Обновить" does.
    kit::Form& trTab = tab("Transfer");
    trRegion_ = new QLineEdit(trTab.host());
    trRegion_->setMaxLength(4);
    trTab.add(new QLabel(qs("Код региона:"), trTab.host()));
    trTab.add(trRegion_, true);
    trKind_ = trTab.drop("Сведения Код", {}, 0);
    trKind_->setEditable(true);
    trRegn_ = new QLineEdit(trTab.host());
    trRegn_->setMaxLength(30);
    trTab.add(new QLabel(qs("РегНомер"), trTab.host()));
    trTab.add(trRegn_, true);
    trName_ = new QLineEdit(trTab.host());
    trName_->setMaxLength(254);
    trTab.add(new QLabel(qs("Отправитель"), trTab.host()));
    trTab.add(trName_, true);
    trPath_ = trTab.text("");
    trTab.button(
        "Обновить", [this] { transferChanged(); }, "Собрать файлы заново");
    runFiles_ = &trTab.tree(runFilesShown_, "LEVEL")
                     .column("STR", "Название", "", 80)
                     .column("SZNAME", "Файл", "", 100, "STYLE1")
                     .column("SZEXT", "Тип", "", 30)
                     .column("LSIZE", "Размер", "@n12", 40)
                     .column("LDATE", "Дата", "@d6.", 44)
                     .column("LTIME", "Время", "@t4", 36)
                     .column("SZDESC", "Описание", "", 120)
                     .column("SZFN", "Полный путь", "", 200)
                     .defineStyle(1, kit::CellStyle{Qt::darkGreen, {}, {}, {}})
                     .defineStyle(2, kit::CellStyle{Qt::blue, {}, {}, {}})
                     .defineStyle(3, kit::CellStyle{Qt::red, {}, {}, {}});
    runFiles_->onChoose([this](std::size_t row) { viewRunFile(row); });
    for (QLineEdit* e : {trRegion_, trRegn_, trName_})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->isModified()) {
                e->setModified(false);
                transferChanged();
            }
        });
    connect(trKind_, &QComboBox::activated, this, [this](int) { transferChanged(); });
    connect(trKind_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (fromQs(trKind_->currentText()) != run_->GTRANSFER.CODE.view())
            transferChanged();
    });
    kit::Form& maskTab = tab("Файлы по маске");
    maskList_ = &maskTab.list(mask_)
                     .column("SZDESC", "m", "", 10)
                     .column("NAME", "Имя", "", 120)
                     .column("SIZE", "Размер", "", 40)
                     .column("SZFULLNAME", "Путь", "", 200);
    maskList_->onChoose([this](std::size_t row) { toggleMaskMark(row); });
    maskCount_ = maskTab.text("Выбрано: 0");
    kit::Form& choose = tab("Выбрать файл");
    paths_ = choose.drop("Путь", {}, 0);
    connect(paths_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (fillingPaths_ || running_ || i < 0)
            return;
        run_->fileSelect.ListSelectFileFolder(std::size_t(i), run_->form.lType);
        showFileSelect();
    });
    folder_ = &choose.list(folderShown_)
                   .column("NAME", "Файл для отправки", "", 140)
                   .column("DATE", "Дата", "@d6.", 44)
                   .column("TIME", "Время", "@t4", 30)
                   .column("SIZE", "Размер", "@n12", 40)
                   .column("ATTRIB", "Аттриб", "@n3", 20);
    // The DBF browser on the chosen file: Enter, a double click or the popup's "Просмотреть".
    auto browse = [this](std::size_t row) {
        fileChosen(row);
        if (exd_.modules().formTypeTraits(run_->form.lType).dbfFileChoice &&
            run_->fileSelect.selected) {
            cstring<255> name = exd_.SZSELECTEDFILE;
            cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
        }
    };
    folder_->onChoose(browse);
    folder_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folder_, &QWidget::customContextMenuRequested, this, [this, browse](QPoint at) {
        if (running_ || folder_->current() == 0)
            return;
        if (kit::popup("Просмотреть", this, folder_->viewport()->mapToGlobal(at)) == 1)
            browse(folder_->current());
    });
    connect(folder_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& at, const QModelIndex&) {
                if (at.isValid())
                    fileChosen(std::size_t(at.row()) + 1);
            });
    recCount_ = choose.text("Записей: 0");
    recordTabs_ = choose.tabs();
    kit::Form& dbfTab = choose.tab("DBF");
    dbfList_ = &dbfTab.list(dbfShown_)
                    .column("NUMB_P", "Numb_P", "", 30)
                    .column("DATE_P", "Date_P", "", 40)
                    .column("VO", "VO", "", 24)
                    .column("DOP_V", "DOP_V", "", 24)
                    .column("SUME", "SumE", "", 40)
                    .column("SUM", "Sum", "", 40)
                    .column("PRIM_1", "Примечание", "", 120)
                    .column("NUM_PAY_D", "Num_pay_d", "", 30)
                    .column("DATE_PAY_D", "Date_PayD", "", 40)
                    .column("NAMEU0", "NameU0", "", 100);
    // The sending order of the chosen file with its records: the popup of the records and the
    // tab's print button. The order belongs to the module that owns the form type.
    auto printOrder = [this] {
        if (running_ || !run_->fileSelect.selected)
            return;
        ExdActionContext c{exd_};
        c.window = this;
        c.formId = run_->form.ID;
        c.formType = run_->form.lType;
        c.fileName = exd_.SZSELECTEDFILE.str();
        exd_.modules().runAction(ExdWindow::FormRun, "Печать распоряжения", c);
    };
    dbfList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbfList_, &QWidget::customContextMenuRequested, this, [this, printOrder](QPoint at) {
        if (kit::popup("Печать распоряжения", this, dbfList_->viewport()->mapToGlobal(at)) == 1)
            printOrder();
    });
    dbfTab.button("Печать", printOrder, "Печать распоряжения");
    uchList_ = &choose.tab("Uch")
                    .list(uchShown_)
                    .column("SZOPER", "Опер", "", 30)
                    .column("SZNAME", "Участник", "", 120)
                    .column("PLANPCT", "Предполагаемое участие|%", "", 30)
                    .column("PLANSUM", "Предполагаемое участие|Сумма", "", 50)
                    .column("PAIDPCT", "Оплаченное участие|%", "", 30)
                    .column("PAIDSUM", "Оплаченное участие|Сумма", "", 50)
                    .column("VOTES", "Голосов", "", 30)
                    .column("SZDATE", "Дата", "", 40)
                    .column("SZADDRESS", "Адрес", "", 120)
                    .column("SZDOC", "Документ", "", 120);
    buildModuleTabs();
    hideRunTabs();

    next_ = button(
        "Дальше", [this] { next(); }, "Выполнить следующие шаги");
    close_ = button(
        "Отмена", [this] { reject(); }, "Закрыть окно");
    next_->setEnabled(false);
    // Ctrl-T signs the Bank of Russia report of the form; that service belongs to the Bank of
    // Russia reports module.
    auto* signReport = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    signReport->setContext(Qt::WidgetWithChildrenShortcut);
    connect(signReport, &QShortcut::activated, this, [this] {
        ExdActionContext c{exd_};
        c.window = this;
        c.formId = run_->form.ID;
        c.formType = run_->form.lType;
        exd_.modules().runAction(ExdWindow::FormRun, "Ctrl-T", c);
    });
    kit::setListStyle(this, 10);

    // Without a question about the date the run starts as soon as the window is up.
    if (run_->form.lAskDate == 0) {
        date_->setEnabled(false);
        QTimer::singleShot(0, this, [this] { next(); });
    } else {
        next_->setEnabled(true);
        date_->setFocus();
    }
}

FormRunWindow::~FormRunWindow() {
    finish();
    std::lock_guard lock(windowsMutex());
    windows().erase(run_.get());
}

int FormRunWindow::makeXmlReportContainer() {
    // The run's lists are the window's to read only while no step runs.
    if (running_)
        return 0;
    return run_->MakeXmlReportContainer(xmlList_->current());
}

int FormRunWindow::pageOf(std::string_view caption) const {
    for (int i = 0; i < sheet_->count(); ++i)
        if (sheet_->tabText(i) == qs(caption))
            return i;
    return -1;
}

std::string FormRunWindow::currentTab() const {
    return fromQs(sheet_->tabText(sheet_->currentIndex()));
}

void FormRunWindow::hideRunTabs() {
    for (const std::string& t : runTabs_)
        if (int i = pageOf(t); i >= 0)
            sheet_->setTabVisible(i, false);
    sheet_->setCurrentIndex(0);
}

void FormRunWindow::next() {
    if (running_ || finished_ || run_->state() == cExdFormRun::State::Ended)
        return;
    if (!storeAll())
        return;
    run_->DATE = loc_.DATE;
    run_->FASKABS = loc_.FASKABS != 0;
    hideRunTabs();
    date_->setEnabled(false);
    next_->setEnabled(false);
    running_ = true;
    cExdFormRun* run = run_.get();
    workers_.run<int>(run_->form.szName.view(), std::function<int()>([run] {
                          run->mRunSteps();
                          return 0;
                      }),
                      std::function<void(int)>([this](int) { stepsEnded(); }));
}

void FormRunWindow::waitIdle() {
    workers_.waitAll();
}

void FormRunWindow::stepsEnded() {
    running_ = false;
    std::string tab, closeText;
    bool closeAsked;
    {
        std::lock_guard lock(asked_);
        tab.swap(askedTab_);
        closeText.swap(askedCloseText_);
        closeAsked = askedClose_;
    }
    if (!closeText.empty())
        close_->setText(qs(closeText));
    if (closeAsked) {
        finish();
        done(0);
        return;
    }
    if (run_->state() == cExdFormRun::State::Ended) {
        next_->setEnabled(false);
        close_->setText(qs("Закрыть"));
        return;
    }
    if (!tab.empty())
        showAskedTab(tab);
    next_->setEnabled(run_->nextEnabled);
    if (next_->isEnabled())
        next_->setFocus();
}

void FormRunWindow::showAskedTab(const std::string& tab) {
    // The step has ended: the run's state is the window's to read until "Дальше".
    const cExdFormRun& r = *run_;
    if (tab == "Буффер")
        buffer_->setPlainText(qs(r.SZTEXT));
    else if (tab == "Файл")
        fileInfo_->setText(qs("Файл: " + r.lastLoaded));
    else if (tab == "Контрольная сумма") {
        xmlShown_ = r.qListXMLReport;
        xmlList_->refresh();
        createTk_->setChecked(r.FCREATETKFOR_XML == 1);
        showRunFiles();
        sumFiles_->setVisible(r.form.lType == 11 && !r.attachmentsShown);
        attachShown_ = r.QFORMATTACH;
        attachList_->refresh();
        attachList_->setVisible(r.attachmentsShown);
        sumInfo_->setText(qs(
            "Контрольная сумма: " + std::to_string(r.ctrlSum) + "\nОКУД: " + r.OKUD +
            "\nРегНомер: " + r.RNKO + "\nДата отчета: " + r.DTMO + "\nВремя создания: " + r.DTMF +
            "\nУникИдОЭС=" + r.XML_UNIQIDOES + "\nШифровать: " + exd_.SZVERBACODE.str() +
            "\nПодписать: " + exd_.SZVERBASIGN.str() + "\nПолучатель: " +
            exd_.SZVERBACODEFOR.str() + "\nПуть: " + exd_.SZVERBAVIRTUALDISK.str()));
    } else if (tab == "Transfer")
        showTransfer();
    else if (tab == "Файлы по маске") {
        mask_ = r.byMask;
        maskMarked_ = 0;
        for (const tqFiles& f : mask_)
            if (f.SZDESC.view() == "*")
                ++maskMarked_;
        maskCount_->setText(qs("Выбрано: " + std::to_string(maskMarked_)));
        maskList_->refresh();
    } else if (tab == "Выбрать файл")
        showFileSelect();
    else
        refreshTab(tab);
    int i = pageOf(tab);
    if (i < 0)
        return;
    sheet_->setTabVisible(i, true);
    sheet_->setCurrentIndex(i);
}

void FormRunWindow::buildModuleTabs() {
    runTabs_.assign(std::begin(kRunTabs), std::end(kRunTabs));
    for (const ExdFormRunTab& t : exd_.modules().formRunTabs()) {
        if (pageOf(t.title) >= 0)
            continue;
        runTabs_.push_back(t.title);
        kit::Form& page = tab(t.title);
        FormRunTabMaker make;
        {
            std::lock_guard lock(makersMutex());
            if (auto it = makers().find(t.title); it != makers().end())
                make = it->second;
        }
        if (make)
            if (std::unique_ptr<FormRunTabView> view = make(*this, page))
                tabViews_[t.title] = std::move(view);
    }
}

FormRunTabView* FormRunWindow::tabView(std::string_view title) const {
    auto it = tabViews_.find(title);
    return it == tabViews_.end() ? nullptr : it->second.get();
}

void FormRunWindow::refreshTab(std::string_view title) {
    FormRunTabView* view = tabView(title);
    if (!view)
        return;
    fillingPaths_ = true;
    view->show();
    fillingPaths_ = false;
}

void FormRunWindow::showFileSelect() {
    cExdFileSelect& fsel = run_->fileSelect;
    fillingPaths_ = true;
    paths_->clear();
    for (const std::string& p : fsel.paths)
        paths_->addItem(qs(p));
    paths_->setCurrentIndex(int(fsel.pathIndex));
    fillingPaths_ = false;
    folderShown_ = fsel.QALLFILES;
    folder_->refresh();
    if (fsel.current)
        folder_->select(fsel.current);
    const bool records = !fsel.noRecognise;
    const bool dbf = exd_.modules().formTypeTraits(run_->form.lType).dbfFileChoice;
    dbfList_->setVisible(records && dbf);
    uchList_->setVisible(records && run_->form.lType == 8);
    // The sub-tab of the form type's records: "DBF" for a DBF choice, "Uch" for the founders.
    recordTabs_->setTabVisible(0, dbf || run_->form.lType != 8);
    recordTabs_->setTabVisible(1, run_->form.lType == 8);
    recCount_->setVisible(records);
    dbfShown_ = fsel.QDBF;
    uchShown_ = fsel.QUCH;
    dbfList_->refresh();
    uchList_->refresh();
    recCount_->setText(
        qs("Записей: " + std::to_string(run_->form.lType == 8 ? fsel.LUCHREC : fsel.LDBFREC)));
    if (run_->form.lType == 8) {
        // The five number columns show their totals under their headings.
        static const char* const headings[5] = {"Предполагаемое участие", "Предполагаемое участие",
                                                "Оплаченное участие", "Оплаченное участие",
                                                "Голосов"};
        for (int i = 0; i < 5; ++i)
            uchList_->model()->setHeading(
                2 + i, std::string(headings[i]) + "|" +
                           std::string(trim(cExdFileSelect::total(fsel.totals[i], i == 4 ? 4 : 2))));
    }
    if (cExdFileSelect::choiceReadsRecords(exd_, run_->form.lType)) {
        setWindowTitle(qs(fsel.title));
        next_->setEnabled(fsel.selected && run_->state() != cExdFormRun::State::Ended);
    }
}

void FormRunWindow::showTransfer() {
    const cExdFormRun& r = *run_;
    fillingPaths_ = true;
    trRegion_->setText(qs(r.GTRANSFER.SZREGION.view()));
    trKind_->clear();
    for (const std::string& k : r.transferKinds)
        trKind_->addItem(qs(k));
    int at = trKind_->findText(qs(r.GTRANSFER.CODE.view()));
    if (at < 0 && !r.GTRANSFER.CODE.empty()) {
        trKind_->addItem(qs(r.GTRANSFER.CODE.view()));
        at = trKind_->count() - 1;
    }
    trKind_->setCurrentIndex(at);
    trRegn_->setText(qs(r.GTRANSFER.REGN.view()));
    trName_->setText(qs(r.GTRANSFER.SZNAME.view()));
    for (QLineEdit* e : {trRegion_, trRegn_, trName_})
        e->setModified(false);
    trPath_->setText(qs("Путь: " + r.GTRANSFER.SZPATH.str()));
    showRunFiles();
    fillingPaths_ = false;
}

void FormRunWindow::showRunFiles() {
    runFilesShown_.free();
    for (const tqRunFile& f : run_->QLIST_ARJ) {
        // The contents stay with the run.
        tqRunFile shown;
        shown.STR = f.STR;
        shown.LEVEL = f.LEVEL;
        shown.ID = f.ID;
        shown.STYLE1 = f.STYLE1;
        shown.SZNAME = f.SZNAME;
        shown.SZEXT = f.SZEXT;
        shown.LSIZE = f.LSIZE;
        shown.LDATE = f.LDATE;
        shown.LTIME = f.LTIME;
        shown.SZDESC = f.SZDESC;
        shown.SZFN = f.SZFN;
        shown.LTYPE = f.LTYPE;
        shown.LPSIZE = f.LPSIZE;
        runFilesShown_.add(shown);
    }
    runFiles_->refresh();
    sumFiles_->refresh();
}

void FormRunWindow::transferChanged() {
    // The run's Transfer group is the window's while no step runs.
    if (running_ || fillingPaths_ || run_->state() == cExdFormRun::State::Ended ||
        run_->shownTab != "Transfer")
        return;
    tqTransfer& t = run_->GTRANSFER;
    t.SZREGION = fromQs(trRegion_->text());
    t.CODE = fromQs(trKind_->currentText());
    t.REGN = fromQs(trRegn_->text());
    t.SZNAME = fromQs(trName_->text());
    run_->Transfer_Refresh();
    showTransfer();
}

void FormRunWindow::viewRunFile(std::size_t row) {
    const tqRunFile* f = runFilesShown_.get(row);
    if (!f || running_)
        return;
    if (f->LTYPE == 3) {
        cXML xml;
        tqXML q;
        // What did not parse shows in the tag window's errors.
        xml.mXML_NextFile(q, f->SZFN.view());
        xml.mViewXMLQueue(q);
        xml.mFreeQueue(q);
        return;
    }
    if (f->SZNAME.empty())
        return;
    if (!ui().shellOpen(f->SZFN.view()))
        message("Открытие файла",
                "Файл " + f->SZFN.str() +
                    " открыть не удалось: на этом рабочем месте нет программы, которая "
                    "открывает файлы этого типа.",
                Icon::Warning);
}

void FormRunWindow::fileChosen(std::size_t row) {
    if (running_ || row == run_->fileSelect.current)
        return;
    run_->fileSelect.RefreshSelectedFile(row, run_->form.lType);
    if (cExdFileSelect::choiceReadsRecords(exd_, run_->form.lType)) {
        showFileSelect();
        run_->nextEnabled = run_->fileSelect.selected;
    }
}

void FormRunWindow::toggleMaskMark(std::size_t row) {
    tqFiles* f = mask_.get(row);
    if (!f || running_)
        return;
    const bool marked = f->SZDESC.view() == "*";
    f->SZDESC = marked ? "" : "*";
    maskMarked_ += marked ? -1 : 1;
    if (tqFiles* r = run_->byMask.get(row))
        r->SZDESC = f->SZDESC;
    maskCount_->setText(qs("Выбрано: " + std::to_string(maskMarked_)));
    maskList_->refresh();
}

void FormRunWindow::traced(const tqRunMsg& line) {
    QMetaObject::invokeMethod(
        this,
        [this, line] {
            shown_.add(line);
            traceList_->refresh();
            traceList_->select(shown_.records());
        },
        Qt::QueuedConnection);
}

void FormRunWindow::askTab(std::string_view tab) {
    std::lock_guard lock(asked_);
    askedTab_ = tab;
}

void FormRunWindow::askCloseText(std::string_view text) {
    std::lock_guard lock(asked_);
    askedCloseText_ = text;
}

void FormRunWindow::askClose() {
    std::lock_guard lock(asked_);
    askedClose_ = true;
}

void FormRunWindow::finish() {
    if (finished_)
        return;
    finished_ = true;
    // A step that runs ends first; the run is then closed on the worker as well, and the
    // window waits for it while it keeps serving the boxes the run may ask.
    cExdFormRun* run = run_.get();
    workers_.run("Закрытие", [run] { run->mClose(); });
    workers_.waitAll();
    running_ = false;
    exd_.mPutIniValue("szPerson", exd_.SZPERSON.view());
}

void FormRunWindow::reject() {
    finish();
    kit::Window::reject();
}

} // namespace tq
