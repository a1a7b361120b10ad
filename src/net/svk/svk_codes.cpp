// Protection codes (ZK) and authentication codes (KA): detached signatures in Base64 made and
// checked with the keys of a key-set profile, the signed information of a code, and the text
// description of an enciphered message's recipients.
//
// A code passes only when the library verifies it against its stores (the signer's chain and
// the revocation lists) and its signer is a certificate of the context's stores that carries
// the usage OID of the code (SZOID_CREATE_ZK or SZOID_CREATE_KA) and, when the certificate
// states key usages, the digital-signature usage. A code is signed and checked over the same
// text: the text without trailing blanks.
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "crypto/signatura/spki_cert_copy.h"
#include "net/svk/svk.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>
#include <string>
#include <vector>

namespace tq {

namespace {

// Null gives an empty string, and no more than max bytes are read even when no terminator is
// found.
std::string svkText(const char* s, std::size_t max = 4096) {
    return s ? std::string(s, strnlen(s, max)) : std::string();
}

// The Base64 text decoded by the library; empty when it is not Base64.
std::string decoded(cSPKI1& lib, std::string_view b64) {
    // Base64 turns four characters into at most three bytes, so the text's own length is room
    // enough: 8 characters give up to 6 bytes in a buffer of 9. The extra byte also keeps the
    // buffer from being empty for empty input.
    std::vector<uint8_t> out(b64.size() + 1);
    int32_t n = lib.mVCERT_DecodeMem(out.data(), b64.data(), static_cast<int32_t>(b64.size()));
    if (n <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

} // namespace

// Returns 0 on success and -1 otherwise. The out string is written only at the very end, so after
// a failure the caller still has its old value.
int cSVK::mSetSign64(int32_t ctx, const void* data, int32_t length, int32_t pkcs7,
                     std::string& out) {
    if (mInit(0) != 0 || !PCSPKI1)
        return -1;
    spki::Blob in;
    in.LEN = length;
    in.BUF = static_cast<uint8_t*>(const_cast<void*>(data));
    spki::SignParam sp;
    // The PKCS#7 form differs from the plain one by the lowest bit alone: FLAG goes from 2 to 3.
    sp.FLAG = 2;
    if (pkcs7) {
        sp.FLAG = 3;
        mTrace(0, "Формат PKCS#7");
    }
    spki::Blob sig;
    int32_t rc = PCSPKI1->mVCERT_SignMem(ctx, &sp, &in, nullptr, &sig);
    if (rc != 0) {
        std::string why =
            "Подпись не выполнена! Ошибка " + std::to_string(rc) + " " + PCSPKI1->mGetErrorText(rc);
        mTrace(1, why);
        mAddLog(why);
        message("Подпись не выполнена", why, Icon::Error);
        return -1;
    }
    // The buffer is sized by the library's length rule plus one byte, then cut to the length the
    // encoder reports, so no padding zeros stay in the code.
    std::string b64(static_cast<std::size_t>(spki::encodedLength(sig.LEN)) + 1, '\0');
    int32_t n = PCSPKI1->mVCERT_EncodeMem(b64.data(), sig.BUF, sig.LEN);
    // The signature buffer belongs to the library. It is released right after encoding and before
    // n is tested, so that both outcomes free it.
    PCSPKI1->mVCERT_FreeMem(ctx, sig.BUF);
    if (n < 0)
        return -1;
    b64.resize(static_cast<std::size_t>(n));
    out = std::move(b64);
    return 0;
}

// Returns 1 when the code was made and 0 otherwise, the reverse of mSetSign64's convention. On 0
// the code argument is unchanged. mCreate_hCtx_ZK has to succeed first, because HCTX_ZK is what
// the signing uses.
int cSVK::mSignZK(std::string_view textIn, std::string& code, int32_t profile, int32_t test) {
    if (mCreate_hCtx_ZK(profile) != 0)
        return 0;
    int32_t pkcs7 = test ? FPKCS7_TEST : FPKCS7;
    // Signed over the text the check will see: without its trailing blanks.
    std::string_view t = trimRight(textIn);
    std::string out;
    // The view is passed with its explicit length, as the trimmed text has no terminator of its
    // own: "abc  " is signed as the three bytes "abc".
    if (mSetSign64(HCTX_ZK, t.data(), static_cast<int32_t>(t.size()), pkcs7, out) != 0)
        return 0;
    code = std::move(out);
    return 1;
}

// Asks the library for a certificate that matches both the hash and the usage OID, so one with the
// right hash but another usage is not found. A signer not named by hash (TYPE 2) is refused at
// once. Callers must have checked PCSPKI1 and opened ctx.
bool cSVK::signerOfStores(int32_t ctx, const spki::CertId& id, std::string_view usageOid) {
    if (id.TYPE != 2 || !id.ID.GCERTHASH.BUF || id.ID.GCERTHASH.LEN <= 0)
        return false;
    std::string oid(usageOid);
    // The template stores bare pointers, so oid and this array have to live until mVCERT_FindCert
    // returns.
    const char* oids[1] = {oid.c_str()};
    spki::FindParam fp;
    fp.FLAG = 2;
    fp.GCERTTEMPLATE.FIELDS = spki::kFieldCertHash | spki::kFieldExtKeyUsage;
    fp.GCERTTEMPLATE.CERTHASH = id.ID.GCERTHASH;
    fp.GCERTTEMPLATE.EXTKEYUSAGE_NUM = 1;
    fp.GCERTTEMPLATE.PEXTKEYUSAGE = oids;
    fp.INFO = 0x7FFFF;
    spki::FindResult fr;
    bool found = PCSPKI1->mVCERT_FindCert(ctx, &fp, &fr) == 0 && fr.NUM > 0 && fr.PCERT;
    if (found) {
        // A KEYUSAGE of 0 means that the certificate states no key usages and is accepted; any
        // other value must include the digital-signature bit.
        uint32_t ku = fr.PCERT[0].KEYUSAGE;
        if (ku != 0 && (ku & spki::kUsageDigitalSignature) == 0)
            found = false;
    }
    // Released whether or not the search succeeded, and only after KEYUSAGE has been read from the
    // result.
    PCSPKI1->mVCERT_FreeFindResult(&fr);
    return found;
}

// The trace is written in either case; reportErrors governs only the window, which keeps the ZK
// check silent for the user.
void cSVK::foreignSigner(std::string_view usageOid, bool reportErrors) {
    mTrace(1, "Подписавший не является отправителем с назначением " + std::string(usageOid));
    if (reportErrors)
        message("", "Подпись выполнена сертификатом, который не является сертификатом "
                    "отправителя с назначением " +
                        std::string(usageOid));
}

// Judges who signed, not whether the signature fits a text: no text is passed in, and verification
// is left to mCheckKA. Each reason found after the context is open is shown to the user.
bool cSVK::kaSignersAcceptable(std::string_view code, int32_t profile) {
    if (mCreate_hCtx_KA(profile) != 0 || !PCSPKI1)
        return false;
    std::string sig = decoded(*PCSPKI1, trim(code));
    spki::Blob s;
    s.LEN = static_cast<int32_t>(sig.size());
    s.BUF = reinterpret_cast<uint8_t*>(sig.data());
    spki::SignedInfoResult r;
    // An undecodable code takes the library's parameter error without calling it, and so shares
    // the error path below.
    const int32_t rc =
        sig.empty() ? spki::kErrParam : PCSPKI1->mVCERT_SignedInfoMem(HCTX_KA, &s, &r);
    if (rc != 0) {
        std::string why = PCSPKI1->mGetErrorText(rc).substr(0, 1023);
        mTrace(1, why);
        message("Ошибка проверки подписи", "Сведения о подписи не получены.|" + why, Icon::Error);
        // The result is freed only if the library was really called to fill it.
        if (!sig.empty())
            PCSPKI1->mVCERT_FreeSignedInfoResult(HCTX_KA, &r);
        return false;
    }
    // A code with no signers is refused. The loop stops at the first signer that fails, so one bad
    // signer rejects the whole code.
    bool good = r.SIGN_NUM > 0 && r.PINFOS;
    for (int32_t i = 0; good && i < r.SIGN_NUM; ++i) {
        const spki::CertId* id = r.PINFOS[i].ID;
        // A signer whose certificate travels with the code is judged here; one named only by
        // issuer and serial number is looked up in the stores by the full check.
        good = id && (id->TYPE != 2 || signerOfStores(HCTX_KA, *id, SZOID_CREATE_KA.view()));
    }
    // The id pointers in the loop point into r, so it can be freed only once the judging is over.
    PCSPKI1->mVCERT_FreeSignedInfoResult(HCTX_KA, &r);
    if (!good)
        foreignSigner(SZOID_CREATE_KA.view(), true);
    return good;
}

// Returns 1 for a valid code and 0 for anything else. Text that is not Base64 gives 0 without a
// message, even with reportErrors. PCSPKI1 is used unchecked, so callers test it first.
int cSVK::verifyCode(int32_t ctx, std::string_view textIn, std::string_view code,
                     std::string_view usageOid, bool reportErrors, bool trimText) {
    std::string sig = decoded(*PCSPKI1, code);
    if (sig.empty())
        return 0;
    // With trimText off, trailing blanks count as part of the signed text, and a code made by
    // mSignZK over the trimmed text would not match.
    std::string_view t = trimText ? trimRight(textIn) : textIn;
    spki::VerifyParam vp;
    vp.FLAG = 3;
    spki::Blob data;
    data.LEN = static_cast<int32_t>(t.size());
    data.BUF = reinterpret_cast<uint8_t*>(const_cast<char*>(t.data()));
    spki::Blob s;
    s.LEN = static_cast<int32_t>(sig.size());
    s.BUF = reinterpret_cast<uint8_t*>(sig.data());
    spki::VerifyResult vr;
    int32_t rc = PCSPKI1->mVCERT_VerifyMem(ctx, &vp, &data, &s, nullptr, &vr);
    int result = 0;
    if (rc == 0) {
        // Every signer must be a certificate of our stores made for this kind of code.
        bool good = vr.SIGN_NUM > 0 && vr.PSIGNS;
        // A correct signature is not enough: with two signers of whom the second lacks the usage
        // OID, the code fails.
        for (int32_t i = 0; good && i < vr.SIGN_NUM; ++i)
            good = signerOfStores(ctx, vr.PSIGNS[i].SIGNER, usageOid);
        if (good)
            result = 1;
        else
            foreignSigner(usageOid, reportErrors);
    } else if (reportErrors) {
        std::string why = PCSPKI1->mGetErrorText(rc).substr(0, 1023);
        mTrace(1, why);
        message("Ошибка проверки подписи", "Подпись не проверена.|" + why, Icon::Error);
    }
    // Freed after success and failure alike, once the signers in it have been judged.
    PCSPKI1->mVCERT_FreeVerifyResult(ctx, &vr);
    return result;
}

// Three outcomes: 1 valid, 0 empty or not valid, -1 not checked. Callers must not treat the result
// as a plain boolean, since -1 would count as true.
int cSVK::mCheckZK(std::string_view t, std::string_view code, int32_t profile) {
    if (trim(code).empty())
        return 0;
    // No profile, no context or no library: no check was made, which is never "not valid".
    if (mCreate_hCtx_ZK(profile) != 0 || !PCSPKI1)
        return -1;
    return verifyCode(HCTX_ZK, t, trim(code), SZOID_CREATE_ZK.view(), false);
}

// Same outcomes as mCheckZK, but against the KA context and usage, and with failures shown to the
// user.
int cSVK::mCheckKA(std::string_view t, std::string_view code, int32_t profile) {
    if (trim(code).empty())
        return 0;
    if (mCreate_hCtx_KA(profile) != 0 || !PCSPKI1)
        return -1;
    return verifyCode(HCTX_KA, t, trim(code), SZOID_CREATE_KA.view(), true);
}

// The return value is 0 on every path; what was learned is in info and in the messages shown. An
// empty code leaves info untouched. Info has room for one time and one certificate, so with
// several signers the later values replace the earlier ones.
int cSVK::signedInfo(int32_t ctx, std::string_view code, GSIGNED_INFO& info) {
    code = trim(code);
    if (code.empty())
        return 0;
    std::string sig = decoded(*PCSPKI1, code);
    spki::Blob s;
    s.LEN = static_cast<int32_t>(sig.size());
    s.BUF = reinterpret_cast<uint8_t*>(sig.data());
    spki::SignedInfoResult r;
    int32_t rc = PCSPKI1->mVCERT_SignedInfoMem(ctx, &s, &r);
    if (rc != 0) {
        message("Ошибка проверки подписи",
                "Сведения о подписи не получены.||Подробности: VCERT_SignedInfoMem error " +
                    std::to_string(rc));
        PCSPKI1->mVCERT_FreeSignedInfoResult(ctx, &r);
        return 0;
    }
    info.SIGNED_INFO_RESULT_TYPE = r.TYPE;
    info.SIGNED_INFO_RESULT_SIGN_NUM = r.SIGN_NUM;
    for (int32_t i = 0; r.PINFOS && i < r.SIGN_NUM && i < 256; ++i) {
        const spki::SignerInfo& si = r.PINFOS[i];
        // A zero TIME means the signature carries no time, and the fields in info then keep what
        // they held.
        if (si.TIME)
            mUnixTime2DateTime(si.TIME, info.SIGNED_INFO_RESULT_TIME,
                               info.SIGNED_INFO_RESULT_TIME_T);
        if (!si.ID || si.ID->TYPE != 2) {
            message("Ошибка проверки подписи",
                    "Сертификат подписавшего не найден: подпись указывает его не хешем "
                    "сертификата, а сертификаты ищутся только по хешу.||Подробности: Поиск только "
                    "по ID_CERTHASH");
            continue;
        }
        spki::FindParam fp;
        fp.FLAG = 2;
        // Unlike signerOfStores, this search goes by hash alone, so the signer's certificate is
        // shown whatever its usages are.
        fp.GCERTTEMPLATE.FIELDS = spki::kFieldCertHash;
        fp.GCERTTEMPLATE.CERTHASH = si.ID->ID.GCERTHASH;
        fp.INFO = 0x7FFFF;
        spki::FindResult fr;
        int32_t f = PCSPKI1->mVCERT_FindCert(ctx, &fp, &fr);
        // A failed lookup is reported for this signer only, and the loop continues with the next
        // one.
        if (f != 0) {
            message("Ошибка проверки подписи",
                    "Сертификат подписавшего не найден в справочнике сертификатов СВК.|" +
                        PCSPKI1->mGetErrorText(f) + "||Подробности: Ошибка mVCERT_FindCert " +
                        std::to_string(f));
        } else {
            for (int32_t k = 0; fr.PCERT && k < fr.NUM; ++k) {
                const spki::CertRecord& c = fr.PCERT[k];
                GCERTDATA g;
                spkiCopyCertNames(signatura(), c, g);
                // The subject's description is kept in SZSERIE, from where mViewSignerCert puts it
                // into SZDESC1 of the list entry.
                g.SZSERIE = g.GSUBJECTALTNAME.SZDESCRIPTION.view();
                g.POLICY_NUM = c.POLICY_NUM;
                g.EXTKEYUSAGE_NUM = c.EXTKEYUSAGE_NUM;
                g.EXTENSION_NUM = c.EXTENSION_NUM;
                // The encoded certificate is kept because mViewSignerCert later needs it for the
                // window.
                g.GCERTENCODED = spkiBlobBytes(c.CERTENCODED);
                g.GCERTHASH = spkiBlobBytes(c.CERTHASH);
                // As in markRoles, the last recognised usage sets the description; usages past the
                // first 256 are not looked at.
                for (int32_t u = 0; c.PEXTKEYUSAGE && u < c.EXTKEYUSAGE_NUM && u < 256; ++u) {
                    std::string oid = svkText(c.PEXTKEYUSAGE[u]);
                    if (oid == SZOID_CREATE_KA.view())
                        g.SZDESC = "Отправитель КА";
                    else if (oid == SZOID_CREATE_ZK.view())
                        g.SZDESC = "Подписант ЗК";
                    else if (oid == SZOID_ENCODE_FOR.view())
                        g.SZDESC = "Получатель";
                }
                info.GCERTDATA_ = std::move(g);
            }
        }
        PCSPKI1->mVCERT_FreeFindResult(&fr);
    }
    PCSPKI1->mVCERT_FreeSignedInfoResult(ctx, &r);
    return 0;
}

// Opens the profile's context before reading the code. A result of 0 does not tell success from
// failure, as signedInfo returns 0 too.
int cSVK::mSignedInfoZK(std::string_view code, int32_t profile, GSIGNED_INFO& info) {
    if (mCreate_hCtx_ZK(profile) != 0 || !PCSPKI1)
        return 0;
    return signedInfo(HCTX_ZK, code, info);
}

int cSVK::mSignedInfoKA(std::string_view code, int32_t profile, GSIGNED_INFO& info) {
    if (mCreate_hCtx_KA(profile) != 0 || !PCSPKI1)
        return 0;
    return signedInfo(HCTX_KA, code, info);
}

// Rebuilds a list entry from the data that signedInfo stored, because the certificate window takes
// a QSPKI_CERTLIST. No context or store lookup is needed, so info must have been filled
// beforehand.
int cSVK::mViewSignerCert(const GSIGNED_INFO& info) {
    const GCERTDATA& g = info.GCERTDATA_;
    QSPKI_CERTLIST r;
    r.LFIELDS = g.LFIELDS;
    r.SZSUBJECTALTNAME = g.SZSUBJECTALTNAME.view();
    r.SZDESC = g.SZDESC.view();
    r.SZDESC1 = g.SZSERIE.view();
    r.GSUBJECT_SZCOMMONNAME = g.GSUBJECT_SZCOMMONNAME.view();
    r.GSUBJECT_SZEMAIL = g.GSUBJECT_SZEMAIL.view();
    r.GSUBJECT_SZORGANIZATION = g.GSUBJECT_SZORGANIZATION.view();
    r.GSUBJECT_SZORGANIZATIONUNIT = g.GSUBJECT_SZORGANIZATIONUNIT.view();
    r.GSUBJECT_SZCITY = g.GSUBJECT_SZCITY.view();
    r.GSUBJECT_SZSTATE = g.GSUBJECT_SZSTATE.view();
    r.GSUBJECT_SZTITLE = g.GSUBJECT_SZTITLE.view();
    r.GSUBJECT_SZCOUNTRYCODE = g.GSUBJECT_SZCOUNTRYCODE.view();
    r.NOTBEFORE = g.NOTBEFORE;
    r.NOTBEFORE_T = g.NOTBEFORE_T;
    r.NOTAFTER = g.NOTAFTER;
    r.NOTAFTER_T = g.NOTAFTER_T;
    r.NOTBEFOREPRIVATE = g.NOTBEFOREPRIVATE;
    r.NOTBEFOREPRIVATE_T = g.NOTBEFOREPRIVATE_T;
    r.NOTAFTERPRIVATE = g.NOTAFTERPRIVATE;
    r.NOTAFTERPRIVATE_T = g.NOTAFTERPRIVATE_T;
    r.SZSERIALNUMBER = g.SZSERIALNUMBER.view();
    r.KEYID = g.KEYID.view();
    r.SZISSUER = g.SZISSUER.view();
    r.SZSUBJECT = g.SZSUBJECT.view();
    r.SZALGORITHM = g.SZALGORITHM.view();
    r.GISSUERALTNAME = g.GISSUERALTNAME;
    r.GSUBJECTALTNAME = g.GSUBJECTALTNAME;
    // The hash, usages and lists stay empty in this view; the certificate itself is kept for
    // the DER page.
    auto d = std::make_shared<SpkiCertData>();
    d->encoded = g.GCERTENCODED;
    r.DATA = std::move(d);
    // Without a successful mInit no window opens, and the result is 0 just as after showing it.
    if (mInit(0) != 0)
        return 0;
    signatura().mViewCert(r, 0);
    return 0;
}

// Builds the whole description first and then cuts it to size, which counts bytes. The function
// itself returns 0 in all cases.
int cSVK::mEncryptedInfoText(const spki::EncryptedInfoResult& info, std::string& out,
                             std::size_t size) {
    std::string t;
    // Appends one party's line to t in the form its identifier type calls for. An unknown type
    // adds no line and raises a warning instead, so the rest of the description is still produced.
    auto line = [&](const spki::CertId& id) {
        switch (id.TYPE) {
        case 0:
            t += "  Серийный номер и издатель сертификата: " + svkText(id.ID.GIAS.SERIALNUMBER) +
                 " " + svkText(id.ID.GIAS.ISSUER) + "\r\n";
            break;
        case 1:
            t += "  Идентификатор ключа: " + svkText(id.ID.KEYID) + "\r\n";
            break;
        case 2:
            t += "  Хэш сертификата: \r\n";
            break;
        default:
            message("Сведения о зашифрованном сообщении",
                    "Получатель сообщения указан неизвестным способом: его строка не "
                    "показана.||Подробности: тип " +
                        std::to_string(id.TYPE),
                    Icon::Warning);
        }
    };
    // The format and the count are written only when the lowest bit of TYPE is set; the recipient
    // list below does not depend on it.
    if (info.TYPE & 1) {
        t += "Формат зашифрованного сообщения - FLAG_PKCS7\r\n";
        t += "Количество получателей зашифрованного сообщения - " +
             std::to_string(info.RECIPIENTS_NUM) + "\r\n";
    }
    if (info.RECIPIENTS_NUM > 0 && info.RECIPIENTS) {
        t += "Получатели: \r\n";
        // At most 1024 recipients are listed, while the count above gives the full number: for
        // 1500 recipients it says 1500 and 1024 are gone through.
        for (int32_t i = 0; i < info.RECIPIENTS_NUM && i < 1024; ++i)
            line(info.RECIPIENTS[i]);
    }
    t += "Отправитель: \r\n";
    // The sender is described by the same rules as a recipient, so an unknown identifier type
    // leaves its heading without a line.
    line(info.SENDER);
    out = t.substr(0, size);
    return 0;
}

} // namespace tq
