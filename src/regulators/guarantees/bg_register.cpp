// cEXD_BG: the guarantee register - its folders and lists, moving a guarantee to sending with its
// qualified signature, and taking it back.
#include "regulators/guarantees/bg_send_ask.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"

#include "common/tcio.h"
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace tq::modules::guarantees {

namespace {

constexpr std::string_view kCaption = "Банковская гарантия";

// The file's path with its extension (from the last dot of its name) made ".sign".
std::string signaturePath(std::string_view file) {
    // The dot counts as an extension only when it stands after the last separator. For
    // "C:\in.v2\doc" the dot is at 5 and the separator at 8, so the whole path is kept and the
    // result is "C:\in.v2\doc.sign".
    const std::size_t dot = file.rfind('.');
    const std::size_t sep = file.find_last_of("\\/");
    const bool hasExt =
        dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
    return std::string(file.substr(0, hasExt ? dot : file.size())) + ".sign";
}

// Four digits with leading zeros, so "481" gives "0481". Without an exchange object, or with text
// that does not start with a number, the result is "0000".
std::string regn4(const cEXD* exd) {
    char num[16];
    std::snprintf(num, sizeof num, "%04ld", exd ? std::atol(exd->SZBANKREGN.c_str()) : 0L);
    return num;
}

std::string errorText(const Status& st) {
    return cCrypt32::mGetErrorText(st.code());
}

} // namespace

int cEXD_BG::mRegister() {
    if (!PCEXD)
        return 0;
    // The settings and the journal files come before the form lookup, which reads the journal.
    PCEXD->mLoadSettings();
    PCEXD->journal().mOpenFiles();
    int32_t id = 0;
    char text[256] = {};
    PCEXD->journal().mGetFormByType_Short(27, id, 0, text, sizeof text);
    return mCreateBG(id, localNow().date);
}

// The sending folder is the szFN of the form's record. When the record is not found the register
// still opens, but with an empty folder, and mToSend then refuses to move anything.
int cEXD_BG::mCreateBG(int32_t formId, int32_t reportDate) {
    std::string send;
    if (PCEXD) {
        ZN_EXDList rec;
        if (PCEXD->journal().mGet_EXDList_rec(rec, formId) == 0)
            send = rec.szFN.str();
    }
    if (BgWindows* w = BgWindows::bound())
        w->openRegister(*this, formId, reportDate, send);
    return 0;
}

int cEXD_BG::mFillList(Queue<tqFiles>& q, std::string_view folder) {
    q.free();
    const std::string f = fs::withBackslash(folder, "\\/");
    tcIO io;
    io.mDir2Queue(q, f, true, "*.xml");
    // Newest date first, and within one date the latest time first.
    q.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE > b.DATE : a.TIME > b.TIME;
    });
    return static_cast<int>(q.records());
}

// The date is cut from its eight-digit form yyyymmdd: 5 March 2024 is "20240305", which gives the
// folders 2024, 03 and 05.
std::string cEXD_BG::mArhFolder(std::string_view base, int32_t date, std::string_view fileName) {
    std::string p = std::string(base) + "\\" + dateText(date, "@d012", true).substr(0, 4) + "\\" +
                    dateText(date, "@d012", true).substr(4, 2) + "\\" +
                    dateText(date, "@d012", true).substr(6, 2) + "\\";
    if (!fileName.empty()) {
        // Only the last extension is dropped: "a.b.xml" gives the folder "a.b". A name without a
        // dot is used whole, since substr up to npos takes everything.
        const std::size_t dot = fileName.rfind('.');
        p += std::string(fileName.substr(0, dot)) + "\\";
    }
    return p;
}

int cEXD_BG::mNameAbsent(std::string_view name, std::string_view folder1,
                         std::string_view folder2) {
    tcIO io;
    // An empty or missing folder cannot hold the name and is skipped, so with neither folder
    // present the name counts as absent.
    for (std::string_view f : {folder1, folder2}) {
        if (f.empty() || !fs::exists(f))
            continue;
        Queue<tqFiles> q;
        io.mDir2Queue(q, fs::withBackslash(f, "\\/"), false, name);
        // Bit 16 is the Windows directory attribute; a folder of the same name does not make the
        // name taken.
        for (const tqFiles& e : q)
            if (!(e.ATTRIB & 16))
                return 0;
    }
    return 1;
}

