// The send window and the preview of a new message, opened offscreen and driven: the current
// file sent through its type's window and the preview, then "Отправить все" for the rest of
// the window's date; the preview's checks follow the client choices.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/select_ed.h"
#include "ufebs/incoming/send_windows.h"
#include "ufebs/incoming/ui/ed999_window.h"
#include "ufebs/incoming/ui/new_message_window.h"
#include "ufebs/incoming/ui/select_ed_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Sends ED files from a scratch folder to a client mailbox through the real windows, and
// separately checks the rules of the message preview. The selection call blocks until its window
// closes, so the first test queues its steps beforehand: the step for a window runs inside that
// window's event loop and queues the next one before pressing the button that opens it. Steps
// write to locals of the test, which are compared once the blocking call has returned. The second
// test runs no event loop: it builds the preview on the stack and presses its buttons directly.
int32_t sendWindowsDay() {
    return dateFromYmd(2026, 3, 5);
}

std::string ed999(int no, const std::string& date) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED999 xmlns=\"urn:cbr-ru:ed:v2.0\" "
           "EDNo=\"" +
           std::to_string(no) + "\" EDDate=\"" + date +
           "\" EDAuthor=\"4525999000\" CreationDateTime=\"" + date + "T10:00:00Z\"/>";
}

// Runs `act` once a visible window of type W is up, looking again until it is (up to 5 s).
template <class W> void whenShown(std::function<void(W*)> act, int tries = 250) {
    // Both values are captured by copy because the shot fires after whenShown has returned. 250
    // retries of 20 ms give the 5 seconds.
    QTimer::singleShot(20, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                // act may close windows and so leave stale pointers in the list being walked; the
                // return right after it ends the walk.
                act(v);
                return;
            }
        if (tries > 0)
            whenShown<W>(act, tries - 1);
        else
            ADD_FAILURE() << "window never shown";
    });
}

// Presses the first button whose caption equals text exactly. click() runs the connected slots
// before it returns, so callers can read the outcome on their next line; a missing button is
// recorded as a failure and the test goes on.
void sendWindowsPress(QWidget* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == qs(text)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

class EnvelopeFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int createEnvelope(std::string_view, int32_t, int32_t, const IsvkDocInfo& doc, std::string_view,
                       std::string& env, std::string&) override {
        // The envelope carries the document type in plain text, and the 0 below lets the send go
        // on to the mailbox, where the first test counts the files.
        env = "<Envelope>" + doc.DOCTYPE + "</Envelope>";
        return 0;
    }
};

