/*
 * Checks the exchange journal by calling its methods on the fixture's exd and comparing the
 * identifiers, records, log lines and message boxes that come back. Records are added first and
 * then looked up by identifier, form code, date or additional field; deletes and undo are judged
 * by what later lookups still find. Boxes are collected by ui: a test announces the one it expects
 * with ui.on, or lets them through with ui.allowAll and inspects them afterwards. The rebuild
 * tests must plant an older file with makeOlder before the journal opens it, because opening is
 * what converts it.
 */
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"
#include "platform/clock.h"
#include "platform/isam/isam_file.h"

#include <filesystem>
#include <sys/stat.h>
#include <vector>

using namespace tq;
using tq::test::JournalFixture;

namespace {

using Journal = JournalFixture;

TEST_F(Journal, OpeningCreatesTheBanksFolderAndEveryFile) {
    // Opening all files answers 1 on success, while the opener of a single file, used further
    // down, answers 0. The two results cannot be tested the same way.
    EXPECT_EQ(exd->journal().mOpenFiles(), 1);
    for (const char* name : {"px_EXDList", "px_EXDSteps", "px_EXDSent", "px_EXDKVT", "px_EXDGF",
                             "px_EXD_AF", "px_EXD_GR", "px_EXDSent_ei"})
        EXPECT_TRUE(std::filesystem::exists(journalDir() / (std::string(name) + ".sqlite")))
            << name;
    // Opening again returns at once and shows nothing.
    EXPECT_EQ(exd->journal().mOpenFile_Sent(), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    // The owner password's fixed part lives in the secrets file, readable by its owner only.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "TQ_EXD.secrets").c_str(), &st), 0);
    // The mask drops the file type bits of st_mode, so only the permissions are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An ordinary SQLite database starts with this text; its absence shows that the file is not
    // stored in the plain format.
    EXPECT_EQ(test::readFile(journalDir() / "px_EXDSent.sqlite").find("SQLite format"),
              std::string::npos);
}

TEST_F(Journal, SentRecordsRepeatsAndIdentity) {
    int32_t a = exd->journal().mAdd_EXDSent_Short(1, 77, 0, "Подписал", "20240105101010",
                                                  "20240101", "1234", "0409101");
    ASSERT_GT(a, 0);
    // The note in the fourth argument differs from the first call and the same identifier still
    // comes back, so the note is no part of a record's identity.
    EXPECT_EQ(exd->journal().mAdd_EXDSent_Short(1, 77, 0, "", "20240105101010", "20240101", "1234",
                                                "0409101"),
              a);
    // Only the second argument changes, 77 to 78, and that is enough for a new record with the
    // next identifier.
    int32_t b = exd->journal().mAdd_EXDSent_Short(1, 78, 0, "", "20240105101010", "20240101",
                                                  "1234", "0409101");
    EXPECT_EQ(b, a + 1);
    // Letter case counts in the identity of a report, though not in the key's order.
    int32_t c = exd->journal().mAdd_EXDSent_Short(1, 77, 0, "", "20240105101010", "20240101",
                                                  "1234", "f0409101");
    int32_t c2 = exd->journal().mAdd_EXDSent_Short(1, 77, 0, "", "20240105101010", "20240101",
                                                   "1234", "F0409101");
    EXPECT_NE(c, c2);
    ZN_EXDSent r;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(r, a), 0);
    // The sender is not among the arguments of the add; the journal fills it in itself.
    EXPECT_STREQ(r.szSentBy.c_str(), "Иванов");
    EXPECT_EQ(r.lStatus, 0);
    // Identifier 0 gives -2, so a caller must compare with 0 to know that r was filled.
    EXPECT_EQ(exd->journal().mGet_EXDSent_ByID(r, 0), -2);
    // The repeat was logged.
    ASSERT_FALSE(exd->logLines().empty());
    EXPECT_NE(exd->logLines().front().SZSTR.view().find("Запись уже есть"), std::string::npos);
}

TEST_F(Journal, BackwardSearchesOfSentRecords) {
    struct Row {
        const char* dtmo;
        int32_t status;
        int32_t list;
    } rows[] = {{"20240101", 0, 1}, {"20240201", 2, 1}, {"20240301", 0, 2}, {"20240301", 0, 1}};
    std::vector<int32_t> ids;
    for (const Row& r : rows) {
        // The second argument runs from 1 to 4 with the size of ids. The last two rows share both
        // dates, and this number helps to keep them two records. After the loop ids[i] is the
        // identifier of rows[i].
        ids.push_back(exd->journal().mAdd_EXDSent_Short(r.list, int32_t(ids.size()) + 1, 0, "",
                                                        std::string(r.dtmo) + "120000", r.dtmo,
                                                        "1234", "OKUD1"));
        if (r.status)
            exd->journal().mUpdate_EXDSent(ids.back(), "", r.status, "", "", "", "", "", "");
    }
    // This record is later than all the rows but has another form code. A search for OKUD1 up to
    // 2099 must still end at ids[3], not here.
    exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "20250101120000", "20250101", "1234", "OKUD2");
    struct Case {
        const char* dtmo;
        int options;
        int32_t expect;
    } cases[] = {
        {"20231231", 0, 0},      // before every record
        {"20240215", 0, ids[1]}, // latest up to the date
        {"20240215", 1, ids[0]}, // passing over a record with a status
        {"20991231", 0, ids[3]}, // later than all: the latest (added last of equal keys)
    };
    for (const Case& c : cases) {
        std::string d = c.dtmo;
        EXPECT_EQ(exd->journal().mFindPrevSent("OKUD1", nullptr, nullptr, c.options, d, "1234"),
                  c.expect)
            << c.dtmo << " " << c.options;
    }
    std::string d = "20991231";
    // Three records have status 0: ids[0], ids[2] and ids[3]. The earliest is wanted, so the
    // search may stop neither at the later ones nor at ids[1], whose status is 2.
    EXPECT_EQ(exd->journal().mFindFirstOpenSent("OKUD1", nullptr, nullptr, 1, d, "1234"), ids[0]);
    // The second argument is a status and the third a list. Here -1 accepts ids[2], whose status
    // is 0, as the one record of list 2; the next call asks for status 2 in list 1 and gets
    // ids[1].
    EXPECT_EQ(exd->journal().mFindPrevSent_List("OKUD1", -1, 2, "1234"), ids[2]);
    EXPECT_EQ(exd->journal().mFindPrevSent_List("OKUD1", 2, 1, "1234"), ids[1]);
    EXPECT_EQ(exd->journal().mFindPrevSent_DTMO_Short("OKUD1", 0, "20240301", "1234"), ids[3]);
    // In a date range: only the latest record up to the upper date is looked at.
    int32_t jan = dateFromYmd(2024, 1, 1), feb15 = dateFromYmd(2024, 2, 15);
    // The upper date comes before the lower one in the arguments. Up to 15 February the latest
    // record is ids[1] of 1 February: it lies after 1 January and is returned, but before 10
    // February, so the next call gives 0.
    EXPECT_EQ(exd->journal().mFindPrevSent_InDateRange("OKUD1", 0, feb15, jan, "1234"), ids[1]);
    EXPECT_EQ(exd->journal().mFindPrevSent_InDateRange("OKUD1", 0, feb15, dateFromYmd(2024, 2, 10),
                                                       "1234"),
              0);
    // A form code in lower case is tried again in upper case.
    EXPECT_EQ(exd->journal().mFindPrevSent_InDateRange("okud1", 0, feb15, jan, "1234"), ids[1]);

    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_onOKUD_RNKO_inDateRange("OKUD1", 1, q, dateFromYmd(2024, 12, 31),
                                                       jan, "1234");
    // The record with status 2 is skipped, the later ones found.
    ASSERT_EQ(q.records(), 3u);
    exd->journal().mFill_qSent_ByList_inDateRange(1, feb15, jan, q);
    EXPECT_TRUE(q.empty());
}

