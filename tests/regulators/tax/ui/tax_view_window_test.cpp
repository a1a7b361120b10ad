// The views of the tax office's 440-P documents: the payer tab FPL names, the bank or Bank of
// Russia tab FSVBANK names, the account lists by their rules, the types without a window, and
// every one of the thirteen windows offscreen with a screenshot.
#include "exchange/core/exd.h"
#include "regulators/tax/tax_view.h"
#include "regulators/tax/ui/tax_view_window.h"
#include "tax_doc_group.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tq::modules::tax {
void setupWindows();
}

namespace tq {
namespace {

using namespace modules::tax;

using test::docGroup;

// Searches every tab and returns the first group with the title, or null, which the tests use to
// show that a group is absent. The pointer leads into the view, so it must be fetched again after
// the view is refilled.
const P440ViewGroup* groupTitled(const P440View& v, std::string_view title) {
    for (const P440ViewTab& t : v.tabs)
        for (const P440ViewGroup& g : t.groups)
            if (g.title == title)
                return &g;
    return nullptr;
}

std::string valueOf(const P440ViewGroup& g, std::string_view label, std::size_t i = 0) {
    for (const P440ViewRow& r : g.rows)
        if (r.label == label && i < r.values.size())
            return r.values[i];
    return "<none>";
}

// Fills all the payer variants at once and lets kind alone choose between them. The persons have
// different surnames, Петров in gPLFL and Сидоров in gPFL, so the surname on the screen tells
// which one the view took.
GSVPL payer(int32_t kind) {
    GSVPL p;
    p.FPL = kind;
    p.gPLFL = {"500100732259", {"Петров", "Петр", "Петрович"}};
    p.gPFL.SZINNFL = "770000000001";
    p.gPFL.gFIO = {"Сидоров", "Сидор", "Сидорович"};
    p.gPLUL = {"7701000001", "770101001", "ООО \"Ромашка\""};
    p.gADRRF.SZGOROD = "Москва";
    return p;
}

TEST(TaxView, PayerBankAndAccountTabsFollowTheirFields) {
    GTRG trg;
    trg.SZNOMTREB = "17";
    trg.gSVPL = payer(0);
    P440View v;
    ASSERT_TRUE(p440View(docGroup("ТРЕБНОУПБГ", trg), v));
    EXPECT_EQ(v.caption, "Просмотр TRG");
    ASSERT_EQ(v.tabs.size(), 2u);
    EXPECT_EQ(v.tabs[1].title, "Требование");
    // Tabs count from 0, so the view opens on the request itself and not on the first tab.
    EXPECT_EQ(v.current, 1u);
    EXPECT_EQ(groupTitled(v, "Физ.лицо"), nullptr) << "FPL 0: no payer tab";
    EXPECT_NE(groupTitled(v, "СвБанк - Сведения о банке (филиале банка)"), nullptr);

    // The same payer data as before, but FPL 4 now brings up the person's group. This document
    // takes gPFL, hence Сидоров.
    trg.gSVPL = payer(4);
    ASSERT_TRUE(p440View(docGroup("ТРЕБНОУПБГ", trg), v));
    ASSERT_NE(groupTitled(v, "Физ.лицо"), nullptr);
    EXPECT_EQ(valueOf(*groupTitled(v, "Физ.лицо"), "ФИО:"), "Сидоров") << "the full form";

    GZSO zso;
    zso.gSVPL = payer(4);
    // With 2 the Bank of Russia group replaces the ordinary bank group; the next checks look for
    // the one and for the lack of the other.
    zso.FSVBANK = 2;
    zso.gUBR.SZBIK = "044525000";
    // "1" asks about all accounts, so the group has no list. The statement request below has "0"
    // and shows its three named accounts instead.
    zso.SZPOVSEM = "1";
    ASSERT_TRUE(p440View(docGroup("ЗАПНООСТАТ", zso), v));
    EXPECT_EQ(valueOf(*groupTitled(v, "Физ.лицо"), "ФИО:"), "Петров") << "one tab, short form";
    EXPECT_EQ(groupTitled(v, "СвБанк - Сведения о банке (филиале банка)"), nullptr);
    EXPECT_EQ(valueOf(*groupTitled(v, "Сведения о подразделении Банка России"), "БИК:"),
              "044525000");
    EXPECT_FALSE(groupTitled(v, "По всем счетам")->hasList);

    GZSV zsv;
    zsv.SZPOVSEM = "0";
    zsv.PQPOUKAZANNYM = {
        {"40702810000000000001"}, {"40702810000000000002"}, {"40702810000000000003"}};
    ASSERT_TRUE(p440View(docGroup("ЗАПНОВЫПИС", zsv), v));
    const P440ViewGroup* named = groupTitled(v, "По указанным счетам");
    ASSERT_TRUE(named && named->hasList);
    EXPECT_EQ(named->list.rows.size(), 3u);
    EXPECT_EQ(v.tabs[1].title, "Запрос об остатках");

    GRPO rpo;
    // Both lists are filled, so the checks show which one wins and not merely which one has data.
    rpo.PQKESP = {{"K1", "643"}};
    rpo.PQSCHET = {{"40702810000000000001", "1"}};
    ASSERT_TRUE(p440View(docGroup("РЕШНОПРИОС", rpo), v));
    bool kesp = false, schet = false;
    // The first column heading identifies a list, so both flags are gathered over all the groups
    // of the tab before they are judged.
    for (const P440ViewGroup& g : v.tabs[1].groups)
        if (g.hasList) {
            kesp |= g.list.heads[0] == "ИдКЭСП";
            schet |= g.list.heads[0] == "Счет";
        }
    EXPECT_TRUE(kesp);
    EXPECT_FALSE(schet) << "the electronic-money list wins";
}

TEST(TaxView, TheBanksOwnDocumentsHaveNoWindow) {
    test::ScriptedUi ui;
    ui.on("",
          "Документ с типом информации ПОДБНПРИНТ не просматривается: для него нет окна.||"
          "Подробности: mView_gFile not supprorts ПОДБНПРИНТ",
          BtnOk, 1);
    cEXD exd; // not used for these documents
    // A type without a window is told to the operator and still returns 0. The type name also goes
    // to the clipboard.
    EXPECT_EQ(mView_gFile(exd, docGroup("ПОДБНПРИНТ", GPB{})), 0);
    EXPECT_EQ(ui.clipboard(), "ПОДБНПРИНТ");
}

// The order list of a decision shows the order kind's code and explanation under the group
// "ВидПоруч" and its amounts right-aligned; an order's status box, not its amount, carries the
// tip of field 101; the named accounts of a request come in the list of accounts.
TEST(TaxView, OrderListsAndOrderBoxesShowTheirHeadingsAndTips) {
    GAPZ apz;
    // Nine values for a table of eight columns: the amount shown is the seventh, "1,500.00", and
    // the ninth, "150000", has no column.
    apz.PQOTOZVPORUCH = {{"12", "2019-03-01", "1", "Платежное поручение", "40702810000000000001",
                          "Расчетный", "1,500.00", "Поручение", "150000"}};
    P440View v;
    ASSERT_TRUE(p440View(docGroup("РЕШНОТЗПОР", apz), v));
    {
        // The block ends the window before v is filled for the next document.
        TaxViewWindow w(v, {});
        QTableWidget* t = nullptr;
        // The table is recognised by its eight columns.
        for (QTableWidget* c : w.findChildren<QTableWidget*>())
            if (c->columnCount() == 8)
                t = c;
        ASSERT_TRUE(t);
        // A line break in a heading puts the group's name over the column's own, so "ВидПоруч"
        // stands above both of its columns.
        const char* heads[] = {"НомПоруч", "ДатаПоруч", "ВидПоруч\nКод", "ВидПоруч\nВидПоручПоясн",
                               "НомСчПл",  "ВидСч",     "СумПлат",       "НаимФПоруч"};
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(fromQs(t->horizontalHeaderItem(c)->text()), heads[c]) << c;
        ASSERT_EQ(t->rowCount(), 1);
        EXPECT_EQ(fromQs(t->item(0, 6)->text()), "1,500.00");
        // Alignment is a set of flags, so the right-hand bit is tested by itself; the first column
        // must not have it.
        EXPECT_TRUE(t->item(0, 6)->textAlignment() & Qt::AlignRight);
        EXPECT_FALSE(t->item(0, 0)->textAlignment() & Qt::AlignRight);
    }

    GPNO pno;
    pno.FSZSUMPLAT = "1,000.00";
    pno.SZSTATUS = "02";
    ASSERT_TRUE(p440View(docGroup("ПОРУЧСЧЕТН", pno), v));
    {
        TaxViewWindow w(v, {});
        QLineEdit *sum = nullptr, *status = nullptr;
        // The boxes are found by the text they show, which works because the amount and the status
        // were given different values.
        for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
            if (e->text() == u"1,000.00"_qs)
                sum = e;
            if (e->text() == u"02"_qs)
                status = e;
        }
        ASSERT_TRUE(sum && status);
        EXPECT_TRUE(sum->toolTip().isEmpty());
        EXPECT_EQ(fromQs(status->toolTip()), "Статус составителя расчетного документа (101)");
    }

