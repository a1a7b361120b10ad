// The client's certificate views: the listing of a context's certificates with each one's
// role, the derived lists of one entry, the my-certificates list of the payment workplace and
// the certificate windows (the Signatura manager's, over the client's key sets).
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "net/svk/svk.h"
#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

// Creates the signature object on the first call and returns that same object afterwards. INIFILE
// is handed over before mInit runs and only in this branch, so a later change of the client's
// INIFILE is not passed on here.
cSignatura& cSVK::signatura() {
    if (!signatura_) {
        signatura_ = std::make_shared<cSignatura>();
        signatura_->INIFILE = INIFILE.view();
        signatura_->mInit();
    }
    return *signatura_;
}

// Rows with FWORKING set keep their description and styles. For the others the last recognised
// usage wins: SZOID_CREATE_ZK followed by SZOID_ENCODE_FOR ends as role 2, the recipient. A row
// without DATA or without a known usage gets role 0 and an empty description.
void cSVK::markRoles(Queue<QSPKI_CERTLIST>& list) {
    for (auto& r : list) {
        if (r.FWORKING)
            continue;
        int role = 0;
        std::string desc;
        if (r.DATA)
            for (const std::string& oid : r.DATA->extKeyUsages) {
                if (oid == SZOID_CREATE_KA.view()) {
                    desc = "Отправитель";
                    role = 1;
                } else if (oid == SZOID_CREATE_ZK.view()) {
                    desc = "Подписант";
                    role = 1;
                } else if (oid == SZOID_ENCODE_FOR.view()) {
                    desc = "Получатель";
                    role = 2;
                }
            }
        r.SZDESC = desc;
        r.LICON = role;
        r.LSTYLE11 = r.LSTYLE01 = r.LSTYLE01_1 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 =
            r.LSTYLE06 = r.LSTYLE07 = r.LSTYLE08 = r.LSTYLE09 = r.LSTYLE10 = role;
    }
}

// Appends to the list and does not clear it. The result is 0 on every path, so a failed mInit
// shows only as a list that did not grow.
int cSVK::mFill_qCertList(int32_t ctx, Queue<QSPKI_CERTLIST>& list, int32_t ownOnly) {
    if (mInit(0) != 0)
        return 0;
    // New rows are gathered apart so that markRoles touches only them and not the rows the caller
    // already had.
    Queue<QSPKI_CERTLIST> added;
    signatura().mFillCertList(ctx, added, ownOnly != 0);
    markRoles(added);
    for (const auto& r : added)
        list.add(r);
    return 0;
}

int cSVK::mFill_qCertExt(const QSPKI_CERTLIST& entry, Queue<QSPKI_EXTENSION>& ext,
                         Queue<QSPKI_EKU>& eku, Queue<QSPKI_POLICY>& pol) {
    return signatura().viewLists(entry, ext, eku, pol);
}

std::string cSVK::mOIDDescr(std::string_view oid) {
    return signatura().mOidDescr(oid);
}

// The conversion is static in cSignatura, so it works without creating the signature object.
int cSVK::mUnixTime2DateTime(int32_t seconds, int32_t& date, int32_t& time) {
    return cSignatura::mUnixTime2DateTime(seconds, date, time);
}

int cSVK::mParseRDN(std::string_view rdnText, GSPKI_RDN& rdn) {
    return signatura().mParseRDN(rdnText, rdn);
}

int cSVK::mCertMenuWindow(std::string_view pse, uint32_t flagInit, std::string_view gdbm) {
    if (mInit(0) != 0)
        return 0;
    return signatura().mViewKeys(pse, flagInit, gdbm);
}

// Here -99 tells a failed mInit apart from a result of the window; mCertMenuWindow returns 0 in
// the same case.
int cSVK::mCertViewWindow(const QSPKI_CERTLIST& entry) {
    if (mInit(0) != 0)
        return -99;
    return signatura().mViewCert(entry, 0);
}

int cSVK::mCertDumpWindow(const std::string& der) {
    return signatura().mDumpCert(der);
}

