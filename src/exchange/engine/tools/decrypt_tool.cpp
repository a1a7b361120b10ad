#include "exchange/engine/tools/decrypt_tool.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

constexpr std::size_t kKeySlots = 16;

} // namespace

std::string cExdDecryptTool::defaultFile() {
    const std::string folder = "work\\ToDecrypt\\";
    (void)fs::createFolders(folder);
    return folder + exd_.SZBANKREGN.str() + ".txt";
}

bool cExdDecryptTool::keyOf(int32_t kind, std::string& path, std::string& own) const {
    const cEXD& e = exd_;
    switch (kind) {
    case 1:
        path = e.SZBASEDIR.str();
        own = e.SZVERBACODE.str();
        return true;
    case 4:
        path = e.SZFNSVDISK.str();
        own = e.SZFNSCODEBY.str();
        return true;
    case 5:
        path = e.SZCRYPATH.str();
        own = e.SZCRYCODERECEIVER.str();
        return true;
    case 6:
    case 9:
        path = e.SZFTSVDISK.str();
        own = e.SZFTSCODEBY.str();
        return true;
    case 7:
        path = e.SZKFMVDISK.str();
        own = e.SZKFMCODEBY.str();
        return true;
    default:
        return false;
    }
}

int cExdDecryptTool::run(std::string_view fileIn, int32_t kind) {
    report.clear();
    output.clear();
    exd_.mInit();
    // The tool opens any file with the bank's own keys: the rights hook decides.
    if (exd_.mCheckAccess("DecryptFile", "v.ZN_EXD") != 0)
        return -1;
    const std::string file(trim(fileIn));
    if (file.empty() || !fs::exists(file) || fs::isDir(file)) {
        message("", "Файл не найден! " + file);
        return -1;
    }
    tcWBotho& w = exdWBotho(exd_);
    if (w.mInit() != 0) {
        message("", "Верба не загружена");
        return -1;
    }
    w.mCryptoSignDone();
    std::string path, own;
    if (!keyOf(kind, path, own)) {
        message("Файл не расшифрован", "Для вида ключей " + std::to_string(kind) +
                        " расшифрование файлов не предусмотрено.||Подробности: Не предусмотрено");
        return -1;
    }
    w.SZBASEDIR = path;
    w.SZSECRETDIR = path;
    report.push_back("Абонент " + own);
    report.push_back("Путь к ключам " + path);
    w.mCryptoInitOnce();

    std::vector<std::string> recipients;
    if (int rc = w.mGetCryptKeysF(file, recipients)) {
        w.mShowErrorStr(rc, "GetCryptKeysF", file);
        return -1;
    }
    const std::string series =
        recipients.empty() || recipients[0].size() < 10 ? "" : recipients[0].substr(4, 6);
    report.push_back("Номер серии ключей отправителя = " + series +
                     ". Кол-во получателей = " + std::to_string(recipients.size()));
    for (const std::string& r : recipients)
        report.push_back("Получатель " + r.substr(0, 4));

    std::string sender;
    if (int rc = w.mGetFileSenderID(file, sender))
        w.mShowErrorStr(rc, "mGetFileSenderID", file);
    else
        report.push_back("Отправитель " + sender);
    std::string senderKey;
    if (int rc = w.mExtractKey(path, sender, senderKey)) {
        w.mShowErrorStr(rc, "mExtractKey", sender);
        return -1;
    }
    std::string lead;
    for (char c : senderKey.substr(0, 17))
        lead += (static_cast<unsigned char>(c) >= 32) ? c : ' ';
    report.push_back("Ключ извлечен: " + std::string(trimRight(lead)));

    output = file + ".decrypt";
    report.push_back("Выходной файл : " + output);
    if (std::size_t slash = output.find_last_of('\\'); slash != std::string::npos)
        (void)fs::createFolders(output.substr(0, slash + 1));
    if (fs::exists(output))
        (void)fs::removeFile(output);
    if (int rc = w.mDeCryptFileEx(file, output, own, senderKey)) {
        w.mShowErrorStr(rc, "mDeCryptFileEx", sender);
        return -1;
    }
    report.push_back("Файл успешно расшифрован: " + output);

    w.SZBASEDIR = path;
    w.SZSECRETDIR = path;
    w.mSignInitOnce();
    std::vector<verba::Signer> signers;
    if (int rc = w.mGetFileSignInfo(output, signers)) {
        w.mShowErrorStr(rc, "mGetFileSignInfo", output);
        report.push_back("Ошибка GetFileSignInfo файла " + output +
                         ". Код возврата: " + std::to_string(rc));
        return -1;
    }
    report.push_back("Кол-во подписей в файле " + output + ": " + std::to_string(signers.size()));
    std::vector<std::string> keys;
    for (const verba::Signer& s : signers) {
        const std::string id = verbaFieldText(s.id, sizeof s.id);
        report.push_back("Идентификатор ключа: " + id +
                         ". Рег.ном. Верба:  " + verbaFieldText(s.regNumber, sizeof s.regNumber));
        if (keys.size() >= kKeySlots)
            continue;
        std::string key;
        if (int rc = w.mExtractKey(path, id, key)) {
            w.mShowErrorStr(rc, "DecryptFilesInQueue.mExtractKey Sign", id);
            report.push_back("Ключ не извлечен! " + path + " " + id +
                             ". Код ошибки: " + std::to_string(rc));
        } else {
            keys.push_back(key);
            report.push_back("Ключ подписи извлечен из " + path + ". Ключ: " + id);
        }
    }
    if (keys.empty())
        return 0;
    std::vector<verba::SignCheck> results;
    if (int rc = w.mCheck_file_sign_ex(output, keys, results)) {
        w.mShowErrorStr(rc, "mCheck_File_Sign_Ex", output);
        report.push_back("--------Ошибка проверки подписи файла " + output +
                         ". Код возврата: " + std::to_string(rc));
        return -1;
    }
    if (results.empty())
        return 0;
    for (const verba::SignCheck& c : results) {
        const char* text = c.status == 0   ? " Подпись верна"
                           : c.status == 1 ? " Подпись НЕ верна"
                                           : " Открытый ключ для проверки не найден";
        report.push_back("--------" + std::string(text) +
                         " Имя: " + verbaFieldText(c.id, sizeof c.id) +
                         ". Alias:  " + verbaFieldText(c.alias, sizeof c.alias) + ", №№ " +
                         std::to_string(c.number) + ", Статус: " + std::to_string(c.status));
    }
    if (int rc = w.mDelSign(output))
        report.push_back("Ошибка удаления подписей из файла: " + output +
                         ". Код возврата: " + std::to_string(rc));
    else
        report.push_back("Все подписи удалены из файла: " + output);
    return 0;
}

} // namespace tq
