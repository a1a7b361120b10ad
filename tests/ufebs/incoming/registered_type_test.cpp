// A type the program has never heard of, registered here and nowhere else, goes through the real
// day load: alone in a file and inside the packet its registration says carries it, while a
// packet it does not name refuses it. No list of the day load names the type.
#include "platform/clock.h"
#include "support/test_env.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_items.h"
#include "ufebs/core/zk_spec.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

struct gED777 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<64> NOTE;
    int32_t FILEID = 0;
};

const EdTable& tED777() {
    static const EdTable t = [] {
        EdTable x = edTable<gED777>("ED777", {
                                                 ED_ROW(gED777, EDNO, "EDNo", Whole).F(),
                                                 ED_ROW(gED777, EDDATE, "EDDate", Date).F(),
                                                 ED_ROW(gED777, EDAUTHOR, "EDAuthor", Text).F(),
                                                 ED_ROW(gED777, NOTE, "Note", Text),
                                             });
        x.fileIdOffset = static_cast<long>(offsetof(gED777, FILEID));
        return x;
    }();
    return t;
}

// A protected test type: its record has the namespace and the code's place beside its values.
struct gED778 {
    cstring<31> XMLNS;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<64> NOTE;
    gSigValue GSIGVALUE;
};

const EdTable& tED778() {
    static const EdTable t =
        edTable<gED778>("ED778", {
                                     ED_ROW(gED778, XMLNS, "xmlns", Xmlns),
                                     ED_ROW(gED778, EDNO, "EDNo", Whole),
                                     ED_ROW(gED778, EDDATE, "EDDate", Date),
                                     ED_ROW(gED778, EDAUTHOR, "EDAuthor", Text),
                                     ED_ROW(gED778, NOTE, "Note", Text),
                                     ED_ROW(gED778, GSIGVALUE, "SigValue", SigValue),
                                 });
    return t;
}

// A transport-server client that signs a text as "Z" and the text itself.
struct SigningIsvk : IsvkFacade {
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view text, std::string& code, int32_t, int32_t) override {
        code = "Z" + std::string(text);
        return 1;
    }
    int checkZK(std::string_view text, std::string_view code, int32_t) override {
        return code == "Z" + std::string(text) ? 1 : 0;
    }
    int profileVZ(int32_t) override { return 3; }
};

// What the type's loader was handed, message by message.
struct Seen {
    int32_t no, fileId, packetNo;
    std::string packetKind, note;
    bool checkDate;
};
std::vector<Seen> seen;

// The test type's whole registration: its reader, a loader of the usual shape (date, duplicate
// rule, day list) and the one packet kind that carries it.
void registerED777() {
    EdType t = edTypeOf<gED777>("ED777", 777, tED777());
    t.read = [](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, tED777(), rec, q, pos, fileId);
    };
    t.load = [](cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
        const auto& r = *static_cast<const gED777*>(msg.rec.get());
        seen.push_back({r.EDNO, at.fileId, at.packetNo, std::string(at.packetKind), r.NOTE.str(),
                        at.checkDate});
        if (at.checkDate && !u.mCheckEDDate("ED777 EDDate", r.EDDATE))
            return -1;
        if (u.mXML_CheckUniqueED(at, r.EDAUTHOR.view(), r.EDDATE, "ED777", "ED777", r.EDNO) != 0)
            return -1;
        gED777 c = r;
        c.FILEID = at.fileId;
        u.PQ("ED777")->add(&c);
        return 0;
    };
    t.carriedBy = {{"PacketESID"}};
    edRegistry().add(std::move(t));
}

int32_t kRegisteredTypeDay() {
    return dateFromYmd(2026, 3, 5);
}

const char* kRegisteredTypeNs = "urn:cbr-ru:ed:v2.0";

std::string ed777(int no, const char* note, const char* date = "2026-03-05") {
    return std::string("<ED777 xmlns=\"") + kRegisteredTypeNs + "\" EDNo=\"" + std::to_string(no) +
           "\" EDDate=\"" + date + "\" EDAuthor=\"4583001999\" Note=\"" + note + "\"/>";
}

