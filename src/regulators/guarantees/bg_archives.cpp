// cEXD_BG: the outgoing guarantee archives - the scan of the sending folder into archives of at
// most 2000 files, and the run that signs, packs, encrypts and wraps each into its transport
// file "fts545.NNN", journals it and moves its files into the dated archive folder.
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/cexd_bg.h"

#include "common/tcio.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>

namespace tq::modules::guarantees {

namespace {

const std::string kPrefix = "FTS545 - ";

// The parts of a name split at "_" (at most eight).
std::vector<std::string> nameParts(std::string_view name) {
    // Text after an eighth "_" is dropped, and an empty name still gives one empty part.
    // "A_B_C_D.xml" gives "A", "B", "C" and "D.xml".
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() < 8) {
        const std::size_t at = name.find('_', from);
        parts.emplace_back(
            name.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    // Padding to four lets mScan index p[0] to p[3] without checking how many "_" the name had.
    while (parts.size() < 4)
        parts.emplace_back();
    return parts;
}

// A copy kept in the dated archive folder: only logged when it fails.
bool keepCopy(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path, fs::kSeparators));
    // A folder that could not be made is not reported by itself; it shows up as the failed write
    // here.
    return fs::writeAll(path, data).ok();
}

// The shared status window, open for the run and closed however the run ends.
struct StatusWindow {
    cEXD& exd;
    explicit StatusWindow(cEXD& e) : exd(e) { exd.mWStatus_Open(); }
    ~StatusWindow() { exd.mWStatus_Close(); }
    // "n. ..." of five steps on the first line and bar.
    void step(int32_t n, std::string_view text) {
        exd.mWStatus_SetProp(exd.ESTATUS1, cEXD::StatusProp::Text, text);
        exd.mWStatus_SetPropLong(exd.EPROGRESS1, cEXD::StatusProp::Progress, n);
    }
    // The second bar over the rows of the list, and the file at work on the second line.
    void rows(int32_t count) {
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::RangeHigh, count);
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, 0);
    }
    void row(int32_t at, std::string_view file = {}) {
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, at);
        // An empty name leaves the former file's name on the second line, so the bar can move on
        // without blanking it.
        if (!file.empty())
            exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, file);
    }
};

// The members of an archive built in memory, each into the run log.
void listMembers(cEXD& exd, Queue<tqRunMsg>& trace, const std::string& block) {
    cUnArj arj;
    Queue<qArjList> list;
    (void)arj.mARJ_ListBuff(block.data(), uint32_t(block.size()), list);
    for (const qArjList& m : list)
        exd.mQLog(trace, (m.LEVEL == 1 ? " Архив в памяти : " : " ---> ") + m.SZFN.str());
}

// The transport file: made under a temporary name and renamed, never over a file there.
bool writeTransport(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path, fs::kSeparators));
    // The second guard after the check at the start of mRunMake: the name may have been taken
    // since then, and on false the caller undoes the journal records.
    return fs::writeNew(path, data).ok();
}

} // namespace

