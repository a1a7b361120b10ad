/*
 * Turns a parsed sample document into C++ source that can read documents of the same shape. An
 * element with children becomes a struct and a reader function, and a childless one becomes a text
 * member of its parent's struct. One pass over the queue collects the tag names, a second fills
 * the groups, and a last step closes each group and joins everything into TEXT. The name and group
 * queues stay sorted as they grow, count from 1, and use position 0 for "not found".
 */
#include "common/xml_gen.h"

#include "common/tcio.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>

namespace tq {

namespace {
constexpr const char* kNl = "\r\n";

// One overload per field size, because the capacity is part of the fixed text's type.
void appendCut(cstring<1048>& to, const std::string& s) {
    to = to.str() + s;
}
void appendCut(cstring<4048>& to, const std::string& s) {
    to = to.str() + s;
}
} // namespace

std::string cXMLGen::latin(std::string_view tag) const {
    char out[65] = {};
    tcIO io;
    io.mTranslit(tag, out, sizeof out);
    std::string s(out);
    // A C++ name: anything else becomes "_".
    for (char& c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            c = '_';
    return s;
}

// Measured by `width_`, so mGenerate must set that first. A text that reaches the width still gets
// one space.
std::string cXMLGen::fill(std::size_t written) const {
    return std::string(written < width_ ? width_ - written : 1, ' ');
}

std::size_t cXMLGen::findGroup(std::string_view name, int level) const {
    return QGROUPS.findIf(
        [&](const tqXMLGenGroup& g) { return g.NAME == name && g.LEVEL == level; });
}

// Sorts by level, then by name. The output loops of mGenerate rely on this order when they walk
// the queue backwards.
void cXMLGen::addGroupSorted(const tqXMLGenGroup& g) {
    std::size_t pos = 1;
    while (pos <= QGROUPS.records()) {
        const auto& o = QGROUPS[pos];
        if (o.LEVEL > g.LEVEL || (o.LEVEL == g.LEVEL && o.NAME.view() > g.NAME.view()))
            break;
        ++pos;
    }
    QGROUPS.add(g, pos);
}

const std::string& cXMLGen::mGenerate(const tqXML& q, std::string_view prefix,
                                      std::string_view className) {
    TEXT.clear();
    QNAMES.free();
    QGROUPS.free();
    QGROUPNAMES.free();
    std::array<std::string, kSlots + 1> slot{};
    prefix_ = prefix;
    class_ = className;
    const std::string& P = prefix_;

    // Names, sorted by their Latin form.
    std::size_t longest = 0;
    for (std::size_t p = 1; p <= q.records(); ++p) {
        // Levels 1 and 2 lie above the document's elements; mDir2XML, for one, adds its root entry
        // at level 1.
        if (q.level(p) < 3)
            continue;
        const std::string lat = latin(q.name(p));
        // Tags that share a Latin form share one constant, which holds the text of the first one
        // met.
        if (QNAMES.findIf([&](const tqXMLGenName& n) { return n.LATIN == lat; }))
            continue;
        tqXMLGenName n;
        n.LATIN = lat;
        n.TAG = q.name(p);
        std::size_t at = 1;
        while (at <= QNAMES.records() && QNAMES[at].LATIN.view() < n.LATIN.view())
            ++at;
        QNAMES.add(n, at);
        longest = std::max(longest, lat.size());
    }
    // With prefix "X" and a longest name of 5 characters the width is 9: the longest identifier,
    // "eX" and the name, takes 7 and gets 2 spaces.
    width_ = longest + 3 + P.size();
    std::string names;
    for (const auto& n : QNAMES) {
        const std::string id = "e" + P + n.LATIN.str();
        names += "inline constexpr std::string_view " + id + fill(id.size()) + " = \"" +
                 n.TAG.str() + "\";" + kNl;
    }
    names += std::string(kNl) + kNl + kNl;

    // Groups and their fields.
    auto startGroup = [&](const std::string& N, int d) {
        tqXMLGenGroup g;
        g.NAME = N;
        g.LEVEL = d;
        const std::string head = "int mXML_g" + P + N + "(tg" + P + N + "& pg" + P + N +
                                 ", const tq::tqXML& pqXML, std::size_t& p_ptr)";
        // The line end is added with the text: the group list shows the declaration alone.
        g.DECL = head + ";";
        const std::string type = "tg" + P + N;
        g.TYPE = "struct " + type + " {" + kNl;
        std::string c;
        c += "int " + class_ + "::mXML_g" + P + N + "(tg" + P + N + "& pg" + P + N +
             ", const tq::tqXML& pqXML, std::size_t& p_ptr) {" + kNl;
        // The generated reader clears its struct before any check, so a return of -1 or -2 leaves
        // it empty.
        c += "    pg" + P + N + " = {};" + kNl;
        c += "    if (!pqXML.has(p_ptr))" + std::string(kNl) + "        return -1;" + kNl;
        c += "    if (pqXML.name(p_ptr) != e" + P + N + ") {" + kNl;
        c += "        tq::error(\"" + class_ + "\", \"Ожидаем \" + std::string(e" + P + N + "));" +
             kNl;
        c += "        return -2;" + std::string(kNl) + "    }" + kNl;
        c += "    const int level = pqXML.level(p_ptr);" + std::string(kNl);
        // The generated loop looks one entry ahead and stops before the first that is not deeper.
        // `p_ptr` therefore ends on the group's last entry, which lets a nested reader share it
        // with its caller's loop.
        c += "    while (pqXML.has(p_ptr + 1) && pqXML.level(p_ptr + 1) > level) {" +
             std::string(kNl);
        c += "        ++p_ptr;" + std::string(kNl);
        c += "        const std::string_view tag = pqXML.name(p_ptr);" + std::string(kNl);
        // A branch that never runs, so that each field can be appended in the same "} else if"
        // form, the first included.
        c += "        if (false) {" + std::string(kNl);
        g.CODE = c;
        addGroupSorted(g);
    };
    auto notFound = [&](const std::string& name, int level) {
        message("Ошибка генерации описания XML",
                "не найдена группа " + name + " " + std::to_string(level), Icon::Warning, BtnOk,
                BtnOk);
    };

    for (std::size_t p = 1; p <= q.records(); ++p) {
        const int d = q.level(p);
        if (d < 3)
            continue;
        const std::string N = latin(q.name(p));
        const bool hasChildren = q.has(p + 1) && q.level(p + 1) > d;
        // `slot[d]` holds the latest group made at level d, so the slot one level up names the
        // parent. Slot 2 is never filled: a level 3 group has no parent, and a level 3 leaf ends
        // in the warning.
        const std::string M = d - 1 >= 1 && d - 1 <= kSlots ? slot[d - 1] : std::string();
        if (hasChildren) {
            // The first occurrence of a group name, at whatever level, defines the group. A later
            // one is passed over with its whole subtree, so its children never look for a parent
            // slot.
            if (QGROUPNAMES.findIf([&](const tqXMLGenGroupName& g) { return g.NAME == N; })) {
                p = q.subtreeEnd(p);
                continue;
            }
            tqXMLGenGroupName gn;
            gn.NAME = N;
            std::size_t at = 1;
            while (at <= QGROUPNAMES.records() && QGROUPNAMES[at].NAME.view() < gn.NAME.view())
                ++at;
            QGROUPNAMES.add(gn, at);
            // Deeper than the slots reach: the group is made, but has no parent slot below it.
            if (d <= kSlots)
                slot[d] = N;
            if (!findGroup(N, d))
                startGroup(N, d);
            if (!M.empty()) {
                const std::size_t g = findGroup(M, d - 1);
                if (!g) {
                    notFound(M, d - 1);
                    continue;
                }
                auto& grp = QGROUPS[g];
                const std::string field = "g" + P + N;
                appendCut(grp.TYPE,
                          "    tg" + P + N + " " + field + ";" + fill(field.size()) + kNl);
                appendCut(grp.CODE, "        } else if (tag == e" + P + N + ") {" +
                                        std::string(kNl) + "            mXML_g" + P + N + "(pg" +
                                        P + M + ".g" + P + N + ", pqXML, p_ptr);" + kNl);
            }
        } else {
            const std::size_t g = M.empty() ? 0 : findGroup(M, d - 1);
            if (!g) {
                notFound(M, d - 1);
                continue;
            }
            auto& grp = QGROUPS[g];
            const std::string field = P + N;
            appendCut(grp.TYPE, "    tq::cstring<31> " + field + ";" + kNl);
            appendCut(grp.CODE, "        } else if (tag == e" + P + N + ") {" + std::string(kNl) +
                                    "            pg" + P + M + "." + P + N +
                                    " = pqXML.data(p_ptr);" + kNl);
        }
    }

    // Close every group; depths renumbered from 1.
    int shallowest = 0;
    for (const auto& g : QGROUPS)
        shallowest = shallowest ? std::min(shallowest, g.LEVEL) : g.LEVEL;
    // Renumbering must wait until here, because findGroup matches the queue's own levels. Levels
    // 3, 4 and 5 become 1, 2 and 3, which keeps the sort order.
    for (std::size_t k = 1; k <= QGROUPS.records(); ++k) {
        auto& g = QGROUPS[k];
        g.LEVEL = g.LEVEL - shallowest + 1;
        // The record's field list, from the member lines written above.
        std::string fields;
        const std::string type = g.TYPE.str();
        std::size_t at = 0;
        while ((at = type.find(";", at)) != std::string::npos) {
            // A member's name stands between the last space and its ";": "tq::cstring<31> XID;"
            // gives "XID". This must run before "};" is appended, since that ";" would be taken
            // for a member too.
            std::size_t start = type.rfind(' ', at);
            const std::string member = type.substr(start + 1, at - start - 1);
            fields += (fields.empty() ? "" : ", ") + std::string("TQ_FIELD(") + member + ")";
            ++at;
        }
        appendCut(g.TYPE, "};" + std::string(kNl) + "TQ_RECORD(tg" + P + g.NAME.str() +
                              (fields.empty() ? "" : ", " + fields) + ")" + kNl);
        // Ends the chain opened by "if (false)": a tag no branch knows is reported and the
        // generated loop goes on.
        appendCut(g.CODE, "        } else {" + std::string(kNl) +
                              "            PCUFEBC->mXML_AddError(e" + P + g.NAME.str() +
                              ", tag, 1);" + kNl + "        }" + kNl + "    }" + kNl +
                              "    return 0;" + kNl + "}" + kNl + kNl);
    }

    // Deepest groups first, so that each type is declared before the one that holds it.
    TEXT = names;
    // A member's group lies one level below its holder, so walking back from the highest level is
    // enough. The unsigned counter ends the loop at 0, also when there are no groups.
    for (std::size_t k = QGROUPS.records(); k >= 1; --k)
        TEXT += QGROUPS[k].TYPE.str() + kNl;
    TEXT += std::string(kNl) + kNl;
    for (std::size_t k = QGROUPS.records(); k >= 1; --k)
        TEXT += QGROUPS[k].DECL.str() + kNl;
    TEXT += std::string(kNl) + kNl;
    for (std::size_t k = QGROUPS.records(); k >= 1; --k)
        TEXT += QGROUPS[k].CODE.str();
    TEXT += std::string(kNl) + kNl;
    if (TEXT.size() > kTextMax)
        TEXT.resize(kTextMax);
    // The result refers to the member itself, so the next call overwrites it.
    return TEXT;
}

} // namespace tq
