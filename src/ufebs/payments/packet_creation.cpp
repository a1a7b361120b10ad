/*
 * Builds packets of ED240 requests or ED244 answers from the loaded day and passes them to the
 * transport. The two create methods fill a header and a list of rows, then go through
 * mSendPacketESID or mSendPacketEID, which stamp the packet kind, into sendPacket and from there
 * to handOver. Header and rows hold numbers reserved in the day, so a path that ends without a
 * hand-over has to release them. After sendPacket has been entered that release is its job, and
 * callers do not repeat it.
 */
#include "ufebs/payments/packet_creation.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/edno_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

// Wraps an item's record in a list row. Number, day and author repeat what the callers set in the
// record itself, because giveBack and the registration in handOver read them from the row and
// never open the record.
tqED2 entry(cUFEBC& u, int type, const EdAny& a, int32_t no) {
    tqED2 e;
    e.ED_TYPE = type;
    std::string desc;
    u.mGetEDTypeTextByNo(type, desc);
    e.SZEDTYPE = desc;
    e.EDNO = no;
    e.EDDATE = u.LDATE;
    e.EDAUTHOR = u.SZCODE.view();
    e.SZBUFFER = a;
    return e;
}

// Releases the packet's number and those of the items listed so far, so an item must be in the
// list before a step that can fail.
void giveBack(cUFEBC& u, const gPacket& head, const std::vector<tqED2>& list) {
    EdNoRegistry::mReleaseEDNo(u, head.EDNO);
    for (const tqED2& e : list)
        EdNoRegistry::mReleaseEDNo(u, e.EDNO);
}

// The protection code of an item under variant 3: false (after a message) when none was made.
bool creationWithCode(cUFEBC& u, int vz, const EdAny& a, int type) {
    if (vz != 3)
        return true;
    if (edRegistry().createZK(u, a) == 1)
        return true;
    message("Пакет не отправлен", "ЗК для ED" + std::to_string(type) + " не создан: пакет не отправлен", Icon::Error);
    return false;
}

} // namespace

// Expects head.ED_TYPE to be set already: "PacketESID" selects the ESID writer and any other value
// the EID writer. On 0 the numbers stay reserved, and sendPacket releases them.
int PacketCreation::handOver(cUFEBC& u, gPacket& head, std::vector<tqED2>& list) {
    const std::string kind(head.ED_TYPE.view());
    // A private temporary file, never a name another process could prepare.
    std::string path;
    if (Status st = fs::createTempFile(fs::tempFolder(), kind, path); !st) {
        message("Пакет не отправлен", "Временный файл не создан|" + kind, Icon::Error);
        return 0;
    }
    std::vector<EdAny> items;
    for (const tqED2& e : list)
        items.push_back(e.SZBUFFER);
    cEDPacket p;
    // Binds the writer to this day object; without it the writer would fall back to the global
    // gUFEBC.
    p.mInit(&u);
    const int written = kind == "PacketESID" ? p.mPacketESID_2_XML(path, head, items)
                                             : p.mPacketEID_2_XML(path, head, items);
    // The writer has already told the user why it failed, so only the temporary file is left to
    // clear up.
    if (written != 1) {
        (void)fs::removeFile(path);
        return 0;
    }
    if (!fs::exists(path)) {
        message("", "Временный файл не найден|" + path);
        return 0;
    }
    std::string text;
    // The outcome is kept in a flag so that the temporary file is removed whether or not the read
    // succeeded.
    const bool read = static_cast<bool>(fs::readAll(path, text));
    (void)fs::removeFile(path);
    if (!read)
        return 0;
    int32_t no = head.EDNO;
    if (TransportOut(u).mNewMessageFile(text, no, head.EDDATE, head.EDAUTHOR.view(), kind) == 0)
        return 0;
    // Registration comes only after the transport has taken the message, so a refused packet
    // leaves no keys in the day registry.
    EdNoRegistry::mAddED2List(u, head.EDAUTHOR.view(), head.EDDATE, head.EDNO);
    for (const tqED2& e : list)
        EdNoRegistry::mAddED2List(u, e.EDAUTHOR.view(), e.EDDATE, e.EDNO);
    return 1;
}

