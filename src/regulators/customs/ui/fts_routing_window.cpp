#include "regulators/customs/ui/fts_routing_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "crypto/verba/wbotho.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "formats/arj/unarj.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/ui/entry.h"
#include "platform/ui_port.h"
#include "regulators/customs/declarations/gtd_windows.h"
#include "regulators/customs/routing/fts_carrier.h"
#include "regulators/customs/routing/fts_routing_windows.h"

#include <QCursor>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

namespace tq::modules::customs {

namespace {

constexpr const char* kTitle = "ФТС - филиалы";

void defineStyles(kit::ListView& l) {
    l.defineStyle(1, {QColor(Qt::darkGreen)});
    l.defineStyle(2, {QColor(Qt::blue)});
    l.defineStyle(3, {QColor(Qt::red)});
    l.defineStyle(4, {QColor(128, 128, 128)});
}

} // namespace

kit::TreeView& FtsRoutingWindow::fileTree(kit::Form& page, const Queue<tqFtsRouteFile>& files,
                                          bool todo) {
    kit::TreeView& t = page.tree(files, "LLEVEL")
                           .column("SZSTR", "Файл", "@s63", 140, "LSTYLE01")
                           .column("SZDESC", "Описание", "@s254", 140, "LSTYLE02")
                           .column("LSIZE", "Размер", "@n_10b", 40, "LSTYLE03")
                           .column("LDATE", "Дата", "@d06.b", 40, "LSTYLE04")
                           .column("LTIME", "Время", "@t4b", 30, "LSTYLE05")
                           .column("SZFULLFN", "Файл", "@s254", 200, "LSTYLE06");
    t.setObjectName(todo ? u"Todo"_qs : u"Done"_qs);
    t.defineStyle(1, {QColor(Qt::darkGreen)});
    t.defineStyle(2, {QColor(Qt::blue)});
    t.onChoose([this, todo](std::size_t pos) { view(todo, pos); });
    t.setContextMenuPolicy(Qt::CustomContextMenu);
    kit::TreeView* tree = &t;
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree, todo](const QPoint&) {
        const std::size_t pos = tree->current();
        const Queue<tqFtsRouteFile>& q = todo ? routing_.todo : routing_.done;
        if (!q.get(pos) || q.get(pos)->LLEVEL != 2)
            return;
        if (kit::popup("Просмотр\tEnter", this, QCursor::pos()) == 1)
            view(todo, pos);
    });
    return t;
}

void FtsRoutingWindow::settingRow(kit::Form& page, std::string_view prompt, std::string* value) {
    page.text(prompt);
    auto* e = new QLineEdit(qs(*value), page.host());
    page.add(e, true);
    settings_.emplace_back(e, value);
}

