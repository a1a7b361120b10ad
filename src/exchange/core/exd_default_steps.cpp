#include "exchange/core/exd_default_steps.h"

#include <utility>

namespace tq {

std::string exdPadded(std::string_view s, std::size_t width) {
    std::string r(s);
    if (r.size() < width)
        r.append(width - r.size(), ' ');
    return r;
}

// The step engine reads the parts of these texts by position.
const std::string& exdSignMedia() {
    static const std::string s = exdPadded("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}

const std::string& exdCryptKey() {
    static const std::string s =
        exdPadded("~VerbaCode~", 33) + exdPadded("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}

std::vector<ExdDefaultStep> exdListSteps(const ExdListSet& s, bool close) {
    return {
        {1, s.listKind, s.listName, s.listP1, s.listP2, s.listP3},
        {2, s.procKind, s.procName, s.procP1, s.procP2, ""},
        {close ? 3 : 4, 5, kExdRunStepName, kExdAstraCommand, "~AstraPath~", "01", 0},
        {close ? 4 : 5, 35, kExdCloseStepName, "", "", ""},
    };
}

ExdModule exdListModule(std::string name, ExdFormTypeRow type, std::string listKindName,
                        std::string procKindName, const ExdListSet& set, bool close) {
    ExdModule m;
    m.name = std::move(name);
    m.stepKindRows = {{set.listKind, std::move(listKindName)},
                      {set.procKind, std::move(procKindName)}};
    m.defaultSteps[type.id] = [set, close](cEXD&, const ZN_EXDList&) {
        return exdListSteps(set, close);
    };
    m.formTypeRows = {std::move(type)};
    return m;
}

} // namespace tq
