// The payments read straight into their packed form (EdDirectRead) against the same messages
// read whole through the registry and packed: messages made from each type's own table, so that
// every row of every kind and every nested block has a value, among them empty, full, cut and
// long values, references, line breaks and tabs, and values that do not read.
#include "common/tqxml.h"
#include "common/xml.h"
#include "support/test_env.h"
#include "ufebs/core/ed_direct.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ed1xx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tq {
namespace {

// What a value of a row is made of in one message.
enum class Shape {
    Typical, // a value of the row's kind as messages carry it
    Empty,   // the element or attribute there with nothing in it
    Extreme, // the longest or largest value the row holds (a text of an element longer still)
    Worked,  // a text with references, line breaks and a tab; blanks around a number or date
};

// A value of an identifier's rule (edIdentifierRule), by rule number.
std::string identifierValue(int rule) {
    switch (rule) {
    case 1:
        return "4525225000";
    case 2:
        return "044525225";
    case 3:
        return "SABRRUMM";
    case 4:
        return "40702810900000000002";
    case 5:
        return "123456789";
    case 6:
        return "12";
    default:
        return "1234";
    }
}

// A value the row does not take (escaped as the document carries it); empty when it takes any.
std::string badText(const EdField& f) {
    if (const int rule = edIdentifierRule(f.xml))
        return identifierValue(rule).substr(1) + "x";
    switch (f.kind) {
    case EdKind::Whole:
    case EdKind::TextNum:
        return "12a";
    case EdKind::Byte:
        return "256";
    case EdKind::Date:
        return "2026-02-30";
    case EdKind::Time:
    case EdKind::TimeShift:
        return "25:00:00";
    case EdKind::Amount:
        return "-5";
    case EdKind::Decimal:
        return "1.2.3";
    case EdKind::Text:
        // Longer than its member: an attribute so is refused (unless it is never written).
        return f.form == EdForm::Attr && f.cap > 1 && !(f.flags & EDF_NOWRITE)
                   ? std::string(f.cap + 3, 'y')
                   : "";
    default:
        return "";
    }
}

// The characters an attribute's value may hold: its member's room, or less where the schemas
// allow less (a longer one is refused).
std::size_t attrRoom(const EdField& f) {
    const std::size_t room = f.cap > 1 ? f.cap - 1 : 0;
    return f.form == EdForm::Attr && f.most != 0 && f.most < room ? f.most : room;
}

// The XML text of a value (escaped as the document carries it) of a row in a message of `shape`;
// `bad`: one the row does not take, where there is one.
std::string valueText(const EdField& f, Shape shape, bool bad) {
    if (bad)
        if (std::string b = badText(f); !b.empty())
            return b;
    const int rule = edIdentifierRule(f.xml);
    if (shape == Shape::Empty)
        return "";
    if (rule)
        return identifierValue(rule);
    const bool worked = shape == Shape::Worked, extreme = shape == Shape::Extreme;
    switch (f.kind) {
    case EdKind::Text: {
        if (extreme) {
            // An attribute full to its member's last byte; an element's text past it (cut), and
            // past the queue's 254 bytes of a value.
            const std::size_t n =
                f.form == EdForm::Attr ? attrRoom(f) : f.cap + 300;
            std::string s;
            for (std::size_t i = 0; i < n; ++i)
                s += static_cast<char>('a' + i % 26);
            return s;
        }
        // An attribute's value fits its member (longer, it would be refused).
        const std::size_t room = attrRoom(f);
        if (worked) {
            if (f.form == EdForm::Elem)
                return "Пр&lt;и&gt;м\r\nер\rб &#1103;";
            return room >= 9   ? "a&amp;b&quot;c\td\r\ne"
                   : room >= 2 ? "&amp;\t"
                   : room      ? "&amp;"
                               : "";
        }
        return ("Текст " + std::string(f.xml)).substr(0, room);
    }
    case EdKind::Whole:
        return extreme ? "2147483647" : worked ? " 7 " : "123";
    case EdKind::Byte:
        return extreme ? "255" : worked ? " 9 " : "5";
    case EdKind::Date:
        // Blanks around it: it reads, and is kept as no date.
        return extreme ? "2099-12-31" : worked ? " 2026-03-05 " : "2026-03-05";
    case EdKind::Time:
    case EdKind::TimeShift:
        return extreme ? "23:59:59" : worked ? " 10:00:00" : "10:20:30";
    case EdKind::Amount:
        // 2^40 kopecks: four zero bytes inside the amount's eight.
        return extreme ? "999999999999999999" : worked ? "1099511627776" : "100";
    case EdKind::Decimal:
        return extreme ? "9999999999999.99" : worked ? " 12.34 " : "1500";
    case EdKind::TextNum: {
        // A number written as a text: it fits its member too.
        const std::size_t room = f.cap > 1 ? f.cap - 1 : 0;
        return extreme ? std::string(room, '9') : worked && room >= 3 ? " 3 " : room ? "5" : "";
    }
    case EdKind::Xmlns:
        return "urn:cbr-ru:ed:v2.0";
    default:
        return "";
    }
}

// Whether the messages made here carry blocks of a table whose rows share a name (the direct
// road leaves those to the usual one).
bool gSharedNames = false;

// The row (numbered as `element` counts them) whose element a message made here carries twice;
// -1 none.
int gTwiceRow = -1;

// The row (numbered as `element` counts them) whose value is `gEdgeText` in a message made
// here; -1 none.
int gEdgeRow = -1;
std::string gEdgeText;

// Rows (numbered as `element` counts them) a message made here carries otherwise; -1 none.
int gLeaveRow = -1; // left out
int gSwapRow = -1;  // after the entry that follows it in its element
int gDeepRow = -1;  // its element inside another of its name, a level deeper
int gChildRow = -1; // an attribute written as its element's first child instead, a text of it
                    // longer than an attribute may be
int gIntoRow = -1;  // an element inside the child before it, a level deeper
int gCutRow = -1;   // every row after it left out, and a block left with none of its rows

// Values of a row at the edges of what each way of reading it takes at one look: texts about
// the length of their member and of the steps their bytes are looked at in, and with a byte to
// convert at either end; numbers and amounts about their most digits and their range; dates
// of another length or month, or of another day of the same month. Each is escaped as the
// document carries it.
std::vector<std::string> edgeTexts(const EdField& f) {
    auto run = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>('a' + i % 26);
        return s;
    };
    std::vector<std::string> v;
    if (const int rule = edIdentifierRule(f.xml)) {
        const std::string id = identifierValue(rule);
        return {id, id + "1", id.substr(0, id.size() - 1), id.substr(1) + " ",
                "&#48;" + id.substr(1)};
    }
    switch (f.kind) {
    case EdKind::Text: {
        const std::size_t room = f.cap > 1 ? f.cap - 1 : 0;
        for (const std::size_t n :
             {std::size_t(1), std::size_t(3), std::size_t(4), std::size_t(7), std::size_t(8),
              std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(32), std::size_t(33)})
            if (n + 1 < room)
                v.push_back(run(n));
        for (const std::size_t n : {room, room + 1, std::size_t(254), std::size_t(255)})
            v.push_back(run(n));
        if (room >= 6) {
            v.push_back("&amp;" + run(room - 6));
            v.push_back(run(room - 6) + "&lt;");
            v.push_back(run(room - 2) + "\t");
            v.push_back("\r\n" + run(room - 2));
        }
        return v;
    }
    case EdKind::Whole:
        return {"0",          "2147483647", "2147483648", "0000000001", "00000000001",
                "4294967296", "-1",         "+1",         "1 "};
    case EdKind::Amount:
        return {"0",
                "999999999999999999",
                "1000000000000000000",
                "0000000000000000001",
                "00000000000000000001",
                "-0",
                "1.5",
                " 1"};
    case EdKind::Date:
        return {"2024-02-29",  "2023-02-29", "2026-03-05",  "2026-03-06", "2026-03-35",
                "2026-03-05x", "2026-3-05",  "2026-03-05 ", "1800-12-31", "2026-13-01"};
    default:
        return {};
    }
}

