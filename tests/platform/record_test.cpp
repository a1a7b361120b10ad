#include "platform/compact_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/shared_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace rt {

struct Inner {
    int32_t A = 0;
    int32_t B = 0;
};
TQ_RECORD(Inner, TQ_FIELD(A), TQ_FIELD(B))

struct Sample {
    tq::cstring<10> CODE;
    tq::string<6> NAME;
    int32_t N = 0;
    uint8_t FLAG = 0;
    tq::decimal<12, 2> SUM;
    Inner G;
    int32_t ARR[3] = {};
    double R = 0;
};
TQ_RECORD(Sample, TQ_FIELD(CODE), TQ_FIELD(NAME).picture("@s6"), TQ_FIELD(N), TQ_FIELD(FLAG),
          TQ_FIELD(SUM).picture("@n12.2"), TQ_FIELD(G), TQ_FIELD(ARR), TQ_FIELD(R))

} // namespace rt

TEST(FixedText, CutsOnAssignmentAsTheRuntimeDid) {
    tq::cstring<4> c = "abcdef";
    EXPECT_EQ(c.view(), "abc");
    tq::string<4> s = "ab";
    EXPECT_EQ(s.raw(), "ab  ");
    EXPECT_EQ(s.view(), "ab");
    s = "abcdef";
    EXPECT_EQ(s.view(), "abcd");
    tq::pstring<4> p = "abcdef";
    EXPECT_EQ(p.view(), "abc");
    c = c.view().substr(1); // a value taken from the field itself
    EXPECT_EQ(c.view(), "bc");
}

// A text's length is the library's bounded length whatever its capacity, wherever its first NUL
// stands (or none), and whatever bytes stand around it: CP1251 letters and 0x01 and 0x80 bytes,
// which a word-wise search for a zero byte could mistake for one.
template <std::size_t N> void lengthIsBoundedLength() {
    const unsigned char fills[] = {'a', 0x01, 0x80, 0xFF, 0xE0};
    for (const unsigned char fill : fills) {
        for (std::size_t nul = 0; nul <= N; ++nul) {
            tq::cstring<N> c;
            tq::string<N> s;
            std::memset(c.d, fill, N);
            std::memset(s.d, fill, N);
            if (nul < N) {
                c.d[nul] = 0;
                s.d[nul] = 0;
                // A byte after the NUL does not count.
                if (nul + 1 < N)
                    c.d[nul + 1] = s.d[nul + 1] = 0;
            }
            EXPECT_EQ(c.size(), strnlen(c.d, N)) << N << " " << nul << " " << int(fill);
            EXPECT_EQ(s.view().size(), strnlen(s.d, N)) << N << " " << nul << " " << int(fill);
        }
    }
}

TEST(FixedText, LengthIsTheBoundedLengthAtEveryCapacityAndEnd) {
    lengthIsBoundedLength<1>();
    lengthIsBoundedLength<7>();
    lengthIsBoundedLength<8>();
    lengthIsBoundedLength<9>();
    lengthIsBoundedLength<21>();
    lengthIsBoundedLength<32>();
    lengthIsBoundedLength<33>();
    lengthIsBoundedLength<40>();
    lengthIsBoundedLength<161>();
}

// A padded text's value ends at its last byte that is not a blank, however many blanks follow
// and wherever they stand against the words the padding is passed over by; blanks inside the
// value stay.
template <std::size_t N> void paddingIsTrimmed() {
    for (std::size_t len = 0; len <= N; ++len) {
        for (const char inner : {' ', 'b', '\xA0', '!'}) {
            tq::string<N> s;
            for (std::size_t i = 0; i < len; ++i)
                s.d[i] = i + 1 == len ? 'z' : (i % 3 == 1 ? inner : 'a');
            EXPECT_EQ(s.view().size(), len) << N << " " << len << " " << int(inner);
            EXPECT_EQ(s.view(), std::string_view(s.d, len));
        }
    }
}

TEST(FixedText, PaddingIsTrimmedAtEveryCapacityAndLength) {
    paddingIsTrimmed<1>();
    paddingIsTrimmed<7>();
    paddingIsTrimmed<8>();
    paddingIsTrimmed<9>();
    paddingIsTrimmed<16>();
    paddingIsTrimmed<23>();
    paddingIsTrimmed<256>();
}

