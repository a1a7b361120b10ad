// The signature envelope reader and the KA check.
#include "ufebs/incoming/dsig.h"

#include "common/tqxml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/xml_group_walk.h"

namespace tq {

namespace {

// A value left out because it is too long: the error line names it and its length.
void tooLong(cUFEBC& u, std::string_view name, std::size_t len, std::size_t cap) {
    u.mXML_Log(1, "Обработка SigEnvelope. Неверное значение \"" + std::string(name) + "\": длина " +
                      std::to_string(len) + " больше " + std::to_string(cap));
}

int readMAC(cUFEBC& u, gMACValue& g, tqXML& q, std::size_t& pos, bool& bad) {
    g = gMACValue{};
    if (q.has(pos) && q.name(pos) == "MACValue") {
        const std::string_view v = q[pos].value();
        if (v.size() < g.SZDATA64.capacity) {
            g.SZDATA64 = v;
        } else {
            tooLong(u, "MACValue", v.size(), g.SZDATA64.capacity - 1);
            bad = true;
        }
    }
    return walkXmlGroup(u, "MACValue", q, pos, [&](std::size_t p) {
        if (q.name(p) != "xmlns")
            return false;
        g.XMLNS = q.data(p);
        return true;
    });
}

int readContainer(cUFEBC& u, gSigContainer& g, tqXML& q, std::size_t& pos, bool& bad) {
    g = gSigContainer{};
    return walkXmlGroup(u, "SigContainer", q, pos, [&](std::size_t& p) {
        const std::string_view n = q.name(p);
        if (n == "xmlns")
            g.XMLNS = q.data(p);
        else if (n == "MACValue")
            readMAC(u, g.GMACVALUE, q, p, bad);
        else
            return false;
        return true;
    });
}

} // namespace

int cDSIG::mXML_gSigEnvelope(cUFEBC& u, gSigEnvelope& g, int32_t fileId, tqXML& q, std::size_t& pos,
                             std::size_t maxObject) {
    (void)fileId;
    g = gSigEnvelope{};
    bool bad = false;
    const int rc = walkXmlGroup(u, "SigEnvelope", q, pos, [&](std::size_t& p) {
        const std::string_view n = q.name(p);
        if (n == "xmlns") {
            g.XMLNS = q.data(p);
        } else if (n == "SigContainer") {
            readContainer(u, g.GSIGCONTAINER, q, p, bad);
        } else if (n == "Object") {
            const std::string_view v = q[p].value();
            if (v.size() > maxObject) {
                tooLong(u, "Object", v.size(), maxObject);
                bad = true;
                g.OBJECT.clear();
            } else {
                g.OBJECT = v;
            }
            g.IS64 = g.OBJECT.empty() ? 0 : 1;
        } else {
            return false;
        }
        return true;
    });
    if (rc != 0)
        return rc;
    if (bad) {
        // Neither half of a refused envelope is used: no code without its object, and the
        // reverse.
        g.GSIGCONTAINER.GMACVALUE.SZDATA64.clear();
        mFreeSigEnvelope(g);
        g.IS64 = 0;
        return kEdBadValue;
    }
    return 0;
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
