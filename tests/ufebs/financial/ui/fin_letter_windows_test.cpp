// The letter's windows offscreen on the generated day (screenshots into FIN_SHOTS when it is
// set): the editor writes what was typed, the view shows a picture, a ZIP's members and an RTF
// text by the document's kind.
#include "platform/clock.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed501_editor.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/financial/ui/ed501_editor_window.h"
#include "ufebs/financial/ui/ed501_view_window.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/ui/receiver_ed374_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tq {
namespace {

// The setup lives in a constructor so that a static object can run it. assembleUfebs comes first,
// then the workplace windows are registered.
struct Assembled {
    Assembled() {
        assembleUfebs();
        setupUfebsWorkplaceWindows();
    }
};

// The hand-over hook is set from a plain function that carries no state, so the captured text is
// kept at file scope. A test must clear it before relying on it.
std::string handed;
// Replaces the real hand-over: it copies the finished message text, leaves the int32_t output as
// it was and returns 1.
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    handed = text;
    return 1;
}

class LetterWindows : public ::testing::Test {
protected:
    // A function-local static is constructed on the first call only, so the assembly runs once per
    // process even if the suite is set up again.
    static void SetUpTestSuite() { static Assembled once; }
    // Gives each test its own generated day in a temporary folder. A failed ASSERT here ends
    // SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        ui.allowAll();
        const auto r =
            test::run({"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py",
                       dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The script was given this folder as its argument. INIFILE has to point into it before
        // mReadINI, and the settings have to be read before the day is loaded.
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        ASSERT_EQ(DayBase(u).mLoadDay(dateFromYmd(2026, 3, 5)), 0);
    }
    // Does nothing unless FIN_SHOTS is set. The result of save is not checked, so a picture that
    // cannot be written does not fail a test.
    void shot(QWidget* w, const std::string& name) {
        if (const char* d = std::getenv("FIN_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(d) + "/" + name + ".png"));
    }
    // The document goes in as raw bytes, so its content alone distinguishes the picture, ZIP and
    // RTF cases. No initial message is filled in, which the last test relies on.
    gED501 letter(std::string doc) {
        gED501 g;
        g.EDNO = 77;
        g.EDDATE = dateFromYmd(2026, 3, 5);
        g.EDAUTHOR = "4525111000";
        g.SZEDAUTHOR = "АО БАНК";
        g.ACTUALRECEIVER = "4525999000";
        g.PROPRIETORYDOCUMENT = std::move(doc);
        g.PROPRIETORYATTACHMENT = "FORMAT:FileAttachment\r\nFileName=x";
        g.GREPLY.TYPE = 201;
        g.GREPLY.ANNOTATION = "0 Принято";
        return g;
    }
    // Members are destroyed in reverse order: u goes first, then the folder its files came from,
    // then the scripted UI.
    test::ScriptedUi ui;
    test::TempDir dir;
    cUFEBC u;
};

TEST_F(LetterWindows, EditorWritesWhatWasTyped) {
    Ed501Editor e(u);
    ASSERT_TRUE(e.open(nullptr));
    Ed501EditorWindow w(u, e);
    w.findChild<QSpinBox*>(QStringLiteral("edNo"))->setValue(501);
    // A BIC is typed, but the message carries a ten-digit code: 044525111 loses its leading 04 and
    // gains 000, giving 4525111000.
    w.findChild<QLineEdit*>(QStringLiteral("receiver"))->setText(QStringLiteral("044525111"));
    w.findChild<QPlainTextEdit*>(QStringLiteral("document"))
        ->setPlainText(qs("Письмо\nвторая строка"));
    w.show();
    shot(&w, "ed501_editor");
    // The earlier hook is put back right after the click, before any ASSERT can leave the test, so
    // capture never stays installed for later tests.
    EdHandOverFn before = setEdHandOver(&capture);
    handed.clear();
    w.findChild<QPushButton*>(QStringLiteral("create"))->click();
    setEdHandOver(before);
    ASSERT_FALSE(handed.empty()) << ui.transcript();
    EXPECT_NE(handed.find("ActualReceiver=\"4525111000\""), std::string::npos) << handed;
    // 21 is the length of the opening tag, so b is the first Base64 character. Base64 never
    // contains '<', so the next one ends the value.
    const std::size_t b = handed.find("<ProprietoryDocument>") + 21;
    std::string doc;
    u.mBase64Decode(handed.substr(b, handed.find('<', b) - b), doc);
    // The typed line feed is expected as CR LF in the encoded document.
    EXPECT_EQ(doc, "Письмо\r\nвторая строка");
}

// "Выбрать получателя сообщения" opens the workplace's receiver picker over the editor's
// candidates (the participants of the bank's office, not the bank itself), searched by name
// only and on the current receiver's row; a row chosen becomes the receiver with its name,
// leaving the picker changes nothing.
TEST_F(LetterWindows, TheReceiverChooserIsTheWorkplacesPickerSearchedByName) {
    // Set before open, because the candidates checked below must leave out the bank's own BIC.
    u.SZBIC = "044525111";
    Ed501Editor e(u);
    ASSERT_TRUE(e.open(nullptr));
    // Without at least one candidate the loop below would pass without checking anything.
    ASSERT_GE(e.candidates.records(), 1u);
    for (const tqReceiverRow& c : e.candidates)
        EXPECT_NE(c.BIC.view(), "044525111");
    Ed501EditorWindow w(u, e);
    auto* choose = w.findChild<QPushButton*>(QStringLiteral("chooseReceiver"));
    ASSERT_TRUE(choose);
    int seen = 0;
    // The click further down blocks while the modal picker is open. The zero timer is queued
    // beforehand, so its lambda runs inside the picker's own event loop and can drive it.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<ReceiverEd374Window*>(QApplication::activeModalWidget());
        ASSERT_TRUE(p);
        // Counted only once the picker has been found, so the check after the click also proves
        // that this lambda ran.
        ++seen;
        EXPECT_EQ(fromQs(p->windowTitle()),
                  "Выбор получателя (Список из ED374 по ТУ вашего банка)");
        EXPECT_TRUE(p->byBic()->isHidden());
        EXPECT_TRUE(p->bicText()->isHidden());
        EXPECT_EQ(fromQs(p->byName()->text()), "Поиск в названии");
        EXPECT_FALSE(p->nameText()->isEnabled());
        EXPECT_EQ(p->rows()->model()->rowCount(), static_cast<int>(e.candidates.records()));
        shot(p, "ed501_receiver");
        p->byName()->setChecked(true);
        // The search text is in lower case and lacks the closing quote, yet must find Банк "1":
        // the match ignores case and accepts part of a name.
        p->nameText()->setText(qs("банк \"1"));
        p->refill();
        ASSERT_EQ(p->rows()->model()->rowCount(), 1);
        p->rows()->select(1);
        // Choosing closes the picker, which lets the blocked click return.
        p->choose();
    });
    choose->click();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(e.ACTUALRECEIVER, "4525222000");
    EXPECT_EQ(e.receiverName, "Банк \"1\"");
    EXPECT_EQ(fromQs(w.findChild<QLineEdit*>(QStringLiteral("receiver"))->text()), "4525222000");

    // Opened again on the receiver's row; leaving changes nothing.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<ReceiverEd374Window*>(QApplication::activeModalWidget());
        ASSERT_TRUE(p);
        ++seen;
        // The picker's current row number is used directly as a record number in the candidates,
        // so both must keep the same order.
        const tqReceiverRow* at = e.candidates.get(p->rows()->current());
        ASSERT_TRUE(at);
        EXPECT_EQ(at->BIC.view(), "044525222");
        p->closeWith(0);
    });
    choose->click();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(e.ACTUALRECEIVER, "4525222000");
}

