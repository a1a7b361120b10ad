/*
 * Signs, encrypts, packs, decrypts and archives files that move between six configured folders,
 * and writes a "no data" reply in XML. open loads the profile, the folders and the certificate
 * lists; the window then changes the public state, and runAction or decrypt works on one chosen
 * row. runAction checks the selection, finds the certificates and clears old output before perform
 * does the cryptography. Rows are addressed by positions counted from 1, with 0 for no choice, and
 * a position holds only until its list is read again. Failures are reported in a message where
 * they occur, and the methods then mostly return just -1.
 */
#include "crypto/cryptoapi/crypto_workplace.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/number_text.h"
#include "platform/picture.h"
#include "platform/quoted.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Both tables are indexed by Folder, so their order must match the enum. The first four folders
// have a file list; the two archives after them do not.
const char* const kKeys[CryptoWorkplace::FolderCount] = {
    "szPathToDecrypt", "szPathDecrypted",     "szPathToCrypt",
    "szPathCrypted",   "szPathToDecrypt_Arh", "szPathToCrypt_Arh"};
// The archives lie inside the folders they serve. readList drops folder entries, so Arh is not
// offered there as a file to process.
const char* const kDefaults[CryptoWorkplace::FolderCount] = {
    "ToDecrypt\\", "Decrypted\\", "ToCrypt\\", "Crypted\\", "ToDecrypt\\Arh\\", "ToCrypt\\Arh\\"};

// Releases a run's certificate contexts whatever way the run ends.
struct RunCerts {
    cCrypt32& c;
    cCrypt32::Cert sender = nullptr, recipient = nullptr;
    // Either pointer may still be null: the signing actions 1 and 2 never look up a recipient, and
    // a failed lookup ends the run early.
    ~RunCerts() {
        if (sender)
            c.mCertFreeCertificateContext(sender);
        if (recipient)
            c.mCertFreeCertificateContext(recipient);
    }
};

// A private folder for a run's intermediate files, removed with everything in it.
struct PrivateFolder {
    // Stays empty when the folder could not be created, so the user of this type must test it
    // before building file names from it.
    std::string path;
    PrivateFolder() {
        std::string p;
        if (fs::createTempFolder(fs::tempFolder(), "tqwp", p))
            path = fs::withBackslash(p);
    }
    // Files go first, then the folder itself. Results are ignored because a destructor has no
    // caller to report to.
    ~PrivateFolder() {
        if (path.empty())
            return;
        std::vector<fs::Entry> entries;
        if (fs::list(path, entries))
            for (const fs::Entry& e : entries)
                (void)fs::removeFile(path + e.name);
        (void)fs::removeFolder(path);
    }
};

} // namespace

// Each mode has its own profile section, so their folders, certificates and last action do not
// overwrite one another. The base gets its closing backslash here because folder names are
// appended to it directly.
CryptoWorkplace::CryptoWorkplace(cCrypt32& crypt, std::string_view b, int m)
    : c(crypt), mode(m), section(m == 1 ? "CBR_Nadzor" : "Crypt32"), base(fs::withBackslash(b)) {}

