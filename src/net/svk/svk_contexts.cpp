// The client's Signatura contexts: one per purpose, opened from a key-set profile on first
// use and kept for that profile.
//
// All open contexts always belong to one profile (ID_CERT_SAVE): a request for another
// profile closes every open context first, so a context opened for one profile is never
// handed to a caller that asked for another.
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "net/svk/svk.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

namespace {

enum class Purpose { Ka462, Zk, Ka, Crypt, Decrypt };

const char* traceOf(Purpose p) {
    switch (p) {
    case Purpose::Ka462:
    case Purpose::Ka:
        return "Создан контекст КА ";
    case Purpose::Zk:
        return "Создан контекст ZK ";
    default:
        return "Создан контекст Crypt ";
    }
}

} // namespace

gSPKIProfile* cSVK::mFindProfile(int32_t id) {
    for (auto& p : profiles())
        if (p.ID == id)
            return &p;
    return nullptr;
}

int32_t cSVK::openContext(int purpose, int32_t& field, int32_t id) {
    auto p = static_cast<Purpose>(purpose);
    if (field != 0 && ID_CERT_SAVE == id)
        return 0;
    if (ID_CERT_SAVE != id && (HCTX || HCTX_ZK || HCTX_KA || HCTX_CRYPT || HCTX_DECRYPT)) {
        mFree_hCtx();
        ID_CERT_SAVE = 0;
    }
    if (mInit(0) != 0 || !PCSPKI1)
        return -1;
    mLoadProfiles(0);
    const gSPKIProfile* prof = mFindProfile(id);
    if (!prof) {
        message("", "Запись профиля с ID = " + std::to_string(id) + " не найдена");
        return -1;
    }
    std::string_view type = prof->SZKEYSETTYPE.view();
    const GSPKI_KEYSET* ks = &prof->GKEYSET_PROCESSING;
    if (p != Purpose::Ka462) {
        if (type != "KBR" && type != "KBRN") {
            message("", "Неизвестный набор ключей " + std::string(type));
            return -1;
        }
        if (p == Purpose::Ka && type == "KBRN") {
            if (prof->LVZ == 3) {
                ks = &prof->GKEYSET_CONTROL;
            } else if (prof->LVZ != 1) {
                message("", "Вариант защиты " + std::to_string(prof->LVZ) + " не поддерживается");
                return -1;
            }
        }
        if ((p == Purpose::Crypt || p == Purpose::Decrypt) && type == "KBRN")
            ks = &prof->GKEYSET_ARMKBRN;
    }
    std::string pse = ("pse://signed/" + std::string(ks->SZPSE.view())).substr(0, 254);
    std::string local = ("file://" + std::string(ks->SZGDBM.view())).substr(0, 254);
    spki::LocalParam lp;
    lp.SIZE = 24;
    lp.FLAG = static_cast<uint32_t>(ks->FLAGINIT);
    lp.PSE = pse.c_str();
    lp.LOCALSTORE = local.c_str();
    int32_t ctx = 0;
    int32_t rc = PCSPKI1->mVCERT_InitializeEx(1, &lp, &ctx);
    if (rc != 0) {
        std::string text = "Err - get context " + std::to_string(rc);
        if (p == Purpose::Crypt)
            text += " " + PCSPKI1->mGetErrorText(rc);
        message("Контекст СКЗИ не открыт",
                "Контекст СКЗИ не открыт: проверьте ключевой носитель и пути к справочникам "
                "ключей в настройках СВК.||Подробности: " +
                    text);
        field = 0;
        return rc;
    }
    field = ctx;
    ID_CERT_SAVE = id;
    mTrace(0, traceOf(p) + pse + " " + local);
    return 0;
}

int32_t cSVK::mCreate_hCtx(int32_t id) {
    return openContext(static_cast<int>(Purpose::Ka462), HCTX, id);
}
int32_t cSVK::mCreate_hCtx_ZK(int32_t id) {
    return openContext(static_cast<int>(Purpose::Zk), HCTX_ZK, id);
}
int32_t cSVK::mCreate_hCtx_KA(int32_t id) {
    return openContext(static_cast<int>(Purpose::Ka), HCTX_KA, id);
}
int32_t cSVK::mCreate_hCtx_Crypt(int32_t id) {
    return openContext(static_cast<int>(Purpose::Crypt), HCTX_CRYPT, id);
}
int32_t cSVK::mCreate_hCtx_Decrypt(int32_t id) {
    return openContext(static_cast<int>(Purpose::Decrypt), HCTX_DECRYPT, id);
}

int cSVK::mFree_hCtx() {
    for (int32_t* h : {&HCTX, &HCTX_ZK, &HCTX_KA, &HCTX_CRYPT, &HCTX_DECRYPT}) {
        if (*h && PCSPKI1)
            PCSPKI1->mVCERT_Uninitialize(*h);
        *h = 0;
    }
    return 0;
}

int cSVK::mOpenCtxByPath(Queue<QSPKI_CERTLIST>& list, int32_t& ctx, uint32_t flag,
                         std::string_view gdbm, std::string_view pse) {
    if (mInit(0) != 0 || !PCSPKI1)
        return 0;
    // The listing and the store message are the Signatura manager's; the roles of the
    // transport client are put on top of its list.
    cSignatura& s = signatura();
    s.mLoadContext(list, ctx, flag, gdbm, pse);
    if (ctx)
        markRoles(list);
    return 0;
}

} // namespace tq
