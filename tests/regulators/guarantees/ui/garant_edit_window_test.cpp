// "Гарантия": the editor on the example guarantee - its rules as the operator works, what "Да"
// keeps, the read-only modes and the goods and excise-stamp windows.
#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/ui/garant_edit_window.h"
#include "regulators/guarantees/ui/list_record_window.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace tq::modules::guarantees {

void setupWindows();

namespace {

class GarantEdit : public ::testing::Test {
protected:
    void SetUp() override {
        setupWindows();
        bg.LISTS.SPR = fs::fromPosix(dir.str() + "/spr") + "\\";
        gSvedeniaPodpisant s;
        s.SZFIO1 = "Иванов И.И.";
        bg.mIniPodpisant(s, 0);
        ASSERT_EQ(bg.mLoad_gGarant(g, fs::fromPosix(TQ_BG_DATA "/guarantee.xml")), 0);
        // The editor keeps taxpayer numbers and accounts to their control digits: the
        // example's guarantor and principal get real ones.
        g.GGARANTSVED.SZINNGARANT = "7707083893";
        g.GGARANTSVED.SZBIC = "044525225";
        g.GGARANTSVED.SZNOMKORSCHET = "30101810400000000225";
        g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZPRINCIPALINN = "7702000004";
    }
    void TearDown() override { BgWindows::bind(nullptr); }
    static std::string shown(kit::Entry* e) { return fromQs(e->text()); }
    void shot(GarantEditWindow& w, const char* name) {
        w.resize(900, 760);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/" + name));
    }

