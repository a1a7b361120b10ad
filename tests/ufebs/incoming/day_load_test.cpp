// The business day rebuilt from a generated sample day: counts against xmllint, the seeded
// log lines, the soft refresh against a fresh full load, and the day's rules one by one.
#include "common/xml.h"
#include "platform/chunk_text.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_direct.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/payments/ed1xx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The sample's day (a function: the calendar is not ready during static initialisation).
int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct Registered {
    Registered() { assembleUfebsTypes(); }
};
const Registered registered;

// The sample day written by the generator into a fresh folder.
struct SampleDay {
    test::TempDir dir;
    fsys::path folder = dir / "vp2603" / "05";
    SampleDay() {
        const auto r =
            test::run({"/usr/bin/python3",
                       tq::test::sourceDir() + "/tests/data/ufebs_day/make_day.py", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
    fsys::path file(const std::string& name) const { return folder / name; }
};

// A day object read from the sample's settings.
struct Day {
    cUFEBC u;
    explicit Day(const SampleDay& s) {
        u.INIFILE = s.ini();
        u.mInit();
        u.mReadINI();
    }
    int load() { return DayBase(u).mLoadDay(kDay()); }
    std::vector<std::string> log(int level) {
        std::vector<std::string> v;
        for (const auto& l : *u.PQTRACE)
            if (l.ERROR == level)
                v.push_back(l.SZDESC.str());
        return v;
    }
};

// xmllint's count of an XPath over one file.
int xcount(const fsys::path& file, const std::string& xpath) {
    const auto r = test::run({"xmllint", "--xpath", "count(" + xpath + ")", file.string()});
    return std::atoi(r.out.c_str());
}

std::string pay(const char* root) {
    // Payment elements under a root by local name (the sample's messages carry a namespace).
    std::string s = std::string("//*[local-name()='") + root + "']/*[";
    const char* types[] = {"ED101", "ED102", "ED103", "ED104", "ED105",
                           "ED107", "ED108", "ED109", "ED110", "ED111"};
    for (std::size_t i = 0; i < std::size(types); ++i)
        s += std::string(i ? " or " : "") + "local-name()='" + types[i] + "'";
    return s + "]";
}

TEST(DayLoad, CountsAgreeWithXmllintOverTheAcceptedFiles) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    SampleDay s;
    Day d(s);
    ASSERT_EQ(d.load(), 0);
    // Payments: every payment of the packets addressed to the bank and of the single files,
    // less the seeded repeats (the copied packet, the single copy of ED101 1) and the packet
    // for another bank. The signature envelope's content is a service packet.
    int payments = 0;
    for (const char* f : {"PEPD_05_000000100.xml", "Cash_05_000000400.xml"})
        payments += xcount(s.file(f), pay("PacketEPD")) + xcount(s.file(f), pay("PacketCash"));
    EXPECT_EQ(static_cast<int>(d.u.PQED1__->records()), payments);
    EXPECT_EQ(xcount(s.file("PEPD_05_000000100_copy.xml"), pay("PacketEPD")), 4);
    // The payments of the information packet.
    EXPECT_EQ(static_cast<int>(d.u.PQED11_->records()),
              xcount(s.file("PEID_05_000000300.xml"),
                     "//*[local-name()='ED113' or local-name()='ED114']"));
    // Items: the service packet's messages but the ED231 passed over, the information packet's
    // ED274, and the ED206 inside the signature envelope.
    const int esid = xcount(s.file("PESID_05_000000200.xml"),
                            "//*[local-name()='PacketESID']/*[starts-with(local-name(),'ED') and "
                            "local-name()!='ED231']");
    EXPECT_EQ(static_cast<int>(d.u.PQED2->records()), esid + 1 + 1);
    // ED206: the service packet's, the UTF-8 file's and the envelope's.
    int ed206 = 0;
    for (const auto& e : fsys::directory_iterator(s.folder))
        if (e.path().filename() != "SIG_05_000000600.xml")
            ed206 += xcount(e.path(), "//*[local-name()='ED206']");
    EXPECT_EQ(static_cast<int>(d.u.PQ("ED206")->records()), ed206 + 1);
    // Packets: all but the repeated one and the other bank's (the envelope's included).
    EXPECT_EQ(d.u.PQPEPD->records(), 5u);
    // The day list: one row per message taken in, one copy row for the repeated ED101.
    const auto rows = d.u.PQED->ordered();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* r) { return r->FCOPY == 1; }), 1);
    EXPECT_EQ(d.u.PQENVELOPE->records(), 1u);
    EXPECT_EQ(d.u.PQFILES->records(), 17u);
    EXPECT_EQ(d.u.SZCURRPATH.str(), s.folder.string() + "/");
}

TEST(DayLoad, SeededRefusalsLogTheirExactLines) {
    SampleDay s;
    Day d(s);
    d.load();
    EXPECT_EQ(d.log(2), std::vector<std::string>{
                            "ED201 EDDate Неверная Дата: 04.03.2026. Должна быть 05.03.2026."});
    EXPECT_EQ(d.log(8),
              (std::vector<std::string>{
                  "ED205 EDNo=11, EDDate=2026-03-05, EDAuthor=4583001999 уже загружен в файле 2. "
                  "Пропускаем.",
                  "PacketEPD EDNo=100, EDDate=2026-03-05, EDAuthor=4583001999 уже загружен в "
                  "файле 1. Пропускаем."}));
    EXPECT_EQ(d.log(9), std::vector<std::string>{
                            "PacketEPD. Ни получатель, ни отправитель не соответствуют заданому "
                            "(4525999000)... Пакет не обрабатывается. PEPD_05_000000500.xml"});
    // The repeated packet's file is marked as failed; the envelope's file as unchecked.
    for (const tqDayFile& f : *d.u.PQFILES) {
        if (f.SZFN == "PEPD_05_000000100_copy.xml") {
            EXPECT_EQ(f.ISERROR, 1);
        }
        EXPECT_EQ(f.FUNVERIFIED, f.SZFN == "SIG_05_000000600.xml" ? 1 : 0) << f.SZFN.str();
    }
    // The prefixed names lost their prefix; the file in CP866 is refused.
    EXPECT_TRUE(d.u.PQED->find("4583001999", kDay(), 53));
    EXPECT_FALSE(d.u.PQED->find("4583001999", kDay(), 51));
}

// A sorted picture of the day's lists, to compare two loads whatever the order of rows.
std::multiset<std::string> picture(cUFEBC& u) {
    std::multiset<std::string> p;
    for (const tqEDDay* r : u.PQED->ordered())
        p.insert("ed " + r->EDAUTHOR.str() + " " + std::to_string(r->EDDATE) + " " +
                 std::to_string(r->EDNO) + " " + r->SZTYPE.str() + " " + std::to_string(r->FCOPY) +
                 " " + r->GFILEPOS.SZFN.str());
    for (const tqListED& r : *u.PQLISTED)
        p.insert("listed " + r.SZED.str() + " " + std::to_string(r.COUNT) + " " +
                 std::to_string(r.ISSKIPPED));
    for (const auto& t : edRegistry().types())
        if (EdDayList* l = u.PQ(t->name))
            for (std::size_t i = 1; i <= l->records(); ++i)
                p.insert("list " + t->name + " " + std::to_string(edNo(*t, l->at(i))));
    for (const tqED1__& e : *u.PQED1__)
        p.insert("pay " + std::to_string(e.EDNO));
    for (const tqED2& e : *u.PQED2)
        p.insert("item " + std::to_string(e.EDNO));
    for (const gPacket& e : *u.PQPEPD)
        p.insert("packet " + std::to_string(e.EDNO));
    for (const tqDayFile& f : *u.PQFILES)
        p.insert("file " + f.SZFILE.str());
    return p;
}

