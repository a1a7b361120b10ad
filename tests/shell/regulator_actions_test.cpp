// The buttons and keys of the exchange's windows that a regulator module answers, pressed in the
// program as main() assembles it: each opens the module's window or does the module's work, and
// none answers that its module is not connected.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/journal_records.h"
#include "exchange/core/ui/kvt_inspect_window.h"
#include "exchange/core/ui/sent_list_window.h"
#include "platform/codepage.h"
#include "platform/ui/kit.h"
#include "regulators/modules.h"
#include "regulators/tax/fns_names.h"
#include "shell/ui/program_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {
namespace {

// The titles of the modal windows that came up while it watched; each is closed once it is up,
// a file-name window after `fill` has typed into it and pressed its "Да".
struct ModalWatch {
    std::vector<std::string> titles;
    std::function<void(QWidget*)> fill;
    QTimer timer;
    ModalWatch() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            titles.push_back(fromQs(w->windowTitle()));
            if (fill)
                fill(w);
            if (w->isVisible())
                w->reject();
        });
        timer.start();
    }
};

// The program's windows and the assembly on gEXD, once a process.
void setupOnce() {
    static const bool done = [] {
        setupProgram();
        return true;
    }();
    (void)done;
}

struct RegulatorActions : JournalFixture {
    static void SetUpTestSuite() { setupOnce(); }
    void SetUp() override {
        JournalFixture::SetUp();
        assembleModules(*exd);
    }
    int32_t addForm(int32_t type) {
        ZN_EXDList f;
        f.lType = type;
        f.szName = "440-П";
        std::string error;
        return exd->journal().mAdd_EXDList(f, error);
    }
};

const char* const kDoc = "ТипИнф:РЕШЕНПРИОСТ\r\n@@@\r\nКодНО:7701\r\nНаимНП:ООО \"Ромашка\"\r\n";
const char* const kDocName = "RPO11234567_770120240131_000001";

// Every action a module of the assembly owns is registered by a module of the assembly.
TEST(RegulatorOwners, EveryWindowActionAModuleOwnsIsProvided) {
    setupOnce();
    const ExdProvided p = gEXD.modules().provided();
    for (const ExdActionOwner& o : gEXD.modules().actionOwners()) {
        const std::pair<std::string, std::string> a{std::string(ExdModules::windowName(o.window)),
                                                    o.action};
        EXPECT_NE(std::find(p.actions.begin(), p.actions.end(), a), p.actions.end())
            << a.first << "|" << cp1251ToUtf8(a.second);
    }
}

// The sent list of a 440-P form: F6 shows the record's 365-P document, "..." finds the record of
// a typed file name, F5 mails the document (here the mail file has no sender, and says so).
TEST_F(RegulatorActions, TheSentListOfA440PFormViewsFindsAndMails) {
    const int32_t form = addForm(15);
    ASSERT_GT(form, 0);
    const std::string key = modules::tax::mGetIDFromFileName(kDocName);
    ASSERT_FALSE(key.empty());
    ZN_EXDSent s;
    s.ID_List = form;
    s.OKUD = "__другой";
    ASSERT_GT(exd->journal().mAdd_EXDSent_Rec(s), 0);
    s.OKUD = key;
    const int32_t sent = exd->journal().mAdd_EXDSent_Rec(s);
    ASSERT_GT(sent, 0);
    ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(sent, 6, kDoc, kDocName), 0);

    SentListWindow w(*exd, form);
    w.show();
    ModalWatch watch;
    // "...": the typed name's record is chosen.
    watch.fill = [](QWidget* d) {
        auto* name = d->findChild<QLineEdit*>(u"FileName365"_qs);
        if (!name)
            return;
        name->setText(qs(kDocName));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == qs("Да"))
                b->click();
    };
    QPushButton* find = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == qs("...") && b->isVisible())
            find = b;
    ASSERT_NE(find, nullptr);
    find->click();
    ASSERT_EQ(watch.titles.size(), 1u);
    EXPECT_EQ(watch.titles[0], "Введите имя файла по 365П");
    const ZN_EXDSent* chosen = w.sent().get(w.list().current());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ID, sent);

    // F6: the document window of the record's document.
    watch.fill = nullptr;
    QTest::keyClick(&w, Qt::Key_F6);
    ASSERT_EQ(watch.titles.size(), 2u) << ui.transcript();
    EXPECT_NE(watch.titles[1], "Введите имя файла по 365П");

    // F5: without a sender in the mail file, the file is named.
    ui.on("", "TQ_eMail_365p.ini|365P", BtnOk, 1);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    for (const auto& b : ui.boxes())
        EXPECT_EQ(b.text.find("не подключен"), std::string::npos) << ui.transcript();
}

// "Просмотр 440П" of the receipt inspector: a 365-P entry is shown by the 365-P viewer, a 440-P
// entry by the 440-P one; neither answers that it is not available.
TEST_F(RegulatorActions, TheReceiptInspectorShowsA365PDocument) {
    ModalWatch watch;
    for (int32_t rec : {0, 1}) {
        auto e = std::make_unique<QKVT>();
        e->LTYPE = 15;
        e->LSUBTYPE = 2;
        e->LTYPEREC = rec;
        e->SZBUFF1 = kDoc;
        KvtInspectWindow w(*exd, *e);
        w.show();
        ui.allowAll();
        w.view440Button()->click();
        for (const auto& b : ui.boxes())
            EXPECT_EQ(b.text.find("недоступен"), std::string::npos) << ui.transcript();
    }
    ASSERT_EQ(watch.titles.size(), 1u) << "the 365-P document window";
}

} // namespace
} // namespace tq::test
