#include "exchange/engine/ui/form_run_window.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_engine.h"
#include "exchange/engine/exd_engine_impl.h"
#include "formats/dbf.h"
#include "platform/text_trim.h"
#include "platform/ui/popup.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <map>

namespace tq {

TQ_RECORD(tqFormRunLoc, TQ_FIELD(DATE).picture("@d6."), TQ_FIELD(WD), TQ_FIELD(FASKABS))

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

// The tabs a step shows; "Дальше" hides them again.
const char* const kRunTabs[] = {"Буффер",
                                "Файл",
                                "Контрольная сумма",
                                "Transfer",
                                "Файлы по маске",
                                "Выбрать файл",
                                "308-П Валютные нарушения",
                                "ЦККИ",
                                "ФНС 211 Запрос",
                                "ФТС ГТД",
                                "ФТС - ПС",
                                "DBF файлы на отправку fz115",
                                "ФСФМ отказ",
                                "2828-У Валютные нарушения"};

std::string weekday(int32_t date) {
    return date > 3 ? tcIO().mDate2Words(date, 0) : std::string();
}

} // namespace

FormRunWindow* FormRunWindow::of(const cExdFormRun& run) {
    std::lock_guard lock(windowsMutex());
    auto it = windows().find(&run);
    return it == windows().end() ? nullptr : it->second;
}

FormRunWindow::FormRunWindow(cEXD& exd, std::unique_ptr<cExdFormRun> run, QWidget* parent)
    : kit::Window(run->form.szName.view(), parent), exd_(exd), run_(std::move(run)) {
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
    transferInfo_ = tab("Transfer").text("");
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
    folder_->onChoose([this](std::size_t row) {
        fileChosen(row);
        // The DBF browser on the chosen 115-FZ file.
        if (run_->form.lType == 4 && run_->fileSelect.selected) {
            cstring<255> name = exd_.SZSELECTEDFILE;
            cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
        }
    });
    connect(folder_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& at, const QModelIndex&) {
                if (at.isValid())
                    fileChosen(std::size_t(at.row()) + 1);
            });
    recCount_ = choose.text("Записей: 0");
    choose.tabs();
    dbfList_ = &choose.tab("DBF")
                    .list(dbfShown_)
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
    uchList_ = &choose.tab("Uch")
                    .list(uchShown_)
                    .column("SZOPER", "Опер", "", 30)
                    .column("SZNAME", "Участник", "", 120)
                    .column("PLANPCT", "%", "", 30)
                    .column("PLANSUM", "Сумма", "", 50)
                    .column("PAIDPCT", "%", "", 30)
                    .column("PAIDSUM", "Сумма", "", 50)
                    .column("VOTES", "Голосов", "", 30)
                    .column("SZDATE", "Дата", "", 40)
                    .column("SZADDRESS", "Адрес", "", 120)
                    .column("SZDOC", "Документ", "", 120);
    tab("308-П Валютные нарушения").text("");
    // The 2828-U tab: its files are ARJ archives; "Просмотр", Enter or a double click lists
    // one (ViewArjFile).
    kit::Form& tab2828 = tab("2828-У Валютные нарушения");
    files2828_ = &tab2828.list(files2828Shown_)
                      .column("NAME", "Файл", "", 120)
                      .column("DATE", "Дата", "@d6.", 44)
                      .column("TIME", "Время", "@t4", 36)
                      .column("SIZE", "Размер", "@n12", 40)
                      .column("SZFULLNAME", "Путь", "", 200);
    files2828_->onChoose([this](std::size_t row) { ViewArjFile(row); });
    files2828_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(files2828_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (kit::popup("Просмотр", this, files2828_->viewport()->mapToGlobal(at)) == 1)
            ViewArjFile(files2828_->current());
    });
    buildRegulatorTabs();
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

