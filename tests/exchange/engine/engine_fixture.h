// A journal with Verba-OW keys for the form run: the bank's key folder (signing key
// 0001ABCDEF01, encryption key 0001ABCDEF) and the recipient's (0002ABCDEF), the settings of
// the Bank of Russia exchange pointing at them, an outgoing folder and the engine registered.
#pragma once

#include "../core/journal_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/form_runner.h"
#include "exchange/engine/form/run_settings.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/crypto/verba_api.h"
#include "platform/proc.h"
#include "shell/program.h"

#include <filesystem>
#include <fstream>

namespace tq::test {

namespace sfs = std::filesystem;

// Builds a working exchange under the test's own directory, so that a form can be run from its
// steps through to the transport. SetUp makes keys for two subscribers, assembles the engine,
// writes and loads the settings, and opens the journal, which addForm then writes to. The
// transport is a shell script that records its arguments in argv.txt, and argvLines reads them
// back. The Verba driver is reset on both sides of a test, so keys loaded by one test do not serve
// the next.
struct EngineFixture : JournalFixture {
    // The identity form of a report of form 101 of the bank 1234 (OKUD, RNKO, DTMO, DTMF).
    static constexpr const char* kReport101Keys = "BEGIN_FORM EXD_101 1\r\n"
                                                  "\"OKUD\",\"0409101\"\r\n"
                                                  "\"RNKO\",\"1234\"\r\n"
                                                  "\"DTMO\",\"20240301\"\r\n"
                                                  "\"DTMF\",\"20240305101010\"\r\n"
                                                  "END_FORM EXD_101\r\n";
    void SetUp() override {
        sfs::path base = dir / "base";
        // The generator takes the twelve-character signing id. Its first ten characters,
        // 0001ABCDEF out of 0001ABCDEF01, name the carrier and the encryption key used below.
        for (const char* id : {"0001ABCDEF01", "0002ABCDEF01"})
            ASSERT_EQ(tqtool({"verba-keygen", base.string(), id}).exitCode, 0);
        for (const char* id : {"0001ABCDEF", "0002ABCDEF"})
            keyFolder(base, dir / (std::string("keys") + id), id);
        verba::resetDriver();
        // The engine is attached before the base set-up runs, on the exchange object that the
        // fixture already holds.
        assembleExchangeEngine(*exd);
        JournalFixture::SetUp();
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPath", bank},
                 {"szVerbaSign", "0001ABCDEF01"},
                 {"szVerbaCode", "0001ABCDEF"},
                 {"szVerbaCodeFor", "0002ABCDEF"},
                 {"szVerbaVirtualDisk", bank},
                 {"szFNSVDisk", "K:"},
                 {"szBankRegn", "1234"},
                 {"szNumFil", "0"},
                 {"szBankBIC", "044525000"},
                 {"szPerson", "Иванов"},
                 {"szTransportType", "3"},
                 {"szUTA_Send", fs::fromPosix((dir / "out").string())},
                 {"fUTA_PathNotAddSendTo", "1"},
                 {"szAstraPath", fs::fromPosix((dir / "bin").string()) + "/"},
                 {"szAstraEXE", "transport.sh"},
                 {"szAstraUser", "box"},
                 {"fLog", "1"},
                 {"szLogPath", "Log"},
                 {"fLowRegisterTRNFile", "0"}})
            exd->mPutIniValue(k, v);
        // Comes after the loop, because values written to the ini later than this call would not
        // be among those it loads.
        loadRunSettings(*exd);
        tqFormType t;
        t.ID = 1;
        t.SZDESC = "Отчетность ЦБ";
        t.SZSENDTO = "CBR";
        // Emptied first, so the queue holds this one type whatever was in it before.
        exd->PQTYPE->free();
        exd->PQTYPE->add(t);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        sfs::create_directories(dir / "bin");
        sfs::create_directories(dir / "out");
        script = dir / "bin" / "transport.sh";
        // Each run truncates argv.txt and then writes one argument per line, so only the latest
        // run is seen. The exit code is 0 unless the environment sets TQ_EXIT, which lets a test
        // make the transport fail.
        writeFile(script, "#!/bin/sh\n: > \"$(dirname \"$0\")/argv.txt\"\nfor a in \"$@\"; do "
                          "printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/argv.txt\"; done\n"
                          "exit ${TQ_EXIT:-0}\n");
        // The script is started as a program, so its owner needs the execute bit.
        sfs::permissions(script, sfs::perms::owner_all);
    }
    void TearDown() override {
        JournalFixture::TearDown();
        verba::resetDriver();
    }
    // A key folder of the subscriber `id`: the base's public keys and the subscriber's carrier.
    static void keyFolder(const sfs::path& base, const sfs::path& k, const char* id) {
        sfs::create_directories(k);
        // The carriers directory is left out, so a folder does not receive the other subscriber's
        // own keys.
        for (const auto& e : sfs::directory_iterator(base))
            if (e.path().filename() != "carriers")
                sfs::copy(e.path(), k / e.path().filename(), sfs::copy_options::recursive);
        // The carrier's own directories hold only its own keys: the shared ones stay.
        sfs::copy(base / "carriers" / id, k,
                  sfs::copy_options::recursive | sfs::copy_options::skip_existing);
    }
    std::string keys(const char* id) const {
        return fs::fromPosix((dir / (std::string("keys") + id)).string());
    }
    // A form with its own steps.
    int32_t addForm(int32_t lType, std::string_view code, std::string_view numForm,
                    const std::vector<ZN_EXDStep>& steps, std::string_view name = "Форма") {
        ZN_EXDList f;
        f.szName = name;
        f.szCode = code;
        f.szNumForm = numForm;
        f.szFN = fs::fromPosix(dir.str());
        f.lType = lType;
        f.lStatus = 1;
        // The steps refer to the form by this id, so the form has to be stored before them.
        f.ID = exd->journal().addWithNewId(jfList, &f);
        EXPECT_GT(f.ID, 0);
        Queue<ZN_EXDStep> q;
        int32_t sort = 1;
        // Steps are taken by value, so filling in the form id and order leaves the caller's vector
        // unchanged.
        for (ZN_EXDStep s : steps) {
            s.ID_List = f.ID;
            if (s.lSort == 0)
                s.lSort = sort;
            // Counts the steps that bring their own order too: orders 0, 10, 0 are stored as 1,
            // 10, 3.
            ++sort;
            q.add(s);
        }
        EXPECT_EQ(exd->journal().mAddStepsFromQueue(q), 0);
        return f.ID;
    }
    static ZN_EXDStep step(int32_t kind, std::string p1, std::string p2 = {}, std::string p3 = {},
                           int32_t status = 1) {
        ZN_EXDStep s;
        s.lStep = kind;
        s.szParam1 = p1;
        s.szParam2 = p2;
        s.szParam3 = p3;
        s.lStatus = status;
        return s;
    }
    // The trace as the program keeps it (CP1251), and as a failure shows it.
    static std::string traceText(const Queue<tqRunMsg>& trace) {
        std::string t;
        for (const tqRunMsg& m : trace)
            t += m.SZSTR.str() + "\n";
        return t;
    }
    static std::string shown(const Queue<tqRunMsg>& trace) {
        return cp1251ToUtf8(traceText(trace));
    }
    // The arguments of the last transport run, in order. The list is empty both when the script
    // never ran and when it ran without arguments; an empty argument gives an empty string.
    std::vector<std::string> argvLines() const {
        std::vector<std::string> out;
        std::ifstream f(dir / "bin" / "argv.txt");
        for (std::string l; std::getline(f, l);)
            out.push_back(l);
        return out;
    }
    // The same file that szAstraPath and szAstraEXE name together.
    sfs::path script;
};

} // namespace tq::test
