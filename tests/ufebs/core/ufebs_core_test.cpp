// The UFEBS object's writer, the tag-reader protocol with the shared readers, entity decoding,
// masks, the account key and the lookups.
#include "common/xml.h"
#include "platform/chunk_text.h"
#include "platform/clock.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace tq {
namespace {

// A tag queue of a text as the readers see it: the document's root at position 3.
struct Parsed {
    cXML x;
    tqXML q;
    explicit Parsed(std::string_view text) {
        x.mInit();
        x.FXML = 1;
        x.mBuff2XML(q, "root", text, "t.xml");
    }
};

std::vector<std::string> errors(cUFEBC& u) {
    u.mInit();
    std::vector<std::string> v;
    for (const auto& e : *u.PQXMLERROR)
        v.push_back(std::string(e.SZDESC.view()));
    return v;
}

// ---- The writer -----------------------------------------------------------------------------

// A packed record comes back byte for byte whatever its bytes: stretches at either end, zero
// gaps shorter and longer than a stretch header, stretches and gaps whose lengths take two and
// three groups of 7 bits, sizes that are no multiple of 8, nothing at all and nothing zero.
// Packing keeps only the non-zero stretches.
constexpr std::size_t kPackBig = 40000;
std::shared_ptr<void> makeBig() {
    return std::shared_ptr<void>(new unsigned char[kPackBig](),
                                 [](void* p) { delete[] static_cast<unsigned char*>(p); });
}

TEST(EdRecordPack, EveryPatternComesBackByteForByte) {
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<std::pair<std::size_t, std::size_t>> ones; // [from, to) set non-zero
        std::size_t most;                                      // packed bytes at most
        bool exact = false;                                    // packed bytes exactly
    };
    const Case cases[] = {
        {"all zero", 4168, {}, 0},
        {"all set", 4171, {{0, 4171}}, 4171 + 4},
        {"first and last byte", 4171, {{0, 1}, {4170, 4171}}, 8},
        {"gaps of 1 to 6", 200, {{3, 5}, {6, 8}, {10, 12}, {15, 17}, {21, 23}, {28, 30}}, 40},
        {"a stretch of 200", 1000, {{300, 500}}, 204},
        {"a gap of 20000", kPackBig, {{5, 9}, {20009, 20013}, {kPackBig - 1, kPackBig}}, 24},
        {"words half set", 64, {{4, 8}, {12, 16}, {20, 24}}, 30},
        // Three zero bytes stay inside a stretch, four end it: four stretches of 59, 66, 116
        // and 45 bytes with two header bytes each.
        {"gaps of 3 and 4 across blocks",
         300,
         {{1, 20}, {23, 60}, {64, 66}, {69, 130}, {134, 190}, {193, 250}, {254, 299}},
         294,
         true},
    };
    for (const Case& c : cases) {
        std::shared_ptr<void> whole = makeBig();
        auto* b = static_cast<unsigned char*>(whole.get());
        std::vector<unsigned char> want(c.size);
        unsigned char v = 1;
        for (const auto& [from, to] : c.ones)
            for (std::size_t i = from; i < to; ++i, v = static_cast<unsigned char>(v % 255 + 1))
                want[i] = b[i] = v;
        EdRecord r(std::move(whole));
        r.pack(c.size, makeBig);
        ASSERT_TRUE(r.packed()) << c.what;
        const std::size_t held = r.heldBytes(c.size);
        EXPECT_LE(held, c.most) << c.what;
        if (c.exact) {
            EXPECT_EQ(held, c.most) << c.what;
        }
        EdRecord copy = r;
        const auto* got = static_cast<const unsigned char*>(copy.get());
        EXPECT_FALSE(r.packed()) << c.what;
        EXPECT_EQ(std::vector<unsigned char>(got, got + c.size), want) << c.what;
        // Bytes after the record's size were never its own: they come back cleared.
        if (c.size < kPackBig) {
            EXPECT_EQ(got[c.size], 0) << c.what;
        }
        // The same record packed from the ranges written, listed in any order and wider than
        // the bytes they hold: the same packed bytes, and the image is left cleared.
        std::shared_ptr<void> image = makeBig();
        auto* m = static_cast<unsigned char*>(image.get());
        std::memcpy(m, want.data(), c.size);
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (auto it = c.ones.rbegin(); it != c.ones.rend(); ++it)
            ranges.emplace_back(static_cast<uint32_t>(it->first),
                                static_cast<uint32_t>(std::min(it->second + 3, c.size)));
        EdRecord fromRanges = EdRecord::packedFrom(m, c.size, makeBig, ranges, true);
        EXPECT_TRUE(ranges.empty()) << c.what;
        EXPECT_TRUE(std::all_of(m, m + c.size, [](unsigned char x) { return x == 0; })) << c.what;
        EXPECT_EQ(fromRanges.heldBytes(c.size), held) << c.what;
        const auto* again = static_cast<const unsigned char*>(fromRanges.get());
        EXPECT_EQ(std::vector<unsigned char>(again, again + c.size), want) << c.what;
    }
}

// A record packed from the ranges written into it packs to what the whole record packs to,
// whatever the ranges: in any order, overlapping, wider than the bytes they hold, ending at the
// record's end or within its last 32 bytes, with zero runs inside them shorter and longer than
// the gap that ends a stretch, in records shorter than 32 bytes and of thousands.
TEST(EdRecordPack, FromRangesAsFromTheWholeRecord) {
    std::mt19937 rnd(11);
    auto below = [&](std::size_t n) { return n ? static_cast<std::size_t>(rnd() % n) : 0; };
    const std::size_t sizes[] = {1, 3, 7, 31, 32, 33, 63, 64, 65, 100, 2792, 4171};
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t size = sizes[below(std::size(sizes))];
        std::vector<unsigned char> want(size, 0);
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        const std::size_t count = below(30);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t from = below(4) == 0 ? size - std::min(size, below(40)) : below(size);
            const std::size_t wide = below(3) == 0 ? below(300) : below(12);
            const std::size_t to = std::min(size, from + wide);
            ranges.emplace_back(static_cast<uint32_t>(from), static_cast<uint32_t>(to));
            // Bytes set within the range: none, some, all, or runs of zero bytes of 1 to 6.
            const unsigned kind = static_cast<unsigned>(below(4));
            for (std::size_t i = from; i < to;) {
                if (kind == 3) {
                    const std::size_t zeros = 1 + below(6), ones = 1 + below(5);
                    for (std::size_t z = 0; z < zeros && i < to; ++z)
                        want[i++] = 0;
                    for (std::size_t o = 0; o < ones && i < to; ++o)
                        want[i++] = static_cast<unsigned char>(1 + below(255));
                    continue;
                }
                const bool set = kind == 2 || (kind == 1 && below(2) == 0);
                want[i++] = set ? static_cast<unsigned char>(1 + below(255)) : 0;
            }
        }
        std::shared_ptr<void> whole = makeBig();
        std::memcpy(whole.get(), want.data(), size);
        EdRecord plain(std::move(whole));
        plain.pack(size, makeBig);
        ASSERT_TRUE(plain.packed());
        std::shared_ptr<void> image = makeBig();
        auto* m = static_cast<unsigned char*>(image.get());
        std::memcpy(m, want.data(), size);
        std::shuffle(ranges.begin(), ranges.end(), rnd);
        EdRecord fromRanges = EdRecord::packedFrom(m, size, makeBig, ranges, true);
        ASSERT_TRUE(fromRanges.packed());
        EXPECT_TRUE(ranges.empty());
        ASSERT_TRUE(std::all_of(m, m + kPackBig, [](unsigned char x) { return x == 0; }))
            << "trial " << trial;
        ASSERT_EQ(fromRanges.heldBytes(size), plain.heldBytes(size)) << "trial " << trial;
        const auto* a = static_cast<const unsigned char*>(fromRanges.get());
        const auto* b = static_cast<const unsigned char*>(plain.get());
        ASSERT_EQ(std::vector<unsigned char>(a, a + size), want) << "trial " << trial;
        ASSERT_EQ(std::vector<unsigned char>(b, b + size), want) << "trial " << trial;
    }
}

