// Group files and what belongs to them: their extra values, the receipt of a group, the sent
// text with its long form, and the registration of the members of a group archive.
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/journal_lock.h"

#include "common/crc32.h"
#include "platform/clock.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstring>

namespace tq {

using isam::Ok;

// Keeps the journal's group file records and ties sent documents to them. The main path is
// mRegister_GroupArchive: a member of the archive is verified, stripped of its signatures and read
// by the caller's readReceipt, then linked to a sent record already in the list or added as a new
// one with its text saved. mGetKVT_ByGF goes the other way, from a sent record through its group
// to the receipt. The ExdJournal methods work on the journal itself, and the registration reaches
// it through journal().
int ExdJournal::mUpdate_EXDSent_Str(int32_t id, std::string_view DTMR, int32_t lStatus,
                                    std::string_view szStr, std::string_view szTIED2,
                                    std::string_view szTIED1, std::string_view szKVT2_FN,
                                    std::string_view szKVT1_FN, std::string_view DTMG) {
    // The cut to 511 bytes comes before the trim, so blanks that the cut leaves at the end are
    // dropped too.
    std::string_view s = trimRight(szStr.substr(0, std::min<std::size_t>(szStr.size(), 511)));
    return mUpdate_EXDSent(id, DTMR, lStatus, s, szTIED2, szTIED1, szKVT2_FN, szKVT1_FN, DTMG);
}

// Rebuilds the text line by line, so "a\nb" becomes "a\r\nb\r\n": a last line without an LF gains
// a full line end, while a text that already ends in LF gets no extra empty line. Running it twice
// changes nothing more. Empty text is left alone and answers -1.
int cEXD::mText_LF2CRLF(std::string& text) {
    if (text.empty())
        return -1;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t lf = text.find('\n', from);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::string_view line(text.data() + from, end - from);
        // A line that already ends in CR keeps one CR.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.append(line).append("\r\n");
        // Without a further LF, end is the text size, so from passes it and the loop stops.
        from = end + 1;
    }
    text.swap(out);
    return 0;
}

int32_t ExdJournal::mAdd_EXDGF_Group(std::string_view fileName, int32_t date,
                                     std::string_view reserve, int32_t lType) {
    return mAdd_EXDGF(fileName, date, reserve, lType);
}

// Returns 0 with an empty reserve when no group file matches. One lock covers both the search and
// the read of the row, so the two belong to the same state of the journal.
int32_t ExdJournal::mGet_ID_GF_szGF_Type(std::string_view fileName, int32_t lType,
                                         std::string& reserve) {
    reserve.clear();
    JournalLock lock(*this);
    int32_t id = mGet_ID_GF_szGF_Type_Short(fileName, lType);
    if (id == 0)
        return 0;
    Queue<ZN_EXDGF> q;
    mFill_qGF_ByID(id, q);
    if (!q.empty())
        reserve = q[1].szDummy.str();
    return id;
}

int ExdJournal::mUpdate_GF_Dummy(int32_t id, std::string_view reserve) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    if (!f)
        return 0;
    ZN_EXDGF r;
    r.ID = id;
    // The stored row is read first because put writes the whole record: the other fields must hold
    // their current values when szDummy is replaced.
    if (f->get(1, &r) != Ok) {
        say("Групповой файл не обновлен",
            "Обновление невозможно - записей по ID (" + std::to_string(id) + ") не найдено ");
        return 0;
    }
    r.szDummy = reserve;
    if (f->put(&r) != Ok)
        say("Групповой файл не обновлен",
            "Сведения группового файла " + std::to_string(id) +
                " не записаны в журнал.||Подробности: " + f->errorText() + " mUpdate_GF_Dummy");
    return 0;
}

// The outputs are cleared first, so nothing from an earlier call survives a failure. -2 means the
// sent record has no group; 0 means the group was found, even if none of its members has a DTMR
// yet, and then only gfName can be filled.
int ExdJournal::mGetKVT_ByGF(int32_t idSent, int32_t lTypeKVT, std::string& gfName,
                             std::string& DTMF, std::string& DTMR, std::string& text,
                             std::string& fileName) {
    gfName.clear();
    DTMF.clear();
    DTMR.clear();
    text.clear();
    fileName.clear();
    int32_t idGF = mGet_ID_GF_by_ID_Sent(idSent);
    if (idGF == 0) {
        message("Квитанции группового файла не найдены",
                "У отправленного документа " + std::to_string(idSent) +
                    " нет группового файла.||Подробности: Не найден ID_GF  "
                    "mGet_ID_GF_by_ID_Sent(" +
                    std::to_string(idSent) + ")",
                Icon::Error);
        return -2;
    }
    mGet_GF_Name(idGF, gfName);
    Queue<ZN_EXDSent> group;
    mFill_qSent_By_ID_GF(idGF, group);
    // The first member with a DTMR speaks for the whole group: the receipt is fetched by that
    // member's ID, which may differ from idSent.
    for (const ZN_EXDSent& s : group)
        if (!s.DTMR.empty()) {
            DTMR = s.DTMR.str();
            DTMF = s.DTMF.str();
            mGetKVTFileFromDB_Short(s.ID, lTypeKVT, text, fileName);
            break;
        }
    return 0;
}

