// The windows of the register of cryptographic means, offscreen: a product, a supplier and an
// acceptance act entered through the menu's list windows, serial numbers imported into the
// act from a workbook made by ssconvert, and the register read back by a new run; the issue
// act, the delete refused while children remain, and a save that fails.
#include "crypto/skzi/skzi_import.h"
#include "crypto/skzi/skzi_windows.h"
#include "crypto/skzi_fixture.h"
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/skzi_act_window.h"
#include "crypto/ui/skzi_client_window.h"
#include "crypto/ui/skzi_import_window.h"
#include "crypto/ui/skzi_list_window.h"
#include "crypto/ui/skzi_product_window.h"
#include "crypto/ui/skzi_sn_window.h"
#include "crypto/ui/skzi_status_window.h"
#include "formats/ui/window_steps.h"
#include "platform/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace tq {
namespace {

// Drives the register's windows as an operator would: a test arms a whenOpen callback, calls a db
// method such as mEditAct or mProductsWindow, and the callback types and clicks while that call is
// still waiting. Nested callbacks follow nested windows, from list to record to import. Message
// boxes get their answers from ui, scripted before the action that raises them. Stored records are
// then read back through db, so a window that merely looks right does not pass.
QCheckBox* checkOf(QWidget* w, std::string_view text) {
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->text() == qs(text))
            return c;
    ADD_FAILURE() << "no check box " << qs(text).toStdString();
    return nullptr;
}

// Returns nothing because ASSERT_NE needs a void function. A missing label ends this helper with a
// failure that names it, but the test that called it goes on to its next line.
void type(SkziRecordWindow* w, std::string_view label, std::string_view text) {
    kit::Entry* e = w->entryOf(label);
    ASSERT_NE(e, nullptr) << std::string(label);
    e->setText(qs(text));
}

class SkziWindowsTest : public test::SkziFixture {
protected:
    void SetUp() override {
        SkziFixture::SetUp();
        setupCryptoWindows();
    }
    void TearDown() override { SkziWindows::bind(nullptr); }
};

