// The in-memory archive of a 308-P report (listed and unpacked by the arj tool: every member
// signed, then encrypted) and the test send of the sample report with its sent record.
#include "../../exchange/core/journal_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "regulators/cbr_reports/cexd_kliko.h"
#include "regulators/cbr_reports/marking_crypto.h"
#include "support/refused_journal.h"

#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

// Runs cExdKliko with a crypto object that leaves readable marks, so signing and encryption can
// both be seen in the resulting bytes. mArhInMem takes the report text in block with a list of
// files and, on success, puts the finished archive in place of the text. mKUB_TestSend takes a
// form by its journal id, writes the sample into the send folder and records the sending. Both are
// handed the trace queue, whose messages are joined here one to a line, so that a search ending in
// a line break matches up to the end of a message.
std::string traceText(const Queue<tqRunMsg>& t) {
    std::string all;
    for (const tqRunMsg& m : t)
        all += m.SZSTR.str() + "\n";
    return all;
}

struct ReportSign : test::JournalFixture {
    test::MarkingCrypto* crypto = nullptr;
    cExdKliko* kliko = nullptr;
    Queue<tqRunMsg> trace;
    void SetUp() override {
        JournalFixture::SetUp();
        // PCCRYPTO is a plain pointer, so the object it held is deleted before the assignment
        // drops it. The member crypto points to the same new object and lets a test flip its
        // switches.
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new test::MarkingCrypto;
        // These names can be traced in the output: the signing key ends up in "|SIGNED 0001CB ",
        // and the two encryption keys in "ENC[0001CB>0002CBR]", own key first.
        exd->SZVERBASIGN = "0001CB";
        exd->SZVERBACODE = "0001CB";
        exd->SZVERBACODEFOR = "0002CBR";
        kliko = test::installHandler<cExdKliko>(*exd, "kliko");
    }
};

TEST_F(ReportSign, TheArchiveHoldsEveryMemberSignedThenEncrypted) {
    test::writeFile(dir / "a.txt", "первый");
    test::writeFile(dir / "b.txt", "второй");
    Queue<tqFiles> files;
    for (const char* n : {"a.txt", "b.txt"}) {
        tqFiles f;
        f.NAME = n;
        f.SZFULLNAME = fs::fromPosix((dir / n).string());
        files.add(f);
    }
    std::string block = "UNB+НАРУШЕНИЯ";
    // The result is 1 on success and 255 on failure. Of the full path passed in, only R308.txt is
    // used as the member's name.
    ASSERT_EQ(kliko->mArhInMem(trace, "c:\\rep\\R308.txt", "A308", files, block), 1)
        << ui.transcript();
    test::writeFile(dir / "A308.arj", block);
    const std::string listing = test::run({"arj", "l", (dir / "A308.arj").string()}).out;
    // Three, because the report itself is a member beside the two listed files.
    EXPECT_NE(listing.find("3 files"), std::string::npos) << listing;
    sfs::create_directories(dir / "x");
    ASSERT_EQ(test::run({"arj", "e", "-y", (dir / "A308.arj").string(), (dir / "x").string() + "/"})
                  .exitCode,
              0);
    const std::string mark = "ENC[0001CB>0002CBR]";
    // Each member is signed and encrypted separately, with its own mark in front and its own
    // 98-byte trailer. The archive around them is plain, which is why arj can list and unpack it.
    EXPECT_EQ(test::readFile(dir / "x" / "R308.txt"),
              mark + "UNB+НАРУШЕНИЯ" + test::markedSignature("0001CB"));
    EXPECT_EQ(test::readFile(dir / "x" / "a.txt"),
              mark + "первый" + test::markedSignature("0001CB"));
    EXPECT_EQ(test::readFile(dir / "x" / "b.txt"),
              mark + "второй" + test::markedSignature("0001CB"));
    const std::string t = traceText(trace);
    EXPECT_NE(t.find("-------- Запуск 308П R308.txt\n"), std::string::npos) << t;
    EXPECT_NE(t.find("308П ---> a.txt\n"), std::string::npos) << t;
    // By now block holds the archive, so the size in the trace is that of the packed result, not
    // of the report text.
    EXPECT_NE(t.find("308П Создан архив в памяти с именем: A308.arj размер: " +
                     std::to_string(block.size())),
              std::string::npos)
        << t;
}

// A failure leaves the caller's report as it was: nothing of it is signed in place.
TEST_F(ReportSign, AFailureLeavesTheReportBlockUntouched) {
    std::string block = "UNB+НАРУШЕНИЯ";
    Queue<tqFiles> files;
    // With this switch off mSignMemEx answers 7, the number the trace has to repeat. The file list
    // is still empty, so it is the report's own signature that fails.
    crypto->signOk = false;
    ui.on("", "mSignMemEx", BtnOk);
    EXPECT_EQ(kliko->mArhInMem(trace, "R308.txt", "A308", files, block), 255);
    // A trailer left in block would be signed a second time when the caller tries again with the
    // same text.
    EXPECT_EQ(block, "UNB+НАРУШЕНИЯ");
    EXPECT_NE(traceText(trace).find(" Ошибка подписи 7"), std::string::npos);

    tqFiles f;
    f.NAME = "gone.txt";
    f.SZFULLNAME = fs::fromPosix((dir / "gone.txt").string());
    // This file was never created. Signing works again below, so the missing file is the only
    // cause of the second failure.
    files.add(f);
    crypto->signOk = true;
    ui.on("", "Файл не загружен ", BtnOk, 1);
    EXPECT_EQ(kliko->mArhInMem(trace, "R308.txt", "A308", files, block), 255);
    EXPECT_EQ(block, "UNB+НАРУШЕНИЯ");
}

