// The workplace's settings window offscreen: the road from the main window's "Настройка",
// edits reaching the object and the settings file, and the default channel login taken from
// the secrets file without the password ever showing in the window or the object's logs.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/workplace/key_profiles.h"
#include "ufebs/workplace/ui/mask_check_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/ui/workplace_settings_window.h"
#include "ufebs/workplace/workplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <fstream>
#include <set>

namespace tq {
namespace {

namespace fsys = std::filesystem;

const char kPass[] = "Pw-7f3a!q";

// The transport server's login as the facade keeps it.
class LoginFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int httpUser(std::string& u) override {
        u = user;
        return 0;
    }
    int setHttpLogin(std::string_view u, std::string_view p) override {
        user = u;
        pass = p;
        ++saves;
        return 0;
    }
    // The client's key-set profiles and the profile commands asked (command, position).
    int keySetProfiles(Queue<tqKeySetProfile>& out) override {
        out = profiles;
        return 0;
    }
    int addKeySetProfile(std::size_t pos) override {
        calls.emplace_back(2, pos);
        profiles.add(profile(++lastId, "Добавленный"));
        return 0;
    }
    int changeKeySetProfile(std::size_t pos) override {
        calls.emplace_back(3, pos);
        tqKeySetProfile* p = profiles.get(pos);
        if (!p)
            return -1;
        p->SZNAME = "Измененный";
        return 0;
    }
    int deleteKeySetProfile(std::size_t pos) override {
        calls.emplace_back(4, pos);
        return profiles.del(pos) ? 0 : -1;
    }
    // The reserve-solution flags as the client keeps them, and the writes asked.
    int reserveFlags(int32_t& a, int32_t& b) override {
        a = rr;
        b = rrTest;
        return 0;
    }
    int setReserveFlags(int32_t a, int32_t b) override {
        reserveWrites.emplace_back(a, b);
        rr = a;
        rrTest = b;
        return 0;
    }
    static tqKeySetProfile profile(int32_t id, const char* name) {
        tqKeySetProfile p;
        p.ID = id;
        p.SZNAME = name;
        p.SZKEYSETTYPE = "KBRN";
        p.LVZ = 3;
        p.SZPSE_P = "c:\\keys\\pse";
        p.FLAGINIT_P = 13;
        return p;
    }
    std::string user, pass;
    int saves = 0;
    Queue<tqKeySetProfile> profiles;
    std::vector<std::pair<int, std::size_t>> calls;
    int32_t lastId = 8;
    int32_t rr = 0, rrTest = 1;
    // The client's connection window: a new connection gets the next ID and `answer` as its
    // address, a change renames it, a delete takes it out; the modes asked are kept.
    int editConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current,
                       int32_t mode) override {
        connectionModes.push_back(mode);
        const std::size_t pos =
            list.findIf([&](const tqSvkConnection& c) { return c.ID == current.ID; });
        if (mode == 1) {
            current.ID = static_cast<int32_t>(list.records()) + 1;
            current.SZNAME = "Сервер " + std::to_string(current.ID);
            current.SZPROT = "HTTP";
            current.SZADDR = "127.0.0.1";
            current.LPORT = 1028;
            current.LSTATUS = current.ID == 2 ? 2 : 1;
            list.add(current);
        } else if (mode == 2 && pos) {
            list[pos].SZNAME = "Измененный";
        } else if (mode == 3 && pos) {
            list.del(pos);
        } else {
            return 0;
        }
        return 1;
    }
    std::vector<int32_t> connectionModes;
    std::vector<std::pair<int32_t, int32_t>> reserveWrites;
    // The client's tests run (89 the probe through the server).
    int test(int32_t n) override {
        tests.push_back(n);
        return 0;
    }
    int testED999() override {
        tests.push_back(89);
        return 0;
    }
    std::vector<int32_t> tests;
};

