// The exchange main window's routines without widgets: the time window of automatic
// recognition, the forms list and its tree, the search, the receipts by printer, the form
// editor's saves, the group files and the clean-up of the program's own work files.
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"

#include "exchange/core/exd_form_edit.h"
#include "exchange/core/exd_main_locals.h"
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "support/regulator_traits.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

// Counts what the window asked of the engine; "lists" three waiting files.
struct CountingEngine : ExdEngine {
    int scans = 0, searches = 0, recognitions = 0;
    // How many files a scan lists. It is 0 unless a test sets it.
    int waiting = 0;
    int mScanInFolders(ExdReceiptLists& l) override {
        ++scans;
        // The list is emptied first, so repeated scans do not add up.
        l.qOut.free();
        for (int i = 0; i < waiting; ++i) {
            tqFiles f;
            f.NAME = "file" + std::to_string(i) + ".arj";
            l.qOut.add(f);
        }
        return 0;
    }
    // The comma counts the call and then returns 0, the same result as the scan.
    int mSearchKVTFiles(ExdReceiptLists&) override { return ++searches, 0; }
    int mRunOverKVT_ThenMail(ExdReceiptLists&) override { return ++recognitions, 0; }
};

// Builds a record without an ID; the journal assigns one when add() stores it.
ZN_EXDList form(std::string num, std::string name, int32_t type, int32_t status = 1,
                std::string code = "", int32_t flag = 0) {
    ZN_EXDList f;
    f.szNumForm = num;
    f.szName = name;
    f.lType = type;
    f.lStatus = status;
    f.szCode = code;
    f.lFlag = flag;
    return f;
}

// A journal in a test folder, a counting engine in place of the real one, and a small dictionary
// of five form types, two groups and one period that the expected trees are built from.
struct MainDesk : JournalFixture {
    CountingEngine* engine = nullptr;
    void SetUp() override {
        JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        // The old engine is deleted before its pointer is overwritten, or it would leak. The
        // fixture's own pointer refers to the same object, is there for reading the counters and
        // must not be deleted as well.
        delete exd->PCENGINE;
        exd->PCENGINE = engine = new CountingEngine;
        auto type = [&](int32_t id, const char* desc, int32_t group, const char* to = "TO") {
            tqFormType t;
            t.ID = id;
            t.SZDESC = desc;
            t.ID_GROUP = group;
            t.SZSENDTO = to;
            t.SZSENDTOXML = "XML";
            exd->PQTYPE->add(t);
        };
        type(1, "Отчетность ЦБ", 1);
        type(7, "Прочие", 1);
        type(10, "Спутник", 1);
        type(15, "ФНС 440П", 2);
        // Group 77 is not among the groups added below, so a form of this type has no place in the
        // tree.
        type(99, "Без группы", 77);
        for (auto [id, name] : {std::pair{1, "ЦБ"}, std::pair{2, "ФНС"}}) {
            tqCode c;
            c.ID = id;
            c.SZDESC = name;
            exd->PQTYPE_GROUP->add(c);
        }
        // The forms built by form() name no period, and the expected trees show them under this
        // one, whose ID is 0.
        tqPeriod p;
        p.ID = 0;
        p.SZDESC = "Месячная";
        exd->PQTYPEPERIOD->add(p);
    }
    int32_t add(ZN_EXDList f) {
        std::string err;
        return exd->journal().mAdd_EXDList(f, err);
    }
    // Writes each row as "level:text", so one comparison checks nesting, order and captions
    // together.
    std::vector<std::string> treeTexts(const ExdMainLocals& l) {
        std::vector<std::string> out;
        for (const tqFormTreeRow& r : l.qTree)
            out.push_back(std::to_string(r.LLEVEL) + ":" + r.SZSTR.str());
        return out;
    }
};