TEST_F(Journal, IdentifiersAreNeverReusedAfterADelete) {
    int32_t a = exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "1", "20240101", "1", "A");
    int32_t b = exd->journal().mAdd_EXDSent_Short(1, 2, 0, "", "1", "20240101", "1", "A");
    // The first argument of mPutAF tells what the identifier belongs to: 2 is used for sent
    // records and 1 for forms. Identifiers of the two kinds may be equal, so the pair is needed to
    // find a value.
    exd->journal().mPutAF(2, b, "старое значение", "Ext_X");
    {
        // The record is deleted through the file itself, past the journal's own methods, so
        // nothing here clears the additional field stored for b. The get by key 1 needs only the
        // ID and makes the record current; remove then deletes the current record.
        isam::IsamFile* f = exd->journal().file(jfSent);
        ZN_EXDSent r;
        r.ID = b;
        ASSERT_EQ(f->get(1, &r), isam::Ok);
        ASSERT_EQ(f->remove(), isam::Ok);
    }
    int32_t c = exd->journal().mAdd_EXDSent_Short(1, 3, 0, "", "1", "20240101", "1", "A");
    // With a = 1 and b = 2, only 1 is left after the delete. Numbering by the greatest identifier
    // present would give 2 again, and the new record would pick up the value stored for b; 3 is
    // expected.
    EXPECT_EQ(c, b + 1);
    std::string v;
    exd->journal().mGetAF(2, c, v, "Ext_X");
    EXPECT_EQ(v, ""); // the new record does not inherit the deleted one's value
    EXPECT_EQ(a, 1);
}

