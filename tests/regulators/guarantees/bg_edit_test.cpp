// The operations on one guarantee file around the editor, the editor's rules and the working name.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "regulators/guarantees/garant_edit_rules.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tq::modules::guarantees {
namespace {

// The shared example is only read. Tests work on a copy in their own temporary folder and compare
// it with this file byte for byte.
const std::filesystem::path kExample = std::filesystem::path(TQ_BG_DATA) / "guarantee.xml";

// An editor that records how it was opened, changes the record as told and answers.
struct Editor : BgWindows {
    std::size_t pickPrincipal(cEXD_BG&) override { return 0; }
    std::size_t pickCode(List, cEXD_BG&, std::string_view) override { return 0; }
    // The change is applied even when the answer is 0, as when a user edits and then cancels. A
    // test can thus prove that a cancelled edit never reaches the file.
    int editGarant(cEXD_BG&, gGarant& g, int mode) override {
        modes.push_back(mode);
        // Taken before the change, so it shows the number the guarantee already had when the
        // editor opened.
        seen = g.SZNOMERGARANT.str();
        if (change)
            change(g);
        return answer;
    }
    // Like editMarki below, it writes to the buffer before answering, so a refused edit still
    // leaves a changed buffer that must not get into the list.
    int editTovar(gSvedeniaTovar& b, int) override {
        b.SZINFOTOVAR = "Товар";
        return answer;
    }
    int editMarki(gSvedeniaMarki& b, int) override {
        b.GREKVOBYAZAT.SZNOMOBYAZAT = "N-2";
        return answer;
    }
    std::vector<int> modes;
    std::string seen;
    std::function<void(gGarant&)> change;
    int answer = 1;
};

// Binds the recording editor for the length of one test and gives it a private copy of the example
// guarantee. The previous windows are restored in TearDown, since the editor dies with the
// fixture.
class BgEdit : public ::testing::Test {
protected:
    void SetUp() override {
        bg.LISTS.SPR = fs::fromPosix(dir.str() + "/spr") + "\\";
        // Three digits on purpose: the working name pads the number to four, giving 0254.
        exd.SZBANKREGN = "254";
        bg.PCEXD = &exd;
        before = BgWindows::bind(&editor);
        std::filesystem::create_directories(dir.path() / "work");
        std::filesystem::copy_file(kExample, dir.path() / "work" / "g.xml");
        file = fs::fromPosix((dir.path() / "work" / "g.xml").string());
    }
    void TearDown() override { BgWindows::bind(before); }
    std::string original() const { return test::readFile(kExample); }
    std::string now() const { return test::readFile(dir.path() / "work" / "g.xml"); }

    test::TempDir dir;
    cEXD exd;
    cEXD_BG bg;
    Editor editor;
    BgWindows* before = nullptr;
    std::string file;
};

TEST_F(BgEdit, ChangeRewritesOnlyWhenSavedAndViewNeverWrites) {
    editor.change = [](gGarant& g) { g.SZNOMPREDGARANT = "БГ-предыдущая"; };
    editor.answer = 0;
    EXPECT_EQ(bg.mChange_gGarant(file), 0);
    EXPECT_EQ(now(), original());

    editor.answer = 1;
    // The editor answers 1 and has changed the record, yet viewing returns 0 and leaves the file
    // as it was.
    EXPECT_EQ(bg.mView_gGarant(file), 0);
    EXPECT_EQ(now(), original());

    EXPECT_EQ(bg.mChange_gGarant(file), 1);
    // Modes are 2 for change and 4 for view. The cancelled change counts as well, since the editor
    // was opened for it.
    EXPECT_EQ(editor.modes, (std::vector<int>{2, 4, 2}));
    EXPECT_NE(now(), original());
    EXPECT_EQ(test::run({"xmllint", "--noout", (dir.path() / "work" / "g.xml").string()}).exitCode,
              0);
    gGarant back;
    ASSERT_EQ(bg.mLoad_gGarant(back, file), 0);
    EXPECT_EQ(back.SZNOMPREDGARANT.str(), "БГ-предыдущая");
    EXPECT_EQ(back.PQSVEDENIAMARKI->size(), 2u); // the rest of the record is kept
}

TEST_F(BgEdit, DeleteRemovesTheFileOnlyOnConfirmation) {
    editor.answer = 0;
    EXPECT_EQ(bg.mDelete_gGarant(file), 0);
    EXPECT_TRUE(fs::exists(file));
    editor.answer = 1;
    EXPECT_EQ(bg.mDelete_gGarant(file), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(editor.modes, (std::vector<int>{3, 3}));
}

TEST_F(BgEdit, ADamagedFileIsNeverSavedOverAndSaysSo) {
    // Cutting the text in half leaves XML that cannot be read whole.
    const std::string bad = original().substr(0, original().size() / 2);
    test::writeFile(dir.path() / "work" / "g.xml", bad);
    test::ScriptedUi ui;
    ui.on("Гарантия не изменена", "Файл гарантии не прочитан", 1);
    ui.on("Гарантия не скопирована", "Файл гарантии не прочитан", 1);
    EXPECT_EQ(bg.mChange_gGarant(file), 0);
    EXPECT_EQ(bg.mCopy_gGarant(file), 0);
    // The editor was not opened at all: the failed read stops both operations first, so a
    // half-read record cannot be saved over the file.
    EXPECT_TRUE(editor.modes.empty());
    EXPECT_EQ(now(), bad);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

TEST_F(BgEdit, CopyGetsANewNumberAndIdentityBesideTheSource) {
    gGarant src;
    ASSERT_EQ(bg.mLoad_gGarant(src, file), 0);
    EXPECT_EQ(bg.mCopy_gGarant(file), 1);
    EXPECT_EQ(editor.modes, (std::vector<int>{1}));
    // The editor already sees a number other than the source's, so the new one is assigned before
    // it opens and not on saving.
    EXPECT_NE(editor.seen, src.SZNOMERGARANT.str());
    EXPECT_EQ(now(), original());
    // The copy's path is not returned, so it is found as the one file in the folder besides the
    // source.
    std::vector<std::filesystem::path> made;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "work"))
        if (e.path().filename() != "g.xml")
            made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u);
    gGarant copy;
    ASSERT_EQ(bg.mLoad_gGarant(copy, fs::fromPosix(made[0].string())), 0);
    // The name on disk must match the one worked out from the saved record, so the number and the
    // file name cannot drift apart.
    EXPECT_EQ(fs::fromPosix(made[0].filename().string()), bg.mWorkName(copy));
    EXPECT_EQ(copy.SZNOMERGARANT.str().rfind("БГ_" + src.GGARANTSVED.SZINNGARANT.str() + "_", 0),
              0u);
    EXPECT_NE(copy.SZIDDOCUM.str(), src.SZIDDOCUM.str());
    // The length of a GUID in text form with its hyphens; the next check requires lower case.
    EXPECT_EQ(copy.SZIDDOCUM.size(), 36u);
    EXPECT_EQ(copy.SZIDDOCUM.str(), lower1251(copy.SZIDDOCUM.str()));
    EXPECT_EQ(copy.GSVEDENIAPRINCIPAL.SZNAIMPRINCIPAL.str(),
              src.GSVEDENIAPRINCIPAL.SZNAIMPRINCIPAL.str());
}

