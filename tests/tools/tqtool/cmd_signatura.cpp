// Signatura subcommands: detached PKCS#7 signatures in Base64 as the exchange signing
// profiles make them, their verification against a profile's store, and encryption and
// decryption for found certificates, all through the Signatura binding.
//
// PROFILE is a folder holding the own certificate "cert.pem" and its PKCS#8 key "key.pem",
// and "store/" with others' certificates and revocation lists (made on first use).
#include "tool.h"

#include "crypto/signatura/exd_signatura.h"
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"

#include <cstdio>
#include <vector>

namespace tqtool {

namespace {

using namespace tq;

bool writeSignaturaFile(const std::string& path, const std::string& bytes) {
    return writeFileBytes(path, bytes);
}

// `what` is program text (it may hold a path argument).
int signaturaFail(const std::string& what) {
    // The message goes to standard error, so standard output keeps only what a command reports on
    // success.
    std::fprintf(stderr, "%s\n", shown(what).c_str());
    // Failure is the fixed exit status 1, so a command can report and leave in one return
    // statement.
    return 1;
}

// The profiles object with a context over the profile folder.
struct Session {
    cEXD_Signatura exd;
    // Stays 0 until open() has run; the destructor hands it to mFreeContext whether or not open()
    // succeeded.
    int32_t ctx = 0;
    // Borrowed from exd, never freed here. It is null until open() returns true, so the commands
    // return on a failed open() before they touch it.
    cSPKI1* s = nullptr;