TEST(DayLoad, SoftRefreshGivesTheListsOfAFreshFullLoad) {
    SampleDay s;
    Day d(s);
    d.load();
    const std::size_t files = d.u.PQFILES->records();
    // Nothing changed: one line, result 1.
    d.u.PQTRACE->free();
    EXPECT_EQ(DayBase(d.u).mSoftRefresh(), 1);
    ASSERT_EQ(d.u.PQTRACE->records(), 1u);
    EXPECT_EQ(d.u.PQTRACE->items()[0].SZDESC.str(), "Мягкое обновление - Изменений нет");
    // A file added, one changed (its size) and one deleted.
    test::writeFile(s.file("ED206_05_000000090.xml"),
                    "<?xml version=\"1.0\"?><ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"90\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" BICCorr=\"044525000\" "
                    "Sum=\"1\" TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\">"
                    "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"1\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>");
    fsys::remove(s.file("ED999_05_000000080.xml"));
    {
        std::ofstream f(s.file("ED205_05_000000053.xml"), std::ios::app);
        f << "\n<!-- longer now -->\n";
    }
    EXPECT_EQ(DayBase(d.u).mSoftRefresh(), 0);
    // The file IDs of the day stay unique.
    std::set<int32_t> ids;
    for (const tqDayFile& f : *d.u.PQFILES)
        EXPECT_TRUE(ids.insert(f.ID).second);
    EXPECT_EQ(d.u.PQFILES->records(), files);
    Day fresh(s);
    fresh.load();
    EXPECT_EQ(picture(d.u), picture(fresh.u));
}

// Every column of a payment row as text.
std::string rowText(const tqED1__& e) {
    auto ref = [](const gEDRef& r) {
        return std::to_string(r.EDNO) + "/" + std::to_string(r.EDDATE) + "/" + r.EDAUTHOR.str();
    };
    std::string s = std::to_string(e.ED_TYPE) + "|" + std::to_string(e.EDNO) + "|" +
                    (e.SZBUFFER ? e.SZBUFFER.type->name : std::string("-"));
    for (std::string_view v : {e.PAYERNAME.view(),
                               e.PAYEENAME.view(),
                               e.PURPOSE.view(),
                               e.SZTRIP.view(),
                               e.MCI_SZSTATUS.view(),
                               e.PAYERBANKNAME.view(),
                               e.PAYEEBANKNAME.view(),
                               e.ERRORDIAGNOSTIC.view(),
                               e.MCI_ERROR_STR.view(),
                               e.SZPARENT_EDTYPE.view(),
                               e.XMLNS.view(),
                               e.GFILEPOS.SZFN.view(),
                               e.EDAUTHOR.view(),
                               e.PAYEEPERSONALACC.view(),
                               e.PAYERINN.view(),
                               e.PAYERKPP.view(),
                               e.PAYERBANKBIC.view(),
                               e.PAYERBANKCORRESPACC.view(),
                               e.PAYERPERSONALACC.view(),
                               e.PAYEEINN.view(),
                               e.PAYEEKPP.view(),
                               e.PAYEEBANKBIC.view(),
                               e.PAYEEBANKCORRESPACC.view(),
                               e.SYSTEMCODE.view(),
                               e.DS.view(),
                               e.SZSESSIONID.view()})
        s += "|" + std::string(v);
    for (int32_t n : {e.GFILEPOS.ID, e.GFILEPOS.POS1, e.GFILEPOS.POS2, e.EDDATE, e.ACCDOCNO,
                      e.ACCDOCDATE, e.MCI_SZSTATUS_STYLE, e.PRIORITY, e.PAYTKIND, e.FDC,
                      e.LSESSIONID, e.SESSIONID, e.MCI_STATUS, e.LCREDITDATE})
        s += "|" + std::to_string(n);
    return s + "|" + std::to_string(e.SUM.v) + "|" + ref(e.GPARENT_REF) + "|" + ref(e.GED_STATUS) +
           "|" + ref(e.GED206);
}

// Payments whose names and purposes stand at the edges of their columns (a character short of
// the capacity, at it, past it; about 128 bytes), thousands of them over two packets. Each row's
// texts are its message's values cut as a fixed field of the column's capacity cuts them; a later
// load on the same object, which lets the first day's rows go and writes the next day's where
// theirs stood, reads every row as the first load did; and rows kept from the first day read as
// they did after it was let go.
TEST(DayLoad, PaymentRowsReadTheSameAfterALaterLoadAndKeptRowsOutliveTheDay) {
    test::TempDir dir;
    const fsys::path folder = dir / "vp2603" / "05";
    fsys::create_directories(folder);
    std::ofstream(dir / "zn_UFEBC.ini") << "[UFEBC]\r\nBIC=044525999\r\n";
    auto text = [](std::size_t n, std::size_t seed) {
        // Never a blank first: a text of blanks alone is no text to the schema.
        const char* const letters = "Оплата №0123456789";
        if (letters[seed % 18] == ' ')
            ++seed;
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += letters[(i + seed) % 18];
        return s;
    };
    const std::size_t names[] = {2, 1, 127, 128, 159, 160, 161, 200};
    const std::size_t purposes[] = {1, 127, 128, 209, 210, 211, 254, 300};
    constexpr int kPerPacket = 1500;
    for (int p = 0; p < 2; ++p) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                          "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
                          std::to_string(900001 + p) +
                          "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                          "EDReceiver=\"4525999000\" EDQuantity=\"" +
                          std::to_string(kPerPacket) + "\" Sum=\"" +
                          std::to_string(100 * kPerPacket + kPerPacket * (kPerPacket - 1) / 2) +
                          "\" SystemCode=\"02\">\n";
        for (int k = 0; k < kPerPacket; ++k) {
            const int no = p * kPerPacket + k + 1;
            const std::size_t name = names[static_cast<std::size_t>(k) % std::size(names)];
            const std::string payer =
                "<Name>" + text(name, static_cast<std::size_t>(no)) + "</Name>";
            xml += "<ED101 EDNo=\"" + std::to_string(no) +
                   "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" TransKind=\"01\" "
                   "PaytKind=\"1\" Sum=\"" +
                   std::to_string(100 + k) +
                   "\" Priority=\"5\" SystemCode=\"02\"><AccDoc AccDocNo=\"" +
                   std::to_string(k + 1) +
                   "\" AccDocDate=\"2026-03-04\"/><Payer PersonalAcc=\"40702810100000000001\" "
                   "INN=\"7701200001\">" +
                   payer +
                   "<Bank BIC=\"044525225\" CorrespAcc=\"30101810400000000225\"/></Payer>"
                   "<Payee PersonalAcc=\"40702810500000000002\" INN=\"7801300001\"><Name>" +
                   text(names[static_cast<std::size_t>(k + 3) % std::size(names)] + 1, 7) +
                   "</Name><Bank BIC=\"044525999\"/></Payee><Purpose>" +
                   text(purposes[static_cast<std::size_t>(k / 8) % std::size(purposes)],
                        static_cast<std::size_t>(k)) +
                   "</Purpose></ED101>\n";
        }
        std::ofstream(folder / ("PEPD_05_" + std::to_string(p + 1) + ".xml"), std::ios::binary)
            << xml + "</PacketEPD>\n";
    }
    cUFEBC u;
    u.INIFILE = (dir / "zn_UFEBC.ini").string();
    u.mInit();
    u.mReadINI();
    u.SZPATHMASK = dir.str() + "/vpГГММ/ДД/";
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    ASSERT_EQ(u.PQED1__->records(), 2u * kPerPacket);
    std::vector<std::string> first;
    for (const tqED1__& e : *u.PQED1__) {
        const EdTable& t = *e.SZBUFFER.type->table;
        const void* rec = e.SZBUFFER.rec.get();
        EXPECT_EQ(e.PAYERNAME.view(), cstring<161>(edValueText(t, rec, "GPAYER/NAME")).view());
        EXPECT_EQ(e.PAYEENAME.view(), cstring<161>(edValueText(t, rec, "GPAYEE/NAME")).view());
        EXPECT_EQ(e.PURPOSE.view(), cstring<211>(edValueText(t, rec, "PURPOSE")).view());
        first.push_back(rowText(e));
    }
    // The columns' edges were met.
    auto longest = [&](auto member) {
        std::size_t n = 0;
        for (const tqED1__& e : *u.PQED1__)
            n = std::max(n, (e.*member).size());
        return n;
    };
    EXPECT_EQ(longest(&tqED1__::PAYERNAME), 160u);
    EXPECT_EQ(longest(&tqED1__::PURPOSE), 210u);
    std::vector<tqED1__> kept;
    for (std::size_t i : {std::size_t(0), first.size() / 2, first.size() - 1})
        kept.push_back((*u.PQED1__)[i + 1]);
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    ASSERT_EQ(u.PQED1__->records(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(rowText((*u.PQED1__)[i + 1]), first[i]) << i;
    EXPECT_EQ(rowText(kept[0]), first.front());
    EXPECT_EQ(rowText(kept[1]), first[first.size() / 2]);
    EXPECT_EQ(rowText(kept[2]), first.back());
}

// The day's payment list let go, alone or along with the day's index that shares its messages:
// the orders' messages (ED108, ED109) are released first, as their holders elsewhere see (the
// records read empty), every other message is left as it stands, and the list is empty. Along
// with the index, which is then empty and takes new registrations, the registrations of no row
// (another message's, a copy's met last) and the rows of no registration go too, and so do the
// rows before such a row, which no registration is let go with.
TEST(DayLoad, FreeingThePaymentListReleasesTheOrdersMessages) {
    for (const bool along : {false, true}) {
        SCOPED_TRACE(along);
        cUFEBC u;
        u.mInit();
        Queue<tqED1__> list;
        EdDayIndex index;
        auto registration = [](int32_t no, std::string_view type, const EdAny* body) {
            tqEDDay r;
            r.EDAUTHOR = "4525545000";
            r.EDDATE = 46085;
            r.EDNO = no;
            r.SZTYPE = type;
            if (body) {
                r.BODY = body->rec;
                r.BODYTYPE = body->type;
            }
            return r;
        };
        std::vector<EdAny> held;
        for (int i = 0; i < 30; ++i) {
            EdAny a = edRegistry().make(i % 3 == 0 ? "ED101" : i % 3 == 1 ? "ED108" : "ED109");
            ASSERT_TRUE(a);
            ASSERT_TRUE(edSetValue(a, "EDNO", std::to_string(100 + i)));
            tqED1__ e;
            e.ED_TYPE = a.type->number;
            e.EDNO = 100 + i;
            e.PAYERNAME = "Плательщик " + std::to_string(i);
            e.SZBUFFER = a;
            held.push_back(a);
            list.items().push_back(std::move(e));
            if (i % 7 != 3)
                index.insert(registration(100 + i, a.type->name, &a));
            if (i % 5 == 0)
                index.insert(registration(900 + i, "ED206", nullptr));
        }
        tqEDDay copy = registration(110, held[10].type->name, &held[10]);
        copy.FCOPY = 1;
        index.insert(std::move(copy));
        PaymentList::mFreeEPDLists(u, list, along ? &index : nullptr);
        EXPECT_TRUE(list.empty());
        if (along) {
            EXPECT_TRUE(index.empty());
            EXPECT_EQ(index.find("4525545000", 46085, 100), nullptr);
            EXPECT_EQ(index.find("4525545000", 46085, 900), nullptr);
            index.insert(registration(100, "ED101", &held[0]));
            ASSERT_NE(index.find("4525545000", 46085, 100), nullptr);
            EXPECT_EQ(index.records(), 1u);
        } else {
            EXPECT_EQ(index.records(), 33u);
        }
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(edNo(*held[i].type, held[i].rec.get()), i % 3 == 0 ? 100 + int(i) : 0) << i;
    }
}

TEST(DayLoad, ClearWithFlagOneKeepsTheTagsAndFiles) {
    SampleDay s;
    Day d(s);
    d.load();
    const std::size_t tags = d.u.PQXML->records();
    DayBase(d.u).mClearDay(1);
    EXPECT_EQ(d.u.PQXML->records(), tags);
    EXPECT_EQ(d.u.PQFILES->records(), 17u);
    EXPECT_TRUE(d.u.PQED->empty());
    EXPECT_TRUE(d.u.PQTRACE->empty());
    EXPECT_TRUE(d.u.PQ("ED206")->records() == 0);
    DayBase(d.u).mClearDay(0);
    EXPECT_EQ(d.u.PQXML->records(), 0u);
    EXPECT_TRUE(d.u.PQFILES->empty());
}

// A day let go lets go of the chunks its rows' texts and packed messages took, those of the
// payments a refused or repeated packet took out of the list again among them: load after load
// and clear after clear, no chunk is left behind, while a row kept past the clear keeps its
// message (it reads as loaded).
TEST(DayLoad, AClearedDayLetsGoOfTheChunksOfItsRowsAndMessages) {
    SampleDay s;
    Day d(s);
    ASSERT_EQ(d.load(), 0);
    DayBase(d.u).mClearDay(0);
    const std::size_t cleared = text_chunks::chunksInUse();
    std::vector<tqED1__> kept;
    std::vector<std::string> want;
    // Loads enough to fill many chunks.
    for (int round = 0; round < 60; ++round) {
        ASSERT_EQ(d.load(), 0);
        ASSERT_FALSE(d.u.PQED1__->empty());
        if (round == 0) {
            for (const tqED1__& e : *d.u.PQED1__) {
                if (e.SZBUFFER && e.SZBUFFER.rec.packed()) {
                    kept.push_back(e);
                    want.push_back(rowText(e));
                }
            }
        }
        DayBase(d.u).mClearDay(0);
        EXPECT_TRUE(d.u.PQED1__->empty());
    }
    ASSERT_FALSE(kept.empty());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const tqED1__& e = kept[i];
        EXPECT_EQ(rowText(e), want[i]) << i;
        const EdType& t = *e.SZBUFFER.type;
        const void* rec = e.SZBUFFER.rec.get();
        EXPECT_EQ(edNo(t, rec), e.EDNO) << i;
        if (t.name == "ED101") {
            EXPECT_EQ(e.PAYERNAME.view(),
                      cstring<161>(edValueText(*t.table, rec, "GPAYER/NAME")).view())
                << i;
        }
    }
    EXPECT_GT(text_chunks::chunksInUse(), cleared);
    kept.clear();
    EXPECT_EQ(text_chunks::chunksInUse(), cleared);
}

TEST(DayLoad, SkipSprLeavesTheDirectoryFileUnparsed) {
    SampleDay s;
    test::writeFile(s.file("ED374_0001.xml"),
                    "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"95\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" BICCorr=\"044525000\" Sum=\"1\" "
                    "TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\"><AccDoc "
                    "AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"1\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>");
    Day d(s);
    d.u.FSKIP_SPR = 1;
    d.load();
    EXPECT_FALSE(d.u.PQED->find("4583001999", kDay(), 95));
    EXPECT_EQ(d.u.PQFILES->records(), 18u);
    Day e(s);
    e.load();
    EXPECT_TRUE(e.u.PQED->find("4583001999", kDay(), 95));
}

// A file that is not well-formed XML is refused whole, whatever is wrong with it: nothing of it
// enters the day, and the log says so. xmllint refuses each of them too; the whole message is
// taken as a control.
TEST(DayLoad, DamagedFileIsRefusedWhole) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string head = "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"96\" "
                             "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" BICCorr=\"044525000\" "
                             "Sum=\"1\" TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\"";
    const std::string body = "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/><EDRefID "
                             "EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/>";
    const std::string whole = decl + head + ">" + body + "</ED206>";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut inside an element", decl + head + "><AccDoc AccDocNo=\"1\""},
        {"a second message after the root", whole + head + "/>"},
        {"text after the root", whole + "x"},
        {"an attribute name that is no XML name", decl + head + " 1a=\"1\">" + body + "</ED206>"},
        {"two attributes without a blank between",
         decl + head + " a=\"1\"b=\"2\">" + body + "</ED206>"},
        {"an element name that is no XML name", decl + head + "><1x/>" + body + "</ED206>"},
        {"\"]]>\" in a text", decl + head + "><Purpose>a]]>b</Purpose>" + body + "</ED206>"},
        {"a byte windows-1251 has no character for",
         decl + head + "><Purpose>a\x98</Purpose>" + body + "</ED206>"},
    };
    const bool lint = test::haveProgram("xmllint");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleDay s;
        test::writeFile(s.file("ED206_05_000000096.xml"), c.text);
        if (lint) {
            EXPECT_NE(test::run({"xmllint", "--noout", s.file("ED206_05_000000096.xml").string()})
                          .exitCode,
                      0);
        }
        Day d(s);
        d.load();
        EXPECT_FALSE(d.u.PQED->find("4583001999", kDay(), 96));
        const auto errs = d.log(1);
        EXPECT_TRUE(std::any_of(errs.begin(), errs.end(), [](const std::string& l) {
            return l.find("Файл поврежден") != std::string::npos;
        }));
    }
    SampleDay s;
    test::writeFile(s.file("ED206_05_000000096.xml"), whole);
    Day d(s);
    d.load();
    EXPECT_TRUE(d.u.PQED->find("4583001999", kDay(), 96));
}