TEST_F(Journal, ReceiptsAreStoredWholeAndReplacedPerType) {
    int32_t s = exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "1", "20240101", "1", "A");
    tqKvtExtra x;
    x.FOK = 1;
    x.SZRESULTAT = "Принят";
    // The text holds what could be lost on the way to the database and back: line ends, an
    // apostrophe, which closes a string in SQL, a "||" of its own and a long tail of 9000
    // characters.
    std::string text = "Строка 1\r\nО'Нил ||\r\n" + std::string(9000, 'я');
    EXPECT_GT(exd->journal().mSaveKVTFileInDB(s, 1, x, "первая", "kvt1.txt"), 0);
    // Same sent record and same type as the save before, so this one takes its place: the read
    // below gives the second text and name, and the queue at the end holds one receipt, not two.
    int32_t id = exd->journal().mSaveKVTFileInDB(s, 1, x, text, "kvt2.txt");
    std::string back, fn;
    tqKvtExtra y;
    EXPECT_EQ(exd->journal().mGetKVTFileFromDB(s, 1, 0, &y, back, fn), id);
    EXPECT_EQ(fn, "kvt2.txt");
    EXPECT_EQ(y.FOK, 1);
    EXPECT_STREQ(y.SZRESULTAT.c_str(), "Принят");
    // The memo keeps the whole text; a "||" the text had itself reads back as a line end,
    // which is how the journal has always escaped line ends.
    std::string expect = text;
    // The text has one "||" only, so replacing the first occurrence gives the whole expected
    // result.
    expect.replace(expect.find("||"), 2, "\r\n");
    EXPECT_EQ(back, expect);
    // The diagnostic read shows what it read, one value a box, as information.
    ui.allowAll();
    // The third argument 1 turns the boxes on; the result, text and file name are the same as with
    // 0.
    EXPECT_EQ(exd->journal().mGetKVTFileFromDB(s, 1, 1, &y, back, fn), id);
    std::vector<std::string> shown;
    for (const test::Box& b : ui.boxes()) {
        EXPECT_EQ(b.caption, "Сведения о квитанции");
        EXPECT_EQ(b.icon, Icon::Information) << b.text;
        shown.push_back(b.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Дополнительные сведения квитанции:|szDummy = |1||Принят||||",
                         "Результат квитанции (1 принята, -1 нет): FOK = 1",
                         "Дата квитанции: SZDATE = ", "Текст результата: SZRESULTAT = Принят"}));
    ui.clear();
    Queue<tqKvtText> q;
    exd->journal().mFill_qKVT_BySent(s, q);
    EXPECT_EQ(q.records(), 1u);
    // With this switch set the read answers 0 although the receipt is still stored.
    exd->FSKIPUSING_KVT_TPS = 1;
    EXPECT_EQ(exd->journal().mGetKVTFileFromDB_Short(s, 1, back, fn), 0);
}

