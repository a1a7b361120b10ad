// The XML reader's windows (offscreen) on a parsed payment order: the tag tree with its
// collapsed marks, F5 on an entry, the ChargeData window and the reader-code generator, also
// as the registered viewer of the reader reaches them.
#include "common/ui/charge_data_window.h"
#include "common/ui/common_windows.h"
#include "common/ui/xml_gen_window.h"
#include "common/ui/xml_queue_window.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using tq::cXML;
using tq::tqXML;

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Saved for review under the build folder.
void shot(QWidget* w, const char* name) {
    const QString dir = QString::fromStdString(tq::test::binaryDir() + "/screenshots");
    QDir().mkpath(dir);
    settle();
    EXPECT_TRUE(
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

QPushButton* buttonOf(QWidget* w, const char* cp1251Text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == tq::qs(cp1251Text))
            return b;
    return nullptr;
}

// A charge record as a tax office sends it inside a payment: UTF-8 XML, then Base64 (by
// Python, not by our own encoder).
const std::string kChargeXml =
    "<Charge SupplierBillID=\"18810177230001234567\" BillDate=\"2024-02-20\">"
    "<Сумма>1500.00</Сумма>"
    "<Назначение>Административный штраф по постановлению № 18810177230001234567 "
    "от 20.02.2024 за нарушение правил дорожного движения</Назначение>"
    "<Плательщик>Иванов Иван Иванович</Плательщик></Charge>";

std::string base64(const std::string& bytes) {
    auto r = tq::test::run({"/usr/bin/python3", "-c",
                            "import base64,sys;sys.stdout.write(base64.b64encode("
                            "sys.stdin.buffer.read()).decode())"},
                           bytes);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

std::string paymentOrder(const std::string& charge) {
    std::string purpose =
        "Оплата по договору поставки № 15/2024 от 01.02.2024 за товары согласно "
        "счету-фактуре № 340 от 28.02.2024, в том числе НДС 20% - 250000.00 рублей. ";
    purpose += purpose; // longer than a DATA field: the heap copy keeps it whole
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<ed:ED101 xmlns:ed=\"urn:cbr-ru:ed:v2.0\" EDNo=\"100\" EDDate=\"2024-03-01\" "
           "EDAuthor=\"4525000000\" Sum=\"150000000\" TransKind=\"01\" Priority=\"5\">\r\n"
           " <ed:AccDoc AccDocNo=\"101\" AccDocDate=\"2024-03-01\"/>\r\n"
           " <ed:Payer INN=\"7701000001\" KPP=\"770101001\" "
           "PersonalAcc=\"40702810900000000001\">\r\n"
           "  <ed:Name>ООО \"Ромашка\"</ed:Name>\r\n"
           "  <ed:Bank BIC=\"044525000\" CorrespAcc=\"30101810400000000225\"/>\r\n"
           " </ed:Payer>\r\n"
           " <ed:Payee INN=\"7702000002\" PersonalAcc=\"40702810500000000002\">\r\n"
           "  <ed:Name>АО \"Лютик\"</ed:Name>\r\n"
           "  <ed:Bank BIC=\"044525001\" CorrespAcc=\"30101810100000000001\"/>\r\n"
           " </ed:Payee>\r\n"
           " <ed:Purpose>" +
           purpose +
           "</ed:Purpose>\r\n"
           " <ed:DepartmentalInfo DrawerStatus=\"01\" CBC=\"18210102010011000110\" "
           "TaxPeriod=\"МС.03.2024\"/>\r\n"
           " <ChargeData>" +
           charge +
           "</ChargeData>\r\n"
           "</ed:ED101>\r\n";
}

// A payment order written in UTF-8 and parsed from its file, long values kept whole.
struct Payment : ::testing::Test {
    tq::test::TempDir dir;
    std::string file;
    std::string charge;
    cXML xml;
    tqXML q;

    void SetUp() override {
        charge = base64(tq::cp1251ToUtf8(kChargeXml));
        ASSERT_GT(charge.size(), 254u) << "the value must need its heap copy";
        file = (dir / "ed101.xml").string();
        tq::test::writeFile(file, tq::cp1251ToUtf8(paymentOrder(charge)));
        xml.mInit();
        xml.FXML = 1;
        ASSERT_EQ(xml.mXML_NextFile(q, file), 0);
        ASSERT_GT(q.find("ChargeData"), 0u);
    }
    std::size_t at(const char* name, std::size_t from = 1) const {
        const std::size_t p = q.find(name, from);
        EXPECT_GT(p, 0u) << name;
        return p;
    }
};

// Stands in for the registered windows, to see what a window asks of its reader.
struct RecordingViewer : tq::XmlWindows {
    std::vector<std::string> charges;
    int sources = 0;
    int viewQueue(cXML&, tqXML&) override { return 0; }
    int viewChargeData(cXML&, std::string_view text) override {
        charges.emplace_back(text);
        return 0;
    }
    int genSource(cXML&, tqXML&) override {
        ++sources;
        return 0;
    }
};

using ViewerScope = tq::test::BoundWindows<tq::XmlWindows>;

// Runs `step` on every modal window that comes up while `start` runs, until `start` returns.
void whileModal(const std::function<void()>& start, const std::function<void(QWidget*)>& step) {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget())
            step(m);
    });
    timer.start(30);
    start();
    timer.stop();
}

