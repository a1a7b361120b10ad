// The UFEBS object's transport-server client: after the program's registration the object
// starts the facade on its own settings file, and its protection codes, key-set variants and
// Base64 go through the real client.
#include "../net/svk/svk_keys_fixture.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_isvk.h"
#include "net/svk/svk_key_windows.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "shell/exd_isvk_bridge.h"
#include "shell/isvk_bridge.h"
#include "shell/program.h"
#include "support/loopback_listener.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/in_files_batch.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_files.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace tq::test {
namespace {

// The client's keys and folders, with the mailbox C1 and the bank's ED206 messages of
// 2026-03-05 put into it as the client's envelopes.
class IsvkBridge : public SvkKeys {
protected:
    const std::filesystem::path box = dir / "astra" / "MailBox" / "C1";

    // The object's one connection, "Сервер" over HTTP at 127.0.0.1:`port`, chosen.
    static void useServerAt(cUFEBC& u, int port) {
        u.PQCONNECTIONS = std::make_unique<Queue<tqSvkConnection>>();
        tqSvkConnection e;
        e.ID = 4;
        e.SZNAME = "Сервер";
        e.SZPROT = "HTTP";
        e.SZADDR = "127.0.0.1";
        e.LPORT = port;
        u.PQCONNECTIONS->add(e);
        u.ID_CONNECTION = 4;
    }
    static std::string ed206(int no) {
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED206 "
               "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
               std::to_string(no) + "\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/>\r\n";
    }
    // The envelope the client makes of ED206 number `no` (text `msg`) as the file `name`.
    std::string envelope(const std::string& name, const std::string& msg, int no) {
        GDOCINFO d;
        d.DOCFORMAT = "1";
        d.DOCTYPE = "ED206";
        d.GEDREFID_.EDNO = no;
        d.GEDREFID_.EDDATE = dateFromYmd(2026, 3, 5);
        d.GEDREFID_.EDAUTHOR = "4525999000";
        std::string env;
        EXPECT_EQ(svk.mCreateEnvelope(name, 3, msg, d, 0, env), 0) << ui.transcript();
        return env;
    }
    // The test tool's batch over the mailbox, run from the client's folder (its key-set
    // profiles) on the day's settings.
    RunResult toolBatch() {
        writeFile(dir / "zn_UFEBC.ini",
                  "[UFEBC]\r\nCBR_App=2\r\nTRS_App=3\r\nAstraSVKPath_Prom=" + p("astra") +
                      "/\r\nszAstraSVKCode_Prom=C1\r\nPathMask=" + p("day") + "/\r\n");
        return run({"sh", "-c",
                    "cd \"$0\" && exec \"$1\" ufebs-batch --ini zn_UFEBC.ini --date 2026-03-05 "
                    "--profile 3",
                    dir.str(), tqtoolPath()});
    }
};

TEST_F(IsvkBridge, UfebsObjectReachesTheClientThroughItsFacade) {
    {
        cUFEBC bare;
        bare.mInit();
        EXPECT_EQ(bare.PCISVK, nullptr); // nothing registered: no facade
    }
    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        EXPECT_EQ(u.PCISVK->profileVZ(3), 3);
        EXPECT_EQ(u.PCISVK->profileVZ(8), 0);
        std::string code;
        ASSERT_EQ(u.PCISVK->createZK("Платеж", code, 0, 3), 1);
        EXPECT_EQ(svk.mCheckZK("Платеж", code, 3), 1);
        // The authentication code of a received envelope is checked by the client, and only
        // over the text it was made for.
        EXPECT_EQ(u.PCISVK->checkKA("Платеж", code, 3), 1);
        EXPECT_EQ(u.PCISVK->checkKA("Платеж 2", code, 3), 0);
        std::string bytes;
        ASSERT_TRUE(u.PCISVK->base64Decode("QUJD", bytes));
        EXPECT_EQ(bytes, "ABC");
        EXPECT_FALSE(u.PCISVK->base64Decode("@@", bytes));
    }
    registerIsvkFacade(nullptr);
}

