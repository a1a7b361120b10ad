// The received guarantee archives: the customs archive "FTCBG" (its signed, encrypted members
// each hold an inner archive of answers, their qualified signatures and receipts) and the
// territorial office's notice archive "UVARHBG". Each fills the archive entry's file list.
#include "regulators/guarantees/bg_in_row.h"
#include "regulators/guarantees/cexd_bg.h"

#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/guarantees/bg_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace tq::modules::guarantees {

using namespace tq::intake;

namespace {

// The register's reason for a member of another bank.
constexpr std::string_view kOtherBank = "Не для этого банка";

// A yyyymmdd text as a day number; 0 when it is none.
int32_t ymdDate(std::string_view s) {
    // Only the first eight characters count: "20240315_x" gives 15 March 2024. They are checked to
    // be digits first, because std::stoi would throw on other text.
    if (s.size() < 8)
        return 0;
    for (std::size_t i = 0; i < 8; ++i)
        if (s[i] < '0' || s[i] > '9')
            return 0;
    auto n = [&](std::size_t at, std::size_t len) {
        return std::stoi(std::string(s.substr(at, len)));
    };
    return dateFromYmd(n(0, 4), n(4, 2), n(6, 2));
}

// A name split at "_", with at least `count` parts (the missing ones empty).
std::vector<std::string> parts(std::string_view name, std::size_t count = 4) {
    // The callers use p[0] to p[3] without looking at the size, so a short name has to be filled
    // up: "EDBG_0123" gives "EDBG", "0123" and two empty parts. Extra parts are kept.
    std::vector<std::string> p = nameParts(name);
    if (p.size() < count)
        p.resize(count);
    return p;
}

// The values of the answer's elements of those names, each from the last element so named (read
// as XML: entities and the text's encoding resolved); all empty when the text is no XML.
std::map<std::string, std::string> answerValues(std::string_view xml,
                                                std::initializer_list<std::string_view> names) {
    std::map<std::string, std::string> out;
    // Puts each wanted name into the map with an empty value. The loop below then recognises
    // wanted elements by finding them, and an element missing from the answer still has an entry.
    for (std::string_view n : names)
        out[std::string(n)];
    cXML reader;
    tqXML q;
    if (reader.mBuff2XML(q, "Ответ", xml, "") >= 0)
        for (std::size_t i = 1; i <= q.records(); ++i)
            if (const tqXMLEntry t = q[i]; t.isElement())
                if (auto it = out.find(std::string(t.STR())); it != out.end())
                    it->second = cXML::decodeEntities(t.value(), cXML::Refs::kRefUnicode);
    reader.mFreeQueue(q);
    return out;
}

// The time counts hundredths of a second from 1 at midnight, hence the subtraction. 4530001 gives
// 45300 seconds and so "123500"; 0 or less gives "000000".
std::string hmsOf(int32_t time) {
    if (time <= 0)
        return "000000";
    const int32_t s = (time - 1) / 100;
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", s / 3600 % 100, s / 60 % 60, s % 60);
    return b;
}

// A refused member as received, put into the quarantine folder of the archive (under the
// dated folder of the guarantee archives) and noted in the quarantine register with the
// reason: its path, or "" when it was not put there (logged).
std::string quarantine(cEXD& exd, const QAR& e, const std::string& P, const std::string& name,
                       std::string_view data, std::string_view reason) {
    // Both names become part of a path, so each must be a plain name without folders. An empty
    // base folder, one with "~" in it, or a member without bytes is also turned down, and then
    // nothing is written.
    const std::string base = trimmedBoth(bgSavePath(exd));
    const std::string archive = trimmedBoth(e.NAME.view());
    if (base.empty() || data.empty() || !fs::isPlainName(name) || !fs::isPlainName(archive) ||
        base.find('~') != std::string::npos) {
        exd.mLog(P + " файл НЕ отложен в карантин: " + name, 2);
        return {};
    }
    // The dated folder follows the entry's LDATE_GF, or today when that is 0. Callers therefore
    // set the date from the member's name before they refuse it.
    const std::string folder =
        cEXD_BG::mArhFolder(base, e.LDATE_GF ? e.LDATE_GF : today(), archive) + "Quarantine\\";
    const std::string path = folder + name;
    if (!fs::createFolders(folder).ok() || !fs::writeAtomic(path, data).ok()) {
        exd.mLog(P + " файл НЕ отложен в карантин: " + path, 2);
        return {};
    }
    exd.mLog(P + " файл отложен в карантин: " + path, 2);
    (void)ExdQuarantine(exd).note(path, reason);
    return path;
}

// A member unpacked and its transport signature checked with the key folder of the kind: true
// when both hold (the check's text added to the archive's result, the member's moment kept);
// false, logged, when either fails: such a member is not filed, and one whose signature failed
// is kept in quarantine. `said` is the archive's result text before the check.
bool takeMember(ExdIntakeService& in, const QAR& src, const qArjList& m, int keyKind,
                const std::string& P, QAR& e, std::string& data, std::string* said = nullptr,
                std::string* asReceived = nullptr) {
    cEXD& exd = in.exd();
    const std::string name = trimmedBoth(m.SZFN.view());
    // A member that does not unpack is only logged: the entry's status stays as it was and there
    // are no bytes to put into quarantine.
    if (in.unpack(src, m, data) != 0) {
        exd.mLog(P + " Ошибка встроенного UnArj: " + name, 2);
        return false;
    }
    exd.mLog(P + " Файл разархивирован: " + name, 1);
    std::string R;
    // checkSign changes `data` in place. Quarantine must hold the member with its signature, both
    // here and in a caller whose decryption fails later.
    const std::string received = data; // the check strips the signature
    if (asReceived)
        *asReceived = received;
    const bool valid = in.checkSign(data, keyKind, R) == 0;
    // Gets the same text as the entry's result below: what stood there before plus the outcome of
    // this check.
    if (said)
        *said = trimmedBoth(e.SZRESULTAT.view()) + " " + R;
    e.SZRESULTAT = trimmedBoth(e.SZRESULTAT.view()) + " " + R;
    if (!valid) {
        exd.mLog(P + " mCheckMEMSignEx вернул ошибку " + R + " " + name, 2);
        e.FOK = -1;
        quarantine(exd, e, P, name, received, ExdQuarantine::kBadSignature);
        return false;
    }
    exd.mLog("----Подпись верна " + R, 1);
    // Reached only with a valid signature, so a refused member does not change the entry's time.
    e.ARJDATE = m.DDATE;
    e.ARJTIME = m.TTIME;
    return true;
}

} // namespace

