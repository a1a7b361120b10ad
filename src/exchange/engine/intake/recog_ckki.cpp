// CKKI answers (TMP.ARJ with one encrypted, signed "_CKKI.XML" file) and the Bank of Russia
// office's notices on the bank's account-query archives ("uvz" texts).
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/intake/intake.h"
#include "formats/member_path.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>
#include <filesystem>
#include <mutex>

namespace tq {

using namespace intake;

namespace {

// Makes an owned copy, so the name outlives the list record it was read from.
std::string rt(std::string_view s) {
    return std::string(trimRight(s));
}

// A received name reduced to a plain file name of safe characters ("" when nothing is left).
std::string safeName(std::string_view name) {
    std::string rel;
    if (!safeMemberPath(name, rel, '\\'))
        return {};
    std::size_t cut = rel.rfind('\\');
    std::string base = cut == std::string::npos ? rel : rel.substr(cut + 1);
    for (char& c : base) {
        // The cast matters because isalnum is undefined for negative values, which Cyrillic bytes
        // are where char is signed. Bytes from 0xC0 up are the Russian letters of code page 1251
        // and are kept; a base name of "a b$.xml" would become "a_b_.xml".
        unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '.' || c == '_' || c == '-' || u >= 0xC0))
            c = '_';
    }
    // These two names stand for folders, so they count as nothing left and the caller writes no
    // file.
    return base == "." || base == ".." ? std::string() : base;
}

// Replaces the entry's data by a block of its own holding `data`.
void setData(cEXD& exd, QAR& e, std::string_view data, std::size_t extra = 0) {
    // Allocates first and frees afterwards, so that a failed allocation keeps the old data in
    // place. `data` must not point into the entry's present block, which is gone before the copy
    // is made.
    char* block = exd.PCIO->mHeapAlloc(data.size() + extra + 1);
    if (!block)
        return;
    exd.PCIO->mHeapFree(e.PTR);
    std::memcpy(block, data.data(), data.size());
    e.PTR = block;
    e.PSTR = block;
    e.LSIZE = static_cast<int32_t>(data.size());
}

} // namespace

