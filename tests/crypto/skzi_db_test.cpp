// The register of cryptographic means without windows: its files (created, encrypted at rest
// with the owner password of the settings, identifiers never handed out twice), its keyed
// loads and joined status list, and the serial-number import from workbooks made by
// gnumeric's ssconvert, hostile ones included.
#include "crypto/skzi/skzi_import.h"
#include "platform/clock.h"
#include "skzi_fixture.h"

#include <filesystem>

namespace tq {
namespace {

using test::SkziFixture;

// A record's size is its layout in the stored files, so adding, dropping or widening a field in
// one of these records shows up here as a changed total. The type name in the message tells which
// record moved.
TEST(SkziRecords, KeepTheirStoredSizes) {
    struct Case {
        const RecordDesc& d;
        uint32_t size;
    } cases[] = {{descriptor<ZN_SKZIProduct>(), 403},
                 {descriptor<ZN_SKZIClient>(), 1261},
                 {descriptor<ZN_SKZIAct>(), 374},
                 {descriptor<ZN_SKZISN>(), 399},
                 {descriptor<ZN_SKZIStatus>(), 28}};
    for (const Case& c : cases)
        EXPECT_EQ(c.d.size, c.size) << c.d.typeName;
}

// Adds nothing to the fixture. The separate suite name keeps these tests, which begin with an
// empty register, apart from the import tests, whose SetUp already stores a product, a client and
// an act.
class SkziDbTest : public SkziFixture {};

TEST_F(SkziDbTest, FilesAreCreatedOnFirstUseAndIdentifiersAreNeverReused) {
    // Has to come before any call on db that opens files: the folder itself is made by the first
    // open, not by the fixture.
    EXPECT_FALSE(std::filesystem::exists(dataFolder()));
    EXPECT_EQ(db->mOpenFiles(), 0);
    for (const char* f :
         {"px_SKZIAct", "px_SKZIProduct", "px_SKZIClient", "px_SKZISN", "px_SKZIStatus"})
        EXPECT_TRUE(std::filesystem::exists(dir / "data" / (std::string(f) + ".sqlite"))) << f;
    EXPECT_EQ(db->FOPENED_STATUS, 1);
    // The full name is SZPATH followed directly by the file name, so any separator between them
    // has to be part of SZPATH.
    EXPECT_EQ(db->SZFN_SN.str(), db->SZPATH.str() + "px_SKZISN.sqlite");
    EXPECT_EQ(db->mOpenSNFile(), 0) << "a second open does nothing";

    EXPECT_EQ(addProduct("A", 1), 1) << "the first record of an empty table";
    EXPECT_EQ(addProduct("B", 1), 2);
    // Only the identifier is filled in, which is enough for a delete to find its record.
    ZN_SKZIProduct b;
    b.ID = 2;
    EXPECT_EQ(db->mSaveProduct(b, cSKZI_DB::kDelete), 1);
    // The deleted 2 was the highest identifier in use, so taking the highest remaining one plus
    // one would give 2 again. Getting 3 shows that the last number given outlives its record.
    EXPECT_EQ(addProduct("C", 1), 3) << "the deleted record's identifier is not given again";

    fresh(); // the next run of the program
    // The expected box is set up before the call that raises it: title, text, the button to press
    // and how many times it may come. A "|" in the text stands for a line break.
    ui.on("Ошибка чтения записи",
          "Запись не найдена в файле учета СКЗИ: файл не изменен.||Подробности: "
          "get(dbZN_SKZIProduct,prd:iID) ",
          BtnOk, 1);
    EXPECT_EQ(db->mSaveProduct(b, cSKZI_DB::kDelete), 1);
    ZN_SKZIProduct c;
    c.ID = 3;
    EXPECT_EQ(db->mSaveProduct(c, cSKZI_DB::kDelete), 1);
    // Product 3 was deleted in this run and 2 in the one before, so only record 1 is left. The
    // answer 4 therefore depends on a counter kept on disk, not on the records or on memory.
    EXPECT_EQ(addProduct("D", 1), 4);
    Queue<ZN_SKZIProduct> q;
    db->mListProduct(q, 0);
    // Queue positions count from 1, so with two records q[1] is the first and q[2] the last.
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[1].szName, "A");
    EXPECT_EQ(q[2].szName, "D");
    EXPECT_EQ(ui.boxes().size(), 1u) << "the second delete of the same record: " << ui.transcript();
}

// For a record that is gone, change and delete show a box and still return 1, so a caller can't
// learn from the result that nothing was stored. A plain get reports the miss with a different
// text.
TEST_F(SkziDbTest, ChangeAndDeleteOfAVanishedRecordSayGetAndCountAsDone) {
    // The text given here is only the tail of the message; a fragment is enough to match a box.
    // Two are expected, one for the change and one for the delete.
    ui.on("Ошибка чтения записи", "||Подробности: get(dbZN_SKZIClient,cli:iID) ", BtnOk, 2);
    ui.on("Ошибка чтения записи", "Запись не найдена ID = 9", BtnOk, 1);
    ZN_SKZIClient c;
    c.ID = 9;
    EXPECT_EQ(db->mSaveClient(c, cSKZI_DB::kChange), 1);
    EXPECT_EQ(db->mSaveClient(c, cSKZI_DB::kDelete), 1);
    EXPECT_EQ(db->mSaveClient(c, 7), 1) << "another action does nothing";
    Queue<ZN_SKZIClient> q;
    // The queue is filled beforehand on purpose: finding it empty after the failed get proves that
    // the get clears old content and doesn't leave a stale record for the caller.
    q.add(c);
    EXPECT_EQ(db->mGetClient(q, 9), 0);
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();

    int32_t id = addClient("K1", 2, 1);
    // c still carries identifier 9 from above, so it is cleared before it is pointed at the new
    // record.
    c = {};
    c.ID = id;
    c.fInOut = 2;
    c.szCode = "K1-changed";
    EXPECT_EQ(db->mSaveClient(c, cSKZI_DB::kChange), 1);
    ASSERT_EQ(db->mGetClient(q, id), 0);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].szCode, "K1-changed");
}

