// Receipts, group files and additional fields.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_lock.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/isam/isam_file.h"

#include <cstring>

namespace tq {

using isam::Ok;

namespace {

std::string reserveOf(const tqKvtExtra& e) {
    std::string s = std::to_string(e.FOK) + "|" + e.SZDATE.str() + "|" + e.SZRESULTAT.str() + "|" +
                    e.SZKVT_FN.str() + "|" + e.SZARJ_FN.str() + "|" + e.SZTRN_FN.str() + "|";
    return s.substr(0, 511);
}

void extraOf(std::string_view s, tqKvtExtra& e) {
    e = tqKvtExtra{};
    std::string piece[8];
    int n = 0;
    std::size_t start = 0;
    while (n < 8 && start <= s.size()) {
        std::size_t bar = s.find('|', start);
        if (bar == std::string_view::npos)
            bar = s.size();
        piece[n++] = std::string(s.substr(start, std::min<std::size_t>(bar - start, 127)));
        start = bar + 1;
    }
    e.FOK = std::atoi(piece[0].c_str());
    e.SZDATE = piece[1];
    e.SZRESULTAT = piece[2];
    e.SZKVT_FN = piece[3];
    e.SZARJ_FN = piece[4];
    e.SZTRN_FN = piece[5];
}

} // namespace

namespace {

// Every `from` pair of characters of the text becomes `to`, left to right.
void replacePairs(std::string& t, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t.compare(i, 2, from) == 0) {
            out += to;
            ++i;
        } else {
            out += t[i];
        }
    }
    t.swap(out);
}

} // namespace

int cEXD::mKVT_EncodeText(std::string& t, int mode) {
    if (mode == 0) {
        for (char& c : t)
            c = c == ' ' ? '~' : c == '\r' ? char(31) : c == '\n' ? char(30) : c;
        return 0;
    }
    replacePairs(t, "\r\n", "||");
    return 0;
}

int cEXD::mKVT_DecodeText(std::string& t, int mode) {
    if (mode == 0) {
        for (char& c : t)
            c = c == '~' ? ' ' : c == char(31) ? '\r' : c == char(30) ? '\n' : c;
        return 0;
    }
    replacePairs(t, "||", "\r\n");
    return 0;
}

int32_t ExdJournal::mSaveKVTFileInDB(int32_t idSent, int32_t lTypeKVT, const tqKvtExtra& extra,
                                     std::string_view text, std::string_view fileName) {
    if (exd_.FSKIPUSING_KVT_TPS || idSent == 0 || fileName.empty() || text.empty())
        return 0;
    // The text is stored whole, with its line ends and quotes as they came.
    std::string memo(text);
    exd_.mKVT_EncodeText(memo, 1);
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return -1;
    ZN_EXDKvt r;
    r.ID_Sent = idSent;
    f->set(3, &r);
    while (f->next(&r) == Ok && r.ID_Sent == idSent) {
        if (r.lTypeKVT != lTypeKVT)
            continue;
        r.szKVT = fileName;
        r.szDummy = reserveOf(extra);
        f->setMemo(memo);
        if (f->put(&r) != Ok) {
            exd_.mLog("Error put(dbEXDKVT) " + f->errorText() + " mSaveKVTFileInDB", 1);
            return -1;
        }
        return r.ID;
    }
    r = ZN_EXDKvt{};
    r.ID_Sent = idSent;
    r.lTypeKVT = lTypeKVT;
    r.szKVT = fileName;
    r.szDummy = reserveOf(extra);
    f->setMemo(memo);
    int32_t id = addWithNewId(jfKVT, &r);
    if (id > 0)
        return id;
    exd_.mLog("Error add(dbEXDKVT) " + f->errorText() + " mSaveKVTFileInDB", 1);
    return -1;
}

int32_t ExdJournal::mSaveKVTFileInDB_Short(int32_t idSent, int32_t lTypeKVT, std::string_view text,
                                           std::string_view fileName) {
    return mSaveKVTFileInDB(idSent, lTypeKVT, tqKvtExtra{}, text, fileName);
}

