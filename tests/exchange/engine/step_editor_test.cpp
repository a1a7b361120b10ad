// The step editor on a real steps file: default steps are read-only, moves swap the places of
// two neighbours in the file, settings values are stored as their tokens and follow later
// changes, apostrophes become double quotes, and a load step's password goes to the secrets
// file only.
#include "engine_fixture.h"

#include "exchange/core/exd_journal.h"
#include "exchange/engine/steps/step_editor.h"
#include "exchange/engine/steps/step_slots.h"
#include "platform/ini.h"

namespace tq {
namespace {

using Mode = cExdStepEditor::Mode;

struct StepEditorTest : test::EngineFixture {
    // Reads the steps back through the journal, not from the editor's own list, so the tests
    // compare what was really written. Sorting by lSort gives the run order, and the queue counts
    // from 1, so stored(id)[1] is the form's first step.
    Queue<ZN_EXDStep> stored(int32_t id) {
        Queue<ZN_EXDStep> q;
        exd->journal().mGetSteps(q, id);
        q.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.lSort < b.lSort; });
        return q;
    }
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string.
    std::string fileText(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(StepEditorTest, AFormWithoutStepsShowsTheDefaultsReadOnly) {
    int32_t id = addForm(1, "K1X", "101", {});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    EXPECT_TRUE(ed.defaults());
    EXPECT_EQ(ed.note(), "Шаги по умолчанию не меняются!");
    EXPECT_FALSE(ed.canChange());
    EXPECT_FALSE(ed.canInsert());
    // With no steps of its own the form shows the shared default list, so the counts must agree.
    // The two calls that follow are refused with 0, and the empty stored(id) shows that the
    // refusal left no rows behind.
    ASSERT_EQ(ed.steps.records(), exd->PQDEFSTEPS->records());
    EXPECT_EQ(ed.MoveStepDown(1), 0u);
    EXPECT_EQ(ed.SaveStep(Mode::Change, ed.steps[1]), 0);
    EXPECT_TRUE(stored(id).empty());
    // The drop list: the defaults form first, then the active forms.
    ASSERT_GE(ed.forms.records(), 2u);
    // Entry 1 stands for form 0, the defaults. The form added above comes next because it is the
    // only active one here.
    EXPECT_EQ(ed.forms[1].SZTEXT.str(), "0 - По умолчанию");
    EXPECT_EQ(ed.forms[2].SZTEXT.str(), std::to_string(id) + " Форма");
}

TEST_F(StepEditorTest, AnInactiveFormIsNotOpened) {
    ZN_EXDList f;
    f.szName = "Неактивная";
    f.lStatus = 0;
    int32_t id = exd->journal().addWithNewId(jfList, &f);
    // The refusal is seen in two ways: mOpen returns false, and exactly one box has been shown.
    ui.on("", "Форма неактивна!", BtnOk);
    cExdStepEditor ed(*exd, id);
    EXPECT_FALSE(ed.mOpen());
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(StepEditorTest, MovesSwapNeighboursAndStopAtTheEnds) {
    int32_t id = addForm(1, "K1X", "101", {step(6, "a"), step(6, "b"), step(6, "c")});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    ASSERT_FALSE(ed.defaults());
    // A move returns the step's new position, or 0 when there is no neighbour on that side. From
    // a, b, c: moving 3 up gives position 2 and the order a, c, b; then moving 1 down gives
    // position 2 and c, a, b.
    EXPECT_EQ(ed.MoveStepUp(1), 0u);
    EXPECT_EQ(ed.MoveStepDown(3), 0u);
    EXPECT_EQ(ed.MoveStepUp(3), 2u);
    Queue<ZN_EXDStep> q = stored(id);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[1].szParam1.str(), "a");
    EXPECT_EQ(q[2].szParam1.str(), "c");
    EXPECT_EQ(q[3].szParam1.str(), "b");
    EXPECT_EQ(ed.MoveStepDown(1), 2u);
    // q is a snapshot taken before the second move, so it has to be read again.
    q = stored(id);
    EXPECT_EQ(q[1].szParam1.str(), "c");
    EXPECT_EQ(q[2].szParam1.str(), "a");
}

TEST_F(StepEditorTest, SettingsValuesAreStoredAsTokensAndFollowTheSettings) {
    int32_t id = addForm(1, "K1X", "101", {step(6, "x")});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    // These must be set before SaveStep, which replaces a typed value by a token when it equals
    // the current setting.
    exd->SZVERBAVIRTUALDISK = "d:\\keys";
    exd->SZVERBACODE = "0001ABCDEF";
    exd->SZVERBACODEFOR = "0002ABCDEF";
    ZN_EXDStep sign = step(2, exd->SZVERBASIGN.str(), "mf1", "B:");
    // In a sign step szParam3 holds the carrier in columns 0-32 and the virtual disk from column
    // 33, so the carrier is padded to 33 characters before the path is appended.
    std::string p3 = "B:";
    p3.resize(33, ' ');
    sign.szParam3 = p3 + "d:\\keys";
    int32_t signId = ed.SaveStep(Mode::Insert, sign);
    ASSERT_GT(signId, 0);
    // szParam1 of an encrypt step is laid out by column: key 0-32, carrier 33-64, a flag at 65,
    // virtual disk from 66. A pad of the wrong width would shift everything after it.
    std::string key = "0001ABCDEF";
    key.resize(33, ' ');
    std::string dev = "B:";
    dev.resize(32, ' ');
    ZN_EXDStep crypt = step(3, key + dev + "0" + "d:\\keys", "'mf1'", "0002ABCDEF");
    int32_t cryptId = ed.SaveStep(Mode::Insert, crypt);
    ASSERT_GT(cryptId, 0);

    Queue<ZN_EXDStep> q;
    exd->journal().mGetSteps(q, id);
    const ZN_EXDStep* s = nullptr;
    const ZN_EXDStep* c = nullptr;
    // The steps are found by ID, so the check doesn't depend on the order in which the journal
    // returns them. s and c point into q and are not to be used once q is read again below.
    for (const ZN_EXDStep& r : q) {
        if (r.ID == signId)
            s = &r;
        if (r.ID == cryptId)
            c = &r;
    }
    ASSERT_TRUE(s && c);
    EXPECT_EQ(s->ID_List, id);
    EXPECT_EQ(s->szParam1.str(), "~VerbaSign~");
    EXPECT_EQ(s->szParam3.str().substr(33), "~VerbaVirtualDisk~");
    // The token is 11 characters and the column 33. The disk still starting at 66 shows that the
    // swap kept the column width instead of shortening the string.
    EXPECT_EQ(c->szParam1.str().substr(0, 11), "~VerbaCode~");
    EXPECT_EQ(c->szParam1.str().substr(66), "~VerbaVirtualDisk~");
    EXPECT_EQ(c->szParam3.str(), "~VerbaCodeFor~");
    EXPECT_EQ(c->szParam2.str(), "\"mf1\"");
    // Shown as the settings stand now.
    exd->SZVERBASIGN = "0009ABCDEF01";
    // FromTokens rewrites its argument in place, so it gets a copy. The stored row keeps its
    // token, which now resolves to the new key.
    ZN_EXDStep shown = *s;
    ed.FromTokens(shown);
    EXPECT_EQ(shown.szParam1.str(), "0009ABCDEF01");
    // A value equal to no setting is kept as typed.
    ZN_EXDStep other = step(2, "0005XYZXYZ01", "mf2");
    int32_t otherId = ed.SaveStep(Mode::Insert, other);
    exd->journal().mGetSteps(q, id);
    for (const ZN_EXDStep& r : q)
        if (r.ID == otherId) {
            EXPECT_EQ(r.szParam1.str(), "0005XYZXYZ01");
        }
}

TEST_F(StepEditorTest, ChangeAndDeleteWorkOnTheFile) {
    int32_t id = addForm(1, "K1X", "101", {step(6, "a"), step(6, "b")});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    ZN_EXDStep first = ed.steps[1];
    first.szParam1 = "a'b";
    // Change returns the ID of the step it wrote, and 0 on failure, as the end of this test shows.
    EXPECT_EQ(ed.SaveStep(Mode::Change, first), first.ID);
    EXPECT_EQ(stored(id)[1].szParam1.str(), "a\"b");
    // Kept for later: the same ID is used below for a step that is no longer in the file.
    const int32_t second = ed.steps[2].ID;
    EXPECT_EQ(ed.SaveStep(Mode::Delete, ed.steps[2]), second);
    ASSERT_EQ(stored(id).records(), 1u);
    // A step that is gone can be neither changed nor deleted.
    ZN_EXDStep gone;
    gone.ID = second;
    ui.on("Ошибка записи шага",
          "Изменения шага не записаны в файл шагов.||Подробности: "
          "get(dbEXDStep,s:iID) ",
          BtnOk, 1);
    ui.on("Ошибка удаления шага",
          "Шаг не удален из файла шагов.||Подробности: "
          "get(dbEXDStep,s:iID) ",
          BtnOk, 1);
    EXPECT_EQ(ed.SaveStep(Mode::Change, gone), 0);
    EXPECT_EQ(ed.SaveStep(Mode::Delete, gone), 0);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

TEST_F(StepEditorTest, ALoadStepPasswordLivesInTheSecretsFile) {
    int32_t id = addForm(1, "K1X", "101", {step(6, "a")});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    std::string user = "1user";
    // The user name fills columns 0-31 of szParam3 and the password starts at column 32.
    user.resize(32, ' ');
    int32_t sid = ed.SaveStep(Mode::Insert, step(1, "f.txt", "mf1", user + "s3cr3t"));
    ASSERT_GT(sid, 0);
    const ZN_EXDStep* s = nullptr;
    // SaveStep has brought ed.steps up to date, so the new step is found there without opening the
    // editor again.
    for (const ZN_EXDStep& r : ed.steps)
        if (r.ID == sid)
            s = &r;
    ASSERT_TRUE(s);
    EXPECT_EQ(s->szParam3.str().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(ed.password(sid), "s3cr3t");
    EXPECT_EQ(ed.shownParam3(*s).find("s3cr3t"), std::string::npos);
    EXPECT_NE(ed.shownParam3(*s).find("********"), std::string::npos);
    EXPECT_EQ(fileText(dir / "TQ_EXD.ini").find("s3cr3t"), std::string::npos);
    const auto perms = std::filesystem::status(dir / "TQ_EXD.secrets").permissions();
    // Masking with the group and others bits must leave nothing: only the owner may have access to
    // the secrets file.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    ed.SaveStep(Mode::Delete, *s);
    // Deleting the step drops its password too, so no secret stays behind under an ID that is
    // gone.
    EXPECT_EQ(ed.password(sid), "");
}

TEST(StepEditorPanels, ZipFlagsAndPrintDefaults) {
    ZN_EXDStep zip;
    zip.lStep = 25;
    // The three zip flags stand at columns 128, 129 and 130. "1x" has a set flag, an invalid
    // character and a missing one, which are normalised to "1", "0" and "0".
    std::string p3(128, ' ');
    zip.szParam3 = p3 + "1x";
    cExdStepEditor::ShowStepKindPanel(zip, false);
    EXPECT_EQ(zip.szParam3.str().substr(128), "100");
    ZN_EXDStep print;
    print.lStep = 30;
    cExdStepEditor::ShowStepKindPanel(print, true);
    const std::string p = print.szParam3.str();
    // Print columns: copies at 65, font 66-96, size 97-102, a flag at 103, lines per page 104-107,
    // interline 108-111, a last flag at 112.
    EXPECT_EQ(p.substr(65, 1), "1");
    EXPECT_EQ(p.substr(66, 11), "Courier New");
    EXPECT_EQ(p.substr(97, 1), "8");
    EXPECT_EQ(p.substr(104, 2), "80");
    EXPECT_EQ(p.substr(108, 2), "40");
    ZN_EXDStep q;
    cExdStepEditor::DefaultQuery(q);
    EXPECT_EQ(q.szParam2.str(), "D~NumForm~");
}

// Fills a value with blanks to its column width. A longer value is cut to the width, so the
// columns after it never move.
std::string padded(std::string v, std::size_t width) {
    v.resize(width, ' ');
    return v;
}

// The panels read the columns the step executor reads: parameters laid out by hand in those
// columns give each control its value.
TEST(StepPanels, EachControlReadsItsColumns) {
    // Expected values follow the order of panel->fields, not the order of the parameters. They
    // carry no padding, since slotText drops the trailing blanks. For kind 3 the widths 33, 32, 1
    // and 128 put the extension at column 194.
    struct Case {
        int32_t kind;
        std::string p1, p2, p3;
        std::vector<std::string> values; // the panel's controls in order
    } cases[] = {
        {2,
         "~VerbaSign~",
         "mf1",
         padded("B:", 33) + "d:\\keys",
         {"~VerbaSign~", "mf1", "B:", "d:\\keys"}},
        {3,
         padded("0001ABCDEF", 33) + padded("A:", 32) + "1" + padded("~VerbaVirtualDisk~", 128) +
             ".enc",
         "mf1",
         "~VerbaCodeFor~",
         {"0001ABCDEF", "A:", "1", "~VerbaVirtualDisk~", ".enc", "mf1", "~VerbaCodeFor~"}},
        {25,
         "",
         "zip",
         padded("inner.txt", 64) + padded("out.zip", 64) + "101",
         {"zip", "inner.txt", "out.zip", "1", "0", "1"}},
        {27,
         "1" + padded("0009XYZ01", 33) + padded("B:", 33) + "c:\\sign",
         "1" + padded("0001A", 33) + padded("0002B", 33) + "1" + padded("B:", 32) + "c:\\crypt",
         "",
         {"1", "0009XYZ01", "B:", "c:\\sign", "1", "0001A", "0002B", "1", "B:", "c:\\crypt"}},
        {30,
         "rep.txt",
         "",
         padded("Бухгалтерия", 65) + "2" + padded("Courier New", 31) + padded("8", 6) + "1" +
             padded("80", 4) + padded("40", 4) + "1",
         {"rep.txt", "Бухгалтерия", "2", "Courier New", "8", "1", "80", "40", "1"}},
        {10, "c:\\sec", "c:\\pub", "0102", {"c:\\sec", "c:\\pub", "01", "02"}},
    };
    for (const Case& c : cases) {
        const StepPanel* panel = stepPanel(c.kind);
        ASSERT_NE(panel, nullptr) << c.kind;
        ZN_EXDStep s = test::EngineFixture::step(c.kind, c.p1, c.p2, c.p3);
        std::vector<std::string> got;
        for (const StepSlot& slot : panel->fields)
            got.push_back(slotText(s, slot));
        EXPECT_EQ(got, c.values) << "kind " << c.kind;
    }
    // A kind without a panel gives null, so the result has to be checked before use.
    EXPECT_EQ(stepPanel(19), nullptr);
}

// A step opened and confirmed is stored byte for byte as it was, blanks and tokens included;
// a changed control rewrites its own columns only; an untouched flag keeps its character.
TEST(StepPanels, OnlyChangedColumnsAreWritten) {
    const StepPanel& crypt = *stepPanel(3);
    // The odd parts are deliberate: a flag of "2" rather than "1", and blanks after the extension.
    // Both would be lost if the parameter were rebuilt from its controls.
    const std::string p1 =
        padded("~VerbaCode~", 33) + padded("B:", 32) + "2" + padded("c:\\vd", 128) + ".enc  ";
    ZN_EXDStep stored = test::EngineFixture::step(3, p1, "mf1 ", "~VerbaCodeFor~");
    ZN_EXDStep shown = stored;
    // shown is the stored step with its tokens resolved, as the operator sees it. Only the key
    // column differs; the rest is taken from p1 at column 33 on.
    shown.szParam1 = padded("0001ABCDEF", 33) + p1.substr(33);
    shown.szParam3 = "0002ABCDEF";
    std::vector<std::string> edited;
    for (const StepSlot& slot : crypt.fields)
        edited.push_back(slotText(shown, slot));
    // An edit is judged against shown, not stored. The resolved key equals the one displayed, so
    // nothing counts as changed and the token survives.
    ZN_EXDStep same = applySlotEdits(stored, shown, crypt, edited);
    EXPECT_EQ(same.szParam1.str(), p1);
    EXPECT_EQ(same.szParam2.str(), "mf1 ");
    EXPECT_EQ(same.szParam3.str(), "~VerbaCodeFor~");
    EXPECT_TRUE(slotFlag(edited[2])) << "the flag reads \"2\" as set";

    edited[1] = "A:"; // the carrier
    ZN_EXDStep moved = applySlotEdits(stored, shown, crypt, edited);
    std::string want = p1;
    // Only columns 33-64 may differ; the key token before them and the "2" after them stay.
    want.replace(33, 32, padded("A:", 32));
    EXPECT_EQ(moved.szParam1.str(), want);

    // A short parameter grows with blanks up to a changed column and no further.
    const StepPanel& list = *stepPanel(27);
    ZN_EXDStep bare = test::EngineFixture::step(27, "", "", "");
    // Empty strings match what a bare step displays, so index 7 is the only change. Its slot is
    // column 67 of szParam2, hence 67 blanks and then "1". szParam1 has no changed slot and stays
    // empty.
    std::vector<std::string> none(list.fields.size());
    none[7] = "1"; // "Шифровать как файл"
    ZN_EXDStep asFile = applySlotEdits(bare, bare, list, none);
    EXPECT_EQ(asFile.szParam2.str(), std::string(67, ' ') + "1");
    EXPECT_EQ(asFile.szParam1.str(), "");
}

// A new print step starts with one copy, Courier New 8, 80 lines a page, interline 40 and the
// default printer in their columns.
TEST(StepPanels, ANewPrintStepTakesTheDefaultPrinter) {
    ZN_EXDStep print;
    print.lStep = 30;
    cExdStepEditor::ShowStepKindPanel(print, true, "Бухгалтерия");
    const StepPanel& panel = *stepPanel(30);
    std::vector<std::string> got;
    for (const StepSlot& slot : panel.fields)
        got.push_back(slotText(print, slot));
    // The empty entries are the file name in szParam1 and the two flags at columns 103 and 112,
    // for which a new step gets no default.
    EXPECT_EQ(got, (std::vector<std::string>{"", "Бухгалтерия", "1", "Courier New", "8", "", "80",
                                             "40", ""}));
}

TEST_F(StepEditorTest, PopupEntriesReplaceTheFormsSteps) {
    int32_t from = addForm(1, "K1X", "101", {step(6, "a"), step(6, "b")});
    int32_t id = addForm(1, "K1Y", "102", {step(6, "z")});
    cExdStepEditor ed(*exd, id);
    ASSERT_TRUE(ed.mOpen());
    EXPECT_EQ(ed.ImportSteps(from), 0);
    // Two steps, not three: the import replaces the form's own "z" step. The source form keeps its
    // steps, so they are copied, not moved.
    ASSERT_EQ(stored(id).records(), 2u);
    EXPECT_EQ(stored(id)[2].szParam1.str(), "b");
    EXPECT_EQ(stored(from).records(), 2u);
    EXPECT_EQ(ed.FillDefaultSteps(), 0);
    EXPECT_EQ(stored(id).records(), exd->PQDEFSTEPS->records());
    // The rows now match the defaults but belong to the form, so it no longer counts as showing
    // them.
    EXPECT_FALSE(ed.defaults());
    EXPECT_EQ(ed.ClearAllSteps(), 0);
    EXPECT_TRUE(stored(id).empty());
    // Once its last step is removed the form falls back to the shared defaults, as a form that
    // never had steps does.
    EXPECT_TRUE(ed.defaults());
}

} // namespace
} // namespace tq