// The packed bytes of a record as its stretches define them: a stretch runs from a non-zero
// byte to the last non-zero byte before four zero bytes in a row (or the record's end), and
// takes the numbers of the zero bytes before it and of its length, then its bytes.
std::size_t packedBytesOf(const std::vector<unsigned char>& rec) {
    const auto numberBytes = [](std::size_t v) {
        std::size_t n = 1;
        for (; v >= 0x80; v >>= 7)
            ++n;
        return n;
    };
    std::size_t held = 0, last = 0;
    for (std::size_t i = 0; i < rec.size();) {
        if (!rec[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        for (std::size_t j = i + 1; j < rec.size() && j - end < 4; ++j)
            if (rec[j])
                end = j + 1;
        held += numberBytes(i - last) + numberBytes(end - i) + (end - i);
        last = end;
        i = end;
    }
    return held;
}

// Stretches that meet at the places the packing reads its blocks from: gaps of one to six zero
// bytes (three stay inside a stretch, four end it) starting a few bytes before an edge of 32 or
// 64 bytes and reaching past it, stretches that end at the record's last byte or a few bytes
// before it, in records of sizes that are no multiple of 32 and a payment's size; listed as one
// range over the record, as ranges over each stretch a few bytes wider (cut at the record's
// end) in any order, or as ranges that stop at the record's end. Packed from the ranges, each
// record holds what pack() makes of the whole record and what its stretches say, and comes back
// byte for byte.
TEST(EdRecordPack, StretchesAcrossBlockEdgesPackAsTheWholeRecord) {
    std::mt19937 rnd(5);
    const std::size_t sizes[] = {37, 70, 100, 161, 2792, 4171};
    for (const std::size_t size : sizes) {
        for (const std::size_t edge : {32, 64, 96, 128, 2752}) {
            if (edge + 16 > size)
                continue;
            for (std::size_t gap = 1; gap <= 6; ++gap) {
                for (std::size_t before = 0; before <= 6; ++before) {
                    for (const int layout : {0, 1, 2}) {
                        std::vector<unsigned char> want(size, 0);
                        std::vector<std::pair<std::size_t, std::size_t>> set;
                        // A stretch up to the gap, the gap from `before` bytes ahead of the edge,
                        // then a stretch after it; a further stretch three to five bytes on.
                        const std::size_t gapAt = edge - before;
                        const std::size_t head = 1 + rnd() % 9, tail = 1 + rnd() % 9;
                        set.emplace_back(gapAt - std::min(gapAt, head), gapAt);
                        const std::size_t next = gapAt + gap;
                        set.emplace_back(next, std::min(size, next + tail));
                        const std::size_t again = set.back().second + 3 + rnd() % 3;
                        if (again < size)
                            set.emplace_back(again, std::min(size, again + 1 + rnd() % 40));
                        // Half of them end at the record's last byte.
                        if (layout != 0 || rnd() % 2)
                            set.emplace_back(size - 1 - std::min<std::size_t>(size - 1, rnd() % 3),
                                             size);
                        for (const auto& [from, to] : set)
                            for (std::size_t i = from; i < to; ++i)
                                want[i] = static_cast<unsigned char>(1 + rnd() % 255);
                        std::vector<std::pair<uint32_t, uint32_t>> ranges;
                        if (layout == 0) {
                            ranges.emplace_back(0, static_cast<uint32_t>(size));
                        } else {
                            for (const auto& [from, to] : set) {
                                const std::size_t wide = layout == 1 ? rnd() % 5 : size;
                                ranges.emplace_back(static_cast<uint32_t>(from),
                                                    static_cast<uint32_t>(std::min(size, to + wide)));
                            }
                            std::shuffle(ranges.begin(), ranges.end(), rnd);
                        }
                        std::shared_ptr<void> whole = makeBig();
                        std::memcpy(whole.get(), want.data(), size);
                        EdRecord plain(std::move(whole));
                        plain.pack(size, makeBig);
                        std::shared_ptr<void> image = makeBig();
                        auto* m = static_cast<unsigned char*>(image.get());
                        std::memcpy(m, want.data(), size);
                        EdRecord fromRanges = EdRecord::packedFrom(m, size, makeBig, ranges, true);
                        const std::string what = "size " + std::to_string(size) + " edge " +
                                                 std::to_string(edge) + " gap " +
                                                 std::to_string(gap) + " before " +
                                                 std::to_string(before) + " layout " +
                                                 std::to_string(layout);
                        ASSERT_TRUE(fromRanges.packed()) << what;
                        ASSERT_TRUE(std::all_of(m, m + kPackBig, [](unsigned char x) { return x == 0; }))
                            << what;
                        ASSERT_EQ(fromRanges.heldBytes(size), packedBytesOf(want)) << what;
                        ASSERT_EQ(plain.heldBytes(size), packedBytesOf(want)) << what;
                        const auto* a = static_cast<const unsigned char*>(fromRanges.get());
                        ASSERT_EQ(std::vector<unsigned char>(a, a + size), want) << what;
                    }
                }
            }
        }
    }
}

// A record packed from its ranges takes the room of its packed bytes in its thread's chunk,
// whatever room the ranges it came from would allow (wide ranges over a few bytes, ranges of
// thousands): the room taken grows by the packed bytes alone, a record of as many packed bytes
// takes as much room however it was written, and one whose packed bytes pass the largest block
// takes none there.
TEST(EdRecordPack, PackedRecordsTakeTheRoomOfTheirBytes) {
    std::thread maker([] {
        std::shared_ptr<void> image = makeBig();
        auto* m = static_cast<unsigned char*>(image.get());
        // The room one record takes: where the next block stands before it and after it (in one
        // chunk: the thread's chunk is renewed first when little of it is left).
        auto roomOf = [&](std::size_t size, std::vector<std::pair<uint32_t, uint32_t>> ranges,
                          std::size_t& held, std::vector<EdRecord>& keep) -> std::ptrdiff_t {
            if (!text_chunks::nextBlock(text_chunks::kMaxBlock))
                (void)text_chunks::takeBlock(text_chunks::kMaxBlock);
            const char* at = text_chunks::nextBlock(1);
            keep.push_back(EdRecord::packedFrom(m, size, makeBig, ranges, true));
            held = keep.back().heldBytes(size);
            return text_chunks::nextBlock(1) - at;
        };
        std::vector<EdRecord> keep;
        (void)text_chunks::takeBlock(16); // the thread's first chunk
        struct Case {
            std::size_t size, set, from, to; // `set` bytes non-zero from `from`, listed [from, to)
        };
        const Case cases[] = {
            {2792, 2, 100, 102},    {2792, 2, 100, 700},    {2792, 2, 0, 2792},
            {2792, 18, 100, 118},   {2792, 18, 100, 2000},  {2792, 34, 100, 134},
            {2792, 34, 64, 2792},   {4171, 200, 3971, 4171}, {4171, 200, 0, 4171},
            {4171, 1000, 0, 4171},
        };
        std::ptrdiff_t room[std::size(cases)];
        std::size_t held[std::size(cases)];
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            for (std::size_t k = 0; k < c.set; ++k)
                m[c.from + k] = static_cast<unsigned char>(1 + k % 200);
            room[i] = roomOf(c.size,
                             {{static_cast<uint32_t>(c.from), static_cast<uint32_t>(c.to)}},
                             held[i], keep);
            ASSERT_TRUE(std::all_of(m, m + kPackBig, [](unsigned char x) { return x == 0; }))
                << i;
            ASSERT_GT(room[i], 0) << i;
            EXPECT_EQ(room[i] % static_cast<std::ptrdiff_t>(text_chunks::kBlockAlign), 0) << i;
        }
        // The same bytes listed tight or wide: the same room.
        EXPECT_EQ(room[0], room[1]);
        EXPECT_EQ(room[0], room[2]);
        EXPECT_EQ(room[3], room[4]);
        EXPECT_EQ(room[5], room[6]);
        EXPECT_EQ(room[7], room[8]);
        // Sixteen packed bytes more, sixteen bytes of room more (2 + 2, 18 + 2, 34 + 2 bytes).
        EXPECT_EQ(held[3], held[0] + 16);
        EXPECT_EQ(room[3], room[0] + 16);
        EXPECT_EQ(held[5], held[3] + 16);
        EXPECT_EQ(room[5], room[3] + 16);
        // Either side of the block's alignment.
        const auto more = static_cast<std::ptrdiff_t>(held[9] - held[7]);
        EXPECT_GT(room[9] - room[7], more - 16);
        EXPECT_LT(room[9] - room[7], more + 16);
        // Packed bytes past the largest block stand in the heap.
        for (std::size_t k = 0; k < 4500; ++k)
            m[k] = static_cast<unsigned char>(1 + k % 200);
        std::vector<std::pair<uint32_t, uint32_t>> all{{0, 4600}};
        const char* at = text_chunks::nextBlock(1);
        keep.push_back(EdRecord::packedFrom(m, 4600, makeBig, all, true));
        EXPECT_GT(keep.back().heldBytes(4600), text_chunks::kMaxBlock);
        EXPECT_EQ(text_chunks::nextBlock(1), at);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto* got = static_cast<const unsigned char*>(keep[i].get());
            for (std::size_t k = 0; k < cases[i].size; ++k) {
                const bool set = k >= cases[i].from && k < cases[i].from + cases[i].set;
                ASSERT_EQ(got[k], set ? 1 + (k - cases[i].from) % 200 : 0) << i << ' ' << k;
            }
        }
    });
    maker.join();
}

