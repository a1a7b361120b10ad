/*
 * Reads XML elements from the tag queue into records and writes records back as XML, both led by
 * the same TagElement tables. Reading goes down one level per call: store() converts an attribute
 * by the kind of its field, a child element is read by recursion, and the first refusal stops
 * every level. Writing goes the other way, with written() giving a field's text and encoded() its
 * entities and UTF-8. Records are passed as untyped pointers, so a record must be of the type its
 * table's accessors cast to.
 */
#include "regulators/guarantees/xml_tag_table.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cstring>

namespace tq::modules::guarantees {

namespace {

// A value as a message shows it: cut, in quotes.
std::string shownValue(std::string_view v) {
    // At most 40 characters are shown; dots inside the quotes mark a longer value.
    return "\"" + std::string(v.substr(0, 40)) + (v.size() > 40 ? "...\"" : "\"");
}

// A date of the file: yyyy-mm-dd of the calendar.
bool dayOf(std::string_view v, int32_t& day) {
    // The length and the dashes are settled first, so the fixed positions below exist: year at 0,
    // month at 5, day at 8.
    if (v.size() != 10 || v[4] != '-' || v[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (v[i] < '0' || v[i] > '9')
            return false;
    auto num = [&](std::size_t at, std::size_t n) {
        int r = 0;
        for (std::size_t i = at; i < at + n; ++i)
            r = r * 10 + (v[i] - '0');
        return r;
    };
    // A day of 0 is taken as no such calendar date, which is why the digits alone are not enough.
    day = dateFromYmd(num(0, 4), num(5, 2), num(8, 2));
    return day != 0;
}

// An amount of the file: digits, a point and at most two decimals, no sign; as many digits
// before the point as the record's field holds.
bool amountOf(std::string_view v, int64_t& kopecks) {
    // Without a point `whole` is the entire value and `frac` is empty. "12" and "12.5" pass;
    // "12.", ".50" and "12.345" do not.
    const std::size_t point = v.find('.');
    const std::string_view whole = v.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? std::string_view()
                                                                  : v.substr(point + 1);
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Sixteen digits and two decimals make 18 digits in kopecks, which int64_t holds.
    if (whole.empty() || whole.size() > 16 || !digits(whole) || !digits(frac) ||
        frac.size() > 2 || (point != std::string_view::npos && frac.empty()))
        return false;
    return parseScaled(v, 2, kopecks);
}

// Stores the value in its field; a value the field cannot hold as it stands gives the reason.
std::string store(const TagElement& e, const TagAttr& a, void* record, std::string_view value) {
    // The field has one of its three pointers set, and that pointer chooses the conversion. A
    // refused value leaves the field as it was.
    const TagField f = a.field(record);
    const std::string where = std::string(e.name) + "/" + std::string(a.name);
    if (f.text) {
        // Length and characters are judged after decoding, because the decoded text is what gets
        // stored.
        const std::string v = a.decode ? cXML::decodeEntities(value) : std::string(value);
        // One byte of the field is kept for the closing zero: a field of 37 bytes takes 36
        // characters.
        if (v.size() > f.cap - 1)
            return "Значение " + where + " длиннее " + std::to_string(f.cap - 1) + " знаков";
        // The cast matters: where char is signed, a Cyrillic byte of cp1251 is negative and would
        // pass for a control character.
        if (std::any_of(v.begin(), v.end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                return u < 0x20 && c != '\t' && c != '\r' && c != '\n';
            }))
            return "Значение " + where + " содержит управляющий символ";
        if (a.check)
            if (std::string why = a.check(where, v); !why.empty())
                return "Значение не по формату. " + why;
        std::memcpy(f.text, v.data(), v.size());
        std::memset(f.text + v.size(), 0, f.cap - v.size());
    } else if (f.day) {
        // An empty date is accepted and stored as 0, which written() turns back into an empty
        // value; an empty amount is likewise stored as 0.
        int32_t day = 0;
        if (!value.empty() && !dayOf(value, day))
            return "Значение " + where + " не дата (ГГГГ-ММ-ДД): " + shownValue(value);
        *f.day = day;
    } else if (f.amount) {
        int64_t v = 0;
        if (!value.empty() && !amountOf(value, v))
            return "Значение " + where + " не сумма (цифры, точка и две цифры копеек): " +
                   shownValue(value);
        *f.amount = v;
    }
    return {};
}

// The value as the file carries it: the field's text with its entities, a date or an amount.
std::string written(const TagField& f) {
    // The search for the closing zero is bounded by the field's size, and trailing blanks are not
    // written.
    if (f.text)
        return std::string(trimRight(std::string_view(f.text, strnlen(f.text, f.cap))));
    if (f.day)
        return *f.day ? dateText(*f.day, "@d10-") : std::string();
    return formatScaled(*f.amount, 2);
}

std::string encoded(std::string_view v) {
    if (v.empty())
        return {};
    // Each character grows at most to an entity of six.
    std::string buf(v);
    buf.resize(v.size() * 6 + 1, '\0');
    // The encoding works in place on the zero-filled buffer, so its result ends at the first zero
    // and the padding after it is cut off.
    cXML x;
    x.mEncodeEntities(buf.data(), buf.size());
    buf.resize(std::strlen(buf.c_str()));
    // A reader turns a raw TAB, CR or LF of an attribute into a blank: they go as references.
    std::string out;
    out.reserve(buf.size());
    // This pass comes after the entities: done earlier, the "&" of "&#9;" would itself be encoded.
    for (char c : buf) {
        if (c == '\t')
            out += "&#9;";
        else if (c == '\r')
            out += "&#13;";
        else if (c == '\n')
            out += "&#10;";
        else
            out += c;
    }
    return cp1251ToUtf8(out);
}

} // namespace

std::size_t readTagElement(const tqXML& q, std::size_t pos, const TagElement& e, void* record,
                           std::vector<std::string>& unknown, std::string& refused) {
    const std::size_t last = q.subtreeEnd(pos);
    // Attributes and child elements both stand one level below their element; deeper entries are
    // left to the recursion.
    const int below = q.level(pos) + 1;
    // What stood already: an attribute or a section that comes again would replace it.
    std::vector<bool> attrSeen(e.attrs.size()), childSeen(e.children.size());
    for (std::size_t p = pos + 1; p <= last && refused.empty(); ++p) {
        if (q.level(p) != below)
            continue;
        const tqXMLEntry entry = q[p];
        const std::string_view name = entry.STR();
        bool known = false;
        if (entry.isAttribute()) {
            for (std::size_t i = 0; i < e.attrs.size(); ++i)
                if (e.attrs[i].name == name) {
                    if (attrSeen[i])
                        refused = "Значение " + std::string(e.name) + "/" + std::string(name) +
                                  " повторено";
                    else
                        refused = store(e, e.attrs[i], record, entry.value());
                    attrSeen[i] = true;
                    known = true;
                    break;
                }
        } else if (entry.isElement()) {
            for (std::size_t i = 0; i < e.children.size(); ++i) {
                const TagChild& c = e.children[i];
                if (c.element->name != name)
                    continue;
                known = true;
                // A second section is refused before open() is called, so it cannot overwrite the
                // first one's record.
                if (childSeen[i] && !c.repeated) {
                    refused = "Раздел " + std::string(name) + " в " + std::string(e.name) +
                              " повторен";
                    break;
                }
                childSeen[i] = true;
                void* child = c.open(record);
                // The recursion returns the last position of the child's subtree, and the loop's
                // step then moves to the next sibling. close() follows open() even when the child
                // was refused.
                p = readTagElement(q, p, *c.element, child, unknown, refused);
                c.close(record);
                break;
            }
        } else {
            continue; // comments and instructions inside an element carry no values
        }
        if (!known) {
            unknown.push_back(std::string(e.name) + " Тэг не обрабатывается " + std::string(name));
            // The whole subtree of an unknown name is passed over, so that its contents are not
            // reported one by one.
            p = q.subtreeEnd(p);
        }
    }
    return last;
}

void writeTagElement(std::string& out, const TagElement& e, void* record, int indent) {
    const std::string pad(indent, ' ');
    const std::string attrPad(indent + 2, ' ');
    const std::string name = cp1251ToUtf8(e.name);
    out += pad + "<" + name + "\r\n";
    for (const TagAttr& a : e.attrs) {
        const std::string v = written(a.field(record));
        // Either condition alone leaves the attribute out: an empty value under NotBlank, or a
        // `when` that does not hold.
        if ((a.write == TagWrite::NotBlank && v.empty()) || (a.when && !a.when(record)))
            continue;
        out += attrPad + cp1251ToUtf8(a.name) + "=\"" + encoded(v) + "\"\r\n";
    }
    // The children are gathered before the tag is closed, since its ending depends on them: "/>"
    // when there is nothing to write, else ">" and a closing tag.
    std::vector<std::pair<const TagElement*, std::vector<void*>>> kids;
    for (const TagChild& c : e.children) {
        std::vector<void*> rs = c.records(record);
        if (!rs.empty())
            kids.emplace_back(c.element, std::move(rs));
    }
    if (kids.empty()) {
        out += attrPad + "/>\r\n";
        return;
    }
    out += attrPad + ">\r\n";
    for (const auto& [child, rs] : kids)
        for (void* r : rs)
            writeTagElement(out, *child, r, indent + 2);
    out += pad + "</" + name + ">\r\n";
}

} // namespace tq::modules::guarantees