// Returns how many members were linked or added, or a negative code when the archive is refused as
// a whole. Members passed over with continue are not counted, so with five members, one failing
// its signature check and one already bound, the answer is 3.
int cEXD::mRegister_GroupArchive(int32_t idGF, const std::vector<tqGroupMember>& members,
                                 int32_t idList, const EsdtReader& readReceipt) {
    mInit();
    if (idGF == 0) {
        message("Групповой архив не зарегистрирован",
                "Групповой файл не указан.||Подробности: loc:ID_GF  = 0", Icon::Error);
        return -1;
    }
    if (!readReceipt)
        return EXD_NOT_AVAILABLE;
    int filed = 0;
    for (const tqGroupMember& m : members) {
        // A member of 4047 bytes passes and one of 4048 ends the whole run, unlike the later
        // checks, which skip just the one member. Members handled before it stay registered.
        if (m.data.size() >= 4048) {
            message("Групповой архив не зарегистрирован",
                    "Файл " + std::string(trimRight(m.name)) + " группового файла " +
                        std::to_string(idGF) + " слишком велик для квитанции.||Подробности: " +
                        "Буфер слишком мал|надо " + std::to_string(m.data.size()) + "|есть 4048",
                    Icon::Error);
            return -2;
        }
        // The whole member is verified: signatures are binary and hold zero bytes.
        std::string text = m.data;
        std::string name(trimRight(m.name.substr(0, std::min<std::size_t>(m.name.size(), 127))));
        // A member is read only when its signatures hold; one that fails is not filed.
        std::string signer;
        int rc = PCCRYPTO->mVerifyMem(text, signer);
        if (rc != 0) {
            mWriteLog("Ошибка проверки подписи файла: " + name +
                      ". Код возврата: " + std::to_string(rc) + " " + PCCRYPTO->mErrorText(rc));
            continue;
        }
        // A receipt signed with one of the bank's own keys is not the regulator's.
        bool bankKey = false;
        // signer lists the signers separated by "; ", and the key is the first word of each. For
        // "A1 x; B2 y" the first pass finds the separator at 4 and tests "A1", then at becomes 6
        // and "B2" is tested. One match is enough to stop.
        for (std::size_t at = 0; at < signer.size() && !bankKey;) {
            const std::size_t sep = signer.find("; ", at);
            const std::string_view one = std::string_view(signer).substr(
                at, sep == std::string::npos ? std::string::npos : sep - at);
            bankKey = exdBankOwnKey(*this, one.substr(0, one.find(' ')));
            at = sep == std::string::npos ? signer.size() : sep + 2;
        }
        if (bankKey) {
            mWriteLog("Подпись не принята: файл " + name +
                      " подписан ключом банка. Подписан: " + signer);
            continue;
        }
        // The signatures go only after both checks above, which depend on them; from here on text
        // holds the content alone.
        rc = PCCRYPTO->mDelSignMem(text);
        if (rc != 0) {
            mWriteLog("Ошибка удаления подписей из файла: " + name +
                      ". Код возврата: " + std::to_string(rc));
            continue;
        }
        text.resize(std::strlen(text.c_str())); // the receipt text, up to the first zero byte
        mWriteLog("Все подписи удалены из файла: " + name);
        tqEsdtIdentity who;
        readReceipt(text, who);
        // Two leading characters of the name plus up to 12 from offset 38: a 50-character name
        // gives 14 characters, a 45-character one gives 9, and one of 38 or fewer gives just the
        // first two. The length test also keeps substr from throwing on a short name.
        std::string OKUD = name.substr(0, std::min<std::size_t>(name.size(), 2)) +
                           (name.size() > 38 ? name.substr(38, 12) : std::string());
        std::string RNKO = who.regn + who.fil;
        std::string DTMO = journalDate(who.date);
        int32_t id = journal().mFindPrevSent_DTMO_List(OKUD, -1, idList, DTMO, RNKO);
        if (id != 0) {
            Queue<ZN_EXDSent> q;
            journal().mFill_qSent_ByID(id, q);
            // A found record is linked only while both its status and its ID_GF are 0. Registering
            // the same archive again therefore warns for members already linked and does not count
            // them.
            if (!q.empty() && (q[1].lStatus != 0 || q[1].ID_GF != 0)) {
                message("Отправленный документ не обновлен",
                        "Отправленный документ " + std::to_string(id) +
                            " не связан с групповым файлом.||Подробности: "
                            "Статус и/или ID_GF не позволяют обновить|Status = " +
                            std::to_string(q[1].lStatus) + "|ID_GF = " + std::to_string(q[1].ID_GF),
                        Icon::Warning);
                continue;
            }
            journal().mUpdate_EXDSent_ID_GF(id, idGF);
            ++filed;
            continue;
        }
        Hms t = hmsFromClock(m.time);
        // Six digits and the closing zero need 7 of the 8 bytes.
        char hms[8];
        std::snprintf(hms, sizeof hms, "%02d%02d%02d", t.hour, t.minute, t.second);
        std::string DTMF = journalDate(m.date) + hms;
        // The checksum covers the text without signatures, cut at its first zero byte, not the
        // member as it came. Sums above 0x7FFFFFFF are stored as negative numbers, so 0xFFFFFFFF
        // is kept as -1.
        int32_t sum = int32_t(Crc32(text.data(), uint32_t(text.size())));
        id = journal().mAdd_EXDSent_Short(idList, sum, idGF, "", DTMF, DTMO, RNKO, OKUD);
        // The text is filed under the new record's ID, so it can be saved only once the record
        // exists.
        if (id != 0) {
            journal().mSaveKVTFileInDB_Short(id, 9, text, name);
            ++filed;
        }
    }
    return filed;
}

} // namespace tq