// Must run before the other methods. Folders come before the file lists read from them, and
// certificate lists before the saved serial numbers are looked up in them.
void CryptoWorkplace::open() {
    const std::string ini = c.INIFILE.str();
    std::string a = ini::getString(ini, section, "lAction", mode == 1 ? "8" : "7");
    // Text that is not a number converts to 0 and so, like 9 or a negative value, becomes action
    // 5. A missing entry takes the default of the mode instead, 8 or 7.
    lAction = std::atoi(a.c_str());
    if (lAction < 1 || lAction > 8)
        lAction = 5;
    if (mode == 0)
        OGRN = std::string(trim(ini::getString(ini, section, "OGRN")));
    SN_Sign = ini::getString(ini, section, "SN_Sign");
    SN_CryptFor = ini::getString(ini, section, "SN_CryptFor");
    for (int f = 0; f < FolderCount; ++f) {
        folders[f] = fs::withBackslash(ini::getString(ini, section, kKeys[f], base + kDefaults[f]));
        // A folder whose name looks like a text file's was most likely typed as a file: said
        // once, and the folder is made all the same.
        if (upper1251(folders[f]).find(".TXT") != std::string::npos)
            message("Отладка!", "Создание папки из имени файла " + folders[f], Icon::Warning);
        (void)fs::createFolders(folders[f]);
    }
    for (int l = 0; l < 4; ++l)
        readList(l);
    readCertLists();
    // Turns a saved serial number into a position. An empty number, or a certificate no longer in
    // the list, gives 0, so the operator has to choose again; with duplicates the first row wins.
    auto pick = [](const Queue<tqCertList>& q, std::string_view sn) -> std::size_t {
        if (sn.empty())
            return 0;
        for (std::size_t i = 1; i <= q.records(); ++i)
            if (q[i].SZSERIALNUMBER.view() == sn)
                return i;
        return 0;
    };
    signPos = pick(qSign, SN_Sign);
    cryptPos = pick(qCryptFor, SN_CryptFor);
}

// Saves serial numbers, not positions, because a position means nothing once the lists change. No
// choice is written as empty text, which replaces the number saved before, and pick reads it back
// as 0.
bool CryptoWorkplace::saveChoice() {
    SN_Sign = signPos && signPos <= qSign.records() ? qSign[signPos].SZSERIALNUMBER.str() : "";
    SN_CryptFor =
        cryptPos && cryptPos <= qCryptFor.records() ? qCryptFor[cryptPos].SZSERIALNUMBER.str() : "";
    const std::string ini = c.INIFILE.str();
    ini::Writes writes;
    writes.put(ini, section, "SN_Sign", SN_Sign);
    writes.put(ini, section, "SN_CryptFor", SN_CryptFor);
    writes.put(ini, section, "lAction", std::to_string(lAction));
    if (!writes.ok())
        message("Выбор сертификатов не сохранен", writes.failure(), Icon::Error);
    return writes.ok();
}

// Writes all six paths, archives included, and reports one result for the whole set.
bool CryptoWorkplace::saveFolders() {
    ini::Writes writes;
    for (int f = 0; f < FolderCount; ++f)
        writes.put(c.INIFILE.str(), section, kKeys[f], folders[f]);
    if (!writes.ok())
        message("Папки не сохранены", writes.failure(), Icon::Error);
    return writes.ok();
}

// Changes the path in memory and reads the list again, but neither creates the folder nor stores
// it: saveFolders does the storing. Archives, 4 and 5, have no list to refresh.
void CryptoWorkplace::setFolder(Folder f, std::string_view path) {
    folders[f] = fs::withBackslash(path);
    if (f < 4)
        readList(f);
}

// Replaces the list, so row references and positions taken from it earlier must not be used
// afterwards.
void CryptoWorkplace::readList(int list) {
    Queue<tqFiles>& q = lists[list];
    q.free();
    tcIO io;
    io.mDir2Queue(q, folders[list], true, "*.*");
    Queue<tqFiles> files;
    for (const tqFiles& r : q)
        if (!(r.ATTRIB & 16))
            files.add(r);
    q = std::move(files);
    // Newest first: the later date leads, and time decides between files of the same day.
    q.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE > b.DATE : a.TIME > b.TIME;
    });
}

void CryptoWorkplace::readCertLists() {
    c.mListCertMY(qSign);
    c.mListCertAddressBook(qCryptFor);
    // A shorter list must not leave a position past its end: position 7 with 5 rows left becomes
    // 5, and with none left 0. open then sets both positions again by serial number.
    signPos = std::min(signPos, qSign.records());
    cryptPos = std::min(cryptPos, qCryptFor.records());
}

// Three files turn "A" into "A (3)"; an empty list leaves the caption as it was.
std::string CryptoWorkplace::tabCaption(int list, std::string_view caption) const {
    std::string s(caption);
    if (lists[list].records())
        s += " (" + std::to_string(lists[list].records()) + ")";
    return s;
}