// A day folder of its own with the settings of the sample (the bank 4525999000, files *.xml).
struct SmallDay {
    test::TempDir dir;
    fsys::path folder = dir / "vp2603" / "05";
    SmallDay() {
        fsys::create_directories(folder);
        test::writeFile(dir / "zn_UFEBC.ini",
                        "[UFEBC]\r\nPathMask=" + dir.str() +
                            "/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");
    }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
    void write(const std::string& name, const std::string& body) {
        test::writeFile(folder / name,
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + body + "\n");
    }
};

std::string payment(int no, int sum, const char* payer = "40702810000000000001") {
    const std::string n = std::to_string(no);
    return "<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + n +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" ChargeOffDate=\"2026-03-05\" "
           "ReceiptDate=\"2026-03-05\" Priority=\"5\" Sum=\"" +
           std::to_string(sum) +
           "\" TransKind=\"01\" PaytKind=\"1\" SystemCode=\"02\"><AccDoc AccDocNo=\"" + n +
           "\" AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"" + payer +
           "\" INN=\"7700000001\"><Name>Плательщик</Name><Bank BIC=\"044525000\" "
           "CorrespAcc=\"30101810000000000000\"/></Payer><Payee "
           "PersonalAcc=\"40702810900000000002\" INN=\"7700000002\"><Name>Получатель</Name>"
           "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payee>"
           "<Purpose>Оплата " +
           n + "</Purpose></ED101>";
}

// A payment packet of the messages given, its header saying their count and the sum given.
std::string epdOf(int no, const std::vector<std::string>& items, long long sum) {
    std::string body;
    for (const auto& i : items)
        body += i;
    return "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
           "EDQuantity=\"" +
           std::to_string(items.size()) + "\" Sum=\"" + std::to_string(sum) +
           "\" SystemCode=\"02\">" + body + "</PacketEPD>";
}

std::string epd(int no, const std::vector<std::pair<int, int>>& items) {
    std::vector<std::string> body;
    long long sum = 0;
    for (const auto& [n, s] : items) {
        body.push_back(payment(n, s));
        sum += s;
    }
    return epdOf(no, body, sum);
}

// Payments are unique by author, date and number among the payments of the day: one that
// shares its number with its own packet loads; a true copy is registered as a copy; another
// payment under a key already taken is named with both files at level 8 and not taken.
TEST(DayLoad, PaymentsUnderOneKey) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{100, 1000}, {7, 1000}, {8, 500}}));
    s.write("PEPD_2.xml", epd(200, {{7, 2000}, {9, 300}}));
    s.write("ED101_8.xml", payment(8, 500));
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    std::multiset<std::pair<int32_t, int64_t>> pays;
    for (const tqED1__& e : *u.PQED1__)
        pays.insert({e.EDNO, e.SUM.v});
    EXPECT_EQ(pays, (std::multiset<std::pair<int32_t, int64_t>>{
                        {100, 1000}, {7, 1000}, {8, 500}, {9, 300}}));
    std::vector<std::string> level8;
    for (const auto& l : *u.PQTRACE)
        if (l.ERROR == 8)
            level8.push_back(l.SZDESC.str());
    EXPECT_EQ(level8, std::vector<std::string>{
                          "ED101 EDNo=7, EDDate=2026-03-05, EDAuthor=4583001999 в файле PEPD_2.xml "
                          "отличается от загруженного ED101 в файле PEPD_1.xml. Не загружен."});
    // The copy of payment 8 stands in the day list as a copy; the packet beside payment 100.
    const auto rows = u.PQED->ordered();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* r) { return r->FCOPY == 1; }), 1);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* r) { return r->EDNO == 100; }), 2);
}

// The payment list is sized for the payments the transfer takes in, before it takes them in:
// payments nested inside another message do not count (a small file of empty payment elements
// must not size the list for thousands of rows), and the payments of two packets and a single
// file land without the list moving.
TEST(DayLoad, PaymentListSizedForThePaymentsTakenIn) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{1, 1000}, {2, 1000}, {3, 500}}));
    s.write("PEPD_2.xml", epd(200, {{4, 2000}, {5, 300}}));
    s.write("ED101_8.xml", payment(8, 500));
    // An ED206 whose schema has no payment inside: refused whole, it sizes nothing either.
    std::string nested = "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"90\" EDDate=\"2026-03-05\" "
                         "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" BICCorr=\"044525000\" "
                         "Sum=\"100\" TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\">"
                         "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
                         "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/>";
    for (int i = 0; i < 20000; ++i)
        nested += "<ED101/>";
    s.write("ED206_90.xml", nested + "</ED206>");
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    EXPECT_EQ(u.PQED1__->records(), 6u);
    EXPECT_EQ(u.PQED1__->items().capacity(), 6u);
    EXPECT_EQ(u.PQ("ED206")->records(), 0u);
    EXPECT_TRUE(std::any_of(u.PQTRACE->begin(), u.PQTRACE->end(), [](const auto& l) {
        return l.ERROR == 1 &&
               l.SZDESC.str().starts_with("Файл ED206_90.xml не соответствует схеме: ED206/ED101");
    }));
}

// The day's parse walks the packets of each file as it parses it, for the transfer of the queue
// that follows: the day's lists are sized by that walk, and a queue that changed in between is
// walked again by the transfer (a packet added after the parse counts). Either way the day holds
// what a load of every file holds.
TEST(DayLoad, TheParsesWalkOfThePacketsServesTheTransferThatFollows) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{1, 1000}, {2, 1000}, {3, 500}}));
    s.write("PEPD_2.xml", epd(200, {{4, 2000}, {5, 300}}));
    s.write("ED101_8.xml", payment(8, 500));
    const fsys::path other = s.dir / "other";
    fsys::create_directories(other);
    const std::string extra = (other / "PEPD_3.xml").string();
    test::writeFile(extra, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" +
                               epd(300, {{6, 700}}) + "\n");
    const auto numbers = [](cUFEBC& u) {
        std::vector<int32_t> v;
        for (const tqED1__& e : *u.PQED1__)
            v.push_back(e.EDNO);
        return v;
    };
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added);
        cUFEBC u;
        u.INIFILE = s.ini();
        u.mInit();
        u.mReadINI();
        u.LDATE = kDay();
        u.SZCODE = "4525999000"; // as the load makes it of the bank's BIC
        Queue<tqFiles> list;
        ASSERT_EQ(DayBase::mFindDayFiles(s.folder.string(), "*.xml", list, {}), 3);
        DayBase b(u);
        ASSERT_EQ(b.mXML_ParseDayFiles(*u.PQXML, list, "R"), 0);
        if (added) {
            const int32_t id = b.mXML_AddFN2List(extra, 1, 0);
            ASSERT_NE(id, 0);
            ASSERT_EQ(b.mXML_ParseFile(extra, *u.PQXML, id, 1), 0);
        }
        ASSERT_EQ(b.mXML_Run(*u.PQXML), 0);
        std::vector<int32_t> want = {8, 1, 2, 3, 4, 5};
        if (added)
            want.push_back(6);
        std::vector<int32_t> got = numbers(u);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(u.PQED1__->items().capacity(), want.size());
    }
}