int FormRunWindow::ViewArjFile(std::size_t row) {
    const tqFiles* f = files2828Shown_.get(row);
    if (!f || f->SZFULLNAME.empty())
        return 0;
    return mViewArjFileXml(&exd_, f->SZFULLNAME.view());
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
    for (const char* t : kRunTabs)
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
        sumInfo_->setText(qs("Контрольная сумма: " + std::to_string(r.ctrlSum) +
                             "\nОКУД: " + r.OKUD + "\nРегНомер: " + r.RNKO +
                             "\nДата отчета: " + r.DTMO + "\nШифровать: " + exd_.SZVERBACODE.str() +
                             "\nПодписать: " + exd_.SZVERBASIGN.str() +
                             "\nПолучатель: " + exd_.SZVERBACODEFOR.str() +
                             "\nПуть: " + exd_.SZVERBAVIRTUALDISK.str()));
    } else if (tab == "Transfer")
        transferInfo_->setText(qs(
            "Код: " + r.GTRANSFER.CODE.str() + "\nРегНомер: " + r.GTRANSFER.REGN.str() +
            "\nОтправитель: " + r.GTRANSFER.SZNAME.str() + "\nПуть: " + r.GTRANSFER.SZPATH.str() +
            "\nФайлов: " + std::to_string(r.transferFiles.records())));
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
        showRegulatorTab(tab);
    int i = pageOf(tab);
    if (i < 0)
        return;
    sheet_->setTabVisible(i, true);
    sheet_->setCurrentIndex(i);
}

