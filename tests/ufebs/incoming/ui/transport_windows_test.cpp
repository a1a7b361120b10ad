// The transport windows opened offscreen and driven: the batch over the mailbox's received
// files through its own timer, the tag window of a transport file with its object and its
// export, and the choice of a client connection.
#include "common/tcio.h"
#include "common/text_windows.h"
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/in_files_batch.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/ui/astra_connection_window.h"
#include "ufebs/incoming/ui/in_files_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/incoming/ui/xml_tags_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Drives the batch, tag and connection windows over a client mailbox built in a temporary folder.
// The Mailbox fixture makes the folders, fills cUFEBC and scans the mailbox once, so a test starts
// with the list of received files ready. A test queues its callback with a zero-delay shot and
// then makes the call that blocks on the window; the callback finds the window with a single look,
// drives or merely observes it, and the checks follow when the call returns. The Facade keeps the
// names it was asked to open, which shows afterwards how far a batch got.
template <class W> void transportWhenOpen(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                act(v);
                return;
            }
        ADD_FAILURE() << "window not open";
    });
}

void transportWindowsPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

// The decode answers by the transport file's name.
class Facade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int openTransportFile(std::string_view path, int32_t, int32_t& kind, std::string& buffer,
                          std::string&) override {
        const std::string name(fs::nameOf(path));
        // Recorded before the answer is built: the list's size serves as EDNo, so the first file
        // opened becomes document 1, the second document 2, and no two share a number.
        opened.push_back(name);
        kind = 1;
        buffer = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED206 "
                 "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
                 std::to_string(opened.size()) +
                 "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/>";
        return 0;
    }
    void resetContexts() override { ++resets; }
    std::vector<std::string> opened;
    int resets = 0;
};

// Members depend on their order: dir comes first because start and box are built from it, and
// facade precedes u, so u is destroyed while the facade it points to still exists.
struct Mailbox {
    test::TempDir dir;
    test::StartFolder start{dir.str()};
    fsys::path box = dir / "astra" / "MailBox" / "C1";
    Facade facade;
    cUFEBC u;
    test::ScriptedUi ui;
    Queue<tqFiles> in;
    Mailbox() {
        assembleUfebsTypes();
        setupUfebsIncomingWindows();
        ui.allowAll();
        fsys::create_directories(box / "s");
        fsys::create_directories(box / "r" / "info");
        // Three transport files and, below, one in info make the four entries the batch window
        // counts as its range.
        for (const char* n : {"a.ubf", "b.ubf", "c.ubf"})
            test::writeFile(box / "r" / n, "x");
        test::writeFile(box / "r" / "info" / "n.txt", "x");
        u.mInit();
        u.PCISVK = &facade;
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCURRPATH = (dir / "day").string() + "/";
        u.SZCBR_APP = "2";
        u.SZTRS_APP = "3";
        u.SZASTRASVKPATH_PROM = (dir / "astra").string() + "/";
        u.SZASTRASVKCODE_PROM = "C1";
        Queue<tqFiles> out;
        // EXPECT works in a constructor, where ASSERT, which returns from the function, would not
        // compile. The received files land in the member in, while the local out is dropped.
        EXPECT_EQ(TransportFiles(u).mScanMailBox(out, in), 0);
    }
    ~Mailbox() { u.PCISVK = nullptr; }
};

TEST(TransportWindows, BatchWindowWorksThroughTheMailboxOnItsTimer) {
    Mailbox m;
    int range = 0;
    std::string first;
    // This callback looks and does not close: the window has to work through its rows by the timer
    // and end by itself, with result 1.
    transportWhenOpen<InFilesWindow>([&](InFilesWindow* w) {
        range = w->progress()->maximum();
        first = w->findChildren<QLabel*>().at(0)->text().toStdString();
        EXPECT_TRUE(w->timer().isActive());
        EXPECT_EQ(w->timer().interval(), InFilesWindow::kTickMs);
    });
    m.u.FHANDLEINFILES_SILENT = 1;
    EXPECT_EQ(InFilesBatch::mProcessInFilesWindow(m.u, m.in, 3), 1);
    EXPECT_EQ(range, 4);
    EXPECT_EQ(first, cp1251ToUtf8("Обработка входящий файлов:"));
    EXPECT_EQ(m.facade.resets, 1);
    // n.txt from info counts as a row but is not opened as a transport file.
    EXPECT_EQ(m.facade.opened, (std::vector<std::string>{"a.ubf", "b.ubf", "c.ubf"}));
    EXPECT_TRUE(fsys::exists(m.dir / "day" / "c.xml"));
}

