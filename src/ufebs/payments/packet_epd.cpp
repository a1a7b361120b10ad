#include "ufebs/payments/packet_epd.h"

#include "common/misc.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"

namespace tq {

int cEDPacket::mInit(cUFEBC* owner) {
    if (FINIT)
        return 0;
    if (!PCUFEBC)
        PCUFEBC = owner;
    FINIT = 1;
    return 1;
}

int cEDPacket::mPacketEPD_2_XML(std::string_view path, gPacket& head,
                                const std::vector<EdAny>& items) {
    cUFEBC& u = PCUFEBC ? *PCUFEBC : gUFEBC;
    // The whole file is written under a temporary name and put in place at the end: a packet
    // that is refused half way or a full disk never leaves a truncated register behind.
    fs::AtomicFile f;
    if (Status st = f.open(path); !st) {
        error("", "Ошибка создания|\"" + std::string(path) + "\"|" +
                      cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
        return 0;
    }
    std::string buf = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    if (!f.file().writeAll(buf.data(), buf.size()))
        return 0;
    u.mED_PacketEPDHeader(head, buf);
    if (!f.file().writeAll(buf.data(), buf.size()))
        return 0;
    for (const EdAny& item : items) {
        const int n = item ? item.type->number : 0;
        const bool carried = n == 101 || n == 103 || n == 104 || n == 105 || n == 107 || n == 108;
        buf.clear();
        if (!carried || edRegistry().write(u, item, buf, 2) != 0) {
            message("", std::to_string(n) + " не обрабатывется - Пакет некорректный!", Icon::Error);
            return 0;
        }
        if (!f.file().writeAll(buf.data(), buf.size()))
            return 0;
    }
    buf = "</PacketEPD>\r\n";
    if (!f.file().writeAll(buf.data(), buf.size()))
        return 0;
    return f.commit() ? 1 : 0;
}

} // namespace tq