int32_t ExdJournal::mSaveKVTBinInDB(int32_t idSent, int32_t lTypeKVT, std::string_view data,
                                    std::string_view fileName) {
    if (data.empty())
        return 0;
    exd_.mInit();
    // The whole Base64 text is stored: nothing of the receipt is cut away.
    std::string b64(data.size() / 3 * 4 + 8, '\0');
    int n = exd_.PCIO->mEncodeBase64(data.data(), data.size(), b64.data(), b64.size());
    if (n <= 0)
        return 0;
    b64.resize(strnlen(b64.data(), b64.size()));
    return mSaveKVTFileInDB_Short(idSent, lTypeKVT + 1000, b64, fileName);
}

int32_t ExdJournal::mGetKVTFileFromDB(int32_t idSent, int32_t lTypeKVT, int32_t diagnostic,
                                      tqKvtExtra* extra, std::string& text, std::string& fileName) {
    text.clear();
    fileName.clear();
    if (extra)
        *extra = tqKvtExtra{};
    if (exd_.FSKIPUSING_KVT_TPS)
        return 0;
    if (idSent == 0) {
        say("Файл квитанции не прочитан", "Квитанция не прочитана: не указан отправленный "
                                          "документ.||Подробности: mGetKVTFileFromDB p_ID_Sent = 0");
        return 0;
    }
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return -1;
    ZN_EXDKvt r;
    r.ID_Sent = idSent;
    f->set(3, &r);
    while (f->next(&r) == Ok && r.ID_Sent == idSent) {
        if (r.lTypeKVT != lTypeKVT)
            continue;
        fileName = r.szKVT.str();
        text = f->memo();
        exd_.mKVT_DecodeText(text, 1);
        if (extra)
            extraOf(r.szDummy.view(), *extra);
        if (diagnostic && extra) {
            // What is read, not what failed: shown with the information icon.
            say("Сведения о квитанции", "Дополнительные сведения квитанции:|szDummy = |" + r.szDummy.str(),
                Icon::Information);
            say("Сведения о квитанции", "Результат квитанции (1 принята, -1 нет): FOK = " +
                                            std::to_string(extra->FOK),
                Icon::Information);
            say("Сведения о квитанции", "Дата квитанции: SZDATE = " + extra->SZDATE.str(),
                Icon::Information);
            say("Сведения о квитанции", "Текст результата: SZRESULTAT = " + extra->SZRESULTAT.str(),
                Icon::Information);
        }
        return r.ID;
    }
    return 0;
}

int32_t ExdJournal::mGetKVTFileFromDB_Short(int32_t idSent, int32_t lTypeKVT, std::string& text,
                                            std::string& fileName) {
    return mGetKVTFileFromDB(idSent, lTypeKVT, 0, nullptr, text, fileName);
}

int32_t ExdJournal::mGetKVT_FN(int32_t idSent, int32_t lTypeKVT, std::string& fileName) {
    fileName.clear();
    if (exd_.FSKIPUSING_KVT_TPS)
        return 0;
    if (idSent == 0) {
        say("Квитанция не найдена", "Квитанция не найдена: не указан отправленный "
                                    "документ.||Подробности: mGetKVT_FN p_ID_Sent = 0");
        return 0;
    }
    std::string text;
    return mGetKVTFileFromDB(idSent, lTypeKVT, 0, nullptr, text, fileName);
}

int ExdJournal::mGetKVTText_ByID(int32_t id, std::string& text, std::string& reserve) {
    text.clear();
    reserve.clear();
    if (exd_.FSKIPUSING_KVT_TPS)
        return 0;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    ZN_EXDKvt r;
    r.ID = id;
    if (f && f->get(1, &r) == Ok) {
        text = f->memo();
        exd_.mKVT_DecodeText(text, 1);
        reserve = r.szDummy.str();
    }
    return 0;
}