TEST_F(MainDesk, AutomaticRecognitionRunsOnlyInsideItsClosedTimeWindow) {
    ExdMainLocals l(*exd);
    // Both bounds belong to the window: 20:00 and 08:00 run, 20:01 and 07:59 do not. Two zero
    // bounds mean no limit, so 03:00 runs.
    struct Case {
        int32_t from, until, now;
        bool runs;
    } cases[] = {
        {clockFromHms(8, 0, 0), clockFromHms(20, 0, 0), clockFromHms(20, 0, 0), true},
        {clockFromHms(8, 0, 0), clockFromHms(20, 0, 0), clockFromHms(8, 0, 0), true},
        {clockFromHms(8, 0, 0), clockFromHms(20, 0, 0), clockFromHms(20, 1, 0), false},
        {clockFromHms(8, 0, 0), clockFromHms(20, 0, 0), clockFromHms(7, 59, 0), false},
        {0, 0, clockFromHms(3, 0, 0), true},
    };
    for (const Case& c : cases) {
        exd->TAUTOPARSETIMEFROM = c.from;
        exd->TAUTOPARSETIMEUNTIL = c.until;
        // The log is cleared so that its last line comes from this tick. The engine's counter
        // keeps growing, so the difference is compared.
        exd->clearLog();
        int before = engine->recognitions;
        EXPECT_EQ(l.tickWork(l.kvt, c.now, 1, 0, 0), c.runs ? 1 : 0);
        EXPECT_EQ(engine->recognitions - before, c.runs ? 1 : 0);
        ASSERT_FALSE(exd->logLines().empty());
        std::string last = exd->logLines().back().SZSTR.str();
        if (c.runs)
            EXPECT_EQ(last, "    Авто распознование");
        else
            EXPECT_EQ(last, ExdMainLocals::outOfRangeLine(c.now, c.from, c.until));
    }
    EXPECT_EQ(ExdMainLocals::outOfRangeLine(clockFromHms(20, 1, 0), clockFromHms(8, 0, 0),
                                            clockFromHms(20, 0, 0)),
              "    Авто распознование \"20:01\" вне диапазона \"08:00\" - \"20:00\"");
    // With both switches off a tick only searches and lists.
    int before = engine->recognitions;
    // The last case above left both bounds at 0, so the time cannot hold recognition back here;
    // the switches alone do.
    EXPECT_EQ(l.tickWork(l.kvt, clockFromHms(12, 0, 0), 0, 0, 0), 0);
    EXPECT_EQ(engine->recognitions, before);
    // The comma is printed whichever switch is on, hence the trailing ", " in this line and the
    // leading one in the next.
    EXPECT_EQ(ExdMainLocals::timerLogLine(2000, 1, 0), "----Timer (2000)-----AR=1, ");
    EXPECT_EQ(ExdMainLocals::timerLogLine(2000, 0, 1), "----Timer (2000)-----, AR2=1");
}

TEST_F(MainDesk, TheTickReadsTheInjectedClock) {
    FixedClock at(epochFromLocal(dateFromYmd(2024, 3, 5), clockFromHms(20, 1, 0)));
    // The clock is shared by the whole program and now points at a local object. It has to be
    // reset with setClock(nullptr) before the test returns, or later tests would read a dead
    // object.
    setClock(&at);
    exd->TAUTOPARSETIMEFROM = clockFromHms(8, 0, 0);
    exd->TAUTOPARSETIMEUNTIL = clockFromHms(20, 0, 0);
    ExdMainLocals l(*exd);
    // Here the second switch is on instead of the first, and the same time window holds: 20:01
    // does nothing, 20:00 recognises once.
    EXPECT_EQ(l.tickWork(l.kvt, clockNow(), 0, 1, 0), 0);
    at.set(epochFromLocal(dateFromYmd(2024, 3, 5), clockFromHms(20, 0, 0)));
    EXPECT_EQ(l.tickWork(l.kvt, clockNow(), 0, 1, 0), 1);
    setClock(nullptr);
    EXPECT_EQ(engine->recognitions, 1);
}

TEST_F(MainDesk, FormsLoadFilteredSortedAndAsATree) {
    add(form("7", "Форма семь", 1));
    add(form("0003", "Выключенная", 1, 0));
    // Flag 2 puts a form on the automatic list and flag 128, further down, brings up the printer
    // tab. One form carries each.
    add(form("12", "Авто", 1, 1, "", 2));
    add(form("5", "KFB главная", 7, 1, "KFB"));
    add(form("6", "Спутник 10", 10));
    add(form("8", "KYK второй", 7, 1, "KYK"));
    add(form("9", "Потерянная", 99));
    add(form("20", "Печать", 15, 1, "", 128));
    ExdMainLocals l(*exd);
    // The form of type 99 is loaded into the list but left out of the tree, and this message
    // reports its missing group.
    ui.on("Форма не показана в дереве", "группа форм не найдена 77", BtnOk);
    l.loadForms();
    ASSERT_EQ(l.qZN_EXDList.records(), 7u) << "the inactive form is dropped";
    // The list puts 12 ahead of 5 and 7, while the tree below shows 7 before 12.
    EXPECT_EQ(l.qZN_EXDList[1].szNumForm, "12");
    EXPECT_TRUE(l.showAuto);
    EXPECT_EQ(l.qAutoForms.records(), 1u);
    EXPECT_TRUE(l.showPrinterTab);
    // Seven forms are loaded and six have rows, yet the root says 5: its number is not a count of
    // the rows beneath it.
    EXPECT_EQ(treeTexts(l), (std::vector<std::string>{"0:Только активные 5", "1:ЦБ", "2:Месячная",
                                                      "3:KFB главная", "4:Спутник 10",
                                                      "5:KYK второй", "3:Форма семь", "3:Авто",
                                                      "1:ФНС", "2:Месячная", "3:Печать"}));
    EXPECT_EQ(l.qTree[5].LSTYLE01, 4) << "a companion of type 10";
    // The sort key pads the number to four digits. As plain text "12" would come before "7"; as
    // "0012" and "0007" they keep their numeric order.
    EXPECT_EQ(l.qTree[4].LSORT3, "0005");

    l.ONLYACTIVE = 0;
    l.loadForms();
    EXPECT_EQ(l.qZN_EXDList.records(), 8u);
    EXPECT_EQ(l.qTree[1].SZSTR, "Все 6");
    // Queues count from 1, so 0 can stand for "not found".
    std::size_t off = 0;
    for (std::size_t i = 1; i <= l.qTree.records(); ++i)
        if (l.qTree[i].SZSTR.view() == "Выключенная")
            off = i;
    ASSERT_NE(off, 0u);
    // An inactive form is told apart by style 5 and icon 0.
    EXPECT_EQ(l.qTree[off].LSTYLE01, 5);
    EXPECT_EQ(l.qTree[off].LICON, 0);

    // The search matches part of a name and ignores case, Cyrillic included. It returns the number
    // of hits, and qFound holds the forms.
    EXPECT_EQ(l.search("форма"), 1u);
    EXPECT_EQ(l.qFound[1].SZNAME, "Форма семь");
    EXPECT_EQ(l.search("ФОРМА СЕМЬ"), 1u);
    EXPECT_EQ(l.search("нет такой"), 0u);
}