// Turns the folder's files into a flat list: an archive row of level 1, then its file rows of
// level 2. mRunMake relies on that order to tell which archive a file belongs to. s carries the
// archive index and the fill count through the loop. Returns the number of rows, archive rows
// included, so an empty folder gives 0.
int cEXD_BG::mScan(BgScanState& s, Queue<tqRunMsg>& trace, Queue<tqBgFileRow>& rows) {
    cEXD& exd = *PCEXD;
    s.archiveIndex = 0;
    s.filesInArchive = 0;
    rows.free();
    const std::string folder = fs::withBackslash(s.pathMask, "\\/");
    if (!folder.empty())
        (void)fs::createFolders(folder);
    exd.mQLog(trace, "  Сканирование");
    trace.get(trace.records())->LSORT = s.stepSort; // the entries after it keep the number
    exd.mQLog(trace, "Путь поиска: " + folder + s.fileMask);
    const std::string base = mArhFolder(bgSavePath(exd), s.reportDate);
    exd.mQLog(trace, "Путь архива: " + base);
    const std::string out = exd.mExpandTokens(s.outMask, s.formId, 0, s.reportDate);
    exd.mQLog(trace, folder + s.fileMask);
    Queue<tqFiles> found;
    tcIO io;
    if (!folder.empty())
        io.mDir2Queue(found, folder, true, s.fileMask);
    // Sorted by name, so the split into archives does not depend on the order in which the folder
    // lists its files.
    found.sortBy([](const tqFiles& a, const tqFiles& b) { return a.NAME.view() < b.NAME.view(); });
    char regn[16];
    // The number is padded to four digits, so 77 becomes "0077" in the archive name; a longer
    // number is not cut to four.
    std::snprintf(regn, sizeof regn, "%04ld", std::atol(exd.SZBANKREGN.c_str()));
    const std::string day = dateText(s.reportDate, "@d012", true);

    for (const tqFiles& f : found) {
        if (f.ATTRIB & 16)
            continue;
        const std::string name(trimRight(f.NAME.view()));
        // Checked before an archive is opened, so a skipped name neither starts an archive row nor
        // counts towards the limit.
        if (name.size() != 26 && name.size() != 27 && name.size() != 30) {
            exd.mQLog(trace, "Пропускаем: " + name + ". Неверная длина имени файла " +
                                 std::to_string(name.size()));
            continue;
        }
        // The archive row is added only when a file is there to go into it, so the list holds no
        // archive row without a file row after it.
        if (s.filesInArchive == 0) {
            // A new archive: the first index whose archive is not in the dated folder yet.
            std::string arh;
            bool free = false;
            // The search starts after the last index taken in this scan, because the archives
            // listed so far are not on disk yet and would look free. With 001 and 002 on disk the
            // first archive gets 003 and the next search begins at 4. 999 is the last index that
            // fits the three digits.
            for (int i = s.archiveIndex + 1; i < 1000 && !free; ++i) {
                arh = "ARHBG_" + std::string(regn) + "_" + day + "_" + zeroPadded(i, 3);
                const std::string path = base + arh + "\\" + arh + ".arj";
                exd.mQLog(trace, "Поиск архива: " + path);
                if (!fs::exists(path)) {
                    exd.mQLog(trace, "не найден. index = " + std::to_string(i));
                    s.archiveIndex = i;
                    free = true;
                }
            }
            // filesInArchive is still 0 here, so the files that follow come back to this search
            // and are skipped in the same way instead of joining the previous archive.
            if (!free) {
                // Every archive name of the day is taken: nothing is sent under another's name.
                exd.mQLog(trace, "Пропускаем: " + name + ". Все имена архивов на дату заняты");
                continue;
            }
            tqBgFileRow a;
            a.SZSTR = arh;
            a.LICON = a.LLEVEL = 1;
            a.LSTYLE01 = a.LSTYLE02 = a.LSTYLE03 = a.LSTYLE04 = a.LSTYLE05 = a.LSTYLE06 = 1;
            // The transport file takes the archive's index: 7 gives "fts545.007". SZFULLFN of an
            // archive row is therefore the output path, the one mRunMake tests and writes, while
            // SZARHPATH is the dated folder for the copies.
            a.SZDESC = "fts545." + zeroPadded(s.archiveIndex, 3);
            a.SZFULLFN = out + a.SZDESC.str();
            a.SZARHPATH = base + arh + "\\";
            rows.add(a);
        }
        tqBgFileRow r;
        r.SZSTR = name;
        r.LICON = r.LLEVEL = 2;
        r.LFILEDATE = f.DATE;
        r.LFILETIME = f.TIME;
        r.LFILESIZE = f.SIZE;
        r.SZFULLFN = folder + name;
        std::vector<std::string> p = nameParts(name);
        std::string ext;
        // The extension is cut from the fourth part only. "ESBG_A_B_C.xml" gives ext "xml", SZOKUD
        // "ESBGC", SZRNKO "A" and SZDTMO "B"; mRunMake hands these three to the journal.
        if (const std::size_t dot = p[3].find('.'); dot != std::string::npos) {
            ext = p[3].substr(dot + 1);
            p[3].resize(dot);
        }
        r.SZOKUD = p[0] + p[3];
        r.SZDTMO = p[2];
        r.SZRNKO = p[1];
        const std::string kind = upper1251(p[0]);
        gGarant guarantee;
        bool unread = false;
        // Tested before the kinds, since a signature file shares its first part with its guarantee
        // and would otherwise be loaded as one. It gets no LACTION here and is packed as it
        // stands.
        if (lower1251(ext) == "sign") {
            r.SZDESC = "УКЭП";
        } else if (kind == "KEDBG") {
            // LACTION tells mRunMake what to do with the file: 1 signs its bytes with the customs
            // key, 3 makes a separate qualified signature.
            r.LACTION = 1;
            r.SZDESC = "Квитанция на ЭС + КА";
        } else if (kind == "ERRFTCBG") {
            r.LACTION = 1;
            r.SZDESC = "Квитанция на архив + КА";
        } else if (kind == "ESBG" && mLoad_gGarant(guarantee, r.SZFULLFN.view()) != 0) {
            // Not read whole: nothing of it is described, signed or packed.
            mFree_gGarant(guarantee);
            // The flag keeps the row in the list for the user but leaves loaded unset below, and
            // mRunMake passes over rows that are not loaded.
            unread = true;
            r.SZDESC = "БГ не прочитана";
            exd.mQLog(trace, "Файл БГ не прочитан " + r.SZFULLFN.str() +
                                 (REFUSED.empty() ? "" : ": " + REFUSED));
        } else if (kind == "ESBG") {
            // Reached only when mLoad_gGarant returned 0 in the condition above, so the fields are
            // filled. They are put into the row before mFree_gGarant is called.
            const gGarant& g = guarantee;
            r.SZCLIENT = g.GSVEDENIAPRINCIPAL.SZNAIMPRINCIPALSOKR.view();
            r.RSUM = g.SZSUMMA;
            r.SZVIDGARANT = g.SZVIDGARANT.view();
            r.SZVIDGARANTDESC = g.SZVIDGARANT.view() == "0"   ? "Бумажная"
                                : g.SZVIDGARANT.view() == "1" ? "Электроная"
                                                              : "";
            mFree_gGarant(guarantee);
            // The signature is named after the guarantee: "ESBG_A_B_C.xml" looks for
            // "ESBG_A_B_C.sign". When that file is already in the folder no LACTION is set, so the
            // run does not make a second signature under the same name.
            r.SZFN_SIGN = p[0] + "_" + p[1] + "_" + p[2] + "_" + p[3] + ".sign";
            if (fs::exists(folder + r.SZFN_SIGN.str()))
                r.SZDESC = "БГ";
            else if (s.sign && (r.SZVIDGARANT.view() != "0" || !s.noPaper)) {
                // With s.sign on, a guarantee of kind "1" gets here whatever noPaper says, and one
                // of kind "0" only while noPaper is off. The others are sent without a signature
                // made by the run.
                r.LACTION = 3;
                r.SZDESC = "БГ + УКЭП";
            } else
                r.SZDESC = s.sign ? "БГ (бум)" : "БГ";
        }
        r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = r.LSTYLE01 = 2;
        r.SZDTMF = dateText(f.DATE, "@d012", true) + dateText(f.TIME, "@t05", true);
        // The control sum is the file's size as listed; it is the value journaled for the file,
        // not a sum over its bytes.
        r.LCTRLSUM = f.SIZE;
        fs::Info info;
        // The size is tested before the read, so a file above kMaxFile is not taken into memory.
        // In both cases that fail, the row stays in the list without loaded.
        if (unread)
            ; // left out of the archive
        else if (fs::stat(r.SZFULLFN.view(), info).ok() && info.size <= kMaxFile &&
                 fs::readAll(r.SZFULLFN.view(), r.DATA).ok()) {
            r.loaded = true;
            // A second copy of the bytes as read: signing a receipt changes DATA in place, while
            // the journal stores SZBUFF.
            r.SZBUFF = r.DATA;
        } else {
            exd.mQLog(trace, "Файл не загружен " + r.SZFULLFN.str());
        }
        rows.add(r);
        // Rows that could not be loaded count too. At the limit the counter returns to 0, which
        // makes the next accepted file open a new archive.
        if (++s.filesInArchive == kMaxArchiveFiles)
            s.filesInArchive = 0;
    }
    // The archive rows' counts and sizes, from the last row up.
    int count = 0, size = 0;
    // An archive row stands before its files, so going upwards its totals are complete when it is
    // reached. For the rows A1, f, f, A2, f, A2 gets 1 and A1 gets 2. In an archive row SZOKUD
    // holds this count.
    for (std::size_t i = rows.records(); i >= 1; --i) {
        tqBgFileRow& r = rows[i];
        if (r.LLEVEL == 2) {
            ++count;
            size += r.LFILESIZE;
        } else {
            r.SZOKUD = std::to_string(count);
            r.LFILESIZE = size;
            count = size = 0;
        }
    }
    return static_cast<int>(rows.records());
}