// The day keeps its payments' messages packed; each is made whole again, byte for byte, when a
// writer asks, for every copy of its handle. A message someone holds whole is not packed.
TEST(DayLoad, PaymentsKeptPackedAreWrittenAsRead) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{1, 1000}, {2, 1000}}));
    s.write("ED101_8.xml", payment(8, 500, "40702810000000000777"));
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    ASSERT_EQ(u.PQED1__->records(), 3u);
    const EdType& t = *edRegistry().find("ED101");
    for (const tqED1__& e : *u.PQED1__) {
        ASSERT_TRUE(e.SZBUFFER.rec.packed()) << e.EDNO;
        EXPECT_LT(e.SZBUFFER.rec.heldBytes(t.table->size), t.table->size / 4);
        // The same message read alone, whole.
        tqXML q;
        u.PCXML->mBuff2XML(q, "one",
                           payment(e.EDNO, static_cast<int>(e.SUM.v),
                                   e.EDNO == 8 ? "40702810000000000777" : "40702810000000000001"),
                           "");
        std::size_t pos = q.find("ED101");
        ASSERT_NE(pos, 0u);
        EdAny alone = edRegistry().make("ED101");
        ASSERT_EQ(edRegistry().read(u, alone, q, pos, e.GFILEPOS.ID), 0);
        std::string want, got;
        edRegistry().write(u, alone, want, 0);
        const EdAny copy = e.SZBUFFER;
        edRegistry().write(u, copy, got, 0);
        EXPECT_EQ(got, want);
        EXPECT_FALSE(e.SZBUFFER.rec.packed());
        EXPECT_EQ(copy.rec.get(), e.SZBUFFER.rec.get());
    }
    // Packed and made whole again: the same bytes. Held whole elsewhere: left whole.
    EdAny a = edRegistry().make("ED101");
    static_cast<gED101*>(a.rec.get())->PURPOSE = "Назначение";
    static_cast<gED101*>(a.rec.get())->SUM.v = 12345;
    std::vector<char> bytes(t.table->size);
    std::memcpy(bytes.data(), a.rec.get(), bytes.size());
    EdAny b = a;
    b.rec.pack(t.table->size, t.make);
    EXPECT_TRUE(a.rec.packed());
    EXPECT_EQ(std::memcmp(a.rec.get(), bytes.data(), bytes.size()), 0);
    const std::shared_ptr<void> held = b.rec.shared();
    a.rec.pack(t.table->size, t.make);
    EXPECT_FALSE(a.rec.packed());
    EXPECT_EQ(held.get(), a.rec.get());
}

// Everything a loaded day shows of its payments, as text: each row's columns, its message
// (type, packed or not, every value) and the day's log and error lines.
struct LoadedPayments {
    int result = 0;
    std::vector<std::string> rows, records, log;
    std::vector<const tqED1__*> kept;
};

LoadedPayments loadedPayments(cUFEBC& u, int result) {
    LoadedPayments p;
    p.result = result;
    auto put = [](std::string& s, std::string_view v) {
        s += v;
        s += '|';
    };
    auto num = [&](std::string& s, int64_t v) { put(s, std::to_string(v)); };
    auto ref = [&](std::string& s, const gEDRef& r) {
        num(s, r.EDNO);
        num(s, r.EDDATE);
        put(s, r.EDAUTHOR.view());
    };
    for (const Queue<tqED1__>* list : {u.PQED1__.get(), u.PQED11_.get()})
        for (const tqED1__& e : *list) {
            std::string r;
            for (int64_t v :
                 {int64_t(e.ED_TYPE), int64_t(e.EDNO), int64_t(e.EDDATE), int64_t(e.ACCDOCNO),
                  int64_t(e.ACCDOCDATE), e.SUM.v, int64_t(e.MCI_SZSTATUS_STYLE),
                  int64_t(e.GFILEPOS.ID), int64_t(e.GFILEPOS.POS1), int64_t(e.GFILEPOS.POS2),
                  int64_t(e.PRIORITY), int64_t(e.PAYTKIND), int64_t(e.FDC), int64_t(e.LSESSIONID),
                  int64_t(e.SESSIONID), int64_t(e.MCI_STATUS), int64_t(e.LCREDITDATE)})
                num(r, v);
            for (std::string_view v : {e.EDAUTHOR.view(),
                                       e.SZTRIP.view(),
                                       e.PAYEEPERSONALACC.view(),
                                       e.PAYEENAME.view(),
                                       e.PAYERNAME.view(),
                                       e.MCI_SZSTATUS.view(),
                                       e.PURPOSE.view(),
                                       e.GFILEPOS.SZFN.view(),
                                       e.PAYERINN.view(),
                                       e.PAYERKPP.view(),
                                       e.PAYERBANKBIC.view(),
                                       e.PAYERBANKCORRESPACC.view(),
                                       e.PAYERBANKNAME.view(),
                                       e.PAYERPERSONALACC.view(),
                                       e.PAYEEINN.view(),
                                       e.PAYEEKPP.view(),
                                       e.PAYEEBANKBIC.view(),
                                       e.PAYEEBANKCORRESPACC.view(),
                                       e.PAYEEBANKNAME.view(),
                                       e.SYSTEMCODE.view(),
                                       e.SZPARENT_EDTYPE.view(),
                                       e.ERRORDIAGNOSTIC.view(),
                                       e.XMLNS.view(),
                                       e.DS.view(),
                                       e.SZSESSIONID.view(),
                                       e.MCI_ERROR_STR.view()})
                put(r, v);
            for (const gEDRef* x : {&e.GPARENT_REF, &e.GED_STATUS, &e.GED206})
                ref(r, *x);
            p.rows.push_back(r);
            std::string m;
            if (const EdType* t = e.SZBUFFER.type) {
                put(m, t->name);
                num(m, e.SZBUFFER.rec.packed());
                num(m, e.SZBUFFER.damaged);
                edView(*t->table, e.SZBUFFER.rec.get(), m);
            }
            p.records.push_back(m);
            p.kept.push_back(&e);
        }
    for (const auto* l : {u.PQTRACE.get(), u.PQXMLERROR.get(), u.PQERROR.get()})
        for (const tqUfebsLog& x : *l)
            p.log.push_back(std::to_string(x.ERROR) + " " + x.SZDESC.str());
    return p;
}

// The day's payments read straight into their rows and packed records give what the reading of
// each into a whole record gives: the same rows, the same records byte for byte (packed to the
// same size), the same log lines, the same refusals. Plain payments go the direct way; texts
// with references, blocks read by rows met twice, a protection code, values that do not read,
// a payment without a number, and a packet outside its schema (line breaks and tabs, unknown
// attributes and children) are among them.
TEST(DayLoad, PaymentsReadStraightIntoRowsAsReadWhole) {
    ASSERT_NE(EdDirectRead::of(*edRegistry().find("ED101")), nullptr);
    SmallDay s;
    auto with = [](int no, const std::string& from, const std::string& to) {
        std::string p = payment(no, 100 + no);
        const std::size_t at = p.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return p.replace(at, from.size(), to);
    };
    const std::vector<std::string> taken = {
        payment(1, 101),
        with(2, "<Name>Плательщик</Name>", "<Name>ООО &quot;Ромашка&quot; &amp; Ко</Name>"),
        with(3, "<Purpose>Оплата 3</Purpose>", "<Purpose>Оплата&#32;по&#x20;счету 3</Purpose>"),
        with(4, "PaytKind=\"1\"", "PaytKind=\"1\" PaymentID=\"10000000000000000000004\""),
        with(5, "<AccDoc ",
             "<SettleNotEarlier><SettlementTime>10:00:00</SettlementTime></SettleNotEarlier>"
             "<AccDoc "),
        with(6, "<AccDoc ", "<SigValue xmlns=\"urn:cbr-ru:dsig:v1.1\">QUJDRA==</SigValue><AccDoc "),
        payment(7, 107),
        payment(8, 108),
        with(9, "</Purpose>",
             "</Purpose><DepartmentalInfo DrawerStatus=\"01\" CBC=\"18210102010011000110\" "
             "OKATO=\"45000000\" PaytReason=\"ТП\" TaxPeriod=\"0\" DocNo=\"0\" DocDate=\"0\"/>"
             "<ProcessingDetails CreditDate=\"2026-03-05\"><Session><SessionID>2</SessionID></Session>"
             "</ProcessingDetails>"),
        with(10, "PaytKind=\"1\"", "PaytKind=\"4\" ResField=\"  Резерв\" EDReceiver=\"4525999000\""),
        with(11, "SystemCode=\"02\"", "SystemCode=\"02\" xmlns:x=\"urn:x\""),
    };
    long long sum = 0;
    for (int no = 1; no <= 11; ++no)
        sum += 100 + no;
    s.write("PEPD_1.xml", epdOf(100, taken, sum));
    s.write("PEPD_2.xml",
            epdOf(200, {payment(21, 5), with(22, "Sum=\"122\"", "Sum=\"12a\"")}, 127));
    s.write("PEPD_3.xml", epdOf(300, {payment(31, 5), with(32, "EDNo=\"32\" ", "")}, 137));
    s.write("PEPD_4.xml",
            epdOf(400, {with(41, "EDAuthor=\"4583001999\"", "EDAuthor=\"45830019991\"")}, 141));
    s.write("PEPD_5.xml", epdOf(500, {payment(51, 5), payment(51, 5)}, 10));
    s.write("PEPD_6.xml", epdOf(600, {payment(61, 5), payment(62, 5)}, 10));
    s.write("PEPD_7.xml",
            epdOf(700, {with(71, "<Purpose>", "<Purpose>a</Purpose><Purpose>")}, 171));
    // Outside the schema (line breaks and tabs, an unknown attribute and child): the packet is
    // refused whole, by either way of reading.
    s.write("PEPD_8.xml",
            epdOf(800,
                  {with(81, "<Purpose>Оплата 81</Purpose>", "<Purpose>Оплата\r\nпо счету\r81</Purpose>"),
                   with(82, "PaytKind=\"1\"", "PaytKind=\"1\" PaymentID=\"a\tb\nc\""),
                   with(83, "PaytKind=\"1\"", "PaytKind=\"1\" Unknown=\"x\""),
                   with(84, "</Purpose>", "</Purpose><Other><Deep A=\"1\"/></Other>")},
                  181 + 182 + 183 + 184));
    SampleDay sample;
    for (const fsys::path* folder : {&s.folder, &sample.folder}) {
        const std::string ini = folder == &s.folder ? s.ini() : sample.ini();
        cUFEBC direct, whole;
        for (cUFEBC* u : {&direct, &whole}) {
            u->INIFILE = ini;
            u->mInit();
            u->mReadINI();
            // A payment kind's text, which a hook of the reader puts beside its code.
            tqListCode c;
            c.SZTYPE = "PaytKind";
            c.SZCODE = "1";
            c.SZDESC = "Электронно";
            u->PQLISTCODE->add(c);
        }
        const LoadedPayments a = loadedPayments(direct, DayBase(direct).mLoadDay(kDay()));
        EdDirectRead::setEnabled(false);
        const LoadedPayments b = loadedPayments(whole, DayBase(whole).mLoadDay(kDay()));
        EdDirectRead::setEnabled(true);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.records, b.records);
        EXPECT_EQ(a.log, b.log);
        ASSERT_EQ(a.kept.size(), b.kept.size());
        EXPECT_EQ(a.kept.size(), folder == &s.folder ? 14u : 7u);
        // Byte for byte and packed to the same size, where the record holds no text of its own
        // on the heap (a protection code does: its address differs from load to load).
        for (std::size_t i = 0; i < a.kept.size(); ++i) {
            const EdAny& x = a.kept[i]->SZBUFFER;
            const EdAny& y = b.kept[i]->SZBUFFER;
            ASSERT_EQ(x.type, y.type);
            if (a.records[i].find("SigValue=") != std::string::npos)
                continue;
            const std::size_t size = x.type->table->size;
            EXPECT_EQ(x.rec.heldBytes(size), y.rec.heldBytes(size)) << a.kept[i]->EDNO;
            EXPECT_EQ(std::memcmp(x.rec.get(), y.rec.get(), size), 0) << a.kept[i]->EDNO;
        }
    }
}

