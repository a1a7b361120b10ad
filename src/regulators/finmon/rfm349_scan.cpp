// The 349-P readers of received archives and their move into receipt rows.
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/rfm349_names.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "formats/member_path.h"
#include "formats/zip/bszip.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/text_parts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tq {

using namespace tq::intake;
using rfm349::members;

namespace {

// Upper limit in bytes for the XML kept in a list row and for the readable text made from it;
// zip() cuts longer files to it with a warning.
constexpr std::size_t kXmlField = 255999;
// 64 MiB, that is 67108864 bytes, for one unpacked ZIP entry.
constexpr std::size_t kMaxZipFile = 64u << 20;

// "dd.mm.yyyy" of a yyyymmdd text.
std::string dotted(std::string_view ymd) {
    // 20240305 becomes 05.03.2024; text of any other length is returned unchanged, so a malformed
    // name still shows what it holds.
    if (ymd.size() != 8)
        return std::string(ymd);
    return std::string(ymd.substr(6, 2)) + "." + std::string(ymd.substr(4, 2)) + "." +
           std::string(ymd.substr(0, 4));
}

// Sets the four column styles of a list row together; here 1 marks an ordinary row and 3 one that
// was refused.
void styles(tqRfm349Item& r, int32_t v) { r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = v; }

// A private scratch folder, removed with everything in it.
struct Scratch {
    std::string path;
    Scratch() {
        // A failure leaves path empty, which zip() tests before it writes and the destructor tests
        // before it deletes.
        if (!fs::createTempFolder(fs::tempFolder(), "tq_rfm349_", path))
            path.clear();
    }
    ~Scratch() {
        if (path.empty())
            return;
        // The error_code form of remove_all reports failure without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(fs::toPosix(path), ec);
    }
    std::string file(std::string_view name) const {
        return fs::withBackslash(path, fs::kBackslash) + std::string(name);
    }
};

} // namespace

// Reads the bar-separated numbers of a group file's reserve text, all or nothing: one bad field
// returns an array of zeros instead of a half-filled one. Text starting -5|12 gives -5 in slot 0
// and 12 in slot 1.
G349P_GF g349pRead(std::string_view reserve) {
    G349P_GF g{};
    std::size_t at = 0;
    for (int32_t& v : g) {
        const std::size_t bar = std::min(reserve.find('|', at), reserve.size());
        // After the last field, at stands one past the end of the text, and substr would throw
        // there. With five characters bar is 5 and at becomes 6, which the min brings back to 5.
        const std::string_view n = reserve.substr(std::min(at, reserve.size()), bar - std::min(at, reserve.size()));
        const bool neg = !n.empty() && n[0] == '-';
        // The sign is taken off before the digit test. Eleven characters are the longest int32_t,
        // -2147483648 with its sign.
        if (!digitsOnly(neg ? n.substr(1) : n) || n.size() > 11)
            return G349P_GF{};
        v = static_cast<int32_t>(std::atol(std::string(n).c_str()));
        at = bar + 1;
    }
    return g;
}

// Inverse of g349pRead: bars stand between the numbers, with none after the last, so 1, 2, 3 would
// read 1|2|3.
std::string g349pText(const G349P_GF& g) {
    std::string t;
    for (std::size_t i = 0; i < g.size(); ++i)
        t += (i ? "|" : "") + std::to_string(g[i]);
    return t;
}

// Cuts the name of the XML by fixed positions: 15 to 22 are the date, and the code joins 1 to 3
// with 24 to 26, so ABC and 123 give ABC123. The third value is not in the name at all; it comes
// from the bank's own settings and is empty without PCEXD.
void cEXD_349P::mGetFileNameParts(std::string_view name, std::string& rnko, std::string& date,
                                  std::string& okud) const {
    date = chars(name, 15, 22);
    okud = chars(name, 1, 3) + chars(name, 24, 26);
    rnko = PCEXD ? trimmedRight(PCEXD->SZBANKREGN.view()) : std::string();
}

