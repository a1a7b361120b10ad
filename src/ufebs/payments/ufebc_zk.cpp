#include "ufebs/payments/ufebc_zk.h"

#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_spec.h"
#include "ufebs/incoming/dsig.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace tq {

namespace {

constexpr std::string_view kDsigNs = "urn:cbr-ru:dsig:v1.1";

bool zkBlank(std::string_view s) {
    return trim(s).empty();
}

// What a signature service without the transport server's client tells the operator.
void noFacade(const char* what) {
    message("Данные подписи",
            std::string("Клиент транспортного сервера не запущен: ") + what +
                ".||Подробности: self.pcISVK &= NULL",
            Icon::Warning);
}

} // namespace

const ZkText* zkText(std::string_view type, const EdTable& table) {
    static std::mutex m;
    static std::map<std::pair<std::string, const EdTable*>, std::unique_ptr<ZkText>> cache;
    const ZkSpec* spec = zkSpec(type);
    if (!spec)
        return nullptr;
    std::lock_guard lock(m);
    auto& slot = cache[{spec->type, &table}];
    if (!slot)
        slot = std::make_unique<ZkText>(*spec, table);
    return slot->bound() ? slot.get() : nullptr;
}

cUFEBC_ZK::cUFEBC_ZK(cUFEBC* owner) {
    mInit(owner);
}

int cUFEBC_ZK::mInit(cUFEBC* owner) {
    if (!PCUFEBC)
        PCUFEBC = owner;
    FINIT = 1;
    return 0;
}

cUFEBC& cUFEBC_ZK::owner() {
    return PCUFEBC ? *PCUFEBC : gUFEBC;
}

// ---- By type ---------------------------------------------------------------------------------

namespace {
// The table of a registered type; nullptr when the type is not registered.
const EdTable* tableOf(std::string_view type) {
    const EdType* t = edRegistry().find(type);
    return t ? t->table : nullptr;
}
} // namespace

int cUFEBC_ZK::mNK(std::string_view type, void* rec, std::string& out) {
    const EdTable* t = tableOf(type);
    const ZkText* z = t ? zkText(type, *t) : nullptr;
    if (!z || !rec)
        return kZkNoText;
    z->build(rec, out, &owner());
    return 0;
}

int cUFEBC_ZK::mCreateZK(std::string_view type, void* rec) {
    const EdTable* t = tableOf(type);
    const ZkText* z = t ? zkText(type, *t) : nullptr;
    return z && rec ? create(*z, rec) : kZkNoText;
}

int cUFEBC_ZK::mCheckZK(std::string_view type, void* rec) {
    const EdTable* t = tableOf(type);
    const ZkText* z = t ? zkText(type, *t) : nullptr;
    return z && rec ? check(*z, rec) : kZkNoText;
}

int cUFEBC_ZK::mViewZK(std::string_view type, void* rec) {
    const EdTable* t = tableOf(type);
    const ZkText* z = t ? zkText(type, *t) : nullptr;
    return z && rec ? view(*z, rec) : kZkNoText;
}

int cUFEBC_ZK::create(const ZkText& z, void* rec) {
    cUFEBC& u = owner();
    gSigValue* sig = z.sigValue(rec);
    if (!sig)
        return kZkNoText;
    std::string text;
    z.build(rec, text, &u);
    int r;
    if (!u.PCISVK) {
        r = kZkNoFacade;
    } else if (u.ID_CERT == 0) {
        r = kZkNoProfile;
    } else {
        std::string code;
        r = u.PCISVK->createZK(text, code, u.FSVK_TEST, u.ID_CERT);
        if (r == 1) {
            // A code is stored whole or not at all: a cut one would never verify.
            if (zkBlank(code)) {
                r = 0;
            } else if (code.size() >= sig->SZDATA.capacity) {
                u.mTrace("Защитный код " + z.type() + " (" + std::to_string(code.size()) +
                             " симв.) не помещается в SigValue",
                         1);
                r = kZkTooLong;
            } else {
                sig->SZDATA = code;
            }
        } else if (r > 1) {
            r = 0;
        }
    }
    sig->XMLNS = kDsigNs;
    return r;
}