TEST_F(Payment, TreeShowsTheQueueAndMarksCollapsedBranchesInIt) {
    tq::XmlQueueWindow w(xml, q);
    w.show();
    settle();
    tq::kit::TreeView* t = w.tree();
    tq::kit::RecordModel* m = t->model();

    auto* tabs = w.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles.join(u'|'), tq::qs("Все документы|Лог|Ошибки|Метки"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  tq::qs(c == 0   ? "Поле"
                         : c == 1 ? "Префикс"
                                  : "Значение"));
    ASSERT_NE(buttonOf(&w, "Excel"), nullptr);
    // Greyed: its tip names the action and says why it is not done here.
    EXPECT_FALSE(buttonOf(&w, "Excel")->isEnabled());
    EXPECT_EQ(buttonOf(&w, "Excel")->toolTip(),
              tq::qs("Сохранить первую колонку в Excel: в окне просмотра XML сохранение в Excel "
                     "не предусмотрено"));
    EXPECT_NE(buttonOf(&w, "Выход"), nullptr);

    // Root, file, then the declaration and the document under the file.
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex file = m->index(0, 0, m->index(0, 0));
    EXPECT_EQ(m->cellText(m->positionOf(file), 0), u"ed101.xml"_qs);
    const std::size_t ed101 = at("ED101");
    EXPECT_EQ(m->positionOf(m->parent(m->indexOfPosition(ed101))), 2u);
    EXPECT_EQ(m->cellText(ed101, 1), u"ed"_qs);
    const std::size_t name = at("Name");
    EXPECT_EQ(m->cellText(name, 2), tq::qs("ООО \"Ромашка\""));
    // Elements in bold, attributes not.
    EXPECT_TRUE(m->data(m->indexOfPosition(ed101, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->indexOfPosition(at("EDNo"), 0), Qt::FontRole).isValid());
    EXPECT_EQ(m->rowCount(m->indexOfPosition(at("Payer"))), 5) << "3 attributes, Name, Bank";

    // Collapsing a branch, with the mouse's call or the key, negates its depth in the queue;
    // the readers' walk is unchanged by it.
    const std::size_t payer = at("Payer");
    const std::size_t payee = at("Payee");
    const std::size_t payerEnd = q.subtreeEnd(payer);
    t->collapse(m->indexOfPosition(payer));
    EXPECT_EQ(q[payer].LEVEL(), -4);
    EXPECT_EQ(q.subtreeEnd(payer), payerEnd);
    t->setFocus();
    t->select(payee);
    QTest::keyClick(t, Qt::Key_Left);
    EXPECT_EQ(q[payee].LEVEL(), -4);
    QTest::keyClick(t, Qt::Key_Right);
    EXPECT_EQ(q[payee].LEVEL(), 4);
    EXPECT_EQ(q[at("Bank", payee)].LEVEL(), 5) << "only the collapsed node is marked";

    // Another window on the same queue shows the branch as the queue stores it.
    tq::XmlQueueWindow again(xml, q);
    EXPECT_FALSE(again.tree()->isExpanded(again.tree()->model()->indexOfPosition(payer)));
    EXPECT_TRUE(again.tree()->isExpanded(again.tree()->model()->indexOfPosition(payee)));
    t->expand(m->indexOfPosition(payer));
    EXPECT_EQ(q[payer].LEVEL(), 4);

    t->select(at("Purpose"));
    shot(&w, "xml_queue");
}

TEST_F(Payment, F5OpensChargeDataOrShowsThePrefixAndSourceOpensTheGenerator) {
    RecordingViewer rec;
    ViewerScope scope(&tq::XmlWindows::bind, &rec);
    tq::test::ScriptedUi ui;
    ui.on("XML", "Prefix:=\"ed\"", tq::BtnOk, 1);
    tq::XmlQueueWindow w(xml, q);
    w.show();
    settle();
    tq::kit::TreeView* t = w.tree();
    t->setFocus();

    t->select(at("xmlns"));
    QTest::keyClick(t, Qt::Key_F5);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    t->select(at("EDNo")); // no prefix, not ChargeData: nothing
    QTest::keyClick(t, Qt::Key_F5);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_TRUE(rec.charges.empty());

    t->select(at("ChargeData"));
    QTest::keyClick(t, Qt::Key_F5);
    ASSERT_EQ(rec.charges.size(), 1u);
    EXPECT_EQ(rec.charges[0], charge) << "the whole value from the heap copy";

    buttonOf(&w, "Source")->click();
    EXPECT_EQ(rec.sources, 1);

    // Esc on the tree closes the window.
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(Payment, ChargeDataDecodesAndOpensItsOwnTree) {
    tq::ChargeDataWindow w(xml, q[at("ChargeData")].value());
    w.show();
    EXPECT_EQ(w.windowTitle(), u"ChargeData"_qs);
    EXPECT_EQ(std::string(w.decoded()), kChargeXml) << "from UTF-8 into the program's text";
    EXPECT_EQ(w.textBox()->toPlainText(), tq::qs(kChargeXml));
    const QFontMetrics fm(w.textBox()->font());
    EXPECT_EQ(fm.horizontalAdvance(u'i'), fm.horizontalAdvance(u'W')) << "a fixed-pitch face";
    shot(&w, "charge_data");

    bool seen = false;
    whileModal([&] { buttonOf(&w, "XML")->click(); },
               [&](QWidget* m) {
                   auto* view = qobject_cast<tq::XmlQueueWindow*>(m);
                   if (!view || seen)
                       return;
                   seen = true;
                   tq::kit::RecordModel* rm = view->tree()->model();
                   const std::size_t n = rm->access().count();
                   QStringList names;
                   for (std::size_t p = 1; p <= n; ++p)
                       names << rm->cellText(p, 0);
                   EXPECT_EQ(names.join(u' '),
                             tq::qs("  Charge SupplierBillID BillDate Сумма Назначение Плательщик"))
                       << "root and file entries unnamed";
                   shot(view, "charge_data_xml");
                   view->close();
               });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w.isVisible()) << "the ChargeData window stays";

    // A value that is not Base64 text shows what it decodes to and nothing breaks.
    tq::ChargeDataWindow odd(xml, "=");
    EXPECT_TRUE(odd.decoded().empty());
}

TEST_F(Payment, GeneratorWritesTheReadersOfTheSample) {
    tq::XmlGenWindow w(q);
    w.show();
    settle();
    EXPECT_EQ(w.windowTitle(), u"cXML.mGenSource"_qs);
    EXPECT_EQ(w.classEntry()->text(), u"cED8xx"_qs);
    EXPECT_TRUE(w.prefixEntry()->text().isEmpty());

    w.prefixEntry()->setFocus();
    QTest::keyClicks(w.prefixEntry(), u"p"_qs);
    QTest::keyClick(w.prefixEntry(), Qt::Key_Return);
    buttonOf(&w, "Создать")->click();
    settle();

    const std::string text = tq::fromQs(w.textBox()->toPlainText());
    EXPECT_NE(text.find("int cED8xx::mXML_gpED101(tgpED101& pgpED101"), std::string::npos) << text;
    EXPECT_NE(text.find("struct tgpPayer {"), std::string::npos);
    // Payer and Payee share their Bank: described once, by Payer's.
    EXPECT_EQ(text.find("struct tgpBank {"), text.rfind("struct tgpBank {"));
    EXPECT_LT(text.find("struct tgpBank {"), text.find("struct tgpPayer {")) << "deepest first";

    const tq::cXMLGen& g = w.generator();
    EXPECT_EQ(w.nameList()->model()->rowCount(), static_cast<int>(g.QNAMES.records()));
    EXPECT_EQ(w.nameList()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              tq::qs("Переменная"));
    EXPECT_EQ(w.groupNameList()->model()->rowCount(), static_cast<int>(g.QGROUPNAMES.records()));

    // Selecting a group shows its two texts; Enter tells its type.
    const std::size_t payer =
        g.QGROUPS.findIf([](const tq::tqXMLGenGroup& x) { return x.NAME == "Payer"; });
    ASSERT_GT(payer, 0u);
    tq::kit::TreeView* t = w.groupTree();
    w.findChild<QTabWidget*>()->setCurrentIndex(2);
    t->setFocus();
    t->select(payer);
    // The boxes keep lines, not their CR LF ends.
    auto lines = [](std::string_view s) { return tq::qs(s).remove(u'\r'); };
    EXPECT_EQ(w.typeBox()->toPlainText(), lines(g.QGROUPS[payer].TYPE.view()));
    EXPECT_EQ(w.codeBox()->toPlainText(), lines(g.QGROUPS[payer].CODE.view()));
    shot(&w, "xml_gen_groups");

    tq::test::ScriptedUi ui;
    ui.on("Payer", "struct tgpPayer {", tq::BtnOk, 1);
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    w.findChild<QTabWidget*>()->setCurrentIndex(0);
    shot(&w, "xml_gen");
    buttonOf(&w, "Выход")->click();
    EXPECT_FALSE(w.isVisible());
}

// The reader reaches the windows only through what the window library binds.
TEST_F(Payment, BoundWindowsServeTheReader) {
    ViewerScope scope(&tq::XmlWindows::bind, nullptr);
    tq::setupCommonWindows();
    ASSERT_NE(tq::XmlWindows::bound(), nullptr);

    int queueWindows = 0, genWindows = 0;
    whileModal([&] { EXPECT_EQ(xml.mViewXMLFile(file), 0); },
               [&](QWidget* m) {
                   if (auto* g = qobject_cast<tq::XmlGenWindow*>(m)) {
                       ++genWindows;
                       buttonOf(g, "Создать")->click();
                       EXPECT_FALSE(g->generator().TEXT.empty());
                       g->close();
                   } else if (auto* v = qobject_cast<tq::XmlQueueWindow*>(m)) {
                       if (++queueWindows == 1) {
                           EXPECT_EQ(v->windowTitle(), u"XML"_qs);
                           // The generator, then back here; clicked from an event of its
                           // own, as this timer does not fire again inside its own call.
                           QTimer::singleShot(0, buttonOf(v, "Source"), &QPushButton::click);
                       } else {
                           buttonOf(v, "Выход")->click();
                       }
                   }
               });
    EXPECT_GE(queueWindows, 2);
    EXPECT_EQ(genWindows, 1);

    tq::test::ScriptedUi ui;
    ui.on("Ошибка просмотра XML", "Файл не найден ", tq::BtnOk, 1);
    EXPECT_EQ(xml.mViewXMLFile((dir / "none.xml").string()), 0);
    EXPECT_EQ(cXML::mViewFileByAddress(&xml, nullptr), -11);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

} // namespace
