#include "regulators/customs/currency_violations/vf_intake.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/currency_violations/vf_form.h"

#include <memory>

namespace tq::modules::customs {

namespace {

// The outcome of the member bound last, which a member refused after it leaves as it was.
struct VfBound {
    bool bound = false;
    int32_t fok = 1;
};

// What the notice and the receipt share.
TransportKind vfKind(int32_t type, std::string tag, bool notice,
                     const std::shared_ptr<VfBound>& last) {
    TransportKind k = officeArchiveKind(type, std::move(tag));
    k.setUp = [notice](TransportWalk& w) {
        QAR& e = w.entry;
        w.log(" Вход");
        e.LTYPE = 16;
        e.LSUBTYPE = 0;
        e.ID_SENT = -1;
        e.ID_LIST = 0;
        e.FOK = 1;
        e.SZTIED = notice ? "1" : "2";
        e.SZOKUD = notice ? "4498У - Уведомление ТУ" : "4498У - квитанция";
    };
    k.quarantine = receivedArchiveQuarantine;
    // A file whose signature fails is never bound: it is logged and kept aside. A good member
    // of the archive read before it stays bound and is filed; with none, the entry is failed.
    k.refuse = [last](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
        w.appendResult(why.why);
        (void)w.keepAside(f, TransportWalk::quarantineReason(why));
        w.entry.FOK = last->bound ? last->fok : -1;
        if (last->bound)
            w.entry.LSUBTYPE = 0; // the member bound before still goes to the move
    };
    k.summary = [notice](TransportWalk& w) {
        // A notice left unbound by a refusal (another bank, a failed signature) stays out of
        // the move.
        if (notice && w.entry.FOK == -1 && w.entry.ID_SENT == -1)
            w.entry.LSUBTYPE = 1;
        w.appendResult("Записей -1");
        w.log(" Выход");
    };
    return k;
}

// The member's own fields, its keys and the sent record they name.
void bind(TransportWalk& w, const TransportFile& f, const Vf4498Keys& keys, VfBound& last) {
    QAR& e = w.entry;
    last.bound = true;
    last.fok = e.FOK;
    cEXD& exd = w.exd;
    e.SZGTD_ESDT = cutAtDot(f.name);
    e.ARJDATE = f.date;
    e.ARJTIME = f.time;
    e.ARJSIZE = int32_t(f.data.size());
    e.SZOKUD = keys.okud;
    e.SZRNKO = keys.rnko;
    e.SZDTMO = keys.dtmo;
    int32_t form = 0;
    const int32_t id = exd.journal().mFindPrevSent_DTMO(keys.okud, &form, 0, keys.dtmo, keys.rnko);
    e.ID_SENT = id;
    e.ID_LIST = id != 0 ? form : 0;
    e.SZORIGINBUFF = f.data;
    e.LORIGINBUFFLEN = e.ARJSIZE;
    std::string text = f.data;
    exd.mXMLBuff2Text(text, text.size());
    w.in.setEntryData(e, text, 512);
}

} // namespace

int mScanKVT_ARJ_onType_Uv(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    auto last = std::make_shared<VfBound>();
    TransportKind k = vfKind(42, "cVF.mScanKVT_ARJ_onType_Uv", true, last);
    // The first seven characters, letter case as written.
    k.accepts = [](std::string_view part) {
        const std::string_view head = part.substr(0, 7);
        return head == "UVARHOS" || head == "UVARHVB" || head == "UVARHSP";
    };
    k.read = [last](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        // Passed the identity check and its date read.
        e.LSUBTYPE = 0;
        // A member refused before it does not fail the one read now.
        e.FOK = 1;
        tqUvXml& g = e.GUV_XML;
        g = tqUvXml{};
        if (std::string why; mParse_KVT_TU_ARH(w.exd, f.data, g, &why) != 0) {
            // Not read whole: nothing in it is bound.
            w.log(" уведомление не прочитано: " + why);
            e.FOK = -1;
            return;
        }
        const std::string transport = cutAtDot(trimmedRight(g.ARH.view()));
        w.log(" транспортный файл " + transport);
        // The notice's own acceptance does not change FOK.
        bind(w, f, mKeysFromFileName(transport), *last);
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

int mScanKVT_ARJ_onType_Kvit(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    auto last = std::make_shared<VfBound>();
    TransportKind k = vfKind(43, "cVF.mScanKVT_ARJ_onType_Kvit", false, last);
    k.accepts = [](std::string_view part) {
        const std::string head = upper1251(part);
        return head.starts_with("UVOS") || head.starts_with("KVITOS");
    };
    k.read = [last](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        e.LSUBTYPE = 0;
        e.FOK = 1;
        tqKvtXml& g = e.GKVT_XML;
        g = tqKvtXml{};
        if (std::string why; mParse_KVT_ES_Contact(w.exd, g, f.data, &why) < 0) {
            // Not read whole: nothing in it is bound.
            w.log(" квитанция не прочитана: " + why);
            e.FOK = -1;
            return;
        }
        const std::string rez = trimmedRight(g.REZ_ES.view());
        if (rez == "0") {
            e.FOK = 1;
            g.SZREZ_ES = "принято";
        } else if (rez == "1") {
            e.FOK = -1;
            g.SZREZ_ES = "НЕ принято";
        }
        bind(w, f, mKeysFromFileName(trimmedRight(g.ES.view())), *last);
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

void assembleVfIntake(cEXD& exd) {
    ExdModule m;
    m.name = "vf_intake";
    addCustomsArchiveKind(m, 42, "mScanKVT_ARJ_onType_Uv", mScanKVT_ARJ_onType_Uv);
    addCustomsArchiveKind(m, 43, "mScanKVT_ARJ_onType_Kvit", mScanKVT_ARJ_onType_Kvit);
    m.ownedArchiveTypes = {{42, "mScanKVT_ARJ_onType_Uv"}, {43, "mScanKVT_ARJ_onType_Kvit"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    m.archiveRules = {
        // The last member of a transport container none of whose members named its type: the
        // notices and receipts on the bank's archives.
        {.site = S::LastName, .match = M::Begins, .text = "UVARHOS", .type = 42, .rank = 320},
        {.site = S::LastName, .match = M::Begins, .text = "UVARHSPD", .type = 42, .rank = 330},
        {.site = S::LastName, .match = M::Begins, .text = "UVARHVBK", .type = 42, .rank = 340},
        {.site = S::LastName, .match = M::Begins, .text = "UVOS", .type = 43, .rank = 350},
        {.site = S::LastName, .match = M::Begins, .text = "KVITOS", .type = 43, .rank = 360}};
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