    test::TempDir dir;
    cEXD_BG bg;
    gGarant g;
};

TEST_F(GarantEdit, ChangeAppliesTheRulesAndKeepsWhatItShows) {
    test::ScriptedUi ui;
    g.GSVEDENIAPODPISANT = {};
    GarantEditWindow w(bg, g, 2);
    EXPECT_EQ(fromQs(w.windowTitle()), "Гарантия Изменение");
    EXPECT_EQ(w.pages()->currentIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        w.pages()->setCurrentIndex(i);
        shot(w, ("bg_edit_tab" + std::to_string(i + 1) + ".png").c_str());
    }
    // A paper guarantee without signers takes them from the defaults file.
    EXPECT_TRUE(w.signers()->isEnabled());
    EXPECT_EQ(shown(w.entryOf("ФИО1")), "Иванов И.И.");
    EXPECT_TRUE(w.marks()->isEnabled());
    EXPECT_FALSE(w.resident()->isHidden());
    EXPECT_TRUE(w.nonResident()->isHidden());
    EXPECT_FALSE(fromQs(w.obligation()->text()).empty());

    // A general security is of kind 200000, which has no excise stamps; back to simple keeps it.
    QComboBox* type = w.choice("ТипГарант:");
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_EQ(shown(w.entryOf("ВидОбязат")), "200000");
    EXPECT_FALSE(w.marks()->isEnabled());
    type->setCurrentIndex(0);
    emit type->activated(0);
    EXPECT_EQ(g.SZVIDOBYAZT.str(), "200000");

    QComboBox* rez = w.choice("ПризнакРез:");
    rez->setCurrentIndex(0);
    emit rez->activated(0);
    EXPECT_TRUE(w.resident()->isHidden());
    EXPECT_FALSE(w.nonResident()->isHidden());

    // An electronic guarantee has no signers.
    QComboBox* kind = w.choice("ВидГарант:");
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_FALSE(w.signers()->isEnabled());

    ui.setClipboard("1.500.000,00");
    w.pasteAmount();
    EXPECT_EQ(shown(w.entryOf("Сумма:")), "1 500 000,00");

    // A country code not in the list empties the name beside it.
    kit::Entry* country = w.entryOf("КодСтраны");
    country->setText(qs("ZZ"));
    emit country->textEdited(qs("ZZ"));
    emit country->editingFinished();
    EXPECT_EQ(g.GGARANTSVED.GADRESSGARANT.SZKODSTRANY.str(), "ZZ");
    EXPECT_EQ(shown(w.entryOf("НаимСтраны")), "");

    w.entryOf("НомПредГарант:")->setText(qs("БГ-1"));
    w.buttonOf("Да")->click();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(g.SZNOMPREDGARANT.str(), "БГ-1");
    EXPECT_EQ(g.SZSUMMA.v, 150000000);
    EXPECT_EQ(g.SZVIDGARANT.str(), "1");
    EXPECT_EQ(g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ.str(), "0");
    EXPECT_EQ(g.GSVEDENIAPODPISANT.SZFIO1.str(), "Иванов И.И.");
}

// "Да" keeps no guarantee without its guarantor's or its principal's name: the box names the
// field, its tab comes forward and the window stays open.
TEST_F(GarantEdit, YesRefusesAGuaranteeWithoutGuarantorOrPrincipal) {
    test::ScriptedUi ui;
    GarantEditWindow w(bg, g, 2);
    const std::string principal = g.GSVEDENIAPRINCIPAL.SZNAIMPRINCIPAL.str();
    ASSERT_FALSE(principal.empty());
    w.entryOf("НаимГарант:")->setText(qs(" "));
    ui.on("НаимГарант", "НаимГарант: поле должно быть заполнено", BtnOk, 1);
    w.buttonOf("Да")->click();
    EXPECT_NE(w.result(), 1);
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    w.entryOf("НаимГарант:")->setText(qs("АО Банк"));
    w.entryOf("НаимПринципал:")->setText(qs(""));
    ui.on("НаимПринципал", "НаимПринципал: поле должно быть заполнено", BtnOk, 1);
    w.buttonOf("Да")->click();
    EXPECT_NE(w.result(), 1);
    EXPECT_EQ(w.pages()->currentIndex(), 1);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    w.entryOf("НаимПринципал:")->setText(qs(principal));
    w.buttonOf("Да")->click();
    EXPECT_EQ(w.result(), 1);
    EXPECT_EQ(g.GGARANTSVED.SZNAIMGARANT.str(), "АО Банк");
}

// "Да" keeps no taxpayer number, KPP, BIC or account that breaks its rule: the box says the
// field and the rule, and the guarantee keeps what it had.
TEST_F(GarantEdit, YesRefusesIdentifiersThatBreakTheirRules) {
    test::ScriptedUi ui;
    GarantEditWindow w(bg, g, 2);
    const gGarant before = g;
    const struct {
        const char* prompt;
        const char* typed;
        const char* said;
    } wrong[] = {
        {"ИННГарант", "7707083890", "ИННГарант: неверное контрольное число ИНН"},
        {"БИК", "04452522", "БИК: БИК - 9 цифр"},
        {"НомКорСчет", "30101810000000000225", "НомКорСчет: неверный ключ счета при БИК 044525225"},
        {"ПринципалИНН:", "77020000", "ПринципалИНН: ИНН - 10 цифр"},
        {"КПП:", "7702-1001", "КПП: КПП - 9 знаков"},
        {"БИК:", "04452522X", "БИК: БИК - 9 цифр"},
        {"НомРасчСчет:", "40702810000000000000", "НомРасчСчет: неверный ключ счета при БИК 044525225"},
    };
    // The principal's account is keyed against the principal's bank.
    w.entryOf("БИК:")->setText(qs("044525225"));
    w.entryOf("НомРасчСчет:")->setText(qs("40702810938000000001"));
    for (const auto& c : wrong) {
        kit::Entry* e = w.entryOf(c.prompt);
        ASSERT_NE(e, nullptr) << c.prompt;
        const QString was = e->text();
        e->setText(qs(c.typed));
        ui.on("", c.said, BtnOk, 1);
        w.buttonOf("Да")->click();
        EXPECT_NE(w.result(), 1) << c.prompt;
        e->setText(was);
    }
    EXPECT_EQ(ui.boxes().size(), std::size(wrong)) << ui.transcript();
    EXPECT_EQ(g.GGARANTSVED.SZINNGARANT.str(), before.GGARANTSVED.SZINNGARANT.str());
    EXPECT_EQ(g.GGARANTSVED.SZNOMKORSCHET.str(), before.GGARANTSVED.SZNOMKORSCHET.str());
    EXPECT_EQ(g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZKPP.str(),
              before.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZKPP.str());
    // Right values are kept.
    w.buttonOf("Да")->click();
    EXPECT_EQ(w.result(), 1) << ui.transcript();
    EXPECT_EQ(g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZNOMRASCHSCHET.str(), "40702810938000000001");
    EXPECT_EQ(g.GSVEDENIAPRINCIPAL.GPRINCIPALREZ.SZBIC.str(), "044525225");
}

// What the program's own reader would not take back, and a guarantee that makes no sense, is
// refused on "Да": a negative sum, a validity before the issue date, a control character in a
// name. The window stays on the field with what was typed; a right value is then kept.
TEST_F(GarantEdit, YesRefusesWhatTheReaderWouldNotReadBack) {
    test::ScriptedUi ui;
    GarantEditWindow w(bg, g, 2);
    w.entryOf("ДатаВыдачи:")->setText(qs("2026-03-05"));
    const struct {
        const char* prompt;
        const char* typed;
        const char* caption;
        const char* said;
    } wrong[] = {
        {"Сумма:", "-100.00", "Сумма", "Сумма гарантии не может быть отрицательной: -100.00"},
        {"СрокДейст:", "2026-03-04", "СрокДейст",
         "Срок действия гарантии (СрокДейст: 2026-03-04) раньше даты ее выдачи (ДатаВыдачи: "
         "2026-03-05)"},
        {"НаимГарантСокр:", "ООО \x01Банк", "Гарантия не сохранена", "управляющий символ"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.prompt);
        kit::Entry* e = w.entryOf(c.prompt);
        ASSERT_NE(e, nullptr);
        const QString was = e->text();
        e->setText(qs(c.typed));
        ui.clear();
        ui.on(c.caption, c.said, BtnOk, 1);
        w.buttonOf("Да")->click();
        EXPECT_NE(w.result(), 1);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(fromQs(e->text()), c.typed) << "the typed value stays";
        e->setText(was);
    }
    w.entryOf("Сумма:")->setText(qs("100.00"));
    w.entryOf("СрокДейст:")->setText(qs("2026-03-05"));
    ui.clear();
    w.buttonOf("Да")->click();
    EXPECT_EQ(w.result(), 1) << ui.transcript();
    EXPECT_EQ(g.LSROKDEIST, g.LDATAGARANT);
}

// The print of a guarantee file that cannot be read says why.
TEST_F(GarantEdit, APrintOfAnUnreadableFileSaysWhy) {
    test::ScriptedUi ui;
    std::string text;
    ASSERT_TRUE(fs::readAll(fs::fromPosix(TQ_BG_DATA "/guarantee.xml"), text));
    const std::string attr = test::utf8(u8"ДатаВыдачи=\"");
    const std::size_t at = text.find(attr);
    ASSERT_NE(at, std::string::npos);
    const std::string bad = dir.str() + "/bad.xml";
    ASSERT_TRUE(fs::writeAtomic(bad, text.substr(0, at) + attr + "05.03.2026\"" +
                                         text.substr(text.find('"', at + attr.size()) + 1)));
    EXPECT_NE(bg.mLoad_gGarant(g, bad), 0);
    ASSERT_FALSE(bg.REFUSED.empty());
    EXPECT_NE(bg.REFUSED.find("не дата"), std::string::npos) << cp1251ToUtf8(bg.REFUSED);
}

TEST_F(GarantEdit, SignersReadFromTheFileStay) {
    GarantEditWindow w(bg, g, 2);
    EXPECT_EQ(shown(w.entryOf("ФИО1")), "");
    EXPECT_EQ(shown(w.entryOf("ФИО2")), "Петров П.П.");
}

// The guarantor's "Сохранить" and "Загрузить" go through the defaults file.
TEST_F(GarantEdit, GuarantorDefaultsSaveAndLoad) {
    auto byTip = [](QWidget& w, const char* tip) -> QPushButton* {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->toolTip()) == tip)
                return b;
        return nullptr;
    };
    GarantEditWindow w(bg, g, 2);
    w.entryOf("НаимГарантСокр:")->setText(qs("Банк-2"));
    byTip(w, "Сохранить в INI файле данные по КО")->click();
    gGarantSved saved;
    bg.mIniGarantSved(saved, 1);
    EXPECT_EQ(saved.SZNAIMGARANTSOKR.str(), "Банк-2");
    EXPECT_EQ(saved.SZINNGARANT.str(), g.GGARANTSVED.SZINNGARANT.str());

    saved.SZNAIMGARANTSOKR = "Банк-3";
    bg.mIniGarantSved(saved, 0);
    byTip(w, "Загрузить из INI файла данные по КО")->click();
    EXPECT_EQ(shown(w.entryOf("НаимГарантСокр:")), "Банк-3");
    EXPECT_EQ(g.GGARANTSVED.SZNAIMGARANTSOKR.str(), "Банк-3");
}

