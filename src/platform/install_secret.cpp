/*
 * Reads the setting first without any lock, so the usual start does not wait. Only when it is
 * missing does the code lock the folder, read again, and then either refuse because keyed files
 * exist or make a value, write it and read it back. Each refusal fills `problem` and returns an
 * empty string; on success `problem` is left as it was.
 */
#include "platform/install_secret.h"

#include "platform/folder_lock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/uuid.h"

#include <cstdint>

namespace tq {

std::string installationSecret(const std::string& secretsFile, std::string_view section,
                               std::string_view key, bool filesExist, std::string_view files,
                               std::string& problem) {
    const std::string k(key);
    if (fs::isDir(secretsFile)) {
        problem = "Файл TQ_EXD.secrets - папка, а не файл: " + secretsFile;
        return {};
    }
    std::string value = ini::getString(secretsFile, section, key);
    if (!value.empty())
        return value;
    // The first process writes it while it holds the folder, the others read it after.
    const std::string folder = fs::folderOf(secretsFile);
    // Waits for other holders and is kept until the return, so the second read, the write and the
    // check are one step. A bare file name has no folder part and locks the current folder.
    FolderLock held(folder.empty() ? std::string(".") : folder);
    // Another process may have written the value since the first read; making a second one would
    // replace it.
    value = ini::getString(secretsFile, section, key);
    if (!value.empty())
        return value;
    if (filesExist) {
        problem = "В файле TQ_EXD.secrets нет " + k + " (" + secretsFile + "), а " +
                  std::string(files) + " уже есть: они открываются только с прежним значением";
        return {};
    }
    uint8_t a[16], b[16];
    if (!newUuid(a) || !newUuid(b)) {
        problem = "Не удалось получить случайное значение " + k + " для файла TQ_EXD.secrets";
        return {};
    }
    static const char hex[] = "0123456789abcdef";
    for (uint8_t* p : {a, b})
        for (int i = 0; i < 16; ++i) {
            // High half first: 0x3f becomes "3f". The two 16-byte values give 64 digits, appended
            // to a `value` known to be empty here.
            value += hex[p[i] >> 4];
            value += hex[p[i] & 15];
        }
    // The secrets file is written in one synced rename, owner-only from its first byte.
    if (Status st = ini::putString(secretsFile, section, key, value); !st) {
        problem = "Не удалось записать " + k + " в файл TQ_EXD.secrets: " + secretsFile +
                  "|Код ошибки " + std::to_string(st.code());
        return {};
    }
    if (ini::getString(secretsFile, section, key) != value) {
        problem = "Не удалось записать " + k + " в файл TQ_EXD.secrets: " + secretsFile;
        return {};
    }
    return value;
}

} // namespace tq