TEST_F(SkziDbTest, KeyedLoadsFollowTheirKeysAndTheActiveFlag) {
    addClient("S-active", 1, 1);
    // The flag 2 is not zero, yet the client counts as inactive. The filter must test bit 0 and
    // not merely whether the flag is set.
    addClient("S-inactive", 1, 2); // bit 0 clear
    addClient("C", 2, 1);
    Queue<ZN_SKZIClient> clients;
    db->mListClientByKind(clients, 1, 1);
    // The second argument selects the client kind. A third argument of 1 keeps only the active
    // ones, while 0 keeps both, which is why the same kind gives one record here and two below.
    ASSERT_EQ(clients.records(), 1u);
    EXPECT_EQ(clients[1].szCode, "S-active");
    db->mListClientByKind(clients, 1, 0);
    // The queue still held one record from the load before. A total of 2 and not 3 shows that a
    // load replaces the content instead of appending to it.
    EXPECT_EQ(clients.records(), 2u);
    db->mListClientByKind(clients, 2, 0);
    EXPECT_EQ(clients.records(), 1u);

    addProduct("on", 1);
    addProduct("off", 0);
    Queue<ZN_SKZIProduct> products;
    db->mListProduct(products, 1);
    EXPECT_EQ(products.records(), 1u);

    // Status periods of a serial number by their first day, whatever order they came in.
    int32_t d1 = dateFromYmd(2024, 3, 1), d2 = dateFromYmd(2024, 1, 1);
    // March is stored before January, so a list in identifier order would start with March. The
    // checks below expect January first, which only an order by lDate_Prev gives.
    for (int32_t d : {d1, d2}) {
        ZN_SKZIStatus s;
        // No serial number 5 and no act 1 exist in this test. Saving a status doesn't require the
        // records it refers to, so keeping those references valid is left to the callers.
        s.ID_SN = 5;
        s.ID_Act = 1;
        s.lStatus = 1;
        s.lDate_Prev = d;
        s.lDate_Next = cSKZI_DB::openEnd();
        EXPECT_NE(db->mSaveStatus(s, cSKZI_DB::kInsert), 0);
    }
    ZN_SKZIStatus other;
    other.ID_SN = 6;
    other.ID_Act = 2;
    db->mSaveStatus(other, cSKZI_DB::kInsert);
    Queue<ZN_SKZIStatus> st;
    db->mListStatusBySN(st, 5);
    ASSERT_EQ(st.records(), 2u);
    EXPECT_EQ(st[1].lDate_Prev, d2);
    EXPECT_EQ(st[2].lDate_Prev, d1);
    db->mListStatusByAct(st, 2);
    ASSERT_EQ(st.records(), 1u);
    EXPECT_EQ(st[1].ID_SN, 6);
    db->mListStatus(st);
    EXPECT_EQ(st.records(), 3u);
}