// Common front of both scans: lists the received archive from memory and hands the list on. -1
// means that the environment is missing; an unreadable archive gives 0 and leaves the row before
// its LTYPE is set here.
int cEXD_349P::scanWith(QAR& e, bool notices) {
    if (!PCEXD)
        return -1;
    const std::unique_ptr<ExdIntakeService> made = PCEXD->newIntake();
    if (!made)
        return -1;
    ExdIntakeService& in = *made;
    Queue<qArjList> list;
    // The pointer and size are tested first, so the cast to unsigned sees only a positive size.
    if (!e.PTR || e.LSIZE <= 0 ||
        in.arj().mARJ_ListBuff(e.PTR, static_cast<uint32_t>(e.LSIZE), list) != 0) {
        PCEXD->mLog("RRFM Архив не прочитан: " + trimmedRight(e.NAME.view()), 2);
        return 0;
    }
    return notices ? scanNotices(in, e, list) : scanRequests(in, e, list);
}

int cEXD_349P::mScanKVT_ARJ_onType_FSFM349(QAR& e, Queue<QAR>&) { return scanWith(e, false); }

int cEXD_349P::mScanKVT_ARJ_onType_FSFM349p_Uv(QAR& e, Queue<QAR>&) { return scanWith(e, true); }

// Unpacks requests layer by layer: the received archive, a signed member, the ARJ inside it, an
// encrypted ZIP and its XML and signature files. Each layer adds rows to the item list, parents
// before children, and mMove_qAr_qKVT_FSFM349 later turns the XML rows into receipt rows. The
// result is 0 even when single members fail; their state is in the rows and the log.
int cEXD_349P::scanRequests(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    const std::string P = "RRFM";
    e.ID_SENT = -1;
    // The later steps go by these two: 26 selects the 349-P rows, and subtype 1 keeps them apart
    // from notices, which get 2.
    e.LTYPE = 26;
    e.LSUBTYPE = 1;
    const std::string bank = trimmedRight(exd.SZBANKBIC.view());
    // Every member is for this bank, or the archive is quarantined whole.
    for (const qArjList* mp : members(list)) {
        const qArjList& m = *mp;
        const std::string name = trimmedRight(m.SZFN.view());
        if (name.size() != 31)
            continue; // reported in order below
        // Characters 6 to 14 hold the BIC of the addressee. This pass ends before the item list is
        // touched, so a quarantined archive gets no new rows.
        const std::string bic = chars(name, 6, 14);
        if (modules::finmon::fsfmOtherBank(exd, e, P, name, "БИК банка", bic, bank)) {
            e.SZOKUD = P;
            return 0;
        }
    }
    // A row scanned again must not keep its old items; the pointer is cleared as well, so makeRows
    // does not meet a freed list.
    delete e.PQFNS;
    e.PQFNS = nullptr;
    Queue<tqRfm349Item>& items = makeRows<tqRfm349Item>(e.PQFNS);
    // -1 means that no inner archive has been listed yet; the closing text shows it as 0.
    long count = -1;
    for (const qArjList* mp : members(list)) {
        const qArjList& m = *mp;
        const std::string name = trimmedRight(m.SZFN.view());
        // A wrong length ends the loop, while a bad date below skips just that member. Rows added
        // for earlier members stay.
        if (name.size() != 31) {
            message("Запрос 349-П не разобран",
                    "Имя файла запроса не той длины, файлы архива дальше не разобраны: " +
                        name + "||Подробности: mScanKVT_ARJ_onType_FSFM349||Неверная длина имени файла " +
                        std::to_string(name.size()) + "|" + name,
                    Icon::Warning);
            break;
        }
        const std::string ymd = chars(name, 16, 23);
        if (!digitsOnly(ymd) || dateOf8(ymd) == 0) {
            exd.mLog(P + " Неверная дата в имени файла: " + name, 2);
            continue;
        }
        // mMove_qAr_qKVT_FSFM349 copies this date into the receipt rows, where it picks the
        // archive folder and is registered with the group file.
        e.LDATE_GF = dateOf8(ymd);
        std::string block, R;
        // Three outcomes: below zero the member is skipped without a row, zero means that the
        // signature was accepted, above zero it is listed as refused. block receives the content
        // and R the text about the signature.
        const int src = modules::finmon::fsfmReadMember(in, e, m, 5, P, block, R);
        if (src < 0)
            continue;
        tqRfm349Item head;
        head.STR = "Арх. файл РФМ";
        // LEVEL and FLAG number the layers: 1 for the signed member, 2 for the ZIP, 3 for the XML,
        // 4 for the signature file. The move into receipt rows acts on 3 and 4 only.
        head.LEVEL = head.FLAG = 1;
        head.STR1 = name;
        head.SZDATE = dotted(ymd);
        head.SZSTR2 = "forsend.arj";
        styles(head, 1);
        e.ARJDATE = m.DDATE;
        e.ARJTIME = m.TTIME;
        if (src != 0) {
            // Not trusted: listed as an error, nothing inside is read or filed.
            head.SZRESULT = "Подпись не принята: " + R;
            styles(head, 3);
            items.add(head);
            continue;
        }
        exd.mLog(P + " Подпись верна " + R, 1);
        head.SZRESULT = R;
        items.add(head);
        Queue<qArjList> inner;
        if (in.arj().mARJ_ListBuff(block.data(), static_cast<uint32_t>(block.size()), inner) != 0) {
            error("Архив 349-П не распакован",
                  "Ошибка разарживирования||Подробности: mScanKVT_ARJ_onType_FSFM349");
            continue;
        }
        // The list has one record more than the archive has files, hence the minus one.
        count = static_cast<long>(inner.records()) - 1;
        exd.mLog(P + " Файлов в архиве: " + std::to_string(count), 1);
        std::size_t ord = 0;
        for (const qArjList* rp : members(inner)) {
            const qArjList& r = *rp;
            const std::string rname = trimmedRight(r.SZFN.view());
            exd.mLog(P + " " + std::to_string(++ord) + " Запись во вложенном архиве: " + rname, 1);
            tqRfm349Item two;
            two.STR = "Эл. запрос (ZIP)";
            two.LEVEL = two.FLAG = 2;
            two.STR1 = rname;
            // The date starts at position 15 in the nested names, but at 16 in the name of the
            // outer member.
            two.SZDATE = dotted(chars(rname, 15, 22));
            styles(two, 1);
            std::string data;
            QAR src2;
            // src2 only borrows the memory of block. Its pointer is cleared right after unpacking,
            // so the temporary row does not still refer to that memory when it is destroyed.
            src2.PTR = block.data();
            src2.LSIZE = static_cast<int32_t>(block.size());
            const int urc = in.unpack(src2, r, data);
            src2.PTR = nullptr;
            if (urc != 0) {
                exd.mLog(P + " Вложенный архив. Ошибка разархивирования: " + rname, 1);
                styles(two, 3);
                // The failed ZIP stays visible as a row in error style, and the loop goes on with
                // the next one.
                items.add(two);
                continue;
            }
            exd.mLog(P + " Вложенный архив. Файл разархивирован: " + rname, 1);
            std::string D;
            cExdKeys keys(exd);
            if (keys.mDecryptn(data, cExdKeys::eCryptFSFM, D) != 0) {
                exd.mLog(P + "mDeCryptMemAsFile вернул ошибку " + rname, 2);
                two.SZRESULT = "Не расшифрован: " + D;
                styles(two, 3);
                items.add(two);
                continue;
            }
            exd.mLog(P + " " + D, 1);
            // The text grows with each ZIP and must be extended before zip() runs, because zip()
            // copies it into the XML rows, from where it reaches the sent record.
            e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + rname + " " + D;
            exd.mWriteLog(e.SZRESULTAT.view(), 1);
            items.add(two);
            zip(e, name, rname, data, items);
        }
    }
    e.SZOKUD = P;
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " + std::to_string(count < 0 ? 0 : count);
    return 0;
}

