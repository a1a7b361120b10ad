// The ARJ windows on archives made by the arj tool: the list window over the headers, the
// member window over an unpacked member, the external viewer and the operator's ways in.
#include "formats/arj/unarj.h"
#include "formats/ui/arj_list_window.h"
#include "formats/ui/arj_member_window.h"
#include "formats/arj/arj_windows.h"
#include "formats/ui/formats_windows.h"
#include "formats/ui/window_steps.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace tq;

namespace {

struct ViewerCalls {
    int count = 0;
    std::string name;
    std::string data;
};

int recordView(void* self, const qArjList* entry, const char* data, uint32_t size) {
    auto* c = static_cast<ViewerCalls*>(self);
    ++c->count;
    c->name = entry->SZFN.str();
    c->data.assign(data, size);
    return 0;
}

// A member text with a NUL inside: the window shows what comes before it.
const std::string kLetter =
    std::string("Уважаемые коллеги!\nНаправляем отчет за март.") + '\0' + "служебный хвост";

std::string bigXml() {
    std::string s = "<?xml version=\"1.0\"?>\n<Пакет>\n";
    for (int i = 0; i < 400; ++i)
        s += "  <ЭД Номер=\"" + std::to_string(i) + "\" Сумма=\"1000.00\">Платеж</ЭД>\n";
    return s + "</Пакет>\n";
}

// An archive of two members packed by the arj tool with method 1.
std::string makeArchive(const test::TempDir& dir) {
    test::writeFile(dir / "letter.txt", kLetter);
    test::writeFile(dir / "packet.xml", bigXml());
    std::string arc = (dir / "t.arj").string();
    test::RunResult r = test::run({"arj", "a", "-m1", "-y", "-e", arc,
                                   (dir / "letter.txt").string(), (dir / "packet.xml").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return arc;
}

QString cell(const ArjListWindow& w, std::size_t pos, int column) {
    return w.tree().model()->cellText(pos, column).trimmed();
}

std::size_t positionOf(const Queue<qArjList>& q, std::string_view name) {
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q[i].SZFN.view() == name)
            return i;
    return 0;
}


} // namespace

TEST(ArjWindows, ArchiveOfTheArjToolListsAndItsMemberIsViewedAndHandedOn) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    const std::string arc = makeArchive(dir);
    test::ScriptedUi ui; // no box is expected on the whole road
    setupFormatsWindows();
    cUnArj arj;
    ViewerCalls calls;
    arj.PTRVIEWCLASS = &calls;
    arj.PTRVIEWFUNCTION = &recordView;

    bool listSeen = false, memberSeen = false;
    test::whenOpen<ArjListWindow>([&](ArjListWindow* w) {
        listSeen = true;
        EXPECT_EQ(w->windowTitle(), u"Сканирование ARJ_"_qs);
        bool nameShown = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            nameShown |= l->text() == qs(arc);
        EXPECT_TRUE(nameShown) << "the file name stands above the list";

        // The archive on top, its members beneath it.
        auto* m = w->tree().model();
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->rowCount(m->index(0, 0)), 2);
        const char* headings[] = {"Файл",
                                  "mtd",
                                  "Размер\nисходный",
                                  "Размер\nупакованный",
                                  "%",
                                  "Тип",
                                  "Дата",
                                  "Время",
                                  "CRC",
                                  "Смещ.данных",
                                  "Описание"};
        ASSERT_EQ(m->columnCount(), 11);
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                      qs(headings[c]));

        // What the arj tool wrote, shown through the column pictures.
        Queue<qArjList> q;
        arj.mARJ_ListFile(arc, q);
        std::size_t letter = positionOf(q, "letter.txt"), packet = positionOf(q, "packet.xml");
        ASSERT_TRUE(letter && packet);
        EXPECT_EQ(cell(*w, 1, 0), u"t.arj"_qs);
        EXPECT_EQ(cell(*w, 1, 1), QString()) << "method 0 of the archive entry is blank";
        EXPECT_EQ(cell(*w, 1, 8), QString());
        EXPECT_EQ(cell(*w, packet, 1), u"1"_qs);
        // Sizes and ratios in the Russian form: blanks between thousands, a decimal comma.
        EXPECT_EQ(cell(*w, packet, 2).remove(u' '), QString::number(bigXml().size()));
        EXPECT_EQ(cell(*w, 1, 2).remove(u' '), QString::number(bigXml().size() + kLetter.size()));
        EXPECT_TRUE(QRegularExpression(u"^0,\\d{3}$"_qs).match(cell(*w, packet, 4)).hasMatch())
            << cell(*w, packet, 4).toStdString();
        // Dates and times as dd.mm.yy and hh:mm:ss of the listed values.
        EXPECT_EQ(cell(*w, letter, 6), qs(formatPicture("@d05.", std::to_string(q[letter].DDATE))));
        EXPECT_EQ(cell(*w, letter, 6).size(), 8);
        EXPECT_EQ(cell(*w, letter, 7),
                  qs(formatPicture("@t04", std::to_string(q[letter].TTIME))));
        EXPECT_EQ(cell(*w, letter, 8), qs(q[letter].SZCRC.view()));
        EXPECT_EQ(cell(*w, letter, 9).remove(u','), QString::number(q[letter].LDATAOFFSET));
        test::screenshot(w, "arj_list_window");

