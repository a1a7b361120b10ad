// CryptoWorkplace: the crypto workplace behind its window - the profile, the four folders of
// files and their archives, the certificate lists, and what the window's buttons run (sign and
// encrypt by action, decrypt, archive, the "no data" acknowledgement).
//
// Intermediate files of an action (the detached signature and the zip of actions 7 and 8) are
// made in a private temporary folder that is removed afterwards: the outgoing folder holds only
// what goes out. Output names are cut in the file name, never in the folder.
#pragma once

#include "common/files_queue.h"
#include "crypto/cryptoapi/cert_records.h"
#include "platform/queue.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

class cCrypt32;

class CryptoWorkplace {
public:
    // The folders of the profile, in the order of the "Пути" tab.
    enum Folder { ToDecrypt, Decrypted, ToCrypt, Crypted, ToDecryptArh, ToCryptArh, FolderCount };

    CryptoWorkplace(cCrypt32& c, std::string_view base, int mode);

    // Reads the profile, creates the folders, reads the lists and the certificates.
    void open();
    // Writes the chosen certificates and action (on every run and on closing).
    // False, said to the operator, when the settings file could not be written.
    bool saveChoice();
    // "Сохранить": the six folders.
    bool saveFolders();
    // A folder chosen on the "Пути" tab: its trailing "\" and its list reread.
    void setFolder(Folder f, std::string_view path);

    // Lists 0-3 (to decrypt, decrypted, to encrypt, encrypted), newest first.
    void readList(int list);
    void readCertLists();
    // Tab caption with the number of files when the list is not empty.
    std::string tabCaption(int list, std::string_view caption) const;

    // "Выполнить" on the "Шифрование" tab for the file at `filePos` of the to-encrypt list;
    // 0 done, -1 ended by a message.
    int runAction(std::size_t filePos);
    // "Выполнить" on the "Расшифровка" tab; 0 done, -1 failed.
    int decrypt(std::size_t filePos);
    // "Перенести в архив" from list 0 or 2.
    int toArchive(int list, std::size_t filePos);
    // "ЦИК квитанцию Нет данных" for a file of list 0 or 1 (mode 0); 0 written.
    int ackNoData(int list, std::size_t filePos);
    // The check below the tabs: a data file and its detached signature.
    int checkDetached(std::string_view dataFile, std::string_view signatureFile);
    // Shows a certificate row's certificate (the two view buttons).
    void viewCert(const tqCertList& row);

    // The output name of decrypting `fullName` into `folder`.
    static std::string decryptedName(std::string_view folder, std::string_view fullName,
                                     bool unsign);
    // The suffix of an action's main output.
    static const char* actionSuffix(int action);
    // The acknowledgement file: its name (without ".xml") and content for received name N.
    static std::string ackName(std::string_view ogrn, std::string_view n, int32_t date,
                               int32_t time);
    static std::string ackXml(std::string_view ogrn, std::string_view n, std::string_view m,
                              int32_t date);

    cCrypt32& c;
    const int mode;
    std::string section;
    std::string base;
    int lAction = 7;
    std::string OGRN;
    std::string SN_Sign, SN_CryptFor;
    std::string folders[FolderCount];
    Queue<tqFiles> lists[4];
    Queue<tqCertList> qSign, qCryptFor;
    std::size_t signPos = 0, cryptPos = 0; // chosen rows, 0 none
    bool fUnsign = true, fShowCert = false;

private:
    int perform(int action, const std::string& x, const std::string& out, const void* sender,
                const void* recipient);
    int zip2(const std::string& a, const std::string& b, const std::string& zip);
};

} // namespace tq
