// The bank-control send window on a fixture journal: the files of the report date listed, a
// file sent (signed, encrypted, wrapped into the transport archive read back by the arj tool,
// journaled per member under one group file or as one record), the failures that leave no
// file and no record, and a new report date re-listing the folder.
#include "support/refused_journal.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_handler_divbk.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_vbk_send.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/vbk_send_window.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/clock.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace tq {
namespace {

// Runs a shell command and returns its output with the error stream mixed in, for use in failure
// messages. If the pipe cannot be opened, the result is empty and *status is left as it was, which
// is why callers start it at -1.
std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    // The output is read to its end before pclose; a child with more to write than the pipe holds
    // would otherwise not finish normally.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    // A command ended by a signal has no exit code and is reported as -1, so it cannot pass for a
    // success.
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Reads in binary, so the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Marks what it signs and encrypts, so the archive shows both were done in order.
struct MarkingCrypto : ExdCrypto {
    // Stays empty until something is signed, which lets a test show that signing was not reached.
    std::string signedWith;
    int mSignMemEx(std::string& data, std::string_view key) override {
        signedWith = std::string(key);
        data += "|SIGNED";
        return 0;
    }
    int mCryptMem_Short(std::string& data, int, std::string&, std::string_view to,
                        std::string_view from) override {
        // The recipient comes before the sender in the arguments but after it in the mark: own key
        // OWN1 and recipient CBR1 give "ENC[OWN1>CBR1]". Success is 1 here, while mSignMemEx
        // reports it as 0.
        data = "ENC[" + std::string(from) + ">" + std::string(to) + "]" + data;
        return 1;
    }
};

// Hands out fixed keys and remembers which kind was asked for, so the tests can tell a DIVBK send
// (1) from a ZIVBK one (9). Both methods return 1 when keys were set.
struct VbkSendWindowKeyEngine : ExdEngine {
    int signKind = 0, cryptKind = 0;
    bool signOk = true;
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override {
        signKind = kind;
        // With signOk false the kind is still recorded, but key and alias stay unset and 0 is
        // returned.
        if (!signOk)
            return 0;
        key = "0001";
        alias = "Банк";
        return 1;
    }
    int mSetCrypt_Short(int32_t kind, std::string& own, std::string& to, std::string&) override {
        cryptKind = kind;
        own = "OWN1";
        to = "CBR1";
        return 1;
    }
};

// Report keys from a member name "OKUD_RNKO.txt".
struct NameKeys : ExdHandlerDIVBK {
    int mDIVBK_GetUKUD_From_FN(std::string_view, std::string& rnko, std::string& dtmo,
                               std::string& okud) override {
        rnko = "1234";
        // Deliberately unlike any report date used in the tests. The listed entry must carry the
        // chosen report date, so this value showing up there would fail the check.
        dtmo = "19000101";
        okud = "DIV";
        return 0;
    }
    int mGetOKUD_RNKO_From_FN(std::string_view name, std::string& okud,
                              std::string& rnko) override {
        std::string n(name);
        // "F0409_1234.txt" gives okud "F0409" and rnko "1234", the four characters after the
        // underscore. Without an underscore the whole name becomes okud and, as npos + 1 wraps to
        // 0, its first four characters become rnko.
        okud = n.substr(0, n.find('_'));
        rnko = n.substr(n.find('_') + 1, 4);
        return 0;
    }
};

struct VbkSend : test::JournalFixture {
    MarkingCrypto* crypto = nullptr;
    VbkSendWindowKeyEngine* engine = nullptr;
    std::filesystem::path in, out;