struct Settings {
    test::TempDir dir;
    LoginFacade facade;
    cUFEBC u;
    test::ScriptedUi ui;
    Settings() {
        test::registerWorkplaceWindows();
        test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nBIC=044525999\r\nCBR_App=3\r\n"
                                              "TRS_App=3\r\nPNU_Path=c:\\pnu\\\r\n");
        test::writeFile(dir / "TQ_EXD.secrets",
                        std::string("[UFEBC]\r\nDefaultChannelPass=") + kPass + "\r\n");
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        u.PCISVK = &facade;
    }
    ~Settings() { u.PCISVK = nullptr; }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
};

// Every text the window shows: entries, labels, lists, buttons, tab titles and tips.
std::string shownText(QWidget& w) {
    std::string all = fromQs(w.windowTitle());
    for (QWidget* c : w.findChildren<QWidget*>()) {
        all += fromQs(c->toolTip()) + "\n";
        if (auto* e = qobject_cast<QLineEdit*>(c))
            all += fromQs(e->text()) + "\n";
        if (auto* l = qobject_cast<QLabel*>(c))
            all += fromQs(l->text()) + "\n";
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            all += fromQs(b->text()) + "\n";
        if (auto* cb = qobject_cast<QComboBox*>(c))
            for (int i = 0; i < cb->count(); ++i)
                all += fromQs(cb->itemText(i)) + "\n";
        if (auto* t = qobject_cast<QTabWidget*>(c))
            for (int i = 0; i < t->count(); ++i)
                all += fromQs(t->tabText(i)) + "\n";
    }
    return all;
}

std::string logText(cUFEBC& u) {
    std::string all;
    for (auto* q : {u.PQTRACE.get(), u.PQERROR.get(), u.PQXMLTRACE.get(), u.PQXMLERROR.get()})
        if (q)
            for (std::size_t i = 1; i <= q->records(); ++i)
                all += q->get(i)->SZDESC.str() + "\n";
    return all;
}

// The entry bound to a settings field.
kit::Entry* entryOf(QWidget& w, std::string_view label) {
    const int index = descriptor<tqUfebsSettings>().indexOf(label);
    for (kit::Entry* e : w.findChildren<kit::Entry*>())
        if (e->ref().index == index)
            return e;
    return nullptr;
}

TEST(WorkplaceSettingsWindow, EditsReachTheObjectAndTheSettingsFile) {
    Settings s;
    WorkplaceSettingsWindow w(s.u);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "Настройка");
    // An encryption kind the list does not offer is kept as it stands, said to be none of the
    // list.
    EXPECT_EQ(fromQs(w.encryption()->currentText()), "3 - значение не из списка, не используется");
    EXPECT_EQ(fromQs(w.transport()->currentText()), "3 Астра СВК");
    // The kinds each list offers, with their texts.
    auto items = [](QComboBox* c) {
        std::vector<std::string> v;
        for (int i = 0; i < c->count(); ++i)
            v.push_back(fromQs(c->itemText(i)));
        return v;
    };
    EXPECT_EQ(items(w.encryption()),
              (std::vector<std::string>{"0 Не использовать", "2 Сигнатура API",
                                        "3 - значение не из списка, не используется"}));
    EXPECT_EQ(items(w.transport()), (std::vector<std::string>{"0 Не использовать", "3 Астра СВК"}));
    // The tips of "Общие" as they stand.
    std::set<std::string> tips;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (!c->toolTip().isEmpty())
            tips.insert(fromQs(c->toolTip()));
    for (const char* tip : {"(не сохраняется между запускаит)", "DOS кодировка (редкие случае)",
                            "Проверить работу масок", "Сохранить установки в INI файле"})
        EXPECT_TRUE(tips.count(tip)) << tip;
    QLineEdit* pnu = entryOf(w, "SZPNUPATH");
    ASSERT_NE(pnu, nullptr);
    EXPECT_EQ(fromQs(pnu->text()), "c:\\pnu\\");
    pnu->setText(qs("d:\\pnu2\\"));
    emit pnu->editingFinished();
    EXPECT_EQ(s.u.SZPNUPATH.view(), "d:\\pnu2\\");
    w.encryption()->setCurrentIndex(1);
    EXPECT_EQ(s.u.SZCBR_APP.view(), "2");
    // A cancelled folder dialog leaves the field alone; a chosen folder goes in.
    s.ui.folderAnswers = {"", "e:\\astra\\"};
    // The folder button of "Общие", the AstraKBR folder's, after the UARM file's.
    QAbstractButton* kbr = nullptr;
    for (QAbstractButton* b : w.findChild<QTabWidget*>()->widget(0)->findChildren<QAbstractButton*>())
        if (fromQs(b->text()) == "...")
            kbr = b;
    ASSERT_NE(kbr, nullptr);
    kbr->click();
    EXPECT_EQ(s.ui.folderAnswers.size(), 1u);
    EXPECT_EQ(s.u.SZASTRAKBRPATH.view(), "");
    kbr->click();
    EXPECT_EQ(s.u.SZASTRAKBRPATH.view(), "e:\\astra\\");
    EXPECT_EQ(fromQs(entryOf(w, "SZASTRAKBRPATH")->text()), "e:\\astra\\");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_settings.png"));
    w.save();
    EXPECT_EQ(ini::getString(s.ini(), "UFEBC", "PNU_Path", ""), "d:\\pnu2\\");
    EXPECT_EQ(ini::getString(s.ini(), "UFEBC", "CBR_App", ""), "2");
    EXPECT_EQ(s.ui.boxes().size(), 0u) << s.ui.transcript();
}