static int sendPacket(cUFEBC& u, gPacket& head, std::vector<tqED2>& list, bool skipView) {
    int result = 0;
    if (!skipView) {
        std::vector<tqED1__> none;
        result = PacketViews::view(u, head, none, list, 2);
        // Any view result but 1 ends the sending here and frees the numbers.
        if (result != 1) {
            giveBack(u, head, list);
            return result == 1 ? 1 : 0;
        }
    }
    if (PacketCreation::handOver(u, head, list) != 1) {
        giveBack(u, head, list);
        return 0;
    }
    return result;
}

int PacketCreation::mSendPacketESID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list,
                                    bool skipView) {
    head.ED_TYPE = "PacketESID";
    return sendPacket(u, head, list, skipView);
}

int PacketCreation::mSendPacketEID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list,
                                   bool skipView) {
    head.ED_TYPE = "PacketEID";
    return sendPacket(u, head, list, skipView);
}

int PacketCreation::mCreatePacketESID_ED240(cUFEBC& u, int mode, int kinds, int32_t inquiry) {
    if (u.LDATE == 0) {
        message("", "День не загружен");
        return 0;
    }
    const int vz = u.mGetProfileVZ();
    std::vector<tqED2> list;
    gPacket head;
    head.EDNO = EdNoRegistry::mGetFreeEDNo_TU(u);
    head.EDDATE = u.LDATE;
    head.EDAUTHOR = u.SZCODE.view();
    static const char* const names[] = {"PacketEPD", "PacketESID", "PacketEID", "PacketCash"};
    if (mode == 1) {
        int32_t next = head.EDNO;
        // Bit k of kinds selects names[k]: kinds 5 (1 + 4) gives two requests, for PacketEPD at k
        // = 0 and PacketEID at k = 2. With a mode other than 1 nothing is built and the empty-list
        // warning below follows.
        for (int k = 0; k < 4; ++k) {
            if (!(kinds & (1 << k)))
                continue;
            EdAny a = edRegistry().make("ED240");
            if (!a) {
                message("", "Пакет ЭСИД не создан: сообщение ED240 не составлено.||Подробности: 240 не "
                            "обрабатывется - Пакет ESID некорректный!");
                giveBack(u, head, list);
                return 0;
            }
            // The search starts just below the last number taken: if the packet got 900, the first
            // item is looked for from 899, and if it gets 898, the second from 897. At 1 or less
            // there is nothing below, and the item gets 0.
            const int32_t no = next > 1 ? EdNoRegistry::mGetFreeEDNoFrom_TU(u, next - 1) : 0;
            next = no;
            edSetValue(a, "EDNO", std::to_string(no));
            edSetValue(a, "EDDATE", std::to_string(u.LDATE));
            edSetValue(a, "EDAUTHOR", u.SZCODE.view());
            edSetValue(a, "EXCHANGETYPECODE", "2");
            edSetValue(a, "EDTYPENO", names[k]);
            edSetValue(a, "INQUIRYDATE", std::to_string(inquiry));
            edSetValue(a, "XMLNS", "urn:cbr-ru:ed:v2.0");
            // Listed before its protection code is made, so that giveBack also frees this item's
            // number when that fails.
            list.push_back(entry(u, 240, a, no));
            if (!creationWithCode(u, vz, a, 240)) {
                giveBack(u, head, list);
                return 0;
            }
        }
    }
    if (list.empty()) {
        message("Пакет ED240 не создан",
                "Не отмечен ни один вид пакетов: запросы пакетом не созданы.||Подробности: "
                "records(qED2) = 0",
                Icon::Warning);
        // The packet's number was reserved before any item existed, so it is released even though
        // the list is empty.
        EdNoRegistry::mReleaseEDNo(u, head.EDNO);
        return 0;
    }
    // Set before the view opens; the packet writer fills in a count only when the header has none.
    head.EDQUANTITY = static_cast<int32_t>(list.size());
    mSendPacketESID(u, head, list, false);
    return 0;
}

