// The small shared services of the workplace and their windows offscreen: the folder check
// "Проверка" (the listed files and "InFile.txt"), "Настройка СЭД" over a transport client and
// without one, the default day file name, the day file time, the SED tab title and the view
// of a row of "На оплату" whose message is gone.
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ui/file_list_window.h"
#include "ufebs/workplace/ui/sed_settings_window.h"
#include "ufebs/workplace/ui/xml2abs_window.h"
#include "ufebs/workplace/workplace_rows.h"
#include "ufebs/workplace/workplace_shared.h"

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "support/layout_check.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using test::grabTo;

void put(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

QLineEdit* editHolding(QWidget& w, const std::string& text) {
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (fromQs(e->text()) == text)
            return e;
    return nullptr;
}

// "Загруз XML в АБС через запуск CMD": the values shown as the run gives them; a missing file
// keeps the window open; "Запуск" closes it and starts the script with each value (the ones the
// operator changed included) as an argument of its own.
TEST(Xml2AbsWindow, StartsTheScriptWithTheValuesShown) {
    test::TempDir dir;
    test::ScriptedUi ui;
    ui.allowAll();
    const auto log = dir / "argv.txt";
    const auto script = test::writeScript(
        dir, "load.sh",
        "for a in \"$@\" end; do printf '%s\\n' \"$a\"; done > '" + log.string() + "'\n");
    put(dir / "zn.ini", "[UFEBC]\r\nXML2ABSCmd=" + script.string() + "\r\n");
    cUFEBC u;
    u.mInit();
    u.INIFILE = (dir / "zn.ini").string();
    u.LDATE = dateFromYmd(2024, 3, 5);
    const auto xml = dir / "ED211 the day.xml";
    Xml2AbsWindow w(u, (dir / "missing.xml").string(), "06", u.LDATE);
    w.show();
    grabTo(w, "xml2abs_window.png");
    for (const char* v : {"06", "05", "03", "24"})
        EXPECT_NE(editHolding(w, v), nullptr) << v;
    EXPECT_NE(editHolding(w, script.string()), nullptr);
    ui.clear();
    EXPECT_EQ(w.start(), -2);
    EXPECT_TRUE(w.isVisible());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text.rfind("Файл не найден ", 0), 0u);
    put(xml, "<x/>");
    editHolding(w, (dir / "missing.xml").string())->setText(qs(xml.string()));
    editHolding(w, "06")->setText(qs("07"));
    EXPECT_EQ(w.start(), 0);
    EXPECT_FALSE(w.isVisible());
    std::string got;
    for (int i = 0; i < 500 && got.find("end\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = std::filesystem::exists(log) ? slurp(log) : std::string();
    }
    EXPECT_EQ(got, xml.string() + "\n07\n05\n03\n24\nend\n");
}

TEST(FileListWindow, ListsTheTreeByItsMasksAndWritesTheListOverTheOldOne) {
    test::TempDir dir;
    put(dir / "a.xml", "<a/>");
    put(dir / "b.txt", "b");
    put(dir / "skip.bin", "x");
    put(dir / "sub" / "c.xml", "<c/>");
    put(dir / "sub" / "deeper" / "d.XML", "<d/>");
    put(dir / "InFile.txt", "старый список\r\n");
    cUFEBC u;
    // The day folder as the program writes it.
    const std::string folder = fs::withBackslash(fs::fromPosix(dir.str()));
    u.SZCURRPATH = folder;
    FileListWindow w(u);
    w.show();
    EXPECT_EQ(fromQs(w.windowTitle()), "Проверка");
    // It opens on the loaded day's folder with every file.
    EXPECT_EQ(w.fields().SZPATH.str(), folder);
    EXPECT_EQ(w.fields().SZMASK.str(), "*.*");
    w.fields().SZMASK = "*.xml|*.txt";
    w.loadAll();
    w.load();
    std::set<std::string> names;
    for (const tqFiles& f : w.files())
        names.insert(f.NAME.str());
    EXPECT_EQ(names, (std::set<std::string>{"a.xml", "b.txt", "c.xml", "d.XML", "InFile.txt"}));
    EXPECT_EQ(w.fileList()->model()->rowCount(), 5);
    grabTo(w, "file_list.png");

    test::ScriptedUi ui;
    ui.on("", "Все", BtnOk);
    w.save();
    ASSERT_EQ(ui.boxes().size(), 1u);
    const std::string text = slurp(dir / "InFile.txt");
    EXPECT_EQ(text.find("старый"), std::string::npos);
    std::set<std::string> lines;
    for (std::size_t s = 0; s < text.size();) {
        const std::size_t e = text.find("\r\n", s);
        ASSERT_NE(e, std::string::npos) << "every line ends with CR LF";
        lines.insert(text.substr(s, e - s));
        s = e + 2;
    }
    EXPECT_EQ(lines.size(), 5u);
    for (const std::string& l : lines)
        EXPECT_TRUE(fs::exists(l)) << l;
    EXPECT_TRUE(lines.count(folder + "sub\\deeper\\d.XML"));
}

TEST(FileListWindow, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
    cUFEBC u;
    Queue<tqFiles> none;
    EXPECT_FALSE(WorkplaceShared::fileListSave("", none));
    EXPECT_FALSE(WorkplaceShared::fileListSave("/nonexistent/folder/of/test", none));
    EXPECT_EQ(WorkplaceShared::fileListLoad("/nonexistent/folder/of/test", "*.*", none), 0u);
}

struct SedClient : IsvkFacade {
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 0; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int sedAddress(std::vector<std::string>& out) override {
        out = sed;
        return 1;
    }
    int setSedAddress(const std::vector<std::string>& v) override {
        sed = v;
        ++saves;
        return 1;
    }
    std::vector<std::string> sed{"21", "22", "4583001999", "1.2.643.1"};
    int saves = 0;
};

TEST(SedSettingsWindow, ShowsTheClientsSetSavesAnEditAndLeavesItOnExit) {
    cUFEBC u;
    u.mInit();
    SedClient c;
    u.PCISVK = &c;
    u.SZSED_DEP_NUM = "ДС-1";
    {
        SedSettingsWindow w(u);
        w.show();
        EXPECT_EQ(fromQs(w.windowTitle()), "Настройка СЭД");
        ASSERT_TRUE(editHolding(w, "4583001999"));
        ASSERT_TRUE(editHolding(w, "21"));
        ASSERT_TRUE(editHolding(w, "22"));
        QLineEdit* oid = editHolding(w, "1.2.643.1");
        ASSERT_TRUE(oid);
        QLineEdit* dep = editHolding(w, "ДС-1");
        ASSERT_TRUE(dep);
        grabTo(w, "sed_settings.png");
        oid->setText(qs("1.2.643.7"));
        // The agreements go into the object as soon as their field is left.
        dep->setText(qs("ДС-2"));
        emit dep->editingFinished();
        EXPECT_EQ(u.SZSED_DEP_NUM.str(), "ДС-2");
        w.save();
    }
    EXPECT_EQ(c.saves, 1);
    EXPECT_EQ(c.sed, (std::vector<std::string>{"21", "22", "4583001999", "1.2.643.7"}));
    {
        // "Выход" stores nothing.
        SedSettingsWindow w(u);
        QLineEdit* uis = editHolding(w, "4583001999");
        ASSERT_TRUE(uis);
        uis->setText(qs("4583009999"));
        w.closeWith(0);
    }
    EXPECT_EQ(c.saves, 1);
    EXPECT_EQ(c.sed[2], "4583001999");
    u.PCISVK = nullptr;
}

// The receiver's code is held to its 10 digits: the window keeps what was typed and saves
// nothing until it is one.
TEST(SedSettingsWindow, RefusesAReceiverCodeTypedWrong) {
    cUFEBC u;
    u.mInit();
    SedClient c;
    u.PCISVK = &c;
    SedSettingsWindow w(u);
    w.show();
    QLineEdit* uis = editHolding(w, "4583001999");
    ASSERT_TRUE(uis);
    test::ScriptedUi ui;
    ui.allowAll();
    for (const char* typed : {"45830019", "4583001999 1", "458300199X"}) {
        uis->setText(qs(typed));
        const std::size_t boxes = ui.boxes().size();
        w.save();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << typed;
        EXPECT_NE(ui.boxes().back().text.find("УИС получателя: УИС - 10 цифр"), std::string::npos)
            << ui.boxes().back().text;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(fromQs(uis->text()), typed);
        EXPECT_EQ(c.saves, 0);
    }
    grabTo(w, "sed_settings_refused.png");
    uis->setText(qs("4583002999"));
    w.save();
    EXPECT_EQ(c.saves, 1);
    EXPECT_EQ(c.sed[2], "4583002999");
    u.PCISVK = nullptr;
}

TEST(SedSettingsWindow, WithoutAClientOpensEmptyAfterTheMessageAndSavesNothing) {
    test::ScriptedUi ui;
    ui.on("Настройка СЭД", "Подробности: pcISVK is null", BtnOk);
    cUFEBC u;
    u.mInit();
    u.PCISVK = nullptr;
    SedSettingsWindow w(u);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text.rfind("Адреса обмена с СЭД хранит клиент транспортного сервера", 0),
              0u)
        << ui.boxes()[0].text;
    // The four address fields come first and are empty.
    const auto edits = w.findChildren<QLineEdit*>();
    ASSERT_GE(edits.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fromQs(edits[i]->text()).empty()) << i;
    w.save();
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(WorkplaceShared, DefaultNameFileTimeTabTitleAndARowWhoseMessageIsGone) {
    cUFEBC u;
    u.mInit();
    u.SZCURRPATH = "C:\\UFEBS\\vp2603\\05\\";
    std::string out;
    EXPECT_EQ(WorkplaceShared::mDefaultXMLName(u, "D:\\in\\ed101.2026.03.05.arj", out), 0);
    EXPECT_EQ(out, "C:\\UFEBS\\vp2603\\05\\ed101.xml");
    EXPECT_EQ(WorkplaceShared::mDefaultXMLName(u, "plain", out), 0);
    EXPECT_EQ(out, "C:\\UFEBS\\vp2603\\05\\plain.xml");

    u.PQFILES = std::make_unique<Queue<tqDayFile>>();
    tqDayFile f;
    f.ID = 5;
    f.DATE = 80000;
    f.TIME = 360001;
    u.PQFILES->add(f);
    int32_t d = -1, t = -1;
    EXPECT_EQ(WorkplaceShared::mGetFileTime(u, 6, d, t), 0);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(WorkplaceShared::mGetFileTime(u, 5, d, t), 1);
    EXPECT_EQ(d, 80000);
    EXPECT_EQ(t, 360001);

    EXPECT_EQ(WorkplaceShared::mSEDTabTitle("СЭД", 0), "СЭД");
    EXPECT_EQ(WorkplaceShared::mSEDTabTitle("СЭД", 3), "СЭД (3)");

    tq113_114 row;
    row.PTR = 4;
    for (const char* type : {"113", "114", "274", "213"}) {
        row.SZTYPE = type;
        EXPECT_EQ(WorkplaceShared::mView113_114Row(u, row), -1) << type;
    }
    row.SZTYPE = "999";
    EXPECT_EQ(WorkplaceShared::mView113_114Row(u, row), 0);
}

} // namespace
} // namespace tq