        // Enter on a member opens it.
        test::whenOpen<ArjMemberWindow>([&](ArjMemberWindow* mw) {
            memberSeen = true;
            EXPECT_EQ(mw->windowTitle(), u"Просмотр"_qs);
            EXPECT_EQ(mw->textBox()->toPlainText(),
                      u"Уважаемые коллеги!\nНаправляем отчет за март."_qs);
            EXPECT_EQ(mw->textBox()->font().family(), u"Courier New"_qs);
            QPushButton* view = test::buttonOf(mw, "Просмотр");
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->toolTip(), u"Просмотр внешним кодом"_qs);
            test::screenshot(mw, "arj_member_window");
            view->click();
            EXPECT_TRUE(mw->isVisible()) << "the window stays after the viewer";
            test::buttonOf(mw, "Выход")->click();
        });
        w->tree().setFocus();
        w->tree().select(letter);
        QTest::keyClick(&w->tree(), Qt::Key_Return);
        EXPECT_TRUE(memberSeen);
        test::buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(arj.mARJ_ViewFile(arc, 1), 0);
    EXPECT_TRUE(listSeen);

    // The viewer had the whole member, past the NUL the window stops at.
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.name, "letter.txt");
    EXPECT_TRUE(calls.data == kLetter);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// The list window's ways to a member (Enter, double click, the right-button menu), what has
// no member window (the archive entry, a list without its file) and the self-test button.
TEST(ArjWindows, ListWindowViewsMembersOnlyFromAFile) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj not installed";
    test::TempDir dir;
    const std::string arc = makeArchive(dir);
    test::ScriptedUi ui;
    struct Counting : ArjWindows {
        int listWindow(cUnArj&, Queue<qArjList>&, std::string_view) override { return 0; }
        int memberWindow(cUnArj&, const qArjList& e, const std::string& b) override {
            viewed.push_back(e.SZFN.str() + ":" + std::to_string(b.size()));
            return 0;
        }
        std::vector<std::string> viewed;
    } windows;
    test::BoundWindows bound(&ArjWindows::bind, &windows);
    cUnArj arj;
    Queue<qArjList> q;
    ASSERT_EQ(arj.mARJ_ListFile(arc, q), 0);
    std::size_t packet = positionOf(q, "packet.xml");
    const std::string seen = "packet.xml:" + std::to_string(bigXml().size());
    {
        ArjListWindow w(arj, q, arc);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.tree().select(1);
        QTest::keyClick(&w.tree(), Qt::Key_Return);
        EXPECT_TRUE(windows.viewed.empty()) << "the archive entry has no member window";

        w.tree().select(packet);
        QTest::keyClick(&w.tree(), Qt::Key_Return);
        QModelIndex at = w.tree().model()->indexOfPosition(packet);
        const QPoint centre = w.tree().visualRect(at).center();
        QTest::mouseClick(w.tree().viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(w.tree().viewport(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(windows.viewed, std::vector<std::string>(2, seen));

        // The right button's menu holds the one item "Просмотр".
        bool menuSeen = false;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuSeen = true;
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text(), u"Просмотр"_qs);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit w.tree().customContextMenuRequested(w.tree().visualRect(at).center());
        EXPECT_TRUE(menuSeen);
        EXPECT_EQ(windows.viewed.size(), 3u);

        // "Test" writes the two sample archives into the start folder and names them.
        std::string old = fs::startFolder();
        fs::setStartFolder(dir.str());
        ui.on("", "zn_TestARJ", BtnOk, 2);
        test::buttonOf(&w, "Test")->click();
        fs::setStartFolder(old);
        EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
        EXPECT_TRUE(std::filesystem::exists(dir / "zn_TestARJ_v2.arj"));
    }
    {
        ArjListWindow w(arj, q, "");
        w.show();
        w.tree().select(packet);
        QTest::keyClick(&w.tree(), Qt::Key_Return);
        w.viewCurrent();
        EXPECT_EQ(windows.viewed.size(), 3u) << "a list without its file views nothing";
    }
}

// "Просмотр" without a viewer hung on the archive object closes the member window with the
// reason, which the archive object passes on.
TEST(ArjWindows, MemberWindowEndsWhenNoViewerIsSet) {
    test::ScriptedUi ui;
    cUnArj arj;
    qArjList entry;
    entry.SZFN = "A.TXT";
    const std::string block = "текст";
    {
        ArjMemberWindow w(arj, entry, block);
        w.show();
        ui.on("", "Не задан класс для запуска", BtnOk, 1);
        test::buttonOf(&w, "Просмотр")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), -1);
    }
    {
        int self = 0;
        arj.PTRVIEWCLASS = &self;
        ArjMemberWindow w(arj, entry, block);
        w.show();
        ui.on("", "Не задана функция для запуска", BtnOk, 1);
        test::buttonOf(&w, "Просмотр")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), -2);
    }
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}
