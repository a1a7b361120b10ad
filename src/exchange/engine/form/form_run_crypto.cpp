// Signing and encryption of a block, and decryption of the listed files.
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/step_param.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

std::string cryptoCut(std::string s, std::size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

constexpr std::size_t kSignerKeys = 16;

} // namespace

cExdFormRun::End cExdFormRun::kSign() {
    stepFailed = true;
    const std::string name = blockName(step.szParam2.view());
    tqMemBlock* b = block(name);
    if (!b) {
        message("Прогон формы остановлен", "Блок памяти c таким именем \"" + name + "\" НЕ найден!",
                Icon::Error);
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
    key = cryptoCut(key, 30);
    const std::string device = stepParam(step.szParam3.view(), 1, 33);
    // Preparation, signing and removal of the key disk under one hold of the key use.
    auto lock = cExdKeys::keyUse();
    keys_.mDeleteVirtualDisk();
    std::string keyId = key, signer;
    if (keys_.mInitKey_Sign(folder, device, signer, keyId) != 1) {
        message("Прогон формы остановлен",
                "Ключ подписи \"" + key + "\" не найден в папке \"" + folder +
                    "\": ключ и папку задают настройки \"Подписывать ключом\" и \"Путь к "
                    "ключам ЖД\" (вкладка \"Верба ЦБ\" окна \"Настройка\").||Подробности: "
                    "~self.mSetSign_Path(, ...)",
                Icon::Error);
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
        message("Подпись не выполнена",
                "Блок не подписан ключом \"" + key + "\": " + exd.PCCRYPTO->mErrorText(RET) +
                    "|Проверьте ключевой носитель и настройку \"Подписывать ключом\" (вкладка "
                    "\"Верба ЦБ\" окна \"Настройка\").||Подробности: "
                    "EXD_RunForm.eq_SignMemEx|ErrorCode = " +
                    std::to_string(RET) + "|" + exd.PCCRYPTO->mErrorText(RET) + "|\"" + key + "\"",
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
        message("Прогон формы остановлен", "Блок памяти c таким именем \"" + name + "\" НЕ найден!",
                Icon::Error);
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
    recipient = cryptoCut(recipient, 30);
    auto lock = cExdKeys::keyUse();
    keys_.mDeleteVirtualDisk();
    std::string error;
    if (keys_.mInitKey_Crypt(folder, own, recipient, error) != 1) {
        message("Прогон формы остановлен",
                "Ключ шифрования \"" + own + "\" или сертификат получателя \"" + recipient +
                    "\" не найден в папке \"" + folder +
                    "\": их задают настройки \"Шифровать ключом\" и \"Путь к ключам ЖД\" "
                    "(вкладка \"Верба ЦБ\" окна \"Настройка\").|" +
                    error + "||Подробности: ~self.mSetCrypt_Path()",
                Icon::Error);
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
    recipient = cryptoCut(std::string(trim(recipient)), 30);
    out = fs::withBackslash(out, fs::kBackslash);
    const std::string p3 = step.szParam3.str();
    const bool strip = !p3.empty() && p3[0] == '1';
    if (exd.FWBOTHOERROR) {
        AddTrace("СКЗИ Верба - в нерабочем состоянии. Расшифрование невозможно");
        return End::Next;
    }
    // The library's sessions and slots are the process's: held for the whole list.
    auto lock = cExdKeys::keyUse();
    tcWBotho& w = exdWBotho(exd);
    if (w.mInit() != 0) {
        AddTrace("СКЗИ Верба - в нерабочем состоянии. Расшифрование невозможно");
        return End::Next;
    }
    // The public-key folder of the run's initialisation step, else the Verba-OW base folder of
    // the settings.
    const std::string base = verbaBase.empty() ? exd.SZBASEDIR.str() : verbaBase;
    w.mCryptoSignDone();
    w.SZBASEDIR = base;
    w.SZSECRETDIR = verbaSecret.empty() ? base : verbaSecret;
    w.mCryptoInitOnce();
    w.mSignInitOnce();
    // The files are opened with the recipient's own key. When the driver does not hold it yet,
    // it is read from the key carrier the initialisation step mapped, as a session opened on
    // that folder reads it.
    if (!recipient.empty() && mappedByRun(exd.SZVD.view())) {
        std::vector<verba::Slot> slots;
        bool loaded = false;
        if (w.mGetDrvInfo(slots) == 0)
            for (const verba::Slot& s : slots)
                loaded = loaded || verbaFieldText(s.NUM, sizeof s.NUM) == recipient;
        if (!loaded)
            (void)w.mInitKey(exd.SZVD.view(), recipient);
    }
    for (const tqFiles& f : byMask) {
        const std::string file = f.SZFULLNAME.str();
        AddTrace("");
        AddTrace("               Обработка файла " + file);
        AddTrace("         Расшифрование файла " + file + ". Абонент: " + recipient);

        std::vector<std::string> recipients;
        if (int rc = w.mGetCryptKeysF(file, recipients)) {
            w.mShowErrorStr(rc, "GetCryptKeysF", file);
            AddTrace("mGetCryptKeysF вернул " + std::to_string(rc));
        } else {
            const std::string series =
                recipients.empty() || recipients[0].size() < 4 ? "" : recipients[0].substr(4);
            std::string line = "Номер серии ключей отправителя = " + series +
                               ". Кол-во получателей = " + std::to_string(recipients.size());
            if (!recipients.empty()) {
                line += recipients.size() == 1 ? ". Получатель: " : ". Получатели: ";
                for (std::size_t i = 0; i < recipients.size(); ++i)
                    line += (i ? ", " : "") + recipients[i].substr(0, 4);
                exd.mWriteLog(line, 1);
            }
            AddTrace(line);
        }

        std::string sender;
        if (int rc = w.mGetFileSenderID(file, sender)) {
            w.mShowErrorStr(rc, "mGetFileSenderID", file);
            AddTrace("mGetFileSenderID вернул " + std::to_string(rc));
        } else {
            AddTrace("ID Отправителя = " + sender);
        }

        std::string senderKey;
        if (int rc = w.mExtractKey(base, sender, senderKey)) {
            w.mShowErrorStr(rc, "DecryptFilesInQueue.mExtractKey", sender);
            AddTrace("Ключ не извлечен! " + base + " " + sender +
                     ". Код ошибки: " + std::to_string(rc));
        } else {
            AddTrace("Ключ отправителя " + sender + " извлечен из " + base + ". Ключ: " + sender);
        }

        // Decrypted beside the run, then put in place in one piece.
        const std::string target = out + std::string(trimRight(f.NAME.view()));
        std::string scratch, data, error;
        if (Status st = fs::createTempFile(runFolder(), "tqdec", scratch); !st) {
            AddTrace("--------Ошибка расшифрования файла " +
                     std::to_string(verba::E_OPEN_OUT_FILE));
            continue;
        }
        int rc = w.mDeCryptFileEx(file, scratch, recipient, senderKey);
        if (rc == 0 && !fs::readAll(scratch, data))
            rc = verba::E_READ_FILE;
        (void)fs::removeFile(scratch);
        if (rc != 0) {
            AddTrace("--------Ошибка расшифрования файла " + std::to_string(rc));
            continue;
        }
        (void)fs::createFolders(out);
        if (!place(target, data, error)) {
            AddTrace("--------Ошибка записи файла " + target + " " + error);
            continue;
        }
        AddTrace("--------Файл расшифрован в " + target);
        if (exd.FUSEGZIP)
            (void)exd.mUnGZipFile(target, trace);

        AddTrace("        Проверка подписи файла " + target);
        std::vector<verba::Signer> signers;
        if (int grc = w.mGetFileSignInfo(target, signers)) {
            w.mShowErrorStr(grc, "mGetFileSignInfo", target);
            AddTrace("Ошибка GetFileSignInfo файла " + target +
                     ". Код возврата: " + std::to_string(grc));
            continue;
        }
        AddTrace("Кол-во подписей в файле " + target + ": " + std::to_string(signers.size()));
        std::vector<std::string> signKeys;
        for (const verba::Signer& s : signers) {
            const std::string id = verbaFieldText(s.id, sizeof s.id);
            AddTrace("Идентификатор ключа: " + id +
                     ". Рег.ном. Верба:  " + verbaFieldText(s.regNumber, sizeof s.regNumber));
            // Room for the keys of 16 signers; the signatures beyond are listed, not checked.
            if (signKeys.size() >= kSignerKeys)
                continue;
            std::string key;
            if (int erc = w.mExtractKey(base, id, key)) {
                w.mShowErrorStr(erc, "DecryptFilesInQueue.mExtractKey Sign", id);
                AddTrace("Ключ не извлечен! " + base + " " + id +
                         ". Код ошибки: " + std::to_string(erc));
            } else {
                AddTrace("Ключ подписи извлечен из " + base + ". Ключ: " + id);
                signKeys.push_back(key);
            }
        }
        if (signKeys.empty())
            continue;
        std::vector<verba::SignCheck> results;
        if (int crc = w.mCheck_file_sign_ex(target, signKeys, results)) {
            w.mShowErrorStr(crc, "mCheck_File_Sign_Ex", target);
            AddTrace("--------Ошибка проверки подписи файла " + target +
                     ". Код возврата: " + std::to_string(crc));
            continue;
        }
        for (const verba::SignCheck& c : results) {
            const char* verdict = c.status == 0   ? " Подпись верна"
                                  : c.status == 1 ? " Подпись НЕ верна"
                                                  : " Открытый ключ для проверки не найден";
            AddTrace("--------" + std::string(verdict) +
                     " Имя: " + verbaFieldText(c.id, sizeof c.id) +
                     ". Alias:  " + verbaFieldText(c.alias, sizeof c.alias) + ", №№ " +
                     std::to_string(c.number) + ", Статус: " + std::to_string(c.status));
        }
        if (strip) {
            if (int drc = w.mDelSign(target))
                AddTrace("Ошибка удаления подписей из файла: " + target +
                         ". Код возврата: " + std::to_string(drc));
            else
                AddTrace("Все подписи удалены из файла: " + target);
        }
    }
    return End::Next;
}

} // namespace tq
