// The text viewer behind tcIO.mViewBuff and mViewTxtFile.
#include "common/tcio.h"
#include "common/ui/text_viewer_window.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(TextViewer, FontBoxesFollowAndSetTheTextFont) {
    // The text is passed in already readable and must come out unchanged, so the true flag here
    // only shows up as the ticked DOS box.
    tq::TextViewerWindow w("Строка 1\nСтрока 2", true, "C:\\in\\file.txt");
    EXPECT_EQ(w.windowTitle(), u"Просмотр"_qs);
    EXPECT_EQ(w.text()->toPlainText(), u"Строка 1\nСтрока 2"_qs);
    EXPECT_TRUE(w.dosBox()->isChecked());
    EXPECT_EQ(w.fileName()->text(), u"C:\\in\\file.txt"_qs);
    EXPECT_EQ(w.fontBox()->currentFont().family(), w.text()->font().family());
    EXPECT_EQ(w.sizeBox()->value(), w.text()->font().pointSize());

    // The checks above cover the boxes taking their values from the text's font; from here a
    // change in a box must reach that font.
    w.sizeBox()->setValue(14);
    w.boldBox()->setChecked(true);
    EXPECT_EQ(w.text()->font().pointSize(), 14);
    EXPECT_EQ(w.text()->font().weight(), QFont::Bold);
    w.boldBox()->setChecked(false);
    EXPECT_EQ(w.text()->font().weight(), QFont::Normal);
}

TEST(TextViewer, ViewTxtFileShowsTheFileUntilClosed) {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/dos.txt";
    // "Привет" in code page 866.
    std::ofstream(path, std::ios::binary) << "\x8f\xe0\xa8\xa2\xa5\xe2";
    tq::QtTextViewer viewer;
    tq::setTextViewer(&viewer);
    QString shown;
    // Queued before mViewTxtFile because that call returns only once the window is closed; the
    // shot fires while it waits.
    QTimer::singleShot(50, [&] {
        // The window is created inside the call, so it has to be found among the top-level
        // widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<tq::TextViewerWindow*>(w)) {
                shown = v->text()->toPlainText();
                v->closeWith(0);
            }
    });
    tq::tcIO io;
    EXPECT_EQ(io.mViewTxtFile(path, 1), 0);
    // The bytes must arrive decoded from 866: 0x8f, for example, as "П".
    EXPECT_EQ(shown, u"Привет"_qs);
    // The viewer is a local, so it is unregistered before it goes out of scope.
    tq::setTextViewer(nullptr);
}

} // namespace