// The root row is there even with nothing to list, so the tree is never empty after loading.
TEST_F(MainDesk, AnEmptyFormsFileGivesOnlyTheRoot) {
    ExdMainLocals l(*exd);
    l.loadForms();
    ASSERT_EQ(l.qTree.records(), 1u);
    EXPECT_EQ(l.qTree[1].SZSTR, "Только активные 0");
    EXPECT_FALSE(l.showAuto);
}

TEST_F(MainDesk, ReceiptsAreGroupedByTheirPrinter) {
    int32_t own = add(form("1", "Свой принтер", 1, 1, "", 128));
    // The value comes before the field's name in mPutAF, while mGetAF takes the output string
    // before the name.
    exd->journal().mPutAF(1, own, "Kyocera", "ExtPrinter");
    ExdMainLocals l(*exd);
    l.kvt.printer = "Main";
    auto kvt = [&](int32_t idList, int32_t flag, const char* descr) {
        QKVT k;
        k.ID_LIST = idList;
        k.LFLAG = flag;
        k.LTYPE = 1;
        k.SZDESCR = descr;
        l.kvt.qKVT.add(k);
    };
    kvt(own, 128, "a");      // its own printer
    kvt(999, 128, "b");      // no printer set: the window's
    kvt(999, 64 | 128, "c"); // both: the window's
    kvt(999, 64, "d");       // not printed
    kvt(999, 0, "e");
    // Builds three levels: printer, form type, receipt. Flag 64 keeps a receipt from printing only
    // while 128 is not set with it: "d" with 64 lands under "не печатать", "c" with 64 and 128
    // goes to the window's printer, and so does "e" with no flag.
    l.groupByPrinter();
    std::vector<std::string> rows;
    for (const tqPrinterRow& r : l.qPrinters)
        rows.push_back(std::to_string(r.LLEVEL) + ":" + r.SZSTR.str());
    EXPECT_EQ(rows, (std::vector<std::string>{"1:- не печатать", "2:Отчетность ЦБ", "3:d",
                                              "1:Kyocera", "2:Отчетность ЦБ", "3:a", "1:Main",
                                              "2:Отчетность ЦБ", "3:b", "3:c", "3:e"}));
    EXPECT_EQ(l.qPrinters[1].FNOPRINT, 1);
    // PTR leads from a receipt's row back to its position in qKVT: "d" was the fourth one added.
    EXPECT_EQ(l.qPrinters[3].PTR, 4);
}