std::string registeredTypePacket(const char* kind, int no, const std::string& items) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<") + kind +
           " xmlns=\"" + kRegisteredTypeNs + "\" EDNo=\"" + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\">" + items +
           "</" + kind + ">\n";
}

TEST(RegisteredType, LoadsAloneAndFromItsPacketThroughTheDayLoad) {
    registerUfebsPayments();
    registerUfebsIncoming();
    registerED777();
    seen.clear();

    test::TempDir dir;
    const fsys::path day = dir / "day";
    fsys::create_directories(day);
    // The files in load order (one minute apart).
    const std::vector<std::pair<std::string, std::string>> files = {
        {"ED777_1.xml", "<?xml version=\"1.0\"?>\n" + ed777(1, "alone")},
        {"PESID_2.xml",
         registeredTypePacket(
             "PacketESID", 20,
             ed777(2, "in the packet") +
                 "<ED206 EDNo=\"3\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                 "BICCorr=\"044525000\" Sum=\"1\" TransDate=\"2026-03-05\" "
                 "TransTime=\"10:00:00\" DC=\"1\"><AccDoc AccDocNo=\"1\" "
                 "AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" "
                 "EDAuthor=\"4525999000\"/></ED206>")},
        // A packet the type does not name: the message is refused there.
        {"PEPD_3.xml", registeredTypePacket("PacketEPD", 30, ed777(4, "not carried"))},
        // The first message again, and one of the day before.
        {"ED777_4.xml", ed777(1, "again")},
        {"ED777_5.xml", ed777(5, "late", "2026-03-04")},
    };
    const auto start = fsys::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        test::writeFile(day / files[i].first, files[i].second);
        fsys::last_write_time(day / files[i].first, start + std::chrono::minutes(i));
    }
    test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nPathMask=" + day.string() +
                                              "/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");

    cUFEBC u;
    u.INIFILE = (dir / "zn_UFEBC.ini").string();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kRegisteredTypeDay()), 0);
    ASSERT_EQ(u.PQFILES->records(), files.size());

    // A packet's schema lists the messages it may carry, and this type is none of them: both
    // packets are refused whole, the answer beside it too. The single messages reach the loader.
    for (const char* name : {"PESID_2.xml", "PEPD_3.xml"}) {
        const std::string kind = name[1] == 'E' && name[2] == 'S' ? "PacketESID" : "PacketEPD";
        const std::string line = std::string("Файл ") + name + " не соответствует схеме: " + kind +
                                 "/ED777: элемент схемой здесь не предусмотрен";
        EXPECT_TRUE(std::any_of(u.PQTRACE->begin(), u.PQTRACE->end(), [&](const auto& l) {
            return l.ERROR == 1 && l.SZDESC.str() == line;
        })) << line;
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].no, 1);
    EXPECT_EQ(seen[0].fileId, 1);
    EXPECT_EQ(seen[0].packetKind, "");
    EXPECT_TRUE(seen[0].checkDate);
    EXPECT_EQ(seen[1].fileId, 4);
    EXPECT_EQ(seen[2].no, 5);

    // Taken in: the single message.
    const auto* list = u.PQof<gED777>("ED777");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].EDNO, 1);
    EXPECT_EQ((*list)[0].FILEID, 1);
    const tqEDDay* reg = u.PQED->find("4583001999", kRegisteredTypeDay(), 1);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GFILEPOS.SZFN.str(), (day / "ED777_1.xml").string());
    EXPECT_TRUE(u.PQED2->empty());

    // The refusals have their usual lines: the repeat, the wrong date, the packet that does not
    // carry the type.
    std::vector<std::string> lines;
    for (const tqUfebsLog& l : *u.PQTRACE)
        if (l.ERROR == 2 || l.ERROR == 8)
            lines.push_back(l.SZDESC.str());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ED777 EDNo=1, EDDate=2026-03-05, EDAuthor=4583001999 уже загружен в "
                         "файле 1. Пропускаем.",
                         "ED777 EDDate Неверная Дата: 04.03.2026. Должна быть 05.03.2026."}));
    EXPECT_FALSE(u.PQED->find("4583001999", kRegisteredTypeDay(), 4));

    // The type is counted like any registered one: each single message met.
    const std::size_t row =
        u.PQLISTED->findIf([](const tqListED& r) { return r.SZED.view() == "ED777"; });
    ASSERT_NE(row, 0u);
    EXPECT_EQ((*u.PQLISTED)[row].COUNT, 3);
    EXPECT_EQ((*u.PQLISTED)[row].ISSKIPPED, 0);
}