// Reads one decrypted ZIP through a scratch folder, all or nothing: rows are gathered in found and
// reach items only after the last entry was read, so an early return leaves the list without any
// of them.
void cEXD_349P::zip(QAR& e, const std::string& member, const std::string& nestedName,
                    const std::string& data, Queue<tqRfm349Item>& items) {
    cEXD& exd = *PCEXD;
    const std::string P = "RRFM";
    // Being local, it removes the decrypted files on every way out of the method.
    Scratch s;
    if (s.path.empty() || !fs::isPlainName(nestedName)) {
        exd.mLog(P + " ZIP НЕ записан: " + nestedName, 2);
        return;
    }
    const std::string zipPath = s.file(nestedName);
    // The ZIP functions work on a path, so the decrypted bytes have to be on disk first.
    if (!fs::writeAtomic(zipPath, data)) {
        exd.mLog(P + " ZIP НЕ записан: " + zipPath, 2);
        return;
    }
    exd.mLog(P + " ZIP Записан: " + zipPath, 1);
    cBSZIP z;
    Queue<qZipList> zl;
    if (z.mZipList(zipPath, zl) != 0 || zl.empty()) {
        exd.mLog(P + " ZIP записей не найдено: " + zipPath, 2);
        return;
    }
    exd.mLog(P + " ZIP записей " + std::to_string(zl.records()) + " : " + zipPath, 1);
    // One entry that could leave the folder refuses the whole ZIP.
    for (const qZipList& z1 : zl) {
        // PATH must be empty or equal to NAME, so an entry a.xml with the path sub\a.xml is
        // refused, and with it the whole ZIP. The check runs over all entries before the first one
        // is unpacked.
        const std::string n = trimmedRight(z1.NAME.view()), p = trimmedRight(z1.PATH.view());
        if (!fs::isPlainName(n) || (!p.empty() && p != n)) {
            exd.mLog(P + " ZIP запись с недопустимым именем \"" + (p.empty() ? n : p) +
                         "\": ZIP не обработан " + nestedName,
                     2);
            error("Запрос 349-П не обработан", "ZIP " + nestedName + ": недопустимое имя записи \"" +
                                (p.empty() ? n : p) + "\"|Запрос не обработан");
            return;
        }
    }
    std::vector<tqRfm349Item> found;
    std::size_t ord = 0;
    for (const qZipList& z1 : zl) {
        const std::string n = trimmedRight(z1.NAME.view());
        exd.mLog(P + " ZIP запись " + std::to_string(++ord) + ": \"" + n + "\"", 1);
        const std::string out = s.file(n);
        exd.mLog(P + " распаковка в \"" + out + "\"", 1);
        std::string body;
        // The order counts: unpack, see that the file is there, check the listed size, and only
        // then read it, so an entry listed above 64 MiB is not loaded into memory.
        if (z.mUnZipOneFile(zipPath, n, s.path) != 0 || !fs::exists(out) ||
            z1.SIZE < 0 || static_cast<std::size_t>(z1.SIZE) > kMaxZipFile ||
            !fs::readAll(out, body)) {
            exd.mLog(P + " ZIP запись не распакована: \"" + n + "\"", 2);
            return; // a damaged ZIP yields nothing
        }
        (void)fs::removeFile(out);
        // The file is removed before the next entry is unpacked, so the exists test above is not
        // met by a leftover of the same name.
        exd.mLog(P + " удален \"" + out + "\"", 1);
        const std::string ext = upperExtension(n);
        if (ext == "XML") {
            tqRfm349Item x;
            x.STR = "Эл. запрос (XML)";
            x.LEVEL = x.FLAG = 3;
            x.STR1 = x.SZFN = n;
            x.FIK_ARJ = 1;
            x.LTYPEREC = 1;
            styles(x, 1);
            // Of 300000 bytes the first 255999 are kept. LFILESIZE below still gets the size
            // listed in the ZIP, so it can exceed the stored text.
            if (body.size() > kXmlField) {
                message("Запрос 349-П прочитан не полностью", "FSFM349 - размер буфера (255999) мал для запроса " +
                                      std::to_string(body.size()),
                        Icon::Warning);
                body.resize(kXmlField);
            }
            x.SZBUFFFILE = body;
            // mXMLBuff2Text changes its argument, so it works on a copy and SZBUFFFILE keeps the
            // XML as received.
            std::string text = body;
            exd.mXMLBuff2Text(text, kXmlField);
            x.SZBUFF = text;
            // The outer member's name, not that of the ZIP: parseRequest registers the group file
            // and names the archive folder by it.
            x.SZFNTR = member;
            x.SZRESULT = e.SZRESULTAT.view();
            x.SZORIGINMESS = journalDate(z1.DATE) + hms6(z1.TIME);
            x.LFILESIZE = z1.SIZE;
            x.LFILEDATE = z1.DATE;
            x.LFILETIME = z1.TIME;
            std::string rnko, date, okud;
            mGetFileNameParts(n, rnko, date, okud);
            // Kept as yyyymmdd, unlike the dotted dates of the other rows, because it becomes
            // SZDTMO, which parseRequest reads with dateOf8.
            x.SZDATE = date;
            x.SZOKUD = okud;
            x.SZRNKO = rnko;
            found.push_back(std::move(x));
        } else if (ext == "SIGN") {
            tqRfm349Item g;
            g.STR = "Квалиф. эл подпись";
            g.LEVEL = g.FLAG = 4;
            g.STR1 = g.SZFN = n;
            g.SZDATE = dotted(chars(n, 15, 22));
            g.FIK_ARJ = 1;
            g.LTYPEREC = 2;
            // The signature is only carried along as raw bytes here, not checked; parseRequest
            // writes it beside the XML.
            g.BIN = body;
            styles(g, 1);
            exd.mLog(P + " квалифицированныю подпись пропускаем: \"" + n + "\"", 1);
            found.push_back(std::move(g));
        }
        e.FOK = 1;
    }
    // The order of the ZIP is kept, because the move into receipt rows gives a signature to the
    // XML that came before it.
    for (tqRfm349Item& it : found)
        items.add(std::move(it));
    exd.mLog(P + " удален \"" + zipPath + "\"", 1);
}