FtsRoutingWindow::FtsRoutingWindow(cEXD& exd, QWidget* parent)
    : kit::Window(kTitle, parent), carrier_(exd), routing_(exd, carrier_) {
    setObjectName(u"FtsRoutingWindow"_qs);
    if (!routing_.open())
        return;
    opened_ = true;
    cExdFtsRouting& r = routing_;

    kit::Form& todo = tab("На обработку");
    tabs_ = findChild<QTabWidget*>();
    todo_ = &fileTree(todo, r.todo, true);
    todo.button("Обработать", [this] { processAll(); });
    todo.button("Обновить", [this] { refreshAll(); });

    kit::Form& done = tab("На отправку");
    done_ = &fileTree(done, r.done, false);
    done.button("Обновить", [this] { refreshAll(); });

    kit::Form& logTab = tab("Лог");
    log_ = &logTab.list(r.log)
                .column("LDATE", "Дата", "@d06.", 40, "LSTYLE01")
                .column("LTIME", "Время", "@t4", 30, "LSTYLE02")
                .column("SZFN", "Файл", "@s63", 120, "LSTYLE03")
                .column("SZDESC", "Описание", "@s254", 300, "LSTYLE04");
    log_->setObjectName(u"Log"_qs);
    defineStyles(*log_);

    kit::Form& br = tab("Филиалы");
    branches_ = &br.list(r.branches)
                     .column("ID", "ID", "@n6", 20)
                     .column("SZREGN", "РегН", "@s12", 30)
                     .column("SZBRANCH", "Фил", "@s12", 24)
                     .column("SZBIC", "БИК", "@s12", 0)
                     .column("SZNALOG", "№ налог", "@s12", 0)
                     .column("SZDESC", "Описание", "@s254", 160)
                     .column("SZPATHKEYKO2FS", "Путь к ключам шифрования (KO2FS)", "@s254", 200);
    branches_->setObjectName(u"Branches"_qs);
    // The BIC and the tax office are kept for the branch, not shown.
    branches_->setColumnHidden(3, true);
    branches_->setColumnHidden(4, true);
    const auto cryptTest = [this] { this->cryptTest(branches_->current()); };
    branches_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(branches_, &QWidget::customContextMenuRequested, this,
            [this, cryptTest](const QPoint&) {
                if (kit::popup("Тест шифрования\tF5", this, QCursor::pos()) == 1)
                    cryptTest();
            });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), branches_);
    connect(f5, &QShortcut::activated, this, cryptTest);

    kit::Form& set = tab("Настройки");
    kit::Form& common = set.tab("Общие");
    bank_ = common.text("");
    common.button(
        "Все настройки",
        [this] {
            routing_.exd().mSettingsWindow();
            shown();
        },
        "Все настройки");
    kit::Form& verba = set.tab("Верба");
    // The routing's settings: a group's heading before its first field; a folder field has
    // its "..." folder choice, a key number its "..." key choice in the folder above it, the
    // signing test and the key's alias.
    using S = FtsRoutingSettings;
    struct Row {
        bool verba;
        const char* heading;
        const char* prompt;
        std::string S::*value;
        const char* folderTitle;
    };
    static const Row rows[] = {
        {false, "Пути к файлам на обработку:", "Из филиалов:", &S::pathBrFrom,
         "Выберите папку к файлам из филиалов на обработку"},
        {false, nullptr, "Из ТУ:", &S::pathTuFrom, "Выберите папку к файлам из ТУ на обработку"},
        {false, "Пути к обработанным файлам:", "В филиалы:", &S::pathBrTo,
         "Выберите папку к обработанным файлам в филиал"},
        {false, nullptr, "В ТУ:", &S::pathTuTo, "Выберите папку к обработанным файлам в ТУ"},
        {true, "1) Подпись (головной банк) под сообщениями", "Путь к ключам:", &S::signPath,
         "Выберите папку с ключами подписи"},
        {true, nullptr, "Подписывать ключом", &S::signKey, nullptr},
        {true, "2) Шифрование (ключи филиалов) для обработки сообщений. При необходимости.",
         "Путь к ключам (корень):", &S::rootPath, "Выберите корневую папку к ключами шифрования"},
        {true, nullptr, "Год ключей (Y2)", &S::yy, nullptr},
        {true, "3) Подпись (головной банк) под транспортным файлом. Может совпадать с 1)",
         "Путь к ключам:", &S::signPathTrn, "Выберите папку с ключами подписи тр. файла"},
        {true, nullptr, "Подписывать ключом", &S::signKeyTrn, nullptr},
        {true, nullptr, "Путь к ключам от ФС:", &S::pathFs2Ko,
         "Выберите папку к ключами для отработки сообщений из ФС"},
    };
    QLineEdit* folderAbove = nullptr;
    for (const Row& row : rows) {
        kit::Form& page = row.verba ? verba : common;
        if (row.heading)
            page.text(row.heading);
        settingRow(page, row.prompt, &(r.settings.*row.value));
        QLineEdit* edit = settings_.back().first;
        if (row.folderTitle) {
            folderAbove = edit;
            page.lookup([this, edit, title = row.folderTitle] {
                const std::string chosen = ui().pickFolder(title, fromQs(edit->text()));
                if (!chosen.empty())
                    edit->setText(qs(fs::withBackslash(chosen, "\\")));
            });
            continue;
        }
        if (row.value == &S::yy)
            continue;
        const bool trn = row.value == &S::signKeyTrn;
        QLineEdit* folder = folderAbove;
        page.lookup(
            [this, edit, folder] {
                std::string key = fromQs(edit->text());
                if (routing_.exd().mSelectKey(key, 64, 1, fromQs(folder->text())) != 1)
                    return;
                edit->setText(qs(key));
                takeKeys();
            },
            "Выбрать ключ подписи из списка");
        page.lookup(
            [this, edit, folder] {
                cEXD& exd = routing_.exd();
                (void)exd.mInit(); // makes the engine the test belongs to
                (void)exd.PCENGINE->mTestSignWindow(fromQs(folder->text()),
                                                    fromQs(edit->text()));
            },
            "Проверка подписи", "Тест");
        auto* alias = new QLabel(page.host());
        alias->setObjectName(trn ? u"AliasTrn"_qs : u"Alias"_qs);
        page.add(alias, true);
        (trn ? aliasTrn_ : alias_) = alias;
    }
    set.button("Сохранить", [this] { save(); });

    button("Слоты", [this] { exdWBotho(routing_.exd()).mViewKeys(); });
    button("Выход", [this] { closeWith(0); });
    auto* ctrlT = new QShortcut(QKeySequence(u"Ctrl+T"_qs), this);
    connect(ctrlT, &QShortcut::activated, this, [this] { sample(); });

    r.load();
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    shown();
    resize(1000, 600);
}