TEST_F(LetterWindows, ViewShowsPictureZipAndRtfByKind) {
    // Drawing the JPEG needs the Pillow package. Where it is missing the script fails, and the
    // test is skipped rather than failed.
    const auto py = test::run(
        {"/usr/bin/python3", "-c",
         "import sys,zipfile\nfrom PIL import Image\nd=sys.argv[1]\n"
         "Image.new('RGB',(320,240),(20,120,200)).save(d+'/a.jpg','JPEG')\n"
         "z=zipfile.ZipFile(d+'/a.zip','w')\nz.writestr('a.txt','1')\nz.writestr('b.sh','2')\n"
         "z.close()\n",
         dir.str()});
    if (py.exitCode != 0)
        GTEST_SKIP() << py.err;
    {
        Ed501ViewWindow w(u, letter(test::readFile(dir / "a.jpg")), 0);
        auto* show = w.findChild<QPushButton*>(QStringLiteral("show"));
        ASSERT_TRUE(show && show->isEnabled());
        show->setChecked(true);
        auto* pic = w.findChild<QScrollArea*>(QStringLiteral("picture"));
        ASSERT_NE(pic, nullptr);
        auto* label = qobject_cast<QLabel*>(pic->widget());
        ASSERT_NE(label, nullptr);
        // The label's pixmap must keep the 320 by 240 size of the source, so the picture is not
        // scaled to the window.
        EXPECT_EQ(label->pixmap().size(), QSize(320, 240));
        w.show();
        shot(&w, "ed501_view_jpg");
        show->setChecked(false);
        // findChild would still return a child that is merely hidden or waiting for deleteLater,
        // so null means the picture area is gone at once.
        EXPECT_EQ(w.findChild<QScrollArea*>(QStringLiteral("picture")), nullptr);
    }
    {
        Ed501ViewWindow w(u, letter(test::readFile(dir / "a.zip")), 1);
        w.findChild<QPushButton*>(QStringLiteral("show"))->setChecked(true);
        EXPECT_EQ(w.members()->topLevelItemCount(), 2);
        EXPECT_NE(w.findChild<QPushButton*>(QStringLiteral("accept")), nullptr);
        w.show();
        shot(&w, "ed501_view_zip");
        // Enter on a member opens it with the desktop's program; the window stays open.
        w.members()->setFocus();
        // a.txt was written to the archive first, so it is expected as the first item.
        w.members()->setCurrentItem(w.members()->topLevelItem(0));
        ui.opened.clear();
        QTest::keyClick(w.members(), Qt::Key_Return);
        ASSERT_EQ(ui.opened.size(), 1u);
        EXPECT_TRUE(ui.opened[0].ends_with("a.txt")) << ui.opened[0];
        EXPECT_TRUE(w.isVisible());
    }
    {
        // Each hex escape is one Windows-1251 byte, from cf for П to ee for о, so the text reads
        // correctly only if that code page is applied.
        Ed501ViewWindow w(u,
                          letter("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'e8\\'f1"
                                 "\\'fc\\'ec\\'ee\\par line two and more text here}"),
                          0);
        // Children of a window that is not shown report isVisible as false, so without this call
        // the negative checks below would prove nothing.
        w.show();
        EXPECT_TRUE(w.findChild<QTextEdit*>(QStringLiteral("rich"))->isVisible());
        EXPECT_FALSE(w.findChild<QPlainTextEdit*>(QStringLiteral("document"))->isVisible());
        // Six units are compared with a six-letter word, which counts on fromQs giving one byte
        // per letter.
        EXPECT_EQ(
            fromQs(w.findChild<QTextEdit*>(QStringLiteral("rich"))->toPlainText()).substr(0, 6),
            "Письмо");
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("show"))->isVisible());
        ui.clear();
        w.view().print();
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text,
                  "Печать документа этого вида не предусмотрена.||Подробности: DocType = 7");
        shot(&w, "ed501_view_rtf");
    }
}