TEST(SendWindows, CurrentFileThroughItsWindowsThenTheRestOfTheDate) {
    assembleUfebsTypes();
    setupUfebsIncomingWindows();
    test::TempDir tmp;
    const fsys::path dir = tmp / "work folder";
    const fsys::path out = dir / "out", mailbox = dir / "astra" / "MailBox" / "B1" / "s";
    fsys::create_directories(out);
    fsys::create_directories(mailbox);
    test::writeFile(out / "ED_1.xml", ed999(1, "2026-03-05"));
    // The odd one out: files 1 and 3 bear the day passed to mSelectED, this one the day before, so
    // sending the rest of the date must leave it.
    test::writeFile(out / "ED_2.xml", ed999(2, "2026-03-04"));
    test::writeFile(out / "ED_3.xml", ed999(3, "2026-03-05"));
    test::ScriptedUi ui;
    ui.allowAll();
    EnvelopeFacade facade;
    cUFEBC u;
    u.mInit();
    u.PCISVK = &facade;
    u.ID_CERT = 1;
    u.LDATE = sendWindowsDay();
    u.SZCURRPATH = (dir / "day").string() + "/";
    u.SZCBR_APP = "2";
    u.SZTRS_APP = "3";
    u.SZASTRASVKPATH_PROM = (dir / "astra").string() + "/";
    u.SZASTRASVKCODE_PROM = "B1";
    u.SZMASKFILEED = out.string() + "/ED_*.xml";
    int rowsAtStart = 0, rowsAfterOne = 0, rowsAtEnd = 0;
    bool probeShown = false, previewShown = false, transportEnabled = false;
    whenShown<SelectEdWindow>([&](SelectEdWindow* w) {
        rowsAtStart = w->files()->model()->rowCount();
        // The creation date and the type stand under their groups.
        QStringList heads;
        for (int c = 0; c < w->files()->model()->columnCount(); ++c)
            heads << w->files()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(heads.join(u'/'),
                  qs("Имя/Дата создания\nДень/Дата создания\nВремя/Размер/Флаги/EDNo/EDDate/"
                     "Тип\nКод/Тип\nОписание/Полное имя"));
        w->grab().save(QString::fromStdString((tmp / "select_ed.png").string()));
        // Queued before popupItem below, which returns after the windows it opens are closed;
        // queued later, nothing would answer them.
        whenShown<Ed999Window>([&](Ed999Window* e) {
            probeShown = true;
            whenShown<NewMessageWindow>([&](NewMessageWindow* n) {
                previewShown = true;
                transportEnabled = n->transport()->isEnabled();
                sendWindowsPress(n, "Сохранить");
            });
            sendWindowsPress(e, "В МЦИ");
        });
        w->files()->select(1);
        w->popupItem(1);
        rowsAfterOne = w->files()->model()->rowCount();
        // Two rows are left here, one per date. No step is queued for a preview, so this press has
        // to send the remaining file of the day without one.
        sendWindowsPress(w, "Отправить все");
        rowsAtEnd = w->files()->model()->rowCount();
        sendWindowsPress(w, "Отмена");
    });
    EXPECT_EQ(SelectED::mSelectED(u, sendWindowsDay()), 0);
    EXPECT_EQ(rowsAtStart, 3);
    EXPECT_TRUE(probeShown);
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(transportEnabled);
    EXPECT_EQ(rowsAfterOne, 2);
    EXPECT_EQ(rowsAtEnd, 1); // the file of the day before stays
    EXPECT_TRUE(fsys::exists(out / "ED_2.xml"));
    // One file went through the preview and one through the press for the rest, so two arrived,
    // while the list went from 3 rows to 2 and then 1.
    EXPECT_EQ(std::distance(fsys::directory_iterator(mailbox), fsys::directory_iterator()), 2);
    u.PCISVK = nullptr;
}

TEST(SendWindows, PreviewChecksFollowTheClientChoices) {
    NewMessagePreview p;
    p.TITLE = "Просмотр ED999";
    p.TEXT = ed999(1, "2026-03-05");
    p.FRUNCRYPT = 1;
    p.FRUNTRANSPORT = 1;
    p.FCRYPTENABLED = true;
    p.SZFN = "/day/a.xml";
    {
        // The window works on p itself: the values checked after this block are what the press of
        // the save button wrote back.
        NewMessageWindow w(p);
        EXPECT_TRUE(w.crypt()->isEnabled());
        EXPECT_TRUE(w.transport()->isEnabled());
        w.crypt()->setChecked(false); // no envelope: no transport either
        EXPECT_FALSE(w.transport()->isEnabled());
        w.crypt()->setChecked(true);
        EXPECT_TRUE(w.transport()->isEnabled());
        w.skipEncrypt()->setChecked(true);
        w.editor()->setPlainText(qs("<ED999/>"));
        sendWindowsPress(&w, "Сохранить");
        EXPECT_EQ(w.result(), 1);
    }
    EXPECT_EQ(p.FSKIPENCRYPT, 1);
    EXPECT_EQ(p.TEXT, "<ED999/>");
    // Locked transport, no envelope choice, a text that is not to be edited.
    NewMessagePreview q = p;
    // q starts from the values saved above; the flags set here are what must disable the controls.
    q.FTRANSPORTLOCKED = true;
    q.FCRYPTENABLED = false;
    q.FREADONLY = true;
    q.TEXT = "kept";
    NewMessageWindow w(q);
    EXPECT_FALSE(w.transport()->isEnabled());
    EXPECT_FALSE(w.crypt()->isEnabled());
    EXPECT_FALSE(w.skipEncrypt()->isEnabled());
    EXPECT_TRUE(w.editor()->isReadOnly());
    sendWindowsPress(&w, "Закрыть");
    EXPECT_EQ(w.result(), 0);
}

} // namespace
} // namespace tq
