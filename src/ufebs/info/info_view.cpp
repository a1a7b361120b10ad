/*
 * Prepares an information message for its window, opens it, and adds received messages to the day.
 * infoViewModel fills the shared parts of the model and infoShow then settles the file name and
 * opens the bound window or the generic view. infoLoad stands apart from them: it runs the date
 * and duplicate checks before it touches the day list.
 */
#include "ufebs/info/info_view.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/info/info_common.h"
#include "ufebs/info/info_type.h"

namespace tq {

InfoViewModel infoViewModel(cUFEBC& u, const EdType& t, void* rec, int mode, gFilePos& file,
                            const gSigValue* sig, bool canSend) {
    InfoViewModel m;
    std::string desc;
    u.mGetEDTypeText(t.name, desc);
    m.title = desc.empty() ? t.name : t.name + " " + desc;
    m.mode = mode;
    m.fileId = file.ID;
    m.fileName = file.SZFN.str();
    m.canSend = canSend;
    if (sig) {
        m.sigValue = sig->SZDATA.str();
        m.sigButton = true;
        // Holds references to u and t and the bare rec, so all three must outlive the model. The
        // code is read again at each click.
        m.onSigValue = [&u, &t, rec] {
            // The protection-code window of the type: its check through the registry, else the
            // code's text.
            const gSigValue* g = edSigValue(t, rec);
            message("Защитный код (SigValue)", g && !g->SZDATA.empty() ? g->SZDATA.str() : "ЗК не найдено",
                    Icon::Information, BtnOk, BtnOk);
        };
    }
    if (mode == 2 && canSend && u.mGetProfileVZ() == 3) {
        bool verified = false;
        if (sig && !sig->SZDATA.empty()) {
            EdAny view;
            view.type = &t;
            // The empty deleter makes this a non-owning pointer: the record stays the caller's.
            view.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
            // Only a check result of 1 is a valid code; -1 (no client) is not.
            verified = edRegistry().checkZK(u, view) == 1;
            m.status = verified ? "Подпись верна" : "Подпись НЕ верна";
            m.statusBad = !verified;
        }
        // Also true when there is no code at all; then no status line is set.
        m.askBeforeAccept = !verified;
    }
    return m;
}

int infoShow(cUFEBC& u, const EdType& t, void* rec, gFilePos& file, InfoViewModel& m) {
    if ((m.mode == 1 || m.mode == 3) && file.SZFN.empty())
        file.SZFN = edDefaultFileName(u, t, rec);
    // Copied again because the name may have been set after the model was built.
    m.fileName = file.SZFN.str();
    if (m.mode == 3)
        return 1;
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return edGenericView(u, t, rec, m.mode);
    return w->view(u, m);
}

void infoViewRef(cUFEBC& u, const gEDRef& r) {
    if (r.EDNO != 0)
        u.mViewED_ByRef(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

int infoLoad(cUFEBC& u, const EdAny& msg, const EdLoadContext& at, bool dateAlways) {
    const EdType& t = *msg.type;
    const void* rec = msg.rec.get();
    // The date rule is skipped only if both flags are false.
    if ((dateAlways || at.checkDate) && !u.mCheckEDDate(t.name + " EDDate", edDate(t, rec)))
        return -1;
    if (u.mXML_CheckUniqueED(at, edAuthor(t, rec), edDate(t, rec), t.name, t.name, edNo(t, rec)) !=
        0)
        return -1;
    EdDayList* l = u.PQ(t.name);
    if (!l)
        return -1;
    // The file identifier is written to the record in the day list, not to the incoming message.
    void* added = l->at(at.take ? l->take(msg.rec.get()) : l->add(rec));
    if (t.offFileId >= 0)
        *reinterpret_cast<int32_t*>(static_cast<char*>(added) + t.offFileId) = at.fileId;
    return 0;
}

} // namespace tq
