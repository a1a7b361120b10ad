// The workplace's small windows offscreen: "Список ED501-банков" with its entry window (the
// file read back by dbfread), "Установка номеров АРМ" over a client facade, the ED374 receiver
// picker alone and from the ED244 dialog's "...", "Сохранение данных в файл", and "Поиск ED11?"
// handing back the order and the ED273 that brought it. A grab of each is saved.
#include "../test_types.h"
#include "platform/clock.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tree_day.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/ui/epd_pick_window.h"
#include "ufebs/incoming/ui/ufebs_incoming_windows.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/ui/arm_numbers_window.h"
#include "ufebs/workplace/ui/ed244_answer_window.h"
#include "ufebs/workplace/ui/ed501_contact_window.h"
#include "ufebs/workplace/ui/ed501_contacts_window.h"
#include "ufebs/workplace/ui/export_file_window.h"
#include "ufebs/workplace/ui/receiver_ed374_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_windows.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace tq {
namespace {

void setUp() {
    test::registerWorkplaceWindows();
    static const bool incoming = [] {
        setupUfebsIncomingWindows();
        return true;
    }();
    (void)incoming;
}

void save(QWidget& w, const char* name) {
    w.show();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(test::binaryDir() + "/" + name)));
}

// Runs `fn` on the modal window of type W once it is up (the caller then opens it).
template <class W> void onModal(std::function<void(W&)> fn) {
    QTimer::singleShot(0, [fn] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        fn(*w);
    });
}