// A letter without document, attachment, initial message or answer: its save and "txt" buttons
// cannot be pressed, and the view buttons say there is nothing to show.
TEST_F(LetterWindows, ALetterWithoutPartsSaysWhatItLacks) {
    // letter always fills the attachment, so an empty document is not enough and the attachment is
    // cleared separately.
    gED501 g = letter("");
    g.PROPRIETORYATTACHMENT.clear();
    Ed501ViewWindow w(u, g, 0);
    for (const char* name : {"attTxt", "attSave", "docTxt", "docSave", "docOpen"}) {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
    // The initial message's button stands beside its key on the letter's tab.
    auto* initial = w.findChild<QPushButton*>(QStringLiteral("viewInitial"));
    ASSERT_NE(initial, nullptr);
    QWidget* tab = initial->parentWidget();
    bool keyBeside = false;
    for (auto* l : tab->findChildren<QLabel*>())
        keyBeside = keyBeside || l->text() == qs("InitialED:");
    EXPECT_TRUE(keyBeside);
    ui.clear();
    // click does nothing on a disabled button, so two boxes also prove that both view buttons stay
    // enabled. The boxes are recorded in click order: initial message, then answer.
    initial->click();
    w.findChild<QPushButton*>(QStringLiteral("viewReply"))->click();
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("InitialED"), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("ответа"), std::string::npos);
}

} // namespace
} // namespace tq