// Whether the row is one a message made here carries: read from the XML, a kind the direct read
// takes (a list, an embedded message or a protection code sends a message the usual way).
bool carried(const EdField& f) {
    if (f.flags & EDF_NOREAD)
        return false;
    if (f.kind == EdKind::Block && f.nested && f.nested->uniqueNamesOf != f.nested->fields.size())
        return gSharedNames;
    switch (f.kind) {
    case EdKind::List:
    case EdKind::Any:
    case EdKind::SigValue:
    case EdKind::SigText:
        return false;
    case EdKind::Block:
        return f.nested != nullptr;
    default:
        return true;
    }
}

// The element of a table: every carried row with a value of `shape`; the row numbered `badRow`
// in the order the rows are met (counting into blocks) with a value it does not take.
void element(std::string& out, const EdTable& t, std::string_view name, Shape shape, int& row,
             int badRow, int depth) {
    out += "<";
    out += name;
    // A second namespace declaration of a worked message goes into the same member.
    if (depth == 0)
        out += shape == Shape::Worked ? " xmlns=\"urn:cbr-ru:ed:v2.0\" xmlns:x=\"urn:x\""
                                      : " xmlns=\"urn:cbr-ru:ed:v2.0\"";
    // The attributes and the children, each the entries of one row or block.
    std::vector<std::string> attributes, children;
    std::size_t swapAttribute = SIZE_MAX, swapChild = SIZE_MAX;
    std::vector<std::string_view> named;
    for (const EdField& first : t.fields) {
        // A name once in an element. Rows of one name (a time and its text) all take the value
        // met: it is one of the kind that is not a text.
        if (!carried(first) || first.kind == EdKind::Xmlns ||
            std::find(named.begin(), named.end(), std::string_view(first.xml)) != named.end())
            continue;
        named.emplace_back(first.xml);
        const EdField* pick = &first;
        for (const EdField& g : t.fields)
            if (carried(g) && std::string_view(g.xml) == first.xml && g.kind != EdKind::Text)
                pick = &g;
        const EdField& f = *pick;
        if (f.kind == EdKind::Block) {
            if (depth < 4) {
                const bool cut = gCutRow >= 0 && row > gCutRow;
                std::string block;
                element(block, *f.nested, f.xml, shape, row, badRow, depth + 1);
                if (!cut)
                    children.push_back(block);
            }
            continue;
        }
        const int at = row;
        const bool twice = row == gTwiceRow;
        std::string v = row == gEdgeRow ? (++row, gEdgeText) : valueText(f, shape, row++ == badRow);
        if (at == gChildRow && f.kind == EdKind::Text && f.cap > 1)
            v = std::string(f.cap + 3, 'y');
        if (at == gLeaveRow || (gCutRow >= 0 && at > gCutRow))
            continue;
        const std::string x(f.xml);
        if (f.form == EdForm::Attr && at != gChildRow && at != gDeepRow) {
            if (at == gSwapRow)
                swapAttribute = attributes.size();
            attributes.push_back(" " + x + "=\"" + v + "\"");
            continue;
        }
        std::string entries;
        for (int k = 0; k < (twice ? 2 : 1); ++k)
            entries += "<" + x + ">" + v + "</" + x + ">";
        if (at == gDeepRow)
            entries = "<" + x + ">" + entries + "</" + x + ">";
        if (at == gChildRow) {
            children.insert(children.begin(), entries);
            continue;
        }
        if (at == gIntoRow && !children.empty()) {
            // Before the end of the child before it: "<X .../>" or "<X ...>...</X>".
            std::string& before = children.back();
            if (before.ends_with("/>"))
                before.replace(before.size() - 2, 2,
                               ">" + entries + "</" +
                                   before.substr(1, before.find_first_of(" />") - 1) + ">");
            else
                before.insert(before.rfind("</"), entries);
            continue;
        }
        if (at == gSwapRow)
            swapChild = children.size();
        children.push_back(entries);
    }
    if (attributes.size() > 1 && swapAttribute < attributes.size() - 1)
        std::swap(attributes[swapAttribute], attributes[swapAttribute + 1]);
    if (children.size() > 1 && swapChild < children.size() - 1)
        std::swap(children[swapChild], children[swapChild + 1]);
    for (const std::string& a : attributes)
        out += a;
    std::string inner;
    for (const std::string& c : children)
        inner += c;
    out += inner.empty() ? "/>" : ">" + inner + "</" + std::string(name) + ">";
}

