// The receipt-entry inspector on a fixture journal: what each form type shows, the first
// receipt stored on Ctrl+S, the signature file read into its structure, source data that
// packs several files listed file by file, and the receipt list's Enter opening it.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/exchange_core_windows.h"
#include "exchange/core/ui/kvt_inspect_window.h"
#include "exchange/core/ui/packed_files_window.h"
#include "support/regulator_traits.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace tq {
namespace {

struct DerCrypto : ExdCrypto {
    std::string seen;
    int mDERTree(std::string_view data, Queue<tqDerNode>& tree) override {
        seen = std::string(data);
        tqDerNode n;
        n.STR = "SEQUENCE";
        n.LICON = 1;
        n.LLEVEL = 1;
        // n is reused for the second node, so that node carries this size too: 5 for the five-byte
        // file of the signature test.
        n.LSIZE = int32_t(data.size());
        tree.add(n);
        n.STR = "OBJECT IDENTIFIER";
        n.LICON = 2;
        n.LLEVEL = 2;
        n.SZDATA = "1.2.643.7.1.1.1.1";
        tree.add(n);
        return 0;
    }
};

struct Inspector : test::JournalFixture {
    // Only receipt 1 is filled, which is why the KVT0 and УКЭП tabs stay hidden by default. The
    // non-zero ID_SENT is what lets saveKvt1 get as far as its question.
    QKVT entry(int32_t type, int32_t subtype = 0) {
        QKVT k;
        k.LTYPE = type;
        k.LSUBTYPE = subtype;
        k.ID_SENT = 7;
        k.SZOKUD = "0409101";
        k.SZACC = "40702810900000001234";
        k.SZACCNAME = "ООО Ромашка";
        k.SZFILE1 = "kvt1.xml";
        k.SZBUFF1 = "Квитанция первая";
        return k;
    }
};

TEST_F(Inspector, EachFormTypeShowsItsOwnTabsAndFields) {
    test::RegulatorTraits traits(*exd);
    // Only type 6 groups the account number, as 5.3.1.6.5 digits. For type 15 the subtype matters:
    // subtype 1 loses the report and KVT2 tabs.
    struct Case {
        int32_t type, subtype;
        bool report, kvt2, view440, account;
        const char* accountText;
    } cases[] = {
        {6, 0, true, true, false, true, "40702.810.9.000000.01234"},
        {1, 0, false, true, false, false, "40702810900000001234"},
        {15, 0, true, true, true, true, "40702810900000001234"},
        {15, 1, false, false, true, true, "40702810900000001234"},
        {13, 0, true, true, false, true, "40702810900000001234"},
    };
    for (const Case& c : cases) {
        QKVT k = entry(c.type, c.subtype);
        KvtInspectWindow w(*exd, k);
        // Names the failing row by one number: type 15 with subtype 1 gives 151, type 13 with
        // subtype 0 gives 130.
        SCOPED_TRACE(c.type * 10 + c.subtype);
        EXPECT_TRUE(w.tabShown("Общее"));
        EXPECT_TRUE(w.tabShown("KVT1"));
        EXPECT_EQ(w.tabShown("Отчет"), c.report);
        EXPECT_EQ(w.tabShown("KVT2"), c.kvt2);
        EXPECT_FALSE(w.tabShown("KVT0")) << "no receipt 0";
        EXPECT_FALSE(w.tabShown("УКЭП")) << "no signature";
        // isVisibleTo asks whether the button would appear once its window is shown, so the test
        // need not show the window.
        EXPECT_EQ(w.view440Button()->isVisibleTo(&w), c.view440);
        EXPECT_EQ(w.accountText(), qs(c.accountText));
        EXPECT_EQ(w.kvt1Text()->toPlainText(), qs("Квитанция первая"));
    }
    EXPECT_EQ(cEXD::mViewKVT_Account(""), "");
    // A short account is grouped as far as its digits go: five, then the remaining two, with no
    // dot at the end.
    EXPECT_EQ(cEXD::mViewKVT_Account("4070281"), "40702.81");
}

TEST_F(Inspector, SourceDataThatPacksSeveralFilesIsListedFileByFile) {
    const std::string longName(70, 'n');
    // Each packed file is a "!?:" marker with its name, a line break, then its data. The two
    // closing spaces are deliberate: they appear neither in the second file's text nor in the
    // length shown, which is 103 for these 105 UTF-8 bytes.
    const std::string packed = "!?:a.txt\r\nПервый\r\n!?:" + longName + "\r\n<b/>  ";
    PackedFilesWindow p(packed);
    ASSERT_EQ(p.rows().records(), 2u);
    EXPECT_EQ(p.rows()[1].SZFN.str(), "a.txt");
    EXPECT_EQ(p.rows()[2].SZFN.str(), longName.substr(0, 63)); // names are cut to 63
    EXPECT_EQ(p.shownData().remove(QChar(u'\r')).trimmed(), u"Первый"_qs);
    p.list().select(2);
    p.show(2);
    EXPECT_EQ(p.shownData(), u"<b/>"_qs);
    bool lengthShown = false;
    for (QLabel* l : p.findChildren<QLabel*>())
        lengthShown |= l->text() == qs("Длина: " + std::to_string(packed.size() - 2));
    EXPECT_TRUE(lengthShown);

    // The inspector's "..." of the first receipt opens it for such data, and shows any
    // other data with its length.
    QKVT k = entry(1);
    k.SZORIGINBUFF1 = packed;
    k.LORIGINBUFF1LEN = int32_t(packed.size());
    KvtInspectWindow w(*exd, k);
    std::size_t rows = 0;
    // showOrigin blocks while its modal window is open, so the timer must already be running. It
    // polls every 20 ms until that window is active, notes the row count and rejects it, which
    // lets showOrigin return. deleteLater is used because the timer cannot be destroyed inside its
    // own signal.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &rows] {
        auto* v = qobject_cast<PackedFilesWindow*>(QApplication::activeModalWidget());
        if (!v)
            return;
        timer->stop();
        timer->deleteLater();
        rows = v->rows().records();
        v->reject();
    });
    timer->start();
    w.showOrigin(1);
    EXPECT_EQ(rows, 2u);
    k.SZORIGINBUFF2 = "обычный текст";
    k.LORIGINBUFF2LEN = 13;
    KvtInspectWindow plain(*exd, k);
    ui.on("Исходные данные (szOriginBuff2, lOriginBuff2Len)", "обычный текст||Длина: 13", BtnOk, 1);
    plain.showOrigin(2);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(Inspector, CtrlSStoresTheFirstReceiptAfterAsking) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    QKVT k = entry(1);
    KvtInspectWindow w(*exd, k);
    ui.on("Внимание!", "Сохранить 1 квиток (kvt1.xml) ID_Sent = 7?", BtnNo, 1);
    // Refusing also returns 0, so the result does not tell whether anything was stored; the
    // journal is read back to find out.
    EXPECT_EQ(w.saveKvt1(), 0);
    std::string text, name;
    exd->journal().mGetKVTFileFromDB_Short(7, 1, text, name);
    EXPECT_TRUE(text.empty());

    ui.on("Внимание!", "Сохранить 1 квиток (kvt1.xml) ID_Sent = 7?", BtnYes, 1);
    bool fired = false;
    // Emitting the shortcut's signal directly tests its connection without needing keyboard focus.
    for (QShortcut* s : w.kvt1Text()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_S)) {
            emit s->activated();
            fired = true;
        }
    ASSERT_TRUE(fired);
    exd->journal().mGetKVTFileFromDB_Short(7, 1, text, name);
    EXPECT_EQ(text, "Квитанция первая");
    EXPECT_EQ(name, "kvt1.xml");

    // Without a sent record nothing is asked.
    k.ID_SENT = 0;
    EXPECT_EQ(w.saveKvt1(), 0);
}