int PacketCreation::mCreatePacketEID_ED244(cUFEBC& u) {
    if (u.LDATE == 0) {
        message("", "День не загружен");
        return 0;
    }
    const int vz = u.mGetProfileVZ();
    std::vector<tqED2> list;
    gPacket head;
    bool numbered = false;
    int32_t next = 0;
    for (const tqURow& row : edTree(u).PQU) {
        if (row.DC != 2 || row.SYSTEMCODE.view() != "05" || row.SZSYSTEMCODE.view() != "Сроч")
            continue;
        const tqED1__* pay = nullptr;
        // Finds the loaded payment behind the tree row by its full key of number, date and author.
        // The pointer refers into the day's own list and is used only within this pass of the
        // loop.
        if (u.PQED1__)
            for (const tqED1__& p : *u.PQED1__)
                if (p.EDNO == row.EDNO && p.EDDATE == row.EDDATE &&
                    p.EDAUTHOR.view() == row.EDAUTHOR.view()) {
                    pay = &p;
                    break;
                }
        // A row without a loaded payment, or whose payment has no payee account, is passed over
        // without taking a number.
        if (!pay || pay->PAYEEPERSONALACC.empty())
            continue;
        EdAny a = edRegistry().make("ED244_V2");
        if (!a) {
            message("", "Пакет ЭИД не создан: сообщение ED244 не составлено.||Подробности: 244 не "
                        "обрабатывется - Пакет EID некорректный!");
            giveBack(u, head, list);
            return 0;
        }
        // The packet's number is reserved at the first payment that qualifies, so a day without
        // one uses up no number and the empty-list return has nothing to release.
        if (!numbered) {
            head.EDNO = next = EdNoRegistry::mGetFreeEDNo_TU(u);
            numbered = true;
        }
        const int32_t no = next > 1 ? EdNoRegistry::mGetFreeEDNoFrom_TU(u, next - 1) : 0;
        next = no;
        edSetValue(a, "EDNO", std::to_string(no));
        edSetValue(a, "EDDATE", std::to_string(u.LDATE));
        edSetValue(a, "EDAUTHOR", u.SZCODE.view());
        // The answer goes back to the author of the payment, and GORIGINALEPD below names that
        // payment by its key.
        edSetValue(a, "EDRECEIVER", pay->EDAUTHOR.view());
        edSetValue(a, "EDDEFINEANSWERCODE", "09");
        std::string text;
        u.mGetCodeText("EDDefineAnswerCode_v2", "09", text);
        edSetValue(a, "SZEDDEFINEANSWERCODE", text);
        edSetValue(a, "EDDEFINEREQUESTCODE", "00");
        edSetRef(a, "GORIGINALEPD", pay->EDNO, pay->EDDATE, pay->EDAUTHOR.view());
        edSetValue(a, "GEDDEFINEANSWERINFO/ACCDOCDATE", std::to_string(pay->ACCDOCDATE));
        edSetValue(a, "GEDDEFINEANSWERINFO/ACCDOCNO", std::to_string(pay->ACCDOCNO));
        edSetValue(a, "GEDDEFINEANSWERINFO/SUM", std::to_string(pay->SUM.v));
        edSetValue(a, "GEDDEFINEANSWERINFO/PAYERACC", pay->PAYERPERSONALACC.view());
        edSetValue(a, "GEDDEFINEANSWERINFO/PAYEEACC", pay->PAYEEPERSONALACC.view());
        edSetValue(a, "GEDDEFINEANSWERINFO/F", "79");
        edSetValue(a, "XMLNS", "urn:cbr-ru:ed:v2.0");
        list.push_back(entry(u, 244, a, no));
        if (!creationWithCode(u, vz, a, 244)) {
            giveBack(u, head, list);
            return 0;
        }
    }
    if (list.empty())
        return 0;
    head.EDDATE = u.LDATE;
    head.EDAUTHOR = u.SZCODE.view();
    head.EDQUANTITY = static_cast<int32_t>(list.size());
    return mSendPacketEID(u, head, list, false);
}

} // namespace tq