// The rows of a table a message carries, counting into blocks.
int carriedRows(const EdTable& t, int depth = 0) {
    int n = 0;
    std::vector<std::string_view> named;
    for (const EdField& f : t.fields) {
        if (!carried(f) || f.kind == EdKind::Xmlns ||
            std::find(named.begin(), named.end(), std::string_view(f.xml)) != named.end())
            continue;
        named.emplace_back(f.xml);
        n += f.kind == EdKind::Block ? (depth < 4 ? carriedRows(*f.nested, depth + 1) : 0) : 1;
    }
    return n;
}

// A document's queue, its values copied into it or read from the kept text.
struct Parsed {
    cXML x;
    tqXML q;
    std::string text;
    Parsed(std::string doc, bool kept) : text(std::move(doc)) {
        x.mInit();
        x.FXML = 1;
        if (kept)
            x.mBuff2XMLKept(q, "root", text, "t.xml");
        else
            x.mBuff2XML(q, "root", text, "t.xml");
    }
};

// The elements one level below the document's element.
std::vector<std::size_t> messagesOf(const tqXML& q) {
    std::size_t doc = 0;
    for (std::size_t p = 1; q.has(p) && !doc; ++p)
        if (q.kind(p) == XmlKind::Element)
            doc = p;
    std::vector<std::size_t> at;
    for (std::size_t p = doc + 1; q.has(p); ++p)
        if (q.kind(p) == XmlKind::Element && q.level(p) == q.level(doc) + 1)
            at.push_back(p);
    return at;
}