// A payment row holds the texts most payments hold alike as one value: the payments of a
// packet share the packet's kind and payments of one namespace share it. Its texts still cut
// as their widths say, and the day's index finds a payment by its author and by nothing longer.
TEST(DayLoad, PaymentRowsShareTheTextsTheyHoldAlike) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{1, 1000}, {2, 1000}, {3, 500}}));
    s.write("ED101_8.xml", payment(8, 500));
    s.write("ED101_9.xml", payment(9, 700));
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    ASSERT_EQ(u.PQED1__->records(), 5u);
    std::vector<tqED1__*> packet, single;
    for (tqED1__& e : *u.PQED1__)
        (e.EDNO < 8 ? packet : single).push_back(&e);
    ASSERT_EQ(packet.size(), 3u);
    ASSERT_EQ(single.size(), 2u);
    for (const tqED1__* e : packet) {
        EXPECT_EQ(e->SZPARENT_EDTYPE, "PacketEPD");
        EXPECT_TRUE(e->SZPARENT_EDTYPE.sharesWith(packet[0]->SZPARENT_EDTYPE));
        EXPECT_EQ(e->GPARENT_REF.EDNO, 100);
    }
    for (const tqED1__* e : single) {
        EXPECT_TRUE(e->SZPARENT_EDTYPE.empty());
        EXPECT_EQ(e->XMLNS, "urn:cbr-ru:ed:v2.0");
    }
    EXPECT_TRUE(single[0]->XMLNS.sharesWith(single[1]->XMLNS));
    // A shared value changed in one row stays as it was in the others.
    packet[0]->SZPARENT_EDTYPE = "PacketESID";
    EXPECT_EQ(packet[1]->SZPARENT_EDTYPE, "PacketEPD");
    // Texts held by value cut at their width on assignment, as the fixed texts do.
    packet[0]->MCI_SZSTATUS = std::string(40, 'a');
    EXPECT_EQ(packet[0]->MCI_SZSTATUS.view(), std::string(30, 'a'));
    packet[0]->SZTRIP = std::string_view("1\0 2", 4);
    EXPECT_EQ(packet[0]->SZTRIP, "1");
    EXPECT_TRUE(packet[1]->SZTRIP.empty());

    const EdDayIndex& index = *u.PQED;
    for (int no : {1, 2, 3, 8, 9})
        EXPECT_NE(index.find("4583001999", kDay(), no), nullptr) << no;
    EXPECT_EQ(index.find("45830019990", kDay(), 1), nullptr);
    EXPECT_EQ(index.find("4583001999000000", kDay(), 1), nullptr);
    EXPECT_EQ(index.find("458300199", kDay(), 1), nullptr);
    std::set<int32_t> taken;
    EXPECT_EQ(index.takeHighestFree("4583001999", kDay(), 3, 1, taken), 0);
    EXPECT_EQ(index.takeHighestFree("4583001999", kDay(), 9, 1, taken), 7);
    EXPECT_EQ(index.takeHighestFree("45830019990", kDay(), 3, 1, taken), 3);
}

// Only the plain files of the day folder itself are read, none larger than the limit; every
// file left out is named in the log with the reason.
TEST(DayLoad, OnlyPlainFilesOfTheFolderWithinTheLimit) {
    SmallDay s;
    s.write("PEPD_1.xml", epd(100, {{1, 1000}}));
    const std::string ed206 =
        "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"%\" EDDate=\"2026-03-05\" "
        "EDAuthor=\"4583001999\" BICCorr=\"044525000\" Sum=\"1\" TransDate=\"2026-03-05\" "
        "TransTime=\"10:00:00\" DC=\"1\"><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
        "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>";
    auto with = [&](const char* no) {
        std::string t = ed206;
        return t.replace(t.find('%'), 1, no);
    };
    fsys::create_directories(s.folder / "DIR.xml");
    s.write("DIR.xml/ED206_1.xml", with("61"));
    test::writeFile(s.dir / "outside.xml", with("62"));
    fsys::create_symlink(s.dir / "outside.xml", s.folder / "link.xml");
    s.write(".hidden.xml", with("63"));
    s.write("ED206_64.xml", with("64"));
    {
        // A sparse file just over the limit: nothing of it is read.
        std::ofstream big(s.folder / "big.xml", std::ios::binary);
    }
    fsys::resize_file(s.folder / "big.xml", DayBase::kMaxFileBytes + 1);
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    EXPECT_EQ(u.PQED1__->records(), 1u);
    EXPECT_TRUE(u.PQED->find("4583001999", kDay(), 64));
    for (int32_t no : {61, 62, 63})
        EXPECT_FALSE(u.PQED->find("4583001999", kDay(), no)) << no;
    EXPECT_EQ(u.PQFILES->records(), 2u);
    const std::string at = s.folder.string() + "/";
    std::set<std::string> skipped;
    for (const auto& l : *u.PQTRACE)
        if (l.SZDESC.str().rfind("Файл дня пропущен: ", 0) == 0) {
            EXPECT_EQ(l.ERROR, 1);
            skipped.insert(l.SZDESC.str());
        }
    EXPECT_EQ(skipped, (std::set<std::string>{
                           "Файл дня пропущен: " + at + ".hidden.xml - скрытый файл",
                           "Файл дня пропущен: " + at + "DIR.xml - папка",
                           "Файл дня пропущен: " + at +
                               "big.xml - размер 67108865 байт больше предела 67108864 байт "
                               "(64 МБ)",
                           "Файл дня пропущен: " + at + "link.xml - символическая ссылка"}));
    // A soft refresh with nothing changed does not say it again.
    const std::size_t before = u.PQTRACE->records();
    EXPECT_EQ(DayBase(u).mSoftRefresh(), 1);
    ASSERT_EQ(u.PQTRACE->records(), before + 1);
    EXPECT_EQ(u.PQTRACE->items().back().SZDESC.str(), "Мягкое обновление - Изменений нет");
    // A file read by name is held to the same limit.
    tqXML q;
    q.add(XmlKind::Root, 1, {}, "Задание", {});
    EXPECT_EQ(DayBase(u).mXML_ParseFile((s.folder / "big.xml").string(), q, 1, 1), -2);
    EXPECT_EQ(q.records(), 1u);
}

// The day reads its files by the date and time of their last write, the files of one moment in
// their listed order (by name), whatever cycles the order makes of the listing. A file that its
// DOS attributes mark hidden or system is left out as a hidden or no ordinary file is.
TEST(DayLoad, FilesGoByWriteTimeThenByNameAndTheirDosBitsCount) {
    SmallDay s;
    const std::string ed206 =
        "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"%\" EDDate=\"2026-03-05\" "
        "EDAuthor=\"4583001999\" BICCorr=\"044525000\" Sum=\"1\" TransDate=\"2026-03-05\" "
        "TransTime=\"10:00:00\" DC=\"1\"><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
        "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>";
    auto with = [&](int no) {
        std::string t = ed206;
        return t.replace(t.find('%'), 1, std::to_string(no));
    };
    // Minutes after the start of each file's last write, by its number.
    const std::vector<int> minutes = {5, 2, 5, 0, 9, 2, 0, 5, 7, 2, 1, 1};
    const auto start = fsys::file_time_type::clock::now() - std::chrono::hours(3);
    std::vector<std::pair<int, std::string>> expected;
    for (std::size_t k = 0; k < minutes.size(); ++k) {
        const std::string name = "ED206_" + std::string(k < 10 ? "0" : "") + std::to_string(k) +
                                 ".xml";
        s.write(name, with(static_cast<int>(k) + 1));
        fsys::last_write_time(s.folder / name, start + std::chrono::minutes(minutes[k]));
        if (k < 10)
            expected.emplace_back(minutes[k], name);
    }
    ASSERT_TRUE(fs::setAttributes((s.folder / "ED206_10.xml").string(), fs::AttrHidden));
    ASSERT_TRUE(fs::setAttributes((s.folder / "ED206_11.xml").string(), fs::AttrSystem));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(kDay()), 0);
    std::vector<std::string> read;
    for (const tqDayFile& f : *u.PQFILES)
        read.push_back(f.SZFN.str());
    std::vector<std::string> want;
    for (const auto& e : expected)
        want.push_back(e.second);
    EXPECT_EQ(read, want);
    const std::string at = s.folder.string() + "/";
    std::set<std::string> skipped;
    for (const auto& l : *u.PQTRACE)
        if (l.SZDESC.str().rfind("Файл дня пропущен: ", 0) == 0)
            skipped.insert(l.SZDESC.str());
    EXPECT_EQ(skipped, (std::set<std::string>{
                           "Файл дня пропущен: " + at + "ED206_10.xml - скрытый файл",
                           "Файл дня пропущен: " + at + "ED206_11.xml - не обычный файл"}));
}