// A number must be free in both places: the archive folder of the report date, where earlier files
// of that day may lie, and the sending folder.
std::string cEXD_BG::mSendName(int32_t reportDate, std::string_view sendFolder) {
    const std::string arh = mArhFolder(PCEXD ? bgSavePath(*PCEXD) : std::string(), reportDate);
    const std::string prefix =
        "ESBG_" + regn4(PCEXD) + "_" + dateText(reportDate, "@d012", true) + "_";
    // The day's names taken in either folder tree, listed once rather than once per number.
    std::set<std::string> taken;
    tcIO io;
    for (std::string_view f : {std::string_view(arh), sendFolder}) {
        if (f.empty() || !fs::exists(f))
            continue;
        Queue<tqFiles> q;
        io.mDir2Queue(q, fs::withBackslash(f, "\\/"), false, prefix + "*.xml");
        // Names are compared in lower case because Windows file names ignore case; the candidate
        // below is lowered the same way, and both sides must stay alike.
        for (const tqFiles& e : q)
            if (!(e.ATTRIB & 16))
                taken.insert(lower1251(trimRight(e.NAME.view())));
    }
    // The lowest free number wins, so gaps are filled: with 001 and 003 taken the result ends in
    // "_002.xml".
    for (int n = 1; n <= 999; ++n) {
        char num[8];
        std::snprintf(num, sizeof num, "%03d", n);
        const std::string name = prefix + num + ".xml";
        if (!taken.count(lower1251(name)))
            return name;
    }
    // Every name of the day is taken: a guarantee is never sent under the name of another.
    return {};
}

// The checks, the free name and the trial read of the guarantee all come before the dialog, so a
// refusal leaves the file where it was. After "Да" the file is moved first and signed at its new
// place, because the signature has to lie beside it there.
int cEXD_BG::mToSend(std::string_view file, std::string_view sendFolder, int32_t reportDate) {
    if (file.empty()) {
        message(kCaption, "запись не выбрана");
        return 0;
    }
    if (sendFolder.empty()) {
        message(kCaption, "Папка отправки не задана: нет формы \"БГ в ФТС (545П)\"", Icon::Warning);
        return 0;
    }
    BgSendAsk ask;
    ask.SZARHPATH = mArhFolder(PCEXD ? bgSavePath(*PCEXD) : std::string(), reportDate);
    const std::string name = mSendName(reportDate, sendFolder);
    if (name.empty()) {
        message(kCaption,
                "Все имена файлов БГ на дату " + dateText(reportDate, "@d06.") +
                    " заняты (001-999)|Файл не перемещен.",
                Icon::Warning);
        return 0;
    }
    ask.SZTARGET = fs::withBackslash(sendFolder, "\\/") + name;
    (void)fs::createFolders(fs::folderOf(ask.SZTARGET.view()));
    // Without a cryptography object the certificate list stays empty and viewCert unset;
    // mSignFileBG then answers -1 if a signature is asked for.
    if (cCrypt32* c = PCEXD ? PCEXD->PCCRYPT32 : nullptr) {
        c->mListCertMY(ask.certs);
        // The certificate context found for viewing is owned here and must be freed once the
        // viewer returns.
        ask.viewCert = [c](const std::string& serial) {
            if (cCrypt32::Cert cert =
                    c->mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, serial, "", "MY")) {
                c->mViewCert(cert);
                c->mCertFreeCertificateContext(cert);
            }
        };
    }
    // The stored switch is kept in its own variable, as ask.LSIGN may be changed below and by the
    // operator.
    int32_t sign = 0;
    mGetSettings(sign, ask.serial);
    ask.LSIGN = sign;
    gGarant g;
    if (mLoad_gGarant(g, file) != 0) {
        // A guarantee its own reader refuses does not go out.
        mFree_gGarant(g);
        message(kCaption,
                "Файл БГ не прочитан: " + std::string(file) +
                    (REFUSED.empty() ? "" : "|" + REFUSED) + "|Файл не перемещен.",
                Icon::Warning);
        return 0;
    }
    // The record is needed only for this one field, so its lists are freed before the dialog
    // opens.
    const bool paper = g.SZVIDGARANT.view() == "0";
    mFree_gGarant(g);
    if (paper)
        ask.LSIGN = 0;
    // Any answer but 1, or no bound windows, ends here with the file unmoved and the settings
    // unwritten.
    BgWindows* w = BgWindows::bound();
    if (!w || w->askSend(ask) != 1)
        return 0;
    // Taken after the dialog, since the operator may have changed the name there.
    const std::string target = ask.SZTARGET.str();
    int moved = 1;
    if (Status st = fs::rename(file, target, false); !st.ok()) {
        message("Ощибка!",
                "Ошибка перемещения файла в отправку||" + std::string(file) + "||" + target + "||" +
                    errorText(st),
                Icon::Error);
        moved = 0;
    } else if (ask.LSIGN && mSignFileBG(target, ask.serial, ask.SZPIN.view()) == -1) {
        // A guarantee that was to be signed does not wait for sending without its signature.
        moved = fs::rename(target, file, false).ok() ? 0 : 1;
        message(kCaption,
                "Сертификат не найден: " + ask.serial +
                    (moved ? "|Файл остался в отправке без подписи."
                           : "|Файл возвращен в " + std::string(file)),
                Icon::Warning);
    }
    // For a paper guarantee the switch was cleared for this file only, so the stored value is
    // written back: a stored 1 stays 1 for the next guarantee.
    mPutSettings(paper ? sign : ask.LSIGN, ask.serial);
    return moved;
}