    void SetUp() override {
        JournalFixture::SetUp();
        // The old modules are deleted before their slots are overwritten. The test keeps typed
        // pointers to the new ones to read what they recorded and to make signing fail.
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = crypto = new MarkingCrypto;
        delete exd->PCENGINE;
        exd->PCENGINE = engine = new VbkSendWindowKeyEngine;
        test::installHandler<NameKeys>(*exd, "divbk");
        registerExdArjWriter(*exd);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        in = dir / "in";
        out = dir / "out";
    }
    // A form whose files lie in in/<yyyymmdd>/ and go to out/.
    int32_t addForm(const char* code) {
        ZN_EXDList f;
        f.szName = std::string("Форма ") + code;
        f.szCode = code;
        // The date marks expand to the folder name that makeFile builds with journalDate: for 31
        // March 2026 the mask looks in in/20260331/.
        f.szFN = in.string() + "/~Y4~~M2~~D2~/*.arj";
        std::string err;
        int32_t id = exd->journal().mAdd_EXDList(f, err);
        Queue<ZN_EXDStep> steps;
        auto step = [&](int32_t sort, int32_t kind, std::string p1, int32_t status = 1) {
            ZN_EXDStep s;
            s.ID_List = id;
            s.lSort = sort;
            s.lStep = kind;
            s.szParam1 = p1;
            s.lStatus = status;
            steps.add(s);
        };
        // Step 58 carries the output folder. The others check what the send makes of steps it has
        // no use for: the parameter "ignored" must not reach the trace, and the last step has
        // status 0, which makes it inactive.
        step(1, 5, "ignored");
        step(2, 58, out.string());
        step(3, 3, "not here");
        step(4, 4, "inactive", 0);
        exd->journal().mAddStepsFromQueue(steps);
        return id;
    }
    // An ARJ file made by the arj tool from two reports, in the folder of the date.
    std::filesystem::path makeFile(int32_t date, const std::string& name) {
        auto folder = in / journalDate(date);
        std::filesystem::create_directories(folder);
        // The two texts are 10 and 17 bytes long, and the DIVBK test expects these sizes as the
        // control sums of the journal records.
        std::ofstream(folder / "F0409_1234.txt") << "report one";
        std::ofstream(folder / "F0410_1234.txt") << "report number two";
        int status = -1;
        // arj is started from inside the folder, so the members get bare names that NameKeys can
        // split.
        std::string log = run("cd '" + folder.string() + "' && arj a -e '" + name +
                                  "' F0409_1234.txt F0410_1234.txt",
                              &status);
        EXPECT_EQ(status, 0) << log;
        // With the loose reports gone, their names and sizes can be had from the archive alone.
        std::filesystem::remove(folder / "F0409_1234.txt");
        std::filesystem::remove(folder / "F0410_1234.txt");
        return folder / name;
    }
    static std::string traceText(const Queue<tqRunMsg>& t) {
        std::string all;
        for (const tqRunMsg& m : t)
            all += m.SZSTR.str() + "\n";
        return all;
    }
};

// Counted from 1, the prefix "DIVBK_REPORT_FILE_NAME_" takes 23 characters, so "ABC" starts at the
// 24th and becomes the suffix of the transport file name.
const std::string kName = "DIVBK_REPORT_FILE_NAME_ABC.arj"; // characters 24..26: "ABC"

TEST_F(VbkSend, ADivbkFileIsSignedEncryptedWrappedAndJournaledPerReport) {
    int32_t id = addForm("DIVBK");
    // The window opens on this date by itself, so the file has to lie in its folder to be listed
    // without a call to setDate.
    int32_t date = cEXD::mGetPeriodDate(today(), 0);
    auto source = makeFile(date, kName);
    // Kept from before the send, as the reference for the unpacked transport member.
    const std::string original = slurp(source);

    VbkSendWindow w(*exd, id);
    ASSERT_TRUE(w.opened());
    std::string trace = traceText(w.send().trace());
    EXPECT_NE(trace.find("Маска выходного пути: " + out.string()), std::string::npos) << trace;
    EXPECT_NE(trace.find("Этот шаг не обрабатывается"), std::string::npos);
    EXPECT_EQ(trace.find("ignored"), std::string::npos);
    ASSERT_EQ(w.send().files().records(), 1u);
    const tqSelectFromList& e = w.send().files()[1];
    EXPECT_EQ(e.SZFN.str(), kName);
    EXPECT_EQ(e.SZDTMO.str(), journalDate(date));
    // In the listing the control sum is the size of the whole file; the journal records further
    // down carry the size of each report instead.
    EXPECT_EQ(e.LCTRLSUM, int32_t(original.size()));
    EXPECT_EQ(e.SZOKUD.str(), "DIV");
    EXPECT_EQ(e.LSTYLE05, 2);
    EXPECT_FALSE(w.weekdayText().isEmpty());

    ui.on("Внимание!", "Отправить файл " + kName + "?||Полный путь:|", BtnYes, 1);
    // Shown first, so that isVisible() being false after next() means the window closed and not
    // that it was never open.
    w.show();
    EXPECT_EQ(w.next(), 0) << ui.transcript() << traceText(w.send().trace());
    EXPECT_FALSE(w.isVisible()) << "the window closes after a send";
    EXPECT_EQ(engine->signKind, 1);
    EXPECT_EQ(engine->cryptKind, 1);

    // The transport archive, read by the arj tool: one stored member named like the file,
    // holding the file signed, then encrypted.
    auto transport = out / ("vbk138." + std::to_string(id) + "_ABC");
    ASSERT_TRUE(std::filesystem::exists(transport)) << traceText(w.send().trace());
    auto x = dir / "x";
    std::filesystem::create_directories(x);
    int status = -1;
    std::string log =
        run("cd '" + x.string() + "' && arj e -y '" + transport.string() + "'", &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(slurp(x / kName), "ENC[OWN1>CBR1]" + original + "|SIGNED");

    // One group file, one sent record per report with its size as the control sum.
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 2u);
    // The map points into sent, so it is valid until that queue is filled again. The refill near
    // the end of the test comes after the last use of the map, and the group ID is copied out by
    // value.
    std::map<std::string, const ZN_EXDSent*> byOkud;
    for (const ZN_EXDSent& s : sent)
        byOkud[s.OKUD.str()] = &s;
    // Guards the lookups below: operator[] on a missing key would insert a null pointer, and the
    // next line would dereference it.
    ASSERT_TRUE(byOkud.count("F0409") && byOkud.count("F0410"));
    EXPECT_EQ(byOkud["F0409"]->lCtrlSum, 10);
    EXPECT_EQ(byOkud["F0410"]->lCtrlSum, 17);
    EXPECT_EQ(byOkud["F0409"]->RNKO.str(), "1234");
    EXPECT_EQ(byOkud["F0409"]->DTMO.str(), journalDate(date));
    const int32_t gf = byOkud["F0409"]->ID_GF;
    EXPECT_EQ(byOkud["F0410"]->ID_GF, gf);
    Queue<ZN_EXDGF> group;
    exd->journal().mFill_qGF_ByID(gf, group);
    ASSERT_EQ(group.records(), 1u);
    EXPECT_EQ(group[1].lType, 21);
    // The group record holds the name of the transport file, not that of the source file.
    EXPECT_EQ(group[1].szDummy.str(), "vbk138." + std::to_string(id) + "_ABC");
    // The key and the alias from mSetSign, joined by a space.
    EXPECT_EQ(byOkud["F0409"]->szSignBy.str(), "0001 Банк");
    // Fourteen characters are a date and time without separators, as in "20260101120000".
    EXPECT_EQ(byOkud["F0409"]->DTMF.str().size(), 14u);

    // Sent again: the same group file, and the journal's repeated-send rule keeps the
    // reports' records as they were.
    ExdVbkSend again(*exd, id);
    // Without the window the caller keeps the order itself: open() loads the form, refresh() lists
    // the files, and send() takes a 1-based position in that list.
    ASSERT_TRUE(again.open());
    again.refresh();
    ui.on("Внимание!", "Отправить файл", BtnYes, 1);
    EXPECT_EQ(again.send(1), 0);
    EXPECT_NE(traceText(again.trace())
                  .find("Групповой файл добавлен: ID_GF = " + std::to_string(gf) + ", Файл: \"" +
                        kName + "\"."),
              std::string::npos)
        << traceText(again.trace());
    exd->journal().mFill_qSent_OfForm(id, sent);
    for (const ZN_EXDSent& s : sent)
        EXPECT_EQ(s.ID_GF, gf);
}

TEST_F(VbkSend, AZivbkFileIsOneSentRecordSignedWithTheCurrencyControlKey) {
    int32_t id = addForm("ZIVBK");
    int32_t date = cEXD::mGetPeriodDate(today(), 0);
    auto source = makeFile(date, "ZVBK12340000_123456_01.arj");
    ExdVbkSend s(*exd, id);
    ASSERT_TRUE(s.open());
    s.refresh();
    ASSERT_EQ(s.files().records(), 1u);
    ui.on("Внимание!", "Отправить файл", BtnYes, 1);
    ASSERT_EQ(s.send(1), 0) << ui.transcript();
    EXPECT_EQ(engine->signKind, 9);
    EXPECT_EQ(engine->cryptKind, 9);
    // The same 24th to 26th characters are used here. In "ZVBK12340000_123456_01.arj" they fall on
    // the extension, hence "_arj".
    EXPECT_TRUE(std::filesystem::exists(out / ("vbk181." + std::to_string(id) + "_arj")));
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 1u);
    EXPECT_EQ(sent[1].lCtrlSum, int32_t(std::filesystem::file_size(source)));
    // A ZIVBK file is not split into reports, so there is no group file and the link stays 0. The
    // record's control sum is the size of the whole source file.
    EXPECT_EQ(sent[1].ID_GF, 0);
    EXPECT_EQ(sent[1].DTMO.str(), journalDate(date));
    std::string t = traceText(s.trace());
    EXPECT_NE(t.find("Добавлена запись в EXDSent: ID_List = " + std::to_string(id)),
              std::string::npos)
        << t;
}