// Keys that do not load stop the archive, and the box says in Russian which.
TEST_F(ReportSign, KeysThatDoNotLoadAreSaidSoInRussian) {
    struct Case {
        bool keyOk, cryptOk;
        const char* caption;
        const char* text;
    } cases[] = {
        {false, true, "Ключ подписи не выбран",
         "Ключ подписи для Банка России не загружен: отчет не подписан и не отправлен."
         "||Подробности: ~self.mSetSign(eSignCB, loc:szSign, loc:szSignAlias)"},
        {true, false, "Ключ шифрования не выбран",
         "Ключи шифрования для Банка России не загружены: отчет не зашифрован и не "
         "отправлен.||Подробности: ошибка mGetCryptKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Boxes of the previous case are dropped, otherwise they could be taken for those of this
        // one.
        ui.clear();
        crypto->keyOk = c.keyOk;
        crypto->cryptOk = c.cryptOk;
        // Any box is let through, because the loop below looks for the expected caption and text
        // among all that were shown instead of counting them.
        ui.allowAll();
        std::string block = "UNB+НАРУШЕНИЯ";
        EXPECT_EQ(kliko->mArhInMem(trace, "R308.txt", "A308", Queue<tqFiles>(), block), 255);
        EXPECT_EQ(block, "UNB+НАРУШЕНИЯ");
        bool shown = false;
        for (const auto& b : ui.boxes())
            shown = shown || (b.caption == c.caption && b.text == c.text);
        EXPECT_TRUE(shown) << ui.transcript();
    }
}

TEST_F(ReportSign, TheSampleIsSentForKubAndFudFormsAlone) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    exd->SZTRANSPORTTYPE = "2";
    exd->SZPSD_SEND = fs::fromPosix((dir / "out").string());
    exd->SZBANKBIC = "044525999";
    exd->SZBANKNAME = "АО Банк";
    // The code is stored as the form's name too, and the new record's id is returned for
    // mKUB_TestSend.
    auto addForm = [&](const char* code) {
        ZN_EXDList f;
        f.szName = code;
        f.szCode = code;
        f.szNumForm = "000";
        f.lType = 18;
        std::string err;
        return exd->journal().mAdd_EXDList(f, err);
    };
    const int32_t date = dateFromYmd(2026, 12, 1);
    // Near misses of the prefix: KU is one letter short, and SUB1 has UB in the right place but
    // the wrong first letter.
    for (const char* code : {"KU", "SUB1"}) {
        const int32_t id = addForm(code);
        EXPECT_EQ(kliko->mKUB_TestSend(trace, date, id), 0);
    }
    // A skipped form returns 0 just like a sent one, so the empty trace is what shows that nothing
    // was done.
    EXPECT_EQ(trace.records(), 0u);
    const int32_t id = addForm("KUB1");
    ui.on("", "Файл создан: ", BtnOk, 1);
    EXPECT_EQ(kliko->mKUB_TestSend(trace, date, id), 0);
    const std::string path = exd->mExpandTokens("~Path_S~\\~SendTo~.~NumForm~", id, 0, date);
    ASSERT_TRUE(fs::exists(path)) << traceText(trace) << ui.transcript();
    const std::string written = test::readFile(fs::toPosix(path));
    // Searching backwards from position 0 can match only at the very start. The header's date is
    // the one passed to the call, not today's.
    EXPECT_EQ(written.rfind("ENC[0001CB>0002CBR]BEGIN_REPORT KUB 01.12.2026", 0), 0u);
    // The text is in CP866 and signed before it was encrypted.
    EXPECT_NE(written.find(cp1251ToCp866("**Арифметический контроль")), std::string::npos);
    EXPECT_TRUE(written.ends_with(test::markedSignature("0001CB")));
    // The sent record carries the keys read back from the sample itself.
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 1u);
    EXPECT_EQ(sent[1].lCtrlSum, 16973);
    EXPECT_EQ(sent[1].OKUD.str(), "0409000");
    // The date passed in, 1 December 2026, reaches the record in the year-month-day form of the
    // key.
    EXPECT_EQ(sent[1].DTMO.str(), "20261201");

    // A journal that refuses the record: no file for the transport and no record; with the
    // journal back the sample goes out again.
    ASSERT_TRUE(fs::removeFile(path));
    {
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        // A refused record is answered with 0 as well, so only the absent file and the unchanged
        // record count tell the failure.
        EXPECT_EQ(kliko->mKUB_TestSend(trace, date, id), 0);
        EXPECT_FALSE(fs::exists(path)) << traceText(trace);
    }
    exd->journal().mFill_qSent_OfForm(id, sent);
    // The one record is from the first sending. The queue already held it before this call, so a
    // count of 1 also shows that the queue is refilled, not appended to.
    EXPECT_EQ(sent.records(), 1u);
    // An earlier record for the same form and date does not stop the sample from being sent again.
    EXPECT_EQ(kliko->mKUB_TestSend(trace, date, id), 0);
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
} // namespace tq::modules::cbr_reports