// A compact text reads as a cstring of the same capacity after every assignment, and owns its
// value (a copy lives on when the original changes; a value taken from itself is safe).
TEST(FixedText, CompactTextReadsAsACStringOfItsCapacity) {
    using namespace std::string_view_literals;
    const std::string_view values[] = {""sv,      "a"sv,        "abc"sv,
                                       "abcd"sv,  "abcdefgh"sv, "ab\0cd"sv,
                                       "\0abc"sv, "   "sv,      "\xcf\xf0\xe8"sv};
    for (std::string_view v : values) {
        const tq::cstring<5> c = v;
        tq::ctext<5> t = v;
        EXPECT_EQ(t.view(), c.view()) << v;
        EXPECT_EQ(t.size(), c.size()) << v;
        EXPECT_EQ(t.empty(), c.empty()) << v;
        EXPECT_EQ(std::string_view(t.c_str()), std::string_view(c.c_str())) << v;
        EXPECT_TRUE(t == c.view());
        tq::ctext<5> u = t;
        t = "zz";
        EXPECT_EQ(u.view(), c.view()) << v;
        u = u.view().substr(u.empty() ? 0 : 1);
        EXPECT_EQ(u.view(), c.view().substr(c.empty() ? 0 : 1)) << v;
        tq::ctext<5> m = std::move(u);
        EXPECT_EQ(m.view(), c.view().substr(c.empty() ? 0 : 1)) << v;
        m.clear();
        EXPECT_TRUE(m.empty());
    }
    EXPECT_LT(tq::ctext<255>("b"), tq::ctext<255>("c"));
    EXPECT_EQ(sizeof(tq::ctext<255>), sizeof(void*));
}

// A shared text reads as a cstring of the same capacity after every assignment; its copies
// share one value, and assigning to one of them (a value taken from itself included) leaves
// the others as they were.
TEST(FixedText, SharedTextReadsAsACStringAndItsCopiesShareTheValue) {
    using namespace std::string_view_literals;
    const std::string_view values[] = {""sv,      "a"sv,        "abc"sv,
                                       "abcd"sv,  "abcdefgh"sv, "ab\0cd"sv,
                                       "\0abc"sv, "   "sv,      "\xcf\xf0\xe8"sv};
    for (std::string_view v : values) {
        const tq::cstring<5> c = v;
        tq::stext<5> t = v;
        EXPECT_EQ(t.view(), c.view()) << v;
        EXPECT_EQ(t.size(), c.size()) << v;
        EXPECT_EQ(t.empty(), c.empty()) << v;
        EXPECT_EQ(std::string_view(t.c_str()), std::string_view(c.c_str())) << v;
        EXPECT_TRUE(t == c.view());
        tq::stext<5> u = t;
        EXPECT_TRUE(u.sharesWith(t));
        t = "zz";
        EXPECT_EQ(u.view(), c.view()) << v;
        EXPECT_EQ(t.view(), "zz");
        tq::stext<5> w = u;
        u = u.view().substr(u.empty() ? 0 : 1);
        EXPECT_EQ(u.view(), c.view().substr(c.empty() ? 0 : 1)) << v;
        EXPECT_EQ(w.view(), c.view()) << v;
        tq::stext<5> m = std::move(u);
        EXPECT_EQ(m.view(), c.view().substr(c.empty() ? 0 : 1)) << v;
        m = w;
        m = m; // a copy onto itself keeps the value
        EXPECT_EQ(m.view(), c.view()) << v;
        m.clear();
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(w.view(), c.view()) << v;
    }
    // A value lives while one holder is left.
    {
        auto* many = new std::vector<tq::stext<255>>(1000, tq::stext<255>("/day/PEPD_1.xml"));
        tq::stext<255> keep = (*many)[500];
        delete many;
        EXPECT_EQ(keep.view(), "/day/PEPD_1.xml");
    }
    EXPECT_LT(tq::stext<255>("b"), tq::stext<255>("c"));
    EXPECT_EQ(sizeof(tq::stext<255>), sizeof(void*));
}

