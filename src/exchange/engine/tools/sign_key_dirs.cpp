/*
 * Signs public-key directories with keys reached through a virtual drive. open saves the binding's
 * two key paths, maps the key folder and reads both key identifiers; sign uses those identifiers
 * and points the binding at the drive; close unmaps the drive and puts the saved paths back. The
 * binding belongs to the exchange object and is shared, so it stays pointed at the drive from a
 * sign call until close. open must therefore come before sign.
 */
#include "exchange/engine/tools/sign_key_dirs.h"

#include "common/misc.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

// Covers a caller that leaves without closing; after an explicit close this does nothing.
cExdSignKeyDirs::~cExdSignKeyDirs() {
    close();
}

void cExdSignKeyDirs::open(std::string_view dirsFolder, std::string_view keyFolder) {
    exd_.mInit();
    tcWBotho& w = exdWBotho(exd_);
    (void)w.mInit();
    // Saved before sign overwrites them, for close to restore.
    oldBase_ = w.SZBASEDIR.str();
    oldSecret_ = w.SZSECRETDIR.str();
    // Set before the mapping is tried, so close restores the paths even when the mapping failed.
    opened_ = true;
    SZDEVPATH = std::string(trimRight(keyFolder));
    P_SZPATHSPR = std::string(trimRight(dirsFolder));
    // A drive still mapped by an earlier open is reported and not mapped again. An empty key
    // folder skips the mapping without a message.
    if (mapped_) {
        message("", "Предыдущий диск не отключен!");
    } else if (!SZDEVPATH.empty()) {
        if (Status st = fs::defineDrive(kDrive, SZDEVPATH); st)
            mapped_ = true;
        else
            message("", "Ошибка создания виртуального диска \"" + std::string(kDrive) +
                            "\"|Путь: \"" + SZDEVPATH + "\"|StrError: " +
                            cMisc().mGetErrorText(int32_t(st.code())) +
                            "|Код = " + std::to_string(st.code()));
    }
    // Fills the identifier, series and button state of one key kind. On failure the identifier is
    // emptied and the library's error text is kept for the window. The series is characters 4-9 of
    // the identifier, "567890" for "1234567890", and stays empty if the identifier has fewer than
    // 10.
    auto read = [&](char kind, std::string& id, std::string& series, std::string& error,
                    bool& shown) {
        id.clear();
        series.clear();
        error.clear();
        if (int rc = w.mGetKeyID(kDrive, id, kind)) {
            id.clear();
            error = tcWBotho::mGetErrorText(rc);
            shown = false;
            return;
        }
        series = id.size() >= 10 ? id.substr(4, 6) : std::string();
        shown = true;
    };
    read('S', KEY_NUMS, SZSERIAS, errorS, signShown);
    read('E', KEY_NUME, SZSERIAE, errorE, cryptShown);
}

// Returns -1 without touching the binding when the access check refuses.
int cExdSignKeyDirs::sign(char kind) {
    if (exd_.mCheckAccess("SignKeyDirs", "v.ZN_EXD") != 0)
        return -1;
    tcWBotho& w = exdWBotho(exd_);
    // Everything except 'S' selects the encryption key here, while kind itself is passed on to the
    // library as given.
    const std::string own = kind == 'S' ? KEY_NUMS : KEY_NUME;
    const std::string series = kind == 'S' ? SZSERIAS : SZSERIAE;
    (void)w.mResetKeys(-1);
    // The old contexts are closed before the paths change, and new ones are opened after it, so
    // that they start with the mapped drive's paths. The key is then loaded from the drive, while
    // the directories to sign are in P_SZPATHSPR.
    w.mCryptoSignDone();
    w.SZBASEDIR = kDrive;
    w.SZSECRETDIR = kDrive;
    w.mCryptoInitOnce();
    w.mSignInitOnce();
    (void)w.mInitKey(kDrive, own);
    int rc = w.mSignSpr(P_SZPATHSPR, series, own, kind);
    if (rc == verba::ERR_UNSUPPORTED) {
        // The library in use keeps no protection codes over its key directories: there is
        // nothing to compute, and the directory stays as it is.
        message("Подписать справочники",
                "Справочник ключей в " + P_SZPATHSPR +
                    " не подписан: библиотека СКЗИ Верба-OW этой установки не вырабатывает "
                    "имитовставки на справочники ключей, справочник оставлен без изменений.|Если "
                    "справочники должны быть подписаны, подпишите их программой Верба-OW "
                    "(ASRKeyW) на рабочем месте с полной версией СКЗИ.||Подробности: mSignSpr, "
                    "ErrorCode = " +
                    std::to_string(rc) + ", серия " + series + ", ключ " + own,
                Icon::Warning);
        return rc;
    }
    if (rc != 0) {
        w.mShowErrorStr(rc, "mVerbaSignSpr",
                        "Dev: \"" + P_SZPATHSPR + "\", Seria: \"" + series + "\", My_ID: \"" + own +
                            "\", " + std::string(1, kind));
        return rc;
    }
    message("Успешно", "Справочник ключей подписи в " + P_SZPATHSPR +
                           "|успрешно подписан (выработаны имитовставки).|Серия " + series);
    return 0;
}

void cExdSignKeyDirs::close() {
    if (!opened_)
        return;
    // Cleared first, so a second close, such as the destructor's, cannot restore the paths twice.
    opened_ = false;
    // The drive is removed only if open mapped it. A failed removal is reported, but the paths are
    // restored all the same.
    if (mapped_)
        if (Status st = fs::removeDrive(kDrive, SZDEVPATH); !st)
            message("", "Ошибка удаления виртуального диска \"" + std::string(kDrive) +
                            "\". Путь \"" + SZDEVPATH + "\"|Код = " + std::to_string(st.code()));
    mapped_ = false;
    tcWBotho& w = exdWBotho(exd_);
    // The contexts opened on the drive's paths are closed before the saved paths return.
    w.mCryptoSignDone();
    w.SZBASEDIR = oldBase_;
    w.SZSECRETDIR = oldSecret_;
}

} // namespace tq