// Reads the single answer in the archive: unpack, decrypt, check the signature, save to the
// folder, then file it in the entry. Only an answer whose signature check gives 0 is saved to disk
// or tied to a sent report; one that fails the check is still rendered for display.
int cExdIntake::mScanKVT_ARJ_onType_CKKI(QAR& e, const Queue<qArjList>& list) {
    const std::string P = "ЦККИ - ";
    cExdKeys keys(exd_);
    int count = 0;
    // The members are read from a copy of the archive: filing the answer replaces the
    // entry's data.
    QAR src;
    // An entry without data gives an empty copy; unpack then refuses each member, and the method
    // ends with the entry unchanged.
    std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    src.PTR = archive.data();
    src.LSIZE = static_cast<int32_t>(archive.size());
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        const std::string name = rt(m.SZFN.view());
        std::string data;
        if (unpack(src, m, data) != 0)
            continue;
        // Counts only the members that unpacked. A second one ends the scan, and what the first
        // has already filed in the entry stays there.
        if (++count >= 2) {
            exd_.mLog(P + " в архиве д.б. только один файл", 2);
            src.PTR = nullptr;
            return 0;
        }
        exd_.mLog(P + "Файл разархивирован: " + name, 1);
        std::string result;
        // The steps below go on with `data`, not with `result`, so the signature check and the
        // rendering both work on what this call leaves in `data`.
        const int drc = keys.mDecryptn(data, 1, result);
        if (drc != 0) {
            exd_.mLog(P + " Ошибка расшифрования файла (" + std::to_string(drc) + "): " + name, 2);
            continue;
        }
        exd_.mLog(P + " Файл  " + name + " успешно расшифрован. Отправитель " + ", Получатель  " +
                      std::string(exd_.SZVERBACODE.view()),
                  1);
        std::string R;
        // The check has to come before the saving and the binding below, because its outcome
        // decides both. `R` receives the text that is shown as the result or logged as the error.
        const int src_rc = checkSign(data, 1, R);
        e.SZRESULTAT = R;
        const bool trustedAnswer = src_rc == 0;
        if (!trustedAnswer)
            exd_.mLog(P + " mCheckMEMSignEx вернул ошибку " + R + " " + name, 2);
        else
            exd_.mLog("----Подпись верна " + R, 1);
        // The decrypted answer goes to the CKKI folder under a plain name, only when trusted.
        if (trustedAnswer) {
            // A blank setting falls back to a CKKI folder under the program's start folder.
            std::string folder(trim(exd_.SZCKKI_SAVEPATH.view()));
            if (folder.empty())
                folder = fs::fromPosix(fs::startFolder()) + "\\CKKI";
            // The name comes from the received archive, so it is reduced to a plain file name
            // before it is joined to the folder. When nothing usable is left, neither the folder
            // nor the file is created.
            const std::string base = safeName(name);
            if (!base.empty() && fs::createFolders(folder)) {
                std::error_code ec;
                std::filesystem::permissions(fs::toPosix(folder), std::filesystem::perms::owner_all,
                                             ec);
                const std::string out = fs::withBackslash(folder, fs::kBackslash) + base;
                if (fs::writeAtomic(out, data))
                    exd_.mLog(P + " Данные выгружены в файл " + out, 1);
                else
                    exd_.mLog(P + " Не удалось записать файл " + out, 2);
            }
        }
        // Filing.
        e.LTYPE = 14;
        // The code comes from the file name itself, whatever path the member claims.
        const std::size_t slash = name.find_last_of("/\\");
        const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
        // Takes the text before the first dot, at most 30 characters of it; a name without a dot
        // is used whole up to that length.
        std::string code = file.substr(0, file.find('.')).substr(0, 30);
        {
            // Only the first three parts of the name make the code, joined again with underscores;
            // further parts are dropped. The same code is the key of the journal search below.
            std::vector<std::string> parts = nameParts(code);
            code = parts[0] + "_" + parts[1] + "_" + parts[2];
        }
        e.SZOKUD = code;
        e.SZDTMG = journalDate(m.DDATE) + timeText(showTime(m.TTIME));
        e.FOK = 1;
        e.SZTIED = "2";
        setData(exd_, e, data);
        // Keeps the decrypted answer as received, since the entry's own data is replaced by the
        // readable rendering a few steps further on.
        e.SZORIGINBUFF = rt(data);
        std::string xml = data.substr(0, 63999);
        std::string render;
        exd_.mXMLBuff2TextEx(xml, render, data.size(), 0);
        // Drops the XML declaration together with the rest of its line. If the rendering has no
        // line break at all, nothing of it remains.
        if (render.compare(0, 5, "<?xml") == 0)
            render.erase(0, render.find('\n') == std::string::npos ? render.size()
                                                                   : render.find('\n') + 1);
        // Everything from this marker to the end is left out of the displayed text; the full
        // answer is still in SZORIGINBUFF.
        std::size_t cut = render.find("ResFullText");
        if (cut != std::string::npos)
            render.resize(cut);
        setData(exd_, e, render);
        // FOK was set to 1 above for both outcomes, so it has to be taken back here, and leaving
        // at this point keeps the journal search from setting ID_SENT.
        if (!trustedAnswer) {
            // Shown, never bound.
            e.FOK = 0;
            e.SZRESULTAT = "Подпись не принята: " + R;
            continue;
        }
        // A member without a date is not searched for. Otherwise the window runs from its day back
        // to seven days before, so day 1000 covers 993 to 1000, and an id of 0 means nothing was
        // found and leaves ID_SENT alone.
        const int32_t day = m.DDATE;
        if (day != 0)
            if (int32_t id = exd_.journal().mFindPrevSent_InDateRange(code, 0, day, day - 7,
                                                                      exd_.SZBANKREGN.view()))
                e.ID_SENT = id;
    }
    return 0;
}