// The suffix goes after the full name, extension included: for action 7 a.txt becomes
// a.txt.zip.enc. For 6 and 8 perform cuts the last four characters to build further names, so
// their suffix must stay four characters long.
const char* CryptoWorkplace::actionSuffix(int action) {
    switch (action) {
    case 1:
    case 2:
        return ".sig";
    case 3:
        return ".sig.enc";
    case 4: // nothing is signed: the name says so
    case 6:
    case 8:
        return ".enc";
    case 5:
        return ".enc.sig";
    case 7:
        return ".zip.enc";
    default:
        return "";
    }
}

int CryptoWorkplace::zip2(const std::string& a, const std::string& b, const std::string& zip) {
    // Both the archiver object and its function are needed, as the call passes the first to the
    // second.
    if (!c.PPCBSZIP || !c.PFBSZIP_ENZIP2FILES) {
        char t[64];
        std::snprintf(t, sizeof t, "%p|%p", c.PPCBSZIP,
                      reinterpret_cast<void*>(c.PFBSZIP_ENZIP2FILES));
        message("Архив ZIP не создан",
                std::string("Архиватор ZIP не загружен: архив не создан.||Подробности: Указатели на "
                            "ZIP класс не установлены|") +
                    (c.PPCBSZIP ? t : "0|0"));
        return -1;
    }
    int rc = c.PFBSZIP_ENZIP2FILES(c.PPCBSZIP, a.c_str(), b.c_str(), zip.c_str(), 0);
    if (rc != 0) {
        message("Ошибка", "Ошибка создания архива:|" + zip +
                              "||Возможно слишком большой размер файлов.||Попробуйте "
                              "упаковать эти файлы WinRAR-ом :|" +
                              a + "|" + b);
        return -1;
    }
    // A zero result alone is not taken as proof: the archive must also exist on disk before later
    // steps read or move it.
    if (!fs::exists(zip)) {
        message("Ошибка создания архива", "Архив не создан: файл не найден|" + zip, Icon::Error);
        return -1;
    }
    return 0;
}

