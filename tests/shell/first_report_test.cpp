// A new operator's first report, from an empty start folder and only through the program's
// menus and windows: the bank's identity in the settings, the default forms, the bank's own
// keys from "Генерация ключей", the regulator's public keys (made by the key tool and handed
// over as files) imported from the key lists of the settings window, the "Отчетность ЦБ" form
// run on a report file, and the regulator's signed receipt bound to the sent record.
//
// The regulator's side is a stand-in transport script: it takes the report from the outgoing
// folder, signs a receipt with the regulator's key and drops it into the receive folder.
#include "../formats/ui/window_steps.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/kit.h"
#include "shell/program.h"
#include "shell/ui/frame.h"
#include "shell/ui/program_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace tq::test {
namespace {

namespace sfs = std::filesystem;

// Runs `step` on the first modal window whose title begins with `title` (CP1251) from now
// on; a window that stays open after the step is closed, and one that never comes up fails.
void whenTitled(std::string title, std::function<void(kit::Window*)> step, int ms = 20000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step, clock, ms, title] {
        auto* w = dynamic_cast<kit::Window*>(QApplication::activeModalWidget());
        if (w && w->isVisible() && w->windowTitle().startsWith(qs(title))) {
            timer->stop();
            timer->deleteLater();
            step(w);
            if (w->isVisible())
                w->reject();
            return;
        }
        if (clock->elapsed() > ms) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no window " << cp1251ToUtf8(title) << " came up";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start();
}

// Chooses item `n` of the next popup menu.
void whenPopup(int n) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, n] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : m->actions())
            if (a->data().toInt() == n) {
                m->setActiveAction(a);
                QTest::keyClick(m, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no item " << n;
        m->close();
    });
    timer->start();
}

template <class W> W* child(QWidget* w, const std::string& name) {
    W* c = w->findChild<W*>(qs(name));
    EXPECT_NE(c, nullptr) << cp1251ToUtf8(name);
    return c;
}

void type(QWidget* w, const std::string& key, const std::string& text) {
    if (auto* e = child<kit::Entry>(w, key)) {
        e->setText(qs(text));
        e->store();
    }
}

// The row of a list whose first column reads `text`; 0 when none.
std::size_t rowOf(kit::ListView* l, const std::string& text) {
    for (int r = 0; r < l->model()->rowCount(); ++r)
        if (l->model()->index(r, 0).data().toString().trimmed() == qs(text))
            return std::size_t(r) + 1;
    return 0;
}

// In the key selection window: imports the key of a handed-over file through the list's
// popup and the import window, then chooses `chosen`.
void importAndChoose(ScriptedUi& ui, const std::string& kindWord, const std::string& file,
                     const std::string& chosen) {
    whenTitled("Выбор ключа " + kindWord, [&ui, kindWord, file, chosen](kit::Window* picker) {
        auto* list = picker->findChild<kit::ListView*>();
        ASSERT_NE(list, nullptr);
        if (!file.empty()) {
            whenTitled("Импорт ключа " + kindWord, [&ui, file](kit::Window* imp) {
                ui.fileAnswers.push_back({file});
                for (QPushButton* b : imp->findChildren<QPushButton*>())
                    if (b->toolTip() == qs("Выбрать файл") || b->statusTip() == qs("Выбрать файл"))
                        b->click();
                auto* keys = imp->findChild<kit::ListView*>();
                ASSERT_NE(keys, nullptr);
                ASSERT_EQ(keys->model()->rowCount(), 1) << "the handed-over file holds one key";
                keys->select(1);
                screenshot(imp, "first_report_import");
                buttonOf(imp, "Импорт")->click();
            });
            whenPopup(1);
            emit list->customContextMenuRequested(QPoint(5, 5));
        }
        std::size_t row = rowOf(list, chosen);
        ASSERT_NE(row, 0u) << "the key list shows " << cp1251ToUtf8(chosen);
        list->select(row);
        buttonOf(picker, "Выбрать")->click();
    });
}

struct FirstReport : ::testing::Test {
    static void SetUpTestSuite() {
        setupProgram();
    }
};

