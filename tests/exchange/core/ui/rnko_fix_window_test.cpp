// The RNKO correction of a deal-passport form's sent list: the records whose passport is
// registered under another RNKO are found, put right in the journal and counted from what the
// journal holds afterwards; opened from the sent list's special-functions button.
#include "exchange/core/exd_handler_ps.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/rnko_fix_window.h"
#include "exchange/core/ui/sent_list_window.h"
#include "support/regulator_traits.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tq {
namespace {

// Answers the passport lookup from a map. A passport missing from it gives -1 and leaves out
// untouched, which is how the tests present one the module does not know.
struct Passports : ExdHandlerPS {
    std::map<std::string, std::string> rnko;
    int mGetRNKOByPS(std::string_view ps, std::string& out) override {
        auto it = rnko.find(std::string(ps));
        if (it == rnko.end())
            return -1;
        out = it->second;
        return 0;
    }
};

// Opens the journal and adds one form of type 13 whose sent list the tests fill. The ps pointer
// stays at hand so that a test can set the registered RNKO values after the handler is installed.
struct RnkoFix : test::JournalFixture {
    Passports* ps = nullptr;
    int32_t form = 0;
    void SetUp() override {
        test::JournalFixture::SetUp();
        ps = test::installHandler<Passports>(*exd, "ps");
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        ZN_EXDList f;
        f.szName = "Паспорта сделок";
        f.lType = 13;
        std::string err;
        form = exd->journal().mAdd_EXDList(f, err);
    }
    // A sent record with its passport as the file name of its receipt of type 3.
    int32_t sent(const char* rnko, const char* passport) {
        // The counter is static and grows with every call, so records that are otherwise alike
        // differ in their control sum: the first gets 101, the next 102.
        static int32_t sum = 100;
        int32_t id = exd->journal().mAdd_EXDSent_Short(form, ++sum, 0, "", "20260101120000",
                                                       "20260101", rnko, "PS");
        // An empty passport adds no receipt at all, which gives a sent record without a passport.
        if (*passport)
            exd->journal().mSaveKVTFileInDB_Short(id, 3, "квитанция", passport);
        return id;
    }
};

TEST_F(RnkoFix, RecordsOfAnotherBanksPassportsAreFoundAndPutRight) {
    int32_t a = sent("1234", "PS-1");
    sent("1234", "PS-2");
    int32_t c = sent("9999", "PS-3");
    sent("1234", "");       // no passport
    sent("1234", "PS-404"); // a passport the module does not know
    // PS-1 is journaled under 1234 but registered under 5555, and PS-3 under 9999 but registered
    // under 1234, so both need a change. PS-2 already matches. With the record without a passport
    // and the unknown PS-404 passed over, two fixes remain.
    ps->rnko = {{"PS-1", "5555"}, {"PS-2", "1234"}, {"PS-3", "1234"}};
    Queue<ZN_EXDSent> list;
    exd->journal().mFill_qSent_OfForm(form, list);

    RnkoFixWindow w(*exd, list);
    w.query();
    ASSERT_EQ(w.fixes().records(), 2u);
    // Keyed by record ID, so the checks do not depend on the order in which the query lists the
    // fixes.
    std::map<int32_t, tqRnkoFix> byId;
    for (const tqRnkoFix& f : w.fixes())
        byId[f.ID] = f;
    EXPECT_EQ(byId[a].SZPS.str(), "PS-1");
    EXPECT_EQ(byId[a].SZRNKO.str(), "1234");
    EXPECT_EQ(byId[a].SZRNKONEW.str(), "5555");
    EXPECT_EQ(byId[c].SZRNKONEW.str(), "1234");
    EXPECT_EQ(w.status(), qs("Записей на изменение 2"));

    w.apply();
    EXPECT_EQ(w.status(), qs("Изменено 2 из 2"));
    ZN_EXDSent r;
    // The record is read back from the journal, because the window's own rows would not prove that
    // the change was stored.
    exd->journal().mGet_EXDSent_ByID(r, a);
    EXPECT_EQ(r.RNKO.str(), "5555");
    exd->journal().mGet_EXDSent_ByID(r, c);
    EXPECT_EQ(r.RNKO.str(), "1234");

    // Once right, nothing is left to change.
    exd->journal().mFill_qSent_OfForm(form, list);
    // The list the window was built on has just been refilled, so this second query must work from
    // the corrected records. The answer is registered first because query() raises the box when it
    // finds nothing.
    ui.on("Исправление RNKO", "Записей для изменения не найдено!", BtnOk, 1);
    w.query();
    EXPECT_TRUE(w.fixes().empty());
}

TEST_F(RnkoFix, ARecordGoneBeforeTheChangeIsNotCounted) {
    int32_t a = sent("1234", "PS-1");
    int32_t b = sent("1234", "PS-2");
    ps->rnko = {{"PS-1", "5555"}, {"PS-2", "6666"}};
    Queue<ZN_EXDSent> list;
    exd->journal().mFill_qSent_OfForm(form, list);
    Queue<tqRnkoFix> fixes;
    // The query runs while both records exist, so it returns 2. Deleting one afterwards leaves a
    // fix in the queue whose record is gone.
    ASSERT_EQ(exd->mRnkoFix_Query(list, fixes, {}), 2);
    exd->journal().mDeleteSentWithKVT(b);
    ui.on("Запись об отправке не обновлена", "не найдена", BtnOk);
    // Reading the deleted record raises this box as well, with its ID in the text.
    ui.on(
        "Ошибка чтения отправленного документа",
        "Отправленный документ с ID = " + std::to_string(b) +
            " не прочитан из файла отправленных документов.||Подробности: get(dbEXDSent, st:iID) " +
            std::to_string(b),
        BtnOk);
    std::vector<std::string> lines;
    // Progress is reported for both fixes, yet the result is 1: the number tells how many changes
    // took effect, not how many were tried.
    EXPECT_EQ(exd->mRnkoFix_Apply(fixes, [&](const std::string& s) { lines.push_back(s); }), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Изменение 1 из 2", "Изменение 2 из 2"}));
    (void)a;
}

TEST_F(RnkoFix, TheSentListOpensItForDealPassportForms) {
    test::RegulatorTraits traits(*exd);
    sent("1234", "PS-1");
    SentListWindow w(*exd, form);
    EXPECT_TRUE(w.specialButton()->isEnabled());
    EXPECT_EQ(w.specialButton()->text(), qs("Правка RNKO"));
    bool opened = false;
    // special() opens a modal window and returns after it closes, so the check has to be queued
    // beforehand. reject() then ends the modal loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is active and when it is of another type,
        // so opened becomes true for an RnkoFixWindow alone.
        auto* r = qobject_cast<RnkoFixWindow*>(QApplication::activeModalWidget());
        opened = r != nullptr;
        if (r)
            r->reject();
    });
    w.special();
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace tq