// Reads notices into the archive row itself, without an item list, so a later member overwrites
// the fields of an earlier one. FOK tells the outcome: 1 accepted, 0 signature refused, -1 content
// not read whole. fillNotice goes on only with FOK 1 and a group file found.
int cEXD_349P::scanNotices(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    const std::string P = "RFM349p - ";
    exd.mLog(P + " mScanKVT_ARJ_onType_FSFM349p_Uv", 1);
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 26;
    e.LSUBTYPE = 2;
    const std::string bank = trimmedRight(exd.SZBANKBIC.view());
    for (const qArjList* mp : members(list)) {
        const qArjList& m = *mp;
        const std::string name = trimmedRight(m.SZFN.view());
        const std::vector<std::string> parts = nameParts(name);
        if (parts[0] != "UVARHKRFM") {
            exd.mLog(P + " нераспознанный файл (" + parts[0] + ") в архиве: " + name, 1);
            continue;
        }
        // A notice for another bank is skipped alone, whereas a foreign request makes scanRequests
        // quarantine the whole archive.
        if (parts[1] != bank) {
            const std::string t = "Архивный файл \"" + name + "\" не для вас|БИК банка в имени файла " +
                                  parts[1] + " не совпадает в устанвкой " + bank;
            exd.mLog(P + t + "|Уведомление отложено, не обработано", 2);
            error("Отладка", t + "|Уведомление отложено, не обработано");
            continue;
        }
        // Only the first eight characters of the third part are the date; whatever follows them is
        // ignored.
        const std::string ymd = parts[2].substr(0, 8);
        if (!digitsOnly(ymd) || dateOf8(ymd) == 0) {
            exd.mLog(P + " Неверная дата в имени файла: " + name, 2);
            continue;
        }
        e.LDATE_GF = dateOf8(ymd);
        e.SZGTD_ESDT = name.substr(0, name.find('.'));
        std::string block, R;
        const int src = modules::finmon::fsfmReadMember(in, e, m, 1, P, block, R);
        if (src < 0)
            continue;
        if (src != 0) {
            // Kept aside: the notice updates nothing.
            e.FOK = 0;
            e.ID_GF = 0;
            e.SZUV = name;
            continue;
        }
        exd.mLog(P + "----Подпись верна " + R, 1);
        e.ARJDATE = m.DDATE;
        e.ARJTIME = m.TTIME;
        e.SZTIED = "1";
        e.SZORIGINBUFF = block;
        // The length follows the same limit of 128000 bytes, so a block of 200000 is recorded as
        // 128000. ARJSIZE below keeps the full size.
        e.LORIGINBUFFLEN = static_cast<int32_t>(std::min<std::size_t>(block.size(), 128000));
        // The row owns this buffer, so the one from an earlier member is released before the new
        // one is taken. If the allocation fails, ARJSIZE becomes 0 to agree with the null pointer.
        exd.PCIO->mHeapFree(e.ARJPTR);
        e.ARJPTR = exd.PCIO->mHeapAlloc(block.size() + 1);
        if (e.ARJPTR)
            std::memcpy(e.ARJPTR, block.data(), block.size());
        e.ARJSIZE = e.ARJPTR ? static_cast<int32_t>(block.size()) : 0;
        // Emptied first, so a notice that breaks off in the parser does not show values of the one
        // before.
        e.GUV_XML = tqUvXml{};
        if (std::string why; mParse_KVT_TU_ARH(exd, block, e.GUV_XML, &why) != 0) {
            // Not read whole: nothing in it bound.
            exd.mLog(P + "Уведомление " + name + " не прочитано: " + why, 1);
            e.FOK = -1;
            e.ID_GF = 0;
            continue;
        }
        const std::string arh = upper1251(trimmedRight(e.GUV_XML.ARH.view()));
        e.SZ365P_AFN = arh;
        std::string reserve;
        // Looks the archive up by its name in capitals under type 13, the type parseRequest
        // registers with. No name means no lookup, and ID_GF 0 later keeps the notice from any
        // sent record.
        e.ID_GF = arh.empty() ? 0 : exd.journal().mGet_ID_GF_szGF_Type(arh, 13, reserve);
        e.SZUV = name;
        if (e.ID_GF == 0)
            continue;
        // Only six slots of the reserve text belong to the notice; the others are read and written
        // back with the values they had.
        G349P_GF g = g349pRead(reserve);
        const tqUvXml& u = e.GUV_XML;
        const int32_t now[6] = {static_cast<int32_t>(std::atol(trimmedRight(u.SIZE_ARH.view()).c_str())),
                                u.LDATE_ARH, u.LTIME_ARH, u.LDATE_UV, u.LTIME_UV, u.FOK_};
        // Slot for each value of now, in the same order: 3 the archive size, 5 and 6 its date and
        // time, 7 and 8 those of the notice, 9 its outcome. Both arrays must change together.
        const int at[6] = {3, 5, 6, 7, 8, 9};
        // The journal is written only on a difference: a stored size of 1200 against 1350 in the
        // notice causes an update, while the same notice read again does not.
        bool changed = false;
        for (int k = 0; k < 6; ++k)
            if (g[at[k]] != now[k])
                g[at[k]] = now[k], changed = true;
        if (changed) {
            reserve = g349pText(g);
            exd.journal().mUpdate_GF_Dummy(e.ID_GF, reserve);
            exd.mLog(P + "Групповой файл найден: ID = " + std::to_string(e.ID_GF) +
                         " и данные по нему обновлены",
                     1);
        } else {
            exd.mLog(P + "Групповой файл найден: ID = " + std::to_string(e.ID_GF), 1);
        }
    }
    e.SZOKUD = "349П ув";
    return 0;
}