TEST_F(FirstReport, FromAnEmptyFolderTheReportGoesOutAndItsReceiptIsBound) {
    TempDir root;
    const sfs::path start = root / "start";
    sfs::create_directories(start);
    StartFolder folder(start.string());
    ScriptedUi ui;
    ui.allowAll();
    ui.on("Внимание!", "База пуста", BtnYes);
    ui.on("Внимание!", "Добавить (заменить) ключ", BtnYes);

    shell::MainFrame frame({}, start.string());
    frame.resize(1200, 740); // within a 1366x768 screen, its title bar included
    frame.show();
    frame.opened();

    // ---- The bank's identity.
    whenTitled("Настройка", [](kit::Window* w) {
        type(w, "szBankRegn", "1234");
        type(w, "szBankName", "Тестовый банк");
        if (auto* b = w->findChild<QPushButton*>(u"Save"_qs))
            b->click();
        if (auto* b = w->findChild<QPushButton*>(u"Exit"_qs))
            b->click();
    });
    frame.entry("EXD", "Настройки")->trigger();
    EXPECT_EQ(gEXD.SZBANKREGN, "1234");

    // ---- The bank's keys: series, key number and personal code, then "Создать". The key
    // numbers the bank was given (the settings' range limits the key number).
    gEXD.mPutIniValue("szGenKeyNums", "0001-0010");
    const std::string series = "AB12CD", own = "0001" + series, ownSign = own + "01";
    whenTitled("Создание ключей", [&](kit::Window* w) {
        auto* s = child<QLineEdit>(w, "Серия:");
        ASSERT_NE(s, nullptr);
        s->setText(qs(series));
        emit s->editingFinished();
        QList<QSpinBox*> spins = w->findChildren<QSpinBox*>();
        ASSERT_GE(spins.size(), 2);
        spins[0]->setValue(1);
        spins[1]->setValue(1);
        whenTitled("Просмотр отчета", [](kit::Window* cards) { cards->reject(); });
        buttonOf(w, "Создать")->click();
        screenshot(w, "first_report_genkeys");
    });
    frame.entry("EXD", "Генерация ключей")->trigger();
    std::string carrier;
    for (const Box& b : ui.boxes())
        if (std::size_t at = b.text.find("Дискета сохранена в "); at != std::string::npos)
            carrier = b.text.substr(at + std::string("Дискета сохранена в ").size());
    ASSERT_FALSE(carrier.empty()) << ui.transcript();
    // The message names the carrier itself, the folder the key lists and the runs need.
    EXPECT_EQ(carrier.substr(carrier.size() - 7), "\\DiskA\\") << carrier;

    // ---- The regulator's keys, made by the key tool and handed over as files.
    const std::string regulator = "0002" + series + "01";
    const sfs::path reg = root / "regulator";
    RunResult made = tqtool({"verba-keygen", reg.string(), regulator});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const sfs::path handed = root / "handed";
    sfs::create_directories(handed);
    sfs::copy_file(reg / "OPENKEY" / series / "lpub.spr", handed / "cbr.pub");
    sfs::copy_file(reg / "FAXKEY" / series / "lfax.spr", handed / "cbr.lfx");

    // ---- The key folder and the keys of the Bank of Russia exchange, in the settings.
    ui.folderAnswers.push_back(carrier);
    whenTitled("Настройка", [&](kit::Window* w) {
        child<QPushButton>(w, "folder:szVerbaPath")->click();
        importAndChoose(ui, "Подписи", (handed / "cbr.lfx").string(), ownSign);
        child<QPushButton>(w, "key:szVerbaSign")->click();
        importAndChoose(ui, "Шифрования", "", own);
        child<QPushButton>(w, "key:szVerbaCode")->click();
        importAndChoose(ui, "Шифрования", (handed / "cbr.pub").string(), regulator.substr(0, 10));
        child<QPushButton>(w, "key:szVerbaCodeFor")->click();
        screenshot(w, "first_report_settings");
        child<QPushButton>(w, "Save")->click();
        child<QPushButton>(w, "Exit")->click();
    });
    frame.entry("EXD", "Настройки")->trigger();
    EXPECT_EQ(gEXD.SZVERBASIGN, ownSign) << ui.transcript();
    EXPECT_EQ(gEXD.SZVERBACODE, own);
    EXPECT_EQ(gEXD.SZVERBACODEFOR, regulator.substr(0, 10));

    // ---- The forms list: the default forms.
    frame.entry("EXD", "Список Форм")->trigger();
    ExchangeMainWindow* main = nullptr;
    ASSERT_TRUE(until(
        [&] {
            for (QMdiSubWindow* s : frame.area()->subWindowList())
                if ((main = qobject_cast<ExchangeMainWindow*>(s->widget())))
                    return true;
            return false;
        },
        30000))
        << ui.transcript();
    main->waitIdle();
    QApplication::processEvents();
    ExdMainLocals& l = main->locals();
    main->setDisplayMode(1);
    std::size_t formPos =
        l.qZN_EXDList.findIf([](const ZN_EXDList& f) { return f.szName.view() == "Kliko Test"; });
    ASSERT_NE(formPos, 0u) << "the default forms are there";
    const ZN_EXDList form = l.qZN_EXDList[formPos];

    // The report of the day where the form's load step looks for it.
    std::string loadPath;
    for (const tqDefStep& d : *gEXD.PQDEFSTEPS)
        if (d.LSTEP == 1)
            loadPath = gEXD.mExpandTokens(d.SZPARAM1.view(), form.ID, 0,
                                          cEXD::mGetPeriodDate(today(), form.lPeriod));
    ASSERT_FALSE(loadPath.empty());
    const std::string dtmf = journalDate(today()) + "101010";
    const std::string report = "BEGIN_REPORT 1\r\n"
                               "BEGIN_FORM EXD_101 1\r\n"
                               "\"OKUD\",\"0409101\"\r\n"
                               "\"RNKO\",\"1234\"\r\n"
                               "\"DTMO\",\"20261201\"\r\n"
                               "\"DTMF\",\"" +
                               dtmf +
                               "\"\r\n"
                               "END_FORM EXD_101\r\n"
                               "BEGIN_FORM F101 1\r\n"
                               "\"A\",\"строка отчета\"\r\n"
                               "END_FORM F101\r\n"
                               "END_REPORT 777\r\n";
    const sfs::path reportFile = fs::toPosix(loadPath);
    sfs::create_directories(reportFile.parent_path());
    writeFile(reportFile, report);

    // ---- "Запуск": the run stops at the control sum, goes on with "Дальше" and closes.
    main->formList()->select(formPos);
    whenTitled("Kliko Test", [&](kit::Window* run) {
        auto* next = buttonOf(run, "Дальше");
        ASSERT_NE(next, nullptr);
        for (int presses = 0; presses < 5 && run->isVisible(); ++presses) {
            if (!until([&] { return !run->isVisible() || next->isEnabled(); }, 30000))
                break;
            if (!run->isVisible())
                break;
            screenshot(run, "first_report_run");
            next->click();
        }
        EXPECT_TRUE(until([&] { return !run->isVisible(); }, 30000)) << ui.transcript();
    });
    main->runForm();
    main->waitIdle();
    QApplication::processEvents();
    ZN_EXDSent sent;
    ASSERT_EQ(gEXD.journal().mGet_EXDSent_ByID(sent, 1), 0) << ui.transcript();
    EXPECT_EQ(sent.OKUD, "0409101");
    EXPECT_EQ(sent.DTMF, dtmf);
    // F6: the form's sent list shows the report.
    whenTitled("Отправленные", [&](kit::Window* w) {
        auto* list = w->findChild<kit::ListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), 1);
        screenshot(w, "first_report_sent");
    });
    bool f6 = false;
    for (QShortcut* k : main->findChildren<QShortcut*>())
        if (!f6 && k->key() == QKeySequence(Qt::Key_F6)) {
            f6 = true;
            emit k->activated();
        }
    EXPECT_TRUE(f6);

    // ---- The regulator's side: the report left the outgoing folder; a signed receipt comes.
    const sfs::path astra = start / "drives" / "d" / "astra" / "mailbox" / "bankbox";
    std::vector<sfs::path> out;
    if (sfs::exists(astra / "S"))
        for (const auto& e : sfs::directory_iterator(astra / "S"))
            out.push_back(e.path());
    ASSERT_EQ(out.size(), 1u) << ui.transcript();
    EXPECT_EQ(readFile(out[0]).find("строка отчета"), std::string::npos) << "encrypted";
    // The regulator's two receipts in its old text form (code page 866): the first confirms
    // the report's authenticity, the second its acceptance.
    const std::string registered = journalDate(today()) + "111111";
    auto receipt = [&](const char* tied, const char* result) {
        return "OKUD:0409101\r\nRNKO:1234\r\nDTMO:20261201\r\nDTMF:" + dtmf +
               "\r\nDTMR:" + registered + "\r\nDTMG:" + registered +
               "\r\nTIED:" + cp1251ToCp866(tied) + "\r\nRESULTAT:" + cp1251ToCp866(result) + "\r\n";
    };
    writeFile(root / "kvt1.txt", receipt("ИЭД1", "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"));
    writeFile(root / "kvt2.txt", receipt("ИЭД2", "0 Отчет принят"));
    // The transport: takes the outgoing files, and delivers each receipt signed by the
    // regulator under the name the bank's receipts carry (BIC digits 5-9, "k", number).
    const sfs::path transport = writeScript(root, "transport.sh",
                                            "set -e\n"
                                            "tool=$1 keys=$2 id=$3 out=$4 in=$5\n"
                                            "shift 5\n"
                                            "rm -f \"$out\"/*\n"
                                            "mkdir -p \"$in\"\n"
                                            "n=0\n"
                                            "for f in \"$@\"; do\n"
                                            "  n=$((n + 1))\n"
                                            "  \"$tool\" verba-sign \"$keys\" \"$id\" \"$f\"\n"
                                            "  cp \"$f\" \"$in\"/99999k0$n.001\n"
                                            "done\n");
    RunResult delivered =
        run({transport.string(), tqtoolPath(), reg.string(), regulator, (astra / "S").string(),
             (astra / "R").string(), (root / "kvt1.txt").string(), (root / "kvt2.txt").string()});
    ASSERT_EQ(delivered.exitCode, 0) << delivered.err;

    // ---- The timer's receipt search picks it up and binds it to the sent record.
    main->tick();
    main->waitIdle();
    QApplication::processEvents();
    std::string logs;
    auto readLogs = [&] {
        logs.clear();
        for (const auto& e : sfs::recursive_directory_iterator(start))
            if (e.is_regular_file() && e.path().string().find("Log") != std::string::npos)
                logs += e.path().string() + ":\n" + cp1251ToUtf8(readFile(e.path())) + "\n";
        return logs;
    };
    ASSERT_EQ(l.kvt.qKVT.records(), 1u) << ui.transcript() << readLogs();
    EXPECT_EQ(l.kvt.qKVT[1].ID_SENT, 1) << readLogs();
    EXPECT_EQ(l.kvt.qKVT[1].FOK1, 1);
    EXPECT_EQ(l.kvt.qKVT[1].FOK2, 1);
    for (int t = 0; t < main->sheet()->count(); ++t)
        if (main->sheet()->tabText(t).startsWith(u"KVT"_qs))
            main->sheet()->setCurrentIndex(t);
    QApplication::processEvents();
    screenshot(&frame, "first_report_receipts");

    // ---- "Разобрать": the accepted receipt is saved with its sent record.
    for (QCheckBox* c : main->findChildren<QCheckBox*>())
        if (c->text() == qs("с печатью"))
            c->setChecked(false);
    buttonOf(main, "Разобрать")->click();
    main->waitIdle();
    QApplication::processEvents();
    std::string kvt;
    EXPECT_GT(gEXD.journal().mGetKVT_FN(1, 1, kvt), 0) << ui.transcript() << readLogs();
    ASSERT_EQ(gEXD.journal().mGet_EXDSent_ByID(sent, 1), 0);
    EXPECT_EQ(sent.lStatus, 2) << readLogs();
    EXPECT_EQ(sent.DTMR, registered);
    // The tab "Отправленные" lists the reports the regulator registered that day.
    for (int t = 0; t < main->sheet()->count(); ++t)
        if (main->sheet()->tabText(t).startsWith(qs("Отправленные")))
            main->sheet()->setCurrentIndex(t);
    main->sentDateEdit()->setDate(QDate::currentDate());
    for (QPushButton* b : main->findChildren<QPushButton*>())
        if (b->text() == qs("Обновить") && b->isVisible())
            b->click();
    QApplication::processEvents();
    ASSERT_EQ(main->sentList()->model()->rowCount(), 1) << readLogs();
    screenshot(&frame, "first_report_main");

    // The portals open on the fresh workstation: their certificate stores are made empty.
    for (const char* portal : {"Портал ЦБ - ЦИК", "Портал ЦБ - Надзор"}) {
        whenTitled("", [&](kit::Window* w) { screenshot(w, "first_report_portal"); });
        frame.entry("Расширения", portal)->trigger();
    }
    for (const Box& b : ui.boxes())
        EXPECT_EQ(b.text.find("Error open System Store"), std::string::npos)
            << cp1251ToUtf8(b.text);

    // Nothing on the road failed.
    for (const Box& b : ui.boxes()) {
        EXPECT_NE(b.icon, Icon::Error) << cp1251ToUtf8(b.caption + ": " + b.text);
        EXPECT_EQ(b.text.find("не найден"), std::string::npos) << cp1251ToUtf8(b.text);
    }
    main->shutdown();
}

} // namespace
} // namespace tq::test
