// A payment's row filled from its record (PaymentList::mEPD_FillNewRow) against the record's
// values read the plain way (edValueText): every text member of every length from empty to past
// its room, in records whose members hold other bytes after their value's end and in records
// clear there; and its number columns against the members' numbers as the plain road reads them.
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/payment_list.h"
#include "ufebs/payments/ed1xx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
namespace {

// Writes into every text member of the record (blocks too) a value of `len` bytes, cut to the
// member's room; `tail`: the bytes after the value's end are not zero.
void fillTexts(const EdTable& t, char* rec, std::size_t len, bool tail, int& member) {
    for (const EdField& f : t.fields) {
        if (f.kind == EdKind::Block) {
            if (f.nested)
                fillTexts(*f.nested, rec + f.offset, len, tail, member);
            continue;
        }
        if ((f.kind != EdKind::Text && f.kind != EdKind::Xmlns) || f.cap < 2)
            continue;
        char* p = rec + f.offset;
        const std::size_t n = std::min(len, f.cap - 1);
        ++member;
        for (std::size_t i = 0; i < n; ++i)
            p[i] = static_cast<char>('A' + (i + static_cast<std::size_t>(member)) % 26);
        p[n] = 0;
        for (std::size_t i = n + 1; i < f.cap; ++i)
            p[i] = tail ? static_cast<char>('a' + i % 26) : 0;
    }
}

// A record of the type with every text `len` bytes long.
EdAny recordOf(const EdType& t, std::size_t len, bool tail) {
    EdAny a = edRegistry().make(t.name);
    int member = 0;
    fillTexts(*t.table, static_cast<char*>(a.rec.get()), len, tail, member);
    return a;
}

// The payment types whose rows are filled from a packable record.
std::vector<const EdType*> rowTypes() {
    std::vector<const EdType*> types;
    for (const auto& tp : edRegistry().types())
        if (tp->payment && tp->table && tp->make && tp->packable)
            types.push_back(tp.get());
    return types;
}

tqED1__ rowOf(cUFEBC& u, const EdAny& a) {
    tqED1__ e;
    e.ED_TYPE = a.type->number;
    PaymentList::mEPD_FillNewRow(u, e, gEDRef{}, *a.type, a.rec.get());
    return e;
}

// The text columns of a row, by name.
std::vector<std::pair<std::string, std::string>> textColumns(const tqED1__& e) {
    return {{"EDAUTHOR", e.EDAUTHOR.str()},
            {"SYSTEMCODE", e.SYSTEMCODE.str()},
            {"XMLNS", std::string(e.XMLNS.view())},
            {"PAYERPERSONALACC", e.PAYERPERSONALACC.str()},
            {"PAYERNAME", e.PAYERNAME.str()},
            {"PAYERINN", e.PAYERINN.str()},
            {"PAYERKPP", e.PAYERKPP.str()},
            {"PAYERBANKBIC", e.PAYERBANKBIC.str()},
            {"PAYERBANKCORRESPACC", e.PAYERBANKCORRESPACC.str()},
            {"PAYEEPERSONALACC", e.PAYEEPERSONALACC.str()},
            {"PAYEENAME", e.PAYEENAME.str()},
            {"PAYEEINN", e.PAYEEINN.str()},
            {"PAYEEKPP", e.PAYEEKPP.str()},
            {"PAYEEBANKBIC", e.PAYEEBANKBIC.str()},
            {"PAYEEBANKCORRESPACC", e.PAYEEBANKCORRESPACC.str()},
            {"PURPOSE", e.PURPOSE.str()},
            {"DS", e.DS.str()},
            {"SZSESSIONID", e.SZSESSIONID.str()}};
}

class PaymentRow : public ::testing::Test {
protected:
    void SetUp() override {
        registerUfebsPayments();
        u.mInit();
    }
    cUFEBC u;
};

const std::size_t kLengths[] = {0,  1,  2,  3,  4,  9,   10,  12,  15,  16,  17,  20,  21,
                                30, 31, 32, 33, 47, 48,  63,  64,  65,  160, 161, 200, 210,
                                211, 212, 253, 254, 255, 300};

// The row of an ED101 takes each of its columns from its member, cut to the column: the value
// as the plain read gives it whatever its length and whatever stands after its end.
TEST_F(PaymentRow, EveryTextColumnOfEveryLengthIsItsMemberCutToTheColumn) {
    const EdType* t = edRegistry().find("ED101");
    ASSERT_NE(t, nullptr);
    struct Column {
        std::string name, path;
        std::size_t room; // the bytes the column keeps
    };
    const Column columns[] = {{"EDAUTHOR", "EDAUTHOR", 10},
                              {"SYSTEMCODE", "SYSTEMCODE", 3},
                              {"XMLNS", "XMLNS", 30},
                              {"PAYERPERSONALACC", "GPAYER/PERSONALACC", 30},
                              {"PAYERNAME", "GPAYER/NAME", 160},
                              {"PAYERINN", "GPAYER/INN", 17},
                              {"PAYERKPP", "GPAYER/KPP", 17},
                              {"PAYERBANKBIC", "GPAYER/GBANK/BIC", 30},
                              {"PAYERBANKCORRESPACC", "GPAYER/GBANK/CORRESPACC", 30},
                              {"PAYEEPERSONALACC", "GPAYEE/PERSONALACC", 30},
                              {"PAYEENAME", "GPAYEE/NAME", 160},
                              {"PAYEEINN", "GPAYEE/INN", 17},
                              {"PAYEEKPP", "GPAYEE/KPP", 17},
                              {"PAYEEBANKBIC", "GPAYEE/GBANK/BIC", 30},
                              {"PAYEEBANKCORRESPACC", "GPAYEE/GBANK/CORRESPACC", 30},
                              {"PURPOSE", "PURPOSE", 210},
                              {"DS", "GDI/DRAWERSTATUS", 6},
                              {"SZSESSIONID", "SESSIONID", 3}};
    for (const std::size_t len : kLengths)
        for (const bool tail : {false, true}) {
            SCOPED_TRACE("length " + std::to_string(len) + (tail ? " with a tail" : ""));
            const EdAny a = recordOf(*t, len, tail);
            const tqED1__ e = rowOf(u, a);
            const auto got = textColumns(e);
            for (const Column& c : columns) {
                const auto it = std::find_if(got.begin(), got.end(),
                                             [&](const auto& g) { return g.first == c.name; });
                ASSERT_NE(it, got.end()) << c.name;
                const std::string want = edValueText(*t->table, a.rec.get(), c.path);
                EXPECT_LE(want.size(), len) << c.path;
                EXPECT_EQ(it->second, want.substr(0, c.room)) << c.name;
            }
        }
}

// Every payment type: the bytes after a member's value never reach its row, the row of a record
// that holds them is the row of the same record clear there.
TEST_F(PaymentRow, BytesAfterAValuesEndNeverReachTheRow) {
    const std::vector<const EdType*> types = rowTypes();
    for (const EdType* tp : types) {
        const EdType& t = *tp;
        for (const std::size_t len : kLengths) {
            SCOPED_TRACE(t.name + " length " + std::to_string(len));
            const tqED1__ clear = rowOf(u, recordOf(t, len, false));
            const tqED1__ tailed = rowOf(u, recordOf(t, len, true));
            EXPECT_EQ(textColumns(tailed), textColumns(clear));
            // The fixed columns' bytes too: the room after a value stays clear.
            EXPECT_EQ(std::memcmp(tailed.PAYERPERSONALACC.d, clear.PAYERPERSONALACC.d,
                                  sizeof clear.PAYERPERSONALACC.d),
                      0);
            EXPECT_EQ(std::memcmp(tailed.PAYEEBANKCORRESPACC.d, clear.PAYEEBANKCORRESPACC.d,
                                  sizeof clear.PAYEEBANKCORRESPACC.d),
                      0);
            EXPECT_EQ(std::memcmp(tailed.EDAUTHOR.d, clear.EDAUTHOR.d, sizeof clear.EDAUTHOR.d),
                      0);
            EXPECT_EQ(tailed.PAYTKIND, clear.PAYTKIND);
            EXPECT_EQ(tailed.SESSIONID, clear.SESSIONID);
        }
    }
    EXPECT_GE(types.size(), 5u);
}

// Writes `v` into every number member of the record (blocks too): a whole number, date or time
// as itself, a byte as its low byte, an amount as kopecks, a text as its digits.
void fillNumbers(const EdTable& t, char* rec, int32_t v) {
    for (const EdField& f : t.fields) {
        char* p = rec + f.offset;
        switch (f.kind) {
        case EdKind::Block:
            if (f.nested)
                fillNumbers(*f.nested, p, v);
            break;
        case EdKind::Whole:
        case EdKind::Date:
        case EdKind::Time:
        case EdKind::TimeShift:
            std::memcpy(p, &v, sizeof v);
            break;
        case EdKind::Byte:
            *reinterpret_cast<uint8_t*>(p) = static_cast<uint8_t>(v);
            break;
        case EdKind::Amount:
            reinterpret_cast<edsum*>(p)->v = v;
            break;
        case EdKind::Text:
        case EdKind::TextNum:
            if (f.cap >= 2 && std::string_view(f.label) != "XMLNS") {
                const std::string d = std::to_string(v);
                copyCut(p, f.cap, d);
            }
            break;
        default:
            break;
        }
    }
}

// A number of the record by its member path as the plain road reads it: the member's own value
// for a whole number, date, time or byte (none for the value that stands for none), else its
// text read as a number.
int32_t plainNumber(const EdTable& t, const void* rec, std::string_view path) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(t, rec, path, &base);
    if (f) {
        const char* p = static_cast<const char*>(base) + f->offset;
        int32_t v = 0;
        switch (f->kind) {
        case EdKind::Whole:
        case EdKind::Date:
        case EdKind::Time:
        case EdKind::TimeShift:
            std::memcpy(&v, p, sizeof v);
            return v == INT32_MIN ? 0 : v;
        case EdKind::Byte:
            return *reinterpret_cast<const uint8_t*>(p);
        default:
            break;
        }
    }
    return edParseWhole(edValueText(t, rec, path));
}