TEST_F(BgEdit, CreateSavesUnderTheWorkingNameOrTheGivenPath) {
    const std::string folder = fs::fromPosix(dir.str() + "/new");
    std::string path;
    // Holds characters that the working name replaces: 12/3.4 becomes 12_3_4.
    editor.change = [](gGarant& g) { g.SZNOMERGARANT = "12/3.4"; };
    ASSERT_EQ(bg.mCreate_gGarant(folder, path), 1);
    // The path went in empty and comes back filled with the name chosen in the folder.
    EXPECT_EQ(path,
              folder + "\\ESBG_0254_" + dateText(localNow().date, "@d012", true) + "_12_3_4.xml");
    gGarant g;
    ASSERT_EQ(bg.mLoad_gGarant(g, path), 0);
    // The editor set only the number, so this value comes from the defaults of a new guarantee.
    EXPECT_EQ(g.SZVIDGARANT.str(), "1");
    EXPECT_EQ(bg.mWorkName_File(path), fs::nameOf(path));

    // A path that is not empty is used as it stands in place of the folder and working name.
    // Nothing is written there until the editor confirms.
    std::string given = fs::fromPosix(dir.str() + "/given.xml");
    editor.answer = 0;
    EXPECT_EQ(bg.mCreate_gGarant(folder, given), 0);
    EXPECT_FALSE(fs::exists(given));
    editor.answer = 1;
    EXPECT_EQ(bg.mCreate_gGarant(folder, given), 1);
    EXPECT_TRUE(fs::exists(given));
}

TEST_F(BgEdit, ListWindowsChangeTheListOnlyWhenConfirmed) {
    std::vector<gSvedeniaTovar> goods(2);
    goods[0].SZINFOTOVAR = "A";
    goods[1].SZINFOTOVAR = "B";
    gSvedeniaTovar buf = goods[0];
    // The last two arguments are the record's position, counted from one, and the mode: 1 adds, 2
    // changes, 3 deletes. Adding at position 0 puts the record at the end.
    EXPECT_EQ(bg.mEditTovar(goods, buf, 0, 1), 1);
    ASSERT_EQ(goods.size(), 3u);
    EXPECT_EQ(goods[2].SZINFOTOVAR.str(), "Товар");
    EXPECT_EQ(bg.mEditTovar(goods, buf, 2, 2), 1);
    EXPECT_EQ(goods[1].SZINFOTOVAR.str(), "Товар");
    // Deleting position 1 removes "A", so the record changed just before moves from index 1 to
    // index 0.
    EXPECT_EQ(bg.mEditTovar(goods, buf, 1, 3), 1);
    EXPECT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].SZINFOTOVAR.str(), "Товар");
    // The editor would confirm, so the 0 comes from the position: 5 is past the two records left.
    EXPECT_EQ(bg.mEditTovar(goods, buf, 5, 3), 0); // no such record

    std::vector<gSvedeniaMarki> marks(1);
    gSvedeniaMarki m;
    editor.answer = 0;
    // The editor has put N-2 in the buffer but answers 0, so neither the add nor the delete
    // touches the list.
    EXPECT_EQ(bg.mEditMarki(marks, m, 0, 1), 0);
    EXPECT_EQ(bg.mEditMarki(marks, m, 1, 3), 0);
    EXPECT_EQ(marks.size(), 1u);
    editor.answer = 1;
    EXPECT_EQ(bg.mEditMarki(marks, m, 1, 2), 1);
    EXPECT_EQ(marks[0].GREKVOBYAZAT.SZNOMOBYAZAT.str(), "N-2");
}