// Records packed from their ranges stand in the chunks of the day's texts when they are small
// and in the heap when they are not (packed bytes on either side of the largest block): made on
// a worker thread, shared by copies that outlive it, made whole by one copy and let go by the
// other, each reads as written, and once the last handle goes the chunks are all back.
TEST(EdRecordPack, PackedRecordsLetTheirChunksGoWithTheLastHandle) {
    const std::size_t before = text_chunks::chunksInUse();
    std::vector<std::vector<unsigned char>> want;
    std::vector<EdRecord> kept;
    std::thread maker([&] {
        std::vector<EdRecord> made;
        std::shared_ptr<void> image = makeBig();
        auto* m = static_cast<unsigned char*>(image.get());
        for (std::size_t i = 0; i < 4000; ++i) {
            // Non-zero bytes from 1 to past the largest block.
            const std::size_t set = i % 40 == 0 ? text_chunks::kMaxBlock - 64 + i % 160 : 1 + i % 700;
            const std::size_t size = set + 1 + i % 9;
            std::vector<unsigned char> w(size, 0);
            for (std::size_t k = 0; k < set; ++k)
                w[k] = m[k] = static_cast<unsigned char>(1 + (i + k) % 251);
            std::vector<std::pair<uint32_t, uint32_t>> ranges{{0, static_cast<uint32_t>(set)}};
            made.push_back(EdRecord::packedFrom(m, size, makeBig, ranges, true));
            if (i % 3 == 0) {
                kept.push_back(made.back());
                want.push_back(std::move(w));
            }
        }
        EXPECT_GT(text_chunks::chunksInUse(), before + 10);
    });
    maker.join();
    EXPECT_GT(text_chunks::chunksInUse(), before);
    std::vector<EdRecord> copies = kept;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(copies[i].packed()) << i;
        const auto* got = static_cast<const unsigned char*>(copies[i].get());
        ASSERT_EQ(std::vector<unsigned char>(got, got + want[i].size()), want[i]) << i;
        EXPECT_EQ(kept[i].get(), got) << i;
    }
    kept.clear();
    EXPECT_GT(text_chunks::chunksInUse(), before);
    copies.clear();
    EXPECT_EQ(text_chunks::chunksInUse(), before);
}

TEST(UfebsWriter, ForcedKeyOnlyAtLevelZeroAndTwo) {
    cUFEBC u;
    cstring<31> ns("urn:cbr-ru:ed:v2.0");
    std::string b;
    u.mED_Begin(b, 0, ns.data(), ns.capacity, "ED201");
    u.mED_Attr_Long(b, 1, 5, "EDNo");
    u.mED_Attr_Date(b, 1, dateFromYmd(2024, 3, 15), "EDDate");
    u.mED_Attr_Str(b, 1, "4525225000", "EDAuthor");
    u.mED_TagClose(b);
    gSigValue sig;
    u.mED_SigValue(b, sig, 0);
    u.mED_End(b, "ED201");
    u.mED_XMLDecl(b);
    EXPECT_EQ(b, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                 "<ED201 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2024-03-15\" "
                 "EDAuthor=\"4525225000\">\r\n</ED201>\r\n");

    std::string c;
    u.mED_Begin(c, 2, ns.data(), ns.capacity, "ED201");
    u.mED_TagClose(c);
    u.mED_End(c, "ED201");
    EXPECT_EQ(c, "  <ED201 xmlns=\"urn:cbr-ru:ed:v2.0\">\r\n</ED201>\r\n");
}

TEST(UfebsWriter, EscapesEveryListedCharacterAndKeepsNoEntity) {
    cUFEBC u;
    std::string b;
    u.mED_Attr_Str(b, 0, "a&b<c>d\"e&lt;f&amp;", "A");
    EXPECT_EQ(b, " A=\"a&amp;b&lt;c>d&quot;e&amp;lt;f&amp;amp;\"");
    b.clear();
    u.mED_Str(b, 0, 0, "a&b<c>d\"&lt;", "T");
    EXPECT_EQ(b, "  <T>a&amp;b&lt;c&gt;d\"&amp;lt;</T>\r\n");
}

TEST(UfebsWriter, ValueForms) {
    cUFEBC u;
    std::string b;
    edsum s;
    s.v = 123456;
    u.mED_Attr_Sum(b, 0, s, "Sum");
    s.v = 0;
    u.mED_Attr_Sum(b, 0, s, "Skipped");
    u.mED_Attr_Sum(b, 1, s, "Zero");
    u.mED_Attr_Time(b, 1, 0, "T0");
    u.mED_Attr_Time(b, 0, 0, "Gone");
    u.mED_Attr_Time(b, 0, clockFromHms(9, 5, 7), "T");
    EXPECT_EQ(b, " Sum=\"123456\" Zero=\"0\" T0=\"\" T=\"09:05:07\"");
}

TEST(UfebsWriter, LongValuesAreNeverCut) {
    cUFEBC u;
    const std::string v(9000, 'x');
    std::string b;
    u.mED_Str(b, 0, 0, v + "&", "Purpose");
    EXPECT_NE(b.find(v + "&amp;</Purpose>"), std::string::npos);
}

TEST(UfebsWriter, EmptyNamespaceIsFilledOnceAndLoggedOnce) {
    cUFEBC u;
    cstring<31> ns;
    std::string b;
    u.mED_Begin(b, 0, ns.data(), ns.capacity, "ED201");
    u.mED_Begin(b, 0, ns.data(), ns.capacity, "ED201");
    EXPECT_EQ(ns.view(), "urn:cbr-ru:ed:v2.0");
    ASSERT_EQ(errors(u).size(), 1u);
    EXPECT_EQ(errors(u)[0].rfind("pcUFEBC.mED_Begin не задан XMLNS у ED201", 0), 0u);
}