TEST(RecordDesc, LaysOutFieldsAsTheRuntimeAndFlattensGroups) {
    const auto& d = tq::descriptor<rt::Sample>();
    // CODE, NAME, N, FLAG, SUM, G, G.A, G.B, ARR, R
    ASSERT_EQ(d.count(), 10u);
    struct Row {
        const char* label;
        uint32_t offset;
        int level;
    };
    const Row rows[] = {{"CODE", 0, 0}, {"NAME", 10, 0}, {"N", 16, 0}, {"FLAG", 20, 0},
                        {"SUM", 21, 0}, {"G", 28, 0},    {"A", 28, 1}, {"B", 32, 1},
                        {"ARR", 36, 0}, {"R", 48, 0}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto* f = d.at(static_cast<int>(i + 1));
        EXPECT_EQ(f->f->label, rows[i].label);
        EXPECT_EQ(f->offset, rows[i].offset) << rows[i].label;
        EXPECT_EQ(f->level, rows[i].level) << rows[i].label;
    }
    EXPECT_EQ(d.size, 56u);
    EXPECT_EQ(d.indexOf("sum"), 5);
}

TEST(RecordDesc, GetsAndSetsFieldsAsText) {
    const auto& d = tq::descriptor<rt::Sample>();
    rt::Sample s;
    struct Case {
        const char* label;
        const char* in;
        const char* out;
        uint32_t element;
    };
    const Case cases[] = {
        {"CODE", "ABCDEFGHIJKL", "ABCDEFGHI", 0}, // cut to 9
        {"NAME", "Иван  ", "Иван", 0},
        {"N", " -42 ", "-42", 0},
        {"N", "12abc", "0", 0},   // not a number
        {"FLAG", "300", "44", 0}, // a byte keeps its low 8 bits
        {"SUM", "1234.5", "1234.50", 0},
        {"SUM", "0.29", "0.29", 0}, // exact, no binary floating point
        {"A", "7", "7", 0},
        {"ARR", "9", "9", 2},
        {"R", "2.5", "2.5", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(d.set(&s, c.label, c.in, c.element)) << c.label;
        EXPECT_EQ(d.get(&s, c.label, c.element), c.out) << c.label << " <- " << c.in;
    }
    EXPECT_EQ(s.G.A, 7);
    EXPECT_EQ(s.ARR[2], 9);
    EXPECT_EQ(s.SUM.v, 29);
    EXPECT_FALSE(d.set(&s, "G", "1"));      // a group has no text value
    EXPECT_FALSE(d.set(&s, "ARR", "1", 3)); // past its dimension
    EXPECT_FALSE(d.set(&s, "NOPE", "1"));
}

TEST(Queue, PositionsAreOneBasedAndCheckedSortAndSearchByFields) {
    tq::Queue<rt::Sample> q;
    auto rec = [](const char* code, int n) {
        rt::Sample s;
        s.CODE = code;
        s.N = n;
        return s;
    };
    q.add(rec("b", 2));
    q.add(rec("a", 2));
    q.add(rec("c", 1));
    EXPECT_EQ(q.get(0), nullptr);
    EXPECT_EQ(q.get(4), nullptr);
    EXPECT_FALSE(q.del(4));

    auto order = tq::SortOrder::of<rt::Sample>("-N,CODE");
    ASSERT_TRUE(order.valid());
    q.sort(order);
    EXPECT_EQ(q[1].CODE, "a");
    EXPECT_EQ(q[2].CODE, "b");
    EXPECT_EQ(q[3].CODE, "c");
    EXPECT_EQ(q.find(order, rec("b", 2)), 2u);
    EXPECT_EQ(q.find(order, rec("b", 1)), 0u);
    EXPECT_EQ(q.add(rec("ab", 2), order), 2u);

    EXPECT_FALSE(tq::SortOrder::of<rt::Sample>("NOSUCH").valid());
    auto nocase = tq::SortOrder::of<rt::Sample>({{"CODE", false, true}});
    tq::Queue<rt::Sample> r;
    r.add(rec("я", 0));
    r.add(rec("Б", 0));
    r.add(rec("а", 0));
    r.sort(nocase);
    EXPECT_EQ(r[1].CODE, "а");
    EXPECT_EQ(r[2].CODE, "Б");
    EXPECT_EQ(r[3].CODE, "я");
}