// The bank's SWIFT BIC (command 33) is the client's setting, read again on every call; the
// client's Base64 encoder (command 18) gives the standard text.
TEST_F(IsvkBridge, OurSwiftBicAndBase64ComeFromTheClient) {
    const std::string ini = p("zn_UFEBC.ini");
    ASSERT_TRUE(ini::putString(ini, "SVK", "SWIFTBIC", "TESTRUMMXXX"));
    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        std::string bic;
        EXPECT_EQ(u.mGetOurSWIFTBIC(bic), 0) << ui.transcript();
        EXPECT_EQ(bic, "TESTRUMMXXX");
        ASSERT_TRUE(ini::putString(ini, "SVK", "SWIFTBIC", "BANKRUMMABC"));
        EXPECT_EQ(u.mGetOurSWIFTBIC(bic), 0);
        EXPECT_EQ(bic, "BANKRUMMABC");
        std::string text;
        ASSERT_TRUE(u.PCISVK->base64Encode("ABCD", text));
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= 32; }),
                   text.end());
        EXPECT_EQ(text, "QUJDRA==");
    }
    registerIsvkFacade(nullptr);
    // Without a client the object says so and gives nothing.
    cUFEBC bare;
    bare.mInit();
    ui.on("БИК SWIFT отправителя", "Подробности: pcISVK is null", BtnOk, 1);
    std::string bic = "kept";
    EXPECT_EQ(bare.mGetOurSWIFTBIC(bic), -1);
    EXPECT_EQ(bic, "kept");
}

// The client's profile window as an operator fills it: a new profile "Резерв", a changed
// one renamed "Банк 2", a deletion confirmed; every call recorded.
struct ProfileOperator : SvkKeyWindows {
    void profileWindow(cSVK& svk, int32_t mode, std::size_t pos) override {
        calls.emplace_back(mode, pos);
        gSPKIProfile r = svk.profileForWindow(mode, pos);
        if (mode == 1)
            r.SZNAME = "Резерв";
        else if (mode == 2)
            r.SZNAME = "Банк 2";
        svk.applyProfile(mode, pos, r);
    }
    void encryptWindow(cSVK&, int32_t) override {}
    int transportFileWindow(cSVK&, std::string_view, int32_t) override { return 0; }
    std::vector<std::pair<int32_t, std::size_t>> calls;
};

