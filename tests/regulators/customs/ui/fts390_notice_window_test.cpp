// The notice window "Создание BUV" over a bank directory written by python3-dbf: the bank's
// branches listed with the head office, a closed branch and another bank left out, the branches
// the settings name marked in advance, the popup's marks, a second filling that does not double
// the rows, "Да" naming the marked branches in the notification, which the writer then writes; the
// operator told when the directory or the bank is missing; a screenshot.
#include "exchange/core/journal_fixture.h"
#include "platform/ini.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_notice.h"
#include "regulators/customs/fts390/fts390_reply.h"
#include "regulators/customs/ui/fts390_notice_window.h"
#include "support/button_of.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

struct NoticeWindow : test::JournalFixture {
    std::string ini;
    void SetUp() override {
        JournalFixture::SetUp();
        exd->SZBANKBIC = "044000001";
        exd->SZBANKNAME = "Банк \"Тест\"";
        exd->SZBANKREGN = "0254";
        sfs::create_directories(dir / "data");
        ini = (dir / "data" / "TQ_FTS390p.ini").string();
    }
    void writeDirectory(const std::string& path) {
        auto r = test::run({"/usr/bin/python3", "-c", test::utf8(u8R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'REAL C(4); NAMEP C(45); NEWNUM C(9); REGN C(9)', codepage='cp866')
t.open(dbf.READ_WRITE)
for row in [('', 'Филиал Пятый', '044000015', '254/5'),
            ('', 'Банк', '044000001', '254'),
            ('', 'Филиал Первый', '044000011', '254/1'),
            ('ЗАКР', 'Филиал закрытый', '044000013', '254/3'),
            ('', 'Филиал Второй', '044000012', '254/2'),
            ('', 'Чужой банк', '044000099', '2540'),
            ('', 'Чужой филиал', '044000098', '255/1')]:
    t.append(row)
t.close()
)"),
                            path});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
};

TEST_F(NoticeWindow, MarksTheBankBranchesFromTheDirectoryAndNamesThemInTheNotice) {
    const std::string dbfPath = (dir / "bnkseek.dbf").string();
    writeDirectory(dbfPath);
    test::writeFile(ini, "[UV]\r\nbnkseek=" + dbfPath + "\r\nFilials=5, 1\r\n");

    gFTS390p_File g;
    cExdFts390Notice n(*exd, ini, g);
    n.open();
    EXPECT_EQ(g.SZTIPINF.view(), "Уведомление");
    EXPECT_EQ(g.GBUV.SZIDUVED.size(), 36u);
    EXPECT_EQ(g.GBUV.SZBIK.view(), "044000001");
    EXPECT_EQ(g.GBUV.SZNAIMB.view(), "Банк \"Тест\"");
    Fts390NoticeWindow w(n);
    EXPECT_TRUE(n.branches.empty());
    w.popupItem(4);
    ASSERT_EQ(n.branches.records(), 3u);
    const char* numbers[] = {"1", "2", "5"};
    const char* marks[] = {"*", "", "*"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(n.branches[i + 1].SZNOMFIL.view(), numbers[i]);
        EXPECT_EQ(n.branches[i + 1].M.view(), marks[i]);
    }
    EXPECT_EQ(n.branches[2].SZNAIMFIL.view(), "Филиал Второй");
    EXPECT_EQ(n.branches[2].SZBIK.view(), "044000012");
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    w.resize(760, 420);
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(test::binaryDir() + "/fts390_notice.png"));

    // The popup's marks; a second filling replaces the rows.
    w.popupItem(3);
    for (const tqBankBranchRow& r : n.branches)
        EXPECT_TRUE(r.M.empty());
    w.popupItem(2);
    w.branches().select(1);
    w.popupItem(1);
    EXPECT_TRUE(n.branches[1].M.empty());
    EXPECT_EQ(n.branches[3].M.view(), "*");
    w.popupItem(4);
    ASSERT_EQ(n.branches.records(), 3u);
    w.popupItem(1);
    EXPECT_TRUE(n.branches[1].M.empty()); // "1" marked by the settings, toggled off
    QTimer::singleShot(0, [&] { test::buttonOf(w, "Да")->click(); });
    ASSERT_EQ(w.run(), 1);
    EXPECT_EQ(g.GBUV.PQFILIALS, (std::vector<std::string>{"5"}));

    cEXD_FTS390p h(exd.get());
    h.mInit();
    std::string path;
    ASSERT_EQ(mWriteReply(h, g, (dir / "out").string(), path), 0);
    const sfs::path written = sfs::directory_iterator(dir / "out")->path();
    EXPECT_EQ(written.filename().string().substr(0, 10), "UV14000001");
    const auto lint = test::run({"xmllint", "--noout", written.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_NE(test::readFile(written).find(g.GBUV.SZIDUVED.str()), std::string::npos);

    // Confirming with nothing marked empties the notification's branches.
    n.markAll(false);
    n.confirm();
    EXPECT_TRUE(g.GBUV.PQFILIALS.empty());
}

TEST_F(NoticeWindow, TellsTheOperatorWhatIsMissingAndAddsNothing) {
    struct Case {
        std::string settings, regn, said;
    };
    const std::string dbfPath = (dir / "bnkseek.dbf").string();
    writeDirectory(dbfPath);
    for (const Case& c : {Case{"[UV]\r\n", "0254", "Не задано путь к файлу bnkseek"},
                          Case{"[UV]\r\nbnkseek=" + dbfPath + "\r\n", "0777", "не найден 0777"},
                          Case{"[UV]\r\nbnkseek=" + dbfPath + "\r\n", "0000", "не найден 0000"}}) {
        test::writeFile(ini, c.settings);
        exd->SZBANKREGN = c.regn;
        gFTS390p_File g;
        cExdFts390Notice n(*exd, ini, g);
        n.open();
        ui.on("Филиалы не заведены", c.said, BtnOk, 1);
        EXPECT_EQ(n.loadBranches(), -1) << c.said;
        EXPECT_TRUE(n.branches.empty()) << c.said;
    }
}

// The handler opens the bound window over a fresh notification and passes its answer on.
TEST_F(NoticeWindow, TheHandlerOpensTheBoundWindow) {
    struct Confirm : Fts390Windows {
        void errorWindow(const Fts390Errors&) override {}
        int noticeWindow(cExdFts390Notice& n) override {
            n.branches.add(tqBankBranchRow{"*", "7", "", ""});
            n.confirm();
            return 1;
        }
    } confirm;
    Fts390Windows* before = Fts390Windows::bind(&confirm);
    cEXD_FTS390p h(exd.get());
    gFTS390p_File g;
    EXPECT_EQ(h.mNoticeWindow(g), 1);
    EXPECT_EQ(g.SZTIPINF.view(), "Уведомление");
    EXPECT_EQ(g.GBUV.PQFILIALS, (std::vector<std::string>{"7"}));
    Fts390Windows::bind(nullptr);
    EXPECT_EQ(h.mNoticeWindow(g), 0);
    Fts390Windows::bind(before);
}

} // namespace
} // namespace tq