TEST(DeskReceipts, PensionFundReceiptsBecomeWorkbookRows) {
    Queue<QKVT> kvt;
    auto add = [&](const char* descr, const char* file3, std::string buff3, std::string buff2,
                   int32_t fok2 = 0) {
        QKVT k;
        k.SZDESCR = descr;
        k.SZFILE3 = file3;
        k.SZBUFF3 = std::move(buff3);
        k.SZBUFF2 = std::move(buff2);
        k.FOK2 = fok2;
        kvt.add(k);
    };
    // Account, name, INN and KPP come from the "key:value" lines of the third buffer, where an
    // unknown key such as "Прочее" is passed over. The error code and field come from the second
    // buffer and are joined as "12-ИНН;".
    add("ПФ: счет", "SBC02_x.xml",
        "НомСч:40702810000000000001\r\nНаимНП:Общество с ограниченной ответственностью "
        "Ромашка\r\nИНННП:7701000000\r\nКППНП:770101001\r\nПрочее:нет",
        "КодОшибки:12\r\nКодРекв:ИНН\r\n");
    add("ПФ: изм", "SBC1.txt", "ФИОИП:Иванов И.И.", "");
    add("ПФ: принят", "SBC02", "НомСч:1", "", 1); // accepted a second time: not listed
    // The file name would qualify, but the description does not begin with "ПФ", so no row is
    // made.
    add("ФНС: другое", "SBC02", "НомСч:2", "");
    Queue<tqPfExportRow> rows;
    ExdMainLocals::pfExportRows(kvt, rows);
    ASSERT_EQ(rows.records(), 2u);
    EXPECT_EQ(rows[1].SZACC, "40702810000000000001");
    EXPECT_EQ(rows[1].SZNAME, "ООО  Ромашка") << "the name keeps its own leading blank";
    EXPECT_EQ(rows[1].SZOPER, "откр. вновь");
    EXPECT_EQ(rows[1].SZINN, "7701000000");
    EXPECT_EQ(rows[1].SZKPP, "770101001");
    EXPECT_EQ(rows[1].SZDESCR, "12-ИНН;");
    EXPECT_EQ(rows[2].SZNAME, "Иванов И.И.");
    EXPECT_EQ(rows[2].SZOPER, "изм.") << "a dot as the fifth character adds nothing";
    Queue<QKVT> none;
    // The rows still hold two entries from the call above, so this also shows that the output is
    // emptied first.
    ExdMainLocals::pfExportRows(none, rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(MainDesk, FormEditorInsertsCopiesChangesAndDeletes) {
    ExdMainLocals l(*exd);
    {
        // Each editor lives in its own block, so every step starts from what the journal holds and
        // not from an earlier editor's fields.
        ExdFormEdit e(l, ExdFormEdit::New);
        ASSERT_EQ(e.open(0), 0);
        EXPECT_EQ(e.title, "Новая форма");
        e.rec.szNumForm = "101";
        e.rec.szName = "Первая";
        e.rec.szFN = "C:\\Reports\\";
        e.FL[2] = 1; // for automatic sending
        e.SZFNMASKAUTO = "C:\\Auto\\*.txt";
        EXPECT_EQ(e.save(), 0);
        // The ID is known after save(); the first form stored gets 1.
        EXPECT_EQ(e.LOC_ID, 1);
    }
    ZN_EXDList stored;
    exd->journal().mGet_EXDList_rec(stored, 1);
    EXPECT_EQ(stored.szFN, "C:\\Reports") << "one trailing backslash goes";
    // The ticked FL[2] is stored as the value 2 in lFlag, while the mask goes into a separate
    // additional field under the form's ID.
    EXPECT_EQ(stored.lFlag, 2);
    EXPECT_EQ(stored.lStatus, 1);
    std::string v;
    exd->journal().mGetAF(1, 1, v, "FNMaskAuto");
    EXPECT_EQ(v, "C:\\Auto\\*.txt");
    EXPECT_EQ(l.qAutoForms.records(), 1u) << "the main window's lists are refreshed";

    // A copy: the record's fields, its own ID, type 1 and active.
    stored.lType = 15;
    // Type 15 and status 0 are stored first, so the 1 and 1 expected in the copy show that these
    // fields are reset, not copied.
    stored.lStatus = 0;
    std::string err;
    ASSERT_EQ(exd->journal().mPut_EXDList(stored, err), 0);
    // Set to 0 so that the 1 checked after the block can come from this save alone.
    l.ISCLEAR = 0;
    {
        ExdFormEdit e(l, ExdFormEdit::New);
        ASSERT_EQ(e.open(1), 0);
        EXPECT_EQ(e.rec.szName, "Первая");
        EXPECT_EQ(e.rec.lType, 1);
        EXPECT_EQ(e.rec.lStatus, 1);
        e.SZEXTPRINTER = "Kyocera";
        EXPECT_EQ(e.save(), 0);
        EXPECT_EQ(e.LOC_ID, 2);
    }
    EXPECT_EQ(l.ISCLEAR, 1);
    exd->journal().mGetAF(1, 2, v, "ExtPrinter");
    EXPECT_EQ(v, "Kyocera");

    // A change that clears the printer removes its additional field.
    {
        ExdFormEdit e(l, ExdFormEdit::Change);
        ASSERT_EQ(e.open(2), 0);
        EXPECT_EQ(e.SZEXTPRINTER, "Kyocera");
        e.SZEXTPRINTER.clear();
        e.rec.szName = "Копия";
        EXPECT_EQ(e.save(), 0);
    }
    exd->journal().mGetAF(1, 2, v, "ExtPrinter");
    // The string held "Kyocera" from the read above, so the empty result shows that mGetAF clears
    // its output when the field is gone.
    EXPECT_EQ(v, "");
    exd->journal().mGet_EXDList_rec(stored, 2);
    EXPECT_EQ(stored.szName, "Копия");

    // Delete: the form goes, the next new form never takes its ID.
    {
        ExdFormEdit e(l, ExdFormEdit::Delete);
        ASSERT_EQ(e.open(2), 0);
        // In Delete mode the fields are locked, and save() is the call that removes the form.
        EXPECT_TRUE(e.readOnly);
        EXPECT_EQ(e.save(), 0);
    }
    exd->journal().mGet_EXDList_rec(stored, 2);
    // The record held ID 2 before this read; a form that is not found leaves ID 0, which is the
    // sign to test for.
    EXPECT_EQ(stored.ID, 0);
    {
        ExdFormEdit e(l, ExdFormEdit::New);
        ASSERT_EQ(e.open(0), 0);
        e.rec.szNumForm = "103";
        e.rec.szName = "Третья";
        e.save();
        // Forms 1 and 2 were used and 2 is deleted, yet the new form gets 3. Reusing 2 could tie
        // it to data left under the old ID.
        EXPECT_EQ(e.LOC_ID, 3);
    }
    // Changing with nothing selected says so.
    ui.on("Ошибка чтения записи", "Форма не выбрана: изменять нечего.||Подробности: Error to get records", BtnOk, 1);
    ExdFormEdit none(l, ExdFormEdit::Change);
    EXPECT_EQ(none.open(0), -1);
}

TEST_F(MainDesk, AFailedAddWritesNothingUnderTheNewId) {
    ExdMainLocals l(*exd);
    ExdFormEdit e(l, ExdFormEdit::New);
    ASSERT_EQ(e.open(0), 0);
    e.rec.szNumForm = "101";
    e.rec.szName = "Не попадет";
    e.SZEXTPRINTER = "Kyocera";
    e.SZFNMASKAUTO = "*.txt";
    // The files are closed first so that the database can be replaced and save() has to open it
    // again.
    exd->journal().mCloseFiles();
    // The forms file cannot be opened: a folder stands where it was.
    std::filesystem::path db = journalDir() / "px_EXDList.sqlite";
    ASSERT_TRUE(std::filesystem::exists(db));
    // SQLite may keep "-wal" and "-shm" files beside the database, so all three names are removed.
    // Removing one that does not exist is not an error.
    for (const char* tail : {"", "-wal", "-shm"})
        std::filesystem::remove(db.string() + tail);
    std::filesystem::create_directory(db);
    ui.on("Ошибка записи формы", "Подробности: Add(dbEXDList) ", BtnOk, 1).allowAll();
    EXPECT_EQ(e.save(), -1);
    bool reported = false;
    // Other boxes may appear too, so the expected one is searched for by caption and by the
    // beginning of its text; what follows is the file's own error.
    for (const test::Box& b : ui.boxes())
        reported |= b.caption == "Ошибка записи формы" &&
                    b.text.rfind("Новая форма не записана в файл форм.||Подробности: "
                                 "Add(dbEXDList) ",
                                 0) == 0;
    EXPECT_TRUE(reported) << ui.transcript();
    Queue<ZN_EXD_AF> af;
    // The printer and the mask were both filled in. Stored in spite of the failure, they would
    // belong to a form that does not exist.
    exd->journal().mLoad_qAF(af, 1);
    EXPECT_TRUE(af.empty()) << "no extension setting went in under an identifier";
}

TEST_F(MainDesk, TypeOutsideTheSavingTypesClearsAutoAndExtraCopy) {
    test::RegulatorTraits traits(*exd);
    ExdMainLocals l(*exd);
    ExdFormEdit e(l, ExdFormEdit::New);
    ASSERT_EQ(e.open(0), 0);
    e.FL[2] = e.FL[6] = 1;
    // Type 15 disables the extra groups, and the two ticks set above must be cleared with them, or
    // they would be saved while the user cannot see them.
    e.rec.lType = 15;
    e.typeChanged();
    EXPECT_FALSE(e.extGroupsEnabled);
    EXPECT_EQ(e.FL[2], 0);
    EXPECT_EQ(e.FL[6], 0);
    e.rec.lType = 29;
    e.typeChanged();
    e.FL[6] = 1;
    e.fl06Ticked();
    // Ticking the extra copy fills in a default folder for the type. The date marks between tildes
    // stay unexpanded at this point.
    EXPECT_EQ(e.SZEXTSAVEPATH, "work\\ARHForm\\FSFM550P\\~y4~~m2~~d2~\\");
    e.EMAIL_FLAG = 1;
    e.EMAIL_ID_EMAILLIST = 7;
    e.EMAIL_SZMAILTO = "a@b.ru,c@d.ru  ";
    // Fifteen digits stand before the addresses: the flag 1 ends the first ten and the list ID 7
    // the next five. Trailing blanks of the addresses are dropped. The fixed widths are what lets
    // setEmailText split the text again.
    EXPECT_EQ(e.emailText(), "000000000100007a@b.ru,c@d.ru");
    ExdFormEdit back(l, ExdFormEdit::New);
    back.setEmailText(e.emailText());
    EXPECT_EQ(back.EMAIL_ID_EMAILLIST, 7);
    EXPECT_EQ(back.EMAIL_SZMAILTO, "a@b.ru,c@d.ru");
}

// What the form editor shows and defaults for each form type, the core's and the regulators'.
TEST_F(MainDesk, TheEditorShowsWhatTheFormTypeKeeps) {
    // The regulators' form types get their traits from this object, so it has to exist before the
    // editors below are opened.
    test::RegulatorTraits traits(*exd);
    struct Shown {
        int32_t type;
        bool mail, accounts, fl05, fl10, xmlDate, extGroups;
        int masks;
        const char* mask1;
        const char* mask2tail; // after the currency-control system's folder
    };
    const Shown cases[] = {
        {1, true, false, false, false, true, true, 0, "", ""},
        {4, false, false, false, false, false, false, 0, "", ""},
        {6, true, true, false, false, false, false, 0, "", ""},
        {9, false, false, false, false, false, true, 0, "", ""},
        {11, false, false, false, false, true, true, 0, "", ""},
        {13, false, false, false, false, false, false, 0, "", ""},
        {15, true, false, true, true, false, false, 0, "", ""},
        {16, false, false, false, false, false, true, 2, "Work\\ARH\\4498u\\~y4~\\~m2~\\~d2~\\",
         "\\iz_cb\\4498u\\~y4~\\~m2~\\~d2~\\"},
        {17, true, false, false, false, false, false, 0, "", ""},
        {21, false, false, false, false, false, false, 0, "", ""},
        {24, true, false, true, false, false, false, 0, "", ""},
        {26, true, false, false, false, false, false, 0, "", ""},
        {29, true, false, false, false, false, true, 0, "", ""},
        {31, false, false, false, false, false, false, 2, "Work\\ARH\\UKVBK\\~y4~\\~m2~\\~d2~\\",
         "\\Import\\"},
        {98, false, false, false, false, false, false, 0, "", ""},
    };
    // SetUp has already added types 1 and 15; just the missing ones are added, so no type appears
    // twice.
    for (const Shown& c : cases)
        if (!exd->PQTYPE->findIf([&](const tqFormType& t) { return t.ID == c.type; })) {
            tqFormType t;
            t.ID = c.type;
            t.SZDESC = "Тип";
            t.ID_GROUP = 1;
            exd->PQTYPE->add(t);
        }
    ExdMainLocals l(*exd);
    // Read with the default "C:\VK", so the expected second mask follows whatever folder the
    // settings name.
    const std::string vk = exd->mGetIniValue("szVKPath", "C:\\VK", "");
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.type);
        const int32_t id = add(form(std::to_string(c.type), "Форма", c.type));
        ASSERT_GT(id, 0);
        ExdFormEdit e(l, ExdFormEdit::Change);
        ASSERT_EQ(e.open(id), 0);
        EXPECT_EQ(e.showMailTab, c.mail);
        EXPECT_EQ(e.showAccounts, c.accounts);
        EXPECT_EQ(e.showFL05, c.fl05);
        EXPECT_EQ(e.showFL10, c.fl10);
        EXPECT_EQ(e.showXmlDate, c.xmlDate);
        EXPECT_EQ(e.extGroupsEnabled, c.extGroups);
        EXPECT_EQ(e.masksShown, c.masks);
        EXPECT_EQ(e.SZEXTSAVEPATHMASK, c.mask1);
        // A type without masks must leave this field empty, not holding the bare folder.
        EXPECT_EQ(e.SZEXTSAVEPATHMASK2, c.masks ? vk + c.mask2tail : "");
        // The e-mail extension is kept for the types with the mail tab.
        e.EMAIL_SZMAILTO = "a@b.ru";
        // The same address is entered for every type, but for a type without the mail tab the save
        // must leave nothing in the additional field.
        ASSERT_EQ(e.save(), 0);
        std::string stored;
        exd->journal().mGetAF(1, id, stored, "Ext_gEMail");
        EXPECT_EQ(stored.empty(), !c.mail);
    }
}