struct Message {
    std::string text;
    bool damaged = false;
    // In an element of its own below the document's, a level deeper than the others.
    bool deeper = false;
};

// The payment types the direct road reads.
std::vector<const EdType*> directPaymentTypes() {
    std::vector<const EdType*> out;
    for (const auto& tp : edRegistry().types())
        if (tp->payment && tp->table && EdDirectRead::of(*tp))
            out.push_back(tp.get());
    return out;
}

// The typical text of a message of `t` as `element` writes it now.
std::string typicalText(const EdType& t, Shape shape = Shape::Typical) {
    std::string text;
    int row = 0;
    element(text, *t.table, t.table->name, shape, row, -1, 0);
    return text;
}

// The typical message of `t` as `element` writes it now, marked damaged where the usual road
// finds it so.
Message typicalMessage(const EdType& t, Shape shape = Shape::Typical) {
    Message m;
    m.text = typicalText(t, shape);
    Parsed one("<Doc>" + m.text + "</Doc>", false);
    cUFEBC u;
    u.mInit();
    std::size_t at = messagesOf(one.q).at(0);
    EdAny whole = edRegistry().make(t.name);
    m.damaged = edRegistry().read(u, whole, one.q, at, 7) == kEdBadValue;
    return m;
}

// Reads the messages both ways, one direct reader for all in turn (each message after others it
// read, taken or refused), and compares them; `type` reads every one. `mustTake`: every message
// that reads is one the direct road takes. `touch` changes both queues alike before they are
// read. Returns how many it took.
int compareRoads(const EdType& type, const std::vector<Message>& messages, bool kept,
                 bool mustTake = true, const std::function<void(tqXML&)>& touch = {}) {
    std::string doc = "<Doc>";
    for (const Message& m : messages)
        doc += m.deeper ? "<In>" + m.text + "</In>" : m.text;
    doc += "</Doc>";
    Parsed plain(doc, kept), fast(doc, kept);
    if (touch) {
        touch(plain.q);
        touch(fast.q);
    }
    const std::vector<std::size_t> level = messagesOf(plain.q);
    EXPECT_EQ(level.size(), messages.size());
    EXPECT_EQ(messagesOf(fast.q), level);
    // A message a level deeper is the element In holds, which has no attributes.
    std::vector<std::size_t> at = level;
    for (std::size_t i = 0; i < at.size() && i < messages.size(); ++i)
        at[i] += messages[i].deeper ? 1 : 0;
    EdDirectRead* d = EdDirectRead::of(type);
    if (!d)
        return 0;
    cUFEBC u;
    u.mInit();
    // Texts of codes the messages carry, which hooks of the reader put beside the codes: the
    // rows they derive are written too.
    for (const auto& [kind, code, text] : {std::tuple{"PaytKind", "Те", "Электронно"},
                                           std::tuple{"PaytKind", "ab", "Срочно, почтой"},
                                           std::tuple{"PaytCondition", "123", "С акцептом"}}) {
        tqListCode c;
        c.SZTYPE = kind;
        c.SZCODE = code;
        c.SZDESC = text;
        u.PQLISTCODE->add(c);
    }
    // A bank of the directory, whose name a hook puts beside the BIC the typical messages carry.
    tqBankRF bank;
    bank.SZBIC = identifierValue(2);
    bank.SZNAME = "ПАО Сбербанк";
    bank.SZTNP = "1";
    bank.SZNNP = "Москва";
    u.PQBANKRF->add(bank);
    const std::size_t size = type.table->size;
    int taken = 0;
    for (std::size_t i = 0; i < at.size() && i < messages.size(); ++i) {
        SCOPED_TRACE(type.name + " message " + std::to_string(i) + ": " + messages[i].text);
        std::size_t pp = at[i], fp = at[i];
        const std::size_t said = u.PQXMLERROR->records();
        EdAny whole = edRegistry().make(type.name);
        const int r = edRegistry().read(u, whole, plain.q, pp, 7);
        EXPECT_EQ(r == kEdBadValue, messages[i].damaged) << r << " " << [&] {
            std::string lines;
            for (std::size_t k = said + 1; k <= u.PQXMLERROR->records(); ++k)
                lines += std::string((*u.PQXMLERROR)[k].SZDESC.view()) + "\n";
            return lines;
        }();
        // The levels as stored (a read marks the entries it consumed by negating theirs).
        auto levels = [&] {
            std::vector<int32_t> v;
            for (std::size_t p = at[i]; p <= fast.q.subtreeEnd(at[i]); ++p)
                v.push_back(fast.q[p].LEVEL());
            return v;
        };
        const std::vector<int32_t> before = levels();
        const bool direct = d->read(u, fast.q, fp, 7);
        if (r == kEdBadValue || !direct) {
            // A message the direct road leaves is left as it was, for the usual road to read.
            EXPECT_FALSE(direct);
            EXPECT_EQ(fp, at[i]);
            EXPECT_EQ(levels(), before);
            if (r != kEdBadValue && mustTake)
                ADD_FAILURE() << "a plain message the direct road did not take";

            std::size_t again = at[i];
            EdAny usual = edRegistry().make(type.name);
            EXPECT_EQ(edRegistry().read(u, usual, fast.q, again, 7), r);
            EXPECT_EQ(again, pp);
            continue;
        }
        ++taken;
        EXPECT_EQ(fp, pp);
        // The record the row is filled from, then the kept form.
        EXPECT_EQ(std::memcmp(d->record(), whole.rec.get(), size), 0);
        whole.rec.pack(size, type.make);
        const EdRecord packed = d->pack();
        EXPECT_TRUE(packed.packed());
        EXPECT_LT(packed.heldBytes(size), size);
        EXPECT_EQ(std::memcmp(packed.get(), whole.rec.get(), size), 0);
        EXPECT_EQ(packed.shared().get(), packed.get());
    }
    return taken;
}