int cUFEBC_ZK::check(const ZkText& z, void* rec) {
    gSigValue* sig = z.sigValue(rec);
    if (!sig)
        return kZkNoText;
    if (zkBlank(sig->SZDATA.view())) {
        message("", "ЗК не найдено");
        return 0;
    }
    // A payment's text takes a kilobyte or two: the room of the thread's last text is taken
    // again, and given back after the check (a check made meanwhile takes room of its own).
    thread_local std::string room;
    std::string held;
    held.swap(room);
    const int r = mVerify_ZK(z.buildIn(rec, held, &owner()), sig->SZDATA.view());
    held.swap(room);
    return r;
}

int cUFEBC_ZK::view(const ZkText& z, void* rec) {
    gSigValue* sig = z.sigValue(rec);
    if (!sig)
        return kZkNoText;
    if (zkBlank(sig->SZDATA.view())) {
        message("", "ЗК не найдено");
        return 0;
    }
    std::string text;
    z.build(rec, text, &owner());
    return mCheck_ZK(text, sig->SZDATA.view());
}

// ---- Per type ----------------------------------------------------------------------------------

int cUFEBC_ZK::byOp(const char* type, const EdTable& t, void* rec, int op) {
    const ZkText* z = zkText(type, t);
    if (!z)
        return kZkNoText;
    return op == kCreate ? create(*z, rec) : op == kCheck ? check(*z, rec) : view(*z, rec);
}

int cUFEBC_ZK::mNK_ED101(gED101& r, std::string& out) {
    const ZkText* z = zkText("ED101", tED101());
    return z && z->build(&r, out, &owner()) ? 0 : kZkNoText;
}
int cUFEBC_ZK::mNK_ED108(gED108& r, std::string& out) {
    const ZkText* z = zkText("ED108", tED108());
    return z && z->build(&r, out, &owner()) ? 0 : kZkNoText;
}