// Every payment type: the row's number columns are the members' numbers as the plain road reads
// them, members inside blocks too, for values of every size and the one that stands for none.
TEST_F(PaymentRow, EveryNumberColumnIsItsMembersNumber) {
    const std::vector<const EdType*> types = rowTypes();
    for (const EdType* tp : types) {
        const EdType& t = *tp;
        const int n = t.number;
        for (const int32_t v : {0, 1, 7, 99, 255, 256, 20240315, INT32_MAX, INT32_MIN}) {
            SCOPED_TRACE(t.name + " value " + std::to_string(v));
            EdAny a = edRegistry().make(t.name);
            fillNumbers(*t.table, static_cast<char*>(a.rec.get()), v);
            const tqED1__ e = rowOf(u, a);
            const EdTable& tab = *t.table;
            const void* rec = a.rec.get();
            if (n != 109) {
                EXPECT_EQ(e.PAYTKIND, plainNumber(tab, rec, "PAYTKIND"));
            }
            const bool prioritised = n == 101 || n == 104 || n == 105 || n == 108 || n == 103 ||
                                     n == 113 || n == 114 || n == 110 || n == 107 || n == 109;
            EXPECT_EQ(e.PRIORITY, prioritised ? plainNumber(tab, rec, "PRIORITY") : 0);
            EXPECT_EQ(e.ACCDOCNO, plainNumber(tab, rec, n == 111 ? "GINITIALACCDOC/ACCDOCNO"
                                                                 : "GACCDOC/ACCDOCNO"));
            EXPECT_EQ(e.ACCDOCDATE, plainNumber(tab, rec, n == 111 ? "GINITIALACCDOC/ACCDOCDATE"
                                                                   : "GACCDOC/ACCDOCDATE"));
            if (n == 101 || n == 104 || n == 105 || n == 108 || n == 114 || n == 103 ||
                n == 113 || n == 107) {
                EXPECT_EQ(e.LCREDITDATE, plainNumber(tab, rec, "GPROCESSINGDETAILS/CREDITDATE"));
            }
            const void* base = nullptr;
            const EdField* sum = edFieldAt(tab, rec, "SUM", &base);
            EXPECT_EQ(e.SUM.v, sum && sum->kind == EdKind::Amount && v >= 0
                                   ? int64_t(v)
                                   : std::stoll("0" + edValueText(tab, rec, "SUM")));
        }
    }
    EXPECT_GE(types.size(), 5u);
}