// ---- The move into receipt rows ---------------------------------------------------------------

int cEXD_349P::mMove_qAr_qKVT_FSFM349(Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    const std::string P = "RFM349p - ";
    exd.journal().mOpenFile_KVT();
    exd.journal().mOpenFile_GF();
    int32_t formId = 0;
    std::string formName;
    // Positions count from 1. fillNotice stores pos in ID_QAR, so the link holds only while the
    // order of qAr stays as it is.
    for (std::size_t pos = 1; pos <= qAr.records(); ++pos) {
        QAR& e = qAr[pos];
        if (e.LTYPE != 26)
            continue;
        exd.mWStatus_Step("Обработка " + trimmedRight(e.NAME.view()));
        // The form is looked up once, at the first 349-P row. Without it the method ends before
        // any row was added, since every receipt row needs its ID_LIST.
        if (formId == 0) {
            char text[256] = {};
            exd.journal().mGetFormByType_Short(26, formId, 0, text, sizeof text);
            if (formId == 0) {
                error("Форма запросов 349-П не заведена", P + " ||Не заведена форма с типом \"Запрос РФМ №349\"|Программа не "
                                    "может привязать сообщения к ID_Form");
                return 0;
            }
            formName = trimmedRight(text);
            exd.mLog(P + " Привязка к отчету ID_List = " + std::to_string(formId) + " \"" +
                         formName + "\"",
                     1);
        }
        if (e.LSUBTYPE == 2) {
            exd.mLog(P + " распознанно как уведомление", 1);
            fillNotice(qAr, pos, qKVT);
            continue;
        }
        exd.mLog(P + " распознанно как запрос", 1);
        Queue<tqRfm349Item>* items = rowsOf<tqRfm349Item>(e.PQFNS);
        if (!items)
            continue;
        // Points at the newest XML row of this archive. It is set again after each add, so it does
        // not outlive a move of the queue's storage. A signature that comes before any XML finds
        // it null and is dropped.
        QKVT* last = nullptr;
        for (const tqRfm349Item& it : *items) {
            if (it.FLAG == 3) {
                QKVT k;
                k.ID_SENT = 0;
                k.ID_LIST = formId;
                k.SZDESCR = formName;
                k.SZSTATUS = "Получен";
                // SZDTMR is the time of the received archive, SZDTMF that of the XML inside the
                // ZIP.
                k.SZDTMR = journalDate(e.DATE) + hms6(e.TIME);
                k.SZDTMF = it.SZORIGINMESS.view();
                k.SZOKUD = it.SZOKUD.view();
                k.SZDTMO = it.SZDATE.view();
                k.SZRNKO = it.SZRNKO.view();
                k.SZFNTR = it.SZFNTR.view();
                k.SZFILE1 = it.SZFN.view();
                k.SZFN1 = e.SZFNFULL.view();
                k.SZKVT4 = trimmedRight(e.NAME.view());
                k.SZBUFF1 = it.SZBUFF.view();
                const std::string_view orig = it.SZBUFFFILE.view();
                // Text and length are cut at the same 128000 bytes, so they agree; copies() later
                // writes as many bytes as the length says.
                k.SZORIGINBUFF1 = orig.substr(0, 128000);
                k.LORIGINBUFF1LEN = static_cast<int32_t>(std::min<std::size_t>(orig.size(), 128000));
                k.SZRESULTAT1 = it.SZRESULT.view();
                k.LCTRLSUM = static_cast<uint32_t>(it.LFILESIZE);
                k.DFILEDATE = it.LFILEDATE;
                k.TFILETIME = it.LFILETIME;
                k.LTYPE = e.LTYPE;
                k.LSUBTYPE = e.LSUBTYPE;
                k.LDATE_GF = e.LDATE_GF;
                // Set without a test, because scanRequests adds XML items only under a member
                // whose signature was accepted.
                k.FOK1 = 1;
                k.FOK2 = 0;
                k.FEXISTKVT1 = 1;
                k.FEXISTKVT2 = 0;
                k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE05 = k.LSTYLE06 =
                    k.LSTYLE07 = k.LSTYLE08 = 1;
                qKVT.add(k);
                last = &qKVT[qKVT.records()];
            } else if (it.FLAG == 4 && last && !it.BIN.empty()) {
                // Goes to the XML row just before it; a second signature after the same XML would
                // replace the first.
                const std::string_view b = std::string_view(it.BIN).substr(0, 128000);
                last->SZORIGINBUFF2 = b;
                last->LORIGINBUFF2LEN = static_cast<int32_t>(b.size());
                last->SZFILE2 = it.SZFN.view();
            }
        }
    }
    return 0;
}