// The form tree lists the 407-П form under the 349-П form, as the 349-П module's traits say.
TEST_F(MainDesk, TheTreeListsACompanionTypeUnderItsForm) {
    test::RegulatorTraits traits(*exd);
    auto type = [&](int32_t id) {
        tqFormType t;
        t.ID = id;
        t.SZDESC = "Тип";
        t.ID_GROUP = 2;
        exd->PQTYPE->add(t);
    };
    type(21);
    type(26);
    add(form("1", "Первая", 15));
    add(form("2", "Спутник 407", 21));
    add(form("3", "Главная 349", 26));
    ExdMainLocals l(*exd);
    l.loadForms();
    // The companion has number 2 and its main form number 3, yet it is listed after and one level
    // below it. The root counts 2 of the three forms, as the companion is not counted.
    EXPECT_EQ(treeTexts(l),
              (std::vector<std::string>{"0:Только активные 2", "1:ФНС", "2:Месячная", "3:Первая",
                                        "3:Главная 349", "4:Спутник 407"}));
}

// The frame menu's sent lists by form type: "440-П отчет по базе", "311-П Счета", "ФСФМ".
// The kinds are the ones the owning modules declare in their form types' traits.
TEST_F(MainDesk, TheMenuSentListsReachTheirFormTypes) {
    // Before the regulators' traits are added no type claims this list, and the answer is 0. Kinds
    // 0 and 4, outside the three declared ones, give 0 as well.
    EXPECT_EQ(exd->mSentListFormType(1), 0);
    test::RegulatorTraits traits(*exd);
    EXPECT_EQ(exd->mSentListFormType(1), 15);
    EXPECT_EQ(exd->mSentListFormType(2), 6);
    EXPECT_EQ(exd->mSentListFormType(3), 4);
    EXPECT_EQ(exd->mSentListFormType(0), 0);
    EXPECT_EQ(exd->mSentListFormType(4), 0);
}