// A number column whose member is a text (the account document's number, up to 10 characters,
// and the session's, of which the row keeps 3) reads as that text's number: digits of every
// count up to past what a number holds, signs, blanks and letters around the digits.
TEST_F(PaymentRow, ATextNumberColumnReadsAsItsText) {
    const EdType* t = edRegistry().find("ED101");
    ASSERT_TRUE(t && t->table);
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {{"", 0},
                 {"5", 5},
                 {"007", 7},
                 {"000000", 0},
                 {"999999", 999999},
                 {"123456789", 123456789},
                 {"1234567890", 1234567890},
                 {"2147483647", INT32_MAX},
                 {"2147483648", 0},
                 {"9999999999", 0},
                 {"0000000012", 12},
                 {"+5", 5},
                 {"-5", -5},
                 {"-00012", -12},
                 {" 5", 5},
                 {"5 ", 5},
                 {"5a", 5},
                 {"a5", 0},
                 {"1 2", 1},
                 {"12.5", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EdAny a = edRegistry().make(t->name);
        const void* base = nullptr;
        const EdField* f = edFieldAt(*t->table, a.rec.get(), "GACCDOC/ACCDOCNO", &base);
        ASSERT_TRUE(f && (f->kind == EdKind::Text || f->kind == EdKind::TextNum));
        ASSERT_GT(f->cap, std::strlen(c.text));
        copyCut(static_cast<char*>(const_cast<void*>(base)) + f->offset, f->cap, c.text);
        // The session's text keeps three bytes; its number column reads what the row keeps.
        const EdField* s = edFieldAt(*t->table, a.rec.get(), "SESSIONID", &base);
        ASSERT_TRUE(s && s->kind == EdKind::Text);
        copyCut(static_cast<char*>(const_cast<void*>(base)) + s->offset, s->cap, c.text);
        const tqED1__ e = rowOf(u, a);
        EXPECT_EQ(e.ACCDOCNO, c.number);
        EXPECT_EQ(e.SZSESSIONID.view(), std::string_view(c.text).substr(0, 3));
        EXPECT_EQ(e.SESSIONID, edParseWhole(std::string_view(c.text).substr(0, 3)));
    }
}

} // namespace
} // namespace tq
