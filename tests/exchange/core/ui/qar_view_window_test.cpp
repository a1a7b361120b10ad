// The received-archive entry view on entries the regulator handlers filled: which tabs show,
// the handlers' lists in their columns, the DER viewer for a binary tax-service row, the
// message window of a text row, the rows that open nothing, and the print of the text tab
// through the page model into a PDF read back by pdftotext.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/qar_view_window.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/report_render.h"
#include "support/regulator_traits.h"
#include "support/test_env.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace tq {
namespace {

// Records what mDERView is given, so the test can compare the title and the DER bytes once
// chooseFns returns. Both views are copied into strings because a string_view does not own its
// text.
struct QarViewWindowDerCrypto : ExdCrypto {
    std::string title, data;
    int mDERView(std::string_view t, std::string_view d) override {
        title = std::string(t);
        data = std::string(d);
        return 0;
    }
};

// The entry borrows its text from content, while the lists hung on it are allocated and deleted by
// TearDown. A test that calls fillLists does so before it builds the window.
struct ArchiveView : test::JournalFixture {
    QAR entry;
    std::string content = "Квитанция о приеме|строка 2";
    void SetUp() override {
        JournalFixture::SetUp();
        entry.NAME = "KVT001.txt";
        // PTR points straight into content's buffer, so content must not be reassigned or grown
        // while the entry is in use. LSIZE counts bytes, not characters.
        entry.PTR = content.data();
        entry.LSIZE = int32_t(content.size());
    }
    void TearDown() override {
        // The lists are the entry's to let go; its content is the test's.
        for (ExdList** l : {&entry.PQFNS, &entry.PQFOR_LIST, &entry.PQFNS_365P_IN,
                            &entry.PQFTS_GTD_IN, &entry.PQARJLISTOFFILE}) {
            // Deleting a null pointer does nothing, so a test that did not call fillLists passes
            // through here unharmed. Clearing the pointer afterwards leaves the entry without
            // dangling lists.
            delete *l;
            *l = nullptr;
        }
        entry.PTR = nullptr;
        JournalFixture::TearDown();
    }
    // The order of the rows matters, since the tests choose them by 1-based position. In the first
    // queue row 1 is the signature and row 2 the XML message; in the 365-P and customs queues row
    // 1 is a heading and row 2 a message.
    void fillLists() {
        Queue<tqFnsRow>& fns = makeRows<tqFnsRow>(entry.PQFNS);
        tqFnsRow der;
        der.STR = "Подпись";
        der.SZFN = "sign.p7s";
        der.FLAG = 2;
        // The length is passed explicitly, so the bytes are taken as binary data and not as a C
        // string that ends at a zero byte.
        der.SZBUFF = std::string("\x30\x03\x02\x01\x05", 5);
        fns.add(der);
        tqFnsRow xml;
        xml.STR = "Сообщение РФМ";
        xml.STR1 = "RFM_0001.xml";
        xml.SZORIGINBUFF = "<?xml version=\"1.0\"?><Файл><Док Номер=\"12\"/></Файл>";
        // The sum 100.00 stands in SZBUFF but not in SZORIGINBUFF. Finding it in the message
        // window therefore shows that the tag list was built from the text as read, not from the
        // original.
        xml.SZBUFF = "<Файл><Док Номер=\"12\"><Сумма>100.00</Сумма></Док></Файл>";
        fns.add(xml);
        tqForRow f;
        f.STR = "Регулирование ФОРа";
        f.SZFN = "FOR.arj";
        f.SZRESULT = "Подпись верна";
        makeRows<tqForRow>(entry.PQFOR_LIST).add(f);
        Queue<tq365pRow>& p = makeRows<tq365pRow>(entry.PQFNS_365P_IN);
        tq365pRow head;
        head.STR = "Архив AFN_001.arj";
        // LEVEL makes the tree: the row of level 2 added next becomes a child of this one, so the
        // two rows count as one at the top.
        head.LEVEL = 1;
        p.add(head);
        tq365pRow msg;
        msg.STR = "Решение о приостановлении";
        msg.LEVEL = 2;
        msg.SZFN = "RPO_001.xml";
        p.add(msg);
        Queue<tqFtsGtdRow>& g = makeRows<tqFtsGtdRow>(entry.PQFTS_GTD_IN);
        tqFtsGtdRow gh;
        gh.STR = "Декларации";
        gh.LEVEL = -1;
        g.add(gh);
        tqFtsGtdRow gm;
        gm.STR = "ДТ 10000000/010124/0000001";
        gm.LEVEL = 2;
        g.add(gm);
        tqArjFileRow a;
        a.OKUD = "0409101";
        a.SZFN = "F101.txt";
        makeRows<tqArjFileRow>(entry.PQARJLISTOFFILE).add(a);
    }
    // Returns the first item view found anywhere inside the tab's page, or null when no tab has
    // that title or the page holds no such view. Callers have to check before using the model.
    static QAbstractItemView* viewOn(QArViewWindow& w, std::string_view tabTitle) {
        for (int i = 0; i < w.sheet()->count(); ++i)
            if (w.sheet()->tabText(i) == qs(tabTitle))
                return w.sheet()->widget(i)->findChild<QAbstractItemView*>();
        return nullptr;
    }
};

TEST_F(ArchiveView, AnEntryWithoutHandlerListsShowsItsFieldsTextAndOriginal) {
    QArViewWindow w(*exd, entry);
    EXPECT_EQ(w.windowTitle(), qs("mView_qAR Запись"));
    std::vector<std::string> shown;
    // Tabs that do not apply are hidden, not removed, so count() includes them and isTabVisible
    // has to filter them out.
    for (int i = 0; i < w.sheet()->count(); ++i)
        if (w.sheet()->isTabVisible(i))
            shown.push_back(fromQs(w.sheet()->tabText(i)));
    EXPECT_EQ(shown, (std::vector<std::string>{"Общее", "Текст", "Org"}));
    ASSERT_NE(w.tbsvkButton(), nullptr);
    EXPECT_TRUE(w.tbsvkButton()->isHidden()) << "only a deal-passport entry offers ТБСВК";
}

TEST_F(ArchiveView, TheHandlersListsShowOnTheirTabsInTheirColumns) {
    test::RegulatorTraits traits(*exd);
    fillLists();
    // This type, under the regulator traits set above, makes the deal-passport button appear; the
    // first test leaves LTYPE alone and expects the button hidden.
    entry.LTYPE = 13;
    entry.SZ365P_AFN = "AFN_001.arj";
    QArViewWindow w(*exd, entry);
    for (const char* tab : {"ФНС и др.", "ФОР", "ФНС 365П", "ФТС 406 ФЗ", "Уведомление ТУ"})
        EXPECT_TRUE(w.tabShown(tab)) << tab;
    EXPECT_FALSE(w.tabShown("ARJ"));
    // The window is not shown in this test, so isVisible() would be false either way. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_FALSE(w.tbsvkButton()->isHidden());

    struct Case {
        const char* tab;
        int rows;
        const char* heading;
        const char* first;
    } cases[] = {
        {"ФНС и др.", 2, "Сообщение", "Подпись"},
        {"ФОР", 1, "Сообщение", "Регулирование ФОРа"},
        {"ФНС 365П", 1, "Сообщение", "Архив AFN_001.arj"}, // the message sits under its archive
        {"ФТС 406 ФЗ", 1, "Сообщение", "Декларации"},
        {"Уведомление ТУ", 1, "OKUD", "0409101"},
    };
    for (const Case& c : cases) {
        QAbstractItemView* v = viewOn(w, c.tab);
        ASSERT_NE(v, nullptr) << c.tab;
        QAbstractItemModel* m = v->model();
        // rowCount() without a parent counts top-level rows. That is why the 365-P and customs
        // lists, filled with two rows, are expected to give 1.
        EXPECT_EQ(m->rowCount(), c.rows) << c.tab;
        EXPECT_EQ(fromQs(m->headerData(0, Qt::Horizontal).toString()), c.heading) << c.tab;
        EXPECT_EQ(fromQs(m->index(0, 0).data().toString()), c.first) << c.tab;
    }
    // The tree rows of the 365-P list under their heading.
    QAbstractItemModel* tree = viewOn(w, "ФНС 365П")->model();
    QModelIndex top = tree->index(0, 0);
    ASSERT_EQ(tree->rowCount(top), 1);
    EXPECT_EQ(fromQs(tree->index(0, 0, top).data().toString()), "Решение о приостановлении");
}

TEST_F(ArchiveView, RowsOpenTheDerViewerTheMessageWindowOrNothing) {
    fillLists();
    auto* der = new QarViewWindowDerCrypto;
    // The module already in place is deleted before its pointer is overwritten, or it would leak.
    // The test keeps der just to read what was recorded and does not delete it.
    delete exd->PCCRYPTO;
    exd->PCCRYPTO = der;
    QArViewWindow w(*exd, entry);

    // The title compared below is the row's file name SZFN, not its caption STR.
    w.chooseFns(1);
    EXPECT_EQ(der->title, "sign.p7s");
    EXPECT_EQ(der->data, std::string("\x30\x03\x02\x01\x05", 5));

    std::string opened;
    // The timer is set before chooseFns(2) because a modal window keeps that call from returning.
    // The callback runs in the modal window's event loop, notes the contents and closes it;
    // without the close the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            return;
        opened = fromQs(m->windowTitle());
        for (QTabWidget* t : m->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                opened += "|" + fromQs(t->tabText(i));
        // Reads column 1 of the top-level rows in the first item view. Each value is appended
        // after a bar, so 100.00 is looked for as "|100.00".
        if (auto* v = m->findChild<QAbstractItemView*>())
            for (int r = 0; r < v->model()->rowCount(); ++r)
                opened += "|" + fromQs(v->model()->index(r, 1).data().toString());
        m->close();
    });
    w.chooseFns(2);
    EXPECT_NE(opened.find("Запись РФМ 349|XML исходный|XML считанный"), std::string::npos)
        << opened;
    EXPECT_NE(opened.find("|100.00"), std::string::npos) << "the text read into tags: " << opened;