// The list starts from the act's status records and looks up the names for each. A failed lookup
// leaves its texts blank but keeps the row, so the row count follows the statuses and not the
// serial numbers found.
TEST_F(SkziDbTest, JoinedStatusListNamesProductSerialActAndState) {
    int32_t p = addProduct("Token", 3);
    int32_t date = dateFromYmd(2024, 5, 17);
    int32_t act = addAct("17/5", 1, 1, p, date); // blank print text
    ZN_SKZISN sn;
    sn.szSN = "SN-1";
    // The print text differs from the number itself so that the check on SZSN can tell which of
    // the two the list shows.
    sn.szPrintStr = "SN-1 print";
    sn.ID_Product = p;
    sn.ID_Act = act;
    int32_t idSN = db->mSaveSN(sn, cSKZI_DB::kInsert);
    struct Row {
        int32_t idSN, status;
    } rows[] = {{idSN, 3}, {idSN, 5}, {777, 0}};
    // The serial number 777 doesn't exist and the state 5 has no text, so one pass covers a full
    // row, a row with an unnamed state and a row whose serial number is missing.
    for (const Row& r : rows) {
        ZN_SKZIStatus s;
        s.ID_SN = r.idSN;
        s.ID_Act = act;
        s.lStatus = r.status;
        s.lDate_Prev = date;
        s.lDate_Next = cSKZI_DB::openEnd();
        db->mSaveStatus(s, cSKZI_DB::kInsert);
    }
    ui.on("Ошибка чтения записи", "Запись не найдена ID = 777", BtnOk, 1);
    Queue<QSKZIStatusFull> q;
    EXPECT_EQ(db->mListStatusFull(q, act), 0);
    ASSERT_EQ(q.records(), 3u);
    // Sta:iAct orders an act's periods by serial number.
    EXPECT_EQ(q[1].ID_SN, idSN);
    EXPECT_EQ(q[1].ID_PRODUCT, p);
    EXPECT_EQ(q[1].SZPRODUCT, "Token");
    EXPECT_EQ(q[1].SZSN, "SN-1 print");
    // The act was added without a print text, so its label is put together from the number and the
    // date: "17/5" and 17 May 2024 give "17/5 от 17.05.2024".
    EXPECT_EQ(q[1].SZACT, "17/5 от 17.05.2024");
    EXPECT_EQ(q[1].SZSTATUS, "Выдан");
    EXPECT_EQ(q[2].SZSTATUS, "") << "code 5 has no text";
    EXPECT_EQ(q[3].ID_SN, 777);
    EXPECT_EQ(q[3].SZSN, "");
    EXPECT_EQ(q[3].ID_PRODUCT, 0);
    // A period without an end is stored as 1 January 2222, the value openEnd() returns, so it
    // compares as later than ordinary dates.
    EXPECT_EQ(q[3].LDATE_NEXT, dateFromYmd(2222, 1, 1));
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

// Every byte of the data folder (the files and their logs).
std::string folderBytes(const std::string& folder) {
    // The entries come in no particular order and subfolders are not entered. That is enough for
    // searching the bytes, but the result must not be compared with another call's.
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        all += test::readFile(e.path());
    return all;
}

TEST_F(SkziDbTest, FilesAreEncryptedWithTheOwnerPasswordOfTheSettings) {
    const std::string secret = "SKZI-SECRET-4711";
    const std::string secrets = (dir / "TQ_EXD.secrets").string();
    // Opening comes first because it is what creates the password; the lines below then read back
    // the one the files were made with.
    db->mOpenFiles();
    // A first start makes the owner password at random, in the secrets file only.
    std::string problem;
    const std::string owner = db->ownerPassword(problem);
    ASSERT_EQ(owner.size(), 64u) << problem;
    EXPECT_NE(test::readFile(secrets).find("Owner=" + owner), std::string::npos);
    int32_t p = addProduct("Secret product", 1);
    int32_t act = addAct("1", 1, 1, p, today());
    ZN_SKZISN sn;
    sn.szSN = secret;
    sn.szPrintStr = secret;
    sn.ID_Act = act;
    ASSERT_NE(db->mSaveSN(sn, cSKZI_DB::kInsert), 0);
    // While open (the log holds the pages) and after the files are closed.
    EXPECT_EQ(folderBytes(dataFolder()).find(secret), std::string::npos);
    EXPECT_EQ(folderBytes(dataFolder()).find("Secret product"), std::string::npos);
    // Destroying the object closes the files, and closing can move pages from a log into its main
    // file. The folder is therefore searched again afterwards.
    db.reset();
    EXPECT_EQ(folderBytes(dataFolder()).find(secret), std::string::npos);
    // A second opinion from another program: with -r and -c, grep prints each file name with a
    // count of matching lines, so a clean file ends in ":0" and one hit would show as ":1".
    test::RunResult grep = test::run({"grep", "-r", "-c", secret, dataFolder()});
    EXPECT_EQ(grep.out.find(":1"), std::string::npos) << grep.out;

    // Another password in the settings: the files are refused, and never made afresh.
    test::writeFile(secrets, "[SKZI]\nOwner=another-password\n");
    // The settings are rewritten before the new object is made, so that it meets the changed
    // password the way a new run of the program would.
    fresh();
    ui.on("Ошибка открытия файла", "Error # ", BtnOk);
    Queue<ZN_SKZISN> q;
    db->mListSN(q);
    EXPECT_TRUE(q.empty());
    // Listing opens its file on demand. When that fails the list comes back empty, and the flag
    // stays 0 so the file is not taken for open.
    EXPECT_EQ(db->FOPENED_SN, 0);
    EXPECT_EQ(test::tqtool({"skzi", "list", dataFolder(), secrets}).exitCode, 1);
    // The password they were made with still opens them: nothing was lost.
    test::writeFile(secrets, "[SKZI]\nOwner=" + owner + "\n");
    test::RunResult list = test::tqtool({"skzi", "list", dataFolder(), secrets});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("act 1 kind=1"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("sn=1 1"), std::string::npos) << list.out;

    // No password, or an empty one, while the files exist: they are refused with the reason, and
    // no new password is made that would lock them out.
    test::writeFile(secrets, "[SKZI]\nOwner=\n");
    fresh();
    ui.on("Файлы учета СКЗИ не открыты", "В файле TQ_EXD.secrets нет Owner", BtnOk);
    db->mListSN(q);
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(db->FOPENED_SN, 0);
    // The settings file must stay byte for byte as it was, since a password written into it now
    // would not match the existing files.
    EXPECT_EQ(test::readFile(secrets), "[SKZI]\nOwner=\n");
}

TEST_F(SkziDbTest, ToolFailsOnAMissingFolder) {
    // Only a nonzero exit code is required here, whereas a wrong password must give exactly 1. The
    // second call covers a misspelt subcommand.
    EXPECT_NE(test::tqtool({"skzi", "list", (dir / "none").string()}).exitCode, 0);
    EXPECT_NE(test::tqtool({"skzi", "lst", dataFolder()}).exitCode, 0);
}

// ---- The serial-number import -------------------------------------------------------------

class SkziImportTest : public SkziFixture {
protected:
    // The base part runs first because it supplies db and dir. The order after that matters too:
    // the act refers to the product and the supplier by the identifiers their inserts return.
    void SetUp() override {
        SkziFixture::SetUp();
        product = addProduct("Token", 3);
        supplier = addClient("S", 1, 1);
        actDate = dateFromYmd(2024, 2, 29);
        act = addAct("A-1", 1, supplier, product, actDate);
        book = dir / "journal.xls";
    }
    // Serial numbers stored for an act, in identifier order.
    std::vector<std::string> stored(int32_t idAct) {
        Queue<ZN_SKZISN> q;
        db->mListSNByAct(q, idAct);
        std::vector<std::string> v;
        for (const ZN_SKZISN& s : q)
            v.push_back(s.szSN.str());
        return v;
    }
    // The defaults, sheet 3 and column 1, are the ones SkziImport itself starts with. A failed
    // load is reported as a test failure here, so tests that expect one build their own object.
    SkziImport loaded(int32_t idAct, int32_t sheet = 3, int32_t column = 1) {
        SkziImport imp(*db, idAct);
        imp.szFileName = fs::fromPosix(book.string());
        imp.lSheet = sheet;
        imp.lColumn = column;
        EXPECT_TRUE(imp.load());
        return imp;
    }
    int32_t product = 0, supplier = 0, act = 0, actDate = 0;
    std::filesystem::path book;
};

// Six rows follow the titles. Two of them have an empty or blank first cell, one number has 36
// characters, and SN-300 stands before SN-100 so that the sorting is visible.
const std::string kThirdSheet = "Number,Note\n"
                                "SN-300,a\n"
                                "SN-100,b\n"
                                ",empty\n"
                                "   ,blank\n"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,long\n"
                                "SN-200,c\n";

TEST_F(SkziImportTest, ReadsTheColumnOfTheSheetAndAddsEachWithItsFirstState) {
    // Each string becomes one sheet. The first two hold other values, so reading the wrong sheet
    // would show up in the list.
    test::makeWorkbook(dir, book, {"x\n1\n", "y\n2\n", kThirdSheet});
    {
        SkziImport fresh(*db, act);
        EXPECT_EQ(fresh.szFileName, "Spr\\CKZI\\!Учёт СКЗИ-ЭлектронныйЖурнал.xls");
        EXPECT_EQ(fresh.lSheet, 3);
        EXPECT_EQ(fresh.lColumn, 1);
        EXPECT_EQ(fresh.act().ID, act);
    }
    SkziImport imp = loaded(act);
    // The sheet bears the name of the CSV file it was converted from, so this also proves that
    // sheet numbers count from 1.
    EXPECT_EQ(imp.szSheetName, "sheet3.csv");
    ASSERT_EQ(imp.lCount, 4);
    std::vector<std::string> got;
    for (const QSKZIImportSN& s : imp.qSN)
        got.push_back(s.SZSTR.str());
    EXPECT_EQ(got, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "SN-100", "SN-200",
                                             "SN-300"}))
        << "titles, empty and blank cells left out, 30 characters at most, sorted";

    EXPECT_EQ(imp.run(nullptr), 4);
    EXPECT_EQ(stored(act), got) << "identifiers follow the sorted order";
    Queue<ZN_SKZISN> sn;
    db->mListSNByAct(sn, act);
    // Position 2 in the sorted list is SN-100. Its product comes from the act, because the
    // workbook supplies nothing but the number.
    EXPECT_EQ(sn[2].ID_Product, product);
    EXPECT_EQ(sn[2].szPrintStr, "SN-100");
    EXPECT_EQ(sn[2].lFlag, 1);
    EXPECT_EQ(sn[2].szComment.str(), "Загружено из " + imp.szFileName.str());
    Queue<ZN_SKZIStatus> st;
    db->mListStatusBySN(st, sn[2].ID);
    // Each imported number also gets a status record: one period from the date of the act with an
    // open end. Without it the number would have no state in the status lists.
    ASSERT_EQ(st.records(), 1u);
    EXPECT_EQ(st[1].ID_Act, act);
    EXPECT_EQ(st[1].lStatus, 1);
    EXPECT_EQ(st[1].lDate_Prev, actDate);
    EXPECT_EQ(st[1].lDate_Next, cSKZI_DB::openEnd());

    // Again: everything is in this act already, nothing is asked or added.
    EXPECT_EQ(imp.run(nullptr), 0);
    EXPECT_EQ(stored(act).size(), 4u);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(SkziImportTest, ANumberOfAnotherActIsAddedOnlyWhenTheOperatorAgrees) {
    test::makeWorkbook(dir, book, {"SN\nN-1\nN-2\nN-2\n"});
    SkziImport first = loaded(act, 1);
    // Repeats inside one sheet are kept, although a second run of the same list for the same act
    // adds nothing, as the test above shows. A change to the duplicate check has to preserve both
    // rules.
    EXPECT_EQ(first.run(nullptr), 3) << "a number twice in the sheet is added twice";
    int32_t act2 = addAct("A-2", 1, supplier, product, actDate);

    ui.on("Внимание!",
          "Такой серийный номер \"N-1\"|уже есть в базе Акт с ID = " + std::to_string(act) +
              "||Продолжать?",
          BtnNo, 1);
    SkziImport second = loaded(act2, 1);
    // Refusing N-1 ends the whole run: N-2 is not asked about and nothing is stored. The total of
    // four boxes at the end, one here and three below, confirms it.
    EXPECT_EQ(second.run(nullptr), 0);
    EXPECT_TRUE(stored(act2).empty());

    ui.on("Внимание!", "Такой серийный номер", BtnYes, 3);
    // The same object runs again without a new load, so a refusal leaves its list intact. The
    // question comes once per row, which means twice for N-2.
    EXPECT_EQ(second.run(nullptr), 3);
    EXPECT_EQ(stored(act2), (std::vector<std::string>{"N-1", "N-2", "N-2"}));
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
}

