/*
 * Signs, encrypts, decrypts and verifies PKCS#7 messages through CryptoAPI. The file variants load
 * the whole file and pass it to the buffer methods, and the file-to-file variants first clear the
 * output path and write the result last. Sign, encrypt and decrypt call their entry point twice,
 * once with no buffer to learn the size and once to fill it. Decryption can go on to verify a
 * signature found inside, and CryptoAPI then calls back into mGetSignerCert to fetch the signer
 * from the address book.
 */
#include "crypto/cryptoapi/crypt32.h"

#include "platform/fs.h"
#include "platform/quoted.h"
#include "platform/ui_port.h"

#include <ctime>
#include <memory>

namespace tq {

using namespace capi;

namespace {

// Shows the message itself on failure, so callers just return their failure code.
bool readWhole(std::string_view fileName, std::string& content) {
    Status st = fs::readAll(fileName, content);
    if (st)
        return true;
    message("Ошибка чтения файла",
            fs::openFailureWords(fileName, st) + "||Подробности: mReadAllFile|Error CreateFile " +
                std::string(fileName) + "|" + std::to_string(st.code()));
    return false;
}

// A signing the library refused: one Russian box with what to check, the library's words
// as the detail line.
void signingRefused(std::string_view fileName, const std::string& detail) {
    message("Ошибка СКЗИ",
            (fileName.empty() ? std::string("Подписание не выполнено.")
                              : "Подписание файла не выполнено.|Файл: " + std::string(fileName)) +
                "|Проверьте, что ключевой носитель с закрытым ключом сертификата подписи "
                "подключен, а сертификат выбран верно и действует.||Подробности: " +
                detail,
            Icon::Error);
}

// Asks before an output file is replaced: 0 go on, -2 declined, -3 not deleted.
int replaceOutput(std::string_view out) {
    // A result of 0 means that nothing stands at the path any more: either no file was there or
    // the user agreed and it was deleted. The callers hand any other value straight back as their
    // own result.
    if (!fs::exists(out))
        return 0;
    if (message("Внимание!", "Файл уже есть " + inQuotes(out) + "|" + " перезаписать?",
                Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
        return -2;
    if (Status st = fs::removeFile(out); !st) {
        message("Ошибка!",
                "Ошибка удаления файла " + inQuotes(out) + "|" + std::to_string(st.code()));
        return -3;
    }
    return 0;
}

} // namespace

// Pairs a GOST public key algorithm with the digest its signatures use. The two 2012 key sizes
// take the GOST R 34.11-2012 digest of matching length, 256 or 512 bits; the 2001 key takes GOST R
// 34.11-94.
std::string cCrypt32::digestOidFor(std::string_view oid) {
    if (oid == "1.2.643.7.1.1.1.1")
        return "1.2.643.7.1.1.2.2";
    if (oid == "1.2.643.7.1.1.1.2")
        return "1.2.643.7.1.1.2.3";
    if (oid == "1.2.643.2.2.19")
        return "1.2.643.2.2.9";
    return {};
}

// Makes a message with one signer and the signing time as a signed attribute. Refusals before the
// second sign call leave signature as it came in, so callers must go by the return value.
int cCrypt32::mCryptSignMessage(Cert cert, std::string_view data, bool detached,
                                std::string& signature, std::string_view fileName) {
    if (mInit() != 0 || !cert)
        return 0;
    // The signing time, encoded as the signed attribute.
    std::time_t now = std::time(nullptr);
    // Moves the epoch from 1970 to 1601 by adding 11644473600 seconds, then scales to 100 ns
    // steps. Epoch second 0 gives 116444736000000000, the same offset that the certificate dates
    // subtract.
    unsigned long long ft = (static_cast<unsigned long long>(now) + 11644473600ULL) * 10000000ULL;
    FileTime when{static_cast<uint32_t>(ft & 0xFFFFFFFF), static_cast<uint32_t>(ft >> 32)};
    // encodedSize goes in as the buffer's capacity and comes back as the encoded length. An
    // encoded time takes fewer than 20 bytes, so 512 is ample.
    uint8_t encoded[512];
    uint32_t encodedSize = sizeof encoded;
    auto encode =
        reinterpret_cast<CryptEncodeObjectFn>(dyn::getProcAddress(DLLHANDLE, "CryptEncodeObject"));
    if (!encode || !encode(kEncoding, "1.2.840.113549.1.9.5", &when, encoded, &encodedSize)) {
        signingRefused(fileName,
                       "Cannot Encode Object Error: " + std::to_string(capi::lastError()));
        return 0;
    }
    // The attribute points at this blob and the blob at the encoded bytes. Like digestOid, they
    // are only referenced by para and must live until the second sign call is done.
    CryptBlob timeValue{encodedSize, encoded};
    CryptAttribute attr{"1.2.840.113549.1.9.5", 1, &timeValue};
    // The digest belongs to the certificate's key: GOST R 34.11-2012 for a 2012 key.
    std::string digestOid = digestOidFor(cert->pCertInfo->SubjectPublicKeyInfo.Algorithm.pszObjId);
    SignMessagePara para{};
    para.cbSize = sizeof para;
    para.dwMsgEncodingType = kEncoding;
    para.pSigningCert = cert;
    para.HashAlgorithm.pszObjId = digestOid.c_str();
    // Puts the signing certificate into the message. mCryptVerifyDetachedMessageSignature supplies
    // no lookup of its own and relies on finding it there.
    para.cMsgCert = 1;
    para.rgpMsgCert = &cert;
    para.cAuthAttr = 1;
    para.rgAuthAttr = &attr;
    auto sign =
        reinterpret_cast<CryptSignMessageFn>(dyn::getProcAddress(DLLHANDLE, "CryptSignMessage"));
    if (!sign) {
        signingRefused(fileName, "Function \"CryptSignMessage\"wasn't found in " + DLLNAME.str());
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    uint32_t size = static_cast<uint32_t>(data.size());
    uint32_t n = 0;
    // With no output buffer the call only reports the needed size in n. The content is passed as
    // an array of one block, hence the addresses of p and size.
    if (!sign(&para, detached, 1, &p, &size, nullptr, &n)) {
        signingRefused(fileName, "Error CryptSignMessage|" + mGetErrorText(capi::lastError()) +
                                     "|Алгоритм " + digestOid);
        return 0;
    }
    signature.assign(n, '\0');
    if (!sign(&para, detached, 1, &p, &size, reinterpret_cast<uint8_t*>(signature.data()), &n)) {
        signingRefused(fileName, "Error CryptSignMessage|" + mGetErrorText(capi::lastError()) +
                                     "|Алгоритм " + digestOid);
        signature.clear();
        return 0;
    }
    // The first call may report more than is finally used, so the text is cut to the length
    // actually written. Otherwise zero bytes would trail the signature.
    signature.resize(n);
    return 1;
}

int cCrypt32::mSignFile(Cert cert, std::string_view fileName, bool detached,
                        std::string& signature) {
    // The file that cannot be read is named with what to check; nothing is signed.
    if (!fs::exists(fileName)) {
        message("Ошибка чтения файла",
                "Файл не найден " + std::string(fileName) +
                    "|Файл не подписан.|Проверьте имя файла и путь к нему.",
                Icon::Error);
        return 0;
    }
    std::string content;
    if (Status st = fs::readAll(fileName, content); !st) {
        message("Ошибка чтения файла",
                "Ошибка загрузки файла " + std::string(fileName) +
                    "|Файл не подписан.||Подробности: " + fs::openFailureWords(fileName, st),
                Icon::Error);
        return 0;
    }
    // The content is already in memory; the name goes along only so that a refusal can say which
    // file was not signed.
    return mCryptSignMessage(cert, content, detached, signature, fileName);
}

int cCrypt32::mSignFileAttached(Cert cert, std::string_view f, std::string& s) {
    return mSignFile(cert, f, false, s);
}

// The signature does not contain the content, so whoever verifies it needs the file as well.
int cCrypt32::mSignFileDetached(Cert cert, std::string_view f, std::string& s) {
    return mSignFile(cert, f, true, s);
}

// Encrypts for one recipient using the cryptographic provider that holds the sender's private key,
// so the sender's key must be reachable even though only the recipient can decrypt.
int cCrypt32::mEncryptBuff(Cert sender, Cert recipient, std::string_view data,
                           std::string& result) {
    result.clear();
    if (mInit() != 0 || !sender || !recipient)
        return 0;
    intptr_t prov = 0;
    if (mCryptAcquireCertificatePrivateKey(sender, prov) != 1) {
        message("Ошибка СКЗИ", "Ошибка CryptAcquireCertificatePrivateKey");
        return 0;
    }
    EncryptMessagePara para{};
    para.cbSize = sizeof para;
    para.dwMsgEncodingType = kEncoding;
    para.hCryptProv = prov;
    const char* oid = mCertAlgIdToOID(kAlgGost28147);
    para.ContentEncryptionAlgorithm.pszObjId = oid;
    auto enc = reinterpret_cast<CryptEncryptMessageFn>(
        dyn::getProcAddress(DLLHANDLE, "CryptEncryptMessage"));
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    // The envelope's size is asked first: a small file makes an envelope many times its size.
    uint32_t n = 0;
    // The chain stops before the call when the entry point or the algorithm's OID is missing, so a
    // null OID never reaches CryptoAPI. All these cases end in the one message below.
    int ok =
        enc && oid && enc(&para, 1, &recipient, p, static_cast<uint32_t>(data.size()), nullptr, &n);
    if (ok) {
        result.assign(n, '\0');
        ok = enc(&para, 1, &recipient, p, static_cast<uint32_t>(data.size()),
                 reinterpret_cast<uint8_t*>(result.data()), &n);
        // On success this trims to the written length; on failure it empties the result, so no
        // partial envelope gets out.
        result.resize(ok ? n : 0);
    }
    if (!ok)
        message("Ошибка СКЗИ", "Данные не зашифрованы.||Подробности: Err encrypt ");
    // Reached on success and failure alike, because errors after the key was acquired are carried
    // in ok. An early return above would leak the provider handle.
    mCryptReleaseContext(prov);
    return ok ? 1 : 0;
}

int cCrypt32::mEncryptFile(Cert sender, Cert recipient, std::string_view fileName,
                           std::string& result) {
    std::string content;
    if (!readWhole(fileName, content))
        return 0;
    return mEncryptBuff(sender, recipient, content, result);
}

int cCrypt32::mEncryptFile2File(Cert sender, Cert recipient, std::string_view out,
                                std::string_view in) {
    if (int rc = replaceOutput(out))
        return rc;
    std::string result;
    // An envelope is never empty, even for an empty input file, so an empty result counts as a
    // failure and no file is written.
    if (mEncryptFile(sender, recipient, in, result) != 1 || result.empty())
        return -1;
    return fs::writeAtomic(out, result) ? 0 : -1;
}

// CryptoAPI calls this during verification, with object being the cCrypt32 that mDecryptBuff put
// into its parameters. The store argument, which holds the certificates sent inside the message,
// is ignored. A signer who is not in the address book therefore fails verification even if the
// message carries the certificate. The returned reference passes to CryptoAPI.
const CertContext* cCrypt32::mGetSignerCert(void* object, uint32_t, CertInfo* signerId, void*) {
    auto* self = static_cast<cCrypt32*>(object);
    if (!self || !signerId)
        return nullptr;
    std::string issuer, serial;
    // The name flags here, and the hex style and order below, must equal those in mGetCertInfo,
    // because the lookup compares both texts character by character.
    self->mCertNameToStrA(&signerId->Issuer, kX500NameStr | kNameStrReverse, issuer);
    serial =
        mBuff2Hex(std::string_view(reinterpret_cast<const char*>(signerId->SerialNumber.pbData),
                                   signerId->SerialNumber.cbData),
                  0, 0);
    Cert c = self->mFindCertByIssuerSN("AddressBook", issuer, serial);
    if (!c)
        message("Ошибка СКЗИ",
                "Сертификат отправителя не найден|Cert = " + issuer +
                    "|Store = AddressBook (\"Другие пользователи\")| SerialNumber = " + serial);
    return c;
}

// Opens the personal store, where CryptoAPI looks for a recipient certificate with a private key,
// and decrypts in two calls. With flag 1 the decrypted bytes are taken as a signed message, and
// its content replaces them. Once the store is open, each way out has to close it.
int cCrypt32::mDecryptBuff(std::string_view data, std::string& result, int flags) {
    result.clear();
    if (mInit() != 0)
        return 0;
    void* my = mCertOpenStore(kProvSystemA, 0, 0, kCurrentUser, "MY");
    if (!my) {
        message("Ошибка СКЗИ", "Ошибка открытия хранилища \"MY\"");
        return 0;
    }
    DecryptMessagePara para{sizeof(DecryptMessagePara), kEncoding, 1, &my};
    auto dec = reinterpret_cast<CryptDecryptMessageFn>(
        dyn::getProcAddress(DLLHANDLE, "CryptDecryptMessage"));
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    uint32_t n = 0;
    if (!dec || !dec(&para, p, static_cast<uint32_t>(data.size()), nullptr, &n, nullptr)) {
        // The error code is taken first, since the calls that build and show the message may
        // overwrite it.
        uint32_t e = capi::lastError();
        message("Ошибка СКЗИ", "Сообщение не расшифровано.||Подробности: " + std::to_string(e) +
                                   "|Bad mCryptDecryptMessage|" + mGetErrorText(e));
        mCertCloseStore(my, 0);
        return 0;
    }
    result.assign(n, '\0');
    if (!dec(&para, p, static_cast<uint32_t>(data.size()),
             reinterpret_cast<uint8_t*>(result.data()), &n, nullptr)) {
        uint32_t e = capi::lastError();
        message("Ошибка СКЗИ", "Сообщение не расшифровано.||Подробности: " + std::to_string(e) +
                                   "|Bad Decrypt|" + mGetErrorText(e));
        result.clear();
        mCertCloseStore(my, 0);
        return 0;
    }
    result.resize(n);
    // Flag 2 is looked at only inside this branch: 3 verifies and shows the signer's certificate,
    // while 2 alone just decrypts.
    if (flags & 1) {
        VerifyMessagePara vp{sizeof(VerifyMessagePara), kEncoding, 0, &cCrypt32::mGetSignerCert,
                             this};
        auto ver = reinterpret_cast<CryptVerifyMessageSignatureFn>(
            dyn::getProcAddress(DLLHANDLE, "CryptVerifyMessageSignature"));
        uint32_t m = 0;
        const auto* s = reinterpret_cast<const uint8_t*>(result.data());
        // The 0 after the parameters selects the first signer in the message. This call only asks
        // for the content's size, so no signer is requested yet.
        if (!ver || !ver(&vp, 0, s, static_cast<uint32_t>(result.size()), nullptr, &m, nullptr)) {
            uint32_t e = capi::lastError();
            message("Ошибка СКЗИ", "Подпись сообщения не проверена.||Подробности: " +
                                       std::to_string(e) + "|Bad mCryptVerifyMessageSignature|" +
                                       mGetErrorText(e));
            mCertCloseStore(my, 0);
            return 0;
        }
        // The inner content needs a buffer of its own, because s still points into result while
        // the second call reads from it.
        std::string content(m, '\0');
        const CertContext* signer = nullptr;
        if (!ver(&vp, 0, s, static_cast<uint32_t>(result.size()),
                 reinterpret_cast<uint8_t*>(content.data()), &m, &signer)) {
            uint32_t e = capi::lastError();
            message("Ошибка СКЗИ", "Подпись сообщения не проверена.||Подробности: Bad Verify Err= " +
                                       std::to_string(e) + "|" + mGetErrorText(e));
            mCertCloseStore(my, 0);
            return 0;
        }
        content.resize(m);
        if (signer) {
            // The window comes before the free because it uses the context that the verification
            // handed over.
            if (flags & 2)
                mCryptUIDlgViewContext(signer);
            mCertFreeCertificateContext(signer);
        }
        // Reached only after the second call succeeded, so the signed wrapper is replaced by its
        // content after verification and not before.
        result = std::move(content);
    }
    mCertCloseStore(my, 0);
    return 1;
}

int cCrypt32::mDecryptFile(std::string_view fileName, std::string& result, int flags) {
    std::string content;
    if (!readWhole(fileName, content))
        return 0;
    return mDecryptBuff(content, result, flags);
}

int cCrypt32::mDecryptFile2File(std::string_view in, int flags, std::string_view out) {
    if (int rc = replaceOutput(out))
        return rc;
    std::string result;
    // Unlike mEncryptFile2File, an empty result is accepted here: a message may decrypt to
    // nothing, and an empty file is then written.
    if (mDecryptFile(in, result, flags) != 1)
        return -1;
    return fs::writeAtomic(out, result) ? 0 : -1;
}

int cCrypt32::mCryptVerifyDetachedMessageSignature(std::string_view signature,
                                                   std::string_view data, Cert* signer) {
    // Cleared before anything can fail, so a caller that frees the signer afterwards does not meet
    // a stale pointer.
    if (signer)
        *signer = nullptr;
    if (mInit() != 0)
        return 0;
    auto ver = reinterpret_cast<CryptVerifyDetachedMessageSignatureFn>(
        dyn::getProcAddress(DLLHANDLE, "CryptVerifyDetachedMessageSignature"));
    if (!ver) {
        message("Ошибка СКЗИ",
                "Функция проверки отдельной подписи не найдена в библиотеке " + DLLNAME.str() +
                    ": подпись не проверена.||Подробности: Function "
                    "\"CryptVerifyDetachedMessageSignature\"wasn't found in " +
                    DLLNAME.str());
        return -99;
    }
    // No signer lookup: the certificate in the message must chain to the stores' trust.
    VerifyMessagePara vp{sizeof(VerifyMessagePara), kEncoding, 0, nullptr, nullptr};
    // The API takes the signed data as parallel arrays of pointers and sizes. Here it is a single
    // block, so the count is 1 and the addresses of p and n serve as the arrays.
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    uint32_t n = static_cast<uint32_t>(data.size());
    return ver(&vp, 0, reinterpret_cast<const uint8_t*>(signature.data()),
               static_cast<uint32_t>(signature.size()), 1, &p, &n, signer);
}

} // namespace tq