TEST(UfebsWriter, SharedBlocks) {
    cUFEBC u;
    std::string b;
    gSettlementCondition c;
    c.CONDITIONCODE = "RSRV";
    u.mED_SettlementCondition(c, 0, b);
    EXPECT_EQ(b, "  <SettlementCondition ConditionCode=\"RSRV\">\r\n  </SettlementCondition>\r\n");

    b.clear();
    gEDRef r;
    r.EDNO = 5;
    u.mED_InitialED(r, 0, b);
    EXPECT_EQ(b, "");

    gDepartmentalInfo d;
    d.TAXPERIOD = "0";
    u.mED_DepartmentalInfo(d, 0, b);
    EXPECT_EQ(b, "  <DepartmentalInfo TaxPeriod=\"0\"></DepartmentalInfo>\r\n");

    b.clear();
    gProcessingDetails p;
    p.BUSINESSSCENARIO = "LOAN";
    u.mED_ProcessingDetails(p, 0, b);
    EXPECT_EQ(b, "");
    p.GSESSION.SESSIONID = "1";
    u.mED_ProcessingDetails(p, 0, b);
    EXPECT_EQ(b, "  <ProcessingDetails BusinessScenario=\"LOAN\">\r\n"
                 "    <Session>\r\n      <SessionID>1</SessionID>\r\n    </Session>\r\n"
                 "  </ProcessingDetails>\r\n");

    gPacket h;
    h.XMLNS = "urn:other";
    b = "old";
    u.mED_PacketEPDHeader(h, b);
    EXPECT_EQ(h.XMLNS.view(), "urn:cbr-ru:ed:v2.0");
    EXPECT_EQ(b, "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"\" EDDate=\"\" EDNo=\"0\" "
                 "EDQuantity=\"0\" Sum=\"0\" SystemCode=\"\">\r\n");
}

TEST(UfebsWriter, NoFacadeGivesNoCode) {
    cUFEBC u;
    std::string code;
    u.ID_CERT = 3;
    EXPECT_EQ(u.mCreateZK("text", code), 0);
    EXPECT_EQ(u.mGetProfileVZ(), 0);
    EXPECT_TRUE(code.empty());
}

// ---- The reader protocol ------------------------------------------------------------------------

TEST(UfebsReader, ProtocolEdgeCases) {
    cUFEBC u;
    {
        // Nothing below the element: back on the element itself.
        Parsed p("<R><AccDoc/><X/></R>");
        std::size_t pos = 4;
        gAccDoc g;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, pos), 0);
        EXPECT_EQ(pos, 4u);
    }
    {
        // The queue's last entry: one past the end.
        Parsed p("<AccDoc/>");
        std::size_t pos = 3;
        gAccDoc g;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, pos), 0);
        EXPECT_EQ(pos, 4u);
    }
    {
        Parsed p("<R><AccDoc AccDocNo=\"1\"/><Next/></R>");
        std::size_t pos = 4;
        gAccDoc g;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, pos), 0);
        EXPECT_EQ(p.q.name(pos + 1), "Next");
        std::size_t end = p.q.records() + 1;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, end), -1);
    }
    u.mXML_ClearLog();
    {
        Parsed p("<Payer INN=\"1\"/>");
        std::size_t pos = 3;
        gAccDoc g;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, pos), -2);
        EXPECT_EQ(pos, 3u);
        ASSERT_EQ(errors(u).size(), 1u);
        EXPECT_EQ(errors(u)[0], "Указатель д.б. на AccDoc. Текущее значение: \"Payer\" ");
    }
    u.mXML_ClearLog();
    {
        // An unknown child with two attributes: three errors, and a nested known name is
        // reported, never stored over the block's own field.
        Parsed p("<AccDoc AccDocNo=\"7\"><X a=\"1\" AccDocNo=\"99\"/></AccDoc>");
        std::size_t pos = 3;
        gAccDoc g;
        EXPECT_EQ(u.mXML_gAccDoc(g, p.q, pos), 0);
        EXPECT_EQ(g.ACCDOCNO.view(), "7");
        ASSERT_EQ(errors(u).size(), 3u);
        EXPECT_EQ(errors(u)[0], "Обработка AccDoc. Тэг не обработан: \"X\" ");
    }
}

TEST(UfebsReader, SharedBlocksTable) {
    struct Case {
        const char* xml;
        const char* view; // edView of the block read
        int errors;
    };
    cUFEBC u;
    u.LTIMESHIFT = clockFromHms(3, 0, 0) - 1;
    const Case cases[] = {
        {"<Payer INN=\"1\" Zz=\"2\"><Name>A\r\nB</Name><Bank BIC=\"044525225\"/></Payer>",
         "INN=1\nName=A B\nBank/BIC=044525225\n", 1},
        {"<Session><SettlementTime>10:00:00</SettlementTime></Session>",
         "SettlementTime=10:00:00\nSettlementTime(shifted)=13:00:00\n", 0},
        {"<DepartmentalInfo DocDate=\"ПП\"/>", "DocDate=ПП\n", 0},
        {"<EDRefID EDDate=\"2024-01-02\" EDAuthor=\"4525999000\"/>",
         "EDAuthor=4525999000\nEDDate=2024-01-02\n", 0},
        {"<SettleNotEarlier><SettlementTime>10:15:00</SettlementTime></SettleNotEarlier>",
         "SettlementTime=10:15:00\nSettlementTime(shifted)=13:15:00\n", 0},
        {"<CoverSum Min=\"150000\"/>", "Min=1500.00\n", 0},
        {"<SettlementCondition ConditionCode=\"COVR\"/>", "ConditionCode=COVR\n", 0},
        {"<IndirectParticipantInfo IPBIC=\"044525225\" AggrementID=\"2\"/>",
         "IPBIC=044525225\nAggrementID=2\n", 0},
        {"<PartInfo xmlns=\"x\" PartNo=\"1\"/>", "PartNo=1\n", 1},
        {"<PartialPayt SumResidualPayt=\"12345\"/>",
         "SumResidualPayt=123.45\nSZSUMRESIDUALPAYT=123-45\n", 0},
    };
    for (const Case& c : cases) {
        Parsed p(c.xml);
        const std::string root(p.q.name(3));
        const EdTable* t = root == "Payer"                 ? &tPayer()
                           : root == "Session"             ? &tSession()
                           : root == "DepartmentalInfo"    ? &tDepartmentalInfo()
                           : root == "EDRefID"             ? &tEDRef("EDRefID")
                           : root == "SettleNotEarlier"    ? &tSettleNotEarlier()
                           : root == "CoverSum"            ? &tCoverSum()
                           : root == "SettlementCondition" ? &tSettlementCondition()
                           : root == "PartInfo"            ? &tPartInfo()
                           : root == "PartialPayt"         ? &tPartialPayt()
                                                           : &tIndirectParticipantInfo();
        std::vector<char> rec(t->size + 64);
        // Records hold only fixed texts and numbers here: a byte buffer serves.
        t->clear(rec.data());
        u.mXML_ClearLog();
        std::size_t pos = 3;
        ASSERT_EQ(edRead(u, *t, rec.data(), p.q, pos), 0) << c.xml;
        std::string v;
        edView(*t, rec.data(), v);
        std::string expect = c.view;
        // Empty values are left out of the view.
        std::string cleaned;
        for (std::size_t s = 0; s < expect.size();) {
            const std::size_t e = expect.find('\n', s);
            const std::string line = expect.substr(s, e - s);
            if (line.back() != '=')
                cleaned += line + "\n";
            s = e + 1;
        }
        EXPECT_EQ(v, cleaned) << c.xml;
        EXPECT_EQ(static_cast<int>(errors(u).size()), c.errors) << c.xml;
    }
}