// A BIC or a correspondent account of the wrong shape, or whose key does not agree with the
// BIC, is refused at "Сохранить" with the rule; nothing reaches the settings file until both
// are right.
// The window names the settings file it reads, and a zn_UFEBC.ini of the program's folder that
// it does not read.
TEST(WorkplaceSettingsWindow, NamesTheSettingsFileItReads) {
    Settings s;
    {
        test::StartFolder start(s.dir.str());
        WorkplaceSettingsWindow w(s.u);
        const std::string shown = shownText(w);
        EXPECT_NE(shown.find("Файл настроек: " + s.ini() + "\n"), std::string::npos) << shown;
    }
    test::writeFile(s.dir / "TQ_EXD.ini", "[UFEBC]\r\nBIC=044525999\r\n");
    s.u.INIFILE = (s.dir / "TQ_EXD.ini").string();
    test::StartFolder start(s.dir.str());
    WorkplaceSettingsWindow w(s.u);
    const std::string shown = shownText(w);
    EXPECT_NE(shown.find("Файл настроек: " + (s.dir / "TQ_EXD.ini").string() + " ("),
              std::string::npos)
        << shown;
    // Named in the settings file's own form, not with a separator of another system.
    EXPECT_NE(shown.find("(" + (s.dir / "zn_UFEBC.ini").string() + " не читается)"),
              std::string::npos)
        << shown;
}

TEST(WorkplaceSettingsWindow, AWrongBicOrCorrespondentAccountIsRefusedAndNothingIsSaved) {
    Settings s;
    WorkplaceSettingsWindow w(s.u);
    w.show();
    QLineEdit* bic = entryOf(w, "SZBIC");
    QLineEdit* corr = entryOf(w, "SZCORRACC");
    ASSERT_TRUE(bic && corr);
    struct Step {
        const char *bic, *corr, *caption, *said;
    };
    const Step steps[] = {
        {"04452599X", "", "БИК банка", "БИК банка: БИК - 9 цифр. Введено \"04452599X\""},
        {"044525225", "301018104", "К/счет", "К/счет: корреспондентский счет - 20 цифр, начиная с 30101"},
        {"044525225", "30101810500000000225", "К/счет", "(9-я цифра должна быть 4)"},
    };
    std::size_t boxes = 0;
    for (const Step& st : steps) {
        s.ui.on(st.caption, st.said, BtnOk, 1);
        bic->setText(qs(st.bic));
        corr->setText(qs(st.corr));
        w.save();
        EXPECT_EQ(s.ui.boxes().size(), ++boxes) << st.bic << " " << st.corr << s.ui.transcript();
        EXPECT_EQ(ini::getString(s.ini(), "UFEBC", "BIC", ""), "044525999") << st.bic;
        EXPECT_EQ(s.u.SZBIC.view(), "044525999");
    }
    bic->setText(qs("044525225"));
    corr->setText(qs("30101810400000000225"));
    w.save();
    EXPECT_EQ(s.ui.boxes().size(), boxes) << s.ui.transcript();
    EXPECT_EQ(ini::getString(s.ini(), "UFEBC", "BIC", ""), "044525225");
    EXPECT_EQ(s.u.SZCORRACC.view(), "30101810400000000225");
}

