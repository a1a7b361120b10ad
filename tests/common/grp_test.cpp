/*
 * Decodes byte descriptors of records into queues of field rows with name, type text, size, offset
 * and nesting level, and compares them with known layouts. The descriptors come either from
 * Builder, which writes the bytes by hand, or from TQ_RECORD declarations, which also put the
 * encoder to the test. Both end in a cGRP scan that walks the entries in order and adds up the
 * offsets as it goes. Queue rows are numbered from 1, hence the i + 1 in the loops.
 */
#include "common/files_queue.h"
#include "common/grp.h"
#include "platform/bytes.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

using tq::cGRP;
using tq::Queue;
using tq::tqGRPField;

// Builds a raw descriptor entry list by hand, as the runtime would have laid it out.
struct Builder {
    std::vector<uint8_t> b;
    // Writes one entry in the order the scanner reads it: kind, attributes, the data of the kind,
    // the label with its closing zero, and the adjustment. Returns the builder so that calls can
    // be chained.
    Builder& field(uint8_t kind, const char* label, std::vector<uint8_t> data = {},
                   int32_t adjust = 0) {
        // The attribute bit tells the scanner that a packed number follows the label. It has to
        // agree with the append below, or the scanner would take the next entry's kind for an
        // adjustment.
        uint8_t attr = tq::kDescLabel | (adjust ? tq::kDescAdjust : 0);
        b.push_back(kind);
        b.push_back(attr);
        b.insert(b.end(), data.begin(), data.end());
        for (const char* p = label; *p; ++p)
            b.push_back(static_cast<uint8_t>(*p));
        b.push_back(0);
        if (adjust)
            tq::appendPacked(b, adjust);
        return *this;
    }
    // A group's data is three 32-bit numbers, low byte first: its size in bytes, the number of
    // entries inside, and a zero. `inside` counts nested entries at every depth, so G1 with F, G2,
    // A and B has 4.
    Builder& group(const char* label, uint32_t size, uint32_t inside) {
        std::vector<uint8_t> d;
        for (uint32_t v : {size, inside, 0u})
            tq::appendLe32(d, v);
        return field(22, label, d);
    }
};

// `count` is the number of entries to read and the end pointer bounds the bytes, so the scan can
// stop on either.
Queue<tqGRPField> scan(const std::vector<uint8_t>& bytes, int count) {
    cGRP grp;
    Queue<tqGRPField> q;
    grp.mScan_Ptr(bytes.data(), bytes.data() + bytes.size(), count, q);
    return q;
}

// The same layouts declared as our records: their descriptors go through the encoder and
// the scanner.
struct G2 {
    int32_t A = 0;
    int32_t B = 0;
};
TQ_RECORD(G2, TQ_FIELD(A), TQ_FIELD(B))

struct G1 {
    int32_t F = 0;
    G2 INNER;
};
TQ_RECORD(G1, TQ_FIELD(F), TQ_FIELD(INNER))

struct Declared {
    // Described as 4 bytes even where a native pointer is wider, so the offsets expected below are
    // those of the described layout and not of this struct in memory.
    void* REF = nullptr;
    int32_t REFASLONG = 0;
    tq::decimal<12, 2> SUM;
    G1 OUTER;
    int32_t AFTER = 0;
};
// gap(4) moves REF to offset 4 and over("REF") takes REFASLONG back to the same place, so SUM
// follows at 8.
TQ_RECORD(Declared, TQ_FIELD(REF).gap(4), TQ_FIELD(REFASLONG).over("REF"), TQ_FIELD(SUM),
          TQ_FIELD(OUTER), TQ_FIELD(AFTER))

} // namespace

