// cNotarius: signing a notification, checking a signature, moving files to the archive and
// giving files their computed names.
#include "notary/notarius.h"

#include "platform/crypto/cryptoapi_api.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

std::string systemText(uint32_t code) {
    return cCrypt32::mGetErrorText(code);
}

// The ending of a file name from its first dot (".xml.p7s" of "A.xml.p7s").
std::string_view ending(std::string_view name) {
    // A name without a dot gives an empty view. The result points into the caller's text, so that
    // text must outlive it.
    std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

} // namespace

// Gives nullptr after telling the user why. A certificate that was found belongs to the caller,
// who frees it as mSignAll does.
cCrypt32::Cert cNotarius::mFindCert(std::string_view serial, std::string_view name) {
    mInit();
    if (serial.empty()) {
        message("", "Сертификат не выбран!");
        return nullptr;
    }
    cCrypt32::Cert c =
        PCCRYPT32->mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, serial, "", "MY");
    if (!c)
        message("", "Сертификат отправителя не найден|Cert = " + std::string(name) +
                        "|Store = MY| SerialNumber = " + std::string(serial));
    return c;
}

// Signs in memory first, then moves the document, then writes the signature next to it, so a
// failed signing leaves the document where it was. Returns 1 or 0, which mSignAll sums up. The
// certificate is only borrowed here.
int cNotarius::mSignFile(cCrypt32::Cert cert, std::string_view file, std::string_view outFolder) {
    mInit();
    std::string signature;
    if (PCCRYPT32->mSignFileDetached(cert, file, signature) != 1) {
        message("Ошибка подписи файла",
                "Файл " + std::string(file) + " не подписан.||Подробности: Error");
        return 0;
    }
    const std::string folder = fs::withBackslash(outFolder, "\\/");
    (void)fs::createFolders(folder);
    const std::string target = folder + fs::nameOf(file);
    // The signature goes only beside the moved file: when the move fails the run stops, and no
    // signature of another file of that name is replaced.
    if (Status st = fs::rename(file, target, false); !st.ok()) {
        message("", "Ошибка переноса в выходную папку " + folder + "|файла " + std::string(file) +
                        "||" + systemText(st.code()));
        return 0;
    }
    const std::string sig = target + ".p7s";
    if (fs::exists(sig))
        (void)fs::removeFile(sig);
    return PCIO->Buff2File(sig, signature.data(), signature.size()) == 0 ? 1 : 0;
}

// Returns the number of files signed; 0 also covers a refused question and a certificate that was
// not found.
int cNotarius::mSignAll(std::string_view serial, std::string_view certName,
                        const Queue<tqNotaryRow>& files, std::string_view outFolder) {
    if (!askYesNo("Внимание!", "Подписать все файлы?", BtnNo))
        return 0;
    cCrypt32::Cert cert = mFindCert(serial, certName);
    if (!cert)
        return 0;
    int signedFiles = 0;
    for (const tqNotaryRow& r : files) {
        // A listed file that has gone from the disk is reported and skipped, and the rest are
        // still signed.
        if (!fs::exists(r.SZFFN.view())) {
            message("", "Файл не найден " + r.SZFFN.str());
            continue;
        }
        signedFiles += mSignFile(cert, r.SZFFN.view(), outFolder);
    }
    // The one context serves each file of the loop, so it is freed only after the last.
    PCCRYPT32->mCertFreeCertificateContext(cert);
    return signedFiles;
}

// The verdict goes into the row, not into the return value, which is 0 either way: style 2 with
// the signer's subject, or style 3 with the system's error text.
int cNotarius::mCheckSign(std::string_view document, std::string_view signature, tqNotaryRow& row) {
    mInit();
    cCrypt32::Cert signer = nullptr;
    // Valid only when the signature verifies and its signer chains to a trusted root of the
    // stores: a self-signed signer nobody trusts is no valid signer.
    if (PCCRYPT32->mCryptVerifyDetachedMessageSignature(signature, document, &signer) > 0) {
        row.LSTYLE = 2;
        row.SZDESC = "Подпись верна";
        if (signer) {
            auto g = std::make_shared<GCMI>();
            PCCRYPT32->mGetCertInfo(signer, *g);
            row.SZDESC2 = g->SZSUBJECT.view();
            row.PGCMI = g;
        }
    } else {
        row.LSTYLE = 3;
        row.SZDESC = "Подпись НЕ верна!";
        // The error code is read before the certificate is freed below, because a later API call
        // may overwrite it.
        row.SZDESC2 = systemText(capi::lastError());
    }
    // This stands outside both branches, so a signer handed back with a failed check is freed too.
    if (signer)
        PCCRYPT32->mCertFreeCertificateContext(signer);
    return 0;
}