// The day's files are read by their names inside their folders, each folder looked up once: the
// tag queue, the file rows and the log are those of files read one by one by their whole paths,
// for files of two folders in turns (one of Cyrillic name), Cyrillic names on disk in UTF-8 and
// in CP1251 bytes, and files changed between the listing and the parse: one gone, one made a
// folder, one renamed to another spelling (read, as by its path), one grown. Folders that are not
// there list nothing.
TEST(DayLoad, DayFilesReadInsideTheirFoldersAsByTheirPaths) {
    SmallDay s;
    const fsys::path other = s.dir / cp1251ToUtf8("ДЕНЬ");
    fsys::create_directories(other);
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
    const std::string ed206 =
        "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"%\" EDDate=\"2026-03-05\" "
        "EDAuthor=\"4583001999\" BICCorr=\"044525000\" Sum=\"1\" TransDate=\"2026-03-05\" "
        "TransTime=\"10:00:00\" DC=\"1\"><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
        "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>";
    auto single = [&](int no) {
        std::string t = ed206;
        return head + t.replace(t.find('%'), 1, std::to_string(no));
    };
    // Name on disk, folder, body; each a minute after the one before.
    const std::vector<std::tuple<std::string, fsys::path, std::string>> files = {
        {"PEPD_1.xml", s.folder, head + epd(100, {{1, 1000}, {2, 2000}})},
        {cp1251ToUtf8("Пакет_2.xml"), other, head + epd(200, {{3, 3000}})},
        {"ED206_3.xml", s.folder, single(3)},
        {"\xD1\xF7\xE5\xF2_4.xml", other, single(4)}, // "Счет_4.xml" in CP1251 bytes
        {"ED206_5.xml", s.folder, single(5)},
        {"ED206_6.xml", other, single(6)},
        {"ED206_7.xml", s.folder, single(7)},
        {"ED206_8.xml", other, single(8)},
    };
    const auto start = fsys::file_time_type::clock::now() - std::chrono::hours(2);
    for (std::size_t k = 0; k < files.size(); ++k) {
        const auto& [name, folder, body] = files[k];
        test::writeFile(folder / name, body);
        fsys::last_write_time(folder / name, start + std::chrono::minutes(k));
    }
    // A folder that is not there and a file named as a folder list nothing.
    Queue<tqFiles> list;
    std::string last;
    EXPECT_EQ(DayBase::mFindDayFiles(s.dir.str() + "/missing|" +
                                         (s.folder / "PEPD_1.xml").string() + "|" +
                                         s.folder.string() + "|" + s.dir.str() + "/ДЕНЬ",
                                     "*.xml", list, {}, &last),
              static_cast<int>(files.size()));
    EXPECT_EQ(last, s.dir.str() + "/ДЕНЬ/");
    std::stable_sort(list.items().begin(), list.items().end(),
                     [](const tqFiles& a, const tqFiles& b) {
                         return a.DATE != b.DATE ? a.DATE < b.DATE : a.TIME < b.TIME;
                     });
    ASSERT_EQ(list.records(), files.size());
    const std::vector<std::string> listed = {"PEPD_1.xml",  "Пакет_2.xml", "ED206_3.xml",
                                             "Счет_4.xml",  "ED206_5.xml", "ED206_6.xml",
                                             "ED206_7.xml", "ED206_8.xml"};
    for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(list[k + 1].NAME.str(), listed[k]) << k;
    // Between the listing and the parse.
    fsys::remove(s.folder / "ED206_5.xml");
    fsys::remove(other / "ED206_6.xml");
    fsys::create_directories(other / "ED206_6.xml");
    fsys::rename(s.folder / "ED206_7.xml", s.folder / "ed206_7.XML");
    test::writeFile(other / "ED206_8.xml", single(8) + std::string(100000, ' '));

    const auto dumpOf = [](const tqXML& q) {
        std::string out;
        for (std::size_t p = 1; p <= q.records(); ++p) {
            const auto e = q[p];
            out += std::to_string(static_cast<int>(e.kind())) + " " + std::to_string(e.LEVEL()) +
                   " " + std::string(e.SZPREFIX()) + ":" + std::string(e.STR()) + "=" +
                   std::string(e.DATA()) + " " + std::to_string(e.LFLAG()) + "\n";
        }
        return out;
    };
    const auto traceOf = [](cUFEBC& u) {
        std::string out;
        for (const auto& l : *u.PQTRACE)
            out += std::to_string(l.ERROR) + " " + l.SZDESC.str() + "\n";
        return out;
    };
    cUFEBC u;
    u.INIFILE = s.ini();
    u.mInit();
    u.mReadINI();
    tqXML byFolders;
    ASSERT_EQ(DayBase(u).mXML_ParseDayFiles(byFolders, list, "R"), 0);
    const std::string rows = [&] {
        std::string out;
        for (const tqDayFile& f : *u.PQFILES)
            out +=
                std::to_string(f.ID) + " " + f.SZFILE.str() + " " + std::to_string(f.LSKIP) + "\n";
        return out;
    }();
    cUFEBC plain;
    plain.INIFILE = s.ini();
    plain.mInit();
    plain.mReadINI();
    tqXML byPaths;
    byPaths.add(XmlKind::Root, 1, {}, "R", {});
    for (std::size_t k = 1; k <= list.records(); ++k)
        DayBase(plain).mXML_ParseFile(list[k].SZFULLNAME.view(), byPaths, static_cast<int32_t>(k),
                                      1);
    EXPECT_EQ(dumpOf(byFolders), dumpOf(byPaths));
    EXPECT_EQ(traceOf(u), traceOf(plain));
    // The files read, in the order listed; the two that could not be read are named.
    std::vector<std::string> read;
    for (std::size_t p = 1; p <= byFolders.records(); ++p)
        if (byFolders.kind(p) == XmlKind::File)
            read.push_back(std::to_string(byFolders[p].LFLAG()) + " " +
                           std::string(byFolders.name(p)));
    EXPECT_EQ(read, (std::vector<std::string>{"1 PEPD_1.xml", "2 Пакет_2.xml", "3 ED206_3.xml",
                                              "4 Счет_4.xml", "7 ED206_7.xml", "8 ED206_8.xml"}));
    const std::string trace = traceOf(u);
    for (const tqFiles* f : {list.get(5), list.get(6)})
        EXPECT_NE(trace.find("1 tcIO.ReadFile: не удалось прочитать файл " + f->SZFULLNAME.str()),
                  std::string::npos)
            << trace;
    EXPECT_NE(dumpOf(byFolders).find(":ED206= 0\n"), std::string::npos);
    EXPECT_EQ(rows.substr(0, rows.find('\n')), "1 " + list[1].SZFULLNAME.str() + " 0");
}

// ---- The duplicate rule and the date checks ---------------------------------------------------

TEST(DayRules, PaymentCopiesAreRegisteredAgainOthersAreLogged) {
    cUFEBC u;
    u.mInit();
    EXPECT_EQ(u.mXML_CheckUniqueED(EdLoadContext{}, "A", kDay(), "ED206", "ED206", 1), 0)
        << "no index: all new";
    EXPECT_TRUE(u.PQED->empty());
    EdLoadContext at;
    at.index = u.PQED.get();
    EXPECT_EQ(u.mXML_CheckUniqueED(at, "A", kDay(), "ED101", "ED101", 1), 0);
    EXPECT_EQ(u.mXML_CheckUniqueED(at, "A", kDay(), "ED101", "ED101", 1), -1);
    EXPECT_EQ(u.mXML_CheckUniqueED(at, "A", kDay(), "ED101", "ED101", 1), -1);
    EXPECT_EQ(u.PQED->records(), 3u);
    EXPECT_TRUE(u.PQTRACE->empty());
    EXPECT_EQ(u.mXML_CheckUniqueED(at, "A", kDay(), "ED205", "ED205", 2), 0);
    EXPECT_EQ(u.mXML_CheckUniqueED(at, "A", kDay(), "ED205", "ED205", 2), -1);
    ASSERT_EQ(u.PQTRACE->records(), 1u);
    EXPECT_EQ(u.PQTRACE->items()[0].ERROR, 8);
    // The index stays in key order.
    const auto rows = u.PQED->ordered();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto* a, auto* b) {
        return std::tie(a->EDNO, a->FCOPY) < std::tie(b->EDNO, b->FCOPY);
    }));
}

// Each registration names its own file, also when the files come in turns: a payment copied
// in a second file and a repeated message are registered with that file's number and path, the
// registrations of one file share one path, and removing a file takes only its own.
TEST(DayRules, RegistrationsKeepTheirOwnFileWhenFilesAlternate) {
    // The path found for each registration, and found once by the caller for the file's messages
    // (as a packet's load does).
    for (const bool foundOnce : {false, true}) {
        SCOPED_TRACE(foundOnce);
        cUFEBC u;
        u.mInit();
        tqDayFile a, b;
        a.ID = 1;
        a.SZFN = "PEPD_1.xml";
        a.SZFILE = "/day/vp2603/05/PEPD_1.xml";
        b.ID = 2;
        b.SZFN = "PEPD_2.xml";
        b.SZFILE = "/day/vp2603/05/PEPD_2.xml";
        u.PQFILES->add(a);
        u.PQFILES->add(b);
        auto in = [&](const tqDayFile& f) {
            EdLoadContext at;
            at.index = u.PQED.get();
            at.fileId = f.ID;
            at.file = u.dayFile(f.ID);
            if (foundOnce)
                at.filePath = at.index->filePath(at.file->SZFILE.view());
            return at;
        };
        EXPECT_EQ(u.mXML_CheckUniqueED(in(a), "A", kDay(), "ED101", "ED101", 1), 0);
        EXPECT_EQ(u.mXML_CheckUniqueED(in(a), "A", kDay(), "ED101", "ED101", 2), 0);
        EXPECT_EQ(u.mXML_CheckUniqueED(in(b), "A", kDay(), "ED101", "ED101", 1), -1) << "a copy";
        EXPECT_EQ(u.mXML_CheckUniqueED(in(b), "A", kDay(), "ED206", "ED206", 3), 0);
        EXPECT_EQ(u.mXML_CheckUniqueED(in(a), "A", kDay(), "ED206", "ED206", 3), -1) << "a repeat";
        EXPECT_EQ(u.mXML_CheckUniqueED(in(a), "A", kDay(), "ED101", "ED101", 4), 0);
        EXPECT_EQ(u.mXML_CheckUniqueED(in(b), "A", kDay(), "ED101", "ED101", 4), -1) << "a copy";
        EXPECT_EQ(u.mXML_CheckUniqueED(in(b), "A", kDay(), "ED101", "ED101", 5), 0);
        ASSERT_EQ(u.PQTRACE->records(), 1u);
        EXPECT_EQ(
            u.PQTRACE->items()[0].SZDESC.str(),
            "ED206 EDNo=3, EDDate=2026-03-05, EDAuthor=A уже загружен в файле 2. Пропускаем.");
        struct Want {
            int32_t no, fcopy, file;
        };
        const Want want[] = {{1, 0, 1}, {1, 1, 2}, {2, 0, 1}, {3, 0, 2},
                             {4, 0, 1}, {4, 1, 2}, {5, 0, 2}};
        const auto rows = u.PQED->ordered();
        ASSERT_EQ(rows.size(), std::size(want));
        const tqEDDay* first[3] = {};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const tqEDDay& r = *rows[i];
            EXPECT_EQ(r.EDNO, want[i].no) << i;
            EXPECT_EQ(r.FCOPY, want[i].fcopy) << i;
            EXPECT_EQ(r.ID_FILE, want[i].file) << i;
            EXPECT_EQ(r.GFILEPOS.ID, want[i].file) << i;
            EXPECT_EQ(r.GFILEPOS.SZFN.view(), (want[i].file == 1 ? a : b).SZFILE.view()) << i;
            const tqEDDay*& f = first[want[i].file];
            if (!f)
                f = &r;
            EXPECT_TRUE(r.GFILEPOS.SZFN.sharesWith(f->GFILEPOS.SZFN)) << i;
        }
        EXPECT_EQ(u.PQED->removeByFile(2), 4u);
        for (const tqEDDay* r : u.PQED->ordered())
            EXPECT_EQ(r->GFILEPOS.SZFN.view(), a.SZFILE.view());
        // A copy of a registration holds the path on after the day list lets it go.
        const tqEDDay kept = *u.PQED->find("A", kDay(), 1);
        u.PQED->free();
        EXPECT_EQ(kept.GFILEPOS.SZFN.view(), a.SZFILE.view());
    }
}