class DirectRead : public ::testing::Test {
protected:
    void SetUp() override { registerUfebsPayments(); }
};

// Every payment type the direct road takes, its messages made from its table: each shape of
// values, then each row in turn with a value it does not take between plain ones. Under each
// further root name the reader accepts as well, and from queues that copy their values and that
// read them from the document.
TEST_F(DirectRead, EveryRowOfEveryKindAsReadWhole) {
    int types = 0;
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        ++types;
        std::vector<std::string> names = {t.table->name};
        for (const std::string& a : t.table->alsoRoots)
            names.push_back(a);
        const int rows = carriedRows(*t.table);
        for (const std::string& name : names) {
            std::vector<Message> plain, damaged;
            for (Shape shape : {Shape::Typical, Shape::Empty, Shape::Extreme, Shape::Worked}) {
                Message m;
                int row = 0;
                element(m.text, *t.table, name, shape, row, -1, 0);
                plain.push_back(m);
            }
            for (int bad = 0; bad < rows; ++bad) {
                Message m;
                int row = 0;
                element(m.text, *t.table, name, bad % 2 ? Shape::Extreme : Shape::Typical, row, bad,
                        0);
                // A value every kind takes leaves the message plain.
                m.damaged = m.text != plain[bad % 2 ? 2 : 0].text;
                damaged.push_back(m);
                damaged.push_back(plain[bad % 4]);
            }
            // The same with the blocks whose rows share a name: read the usual way.
            gSharedNames = true;
            std::vector<Message> usual;
            for (Shape shape : {Shape::Typical, Shape::Extreme}) {
                Message m;
                int row = 0;
                element(m.text, *t.table, name, shape, row, -1, 0);
                usual.push_back(m);
                usual.push_back(plain[0]);
            }
            gSharedNames = false;
            for (bool kept : {false, true}) {
                SCOPED_TRACE(name + (kept ? " kept" : " copied"));
                EXPECT_EQ(compareRoads(t, plain, kept), 4);
                EXPECT_GE(compareRoads(t, damaged, kept), rows);
                EXPECT_GE(compareRoads(t, usual, kept, false), 2);
            }
        }
    }
    EXPECT_GE(types, 5);
}