// Rows count from 1. The negative results name the refusal: -1 no such row, -2 the row is a
// companion and not a document, -3 no archive folder is set.
int cNotarius::mMove2Arh(Queue<tqNotaryRow>& list, std::size_t row) {
    if (!list.get(row))
        return -1;
    if (list[row].LICON == 3)
        return -2;
    const std::string folder = mGetINI("NotariusPathArh");
    if (folder.empty())
        return -3;
    const std::string arh = fs::withBackslash(folder, "\\/");
    (void)fs::createFolders(arh);
    // Takes the document and the unbroken run of companions (LICON 3) below it. With a document in
    // row 4, companions in 5 and 6 and the next document in 7, rows 4 to 6 are moved. A file that
    // fails is reported and the loop goes on.
    for (std::size_t i = row; i <= list.records() && (i == row || list[i].LICON == 3); ++i) {
        const std::string from = list[i].SZFFN.str();
        if (Status st = fs::rename(from, arh + list[i].SZFN.str(), false); !st.ok())
            message("Файл не перемещен в архив",
                    "Файл " + from + " не перемещен в папку архива " + arh +
                        ": проверьте, что файл не открыт другой программой и папка архива "
                        "доступна для записи.|" + systemText(st.code()) +
                        "||Подробности: Error moving");
    }
    return 1;
}

int cNotarius::mRename(Queue<tqNotaryRow>& list, std::size_t row) {
    if (!list.get(row))
        return -1;
    if (list[row].LICON == 3)
        return -2;
    const tqNotaryRow& doc = list[row];
    // The name is compared up to its first dot: "A.xml" gives "A". A document that already bears
    // its computed name, or has none, is left alone with 0.
    const std::string_view stem = doc.SZFN.view().substr(0, doc.SZFN.view().find('.'));
    if (stem == doc.SZDESC2.view() || doc.SZDESC2.empty())
        return 0;
    const std::string base = doc.SZDESC2.str();
    for (std::size_t i = row; i <= list.records() && (i == row || list[i].LICON == 3); ++i) {
        const std::string from = list[i].SZFFN.str();
        // Only the part before the first dot changes, so a signature keeps matching its document:
        // with base "B", "A.xml" becomes "B.xml" and "A.xml.p7s" becomes "B.xml.p7s". The list
        // rows keep the old names.
        const std::string to = fs::folderOf(from) + base + std::string(ending(list[i].SZFN.view()));
        if (Status st = fs::rename(from, to, false); !st.ok())
            message("Файл не переименован",
                    "Файл " + from + " не переименован в " + to +
                        ": проверьте, что файл не открыт другой программой и файла с новым "
                        "именем еще нет.|" + systemText(st.code()) + "||Подробности: Error renaming");
    }
    return 1;
}

int cNotarius::mRenameCertificates(Queue<tqNotaryRow>& list) {
    static constexpr std::string_view kReceived = "RegistrationCertificate.xml";
    std::string current; // the new name of the certificate being renamed
    for (std::size_t i = 1; i <= list.records(); ++i) {
        tqNotaryRow& r = list[i];
        std::string newName;
        if (r.LICON != 3) {
            // Cleared at each document, so that companions of a document not being renamed can't
            // take the name of an earlier certificate.
            current.clear();
            if (r.SZFN.view() != kReceived || r.SZDESC2.empty())
                continue;
            current = r.SZDESC2.str();
            newName = current + ".xml";
        } else {
            // The length test also keeps substr below within the name, as it throws when the start
            // lies past the end.
            if (current.empty() || r.SZFN.size() < kReceived.size())
                continue;
            // What follows the received name is kept: "RegistrationCertificate.xml.p7s" with the
            // new name "N" becomes "N.xml.p7s".
            newName = current + ".xml" + std::string(r.SZFN.view().substr(kReceived.size()));
        }
        const std::string from = r.SZFFN.str(), to = fs::folderOf(from) + newName;
        if (!askYesNo("Внимание!", "Переименовать?|" + from + "|" + to))
            continue;
        if (Status st = fs::rename(from, to, false); !st.ok()) {
            message("Файл не переименован", "Файл " + from + " не переименован в " + to + ".|" +
                                                systemText(st.code()));
            continue;
        }
        // The row follows the file on disk, but only after a rename that succeeded.
        r.SZFN = newName;
        r.SZFFN = to;
    }
    return 0;
}

} // namespace tq