int cUFEBC_ZK::mCreate_ZK_ED101(gED101& r) {
    return byOp("ED101", tED101(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED101(gED101& r) {
    return byOp("ED101", tED101(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED101(gED101& r) {
    return byOp("ED101", tED101(), &r, kView);
}
int cUFEBC_ZK::mCreate_ZK_ED103(gED103& r) {
    return byOp("ED103", tED103(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED103(gED103& r) {
    return byOp("ED103", tED103(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED103(gED103& r) {
    return byOp("ED103", tED103(), &r, kView);
}
int cUFEBC_ZK::mCreate_ZK_ED104(gED104& r) {
    return byOp("ED104", tED104(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED104(gED104& r) {
    return byOp("ED104", tED104(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED104(gED104& r) {
    return byOp("ED104", tED104(), &r, kView);
}
int cUFEBC_ZK::mCreate_ZK_ED105(gED105& r) {
    return byOp("ED105", tED105(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED105(gED105& r) {
    return byOp("ED105", tED105(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED105(gED105& r) {
    return byOp("ED105", tED105(), &r, kView);
}
int cUFEBC_ZK::mCreate_ZK_ED107(gED107& r) {
    return byOp("ED107", tED107(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED107(gED107& r) {
    return byOp("ED107", tED107(), &r, kCheck);
}
int cUFEBC_ZK::mCreate_ZK_ED108(gED108& r) {
    return byOp("ED108", tED108(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED108(gED108& r) {
    return byOp("ED108", tED108(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED108(gED108& r) {
    return byOp("ED108", tED108(), &r, kView);
}
int cUFEBC_ZK::mCreate_ZK_ED109(gED109& r) {
    return byOp("ED109", tED109(), &r, kCreate);
}
int cUFEBC_ZK::mCreate_ZK_ED999(gED999& r) {
    return byOp("ED999", tED999(), &r, kCreate);
}
int cUFEBC_ZK::mCheck_ZK_ED999(gED999& r) {
    return byOp("ED999", tED999(), &r, kCheck);
}
int cUFEBC_ZK::mView_ZK_ED999(gED999& r) {
    return byOp("ED999", tED999(), &r, kView);
}

// ---- Codes, KA and signature data ---------------------------------------------------------------

int cUFEBC_ZK::mVerify_ZK(std::string_view text, std::string_view code) {
    cUFEBC& u = owner();
    if (!u.PCISVK)
        return kZkNoFacade;
    if (u.ID_CERT == 0)
        return kZkNoProfile;
    return u.PCISVK->checkZK(text, code, u.ID_CERT);
}

int cUFEBC_ZK::mCheck_ZK(std::string_view text, std::string_view code) {
    if (ZkWindows* w = ZkWindows::bound())
        w->checkZK(*this, text, code);
    return 0;
}

int cUFEBC_ZK::mCheck_KA(std::string_view object, std::string_view ka) {
    return cDSIG::mCheck_KA(owner(), object, ka);
}

int cUFEBC_ZK::mSignInfo_ZK(std::string_view code, IsvkSignedInfo& info) {
    info = IsvkSignedInfo{};
    cUFEBC& u = owner();
    if (!u.PCISVK) {
        noFacade("данные подписи защитного кода не прочитать");
        return 0;
    }
    u.PCISVK->signedInfoZK(code, u.ID_CERT, info);
    return 0;
}

int cUFEBC_ZK::mSignInfo_KA(std::string_view ka, IsvkSignedInfo& info) {
    info = IsvkSignedInfo{};
    cUFEBC& u = owner();
    if (!u.PCISVK) {
        noFacade("данные подписи кода аутентификации не прочитать");
        return 0;
    }
    u.PCISVK->signedInfoKA(ka, u.ID_CERT, info);
    return 0;
}

int cUFEBC_ZK::mShowSignInfo(const IsvkSignedInfo& info) {
    cUFEBC& u = owner();
    if (!u.PCISVK) {
        noFacade("окно сертификата не открыть");
        return 0;
    }
    u.PCISVK->showSignedInfo(info);
    return 0;
}

std::string cUFEBC_ZK::signInfoText(const IsvkSignedInfo& i) {
    const auto& c = i.GCERTDATA;
    std::string date;
    if (i.SIGNED_INFO_RESULT_TIME > 0) {
        const std::string d = edDateText(i.SIGNED_INFO_RESULT_TIME); // yyyy-mm-dd
        date = d.substr(8, 2) + "." + d.substr(5, 2) + "." + d.substr(0, 4);
    }
    std::string s = std::to_string(i.SIGNED_INFO_RESULT_TYPE) + "|" +
                    std::to_string(i.SIGNED_INFO_RESULT_SIGN_NUM) + "|" + date + "|" +
                    edTimeText(i.SIGNED_INFO_RESULT_TIME_T) + "|";
    for (const std::string* f :
         {&c.SZSERIE, &c.SZSUBJECT, &c.SZISSUER, &c.SZSERIALNUMBER, &c.KEYID, &c.SZALGORITHM,
          &c.GISSUERALTNAME.SZSURNAME, &c.GISSUERALTNAME.SZORGANIZATIONNAME,
          &c.GISSUERALTNAME.SZDESCRIPTION})
        s += *f + "|";
    return s;
}

// ---- Registration ------------------------------------------------------------------------------

int zkAttach(EdType& t) {
    if (!zkSpec(t.name) || !t.table)
        return -1;
    const ZkText* z = zkText(t.name, *t.table);
    if (!z)
        return -2;
    // ED201 and ED205 come from the Bank of Russia: their codes are only shown.
    const bool create = t.name != "ED201" && t.name != "ED205";
    const bool check = create && t.name != "ED109";
    if (create)
        t.createZK = [z](cUFEBC& u, void* rec) {
            return cUFEBC_ZK(&u).create(*z, rec);
        };
    if (check)
        t.checkZK = [z](cUFEBC& u, void* rec) {
            return cUFEBC_ZK(&u).check(*z, rec);
        };
    t.zkPrefetch = [z](const void* rec) { z->prefetch(rec); };
    return 0;
}

void registerUfebsZK() {
    // Every registered type with a normalised text gets its code slots.
    for (const auto& t : edRegistry().types())
        if (zkSpec(t->name) && !t->createZK && !t->checkZK)
            zkAttach(*t);
}

} // namespace tq