TEST_F(Inspector, TheSignatureFileIsReadIntoItsStructure) {
    auto* crypto = new DerCrypto;
    // The previous crypto object is freed before its pointer is replaced. The test keeps its own
    // pointer only to read the recorded bytes.
    delete exd->PCCRYPTO;
    exd->PCCRYPTO = crypto;
    QKVT k = entry(1);
    k.SZFILESIGN = (dir / "kvt.sig").string();
    k.SZCHECKSIGN = "Подпись верна";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loadSign reads it.
    std::ofstream(dir / "kvt.sig", std::ios::binary) << std::string("\x30\x03\x06\x01\x2a", 5);
    KvtInspectWindow w(*exd, k);
    EXPECT_TRUE(w.tabShown("УКЭП"));
    ASSERT_EQ(w.loadSign(), 0);
    EXPECT_EQ(crypto->seen, std::string("\x30\x03\x06\x01\x2a", 5));
    ASSERT_EQ(w.signTree().records(), 2u);
    EXPECT_EQ(w.signTree()[2].SZDATA.str(), "1.2.643.7.1.1.1.1");

    // A signature file that is not there is a failure shown, with an empty tree.
    k.SZFILESIGN = (dir / "missing.sig").string();
    ui.on("УКЭП", "Ошибка загрузки файла", BtnOk, 1);
    // The window sees the path changed after it was built, so it reads the caller's entry, and k
    // must outlive it. The two nodes of the earlier load must not survive the failure.
    EXPECT_EQ(w.loadSign(), -1);
    EXPECT_TRUE(w.signTree().empty());
}

TEST_F(Inspector, TheBoundWindowsOpenItForAnEntry) {
    setupExchangeCoreWindows();
    QKVT k = entry(6);
    bool opened = false;
    // The zero timer fires once mViewKVT enters its modal event loop; rejecting the window there
    // is what lets the call return.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<KvtInspectWindow*>(QApplication::activeModalWidget());
        opened = w != nullptr;
        if (w)
            w->reject();
    });
    EXPECT_EQ(exd->mViewKVT(k), 0);
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace tq