TEST_F(VbkSend, AFailedStepOrADeclinedSendLeavesNoFileAndNoRecord) {
    int32_t id = addForm("DIVBK");
    int32_t date = cEXD::mGetPeriodDate(today(), 0);
    makeFile(date, kName);
    ExdVbkSend s(*exd, id);
    ASSERT_TRUE(s.open());
    s.refresh();

    ui.on("Дата отчета", "Файл не выбран", BtnOk, 1);
    // Positions start at 1, so 0 means that nothing is chosen and no confirmation is asked.
    EXPECT_EQ(s.send(0), -1);

    ui.on("Внимание!", "Отправить файл", BtnNo, 1);
    EXPECT_EQ(s.send(1), -1);

    engine->signOk = false;
    ui.on("Внимание!", "Отправить файл", BtnYes, 1);
    // The confirmation comes before the keys are loaded, so a failed key raises a second box after
    // the Yes.
    ui.on("Файл ВБК не отправлен", "~self.mSetSign(eSignFSFM, loc:szSign, loc:szSignAlias)", BtnOk,
          1);
    EXPECT_EQ(s.send(1), -1);
    EXPECT_NE(traceText(s.trace()).find(" подписи не удалось загрузить"), std::string::npos);
    // The send stopped at the missing key, before the crypto module was asked to sign.
    EXPECT_TRUE(crypto->signedWith.empty());

    // A file that went away after the listing.
    engine->signOk = true;
    // The list is deliberately not refreshed, so the entry still names a path that no longer
    // exists.
    std::filesystem::remove(s.files()[1].SZFULLFN.str());
    ui.on("Внимание!", "Отправить файл", BtnYes, 1);
    ui.on("Файл ВБК не отправлен", "Ошибка загрузки файла|", BtnOk, 1);
    EXPECT_EQ(s.send(1), -1);

    // A journal that refuses the records: the file is not placed for the transport.
    makeFile(date, kName);
    s.refresh();
    {
        // The refusal is confined to this block, so the journal can be read again below to show
        // that no record was left.
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("Внимание!", "Отправить файл", BtnYes, 1);
        ui.on("Ошибка открытия журнала", "px_EXDSent", BtnOk);
        ui.on("Файл ВБК не отправлен", "Записи об отправке не добавлены в журнал", BtnOk, 1);
        EXPECT_EQ(s.send(1), -1) << traceText(s.trace());
    }

    // The output folder may be absent or empty; what must not be there is a transport file from
    // any of the failed sends.
    EXPECT_FALSE(std::filesystem::exists(out) && !std::filesystem::is_empty(out));
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    EXPECT_TRUE(sent.empty());

    // A form of another code: nothing sent, nothing failed.
    ZN_EXDList other;
    exd->journal().mGet_EXDList_rec(other, id);
    other.szCode = "OTHER";
    std::string err;
    exd->journal().mPut_EXDList(other, err);
    // The entry is filled by hand and passed straight to mVBK_SendFile, so the form's new code is
    // met without listing the folder again.
    tqSelectFromList e;
    e.SZFN = kName;
    ui.on("Внимание!", "Отправить файл", BtnYes, 1);
    ui.on("Файл ВБК не отправлен", "OTHER  не прописан", BtnOk, 1);
    // The result is 0 although a box is raised and nothing is sent, so 0 alone does not prove that
    // a file went out.
    EXPECT_EQ(exd->mVBK_SendFile(s.trace(), e, date, id), 0);
}

