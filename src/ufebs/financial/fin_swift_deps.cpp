// The SWIFT side's calls into the family's other parts.
#include "ufebs/financial/fin_swift_deps.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"

namespace tq {

// Thin calls that let the SWIFT code reach MT titles, directory names and selection windows
// without including their headers. The selections share one pattern: the caller's values are
// copied into fixed-length buffers, the window works on those, and the values are copied back when
// it returns 1. With any other result the function returns 0 and the caller's values stay as they
// were. The remaining functions hand back what the called code produced.
std::string finMTName(std::string_view code) {
    return cED5xx::mGetMTName(code);
}

std::string finNameBySWIFTBIC(cUFEBC& u, std::string_view swiftBic) {
    return mGetNameBySWIFTBIC(u, swiftBic);
}

std::vector<FinSwiftBic> finSwiftBicList(cUFEBC& u) {
    // Services code 1: "Финансовые сообщения в виде ЭС".
    std::vector<FinSwiftBic> list;
    mFillSWIFTBICList(u, list, 1, {});
    return list;
}

int finSelectListCA(cUFEBC& u, std::string_view type, std::string& mtList, std::string& name,
                    std::string& swiftBic, std::string& uis) {
    cED5xx& e = ed5xx(u);
    // The list is read from its file before the first selection.
    e.mLoadListCA(e.PQCA, 0);
    // The buffers start from the caller's present values, so the selection receives them as its
    // input. Their lengths match the record fields, for example 13 for a SWIFT BIC.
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

int finSelectSWIFTBIC(cUFEBC& u, std::string& uis, std::string& swiftBic, int kind,
                      std::string& name) {
    cstring<11> id(uis);
    cstring<13> bic(swiftBic);
    cstring<161> nm(name);
    if (mSelectSWIFTBIC(u, id, bic, kind, nm) != 1)
        return 0;
    uis = id.str();
    swiftBic = bic.str();
    name = nm.str();
    return 1;
}

int finSelectED5xx(cUFEBC& u, std::string& author, int32_t& date, int32_t& no) {
    cstring<11> a(author);
    int32_t d = date, n = no;
    if (mSelectED5xx(u, a, d, n) != 1)
        return 0;
    author = a.str();
    date = d;
    no = n;
    return 1;
}

std::string finOurSWIFTBIC(cUFEBC& u) {
    std::string bic;
    u.mGetOurSWIFTBIC(bic);
    return bic;
}

} // namespace tq