// The bank's name follows its BIC: the directory's name of the BIC, every byte of its room
// after it clear, whatever the room held before; without a directory (or with none of the BIC)
// the room is left all clear.
TEST(UfebsReader, TheBanksNameFollowsItsBic) {
    const EdTable& t = tBank();
    const EdField* bicRow = nullptr;
    for (const EdField& f : t.fields)
        if (std::string_view(f.xml) == "BIC")
            bicRow = &f;
    ASSERT_TRUE(bicRow && bicRow->after);
    auto directory = [] {
        auto q = std::make_unique<Queue<tqBankRF>>();
        tqBankRF b;
        b.SZBIC = "044525225";
        b.SZNAME = "ПАО БАНК  ";
        b.SZTNP = "1";
        b.SZNNP = "МОСКВА";
        q->items().push_back(b);
        return q;
    };
    struct Case {
        const char* what;
        int directory; // 0 none, 1 an empty one, 2 one that has the BIC
        const char* bic;
        bool heldBefore; // the room held a longer name and bytes after its end
        std::string_view name;
    };
    const Case cases[] = {
        {"no directory, a clear room", 0, "044525225", false, ""},
        {"no directory, a room that held a name", 0, "044525225", true, ""},
        {"an empty directory, a room that held a name", 1, "044525225", true, ""},
        {"the BIC in the directory, a clear room", 2, "044525225", false, "ПАО БАНК г. МОСКВА"},
        {"the BIC in the directory, a room that held a name", 2, "044525225", true,
         "ПАО БАНК г. МОСКВА"},
        {"a BIC not in the directory, a room that held a name", 2, "044525999", true, ""},
    };
    for (const Case& c : cases) {
        cUFEBC u;
        if (c.directory == 1)
            u.PQBANKRF = std::make_unique<Queue<tqBankRF>>();
        else if (c.directory == 2)
            u.PQBANKRF = directory();
        gBank b;
        b.BIC = c.bic;
        if (c.heldBefore) {
            std::memset(b.SZNAME.d, 'x', sizeof b.SZNAME.d);
            b.SZNAME.d[40] = 0;
        }
        bicRow->after(u, &b);
        cstring<sizeof b.SZNAME.d> want;
        want = c.name;
        EXPECT_EQ(std::memcmp(b.SZNAME.d, want.d, sizeof want.d), 0)
            << c.what << ": " << b.SZNAME.str();
        EXPECT_EQ(b.BIC.view(), c.bic) << c.what;
    }
    // Without a directory a room whose first byte is clear but one byte further on is not is
    // cleared all the same: that byte at each end of the room and at the edges of eight-byte
    // words. The rows beside the name keep their bytes.
    for (const std::size_t at : {std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(127),
                                 std::size_t(246), std::size_t(247), std::size_t(248),
                                 std::size_t(253), decltype(gBank::SZNAME)::capacity - 1}) {
        SCOPED_TRACE("a byte at " + std::to_string(at));
        cUFEBC u;
        gBank b;
        b.BIC = "044525225";
        b.CORRESPACC = "30101810400000000225";
        b.SZNAME.d[at] = 'x';
        const gBank before = b;
        bicRow->after(u, &b);
        EXPECT_EQ(std::memcmp(b.SZNAME.d, cstring<sizeof b.SZNAME.d>().d, sizeof b.SZNAME.d), 0);
        EXPECT_EQ(std::memcmp(&b, &before, offsetof(gBank, SZNAME)), 0);
    }
}

TEST(UfebsReader, PartialPaytKeepsItsTextForm) {
    cUFEBC u;
    Parsed p("<PartialPayt SumResidualPayt=\"12345\"/>");
    gPartialPayt g;
    std::size_t pos = 3;
    ASSERT_EQ(u.mXML_gPartialPayt(g, p.q, pos), 0);
    EXPECT_EQ(g.SZSUMRESIDUALPAYT.view(), "123-45");
}