void FormRunWindow::buildRegulatorTabs() {
    // The FSFM refusal tab: the folders of kind 45, the first one chosen.
    fsfmPaths_ = &tab("ФСФМ отказ").list(fsfmShown_).column("SZFULLNAME", "Путь", "", 250);

    kit::Form& ckki = tab("ЦККИ");
    ckkiList_ = &ckki.list(ckki_)
                     .column("M", "m", "", 10)
                     .column("SZFN", "Файл", "", 80)
                     .column("SZTRFN", "Тр.файл", "", 50)
                     .column("SZDESC", "Описание", "", 100)
                     .column("SZCLIENT", "Клиент", "", 100)
                     .column("DTMO", "Дата", "", 40)
                     .column("SZFN_FULL", "Файл", "", 150);
    ckkiList_->onChoose([this](std::size_t row) {
        // The request's text in the tag window.
        if (const tqCkkiFile* f = ckki_.get(row); f && !f->data.empty()) {
            cXML x;
            tqXML q;
            x.mBuff2XML(q, f->SZDESC.view(), f->data, f->SZFN.view());
            x.mViewXMLQueue(q);
        }
    });
    ckki.button(
        "Обновить",
        [this] {
            if (running_)
                return;
            run_->ckki.FillCkkiList(*run_);
            showRegulatorTab("ЦККИ");
        },
        "Обновить список файлов по маске");

    kit::Form& fns = tab("ФНС 211 Запрос");
    fnsNumber_ = fns.spin("Номер:", 0, 1000, 1);
    fnsInfo_ = fns.text("");
    fnsList_ = &fns.list(fns211_)
                    .column("M", "m", "", 10)
                    .column("SZFN", "Файл", "", 80)
                    .column("LDATE", "Дата", "@d6.", 40)
                    .column("LTIME", "Время", "@t4", 30)
                    .column("LSIZE", "Разм.", "", 30)
                    .column("SZNAME", "Клиент", "", 100)
                    .column("SZACC", "Счет", "", 80)
                    .column("SZSWIFT", "Код BIC", "", 40);
    connect(fnsNumber_, &QSpinBox::editingFinished, this, [this] {
        if (running_ || fillingPaths_)
            return;
        run_->fns211.setNumber(*run_, fnsNumber_->value());
        showRegulatorTab("ФНС 211 Запрос");
    });
    fns.button(
        "Обновить",
        [this] {
            if (running_)
                return;
            run_->fns211.RefreshFns211List(*run_);
            showRegulatorTab("ФНС 211 Запрос");
        },
        "Обновить список файлов по маске");
    fns.button("Снять ошибку", [this] {
        run_->fns211.ClearFns211Error(fnsList_->current());
        showRegulatorTab("ФНС 211 Запрос");
    });
    fns.button("Снять все ошибки", [this] {
        run_->fns211.ClearAllFns211Errors();
        showRegulatorTab("ФНС 211 Запрос");
    });
    fns.button("Просмотр ошибки", [this] {
        if (const tqFns211* e = run_->fns211.qFNS211_List.get(fnsList_->current()))
            exd_.PCENGINE->mViewTextWindow(e->SZERROR.view(), e->SZBUFF.view(), e->SZFN.view(),
                                           e->SZNAME.view());
    });

    kit::Form& gtd = tab("ФТС ГТД");
    gtdMode_ =
        gtd.drop("Режим:", {"Работа в обычном режиме", "Только подписать DT", "Только ARJ:"}, 0);
    connect(gtdMode_, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (running_ || fillingPaths_ || mode < 0)
            return;
        run_->gtd.SwitchGtdMode(*run_, mode);
        showRegulatorTab("ФТС ГТД");
    });
    gtdNumber_ = gtd.spin("Номер:", 0, 10000, 1);
    connect(gtdNumber_, &QSpinBox::editingFinished, this, [this] {
        if (running_ || fillingPaths_)
            return;
        run_->gtd.setNumber(*run_, gtdNumber_->value());
        showRegulatorTab("ФТС ГТД");
    });
    gtdInfo_ = gtd.text("");
    gtdDt_ = &gtd.list(gtdDtShown_)
                  .column("M", "m", "", 10)
                  .column("SZFN", "Файл", "", 120)
                  .column("KO", "КО", "", 40)
                  .column("OKUD", "ОКУД", "", 60)
                  .column("DTMO", "DTMO", "", 40)
                  .column("DTMF", "DTMF", "", 50)
                  .column("SZFN_FULL", "Файл", "", 150);
    gtdArj_ = &gtd.list(gtdArjShown_)
                   .column("NAME", "Файл", "", 120)
                   .column("DATE", "Дата", "@d6.", 40)
                   .column("TIME", "Время", "@t4", 30)
                   .column("SIZE", "Размер", "", 40)
                   .column("SZSTATUS", "Статус", "", 120)
                   .column("SZFULLNAME", "Полный путь", "", 150);
    gtdMembers_ = &gtd.list(gtdMembersShown_)
                       .column("SZFN", "Файл", "", 150)
                       .column("DATE", "Дата", "@d6.", 40)
                       .column("TIME", "Время", "@t4", 30)
                       .column("SZSTATUS", "Статус", "", 150);
    gtdArj_->onChoose([this](std::size_t row) {
        if (running_)
            return;
        run_->gtd.CheckGtdArjMembers(*run_, row);
        showRegulatorTab("ФТС ГТД");
    });
    gtd.button(
        "Обновить",
        [this] {
            if (running_)
                return;
            run_->gtd.SwitchGtdMode(*run_, run_->gtd.O406_FZ);
            showRegulatorTab("ФТС ГТД");
        },
        "Обновить список файлов по маске");

    kit::Form& ps = tab("ФТС - ПС");
    psList_ = &ps.list(ftsPs_)
                   .column("SZFN", "Файл", "", 100)
                   .column("M", "m", "", 10)
                   .column("SZPS", "ПС", "", 60)
                   .column("SZOPER", "Операция", "", 60)
                   .column("SZDATE", "Дата", "", 40)
                   .column("SZCLIENT", "Клиент", "", 100)
                   .column("SZOKUD", "ОКУД", "", 40);
    auto viewPsError = [this] {
        if (const tqFtsPs* e = run_->ftsPs.qFTS.get(psList_->current()))
            exd_.PCENGINE->mViewTextWindow(e->SZERROR.view(), e->SZBUFF.view(), e->SZFN.view(),
                                           e->SZPS.view());
    };
    psList_->onChoose([viewPsError](std::size_t) { viewPsError(); });
    ps.button("Обновить", [this] {
        if (running_)
            return;
        run_->ftsPs.FillFtsPsList(*run_);
        showRegulatorTab("ФТС - ПС");
    });
    ps.button("Снять ошибку", [this] {
        run_->ftsPs.ClearFtsPsError(psList_->current());
        showRegulatorTab("ФТС - ПС");
    });
    ps.button("Снять все ошибки", [this] {
        run_->ftsPs.ClearAllFtsPsErrors();
        showRegulatorTab("ФТС - ПС");
    });
    ps.button("Просмотр ошибки", viewPsError);

    kit::Form& fz = tab("DBF файлы на отправку fz115");
    fzCount_ = fz.text("");
    fzList_ = &fz.list(fz115_)
                   .column("M", "m", "", 10)
                   .column("NAME", "Файл", "", 120)
                   .column("SZTYPE", "Тип", "", 80)
                   .column("LRECS", "Записей", "", 30)
                   .column("SZTRNFN", "Тр.файл", "", 80)
                   .column("SZFULLNAME", "Путь", "", 150);
    fzList_->onChoose([this](std::size_t row) {
        if (running_)
            return;
        run_->fz115.toggle(row);
        showRegulatorTab("DBF файлы на отправку fz115");
        fzList_->select(row);
    });
    fz.button("Обновить список DBF файлов", [this] {
        if (running_)
            return;
        run_->fz115.RefreshFz115List(*run_);
        showRegulatorTab("DBF файлы на отправку fz115");
    });
    fz.button(
        "Просмотр DBF",
        [this] {
            if (const tqFz115File* e = run_->fz115.QLISTDBF_FZ115.get(fzList_->current())) {
                cstring<255> name = e->SZFULLNAME;
                cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
            }
        },
        "Просмотр всех полей DBF файла");
}