TEST(TransportWindows, ClosingTheBatchWindowStopsIt) {
    Mailbox m;
    transportWhenOpen<InFilesWindow>([&](InFilesWindow* w) {
        // Called by hand, tick handles one row without waiting for the timer, so a.ubf alone is
        // done when the window closes.
        w->tick(); // one row, then the operator closes the window
        EXPECT_EQ(w->progress()->value(), 1);
        EXPECT_NE(w->line2()->text().toStdString().find("a.ubf"), std::string::npos);
        w->grab().save(QString::fromStdString((m.dir / "batch.png").string()));
        w->reject(); // the operator closes the window
    });
    // Closed early, the batch answers 0, and b.ubf and c.ubf stay unopened.
    EXPECT_EQ(InFilesBatch::mProcessInFilesWindow(m.u, m.in, 3), 0);
    EXPECT_EQ(m.facade.opened, std::vector<std::string>{"a.ubf"});
}

class CapturedText : public TextWindows {
public:
    // Keeps a copy of the text in place of showing it, so choosing a tag leaves no further window
    // to close.
    void viewText(std::string_view text, bool, std::string_view) override {
        texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

TEST(TransportWindows, TagWindowShowsTheObjectAndExportsTheNames) {
    Mailbox m;
    const std::string object(400, 'A');
    test::writeFile(m.dir / "t.ubf", "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"urn:e\">"
                                     "<sen:Object xmlns:sen=\"urn:s\">" +
                                         object + "</sen:Object></env:Envelope>");
    tqXML q;
    DayBase(m.u).mXML_LoadFile(q, (m.dir / "t.ubf").string());
    CapturedText viewer;
    // bind hands back the viewer in force before; it is bound again after the call, because viewer
    // is a local of this test.
    TextWindows* before = TextWindows::bind(&viewer);
    int rows = 0;
    transportWhenOpen<XmlTagsWindow>([&](XmlTagsWindow* w) {
        rows = w->tree()->model()->rowCount();
        // Found by the name without its prefix, though the file has sen:Object.
        w->choose(q.find("Object"));
        w->choose(q.find("Envelope")); // not an object: nothing
        transportWindowsPress(w, "Excel");
        w->grab().save(QString::fromStdString((m.dir / "tags.png").string()));
        transportWindowsPress(w, "Выход");
    });
    EXPECT_EQ(TransportFiles(m.u).mViewXMLTags(q), 0);
    TextWindows::bind(before);
    EXPECT_EQ(rows, 1); // the root, the rest below it
    ASSERT_EQ(viewer.texts.size(), 1u);
    EXPECT_NE(viewer.texts[0].find(object), std::string::npos);
    EXPECT_TRUE(fsys::exists(m.dir / "tq_exd_xml.xls"));
}

TEST(TransportWindows, ConnectionWindowChoosesARow) {
    Mailbox m;
    test::writeFile(m.dir / "astra" / "AstraC.INI",
                    "[Connects\\One]\r\nChannelType=SVK\r\nSVK_Server_Password=p\r\n"
                    "[Connects\\Two]\r\nChannelType=SVK\r\n");
    int rows = 0;
    std::string password;
    std::vector<std::string> heads;
    transportWhenOpen<AstraConnectionWindow>([&](AstraConnectionWindow* w) {
        rows = w->connections()->model()->rowCount();
        // Column 8 is the HTTP password. The stored p is one character and the cell shows eight
        // asterisks, so its length does not show either.
        password = w->connections()->model()->index(0, 8).data().toString().toStdString();
        // The logins and passwords stand under their access groups.
        for (int c : {5, 6, 7, 8})
            heads.push_back(fromQs(w->connections()
                                       ->model()
                                       ->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                       .toString()));
        EXPECT_EQ(w->connections()->current(), 1u); // the field's value
        w->connections()->select(2);
        w->grab().save(QString::fromStdString((m.dir / "conns.png").string()));
        transportWindowsPress(w, "Выбрать");
    });
    // Goes in as the current choice, which puts the window on row 1, and comes out as the chosen
    // one: row 2 makes it Two.
    std::string field = "One";
    SvkLink(m.u).mSVK_SelectConnection(field, 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(password, "********");
    EXPECT_EQ(heads,
              (std::vector<std::string>{"Канальный доступ\nлогин", "Канальный доступ\nпароль",
                                        "HTTP доступ\nлогин", "HTTP доступ\nпароль"}));
    EXPECT_EQ(field, "Two");

    transportWhenOpen<AstraConnectionWindow>(
        [&](AstraConnectionWindow* w) { transportWindowsPress(w, "Выход"); });
    // Leaving by the exit button must keep the field as it was.
    SvkLink(m.u).mSVK_SelectConnection(field, 0);
    EXPECT_EQ(field, "Two");
}

} // namespace
} // namespace tq
