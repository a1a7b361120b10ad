// The workplace's services without windows: amounts in words against python3-num2words, the
// message numbers of the day, the AntiDrop and PNU lists from workbooks written by xlwt and
// the party checks of the register check (also through the tool), the forms of "Печать ED"
// read back by pdftotext, the BESP list read back by xlrd, the ED501 contacts read back by
// dbfread, the loader script run with its arguments, received documents, the UARM folders and
// the small services.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/incoming/payment_checks.h"
#include "ufebs/workplace/antidrop.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/pnu_list.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_party_checks.h"
#include "ufebs/workplace/workplace_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <sstream>
#include <thread>

namespace tq {
namespace {

// Checks workplace services against known data: amounts, numbers and lists held in memory, and
// workbooks, forms, scripts and messages written to temporary folders. A day is a cUFEBC with this
// code and a fixed date, and the lists taken with workplaceLists belong to that day. Outside
// programs such as Python, pdftotext and xmllint read the results back, so a service is not judged
// by its own reader. Operator boxes are answered by a ScriptedUi that has to exist before the call
// that asks. The party check, the report show, the hooks and the sending windows are registered
// for the whole process, so the tests that set them put them back or clear them before they end.
const char* kWorkplaceServicesOwn = "4525225000";

using test::python;

// ---- Amount in words ------------------------------------------------------------------------

TEST(SumInWords, RandomAmountsSpellTheRoublesAsNum2words) {
    // The fixed seed repeats the same 500 amounts on each run, so a failing amount can be
    // reproduced.
    std::mt19937_64 rnd(20240315);
    std::vector<int64_t> amounts;
    for (int i = 0; i < 500; ++i) {
        // Every magnitude from one rouble to the largest spelled amount.
        const int digits = 1 + static_cast<int>(rnd() % 12);
        // top becomes ten to the power of digits, and the roubles fall between 1 and top - 1. With
        // 12 digits the largest amount is 999999999999 roubles 99 kopecks, which is the last value
        // the range test below still expects to be spelled.
        int64_t top = 1;
        for (int d = 0; d < digits; ++d)
            top *= 10;
        const int64_t roubles = 1 + static_cast<int64_t>(rnd() % static_cast<uint64_t>(top - 1));
        amounts.push_back(roubles * 100 + static_cast<int64_t>(rnd() % 100));
    }
    // Whole roubles go to the peer in one batch, so Python starts once for the 500 amounts. The
    // kopecks are left out because they are printed in digits and are checked separately below.
    std::string input;
    for (int64_t a : amounts)
        input += std::to_string(a / 100) + "\n";
    const std::string peer =
        python("import sys\nfrom num2words import num2words\n"
               "for l in sys.stdin.read().split():\n    print(num2words(int(l), lang='ru'))\n",
               {}, input);
    std::istringstream lines(peer);
    // The peer answers one line per input line in the same order, so the lines are paired with the
    // amounts by position.
    for (int64_t a : amounts) {
        std::string expected;
        ASSERT_TRUE(std::getline(lines, expected));
        edsum s;
        s.v = a;
        std::string words;
        ASSERT_EQ(WorkplacePrint::mSumInWords(s, words), 0);
        std::string u = cp1251ToUtf8(words);
        // The search uses the stem, because the ending follows the number: рубль, рубля or рублей.
        // What stands before it is the spelled number alone.
        const std::size_t rub = u.find(test::utf8(u8" рубл"));
        ASSERT_NE(rub, std::string::npos) << u;
        // num2words answers in lower case. In cp1251 a capital from А to Я lies 32 below its small
        // letter, so adding 32 to the first byte of words lowers it, for example 0xCE (О) to 0xEE
        // (о). That letter then replaces the two-byte capital at the front of this string.
        std::string ours = u.substr(0, rub);
        // Our text starts with a capital (two bytes in UTF-8 for Cyrillic).
        std::string lowerFirst =
            cp1251ToUtf8(
                std::string(1, static_cast<char>(static_cast<unsigned char>(words[0]) + 32))) +
            ours.substr(2);
        EXPECT_EQ(lowerFirst, expected) << a;
        // Kopecks keep two digits: an amount ending in 5 kopecks must show " 05 ". The blanks on
        // both sides make the pair stand as a word of its own.
        char kop[8];
        std::snprintf(kop, sizeof kop, " %02d ", static_cast<int>(a % 100));
        EXPECT_NE(u.find(kop), std::string::npos) << u;
        EXPECT_EQ(words.back(), ' ');
    }
}

// Amounts from 0 to 99999999999999 kopecks return 0. One kopeck more, or a negative amount,
// returns 1 with an empty text. Zero roubles are written as the digits 00 and not as a word, so 50
// gives "00 рублей 50 копеек ".
TEST(SumInWords, EdgesOfTheRange) {
    // A null text means that the wording is not compared and just has to be non-empty; an empty
    // string is a real expectation.
    const struct {
        int64_t kopecks;
        const char* text;
        int result;
    } cases[] = {
        {0, "00 рублей 00 копеек ", 0},
        {50, "00 рублей 50 копеек ", 0},
        {100000, "Одна тысяча рублей 00 копеек ", 0},
        {100000000, "Один миллион рублей 00 копеек ", 0},
        {1230, "Двенадцать рублей 30 копеек ", 0},
        {200200005, "Два миллиона две тысячи рублей 05 копеек ", 0},
        {99999999999999, nullptr, 0},
        {100000000000000, "", 1},
        {-1, "", 1},
    };
    test::ScriptedUi ui;
    for (const auto& c : cases) {
        edsum s;
        s.v = c.kopecks;
        std::string w;
        EXPECT_EQ(WorkplacePrint::mSumInWords(s, w), c.result) << c.kopecks;
        if (c.text)
            EXPECT_EQ(w, c.text) << c.kopecks;
        else
            EXPECT_FALSE(w.empty());
    }
}

// ---- Message numbers --------------------------------------------------------------------------

struct WorkplaceServicesDay {
    cUFEBC u;
    // mInit runs before the assignments, so the code and the date set here hold whatever mInit
    // fills in. The fixed date keeps the expected numbers and texts independent of the day the
    // tests run.
    WorkplaceServicesDay() {
        u.mInit();
        u.SZCODE = kWorkplaceServicesOwn;
        u.LDATE = dateFromYmd(2024, 3, 15);
    }
};

// The free number is searched from LMAXEDNO_TU down to LMINEDNO_TU among those not taken by the
// day's own code and date, and it is reserved in the same call that returns it.
TEST(EdNoRegistry, NumbersComeFromTheTopAndAreReservedAtOnce) {
    WorkplaceServicesDay d;
    d.u.LMINEDNO_TU = 1;
    d.u.LMAXEDNO_TU = 599999999;
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_TU(d.u), 599999999);
    // A second creator asking before the first registered gets another number.
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_TU(d.u), 599999998);