TEST_F(SkziImportTest, AMissingWorkbookIsSaidAndLoadsNothing) {
    ui.on("Загрузка СерНомеров из файла", "Файл не найден:|", BtnOk, 1);
    SkziImport imp(*db, act);
    imp.szFileName = fs::fromPosix((dir / "none.xls").string());
    // A leftover count is planted so that the check below proves a failed load resets it to 0.
    imp.lCount = 5;
    EXPECT_FALSE(imp.load());
    EXPECT_EQ(imp.lCount, 0);
    EXPECT_EQ(imp.run(nullptr), 0) << "an empty list imports nothing";
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(SkziImportTest, NothingIsStoredForAnActThatIsNotThere) {
    test::makeWorkbook(dir, book, {"SN\nN-1\n"});
    ui.on("Ошибка чтения записи", "Запись не найдена ID = 999", BtnOk, 1);
    // The load succeeds without the act, because reading the sheet doesn't depend on it; only
    // storing does. The missing act is reported once over both steps, not once for each.
    SkziImport imp = loaded(999, 1);
    EXPECT_EQ(imp.lCount, 1);
    EXPECT_EQ(imp.run(nullptr), 0);
    Queue<ZN_SKZISN> all;
    db->mListSN(all);
    EXPECT_TRUE(all.empty());
}

// Overwrites the start of every BIFF record `id` whose length field and body begin with
// `head` by `with`.
int patchRecords(std::string& bytes, uint16_t id, const std::string& head,
                 const std::string& with) {
    // The number of records changed is returned so that a caller can make sure the damage really
    // reached the file. Otherwise a case could pass on an intact workbook.
    int n = 0;
    std::string key;
    // BIFF stores numbers with the low byte first, so 0x00FD is searched for as FD 00.
    key += static_cast<char>(id & 0xFF);
    key += static_cast<char>(id >> 8);
    // This is a plain byte search that doesn't follow record boundaries, so `head` must be
    // specific enough not to match inside other data. The search resumes one byte further on,
    // which also finds overlapping candidates.
    for (std::size_t p = bytes.find(key); p != std::string::npos; p = bytes.find(key, p + 1)) {
        if (bytes.compare(p + 2, head.size(), head) == 0) {
            // The bytes are overwritten in place and `with` may be longer than `head`. As long as
            // it fits before the end, the file keeps its size and the offsets inside it stay
            // valid.
            bytes.replace(p + 2, with.size(), with);
            ++n;
        }
    }
    return n;
}

TEST_F(SkziImportTest, HostileWorkbooksLoadWithinBounds) {
    // The cells arrive as stored values: TRUE becomes "1" and 2024-01-15 becomes its day number
    // 45306. Sorting is by character, so "#N/A" comes first and "12345" precedes "45306".
    std::string cellTypes = "SN,x\nAB-1,a\n12345,b\nTRUE,c\n2024-01-15,d\n#N/A,e\n";
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string sheet;
        // Changes the bytes of the finished workbook; null leaves the file as it was converted.
        std::function<void(std::string&)> damage;
        int32_t sheetNo, column;
        V expect; // serial numbers; "*" first: only a bound on the rows is checked
    } cases[] = {
        {"cells of every type arrive as their text", cellTypes, nullptr, 1, 1,
         V{"#N/A", "1", "12345", "45306", "AB-1"}},
        {"column 0", cellTypes, nullptr, 1, 0, V{}},
        {"column 13 (the rows hold twelve)", cellTypes, nullptr, 1, 13, V{}},
        {"negative column", cellTypes, nullptr, 1, -4, V{}},
        {"sheet 99", cellTypes, nullptr, 99, 1, V{}},
        {"sheet -1", cellTypes, nullptr, -1, 1, V{}},
        {"a cell at the last row a sheet can have", "SN\nAB-1\n",
         [](std::string& b) {
             // LABELSST of row 1, column 0 moved to row 65535.
             ASSERT_EQ(patchRecords(b, 0x00FD, std::string("\x0A\x00\x01\x00\x00\x00", 6),
                                    std::string("\x0A\x00\xFF\xFF\x00\x00", 6)),
                       1);
         },
         1, 1, V{"AB-1"}},
        {"dimensions that claim two billion rows", "SN\nAB-1\n",
         [](std::string& b) {
             // After the length 0E 00 come the first row, 0, and the last row bound, FF FF FF 7F,
             // which is 2147483647. The lengths are passed explicitly because the strings contain
             // zero bytes.
             ASSERT_GE(patchRecords(b, 0x0200, std::string("\x0E\x00", 2),
                                    std::string("\x0E\x00\x00\x00\x00\x00\xFF\xFF\xFF\x7F", 10)),
                       1);
         },
         1, 1, V{"*"}},
        {"not a workbook at all", "SN\nAB-1\n",
         [](std::string& b) { b = test::randomBytes(b.size(), 7); }, 1, 1, V{}},
    };
    ui.allowAll(); // the reader's own messages on damaged files
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto xls = dir / "hostile.xls";
        // The cases share one file name. Removing the old file first means that a failed
        // conversion can't leave the previous case's workbook to be read in its place.
        std::filesystem::remove(xls);
        test::makeWorkbook(dir, xls, {c.sheet});
        if (c.damage) {
            std::string bytes = test::readFile(xls);
            c.damage(bytes);
            test::writeFile(xls, bytes);
        }
        SkziImport imp(*db, act);
        imp.szFileName = fs::fromPosix(xls.string());
        imp.lSheet = c.sheetNo;
        imp.lColumn = c.column;
        // A load counts as done even when the sheet, the column or the whole file is unusable; the
        // list is then just empty. It returns false for a missing file, as tested above.
        EXPECT_TRUE(imp.load());
        // An xls sheet has rows 0 to 65535, so 65536 is the most that may be held, whatever the
        // file claims about its size.
        EXPECT_LE(imp.qRows.records(), 65536u);
        if (!c.expect.empty() && c.expect[0] == "*")
            continue;
        V got;
        for (const QSKZIImportSN& s : imp.qSN)
            got.push_back(s.SZSTR.str());
        EXPECT_EQ(got, c.expect);
        // The count must agree with the list in the rejected cases too, where both are 0.
        EXPECT_EQ(imp.lCount, static_cast<int32_t>(c.expect.size()));
    }
}

} // namespace
} // namespace tq