std::string dumpContacts(const test::TempDir& dir) {
    const auto r = test::run({"/usr/bin/python3", "-c",
                              "import sys\nfrom dbfread import DBF\n"
                              "for r in DBF(sys.argv[1], encoding='cp1251'):\n"
                              "    r = {k.upper(): v for k, v in r.items()}\n"
                              "    print(r['BIC'] + '|' + r['NAME'] + '|' + r['PHONES'])\n",
                              (dir / "dbfED501.dbf").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(Ed501ContactsWindow, OpensOnTheBankAndWritesWhatTheEntryWindowConfirms) {
    setUp();
    test::TempDir dir;
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    cUFEBC u;
    u.mInit();
    const std::string dbf = (dir / "bnkseek.dbf").string();
    ASSERT_EQ(test::run({"/usr/bin/python3",
                         test::sourceDir() + "/tests/data/ufebs/make_bnkseek.py", dbf})
                  .exitCode,
              0);
    u.SZBANKRF = dbf;
    Queue<tqED501Contact> seed;
    for (const char* bic : {"044525225", "040349602"}) {
        tqED501Contact c;
        c.BIC = bic;
        c.NAME = std::string("Банк ") + bic;
        ASSERT_GE(WorkplaceTools::mED501Apply(seed, 1, 0, c), 1);
    }
    const std::string file = test::readFile(dir / "dbfED501.dbf");

    Ed501ContactsWindow w(u, "044525225");
    EXPECT_EQ(fromQs(w.windowTitle()), "Список ED501-банков");
    ASSERT_EQ(w.rows()->model()->rowCount(), 2);
    EXPECT_EQ(w.rows()->current(), 2u);
    // Delete, then "Отмена": nothing changes.
    onModal<Ed501ContactWindow>([](Ed501ContactWindow& e) {
        EXPECT_EQ(fromQs(e.windowTitle()), "Удалить запись");
        for (QLineEdit* f : e.findChildren<QLineEdit*>())
            EXPECT_FALSE(f->isEnabled());
        e.cancelButton()->click();
    });
    w.update(3);
    EXPECT_EQ(test::readFile(dir / "dbfED501.dbf"), file);
    EXPECT_EQ(w.rows()->model()->rowCount(), 2);
    // Insert: a BIC that is not 9 digits is refused and OK writes nothing; the BIC accepted
    // fills name and telephone from the directory; OK writes the file.
    ui.on("БИК", "БИК: БИК - 9 цифр. Введено \"04403065\"", BtnOk, 1);
    onModal<Ed501ContactWindow>([&](Ed501ContactWindow& e) {
        EXPECT_EQ(fromQs(e.windowTitle()), "Добавить запись");
        auto* bic = e.findChildren<QLineEdit*>().front();
        bic->setText(QStringLiteral("04403065"));
        e.confirm();
        EXPECT_EQ(test::readFile(dir / "dbfED501.dbf"), file);
        bic->setText(QStringLiteral("044030653"));
        e.bicAccepted();
        e.confirm();
    });
    w.update(1);
    EXPECT_EQ(w.rows()->model()->rowCount(), 3);
    EXPECT_EQ(w.rows()->current(), 2u);
    EXPECT_EQ(dumpContacts(dir), test::utf8(u8"040349602|Банк 040349602|\n"
                                            u8"044030653|СЕВЕРО-ЗАПАДНЫЙ БАНК рп САНКТ-ПЕТЕРБУРГ|\n"
                                            u8"044525225|Банк 044525225|\n"));
    save(w, "ed501_contacts.png");
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

class ArmFacade : public IsvkFacade {
public:
    std::array<std::string, 8> numbers{"01", "02", "03", "04", "05", "06", "07", "08"};
    int writes = 0;
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int getARMNumbers(std::array<std::string, 8>& out) override {
        out = numbers;
        return 1;
    }
    int setARMNumbers(const std::array<std::string, 8>& n) override {
        numbers = n;
        ++writes;
        return 1;
    }
};

TEST(ArmNumbersWindow, ShowsTheClientsNumbersAndSavesThemStayingOpen) {
    setUp();
    test::ScriptedUi ui;
    cUFEBC u;
    u.mInit();
    ArmFacade f;
    u.PCISVK = &f;
    {
        ArmNumbersWindow w(u);
        EXPECT_EQ(fromQs(w.windowTitle()), "Установка номеров АРМ");
        const auto entries = w.findChildren<QLineEdit*>();
        ASSERT_EQ(entries.size(), 8);
        EXPECT_EQ(fromQs(entries[0]->text()), "01");
        EXPECT_EQ(fromQs(entries[7]->text()), "08");
        // The working stand's pair, its reserve pair, then the test stand's: the fourth entry
        // is the reserve receiver of the working stand.
        EXPECT_EQ(fromQs(entries[3]->text()), "06");
        EXPECT_EQ(fromQs(entries[4]->text()), "03");
        entries[3]->setText(QStringLiteral("44"));
        save(w, "arm_numbers.png");
        test::buttonOf(w, "Сохранить")->click();
        EXPECT_EQ(f.writes, 1);
        EXPECT_EQ(f.numbers[5], "44");
        EXPECT_EQ(f.numbers[3], "04");
        EXPECT_TRUE(w.isVisible());
    }
    u.PCISVK = nullptr;
    EXPECT_EQ(ui.boxes().size(), 0u) << ui.transcript();
}

void participants(cUFEBC& u) {
    u.SZBIC = "044525225";
    auto& l = workplaceLists(u).PQCUSTOMERINFO;
    l.free();
    for (auto [bic, kind, name] : {std::tuple{"044525974", "1", "АО Тинькофф Банк"},
                                   {"044525593", "2", "АО Альфа-Банк"},
                                   {"045004641", "1", "ПАО Сбербанк Новосибирск"}}) {
        tqCustomerInfo c;
        c.BIC = bic;
        c.MEMBERTYPE = kind;
        c.SZMEMBERTYPE = kind[0] == '1' ? "Прямой" : "Косвенный";
        c.NAME = name;
        l.add(c);
    }
}

TEST(ReceiverEd374Window, PresetsTheReceiverAndSearchesByTheStartOfTheBic) {
    setUp();
    cUFEBC u;
    u.mInit();
    participants(u);
    const Queue<tqReceiverRow> all = WorkplacePickers::receiverRows(u);
    std::string uis = "4525593000";
    ReceiverEd374Window w(all, uis);
    EXPECT_EQ(fromQs(w.bicText()->text()), "044525593");
    EXPECT_FALSE(w.bicText()->isEnabled());
    EXPECT_EQ(w.rows()->model()->rowCount(), 3);
    EXPECT_EQ(w.rows()->current(), 2u);
    save(w, "receiver_ed374.png");
    w.byBic()->setChecked(true);
    EXPECT_TRUE(w.bicText()->isEnabled());
    w.bicText()->setText(QStringLiteral("0445"));
    test::buttonOf(w, "Обновить")->click();
    EXPECT_EQ(w.rows()->model()->rowCount(), 2);
    w.rows()->select(1);
    w.choose();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(uis, "4525974000");
}

TEST(ReceiverEd374Window, TheEd244DialogsPickerSetsTheReceiverAndItsName) {
    setUp();
    test::ScriptedUi ui;
    cUFEBC u;
    u.mInit();
    u.SZCODE = "4525225000";
    u.LDATE = dateFromYmd(2024, 3, 15);
    u.LMINEDNO_TU = 1;
    u.LMAXEDNO_TU = 1000;
    participants(u);
    tqED244Answer a;
    Ed244Answer::preset(u, 2, a);
    Ed244AnswerWindow w(u, 2, a);
    QPushButton* dots = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (fromQs(b->toolTip()) == "Выбрать получателя сообщения")
            dots = b;
    ASSERT_TRUE(dots);
    onModal<ReceiverEd374Window>([](ReceiverEd374Window& p) {
        EXPECT_EQ(p.rows()->model()->rowCount(), 3);
        p.rows()->select(3);
        p.choose();
    });
    dots->click();
    EXPECT_EQ(w.form().EDRECEIVER.view(), "5004641000");
    // Leaving the picker changes nothing.
    onModal<ReceiverEd374Window>([](ReceiverEd374Window& p) { p.closeWith(0); });
    dots->click();
    EXPECT_EQ(w.form().EDRECEIVER.view(), "5004641000");
}

TEST(ExportFileWindow, SavesTheDataUnderTheNameGivenAndBeepsWithoutOne) {
    setUp();
    test::TempDir dir;
    test::ScriptedUi ui;
    const std::string name = (dir / "sub dir" / "ED501_Att_1.bin").string();
    const std::string data("a\0b\r\nв", 6);
    ExportFileWindow w(name, data);
    EXPECT_EQ(fromQs(w.windowTitle()), "Сохранение данных в файл");
    save(w, "export_file.png");
    EXPECT_EQ(w.save(), 0);
    EXPECT_EQ(test::readFile(name), data);
    EXPECT_TRUE(w.openButton()->isEnabled());
    w.findChildren<QLineEdit*>().front()->setText(QStringLiteral("   "));
    EXPECT_EQ(w.save(), -1);
    EXPECT_EQ(ui.beeps, 1);
}

using test::setField;

TEST(SelectED11x, PicksAnOrderOfTheDayWithItsED273AndRemembersTheDate) {
    setUp();
    test::ScriptedUi ui;
    cUFEBC u;
    u.mInit();
    u.SZCODE = "4525225000";
    u.LDATE = dateFromYmd(2024, 3, 15);
    const EdType* t = edRegistry().find("ED273");
    ASSERT_TRUE(t && t->table);
    const int32_t file = 7;
    EdAny p = edRegistry().make("ED273");
    setField(*t, p.rec.get(), "EDNO", {}, 300);
    setField(*t, p.rec.get(), "EDDATE", {}, u.LDATE);
    setField(*t, p.rec.get(), "EDAUTHOR", "4525000000", 0);
    std::memcpy(static_cast<char*>(p.rec.get()) + t->offFileId, &file, sizeof file);
    u.PQ("ED273")->add(p.rec.get());
    for (int32_t no : {21, 22}) {
        tqED1__ order;
        order.ED_TYPE = no == 21 ? 113 : 114;
        order.EDNO = no;
        order.EDDATE = u.LDATE;
        order.EDAUTHOR = "4525000000";
        order.ACCDOCNO = no * 10;
        order.GFILEPOS.ID = file;
        u.PQED11_->add(order);
    }
    // A payment of PQED1__ never shows here.
    tqED1__ other;
    other.ED_TYPE = 101;
    other.EDNO = 23;
    other.EDDATE = u.LDATE;
    other.EDAUTHOR = "4525000000";
    u.PQED1__->add(other);

    gEDRef key, second;
    key.EDDATE = u.LDATE;
    onModal<EpdPickWindow>([](EpdPickWindow& w) {
        EXPECT_EQ(fromQs(w.windowTitle()), "Поиск ED11?");
        EXPECT_EQ(w.rows()->rowCount(), 2);
        save(w, "select_ed11x.png");
        w.pickRow(1);
    });
    EXPECT_EQ(WorkplacePickers::mSelectED11x(u, u.PQED11_.get(), key, 1, &second), 1);
    EXPECT_EQ(key.EDNO, 22);
    EXPECT_EQ(second.EDNO, 300);
    EXPECT_EQ(second.EDAUTHOR.view(), "4525000000");
    EXPECT_EQ(WorkplacePickers::lastED11xDate(), u.LDATE);
    // Without a key to fill (flag 0) nothing is chosen.
    onModal<EpdPickWindow>([](EpdPickWindow& w) {
        w.search();
        w.pickRow(0);
        w.close();
    });
    gEDRef none;
    EXPECT_EQ(WorkplacePickers::mSelectED11x(u, nullptr, none, 0, nullptr), 0);
    EXPECT_EQ(none.EDNO, 0);
    EXPECT_EQ(ui.boxes().size(), 0u) << ui.transcript();
}

} // namespace
} // namespace tq