// Transport kind "2" shows "TCP\IP": its buttons edit the transport server's connections
// through the client's connection window, and the default connection follows (the only one,
// then the one of status 2). Without the client the buttons say what is missing. The Astra
// page, hidden for kind "2", comes back with kind "3"; its lookup beside a connection code
// lists the connections of the client's "AstraC.INI" and fills the code.
TEST(WorkplaceSettingsWindow, ConnectionsGoThroughTheClientAndTheAstraLookupFillsTheCode) {
    Settings s;
    s.u.SZTRS_APP = "2";
    {
        WorkplaceSettingsWindow w(s.u);
        w.show();
        ASSERT_TRUE(w.tcpipShown());
        kit::ListView* list = w.connections();
        QWidget* page = list->parentWidget();
        QAbstractButton* add = test::buttonOf(*page, "Вставить");
        QAbstractButton* change = test::buttonOf(*page, "Изменить");
        QAbstractButton* remove = test::buttonOf(*page, "Удалить");
        ASSERT_TRUE(add && change && remove);
        QAbstractItemModel* m = list->model();
        std::vector<std::string> heads;
        for (int c = 0; c < m->columnCount(); ++c)
            heads.push_back(fromQs(m->headerData(c, Qt::Horizontal).toString()));
        EXPECT_EQ(heads, (std::vector<std::string>{"ID", "Название", "Статус", "Протокол", "Адрес",
                                                   "Порт", "Интерфейс", "Доп.телефоны",
                                                   "Описание"}));
        // Changing and deleting need a row: without one nothing is asked.
        change->click();
        EXPECT_TRUE(s.facade.connectionModes.empty());
        add->click();
        ASSERT_EQ(s.u.PQCONNECTIONS->records(), 1u);
        EXPECT_EQ(s.u.ID_CONNECTION, 1);
        add->click();
        ASSERT_EQ(s.u.PQCONNECTIONS->records(), 2u);
        EXPECT_EQ(s.u.ID_CONNECTION, 2) << "the connection of status 2";
        EXPECT_EQ(m->rowCount(), 2);
        // A connection's status reads as its text, not its code.
        for (int r = 0; r < 2; ++r) {
            const std::string code = std::to_string((*s.u.PQCONNECTIONS)[r + 1].LSTATUS);
            const std::string shown = fromQs(m->index(r, 2).data().toString());
            const std::map<std::string, std::string> texts{
                {"0", "Не активно"}, {"1", "Активно"}, {"2", "По умолчанию"}, {"3", "Тестовое"}};
            ASSERT_TRUE(texts.count(code)) << code;
            EXPECT_EQ(shown, texts.at(code));
        }
        list->select(1);
        change->click();
        EXPECT_EQ((*s.u.PQCONNECTIONS)[1].SZNAME.view(), "Измененный");
        list->select(2);
        remove->click();
        ASSERT_EQ(s.u.PQCONNECTIONS->records(), 1u);
        EXPECT_EQ(s.u.ID_CONNECTION, 1);
        EXPECT_EQ(s.facade.connectionModes, (std::vector<int32_t>{1, 1, 2, 3}));
        w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_settings_tcpip.png"));
        // Without the client: the button says what to choose.
        s.u.PCISVK = nullptr;
        s.ui.on("Связь", "Сигнатура API", BtnOk, 1);
        add->click();
        EXPECT_EQ(s.ui.boxes().size(), 1u) << s.ui.transcript();
        s.u.PCISVK = &s.facade;
        w.transport()->setCurrentIndex(1); // "3 Астра СВК"
        EXPECT_FALSE(w.tcpipShown());
    }
    // The Astra lookup: the production connection code from the client's own file.
    static const bool incoming = [] {
        setupUfebsIncomingWindows();
        return true;
    }();
    (void)incoming;
    const fsys::path astra = s.dir.path() / "astra";
    fsys::create_directories(astra);
    test::writeFile(astra / "AstraC.INI",
                    "[Connects\\Главная]\r\nChannelType=SVK\r\nSVK_Server_IP=10.0.0.1\r\n"
                    "[Connects\\Резерв]\r\nChannelType=SVK\r\n");
    s.u.SZTRS_APP = "3";
    WorkplaceSettingsWindow w(s.u);
    w.show();
    kit::Entry* path = entryOf(w, "SZASTRASVKPATH_PROM");
    ASSERT_NE(path, nullptr);
    path->setText(QString::fromStdString(astra.string()));
    ASSERT_TRUE(path->store());
    kit::Entry* code = entryOf(w, "SZASTRASVKCODE_PROM");
    ASSERT_NE(code, nullptr);
    QAbstractButton* lookup = nullptr;
    for (QAbstractButton* b : code->parentWidget()->findChildren<QAbstractButton*>())
        if (!lookup && fromQs(b->toolTip()) == "Выбор соединения Астра СВК")
            lookup = b;
    ASSERT_NE(lookup, nullptr);
    QTimer pickSecond;
    pickSecond.setInterval(20);
    QObject::connect(&pickSecond, &QTimer::timeout, [&] {
        auto* win = dynamic_cast<kit::Window*>(QApplication::activeModalWidget());
        if (!win || fromQs(win->windowTitle()) != "Выбор соединения Астра СВК")
            return;
        pickSecond.stop();
        auto* l = win->findChild<kit::ListView*>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->model()->rowCount(), 2);
        l->select(2);
        test::buttonOf(*win, "Выбрать")->click();
    });
    pickSecond.start();
    lookup->click();
    EXPECT_EQ(s.u.SZASTRASVKCODE_PROM.view(), "Резерв");
    EXPECT_EQ(fromQs(code->text()), "Резерв");
    // The folder ends with a separator before the client's file is read.
    const std::string folder(s.u.SZASTRASVKPATH_PROM.view());
    EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
}