TEST_F(Journal, GroupFilesAndAdditionalFields) {
    int32_t date = dateFromYmd(2024, 3, 15);
    int32_t g = exd->journal().mAdd_EXDGF_Short("arh_01.arj", date, 8);
    // The name is matched without regard to case, but the last argument counts: 2 instead of 8
    // makes another record under the same name.
    EXPECT_EQ(exd->journal().mAdd_EXDGF_Short("ARH_01.ARJ", date, 8), g);
    EXPECT_NE(exd->journal().mAdd_EXDGF_Short("ARH_01.ARJ", date, 2), g);
    // Two records now carry this name and the lookup gives the first one added. It does not fold
    // the case of its argument, unlike the add, so the lower-case name below gives 0.
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF("ARH_01.ARJ"), g);
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF("arh_01.arj"), 0);
    ui.on("Групповой файл не найден",
          "Групповой файл ZZZ не найден в журнале.||Подробности: next(dbEXDGF) mGet_ID_GF_szGF|",
          BtnOk);
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF("ZZZ"), 0);
    // One box in all: the lookup of ZZZ showed it, and the lower-case lookup before gave its 0
    // without a word.
    EXPECT_EQ(ui.boxes().size(), 1u);

    // The kind, the identifier and the field name must each be given, and each has its own code
    // when missing. The value is not among them, since an empty value is a valid way to clear a
    // field.
    EXPECT_EQ(exd->journal().mPutAF(0, 1, "x", "c"), -1);
    EXPECT_EQ(exd->journal().mPutAF(1, 0, "x", "c"), -2);
    EXPECT_EQ(exd->journal().mPutAF(1, 1, "x", ""), -3);
    exd->journal().mPutAF(2, 10, "A.xml", "Ext_CB_XML_FN");
    exd->journal().mPutAF(2, 11, "B.xml", "Ext_CB_XML_FN");
    std::string v;
    // Both records have a field of this name, so the identifier decides: 11 gives B.xml, not
    // A.xml. The case of the field name does not matter.
    exd->journal().mGetAF(2, 11, v, "ext_cb_xml_fn");
    EXPECT_EQ(v, "B.xml");
    // The extras file is filled from the additional fields when it is empty.
    EXPECT_EQ(exd->journal().mSent_EI_Get_ID_Sent(1, "B.xml"), 11);
    exd->journal().mSent_EI_Set(12, 2, "UID-1");
    EXPECT_EQ(exd->journal().mSent_EI_Get_ID_Sent(2, "UID-1"), 12);
    // An empty value takes the entry away, so the same lookup that gave 12 just before now gives 0
    // with a box.
    exd->journal().mSent_EI_Set(12, 2, "");
    // A value found nowhere is said in Russian, the lookup's own text after "Подробности:".
    ui.on("Запись об отправке не найдена",
          "не найден.||Подробности: Запись dbEXDSent_EI lCode = ", BtnOk, 2);
    EXPECT_EQ(exd->journal().mSent_EI_Get_ID_Sent(2, "UID-1"), 0);
    // A.xml was stored for record 10 as a field that is looked up under code 1. Under code 4 it is
    // not found, because the code is part of the search.
    EXPECT_EQ(exd->journal().mSent_EI_Get_ID_Sent(4, "A.xml"), 0);
    ui.on("Форма не обновлена",
          "Дата формы не записана: форма не найдена.||Подробности: Запись в dbEXDList по ID = "
          "999 не найдена",
          BtnOk, 1);
    // The result 0 does not mean that a date was written: there is no form 999, and the box is
    // what tells the user.
    EXPECT_EQ(exd->journal().mUpdate_EXDList(999, 1), 0);
    exd->journal().mPutAF(2, 11, "", "Ext_CB_XML_FN");
    exd->journal().mGetAF(2, 11, v, "Ext_CB_XML_FN");
    EXPECT_EQ(v, "");
}