// Lists the inner archive, classifies and parses each file into a row, checks the signatures
// against their answers, then sorts. Rows are added to what the queue holds, so the caller empties
// it first. Returns -1 when the data is no archive that can be listed; a single bad file inside
// still gives 0.
int cEXD_BG::mReadFtsInner(std::string_view arj, Queue<tqBgInRow>& rows) {
    cEXD& exd = *PCEXD;
    const std::string P = "cBG.mScanKVT_ARJ_onType_FTS545";
    cUnArj un;
    Queue<qArjList> list;
    // Anything but an ARJ archive (its header begins 60 EA) is refused before it is listed.
    if (arj.size() < 2 || static_cast<unsigned char>(arj[0]) != 0x60 ||
        static_cast<unsigned char>(arj[1]) != 0xEA ||
        un.mARJ_ListBuff(arj.data(), static_cast<uint32_t>(arj.size()), list) != 0)
        return -1;
    // The archive's own entry is in the list too and is not counted.
    exd.mLog(P + " в архиве " + std::to_string(list.records() ? list.records() - 1 : 0) + " ", 1);
    // The answers and their signatures, paired by the file name without its extension.
    std::map<std::string, std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 1; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        const std::string name = trimmedBoth(m.SZFN.view());
        tqBgInRow r;
        // The archive's own entry names the folder its files are kept in: a name that would
        // leave that folder is not taken.
        if (m.LEVEL == 1 && i == 1 && !fs::isPlainName(name)) {
            exd.mLog(P + " имя вложенного архива не годится для папки: " + name, 2);
            continue;
        }
        // Entries that are not files become level 1 rows and are not unpacked.
        if (m.LEVEL != 2) {
            r.LEVEL = 1;
            r.STR = name;
            r.SZFN = name;
            rows.add(r);
            continue;
        }
        std::string data;
        if (un.mUnARJ_Member2Heap(arj, m, data) != 0) {
            exd.mLog(P + " Ошибка встроенного UnArj: " + name, 2);
            continue;
        }
        // Split at the first dot. The part before it gives both the kind and the key that pairs an
        // answer with its signature, so the two must share it exactly.
        const std::size_t dot = name.find('.');
        const std::string base = name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        exd.mLog(P + " " + base + " " + ext, 1);
        const std::vector<std::string> p = parts(base);
        const std::string first = upper1251(p[0]);
        // The extension is tested first: a signature has the same base name as its answer, so
        // "EDBG_0123_20240315_0001.sign" would otherwise pass for an answer. A file that fits no
        // case keeps kind 0 and gets a row without text.
        int32_t kind = 0;
        if (upper1251(ext) == "SIGN")
            kind = 3;
        else if (first == "KVESBG")
            kind = 1;
        else if (first == "RRARHBG")
            kind = 4;
        else if (first == "EDBG")
            kind = 2;
        exd.mLog(P + " Файл в архиве: " + name + " тип " + std::to_string(kind), 1);
        r.STR = name;
        r.LEVEL = 2;
        r.LTYPEREC = kind;
        r.LFILESIZE = static_cast<int32_t>(m.ORIGINAL_SIZE);
        r.LFILEDATE = m.DDATE;
        r.LFILETIME = m.TTIME;
        const std::string fileMoment = journalDate(m.DDATE) + hmsOf(m.TTIME);
        // Keeps the text twice: as received, which the signature check below needs, and as a
        // converted copy for reading. Conversion works in place, so it is given its own string.
        auto texts = [&] {
            r.SZBUFFFILE = data;
            std::string shown = data;
            exd.mXMLBuff2Text(shown, shown.size());
            r.SZBUFF = shown;
        };
        // A receipt not read whole binds nothing: its line tells why.
        auto unread = [&](const std::string& why) {
            exd.mLog(P + " квитанция " + name + " не прочитана: " + why, 2);
            r.FOK = -1;
            r.SZRESULT = "Квитанция не прочитана";
            r.SZSTR2 = why;
            rows.add(r);
        };
        std::string why;
        if (kind == 1) {
            texts();
            if (mParse_KVT_ES(exd, r.GFTS, data, &why) < 0) {
                unread(why);
                continue;
            }
            std::string es = trimmedBoth(r.GFTS.ES.view());
            // The name of the message the receipt answers, without its extension, yields the
            // search values. "EDBG_0123_20240315_0001.xml" gives OKUD "EDBG0001", bank "0123" and
            // date "20240315".
            const std::vector<std::string> q = parts(es.substr(0, es.rfind('.')));
            r.SZDATE = q[2];
            r.SZRNKO = q[1];
            r.SZOKUD = q[0] + q[3];
            // Only "0" counts as accepted. Any other result, an empty one included, is a
            // rejection, explained by the first error record.
            if (trimmedBoth(r.GFTS.REZ_ES.view()) != "0") {
                r.FOK = -1;
                r.SZRESULT = r.GFTS.GERRORREC[0].NAM_ERR.view();
                r.SZSTR2 = trimmedBoth(r.GFTS.GERRORREC[0].KOD_ERR.view()) + " " +
                           trimmedBoth(r.GFTS.GERRORREC[0].NAM_ERR.view());
            } else {
                r.FOK = 1;
                r.SZRESULT = "Принят";
            }
            // Finds the sent record by the three values cut from the name, so it must come after
            // they are set.
            r.ID_SENT = exd.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0, r.SZDATE.view(),
                                                               r.SZRNKO.view());
            r.SZFN = es;
            r.STR1 = r.SZOKUD.view();
            r.SZDTMG = journalDate(r.GFTS.DATE_KVIT) + hmsOf(r.GFTS.TIME_KVIT);
        } else if (kind == 2) {
            texts();
            // The answer's own name has the same layout: first and fourth part make the OKUD, the
            // second is the bank, the third the date.
            r.SZOKUD = p[0] + p[3];
            r.SZDATE = p[2];
            r.SZDTMO = p[2];
            r.SZDTMG = fileMoment;
            r.SZRNKO = p[1];
            // Says that the answer arrived, not what was decided: FOK stays 0 and the decision
            // goes into SZSTR2.
            r.SZRESULT = "Принято";
            auto v = answerValues(data, {"Решение", "Причина", "НомерГарант"});
            r.SZSTR2 = v["Решение"] + " " + v["Причина"] + " БГ № " + v["НомерГарант"];
        } else if (kind == 3) {
            r.PBIN = std::make_shared<const std::string>(data);
            r.LENBIN = static_cast<int32_t>(data.size());
            // Holds the file name for now. The check below replaces it with its outcome, so a
            // signature without an answer keeps the name.
            r.STR1 = name;
            r.SZDATE = p[2];
            r.SZDTMO = p[2];
            r.SZDTMG = fileMoment;
            r.SZRNKO = p[1];
            r.SZOKUD = p[0] + p[3];
        } else if (kind == 4) {
            texts();
            tqKvtArh g;
            if (mParse_KVT_ARH(exd, data, g, &why) < 0) {
                unread(why);
                continue;
            }
            // A result other than "0" or "1" leaves FOK at 0, unknown, and the result text empty.
            const std::string rez = trimmedBoth(g.REZ_ARH.view());
            if (rez == "0") {
                r.FOK = 1;
                r.SZRESULT = "Архив принят";
            } else if (rez == "1") {
                r.FOK = -1;
                r.SZRESULT = "Архив НЕ принят";
            }
            r.SZSTR2 = r.SZRESULT.view();
            r.STR1 = g.ARH.view();
            // For this kind the field carries the moment of the receipt, not a file name.
            r.SZFN = journalDate(g.LDATE_KVIT) + hmsOf(g.LTIME_KVIT);
        }
        rows.add(r);
        // records() is the number of the row just added. If a base name comes twice, the later row
        // takes the place in the pair.
        if (kind == 2)
            pairs[base].first = rows.records();
        else if (kind == 3)
            pairs[base].second = rows.records();
    }
    // The qualified signatures of the answers, over the answer's bytes as received.
    for (const auto& [key, at] : pairs) {
        // Rows count from 1, so 0 means that half of the pair did not come and there is nothing to
        // check.
        if (!at.first || !at.second)
            continue;
        const tqBgInRow& answer = rows[at.first];
        tqBgInRow& sign = rows[at.second];
        cCrypt32* c = exd.PCCRYPT32;
        cCrypt32::Cert signer = nullptr;
        // Verified against the text as received, since the readable copy would no longer match the
        // signature. Only a result above 0 counts as valid.
        if (c && sign.PBIN &&
            c->mCryptVerifyDetachedMessageSignature(*sign.PBIN, answer.SZBUFFFILE.view(), &signer) >
                0) {
            exd.mLog(P + " Подпись УКЭП верна", 1);
            sign.STR1 = "Подпись верна!";
            // The signer is tested separately: a valid signature without a certificate handed back
            // leaves SZSTR2 empty.
            if (signer) {
                GCMI g;
                c->mGetCertInfo(signer, g);
                sign.SZSTR2 = g.SZSUBJECT.view();
            }
        } else {
            // Fetched before anything else in this branch, because the logging and the message
            // could overwrite the last error.
            const std::string err = cCrypt32::mGetErrorText(capi::lastError());
            exd.mLog(P + " Подпись не верна: " + err, 2);
            error("Прием архива гарантий",
                  "УКЭП ответа " + trimmedBoth(answer.STR.view()) +
                      " не верна.||Подробности: Подпись не верна: " + err);
            sign.STR1 = "Подпись НЕ верна!";
            sign.SZSTR2 = err;
        }
        // The certificate context belongs to this loop and is released whether or not the check
        // succeeded.
        if (signer)
            c->mCertFreeCertificateContext(signer);
    }
    // Must stay after the pairing, which remembers rows by number. Folders and unrecognised files
    // have type 0 and come first, then receipts, answers, signatures and archive receipts.
    rows.sortBy([](const tqBgInRow& a, const tqBgInRow& b) { return a.LTYPEREC < b.LTYPEREC; });
    exd.mLog(P + " сортировка по lTypeRec", 1);
    return 0;
}