TEST(Grp, DeclaredRecordsGoThroughTheEncoderAndTheScanner) {
    cGRP grp;
    Queue<tqGRPField> q;
    Declared probe;
    // The count includes groups and nested fields: five in Declared, two in G1 and two in G2.
    ASSERT_EQ(grp.mScanGroup(&probe, q), 9);
    struct Row {
        const char* label;
        const char* words;
        int offset, level, size;
    };
    // A class word before the first field, a field laid over the previous one, a decimal of
    // 7 bytes, and G1 (12 bytes) holding F and G2 (8 bytes) with two fields.
    const Row rows[] = {{"REF", "pointer", 4, 0, 4},       {"REFASLONG", "long", 4, 0, 4},
                        {"SUM", "decimal(12,2)", 8, 0, 7}, {"OUTER", "group", 15, 0, 12},
                        {"F", "long", 15, 1, 4},           {"INNER", "group", 19, 1, 8},
                        {"A", "long", 19, 2, 4},           {"B", "long", 23, 2, 4},
                        {"AFTER", "long", 27, 0, 4}};
    ASSERT_EQ(q.records(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // A group row does not advance the offset, its fields do: INNER and A both start at 19.
        // OUTER starts at 8 + 7 = 15, and AFTER follows its 12 bytes at 27.
        const tqGRPField& f = q[i + 1];
        EXPECT_EQ(f.FIELD.view(), rows[i].label);
        EXPECT_EQ(f.TYPESTR.view(), rows[i].words) << rows[i].label;
        EXPECT_EQ(f.OFFSET, rows[i].offset) << rows[i].label;
        EXPECT_EQ(f.GRLEVEL, rows[i].level) << rows[i].label;
        EXPECT_EQ(f.SIZE, rows[i].size) << rows[i].label;
    }
    EXPECT_EQ(q[4].GRFIELDS, 4);
    // AFTER ends at 27 + 4 = 31, so the size includes the 4 bytes skipped before REF.
    EXPECT_EQ(tq::descriptor<Declared>().size, 31u);
}

TEST(Grp, PackedNumbersRoundTrip) {
    struct Case {
        int32_t v;
        std::vector<uint8_t> bytes;
    };
    // 31 still fits one byte. 255 and 256 take two, 0x20 plus the high part and then the low byte:
    // 256 is 0x21, 0x00. A negative number sets the top bit over its magnitude, so -4 is 0x80 + 4.
    const Case cases[] = {{31, {0x1F}}, {255, {0x20, 0xFF}}, {256, {0x21, 0x00}}, {-4, {0x84}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        tq::appendPacked(out, c.v);
        EXPECT_EQ(out, c.bytes) << c.v;
    }
}

TEST(Grp, FileListQueueIsDescribedAsTheRuntimeLaidItOut) {
    cGRP grp;
    Queue<tqGRPField> q;
    // The typed null still selects the record type at compile time; the scan refuses it with -1.
    EXPECT_EQ(grp.mScanGroup(static_cast<const tq::tqFiles*>(nullptr), q), -1);
    tq::tqFiles probe;
    ASSERT_EQ(grp.mScanGroup(&probe, q), 10);
    struct Row {
        const char* label;
        const char* words;
        int size, offset;
    };
    // The fields lie without padding: SHORTNAME takes 13 bytes from 256, so DATE starts at the odd
    // offset 269, and the single byte ATTRIB puts RECS at 282.
    const Row rows[] = {{"NAME", "string(256)", 256, 0},     {"SHORTNAME", "string(13)", 13, 256},
                        {"DATE", "long", 4, 269},            {"TIME", "long", 4, 273},
                        {"SIZE", "long", 4, 277},            {"ATTRIB", "byte", 1, 281},
                        {"RECS", "long", 4, 282},            {"SZFULLNAME", "cstring(255)", 255, 286},
                        {"FLAG", "long", 4, 541},            {"SZDESC", "cstring(255)", 255, 545}};
    ASSERT_EQ(q.records(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const tqGRPField& f = q[i + 1];
        EXPECT_EQ(f.ID, static_cast<int>(i + 1));
        EXPECT_EQ(f.FIELD.view(), rows[i].label);
        EXPECT_EQ(f.TYPESTR.view(), rows[i].words);
        EXPECT_EQ(f.SIZE, rows[i].size);
        EXPECT_EQ(f.OFFSET, rows[i].offset) << rows[i].label;
    }
    EXPECT_EQ(grp.mFieldCount(&probe), 10);
}

TEST(Grp, AdjustmentsOverlaysAndNestedGroups) {
    // A class word before the first field, a field laid over the previous one, a decimal.
    auto q = scan(Builder()
                      .field(6, "REF", {}, 4)
                      .field(6, "REFASLONG", {}, -4)
                      .field(10, "SUM", {7, 2})
                      .b,
                  3);
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[1].OFFSET, 4);
    // After REF the position is 8, and the adjustment of -4 brings it back to 4. SUM then starts
    // where REFASLONG ends.
    EXPECT_EQ(q[2].OFFSET, 4);
    EXPECT_EQ(q[3].OFFSET, 8);
    EXPECT_EQ(q[3].TYPESTR.view(), "decimal(12,2)");
    EXPECT_EQ(q[3].SIZE, 7);

    // G1 (12 bytes) { F (4); G2 (8) { A (4); B (4) } }, then AFTER.
    auto g = scan(Builder()
                      .group("G1", 12, 4)
                      .field(6, "F")
                      .group("G2", 8, 2)
                      .field(6, "A")
                      .field(6, "B")
                      .field(6, "AFTER")
                      .b,
                  6);
    ASSERT_EQ(g.records(), 6u);
    // B is the last entry of both G2 and G1, so AFTER drops from level 2 straight to 0, at offset
    // 4 + 8 = 12.
    const int levels[] = {0, 1, 1, 2, 2, 0};
    const int offsets[] = {0, 0, 4, 4, 8, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g[i + 1].GRLEVEL, levels[i]) << g[i + 1].FIELD.view();
        EXPECT_EQ(g[i + 1].OFFSET, offsets[i]) << g[i + 1].FIELD.view();
    }
    EXPECT_EQ(g[1].GRFIELDS, 4);
}

TEST(Grp, UnknownKindsEndTheScanAndUnsupportedOnesAreReported) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка описания группы",
          "Тип поля 99 не поддерживается: разбор описания остановлен.||Подробности: Unkown type 99",
          tq::BtnOk);
    ui.on("", "Поле вида memo не поддерживается: оно описано без размера.||Подробности: memo not defines",
          tq::BtnOk);
    // Four entries are announced, but the scan stops at kind 99, so B is not reached. The memo
    // before it still gets a row, with size 0, since its missing size does not prevent reading the
    // next entry.
    auto q = scan(Builder().field(6, "A").field(21, "M").field(99, "X").field(6, "B").b, 4);
    EXPECT_EQ(q.records(), 2u);
    EXPECT_EQ(q[2].SIZE, 0);
    EXPECT_EQ(ui.boxes().size(), 2u);

    // A descriptor cut short is never read past its end.
    auto bytes = Builder().field(18, "S", {0x20, 0xFF}).b;
    // Leaves the kind, the attributes and 0x20, the first half of a packed 255. The scan must give
    // up inside the number and add no row.
    bytes.resize(3);
    EXPECT_EQ(scan(bytes, 1).records(), 0u);
}

TEST(Grp, ApostrophesBecomeQuotesInTextFieldsOnly) {
    tq::tqFiles f;
    f.NAME = "it's";
    f.SZDESC = "a'b";
    // The number 39, the same code as the apostrophe. A replacement running over the raw bytes of
    // the record would turn it into 34.
    f.SIZE = '\'';
    cGRP grp;
    grp.mApos2QuoteFields(&f);
    EXPECT_EQ(f.NAME.view(), "it\"s");
    EXPECT_EQ(f.SZDESC.view(), "a\"b");
    EXPECT_EQ(f.SIZE, '\'');
}