void FormRunWindow::showRegulatorTab(std::string_view tab) {
    cExdFormRun& r = *run_;
    fillingPaths_ = true;
    if (tab == "ЦККИ") {
        ckki_ = r.ckki.QFILES39;
        ckkiList_->refresh();
    } else if (tab == "ФНС 211 Запрос") {
        fns211_ = r.fns211.qFNS211_List;
        fnsList_->refresh();
        fnsNumber_->setValue(r.fns211.LFNS211_N_TRFILE);
        fnsInfo_->setText(qs(
            r.fns211.SZFNS211_TRFILE + "  Записей: " + std::to_string(r.fns211.LFNS211) +
            "  Готово: " + std::to_string(r.fns211.LFNS211_OK) + "  " + r.fns211.SZFNS211_WARNING));
    } else if (tab == "ФТС ГТД") {
        const cExdGtdLists& g = r.gtd;
        gtdMode_->setVisible(g.modeShown);
        gtdMode_->setCurrentIndex(g.O406_FZ);
        gtdNumber_->setVisible(g.numberShown);
        gtdNumber_->setValue(g.LFTS_N_TRFILE_GTD);
        gtdInfo_->setText(qs((g.dtShown ? g.SZFTS_FULLMASK_GTD : g.SZMASKGTD_ARJ) + "  " +
                             (g.numberShown ? g.SZFTS_TRFILE_GTD + "  " : std::string()) +
                             g.SZFTSWARNING_GTD));
        gtdDtShown_ = g.QFTS_GTD;
        gtdArjShown_ = g.QGTD_ARJ;
        gtdMembersShown_ = g.QGTD_ARJ_LIST;
        gtdDt_->setVisible(g.dtShown);
        gtdArj_->setVisible(g.arjShown);
        gtdMembers_->setVisible(g.arjShown);
        gtdDt_->refresh();
        gtdArj_->refresh();
        gtdMembers_->refresh();
    } else if (tab == "ФТС - ПС") {
        ftsPs_ = r.ftsPs.qFTS;
        psList_->refresh();
    } else if (tab == "2828-У Валютные нарушения") {
        files2828Shown_ = r.files2828;
        files2828_->refresh();
    } else if (tab == "ФСФМ отказ") {
        fsfmShown_.free();
        for (const std::string& p : r.fsfmRefusePaths) {
            tqFiles f;
            f.SZFULLNAME = p;
            fsfmShown_.add(f);
        }
        fsfmPaths_->refresh();
        if (!fsfmShown_.empty())
            fsfmPaths_->select(1);
        fsfmPaths_->setFocus();
    } else if (tab == "DBF файлы на отправку fz115") {
        fz115_ = r.fz115.QLISTDBF_FZ115;
        fzList_->refresh();
        fzCount_->setText(qs("Выбрано: " + std::to_string(r.fz115.LCOUNT_DBF_FZ115) + " из " +
                             std::to_string(r.fz115.LTOT_DBF_FZ115)));
    }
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
    dbfList_->setVisible(records && run_->form.lType == 4);
    uchList_->setVisible(records && run_->form.lType == 8);
    recCount_->setVisible(records);
    dbfShown_ = fsel.QDBF;
    uchShown_ = fsel.QUCH;
    dbfList_->refresh();
    uchList_->refresh();
    recCount_->setText(
        qs("Записей: " + std::to_string(run_->form.lType == 8 ? fsel.LUCHREC : fsel.LDBFREC)));
    if (run_->form.lType == 4 || run_->form.lType == 8) {
        setWindowTitle(qs(fsel.title));
        next_->setEnabled(fsel.selected && run_->state() != cExdFormRun::State::Ended);
    }
}

void FormRunWindow::fileChosen(std::size_t row) {
    if (running_ || row == run_->fileSelect.current)
        return;
    run_->fileSelect.RefreshSelectedFile(row, run_->form.lType);
    if (run_->form.lType == 4 || run_->form.lType == 8) {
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