// Selections and certificates are checked before any old output is removed, so a missing choice
// costs no files. Returns 0 once the output is written, otherwise -1.
int CryptoWorkplace::runAction(std::size_t filePos) {
    (void)saveChoice(); // a choice not remembered does not stop the action chosen
    const Queue<tqFiles>& q = lists[ToCrypt];
    if (filePos == 0 || filePos > q.records()) {
        message("", "запись не выбрана (файл на обработку)");
        return -1;
    }
    const int action = lAction;
    if (action < 1 || action > 8) {
        message("Файл не обработан", "Действие не выбрано: выберите действие в окне.||Подробности: "
                    "Действие не понято " +
                        std::to_string(action));
        return -1;
    }
    if (!signPos) {
        message("", "Не выбран сертификат подписи (отправителя)");
        return -1;
    }
    // Actions 1 and 2 only sign. From 3 up something is encrypted, so a recipient is needed as
    // well. The sender is required throughout, even for action 4, because the encryption calls
    // take it too.
    if (action >= 3 && !cryptPos) {
        message("", "Не выбран сертификат подписи");
        return -1;
    }
    // Declared before the lookups, so each return below releases whatever was found by then.
    RunCerts certs{c};
    const tqCertList& s = qSign[signPos];
    // The list row only tells where the certificate is; the context itself is fetched afresh for
    // this run.
    certs.sender = c.mFindCertBySN(s.LCERT_STORE_PROV, s.LLOCATION, s.SZSERIALNUMBER.view(),
                                   s.SZSERVER.view(), s.SZSTORAGE.view());
    if (!certs.sender) {
        message("", "Сертификат отправителя не найден|Cert = " + s.SZNAME.str() + "|Store = " +
                        s.SZSTORAGE.str() + "| SerialNumber = " + s.SZSERIALNUMBER.str());
        return -1;
    }
    if (action >= 3) {
        const tqCertList& r = qCryptFor[cryptPos];
        certs.recipient = c.mFindCertBySN(r.LCERT_STORE_PROV, r.LLOCATION, r.SZSERIALNUMBER.view(),
                                          r.SZSERVER.view(), r.SZSTORAGE.view());
        if (!certs.recipient) {
            message("", "Сертификат получателя не найден|Cert = " + r.SZNAME.str() + "|Store = " +
                            r.SZSTORAGE.str() + "| SerialNumber = " + r.SZSERIALNUMBER.str());
            return -1;
        }
    }
    const std::string x = q[filePos].SZFULLNAME.str();
    // Trailing blanks of the name field would otherwise end up in the middle of the output name,
    // before the suffix.
    const std::string name(trimRight(q[filePos].NAME.view()));
    const std::string stem = folders[Crypted] + name;
    std::string out = stem + actionSuffix(action);
    // Further outputs of the action that lie in the outgoing folder.
    std::vector<std::string> further;
    // For a.txt, action 6 leaves a.txt.enc and a.txt.sig, while action 8 leaves a.txt.zip.
    if (action == 6)
        further = {stem + ".sig"};
    if (action == 8)
        further = {stem + ".zip"};
    for (const std::string& f : further) {
        if (!fs::exists(f))
            continue;
        if (!fs::removeFile(f)) {
            message("Ошибка",
                    "Файл уже существует|" + f +
                        "||Программа не может его удалить||Выполните удаление и "
                        "попробуйте вновь!",
                    Icon::Error);
            return -1;
        }
    }
    if (fs::exists(out)) {
        // Any answer but Yes ends the run before perform, with the existing output kept.
        if (message("Внимание!", "Файл уже есть " + inQuotes(out) + "|" + " перезаписать?",
                    Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
            return -1;
        if (Status st = fs::removeFile(out); !st) {
            message("", "Ошибк удаления файла: " + out + "|" + failureText(st));
            return -1;
        }
    }
    if (perform(action, x, out, certs.sender, certs.recipient) != 0)
        return -1;
    // Only the outgoing list is read again; the source list and the operator's position in it stay
    // as they were.
    readList(Crypted);
    message("Файл обработан", "Выходной файл: " + (action == 8 ? stem + ".zip" : out));
    return 0;
}

// Success is 1 for the calls that fill a buffer, but 0 for mEncryptFile2File, zip2 and this
// method, so the comparisons below differ on purpose. The certificate contexts are borrowed:
// runAction releases them.
int CryptoWorkplace::perform(int action, const std::string& x, const std::string& out,
                             const void* senderV, const void* recipientV) {
    auto sender = static_cast<cCrypt32::Cert>(senderV);
    auto recipient = static_cast<cCrypt32::Cert>(recipientV);
    auto write = [](const std::string& file, const std::string& data) {
        if (Status st = fs::writeAtomic(file, data); !st) {
            message("", "Ошибка записи файла " + file + "|" + failureText(st));
            return false;
        }
        return true;
    };
    // A signing or encryption the library refused: what was not done, to which file, and the
    // library's own words.
    auto failed = [&x](const char* what) {
        message("Ошибка СКЗИ",
                std::string(what) + " не выполнено.|Файл: " + x +
                    "||Подробности: " + cCrypt32::mGetErrorText(capi::lastError()),
                Icon::Error);
        return -1;
    };
    std::string sig, enc, content;
    switch (action) {
    case 1:
    // The two signing actions differ only in the flag given to mSignFile; both write one .sig
    // file.
    case 2:
        // The library's box has said which file was not signed and why.
        if (c.mSignFile(sender, x, action == 2, sig) != 1)
            return -1;
        return write(out, sig) ? 0 : -1;
    // Signs first, then encrypts the signed data, so the signature travels inside the encryption.
    // The signed form stays in memory and is not written to disk.
    case 3: {
        if (Status st = fs::readAll(x, content); !st) {
            message("Ошибка чтения файла",
                    fs::openFailureWords(x, st) +
                        "|Файл не подписан и не зашифрован.||Подробности: loc:p1 = 0",
                    Icon::Error);
            return -1;
        }
        // A refusal is told by the library's own box, with the file named.
        if (c.mCryptSignMessage(sender, content, false, sig, x) != 1)
            return -1;
        message("Подпись + шифрование",
                "Файл подписан: " + x + "|Размер подписанных данных " + std::to_string(sig.size()) +
                    " байт, исходного файла " + std::to_string(content.size()) +
                    " байт.||Подробности: Буффер подписан успешно. " + std::to_string(sig.size()) +
                    " " + std::to_string(content.size()),
                Icon::Information);
        if (c.mEncryptBuff(sender, recipient, sig, enc) != 1) {
            message("Ошибка СКЗИ",
                    "Ошибка шифрации|Подписанный файл не зашифрован и не записан.|Файл: " + x +
                        "|Проверьте, что сертификат получателя выбран верно и действует.",
                    Icon::Error);
            return -1;
        }
        message("Подпись + шифрование",
                "Подписанный файл зашифрован: " + x + "|Размер зашифрованных данных " +
                    std::to_string(enc.size()) + " байт, подписанных " +
                    std::to_string(sig.size()) +
                    " байт.||Подробности: Буффер зашифрован успешно.  " +
                    std::to_string(enc.size()) + " " + std::to_string(sig.size()),
                Icon::Information);
        return write(out, enc) ? 0 : -1;
    }
    case 4:
    case 5:
    case 6:
        // Three actions share this encryption. 4 writes the result as it is, 5 writes only its
        // signed form, and 6 writes it and then a signature in a second file. The signature in 5
        // and 6 covers the encrypted data, not the original file.
        if (c.mEncryptFile(sender, recipient, x, enc) != 1)
            return action == 5 ? -1 : failed("Шифрование файла");
        if (action == 4)
            return write(out, enc) ? 0 : -1;
        if (action == 6 && !write(out, enc))
            return -1;
        if (c.mCryptSignMessage(sender, enc, action == 6, sig, x) != 1)
            return -1;
        // For action 6 a.txt.enc loses its last four characters and becomes a.txt.sig.
        return write(action == 6 ? out.substr(0, out.size() - 4) + ".sig" : out, sig) ? 0 : -1;
    case 7:
    case 8: {
        // The signature, the zip (7) and the encrypted copy (8) are made in a private folder:
        // a plaintext zip never waits in the outgoing folder.
        PrivateFolder tmp;
        if (tmp.path.empty()) {
            message("Ошибка создания папки",
                    "Ошибка создания временной папки " + fs::tempFolder() +
                        "|Файл не подписан и не зашифрован: " + x +
                        "|Проверьте, что папка временных файлов есть, доступна на запись "
                        "и на диске есть место.",
                    Icon::Error);
            return -1;
        }
        std::string name = fs::nameOf(x);
        const std::string xsig = tmp.path + name + ".sig";
        // The signature is made over the original file. Action 7 zips that file with it and
        // encrypts the archive; action 8 zips an encrypted copy with it and leaves the archive
        // itself unencrypted.
        if (c.mSignFileDetached(sender, x, sig) != 1)
            return failed("Подписание файла");
        if (!write(xsig, sig))
            return -1;
        if (action == 7) {
            const std::string xzip = tmp.path + name + ".zip";
            if (zip2(x, xsig, xzip) != 0)
                return -1;
            if (c.mEncryptFile(sender, recipient, xzip, enc) != 1)
                return failed("Шифрование архива");
            // The folder object outlives this write, and its destructor then removes the .sig and
            // the plain .zip.
            return write(out, enc) ? 0 : -1;
        }
        const std::string xenc = tmp.path + name + ".enc";
        if (c.mEncryptFile2File(sender, recipient, xenc, x) != 0)
            return -1;
        // out ends in .enc for action 8 and serves here only as the source of the name: a.txt.enc
        // gives a.txt.zip.
        const std::string zip = out.substr(0, out.size() - 4) + ".zip";
        const std::string tmpZip = tmp.path + name + ".zip";
        if (zip2(xenc, xsig, tmpZip) != 0)
            return -1;
        // The archive is built under a temporary path and moved only after zip2 succeeds, so a
        // failed packing leaves no partial .zip among the outgoing files.
        if (Status st = fs::rename(tmpZip, zip, true); !st) {
            message("", "Ошибка записи файла " + zip + "|" + failureText(st));
            return -1;
        }
        return 0;
    }
    default:
        return -1;
    }
}

// With unsign a.txt.sig.enc becomes a.txt, without it a.txt.sig. The cut is at the first match and
// is case-sensitive; a name without the suffix is kept whole.
std::string CryptoWorkplace::decryptedName(std::string_view folder, std::string_view fullName,
                                           bool unsign) {
    std::string name = fs::nameOf(fullName);
    std::size_t cut = name.find(unsign ? ".sig.enc" : ".enc");
    if (cut != std::string_view::npos)
        name = name.substr(0, cut);
    return fs::withBackslash(folder) + std::string(name);
}

int CryptoWorkplace::decrypt(std::size_t filePos) {
    const Queue<tqFiles>& q = lists[ToDecrypt];
    if (filePos == 0 || filePos > q.records()) {
        message("Расшифровка", "запись не выбрана");
        return -1;
    }
    (void)fs::createFolders(folders[Decrypted]);
    std::string out = decryptedName(folders[Decrypted], q[filePos].SZFULLNAME.view(), fUnsign);
    // The options are added as bits: 1 for removing the signature, 2 for showing the certificate,
    // 3 for both.
    int rc = c.mDecryptFile2File(q[filePos].SZFULLNAME.view(),
                                 (fUnsign ? 1 : 0) + (fShowCert ? 2 : 0), out);
    if (rc == 0)
        message("Выходной файл", "Файл расшифрован: " + out);
    // Read again after a failure too, so the list shows what is really on disk.
    readList(Decrypted);
    return rc == 0 ? 0 : -1;
}

int CryptoWorkplace::toArchive(int list, std::size_t filePos) {
    const Queue<tqFiles>& q = lists[list];
    if (filePos == 0 || filePos > q.records())
        return -1;
    const std::string& arh = folders[list == ToDecrypt ? ToDecryptArh : ToCryptArh];
    // Copied because readList below replaces the rows that q refers to, and the failure message
    // still needs the path.
    std::string file = q[filePos].SZFULLNAME.str();
    (void)fs::createFolders(arh);
    Status st = fs::rename(file, arh + std::string(trimRight(q[filePos].NAME.view())));
    readList(list);
    if (!st) {
        message("Файл не перемещен в архив", "Файл " + file + " не перемещен в папку архива " + arh +
                                                 ": проверьте папку архива.|" + failureText(st));
        return -1;
    }
    return 0;
}

// With ogrn 123, 15 December 2024, 14:37:59 and n = 0123456789ABCDEFGHIJKLMNOPQR the name is
// K123_151224_143759_K_OPQR_1000_0123456789ABCD: four characters of n from offset 24, then its
// first 14.
std::string CryptoWorkplace::ackName(std::string_view ogrn, std::string_view n, int32_t date,
                                     int32_t time) {
    Ymd d = ymdFromDate(date);
    Hms t = hmsFromClock(time);
    // substr throws when the offset lies past the end, so a short name gives an empty part
    // instead.
    std::string four = n.size() > 24 ? std::string(n.substr(24, 4)) : "";
    return "K" + std::string(ogrn) + "_" + lastTwoDigits(d.day) + lastTwoDigits(d.month) +
           lastTwoDigits(d.year) + "_" + lastTwoDigits(t.hour) + lastTwoDigits(t.minute) +
           lastTwoDigits(t.second) + "_K_" + four + "_1000_" + std::string(n.substr(0, 14));
}

// MessageID is the name of this reply and CorrelationMessageID the name of the file being
// answered. To and From repeat the parts that ackName puts into the file name, so the two methods
// must change together.
std::string CryptoWorkplace::ackXml(std::string_view ogrn, std::string_view n, std::string_view m,
                                    int32_t date) {
    const std::string today = dateText(date, "@d06.", true);
    // Names come from a folder the outside fills: escaped, and in UTF-8 as declared.
    auto text = [](std::string_view s) { return cp1251ToUtf8(cXML::encodeText(s)); };
    const char* nl = "\r\n";
    std::string x;
    x += std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nl;
    x += std::string("<File xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"VO_CIK_CB_K_6.xsd\">") +
         nl;
    x += std::string("  <AcknowledgementType>10</AcknowledgementType>") + nl;
    x += std::string("  <ResultCode>1000</ResultCode>") + nl;
    x += "  <ResultText>" + cp1251ToUtf8("Информация по проверяемым лицам отсутствует") +
         "</ResultText>" + nl;
    x += "  <To>" + text(n.substr(0, 14)) + "</To>" + nl;
    x += "  <From>K" + text(ogrn) + "</From>" + nl;
    x += "  <MessageID>" + text(m) + "</MessageID>" + nl;
    x += "  <CorrelationMessageID>" + text(n) + "</CorrelationMessageID>" + nl;
    x += std::string("  <MessageType>2</MessageType>") + nl;
    x += std::string("  <Priority>5</Priority>") + nl;
    x += "  <CreateTime>" + today + "</CreateTime>" + nl;
    x += std::string("</File>") + nl;
    return x;
}

int CryptoWorkplace::ackNoData(int list, std::size_t filePos) {
    const Queue<tqFiles>& q = lists[list];
    if (filePos == 0 || filePos > q.records()) {
        message("", "запись не выбрана (файл на обработку)");
        return -1;
    }
    std::string n(trimRight(q[filePos].NAME.view()));
    n = n.substr(0, 128);
    // Cuts at the first dot, so ABC.xml.enc gives ABC; a name without a dot stays whole because
    // find then returns npos.
    n = n.substr(0, n.find('.'));
    // The clock is read once, so the file name and the CreateTime inside cannot fall on different
    // days around midnight.
    DateTime now = localNow();
    std::string m = ackName(OGRN, n, now.date, now.time);
    std::string file = folders[ToCrypt] + m + ".xml";
    if (fs::exists(file)) {
        if (Status st = fs::removeFile(file); !st) {
            message("", "Ошибка удаления прежнего файла|" + file + "|" + failureText(st));
            return -1;
        }
    }
    if (Status st = fs::writeAtomic(file, ackXml(OGRN, n, m, now.date)); !st) {
        message("", "Ошибка записи файла " + file + "|" + failureText(st));
        return -1;
    }
    readList(ToCrypt);
    std::string full = file;
    // A path with no leading slash, backslash or drive letter is relative, as the default folders
    // may be. The start folder is put in front so that the clipboard text also works in another
    // program.
    if (!full.empty() && full[0] != '/' && full[0] != '\\' && (full.size() < 2 || full[1] != ':'))
        full = fs::fromPosix(fs::startFolder()) + "\\" + full;
    ui().setClipboard(full);
    message("", "Сохранен в " + file);
    return 0;
}

int CryptoWorkplace::checkDetached(std::string_view dataFile, std::string_view signatureFile) {
    std::string data, sig;
    int ok = 0;
    // ok becomes 1 only when both files were read and the check succeeded; an unreadable file is
    // never reported as having a valid signature.
    if (fs::readAll(dataFile, data) && fs::readAll(signatureFile, sig))
        ok = c.mCryptVerifyDetachedMessageSignature(sig, data, nullptr);
    std::string tail =
        "|Данные: " + std::string(dataFile) + "|Подпись: " + std::string(signatureFile);
    if (ok == 1)
        message("", "Подпись верна" + tail);
    else
        message("", "Подпись не верна: " + cCrypt32::mGetErrorText(capi::lastError()) + tail);
    return ok == 1 ? 0 : -1;
}

// Looks the certificate up again by serial number (kind 1) in the store the row names, so the row
// needs no open context.
void CryptoWorkplace::viewCert(const tqCertList& row) {
    c.mFindAndViewCert(row.SZSERIALNUMBER.view(), row.SZSERVER.view(), true, 1, row.LTYPELOCATION,
                       row.SZSTORAGE.view());
}

} // namespace tq