TEST_F(Journal, FormsStepsAndDeletingAForm) {
    ASSERT_EQ(exd->journal().mOpenFile_List(), 0);
    ZN_EXDList form;
    form.szName = "Форма";
    form.lType = 5;
    form.lStatus = 0;
    int32_t f1 = exd->journal().addWithNewId(jfList, &form);
    form.lStatus = 1;
    form.szFN = "*.xml";
    // The same object is added a second time; addWithNewId gives the record a new identifier
    // whatever the object held from the first add.
    int32_t f2 = exd->journal().addWithNewId(jfList, &form);
    int32_t id = 0, flag = 0;
    char text[64] = "";
    // Both forms have type 5. The one wanted is f2, with status 1 and a mask, and its szFN is
    // copied to the buffer.
    exd->journal().mGetFormByType(5, id, flag, 1, text, sizeof text);
    EXPECT_EQ(id, f2);
    EXPECT_STREQ(text, "*.xml");
    Queue<ZN_EXDStep> steps;
    // The steps are queued backwards, 3 first and 1 last, so that a result in mere queue order
    // would show.
    for (int i = 3; i >= 1; --i) {
        ZN_EXDStep s;
        s.ID_List = f2;
        s.lSort = i;
        s.lStep = i;
        s.lStatus = 1;
        s.szParam1 = "маска" + std::to_string(i);
        steps.add(s);
    }
    exd->journal().mOpenFile_Steps();
    exd->journal().mAddStepsFromQueue(steps);
    Queue<ZN_EXDStep> got;
    exd->journal().mGetSteps(got, f2);
    ASSERT_EQ(got.records(), 3u);
    // A Queue counts from 1: got[1] is the first element and got[3] the last of three.
    EXPECT_EQ(got[1].ID, 1);
    EXPECT_EQ(got[3].ID, 3);
    char mask[64];
    // The mask comes from step 1, which was queued last; taking the first one queued would give
    // the mask of step 3.
    exd->journal().mGetLoadStepMask(f2, mask, sizeof mask);
    EXPECT_STREQ(mask, "маска1");
    // The queue still holds the three steps of f2. The form f1 has none, so an empty queue shows
    // that a fill replaces the old contents and does not append.
    exd->journal().mFill_qSteps(got, f1, 0);
    EXPECT_TRUE(got.empty());
    exd->journal().mPutAF(1, f2, "значение", "FNMaskAuto");
    // Deleting a form must take its steps and its additional fields along; both are read back
    // below and must be empty.
    ASSERT_EQ(exd->journal().mDeleteForm(f2), 0);
    exd->journal().mGetSteps(got, f2);
    EXPECT_TRUE(got.empty());
    std::string v;
    exd->journal().mGetAF(1, f2, v, "FNMaskAuto");
    EXPECT_EQ(v, "");
    // The next form gets a fresh identifier, never the deleted one's.
    EXPECT_EQ(exd->journal().addWithNewId(jfList, &form), f2 + 1);
}

// Journal files in their older layouts, made by the journal itself (same owner password).
// The last `dropped` records are deleted again.
int makeOlder(cEXD& exd, int file, int n, int dropped = 0) {
    // A file that cannot be made and a failed delete both give -1, a failed add gives the file's
    // own code. Callers only need to compare with 0.
    auto f = exd.journal().mCreateOlderFile(file);
    if (!f)
        return -1;
    for (int i = 1; i <= n; ++i) {
        int rc = 0;
        if (file == jfSent) {
            ZN_EXDSent_v1 r;
            r.ID = i;
            // Record 1 gets 0409101, record 2 gets 0409102 and so on, so a test can tell from the
            // code which record survived the rebuild.
            r.OKUD = "0409" + std::to_string(100 + i);
            r.RNKO = "1234";
            r.DTMO = "20230101";
            rc = f->add(&r);
        } else {
            ZN_EXDList_v1 r;
            r.ID = i;
            // Only the first form is coded "KI", the code for which the conversion sets a date;
            // the others show that the date stays 0.
            r.szCode = i == 1 ? "KI" : "F1";
            rc = f->add(&r);
        }
        if (rc != isam::Ok)
            return rc;
    }
    for (int i = 0; i < dropped; ++i) {
        // The buffer takes its size from the older layout's own description, because previous()
        // fills a whole record and the record type depends on the file.
        std::vector<char> rec(journalFile(file).older->record->cppSize);
        // Key 1 is the identifier, and the position is set past its end anew in each round, so the
        // greatest one left goes: of five records with two dropped, 5 goes first and then 4.
        f->setEnd(1);
        if (f->previous(rec.data()) != isam::Ok || f->remove() != isam::Ok)
            return -1;
    }
    return 0;
}