// Turns one notice into a receipt row for each sent record of the group file it names; a group
// file without sent records gives no rows.
void cEXD_349P::fillNotice(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT) {
    cEXD& exd = *PCEXD;
    const QAR& e = qAr[pos];
    if (e.ID_GF == 0 || e.FOK != 1) {
        exd.mLog("pqAr.ID_GF = 0   mMove_qAr_qKVT_FSFM349.Fill_qKVT_Uv", 1);
        return;
    }
    Queue<ZN_EXDSent> sent;
    exd.journal().mFill_qSent_By_ID_GF(e.ID_GF, sent);
    exd.mLog("RFM349p -  по групповому файлу " + std::to_string(e.ID_GF) + " найдено записей: " +
                 std::to_string(sent.records()),
             1);
    const tqUvXml& u = e.GUV_XML;
    const std::string text(e.SZORIGINBUFF.view().substr(
        0, static_cast<std::size_t>(std::max<int32_t>(e.LORIGINBUFFLEN, 0))));
    // A second copy, since the conversion changes its argument and text must stay as received for
    // filing.
    std::string list = text;
    exd.mXMLBuff2Text(list, 120000);
    for (const ZN_EXDSent& s : sent) {
        QKVT k;
        // Unlike a request, whose row starts with 0, a notice refers to a record that already
        // exists, and its form comes from that record too.
        k.ID_SENT = s.ID;
        k.ID_LIST = s.ID_List;
        k.SZDESCR = e.SZOKUD.view();
        k.SZOKUD = s.OKUD.view();
        k.SZRNKO = s.RNKO.view();
        // parseNotice takes the dated archive folder from this date of the sent record, not from
        // the notice's own.
        k.SZDTMO = s.DTMO.view();
        k.SZDTMF = s.DTMF.view();
        k.SZDTMR = journalDate(u.LDATE_ARH) + hms6(u.LTIME_ARH);
        k.SZSTATUS = u.REZ_ARH.view();
        k.SZRESULTAT1 = u.REZ_ARH.view();
        // Anything but 1 counts as a refusal: FOK_ 0 gives FOK1 -1 and with it the error style 3.
        k.FOK1 = u.FOK_ == 1 ? 1 : -1;
        const int32_t st = k.FOK1 == 1 ? 1 : 3;
        k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE05 = k.LSTYLE06 = st;
        k.SZORIGINBUFF1 = text;
        k.LORIGINBUFF1LEN = static_cast<int32_t>(text.size());
        k.SZBUFF1 = list;
        k.SZFILE1 = e.SZUV.view();
        k.SZFN1 = e.SZFNFULL.view();
        k.SZKVT4 = trimmedRight(e.NAME.view());
        k.LCTRLSUM = static_cast<uint32_t>(e.ARJSIZE);
        // parseNotice names the archive folder after this, which puts the notice under the bank's
        // archive it answers.
        k.SZAFN = u.ARH.view();
        std::string sentText, sentName;
        // Read anew for each record, so the row shows the notice in its first buffer and the file
        // stored for that sent record in its second.
        exd.journal().mGetKVTFileFromDB_Short(s.ID, 3, sentText, sentName);
        k.SZFILE2 = sentName;
        exd.mXMLBuff2Text(sentText, 128000);
        k.SZBUFF2 = sentText;
        k.ID_GF = e.ID_GF;
        k.ID_QAR = static_cast<int32_t>(pos);
        k.LTYPE = e.LTYPE;
        k.LSUBTYPE = e.LSUBTYPE;
        k.FEXISTKVT1 = 1;
        k.FEXISTKVT2 = 0;
        qKVT.add(k);
    }
}

} // namespace tq