int ExdJournal::mFill_qKVT_BySent(int32_t idSent, Queue<tqKvtText>& q) {
    if (exd_.FSKIPUSING_KVT_TPS)
        return 0;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return -1;
    ZN_EXDKvt r;
    r.ID_Sent = idSent;
    f->set(3, &r);
    while (f->next(&r) == Ok && r.ID_Sent == idSent) {
        tqKvtText e;
        copyByName(r, e);
        std::string t = f->memo();
        exd_.mKVT_DecodeText(t, 1);
        e.szText = t;
        q.add(e);
    }
    return 0;
}

int ExdJournal::mFill_qKVT_BySentRange(int32_t lo, int32_t hi, std::size_t textSize,
                                       Queue<tqKvtText>& q) {
    q.free();
    return mForEachKVT_BySentRange(lo, hi, [&](const ZN_EXDKvt& r, std::string&& t) {
        tqKvtText e;
        copyByName(r, e);
        if (t.size() > textSize)
            t.resize(textSize);
        e.szText = t;
        q.add(e);
    });
}

int ExdJournal::mForEachKVT_BySentRange(
    int32_t lo, int32_t hi, const std::function<void(const ZN_EXDKvt&, std::string&&)>& each) {
    return mForEachKVT_BySentRangeStored(lo, hi, [&](const ZN_EXDKvt& r, std::string_view stored) {
        std::string t(stored.size(), '\0');
        mUnescapeKVTTextTo(stored, t.data());
        each(r, std::move(t));
    });
}

int ExdJournal::mForEachKVT_BySentRangeStored(
    int32_t lo, int32_t hi, const std::function<void(const ZN_EXDKvt&, std::string_view)>& each,
    std::span<const std::string_view> fields) {
    if (exd_.FSKIPUSING_KVT_TPS)
        return 0;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return -1;
    int columns = 0;
    if (!fields.empty()) {
        std::vector<std::string_view> read(fields.begin(), fields.end());
        read.push_back("ID_Sent");
        // The texts are handed over where the file holds them: the caller copies what it keeps.
        columns = f->columns(read, isam::IsamFile::MemoRead::InPlace);
    }
    ZN_EXDKvt r;
    r.ID_Sent = lo;
    f->set(3, &r, columns);
    while (f->next(&r) == Ok && r.ID_Sent <= hi) {
        if (r.ID_Sent < lo)
            continue;
        each(r, f->memoView());
    }
    return 0;
}

void mUnescapeKVTTextTo(std::string_view stored, char* out) {
    const std::size_t n = stored.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain stretches go across whole; only a "||" pair is rewritten.
        const void* bar = std::memchr(stored.data() + i, '|', n - i);
        const std::size_t at = bar ? std::size_t(static_cast<const char*>(bar) - stored.data()) : n;
        std::memcpy(out + i, stored.data() + i, at - i);
        i = at;
        if (i == n)
            break;
        if (i + 1 < n && stored[i + 1] == '|') {
            out[i] = '\r';
            out[i + 1] = '\n';
            i += 2;
        } else {
            out[i++] = '|';
        }
    }
}

int mUnescapeKVTText(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '|' && text[i + 1] == '|') {
            text[i] = '\r';
            text[i + 1] = '\n';
            ++i;
        }
    return 0;
}

// ---- Group files -------------------------------------------------------------------------------

int32_t ExdJournal::mAdd_EXDGF(std::string_view fileName, int32_t date, std::string_view reserve,
                               int32_t lType) {
    std::string name = upper1251(fileName.substr(0, 63));
    Ymd d = ymdFromDate(date);
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    if (!f)
        return 0;
    ZN_EXDGF r;
    r.szFN = name;
    r.lYear = d.year;
    r.lMonth = d.month;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.szFN.view() == name && r.lYear == d.year && r.lMonth == d.month)
        if (r.lType == lType)
            return r.ID;
    r = ZN_EXDGF{};
    r.szFN = name;
    r.lYear = d.year;
    r.lMonth = d.month;
    r.szDummy = reserve;
    r.lType = lType;
    int32_t id = addWithNewId(jfGF, &r);
    if (id == 0)
        exd_.mLog("Error add(dbEXDGF) " + f->errorText(), 1);
    return id;
}

