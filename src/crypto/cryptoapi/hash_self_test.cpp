/*
 * Turns a file or a fixed text into a Base64 digest for the window's fields. Both hash methods
 * write to computed, so it holds the last successful result, and a failed run leaves the earlier
 * digest there.
 */
#include "crypto/cryptoapi/hash_self_test.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/der.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

namespace tq {

bool HashSelfTest::run() {
    if (!fs::exists(fileName)) {
        message("Ошибка проверки хеширования", "Файл не найден " + fileName);
        return false;
    }
    std::string content;
    // mReadAllFile refuses folders and files over 64 MiB and gives its own message, so none is
    // added here.
    if (!mReadAllFile(fileName, content, false))
        return false;
    data = content;
    std::string digest;
    if (!c.mHash(capi::kAlgGost3411_94, content, digest))
        return false;
    // Written quietly: the digest on screen is what the operator compares.
    (void)fs::removeFile(kDigestFile);
    (void)fs::writeAtomic(kDigestFile, digest);
    computed = cCrypt32::mEncodeBase64(digest);
    return true;
}

bool HashSelfTest::sha256() {
    std::string digest;
    if (!c.mHash(capi::kAlgSha256, kTestText, digest))
        return false;
    computed = cCrypt32::mEncodeBase64(digest);
    ui().setClipboard(computed);
    message("Проверка хеширования", "Хеш SHA-256 строки вычислен и скопирован в буфер обмена.|" +
                                         std::string(kTestText) + "|" + computed);
    return true;
}

void HashSelfTest::viewXml(int which) {
    // Both pointers must be set, otherwise the button does nothing. An index outside 0 to 2 is
    // ignored too.
    if (!c.PPCXML || !c.PFXML_VIEWFILE)
        return;
    const std::string files[] = {"xml\\SMEV3_GISGMP.xml", fileName,
                                 "xml\\SendRequestRequestNoAttach.xml"};
    if (which >= 0 && which < 3)
        c.PFXML_VIEWFILE(c.PPCXML, files[which].c_str());
}

} // namespace tq
