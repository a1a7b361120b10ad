// Packets built from the day: the ED240 requests as one PacketESID numbered by the reserving
// allocator, written whole for the transport, their keys registered; a declined view sends
// nothing and gives the numbers back.
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/payments/packet_creation.h"
#include "ufebs/workplace/ed_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Test double for the signing facade. createEnvelope answers 0 with a fixed envelope and keeps the
// document info and the plain data it was given, so a test reads the packet text exactly as it was
// handed over.
class PacketCreationFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int createEnvelope(std::string_view, int32_t, int32_t, const IsvkDocInfo& doc,
                       std::string_view data, std::string& envelope, std::string&) override {
        // Both lists grow in the same call, so docs[i] and wrapped[i] belong to one envelope. The
        // data arrives as a view and is copied, because a view does not keep the caller's buffer
        // alive.
        docs.push_back(doc);
        wrapped.push_back(std::string(data));
        envelope = "<Envelope/>";
        return 0;
    }
    std::vector<IsvkDocInfo> docs;
    std::vector<std::string> wrapped;
};

// The sending view: accepts (or declines) and remembers what it was shown.
class Views : public IncomingWindows {
public:
    // bind returns the handler that was bound before, and the destructor puts it back. Objects of
    // this class must therefore end in the reverse order of their creation, or a dead one would
    // stay bound.
    Views() : previous_(IncomingWindows::bind(this)) {}
    ~Views() override { IncomingWindows::bind(previous_); }
    int viewPacket(cUFEBC&, gPacket& head, std::vector<tqED1__>&, std::vector<tqED2>& others,
                   int mode) override {
        // The head is recorded before the answer is given, so heads counts the views shown,
        // declined ones included, and not the packets sent.
        heads.push_back(head);
        items = others;
        shown = others.size();
        modes.push_back(mode);
        return accept ? 1 : 0;
    }
    int viewEnvelope(cUFEBC&, gEnvelope&, int) override { return 0; }
    int viewED999(cUFEBC&, gED999&, int) override { return 0; }
    void viewCheckErrors(cUFEBC&, RegisterCheck&) override {}
    bool accept = true;
    std::vector<gPacket> heads;
    std::vector<int> modes;
    std::size_t shown = 0;
    std::vector<tqED2> items;

private:
    IncomingWindows* previous_;
};

// A loaded day with its settings, numbers and fakes. Members are destroyed in reverse order, so u
// goes first, while the facade and the views it works with still exist.
struct Day {
    test::TempDir root;
    PacketCreationFacade facade;
    Views views;
    cUFEBC u;
    Day() {
        assembleUfebsTypes();
        test::writeFile(root / "zn_UFEBC.ini",
                        "[UFEBC]\r\nCBR_App=2\r\nTRS_App=0\r\nBIC=044525999\r\n");
        // The path has to be set before mReadINI, which has no path argument of its own.
        u.INIFILE = (root / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        u.SZCURRPATH = (root / "cur").string() + "/";
        fsys::create_directories(root / "cur");
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCODE = "4525999000";
        // The range the numbers come from. The tests expect 600 for the first packet, so the upper
        // bound decides every number they look for.
        u.LMINEDNO_TU = 1;
        u.LMAXEDNO_TU = 600;
        u.PCISVK = &facade;
        u.ID_CERT = 1; // the key profile chosen in "Ключ:"
    }
    // The facade belongs to this struct and not to u, so the pointer is cleared before the members
    // are destroyed.
    ~Day() { u.PCISVK = nullptr; }
};

TEST(PacketCreation, Ed240KindsFourAndEightTakeTheTopFreeNumbersDownwards) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    // Set wherever a packet is expected to get through to the facade; viewEnvelope in Views just
    // answers 0.
    d.u.FENCENV_SKIPPREVIEW = 1;
    // The kinds are a bit mask: 4 + 8 = 12 asks for two requests. The packet takes 600 and its
    // items 599 and 598.
    EXPECT_EQ(PacketCreation::mCreatePacketESID_ED240(d.u, 1, 4 + 8, d.u.LDATE), 0);
    ASSERT_EQ(d.views.heads.size(), 1u) << ui.transcript();
    EXPECT_EQ(d.views.modes[0], 2);
    EXPECT_EQ(d.views.shown, 2u);
    EXPECT_EQ(d.views.heads[0].EDNO, 600);
    // A fatal check, because wrapped[0] and docs[0] are read right after it.
    ASSERT_EQ(d.facade.wrapped.size(), 1u) << ui.transcript();
    const std::string& text = d.facade.wrapped[0];
    EXPECT_EQ(d.facade.docs[0].DOCTYPE, "PacketESID");
    EXPECT_NE(text.find("<PacketESID"), std::string::npos);
    EXPECT_NE(text.find("EDNo=\"600\""), std::string::npos) << text;
    EXPECT_NE(text.find("EDNo=\"599\""), std::string::npos) << text;
    EXPECT_NE(text.find("EDNo=\"598\""), std::string::npos) << text;
    EXPECT_NE(text.find("PacketEID"), std::string::npos);
    EXPECT_NE(text.find("PacketCash"), std::string::npos);
    EXPECT_NE(text.find("ExchangeTypeCode=\"2\""), std::string::npos) << text;
    const fsys::path f = d.root / "packet.xml";
    test::writeFile(f, text);
    const auto lint = test::run({"xmllint", "--noout", f.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    // The packet's key and each item's are in the day registry.
    ASSERT_TRUE(d.u.PQED);
    // The registry is keyed by author, day and number, so the packet (600) and its items (599,
    // 598) are three separate entries.
    for (int32_t no : {600, 599, 598})
        EXPECT_TRUE(d.u.PQED->find(d.u.SZCODE.view(), d.u.LDATE, no)) << no;
    // No temporary file is left behind in the working folder.
    EXPECT_FALSE(fsys::exists("PacketESID_20260305_000000600.xml"));
}

TEST(PacketCreation, ADeclinedViewSendsNothingAndTheNumbersAreFreeAgain) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    d.views.accept = false;
    PacketCreation::mCreatePacketESID_ED240(d.u, 1, 1, d.u.LDATE);
    EXPECT_TRUE(d.facade.wrapped.empty());
    d.views.accept = true;
    d.u.FENCENV_SKIPPREVIEW = 1;
    PacketCreation::mCreatePacketESID_ED240(d.u, 1, 2, d.u.LDATE);
    ASSERT_EQ(d.views.heads.size(), 2u);
    // Had the declined run kept its numbers, this packet would start below 600.
    EXPECT_EQ(d.views.heads[1].EDNO, 600);
    // Nothing ticked, or no day: the messages, and nothing built.
    ui.clear();
    // An empty mask selects no kind, so the item list stays empty and the message reports zero
    // records.
    PacketCreation::mCreatePacketESID_ED240(d.u, 1, 0, d.u.LDATE);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().caption, "Пакет ED240 не создан");
    EXPECT_EQ(ui.boxes().back().text,
              "Не отмечен ни один вид пакетов: запросы пакетом не созданы.||Подробности: "
              "records(qED2) = 0");
    // Zero is the empty date, so u now has no day loaded. The ED240 and ED244 calls that follow
    // must both stop there.
    d.u.LDATE = 0;
    PacketCreation::mCreatePacketESID_ED240(d.u, 1, 1, 0);
    EXPECT_EQ(PacketCreation::mCreatePacketEID_ED244(d.u), 0);
    EXPECT_NE(ui.transcript().find(test::utf8(u8"День не загружен")), std::string::npos);
    // Still the two views from above: neither the empty mask nor the missing day got as far as
    // showing a packet.
    EXPECT_EQ(d.views.heads.size(), 2u);
}