// The workplace's key-set profile list comes from the client (command 1) with its key sets
// and the warning of the client's expiry check; adding, changing and deleting (commands 2, 3
// and 4) open the client's profile window on the list's position and change its file.
TEST_F(IsvkBridge, KeySetProfilesAreListedAddedChangedAndDeletedByTheClient) {
    ProfileOperator op;
    SvkKeyWindows* was = SvkKeyWindows::bind(&op);
    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        Queue<tqKeySetProfile> q;
        ASSERT_EQ(u.PCISVK->keySetProfiles(q), 0);
        ASSERT_EQ(q.records(), 2u);
        EXPECT_EQ(q[1].ID, 3);
        EXPECT_EQ(q[1].SZNAME.view(), "Bank");
        EXPECT_EQ(q[1].SZKEYSETTYPE.view(), "KBRN");
        EXPECT_EQ(q[1].LVZ, 3);
        EXPECT_EQ(q[1].SZPSE_P.view(), prog("bank/local.pse"));
        EXPECT_EQ(q[1].SZGDBM_C.view(), prog("bank/store/local.gdbm"));
        EXPECT_EQ(q[1].FLAGINIT_P, 13);
        EXPECT_EQ(q[2].ID, 5);
        EXPECT_TRUE(q[2].SZPSE_C.empty());
        EXPECT_TRUE(q[1].SZERROR.empty());
        // The bank's keys end within a month: the key list's check (commands 7 and 28) leaves
        // the warning on its profile only (the stranger's profile is not loaded).
        Queue<QSPKI_MYCERT> certs;
        std::vector<std::string> warnings;
        ASSERT_EQ(isvkKeyProfiles(u.PCISVK, 0, certs, warnings), 0) << ui.transcript();
        ASSERT_EQ(u.PCISVK->keySetProfiles(q), 0);
        EXPECT_EQ(q[1].SZERROR.view().substr(0, 31), "Истекает срок секретных ключей.");
        EXPECT_TRUE(q[2].SZERROR.empty());

        // Changing and deleting need a position the client holds.
        EXPECT_EQ(u.PCISVK->changeKeySetProfile(0), -1);
        EXPECT_EQ(u.PCISVK->deleteKeySetProfile(9), -1);
        EXPECT_TRUE(op.calls.empty());
        EXPECT_EQ(u.PCISVK->addKeySetProfile(0), 0);
        EXPECT_EQ(u.PCISVK->changeKeySetProfile(2), 0);
        EXPECT_EQ(u.PCISVK->deleteKeySetProfile(1), 0);
        using Call = std::pair<int32_t, std::size_t>;
        EXPECT_EQ(op.calls, (std::vector<Call>{{1, 0}, {2, 2}, {3, 1}}));
        ASSERT_EQ(u.PCISVK->keySetProfiles(q), 0);
        ASSERT_EQ(q.records(), 2u);
        EXPECT_EQ(q[1].ID, 5);
        EXPECT_EQ(q[1].SZNAME.view(), "Банк 2");
        EXPECT_EQ(q[2].ID, 6);
        EXPECT_EQ(q[2].SZNAME.view(), "Резерв");

        // The reserve-solution flags are the client's settings: a client started afresh on the
        // same settings file reads what this one wrote.
        EXPECT_EQ(u.PCISVK->setReserveFlags(1, 0), 0);
        cUFEBC again;
        again.INIFILE = u.INIFILE;
        again.mInit();
        ASSERT_NE(again.PCISVK, nullptr);
        int32_t rr = -1, rrTest = -1;
        EXPECT_EQ(again.PCISVK->reserveFlags(rr, rrTest), 0);
        EXPECT_EQ(rr, 1);
        EXPECT_EQ(rrTest, 0);
        EXPECT_EQ(again.PCISVK->setReserveFlags(0, 1), 0);
        EXPECT_EQ(again.PCISVK->reserveFlags(rr, rrTest), 0);
        EXPECT_EQ(rr, 0);
        EXPECT_EQ(rrTest, 1);
    }
    registerIsvkFacade(nullptr);
    SvkKeyWindows::bind(was);
    // The profile file holds what the list showed, and is well formed.
    svk.mLoadProfiles(1);
    ASSERT_EQ(svk.profiles().records(), 2u);
    EXPECT_EQ(svk.profiles()[2].SZNAME.view(), "Резерв");
    auto lint = run({"xmllint", "--noout", p("SPKI_Profiles.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

TEST_F(IsvkBridge, ExchangeObjectReachesTheClientThroughItsFacade) {
    cEXD exd;
    exd.INIFILE = prog("zn_UFEBC.ini");
    registerExdIsvk(exd);
    ExdIsvk* f = exd.mGetISVK();
    ASSERT_NE(f, nullptr);
    // The client's own Base64 decoder (command 19) answers through the facade.
    const std::string text = "QUJD";
    char out[8] = {};
    ASSERT_EQ(f->mGetData(19, reinterpret_cast<intptr_t>(out),
                          reinterpret_cast<intptr_t>(text.data()),
                          static_cast<intptr_t>(text.size())),
              3);
    EXPECT_EQ(std::string(out, 3), "ABC");
    // Its profiles are those of the client's settings.
    EXPECT_EQ(f->mGetData(39, 3), 3);
    EXPECT_EQ(exd.mKill_ISVK(), 0);
    EXPECT_EQ(exd.PCISVK, nullptr);
}

// A received transport envelope goes the whole way: the mailbox scan finds it, the batch has
// the real client open it (decrypted with the bank's GOST key, its signature checked) and the
// dispatcher files the message into the day; a damaged file stays where it is.
TEST_F(IsvkBridge, BatchFilesAReceivedEnvelopeIntoTheDay) {
    assembleUfebsTypes();
    std::filesystem::create_directories(box / "r" / "info");
    const std::string msg = ed206(77);
    writeFile(box / "r" / "ED206_77.ubf", envelope("ED206_77.ubf", msg, 77));
    writeFile(box / "r" / "bad.ubf", "<env:Envelope/>");

    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        u.ID_CERT = 3;
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCURRPATH = prog("day") + "\\";
        u.SZCBR_APP = "2";
        u.SZTRS_APP = "3";
        u.SZASTRASVKPATH_PROM = prog("astra") + "\\";
        u.SZASTRASVKCODE_PROM = "C1";
        Queue<tqFiles> out, in;
        ASSERT_EQ(TransportFiles(u).mScanMailBox(out, in), 0);
        ASSERT_EQ(in.records(), 2u);
        u.FHANDLEINFILES_SILENT = 1;
        InFilesBatch batch(u, in, 3);
        batch.begin();
        while (batch.step()) {
        }
        EXPECT_EQ(batch.results(), (std::vector<int>{-1, 1})) << ui.transcript();
        EXPECT_EQ(readFile(dir / "day" / "ED206_77.xml"), msg);
        EXPECT_TRUE(std::filesystem::exists(dir / "day" / "ED206_77.ubf"));
        EXPECT_TRUE(std::filesystem::exists(box / "r" / "bad.ubf"));
    }
    registerIsvkFacade(nullptr);
}

// The test tool's batch over the mailbox, run from the client's folder (its key-set profiles):
// the envelope is filed into the day, the damaged file is reported and fails the run.
TEST_F(IsvkBridge, ToolBatchFilesWhatTheClientOpens) {
    std::filesystem::create_directories(box / "r");
    const std::string msg = ed206(78);
    writeFile(box / "r" / "ED206_78.ubf", envelope("ED206_78.ubf", msg, 78));
    auto r = toolBatch();
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(r.out, "file\tED206_78.ubf\t1\t\n");
    EXPECT_EQ(readFile(dir / "day" / "ED206_78.xml"), msg);
    writeFile(box / "r" / "bad.ubf", "<env:Envelope/>");
    r = toolBatch();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("file\tbad.ubf\t-1\t\n"), std::string::npos) << r.out;
}

// An envelope whose encrypted object has a damaged GOST 28147-89 parameter set, first in the
// mailbox: it is reported as not opened (-1) and the batch goes on with the next file.
TEST_F(IsvkBridge, ToolBatchGoesOnPastADamagedEnvelope) {
    std::filesystem::create_directories(box / "r");
    const std::string msg = ed206(79);
    const std::string env = envelope("ED206_79.ubf", msg, 79);
    writeFile(box / "r" / "A_damaged.ubf", withDamagedParamSet(env));
    writeFile(box / "r" / "ED206_79.ubf", env);
    const auto r = toolBatch();
    EXPECT_EQ(r.exitCode, 2) << r.err << r.out; // a file failed; no signal
    EXPECT_EQ(r.out.find("file\tA_damaged.ubf\t-1\t"), 0u) << r.out;
    EXPECT_NE(r.out.find("file\tED206_79.ubf\t1\t\n"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(dir / "day" / "ED206_79.xml"), msg);
    EXPECT_TRUE(std::filesystem::exists(box / "r" / "A_damaged.ubf"));
}

// What the client reports of its connection, from its own thread.
class Statuses : public SvkLinkObserver {
public:
    void connectStatus(int32_t status, std::string_view text, std::string_view, std::string_view,
                       bool) override {
        std::lock_guard lock(m);
        seen.push_back(status);
        texts.emplace_back(text);
        cv.notify_all();
    }
    bool waitFor(int32_t status) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(seen.begin(), seen.end(), status) != seen.end();
        });
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<int32_t> seen;
    std::vector<std::string> texts;
};