// The order of the steps matters: the act window offers the supplier and the product stored by the
// earlier windows, and its import button is enabled because that product was saved with one
// licence per device.
TEST_F(SkziWindowsTest, ProductSupplierActAndImportedSerialNumbersSurviveANewRun) {
    // "Продукт": a product sold as one licence per device.
    test::whenOpen<SkziListWindow>([&](SkziListWindow* list) {
        EXPECT_EQ(list->windowTitle(), u"СКЗИ"_qs);
        EXPECT_FALSE(list->chooseButton()->isVisible()) << "no select mode from the menu";
        EXPECT_FALSE(test::buttonOf(list, "Изменить")->isEnabled());
        test::whenOpen<SkziProductWindow>([&](SkziProductWindow* w) {
            EXPECT_EQ(w->windowTitle(), u"Новая Запись  Product"_qs);
            EXPECT_TRUE(checkOf(w, "Активен")->isChecked());
            type(w, "szName", "Token-X");
            type(w, "szPrintStr", "Token-X print");
            checkOf(w, "Лицензия на каждое устройство (напр. Token)")->setChecked(true);
            test::screenshot(w, "skzi_product");
            test::buttonOf(w, "Да")->click();
        });
        test::buttonOf(list, "Вставить")->click();
        EXPECT_EQ(list->listView().model()->rowCount(), 1);
        EXPECT_TRUE(test::buttonOf(list, "Изменить")->isEnabled());
        test::buttonOf(list, "Выход")->click();
    });
    EXPECT_EQ(db->mProductsWindow(0, 0), 0);

    // "Поставщик".
    test::whenOpen<SkziListWindow>([&](SkziListWindow* list) {
        EXPECT_EQ(list->windowTitle(), u"Поставщик"_qs);
        test::whenOpen<SkziClientWindow>([&](SkziClientWindow* w) {
            type(w, "szCode", "SUP-1");
            // A taxpayer number with a wrong control digit is refused, nothing is saved and
            // the window stays for the right one.
            type(w, "szINN", "7707083890");
            ui.on("ИНН", "ИНН: неверное контрольное число ИНН. Введено \"7707083890\"", BtnOk, 1);
            test::buttonOf(w, "Да")->click();
            EXPECT_TRUE(w->isVisible());
            // Queried inside the callback, between the two clicks on "Да", so the empty queue
            // shows that the refused click stored nothing. After the window closes the supplier
            // would be there.
            Queue<ZN_SKZIClient> none;
            db->mListClientByKind(none, 1, 0);
            EXPECT_EQ(none.records(), 0u);
            // The control digit follows from the first nine: with the weights 2, 4, 10, 3, 5, 9,
            // 4, 6, 8 the digits 770708389 add up to 267, and 267 mod 11 is 3. The number ending
            // in 0 therefore fails and this one passes.
            type(w, "szINN", "7707083893");
            test::buttonOf(w, "Да")->click();
        });
        test::buttonOf(list, "Вставить")->click();
        test::buttonOf(list, "Выход")->click();
    });
    db->mSuppliersWindow(0, 0);

    std::filesystem::path book = dir / "journal.xls";
    // Three texts make the workbook, and the serial numbers are in the last one, under the heading
    // SN. They are deliberately out of order (0003, 0001, 0002) so that the sorted reading at the
    // end of the test can be told from the order of the file.
    test::makeWorkbook(dir, book,
                       {"a\n1\n", "b\n2\n", "SN,Note\nLIC-0003,x\nLIC-0001,y\nLIC-0002,z\n"});

    // "Акт приемки": a new act, then the act opened for change imports its serial numbers.
    test::whenOpen<SkziListWindow>([&](SkziListWindow* list) {
        EXPECT_EQ(list->windowTitle(), u"Акт Приемки"_qs);
        test::whenOpen<SkziActWindow>([&](SkziActWindow* w) {
            EXPECT_EQ(w->windowTitle(), u"Новая Запись  Акт"_qs);
            EXPECT_EQ(w->partyButton()->text(), u"Поставщик"_qs);
            EXPECT_EQ(w->parties()->currentText(), u"SUP-1"_qs);
            EXPECT_EQ(w->products()->currentText(), u"Token-X"_qs);
            EXPECT_TRUE(w->importButton()->isEnabled()) << "the product has one licence a device";
            // A serial number refers to its act through ID_Act, and this act is not stored yet.
            // The import therefore answers with this box, and no import window is expected here.
            ui.on("", "Сохраните Акт и вернитесь", BtnOk, 1);
            w->importSN();
            type(w, "szNN", "A-77");
            test::buttonOf(w, "Да")->click();
        });
        test::buttonOf(list, "Вставить")->click();
        ASSERT_EQ(list->listView().model()->rowCount(), 1);
        // Rows of the list view are counted from 1, unlike Qt's model rows. "Изменить" acts on the
        // selected record, so the selection comes before the click.
        list->listView().select(1);

        test::whenOpen<SkziActWindow>([&](SkziActWindow* w) {
            EXPECT_EQ(w->windowTitle(), u"Изменение Записи  Акт"_qs);
            // The click on "Импорт " leads to both this question and the import window, so both
            // answers are prepared first. The question is answered once with Yes; another answer
            // would not let the import go through.
            ui.on("Вопрос!", "Акт от ", BtnYes, 1);
            test::whenOpen<SkziImportWindow>([&](SkziImportWindow* imp) {
                EXPECT_EQ(imp->windowTitle(), u"Загрузка СерНомеров из файла"_qs);
                imp->fileEntry()->setText(qs(fs::fromPosix(book.string())));
                test::buttonOf(imp, "Загрузить")->click();
                EXPECT_EQ(imp->snList().model()->rowCount(), 3);
                test::screenshot(imp, "skzi_import");
                test::buttonOf(imp, "Импорт")->click();
                test::buttonOf(imp, "Выход")->click();
            });
            test::buttonOf(w, "Импорт ")->click();
            EXPECT_EQ(w->snList().model()->rowCount(), 3);
            // The status list is counted after a full reload: the three imported serial numbers
            // bring one status row apiece, although no status was typed in.
            w->reloadFull();
            EXPECT_EQ(w->statusList().model()->rowCount(), 3);
            test::screenshot(w, "skzi_act");
            test::buttonOf(w, "Да")->click();
        });
        test::buttonOf(list, "Изменить")->click();
        test::buttonOf(list, "Выход")->click();
    });
    db->mAcceptanceActsWindow(0, 0);
    // One box for the wrong taxpayer number, one for importing into an unsaved act and one for the
    // import question: 1 + 1 + 1 = 3. Any unexpected message changes the count.
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();

    // A new run reads it all back; no serial number is readable in the files.
    db.reset();
    fresh();
    // The separate tool reads the same data folder and secrets file, so these lines come from what
    // is on disk and not from objects the windows left in memory.
    test::RunResult list =
        test::tqtool({"skzi", "list", dataFolder(), (dir / "TQ_EXD.secrets").string()});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The product was saved with both of its boxes checked, "Активен" by default and the licence
    // box by hand, and that state is stored as flag=3.
    EXPECT_NE(list.out.find("product 1 flag=3 Token-X"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("client 1 kind=1 inn=7707083893 SUP-1"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("act 1 kind=1 date="), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("client=1 product=1 sn=3 A-77"), std::string::npos) << list.out;
    Queue<ZN_SKZISN> sn;
    db->mListSNByAct(sn, 1);
    ASSERT_EQ(sn.records(), 3u);
    // Queue records are counted from 1. LIC-0001 was second in the workbook and is first here, so
    // the list is in order of serial number.
    EXPECT_EQ(sn[1].szSN, "LIC-0001");
    for (const char* serial : {"LIC-0001", "LIC-0002", "LIC-0003"}) {
        test::RunResult grep = test::run({"grep", "-r", "-l", serial, dataFolder()});
        // grep exits with 1 when it read everything and found no match, with 0 on a match and with
        // 2 on an error. Comparing with exactly 1 also fails the test if the folder could not be
        // searched.
        EXPECT_EQ(grep.exitCode, 1) << serial << " found in " << grep.out;
    }
}

TEST_F(SkziWindowsTest, IssueActHasNoProductAndPicksItsClientFromTheList) {
    addClient("CL-1", 2, 1);
    int32_t cl2 = addClient("CL-2", 2, 1);
    // A product is in the register on purpose: ID_Product staying 0 in the saved act then comes
    // from the kind of act and not from having nothing to choose.
    addProduct("P", 1);
    test::whenOpen<SkziActWindow>([&](SkziActWindow* w) {
        EXPECT_EQ(w->partyButton()->text(), u"Клиент"_qs);
        EXPECT_FALSE(w->products()->isVisible());
        EXPECT_FALSE(w->productButton()->isEnabled());
        EXPECT_EQ(w->parties()->currentText(), u"CL-1"_qs);
        // The party button opens the client list in select mode on the act's client.
        test::whenOpen<SkziListWindow>([&](SkziListWindow* list) {
            EXPECT_EQ(list->windowTitle(), u"Клиент"_qs);
            EXPECT_TRUE(list->chooseButton()->isVisible());
            EXPECT_EQ(list->listView().current(), 1u);
            list->listView().select(2);
            test::buttonOf(list, "Выбрать")->click();
        });
        // Opens the list armed above and returns after "Выбрать" has closed it, so the next line
        // already sees the new client. CL-2 is picked because CL-1 is the default and would prove
        // nothing.
        w->lookupParty();
        EXPECT_EQ(w->parties()->currentText(), u"CL-2"_qs);
        test::buttonOf(w, "Да")->click();
    });
    // The arguments are id 0 for a new act, kind 2 for an issue act and action 1 for insert. The
    // result is 1 when the record was saved and 0 when the window was left without saving.
    EXPECT_EQ(db->mEditAct(0, 2, 1), 1);
    Queue<ZN_SKZIAct> acts;
    db->mListActByKind(acts, 2);
    ASSERT_EQ(acts.records(), 1u);
    EXPECT_EQ(acts[1].ID_Product, 0);
    EXPECT_EQ(acts[1].ID_Client, cl2);
    EXPECT_EQ(acts[1].lDate, today());
}

TEST_F(SkziWindowsTest, AnActWithSerialNumbersIsDeletedOnlyOnceTheyAreGone) {
    int32_t p = addProduct("P", 1);
    int32_t act = addAct("A", 1, 1, p, today());
    ZN_SKZISN sn;
    sn.szSN = "ONE";
    sn.ID_Act = act;
    // Saved straight through db, without a window, which leaves the serial number with no status
    // periods. Its own delete window depends on that to enable "Да".
    db->mSaveSN(sn, cSKZI_DB::kInsert);

    test::whenOpen<SkziActWindow>([&](SkziActWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Удаление невозможно - есть дочерние записи"_qs);
        EXPECT_FALSE(w->yesButton()->isEnabled());
        EXPECT_FALSE(w->importButton()->isEnabled());
        ASSERT_EQ(w->snList().model()->rowCount(), 1);
        w->snList().select(1);
        test::whenOpen<SkziSNWindow>([&](SkziSNWindow* s) {
            EXPECT_EQ(s->windowTitle(), u"Удаление Записи  SN"_qs);
            EXPECT_TRUE(s->yesButton()->isEnabled()) << "no status periods";
            test::buttonOf(s, "Да")->click();
        });
        // Action 3 is delete, the same code mEditAct gets below. The call opens the serial
        // number's window for the selected row and refreshes the list when it returns.
        w->updateSN(3);
        EXPECT_EQ(w->snList().model()->rowCount(), 0);
        // Whether an act may be deleted is settled when its window opens. Removing the last serial
        // number inside the window does not enable "Да", so the act has to be opened a second
        // time.
        EXPECT_FALSE(w->yesButton()->isEnabled()) << "the window still refuses";
        test::buttonOf(w, "Отказ")->click();
    });
    EXPECT_EQ(db->mEditAct(act, 1, 3), 0);

    test::whenOpen<SkziActWindow>([&](SkziActWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Удаление Записи  Акт"_qs);
        test::buttonOf(w, "Да")->click();
    });
    EXPECT_EQ(db->mEditAct(act, 1, 3), 1);
    Queue<ZN_SKZIAct> acts;
    db->mListActByKind(acts, 1);
    EXPECT_TRUE(acts.empty());
}

TEST_F(SkziWindowsTest, AStatusAddedInTheSerialNumberWindowIsListedAndBlocksItsDelete) {
    ZN_SKZISN sn;
    sn.szSN = "S-1";
    // No act 4 exists in this test. The serial number's window is opened by the number's own id
    // and works without the act.
    sn.ID_Act = 4;
    int32_t id = db->mSaveSN(sn, cSKZI_DB::kInsert);
    test::whenOpen<SkziSNWindow>([&](SkziSNWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Изменение Записи  SN"_qs);
        EXPECT_EQ(w->statusList().model()->rowCount(), 0);
        test::whenOpen<SkziStatusWindow>([&](SkziStatusWindow* s) {
            EXPECT_EQ(s->windowTitle(), u"Новая Запись  Status"_qs);
            EXPECT_EQ(s->entryOf("ID_SN")->text().trimmed(), QString::number(id));
            // The new status is filled in with the id of the serial number, while its act stays 0
            // even though the serial number itself belongs to act 4.
            EXPECT_EQ(s->entryOf("ID_Act")->text().trimmed(), u"0"_qs);
            type(s, "lStatus", "3");
            type(s, "lDate_Prev", "01.02.2024");
            test::buttonOf(s, "Да")->click();
        });
        w->updateStatus(1);
        ASSERT_EQ(w->statusList().model()->rowCount(), 1);
        test::buttonOf(w, "Отказ")->click();
    });
    // The result is 0 because the serial number's window was left with "Отказ". The status is
    // stored all the same, since its own window saved it on "Да".
    EXPECT_EQ(db->mEditSN(id, 2, 0, 0), 0);
    Queue<ZN_SKZIStatus> st;
    db->mListStatusBySN(st, id);
    ASSERT_EQ(st.records(), 1u);
    EXPECT_EQ(st[1].lStatus, 3);
    EXPECT_EQ(st[1].lDate_Prev, dateFromYmd(2024, 2, 1));
    EXPECT_EQ(st[1].lFlag, 1);

    test::whenOpen<SkziSNWindow>([&](SkziSNWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Удаление невозможно - есть дочерние записи"_qs);
        EXPECT_FALSE(w->yesButton()->isEnabled());
        test::buttonOf(w, "Отказ")->click();
    });
    EXPECT_EQ(db->mEditSN(id, 3, 0, 0), 0);
}

// A product valid "по" a day before "Действует с" is refused with both dates; the window stays
// with what was typed and nothing is stored until the end comes after the start.
TEST_F(SkziWindowsTest, AProductEndingBeforeItStartsIsRefused) {
    ui.on("по", "Дата \"Действует с\" (28.12.2026) не может быть позже даты \"по\" (01.01.2020)",
          BtnOk, 1);
    // Visibility has to be read inside the callback, as the window is closed by the time the call
    // returns. The flag also stays false if the window never opened, so checking it covers both
    // cases.
    bool stayed = false;
    test::whenOpen<SkziProductWindow>([&](SkziProductWindow* w) {
        type(w, "szName", "Token-Y");
        // Years may be typed with two digits: "28.12.26" is read as 28.12.2026 and "01.01.20" as
        // 01.01.2020, which is how the expected message spells them.
        type(w, "lDate1", "28.12.26");
        type(w, "lDate2", "01.01.20");
        test::buttonOf(w, "Да")->click();
        stayed = w->isVisible();
        EXPECT_EQ(w->focusWidget(), w->entryOf("lDate2"));
        type(w, "lDate2", "31.12.27");
        test::buttonOf(w, "Да")->click();
    });
    EXPECT_EQ(db->mEditProduct(0, 1), 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    Queue<ZN_SKZIProduct> q;
    db->mGetProduct(q, 1);
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q[1].lDate2, dateFromYmd(2027, 12, 31));
}

TEST_F(SkziWindowsTest, AFailedSaveKeepsTheRecordWindowOpen) {
    std::filesystem::create_directories(dataFolder());
    // Random bytes stand where the product table's SQLite file is expected, so opening it fails
    // and the save cannot succeed. They must be written before the window's call touches the
    // table.
    test::writeFile(dir / "data" / "px_SKZIProduct.sqlite", test::randomBytes(8192, 3));
    test::writeFile(dir / "TQ_EXD.secrets", "[SKZI]\nOwner=made-before\n");
    // No count is given, because how many times the failed open is reported is not part of the
    // rule; the end of the test asks for at least one box.
    ui.on("Ошибка открытия файла", "Error # 36", BtnOk);
    bool stayed = false;
    test::whenOpen<SkziProductWindow>([&](SkziProductWindow* w) {
        type(w, "szName", "lost?");
        test::buttonOf(w, "Да")->click();
        stayed = w->isVisible();
        EXPECT_EQ(w->entryOf("szName")->text(), u"lost?"_qs);
        // The failed save leaves the window open, so the callback has to close it itself for
        // mEditProduct to return, here with 0.
        test::buttonOf(w, "Отказ")->click();
    });
    EXPECT_EQ(db->mEditProduct(0, 1), 0);
    EXPECT_TRUE(stayed);
    EXPECT_GE(ui.boxes().size(), 1u);
}

} // namespace
} // namespace tq
