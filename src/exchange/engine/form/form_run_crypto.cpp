// Signing and encryption of a block, and decryption of the listed files.
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/step_param.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

std::string cut(std::string s, std::size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

} // namespace

cExdFormRun::End cExdFormRun::kSign() {
    stepFailed = true;
    const std::string name = blockName(step.szParam2.view());
    tqMemBlock* b = block(name);
    if (!b) {
        message("mRunSteps", "Блок памяти c таким именем \"" + name + "\" НЕ найден!", Icon::Error);
        return End::Fail;
    }
    if (exd.FWBOTHOERROR) {
        AddTrace("СКЗИ Верба - в нерабочем состоянии. Подпись невозможна");
        return End::Fail;
    }
    std::string key, folder;
    if (!expand(step.szParam1.view(), key) ||
        !expand(stepParam(step.szParam3.view(), 34, 161), folder))
        return End::Fail;
    key = cut(key, 30);
    const std::string device = stepParam(step.szParam3.view(), 1, 33);
    // Preparation, signing and removal of the key disk under one hold of the key use.
    auto lock = cExdKeys::keyUse();
    keys_.mDeleteVirtualDisk();
    std::string keyId = key, signer;
    if (keys_.mInitKey_Sign(folder, device, signer, keyId) != 1) {
        message("mRunSteps", "~self.mSetSign_Path(, ...)", Icon::Error);
        AddTrace("self.mSetSign_Path " + folder + " " + key + " " + device);
        keys_.mDeleteVirtualDisk();
        return End::Fail;
    }
    AddTrace("Попытка подписать блок памяти " + name + " " + key + " " + signer + ". Размер " +
             std::to_string(b->data.size()));
    std::string data = b->data;
    RET = keys_.mSignMem(data, key);
    keys_.mDeleteVirtualDisk();
    if (RET != 0) {
        message("mShowError",
                "EXD_RunForm.eq_SignMemEx|ErrorCode = " + std::to_string(RET) + "|" +
                    exd.PCCRYPTO->mErrorText(RET) + "|\"" + key + "\"",
                Icon::Error);
        AddTrace("Ошибка подписи " + std::to_string(RET) + " " + exd.PCCRYPTO->mErrorText(RET));
        return End::Fail;
    }
    b->data.swap(data);
    signKey = keyId;
    signName = signer;
    AddTrace("а) Блок памяти " + name + " подписан " + key + " " + signer + ". Размер " +
             std::to_string(b->data.size()));
    stepFailed = false;
    return End::Next;
}

cExdFormRun::End cExdFormRun::kEncrypt() {
    stepFailed = true;
    const std::string name = blockName(step.szParam2.view());
    tqMemBlock* b = block(name);
    if (!b) {
        message("mRunSteps", "Блок памяти c таким именем \"" + name + "\" НЕ найден!", Icon::Error);
        return End::Fail;
    }
    if (exd.FWBOTHOERROR) {
        AddTrace("СКЗИ Верба - в нерабочем состоянии. Шифрование невозможна");
        return End::Fail;
    }
    const std::string p1 = step.szParam1.str();
    std::string folder, own, recipient;
    if (!expand(stepParam(p1, 67, 194), folder) || !expand(stepParam(p1, 1, 33), own) ||
        !expand(step.szParam3.view(), recipient))
        return End::Fail;
    recipient = cut(recipient, 30);
    auto lock = cExdKeys::keyUse();
    keys_.mDeleteVirtualDisk();
    std::string error;
    if (keys_.mInitKey_Crypt(folder, own, recipient, error) != 1) {
        message("mRunSteps", "~self.mSetCrypt_Path()|" + error, Icon::Error);
        keys_.mDeleteVirtualDisk();
        return End::Fail;
    }
    const int asFile = p1.size() >= 66 && p1[65] == '1' ? 1 : 0;
    if (keys_.mCryptMem_Short(b->data, asFile, recipient, own) != 1) {
        AddTrace("mCryptMem не зашифровано - прерывание");
        keys_.mDeleteVirtualDisk();
        return End::Fail;
    }
    AddTrace("б) Блок памяти " + name + " зашифрован " + (asFile ? "(как файл) " : "") + "ключем " +
             own + " для " + recipient + " " + ". Размер " + std::to_string(b->data.size()));
    keys_.mDeleteVirtualDisk();
    stepFailed = false;
    return End::Next;
}

cExdFormRun::End cExdFormRun::kDecryptList() {
    if (byMask.empty()) {
        AddTrace("Список файлов пуст. (DecyptFilesInQueue)");
        return End::Fail;
    }
    std::string recipient, out;
    if (!expand(step.szParam2.view(), recipient) || !expand(step.szParam1.view(), out))
        return End::Fail;
    out = fs::withBackslash(out, fs::kBackslash);
    const std::string p3 = step.szParam3.str();
    const bool strip = !p3.empty() && p3[0] == '1';
    for (const tqFiles& f : byMask) {
        const std::string file = f.SZFULLNAME.str();
        AddTrace("");
        AddTrace("               Обработка файла " + file);
        AddTrace("         Расшифрование файла " + file + ". Абонент: " + recipient);
        std::string data;
        if (!fs::readAll(file, data)) {
            AddTrace("--------Ошибка расшифрования файла " + file);
            continue;
        }
        std::string text;
        int rc = keys_.mDecryptn(data, cExdKeys::eCryptCB, text);
        AddTrace(text);
        if (rc != 0) {
            AddTrace("--------Ошибка расшифрования файла " + std::to_string(rc));
            continue;
        }
        if (exd.FUSEGZIP) {
            int g = exd.mUnGZipBuff(data);
            if (g == 1)
                AddTrace("GZip-файл успешно разжат");
            else if (g != -4)
                AddTrace("mUnGZipFile: ошибка разжатия " + std::to_string(g));
        }
        const std::string target = out + std::string(trimRight(f.NAME.view()));
        AddTrace("        Проверка подписи файла " + target);
        std::string status, signText;
        std::string checked = data;
        int v = keys_.mCheckMEMSign(checked, status, signText, cExdKeys::eCryptCB);
        AddTrace("--------" + status + " (" + std::to_string(v) + ")");
        if (strip && (v == 0 || v == 1)) {
            data = checked;
            AddTrace("Все подписи удалены из файла: " + target);
        }
        std::string error;
        (void)fs::createFolders(out);
        if (!place(target, data, error)) {
            AddTrace("--------Ошибка записи файла " + target + " " + error);
            continue;
        }
        AddTrace("--------Файл расшифрован в " + target);
    }
    return End::Next;
}

} // namespace tq