TEST(UfebsReader, SigValueTakesTheWholeTextAndItsNamespace) {
    cUFEBC u;
    const std::string code(3000, 'Q');
    Parsed p("<dsig:SigValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">" + code + "</dsig:SigValue>");
    gSigValue g;
    std::size_t pos = 3;
    ASSERT_EQ(u.mXML_gSigValue(g, p.q, pos), 0);
    EXPECT_EQ(g.SZDATA.view(), code); // a GOST code with its certificate is kept whole
    EXPECT_EQ(g.XMLNS.view(), "urn:cbr-ru:dsig:v1.1");
    EXPECT_TRUE(errors(u).empty());
}

TEST(UfebsReader, TextsAreDecodedOnceAsTheyAreStored) {
    cUFEBC u;
    Parsed p(
        "<Payer><Name>&amp;lt; &lt;&gt; &quot;&#1040;&#x416;&#65;&#9731;&#xZZ;</Name></Payer>");
    gParty g;
    std::size_t pos = 3;
    ASSERT_EQ(u.mXML_gPayer(g, p.q, pos), 0);
    EXPECT_EQ(g.NAME.view(), "&lt; <> \"АЖA?&#xZZ;");
}

// A tab, a line break or a reference is found wherever it stands in a text of any length, the
// 8 and 16 bytes a step the search takes and the last step overlapping the one before: in an
// attribute a tab, CR LF or LF is one blank, in an element CR LF is LF, and "&amp;" is "&".
struct TwoTexts {
    cstring<64> A;
    cstring<64> E;
};
TEST(UfebsReader, TabsLineBreaksAndReferencesAnywhereInATextOfAnyLength) {
    static const EdTable t = edTable<TwoTexts>(
        "T", {ED_ROW(TwoTexts, A, "A", Text), ED_ROW(TwoTexts, E, "E", Text).elem()});
    struct Case {
        const char* put;  // as the document carries it
        bool attribute;   // in the attribute, else in the element
        const char* read; // the byte (or bytes) the record holds for it
    };
    const Case cases[] = {
        {"\t", true, " "},     {"\n", true, " "},     {"\r\n", true, " "},
        {"&amp;", true, "&"},  {"\r\n", false, "\n"}, {"\r", false, "\n"},
        {"&amp;", false, "&"}, {"\t", false, "\t"},   {"&#1103;", false, "я"},
    };
    cUFEBC u;
    for (const Case& c : cases)
        for (std::size_t n = 1; n <= 40; ++n)
            for (std::size_t k = 0; k < n; ++k) {
                std::string put(n, 'x'), want(n, 'x');
                put.replace(k, 1, c.put);
                want.replace(k, 1, c.read);
                const std::string doc =
                    c.attribute ? "<T A=\"" + put + "\"/>" : "<T><E>" + put + "</E></T>";
                Parsed p(doc);
                TwoTexts r;
                std::size_t pos = 3;
                ASSERT_EQ(edRead(u, t, &r, p.q, pos), 0) << doc;
                EXPECT_EQ(c.attribute ? r.A.view() : r.E.view(), want) << doc;
            }
}

// A message's identifiers are of their type whatever their length and wherever a wrong byte
// stands, the digits taken a word at a time: by the name and by the rule found for it alike.
TEST(UfebsReader, IdentifiersOfTheirTypeByNameAndByRule) {
    struct Case {
        const char* name;
        std::size_t shortest, longest; // digits it takes
    };
    const Case cases[] = {{"EDAuthor", 10, 10}, {"BIC", 9, 9},       {"PersonalAcc", 20, 20},
                          {"EDNo", 1, 9},       {"SessionID", 1, 2}, {"EDQuantity", 1, 9}};
    for (const Case& c : cases) {
        const int rule = edIdentifierRule(c.name);
        ASSERT_GT(rule, 0) << c.name;
        for (std::size_t n = 0; n <= 24; ++n) {
            std::string v(n, '0');
            for (std::size_t i = 0; i < n; ++i)
                v[i] = static_cast<char>('0' + (i * 7 + 3) % 10);
            // An empty value reads: whether one must be there is the reader's rule.
            const bool fits = n == 0 || (n >= c.shortest && n <= c.longest);
            EXPECT_EQ(edIdentifierReads(c.name, v), fits) << c.name << " " << v;
            EXPECT_EQ(edIdentifierReadsBy(rule, v), fits) << c.name << " " << v;
            for (std::size_t k = 0; k < n; ++k)
                for (const char bad : {'/', ':', 'a', ' ', '\x80', '\xB9'}) {
                    std::string w = v;
                    w[k] = bad;
                    EXPECT_FALSE(edIdentifierReads(c.name, w)) << c.name << " " << w;
                    EXPECT_FALSE(edIdentifierReadsBy(rule, w)) << c.name << " " << w;
                }
        }
    }
    EXPECT_EQ(edIdentifierRule("Purpose"), 0);
    EXPECT_TRUE(edIdentifierReadsBy(0, "anything"));
    EXPECT_TRUE(edIdentifierReads("Purpose", "anything"));
}

// A reference names a message by its number, date and author as stored: a blank after the
// author is another author, and a message's own row is matched as a reference is.
TEST(EdReference, SameMessageByNumberDateAndAuthor) {
    gEDRef ref;
    ref.EDNO = 17;
    ref.EDDATE = 80000;
    ref.EDAUTHOR = "4525000000";
    struct Case {
        int32_t no, date;
        const char* author;
        bool same;
    } cases[] = {
        {17, 80000, "4525000000", true},  {18, 80000, "4525000000", false},
        {17, 80001, "4525000000", false}, {17, 80000, "4525000001", false},
        {17, 80000, "452500000", false},  {17, 80000, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameEdRef(ref, c.no, c.date, c.author), c.same) << c.no << " " << c.author;
        tqED1__ row;
        row.EDNO = c.no;
        row.EDDATE = c.date;
        row.EDAUTHOR = c.author;
        EXPECT_EQ(sameEdRef(row, ref), c.same) << c.no << " " << c.author;
        EXPECT_EQ(sameEdRef(ref, row), c.same) << c.no << " " << c.author;
    }
    EXPECT_FALSE(sameEdRef(ref, 17, 80000, "4525000000 "));
}

TEST(EdReference, CodeAndTextOfAViewRow) {
    EXPECT_EQ(edCodeAndText("01", "Наличные"), "01 Наличные");
    EXPECT_EQ(edCodeAndText("01", ""), "01");
    EXPECT_EQ(edCodeAndText("", "Наличные"), " Наличные"); // the place of the code stays
}

// A type's title and its count follow the list of type names as it stands now: a title changed,
// a row added in front of the one asked for last, another list, a type not listed.
TEST(EdTypeNames, TitlesFollowTheListAsItStands) {
    cUFEBC u;
    u.mInit();
    const auto row = [](const char* type, const char* name) {
        tqEDType r;
        r.SZTYPE = type;
        r.SZNAME = name;
        return r;
    };
    u.PQEDTYPE->free();
    u.PQEDTYPE->add(row("ED206", "Подтверждение"));
    const auto title = [&](std::string_view type) {
        std::string t = "(как было)";
        u.mGetEDTypeText(type, t);
        return t;
    };
    EXPECT_EQ(title("ED206"), "Подтверждение");
    EXPECT_EQ(title("ED206"), "Подтверждение");
    u.PQEDTYPE->get(1)->SZNAME = "Подтверждение дебета/кредита";
    EXPECT_EQ(title("ED206"), "Подтверждение дебета/кредита");
    u.PQEDTYPE->add(row("ED101", "Платежное поручение"), 1);
    EXPECT_EQ(title("ED206"), "Подтверждение дебета/кредита");
    EXPECT_EQ(title("ED101"), "Платежное поручение");
    EXPECT_EQ(title("ED999"), "(как было)");
    u.PQEDTYPE = std::make_unique<Queue<tqEDType>>();
    u.PQEDTYPE->add(row("ED206", "Другой список"));
    EXPECT_EQ(title("ED206"), "Другой список");
    // The day's count takes the title of the list as it stands too.
    u.mCountEDType("ED206");
    const std::size_t n =
        u.PQLISTED->findIf([](const tqListED& r) { return r.SZED.view() == "ED206"; });
    ASSERT_NE(n, 0u);
    EXPECT_EQ((*u.PQLISTED)[n].SZDESC.view(), "Другой список");
}

TEST(UfebsReader, DateTimes) {
    cUFEBC u;
    u.LTIMESHIFT = clockFromHms(3, 0, 0) - 1;
    struct Case {
        const char* text;
        int32_t date, time;
    } const cases[] = {
        {"2019-05-06T10:20:30Z", dateFromYmd(2019, 5, 6), clockFromHms(13, 20, 30)},
        {"2019-05-06T10:20:30", dateFromYmd(2019, 5, 6), clockFromHms(10, 20, 30)},
        {"2019-05-06T10:20:30.123Z", dateFromYmd(2019, 5, 6), clockFromHms(13, 20, 30)},
        {"2019-05-06T23:20:30Z", dateFromYmd(2019, 5, 6), clockFromHms(23, 20, 30) + u.LTIMESHIFT},
    };
    for (const auto& c : cases) {
        int32_t d = 0, t = 0;
        u.mXML_DeformatDateTime(c.text, d, t);
        EXPECT_EQ(d, c.date) << c.text;
        EXPECT_EQ(t, c.time) << c.text;
    }
    EXPECT_EQ(u.mDeformatDT("", 2), 0);
    EXPECT_EQ(u.mDeformatDT("10:00:00", 5), 0);
    EXPECT_EQ(u.mDeformatDT("31.12.2020", 3), dateFromYmd(2020, 12, 31));

    int32_t d = 7, t = 7;
    u.mDeformatDateTimeZ("2019-05-06T10:20:30", d, t);
    EXPECT_EQ(d, 7);
    u.mDeformatDateTimeZ("2019-05-06T10:20:30.5Z", d, t);
    EXPECT_EQ(t, clockFromHms(13, 20, 30));
}

TEST(UfebsReader, FileNameFromText) {
    cUFEBC u;
    char n[64] = "keep";
    EXPECT_EQ(u.mGetFileNameFromText("имя файла: ED101.xml, ok", n, sizeof n), 1);
    EXPECT_STREQ(n, "ED101.xml");
    EXPECT_EQ(u.mGetFileNameFromText("имя файла: a.b.c x", n, sizeof n), 1);
    EXPECT_STREQ(n, "a.b");
    std::strcpy(n, "keep");
    EXPECT_EQ(u.mGetFileNameFromText("имя файла: ED101.xml", n, sizeof n), 1);
    EXPECT_STREQ(n, "keep");
    EXPECT_EQ(u.mGetFileNameFromText("нет", n, sizeof n), 0);
}

TEST(UfebsReader, LogLinesNameTheCurrentFile) {
    cUFEBC u;
    u.mXML_AddError("X", 1, "Y");
    u.SZCURRFILE = "f.xml";
    u.mXML_AddError("X", 1, "Y");
    ASSERT_EQ(u.PQXMLTRACE->records(), 2u);
    EXPECT_EQ(errors(u)[0], "Обработка X. Тэг не обработан: \"Y\" ");
    EXPECT_EQ(errors(u)[1], "Обработка X. Тэг не обработан: \"Y\" f.xml");
}

// A line at an error level stands in the trace as said and in the error list trimmed, with the
// current file after it, both cut at 254 bytes and at a NUL; the two share one value, which
// copies of the lines keep after the logs are cleared.
TEST(UfebsLog, TheErrorLineIsTheTraceLineWithTheFileAfterIt) {
    const std::string long300(300, 'x');
    struct Case {
        std::string text, file;
        int level;
        std::string trace, error; // error "-": no error line
    } cases[] = {
        {"Не найден ED1**", "a.xml", 4, "Не найден ED1**", "Не найден ED1** a.xml"},
        {"Не найден ED1**", "", 4, "Не найден ED1**", "Не найден ED1** "},
        {"хвост  ", "a.xml", 1, "хвост  ", "хвост a.xml"},
        {long300, "a.xml", 1, std::string(254, 'x'), std::string(254, 'x')},
        {std::string(250, 'y'), "abcdef.xml", 1, std::string(250, 'y'),
         std::string(250, 'y') + " abc"},
        {std::string("до\0после", sizeof "до\0после" - 1), "a.xml", 1, "до", "до"},
        {"", "a.xml", 1, "", " a.xml"},
        {"сведение", "a.xml", 0, "сведение", "-"},
    };
    std::vector<tqUfebsLog> kept;
    for (const Case& c : cases) {
        cUFEBC u;
        u.mInit();
        u.SZCURRFILE = c.file;
        u.mLog(c.level, c.text);
        const auto trace = u.logLines(cUFEBC::LogList::Trace);
        const auto errs = u.logLines(cUFEBC::LogList::Errors);
        ASSERT_EQ(trace.size(), 1u) << c.text;
        EXPECT_EQ(trace[0].SZDESC.str(), c.trace) << c.text;
        EXPECT_EQ(trace[0].ERROR, c.level);
        if (c.error == "-") {
            EXPECT_TRUE(errs.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(errs.size(), 1u) << c.text;
        EXPECT_EQ(errs[0].SZDESC.str(), c.error) << c.text;
        kept.push_back(trace[0]);
        kept.push_back(errs[0]);
        u.clearLogs();
        EXPECT_EQ(u.logRecords(cUFEBC::LogList::Errors), 0u);
    }
    EXPECT_EQ(kept[0].SZDESC.view(), "Не найден ED1**");
    EXPECT_EQ(kept[1].SZDESC.view(), "Не найден ED1** a.xml");
    // A text given a value of its own leaves the line it shared with alone.
    tqUfebsLog other = kept[1];
    other.SZDESC = "другое";
    EXPECT_EQ(kept[0].SZDESC.view(), "Не найден ED1**");
    EXPECT_EQ(kept[1].SZDESC.view(), "Не найден ED1** a.xml");
}

// The object's trace and error lists take lines from every thread that works on the object (the
// window, the day load, the exchange tab's worker, the transport-server client's relay) while a
// window reads them: every line arrives whole and in its thread's order, each error beside it in
// the error list, and a reader copying the lists meanwhile sees them only grow.
TEST(UfebsLog, LinesFromManyThreadsArriveWhileAnotherThreadReads) {
    cUFEBC u;
    u.mInit();
    constexpr int kThreads = 6, kLines = 3000;
    std::atomic<bool> writing{true};
    std::size_t grew = 0, shrank = 0;
    std::thread reader([&] {
        std::size_t last = 0;
        while (writing) {
            const std::size_t now = u.logLines(cUFEBC::LogList::Trace).size();
            (now >= last ? grew : shrank)++;
            last = now;
            u.logLines(cUFEBC::LogList::XmlErrors);
            u.logRecords(cUFEBC::LogList::Errors);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&u, t] {
            for (int i = 0; i < kLines; ++i) {
                const std::string text = std::to_string(t) + " " + std::to_string(i);
                if (t % 3 == 0)
                    u.mTrace(text, i % 2);
                else if (t % 3 == 1)
                    u.mXML_Log(i % 2, text);
                else {
                    tqUfebsLog l;
                    l.ERROR = i % 2;
                    l.SZDESC = text;
                    u.mAddSvkTrace(l);
                }
            }
        });
    for (std::thread& w : writers)
        w.join();
    writing = false;
    reader.join();
    EXPECT_EQ(shrank, 0u);
    EXPECT_GT(grew, 0u);
    const std::size_t perList = kThreads / 3 * 2 * kLines;
    ASSERT_EQ(u.logRecords(cUFEBC::LogList::Trace), perList);
    ASSERT_EQ(u.logRecords(cUFEBC::LogList::Errors), perList / 2);
    ASSERT_EQ(u.logRecords(cUFEBC::LogList::XmlTrace), perList / 2);
    ASSERT_EQ(u.logRecords(cUFEBC::LogList::XmlErrors), perList / 4);
    // Each thread's lines in its order.
    std::vector<int> next(kThreads, 0);
    for (const tqUfebsLog& l : u.logLines(cUFEBC::LogList::Trace)) {
        const std::string d = l.SZDESC.str();
        const int t = std::stoi(d.substr(0, d.find(' ')));
        const int i = std::stoi(d.substr(d.find(' ') + 1));
        ASSERT_EQ(i, next[static_cast<std::size_t>(t)]++) << d;
        EXPECT_EQ(l.ERROR, i % 2) << d;
    }
    u.clearLogs();
    EXPECT_EQ(u.logRecords(cUFEBC::LogList::Trace), 0u);
    EXPECT_EQ(u.logRecords(cUFEBC::LogList::XmlErrors), 0u);
}

// ---- Masks, account key, lookups
// ------------------------------------------------------------------

TEST(UfebsUtil, Masks) {
    cUFEBC u;
    std::string out;
    u.mMaskPath("d:\\toMCI\\RNP_ГГММДД_РР.xml", "01", dateFromYmd(2015, 9, 28), out);
    EXPECT_EQ(out, "d:\\toMCI\\RNP_150928_01.xml");
    u.mMaskPathAnyRace("d:\\toMCI\\RNP_ГГММДД_РР.xml|x_ССГГ", dateFromYmd(2015, 9, 28), out);
    EXPECT_EQ(out, "d:\\toMCI\\RNP_150928_??.xml|x_2015");
}

TEST(UfebsUtil, SumTextAndLineBreaks) {
    edsum s;
    s.v = 50;
    EXPECT_EQ(cUFEBC::mSum2Str(s), "0-50");
    std::string t = "a\r\nb";
    cUFEBC::mStripCRLF(t);
    EXPECT_EQ(t, "a  b");
}

TEST(UfebsUtil, Base64WithoutFacade) {
    cUFEBC u;
    std::string out;
    EXPECT_EQ(u.mBase64Decode("0J/R\r\ngA==", out), 4);
    EXPECT_EQ(out, "\xD0\x9F\xD1\x80");
    EXPECT_EQ(u.mBase64Decode("!!!", out), 0);
}

TEST(UfebsUtil, LookupsOnEmptyAndFilledLists) {
    cUFEBC u;
    u.mInit();
    tqListCode c;
    c.SZTYPE = "StatusCode";
    c.SZCODE = "01";
    c.SZDESC = "Принят";
    u.PQLISTCODE->add(c);
    tqEDType t;
    t.SZTYPE = "ED101";
    t.SZNAME = "Платежное поручение";
    u.PQEDTYPE->add(t);
    std::string s = "x";
    u.mGetStatusCodeText("01", s);
    EXPECT_EQ(s, "Принят");
    u.mGetStatusCodeText("99", s);
    EXPECT_EQ(s, "");
    u.mGetCodeText("StatusCodes", "01", s);
    EXPECT_EQ(s, "");
    s = "prev";
    u.mGetEDTypeTextByNo(5, s);
    EXPECT_EQ(s, "prev");
    u.mGetEDTypeTextByNo(101, s);
    EXPECT_EQ(s, "Платежное поручение");

    Queue<tqPickCode> pick;
    u.PQEDTYPE->free();
    u.mFillCodeList(pick, "EDTypeNo");
    ASSERT_EQ(pick.records(), 4u);
    EXPECT_EQ(pick[1].SZCODE.view(), "PacketCash");
    EXPECT_EQ(pick[4].SZCODE.view(), "PacketESID");
    u.mFillCodeList(pick, "Nothing");
    EXPECT_EQ(pick.records(), 0u);
}

TEST(UfebsObject, InitRunsOnceAndKeepsPresetValues) {
    cUFEBC u;
    u.INIFILE = "x.ini";
    EXPECT_EQ(u.mInit(), 0);
    EXPECT_EQ(u.INIFILE.view(), "x.ini");
    EXPECT_EQ(u.MAXRACE, 7);
    u.PICACC.clear();
    EXPECT_EQ(u.mInit(), 0);
    EXPECT_TRUE(u.PICACC.empty());
    EXPECT_EQ(u.PCISVK, nullptr);
}

// The transport-server client of the encryption kind "2" comes on demand from the registered
// maker, told the bank's BIC, and goes when another kind is chosen; a client set from outside
// is let go but not freed.
struct CountedFacade : IsvkFacade {
    explicit CountedFacade(int* alive) : alive_(alive) { ++*alive_; }
    ~CountedFacade() override { --*alive_; }
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view b) override {
        bic = std::string(b);
        return 1;
    }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return -1; }
    int profileVZ(int32_t) override { return 0; }
    std::string bic;
    int* alive_;
};

TEST(UfebsObject, TheTransportClientComesOnDemandAndGoes) {
    int alive = 0;
    registerIsvkFacade(
        [&alive](std::string_view) { return std::make_unique<CountedFacade>(&alive); });
    {
        cUFEBC u;
        u.SZBIC = "044525225";
        EXPECT_EQ(u.mKillISVK(), 0);
        EXPECT_EQ(u.mCreateISVK(), 0);
        ASSERT_NE(u.PCISVK, nullptr);
        EXPECT_EQ(static_cast<CountedFacade*>(u.PCISVK)->bic, "044525225");
        IsvkFacade* first = u.PCISVK;
        EXPECT_EQ(u.mCreateISVK(), 0);
        EXPECT_EQ(u.PCISVK, first);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(u.mKillISVK(), 0);
        EXPECT_EQ(u.PCISVK, nullptr);
        EXPECT_EQ(alive, 0);

        int outside = 0;
        CountedFacade own(&outside);
        u.PCISVK = &own;
        EXPECT_EQ(u.mCreateISVK(), 0);
        EXPECT_EQ(u.PCISVK, &own);
        EXPECT_EQ(u.mKillISVK(), 0);
        EXPECT_EQ(u.PCISVK, nullptr);
        EXPECT_EQ(outside, 1);
    }
    registerIsvkFacade(nullptr);
    EXPECT_EQ(alive, 0);
}

TEST(UfebsReaders, TheReferencesOfAnAnswerToAnED273AndToAPacket) {
    cUFEBC u;
    u.mInit();
    {
        Parsed p("<RefED273 EDNo=\"17\" EDDate=\"2026-03-05\" EDAuthor=\"4525000000\"/>");
        gEDRef g;
        std::size_t pos = 3;
        EXPECT_EQ(u.mXML_gRefED273(g, p.q, pos), 0);
        EXPECT_EQ(g.EDNO, 17);
        EXPECT_EQ(g.EDDATE, dateFromYmd(2026, 3, 5));
        EXPECT_EQ(g.EDAUTHOR.view(), "4525000000");
    }
    {
        Parsed p("<RefPacketEID EDNo=\"9\" EDDate=\"2026-03-04\" EDAuthor=\"4525000001\"/>");
        gEDRef g;
        std::size_t pos = 3;
        EXPECT_EQ(u.mXML_gRefPacketEID(g, p.q, pos), 0);
        EXPECT_EQ(g.EDNO, 9);
        EXPECT_EQ(g.EDDATE, dateFromYmd(2026, 3, 4));
        EXPECT_EQ(g.EDAUTHOR.view(), "4525000001");
        // The other reader does not take this element.
        gEDRef h;
        pos = 3;
        EXPECT_NE(u.mXML_gRefED273(h, p.q, pos), 0);
        EXPECT_EQ(h.EDNO, 0);
    }
}

// The day's ED index against a plain ordered model of it: the same records in the same key order
// (copies of one key in the order met), the same first record of a key, the same free numbers,
// through thousands of registrations (the table grows), keys shared by several records, files
// taken out and a day released.
TEST(EdDayIndex, KeepsTheOrderAndAnswersOfAnOrderedList) {
    struct Model {
        std::string author;
        int32_t date, no, fcopy, seq, file;
        auto key() const { return std::tie(author, date, no, fcopy); }
    };
    std::mt19937 rnd(5);
    const std::vector<std::string> authors = {"4525545000", "4583001999", "45830", ""};
    EdDayIndex index;
    for (int round = 0; round < 2; ++round) {
        std::vector<Model> model; // in registration order
        int seq = 0;
        auto make = [&](const std::string& a, int32_t date, int32_t no, int32_t fcopy, int file) {
            tqEDDay r;
            r.EDAUTHOR = a;
            r.EDDATE = date;
            r.EDNO = no;
            r.FCOPY = fcopy;
            r.ID_FILE = file;
            r.SZTYPE = fcopy < 0 ? "ED201" : "ED101";
            r.GFILEPOS.POS1 = seq;
            model.push_back({a, date, no, fcopy, seq++, file});
            return r;
        };
        // A run of numbers in order (what a day mostly brings), then keys met again and again.
        for (int32_t no = 1; no <= 5000; ++no)
            index.insert(make(authors[0], 46085, no, 0, 1 + no % 3));
        for (int i = 0; i < 6000; ++i) {
            const std::string& a = authors[rnd() % authors.size()];
            const int32_t date = 46084 + static_cast<int32_t>(rnd() % 2);
            const int32_t no = 1 + static_cast<int32_t>(rnd() % 40) * 997 % 6000;
            const int32_t fcopy = static_cast<int32_t>(rnd() % 4) - 1; // -1, 0, 1, 2
            const int file = 1 + static_cast<int>(rnd() % 4);
            if (fcopy == 0 && rnd() % 2) {
                // Registered only when no ED101 of FCOPY 0 stands under the key.
                tqEDDay r = make(a, date, no, 0, file);
                const tqEDDay* found = index.findIfElseInsert(
                    std::move(r), [](const tqEDDay& d) { return d.SZTYPE.view() == "ED101"; });
                const bool had = std::any_of(model.begin(), model.end() - 1, [&](const Model& m) {
                    return m.author == a && m.date == date && m.no == no && m.fcopy == 0;
                });
                ASSERT_EQ(found != nullptr, had) << a << ' ' << date << ' ' << no;
                if (found) {
                    EXPECT_EQ(found->EDNO, no);
                    model.pop_back();
                }
            } else {
                index.insert(make(a, date, no, fcopy, file));
            }
            if (i == 3000) {
                ASSERT_EQ(index.removeByFile(2),
                          static_cast<std::size_t>(
                              std::erase_if(model, [](const Model& m) { return m.file == 2; })));
            }
            // A file that registered nothing takes nothing out and leaves every record whole.
            if (i == 4000) {
                ASSERT_EQ(index.removeByFile(9), 0u);
            }
        }
        std::vector<Model> sorted = model;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Model& x, const Model& y) { return x.key() < y.key(); });
        const auto got = index.ordered();
        ASSERT_EQ(got.size(), sorted.size());
        ASSERT_EQ(index.records(), sorted.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i]->GFILEPOS.POS1, sorted[i].seq) << i;
            ASSERT_EQ(got[i]->SZTYPE.view(), sorted[i].fcopy < 0 ? "ED201" : "ED101") << i;
        }
        for (const std::string& a : authors)
            for (int32_t no = 0; no <= 6001; no += 7)
                for (int32_t fcopy = -1; fcopy <= 2; ++fcopy) {
                    auto it = std::find_if(sorted.begin(), sorted.end(), [&](const Model& m) {
                        return m.author == a && m.date == 46084 && m.no == no && m.fcopy == fcopy;
                    });
                    const tqEDDay* f = index.find(a, 46084, no, fcopy);
                    ASSERT_EQ(f != nullptr, it != sorted.end()) << a << ' ' << no << ' ' << fcopy;
                    if (f) {
                        EXPECT_EQ(f->GFILEPOS.POS1, it->seq);
                    }
                }
        EXPECT_EQ(index.find(authors[0] + "0", 46085, 1), nullptr);
        // The highest free numbers, looked for from the top as the model answers.
        std::set<int32_t> taken = {4990, 4985};
        std::set<int32_t> modelTaken = taken;
        for (int32_t from : {6000, 4995, 4990, 120, 3}) {
            int32_t want = 0;
            for (int32_t n = from; n >= 1 && !want; --n)
                if (!modelTaken.count(n) &&
                    std::none_of(model.begin(), model.end(), [&](const Model& m) {
                        return m.author == authors[1] && m.date == 46085 && m.no == n;
                    }))
                    want = n;
            if (want)
                modelTaken.insert(want);
            EXPECT_EQ(index.takeHighestFree(authors[1], 46085, from, 1, taken), want) << from;
        }
        EXPECT_EQ(taken, modelTaken);
        // The next day starts from nothing.
        index.free();
        EXPECT_TRUE(index.empty());
        EXPECT_TRUE(index.ordered().empty());
        EXPECT_EQ(index.find(authors[0], 46085, 1), nullptr);
    }
}

} // namespace
} // namespace tq
