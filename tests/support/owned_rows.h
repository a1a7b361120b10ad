// What the assembled program's modules own, on a bare exchange object: one module that owns
// those rows and provides nothing, so a window built over the bare object lists what the
// assembled program lists (every entry "not available"). It leaves with the scope: the module
// is registered again empty under its name.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/modules.h"

#include <algorithm>
#include <string_view>

namespace tq::test {

class OwnedRows {
public:
    explicit OwnedRows(cEXD& exd) : exd_(exd) { exd.registerModule(missing(exd)); }
    ~OwnedRows() { exd_.registerModule(ExdModule{.name = kName}); }
    OwnedRows(const OwnedRows&) = delete;
    OwnedRows& operator=(const OwnedRows&) = delete;

    // The rows the assembled program's modules own that the exchange object lacks, as one
    // module.
    static ExdModule missing(cEXD& exd) {
        cEXD assembled;
        assembleModules(assembled);
        const ExdModules& all = assembled.modules();
        const ExdModules& bare = exd.modules();
        ExdModule m{.name = kName};
        for (const ExdFormTypeOwner& o : all.formTypeOwners())
            if (!bare.formTypeOwner(o.type))
                m.ownedFormTypes.push_back(o);
        for (const ExdStepKindOwner& o : all.stepKindOwners())
            if (!has(bare.stepKindOwners(), [&](const auto& b) { return b.kind == o.kind; }))
                m.ownedStepKinds.push_back(o);
        for (const ExdArchiveOwner& o : all.archiveOwners())
            if (!has(bare.archiveOwners(), [&](const auto& b) { return b.type == o.type; }))
                m.ownedArchiveTypes.push_back(o);
        for (const ExdMenuEntryOwner& o : all.menuEntryOwners())
            if (!has(bare.menuEntryOwners(), [&](const auto& b) {
                    return std::string_view(b.menu) == o.menu && std::string_view(b.text) == o.text;
                }))
                m.ownedMenuEntries.push_back(o);
        for (const ExdActionOwner& o : all.actionOwners())
            if (!bare.actionOwner(o.window, o.action))
                m.ownedActions.push_back(o);
        for (const ExdFormTypeTraits& t : all.formTypeTraitsList())
            if (!has(bare.formTypeTraitsList(), [&](const auto& b) { return b.type == t.type; }))
                m.formTypeTraits.push_back(t);
        for (const ExdArchiveRule& r : all.archiveRules())
            if (!has(bare.archiveRules(), [&](const auto& b) { return b.rank == r.rank; }))
                m.archiveRules.push_back(r);
        return m;
    }

private:
    static constexpr const char* kName = "owned rows";
    template <class Rows, class Same> static bool has(const Rows& rows, Same same) {
        return std::any_of(rows.begin(), rows.end(), same);
    }
    cEXD& exd_;
};

} // namespace tq::test