// Each child element of every payment type met twice in a message, the value the same both
// times: the direct road never takes such a message (the usual one says what it met), whichever
// row it is and wherever the row stands in its table, blocks among them.
TEST_F(DirectRead, EveryChildMetTwiceGoesTheUsualWay) {
    int twice = 0;
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        const int rows = carriedRows(*t.table);
        std::vector<Message> messages;
        const std::string plain = typicalText(t);
        for (gTwiceRow = 0; gTwiceRow < rows; ++gTwiceRow) {
            const Message m = typicalMessage(t);
            if (m.text == plain)
                continue; // an attribute: XML has no attribute twice
            messages.push_back(m);
            messages.push_back({plain, false});
        }
        gTwiceRow = -1;
        twice += static_cast<int>(messages.size() / 2);
        for (bool kept : {false, true}) {
            SCOPED_TRACE(t.name + (kept ? " kept" : " copied"));
            // Only the plain messages between them are taken.
            EXPECT_EQ(compareRoads(t, messages, kept, false),
                      static_cast<int>(messages.size() / 2));
        }
    }
    EXPECT_GE(twice, 20);
}

// Each row of every payment type with each value at the edges of its way of reading (edgeTexts),
// between plain messages: the direct road takes every such message that reads, with the same
// values, and leaves every one that does not.
TEST_F(DirectRead, ValuesAtTheEdgesOfEachRowAsReadWhole) {
    int edges = 0;
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        const std::string plain = typicalText(t);
        // The rows in the order `element` numbers them.
        std::vector<const EdField*> fields;
        const auto collect = [&](const auto& self, const EdTable& tb, int depth) -> void {
            std::vector<std::string_view> named;
            for (const EdField& first : tb.fields) {
                if (!carried(first) || first.kind == EdKind::Xmlns ||
                    std::find(named.begin(), named.end(), std::string_view(first.xml)) !=
                        named.end())
                    continue;
                named.emplace_back(first.xml);
                const EdField* pick = &first;
                for (const EdField& g : tb.fields)
                    if (carried(g) && std::string_view(g.xml) == first.xml &&
                        g.kind != EdKind::Text)
                        pick = &g;
                if (pick->kind == EdKind::Block) {
                    if (depth < 4)
                        self(self, *pick->nested, depth + 1);
                    continue;
                }
                fields.push_back(pick);
            }
        };
        collect(collect, *t.table, 0);
        ASSERT_EQ(static_cast<int>(fields.size()), carriedRows(*t.table));
        std::vector<Message> messages;
        for (gEdgeRow = 0; gEdgeRow < static_cast<int>(fields.size()); ++gEdgeRow) {
            for (const std::string& text : edgeTexts(*fields[gEdgeRow])) {
                gEdgeText = text;
                messages.push_back(typicalMessage(t));
                messages.push_back({plain, false});
            }
        }
        gEdgeRow = -1;
        edges += static_cast<int>(messages.size() / 2);
        for (bool kept : {false, true}) {
            SCOPED_TRACE(t.name + (kept ? " kept" : " copied"));
            compareRoads(t, messages, kept);
        }
    }
    EXPECT_GE(edges, 500);
}

