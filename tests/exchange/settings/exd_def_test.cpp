// Catalogues of step kinds and form types, the default forms of an empty journal and the
// default step sets of the form types.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/steps/step_slots.h"
#include "settings_fixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace tq::test {
namespace {

using Catalogues = SettingsFixture;

// The kinds are already in the queue when the test starts. A fill with 0 and a fill with 1 must
// both end at 66 rows; one that appended to what is there would give 132.
TEST_F(Catalogues, StepKindsAreFilledOnceAndSorted) {
    EXPECT_EQ(exd->PQSTEPS->records(), 66u);
    def->mFill_qStepKinds(0);
    EXPECT_EQ(exd->PQSTEPS->records(), 66u);
    def->mFill_qStepKinds(1);
    ASSERT_EQ(exd->PQSTEPS->records(), 66u);
    std::vector<int32_t> ids;
    for (const tqStepKind& k : *exd->PQSTEPS)
        ids.push_back(k.ID);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (int32_t none : {9, 19, 20, 26, 36})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), none), 0) << none;
    // The kinds of the default sets of types 24 and 31 have rows: the step editor keeps them.
    for (int32_t used : {67, 68, 69, 70})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), used), 1) << used;
    // 36 is one of the absent numbers above, so the row after 35 is 37. Stepping to both
    // neighbours is valid only while 35 is neither first nor last.
    auto at = std::find(ids.begin(), ids.end(), 35);
    ASSERT_NE(at, ids.end());
    EXPECT_EQ(*(at - 1), 34);
    EXPECT_EQ(*(at + 1), 37);
    EXPECT_EQ(exd->PQSTEPS->get(1)->STR, "Неопределено");
}

TEST_F(Catalogues, FormTypes) {
    ASSERT_EQ(exd->PQTYPE->records(), 31u);
    std::vector<int32_t> ids;
    int visible = 0;
    for (const tqFormType& t : *exd->PQTYPE) {
        ids.push_back(t.ID);
        // The comparison adds 1 for a shown type and 0 for a hidden one: 29 of the 31 rows means
        // two hidden.
        visible += t.FHIDDEN == 0;
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::vector<int32_t>(ids.end() - 3, ids.end()), (std::vector<int32_t>{31, 32, 99}));
    for (int32_t none : {2, 3, 30})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), none), 0);
    EXPECT_EQ(visible, 29);
    for (const tqFormType& t : *exd->PQTYPE) {
        if (t.ID == 99) {
            EXPECT_EQ(t.SZDESC, " - разбор");
        }
        if (t.ID == 32) {
            EXPECT_EQ(t.SZDESC, "МПСО со вложениями ");
        }
        if (t.ID == 15) {
            EXPECT_EQ(t.SZSENDTOXML, "fns440");
        }
    }
}

TEST_F(Catalogues, DefaultFormsOfHeadOfficeAndBranch) {
    def->mReadIni();
    Queue<ZN_EXDList> forms;
    def->mDefaultForms(forms);
    ASSERT_EQ(forms.records(), 7u);
    std::vector<int32_t> ids;
    for (const ZN_EXDList& f : forms)
        ids.push_back(f.ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{18, 2, 61, 10, 79, 80, 83}));
    // The argument of get() is a position counted from 1, not an ID: get(2) is form 2 only because
    // it stands second in the list above, and get(1) is form 18.
    EXPECT_EQ(forms.get(2)->lBankType, 1);
    EXPECT_EQ(forms.get(2)->lDate1, journalDateValue("20171101"));
    EXPECT_EQ(forms.get(1)->lBankType, 0);

    exd->SZNUMFIL = "0002";
    // The queue still holds the head-office rows, with lBankType 1 and 0 among them, so the loop
    // below passes only if this call replaces the content instead of adding to it.
    def->mDefaultForms(forms);
    for (const ZN_EXDList& f : forms)
        EXPECT_EQ(f.lBankType, 2) << f.ID;

    Queue<tqFormDate> dates;
    def->mDefaultFormDates(dates);
    ASSERT_EQ(dates.records(), 1u);
    EXPECT_EQ(dates.get(1)->SZCODE, "KNC");
    EXPECT_EQ(dates.get(1)->SZNAME, "Форма 652");
}

TEST_F(Catalogues, EmptyJournalIsFilledOnYesOnly) {
    def->mReadIni();
    ui.on("Внимание!", "База пуста", BtnNo, 1);
    Queue<ZN_EXDList> forms;
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), 0);
    EXPECT_TRUE(forms.empty());
    ui.on("Внимание!", "База пуста", BtnYes, 1);
    EXPECT_EQ(exd->journal().mFillDefaultForms(forms), 0);
    Queue<ZN_EXDList> stored;
    exd->journal().mFill_qList(stored);
    EXPECT_EQ(stored.records(), 7u);
}

