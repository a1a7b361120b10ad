/*
 * Builds record descriptors and uses them to read, write and compare fields of any described
 * record. Building lays the declared fields out by runtime offset and flattens inner groups into
 * one list numbered from 1. Access then goes from label to index to flat entry, and from there to
 * the field's own operations, using the C++ offset and never the runtime one. The text conversions
 * and the comparison those operations share are here too.
 */
#include "platform/record.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tq {

namespace detail {

std::string numberText(int64_t v) { return std::to_string(v); }

// Whole values below 1e15 go through an integer, so -0.0 prints as "0"; the rest get 15
// significant digits, and 1e15 itself prints as "1e+15".
std::string realText(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<int64_t>(v));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

int64_t textToInt(std::string_view s) {
    // The runtime evaluates the text as a number; a fraction is dropped, anything that is
    // not a number gives 0.
    int64_t scaled = 0;
    if (!parseScaled(s, 0, scaled))
        return 0;
    return scaled;
}

// Outer blanks are dropped and a comma counts as the decimal point: " 12,5 " gives 12.5. Text left
// over after the number makes the whole result 0, so "12x" is 0, not 12.
double textToReal(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    while (n > i && s[n - 1] == ' ')
        --n;
    std::string t(s.substr(i, n - i));
    for (char& c : t)
        if (c == ',')
            c = '.';
    if (t.empty())
        return 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    return end && *end == 0 ? v : 0;
}

// Bytes are compared unsigned, so CP1251 letters above 127 sort after Latin ones. When one text
// begins the other, the shorter comes first: "AB" before "ABC".
int compareText(std::string_view a, std::string_view b, bool noCase) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (noCase) {
            x = cp1251Upper(x);
            y = cp1251Upper(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace detail

namespace {

bool sameLabel(std::string_view a, std::string_view b) {
    return detail::compareText(a, b, true) == 0;
}

// Lays out the direct fields of one record in the runtime's way and appends the flattened
// entries. Returns the runtime size (the furthest byte any field reaches).
uint32_t layout(std::vector<FieldDesc>& fields, std::vector<FlatField>& flat, std::size_t cppBase,
                uint32_t base, int level) {
    uint32_t running = 0, end = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FieldDesc& f = fields[i];
        if (!f.overLabel.empty()) {
            for (std::size_t j = 0; j < i; ++j)
                if (sameLabel(fields[j].label, f.overLabel)) {
                    // The offsets of earlier fields are final, so the overlay's adjustment
                    // is what brings the running offset back onto that field.
                    uint32_t target = 0;
                    // Entries hold offsets from the outermost record while running counts from
                    // this one, hence the subtraction of base. With A at 0 (4 bytes), B at 4 (8
                    // bytes) and C over A, running is 12 and C's adjustment becomes -12.
                    for (const FlatField& ff : flat)
                        if (ff.f == &fields[j])
                            target = ff.offset - base;
                    f.adjust = static_cast<int32_t>(target) - static_cast<int32_t>(running);
                    break;
                }
        }
        uint32_t offset = static_cast<uint32_t>(static_cast<int32_t>(running) + f.adjust);
        FlatField entry{&f, cppBase + f.cppOffset, base + offset, level, 0};
        // Kept as an index because the pushes below may reallocate flat.
        std::size_t at = flat.size();
        flat.push_back(entry);
        if (f.kind == Kind::Group && f.group) {
            // The inner list is already flattened to every depth, so one pass is enough. An inner
            // field at offset 4 in a group at offset 10 lands at 14, one level deeper.
            const RecordDesc* inner = f.group();
            // The inner record's own layout, re-based under this entry.
            for (const FlatField& ff : inner->flat)
                flat.push_back(FlatField{ff.f, cppBase + f.cppOffset + ff.cppOffset,
                                         base + offset + ff.offset, level + 1 + ff.level,
                                         ff.groupFields});
            flat[at].groupFields = static_cast<uint32_t>(inner->flat.size());
        }
        running = offset + f.totalSize();
        // An overlay can move running backwards, so the furthest end is tracked separately.
        end = std::max(end, running);
    }
    return end;
}

} // namespace

RecordDesc RecordDesc::build(std::string typeName, std::size_t cppSize,
                             std::initializer_list<FieldDesc> fields) {
    RecordDesc d;
    d.typeName = std::move(typeName);
    d.cppSize = cppSize;
    // The fields must all be in place before layout, which stores pointers to them. Moving the
    // descriptor keeps those pointers valid because the vector's storage moves along.
    d.fields.assign(fields.begin(), fields.end());
    d.flat.reserve(d.fields.size());
    d.size = layout(d.fields, d.flat, 0, 0, 0);
    return d;
}

// The first match in depth-first order wins when labels repeat, inner groups included. The 0 for
// no match is an index at() rejects, so lookups by label fail quietly.
int RecordDesc::indexOf(std::string_view label) const {
    for (std::size_t i = 0; i < flat.size(); ++i)
        if (sameLabel(flat[i].f->label, label))
            return static_cast<int>(i + 1);
    return 0;
}

std::string RecordDesc::get(const void* rec, int index, uint32_t element) const {
    const FlatField* ff = at(index);
    if (!rec || !ff || ff->f->kind == Kind::Group || !ff->f->ops.get ||
        element >= ff->f->elements())
        return {};
    // Elements are stepped by their C++ size: element 2 of an int32_t array lies 8 bytes past the
    // member's start.
    auto p = static_cast<const char*>(rec) + ff->cppOffset + element * ff->f->cppElemSize;
    return ff->f->ops.get(p);
}

bool RecordDesc::set(void* rec, int index, std::string_view text, uint32_t element) const {
    const FlatField* ff = at(index);
    if (!rec || !ff || ff->f->kind == Kind::Group || !ff->f->ops.set ||
        element >= ff->f->elements())
        return false;
    auto p = static_cast<char*>(rec) + ff->cppOffset + element * ff->f->cppElemSize;
    ff->f->ops.set(p, text);
    return true;
}

// Only the first element of a dimensioned field is compared. Groups and unknown indexes count as
// equal, and both records must be non-null.
int RecordDesc::compare(const void* a, const void* b, int index, bool noCase) const {
    const FlatField* ff = at(index);
    if (!ff || !ff->f->ops.compare)
        return 0;
    return ff->f->ops.compare(static_cast<const char*>(a) + ff->cppOffset,
                              static_cast<const char*>(b) + ff->cppOffset, noCase);
}

} // namespace tq