// Messages of another shape than the one read before them, at each row in turn: the row left out
// (and the message after it has an entry more), after the entry that follows it, its element
// inside another of its name or inside the child before it (the same names in the same order, at
// another depth), and an attribute written as its element's first child (the same names in the
// same order, of another kind) with a text longer than an attribute may be; then the
// message a level deeper in the document, messages of a few shapes in turn, and the message cut
// short after each row (so that it ends in blocks at every depth), each read after one of its own
// shape at the end of the queue and before another message. One direct reader reads them in turn,
// as compareRoads checks.
TEST_F(DirectRead, MessagesOfAnotherShapeThanTheLastAsReadWhole) {
    int variants = 0;
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        const int rows = carriedRows(*t.table);
        const Message plain = typicalMessage(t), extreme = typicalMessage(t, Shape::Extreme);
        Message deeper = plain;
        deeper.deeper = true;
        // Messages the direct road takes whenever the usual one reads them, and those with an
        // element below a child's (the direct road leaves them to the usual one).
        std::vector<Message> taken = {plain, deeper, deeper, plain}, deep;
        for (int r = 0; r < rows; ++r) {
            for (int* knob : {&gLeaveRow, &gSwapRow}) {
                *knob = r;
                taken.push_back(typicalMessage(t));
                *knob = -1;
                taken.push_back(plain);
            }
            gChildRow = r;
            taken.push_back(typicalMessage(t, Shape::Extreme));
            gChildRow = -1;
            taken.push_back(extreme);
            for (int* knob : {&gDeepRow, &gIntoRow}) {
                *knob = r;
                deep.push_back(typicalMessage(t));
                *knob = -1;
                deep.push_back(plain);
            }
        }
        variants += static_cast<int>(taken.size() + deep.size()) / 2;
        for (bool kept : {false, true}) {
            SCOPED_TRACE(t.name + (kept ? " kept" : " copied"));
            compareRoads(t, taken, kept);
            // The plain messages between them are taken.
            EXPECT_GE(compareRoads(t, deep, kept, false), 2 * rows);
        }
        // Messages of a few shapes in turn, fewer and more than the direct road keeps.
        std::vector<Message> mixed;
        for (const int shapes : {3, 6})
            for (int round = 0; round < 3; ++round)
                for (int r = 0; r < shapes && r < rows; ++r) {
                    gLeaveRow = r;
                    mixed.push_back(typicalMessage(t));
                    gLeaveRow = -1;
                }
        for (bool kept : {false, true}) {
            SCOPED_TRACE(t.name + " mixed" + (kept ? " kept" : " copied"));
            compareRoads(t, mixed, kept);
        }
        for (int r = 0; r < rows; ++r) {
            gCutRow = r;
            const Message cut = typicalMessage(t);
            gCutRow = -1;
            for (bool kept : {false, true}) {
                SCOPED_TRACE(t.name + " cut after row " + std::to_string(r) +
                             (kept ? " kept" : " copied"));
                compareRoads(t, {cut, cut}, kept);
                compareRoads(t, {cut, cut, plain}, kept);
            }
        }
    }
    EXPECT_GE(variants, 300);
}

// The bank names a hook derives beside each BIC: found in the directory for some banks of a
// message and not for the others (left empty), in every mix, one reader reading them in turn.
// The packed message holds what the whole record packs to, and the next message read after one
// with names finds its record clear.
TEST_F(DirectRead, BankNamesFoundOrNotAsReadWhole) {
    const std::string known = identifierValue(2), unknown = "044525999";
    int mixes = 0;
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        const std::string typical = typicalText(t);
        std::vector<std::size_t> bics;
        for (std::size_t p = typical.find(known); p != std::string::npos;
             p = typical.find(known, p + 1))
            bics.push_back(p);
        if (bics.empty() || bics.size() > 6)
            continue;
        std::vector<Message> messages;
        for (unsigned mask = 0; mask < (1u << bics.size()); ++mask) {
            std::string m = typical;
            for (std::size_t k = 0; k < bics.size(); ++k)
                if (mask & (1u << k))
                    m.replace(bics[k], known.size(), unknown);
            messages.push_back({m, false});
        }
        mixes += static_cast<int>(messages.size());
        SCOPED_TRACE(t.name);
        EXPECT_EQ(compareRoads(t, messages, false), static_cast<int>(messages.size()));
    }
    EXPECT_GE(mixes, 20);
}

