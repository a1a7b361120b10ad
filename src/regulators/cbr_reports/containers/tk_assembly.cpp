// The container of a report: every file signed and encrypted with Verba-OW for the Bank of
// Russia, the canonical text signed, the file written whole or not at all.
#include "regulators/cbr_reports/containers/cexd_mpso.h"

#include "common/misc.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/base64.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/uuid.h"

#include <cstdio>

namespace tq::modules::cbr_reports {

int cEXD_MPSO::mInit() {
    return 0;
}

// The sixteen bytes become 32 lowercase hex digits, cut at 8, 12, 16 and 20, which makes an id of
// 36 characters with its hyphens. The return is 1 with or without an id, so an empty id is the
// sign that newUuid gave nothing.
int cEXD_MPSO::mNewUniqID(std::string& id) {
    uint8_t u[16];
    id.clear();
    if (!newUuid(u))
        return 1;
    // Each snprintf writes two digits and a NUL that the next one overwrites; the last NUL lands
    // at index 32, hence 33 characters.
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + i * 2, 3, "%02x", u[i]);
    const std::string h(hex, 32);
    id = h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20, 12);
    return 1;
}

// Loads the signing key and signs under the key lock: 0 with the Base64 signature, or -1 with
// base64 empty. The virtual disk is removed before the key is chosen but not after the signing;
// mSignMem does that for its callers.
int cEXD_MPSO::mSignMemSeparateEx(std::string_view data, std::string& base64) {
    base64.clear();
    cExdKeys keys(*PCEXD);
    auto lock = cExdKeys::keyUse();
    keys.mDeleteVirtualDisk();
    std::string keyId, alias;
    if (keys.mSetSign(cExdKeys::eSignCB, keyId, alias) != 1) {
        message("Ключ подписи не выбран",
                "Ключ подписи для Банка России не загружен: контейнер не создан."
                "||Подробности: ~self.mSetSign(eSignCB, loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return -1;
    }
    tcWBotho& w = exdWBotho(*PCEXD);
    std::string signature, signer;
    if (int rc = w.mSignMemSeparateEx(data, signature, signer)) {
        w.mShowErrorStr(rc, keyId, "mSignMemSeparateEx");
        return -1;
    }
    base64 = encodeBase64(signature);
    return 0;
}

// The lock spans the signing and the removal of the virtual disk, so no other holder of it can
// load keys in between. mSignMemSeparateEx takes it again inside, and mMakeContainer already holds
// it, so the lock has to allow nested taking by one thread.
int cEXD_MPSO::mSignMem(std::string_view data, std::string& base64) {
    auto lock = cExdKeys::keyUse();
    const int rc = mSignMemSeparateEx(data, base64);
    cExdKeys(*PCEXD).mDeleteVirtualDisk();
    return rc;
}

int cEXD_MPSO::mSignFile(std::string_view path, std::string& base64) {
    std::string data;
    if (!readText(path, data))
        return -1;
    return mSignMem(data, base64);
}

int cEXD_MPSO::mEncryptFile(std::string_view path, std::string& base64) {
    base64.clear();
    std::string data;
    if (!readText(path, data))
        return -1;
    return encryptData(std::move(data), path, base64);
}

// data is taken by value because mCryptMem encrypts in place: what encodeBase64 gets afterwards is
// the ciphertext. The path serves the error message alone. The virtual disk is removed on success
// and on both failures.
int cEXD_MPSO::encryptData(std::string data, std::string_view path, std::string& base64) {
    base64.clear();
    cExdKeys keys(*PCEXD);
    auto lock = cExdKeys::keyUse();
    keys.mDeleteVirtualDisk();
    std::string own, recipient, error;
    if (keys.mSetCrypt_Short(cExdKeys::eCryptCB, own, recipient, error) != 1) {
        message("Ключ шифрования не выбран",
                "Ключи шифрования для Банка России не загружены: контейнер не создан."
                "||Подробности: ошибка mSetCrypt",
                Icon::Error);
        keys.mDeleteVirtualDisk();
        return -1;
    }
    // In memory: no work file is shared between two calls.
    const int rc = PCEXD->PCCRYPTO->mCryptMem(data, 0, error, recipient, own, 0);
    keys.mDeleteVirtualDisk();
    if (rc != 1) {
        message("Файл не зашифрован",
                "Ошибка  зашифровывания файла " + std::string(path) + ". Код ошибки: " + error,
                Icon::Error);
        return -1;
    }
    base64 = encodeBase64(data);
    return 0;
}

// The file read once, signed, then encrypted.
int cEXD_MPSO::signAndEncrypt(std::string_view path, std::string& signature, std::string& base64) {
    // One read serves both steps, so the signature and the ciphertext cover the same bytes even if
    // the file changes meanwhile. The signature is of the plain text, so the buffer may be handed
    // to encryptData only after it.
    std::string data;
    if (!readText(path, data) || mSignMem(data, signature) != 0)
        return -1;
    return encryptData(std::move(data), path, base64);
}

// With mode 0 output is a folder and the file name comes from the build; with another mode output
// is the target path itself. id is filled after the file has been written, so a failure leaves it
// empty.
int cEXD_MPSO::mMakeContainer(std::string_view source, std::string_view output, std::string& id,
                              int32_t mode) {
    FDEBUG = 0;
    id.clear();
    if (!PCEXD) {
        message("Контейнер не создан",
                "Модуль контейнеров не связан с обменом.||Подробности: self.pcEXD &= NULL",
                Icon::Error);
        return -1;
    }
    PCEXD->mInit();
    // The keys stay with this assembly from the first signature to the last encryption.
    auto lock = cExdKeys::keyUse();
    gReportHeader header;
    TkBuild b;
    mFile2ReportHeader(source, header);
    mCopyReportFiles(header, b.files);
    mLocateReportFiles(source, b.files);
    for (std::size_t i = 0; i < b.files.size(); ++i) {
        tqReportFile& f = b.files[i];
        const std::string name(trimRight(f.SZFILE.view()));
        // The name is also written into the container as SZFILENAMEES, so one that is not a plain
        // file name ends the assembly before the file is opened.
        if (!fs::isPlainName(name)) {
            message("Контейнер не создан", "Недопустимое имя файла вложения: " + name, Icon::Error);
            return -1;
        }
        if (f.SZFULLFN.empty() || !fs::exists(f.SZFULLFN.view())) {
            message("Контейнер не создан", "Файл вложение не найден", Icon::Error);
            return -1;
        }
        if (signAndEncrypt(f.SZFULLFN.view(), f.SZSIGNB64, f.GFILEB64) != 0)
            return -1;
        gDataTK& d = f.GDATATK;
        // Numbering starts at 2: the first attachment (i = 0) is "2", the third is "4". The loop
        // leaves 1 free.
        d.SZIDDATATK = std::to_string(i + 2);
        d.GES.SZCONTENT = "ЭД";
        d.GES.SZVIDORG = "КО";
        d.GES.SZCODEORG = PCEXD->mBankIdentity(cEXD::BankIdentity::NumFil);
        d.GES.SZCODEES = trimRight(header.KODFORMY.view());
        d.GES.SZFORMATES = f.SZFILETYPE.view();
        d.GES.SZENCODEES = "Верба";
        d.GES.SZFILENAMEES = f.SZFILE.view();
        std::string uid;
        mNewUniqID(uid);
        d.GES.SZUNIQIDES = uid;
        d.GKA[0].SZSETKA = "Верба";
    }
    SZSIGNDESC = "ES";
    std::string reportText;
    if (signAndEncrypt(source, b.reportSign, reportText) != 0)
        return -1;
    b.tk.GDATATK.GES.GDATABASE64 = std::move(reportText);
    mFillTKHeader(b, source, header);
    // Signing comes once the report text and the header fields are in the build, and before the
    // text is written; a signed field changed after this point would no longer match its
    // signature.
    if (mSignTK(b) != 0)
        return -1;
    const std::string text = mWriteTK(b);
    std::string target(output);
    if (mode == 0)
        target = fs::withSeparator(trimRight(target)) + b.fileName.str();
    const std::string folder = fs::folderOf(target);
    // The result is not looked at: if the folder is still missing, the write below fails and is
    // reported.
    if (!folder.empty())
        (void)fs::createFolders(folder);
    if (Status st = fs::writeAtomic(target, text); !st) {
        message("Контейнер не записан", "Контейнер не записан: " + target + " " + failureText(st),
                Icon::Error);
        return -1;
    }
    id = b.tk.SZUNIQIDTK.str();
    return 0;
}

int cEXD_MPSO::mTestMakeContainer(std::string& id) {
    id.clear();
    if (!PCEXD) {
        message("Контейнер не создан",
                "Модуль контейнеров не связан с обменом.||Подробности: self.pcEXD &= NULL",
                Icon::Error);
        return -1;
    }
    PCEXD->mInit();
    const std::string report(trimRight(
        PCEXD->mGetIniValue(kTestReportKey, kTestReportDefault, "Пример отчета для проверки ТК")));
    const std::string folder(trimRight(
        PCEXD->mGetIniValue(kTestFolderKey, kTestFolderDefault, "Папка для проверочного ТК")));
    if (report.empty() || !fs::exists(report)) {
        message("Проверка ТК", "Не найден пример отчета: " + report, Icon::Error);
        return -1;
    }
    if (folder.empty()) {
        message("Проверка ТК", "Не задана папка для проверочного ТК", Icon::Error);
        return -1;
    }
    return mMakeContainer(report, folder, id, 0);
}

// Two steps are done here, and both need an entry; another step, or a null entry, gives
// EXD_NOT_AVAILABLE.
int cEXD_MPSO::mIntakeStep(IntakeStep step, QKVT* entry, int32_t /*flag*/) {
    if (step == IntakeStep::RunOverDoubleKVT2 && entry)
        return RunOverDoubleKVT2(*entry);
    if (step == IntakeStep::SaveExt && entry)
        return mSaveExt(*entry);
    return EXD_NOT_AVAILABLE;
}

int cEXD_MPSO::mIntakeSaveExt(QKVT& entry, const Queue<QAR>& qAr) {
    return mSaveExt(entry, &qAr);
}

} // namespace tq::modules::cbr_reports