TEST_F(GarantEdit, DeleteShowsEverythingReadOnlyAndViewHasNoYes) {
    {
        GarantEditWindow w(bg, g, 3);
        EXPECT_EQ(fromQs(w.windowTitle()), "Гарантия Удаление");
        for (kit::Entry* e : w.findChildren<kit::Entry*>())
            EXPECT_FALSE(e->isEnabled()) << fromQs(e->text());
        for (QComboBox* c : w.findChildren<QComboBox*>())
            EXPECT_FALSE(c->isEnabled());
        EXPECT_TRUE(w.pages()->isEnabled());
        EXPECT_TRUE(w.buttonOf("Да")->isEnabled());
        shot(w, "bg_edit_delete.png");
    }
    GarantEditWindow v(bg, g, 4);
    EXPECT_TRUE(v.buttonOf("Да")->isHidden());
    EXPECT_FALSE(v.buttonOf("Да")->isEnabled());
    EXPECT_TRUE(v.buttonOf("Выход")->isEnabled());
}

// The new guarantee opens within the screen: what its pages need beyond it scrolls.
TEST_F(GarantEdit, NewGuaranteeOpensWithinTheScreen) {
    test::ScriptedUi ui;
    GarantEditWindow w(bg, g, 1);
    EXPECT_EQ(fromQs(w.windowTitle()), "Гарантия Новая");
    w.show();
    QApplication::processEvents();
    EXPECT_LE(w.frameGeometry().width(), kit::windowRoom(&w).width());
    EXPECT_LE(w.frameGeometry().height(), kit::windowRoom(&w).height());
    EXPECT_TRUE(w.buttonOf("Выход")->isVisibleTo(&w));
    w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_edit_new.png"));
}