int cExdIntake::mScanKVT_ARJ_onType_FNS211_UVZ(QAR& e, const Queue<qArjList>& list) {
    e.LTYPE = 20;
    e.LSUBTYPE = 1;
    QAR src;
    std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    src.PTR = archive.data();
    src.LSIZE = static_cast<int32_t>(archive.size());
    // With transport type "2" no member is read, and the entry receives only its type, its subtype
    // and the caption set at the end.
    if (exd_.SZTRANSPORTTYPE.view() != "2") {
        for (std::size_t i = 2; i <= list.records(); ++i) {
            const qArjList& m = list[i];
            const std::string name = rt(m.SZFN.view());
            // Five characters of the member's name must equal characters 5 to 9 of the bank's BIC.
            // The first member that differs ends the loop, so the ones behind it are not looked
            // at.
            const std::string mine = chars(exd_.SZBANKBIC.view(), 5, 9), theirs = chars(name, 4, 8);
            if (mine != theirs) {
                message("Отладка",
                        "Архивный файл \"" + name + "\" не для вас|БИК банка в имени файла " +
                            theirs + " не совпадает в устанвкой " + mine,
                        Icon::Warning);
                break;
            }
            {
                // The first six characters are read as year, month and day: "240315" gives 15
                // March 2024. A shorter piece leaves the day at 0, and that 0 is stored as well.
                const std::string d = chars(name, 9, 15);
                int32_t day = 0;
                if (d.size() >= 6)
                    day = dateFromYmd(2000 + std::atoi(d.substr(0, 2).c_str()),
                                      std::atoi(d.substr(2, 2).c_str()),
                                      std::atoi(d.substr(4, 2).c_str()));
                e.LDATE_GF = day;
            }
            e.SZGTD_ESDT = name.substr(0, name.find('.')).substr(0, 127);
            std::string data;
            if (unpack(src, m, data) != 0) {
                exd_.mLog("ФТС-ГТД - Ошибка встроенного UnArj: " + name, 1);
                continue;
            }
            exd_.mLog("ФНС402 - Файл разархивирован: " + name, 1);
            std::string R;
            const int rc = checkSign(data, 1, R);
            if (rc != 0)
                exd_.mLog("ФНС211 -  mCheckMEMSignEx вернул ошибку " + R + " " + name, 2);
            else
                exd_.mLog("----Подпись верна " + R, 1);
            e.SZSIGNBY = R;
            e.ARJDATE = m.DDATE;
            e.ARJTIME = m.TTIME;
            e.ARJSIZE = static_cast<int32_t>(m.ORIGINAL_SIZE);
            std::string text(data.data(), strnlen(data.data(), data.size()));
            e.SZORIGINBUFF = text;
            e.LORIGINBUFFLEN = static_cast<int32_t>(data.size());
            // The converted text has to be in the entry before the parser runs, because the parser
            // reads it from there. SZORIGINBUFF keeps the text in its original code page, and the
            // 512 spare bytes are not part of LSIZE.
            setData(exd_, e, cp866ToCp1251(text), 512);
            std::vector<std::pair<std::string, std::string>> files;
            // Cleared for each member, so the values of an earlier notice cannot show through when
            // no parser is provided.
            e.GTXT_UVONARJ = tqTxtUvOnArj();
            if (ExdUvOnArjParser parse = exd_.modules().uvOnArjParser())
                parse(exd_, std::string_view(e.PTR, e.LSIZE), e.GTXT_UVONARJ, files);
            else
                ExdModules::unprovidedReader(exd_, "mParseUvOnArj");
            const tqTxtUvOnArj& g = e.GTXT_UVONARJ;
            char rn[32] = {};
            exd_.mBankRegnNumFil8(rn, sizeof rn);
            e.SZRNKO = rn;
            e.SZDTMO = journalDate(e.LDATE_GF);
            e.SZDTMR = journalDate(g.LDATEUV) + timeText(showTime(g.LTIMEUV));
            e.SZTIED = "1";
            e.ID_SENT = -1;
            e.SZRESULTAT = g.SZRESULT.view();
            // This follows the assignment of the notice's own result and replaces it. Leaving here
            // keeps FOK from being set and the journal from being updated by a notice whose
            // signature failed.
            if (rc != 0) {
                // Not trusted: shown with its status, nothing of the bank's records changes.
                e.SZRESULTAT = "Подпись не принята: " + R;
                continue;
            }
            if (g.LRESULT == 1)
                e.FOK = 1;
            std::string reserve;
            const std::string arjName = upper(trimRight(g.SZFNARJ.view()));
            // Without an archive name the journal is not asked at all. On a hit, `reserve` brings
            // back the record's stored values as one text with bars between them.
            e.ID_GF =
                arjName.empty() ? 0 : exd_.journal().mGet_ID_GF_szGF_Type(arjName, 9, reserve);
            if (e.ID_GF != 0) {
                // LDATEREPORT | LDATEARJ | LTIMEARJ | LSIZEARJ | LCOUNT | LDATEIN | LTIMEIN |
                // LDATE3 | LTIME3 | LRESULT
                std::vector<std::string> v(10, "0");
                std::size_t at = 0;
                // Splits the stored text into ten fields, with "0" for the empty or absent ones:
                // "5||7" gives 5, 0, 7 and seven zeros. The test allows `at` to equal the length,
                // so that a text ending in a bar yields one last empty field; fields past the
                // tenth are ignored.
                for (std::size_t k = 0; k < 10 && at <= reserve.size(); ++k) {
                    std::size_t bar = reserve.find('|', at);
                    std::string part =
                        reserve.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
                    if (!part.empty())
                        v[k] = part;
                    if (bar == std::string::npos)
                        break;
                    at = bar + 1;
                }
                // Fields 0, 1, 2 and 4 keep what the journal held; the others take the notice's
                // values. The positions must follow the order listed above, since the text carries
                // no field names.
                v[3] = std::to_string(g.LFILESIZE);
                v[5] = std::to_string(g.LDATEARJ);
                v[6] = std::to_string(g.LTIMEARJ);
                v[7] = std::to_string(g.LDATEUV);
                v[8] = std::to_string(g.LTIMEUV);
                v[9] = std::to_string(g.LRESULT);
                std::string out;
                for (std::size_t k = 0; k < 10; ++k)
                    out += (k ? "|" : "") + v[k];
                exd_.journal().mUpdate_GF_Dummy(e.ID_GF, out);
            }
        }
    }
    e.SZOKUD = "ФНС211 -  UVZ";
    return 0;
}

} // namespace tq