// Takes each FTCBG member through the same chain: bank number, signature, decryption, optional
// gzip, inner archive. A failure ends the work on that member and goes on to the next. The return
// value is -1 only when no intake service could be made; refused members show in e.FOK.
int cEXD_BG::mScanKVT_ARJ_onType_FTS545(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    (void)qAr;
    cEXD& exd = *PCEXD;
    const std::string P = "cBG.mScanKVT_ARJ_onType_FTS545";
    const std::unique_ptr<ExdIntakeService> made = exd.newIntake();
    if (!made)
        return -1;
    ExdIntakeService& in = *made;
    cExdKeys keys(exd);
    e.ID_SENT = -1;
    // Starts as accepted and is not set back to 1 in the loop, so one refused member marks the
    // whole entry.
    e.FOK = 1;
    e.LTYPE = 27;
    e.LSUBTYPE = 0;
    e.SZTIED = "2";
    e.FXML = 1;
    int32_t count = 0;
    const std::string bankRegn = trimmedBoth(exd.SZBANKREGN.view());
    // The members are read from a copy: the entry's data is replaced by the inner archive.
    QAR src;
    // A null pointer or a size of 0 or less gives an empty archive. `src` only borrows these
    // bytes, so `archive` must live as long as it does.
    const std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    src.PTR = const_cast<char*>(archive.data());
    src.LSIZE = static_cast<int32_t>(archive.size());
    // With transport type "2" no member is touched; the entry still gets its OKUD text and a count
    // of 0.
    if (trimmedBoth(exd.SZTRANSPORTTYPE.view()) != "2") {
        for (std::size_t i = 1; i <= list.records(); ++i) {
            const qArjList& m = list[i];
            if (m.LEVEL != 2)
                continue;
            const std::string name = trimmedBoth(m.SZFN.view());
            const std::vector<std::string> p = parts(name.substr(0, name.find('.')));
            if (upper1251(p[0]) != "FTCBG") {
                exd.mLog(P + " нераспознанный файл (" + p[0] + ") в архиве: " + name, 2);
                continue;
            }
            // Set before the bank check because the quarantine folder is dated by it. A part that
            // is no date gives 0, and quarantine then uses today.
            e.LDATE_GF = ymdDate(p[2]);
            e.SZDTMO = p[2];
            // A member for another bank is shown, refused and kept in quarantine.
            if (p[1] != bankRegn) {
                const std::string t = "Архивный файл \"" + name +
                                      "\" не для вас|Рег № банка в имени файла " + p[1] +
                                      " не совпадает в устанвкой " + bankRegn;
                exd.mLog(P + " " + t, 2);
                message("Отладка 16590", t, Icon::Warning);
                e.FOK = -1;
                std::string data;
                // Unpacked only to be kept: the signature of another bank's member is not checked
                // and its contents are not decrypted.
                if (in.unpack(src, m, data) == 0)
                    quarantine(exd, e, P, name, data, kOtherBank);
                continue;
            }
            e.SZGTD_ESDT = name;
            std::string data, said, received;
            // A member whose signature fails is shown, neither decrypted nor filed.
            if (!takeMember(in, src, m, 5, P, e, data, &said, &received)) {
                // The window is raised only when there are member bytes, as after a failed
                // signature check; takeMember has already logged the cause in either case.
                if (!data.empty())
                    error("Прием архива гарантий",
                          "Подпись архивного файла " + name +
                              " не верна: файл не принят и отложен в карантин||Подробности: " +
                              said);
                continue;
            }
            e.ARJCOUNT = 0;
            std::string text;
            // Comes after the signature check, which covers the encrypted bytes. On success `data`
            // holds the plain contents.
            if (keys.mDecryptn(data, 6, text) != 0) {
                exd.mLog(P + " mDeCryptMemAsFile вернул ошибку " + name, 2);
                e.FOK = -1;
                // Stores `received`, the member with its signature, not `data`, from which the
                // signature is already gone.
                quarantine(exd, e, P, name, received, ExdQuarantine::kNotDecrypted);
                continue;
            }
            exd.mLog(P + " файл расшифрован " + name + " " + text, 1);
            e.SZRESULTAT = trimmedBoth(e.SZRESULTAT.view()) + " " + text;
            // The decrypted member is kept in data\ under its own name, when that name stays
            // inside the folder.
            if (fs::isPlainName(name)) {
                // An older copy of the same name is removed first. The copy is a side product: if
                // it cannot be written, the intake goes on without it.
                const std::string copy = "data\\" + name;
                (void)fs::createFolders("data");
                (void)fs::removeFile(copy);
                if (fs::writeAtomic(copy, data))
                    exd.mLog(P + " выгруз в " + copy, 1);
            } else {
                exd.mLog(P + " имя файла не годится для выгрузки: " + name, 2);
            }
            // 1F 8B is the gzip signature; data without it goes on unchanged. A failed unpacking
            // is only logged here, and the test for an inner archive that follows decides whether
            // the member is taken.
            if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
                static_cast<unsigned char>(data[1]) == 0x8B)
                exd.mLog(P + (exd.mUnGZipBuff(data) == 0 ? " mUnGZipBuff распакован"
                                                         : " mUnGZipBuff ошибка распаковки"),
                         1);
            Queue<tqBgInRow>& rows = makeRows<tqBgInRow>(e.PQFNS);
            // The list is emptied for each member, so with several in one archive the entry shows
            // the rows of the last one that got this far.
            rows.free();
            if (mReadFtsInner(data, rows) != 0) {
                exd.mLog(P + " данные в архиве должны содержать вложенный архив(arj): " + name, 2);
                e.FOK = -1;
                continue;
            }
            ++count;
            // Frees the inner archive of a previous member before its pointer is replaced. The
            // block comes from the same heap and has one byte more than ARJSIZE counts.
            exd.PCIO->mHeapFree(e.ARJPTR);
            e.ARJPTR = exd.PCIO->mHeapAlloc(data.size() + 1);
            if (e.ARJPTR) {
                std::memcpy(e.ARJPTR, data.data(), data.size());
                e.ARJSIZE = static_cast<int32_t>(data.size());
            }
        }
    }
    e.SZOKUD = "БГ в ФТС (545П)";
    e.SZRESULTAT = trimmedBoth(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    return 0;
}