void FtsRoutingWindow::shown() {
    cExdFtsRouting& r = routing_;
    QTabWidget* t = tabs_;
    const auto caption = [](std::string base, int a, int b) {
        return a || b ? base + " (" + std::to_string(a) + "/" + std::to_string(b) + ")" : base;
    };
    t->setTabText(0, qs(caption("На обработку", r.todoBranch, r.todoTu)));
    t->setTabText(1, qs(caption("На отправку", r.doneTu, r.doneBranch)));
    const std::size_t n = r.branches.records();
    t->setTabText(3, qs(n >= 2 ? "Филиалы (" + std::to_string(n - 1) + ")" : "Филиалы"));
    bank_->setText(qs("Рег.номер банка: " + r.bankRegn() + " " + r.bankName()));
    alias_->setText(qs(r.signAlias));
    aliasTrn_->setText(qs(r.signAliasTrn));
    for (auto& [edit, value] : settings_)
        edit->setText(qs(r.isSample() && isKey(value) ? std::string(cExdFtsRouting::kSampleKey)
                                                       : *value));
    todo_->refresh();
    done_->refresh();
    branches_->refresh();
    log_->refresh();
    if (r.log.records())
        log_->select(r.log.records());
}

void FtsRoutingWindow::refreshAll() {
    routing_.refreshTodo();
    routing_.refreshDone();
    shown();
}

void FtsRoutingWindow::processAll() {
    if (workers_.busy())
        return;
    // The lists and the settings stay as they are while the files are carried.
    setEnabled(false);
    workers_.run<Queue<tqFtsRouteLog>>(
        "Обработка файлов ФТС",
        [this, lines = routing_.filesToCarry()] { return routing_.carryAll(lines); },
        [this](Queue<tqFtsRouteLog> lines) {
            routing_.carried(lines);
            setEnabled(true);
            shown();
        });
}

void FtsRoutingWindow::save() {
    // The year of the keys names their folder ("DiskA_KO2FS_14"): two digits and nothing else,
    // or the routing looks for the keys in a folder that is none.
    for (auto& [edit, value] : settings_)
        if (value == &routing_.settings.yy &&
            !kit::checkLines({{edit, "Год ключей (Y2)", [](std::string_view v) {
                                   return checks::digits("Год ключей (Y2)", v, 2);
                               }}}))
            return;
    for (auto& [edit, value] : settings_)
        // The sample key numbers are shown, never kept.
        if (!(routing_.isSample() && isKey(value) &&
              fromQs(edit->text()) == cExdFtsRouting::kSampleKey))
            *value = fromQs(edit->text());
    routing_.save();
    routing_.lookUpAliases();
    shown();
}

bool FtsRoutingWindow::isKey(const std::string* value) const {
    return value == &routing_.settings.signKey || value == &routing_.settings.signKeyTrn;
}

void FtsRoutingWindow::takeKeys() {
    for (auto& [edit, value] : settings_)
        if (isKey(value) || value == &routing_.settings.signPath ||
            value == &routing_.settings.signPathTrn)
            *value = fromQs(edit->text());
    routing_.lookUpAliases();
    alias_->setText(qs(routing_.signAlias));
    aliasTrn_->setText(qs(routing_.signAliasTrn));
}

void FtsRoutingWindow::sample() {
    routing_.sampleIdentity();
    shown();
}

void FtsRoutingWindow::view(bool todo, std::size_t pos) {
    const Queue<tqFtsRouteFile>& q = todo ? routing_.todo : routing_.done;
    const tqFtsRouteFile* f = q.get(pos);
    if (!f || f->LLEVEL != 2)
        return;
    const std::string path = f->SZFULLFN.str();
    switch (ftsRouteView(todo, *f)) {
    case FtsRouteView::Members:
        cUnArj().mARJ_ViewFile(path, 0);
        break;
    case FtsRouteView::Declaration:
        mFTS_ViewESDTFile(routing_.exd(), path, static_cast<QWidget*>(this));
        break;
    case FtsRouteView::Text:
        tcIO().mViewTxtFile(path, 0);
        break;
    }
}

void FtsRoutingWindow::cryptTest(std::size_t pos) {
    const tqFtsRouteBranch* b = routing_.branches.get(pos);
    cEXD& exd = routing_.exd();
    if (!b)
        return;
    (void)exd.mInit(); // makes the engine the test belongs to
    (void)exd.PCENGINE->mTestCryptWindow(b->SZPATHKEYKO2FS.view());
}

namespace {

struct RoutingWindows : FtsRoutingWindows {
    void open(cEXD& exd) override {
        auto* w = new FtsRoutingWindow(exd);
        if (!w->opened()) {
            delete w;
            return;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->open();
    }
};

} // namespace

void bindFtsRoutingWindow() {
    static RoutingWindows windows;
    FtsRoutingWindows::bind(&windows);
}

} // namespace tq::modules::customs
