// A reference that the day list names as a packet opens that packet's window through the
// type registry; a PacketCash has none.
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

class PacketWindows : public IncomingWindows {
public:
    int viewPacket(cUFEBC&, gPacket& head, std::vector<tqED1__>&, std::vector<tqED2>&,
                   int mode) override {
        shown.push_back(head.ED_TYPE.str() + "|" + std::to_string(mode));
        return 0;
    }
    int viewEnvelope(cUFEBC&, gEnvelope&, int) override { return 0; }
    int viewED999(cUFEBC&, gED999&, int) override { return 0; }
    void viewCheckErrors(cUFEBC&, RegisterCheck&) override {}
    std::vector<std::string> shown;
};

TEST(PacketByRef, TheDayListLeadsToThePacketWindow) {
    assembleUfebsTypes();
    PacketWindows w;
    IncomingWindows* before = IncomingWindows::bind(&w);
    test::ScriptedUi ui;
    ui.on("Просмотр не выполнен", "Просмотр PacketCash не прописан.", BtnOk);
    cUFEBC u;
    u.mInit();
    u.LDATE = dateFromYmd(2024, 3, 15);
    int32_t no = 0;
    for (const char* kind : {"PacketEPD", "PacketESID", "PacketEID", "PacketCash"}) {
        ++no;
        u.PQED->insert(tqEDDay{no, u.LDATE, "4525000000", kind});
        gPacket p;
        p.ED_TYPE = kind;
        p.EDNO = no;
        p.EDDATE = u.LDATE;
        p.EDAUTHOR = "4525000000";
        u.PQPEPD->add(p);
        EXPECT_EQ(u.mViewED_ByRef("4525000000", u.LDATE, no), 0) << kind;
    }
    EXPECT_EQ(w.shown, (std::vector<std::string>{"PacketEPD|0", "PacketESID|0", "PacketEID|0"}));
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    IncomingWindows::bind(before);
}

} // namespace
} // namespace tq