TEST(WorkplaceSettingsWindow, TheDefaultLoginComesFromTheSecretsAndIsNeverShown) {
    {
        Settings s;
        WorkplaceSettingsWindow w(s.u);
        w.show();
        // The empty user name became the bank's channel with the configured password, once.
        EXPECT_EQ(s.facade.user, "Chan_044525999_00");
        EXPECT_EQ(s.facade.pass, kPass);
        EXPECT_EQ(s.facade.saves, 1);
        w.save();
        EXPECT_EQ(s.facade.saves, 1);
        for (int i = 0; i < w.findChild<QTabWidget*>()->count(); ++i) {
            w.findChild<QTabWidget*>()->setCurrentIndex(i);
            EXPECT_EQ(shownText(w).find(kPass), std::string::npos);
        }
        EXPECT_EQ(logText(s.u).find(kPass), std::string::npos);
        EXPECT_NE(logText(s.u).find("Chan_044525999_00"), std::string::npos);
        EXPECT_EQ(ini::getString(s.ini(), "UFEBC", "DefaultChannelPass", ""), "");
        EXPECT_EQ(fsys::file_size(s.ini()) > 0, true);
        std::ifstream in(s.ini(), std::ios::binary);
        const std::string iniText((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(iniText.find(kPass), std::string::npos);
    }
    {
        // A user name that is already set is left alone.
        Settings s;
        s.facade.user = "Chan_own";
        WorkplaceSettingsWindow w(s.u);
        w.save();
        EXPECT_EQ(s.facade.user, "Chan_own");
        EXPECT_EQ(s.facade.saves, 0);
    }
}

// The shortcut of a key on a widget.
QShortcut* shortcutOf(QWidget* w, Qt::Key key) {
    for (QShortcut* sc : w->findChildren<QShortcut*>())
        if (sc->key() == QKeySequence(key))
            return sc;
    return nullptr;
}

// "Сигнатура" shows the client's key-set profiles only with the client's own encryption:
// choosing it reads the profiles, the contour's keys (the default one selected) and the
// expiry warning; "Изменить" (Enter), "Удалить" (Delete) and "Вставить" (Insert) go to the
// client on the selected position, and each is followed by the same reading.
TEST(WorkplaceSettingsWindow, SignaturaListsTheKeySetProfilesAndChangesThemThroughTheClient) {
    using Call = std::pair<int, std::size_t>;
    Settings s;
    for (auto [id, name] :
         {std::pair{3, "Основной"}, std::pair{5, "Резервный"}, std::pair{8, "Новый"}})
        s.facade.profiles.add(LoginFacade::profile(id, name));
    int checks = 0;
    KeyProfiles::setSource([&](cUFEBC&, int32_t test, std::vector<tqKeyProfile>& rows,
                               std::vector<std::string>& warnings) {
        ++checks;
        EXPECT_EQ(test, 0);
        for (tqKeySetProfile& p : s.facade.profiles) {
            tqKeyProfile k;
            k.ID = p.ID;
            k.SZNAME = p.SZNAME.str();
            k.FDEFAULT = p.ID == 5;
            rows.push_back(k);
            // The client's expiry check leaves its warning on the profile of ID 8.
            p.SZERROR = p.ID == 8 ? "Истекает срок секретных ключей. Кол-во 1" : "";
            warnings.push_back(p.SZERROR.str());
        }
        return 0;
    });
    WorkplaceSettingsWindow w(s.u);
    w.show();
    // Kind "3": no profiles, nothing asked.
    EXPECT_FALSE(w.signaturaShown());
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(w.profiles()->model()->rowCount(), 0);
    EXPECT_FALSE(w.reserve(false)->isVisible());
    EXPECT_FALSE(w.reserve(true)->isVisible());
    EXPECT_TRUE(w.astraKbrFolder()->isVisible());
    EXPECT_FALSE(w.uarmConfig()->isVisible());
    s.u.ID_CERT = 3;
    w.encryption()->setCurrentIndex(1);
    ASSERT_EQ(s.u.SZCBR_APP.view(), "2");
    EXPECT_TRUE(w.signaturaShown());
    EXPECT_EQ(checks, 1);
    auto cell = [&w](int row, int col) {
        return fromQs(w.profiles()->model()->index(row, col).data().toString());
    };
    ASSERT_EQ(w.profiles()->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, 1), "Основной");
    EXPECT_EQ(cell(0, 2), "KBRN");
    EXPECT_EQ(cell(2, 4), "Истекает срок секретных ключей. Кол-во 1");
    EXPECT_EQ(cell(0, 4), "");
    EXPECT_TRUE(w.profiles()->isColumnHidden(9)); // lDAP
    // The two key directories of a profile stand under their groups.
    auto head = [&w](int col) {
        return fromQs(
            w.profiles()->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
    };
    EXPECT_EQ(head(5), "Processing\nPSE");
    EXPECT_EQ(head(8), "Processing\nФлаг");
    EXPECT_EQ(head(10), "Control\nPSE");
    EXPECT_EQ(head(13), "Control\nФлаг");
    EXPECT_EQ(fromQs(w.certInfo()->text()), "Предупреждение о истечении срока");
    // The reserve boxes come with the client's encryption and show its flags; a click writes
    // both and shows what the client holds.
    EXPECT_FALSE(w.reserve(false)->isChecked());
    EXPECT_TRUE(w.reserve(true)->isChecked());
    EXPECT_TRUE(w.reserve(false)->isVisible());
    EXPECT_FALSE(w.astraKbrFolder()->isVisible());
    EXPECT_FALSE(w.uarmConfig()->isVisible());
    w.reserve(false)->click();
    EXPECT_EQ(s.facade.reserveWrites, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_TRUE(w.reserve(false)->isChecked());
    // Choosing the client's encryption selects the default key.
    EXPECT_EQ(s.u.ID_CERT, 5);
    EXPECT_EQ(w.keys()->currentIndex(), 1);
    QTabWidget* sheet = w.findChild<QTabWidget*>();
    for (int i = 0; i < sheet->count(); ++i)
        if (fromQs(sheet->tabText(i)) == "Сигнатура")
            sheet->setCurrentIndex(i);
    w.profiles()->select(3);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/workplace_settings_signatura.png"));

    // Enter changes the selected profile, Delete deletes it; the list is read again each time.
    w.profiles()->select(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.profiles(), &enter);
    EXPECT_EQ(cell(1, 1), "Измененный");
    ASSERT_NE(shortcutOf(w.profiles(), Qt::Key_Delete), nullptr);
    emit shortcutOf(w.profiles(), Qt::Key_Delete)->activated();
    ASSERT_EQ(w.profiles()->model()->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "8");
    // Insert passes the selected position to the client; with no row selected, none.
    w.profiles()->select(2);
    emit shortcutOf(w.profiles(), Qt::Key_Insert)->activated();
    EXPECT_EQ(w.profiles()->model()->rowCount(), 3);
    w.profiles()->setCurrentIndex(QModelIndex());
    QApplication::sendEvent(w.profiles(), &enter);
    emit shortcutOf(w.profiles(), Qt::Key_Delete)->activated();
    // The buttons of "Сигнатура" (those of "TCP\\IP" edit the connections).
    QWidget& signatura = *w.profiles()->parentWidget();
    test::buttonOf(signatura, "Вставить")->click();
    EXPECT_EQ(s.facade.calls, (std::vector<Call>{{3, 2}, {4, 2}, {2, 2}, {2, 0}}));
    EXPECT_EQ(w.profiles()->model()->rowCount(), 4);
    EXPECT_EQ(checks, 5);
    // The operator's key stays while the window reads the list at opening.
    s.u.ID_CERT = 8;
    {
        WorkplaceSettingsWindow again(s.u);
        EXPECT_TRUE(again.signaturaShown());
        EXPECT_EQ(s.u.ID_CERT, 8);
        EXPECT_EQ(again.keys()->currentIndex(), 1);
    }
    // Without the client the profile steps do nothing.
    s.u.PCISVK = nullptr;
    test::buttonOf(signatura, "Удалить")->click();
    w.refreshKeys(true);
    EXPECT_EQ(w.profiles()->model()->rowCount(), 0);
    EXPECT_EQ(s.facade.calls.size(), 4u);
    EXPECT_EQ(s.ui.boxes().size(), 0u) << s.ui.transcript();
    KeyProfiles::setSource({});
}

// "Проверить" of "Общие": the window "Проверка" on the loaded day with the settings' masks,
// listing what the masks find in the day folder, as the day load takes it.
TEST(WorkplaceSettingsWindow, CheckShowsTheFilesTheDayMasksFind) {
    Settings s;
    const fsys::path day = s.dir / "vp2603" / "05";
    for (const char* f : {"a.xml", "b.brak", "c.txt", ".hidden.xml"})
        test::writeFile(day / f, "<a/>");
    test::writeFile(day / "sub" / "d.xml", "<d/>");
    const std::string base = fs::withBackslash(fs::fromPosix(s.dir.str()));
    s.u.SZPATHMASK = base + "vpГГММ\\ДД\\";
    s.u.SZFILEMASK = "*.xml|*.brak";
    s.u.LDATE = dateFromYmd(2026, 3, 5);
    WorkplaceSettingsWindow w(s.u);
    w.show();
    QAbstractButton* check = test::buttonOf(*w.findChild<QTabWidget*>()->widget(0), "Проверить");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(fromQs(check->toolTip()), "Проверить работу масок");
    std::set<std::string> names;
    std::string shown;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<MaskCheckWindow*>(QApplication::activeModalWidget());
        if (!c)
            return;
        opened = true;
        shown = shownText(*c);
        QAbstractItemModel* m = c->fileList()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names.insert(fromQs(m->index(r, 0).data().toString()));
        c->grab().save(QString::fromStdString(test::binaryDir() + "/mask_check.png"));
        c->closeWith(0);
    });
    check->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(names, (std::set<std::string>{"a.xml", "b.brak"}));
    EXPECT_NE(shown.find("Проверка"), std::string::npos);
    EXPECT_NE(shown.find("05.03.2026"), std::string::npos);
    EXPECT_NE(shown.find(base + "vp2603\\05\\"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Найдено файлов: 2"), std::string::npos) << shown;
    EXPECT_EQ(s.ui.boxes().size(), 0u) << s.ui.transcript();
}

// The transport-server client's tests are reached from the window: "Test" the probe through
// the server, "ТестWinInet" and "ТестHTTPAuth" its test windows; without the client the box
// says what is missing. "Тест" shows the current Base64 test text decoded.
TEST(WorkplaceSettingsWindow, TheClientsTestsAndTheBase64TestAreReached) {
    Settings s;
    test::StartFolder start{s.dir.str()};
    test::writeFile(s.dir / "Work" / "BASE64" / "Base64.txt", "0J/RgNC+0LHQsA==\r\n");
    WorkplaceSettingsWindow w(s.u);
    w.show();
    for (const char* b : {"Test", "ТестWinInet", "ТестHTTPAuth"}) {
        QAbstractButton* t = test::buttonOf(w, b);
        ASSERT_NE(t, nullptr) << b;
        t->click();
    }
    EXPECT_EQ(s.facade.tests, (std::vector<int32_t>{89, 4, 3}));
    s.u.PCISVK = nullptr;
    s.ui.on("Тест", "self.pcUFEBC.pcISVK &= NULL", BtnOk, 1);
    test::buttonOf(w, "Test")->click();
    EXPECT_EQ(s.facade.tests.size(), 3u);
    // The test text's bytes as decoded ("Проба" in UTF-8).
    s.ui.on("", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB0", BtnOk, 1);
    QAbstractButton* base64 = test::buttonOf(*w.findChild<QTabWidget*>()->widget(0), "Тест");
    ASSERT_NE(base64, nullptr);
    EXPECT_EQ(fromQs(base64->toolTip()), "Текущий тест");
    base64->click();
    EXPECT_EQ(s.ui.boxes().size(), 2u) << s.ui.transcript();
    // The configuration of the UARM has its view and its file dialog.
    bool view = false;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        view = view || fromQs(b->toolTip()) == "Просмотр файла конфигурации (XML)";
    EXPECT_TRUE(view);
}

TEST(WorkplaceSettingsWindow, TheMainWindowsSettingsTabOpensIt) {
    Settings s;
    UfebsWorkplaceWindow main(s.u, 0);
    main.show();
    QAbstractButton* b = test::buttonOf(main, "Настройка");
    ASSERT_NE(b, nullptr);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<WorkplaceSettingsWindow*>(QApplication::activeModalWidget())) {
            opened = true;
            w->closeWith(0);
        }
    });
    b->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(s.ui.boxes().size(), 0u) << s.ui.transcript();
}

} // namespace
} // namespace tq