// Checks and parses the notice, finds the group file it names and adds a row for each sent record
// of that file still at status 0. Those rows carry the ID_SENT that ties the notice's result to
// the record.
int cEXD_BG::mScanKVT_ARJ_onType_FTS545_Uv(Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
    (void)qAr;
    cEXD& exd = *PCEXD;
    const std::string P = "fts545";
    const std::unique_ptr<ExdIntakeService> made = exd.newIntake();
    if (!made)
        return -1;
    ExdIntakeService& in = *made;
    e.ID_SENT = -1;
    e.FOK = 1;
    exd.mLog(P + " Вход", 1);
    int32_t count = 0;
    const std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    QAR src;
    src.PTR = const_cast<char*>(archive.data());
    src.LSIZE = static_cast<int32_t>(archive.size());
    for (std::size_t i = 1; trimmedBoth(exd.SZTRANSPORTTYPE.view()) != "2" && i <= list.records(); ++i) {
        const qArjList& m = list[i];
        if (m.LEVEL != 2)
            continue;
        const std::string name = trimmedBoth(m.SZFN.view());
        // The values are cut out at fixed positions, so the length must be exact. In
        // "UVARHBG_0123_20240315_001.xml" the bank is at 8 to 11 and the date at 13 to 20. A wrong
        // length ends the whole scan, not just this member.
        if (name.size() != 29) {
            exd.mLog(P + " Неверная длина имени файла " + std::to_string(name.size()) + " " + name,
                     2);
            error("Прием уведомления о гарантиях",
                  "Имя файла уведомления не из 29 символов: архив не обработан||Подробности: "
                  "mScanKVT_ARJ_onType_FTS545_Uv||Неверная длина имени файла " +
                      std::to_string(name.size()) + "|" + name);
            break;
        }
        e.SZRNKO = name.substr(8, 4);
        e.LDATE_GF = ymdDate(name.substr(13, 8));
        std::string data;
        // An unchecked notice sets no status.
        if (!takeMember(in, src, m, 1, P, e, data))
            continue;
        e.LTYPE = 27;
        e.LSUBTYPE = 0;
        e.SZTIED = "1";
        e.FXML = 1;
        // Replaces the entry's own data with the notice. The loop can still unpack further members
        // because `src` reads from the separate copy.
        in.setEntryData(e, data);
        if (std::string why; mParse_KVT_TU_ARH(exd, data, e.GUV_XML, &why) != 0) {
            // Not read whole: nothing in it is bound.
            exd.mLog(P + " уведомление не прочитано: " + why, 2);
            e.FOK = -1;
            e.ID_GF = 0;
            break;
        }
        // The group file is looked up by its name in capitals, so the case used in the notice does
        // not matter.
        const std::string arh = upper1251(trimmedBoth(e.GUV_XML.ARH.view()));
        e.ID_GF = exd.journal().mGet_ID_GF_szGF(arh);
        if (!e.ID_GF) {
            exd.mLog(P + " не найден групповой файл " + arh, 2);
            continue;
        }
        Queue<ZN_EXDSent> sent;
        exd.journal().mFill_qSent_By_ID_GF(e.ID_GF, sent);
        exd.mLog(P + " групповой файл " + arh + " имеет " + std::to_string(sent.records()) +
                     " записей",
                 1);
        // Taken from the notice only now that its group file is known.
        e.FOK = e.GUV_XML.FOK_;
        Queue<tqBgInRow>& rows = makeRows<tqBgInRow>(e.PQFNS);
        rows.free();
        tqBgInRow head;
        // The first row stands for the notice itself and holds its text; the sent records follow
        // below it at level 2. It is not counted.
        head.LEVEL = 1;
        head.STR = name;
        head.SZBUFFFILE = data;
        std::string shown = data;
        exd.mXMLBuff2Text(shown, shown.size());
        head.SZBUFF = shown;
        rows.add(head);
        for (const ZN_EXDSent& s : sent) {
            // A record with another status is logged and gets no row, so this notice does not
            // reach it.
            if (s.lStatus != 0) {
                exd.mLog(P + ". " + trimmedBoth(s.OKUD.view()) + " пропускаем: статус <> 0 " +
                             std::to_string(s.lStatus),
                         1);
                continue;
            }
            tqBgInRow r;
            r.LEVEL = 2;
            r.STR = trimmedBoth(s.OKUD.view());
            // The notice gives one result for the whole archive, so every record gets the same
            // text and the same FOK.
            r.STR1 = e.GUV_XML.REZ_ARH.view();
            r.SZRESULT = e.GUV_XML.REZ_ARH.view();
            r.SZDATE = trimmedBoth(s.DTMO.view());
            r.SZRNKO = trimmedBoth(s.RNKO.view());
            r.SZOKUD = trimmedBoth(s.OKUD.view());
            r.ID_SENT = r.CODE = s.ID;
            r.FOK = e.GUV_XML.FOK_;
            // Carries the sent record's control sum here, not a size in bytes.
            r.LFILESIZE = s.lCtrlSum;
            // The first record with a non-zero ID_List sets the entry's; later ones do not change
            // it.
            if (!e.ID_LIST)
                e.ID_LIST = s.ID_List;
            rows.add(r);
            ++count;
        }
        e.SZOKUD = "БГ в ФТС (545П)";
        // The same eight characters that gave LDATE_GF, kept here as text.
        e.SZDTMO = name.substr(13, 8);
        e.SZDTMR = e.GUV_XML.SZDTMR_.view();
    }
    e.SZRESULTAT = trimmedBoth(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    exd.mLog(P + " Выход", 1);
    return 0;
}

} // namespace tq::modules::guarantees
