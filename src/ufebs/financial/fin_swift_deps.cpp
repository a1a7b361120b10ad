// The SWIFT side's calls into the family's other parts. The directory's parts (the SWIFT BIC
// list and search, the names by SWIFT BIC) and "Выбор ED5xx" answer as an empty day until their
// builders are merged: the ED503 dialog then says its directory is empty.
#include "ufebs/financial/fin_swift_deps.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed5xx.h"

namespace tq {

std::string finMTName(std::string_view code) {
    return cED5xx::mGetMTName(code);
}

std::string finNameBySWIFTBIC(cUFEBC&, std::string_view) {
    return {};
}

std::vector<FinSwiftBic> finSwiftBicList(cUFEBC&) {
    return {};
}

int finSelectListCA(cUFEBC& u, std::string_view type, std::string& mtList, std::string& name,
                    std::string& swiftBic, std::string& uis) {
    cED5xx& e = ed5xx(u);
    // The list is read from its file before the first selection.
    e.mLoadListCA(e.PQCA, 0);
    cstring<255> mt(mtList);
    cstring<161> nm(name);
    cstring<13> bic(swiftBic);
    cstring<11> id(uis);
    if (e.mSelectListCA(e.PQCA, type, mt, nm, bic, id) != 1)
        return 0;
    mtList = mt.str();
    name = nm.str();
    swiftBic = bic.str();
    uis = id.str();
    return 1;
}

int finSelectSWIFTBIC(cUFEBC&, std::string&, std::string&, int, std::string&) {
    return 0;
}

int finSelectED5xx(cUFEBC&, std::string&, int32_t&, int32_t&) {
    return 0;
}

std::string finOurSWIFTBIC(cUFEBC& u) {
    std::string bic;
    u.mGetOurSWIFTBIC(bic);
    return bic;
}

} // namespace tq