// Groups the rows into archives, makes the signatures, then builds and sends the archives one by
// one. Returns 0 when done or when there is nothing to do, and -1 on a stop. A stop in a later
// archive does not take back those already written, journaled and moved. The rows are freed on
// every return, so another run needs a new mScan.
int cEXD_BG::mRunMake(Queue<tqRunMsg>& trace, Queue<tqBgFileRow>& rows, int32_t date,
                      std::string_view pin, const tqCertList* cert, int32_t formId) {
    cEXD& exd = *PCEXD;
    auto log = [&](const std::string& t) { exd.mQLog(trace, kPrefix + t); };
    // Points into the rows queue: no row may be added or freed while archives is in use, which is
    // why rows.free() comes last.
    struct Archive {
        tqBgFileRow* row;
        std::vector<tqBgFileRow*> files;
    };
    std::vector<Archive> archives;
    int files = 0, receipts = 0, qualified = 0;
    exd.mQLog(trace, "-------- Запуск " + kPrefix);
    StatusWindow status(exd);
    exd.mWStatus_SetProp(exd.ESTATUS1, cEXD::StatusProp::Text, "Загрузка файлов в память");
    for (tqBgFileRow& r : rows) {
        if (r.LLEVEL == 1) {
            // One transport file still waiting in the output folder stops the whole run before any
            // key is loaded. The early returns still close the status window through its
            // destructor.
            if (fs::exists(r.SZFULLFN.view())) {
                message("Прерывание", "В выходной папке уже есть файл " + r.SZDESC.str() +
                                          "|Отправьте его и попробуйте вновь.");
                exd.mQLog(trace, "выполнение mFM443_mRunMake прервано: выходной файл уже "
                                 "существует: " +
                                     r.SZDESC.str());
                rows.free();
                return -1;
            }
            // A file row belongs to the last archive row seen. Files not loaded are left out here,
            // so they are neither packed, journaled nor moved and stay in the sending folder.
            archives.push_back({&r, {}});
        } else if (r.loaded && !archives.empty()) {
            archives.back().files.push_back(&r);
            ++files;
            receipts += r.LACTION == 1 || r.LACTION == 2;
            qualified += r.LACTION == 3;
        }
    }
    if (!files) {
        log(" Нет отмеченных записей - завершение");
        rows.free();
        return 0;
    }
    log(" Записей на обработку: " + std::to_string(files));

    int rc = 0;
    cCrypt32* c = exd.PCCRYPT32;
    cCrypt32::Cert signer = nullptr;
    intptr_t prov = 0;
    cExdKeys keys(exd);
    // Held until the method returns, so it spans all the key changes below.
    auto lock = cExdKeys::keyUse();
    std::string signKey, signName, signText;
    auto chooseSign = [&]() {
        // The former key is dropped before a new one is chosen, and signKey is emptied so that no
        // number from the earlier choice is passed on.
        keys.mDeleteVirtualDisk();
        signKey.clear();
        if (keys.mSetSign(cExdKeys::eSignFTS, signKey, signName) != 1) {
            message("Ключ подписи не выбран",
                    "Ключ подписи для ФТС не загружен: гарантии не подписаны и не отправлены."
                    "||Подробности: ~self.pcEXD.mSetSign(eSignFTS, loc:szSign, loc:szSignAlias)",
                    Icon::Error);
            log(" Ключ подписи не выбран - прерывание");
            return false;
        }
        // This text also goes into the journal records, so it is kept to 64 characters; a long
        // name can push the key number out of it.
        signText = (signName + " " + signKey).substr(0, 64); // key name, then number
        return true;
    };

    if (qualified) {
        const std::string serial = cert ? cert->SZSERIALNUMBER.str() : std::string();
        const std::string store = cert ? cert->SZSTORAGE.str() : std::string("MY");
        log(" УКЭП необходима - ищем сертификат SN = " + serial + " в хранилише " + store);
        // signer can come only from c, so a null c ends in the branch below. The later calls
        // through c for qualified signatures rely on this and do not test it again.
        if (c)
            signer =
                c->mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, serial,
                                 cert ? cert->SZSERVER.view() : "", store.empty() ? "MY" : store);
        if (!signer) {
            const std::string text = "Сертификат отправителя не найден|Cert = " +
                                     (cert ? cert->SZNAME.str() : std::string()) +
                                     "|Store = " + store + "| SerialNumber = " + serial;
            log(text);
            message("Сертификат не найден",
                    "Сертификат для УКЭП гарантий не найден: гарантии не отправлены."
                    "||Подробности: " +
                        text,
                    Icon::Error);
            rows.free();
            return -1;
        }
        // The PIN is set only when one was given and the key could be acquired. A failure here
        // does not stop the run; the signing itself decides.
        if (!pin.empty() && c->mCryptAcquireCertificatePrivateKey(signer, prov) == 1)
            c->mCryptSetProvParam(prov, capi::kKeyExchangePin, pin);
    }
    log(" УКЭП - сертификат найден");

    // Receipts signed with the customs key: a failure stops the run before anything is packed.
    if (receipts) {
        status.step(1, "1. Установка КА");
        exd.mWStatus_SetPropLong(exd.EPROGRESS1, cEXD::StatusProp::RangeHigh, 5);
        log(" Поиск ключа подписи");
        if (!chooseSign())
            rc = -1;
        else
            log(" Ключ для подписи  " + signText);
        status.rows(int32_t(rows.records()));
        int32_t at = 0;
        for (Archive& a : archives) {
            // The break on a signing error leaves only the loop over the files, so rc is tested
            // here to end the outer loop as well.
            if (rc)
                break;
            status.row(++at);
            log("  " + a.row->SZSTR.str() + "  " + a.row->SZDESC.str() + " " +
                a.row->SZFULLFN.str() + " " + a.row->SZARHPATH.str());
            for (tqBgFileRow* f : a.files) {
                status.row(++at);
                if (f->LACTION != 1 && f->LACTION != 2)
                    continue;
                status.row(at, f->SZSTR.view());
                const std::size_t before = f->DATA.size();
                // Signs in place: on 0 DATA holds the signed bytes, and these go into the archive.
                // The size is taken beforehand for the log.
                if (int e = keys.mSignMem(f->DATA, signKey)) {
                    log(" Ошибка подписи " + std::to_string(e));
                    exdWBotho(exd).mShowErrorStr(e, kPrefix + " mSignMemEx", signKey);
                    rc = -1;
                    break;
                }
                log(" " + f->SZSTR.str() + ". Подписано: " + signText + ". Размер \"до\": " +
                    std::to_string(before) + ", \"после\": " + std::to_string(f->DATA.size()));
                // mScan looks only for the ".arj" when it picks an index, so a run stopped after
                // this copy does not use up the archive's name.
                const std::string path = a.row->SZARHPATH.str() + f->SZSTR.str() + ".signed";
                log((keepCopy(path, f->DATA) ? " Подписанный XML сохранен в  "
                                             : " Ошибка сохранения подписанного XML в ") +
                    path);
            }
        }
    }
    // Qualified signatures of the guarantees: every one made and verified, or the run stops.
    for (Archive& a : archives) {
        for (tqBgFileRow* f : a.files) {
            // All guarantees of all archives are signed before the first archive is packed, so one
            // bad signature means that no transport file is written. After an error the remaining
            // files are passed over.
            if (rc || f->LACTION != 3)
                continue;
            // The signature goes to GSIGN and is checked as a detached one against DATA; it
            // becomes a member of its own beside the guarantee.
            if (c->mCryptSignMessage(signer, f->DATA, true, f->GSIGN) != 1) {
                log(" Ошибка УКЭП подписи для " + f->SZSTR.str());
                rc = -1;
                continue;
            }
            log(" УКЭП создана для " + f->SZSTR.str() + " размер " +
                std::to_string(f->DATA.size()));
            if (c->mCryptVerifyDetachedMessageSignature(f->GSIGN, f->DATA, nullptr) != 0) {
                log(" Подпись УКЭП верна (доп. проверка)");
            } else {
                // The error text is taken before anything is logged or shown, since other system
                // calls can replace the last error.
                const std::string t =
                    " Подпись не верна: " + cCrypt32::mGetErrorText(capi::lastError());
                log(t);
                message("Подпись УКЭП не верна",
                        "УКЭП гарантии " + f->SZSTR.str() +
                            " не прошла проверку: гарантии не отправлены.||Подробности:" + t,
                        Icon::Error);
                rc = -1;
            }
        }
    }

    // Each archive: packed, encrypted, signed, wrapped; its transport file written, then
    // journaled, then its files moved.
    if (!rc) {
        status.step(3, "3. Создание тр. файлов");
        status.rows(int32_t(archives.size()));
    }
    int32_t built = 0;
    for (Archive& a : archives) {
        // An archive row whose files all failed to load is passed over: it gets no transport file
        // and no journal record.
        if (rc || a.files.empty())
            continue;
        const std::string N = a.row->SZSTR.str(), F = a.row->SZARHPATH.str(),
                          T = a.row->SZDESC.str(), P = a.row->SZFULLFN.str();
        // Set again for each archive, because the one before left the window at step 5.
        status.step(3, "3. Создание тр. файлов");
        status.row(++built, N);
        // Finds out before packing whether the signing key can be had. The encryption keys take
        // its place below, so it is chosen once more for the signature itself.
        if (!chooseSign()) {
            rc = -1;
            break;
        }
        const std::string inner = N + ".ARJ";
        log(" Создаем архив в памяти с именем: " + inner);
        // The members point at the bytes in DATA and GSIGN, so these must not change until
        // mARJ_WriteMembers is done. A guarantee signed in this run adds two members: two files,
        // one of them with LACTION 3, make three.
        std::vector<ArjMemberIn> members;
        const DateTime now = localNow();
        for (tqBgFileRow* f : a.files) {
            members.push_back({f->SZSTR.view(), f->DATA.data(), int32_t(f->DATA.size()),
                               f->LFILEDATE, f->LFILETIME});
            if (f->LACTION == 3 && !f->GSIGN.empty())
                members.push_back({f->SZFN_SIGN.view(), f->GSIGN.data(), int32_t(f->GSIGN.size()),
                                   now.date, now.time});
        }
        cUnArj arj;
        std::string archive;
        uint32_t length = 0;
        if (arj.mARJ_WriteMembers(inner, members, archive, length) != 0 || length == 0) {
            log("Ошибка! Архив в памяти: данные нулевые");
            message("Архив не создан",
                    "Архив гарантий " + inner +
                        " не создан: гарантии не отправлены.||Подробности: Ошибка! Архив в "
                        "памяти: данные нулевые",
                    Icon::Error);
            rc = -1;
            break;
        }
        // Cut to the length reported, so that only the archive's own bytes are encrypted and
        // signed.
        archive.resize(length);
        listMembers(exd, trace, archive);
        exd.mQLog(trace, "Создан архив в памяти с именем: " + inner +
                             " размер: " + std::to_string(length));
        // On Windows, where case in names does not matter, this is the file mScan looks for. Once
        // it is written the index counts as taken: if the run stops later, the next scan gives the
        // files the next free number.
        std::string path = F + N + ".ARJ";
        exd.mQLog(trace, (keepCopy(path, archive) ? " Подписанный архив сохранен в "
                                                  : " Ошибка сохранения подписанного архива в ") +
                             path);
        // The signing key's disk is removed before the encryption keys are loaded; signKey is not
        // used again until chooseSign has run anew.
        keys.mDeleteVirtualDisk();
        std::string own, recipient, error;
        if (keys.mSetCrypt_Short(cExdKeys::eSignFTS, own, recipient, error) != 1) {
            log("ошибка mGetCrypt");
            message("Ключ шифрования не выбран",
                    "Ключи шифрования для ФТС не загружены: гарантии не зашифрованы и не "
                    "отправлены.||Подробности: " +
                        kPrefix + "ошибка mGetCrypt",
                    Icon::Error);
            message("Ключ шифрования не выбран",
                    "Ключ отправителя \"" + own + "\", ключ получателя \"" + recipient +
                        "\": проверьте настройки \"Шифровать ключом\" и \"Шифровать для\".|" + error,
                    Icon::Error);
            rc = -1;
            break;
        }
        const std::size_t plain = archive.size();
        // An empty or blank setting gives 0.
        const int asFile = std::atoi(std::string(trim(exd.SZFTSCODEASFILE.view())).c_str());
        const bool forSender = exd.FFTSCODEANDFORSENDER != 0;
        // Encrypts in place: from here archive holds the encrypted bytes, and plain keeps the
        // earlier size for the log.
        if (keys.mCryptMem(archive, asFile, forSender, recipient, own) != 1) {
            log("mCryptMem не зашифровано - прерывание");
            rc = -1;
            break;
        }
        log(" " + inner + ". Зашифрован " + own + " для " + recipient +
            (forSender ? "," + own : "") + ". Размер \"до\": " + std::to_string(plain) +
            ", \"после\": " + std::to_string(archive.size()));
        path = F + N + ".ARJ.enc";
        (void)keepCopy(path, archive);
        // The signature is made over the encrypted archive, so the signing key has to be brought
        // back after the encryption keys.
        if (!chooseSign()) {
            rc = -1;
            break;
        }
        if (int e = keys.mSignMem(archive, signKey)) {
            log(" Ошибка подписи транспортного файла (" + path + "): " + std::to_string(e));
            exdWBotho(exd).mShowErrorStr(e, kPrefix + ".SignMemEx 2", signKey);
            rc = -1;
            break;
        }
        log("Архив в памяти (" + path + ") подписан: " + signText +
            " размер \"после\": " + std::to_string(archive.size()));
        (void)keepCopy(path + ".sign", archive);
        log("Создаем выходной транспортный архив в памяти с именем: " + T);
        std::string wrapped;
        uint32_t wrappedLength = 0;
        // The signed and encrypted archive becomes the single member of the transport file, still
        // under the name in inner. So "fts545.007" holds one ".ARJ" entry, whose bytes are not a
        // plain archive any more.
        if (arj.mARJ_BuffInMem(T, wrapped, int32_t(archive.size()), archive.data(), inner,
                               wrappedLength) != 0 ||
            wrappedLength == 0) {
            log("Ошибка! Транспортный архив в памяти: данные нулевые");
            message("Транспортный файл не создан",
                    "Транспортный файл " + T +
                        " не создан: гарантии не отправлены.||Подробности: Ошибка! "
                        "Транспортный архив в памяти: данные нулевые",
                    Icon::Error);
            rc = -1;
            break;
        }
        wrapped.resize(wrappedLength);
        listMembers(exd, trace, wrapped);
        log(" Создан Транспортный архив в памяти: " + T +
            " размер: " + std::to_string(wrappedLength));
        // This copy goes to the dated folder; the file for the transport is written to P only
        // after the journal has its records.
        path = F + T;
        exd.mQLog(trace, (keepCopy(path, wrapped) ? " Файл на отправку сохранен в "
                                                  : " Ошибка сохранения файла на отправку в ") +
                             path);
        keys.mDeleteVirtualDisk();
        // The journal before the transport file: a file the transport can take always has its
        // records, and a run cut short between the two leaves records the next run finds again.
        status.step(4, "4. Сохранение в базе");
        ExdJournal& j = exd.journal();
        ExdSentBatch batch(j);
        // The group record comes first because each file's record refers to it through gf. A
        // result of 0 or less counts as a failure and skips the loop.
        const int32_t gf = batch.groupFile(N + ".arj", date, 14);
        bool journaled = gf > 0;
        for (std::size_t i = 0; journaled && i < a.files.size(); ++i) {
            const tqBgFileRow* f = a.files[i];
            const int32_t sent =
                batch.sent(formId, f->LCTRLSUM, gf, signText, f->SZDTMF.view(),
                           f->SZDTMO.view(), f->SZRNKO.view(), f->SZOKUD.view());
            journaled = sent > 0;
            // Stores the bytes as read from the folder, without the customs signature. Its result
            // does not affect journaled.
            if (journaled)
                j.mSaveKVTFileInDB_Short(sent, 3, f->SZBUFF, f->SZSTR.view());
        }
        if (!journaled) {
            // Some of the files may have their records already, so the batch is taken back as a
            // whole.
            batch.undo();
            const std::string text =
                "Записи об отправке не добавлены в журнал: файл на отправку не выложен " + P;
            exd.mQLog(trace, " " + text);
            message("Гарантии не отправлены", text, Icon::Error);
            rc = -1;
            break;
        }
        if (!writeTransport(P, wrapped)) {
            // Without the transport file nothing was sent, so the records just made are withdrawn
            // and the source files stay where they are.
            batch.undo();
            exd.mQLog(trace, " Ошибка сохранения файла на отправку для транспорта " + P);
            message("Файл на отправку не записан",
                    "Транспортный файл не записан в выходную папку: гарантии не отправлены."
                    "||Подробности: Ошибка сохранения файла на отправку для транспорта|" +
                        P,
                    Icon::Error);
            rc = -1;
            break;
        }
        exd.mQLog(trace, " Файл на отправку для транспорта сохранен в " + P);
        status.step(5, "5. Перенос исходных файлов");
        Queue<tqFileOrder> moves;
        // Only now are the sources moved, under their own names, next to the copies. Had they gone
        // earlier, a stop in between would have left nothing for the next scan to find.
        for (tqBgFileRow* f : a.files) {
            tqFileOrder o;
            o.SZFN1 = f->SZFULLFN.view();
            o.SZFN2 = F + f->SZSTR.str();
            o.LACTION = 2;
            moves.add(o);
        }
        exd.mRunFile2Arh(moves, trace);
    }
    // Failures after the certificate was found set rc and fall through to here instead of
    // returning, because the key disk, the certificate and the provider handle are released only
    // at this point. An early return added above would have to do the same.
    keys.mDeleteVirtualDisk();
    if (signer)
        c->mCertFreeCertificateContext(signer);
    if (prov)
        c->mCryptReleaseContext(prov);
    rows.free();
    return rc;
}

} // namespace tq::modules::guarantees
