// The DER viewer window on a real certificate: the tree as the reader built it, and the
// text view of "Сохранить".
#include "crypto/der/der.h"
#include "crypto/ui/der_viewer_window.h"
#include "platform/crypto/gost.h"
#include "platform/ui/qt_text.h"
#include "support/test_env.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(DerViewerWindow, ShowsACertificateAndItsTextView) {
    gost::init();
    gost::Pkey key = gost::generateKey(256);
    gost::Cert cert = gost::selfSignedCert(key.get(), "viewer", "TQ", 10, 5);
    std::string der = gost::certToDer(cert.get());
    cDER reader;
    Queue<QDER> tree;
    reader.mDER2Queue(tree, "cert.der", reinterpret_cast<const uint8_t*>(der.data()), der.size());
    ASSERT_GT(tree.records(), 20u);

    DerViewerWindow w("cert.der", tree, 160000);
    w.show();
    ASSERT_EQ(w.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* top = w.tree()->topLevelItem(0);
    EXPECT_EQ(top->text(0), qs("cert.der"));
    EXPECT_EQ(top->child(0)->text(0), qs("Sequence"));
    EXPECT_EQ(top->child(0)->text(2), QString::number(static_cast<int>(der.size()) - 4));

    // "Сохранить" opens the text view; it is closed as soon as it shows.
    QTimer::singleShot(200, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == qs("Сохранить"))
            b->click();
    EXPECT_EQ(w.text(), derText(tree, 160000));
    EXPECT_NE(w.text().find("Общее имя 2.5.4.3"), std::string::npos);
    if (const char* shots = std::getenv("TQ_SCREENSHOTS"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/der_viewer.png"));
}

} // namespace
} // namespace tq