    // A small range makes the search easy to follow: with 10 and 8 taken the first free number is
    // 9, and the next call has to step over 8 and return 7.
    WorkplaceServicesDay e;
    e.u.LMINEDNO_TU = 1;
    e.u.LMAXEDNO_TU = 10;
    EdNoRegistry::mAddED2List(e.u, kWorkplaceServicesOwn, e.u.LDATE, 10);
    EdNoRegistry::mAddED2List(e.u, kWorkplaceServicesOwn, e.u.LDATE, 8);
    // Another author's numbers and another day's do not count.
    EdNoRegistry::mAddED2List(e.u, "4525000000", e.u.LDATE, 9);
    EdNoRegistry::mAddED2List(e.u, kWorkplaceServicesOwn, e.u.LDATE - 1, 9);
    const int32_t nine = EdNoRegistry::mGetFreeEDNo_TU(e.u);
    EXPECT_EQ(nine, 9);
    // Registering a number that was merely reserved succeeds with 1. Registering it a second time
    // returns -1, which is how a caller learns of a duplicate.
    EXPECT_EQ(EdNoRegistry::mAddED2List(e.u, kWorkplaceServicesOwn, e.u.LDATE, 9), 1);
    EXPECT_EQ(EdNoRegistry::mAddED2List(e.u, kWorkplaceServicesOwn, e.u.LDATE, 9), -1);
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_TU(e.u), 7);
    // A number whose message did not go out is handed out again.
    EdNoRegistry::mReleaseEDNo(e.u, 7);
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_TU(e.u), 7);
    // This search starts at the given number and goes down. 6 is free and is returned as it is;
    // 100 lies above the range, where 10 to 6 are taken by now, so the answer is 5.
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNoFrom_TU(e.u, 6), 6);
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNoFrom_TU(e.u, 100), 5);
    // 4, 3, 2 and 1 are left, so four calls succeed and the fifth returns 0. Zero is therefore the
    // answer for "no number" and must not be used as a message number.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(EdNoRegistry::mGetFreeEDNo_TU(e.u), 0);
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_TU(e.u), 0); // the range is used up
    // The COS numbers have bounds of their own, so the TU numbers already taken on this day do not
    // matter and the search starts at 21.
    d.u.LMINEDNO_COS = 20;
    d.u.LMAXEDNO_COS = 21;
    EXPECT_EQ(EdNoRegistry::mGetFreeEDNo_COS(d.u), 21);
}

TEST(EdNoRegistry, ParticipantOfTheLatestFileAndTheHandOverWithoutHooks) {
    WorkplaceServicesDay d;
    auto& w = workplaceLists(d.u);
    // Two rows share a BIC and differ in ID_FILE. The lookup must fill out from the row with the
    // greater ID_FILE, 7 and not 3, although that row was added first.
    tqCustomerInfo a, b;
    a.BIC = b.BIC = "044525225";
    a.ID_FILE = 7;
    a.NAME = "seven";
    b.ID_FILE = 3;
    b.NAME = "three";
    w.PQCUSTOMERINFO.add(a);
    w.PQCUSTOMERINFO.add(b);
    tqCustomerInfo out;
    EXPECT_EQ(EdNoRegistry::mFindCustomerInfo(d.u, "044525225", out), 2);
    EXPECT_EQ(out.NAME.view(), "seven");
    // The BIC has to match in full; its first six digits alone find nothing and give 0.
    EXPECT_EQ(EdNoRegistry::mFindCustomerInfo(d.u, "044525", out), 0);
    test::ScriptedUi ui;
    // With no hooks registered the hand-over tells the operator once and returns -1.
    ui.on("Внимание!", "Не задан класс для запуска", BtnOk, 1);
    EXPECT_EQ(EdNoRegistry::mABS_UnloadED374(d.u, 1, 2), -1);
}

// ---- AntiDrop, PNU and the party checks -----------------------------------------------------

// Workbooks of the AntiDrop folder and the PNU folder, written by xlwt.
void writeLists(const test::TempDir& dir) {
    std::filesystem::create_directories(dir / "anti");
    std::filesystem::create_directories(dir / "pnu");
    // The rows cover the forms a loader meets: headings in two spellings, an account with dots, a
    // BIC with a label and no leading zero, an empty row, an unreadable date and a second sheet.
    // Four AntiDrop rows remain, numbered 1 to 3 from the first sheet and 4 from the second. INN
    // 7701234567 and 7801234567 stand in both workbooks, so the party checks can hit both lists at
    // once. The target paths go in as arguments, which spares the script any quoting of them.
    python(
        test::utf8(
            u8"import sys, xlwt\n"
            u8"b = xlwt.Workbook(encoding='utf-8')\n"
            u8"s = b.add_sheet('Лист1')\n"
            u8"rows = [('Дата','Счет','БИК','Банк','Получатель','ИНН'),\n"
            u8"  ('01.02.2024','40702.810.5.0000.0005678','БИК 44030653','Банк','Дроп','000123'),\n"
            u8"  ('02.02.2024','40702810500000005678','044030653','Банк','Второй','7801234567'),\n"
            u8"  ('','','','','',''),\n"
            u8"  ('xx','40702810100000009999','044525225','Банк','Иванов','')]\n"
            u8"for i, row in enumerate(rows):\n"
            u8"    for j, v in enumerate(row): s.write(i, j, v)\n"
            u8"s2 = b.add_sheet('Второй')\n"
            u8"s2.write(0, 0, 'ДАТА')\n"
            u8"s2.write(1, 0, '03.02.2024'); s2.write(1, 1, '1'); s2.write(1, 2, '1'); s2.write(1, "
            u8"4, 'X'); s2.write(1, 5, 'ИНН 7701234567')\n"
            u8"b.save(sys.argv[1])\n"
            u8"p = xlwt.Workbook(encoding='utf-8')\n"
            u8"t = p.add_sheet('PNU')\n"
            u8"rows = [('N','Наименование','ОГРН','ИНН','Дата','Гр'),\n"
            u8"  (1,'ООО Ромашка','','7801234567 ','01.01.2020',2),\n"
            u8"  (2,'Без ИНН','1027700000000','','01.01.2020',1),\n"
            u8"  (3,'ООО Лютик','1027700000001','7701234567','01.01.2021',3)]\n"
            u8"for i, row in enumerate(rows):\n"
            u8"    for j, v in enumerate(row): t.write(i, j, v)\n"
            u8"p.save(sys.argv[2])\n"),
        {(dir / "anti" / "base.xls").string(), (dir / "pnu" / "pnu1.xls").string()});
}