TEST_F(Journal, OlderLayoutIsRebuiltAndTheOldFileKept) {
    ui.allowAll();
    ASSERT_EQ(makeOlder(*exd, jfSent, 3), 0);
    std::string path = (journalDir() / "px_EXDSent.sqlite").string();
    ASSERT_EQ(exd->journal().mOpenFile_Sent(), 0) << ui.transcript();
    EXPECT_TRUE(std::filesystem::exists(path + ".bak_v1"));
    ZN_EXDSent r;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(r, 2), 0);
    EXPECT_STREQ(r.OKUD.c_str(), "0409102");
    // Three records came over with identifiers 1 to 3, so the first add after the rebuild must
    // continue with 4.
    EXPECT_EQ(exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "1", "20240101", "1", "A"), 4);
    EXPECT_NE(ui.transcript().find(test::utf8(u8"Перестройка файла завершена")), std::string::npos);
    // A rebuild that went through is news, not a failure.
    ASSERT_FALSE(ui.boxes().empty());
    for (const test::Box& b : ui.boxes()) {
        EXPECT_EQ(b.caption, std::string("Перестройка")) << ui.transcript();
        EXPECT_EQ(b.icon, Icon::Information) << ui.transcript();
    }
    // The kept file is the old one and still opens in the old layout.
    exd->journal().mCloseFiles();
    isam::IsamFile kept(*journalFile(jfSent).older);
    // The older layout is put back over the rebuilt file while the journal is closed, so the next
    // open has to convert it again. Without overwrite_existing the copy would fail, as the target
    // exists. The .bak_v1 stays in place, so the second rebuild also has to cope with a copy kept
    // before.
    std::filesystem::copy_file(path + ".bak_v1", path,
                               std::filesystem::copy_options::overwrite_existing);
    ui.clear();
    ASSERT_EQ(exd->journal().mOpenFile_Sent(), 0); // rebuilt again from the copy
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(r, 3), 0);
}

TEST_F(Journal, ARebuiltFileNeverHandsOutTheIdentifiersOfDeletedRecords) {
    ui.allowAll();
    ASSERT_EQ(makeOlder(*exd, jfSent, 5, 2), 0);
    ASSERT_EQ(exd->journal().mOpenFile_Sent(), 0) << ui.transcript();
    ZN_EXDSent r;
    EXPECT_NE(exd->journal().mGet_EXDSent_ByID(r, 4), 0);
    // Records 4 and 5 were deleted before the rebuild, so the greatest identifier carried over is
    // 3. Counting on from the records would hand out 4; the answer 6 requires the old file's
    // counter to be carried over too.
    EXPECT_EQ(exd->journal().mAdd_EXDSent_Short(1, 1, 0, "", "1", "20240101", "1", "A"), 6);
}

TEST_F(Journal, AFailedRebuildLeavesTheJournalFileAsItWas) {
    ui.allowAll();
    ASSERT_EQ(makeOlder(*exd, jfSent, 3), 0);
    std::string path = (journalDir() / "px_EXDSent.sqlite").string();
    std::string before = test::readFile(path);
    // The new file cannot be made: its name is taken by a folder.
    std::filesystem::create_directories(path + ".new/x");
    // The folder in the way has a folder x inside, so a plain remove of the name cannot clear it
    // as it would an empty one. The file is then still in the older layout and is refused with 47,
    // the number that the box repeats.
    EXPECT_EQ(exd->journal().mOpenFile_Sent(), 47);
    // The comparison is byte by byte: a failed attempt may not touch the old file, nor, as the
    // next check shows, move it aside under the .bak_v1 name.
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak_v1"));
    // Each failure names in Russian what failed; the converter's caption follows the lead.
    std::string all;
    for (const test::Box& b : ui.boxes()) {
        if (b.icon != Icon::Error)
            continue;
        EXPECT_EQ(b.caption, std::string("Ошибка перестройки журнала")) << ui.transcript();
        all += b.text + "\n";
    }
    EXPECT_NE(all.find(" не создан.||Подробности: Create dbEXDSent|"),
              std::string::npos)
        << ui.transcript();
    EXPECT_NE(all.find("и после перестройки записан в другом формате: файл не "
                       "открыт.||Подробности: !Error # 47|"),
              std::string::npos)
        << ui.transcript();
    // Once the obstacle is gone the rebuild goes through.
    std::filesystem::remove_all(path + ".new");
    EXPECT_EQ(exd->journal().mOpenFile_Sent(), 0);
    ZN_EXDSent r;
    EXPECT_EQ(exd->journal().mGet_EXDSent_ByID(r, 3), 0);
}