// Answers -1 when there is no cryptography object or no certificate of that serial, and 0 when
// reading, signing, writing or checking fails.
int cEXD_BG::mSignFileBG(std::string_view file, std::string_view serial, std::string_view pin) {
    cCrypt32* c = PCEXD ? PCEXD->PCCRYPT32 : nullptr;
    if (!c)
        return -1;
    const std::string sigPath = signaturePath(file);
    std::string data;
    if (!fs::readAll(file, data).ok())
        return 0;
    cCrypt32::Cert cert =
        c->mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, serial, "", "MY");
    if (!cert)
        return -1;
    // Stays 0 unless a PIN was given and the key's context was acquired; the release at the end
    // depends on that.
    intptr_t prov = 0;
    if (!pin.empty() && c->mCryptAcquireCertificatePrivateKey(cert, prov) == 1)
        c->mCryptSetProvParam(prov, capi::kKeyExchangePin, pin);
    // Each step runs only if the one before it succeeded: sign in memory, remove the old
    // signature, write the new one, check it. A failed signing therefore leaves an existing
    // ".sign" file untouched.
    int r = 0;
    std::string sig;
    if (c->mCryptSignMessage(cert, data, true, sig) != 1) {
        message(kCaption, "Ошибка подписи", Icon::Error);
    } else if (Status st = fs::exists(sigPath) ? fs::removeFile(sigPath) : Status(); !st.ok()) {
        message(kCaption, "Ошибка Удаления старой подписи " + sigPath + "|" + errorText(st),
                Icon::Error);
    } else if (!fs::writeAtomic(sigPath, sig)) {
        message(kCaption, "Подпись не записана: " + sigPath, Icon::Error);
    } else {
        // The signature is read back from disk, so the check covers the bytes actually stored and
        // not just those in memory.
        std::string back;
        if (fs::readAll(sigPath, back).ok() &&
            c->mCryptVerifyDetachedMessageSignature(back, data, nullptr) != 0) {
            message(kCaption, "Подпись верна " + sigPath);
            r = 1;
        } else {
            message(kCaption, "Подпись не верна: " + cCrypt32::mGetErrorText(capi::lastError()),
                    Icon::Warning);
        }
    }
    // Every path that holds the certificate ends here; the returns above come before it is
    // obtained.
    if (prov)
        c->mCryptReleaseContext(prov);
    c->mCertFreeCertificateContext(cert);
    return r;
}

int cEXD_BG::mFromSend(std::string_view file) {
    if (file.empty()) {
        message(kCaption, "запись не выбрана");
        return 0;
    }
    if (message("Внимание!", "Снять с отправки эту БГ?||" + fs::nameOf(file), Icon::Question,
                BtnYes | BtnNo, BtnNo) != BtnYes)
        return 0;
    // The sending name carries only the report date and a counter, so the working name is rebuilt
    // from the guarantee's own content. An unreadable file stays in sending.
    const std::string name = mWorkName_File(file);
    if (name.empty()) {
        message("Ощибка!",
                "Файл гарантии не прочитан: " + std::string(file) +
                    (REFUSED.empty() ? std::string() : "|" + REFUSED),
                Icon::Error);
        return 0;
    }
    const std::string target = workFolder() + name;
    (void)fs::createFolders(workFolder());
    if (Status st = fs::rename(file, target, false); !st.ok()) {
        message("Ощибка!",
                "Ошибка перемещения файла ||" + std::string(file) + "||" + target + "||" +
                    errorText(st),
                Icon::Error);
        return 0;
    }
    // The signature's path comes from the old sending name, beside which it was made. It is
    // removed only after the move, so a failed move leaves the file and its signature together.
    const std::string sig = signaturePath(file);
    bool removed = false;
    if (fs::exists(sig)) {
        // A signature that cannot be removed only brings a warning; the guarantee has already
        // moved and the result is still 1.
        if (Status st = fs::removeFile(sig); !st.ok())
            message(kCaption, "Не могу удалить файл с подписью:|" + sig + "||" + errorText(st),
                    Icon::Warning);
        else
            removed = true;
    }
    message("Успешно!", "БГ сохранен с именем " + name + "||в папке||" + workFolder() + "||" +
                            (removed ? "Файл с подписью удален " + sig : std::string()));
    return 1;
}

} // namespace tq::modules::guarantees