    GZSV zsv;
    zsv.SZPOVSEM = "0";
    zsv.PQPOUKAZANNYM = {{"40702810000000000001"}};
    ASSERT_TRUE(p440View(docGroup("ЗАПНОВЫПИС", zsv), v));
    const P440ViewGroup* named = groupTitled(v, "По указанным счетам");
    ASSERT_TRUE(named);
    // The list has a second heading although only the account number was supplied, so the number
    // must be in column 0.
    EXPECT_EQ(named->list.heads, (std::vector<std::string>{"Счет", "Тип Счета"}));
    EXPECT_EQ(named->list.rows[0][0], "40702810000000000001");
}

TEST(TaxView, EveryWindowOpensOffscreen) {
    // A few documents get data for their lists, amounts and payer kinds; the others stay
    // default-built, so each window must also open on empty fields.
    GAPZ apz;
    apz.PQOTOZVPORUCH = {{"12", "2019-03-01", "1", "Платежное поручение", "40702810000000000001",
                          "Расчетный", "1,500.00", "Поручение", "150000"}};
    GPNO pno;
    pno.SZNOMPORUCH = "55";
    pno.FSZSUMPLAT = "1,000.00";
    pno.SZNAZNPL = "Налог на прибыль";
    GZSN zsn;
    // FSVBANK 1 names the ordinary bank, and payer kinds 2 and 3 are ones that the tab test above
    // does not use.
    zsn.FSVBANK = 1;
    zsn.gSVBANK.SZBIK = "044000001";
    zsn.gSVPL = payer(2);
    GTRB trb;
    trb.gSVPL = payer(3);
    // A line break inside a value, for the field that has to show several lines.
    trb.SZSVEDVZYSK = "Сведения\nо взыскании";
    const std::vector<gFile> all = {
        docGroup("РЕШНОПРИОС", GRPO{}), docGroup("РЕШНООТМЕН", GROO{}), docGroup("ПОРУЧСЧЕТН", pno),
        docGroup("ПОРУЧПЕРЕВ", GPPD{}), docGroup("ПОРУЧКЭСПН", GPKO{}), docGroup("РЕШНОПДПОР", GAPN{}),
        docGroup("РЕШНООТПОР", GAPO{}), docGroup("РЕШНОТЗПОР", apz),    docGroup("ЗАПНОНАЛИЧ", zsn),
        docGroup("ЗАПНООСТАТ", GZSO{}), docGroup("ЗАПНОВЫПИС", GZSV{}), docGroup("ТРЕБНОПЕРН", trb),
        docGroup("ТРЕБНОУПБГ", GTRG{})};
    for (const gFile& g : all) {
        P440View v;
        ASSERT_TRUE(p440View(g, v)) << g.SZTIPINF;
        TaxViewWindow w(v, {});
        w.show();
        QApplication::processEvents();
        auto* tabs = w.findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        // The window has to open on the tab that the view names as current, the second one.
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(fromQs(w.windowTitle()), v.caption);
        // The caption ends in a three-letter code, as in "Просмотр TRG", and the last three bytes
        // are that code even though the Cyrillic before it takes two bytes a letter. The code
        // keeps the screenshots apart, so it must differ between windows.
        const std::string name = v.caption.substr(v.caption.size() - 3);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/tax_view_" + name + ".png"));
    }
}

} // namespace
} // namespace tq