TEST_F(GarantEdit, GoodsAndStampWindowsAddChangeAndCancel) {
    test::ScriptedUi ui;
    GarantEditWindow w(bg, g, 2);
    ASSERT_EQ(w.goodsList()->model()->rowCount(), 1);
    ASSERT_EQ(w.marksList()->model()->rowCount(), 2);
    {
        // The obligation's number and the application stand under their elements' headings.
        QAbstractItemModel* m = w.marksList()->model();
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), u"РеквОбязат\nНомОбязат"_qs);
        EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), u"ЗаявМарки\nНомЗаявМарк"_qs);
    }

    // Add starts from the highlighted record; "Отмена" adds nothing.
    w.goodsList()->select(1);
    std::string prefilled;
    test::whenModal<ListRecordWindow>([&](ListRecordWindow* r) {
        prefilled = fromQs(r->findChildren<kit::Entry*>().at(0)->text());
        test::buttonOf(*r, "Отмена")->click();
    });
    w.listAction(false, 1);
    EXPECT_EQ(prefilled, "Сигареты");
    EXPECT_EQ(w.goodsList()->model()->rowCount(), 1);

    test::whenModal<ListRecordWindow>([&](ListRecordWindow* r) {
        EXPECT_EQ(fromQs(r->windowTitle()), "Сведения о товарах Добавление записи");
        r->findChildren<kit::Entry*>().at(0)->setText(qs("Табак"));
        r->grab().save(QString::fromStdString(test::binaryDir() + "/bg_edit_goods.png"));
        test::buttonOf(*r, "Да")->click();
    });
    w.listAction(false, 1);
    ASSERT_EQ(g.PQSVEDENIATOVAR->size(), 2u);
    EXPECT_EQ((*g.PQSVEDENIATOVAR)[1].SZINFOTOVAR.str(), "Табак");
    EXPECT_EQ(w.goodsList()->model()->rowCount(), 2);

    // A change of the second stamp record; delete shows it read-only and removes it.
    w.marksList()->select(2);
    test::whenModal<ListRecordWindow>([&](ListRecordWindow* r) {
        EXPECT_EQ(fromQs(r->windowTitle()), "Сведения о марках Изменение записи");
        r->grab().save(QString::fromStdString(test::binaryDir() + "/bg_edit_marks.png"));
        r->findChildren<kit::Entry*>().back()->setText(qs("З-9"));
        test::buttonOf(*r, "Да")->click();
    });
    w.listAction(true, 2);
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[1].GZAYAVMARKI.SZNOMZAYAVMARK.str(), "З-9");
    w.marksList()->select(1);
    test::whenModal<ListRecordWindow>([&](ListRecordWindow* r) {
        for (kit::Entry* e : r->findChildren<kit::Entry*>())
            EXPECT_FALSE(e->isEnabled());
        test::buttonOf(*r, "Да")->click();
    });
    w.listAction(true, 3);
    ASSERT_EQ(g.PQSVEDENIAMARKI->size(), 1u);
    EXPECT_EQ((*g.PQSVEDENIAMARKI)[0].GZAYAVMARKI.SZNOMZAYAVMARK.str(), "З-9");
    EXPECT_EQ(w.marksList()->model()->rowCount(), 1);
}

} // namespace
} // namespace tq::modules::guarantees