// The load returns the number of rows it kept, and 0 when the folder has not changed since the
// last load.
TEST(AntiDrop, LoadNormalisesIndexesAndReloadsOnlyOnChange) {
    test::TempDir dir;
    writeLists(dir);
    WorkplaceServicesDay d;
    d.u.SZANTIDROPPATH = (dir / "anti").string();
    test::ScriptedUi ui;
    ui.allowAll();
    EXPECT_EQ(AntiDrop::mAntiDropLoad(d.u), 4);
    // The reload shows its progress: the first line, then each workbook by its full name.
    const auto& log = ui.statusLog;
    EXPECT_NE(std::find(log.begin(), log.end(), "open: AntiDrop"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "text1: Загрузка базы AntiDrop (*.XLS):"),
              log.end());
    // The path of the temporary folder is not known beforehand, so the line is recognised by its
    // prefix and by the workbook's name.
    bool named = false;
    for (const std::string& l : log)
        named |= l.rfind("text2: ", 0) == 0 && l.find("base.xls") != std::string::npos;
    EXPECT_TRUE(named);
    // The number of status lines is kept so that the second load can be shown to add none.
    const std::size_t shown = log.size();
    auto& w = workplaceLists(d.u);
    // A heading row ("Дата", "ДАТА") and an empty row are skipped; a row whose date does not
    // read stays.
    ASSERT_EQ(w.PQANTIDROP.records(), 4u);
    // Values are stored in the form payments carry, since the check compares strings.
    // 40702.810.5.0000.0005678 loses its dots, and "БИК 44030653" loses its label and is filled
    // with a zero to nine digits, 044030653.
    const tqAntiDrop& first = *w.PQANTIDROP.get(1);
    EXPECT_EQ(first.SZACC.view(), "40702810500000005678");
    EXPECT_EQ(first.SZBIC.view(), "044030653");
    EXPECT_EQ(first.SZINN.view(), "000123");
    EXPECT_EQ(first.LDATE, dateFromYmd(2024, 2, 1));
    // The date "xx" becomes 0, so code that reads LDATE has to expect 0 for an unknown date.
    EXPECT_EQ(w.PQANTIDROP.get(3)->LDATE, 0);
    // The first row of a key keeps it; an INN starting with "000" is not indexed.
    EXPECT_EQ((w.PQANTIDROP_I1.at({"044030653", "40702810500000005678"})), 1);
    EXPECT_EQ(w.PQANTIDROP_I2.count("000123"), 0u);
    // The label in "ИНН 7701234567" is dropped before indexing. The index holds the record number,
    // here 4, and the party check prints that number as the ID.
    EXPECT_EQ(w.PQANTIDROP_I2.at("7701234567"), 4);
    // Unchanged folder: no reload, no progress window.
    EXPECT_EQ(AntiDrop::mAntiDropLoad(d.u), 0);
    EXPECT_EQ(ui.statusLog.size(), shown);
    // Exclusions live in a file of their own, replaced whole, removed when empty.
    EXPECT_EQ(AntiDrop::mAntiDropExcludeAdd(d.u, "7701234567"), 1);
    // Adding an entry that is already listed returns 0, and the file still holds it once.
    EXPECT_EQ(AntiDrop::mAntiDropExcludeAdd(d.u, "7701234567"), 0);
    // The file exists right after the add, without a separate save, with one entry a line ended by
    // CR LF.
    EXPECT_EQ(test::readFile(dir / "anti" / "AntiDrop_Exclude.txt"), "7701234567\r\n");
    EXPECT_EQ(AntiDrop::mAntiDropIsExcluded(d.u, "7701234567"), 1);
    w.PQANTIDROP_EXCLUDE.clear();
    EXPECT_EQ(AntiDrop::mAntiDropExcludeSave(d.u), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "anti" / "AntiDrop_Exclude.txt"));
}

TEST(Pnu, OnlyRowsWithoutInnAreDropped) {
    test::TempDir dir;
    writeLists(dir);
    WorkplaceServicesDay d;
    d.u.SZPNUPATH = (dir / "pnu").string();
    // Of the three PNU rows the one with an empty INN is dropped, since there would be nothing to
    // compare a payment with.
    PnuList::mLoadPNUList(d.u);
    auto& w = workplaceLists(d.u);
    // The list is in INN order and not in the order of the workbook: 7701234567 comes first and
    // 7801234567 second, although the sheet has them the other way round. The blank after the INN
    // in the cell is trimmed.
    ASSERT_EQ(w.PQPNU.records(), 2u);
    // The row without OGRN stays: its INN is what a payment is checked by.
    EXPECT_EQ(w.PQPNU.get(2)->SZINN.view(), "7801234567");
    EXPECT_EQ(w.PQPNU.get(2)->LGROUP, 2);
    // The result tells which of the two INNs is listed: 1 when it is the first alone, 3 when both
    // are.
    EXPECT_EQ(PnuList::mCheckPNU(d.u, "7701234567", "1"), 1);
    EXPECT_EQ(PnuList::mCheckPNU(d.u, "7701234567", "7801234567"), 3);
    // The text is input and output at once. The field number 16 gets its name and a closing blank
    // appended, while 6, which has no name here, is left as it was.
    std::string t = "16";
    PnuList::mGetEPDFieldName(255, t);
    EXPECT_EQ(t, "16 Наименование получателя ");
    t = "6";
    PnuList::mGetEPDFieldName(255, t);
    EXPECT_EQ(t, "6");
}

// Writes the settings the command-line tool reads through --ini, since the tool runs as a process
// of its own and cannot see a cUFEBC of the test. The two list folders are named here but not
// created; writeLists does that.
std::string settingsFor(const test::TempDir& dir) {
    const auto ini = dir / "zn_UFEBC.ini";
    test::writeFile(ini, "[UFEBC]\r\nBIC=044525225\r\nAntiDropPath=" + (dir / "anti").string() +
                             "\r\nPNU_Path=" + (dir / "pnu").string() + "\r\n");
    return ini.string();
}

// The operator's boxes, noting for each whether the day was free for another thread (the
// window's) while it was asked.
struct LockWatchingUi : test::ScriptedUi {
    // While this is null the boxes are answered without looking at the lock.
    cUFEBC* day = nullptr;
    // Holds one entry per box, in the order the boxes were asked.
    std::vector<bool> dayFree;
    unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                     unsigned def) override {
        // The lock is tried on another thread because the asking thread may own it: a recursive
        // lock would let its owner in again, and a plain one must not be tried by its owner.
        // Waiting on get() finishes the attempt before the box is answered.
        if (day)
            dayFree.push_back(std::async(std::launch::async, [this] {
                                  // A lock that was taken is given back at once by the same
                                  // thread, so the attempt leaves the day as it found it.
                                  const bool got = day->ownerLock().try_lock();
                                  if (got)
                                      day->ownerLock().unlock();
                                  return got;
                              }).get());
        return test::ScriptedUi::message(caption, text, icon, buttons, def);
    }
};

