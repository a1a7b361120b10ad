// The signature envelope reader and the KA check.
#include "ufebs/incoming/dsig.h"

#include "common/tqxml.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/xml_group_walk.h"

namespace tq {

namespace {

int readMAC(cUFEBC& u, gMACValue& g, tqXML& q, std::size_t& pos) {
    g = gMACValue{};
    if (q.has(pos) && q.name(pos) == "MACValue")
        g.SZDATA64 = q[pos].value();
    return walkXmlGroup(u, "MACValue", q, pos, [&](std::size_t p) {
        if (q.name(p) != "xmlns")
            return false;
        g.XMLNS = q.data(p);
        return true;
    });
}

int readContainer(cUFEBC& u, gSigContainer& g, tqXML& q, std::size_t& pos) {
    g = gSigContainer{};
    return walkXmlGroup(u, "SigContainer", q, pos, [&](std::size_t& p) {
        const std::string_view n = q.name(p);
        if (n == "xmlns")
            g.XMLNS = q.data(p);
        else if (n == "MACValue")
            readMAC(u, g.GMACVALUE, q, p);
        else
            return false;
        return true;
    });
}

} // namespace

int cDSIG::mXML_gSigEnvelope(cUFEBC& u, gSigEnvelope& g, int32_t fileId, tqXML& q,
                             std::size_t& pos) {
    (void)fileId;
    g = gSigEnvelope{};
    return walkXmlGroup(u, "SigEnvelope", q, pos, [&](std::size_t& p) {
        const std::string_view n = q.name(p);
        if (n == "xmlns") {
            g.XMLNS = q.data(p);
        } else if (n == "SigContainer") {
            readContainer(u, g.GSIGCONTAINER, q, p);
        } else if (n == "Object") {
            g.OBJECT = q[p].value();
            g.IS64 = g.OBJECT.empty() ? 0 : 1;
        } else {
            return false;
        }
        return true;
    });
}

int cDSIG::mFreeSigEnvelope(gSigEnvelope& g) {
    std::string().swap(g.OBJECT);
    return 0;
}

int cDSIG::mCheck_KA(cUFEBC& u, std::string_view text, std::string_view ka) {
    if (!u.PCISVK)
        return 0;
    return u.PCISVK->checkKA(text, ka, u.ID_CERT) == 1 ? 1 : 0;
}

} // namespace tq