TEST_F(Journal, FormsOfTheOlderLayoutGetTheirDate) {
    ui.allowAll();
    ASSERT_EQ(makeOlder(*exd, jfList, 2), 0);
    ASSERT_EQ(exd->journal().mOpenFile_List(), 0);
    Queue<ZN_EXDList> q;
    exd->journal().mFill_qList(q);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].lDate1, dateFromYmd(2017, 7, 1)); // coded "KI"
    EXPECT_EQ(q[2].lDate1, 0);
    EXPECT_TRUE(std::filesystem::exists(journalDir() / "px_EXDList.sqlite.bak_v1"));
}

} // namespace

namespace tq {
namespace {

// A sending's journal: what it adds goes again on undo, what it found stays as it was (the
// record under its group file, the group file of a sending before).
TEST_F(Journal, ASendingsRecordsGoAgainOnUndoAndWhatItFoundStays) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ExdJournal& j = exd->journal();
    const int32_t date = dateFromYmd(2024, 3, 5);
    const int32_t oldGF = j.mAdd_EXDGF_Short("OLD.ARJ", date, 3);
    const int32_t found =
        j.mAdd_EXDSent_Short(7, 11, oldGF, "", "20240305101500", "20240305", "1234", "F1");
    ASSERT_GT(found, 0);
    {
        ExdSentBatch batch(j);
        // The name, date and number match the group file added before the batch, so the batch gets
        // its identifier and must not count it among its own records to undo.
        EXPECT_EQ(batch.groupFile("OLD.ARJ", date, 3), oldGF) << "found, not added";
        const int32_t gf = batch.groupFile("NEW.ARJ", date, 3);
        ASSERT_GT(gf, 0);
        // This report is already recorded under OLD.ARJ. The batch returns it and leaves its group
        // alone although gf is passed; the check after the block confirms that it still belongs to
        // oldGF.
        EXPECT_EQ(batch.sent(7, 11, gf, "", "20240305101500", "20240305", "1234", "F1"), found);
        const int32_t added = batch.sent(7, 12, gf, "", "20240305101500", "20240305", "1234", "F2");
        ASSERT_GT(added, 0);
        EXPECT_EQ(batch.sent(7, 12, gf, "", "20240305101500", "20240305", "1234", "F2"), added)
            << "a report is recorded once";
        // Undo has to remove both things this batch added, the F2 record and NEW.ARJ, and the two
        // lookups below give 0 for them.
        batch.undo();
        EXPECT_EQ(j.mGet_ID_GF_szGF("NEW.ARJ"), 0);
        EXPECT_EQ(j.mFind_EXDSent("F2", 12, "20240305101500", "20240305", "1234"), 0);
    }
    EXPECT_EQ(j.mGet_ID_GF_szGF("OLD.ARJ"), oldGF);
    EXPECT_EQ(j.mGet_ID_GF_by_ID_Sent(found), oldGF);
    {
        ExdSentBatch batch(j);
        // The first batch's undo removed NEW.ARJ, so it is added anew here and belongs to this
        // batch.
        const int32_t gf = batch.groupFile("NEW.ARJ", date, 3);
        EXPECT_TRUE(batch.regroup(found, gf));
        EXPECT_EQ(j.mGet_ID_GF_by_ID_Sent(found), gf);
        // The record was there before the batch, so undo may not delete it and has to restore its
        // former group; left as it was, it would point to a group file that the same undo takes
        // away.
        batch.undo();
        EXPECT_EQ(j.mGet_ID_GF_by_ID_Sent(found), oldGF) << "a record regrouped gets its group back";
    }
}

} // namespace
} // namespace tq