// A separator may group thousands or start the kopecks. In 1,500,000 both commas group, giving
// 150000000; in 12.50 the point starts the kopecks, giving 1250. A hyphen or an equals sign can
// also stand before the kopecks.
TEST(GarantEditRules, AmountsFromTheClipboard) {
    const struct {
        const char* clip;
        int64_t cents; // -1: nothing taken
    } cases[] = {
        {"1 500 000,00", 150000000},
        {"1.500.000,00", 150000000},
        {"1500000-00", 150000000},
        {"1,500,000", 150000000},
        {"1500000=50", 150000050},
        {"12.50", 1250},
        {" 7 ", 700},
        {"abc", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        auto d = GarantEditRules::amountOf(c.clip);
        EXPECT_EQ(d ? d->v : -1, c.cents) << c.clip;
    }
}

TEST(GarantEditRules, TypeKindSignersAndSections) {
    gGarant g;
    g.SZVIDOBYAZT = "080100";
    g.SZTIPGARANT = "0";
    EXPECT_FALSE(GarantEditRules::typeAccepted(g));
    EXPECT_TRUE(GarantEditRules::marksEnabled(g));
    // Type 1 forces the obligation code to 200000 and reports it by returning true. Going back to
    // type 0 below returns false and does not bring 080100 back.
    g.SZTIPGARANT = "1";
    EXPECT_TRUE(GarantEditRules::typeAccepted(g));
    EXPECT_EQ(g.SZVIDOBYAZT.str(), "200000");
    EXPECT_FALSE(GarantEditRules::marksEnabled(g));
    g.SZTIPGARANT = "0";
    EXPECT_FALSE(GarantEditRules::typeAccepted(g));
    EXPECT_EQ(g.SZVIDOBYAZT.str(), "200000");

    g.SZVIDGARANT = "1";
    EXPECT_FALSE(GarantEditRules::signersEnabled(g));
    EXPECT_FALSE(GarantEditRules::signersFromDefaults(g, GarantEditRules::New));
    // Kind 0 allows signers, kind 1 does not. A new guarantee takes them from the defaults even
    // when one is filled in, a changed one only while they are empty.
    g.SZVIDGARANT = "0";
    EXPECT_TRUE(GarantEditRules::signersFromDefaults(g, GarantEditRules::New));
    EXPECT_TRUE(GarantEditRules::signersFromDefaults(g, GarantEditRules::Change));
    g.GSVEDENIAPODPISANT.SZFIO2 = "Иванов";
    EXPECT_TRUE(GarantEditRules::signersFromDefaults(g, GarantEditRules::New));
    EXPECT_FALSE(GarantEditRules::signersFromDefaults(g, GarantEditRules::Change));
    EXPECT_FALSE(GarantEditRules::signersFromDefaults(g, GarantEditRules::View));

    // With the resident flag empty there is no answer at all, which differs from the false given
    // for "0".
    EXPECT_FALSE(GarantEditRules::residentShown(g).has_value());
    g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ = "0";
    EXPECT_EQ(GarantEditRules::residentShown(g), std::optional<bool>(false));
    EXPECT_FALSE(GarantEditRules::documentEnabled(g));
    g.GSVEDENIAPRINCIPAL.GDOCUMENT.SZKODDOC = "21";
    EXPECT_TRUE(GarantEditRules::documentEnabled(g));

    EXPECT_EQ(GarantEditRules::title(3), "Гарантия Удаление");
    gSvedeniaMarki m;
    g.SZVIDOBYAZT = "080200";
    // newMarks fills only what is empty. The first call sets the term to 1000 and a name for the
    // code; the second, with another code and 2000, leaves the term and the user's own name as
    // they are.
    GarantEditRules::newMarks(m, g, 1000);
    EXPECT_EQ(m.LSROKOBYAZAT, 1000);
    EXPECT_EQ(m.SZNAIMOBYAZAT.str().rfind("обязательства организации", 0), 0u);
    m.SZNAIMOBYAZAT = "своё";
    g.SZVIDOBYAZT = "010080";
    GarantEditRules::newMarks(m, g, 2000);
    EXPECT_EQ(m.LSROKOBYAZAT, 1000);
    EXPECT_EQ(m.SZNAIMOBYAZAT.str(), "своё");
}

} // namespace
} // namespace tq::modules::guarantees