// A type's title, protection code and payment flag, stated in its registration alone, are what
// the object's list of types, the protection code and the payment lists read.
TEST(RegisteredType, TitleProtectionCodeAndPaymentComeFromTheRegistration) {
    registerUfebsPayments();
    registerUfebsIncoming();
    registerUfebsCodes();
    EdType t = edTypeOf<gED778>("ED778", 778, tED778());
    t.title = "Проверочное сообщение";
    t.offer = 1;
    const std::shared_ptr<const ZkSpec> spec =
        zk::spec("ED778", {zk::A("EDAuthor", zk::AL), zk::D("EDDate", zk::AL),
                           zk::N("EDNo", zk::AL), zk::E("Note", zk::U8)});
    t.zkSpec = spec;
    t.payment = true;
    edRegistry().add(std::move(t));
    // The protection codes reach every registered type with a text.
    registerUfebsZK();

    cUFEBC u;
    u.mInit();
    std::string title;
    u.mGetEDTypeText("ED778", title);
    EXPECT_EQ(title, "Проверочное сообщение");
    const std::size_t row =
        u.PQEDTYPE->findIf([](const tqEDType& r) { return r.SZTYPE.view() == "ED778"; });
    ASSERT_NE(row, 0u);
    EXPECT_EQ((*u.PQEDTYPE)[row].FLAG, 1);
    // The list stays in type order, the registered type among the others.
    for (std::size_t i = 2; i <= u.PQEDTYPE->records(); ++i)
        EXPECT_LT((*u.PQEDTYPE)[i - 1].SZTYPE.view(), (*u.PQEDTYPE)[i].SZTYPE.view());

    EXPECT_EQ(zkSpec("ED778"), spec.get());
    const std::vector<std::string> protectedTypes = zkSpecTypes();
    EXPECT_NE(std::find(protectedTypes.begin(), protectedTypes.end(), "ED778"),
              protectedTypes.end());
    // Its code is made and checked over the text its spec gives, through the registry's slots.
    SigningIsvk isvk;
    u.PCISVK = &isvk;
    u.ID_CERT = 1;
    EdAny a = edRegistry().make("ED778");
    auto& r = *static_cast<gED778*>(a.rec.get());
    r.XMLNS = kRegisteredTypeNs;
    r.EDNO = 12;
    r.EDDATE = kRegisteredTypeDay();
    r.EDAUTHOR = "4583001999";
    r.NOTE = "a<b";
    const std::string text =
        "<n1:ED778 xmlns:n1=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"4583001999\" "
        "EDDate=\"2026-03-05\" EDNo=\"12\"><n1:Note>a&lt;b</n1:Note></n1:ED778>";
    std::string built;
    EXPECT_EQ(cUFEBC_ZK(&u).mNK("ED778", &r, built), 0);
    EXPECT_EQ(built, text);
    EXPECT_EQ(edRegistry().createZK(u, a), 1);
    EXPECT_EQ(r.GSIGVALUE.SZDATA.str(), "Z" + text);
    EXPECT_EQ(edRegistry().checkZK(u, a), 1);
    r.NOTE = "a>b";
    EXPECT_EQ(edRegistry().checkZK(u, a), 0);
    u.PCISVK = nullptr;

    EXPECT_TRUE(edRegistry().listedPayment("ED778"));
    EXPECT_TRUE(edRegistry().listedPayment(778));
    // A payment presented for payment is kept apart from the day's payment lists.
    EXPECT_TRUE(edRegistry().find("ED113")->payment);
    EXPECT_FALSE(edRegistry().listedPayment("ED113"));
}