// The list serves as its own cache: a filled one is returned as it is unless reload is set. An
// empty one is filled even without reload. With reload the old rows are gone before mInit is
// tried, so a failure there leaves the list empty.
int cSVK::mFill_qMyCert(Queue<QSPKI_MYCERT>& list, int32_t reload, int32_t test) {
    if (reload)
        list.free();
    if (!list.empty())
        return 0;
    if (mInit(0) != 0 || !PCSPKI1)
        return 0;
    mLoadProfiles(0);
    const int32_t now = today();
    for (const gSPKIProfile& p : profiles()) {
        // Bits 1 and 2 must both be set, and bit 8 must agree with test. LFLAG 7 is taken when
        // test is 0 and gives FDEFAULT 1, FTEST 0; LFLAG 11 is taken only when test is set and
        // gives FDEFAULT 0, FTEST 1; LFLAG 9 is passed over.
        if ((p.LFLAG & 3) != 3 || ((p.LFLAG & 8) != 0) != (test != 0))
            continue;
        const GSPKI_KEYSET& ks = p.GKEYSET_PROCESSING;
        // The limit of 254 includes the prefix, which leaves 241 bytes for SZPSE here and 247 for
        // SZGDBM below. Both strings must outlive the initialisation call, because lp holds only
        // pointers into them.
        std::string pse = ("pse://signed/" + ks.SZPSE.str()).substr(0, 254);
        std::string local = ("file://" + ks.SZGDBM.str()).substr(0, 254);
        spki::LocalParam lp;
        lp.FLAG = static_cast<uint32_t>(ks.FLAGINIT);
        lp.PSE = pse.c_str();
        lp.LOCALSTORE = local.c_str();
        int32_t ctx = 0;
        // Each profile gets a context of its own. When one cannot be opened, that profile is
        // reported and left out while the loop goes on with the next.
        int32_t rc = PCSPKI1->mVCERT_InitializeEx(1, &lp, &ctx);
        if (rc != 0) {
            message("", "Ошибка " + std::to_string(rc) + " " + PCSPKI1->mGetErrorText(rc) + "||" +
                            "Контекст Сигнатуры не создан|Ключи " + " в слот||Ключ шифрования: " +
                            "|Ключ подписи: " + "||ПСП: " + ks.SZPSE.str() +
                            "||ЛСП: " + ks.SZGDBM.str());
            message("Ошибка Сигнатуры", "Контекст Сигнатуры не создан.||Подробности: Err - get context " +
                                         std::to_string(rc));
            continue;
        }
        Queue<QSPKI_CERTLIST> own;
        mFill_qCertList(ctx, own, 1);
        QSPKI_MYCERT e;
        e.ID = p.ID;
        e.SZNAME = p.SZNAME.view();
        e.FDEFAULT = (p.LFLAG >> 2) & 1;
        e.FTEST = (p.LFLAG >> 3) & 1;
        if (!own.empty()) {
            // Queue positions count from 1, so records() picks the last own certificate; the check
            // above keeps this from indexing an empty queue.
            const QSPKI_CERTLIST& c = own[own.records()];
            e.SZORGANIZATIONNAME = c.GSUBJECTALTNAME.SZORGANIZATIONNAME.view();
            e.SZORGANIZATIONNAME_I = c.GISSUERALTNAME.SZORGANIZATIONNAME.view();
            e.NOTBEFOREPRIVATE = c.NOTBEFOREPRIVATE;
            e.NOTBEFOREPRIVATE_T = c.NOTBEFOREPRIVATE_T;
            e.NOTAFTERPRIVATE = c.NOTAFTERPRIVATE;
            e.NOTAFTERPRIVATE_T = c.NOTAFTERPRIVATE_T;
            e.SZKEYID = c.KEYID.view().substr(0, 20);
            e.SZBIC = c.GSUBJECTALTNAME.SZBANK_ID.view().substr(0, 20);
            e.SZSUBJECT = c.SZSUBJECT.view();
            e.SZDESCR = c.GSUBJECTALTNAME.SZDESCRIPTION.view();
            if (c.DATA)
                for (const std::string& oid : c.DATA->extKeyUsages)
                    if (oid == SZOID_CREATE_KA.view()) {
                        e.FCREATEKA = 1;
                        e.SZEXT = oid + " - " + mOIDDescr(oid);
                        break;
                    }
        }
        e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTYLE07 =
            e.LSTYLE08 = 1;
        // The certificate this profile encrypts for: valid today, with the recipient usage.
        Queue<QSPKI_CERTLIST> all;
        // The same context is listed again, now without the own-only restriction, since the
        // recipient's certificate need not be an own one.
        mFill_qCertList(ctx, all, 0);
        bool found = false;
        for (const auto& c : all) {
            // Both the certificate's period and its private key's period must cover today, with
            // the end days included: a NOTAFTER equal to now still passes.
            bool valid = c.NOTBEFORE <= now && now <= c.NOTAFTER && c.NOTBEFOREPRIVATE <= now &&
                         now <= c.NOTAFTERPRIVATE;
            bool recipient = false;
            if (c.DATA)
                for (const std::string& oid : c.DATA->extKeyUsages)
                    recipient = recipient || oid == SZOID_ENCODE_FOR.view();
            if (valid && recipient) {
                // The first suitable certificate in listing order is taken, and the search ends
                // there.
                e.SZENCODING_ISSUER = c.SZISSUER.view();
                e.SZENCODING_SERIAL = c.SZSERIALNUMBER.view();
                found = true;
                break;
            }
        }
        // A missing recipient is only reported; the profile is still added, with its two
        // SZENCODING fields not filled in.
        if (!found)
            message("Профиль: " + p.SZNAME.str(), "В спавочнике нет сертификата с расширением " +
                                                      SZOID_ENCODE_FOR.str() +
                                                      " - получатель зашифрованного сообщения");
        list.add(e);
        // The context is closed after both listings have used it. Any new early exit from this
        // pass must close it too.
        PCSPKI1->mVCERT_Uninitialize(ctx);
    }
    return 0;
}

} // namespace tq