TEST(PartyChecks, RegisterCheckReportsFraudAndPnuHitsAndKeepsThemBeforeTheReminder) {
    test::TempDir dir;
    writeLists(dir);
    assembleUfebs();
    WorkplaceServicesDay d;
    d.u.SZANTIDROPPATH = (dir / "anti").string();
    d.u.SZPNUPATH = (dir / "pnu").string();
    // An ED101: payer INN 7701234567 (PNU, AntiDrop), payee account and INN in both lists,
    // payee account 30301 with 40820 in the purpose.
    EdAny a = edRegistry().make("ED101");
    ASSERT_TRUE(a);
    gParty payer, payee;
    payer.INN = "7701234567";
    payer.PERSONALACC = "40702810100000001234";
    payer.GBANK.BIC = "044525225";
    payee.INN = "7801234567";
    payee.PERSONALACC = "40702810500000005678";
    payee.GBANK.BIC = "044030653";
    LockWatchingUi ui;
    ui.day = &d.u;
    // Both INNs are in the PNU list, so the check of the payer and the check of the payee each
    // raise a box of their own.
    ui.on("Внимание! 193-Т", "ИНН = 7701234567", BtnOk);
    ui.on("Внимание! 193-Т", "ИНН = 7801234567", BtnOk);
    PaymentChecks checks(d.u);
    std::string text;
    // The party check is a process-wide registration. It is cleared first to show that
    // PaymentChecks alone finds nothing and returns 0; after registerUfebsWorkplaceServices the
    // same call returns -1.
    PaymentChecks::setPartyCheck(nullptr);
    EXPECT_EQ(checks.mCheckIT_Party(payer, 1, text), 0) << "not registered";
    registerUfebsWorkplaceServices();
    EXPECT_EQ(checks.mCheckIT_Party(payer, 1, text), -1);
    // ID = 4 is the record number in PQANTIDROP, the row from the second sheet. The payer's
    // account is in neither workbook, so this hit comes from the INN alone.
    EXPECT_NE(text.find("AntiDrop: ИНН Плательщика (7701234567) найден в базе мошенников. ID = 4"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ИНН 7701234567 найден в списке PNU (192-Т)"), std::string::npos);
    // The PNU box waits for the operator with the day let go.
    EXPECT_EQ(ui.dayFree, std::vector<bool>{true});
    text.clear();
    // The second argument names the side, 1 for the payer and 2 for the payee, and sets the
    // wording. The payee's BIC and account are looked up as a pair, which two rows share; the
    // first of them, record 1, is reported.
    EXPECT_EQ(checks.mCheckIT_Party(payee, 2, text), -1);
    EXPECT_NE(text.find("AntiDrop: БИК (044030653) и счет Получателя (40702810500000005678) "
                        "найдены в базе мошенников. ID = 1"),
              std::string::npos)
        << text;
    // A restriction on the payee's bank from an ED374 with code 2.
    tqStopBESP stop;
    stop.SZEDTYPE = "ED374";
    stop.BIC = "044030653";
    stop.STOPPAGEMODE = "2";
    stop.SZSTOPPAGEMODE = "Приостановлено";
    d.u.PQSTOPBESP->add(stop);
    text.clear();
    // The result is not compared here, because the fraud hit already gives -1. What counts is the
    // added line about the bank.
    checks.mCheckIT_Party(payee, 2, text);
    EXPECT_NE(text.find(" ограничения на БИК \"044030653\": ED374 Приостановлено"),
              std::string::npos);
    // The 30301 reminder comes after the hits instead of replacing them.
    gParty p30301 = payee;
    p30301.PERSONALACC = "30301810000000000001";
    // The text already holds an earlier finding, so its place at position 0 after the call shows
    // that the reminder was appended.
    text = "AntiDrop: hit\r\n";
    EXPECT_EQ(checks.mCheckIT_30301(p30301, "оплата 40820", text), -1);
    EXPECT_EQ(text.find("AntiDrop: hit"), 0u);
    EXPECT_NE(text.find("30301-40820"), std::string::npos);
    // Excluded account: no account hit.
    AntiDrop::mAntiDropExcludeAdd(d.u, "044030653 40702810500000005678");
    text.clear();
    checks.mCheckIT_Party(payee, 2, text);
    EXPECT_EQ(text.find("и счет Получателя"), std::string::npos);
    // Clears the registration, so that later tests in this process do not run the party check by
    // accident.
    PaymentChecks::setPartyCheck(nullptr);
}

TEST(PartyChecks, ToolChecksEveryPaymentOfAFile) {
    test::TempDir dir;
    writeLists(dir);
    const std::string ini = settingsFor(dir);
    // The sample ED101: payer INN 7701234567 is in the PNU list and the AntiDrop base.
    const std::string sample = test::sourceDir() + "/tests/data/ufebs/ED101.xml";
    auto r = test::tqtool({"ufebs-check", "--ini", ini, "--date", "2024-03-15", sample});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("123\t", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(test::utf8(u8"AntiDrop: ИНН Плательщика (7701234567)")), std::string::npos)
        << r.out;
    // For the tool the findings of one payment are joined by " | " on a single line, where the
    // window's text breaks the lines.
    EXPECT_NE(r.out.find(test::utf8(u8" | ИНН 7701234567 найден в списке PNU (192-Т)")),
              std::string::npos)
        << r.out;
    // The caption of the PNU box turns up on the error stream, apart from the findings. It is
    // matched without its Cyrillic letter, so the encoding of the stream does not matter.
    EXPECT_NE(r.err.find("193-"), std::string::npos);
    // A file that is not there, and one with no payment, fail.
    EXPECT_NE(test::tqtool({"ufebs-check", "--ini", ini, "--date", "2024-03-15",
                            (dir / "none.xml").string()})
                  .exitCode,
              0);
    // ED999 is well-formed XML but no payment. A run that checked nothing must not end with 0, or
    // a caller would take it for a file without findings.
    test::writeFile(dir / "empty.xml",
                    "<?xml version=\"1.0\"?><ED999 xmlns=\"urn:cbr-ru:ed:v2.0\"/>");
    EXPECT_NE(test::tqtool({"ufebs-check", "--ini", ini, "--date", "2024-03-15",
                            (dir / "empty.xml").string()})
                  .exitCode,
              0);
}

// ---- Print ED ---------------------------------------------------------------------------------

TEST(PrintED, PaymentOrderToPdfReadsBack) {
    // Without the outside reader the PDF cannot be examined, so the test is skipped and does not
    // fail.
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::TempDir dir;
    const std::string ini = settingsFor(dir);
    std::string xml = test::readFile(test::sourceDir() + "/tests/data/ufebs/ED101.xml");
    // The sample's sum is changed to 123456 kopecks, so the form must show 1234-56 in figures and
    // one thousand two hundred thirty-four roubles 56 kopecks in words. The position is asserted
    // first because replace throws when it is npos; the 9 is the length of the text being
    // replaced.
    const std::size_t s = xml.find("Sum=\"150\"");
    ASSERT_NE(s, std::string::npos);
    xml.replace(s, 9, "Sum=\"123456\"");
    test::writeFile(dir / "ed101.xml", xml);
    const std::string pdf = (dir / "ed.pdf").string();
    auto r = test::tqtool({"ufebs-print", "--ini", ini, "--date", "2024-03-15",
                           (dir / "ed101.xml").string(), "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // -layout keeps the columns of the form together, and the final dash sends the text to
    // standard output.
    const auto t = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find(test::utf8(u8"ПЛАТЕЖНОЕ ПОРУЧЕНИЕ")), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("0401060"), std::string::npos);
    EXPECT_NE(t.out.find("1234-56"), std::string::npos);
    EXPECT_NE(t.out.find(test::utf8(u8"Одна тысяча двести тридцать четыре рубля 56 копеек")),
              std::string::npos);
    // The payer's name is printed with its quotes decoded.
    EXPECT_NE(t.out.find("\""), std::string::npos);
    // Nothing to print, no PDF: the tool fails.
    EXPECT_NE(test::tqtool({"ufebs-print", "--ini", ini, "--date", "2024-03-15", "--ref",
                            "4525225000:2024-03-15:1", "--pdf", pdf})
                  .exitCode,
              0);
}

// Every type prints through its own print: a statement, a recall with its answer; a file whose
// message prints nothing fails.
TEST(PrintED, EveryTypePrintsThroughItsPrint) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::TempDir dir;
    const std::string ini = settingsFor(dir);
    // Each case pairs a message body with a text that its own print must contain.
    const struct {
        const char* xml;
        const char8_t* want;
    } cases[] = {
        {"<ED211 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2024-03-15\" "
         "EDAuthor=\"4583001999\" AbstractKind=\"1\" InquirySession=\"1\" "
         "Acc=\"30101810400000000999\" EnterBal=\"100\" OutBal=\"100\" BIC=\"044583001\" "
         "AbstractDate=\"2024-03-15\" EndTime=\"18:00:00\" ArrestSum=\"700\"/>",
         u8"Выписка из лицевого счета - ED211"},
        {"<ED275 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" EDDate=\"2024-03-15\" "
         "EDAuthor=\"4525000000\" EDReceiver=\"4525225000\" TransKind=\"02\" Sum=\"12345\" "
         "PayerBIC=\"044525000\" PayeeBIC=\"044525225\">"
         "<EDRefID EDNo=\"5\" EDDate=\"2024-03-15\" EDAuthor=\"4525225000\"/></ED275>",
         u8"ED275"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::utf8(c.want));
        // The declaration names windows-1251 while the bodies are plain ASCII, so their bytes are
        // the same in either encoding. The file is written anew for each case.
        test::writeFile(dir / "m.xml",
                        std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + c.xml);
        const std::string pdf = (dir / "m.pdf").string();
        auto r = test::tqtool({"ufebs-print", "--ini", ini, "--date", "2024-03-15",
                               (dir / "m.xml").string(), "--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto t = test::run({"pdftotext", "-layout", pdf, "-"});
        EXPECT_NE(t.out.find(test::utf8(c.want)), std::string::npos) << t.out;
    }
    // A file of no printable message prints nothing and fails.
    test::writeFile(dir / "n.xml", "<?xml version=\"1.0\"?><ED999 xmlns=\"urn:cbr-ru:ed:v2.0\" "
                                   "EDNo=\"1\" EDDate=\"2024-03-15\" EDAuthor=\"4525225000\"/>");
    EXPECT_NE(test::tqtool({"ufebs-print", "--ini", ini, "--date", "2024-03-15",
                            (dir / "n.xml").string(), "--pdf", (dir / "n.pdf").string()})
                  .exitCode,
              0);
}

TEST(PrintED, PrintWithoutAShowAnswersNotAvailable) {
    assembleUfebs();
    WorkplaceServicesDay d;
    d.u.PQED1__->free();
    tqED1__ row;
    row.EDNO = 5;
    row.EDDATE = d.u.LDATE;
    row.EDAUTHOR = kWorkplaceServicesOwn;
    row.ED_TYPE = 101;
    row.SZBUFFER = edRegistry().make("ED101");
    d.u.PQED1__->add(row);
    // A message is found by number, date and author. mBuildPrintED returns 1 for the row above and
    // 0 for number 6, so an absent message adds nothing and is not reported as an error.
    gEDRef ref;
    ref.EDNO = 5;
    ref.EDDATE = d.u.LDATE;
    ref.EDAUTHOR = kWorkplaceServicesOwn;
    report::Report r;
    EXPECT_EQ(WorkplacePrint::mBuildPrintED(d.u, {ref}, r), 1);
    gEDRef missing = ref;
    missing.EDNO = 6;
    report::Report r2;
    EXPECT_EQ(WorkplacePrint::mBuildPrintED(d.u, {missing}, r2), 0);
    WorkplacePrint::setReportShow({});
    EXPECT_EQ(printED(d.u, {ref}), UFEBS_NOT_AVAILABLE);
    int shown = 0;
    // The function holds a reference to the local shown, so it has to be unregistered before the
    // test returns; a later print would otherwise write to a variable that is gone.
    WorkplacePrint::setReportShow([&](const report::Report& rep) {
        shown = static_cast<int>(rep.pages.size());
        return 0;
    });
    EXPECT_EQ(printED(d.u, {ref}), 0);
    EXPECT_EQ(shown, 1);
    WorkplacePrint::setReportShow({});
}

// ---- BESP list, contacts ------------------------------------------------------------------------

TEST(ListBESP, FindAndWorkbookReadByXlrd) {
    test::TempDir dir;
    // The workbook and the data folder are placed relative to the start folder, so it is moved
    // into the temporary one.
    test::StartFolder start(dir.str());
    WorkplaceServicesDay d;
    auto& w = workplaceLists(d.u);
    tqListBESP a;
    a.SZBIC = "044525225";
    a.SZBANKNAME = "ПАО СБЕРБАНК";
    a.STOPPAGEREASON = "R1";
    w.PQLISTBESP.add(a);
    EXPECT_EQ(WorkplaceTools::mFindBESP(d.u, "044525225"), 1u);
    EXPECT_EQ(WorkplaceTools::mFindBESP(d.u, "044525000"), 0u);
    std::string file;
    ASSERT_EQ(WorkplaceTools::mSaveListBESP(d.u, file, 2), 0);
    // The name comes back relative and with a backslash, while on disk the file lies at
    // data/ListBESP.xls under the start folder. A caller that opens it has to convert the name
    // first.
    EXPECT_EQ(file, "data\\ListBESP.xls");
    // The sheet name is printed first and then each row with its cells joined by a bar, so the
    // match below also proves that the BIC and the bank's name stand in neighbouring cells.
    const std::string out =
        python("import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\ns = b.sheet_by_index(0)\n"
               "print(s.name)\nfor r in range(s.nrows): print('|'.join(str(v) for v in "
               "s.row_values(r)))\n",
               {(dir / "data" / "ListBESP.xls").string()});
    EXPECT_EQ(out.rfind(test::utf8(u8"Список БЭСП\n"), 0), 0u) << out;
    EXPECT_NE(out.find(test::utf8(u8"044525225|ПАО СБЕРБАНК")), std::string::npos) << out;
}

TEST(ED501Contacts, ListWrittenWholeAndReadByDbfread) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    Queue<tqED501Contact> list;
    // A contact file that does not exist yet is an empty list and a result of 0, not an error.
    EXPECT_EQ(WorkplaceTools::mED501Load(list), 0);
    EXPECT_TRUE(list.empty());
    tqED501Contact a, b;
    a.BIC = "044525225";
    a.NAME = "Сбербанк";
    a.EMAIL = "a@b.ru";
    b.BIC = "040349602";
    b.NAME = "Краснодар";
    // The contacts are added out of BIC order. The file keeps them as added, which dbfread shows
    // below, and the order by BIC appears when the list is loaded back.
    list.add(a);
    list.add(b);
    ASSERT_EQ(WorkplaceTools::mED501Save(list), 0);
    // Field names are raised to upper case first, so the comparison does not depend on how the DBF
    // header spells them. The second contact has no e-mail and must come back as an empty field.
    const std::string out = python("import sys\nfrom dbfread import DBF\n"
                                   "for r in DBF(sys.argv[1], encoding='cp1251'):\n"
                                   "    r = {k.upper(): v for k, v in r.items()}\n"
                                   "    print(r['BIC'] + '|' + r['NAME'] + '|' + r['EMAIL'])\n",
                                   {(dir / "dbfED501.dbf").string()});
    EXPECT_EQ(out, test::utf8(u8"044525225|Сбербанк|a@b.ru\n040349602|Краснодар|\n"));
    Queue<tqED501Contact> back;
    ASSERT_EQ(WorkplaceTools::mED501Load(back), 0);
    ASSERT_EQ(back.records(), 2u);
    EXPECT_EQ(back.get(1)->BIC.view(), "040349602"); // BIC order
}

TEST(ED501Contacts, NameAndPhoneFromTheBankDirectory) {
    test::TempDir dir;
    const std::string dbf = (dir / "bnkseek.dbf").string();
    ASSERT_EQ(test::run({"/usr/bin/python3",
                         test::sourceDir() + "/tests/data/ufebs/make_bnkseek.py", dbf})
                  .exitCode,
              0);
    WorkplaceServicesDay d;
    d.u.SZBANKRF = dbf;
    // The BIC is the search key, and the call fills in the name in the same record.
    tqED501Contact c;
    c.BIC = "040349602";
    ASSERT_TRUE(WorkplaceTools::contactFromDirectory(d.u, c));
    EXPECT_EQ(c.NAME.view(), "КРАСНОДАРСКОЕ ОТДЕЛЕНИЕ ст-ца ЕЛИЗАВЕТИНСКАЯ");
    c.BIC = "044525999"; // deleted in the directory
    // A deleted DBF record is just marked and still stands in the file, so the lookup has to pass
    // over it and return false.
    EXPECT_FALSE(WorkplaceTools::contactFromDirectory(d.u, c));
}

// ---- The loader script ------------------------------------------------------------------------

// What a started script wrote, once it wrote it (the script is not waited for).
std::string writtenBy(const std::filesystem::path& log) {
    // Waits up to 10 seconds (500 times 20 ms) for the file to appear, since the script runs on
    // its own after the start returns.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string s;
    // The file can exist while the script is still writing, so up to 2 more seconds are given for
    // the closing "end" line. When time runs out the partial text is returned, and the caller's
    // comparison shows what is missing.
    for (int i = 0; i < 100; ++i) {
        s = test::readFile(log);
        if (!s.empty() && s.back() == '\n' && s.find("end\n") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return s;
}

TEST(Xml2Abs, DefaultScriptIsWrittenOnceAndEachValueIsItsOwnArgument) {
    test::TempDir dir;
    WorkplaceServicesDay d;
    // With 0 asked for, the next race after those in SZRACE is proposed: after "1,2" it is 03, and
    // with seven used and MAXRACE 7 it stays at 07. A race given by the caller, such as 4, is
    // taken as it is and padded to two digits.
    d.u.MAXRACE = 7;
    d.u.SZRACE = "1,2";
    EXPECT_EQ(WorkplaceTools::proposeRace(d.u, 0), "03");
    d.u.SZRACE = "1,2,3,4,5,6,7";
    EXPECT_EQ(WorkplaceTools::proposeRace(d.u, 0), "07");
    EXPECT_EQ(WorkplaceTools::proposeRace(d.u, 4), "04");
    // The default script stands beside the settings file; missing, it is written as a shell
    // script with its execute bit; a file to load that is missing starts nothing.
    const auto ini = dir / "zn_UFEBC.ini";
    test::writeFile(ini, "[UFEBC]\r\n");
    d.u.INIFILE = ini.string();
    EXPECT_EQ(fs::toPosix(WorkplaceTools::xml2absScript(d.u)), (dir / "XML2ABS.cmd").string());
    {
        test::ScriptedUi ui;
        ui.on("", "Файл не найден ", BtnOk, 1);
        // The call returns -2 because x.xml does not exist, yet by then it has already written the
        // default script, which is read just below.
        EXPECT_EQ(WorkplaceTools::mMakeXML2ABSCmd(d.u, "x.xml", 0, dateFromYmd(2024, 3, 5)), -2);
    }
    const auto cmd = dir / "XML2ABS.cmd";
    const std::string written = test::readFile(cmd);
    EXPECT_EQ(written, WorkplaceTools::xml2absDefaultText());
    EXPECT_EQ(written.substr(0, 10), "#!/bin/sh\n");
    // A carriage return after /bin/sh would count as part of the interpreter's name, and the
    // system could not start the script.
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(std::filesystem::status(cmd).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    // The default run by the system on a day's file, on a missing one and short of arguments.
    const auto dayFile = dir / "PEPD_05_000000100.xml";
    test::writeFile(dayFile, "<PacketEPD/>");
    // The arguments are file, race, day, month and two-digit year. The script ends with 0 when
    // they are complete, 2 when the file is missing and 1 when an argument is missing, and then
    // its message shows the gap as year = ''.
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string out;
    } runs[] = {
        {{dayFile.string(), "02", "05", "03", "24"},
         0,
         "OK file='" + dayFile.string() + "', race = '02', day = '05', month = '03', year = '24'\n"},
        {{(dir / "none.xml").string(), "02", "05", "03", "24"},
         2,
         "file not found " + (dir / "none.xml").string() + "\n"},
        {{dayFile.string(), "02", "05", "03"},
         1,
         "Bad param file='" + dayFile.string() + "', race = '02', day = '05', month = '03', "
                                                 "year = ''\n"},
    };
    for (const auto& r : runs) {
        // The script itself is the program that is started, so this run depends on the interpreter
        // line and the execute bit checked above.
        std::vector<std::string> argv{cmd.string()};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        const auto t = test::run(argv);
        EXPECT_EQ(t.exitCode, r.exit) << t.err;
        EXPECT_EQ(t.out, r.out);
    }
    // The batch default of an earlier version gives way to the script; nothing else does.
    test::writeFile(cmd, WorkplaceTools::xml2absBatchText());
    EXPECT_EQ(WorkplaceTools::mWriteXml2AbsCmd(cmd.string()), 0);
    EXPECT_EQ(test::readFile(cmd), WorkplaceTools::xml2absDefaultText());
    // The old default is recognised by its whole text. One added line makes it the operator's own
    // script, which is kept; the result is 0 in both cases, so the content has to be read to tell
    // them apart.
    test::writeFile(cmd, WorkplaceTools::xml2absBatchText() + "rem mine\r\n");
    EXPECT_EQ(WorkplaceTools::mWriteXml2AbsCmd(cmd.string()), 0);
    EXPECT_EQ(test::readFile(cmd), WorkplaceTools::xml2absBatchText() + "rem mine\r\n");
    // An existing script is never written over.
    test::writeFile(dir / "XML2ABS.cmd", "mine");
    EXPECT_EQ(WorkplaceTools::mWriteXml2AbsCmd((dir / "XML2ABS.cmd").string()), 0);
    EXPECT_EQ(test::readFile(dir / "XML2ABS.cmd"), "mine");
    // A script named by the setting, a file whose name holds a blank and a quote.
    const auto log = dir / "argv.txt";
    // The script writes its own name, its arguments and the word end, one a line, so an argument
    // split at a blank would show up as an extra line. The blank in the script's name tests the
    // same for the program itself.
    const auto script =
        test::writeScript(dir, "load script.sh",
                          "for a in \"$0\" \"$@\" end; do printf '%s\\n' \"$a\"; done > '" +
                              log.string() + "'\nexit 3\n");
    test::writeFile(ini, "[UFEBC]\r\nXML2ABSCmd=" + script.string() + "\r\n");
    const auto xml = dir / "in \"file\".xml";
    test::writeFile(xml, "<x/>");
    // Started, not waited for: the start's result, whatever the script ends with.
    EXPECT_EQ(WorkplaceTools::mMakeXML2ABSCmd(d.u, xml.string(), 2, dateFromYmd(2024, 3, 5)), 0);
    EXPECT_EQ(writtenBy(log), script.string() + "\n" + xml.string() + "\n02\n05\n03\n24\nend\n");
}

// ---- Documents, UARM, small services ----------------------------------------------------------

TEST(WorkplaceTools, ReceivedDocumentsOpenOnlyHarmlessKindsInTheShell) {
    using K = WorkplaceTools::DocOpen;
    // The ending decides, whatever its case. Programs, scripts, shortcuts and archives get Text,
    // the same as a name without an ending, so they are not handed to the shell. An .arj whose
    // name ends in _VCN is not opened at all.
    const struct {
        const char* name;
        K kind;
    } cases[] = {
        {"a.TXT", K::Text},        {"noext", K::Text},         {"a.xml", K::Shell},
        {"a.PDF", K::Shell},       {"a.xls", K::Shell},        {"a.png", K::Shell},
        {"a.exe", K::Text},        {"a.cmd", K::Text},         {"a.arj", K::Text},
        {"b_VCN.arj", K::Nothing}, {"c:\\x\\doc.js", K::Text}, {"a.lnk", K::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkplaceTools::docOpenKind(c.name), c.kind) << c.name;
}

TEST(WorkplaceTools, UarmFoldersAndSmallServices) {
    test::TempDir dir;
    WorkplaceServicesDay d;
    std::string out;
    // The results tell the reasons apart: -1 when no configuration is set, -2 when the named file
    // is not there, -3 when the file has no entry for the folder asked for, and 0 when it is
    // found.
    EXPECT_EQ(WorkplaceTools::mGetUARMDir(d.u, "In", out), -1);
    d.u.SZUARMCONFIG = (dir / "uarm.xml").string();
    EXPECT_EQ(WorkplaceTools::mGetUARMDir(d.u, "In", out), -2);
    test::writeFile(dir / "uarm.xml", "<Config><Directories><In>C:\\UARM\\IN</In></Directories>"
                                      "</Config>");
    EXPECT_EQ(WorkplaceTools::mGetUARMDir(d.u, "In", out), 0);
    // A closing backslash is added, so that a caller can append a file name directly.
    EXPECT_EQ(out, "C:\\UARM\\IN\\");
    EXPECT_EQ(WorkplaceTools::mGetUARMDir(d.u, "Out", out), -3);

    std::string uis;
    // The leading 04 is dropped and 000 is appended: 044525225 becomes 4525225 and then
    // 4525225000.
    WorkplaceTools::mBIC2UIS("044525225", uis);
    EXPECT_EQ(uis, "4525225000");
    // A lone line feed gets a carriage return, while an existing pair is not doubled.
    std::string t = "a\r\nb\nc";
    WorkplaceTools::mIsTextBuff(t);
    EXPECT_EQ(t, "a\r\nb\r\nc");
    // The byte 0x01 marks the buffer as something other than text, so it stays unchanged, line
    // feed included.
    t = "a\nb\x01";
    WorkplaceTools::mIsTextBuff(t);
    EXPECT_EQ(t, "a\nb\x01");

    // Local minus UTC across midnight: 00:30 local on the 16th is 21:30 UTC on the 15th.
    const int32_t day = dateFromYmd(2024, 3, 16);
    // Times count hundredths of a second and start at 1 for midnight, so 00:30 is 180001 and 21:30
    // is 7740001. The day between them adds 8640000: 180001 + 8640000 - 7740001 = 1080000, three
    // hours. The shift is itself returned as a time, hence the extra 1.
    const DateTime loc{day, 30 * 60 * 100 + 1}, utc{day - 1, 21 * 3600 * 100 + 30 * 60 * 100 + 1};
    EXPECT_EQ(cUFEBC::timeShiftOf(loc, utc), 3 * 3600 * 100 + 1);
    EXPECT_EQ(cUFEBC::timeShiftOf(DateTime{day, 12 * 360000 + 1}, DateTime{day, 9 * 360000 + 1}),
              3 * 360000 + 1);
}

TEST(WorkplaceTools, HooksOfTheClarificationRequests) {
    WorkplaceServicesDay d;
    test::ScriptedUi ui;
    // Without a registered host the calls end with -1 after a box: two for the ABS requests and
    // one for the import.
    ui.on("Внимание!", "Не задан класс для запуска", BtnOk, 2);
    ui.on("Внимание!", "Указатель на функцию импорта не задан.", BtnOk, 1);
    char rec[16] = {'R', 'E', 'C'};
    EXPECT_EQ(WorkplaceTools::mABS_ED243(d.u, rec, sizeof rec), -1);
    EXPECT_EQ(WorkplaceTools::mABS_ED243_v2(d.u, rec, sizeof rec), -1);
    EXPECT_EQ(WorkplaceTools::mMBK_ED243_Import(d.u, {}), -1);
    // A host with the class but not the function; then with both: operation 2 (5 for the
    // second version) with the block of a zero word, the bank's code and the record.
    struct Host : UfebsHooks {
        bool withAbs = false;
        // Stays 0 until abs is called, which lets the test prove that a refused request did not
        // reach the host.
        int command = 0;
        std::string code, record;
        // Reads the block by fixed offsets: the code starts at byte 4, after the leading word, and
        // ends at a zero byte; the record starts at byte 35. Moving a field in the block breaks
        // hosts that read it this way.
        int abs(int c, void* block) override {
            command = c;
            const char* b = static_cast<const char*>(block);
            code = b + 4;
            record.assign(b + 35, 3);
            // An arbitrary value that the callers are expected to pass back unchanged.
            return 42;
        }
        int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
        int mbkED501(const std::vector<void*>&) override { return 0; }
        int mbkED243(const std::vector<void*>&) override { return 7; }
        // Answers for a single function at a time, so a host can be present and still lack Abs.
        bool provides(Proc p) const override { return p != Proc::Abs || withAbs; }
    };
    auto host = std::make_shared<Host>();
    // Registration returns the previous hooks, which are put back at the end of the test.
    auto before = registerUfebsHooks(host);
    ui.on("Внимание!", "Не задана функция для запуска", BtnOk, 2);
    // -2 means that the host is there but lacks the function, as opposed to -1 for no host at all.
    EXPECT_EQ(WorkplaceTools::mABS_ED243(d.u, rec, sizeof rec), -2);
    EXPECT_EQ(WorkplaceTools::mABS_ED243_v2(d.u, rec, sizeof rec), -2);
    EXPECT_EQ(host->command, 0);
    host->withAbs = true;
    // The code is changed just before the call, so the block has to carry the day's present code.
    d.u.SZCODE = "4525999000";
    EXPECT_EQ(WorkplaceTools::mABS_ED243(d.u, rec, sizeof rec), 42);
    EXPECT_EQ(host->command, 2);
    EXPECT_EQ(host->code, "4525999000");
    EXPECT_EQ(host->record, "REC");
    EXPECT_EQ(WorkplaceTools::mABS_ED243_v2(d.u, rec, sizeof rec), 42);
    EXPECT_EQ(host->command, 5);
    EXPECT_EQ(WorkplaceTools::mMBK_ED243_Import(d.u, {}), 7);
    registerUfebsHooks(before);
}

TEST(WorkplaceTools, TestUrgentPaymentsOnlyOnTheTestCircuit) {
    WorkplaceServicesDay d;
    d.u.LMINEDNO_TU = 1;
    d.u.LMAXEDNO_TU = 100;
    tqTestCounterparty row;
    row.MARK = "*";
    row.BIC = "044030653";
    test::ScriptedUi ui;
    ui.on("Внимание!", "только на тестовом контуре", BtnOk, 1);
    // FSVK_TEST is not set on this day, so even a marked row is refused with one box and -1.
    EXPECT_EQ(WorkplaceTools::mSendTestED101(d.u, {row}), -1);
    // The text of one payment: numbers, quotes escaped once.
    const std::string x = WorkplaceTools::testED101Text(d.u, 100, 1, row, 5000);
    EXPECT_NE(x.find("EDNo=\"100\""), std::string::npos);
    EXPECT_NE(x.find("Sum=\"5000\""), std::string::npos);
    EXPECT_NE(x.find("Получатель 1"), std::string::npos) << x;
    // "&amp;" in the text would mean that an already escaped quote had been escaped once more.
    EXPECT_EQ(x.find("&amp;"), std::string::npos) << x;
    EXPECT_NE(x.find("SystemCode=\"05\""), std::string::npos);
}

// On the test circuit each marked counterparty gets an ED101 of the payment type's own writer:
// shown (and put on the clipboard) first, then filed under the numbers counting down from the
// top; the files hold to the regulator's schema.
TEST(WorkplaceTools, TestUrgentPaymentsAreShownThenFiledAndHoldToTheSchema) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    const std::string xsd =
        test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/cbr_ed101_v2019.2.0.xsd";
    // A missing xmllint skips the test, but a missing schema fails it, because the schema is
    // expected to lie beside the sources.
    ASSERT_TRUE(std::filesystem::exists(xsd)) << xsd;
    WorkplaceServicesDay d;
    test::TempDir dir;
    d.u.FSVK_TEST = 1;
    d.u.SZBIC = "044525225";
    d.u.SZCODE = kWorkplaceServicesOwn;
    // The file name is appended directly to this path, so it needs its closing slash.
    d.u.SZCURRPATH = dir.str() + "/";
    d.u.SZCBR_APP = "0";
    d.u.SZTRS_APP = "0";
    d.u.LMINEDNO_TU = 1;
    d.u.LMAXEDNO_TU = 100;
    // The middle row is unmarked to separate two countings: AccDocNo follows the row's position,
    // giving 1 and 3, while EDNo goes down by one per message sent, giving 100 and 99.
    std::vector<tqTestCounterparty> rows(3);
    rows[0].MARK = "*";
    rows[0].BIC = "044030653";
    rows[1].BIC = "044525974"; // not marked
    rows[2].MARK = "*";
    rows[2].BIC = "044525974";
    rows[2].ACC = "40702810400000000001";
    test::ScriptedUi ui;
    ui.on("", "<ED101", BtnOk, 2);
    EXPECT_EQ(WorkplaceTools::mSendTestED101(d.u, rows), 2);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    const struct {
        int32_t no;
        const char *accDocNo, *payee;
    } files[] = {{100, "AccDocNo=\"1\"", "044030653"}, {99, "AccDocNo=\"3\"", "40702810400000000001"}};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].no);
        char name[64];
        // The number is padded to nine digits, as in 4525225000_ED101_000000100.xml.
        std::snprintf(name, sizeof name, "%s_ED101_%09d.xml", kWorkplaceServicesOwn, files[i].no);
        const std::filesystem::path f = dir / name;
        ASSERT_TRUE(std::filesystem::exists(f));
        std::string text;
        ASSERT_TRUE(fs::readAll(f.string(), text));
        // What the operator was shown must be exactly what was filed, so both are compared as
        // whole texts.
        EXPECT_EQ(ui.boxes()[i].text, text);
        EXPECT_NE(text.find("EDNo=\"" + std::to_string(files[i].no) + "\""), std::string::npos);
        EXPECT_NE(text.find(files[i].accDocNo), std::string::npos) << text;
        EXPECT_NE(text.find(files[i].payee), std::string::npos) << text;
        EXPECT_NE(text.find("Тест июль 2018. Срочный."), std::string::npos);
        const auto r = test::run({"xmllint", "--noout", "--schema", xsd, f.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err << text;
        // A filed message must also be registered in the day's list under its author, date and
        // number, or the number could be given out again.
        EXPECT_EQ(d.u.PQED->find(kWorkplaceServicesOwn, d.u.LDATE, files[i].no) != nullptr, true);
    }
    // A later message replaces the earlier one on the clipboard, so the second text remains.
    EXPECT_EQ(ui.clipboard(), ui.boxes()[1].text);
}

TEST(SendingWindows, EntriesAnswerNotAvailableUntilRegistered) {
    WorkplaceServicesDay d;
    // Starting from an empty table makes the answers independent of what was registered before.
    registerUfebsSendingWindows({});
    EXPECT_EQ(ufebsSendBESP(d.u, d.u.LDATE), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(ufebsSelectRNP(d.u, d.u.LDATE), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(ufebsSendRNP(d.u, "x", 0), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(ufebsCreatePacketESID_ED240(d.u, 1, 1, 0), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(ufebsCreatePacketEID_ED244(d.u), UFEBS_NOT_AVAILABLE);
    // One entry is filled in, and its result must come back unchanged through ufebsSendBESP.
    UfebsSendingWindows t;
    t.mSendBESP = [](cUFEBC&, int32_t) { return 7; };
    registerUfebsSendingWindows(t);
    EXPECT_EQ(ufebsSendBESP(d.u, 1), 7);
    registerUfebsSendingWindows({});
}

} // namespace
} // namespace tq