// A type registered after the day was set up gets its day list on first use, and clearing the
// day empties that list as it empties the others.
TEST(RegisteredType, ATypeRegisteredAfterTheDayWasSetUpIsClearedWithTheDay) {
    cUFEBC u;
    u.mInit();
    edRegistry().add(edTypeOf<gED777>("ED775", 775, tED777()));
    ASSERT_NE(u.PQ("ED775"), nullptr);
    gED777 r;
    r.EDNO = 1;
    u.PQ("ED775")->add(&r);
    ASSERT_EQ(u.PQof<gED777>("ED775")->size(), 1u);
    u.clearDayLists();
    EXPECT_TRUE(u.PQof<gED777>("ED775")->empty());
}

// A payment type registered with a loader of its own, in a payment packet beside a payment of the
// family: the packet's schema does not list the type, so the packet is refused whole.
TEST(RegisteredType, APaymentWithItsOwnLoaderInAPaymentPacket) {
    registerUfebsPayments();
    registerUfebsIncoming();
    struct Handed {
        int32_t no;
        bool row;
    };
    static std::vector<Handed> handed;
    handed.clear();
    static const EdTable table = [] {
        EdTable x = tED777();
        x.alsoRoots = {"ED776"};
        return x;
    }();
    EdType t = edTypeOf<gED777>("ED776", 776, table);
    t.payment = true;
    t.carriedBy = {{"PacketEPD"}};
    t.read = [](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, table, rec, q, pos, fileId);
    };
    // Only the odd numbers are taken, as a copy of the packet's row.
    t.load = [](cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
        const auto& r = *static_cast<const gED777*>(msg.rec.get());
        handed.push_back({r.EDNO, at.row != nullptr && !at.rowInList});
        if (r.EDNO % 2 == 0 || !at.row)
            return -1;
        u.PQED1__->items().push_back(*static_cast<const tqED1__*>(at.row));
        return 0;
    };
    edRegistry().add(std::move(t));

    test::TempDir dir;
    const fsys::path day = dir / "day";
    fsys::create_directories(day);
    const std::string ed101 =
        "<ED101 EDNo=\"9\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" Sum=\"100\" "
        "PaytKind=\"1\" Priority=\"5\" TransKind=\"01\" SystemCode=\"02\"><AccDoc AccDocNo=\"9\" "
        "AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"40702810000000000001\"><Name>Плательщик"
        "</Name><Bank BIC=\"044525000\"/></Payer><Payee PersonalAcc=\"40702810900000000002\">"
        "<Name>Получатель</Name><Bank BIC=\"044525999\"/></Payee><Purpose>Оплата</Purpose></ED101>";
    std::string items;
    for (int no = 1; no <= 4; ++no)
        items += "<ED776 EDNo=\"" + std::to_string(no) +
                 "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" Note=\"n\"/>";
    test::writeFile(day / "PEPD_1.xml", registeredTypePacket("PacketEPD", 30, items + ed101));
    test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nPathMask=" + day.string() +
                                              "/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");
    cUFEBC u;
    u.INIFILE = (dir / "zn_UFEBC.ini").string();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kRegisteredTypeDay()), 0);
    // The payment packet's schema has no such payment: the packet is refused whole, before any
    // loader is handed anything, and the family's payment beside it is not taken either.
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(u.PQED1__->empty());
    EXPECT_TRUE(std::any_of(u.PQTRACE->begin(), u.PQTRACE->end(), [](const auto& l) {
        return l.ERROR == 1 && l.SZDESC.str() == "Файл PEPD_1.xml не соответствует схеме: "
                                                 "PacketEPD/ED776: элемент схемой здесь не "
                                                 "предусмотрен";
    }));
}

