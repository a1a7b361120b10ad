/*
 * Builds the tabs of the ED2xx list as plain text and opens the message behind a chosen row. For
 * each type in a fixed order, the registry gives the field table and the day object gives the list
 * of records; the table is turned into columns once, and every record is then read through those
 * columns. Heads and cells are appended in separate passes under matching conditions, so a change
 * to one needs the same change to the other. A tab's type and a row's 1-based position are what
 * the opening call needs to find the record again.
 */
#include "ufebs/service/ed2xx_list.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/service/service_views.h"

#include <cstring>

namespace tq {

namespace {

// The order here is the order of the tabs.
const char* const kTypes[] = {"ED201", "ED202", "ED203", "ED204", "ED205", "ED206", "ED207",
                              "ED208", "ED209", "ED210", "ED211", "ED213", "ED214", "ED215",
                              "ED217", "ED218", "ED219", "ED220", "ED221", "ED222", "ED240",
                              "ED241", "ED242", "ED243", "ED244", "ED245", "ED273", "ED274",
                              "ED275", "ED276", "ED277"};

// Kinds that fit in one cell. A block is not among them, which is what sends it to the nested
// branch of columnsOf.
bool shownKind(EdKind k) {
    switch (k) {
    case EdKind::Text:
    case EdKind::Whole:
    case EdKind::Byte:
    case EdKind::Date:
    case EdKind::Time:
    case EdKind::TimeShift:
    case EdKind::Amount:
    case EdKind::Decimal:
    case EdKind::TextNum:
        return true;
    default:
        return false;
    }
}

// Turns the engine's raw text into what the operator reads; in the number and text kinds a plain
// zero becomes an empty cell.
std::string cell(const EdField& f, const std::string& v) {
    switch (f.kind) {
    case EdKind::Date:
        return dateText(edParseWhole(v));
    case EdKind::Time:
    case EdKind::TimeShift:
        return edTimeText(edParseWhole(v));
    case EdKind::Amount: {
        edsum s;
        // std::stoll throws on empty text, so an empty value is taken as zero first.
        s.v = v.empty() ? 0 : std::stoll(v);
        return sumText(s, true);
    }
    case EdKind::Decimal:
        return v == "0.00" ? std::string() : v;
    default:
        return v == "0" ? std::string() : v;
    }
}

// The columns of a type: its values, its reference blocks one level down, the answer of an
// outgoing type, and the source file.
struct Column {
    std::string head;
    std::string path; // for edValueText
    // Points into the type's own field table and is not owned; its kind selects the format in
    // cell.
    const EdField* f;
};

std::vector<Column> columnsOf(const EdType& t) {
    std::vector<Column> out;
    for (const EdField& f : t.table->fields) {
        if (shownKind(f.kind)) {
            // A field without an XML name is headed by its label. A nested field joins both
            // levels: block InitialED, labelled GINITIALED, with field EDNo, labelled EDNO, gives
            // the head "InitialED EDNo" and the path "GINITIALED/EDNO".
            out.push_back({*f.xml ? f.xml : f.label, f.label, &f});
        } else if (f.kind == EdKind::Block && f.nested && *f.xml &&
                   std::strcmp(f.label, "SIGSKIP") != 0) {
            // A group's own bookkeeping (its presence bits), which no message carries, is not
            // a column.
            for (const EdField& n : f.nested->fields)
                if (shownKind(n.kind) && *n.xml)
                    out.push_back({std::string(f.xml) + " " + n.xml,
                                   std::string(f.label) + "/" + n.label, &n});
        }
    }
    return out;
}

} // namespace

std::vector<Ed2xxTab> ed2xxTabs(cUFEBC& u) {
    std::vector<Ed2xxTab> tabs;
    for (const char* base : kTypes) {
        // With FED243_V2 equal to 1, ED243 and ED244 are looked up as ED243_V2 and ED244_V2. The
        // tab keeps that full name for opening rows, while its title and description use the base
        // name.
        std::string name = base;
        if ((name == "ED243" || name == "ED244") && u.FED243_V2 == 1)
            name += "_V2";
        const EdType* t = edRegistry().find(name);
        EdDayList* l = u.PQ(name);
        if (!t || t->pending || !t->table || !l || l->records() == 0)
            continue;
        Ed2xxTab tab;
        tab.type = name;
        std::string desc;
        u.mGetEDTypeText(base, desc);
        tab.title = std::string(base) + (desc.empty() ? "" : " " + desc);
        tab.count = l->records();
        const std::vector<Column> cols = columnsOf(*t);
        for (const Column& c : cols)
            tab.heads.push_back(c.head);
        const bool answered = !t->policy.answers.empty();
        // A negative offset means the record holds no reply. The same test guards the five heads
        // and the five cells, which keeps them aligned.
        const long replyAt = edReplyOffset(*t);
        if (answered && replyAt >= 0)
            for (const char* h :
                 {"Ответ Тип", "Ответ Annotation", "Ответ EDNo", "Ответ EDDate", "Ответ EDAuthor"})
                tab.heads.push_back(h);
        // The file columns come last, so a row of a type without a file position is merely shorter
        // and its other cells keep their places.
        tab.heads.push_back("Файл ID");
        tab.heads.push_back("Файл Имя");
        // Positions in the day list start at 1, and ed2xxOpen counts rows the same way.
        for (std::size_t i = 1; i <= l->records(); ++i) {
            const void* rec = l->at(i);
            std::vector<std::string> row;
            for (const Column& c : cols)
                row.push_back(cell(*c.f, edValueText(*t->table, rec, c.path)));
            if (answered && replyAt >= 0) {
                const gReply r = edReplyOf(*t, rec);
                row.push_back(r.TYPE ? std::to_string(r.TYPE) : "");
                row.push_back(r.ANNOTATION.str());
                row.push_back(r.GEDREF.EDNO ? std::to_string(r.GEDREF.EDNO) : "");
                row.push_back(dateText(r.GEDREF.EDDATE));
                row.push_back(r.GEDREF.EDAUTHOR.str());
            }
            if (t->offFileId >= 0) {
                const auto& fp = *reinterpret_cast<const gFilePos*>(static_cast<const char*>(rec) +
                                                                    t->offFileId);
                row.push_back(std::to_string(fp.ID));
                row.push_back(fp.SZFN.str());
            }
            tab.rows.push_back(std::move(row));
        }
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

int ed2xxOpen(cUFEBC& u, const std::string& type, std::size_t row) {
    const EdType* t = edRegistry().find(type);
    EdDayList* l = u.PQ(type);
    // The type has to be the tab's own name, including any _V2. The result 0 for a bad row can't
    // be told apart from a view that itself returns 0.
    if (!t || !l || !t->view || row < 1 || row > l->records())
        return 0;
    return t->view(u, l->at(row), 0);
}

} // namespace tq
