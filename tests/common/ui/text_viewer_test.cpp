// The text viewer behind tcIO.mViewBuff and mViewTxtFile.
#include "common/tcio.h"
#include "common/ui/common_windows.h"
#include "common/ui/text_viewer_window.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(TextViewer, FontBoxesFollowAndSetTheTextFont) {
    tq::TextViewerWindow w("Строка 1\nСтрока 2", true, "C:\\in\\file.txt");
    EXPECT_EQ(w.windowTitle(), u"Просмотр"_qs);
    EXPECT_EQ(w.text()->toPlainText(), u"Строка 1\nСтрока 2"_qs);
    EXPECT_TRUE(w.dosBox()->isChecked());
    EXPECT_EQ(w.fileName()->text(), u"C:\\in\\file.txt"_qs);
    // The box is compared with the family QFontInfo reports, which is the face really in use; the
    // family a font asks for may be replaced by another one when it is not installed.
    EXPECT_EQ(w.fontBox()->currentFont().family(), QFontInfo(w.text()->font()).family());
    EXPECT_EQ(w.sizeBox()->value(), w.text()->font().pointSize());

    // No events are processed between changing a box and checking the font, so the text has to
    // follow the box at once.
    w.sizeBox()->setValue(14);
    w.boldBox()->setChecked(true);
    EXPECT_EQ(w.text()->font().pointSize(), 14);
    EXPECT_EQ(w.text()->font().weight(), QFont::Bold);
    w.boldBox()->setChecked(false);
    EXPECT_EQ(w.text()->font().weight(), QFont::Normal);
}

TEST(TextViewer, ControlsInTheirOrderWithAFixedPitchTextAndItsSize) {
    tq::TextViewerWindow w("Строка 1\nСтрока 2", false, "C:\\in\\file.txt");
    // Columns of the texts shown here (receipts, logs) only line up in a fixed-pitch face.
    QFontMetrics m(w.text()->font());
    // Ten narrow and ten wide letters take the same width only in a fixed-pitch face. A failure
    // prints the family that was really chosen.
    EXPECT_EQ(m.horizontalAdvance(u"iiiiiiiiii"_qs), m.horizontalAdvance(u"WWWWWWWWWW"_qs))
        << QFontInfo(w.text()->font()).family().toStdString();

    // The text area, "DOS", font, size, "Жирно", the size shown, "Файл:", the name, "Закрыть".
    std::vector<QWidget*> c = tq::kit::controlsOf(&w);
    // Stops the test here if the count differs, since the indexes up to c[8] below would otherwise
    // run past the end.
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0], w.text());
    EXPECT_EQ(c[1], w.dosBox());
    EXPECT_EQ(c[2], w.fontBox());
    EXPECT_EQ(c[3], w.sizeBox());
    EXPECT_EQ(c[4], w.boldBox());
    auto* size = qobject_cast<QLabel*>(c[5]);
    ASSERT_NE(size, nullptr);
    // Each line has 8 characters and the line feed adds one: 8 + 1 + 8 = 17. This holds because
    // the text has one byte per letter; in UTF-8 its twelve Russian letters would make it 29.
    EXPECT_EQ(size->text(), u"17"_qs) << "bytes of the text";
    auto* file = qobject_cast<QPushButton*>(c[6]);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), u"Файл:"_qs);
    EXPECT_EQ(file->toolTip(), u"Сохранить как"_qs);
    EXPECT_EQ(c[7], w.fileName());
    EXPECT_EQ(qobject_cast<QPushButton*>(c[8])->text(), u"Закрыть"_qs);
}

TEST(TextViewer, ViewTxtFileShowsTheFileUntilClosed) {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/dos.txt";
    // "Привет" in code page 866.
    std::ofstream(path, std::ios::binary) << "\x8f\xe0\xa8\xa2\xa5\xe2";
    tq::setupCommonWindows();
    QString shown;
    // The timer is set before the call because mViewTxtFile returns only once its window is
    // closed. The lambda runs inside that call, finds the viewer among the top-level windows, and
    // ends the wait by closing it.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<tq::TextViewerWindow*>(w)) {
                // The text is copied before the window is closed, so the check after the call does
                // not depend on the window still existing.
                shown = v->text()->toPlainText();
                v->closeWith(0);
            }
    });
    tq::tcIO io;
    EXPECT_EQ(io.mViewTxtFile(path, 1), 0);
    EXPECT_EQ(shown, u"Привет"_qs);
}

} // namespace