// Messages of one shape in turn, each after the first read along the shape the first left and
// packed along its members: the record each is made whole into is the record the usual road
// reads, for each kind of member such a message holds: texts a hook derives (a bank found and
// not), texts at their cap, empty texts, texts with bytes to convert, blocks ending the message,
// and values refused between them (the message after one finds its record clear).
TEST_F(DirectRead, MessagesAlongAKeptShapeAsReadWhole) {
    const std::string known = identifierValue(2), unknown = "044525999";
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        const Message typical = typicalMessage(t);
        Message otherBank = typical;
        for (std::size_t p = otherBank.text.find(known); p != std::string::npos;
             p = otherBank.text.find(known, p + 1))
            otherBank.text.replace(p, known.size(), unknown);
        const Message extreme = typicalMessage(t, Shape::Extreme),
                      empty = typicalMessage(t, Shape::Empty),
                      worked = typicalMessage(t, Shape::Worked);
        const int rows = carriedRows(*t.table);
        gCutRow = rows / 2;
        const Message cut = typicalMessage(t);
        gCutRow = -1;
        std::vector<Message> refused = {typical};
        for (int bad = 0; bad < rows; ++bad) {
            Message m;
            int row = 0;
            element(m.text, *t.table, t.table->name, Shape::Typical, row, bad, 0);
            m.damaged = m.text != typical.text;
            refused.push_back(m);
            refused.push_back(typical);
        }
        const struct {
            const char* what;
            std::vector<Message> messages;
        } cases[] = {
            {"banks found and not", {typical, otherBank, typical, otherBank, otherBank}},
            {"texts at their cap", {extreme, extreme, extreme}},
            {"empty texts", {empty, empty, empty}},
            {"texts to convert", {worked, worked, worked}},
            {"blocks ending the message", {cut, cut, cut}},
            {"refused values between", refused},
        };
        for (const auto& c : cases) {
            const auto reads = static_cast<int>(std::count_if(
                c.messages.begin(), c.messages.end(), [](const Message& m) { return !m.damaged; }));
            for (bool kept : {false, true}) {
                SCOPED_TRACE(t.name + " " + c.what + (kept ? " kept" : " copied"));
                EXPECT_EQ(compareRoads(t, c.messages, kept), reads);
            }
        }
    }
}

// Messages read along the shape of the one before them whose entries stand across two chunks of
// the queue (a day's packet fills several), and those an entry of which a view marked (its level
// negated, which the general walk reads as the level): read as the usual road reads them.
TEST_F(DirectRead, MessagesAcrossChunksAndMarkedEntriesAsReadWhole) {
    for (const EdType* tp : directPaymentTypes()) {
        const EdType& t = *tp;
        SCOPED_TRACE(t.name);
        const Message plain = typicalMessage(t);
        ASSERT_FALSE(plain.damaged);
        // Enough messages for the queue's second chunk of 32768 entries, the one that stands
        // across its start a level deeper when the messages would end at it.
        Parsed one("<Doc>" + plain.text + "</Doc>", false);
        const std::size_t first = messagesOf(one.q).at(0);
        const std::size_t entries = one.q.subtreeEnd(first) - first + 1;
        constexpr std::size_t kChunk = 32768;
        const std::size_t count = (kChunk - first) / entries + 3;
        std::vector<Message> messages(count, plain);
        if ((kChunk + 1 - first) % entries == 0)
            messages[count - 4].deeper = true;
        EXPECT_EQ(compareRoads(t, messages, true), static_cast<int>(count));
        // Each entry of the second message in turn marked.
        for (std::size_t k = 0; k < entries; ++k) {
            const std::size_t at = first + entries + k;
            EXPECT_EQ(compareRoads(t, {plain, plain, plain}, false, true,
                                   [at](tqXML& q) { q.setLevel(at, -q.level(at)); }),
                      3)
                << "entry " << k;
        }
    }
}

// The sample messages of each payment type, read both ways.
TEST_F(DirectRead, SampleMessagesAsReadWhole) {
    const std::string data = test::sourceDir() + "/tests/data/ufebs/";
    for (const char* name :
         {"ED101", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109", "ED110", "ED111"}) {
        SCOPED_TRACE(name);
        const EdType* t = edRegistry().find(name);
        ASSERT_NE(t, nullptr);
        std::ifstream in(data + name + ".xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        // The message without its declaration, as a packet carries it.
        if (text.rfind("<?xml", 0) == 0)
            text.erase(0, text.find("?>") + 2);
        for (bool kept : {false, true})
            compareRoads(*t, {{text, false}}, kept, false);
    }
}

} // namespace
} // namespace tq