// The crediting confirmations of the day's urgent incoming payments: one ED244 per payment with
// a payee account, answer code 09 on request code 00 with the payment's amount, in a PacketEID
// the schema accepts.
TEST(PacketCreation, Ed244ConfirmsTheUrgentPaymentsThatHaveAPayeeAccount) {
    Day d;
    test::ScriptedUi ui;
    ui.allowAll();
    d.u.FENCENV_SKIPPREVIEW = 1;
    // Emptied first, so the two payments added below are the whole list.
    d.u.PQED1__->free();
    // Each number gets a tree row and a payment record with the same number, date and author.
    for (int no : {11, 12}) {
        tqURow row;
        row.DC = 2;
        row.SYSTEMCODE = "05";
        row.SZSYSTEMCODE = "Сроч";
        row.EDNO = no;
        row.EDDATE = d.u.LDATE;
        row.EDAUTHOR = "4525000000";
        edTree(d.u).PQU.add(row);
        tqED1__ p;
        p.ED_TYPE = 101;
        p.EDNO = no;
        p.EDDATE = d.u.LDATE;
        p.EDAUTHOR = "4525000000";
        p.ACCDOCNO = 7;
        p.ACCDOCDATE = d.u.LDATE;
        // Sums are held in hundredths: 1500.25 is kept as 150025, the form the confirmation shows
        // below.
        p.SUM.setText("1500.25");
        p.PAYERPERSONALACC = "40702810900000000001";
        // The second payment has no payee account: no confirmation for it.
        if (no == 11)
            p.PAYEEPERSONALACC = "40702810900000000002";
        d.u.PQED1__->add(p);
    }
    // The view accepted: its answer.
    EXPECT_EQ(PacketCreation::mCreatePacketEID_ED244(d.u), 1);
    // Of payments 11 and 12 just the first has a payee account, hence one item.
    ASSERT_EQ(d.views.items.size(), 1u) << ui.transcript();
    const EdAny& a = d.views.items[0].SZBUFFER;
    ASSERT_TRUE(a);
    // Reads a field of the type-erased record through its type's table. A slash in the path steps
    // into a nested group, as in GORIGINALEPD/EDNO.
    auto value = [&](const char* path) { return edValueText(*a.type->table, a.rec.get(), path); };
    EXPECT_EQ(value("EDDEFINEANSWERCODE"), "09");
    EXPECT_EQ(value("EDDEFINEREQUESTCODE"), "00");
    EXPECT_EQ(value("GEDDEFINEANSWERINFO/SUM"), "150025");
    EXPECT_EQ(value("GORIGINALEPD/EDNO"), "11");
    EXPECT_EQ(value("GEDDEFINEANSWERINFO/F"), "79");
    ASSERT_EQ(d.facade.wrapped.size(), 1u) << ui.transcript();
    const fsys::path f = d.root / "packet_eid.xml";
    test::writeFile(f, d.facade.wrapped[0]);
    const std::string xsd =
        test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/cbr_packeteid_v2019.2.0.xsd";
    // The schema check needs both the program and the schema file. Where either is absent it is
    // passed over, and the field checks above still count.
    if (test::haveProgram("xmllint") && fsys::exists(xsd)) {
        const auto lint = test::run({"xmllint", "--noout", "--schema", xsd, f.string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err << d.facade.wrapped[0];
    }
}

} // namespace
} // namespace tq
