#include "shell/ui/frame.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/skzi/skzi_db.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_module.h"
#include "formats/zip/bszip.h"
#include "platform/ui/kit.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "shell/extensions.h"
#include "shell/startup.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <functional>

namespace tq::shell {

namespace {

// The portal entries share one CryptoAPI object: initialised before its workplace window and
// released after it closes.
void openPortal(int mode) {
    static cCrypt32 portal;
    static cBSZIP zip;
    portal.INIFILE = gIniFile.view();
    if (portal.mInit() != 0)
        return;
    portal.PPCBSZIP = &zip;
    portal.PFBSZIP_ENZIP2FILES = [](void* o, const char* a, const char* b, const char* z, int s) {
        return cBSZIP::mEnZip2FilesProc(static_cast<cBSZIP*>(o), a, b, z, s);
    };
    if (mode == 0)
        portal.mRunCryptoAPI32();
    else
        portal.mWorkplace("work\\Crypt_CBR_Nadzor\\", 1);
    portal.mKill();
}

} // namespace

MainFrame::MainFrame(std::vector<std::string> args, std::string currentFolder, QWidget* parent)
    : QMainWindow(parent), args_(std::move(args)), area_(new QMdiArea(this)) {
    // The settings file, before anything can run that reads it.
    gIniFile = settingsFilePath(args_, currentFolder);
    gEXD.INIFILE = gIniFile.view();
    // The register's owner password lives in the secrets file beside the settings file.
    {
        std::string_view ini = gIniFile.view();
        auto slash = ini.find_last_of("\\/");
        gSKZI_DB.SZSECRETSFILE =
            std::string(slash == std::string_view::npos ? std::string_view()
                                                        : ini.substr(0, slash + 1)) +
            "TQ_EXD.secrets";
    }

    setWindowTitle(qs("TQ_EXD"));
    area_->setViewMode(QMdiArea::SubWindowView);
    // Windows larger than their share of the area (after "Заголовки", say) are scrolled to:
    // without the bars the area would grow to the widest of them and push the frame past the
    // screen.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    kit::setMdiArea(area_);
    statusBar();
    QSize size(1024, 720);
    if (QScreen* s = QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size());
    resize(size);

    gOnlyUFEBS = readOnlyUFEBS(gIniFile.view());
    buildMenus();
}

MainFrame::~MainFrame() {
    workers_.waitAll();
    if (kit::mdiArea() == area_)
        kit::setMdiArea(nullptr);
}

void MainFrame::closeEvent(QCloseEvent* e) {
    // Every window is asked to close while the frame still stands: one whose work would be
    // lost asks the operator (the exchange's unsent files, a loaded UFEBS day), and its "No"
    // keeps the program running.
    for (QMdiSubWindow* w : area_->subWindowList()) {
        if (!w->close()) {
            e->ignore();
            return;
        }
    }
    // Work still running (an extension library, say) is waited for: the frame and the program
    // end only after it. The menu stays closed meanwhile; the work's own boxes are answered.
    if (workers_.busy()) {
        menuBar()->setEnabled(false);
        workers_.waitAll();
        menuBar()->setEnabled(true);
    }
    QMainWindow::closeEvent(e);
}

std::string MainFrame::notAvailableText(std::string_view entry) {
    return ExdModules::unprovidedMenuText(entry);
}

void MainFrame::notAvailable(std::string_view entry) {
    ExdModules::unprovidedMenuEntry(entry);
}

void MainFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const char* title, const char* hint = nullptr) {
        QMenu* m = bar->addMenu(qs(title));
        m->setObjectName(qs(title));
        if (hint)
            m->menuAction()->setStatusTip(qs(hint));
        return m;
    };
    auto add = [this](QMenu* m, const char* text, std::function<void()> fn,
                      const char* hint = nullptr) {
        QAction* a = m->addAction(qs(text));
        a->setObjectName(qs(text));
        if (hint)
            a->setStatusTip(qs(hint));
        connect(a, &QAction::triggered, this, [fn] { fn(); });
        return a;
    };
    // An entry a regulator module fills: its module's action, "not available" while no
    // registered module provides it.
    std::vector<std::pair<std::string, std::string>>& filled = moduleEntries_;
    filled.clear();
    auto later = [&filled](QMenu* m, std::string text) {
        std::string menu = fromQs(m->objectName());
        filled.emplace_back(menu, text);
        return [menu, text] {
            if (std::function<void()> run = gEXD.modules().menuEntry(menu, text))
                run();
            else
                ExdModules::unprovidedMenuEntry(text);
        };
    };

    // Файл
    QMenu* file = addMenu("&Файл", "Заведение документов, настройки ...");
    add(
        file, "&Принтер...",
        [this] {
            QPrintDialog d(&kit::programPrinter(), this);
            d.setOption(QAbstractPrintDialog::PrintToFile, false);
            d.exec();
        },
        "Настройки принтера");
    file->addSeparator();
    add(
        file, "&Выход", [this] { close(); }, "Выход из приложения");

    // EXD: the regulatory exchange.
    QMenu* exd = addMenu("EXD");
    // The entries the modules own at a slot of the frame, in their rank order.
    const std::vector<ExdMenuEntryOwner> owned = gEXD.modules().menuEntryOwners();
    auto slot = [&](QMenu* m, ExdMenuSlot at) {
        for (const ExdMenuEntryOwner& o : owned)
            if (o.slot == at)
                add(m, o.text, later(m, o.text));
    };
    add(exd, "Список Форм", [] { gEXD.mExchangeMainWindow(); });
    slot(exd, ExdMenuSlot::AfterFormList);
    add(exd, "Генерация ключей", [this] {
        gEXD.mInit();
        if (gEXD.PCENGINE->mGenKeysWindow() == EXD_NOT_AVAILABLE)
            notAvailable("Генерация ключей");
    });
    slot(exd, ExdMenuSlot::AfterKeyGen);
    exd->addSeparator();
    slot(exd, ExdMenuSlot::Reports);
    add(exd, "440-П отчет по базе", [] { gEXD.mSentListByFormType(1); });
    add(exd, "440-П сводный отчет за период", [] { gEXD.mFormWindowByMenu(1); });
    add(exd, "311-П Счета", [] { gEXD.mSentListByFormType(2); });
    add(exd, "ФСФМ", [] { gEXD.mSentListByFormType(3); });
    slot(exd, ExdMenuSlot::AfterSentLists);
    exd->addSeparator();
    add(exd, "Настройки", [] { gEXD.mSettingsWindow(); });
    add(exd, "TestRemovable", [this] {
        gEXD.mInit();
        if (gEXD.PCENGINE->mTestSign(0, 0) == EXD_NOT_AVAILABLE)
            notAvailable("TestRemovable");
    });
    // In the UFEBS-only mode the regulatory exchange is not offered at all.
    exd->menuAction()->setVisible(gOnlyUFEBS == 0);

    // УФЭБС: the workplace; a second, hidden entry of the same text is the one the UFEBS-only
    // start uses (it keeps the Verba-OW library on).
    QMenu* ufebs = addMenu("УФЭБС");
    add(ufebs, "Просмотр XML файлов МЦИ", [this] { startUfebsWorkplace(true); });
    QAction* hidden = add(ufebs, "Просмотр XML файлов МЦИ", [this] { startUfebsWorkplace(false); });
    hidden->setObjectName(u"?UFEBS_NOSKIP"_qs);
    hidden->setVisible(false);

    // Расширения
    QMenu* ext = addMenu("Расширения");
    add(ext, "ТБСВК (MSSQL)",
        [this] { workers_.run("ТБСВК (MSSQL)", [] { callTqExt01(gIniFile.data()); }); });
    ext->addSeparator();
    slot(ext, ExdMenuSlot::AfterTbsvk);
    ext->addSeparator();
    add(ext, "Портал ЦБ - ЦИК", [] { openPortal(0); });
    add(ext, "Портал ЦБ - Надзор", [] { openPortal(1); });
    ext->addSeparator();
    slot(ext, ExdMenuSlot::AfterPortals);
    QMenu* skzi = ext->addMenu(qs("СКЗИ"));
    skzi->setObjectName(qs("СКЗИ"));
    add(skzi, "Продукт", [] { gSKZI_DB.mProductsWindow(0, 0); });
    add(skzi, "Поставщик", [] { gSKZI_DB.mSuppliersWindow(0, 0); });
    add(skzi, "Акт приемки", [] { gSKZI_DB.mAcceptanceActsWindow(0, 0); });
    add(skzi, "SN", [] { gSKZI_DB.mSerialNumbersWindow(0, 0); });
    add(skzi, "Status", [] { gSKZI_DB.mStatusWindow(0, 0); });

    // НБКИ: the credit-history bureau's library.
    QMenu* ki = addMenu("НБКИ");
    auto kiEntry = [this](int n) {
        return [this, n] { workers_.run("НБКИ", [n] { callExtKi(n, gIniFile.data()); }); };
    };
    add(ki, "Сообщения", kiEntry(1));
    add(ki, "Файлы для НБКИ", kiEntry(6));
    ki->addSeparator();
    add(ki, "Банк-Участник", kiEntry(8));
    add(ki, "Субъекты кредитной истории (Клиенты)", kiEntry(4));
    add(ki, "Кредиты", kiEntry(5));
    ki->addSeparator();
    add(ki, "Справочник Кодов", kiEntry(7));
    ki->addSeparator();
    add(ki, "Работа с базой", kiEntry(3));

    QMenu* ibank = addMenu("iBank");
    add(ibank, "Валютные документы",
        [this] { workers_.run("iBank", [] { callIBank(true, gIniFile.data()); }); });
    add(ibank, "Лог", [this] { workers_.run("iBank", [] { callIBank(false, gIniFile.data()); }); });

    // Правка: the focused control's own cut, copy and paste.
    QMenu* edit = addMenu("&Правка");
    auto onFocus = [](const char* slot) {
        return [slot] {
            if (QWidget* w = QApplication::focusWidget())
                QMetaObject::invokeMethod(w, slot);
        };
    };
    add(edit, "&Вырезать", onFocus("cut"), "Удалить выделенное в системный буффер");
    add(edit, "&Скопировать", onFocus("copy"), "Скопировать выделенное в системный буффер");
    add(edit, "&Вклеить", onFocus("paste"), "Вставить содержимое системного буффера");

    QMenu* win = addMenu("&Окна", "Создать и выровнить окна");
    add(
        win, "&Заголовки", [this] { area_->tileSubWindows(); }, "Сделать окна видимыми");
    add(
        win, "&Каскад", [this] { area_->cascadeSubWindows(); }, "Выстроить окна друг за другом");
    add(
        win, "&Строй", [this] { arrangeIcons(); }, "Выровнить все оконные значки");

    // Entries of the registered modules that the frame does not list: at the end of their menu.
    for (const ExdMenuEntry& e : gEXD.modules().menuEntries()) {
        if (!e.trigger ||
            std::find(filled.begin(), filled.end(), std::pair(e.menu, e.text)) != filled.end())
            continue;
        if (QMenu* m = bar->findChild<QMenu*>(qs(e.menu)))
            add(m, e.text.c_str(), e.trigger);
    }
}

