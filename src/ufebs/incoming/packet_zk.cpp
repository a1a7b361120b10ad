/*
 * Verifies, computes or refuses the protection code of a packet's message, and shows a packet's
 * authentication code. The step first asks the disposition table what the packet kind does with
 * the message type; result 0 goes on to the registry, the others end in a message box. A code
 * already present is checked, a missing one is computed, and the outcome returns as a mark. A
 * failure is just reported in that mark: stopping the packet is left to the caller.
 */
#include "ufebs/incoming/packet_zk.h"

#include "platform/clock.h"
#include "platform/one_of.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace tq {

namespace {

// What the kind does with a type: 0 checks or computes, 1 message A, 2 message B, 3 message C.
int disposition(std::string_view root, int n) {
    // An unlisted type gets message B here, while in the other kinds it gets message C.
    if (root == "PacketEPD")
        return oneOf(n, {101, 103, 104, 105, 107, 108}) ? 0 : 2;
    if (root == "PacketCash") {
        if (oneOf(n, {462, 464}))
            return 0;
        if (oneOf(n, {101, 280, 284, 463, 465}))
            return 1;
        return oneOf(n, {283, 285}) ? 2 : 3;
    }
    if (root == "PacketEID") {
        if (oneOf(n, {113, 114, 214, 243, 244, 274, 275, 276}))
            return 0;
        return oneOf(n, {208, 213, 277}) ? 1 : 3;
    }
    // PacketESID arrives here, and so does any root not named above, since this part tests no
    // name.
    if (oneOf(n, {202, 204}))
        return 0;
    return oneOf(n, {201, 203, 205, 206, 207, 210, 211, 216, 217, 218, 219, 221,
                     222, 240, 241, 242, 245, 802, 805, 807, 808, 811, 814})
               ? 1
               : 3;
}

} // namespace

std::string PacketZk::sigValue(const EdAny& msg) {
    const gSigValue* s = edSigValue(msg);
    return s ? s->SZDATA.str() : std::string();
}

void PacketZk::clearSigValue(const EdAny& msg) {
    // The handle is const, yet the record behind it is changed.
    if (gSigValue* s = edSigValue(msg))
        s->SZDATA.clear();
}

int PacketZk::viewKA(cUFEBC& u, const gPacket& head) {
    if (head.SZKA_BASE64.empty())
        return 0;
    if (!u.PCISVK) {
        message("Код аутентификации",
                "Клиент транспортного сервера не запущен: код аутентификации пакета не "
                "показать.||Подробности: self.pcISVK &= NULL",
                Icon::Warning);
        return 0;
    }
    IsvkSignedInfo info;
    u.PCISVK->signedInfoKA(head.SZKA_BASE64.view(), u.ID_CERT, info);
    u.PCISVK->showSignedInfo(info);
    return 0;
}

PacketZkMark PacketZk::step(cUFEBC& u, std::string_view root, int type, const EdAny& msg) {
    PacketZkMark m;
    switch (disposition(root, type)) {
    case 1:
        message("", "Тип " + std::to_string(type) + " не должен появлятся в " +
                        std::string(root) + " от КО");
        return m;
    case 2:
        message("", "ЗК Для типа " + std::to_string(type) + " еще не прописано");
        return m;
    case 3:
        message("", "Тип " + std::to_string(type) + " не должен появлятся в " +
                        std::string(root));
        return m;
    default:
        break;
    }
    // Tested after the disposition, so a misplaced type is reported even for an empty message. An
    // empty message of an accepted type gives a blank mark that is not a failure.
    if (!msg)
        return m;
    if (const gSigValue* s = edSigValue(msg); s && !s->SZDATA.empty()) {
        const int rc = edRegistry().checkZK(u, msg);
        if (rc == 1) {
            m.text = "=ЗК";
            m.style = 1;
        } else if (rc == 0) {
            m.text = "-ЗК !!";
            m.style = 3;
            m.failed = true;
        } else {
            // Not checked (no facade, no profile): shown, never taken for a valid code.
            m.text = "?ЗК";
            m.style = 2;
        }
        return m;
    }
    // Success needs both the result 1 and a code that can be read back from the message; a 1 that
    // left the code empty counts as a failure.
    if (edRegistry().createZK(u, msg) == 1 && !sigValue(msg).empty()) {
        const DateTime now = localNow();
        m.text = "+ЗК в " + edTimeText(now.time);
        m.style = 2;
        m.computed = true;
    } else {
        // A protected message without its code must not leave.
        m.text = "-ЗК не создан";
        m.style = 3;
        m.failed = true;
    }
    return m;
}

} // namespace tq