    // Creates the store folder first and ignores the result: a folder that cannot be made shows
    // up, if it matters, when the context is requested. Returns false with s still null when no
    // context is given.
    bool open(const std::string& folder) {
        std::string pse = programPath(folder);
        (void)fs::createFolders(pse + "\\store");
        if (!exd.mGetContext(ctx, pse + "\\local.pse", pse + "\\store\\local.gdbm",
                             cEXD_Signatura::kNoLdap))
            return false;
        s = exd.PCSIGNATURA->PCSPKI1;
        return true;
    }
    // Runs while exd is still alive, since members are destroyed after the destructor body. This
    // frees the context on every return path of a command.
    ~Session() { exd.mFreeContext(ctx); }
};

// A Base64 text or DER bytes as bytes.
std::string decoded(cSPKI1& s, const std::string& text) {
    // Base64 turns four characters into three bytes, so a buffer as long as the text is enough;
    // the extra byte keeps it non-empty for empty input.
    std::vector<uint8_t> out(text.size() + 1);
    int32_t n = s.mVCERT_DecodeMem(out.data(), text.data(), static_cast<int32_t>(text.size()));
    // Zero or a negative length means the text did not decode as Base64. It is then returned
    // unchanged, which lets vcert-verify take a signature file that is already DER.
    if (n <= 0)
        return text;
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
}

int vcertSign(const Args& a) {
    if (a.size() != 3)
        return usageError("vcert-sign");
    std::string data;
    if (!readFileBytes(a[1], data))
        return signaturaFail("cannot read " + a[1]);
    Session ss;
    if (!ss.open(a[0]))
        return signaturaFail("no context");
    // Sized for the encoded form of the data plus 64 KiB, so even an empty input leaves room for
    // the signature and what it carries. The last extra byte and the zero fill keep the text
    // terminated.
    std::vector<char> out(
        static_cast<std::size_t>(spki::encodedLength(static_cast<int64_t>(data.size()) + 65536)) +
        1);
    if (ss.exd.mSetSign64(ss.ctx, data.data(), static_cast<int32_t>(data.size()), 1, out.data(),
                          out.size()) != 0)
        return signaturaFail("not signed");
    // out.data() becomes a string that ends at the first zero byte, so the unused rest of the
    // buffer is not written. That works because the result is Base64 text.
    return writeSignaturaFile(a[2], out.data()) ? 0 : signaturaFail("cannot write " + a[2]);
}

// The exit status depends on the verification alone. The subjects printed afterwards are extra
// information, and a signer that is not found does not turn a valid signature into a failure.
int vcertVerify(const Args& a) {
    if (a.size() != 3)
        return usageError("vcert-verify");
    std::string data, sigText;
    if (!readFileBytes(a[1], data) || !readFileBytes(a[2], sigText))
        return signaturaFail("cannot read the files");
    Session ss;
    if (!ss.open(a[0]))
        return signaturaFail("no context");
    std::string sig = decoded(*ss.s, sigText);
    spki::VerifyParam vp;
    vp.FLAG = 3;
    // Both blobs are a length and a pointer into data and sig, so those strings must stay
    // unchanged until the last call that uses the blobs.
    spki::Blob d{static_cast<int32_t>(data.size()), reinterpret_cast<uint8_t*>(data.data())};
    spki::Blob g{static_cast<int32_t>(sig.size()), reinterpret_cast<uint8_t*>(sig.data())};
    spki::VerifyResult vr;
    int32_t rc = ss.s->mVCERT_VerifyMem(ss.ctx, &vp, &d, &g, nullptr, &vr);
    // Released before rc is looked at, so the valid and the invalid path both free it.
    ss.s->mVCERT_FreeVerifyResult(ss.ctx, &vr);
    if (rc != 0)
        return signaturaFail("not valid: " + std::to_string(rc) + " " + ss.s->mGetErrorText(rc));
    // The signer, found again by the hash of its certificate.
    spki::SignedInfoResult si;
    if (ss.s->mVCERT_SignedInfoMem(ss.ctx, &g, &si) == 0) {
        for (int32_t i = 0; i < si.SIGN_NUM; ++i) {
            const spki::CertId* id = si.PINFOS[i].ID;
            // The search below needs a certificate hash, so signers identified in another way are
            // passed over without a message.
            if (!id || id->TYPE != 2)
                continue;
            spki::FindParam fp;
            fp.FLAG = 2;
            fp.GCERTTEMPLATE.FIELDS = spki::kFieldCertHash;
            fp.GCERTTEMPLATE.CERTHASH = id->ID.GCERTHASH;
            fp.INFO = 0x7FFFF;
            spki::FindResult fr;
            if (ss.s->mVCERT_FindCert(ss.ctx, &fp, &fr) == 0)
                for (int32_t k = 0; k < fr.NUM; ++k)
                    writeOut(std::string(fr.PCERT[k].SUBJECT) + "\n");
            // Freed for a failed search too, once per signer, because fr is new in each turn of
            // the loop.
            ss.s->mVCERT_FreeFindResult(&fr);
        }
        // Comes after the loop because the identifiers and hashes are read out of si.
        ss.s->mVCERT_FreeSignedInfoResult(ss.ctx, &si);
    }
    return 0;
}

int vcertEncrypt(const Args& a) {
    // Four arguments are the least: the profile, the input, the output and one certificate.
    // Further ones are more recipients.
    if (a.size() < 4)
        return usageError("vcert-encrypt");
    std::string data;
    if (!readFileBytes(a[1], data))
        return signaturaFail("cannot read " + a[1]);
    Session ss;
    if (!ss.open(a[0]))
        return signaturaFail("no context");
    // Each recipient goes into the store and is found there again by its hash.
    std::vector<spki::FindResult> found;
    // Holds records copied out of the search results. The results in found are kept until the
    // encryption is over, so that anything the records point to is still there.
    std::vector<spki::CertRecord> recipients;
    int32_t rc = 0;
    for (std::size_t i = 3; i < a.size() && rc == 0; ++i) {
        std::string pem;
        // A file that cannot be read and one that holds no certificate both give null here and
        // share one message.
        gost::Cert x = readFileBytes(a[i], pem) ? gost::certFromBytes(pem) : nullptr;
        if (!x)
            return signaturaFail("not a certificate: " + a[i]);
        spki::ImportParam ip;
        ip.FLAG = spki::kImportCert;
        const std::string& file = a[i];
        rc = ss.s->mVCERT_ImportFile(ss.ctx, &ip, file.c_str());
        if (rc != 0)
            break;
        std::string hash;
        // The hash is taken over the DER form, so the line breaks or headers of the PEM file do
        // not affect the search.
        gost::digest("md_gost12_256", gost::certToDer(x.get()), hash);
        spki::FindParam fp;
        fp.FLAG = 2;
        fp.GCERTTEMPLATE.FIELDS = spki::kFieldCertHash;
        fp.GCERTTEMPLATE.CERTHASH = {static_cast<int32_t>(hash.size()),
                                     reinterpret_cast<uint8_t*>(hash.data())};
        fp.INFO = 0x7FFFF;
        spki::FindResult fr;
        rc = ss.s->mVCERT_FindCert(ss.ctx, &fp, &fr);
        // Stored before rc and NUM are checked, so the clean-up after the encryption also covers a
        // search that failed or found the wrong number.
        found.push_back(fr);
        // Exactly one match is required: with none there is no record to copy, and with several
        // the recipient would be ambiguous. The -1 ends the loop and skips the encryption.
        if (rc == 0 && fr.NUM != 1)
            rc = -1;
        if (rc == 0)
            recipients.push_back(fr.PCERT[0]);
    }
    spki::Blob res;
    if (rc == 0) {
        spki::EncryptParam ep;
        ep.FLAG = 1;
        ep.RECEIVER_NUM = static_cast<int32_t>(recipients.size());
        ep.PRECEIVERS = recipients.data();
        spki::Blob in{static_cast<int32_t>(data.size()), reinterpret_cast<uint8_t*>(data.data())};
        rc = ss.s->mVCERT_EncryptMem(ss.ctx, &ep, &in, &res);
    }
    for (auto& fr : found)
        ss.s->mVCERT_FreeFindResult(&fr);
    // rc may come from the import, the search, the count check or the encryption; the first
    // failure is the one reported.
    if (rc != 0)
        return signaturaFail("not encrypted: " + std::to_string(rc) + " " +
                             ss.s->mGetErrorText(rc));
    // Built from pointer and length, unlike the output of vcert-sign, so zero bytes inside the
    // message are kept.
    bool ok = writeSignaturaFile(
        a[2], std::string(reinterpret_cast<char*>(res.BUF), static_cast<std::size_t>(res.LEN)));
    ss.s->mVCERT_FreeMem(ss.ctx, res.BUF);
    return ok ? 0 : signaturaFail("cannot write " + a[2]);
}

int vcertDecrypt(const Args& a) {
    if (a.size() != 3)
        return usageError("vcert-decrypt");
    std::string text;
    if (!readFileBytes(a[1], text))
        return signaturaFail("cannot read " + a[1]);
    Session ss;
    if (!ss.open(a[0]))
        return signaturaFail("no context");
    std::string msg = text;
    spki::Blob in{static_cast<int32_t>(msg.size()), reinterpret_cast<uint8_t*>(msg.data())};
    spki::EncryptedInfoResult info;
    // Asks first whether the input is an encrypted message at all, so a wrong file gets its own
    // message instead of a decryption error.
    int32_t rc = ss.s->mVCERT_EncryptedInfoMem(ss.ctx, &in, &info);
    ss.s->mVCERT_FreeEncryptedInfoResult(ss.ctx, &info);
    if (rc != 0)
        return signaturaFail("not an encrypted message: " + std::to_string(rc));
    spki::CertId me;
    spki::DecryptParam dp;
    dp.PMYCERT = &me;
    dp.INFO = 0x8004;
    spki::Blob out;
    spki::CertRecord area;
    rc = ss.s->mVCERT_DecryptMem(ss.ctx, &dp, &in, &out, &area);
    if (rc != 0)
        return signaturaFail("not decrypted: " + std::to_string(rc) + " " +
                             ss.s->mGetErrorText(rc));
    bool ok = writeSignaturaFile(
        a[2], std::string(reinterpret_cast<char*>(out.BUF), static_cast<std::size_t>(out.LEN)));
    // The buffer was allocated by the binding and goes back to it, after the write and whether or
    // not the write succeeded.
    ss.s->mVCERT_FreeMem(ss.ctx, out.BUF);
    return ok ? 0 : signaturaFail("cannot write " + a[2]);
}

const Register signaturaCmd1{"vcert-sign", "vcert-sign PROFILE IN OUT", vcertSign};
const Register signaturaCmd2{"vcert-verify", "vcert-verify PROFILE IN SIG", vcertVerify};
const Register signaturaCmd3{"vcert-encrypt", "vcert-encrypt PROFILE IN OUT CERT.pem...",
                             vcertEncrypt};
const Register signaturaCmd4{"vcert-decrypt", "vcert-decrypt PROFILE IN OUT", vcertDecrypt};

} // namespace

} // namespace tqtool