TEST_F(MainDesk, GroupFilesAreListedRepairedAndDeletedOnlyWithoutSentReports) {
    exd->SZBANKBIC = "044525225";
    // The name carries 25225, the last five digits of the bank's BIC set above. The record is
    // stored with type 1, and listing it changes that to 3.
    int32_t old = exd->journal().mAdd_EXDGF_Short("A25225123456789012", dateFromYmd(2024, 3, 5), 1);
    int32_t other = exd->journal().mAdd_EXDGF_Short("GTD_0001.arj", dateFromYmd(2023, 1, 5), 8);
    ASSERT_GT(old, 0);
    ASSERT_GT(other, 0);
    Queue<ZN_EXDGF> q;
    // The second argument is the type and the third the year, with 0 meaning no restriction. The
    // file of 2023 is left out here and appears when the year is 0.
    exd->journal().mDB_Fill_GF_By_type_Year(q, 0, 2024);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].lType, 3) << "an old record of the wrong type is put right";
    exd->journal().mDB_Fill_GF_By_type_Year(q, 0, 0);
    EXPECT_EQ(q.records(), 2u);
    exd->journal().mDB_Fill_GF_By_type_Year(q, 1, 0);
    // Nothing of type 1 is left, so the corrected type was written to the journal and not just
    // shown in the list.
    EXPECT_EQ(q.records(), 0u);
    EXPECT_EQ(exd->journal().mDeleteGF(other), 1);
    exd->journal().mDB_Fill_GF_By_type_Year(q, 0, 0);
    EXPECT_EQ(q.records(), 1u);
}

