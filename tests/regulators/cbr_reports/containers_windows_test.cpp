// The desk of the reports in XML and the viewers of received transport documents on screen: the
// Bank of Russia key settings of the exchange object with their key descriptions, edited in
// place; the container viewer of a container we built and the envelope viewer, whose result is
// red unless it is "0000".
#include "../../exchange/engine/engine_fixture.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/ui/containers_windows.h"
#include "regulators/cbr_reports/containers/ui/xml_exchange_window.h"
#include "regulators/cbr_reports/containers/xml_exchange.h"
#include "report_0409101.h"
#include "support/layout_check.h"
#include "support/when_modal.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

using test::writeFile;
namespace sfs = std::filesystem;

class ContainerWindows : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        h.PCEXD = exd.get();
        setupContainerWindows();
    }
    std::string win(const sfs::path& x) const { return fs::fromPosix(x.string()); }
    template <class W> static W* child(QWidget& w, const std::string& name) {
        return w.findChild<W*>(qs(name));
    }
    cEXD_MPSO h;
};

TEST_F(ContainerWindows, TheDeskShowsTheBankOfRussiaKeysAndChangesThemInTheExchangeObject) {
    const std::string root = win(dir / "xml");
    for (const char* k : {"EXD_XML_szPathToTU", "EXD_XML_szPathFromTU", "EXD_XML_szPathArh",
                          "EXD_XML_szPathReport"})
        exd->mPutIniValue(k, root + "\\" + k + "\\");
    cXmlExchange x(*exd, h);
    ASSERT_TRUE(x.mOpen());
    // The key folder's files are listed: the signing key is described by its alias and type.
    const std::string signKey = exd->SZVERBASIGN.str();
    const std::string described = x.keyDescription(signKey);
    EXPECT_FALSE(x.QSIGNKEYS.empty());
    EXPECT_NE(described.find(" ("), std::string::npos) << described;
    EXPECT_TRUE(described.ends_with(")")) << described;
    EXPECT_EQ(x.keyDescription("0009ZZZZZZ01"), "");
    EXPECT_EQ(x.keyDescription(""), "");

    // Beside the date the weekday of today.
    EXPECT_EQ(x.SZWEEKDAY.str(), tcIO().mDate2Words(today(), 0));
    XmlExchangeWindow w(x);
    w.show();
    // "Test" does nothing, and says so.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->text()) == "Test") {
            EXPECT_FALSE(b->isEnabled());
            EXPECT_FALSE(b->toolTip().isEmpty());
        }
    // A file that came while the window was in the background is listed when it has the focus
    // again.
    writeFile(dir / "xml" / "EXD_XML_szPathFromTU" / "late.xml", "<a/>");
    w.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    EXPECT_EQ(x.QFROM.records(), 1u);
    auto* tabs = w.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(tabs->count() - 1);
    EXPECT_EQ(fromQs(tabs->tabText(tabs->currentIndex())), "Установки");
    auto* keyPath = child<QLineEdit>(w, "key:Путь к ключам ЖД");
    auto* diskPath = child<QLineEdit>(w, "key:Путь к дискете");
    auto* sign = child<QLineEdit>(w, "key:Подписывать ключом");
    auto* signAlias = child<QLabel>(w, "alias:Подписывать ключом");
    ASSERT_TRUE(keyPath && diskPath && sign && signAlias);
    for (const char* k : {"Шифровать ключом", "Шифровать для"})
        EXPECT_TRUE(child<QLabel>(w, std::string("alias:") + k)) << k;
    EXPECT_EQ(fromQs(keyPath->text()), exd->SZBASEDIR.str());
    EXPECT_EQ(fromQs(diskPath->text()), exd->SZBASEDIR.str());
    EXPECT_EQ(fromQs(sign->text()), signKey);
    EXPECT_EQ(fromQs(signAlias->text()), described);
    EXPECT_EQ(fromQs(child<QLineEdit>(w, "key:Шифровать для")->text()), exd->SZVERBACODEFOR.str());
    test::grabTo(w, "xml_exchange_keys.png");

    // A key number typed in goes into the exchange object and loses its description; both
    // paths show the one folder.
    sign->setText(qs("0009ZZZZZZ01"));
    emit sign->editingFinished();
    EXPECT_EQ(exd->SZVERBASIGN, "0009ZZZZZZ01");
    EXPECT_EQ(fromQs(signAlias->text()), "");
    const std::string other = win(dir / "other") + "\\";
    diskPath->setText(qs(other));
    emit diskPath->textEdited(qs(other));
    emit diskPath->editingFinished();
    EXPECT_EQ(fromQs(keyPath->text()), other);
    EXPECT_EQ(exd->SZBASEDIR, other);
    // The settings written are the desk's own six: the key fields stay in the exchange object.
    EXPECT_EQ(exd->mGetIniValue("szVerbaSign", ""), signKey);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(ContainerWindows, TheViewersShowAContainerAndAnEnvelopeWithItsResultInRed) {
    // The report alone, without its attachments.
    std::string report = kReport;
    report.erase(report.find("  <ДанныеФормы"),
                 report.find("  <Раздел1") - report.find("  <ДанныеФормы"));
    writeFile(dir / "rep" / "f101.xml", report);
    std::string id;
    ASSERT_EQ(h.mMakeContainer(win(dir / "rep" / "f101.xml"), win(dir / "tu") + "\\", id, 0), 0)
        << ui.transcript();
    sfs::path tk;
    for (const auto& e : sfs::directory_iterator(dir / "tu"))
        tk = e.path();
    ui.on("", "Требуется расшифровка ЭС", BtnOk, 1);
    ASSERT_TRUE(fs::createFolders("d:\\").ok()); // the drive the viewer keeps its text on
    bool seen = false, shownEmpty = true;
    test::whenModal<kit::Window>([&](kit::Window* v) {
        seen = true;
        EXPECT_EQ(fromQs(v->windowTitle()), "TK");
        bool idShown = false;
        for (QLineEdit* e : v->findChildren<QLineEdit*>()) {
            idShown = idShown || fromQs(e->text()) == id;
            // Identifiers, dates and codes are shown whole: the operator cannot scroll them.
            if (e->text().size() <= 40) {
                EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()))
                    << fromQs(e->text());
            }
        }
        EXPECT_TRUE(idShown) << id;
        auto* text = v->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(text);
        shownEmpty = text->toPlainText().isEmpty();
        EXPECT_EQ(text->font().family(), qs("Courier New"));
        // The container's fields under their groups.
        std::vector<std::string> groups;
        for (QGroupBox* g : v->findChildren<QGroupBox*>())
            groups.push_back(fromQs(g->title()));
        EXPECT_EQ(groups,
                  (std::vector<std::string>{"ЧастьПакета", "ДанныеТК", "ЭС", "Регистрация"}));
        // The content stays encrypted, so what the text shows is not checked.
        test::grabTo(*v, "container_tk.png");
    });
    EXPECT_EQ(h.mViewTransportFile(win(tk)), 0) << ui.transcript();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    // The text shown is kept in d:\ZN_EXD_MPSO.txt too (the content is encrypted afresh each
    // time, and what it reads as may be empty: the file holds what the window shows).
    std::string kept;
    EXPECT_TRUE(fs::readAll("d:\\ZN_EXD_MPSO.txt", kept).ok());
    EXPECT_EQ(kept.empty(), shownEmpty);

    struct Case {
        const char* code;
        bool red;
    };
    for (const Case c : {Case{"0000", false}, Case{"0102", true}}) {
        SCOPED_TRACE(c.code);
        const sfs::path env = dir / (std::string("env") + c.code + ".xml");
        writeFile(env,
                  cp1251ToUtf8(
                      std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><Envelope xmlns=\"e\">"
                                  "<Header><MessageInfo xmlns=\"m\"><To>CBR</To><From>BANK</From>"
                                  "<MessageID>GUID:ABC</MessageID><MessageType>2</MessageType>"
                                  "</MessageInfo><AcknowledgementInfo xmlns=\"a\">"
                                  "<AcknowledgementType>4</AcknowledgementType><ResultCode>") +
                      c.code +
                      "</ResultCode><ResultText>Отказ</ResultText>"
                      "</AcknowledgementInfo></Header><Body/></Envelope>"));
        seen = false;
        test::whenModal<kit::Window>([&](kit::Window* v) {
            seen = true;
            EXPECT_EQ(fromQs(v->windowTitle()), "Просмотр Envelope");
            int coloured = 0, codeRows = 0;
            // The message and its acknowledgement under their groups; the result text in a
            // multi-line box of a fixed-pitch font.
            std::vector<std::string> groups;
            for (QGroupBox* g : v->findChildren<QGroupBox*>())
                groups.push_back(fromQs(g->title()));
            EXPECT_EQ(groups, (std::vector<std::string>{"MessageInfo", "AcknowledgementInfo"}));
            for (QPlainTextEdit* t : v->findChildren<QPlainTextEdit*>()) {
                EXPECT_EQ(fromQs(t->toPlainText()), "Отказ");
                EXPECT_EQ(t->font().family(), qs("Courier New"));
                coloured += t->styleSheet().contains(qs("255, 0, 0"));
            }
            for (QLineEdit* e : v->findChildren<QLineEdit*>()) {
                const bool isRed = e->styleSheet().contains(qs("255, 0, 0"));
                coloured += isRed;
                if (fromQs(e->text()) == c.code) {
                    codeRows += 1;
                    EXPECT_EQ(isRed, c.red);
                }
            }
            EXPECT_EQ(codeRows, 1);
            ASSERT_EQ(v->findChildren<QPlainTextEdit*>().size(), 1);
            EXPECT_EQ(coloured, c.red ? 2 : 0); // the code and its text
            if (c.red)
                test::grabTo(*v, "envelope_refused.png");
        });
        EXPECT_EQ(h.mViewTransportFile(win(env)), 0) << ui.transcript();
        EXPECT_TRUE(seen);
    }
}

} // namespace
} // namespace tq::modules::cbr_reports