void MainFrame::arrangeIcons() {
    // Minimised windows in a row along the bottom of the area.
    int x = 0;
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (!s->isMinimized())
            continue;
        QSize sz = s->size();
        if (x + sz.width() > area_->viewport()->width())
            x = 0;
        s->move(x, area_->viewport()->height() - sz.height());
        x += sz.width();
    }
}

void MainFrame::startUfebsWorkplace(bool skipVerba) {
    // The workplace works with the workstation's settings file; the visible entry asks the
    // transport-server client to leave Verba alone.
    gUFEBC.INIFILE = gIniFile.view();
    if (skipVerba)
        gUFEBC.FSKIPWBOTH = 1;
    if (gUFEBC.mOpenWorkplace(gOnlyUFEBS) == UFEBS_NOT_AVAILABLE)
        notAvailable("Просмотр XML файлов МЦИ");
}

void MainFrame::opened() {
    if (gOnlyUFEBS != 0)
        QMetaObject::invokeMethod(
            this, [this] { startUfebsWorkplace(false); }, Qt::QueuedConnection);
    std::string value = autoParseValue(args_);
    if (!value.empty()) {
        applyAutoParse(gEXD, parseAutoParse(value));
        QMetaObject::invokeMethod(
            this, [] { gEXD.mExchangeMainWindow(); }, Qt::QueuedConnection);
    }
}

QMenu* MainFrame::menuNamed(std::string_view text) const {
    return findChild<QMenu*>(qs(text));
}

QAction* MainFrame::entry(std::string_view menu, std::string_view text) const {
    QMenu* m = menuNamed(menu);
    if (!m)
        return nullptr;
    for (QAction* a : m->actions())
        if (a->objectName() == qs(text) && a->isVisible())
            return a;
    return nullptr;
}

} // namespace tq::shell