int32_t ExdJournal::mAdd_EXDGF_Short(std::string_view fileName, int32_t date, int32_t lType) {
    return mAdd_EXDGF(fileName, date, "", lType);
}

int32_t ExdJournal::mGet_ID_GF_szGF(std::string_view fileName) {
    return mGet_ID_GF_szGF_Type_Short(fileName, -1);
}

int32_t ExdJournal::mGet_ID_GF_szGF_Type_Short(std::string_view fileName, int32_t lType) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    if (!f)
        return 0;
    ZN_EXDGF r;
    r.szFN = fileName;
    f->set(2, &r);
    while (true) {
        if (f->next(&r) != Ok) {
            if (lType == -1)
                say("Групповой файл не найден",
                    "Групповой файл " + std::string(fileName) +
                        " не найден в журнале.||Подробности: next(dbEXDGF) mGet_ID_GF_szGF|" +
                        f->errorText());
            return 0;
        }
        if (r.szFN.view() != fileName)
            return 0;
        if (lType == -1 || r.lType == lType)
            return r.ID;
    }
}

int ExdJournal::mGet_GF_Name(int32_t id, std::string& fileName) {
    return mGet_GF_FN_Short(id, fileName);
}

int ExdJournal::mGet_GF_FN(int32_t id, std::string& fileName, std::string& reserve) {
    fileName.clear();
    reserve.clear();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    ZN_EXDGF r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok)
        return 0;
    fileName = r.szFN.str();
    if (r.lType == 8 && !r.szDummy.empty())
        reserve = r.szDummy.str();
    return 0;
}

int ExdJournal::mGet_GF_FN_Short(int32_t id, std::string& fileName) {
    std::string reserve;
    return mGet_GF_FN(id, fileName, reserve);
}

int ExdJournal::mFill_qGF_ByID(int32_t id, Queue<ZN_EXDGF>& q) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfGF);
    ZN_EXDGF r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok)
        return 0;
    q.add(r);
    return 1;
}

// ---- Additional fields -------------------------------------------------------------------------

int ExdJournal::mPutAF(int32_t lObjectType, int32_t idObject, std::string_view value,
                       std::string_view code) {
    exd_.mInit();
    if (lObjectType == 0)
        return -1;
    if (idObject == 0)
        return -2;
    if (code.empty())
        return -3;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfAF);
    if (!f)
        return 0;
    ZN_EXD_AF r;
    r.lObjectType = lObjectType;
    r.ID_Object = idObject;
    r.szCode = code;
    f->setMemo("");
    if (f->get(2, &r) != Ok) {
        if (value.empty())
            return 0;
        r.ID = 0;
        r.lDataType = 1;
        r.szData = value;
        f->setMemo("");
        if (f->add(&r) != Ok)
            say("Ошибка записи дополнительного поля",
                "Дополнительное поле " + std::string(code) +
                    " не записано.||Подробности: Error Add(dbEXD_AF) " + f->errorText());
        return 0;
    }
    if (value.empty()) {
        if (f->remove() != Ok)
            say("Ошибка записи дополнительного поля",
                "Дополнительное поле " + std::string(code) +
                    " не удалено.||Подробности: Error put(dbEXD_AF) " + f->errorText());
        return 0;
    }
    r.szData = value;
    f->setMemo("");
    if (f->put(&r) != Ok)
        say("Ошибка записи дополнительного поля",
            "Дополнительное поле " + std::string(code) +
                " не записано.||Подробности: Error put(dbEXD_AF) " + f->errorText());
    return 0;
}

int ExdJournal::mGetAF(int32_t lObjectType, int32_t idObject, std::string& value,
                       std::string_view code) {
    value.clear();
    exd_.mInit();
    if (lObjectType == 0)
        return -1;
    if (idObject == 0)
        return -2;
    if (code.empty())
        return -3;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfAF);
    ZN_EXD_AF r;
    r.lObjectType = lObjectType;
    r.ID_Object = idObject;
    r.szCode = code;
    if (f && f->get(2, &r) == Ok)
        value = r.szData.str();
    return 0;
}

} // namespace tq