TEST_F(VbkSend, ANewReportDateListsItsOwnFolderAndStampsTheEntries) {
    int32_t id = addForm("DIVBK");
    // Fixed dates give known folders, 20260331 and 20260430, and a known weekday: 31 March 2026 is
    // a Tuesday.
    int32_t first = dateFromYmd(2026, 3, 31), second = dateFromYmd(2026, 4, 30);
    makeFile(first, kName);
    makeFile(second, "DIVBK_REPORT_FILE_NAME_X.arj");
    makeFile(second, "DIVBK_REPORT_FILE_NAME_Y.arj");
    VbkSendWindow w(*exd, id);
    ASSERT_TRUE(w.opened());
    w.setDate(first);
    ASSERT_EQ(w.send().files().records(), 1u);
    EXPECT_EQ(w.send().files()[1].SZDTMO.str(), "20260331");
    EXPECT_EQ(w.weekdayText(), qs("Вторник"));
    w.setDate(second);
    ASSERT_EQ(w.send().files().records(), 2u);
    EXPECT_EQ(w.send().files()[2].SZDTMO.str(), "20260430");
    // The table on screen has to follow the list, so the model is checked as well as the queue.
    EXPECT_EQ(w.files().model()->rowCount(), 2);

    // A folder without files: an empty list, and "Дальше" says no file is chosen.
    w.setDate(dateFromYmd(2026, 5, 31));
    // No folder was made for this date, so the listing must drop the two earlier entries and not
    // fail.
    EXPECT_EQ(w.send().files().records(), 0u);
    ui.on("Дата отчета", "Файл не выбран", BtnOk, 1);
    EXPECT_EQ(w.next(), -1);
}

} // namespace
} // namespace tq