struct DefaultSteps : SettingsFixture {
    Queue<ZN_EXDList> forms;
    int32_t form(int32_t type, const char* code = "", const char* name = "") {
        ZN_EXDList f;
        // Taken before the add, so the first form gets 100 and the second 101. The IDs stay
        // distinct as long as nothing is removed from the queue.
        f.ID = int32_t(forms.records()) + 100;
        f.lType = type;
        f.szCode = code;
        f.szName = name;
        forms.add(f);
        return f.ID;
    }
    Queue<ZN_EXDStep> build(int32_t id) {
        Queue<ZN_EXDStep> steps;
        def->mSetDefaultSteps(forms, steps, id, 1, 0);
        return steps;
    }
    void SetUp() override {
        SettingsFixture::SetUp();
        // The load sets fields the default sets are chosen by, FFSFM_NEW and FLOWREGISTERTRNFILE
        // among them, so a test that needs another value changes the field after this.
        def->mReadIni();
    }
};

TEST_F(DefaultSteps, ListSetOf440P) {
    Queue<ZN_EXDStep> s = build(form(15));
    ASSERT_EQ(s.records(), 4u);
    int32_t kinds[4], sorts[4], status[4];
    for (std::size_t i = 0; i < 4; ++i) {
        kinds[i] = s.get(i + 1)->lStep;
        sorts[i] = s.get(i + 1)->lSort;
        status[i] = s.get(i + 1)->lStatus;
        EXPECT_EQ(s.get(i + 1)->ID, 0);
        EXPECT_EQ(s.get(i + 1)->ID_List, forms.get(1)->ID);
    }
    EXPECT_EQ(std::vector<int32_t>(kinds, kinds + 4), (std::vector<int32_t>{37, 38, 5, 35}));
    EXPECT_EQ(std::vector<int32_t>(sorts, sorts + 4), (std::vector<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(std::vector<int32_t>(status, status + 4), (std::vector<int32_t>{1, 1, 0, 1}));
    EXPECT_EQ(s.get(2)->szParam2, "FNS365.~NSend~");
    EXPECT_EQ(s.get(3)->szParam1, "~AstraPath~~AstraEXE~ ~AstraBox~");
    // Nothing was stored.
    Queue<ZN_EXDStep> stored;
    exd->journal().mGetSteps(stored, forms.get(1)->ID);
    EXPECT_TRUE(stored.empty());
}

TEST_F(DefaultSteps, SetsByType) {
    // These types get the closing step alone, and it keeps lSort 2 although nothing stands before
    // it. Each pass adds one more form, so the IDs run from 100 to 106.
    for (int32_t t : {2, 3, 19, 22, 30, 32, 99}) {
        Queue<ZN_EXDStep> s = build(form(t));
        ASSERT_EQ(s.records(), 1u) << t;
        EXPECT_EQ(s.get(1)->lStep, 35);
        EXPECT_EQ(s.get(1)->lSort, 2);
        EXPECT_EQ(s.get(1)->szParam3, " ");
    }
    EXPECT_EQ(build(form(24)).get(1)->lStep, 67);
    EXPECT_EQ(build(form(31)).get(2)->lStep, 70);
    EXPECT_EQ(build(form(27)).get(1)->szParam1.size(), 12u);
    Queue<ZN_EXDStep> t18 = build(form(18));
    EXPECT_EQ(t18.get(4)->lSort, 4);
    EXPECT_EQ(build(form(4)).get(1)->lStep, 49); // the load leaves FFSFM_NEW set
    // The field is set directly because the load puts 1 there even when the file says 0. With 0,
    // type 4 gets a set of 20 steps instead of the one that begins with kind 49.
    exd->FFSFM_NEW = 0;
    Queue<ZN_EXDStep> fz = build(form(4));
    EXPECT_EQ(fz.records(), 20u);
    EXPECT_EQ(fz.get(8)->szParam1.size(), 66u);
    EXPECT_EQ(fz.get(8)->szParam1.view()[65], '1');
    EXPECT_EQ(build(form(5)).get(5)->szParam1.size(), 84u);
    Queue<ZN_EXDStep> kliko = build(form(11));
    EXPECT_EQ(kliko.get(1)->lFlag, 1);
    EXPECT_EQ(kliko.get(6)->szParam2.size(), 118u);
    EXPECT_EQ(kliko.get(6)->szParam1.size(), 85u);
    EXPECT_EQ(kliko.get(7)->szParam1, "transfer"); // the load's default lower-cases
    // No reload follows, so the set takes the letter case from the field at the moment it is
    // built: the same type 11 step gives transfer before this line and TRANSFER after it.
    exd->FLOWREGISTERTRNFILE = 0;
    EXPECT_EQ(build(form(11)).get(7)->szParam1, "TRANSFER");
    // Type 12 alone doesn't fix the path: the code KFM adds the transfer code and date folders,
    // while the code KFO, or the name VBKClose with an empty code, leaves just the base path.
    EXPECT_EQ(build(form(12, "KFO")).get(2)->szParam3, "~path~\\");
    EXPECT_EQ(build(form(12, "KFM")).get(2)->szParam3, "~path~\\~TransferCode~\\~y4~~m2~~d2~\\");
    EXPECT_EQ(build(form(12, "", "VBKClose")).get(2)->szParam3, "~path~\\");
    EXPECT_EQ(build(form(7)).get(6)->lStatus, 0);
    EXPECT_EQ(build(form(10)).get(1)->szParam1, "~Path_R~\\S?_~BankRegn~.*");
}

TEST_F(DefaultSteps, TypeOneAndUnknownForms) {
    int32_t one = form(1);
    // Type 1 has an empty set and must stay silent. Form 4242 is not in the queue, whose only ID
    // is 100, and that does bring up the message; the single box counted at the end proves both.
    EXPECT_TRUE(build(one).empty());
    ui.on("", "тип не найден", BtnOk, 1);
    Queue<ZN_EXDStep> steps;
    def->mSetDefaultSteps(forms, steps, 4242, 1, 0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// Replacing a form's stored steps is one transaction: the old steps go only with the new ones
// in.
TEST_F(DefaultSteps, ReplacingStoredStepsIsOneTransaction) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList f;
    f.lType = 15;
    f.szName = "440";
    int32_t id = exd->journal().addWithNewId(jfList, &f);
    ASSERT_NE(id, 0);
    Queue<ZN_EXDStep> old;
    ZN_EXDStep s;
    s.ID_List = id;
    s.lStep = 1;
    old.add(s);
    // The same record goes in twice, giving the form two old steps of kind 1. If they survived the
    // replacement, the count below would be 6 rather than 4.
    old.add(s);
    exd->journal().mAddStepsFromQueue(old);

    Queue<ZN_EXDStep> unused;
    // The form is known only to the journal, so its type has to come from there. With 2 the new
    // set is written to the journal and the passed queue stays empty.
    exd->mDefSteps(unused, id, 2);
    EXPECT_TRUE(unused.empty());
    Queue<ZN_EXDStep> stored;
    exd->journal().mGetSteps(stored, id);
    ASSERT_EQ(stored.records(), 4u);
    EXPECT_EQ(stored.get(1)->lStep, 37);

    // The core's own fill gives a form without steps its type's set, without storing it.
    ZN_EXDList g;
    g.lType = 26;
    int32_t other = exd->journal().addWithNewId(jfList, &g);
    Queue<ZN_EXDStep> filled;
    exd->journal().mFill_qSteps(filled, other, 2);
    ASSERT_EQ(filled.records(), 4u);
    EXPECT_EQ(filled.get(1)->lStep, 59);
    // The queue still holds the four steps of the first form, so it ends empty only if mGetSteps
    // clears it before reading.
    exd->journal().mGetSteps(stored, other);
    EXPECT_TRUE(stored.empty());
}

// The host's tables hold the core's own numbers: a regulator's form types and step kinds reach the
// catalogues, the step editor's panels and the default step sets through its module's
// registration. Without the modules the catalogues lack them and their forms get the closing
// step alone; with them every owned step kind has its row.
struct ModuleNumbers : ::testing::Test {
    // This member stands before start, which takes its path: members are built in this order and
    // destroyed in reverse, so the folder object outlives the one that uses it.
    TempDir dir;
    StartFolder start{dir.str()};
    ScriptedUi ui;

    struct Seen {
        std::set<int32_t> types, kinds, panels;
        std::map<int32_t, std::vector<int32_t>> sets; // form type: its default set's step kinds
    };
    // What the assembled program's regulators own.
    struct Owned {
        // Both lists are held by value, since the cEXD they come from is destroyed when owned()
        // returns.
        std::vector<ExdFormTypeOwner> types;
        std::vector<ExdStepKindOwner> kinds;
    };
    static Owned owned() {
        cEXD exd;
        assembleExchange(exd);
        assembleModules(exd);
        return {exd.modules().formTypeOwners(), exd.modules().stepKindOwners()};
    }
    Seen numbers(bool withModules) {
        cEXD exd;
        exd.INIFILE = (dir / "TQ_EXD.ini").string();
        exd.SZPATH = (dir / "data").string() + "/";
        assembleExchange(exd);
        // This registration is the only difference between the two runs. It comes before mInit and
        // the load, so whatever they fill already sees the modules.
        if (withModules)
            assembleModules(exd);
        exd.mInit();
        auto* def = static_cast<cEXD_Def*>(exd.PCEXD_DEF);
        def->mReadIni();
        Seen seen;
        for (const tqFormType& t : *exd.PQTYPE)
            seen.types.insert(t.ID);
        for (const tqStepKind& k : *exd.PQSTEPS) {
            seen.kinds.insert(k.ID);
            if (stepPanel(exd, k.ID))
                seen.panels.insert(k.ID);
        }
        // The owned types are walked in the run without modules too: that is how core.sets learns
        // what their forms get then. The loop's range reference keeps the temporary from owned()
        // alive.
        for (const ExdFormTypeOwner& o : owned().types) {
            Queue<ZN_EXDList> forms;
            ZN_EXDList f;
            f.ID = 100;
            f.lType = o.type;
            forms.add(f);
            Queue<ZN_EXDStep> steps;
            def->mSetDefaultSteps(forms, steps, f.ID, 1, 0);
            // An empty set leaves no entry for its type, and at() in the test would then throw
            // instead of comparing.
            for (const ZN_EXDStep& s : steps)
                seen.sets[o.type].push_back(s.lStep);
        }
        return seen;
    }
};

TEST_F(ModuleNumbers, RegulatorNumbersComeFromTheModules) {
    const Seen core = numbers(false), all = numbers(true);
    const Owned regulators = owned();
    for (const ExdStepKindOwner& o : regulators.kinds) {
        EXPECT_EQ(core.kinds.count(o.kind), 0u) << "step kind " << o.kind;
        EXPECT_EQ(all.kinds.count(o.kind), 1u) << "step kind " << o.kind;
        EXPECT_EQ(core.panels.count(o.kind), 0u) << "step kind " << o.kind;
    }
    // "Файл из списка" is sent from the exchange core's own window: the core keeps its row.
    for (const ExdFormTypeOwner& o : regulators.types) {
        EXPECT_EQ(all.types.count(o.type), 1u) << "form type " << o.type;
        EXPECT_EQ(core.types.count(o.type), o.type == 25 ? 1u : 0u) << "form type " << o.type;
        if (o.type != 25) {
            EXPECT_EQ(core.sets.at(o.type), std::vector<int32_t>{35}) << "form type " << o.type;
        }
    }
    // The core's own numbers stay without the modules.
    EXPECT_EQ(core.sets.at(25), (std::vector<int32_t>{57, 58, 5, 35}));
    for (int32_t kind : {0, 1, 30, 35, 57, 58})
        EXPECT_EQ(core.kinds.count(kind), 1u) << kind;
    for (int32_t type : {0, 1, 12, 32, 99})
        EXPECT_EQ(core.types.count(type), 1u) << type;
    // The modules' sets and panels: the list and processing kinds of their own rows.
    EXPECT_EQ(all.sets.at(15), (std::vector<int32_t>{37, 38, 5, 35}));
    EXPECT_EQ(all.sets.at(6), (std::vector<int32_t>{31, 32, 5, 35}));
    EXPECT_EQ(all.sets.at(13), (std::vector<int32_t>{33, 34, 5, 35}));
    EXPECT_EQ(all.sets.at(24), (std::vector<int32_t>{67, 68, 5, 35}));
    // For types 5 and 4 the first kind is enough to tell their own set from the closing step 35,
    // which is what the core alone gives them.
    EXPECT_EQ(all.sets.at(5).front(), 1);
    EXPECT_EQ(all.sets.at(4).front(), 49); // the load leaves FFSFM_NEW set
    // Registering the modules may add panels but must not take away one the core already has.
    for (int32_t kind : core.panels)
        EXPECT_EQ(all.panels.count(kind), 1u) << kind;
    for (int32_t kind : {31, 32, 33, 34, 37, 38, 41, 42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54})
        EXPECT_EQ(all.panels.count(kind), 1u) << kind;
}

} // namespace
} // namespace tq::test