TEST(DayRules, DateChecksNameBothDates) {
    cUFEBC u;
    u.mInit();
    u.LDATE = dateFromYmd(2019, 3, 5);
    struct Case {
        int32_t date;
        bool notLater;
        int result;
    } cases[] = {{dateFromYmd(2019, 3, 4), false, 0},
                 {dateFromYmd(2019, 3, 5), false, 1},
                 {dateFromYmd(2019, 3, 4), true, 1},
                 {dateFromYmd(2019, 3, 6), true, 0}};
    for (const Case& c : cases) {
        u.PQTRACE->free();
        const int r = c.notLater ? u.mCheckEDDateNotLater("ED211 EDDate", c.date)
                                 : u.mCheckEDDate("ED211 EDDate", c.date);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(u.PQTRACE->records(), c.result ? 0u : 1u);
    }
    u.PQTRACE->free();
    u.mCheckEDDate("ED211 EDDate ", dateFromYmd(2019, 3, 4));
    EXPECT_EQ(u.PQTRACE->items()[0].SZDESC.str(),
              "ED211 EDDate Неверная Дата: 04.03.2019. Должна быть 05.03.2019.");
    EXPECT_EQ(u.PQTRACE->items()[0].ERROR, 2);
}

TEST(DayRules, AddressCheckOfPackets) {
    struct Case {
        const char* code;
        const char* main;
        const char* ns;
        const char* author;
        const char* receiver;
        int result;
        const char* text; // part of the level 9 line, "" when accepted
    } cases[] = {
        {"4525999000", "", "", "4583001999", "4525999000", -1, ". Пространство имен незадано."},
        {"", "", "urn:cbr-ru:ed:v2.0", "4583001999", "", -1, "Код банка незадан"},
        {"4525999000", "", "urn:cbr-ru:ed:v2.0", "4583001999", "", 0, ""},
        {"4525999000", "", "-", "4583001999", "4525999000", 0, ""},
        {"4525999000", "", "urn:cbr-ru:ed:v2.0", "4583001999", "1111111000", -1,
         "(4525999000)... Пакет"},
        {"4525999000", "4525999000", "urn:cbr-ru:ed:v2.0", "4583001999", "1111111000", -1,
         "(4525999000). Пакет"},
        {"4525999000", "4525999000", "urn:cbr-ru:ed:v2.0", "", "7777777000", 0, ""},
        {"4525999000", "", "urn:cbr-ru:ed:v2.0", "", "7777777000", -1, "Получатель неверен"},
        {"4525999000", "", "urn:cbr-ru:ed:v2.0", "2222222000", "", -1,
         "mXML_CheckNewData_2 Отправитель неверен: \"2222222000\""},
        {"4525999000", "", "urn:cbr-ru:ed:v2.0", "", "", -1, "Ни получатель, ни отправитель"},
    };
    for (const Case& c : cases) {
        cUFEBC u;
        u.mInit();
        u.LDATE = kDay();
        u.SZCODE = c.code;
        u.SZCODE_MAIN = c.main;
        u.SZCODE_SECOND = "7777777000";
        gEDRef ref;
        ref.EDNO = 1;
        ref.EDDATE = kDay();
        ref.EDAUTHOR = c.author;
        EXPECT_EQ(DayBase(u).mXML_CheckNewData("PacketEPD", ref, c.ns, c.receiver), c.result)
            << c.text;
        if (c.result == 0) {
            EXPECT_TRUE(u.PQTRACE->empty());
            continue;
        }
        ASSERT_EQ(u.PQTRACE->records(), 1u) << c.text;
        EXPECT_EQ(u.PQTRACE->items()[0].ERROR, 9);
        EXPECT_NE(u.PQTRACE->items()[0].SZDESC.str().find(c.text), std::string::npos)
            << u.PQTRACE->items()[0].SZDESC.str();
    }
    // A packet of the next day passes the address part and fails the date.
    cUFEBC u;
    u.mInit();
    u.LDATE = kDay();
    u.SZCODE = "4525999000";
    gEDRef ref;
    ref.EDAUTHOR = "4583001999";
    ref.EDDATE = kDay() + 1;
    EXPECT_EQ(DayBase(u).mXML_CheckNewData("PacketESID", ref, "x", ""), -1);
    EXPECT_EQ(u.PQTRACE->items()[0].SZDESC.str().substr(0, 20), "Обработка PacketESID");
}