TEST_F(MainDesk, TheCleanUpRemovesOnlyTheProgramsOwnWorkFiles) {
    ASSERT_TRUE(fs::createFolders("tools"));
    ASSERT_TRUE(fs::writeAll("tools\\bank_script.cmd", "rem the bank's"));
    ASSERT_TRUE(fs::writeAll("tools\\out.A01", "volume"));
    // Noting a file is what marks it as the program's own. The bank's script lies in the same
    // folder without being noted, so the clean-up must leave it there.
    exd->noteToolsFile("tools\\out.A01");
    ExdMainLocals l(*exd);
    l.cleanup();
    EXPECT_TRUE(fs::exists("tools\\bank_script.cmd"));
    EXPECT_FALSE(fs::exists("tools\\out.A01"));
}

TEST_F(MainDesk, TheCloseQuestionCountsTheWaitingFiles) {
    engine->waiting = 3;
    ExdMainLocals l(*exd);
    // The number comes from a scan by the engine, which lists as many files as the test set above.
    EXPECT_EQ(l.waitingFiles(), 3);
    EXPECT_EQ(ExdMainLocals::closeQuestion(3), "Есть неотправленные файлы 3||Выйти?");
    EXPECT_EQ(ExdMainLocals::shutdownNotice(3), "Есть неотправленные файлы 3 !");
}