    // Heading rows open nothing; a message row asks its regulator's viewer.
    w.choose365p(1);
    w.chooseCustoms(1);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // The expected box and its answer are registered before the call that raises it.
    ui.on("TQ_EXD", "Просмотр сообщения 365-П", BtnOk, 1);
    w.choose365p(2);
    ui.on("TQ_EXD", "Просмотр сообщения ФТС", BtnOk, 1);
    w.chooseCustoms(2);
}

TEST_F(ArchiveView, AnArchiveHeldInMemoryListsItsMembersInsteadOfText) {
    registerExdArjWriter(*exd);
    ASSERT_TRUE(fs::writeAll((dir / "f101.txt").string(), std::string(3000, 'A')));
    ASSERT_TRUE(fs::writeAll((dir / "f102.txt").string(), "короткий"));
    std::string path = (dir / "KVT.arj").string();
    // The -e switch leaves folder paths out of the member names, so the list can be compared with
    // plain "f101.txt".
    auto r = test::run({"/usr/bin/arj", "a", "-e", "-y", path, (dir / "f101.txt").string(),
                        (dir / "f102.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string arj;
    ASSERT_TRUE(fs::readAll(path, arj));
    // The entry borrows arj's buffer for both pointers, so the string must stay alive and
    // unchanged while the window uses it.
    entry.PTR = arj.data();
    entry.LSIZE = int32_t(arj.size());
    entry.ARJPTR = arj.data();
    entry.ARJSIZE = int32_t(arj.size());
    QArViewWindow w(*exd, entry);
    EXPECT_TRUE(w.tabShown("ARJ"));
    EXPECT_FALSE(w.tabShown("Текст"));
    ASSERT_EQ(w.members().records(), 2u);
    const tqArjRow& big = w.members()[1];
    EXPECT_EQ(big.NAME, "f101.txt");
    EXPECT_EQ(big.SIZE, 3000);
    EXPECT_GT(big.PACKED, 0);
    EXPECT_LT(big.RATIO, 100) << "3000 equal bytes pack well";
    // Eight characters is the length of a 32-bit CRC written in hexadecimal.
    EXPECT_EQ(big.SZCRC.view().size(), 8u);
    EXPECT_EQ(w.members()[2].NAME, "f102.txt");
    // The eight Cyrillic letters take one byte each in the single-byte code page, hence 8.
    EXPECT_EQ(w.members()[2].SIZE, 8);
    // Both pointers are dropped before arj goes out of scope. TearDown clears PTR but does not
    // touch ARJPTR.
    entry.PTR = entry.ARJPTR = nullptr;
}

TEST_F(ArchiveView, HostileTextReadIntoTagsIsCut) {
    Queue<tqTagRow> rows;
    // Three tags must give at least three rows, and the 5000-byte value of b has to come out at no
    // more than 254 bytes.
    QArViewWindow::fillTags("<a><b>" + std::string(5000, 'x') + "</b><c/></a>", rows);
    ASSERT_GE(rows.records(), 3u);
    for (const tqTagRow& r : rows)
        EXPECT_LE(r.SZVALUE.view().size(), 254u);
    // The queue still holds the earlier rows, so an empty result shows that fillTags clears it
    // even for empty input.
    QArViewWindow::fillTags("", rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(ArchiveView, TheTextPrintsInCourierThroughThePageModel) {
    QArViewWindow w(*exd, entry);
    report::Report r = w.textReport();
    std::string pdf = (dir / "qar.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, pdf));
    auto out = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    // pdftotext writes UTF-8 by default, while the expected literal is in code page 1251. The bar
    // is expected to print as itself.
    std::string text = utf8ToCp1251(out.out);
    EXPECT_NE(text.find("Квитанция о приеме|строка 2"), std::string::npos) << text;
}

} // namespace
} // namespace tq