TEST(DayRules, QuotedTextTable) {
    struct Case {
        const char* in;
        int result;
        const char* out;
    } cases[] = {
        {"ООО \"Ромашка\"", 0, "Ромашка"}, {"АО \"Банк \"Лютик\"", 0, "Банк \"Лютик\""},
        {"ЗАО 'Альфа'", 0, "Альфа"},       {"Без кавычек  ", -1, "Без кавычек"},
        {"A \"b\" c \"d\"", 0, "b"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(DayBase::mGetQuotedText(c.in, out, 255), c.result) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(DayRules, ED211TotalsFromFinalOrRunStatements) {
    cUFEBC u;
    u.mInit();
    u.LDATE = kDay();
    auto* l = u.PQof<gED211>("ED211");
    ASSERT_NE(l, nullptr);
    auto st = [](int kind, int session, int64_t enter, int64_t deb, int64_t cred, int64_t out) {
        gED211 s;
        s.ABSTRACTKIND = kind;
        s.INQUIRYSESSION = session;
        s.ENTERBAL.v = enter;
        s.DEBETSUM.v = deb;
        s.CREDITSUM.v = cred;
        s.OUTBAL.v = out;
        return s;
    };
    l->push_back(st(1, 2, 200, 10, 20, 210));
    l->push_back(st(1, 1, 100, 5, 105, 200));
    l->push_back(st(1, 2, 999, 999, 999, 999)); // the same run again: skipped
    gED211 byRequest = st(1, 3, 1, 1, 1, 1);
    byRequest.GINITIALED.EDNO = 7;
    l->push_back(byRequest);
    DayBase(u).mED211_Turnover();
    EXPECT_EQ(u.SUM[0].v, 100);
    EXPECT_EQ(u.SUM[1].v, 125);
    EXPECT_EQ(u.SUM[2].v, 15);
    EXPECT_EQ(u.SUM[3].v, 210);
    l->push_back(st(0, 0, 1000, 1, 2, 1001));
    DayBase(u).mED211_Turnover();
    EXPECT_EQ(u.SUM[0].v, 1000);
    EXPECT_EQ(u.SUM[3].v, 1001);
}

TEST(DayRules, CountsPerTypeKeepKeyOrder) {
    cUFEBC u;
    u.mInit();
    for (const char* t : {"ED206", "ED101", "ED101", "PacketESID", "ED101"})
        u.mCountEDType(t);
    ASSERT_EQ(u.PQLISTED->records(), 2u);
    EXPECT_EQ(u.PQLISTED->items()[0].SZED.str(), "ED101");
    EXPECT_EQ(u.PQLISTED->items()[0].COUNT, 3);
    EXPECT_EQ(u.PQLISTED->items()[1].COUNT, 1);
}

// ---- The packet search with its KA check --------------------------------------------------

const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct FakeIsvk : IsvkFacade {
    int answer = 1;
    int calls = 0;
    // The client decodes Base64 for the object (command 19).
    bool base64Decode(std::string_view text, std::string& out) override {
        out.clear();
        uint32_t acc = 0;
        int bits = 0;
        for (char c : text) {
            const char* p = std::strchr(kB64, c);
            if (!p || !c)
                continue;
            acc = (acc << 6) | static_cast<uint32_t>(p - kB64);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += static_cast<char>((acc >> bits) & 0xff);
            }
        }
        return true;
    }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int checkKA(std::string_view, std::string_view, int32_t) override {
        ++calls;
        return answer;
    }
};

std::string envelopeFile(const std::string& inner) {
    const char* b64 = kB64;
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < inner.size(); i += 3) {
        const uint32_t v =
            (uint8_t(inner[i]) << 16) | (uint8_t(inner[i + 1]) << 8) | uint8_t(inner[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += b64[(v >> k) & 63];
    }
    if (i < inner.size()) {
        uint32_t v = uint8_t(inner[i]) << 16;
        if (i + 1 < inner.size())
            v |= uint8_t(inner[i + 1]) << 8;
        out += b64[(v >> 18) & 63];
        out += b64[(v >> 12) & 63];
        out += i + 1 < inner.size() ? b64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return "<SigEnvelope><SigContainer><MACValue>S0E=</MACValue></SigContainer><Object>" + out +
           "</Object></SigEnvelope>";
}

const char* kEsid = "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\"><ED206 EDNo=\"8\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" Sum=\"5\"/></PacketESID>";

TEST(PacketSearch, CheckedEnvelopeGivesItsPacket) {
    test::TempDir dir;
    test::writeFile(dir / "p.xml", envelopeFile(kEsid));
    for (int answer : {1, 0}) {
        test::ScriptedUi ui;
        ui.on("", "Поверка КА не прошла", BtnOk);
        cUFEBC u;
        u.mInit();
        FakeIsvk isvk;
        isvk.answer = answer;
        u.PCISVK = &isvk;
        tqXML q;
        DayBase(u).mXML_LoadFile(q, (dir / "p.xml").string());
        gPacket g;
        std::vector<tqED2> others;
        std::vector<tqED1__> pays;
        const int r = PacketReader(u).mXML_GetPacketEDs(g, others, pays, q);
        EXPECT_EQ(isvk.calls, 1);
        if (answer == 1) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(g.FKA, 1);
            EXPECT_EQ(g.FKA_RESULT, 1);
            EXPECT_EQ(g.SZKA_BASE64.str(), "S0E=");
            EXPECT_EQ(g.GRSTR, kEsid);
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others[0].EDNO, 8);
            EXPECT_TRUE(ui.boxes().empty());
        } else {
            // Refused: nothing read, nothing written, one box.
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(others.empty());
            ASSERT_EQ(ui.boxes().size(), 1u);
        }
    }
}

TEST(PacketSearch, NoClientMeansNotChecked) {
    test::TempDir dir;
    test::writeFile(dir / "p.xml", envelopeFile(kEsid));
    test::ScriptedUi ui;
    ui.on("", "Поверка КА не прошла", BtnOk);
    cUFEBC u;
    u.mInit();
    tqXML q;
    DayBase(u).mXML_LoadFile(q, (dir / "p.xml").string());
    gPacket g;
    std::vector<tqED2> others;
    std::vector<tqED1__> pays;
    EXPECT_EQ(PacketReader(u).mXML_GetPacketEDs(g, others, pays, q), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(PacketSearch, EnvelopeInsideEnvelopeIsNotOpened) {
    test::TempDir dir;
    test::writeFile(dir / "p.xml", envelopeFile(envelopeFile(kEsid)));
    cUFEBC u;
    u.mInit();
    FakeIsvk isvk;
    u.PCISVK = &isvk;
    tqXML q;
    DayBase(u).mXML_LoadFile(q, (dir / "p.xml").string());
    gPacket g;
    std::vector<tqED2> others;
    std::vector<tqED1__> pays;
    test::ScriptedUi ui;
    ui.allowAll();
    EXPECT_EQ(PacketReader(u).mXML_GetPacketEDs(g, others, pays, q), 0);
    EXPECT_EQ(isvk.calls, 1);
    EXPECT_TRUE(others.empty());
}

TEST(PacketSearch, KaRefusedInTheDayLoadTakesNothing) {
    SampleDay s;
    Day d(s);
    FakeIsvk isvk;
    isvk.answer = 0;
    d.u.PCISVK = &isvk;
    d.u.ID_CERT = 3; // the key profile the codes are checked with
    d.load();
    EXPECT_FALSE(d.u.PQED->find("4583001999", kDay(), 60));
    EXPECT_FALSE(d.u.PQED->find("4583001999", kDay(), 600));
    isvk.answer = 1;
    Day e(s);
    e.u.PCISVK = &isvk;
    e.u.ID_CERT = 3;
    e.load();
    EXPECT_TRUE(e.u.PQED->find("4583001999", kDay(), 60));
    for (const tqDayFile& f : *e.u.PQFILES)
        EXPECT_EQ(f.FUNVERIFIED, 0);
}

// With the client but no key profile chosen, nothing can check the envelopes' codes: the load
// says so once in its log, asks the client nothing, and takes the envelopes as unchecked.
TEST(PacketSearch, NoKeyProfileIsSaidOnceAndTheEnvelopesStayUnchecked) {
    SampleDay s;
    Day d(s);
    FakeIsvk isvk;
    isvk.answer = 0;
    d.u.PCISVK = &isvk;
    d.u.ID_CERT = 0;
    d.load();
    EXPECT_EQ(isvk.calls, 0);
    EXPECT_TRUE(d.u.PQED->find("4583001999", kDay(), 60));
    std::size_t said = 0;
    for (std::size_t i = 1; i <= d.u.PQERROR->records(); ++i)
        said += d.u.PQERROR->get(i)->SZDESC.view().find("Профиль ключей") != std::string_view::npos;
    EXPECT_EQ(said, 1u);
    bool unchecked = false;
    for (const tqDayFile& f : *d.u.PQFILES)
        unchecked = unchecked || f.FUNVERIFIED == 1;
    EXPECT_TRUE(unchecked);
}

// ---- Packets read field by field -------------------------------------------------------------

TEST(PacketRead, HeaderSumsSessionsAndSkips) {
    test::TempDir dir;
    test::writeFile(dir / "p.xml",
                    "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" Sum=\"150000\" EDQuantity=\"1\"><ED112 EDNo=\"1\">"
                    "<X/></ED112></PacketEPD>");
    test::writeFile(dir / "s.xml",
                    "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"6\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\"><Session SessionID=\"3\"/><ED231 EDNo=\"1\"/>"
                    "<ED206 EDNo=\"2\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/>"
                    "<ED206 EDNo=\"3\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                    "SessionID=\"1\"/></PacketESID>");
    cUFEBC u;
    u.mInit();
    tqXML q;
    DayBase(u).mXML_LoadFile(q, (dir / "p.xml").string());
    gPacket g;
    std::vector<tqED1__> pays;
    std::vector<tqED2> others;
    std::size_t pos = 3;
    EXPECT_EQ(PacketReader(u).mXML_gPacketEPD(g, 0, pays, pos, q), 0);
    EXPECT_EQ(g.SUM.v, 150000);
    EXPECT_EQ(g.EDNO, 5);
    EXPECT_EQ(g.EDAUTHOR.str(), "4583001999");
    ASSERT_EQ(u.PQXMLERROR->records(), 1u) << "one line for the unknown ED112, none below it";
    DayBase(u).mXML_LoadFile(q, (dir / "s.xml").string());
    pos = 3;
    EXPECT_EQ(PacketReader(u).mXML_gPacketESID(g, 0, others, pos, q), 0);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(
        edValueText(*others[0].SZBUFFER.type->table, others[0].SZBUFFER.rec.get(), "SESSIONID"),
        "3");
    EXPECT_EQ(
        edValueText(*others[1].SZBUFFER.type->table, others[1].SZBUFFER.rec.get(), "SESSIONID"),
        "1");
    EXPECT_EQ(g.GFILEPOS.ID, 0);
}

// ---- ED999 --------------------------------------------------------------------------------

TEST(ED999, WrittenFileReadsBackAndLinksToItsAnswer) {
    cUFEBC u;
    u.mInit();
    gED999 r;
    r.EDNO = 17;
    r.EDDATE = kDay();
    r.EDAUTHOR = "4525999000";
    std::string xml;
    EXPECT_EQ(mED999_2_XML(u, xml, 0, r), 1);
    EXPECT_EQ(xml.find("CreationDateTime"), std::string::npos);
    EXPECT_EQ(xml.find("SigValue"), std::string::npos);
    test::TempDir dir;
    test::writeFile(dir / "e.xml", xml);
    if (test::haveProgram("xmllint")) {
        const auto v =
            test::run({"xmllint", "--xpath", "string(/*/@EDNo)", (dir / "e.xml").string()});
        EXPECT_EQ(v.out.substr(0, 2), "17");
    }
    tqXML q;
    DayBase(u).mXML_LoadFile(q, (dir / "e.xml").string());
    EdAny a = edRegistry().make("ED999");
    std::size_t pos = q.find("ED999");
    ASSERT_EQ(edRegistry().read(u, a, q, pos, 4), 0);
    const auto& back = *static_cast<gED999*>(a.rec.get());
    EXPECT_EQ(back.EDNO, 17);
    EXPECT_EQ(back.GFILEPOS.ID, 4);
    u.LDATE = kDay();
    EXPECT_EQ(edRegistry().load(u, a, 4, 0), 0);
    EdLoadContext day;
    day.fileId = 4;
    day.index = u.PQED.get();
    EXPECT_EQ(edRegistry().load(u, a, day), 0);
    EXPECT_EQ(edRegistry().load(u, a, day), -1) << "registered once";
    // Two ED201: the first one that refers to the probe links; another author does not.
    auto* l201 = u.PQof<gED201>("ED201");
    gED201 other;
    other.EDNO = 1;
    other.GEDREFID.EDNO = 17;
    other.GEDREFID.EDDATE = kDay();
    other.GEDREFID.EDAUTHOR = "0000000000";
    gED201 first = other;
    first.EDNO = 2;
    first.CTRLCODE = "3001";
    first.GEDREFID.EDAUTHOR = "4525999000";
    gED201 second = first;
    second.EDNO = 3;
    l201->push_back(other);
    l201->push_back(first);
    l201->push_back(second);
    mLinkAnswersED999(u);
    // By reference: the loaded probe opens in its window in view mode; another key, nothing.
    struct Views : IncomingWindows {
        std::vector<int32_t> probes;
        int viewPacket(cUFEBC&, gPacket&, std::vector<tqED1__>&, std::vector<tqED2>&,
                       int) override {
            return 0;
        }
        int viewEnvelope(cUFEBC&, gEnvelope&, int) override { return 0; }
        int viewED999(cUFEBC&, gED999& r, int mode) override {
            probes.push_back(r.EDNO);
            EXPECT_EQ(mode, 0);
            return 0;
        }
        void viewCheckErrors(cUFEBC&, RegisterCheck&) override {}
    } views;
    IncomingWindows* before = IncomingWindows::bind(&views);
    edRegistry().viewByRef(u, "ED999", "4525999000", kDay(), 17);
    edRegistry().viewByRef(u, "ED999", "4525999000", kDay(), 18);
    IncomingWindows::bind(before);
    EXPECT_EQ(views.probes, std::vector<int32_t>{17});
    const auto& probe = u.PQof<gED999>("ED999")->front();
    EXPECT_EQ(probe.GREPLY.EDTYPE, 201);
    EXPECT_EQ(probe.GREPLY.GEDREF.EDNO, 2);
    EXPECT_EQ(probe.GREPLY.CTRLCODE.str(), "3001");
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The tool prints the day in UTF-8; after a change made by a program, the soft refresh's
// report equals a fresh load's.
TEST(DayLoadTool, ReportAndRefreshAfterAProgram) {
    SampleDay s;
    const auto script =
        test::writeScript(s.dir, "change.sh",
                          "rm '" + s.file("ED999_05_000000080.xml").string() +
                              "'\nprintf '<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" "
                              "EDNo=\"91\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/>' > '" +
                              s.file("ED206_05_000000091.xml").string() + "'\n");
    const auto r = test::tqtool({"day-load", "--ini", s.ini(), "--date", "2026-03-05", "--dump",
                                 "listed", "--refresh-after", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::size_t cut = r.out.find("== refresh\n");
    ASSERT_NE(cut, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("payments\t5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(test::utf8(u8"log8\t2\n")), std::string::npos);
    const auto fresh =
        test::tqtool({"day-load", "--ini", s.ini(), "--date", "2026-03-05", "--dump", "listed"});
    auto lines = [](const std::string& text) {
        std::multiset<std::string> m;
        for (std::size_t p = 0; p < text.size();) {
            const std::size_t e = text.find('\n', p);
            const std::string l = text.substr(p, e - p);
            // The counts of lists and types; the logs and tag totals differ by nature.
            if (l.rfind("log", 0) != 0 && l.rfind("tags", 0) != 0)
                m.insert(l);
            p = e == std::string::npos ? text.size() : e + 1;
        }
        return m;
    };
    EXPECT_EQ(lines(r.out.substr(cut + 11)), lines(fresh.out));
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST(DayLoadTool, PacketOfAFileWithItsKaState) {
    SampleDay s;
    const auto r = test::tqtool({"ufebs-packet", s.file("PEPD_05_000000100.xml").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("packet\tPacketEPD\t100\t2026-03-05\t4583001999"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ka\t0\t0"), std::string::npos);
    std::size_t n = 0;
    for (std::size_t p = r.out.find("payment\t"); p != std::string::npos;
         p = r.out.find("payment\t", p + 1))
        ++n;
    if (test::haveProgram("xmllint")) {
        EXPECT_EQ(static_cast<int>(n), xcount(s.file("PEPD_05_000000100.xml"), pay("PacketEPD")));
    }
    // No packet in the file: the call fails, the tool says so by its exit code.
    EXPECT_NE(test::tqtool({"ufebs-packet", s.file("ED206_05_000000052.xml").string()}).exitCode,
              0);
}

} // namespace
} // namespace tq