TEST_F(MainDesk, TheRex400RescanListsASharedSendToNameOnce) {
    exd->SZREX400_RECEIVE = (dir / "rex").string();
    exd->SZREX400_FILEMASK = "*.*";
    // Types 1, 7 and 10 all send to "TO"; every type's XML name is "XML".
    ASSERT_TRUE(fs::createFolders(exd->SZREX400_RECEIVE.str() + "\\TO.in"));
    // The two files differ in length, 1 and 2 bytes, so the size checked at the end tells which
    // entry stands second.
    ASSERT_TRUE(fs::writeAll(exd->SZREX400_RECEIVE.str() + "\\TO.in\\a.kvt", "1"));
    ASSERT_TRUE(fs::writeAll(exd->SZREX400_RECEIVE.str() + "\\TO.in\\b.kvt", "22"));
    ExdMainLocals l(*exd);
    // An entry left from an earlier scan; without its release the queue would hold three records
    // at the end.
    l.kvt.qAr.add(QAR{});
    Queue<tqScannedFolder> scanned;
    // All five form types of SetUp share the names "TO" and "XML", which gives two rows, not ten.
    // The result is the number of files found in all folders.
    EXPECT_EQ(l.rex400Rescan(scanned), 2);
    EXPECT_EQ(scanned[1].SZNAME, "TO");
    EXPECT_EQ(scanned[1].LCOUNT, 2);
    EXPECT_EQ(scanned[1].SZFILES, "a.kvt\r\nb.kvt\r\n");
    EXPECT_EQ(scanned[2].SZNAME, "XML");
    EXPECT_EQ(scanned[2].LCOUNT, 0);
    EXPECT_TRUE(fs::isDir(exd->SZREX400_RECEIVE.str() + "\\XML.in")) << "created when missing";
    ASSERT_EQ(l.kvt.qAr.records(), 2u) << "the old entries were released";
    EXPECT_EQ(l.kvt.qAr[2].SIZE, 2);
}

TEST_F(MainDesk, StackedDeviceDefinitionsGoAtMostSixteenAtATime) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fs::defineDrive("Q:", dir.str() + "/q" + std::to_string(i)));
    // Definitions of one drive letter pile up, and each removal uncovers the one below, so the
    // call repeats until none is left and returns how many it removed.
    EXPECT_EQ(ExdMainLocals::removeDeviceMappings("Q:"), 3);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(fs::defineDrive("Q:", dir.str() + "/q" + std::to_string(i)));
    // Twenty definitions take two calls: the first stops at its limit of 16, the second removes
    // the remaining 4.
    EXPECT_EQ(ExdMainLocals::removeDeviceMappings("Q:"), 16);
    EXPECT_EQ(ExdMainLocals::removeDeviceMappings("Q:"), 4);
}

TEST_F(MainDesk, ReportsSentOnADateNewestReportFirst) {
    // Stores one sent record; the receipt's date is written by a separate call, since the short
    // add does not take it.
    auto sent = [&](const char* dtmo, const char* dtmf, const char* dtmr) {
        int32_t id = exd->journal().mAdd_EXDSent_Short(1, 5, 0, "", dtmf, dtmo, "1234", "0409101");
        ASSERT_GT(id, 0);
        exd->journal().mUpdate_EXDSent_DTMR(id, dtmr, "");
    };
    sent("20240201", "20240305100000", "20240305110000");
    sent("20240301", "20240305090000", "20240305120000");
    sent("20240301", "20240305093000", "20240305130000");
    sent("20240301", "20240306093000", "20240306130000");
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_OnDate(q, dateFromYmd(2024, 3, 5));
    ASSERT_EQ(q.records(), 3u);
    // The report date decides first, newest on top, and the sending time second: 09:30 comes
    // before 09:00 within March, and the February report is last although it was sent latest that
    // day. The record of 6 March is left out.
    EXPECT_EQ(q[1].DTMF, "20240305093000");
    EXPECT_EQ(q[2].DTMF, "20240305090000");
    EXPECT_EQ(q[3].DTMO, "20240201");
}

TEST_F(MainDesk, ThePrintBufferPrintsOneTextPerPage) {
    ExdMainLocals l(*exd);
    l.addToPrintBuffer("Квитанция 1\r\nстрока 2");
    l.addToPrintBuffer("Квитанция 2");
    report::Report r = l.printBufferReport();
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.title, "KVT-KFM");
    // The text is split at its line end, one item for each line. std::get throws if the item is
    // not a text, which would fail the test too.
    ASSERT_EQ(r.pages[0].items.size(), 2u);
    const auto& second = std::get<report::Text>(r.pages[0].items[1]);
    EXPECT_EQ(second.text, "строка 2");
    EXPECT_EQ(second.font.face, "Courier New");
}

TEST_F(MainDesk, TheLogListIsSavedAsLines) {
    ExdMainLocals l(*exd);
    // Earlier steps may have logged lines, so the log is emptied to make the first save meet an
    // empty one.
    exd->clearLog();
    ASSERT_TRUE(fs::writeAll("qLog.txt", "old"));
    EXPECT_EQ(l.saveLogToFile(), 1) << "an empty log leaves the file";
    std::string text;
    ASSERT_TRUE(fs::readAll("qLog.txt", text));
    EXPECT_EQ(text, "old");
    exd->mLog("первая");
    exd->mLog("вторая");
    // A result of 0 means the file was written. It replaces the old content, with no trace of
    // "old", and the last line gets its CR LF too.
    EXPECT_EQ(l.saveLogToFile(), 0);
    ASSERT_TRUE(fs::readAll("qLog.txt", text));
    EXPECT_EQ(text, "первая\r\nвторая\r\n");
}

} // namespace