// The workplace connects to the transport server through the facade: the client connects on
// the bridge's own worker and reports to the observer; the second call disconnects.
TEST_F(IsvkBridge, ConnectionIsReportedToTheWorkplacesObserver) {
    const test::LoopbackListener server;
    ASSERT_GE(server.fd(), 0);

    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        useServerAt(u, server.port());
        Statuses seen;
        u.PWINDOW = &seen;
        SvkLink link(u);
        ASSERT_EQ(link.mSVK_Connect(), 0);
        EXPECT_TRUE(seen.waitFor(3)) << ui.transcript();
        // Connected: the same button disconnects.
        u.LCONNECTSTATUS = 3;
        ASSERT_EQ(link.mSVK_Connect(), 0);
        EXPECT_TRUE(seen.waitFor(0));
        EXPECT_EQ(u.GCB_SVK.PWINDOW, &seen);
        std::lock_guard lock(seen.m);
        EXPECT_EQ(seen.texts[std::find(seen.seen.begin(), seen.seen.end(), 3) - seen.seen.begin()],
                  "На связи с банком");
    }
    registerIsvkFacade(nullptr);
}

// The UFEBS object's sink for the client's trace (command 17) gets the lines the client writes
// on its connection's thread, with their level; once the object lets it go, nothing follows.
TEST_F(IsvkBridge, TheClientsTraceReachesTheObjectsSinkFromItsConnectionThread) {
    const test::LoopbackListener server;
    ASSERT_GE(server.fd(), 0);

    registerIsvk();
    {
        cUFEBC u;
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        std::mutex m;
        struct Line {
            std::string text;
            int32_t level;
            std::thread::id thread;
        };
        std::vector<Line> lines;
        auto count = [&] {
            std::lock_guard lock(m);
            return lines.size();
        };
        const int keeper = 0;
        ASSERT_EQ(u.mSetSvkTrace(
                      [&](const tqUfebsLog& l) {
                          std::lock_guard lock(m);
                          lines.push_back({l.SZDESC.str(), l.ERROR, std::this_thread::get_id()});
                      },
                      &keeper),
                  0);
        ASSERT_EQ(count(), 1u); // the client's registration line, on this thread
        useServerAt(u, server.port());
        Statuses seen;
        u.PWINDOW = &seen;
        SvkLink link(u);
        ASSERT_EQ(link.mSVK_Connect(), 0);
        ASSERT_TRUE(seen.waitFor(3)) << ui.transcript();
        {
            std::lock_guard lock(m);
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [](const Line& l) { return l.text == "EVENT:Connect"; });
            ASSERT_NE(it, lines.end());
            EXPECT_EQ(it->level, 0);
            EXPECT_NE(it->thread, std::this_thread::get_id());
        }
        u.LCONNECTSTATUS = 3;
        ASSERT_EQ(link.mSVK_Connect(), 0);
        EXPECT_TRUE(seen.waitFor(0));
        // Let go: another connection traces nothing into the sink.
        u.mSetSvkTrace({}, &keeper);
        const std::size_t before = count();
        u.LCONNECTSTATUS = 0;
        {
            std::lock_guard lock(seen.m);
            seen.seen.clear();
        }
        ASSERT_EQ(link.mSVK_Connect(), 0);
        EXPECT_TRUE(seen.waitFor(3));
        EXPECT_EQ(count(), before);
        u.LCONNECTSTATUS = 3;
        link.mSVK_Connect();
        seen.waitFor(0);
    }
    registerIsvkFacade(nullptr);
}

} // namespace
} // namespace tq::test
