// A single message sent by route "2" through the real transport-server client over GOST keys:
// its envelope written and copied into the mailbox, and the envelope opened again by the
// client gives back the message of the day folder. With the key set asking for a protection
// code (VZ 3) the message leaves with the whole code of the client's signature library (about
// 1,160 characters with its certificate) in its SigValue.
#include "../net/svk/svk_keys_fixture.h"
#include "platform/clock.h"
#include "shell/isvk_bridge.h"
#include "shell/program.h"
#include "support/ed_type_patch.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/send_ed.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tq::test {
namespace {

using UfebsSendGost = SvkKeys;

std::string normalised(const gED999& r) {
    return r.EDAUTHOR.str() + "|" + std::to_string(r.EDNO) + "|" + edDateText(r.EDDATE);
}

TEST_F(UfebsSendGost, RouteTwoEnvelopeOfTheClientOpensBackToTheSentMessage) {
    assembleUfebsTypes();
    registerIsvk();
    test::EdTypePatch zk("ED999", [](EdType& t) {
        t.createZK = [](cUFEBC& u, void* rec) {
            auto& r = *static_cast<gED999*>(rec);
            std::string code;
            const int rc = u.mCreateZK(normalised(r), code);
            if (rc == 1)
                r.GSIGVALUE.SZDATA = code;
            return rc;
        };
    });
    ASSERT_TRUE(zk);
    std::filesystem::create_directories(dir / "astra svk" / "MailBox" / "BANK01" / "s");
    std::filesystem::create_directories(dir / "out");
    const std::string message =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED999 "
        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"31\" EDDate=\"2026-03-05\" "
        "EDAuthor=\"4525999000\" CreationDateTime=\"2026-03-05T09:00:00Z\"/>";
    auto setUp = [&](cUFEBC& u) {
        u.INIFILE = prog("zn_UFEBC.ini");
        u.mInit();
        ASSERT_NE(u.PCISVK, nullptr);
        u.ID_CERT = 3;
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCURRPATH = p("day folder") + "/";
        u.SZCBR_APP = "2";
        u.SZTRS_APP = "3";
        u.SZASTRASVKPATH_PROM = p("astra svk") + "/";
        u.SZASTRASVKCODE_PROM = "BANK01";
    };
    {
        cUFEBC u;
        setUp(u);
        ASSERT_EQ(u.mGetProfileVZ(), 3);
        std::string coded = message;
        coded.replace(coded.find("EDNo=\"31\""), 9, "EDNo=\"32\"");
        writeFile(dir / "out" / "ED999_2.xml", coded);
        ASSERT_EQ(SendED(u).mSendEDFile(p("out/ED999_2.xml"), 0), 1) << ui.transcript();
        const std::string copy = p("day folder/4525999000_ED999_000000032.xml");
        auto len = run({"xmllint", "--xpath", "string-length(//*[local-name()='SigValue'])", copy});
        ASSERT_EQ(len.exitCode, 0) << len.err;
        EXPECT_GT(std::atoi(len.out.c_str()), 1023) << len.out;
        // The code in the message is the one the client made, not a part of it.
        const std::string text = readFile(copy);
        const std::size_t b = text.find("SigValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">");
        ASSERT_NE(b, std::string::npos) << text;
        const std::size_t from = text.find('>', b) + 1;
        EXPECT_EQ(static_cast<int>(text.find('<', from) - from), std::atoi(len.out.c_str()));
    }
    // The same key set without protection codes.
    std::string profiles = readFile(dir / "SPKI_Profiles.xml");
    profiles.replace(profiles.find("VZ=\"3\""), 6, "VZ=\"1\"");
    writeFile(dir / "SPKI_Profiles.xml", profiles);
    {
        cUFEBC u;
        setUp(u);
        ASSERT_EQ(u.mGetProfileVZ(), 1);
        writeFile(dir / "out" / "ED999_1.xml", message);
        SendED s(u);
        ASSERT_EQ(s.mSendEDFile(p("out/ED999_1.xml"), 0), 1) << ui.transcript();
        const std::string copy = p("day folder/4525999000_ED999_000000031.xml");
        const std::string boxed = p("astra svk/MailBox/BANK01/s/4525999000_ED999_000000031.ed");
        for (const std::string& f : {copy, boxed, p("day folder/4525999000_ED999_000000031.ed")}) {
            auto lint = run({"xmllint", "--noout", f});
            EXPECT_EQ(lint.exitCode, 0) << f << lint.err;
        }
        cSVK::IncomingObject obj;
        ASSERT_EQ(svk.mObjectFromFile2Buff(prog("astra svk/MailBox/BANK01/s/"
                                                "4525999000_ED999_000000031.ed"),
                                           3, obj),
                  0)
            << ui.transcript();
        EXPECT_EQ(obj.kind, 1);
        EXPECT_EQ(obj.text, readFile(copy));
        EXPECT_EQ(obj.name, "4525999000_ED999_05000000031.ed");
        EXPECT_EQ(obj.text.find("SigValue"), std::string::npos);
        EXPECT_TRUE(u.PQED->find("4525999000", u.LDATE, 31));
    }
    registerIsvkFacade(nullptr);
}

} // namespace
} // namespace tq::test
