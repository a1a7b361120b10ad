/*
 * Moves the SED and COS address sets between records and the client's plain lists of strings. The
 * lists carry no names, so each load and its save must agree on the positions. Loading without a
 * client shows a box, saving without one is silent, and both return -1.
 */
#include "ufebs/workplace/address_sets.h"

#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_tools.h"

#include <vector>

namespace tq {

namespace {

// The client; without one, none, after the box that says what it keeps (`what` null: no box).
IsvkFacade* facadeOrSay(cUFEBC& u, const char* caption, const char* what) {
    if (!u.PCISVK && what)
        WorkplaceTools::noClient(caption, what);
    return u.PCISVK;
}

// A list shorter than expected gives empty text for the missing positions. The empty string is
// static, so the returned reference stays valid.
const std::string& at(const std::vector<std::string>& v, std::size_t i) {
    static const std::string none;
    return i < v.size() ? v[i] : none;
}

} // namespace

int AddressSets::mSEDSetLoad(cUFEBC& u, tqSedAddress& a) {
    IsvkFacade* f = facadeOrSay(u, "Настройка СЭД", "Адреса обмена с СЭД");
    if (!f)
        return -1;
    std::vector<std::string> v;
    const int r = f->sedAddress(v);
    // A negative result leaves the caller's record untouched.
    if (r < 0)
        return r;
    // The positions are those written by mSEDSetSave(): NA, NA_TEST, UIS, OID. They differ from
    // the order of the record's fields.
    a.NA = at(v, 0);
    a.NA_TEST = at(v, 1);
    a.UIS = at(v, 2);
    a.OID = at(v, 3);
    return r;
}

int AddressSets::mSEDSetSave(cUFEBC& u, const tqSedAddress& a) {
    IsvkFacade* f = facadeOrSay(u, nullptr, nullptr);
    if (!f)
        return -1;
    return f->setSedAddress({a.NA.str(), a.NA_TEST.str(), a.UIS.str(), a.OID.str()});
}

int AddressSets::mGetCOS(cUFEBC& u, tqCosAddress& a) {
    IsvkFacade* f = facadeOrSay(u, "Настройка СПФС", "Адреса обмена с ЦОС");
    if (!f)
        return -1;
    std::vector<std::string> v;
    const int r = f->cosAddress(v);
    if (r < 0)
        return r;
    // The same seven positions are written by mSetCOS(); a change in one needs the same change in
    // the other.
    a.SZCOS_NATO = at(v, 0);
    a.SZCOS_NATO_TEST = at(v, 1);
    a.SZCOS_UIS = at(v, 2);
    a.SZCOS_OID = at(v, 3);
    a.SZCOS_SWIFT = at(v, 4);
    a.SZCOS_NAFROM = at(v, 5);
    a.SZCOS_NAFROM_TEST = at(v, 6);
    return r;
}

int AddressSets::mSetCOS(cUFEBC& u, const tqCosAddress& a) {
    IsvkFacade* f = facadeOrSay(u, nullptr, nullptr);
    if (!f)
        return -1;
    return f->setCosAddress({a.SZCOS_NATO.str(), a.SZCOS_NATO_TEST.str(), a.SZCOS_UIS.str(),
                             a.SZCOS_OID.str(), a.SZCOS_SWIFT.str(), a.SZCOS_NAFROM.str(),
                             a.SZCOS_NAFROM_TEST.str()});
}

int AddressSets::mGetCOS_SWIFTBIC(cUFEBC& u, std::string& out) {
    tqCosAddress a;
    const int r = mGetCOS(u, a);
    // Assigned even after a failed reading, when it takes the field of the new, unfilled record,
    // so the caller's former text does not survive.
    out = a.SZCOS_SWIFT.str();
    return r;
}

} // namespace tq