// A family's description (title, packets, protection code) reaches its type whether the type is
// registered before it or after, and says only what the registration leaves unsaid.
TEST(RegisteredType, ADescriptionMeetsItsTypeInEitherOrder) {
    const EdCarriage eid{"PacketEID"};
    EdType before = edTypeOf<gED777>("ED779", 779, tED777());
    edRegistry().add(std::move(before));
    const auto described = zk::spec("ED779", {zk::A("EDAuthor")});
    const auto describedBefore = zk::spec("ED780", {zk::A("EDAuthor")});
    const auto ownSpec = zk::spec("ED781", {zk::A("Note")});
    edRegistry().describe({{"ED779", "Описан после", 1, {eid}, described},
                           {"ED780", "Описан до", 0, {eid}, describedBefore},
                           {"ED781", "Описан и назван сам", 0, {eid}, zk::spec("ED781", {})}});
    EdType after = edTypeOf<gED777>("ED780", 780, tED777());
    edRegistry().add(std::move(after));
    EdType own = edTypeOf<gED777>("ED781", 781, tED777());
    own.title = "Свое название";
    own.carriedBy = {{"PacketESID"}};
    own.zkSpec = ownSpec;
    edRegistry().add(std::move(own));

    cUFEBC u;
    for (const char* name : {"ED779", "ED780"}) {
        SCOPED_TRACE(name);
        const EdType* t = edRegistry().find(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->carriage("PacketEID", u), EdCarry::Carried);
        EXPECT_EQ(t->carriage("PacketESID", u), EdCarry::No);
    }
    EXPECT_EQ(edRegistry().find("ED779")->title, "Описан после");
    EXPECT_EQ(edRegistry().find("ED779")->offer, 1);
    EXPECT_EQ(edRegistry().find("ED780")->title, "Описан до");
    EXPECT_EQ(zkSpec("ED779"), described.get());
    EXPECT_EQ(zkSpec("ED780"), describedBefore.get());
    EXPECT_EQ(zkSpec("ED781"), ownSpec.get());
    const EdType* t = edRegistry().find("ED781");
    EXPECT_EQ(t->title, "Свое название");
    EXPECT_EQ(t->carriage("PacketESID", u), EdCarry::Carried);
    EXPECT_EQ(t->carriage("PacketEID", u), EdCarry::No);
}

// A description of a name the registry has not described yet grows the description list, which
// may move it: the registry puts the description on its registered type all the same, one at a
// time from an empty list (where every declaration moves the list) and several at once.
TEST(RegisteredType, ADescriptionOfANewNameGrowsTheListSafely) {
    EdRegistry r;
    for (int n = 790; n < 798; ++n)
        r.add(edTypeOf<gED777>("ED" + std::to_string(n), n, tED777()));
    for (int n = 790; n < 794; ++n)
        r.describe({{"ED" + std::to_string(n), "Описан " + std::to_string(n), n % 2, {}, nullptr}});
    std::vector<EdDescription> more;
    for (int n = 794; n < 798; ++n)
        more.push_back({"ED" + std::to_string(n), "Описан " + std::to_string(n), n % 2, {}, nullptr});
    r.describe(std::move(more));
    ASSERT_EQ(r.descriptions().size(), 8u);
    for (int n = 790; n < 798; ++n) {
        const std::string name = "ED" + std::to_string(n);
        SCOPED_TRACE(name);
        const EdType* t = r.find(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->title, "Описан " + std::to_string(n));
        EXPECT_EQ(t->offer, n % 2);
    }
    // A name described again replaces its description in place.
    r.describe({{"ED790", "Описан снова", 1, {}, nullptr}});
    EXPECT_EQ(r.descriptions().size(), 8u);
    EXPECT_EQ(r.descriptions().front().title, "Описан снова");
}

} // namespace
} // namespace tq
