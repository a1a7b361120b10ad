// The 550-P readers of received archives and their receipt rows.
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349_names.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "exchange/core/receipt_values.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <vector>

namespace tq {

using rfm349::members;

namespace {

const std::string kCB = "cCB_550P.mScanKVT_ARJ_onType_CB_550P";
const std::string kUv550 = "fsfm550p_Uv";
// Record numbers kept of one message: more are refused rather than cut.
constexpr std::size_t kMostRecords = 100000;

// The number is returned at whatever length the core supplies, less trailing blanks;
// mScanKVT_ARJ_onType_CB_550P_Uv cuts it to four characters itself before comparing.
std::string regn4(cEXD& exd) {
    char r[16] = {};
    exd.mBankRegnNumFil(r, sizeof r);
    return trimmedRight(r);
}

} // namespace

// Handles one entry m of the inner archive held in block. A name of another kind adds nothing;
// otherwise exactly one level 2 item is added, followed, when the record numbers were read, by a
// level 3 item per number. In e just the running result text is extended; the verdict of the
// message lives in its own item.
void cEXD_550P::message550(ExdIntakeService& in, QAR& e, const qArjList& m, const std::string& block,
                           Queue<tq550Item>& items, bool readRecords) {
    cEXD& exd = in.exd();
    const std::string name = trimmedRight(m.SZFN.view());
    exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, name);
    // The split is at the first dot. With no dot, npos makes substr return the whole name and the
    // extension stays empty.
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot),
                      ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    exd.mLog(kCB + " " + base + " " + ext, 1);
    const std::vector<std::string> p = rfm349::splitParts(base, 10);
    const int32_t type = upper1251(p[0]) == "CB" && upper1251(p[1]) == "ES550P" ? 1 : 0;
    exd.mLog(kCB + " Файл в архиве: " + name + " тип " + std::to_string(type), 1);
    if (type != 1) {
        exd.mLog(kCB + " не обрабатываем: " + name + " тип " + std::to_string(type), 1);
        return;
    }
    tq550Item it;
    it.STR = name;
    it.LEVEL = 2;
    it.LTYPEREC = 1;
    it.LFILESIZE = static_cast<int32_t>(m.ORIGINAL_SIZE);
    it.LFILEDATE = m.DDATE;
    it.LFILETIME = m.TTIME;
    // The date part goes into the item before it is checked, so a refused message is still listed
    // with what its name said.
    it.SZDATE = it.SZDTMO = p[2];
    // This time comes from the archive entry, while SZDTMO above comes from the name.
    it.SZDTMG = journalDate(m.DDATE) + intake::hms6(m.TTIME);
    it.SZRNKO = regn4(exd);
    // The date is left out of the code: parts CB, ES550P, 20240115, 001 give "CB_ES550P_001".
    it.SZOKUD = p[0] + "_" + p[1] + "_" + p[3];
    // Lists the message with FOK 0, which the scan leaves out of its count and mFill_qKVT logs
    // without making a receipt row. The item is copied as filled so far, so a caller has to return
    // straight after, or the message would be listed twice.
    auto refuse = [&](const std::string& why) {
        it.FOK = 0;
        it.LSTYLE01 = 3;
        it.SZRESULT = why;
        it.SZFNTR = "0";
        items.add(it);
    };
    // The name must be a plain file name and its third part a real date: digits alone are not
    // enough, since dateOf8 giving 0 also refuses.
    if (!fs::isPlainName(name) || !digitsOnly(p[2]) || intake::dateOf8(p[2]) == 0) {
        exd.mLog(kCB + " Недопустимое имя сообщения: " + name, 2);
        refuse("Недопустимое имя сообщения");
        return;
    }
    std::string data;
    // A temporary QAR lends the bytes of block to unpack. The block keeps ownership, hence the
    // pointer is cleared before src goes out of scope.
    QAR src;
    src.PTR = const_cast<char*>(block.data());
    src.LSIZE = static_cast<int32_t>(block.size());
    const int urc = in.unpack(src, m, data);
    src.PTR = nullptr;
    exd.mLog(kCB + " Handle_CB_ES550P", 1);
    exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, name + " расшифровка");
    std::string D;
    cExdKeys keys(exd);
    // Decryption is tried only after a successful unpack. If unpacking failed, D is still empty
    // and the refusal text ends after its colon.
    if (urc != 0 || keys.mDecryptn(data, 8, D) != 0) {
        exd.mLog(kCB + " mDeCryptMemAsFile вернул ошибку " + name, 2);
        refuse("Не расшифровано: " + D);
        return;
    }
    exd.mLog(kCB + " " + D, 1);
    // The text grows with each decrypted message, so e ends up carrying the names and decryption
    // notes of the whole archive.
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + name + " " + D;
    exd.mWriteLog(e.SZRESULTAT.view(), 1);
    std::string R;
    if (in.checkSign(data, 8, R) != 0) {
        // Answered negatively, copied nowhere.
        exd.mLog(kCB + " Подпись под ЭС не принята: " + R + " " + name, 2);
        error("Отладка", "Подпись под ЭС " + name + " не принята: " + R + "||Подробности: " +
                             trimmedRight(e.SZRESULTAT.view()) + " " + R);
        // -1 differs from the 0 of refuse: the message still gets a receipt row, with style 3, and
        // counts in the total of the scan.
        it.FOK = -1;
        it.LSTYLE01 = 3;
        it.SZRESULT = "Подпись под ЭС не принята: " + R;
    } else {
        exd.mLog(kCB + " ----Подпись под ЭС верна " + R, 1);
        it.FOK = 1;
        it.LSTYLE01 = 1;
        it.SZRESULT = "Принято";
    }
    it.DATA = data;
    // The record numbers ("НомерЗаписи" in document order).
    std::vector<std::string> recs;
    // The caller passes false when the form has kFlagNoReceipt or no form was found; the message
    // is then listed with a count of 0 and no level 3 items.
    if (!readRecords) {
        exd.mLog(kCB + " Fill_qES пропускаем - установлен Флаг", 1);
    } else {
        exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, name + " сканирование");
        receipt::Parsed x(exd.PCXML, "", data);
        // Parsed records are numbered from 1. The parse code is part of the loop condition, so a
        // negative one yields no numbers.
        for (std::size_t i = 1; x.rc >= 0 && i <= x.q.records(); ++i)
            if (x.q.name(i) == "НомерЗаписи") {
                // The test precedes the push: 100000 numbers are accepted and the next one refuses
                // the message. The refusal replaces the FOK of 1 or -1 set by the signature check
                // with 0, and the numbers gathered so far are dropped with recs.
                if (recs.size() >= kMostRecords || x.longer(i)) {
                    exd.mLog(kCB +
                                 " Номер записи слишком длинный или записей слишком много: " + name,
                             2);
                    refuse("Номера записей не прочитаны");
                    return;
                }
                recs.push_back(cXML::decodeEntities(x.q.data(i)));
            }
        exd.mLog(kCB + " кол-во ES " + std::to_string(recs.size()), 1);
    }
    // SZFNTR carries the count of record numbers as text.
    it.SZFNTR = std::to_string(recs.size());
    // The message has to go in before its numbers: level 3 items hold just a number and a level,
    // so their place after the level 2 item is what ties them to it. The item is moved from here
    // and must not be read below.
    items.add(std::move(it));
    for (const std::string& r : recs) {
        tq550Item three;
        three.STR = r;
        three.LEVEL = 3;
        items.add(three);
    }
}

// Scans an archive of incoming messages: finds the form, then for each CB member reads the block,
// lists the archive inside it and hands its entries to message550. The items collect in e.PQFNS,
// from which mFill_qKVT later makes receipt rows. A bad member is skipped or listed and does not
// stop the others, and the result is 0 in any case.
int cEXD_550P::mScanKVT_ARJ_onType_CB_550P(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 29;
    // Subtype 0 selects the branch of mFill_qKVT that adds a new row per message; the notice scan
    // sets 1.
    e.LSUBTYPE = 0;
    int32_t formId = 0, flags = 0;
    char text[256] = {};
    exd.journal().mGetFormByType_Short(29, formId, 0, text, sizeof text);
    ZN_EXDList form;
    // Both lookups have to succeed: the type gives the form's ID, and the ID gives its flags and
    // output path.
    if (formId && exd.journal().mGet_EXDList_rec(form, formId) == 0) {
        flags = form.lFlag;
        e.ID_LIST = formId;
        e.LFLAG = form.lFlag;
        e.SZSAVEPATH = trimmedRight(form.szFN.view());
        exd.mLog(kCB + " форма ID = " + std::to_string(formId) + ". Выходной путь для отбоек: " +
                     trimmedRight(form.szFN.view()) + " Flag = " + std::to_string(form.lFlag),
                 1);
    } else {
        exd.mLog(kCB + "  pqAr.ID_List = 0, форма не найдена (550П)", 1);
        // Without a form the messages are still opened and listed, but their record numbers are
        // not read.
        flags |= kFlagNoReceipt;
    }
    e.SZTIED = "1";
    e.FXML = 1;
    long count = 0;
    if (trimmedRight(exd.SZTRANSPORTTYPE.view()) != "2") {
        // The rows of an earlier scan are freed first, because makeRows below puts a new list into
        // the same pointer.
        delete e.PQFNS;
        e.PQFNS = nullptr;
        // The items of every member are kept.
        Queue<tq550Item>& items = makeRows<tq550Item>(e.PQFNS);
        for (const qArjList* mp : members(list)) {
            const qArjList& m = *mp;
            const std::string name = trimmedRight(m.SZFN.view());
            const std::vector<std::string> p = rfm349::splitParts(name, 10);
            if (upper1251(p[0]) != "CB") {
                exd.mLog(kCB + " нераспознанный файл (" + p[0] + ") в архиве: " + name, 1);
                continue;
            }
            // Set before the member is read, so they remain even if reading fails; a later CB
            // member overwrites them.
            e.SZDTMO = p[2];
            e.SZGTD_ESDT = name;
            std::string block, R;
            const int src = modules::finmon::fsfmReadMember(in, e, m, 8, kCB, block, R);
            // Three outcomes: a negative code skips the member without an item, a positive one
            // lists it as an error, and 0 goes on with the filled block.
            if (src < 0)
                continue;
            if (src != 0) {
                // Not trusted: listed as an error, nothing inside is read or filed.
                error("Отладка", "ЭС " + name + " не прочитано: " + R + "||Подробности: " +
                                     trimmedRight(e.SZRESULTAT.view()) + " " + R);
                tq550Item bad;
                bad.STR = bad.SZFN = name;
                // Level 1 keeps this line out of the receipts, since mFill_qKVT takes level 2
                // items alone for subtype 0.
                bad.LEVEL = 1;
                bad.LSTYLE01 = 3;
                bad.SZRESULT = "Подпись не принята: " + R;
                items.add(bad);
                continue;
            }
            exd.mLog(kCB + " ----Подпись под архивом верна " + R, 1);
            e.ARJDATE = m.DDATE;
            e.ARJTIME = m.TTIME;
            e.ARJCOUNT = 0;
            Queue<qArjList> inner;
            // The inner archive is listed from memory. A listing error and an empty list are
            // treated alike: logged, and the next member is taken.
            if (in.arj().mARJ_ListBuff(block.data(), static_cast<uint32_t>(block.size()), inner) !=
                    0 ||
                inner.empty()) {
                exd.mLog(kCB + " данные в архиве должны содержать вложенный архив(arj): " + name,
                         1);
                continue;
            }
            // One entry is taken off as the archive's own heading, so four listed entries are
            // logged as 3.
            exd.mLog(kCB + " в архиве " + std::to_string(long(inner.records()) - 1) + " ", 1);
            for (const qArjList& n : inner) {
                // An entry at level 1 or -1 becomes the heading line above the messages that
                // follow; the remaining entries are treated as messages.
                if (n.LEVEL == 1 || n.LEVEL == -1) {
                    tq550Item one;
                    one.STR = one.SZFN = trimmedRight(n.SZFN.view());
                    one.LEVEL = 1;
                    one.LSTYLE01 = 1;
                    items.add(one);
                    continue;
                }
                message550(in, e, n, block, items, (flags & kFlagNoReceipt) == 0);
            }
        }
        // Counts the messages that were answered, positively or not. One accepted, one with a
        // refused signature and one not decrypted give 2.
        for (const tq550Item& it : items)
            count += it.LEVEL == 2 && it.FOK != 0;
    }
    e.SZOKUD = "fsfm550";
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    return 0;
}

// Scans an archive of notices. The name supplies bank, branch part and date by position, the XML
// supplies the verdict and the name of the group file, and the journal supplies the messages sent
// in that file. Each of those with status 0 becomes a level 2 item, which mFill_qKVT turns into a
// row keyed by ID_SENT.
int cEXD_550P::mScanKVT_ARJ_onType_CB_550P_Uv(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    e.ID_SENT = -1;
    e.FOK = 1;
    exd.mLog(kUv550 + " Вход", 1);
    long count = 0;
    if (trimmedRight(exd.SZTRANSPORTTYPE.view()) != "2") {
        // A notice for another bank sets the whole archive aside.
        const std::string bank = regn4(exd).substr(0, 4);
        // This pass runs over all members before the old rows are dropped or a notice is read, so
        // an archive set aside here is not left half processed. Names of another length have no
        // reliable positions and are left to the second loop.
        for (const qArjList* m : members(list)) {
            const std::string name = trimmedRight(m->SZFN.view());
            if (name.size() == 36 &&
                modules::finmon::fsfmOtherBank(exd, e, kUv550, name, "Рег. номер",
                                               intake::chars(name, 11, 14), bank))
                return 0;
        }
        delete e.PQFNS;
        e.PQFNS = nullptr;
        for (const qArjList* mp : members(list)) {
            const qArjList& m = *mp;
            const std::string name = trimmedRight(m.SZFN.view());
            // All fields below are cut by position, so the length is checked first. A wrong length
            // ends the loop, not just this notice: notices already handled keep their results and
            // the summary below is still written.
            if (name.size() != 36) {
                message("Уведомление 550-П не разобрано",
                    "Имя файла уведомления не той длины, уведомления архива дальше не "
                    "разобраны: " +
                        name + "||Подробности: mScanKVT_ARJ_onType_CB_550P_Uv||Неверная длина имени файла " +
                        std::to_string(name.size()) + "|" + name,
                    Icon::Warning);
                break;
            }
            const std::string regn = intake::chars(name, 11, 14), fil = intake::chars(name, 16, 19);
            // Both ends are included: positions 21 to 28 are the eight characters of the date.
            const std::string ymd = intake::chars(name, 21, 28);
            if (!digitsOnly(ymd) || intake::dateOf8(ymd) == 0) {
                exd.mLog(kUv550 + " Неверная дата в имени файла: " + name, 2);
                continue;
            }
            e.LDATE_GF = intake::dateOf8(ymd);
            exd.mLog(kUv550 + " " + regn + " " + fil + " " + intake::showDate(e.LDATE_GF), 1);
            std::string block, R;
            const int src = modules::finmon::fsfmReadMember(in, e, m, 1, kUv550, block, R);
            if (src < 0)
                continue;
            if (src != 0) {
                // Kept aside: the notice updates nothing.
                e.FOK = 0;
                continue;
            }
            exd.mLog(kUv550 + "----Подпись верна " + R, 1);
            e.ARJDATE = m.DDATE;
            e.ARJTIME = m.TTIME;
            e.LTYPE = 29;
            e.LSUBTYPE = 1;
            e.SZTIED = "1";
            e.FXML = 1;
            in.setEntryData(e, block);
            e.SZORIGINBUFF = std::string_view(block).substr(0, 128000);
            // The length follows the same cut as the buffer, as mFill_qKVT relies on the pair: a
            // notice of 200000 bytes is stored as 128000 in both.
            e.LORIGINBUFFLEN = static_cast<int32_t>(std::min<std::size_t>(block.size(), 128000));
            // Cleared so that values parsed from the previous notice cannot show through in this
            // one.
            e.GUV_XML = tqUvXml{};
            if (std::string why; mParse_KVT_TU_ARH(exd, block, e.GUV_XML, &why) != 0) {
                // Not read whole: nothing in it bound.
                exd.mLog(kUv550 + " уведомление " + name + " не прочитано: " + why, 1);
                e.FOK = -1;
                // The group file found for an earlier notice must not stay bound to this one.
                e.ID_GF = 0;
                continue;
            }
            const std::string arh = upper1251(trimmedRight(e.GUV_XML.ARH.view()));
            // The archive name is searched in upper case. An empty name is not looked up and
            // counts as not found.
            e.ID_GF = arh.empty() ? 0 : exd.journal().mGet_ID_GF_szGF(arh);
            if (e.ID_GF == 0) {
                exd.mLog(kUv550 + " не найден групповой файл " + arh, 1);
                continue;
            }
            e.SZGTD_ESDT = arh;
            Queue<ZN_EXDSent> sent;
            exd.journal().mFill_qSent_By_ID_GF(e.ID_GF, sent);
            exd.mLog(kUv550 + " групповой файл " + arh + " имеет " +
                         std::to_string(sent.records()) + " записей",
                     1);
            // Just 1 in the notice means accepted; any other value is negative. The items below
            // copy this verdict.
            e.FOK = e.GUV_XML.FOK_ == 1 ? 1 : -1;
            if (!sent.empty()) {
                // The list is made by the first notice that has sent messages, and later notices
                // append to it. This relies on PQFNS having been set to null before the loop.
                Queue<tq550Item>& items =
                    e.PQFNS ? *rowsOf<tq550Item>(e.PQFNS) : makeRows<tq550Item>(e.PQFNS);
                tq550Item one;
                one.STR = name;
                one.LEVEL = 1;
                one.LSTYLE01 = 1;
                // The conversion rewrites its argument, so it works on a copy; block is needed
                // unchanged for SZBUFFFILE.
                std::string readable = block;
                exd.mXMLBuff2Text(readable, 255999);
                one.SZBUFF = readable;
                one.SZBUFFFILE = std::string_view(block).substr(0, 255999);
                items.add(one);
                for (const ZN_EXDSent& s : sent) {
                    if (s.lStatus != 0) {
                        exd.mLog(". " + s.OKUD.str() + " пропускаем: статус <> 0 " +
                                     std::to_string(s.lStatus),
                                 1);
                        continue;
                    }
                    tq550Item two;
                    two.LEVEL = 2;
                    two.STR = two.SZOKUD = s.OKUD.view();
                    two.STR1 = two.SZRESULT = e.GUV_XML.REZ_ARH.view();
                    two.SZDATE = s.DTMO.view();
                    two.SZRNKO = s.RNKO.view();
                    // The ID of the sent message is the key by which mFill_qKVT finds or creates
                    // its row.
                    two.ID_SENT = two.CODE = s.ID;
                    two.FOK = e.FOK;
                    two.LSTYLE01 = e.FOK == 1 ? 1 : 3;
                    // The size field carries the control sum of the sent message here; mFill_qKVT
                    // moves it to LCTRLSUM.
                    two.LFILESIZE = s.lCtrlSum;
                    items.add(two);
                    ++count;
                    // If no form is known yet, it is taken from the first sent message listed, and
                    // later ones leave it alone. The flags change only if the form record can be
                    // read.
                    if (e.ID_LIST == 0) {
                        e.ID_LIST = s.ID_List;
                        ZN_EXDList form;
                        if (exd.journal().mGet_EXDList_rec(form, s.ID_List) == 0)
                            e.LFLAG = form.lFlag;
                    }
                }
            }
            // Also reached when the group file has no sent messages; a notice skipped above does
            // not touch these fields.
            e.SZOKUD = "FSFM550P_Uv";
            e.SZRNKO = regn;
            e.SZDTMO = ymd;
            e.SZDTMR = e.GUV_XML.SZDTMR_.view();
        }
    }
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " Записей " + std::to_string(count);
    exd.mLog(kUv550 + " Выход", 1);
    return 0;
}

// ---- Receipt rows
// --------------------------------------------------------------------------------

int cEXD_550P::mIntakeMoveItem(int32_t formType, Queue<QAR>& qAr, std::size_t pos,
                               Queue<QKVT>& qKVT) {
    // Type 29 is turned into rows here, and other types keep the base handling.
    return formType == 29 ? mFill_qKVT(qAr, pos, qKVT)
                          : ExdIntakeHandler::mIntakeMoveItem(formType, qAr, pos, qKVT);
}

// Turns the items of entry pos, counted from 1, into receipt rows. Subtype 0 adds a row per
// answered message; subtype 1 updates the row of the sent message or adds one if there is none.
// Returns -1 without the exchange object and 0 otherwise, including for a position out of range.
int cEXD_550P::mFill_qKVT(Queue<QAR>& qAr, std::size_t pos, Queue<QKVT>& qKVT) {
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    if (pos < 1 || pos > qAr.records())
        return 0;
    QAR& e = qAr[pos];
    Queue<tq550Item>* items = rowsOf<tq550Item>(e.PQFNS);
    if (e.LSUBTYPE == 0) {
        if (!items)
            return 0;
        std::string ext, ext2;
        if (e.ID_LIST) {
            exd.journal().mGetAF(1, e.ID_LIST, ext, "ExtSavePathMask");
            exd.journal().mGetAF(1, e.ID_LIST, ext2, "ExtSavePathMask2");
        }
        // Keeps the warning to one per call: three messages without a form are all skipped, but
        // the user sees a single box.
        bool told = false;
        for (std::size_t i = 1; i <= items->records(); ++i) {
            const tq550Item& it = (*items)[i];
            if (it.LEVEL != 2)
                continue;
            if (it.FOK == 0) {
                exd.mLog("fsfm550 " + trimmedRight(it.STR.view()) + ": " + trimmedRight(it.SZRESULT.view()), 1);
                continue;
            }
            if (e.ID_LIST == 0) {
                if (!told)
                    message("Форма 550-П не заведена", "Внимание! Форма fsfm550 не найдена. Заведите ее и повторите",
                            Icon::Warning);
                told = true;
                continue;
            }
            QKVT k;
            k.LTYPE = 29;
            k.LSUBTYPE = 0;
            k.ID_LIST = e.ID_LIST;
            k.SZDESCR = "fsfm550";
            k.ID_QAR = static_cast<int32_t>(pos);
            // Together with ID_QAR this leads from the row back to its item, which is why the loop
            // runs by index.
            k.ID_QAR2 = static_cast<int32_t>(i);
            k.FOK1 = it.FOK;
            // FOK 0 was dropped above, so 3 here stands for a message answered negatively.
            const int32_t st = it.FOK == 1 ? 1 : 3;
            k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE05 = k.LSTYLE06 =
                k.LSTYLE07 = k.LSTYLE08 = st;
            k.SZSTATUS = it.SZRESULT.view();
            k.SZDTMO = it.SZDTMO.view();
            k.SZOKUD = it.SZOKUD.view();
            k.SZRNKO = it.SZRNKO.view();
            k.SZDTMF = it.SZDTMG.view();
            // The row takes the current time as its receipt time, while SZDTMF keeps the time of
            // the archive entry.
            k.SZDTMR = journalDate(today()) + intake::hms6(clockNow());
            k.SZKVT4 = trimmedRight(e.NAME.view());
            k.SZFN1 = e.SZFNFULL.view();
            k.SZAFN = e.SZGTD_ESDT.view();
            k.SZSAVEDIRUV = e.SZSAVEPATH.view();
            k.SZSAVEPATH = trimRight(ext);
            k.SZSAVEDIRKVT = trimRight(ext2);
            k.SZFILE1 = it.STR.view();
            qKVT.add(k);
        }
        return 0;
    }
    if (e.LSUBTYPE == 1) {
        exd.mLog("fsfm550 KVT Uv ", 1);
        if (!items || e.FOK == 0) {
            exd.mLog("!! fsfm550 Uv: pqAR.pqFNS &= NULL", 1);
            return 0;
        }
        // Rows need the full list of messages, so a first pass builds the texts and the second
        // makes the rows. A level 1 item supplies the name and readable text and restarts the
        // list; level 2 items add a line each.
        std::string member, readable, contents;
        for (const tq550Item& it : *items) {
            if (it.LEVEL == 1) {
                member = trimmedRight(it.STR.view());
                readable = it.SZBUFF.view().substr(0, 120000);
                contents = member + "\r\n";
                continue;
            }
            if (it.LEVEL == 2)
                contents += "  - " + trimmedRight(it.STR.view()) +
                            " Дата: " + intake::showDate(intake::dateOf8(it.SZDATE.view())) +
                            "\r\n";
        }
        for (const tq550Item& it : *items) {
            if (it.LEVEL != 2 || it.ID_SENT == 0)
                continue;
            // An existing row for the same sent message is reused, so taking a notice again
            // updates it instead of adding a second. The search does not stop at a hit, so the
            // last match is used.
            QKVT* k = nullptr;
            for (QKVT& r : qKVT)
                if (r.ID_SENT == it.ID_SENT && r.LTYPE == 29 && r.LSUBTYPE == 1)
                    k = &r;
            if (!k) {
                QKVT n;
                n.ID_SENT = it.ID_SENT;
                n.LTYPE = 29;
                n.LSUBTYPE = 1;
                qKVT.add(n);
                // The pointer is taken from the queue after the add, not from the local n;
                // positions start at 1, so records() is the new row.
                k = &qKVT[qKVT.records()];
            }
            k->LTYPEREC = it.LTYPEREC;
            k->ID_LIST = e.ID_LIST;
            k->LFLAG = e.LFLAG;
            k->SZDESCR = e.SZOKUD.view();
            k->FOK1 = it.FOK;
            // 1 gives style 1 and any other nonzero verdict 3, while 0 keeps the style the row
            // already had and sets styles 5 and 6 to 2.
            const int32_t st = it.FOK == 1 ? 1 : it.FOK != 0 ? 3 : k->LSTYLE01;
            k->LSTYLE01 = st;
            k->LSTYLE05 = k->LSTYLE06 = it.FOK == 0 ? 2 : st;
            k->LSTYLE02 = k->LSTYLE03 = k->LSTYLE04 = k->LSTYLE01;
            k->SZSTATUS = it.SZRESULT.view();
            k->SZRESULTAT1 = it.SZRESULT.view();
            k->FEXISTKVT1 = 1;
            k->SZDTMR = e.SZDTMR.view();
            k->SZDTMF = journalDate(it.LFILEDATE) + intake::hms6(it.LFILETIME);
            k->SZAFN = e.SZGTD_ESDT.view();
            k->SZOKUD = it.SZOKUD.view();
            k->SZRNKO = it.SZRNKO.view();
            k->SZFNTR = it.SZFNTR.view();
            k->SZDTMO = e.SZDTMO.view();
            k->SZFILE1 = member;
            k->SZFN1 = e.SZFNFULL.view();
            k->SZKVT4 = trimmedRight(e.NAME.view());
            k->SZBUFF1 = readable;
            k->LCTRLSUM = static_cast<uint32_t>(it.LFILESIZE);
            k->DFILEDATE = it.LFILEDATE;
            k->TFILETIME = it.LFILETIME;
            k->LDATE_GF = e.LDATE_GF;
            k->ID_GF = e.ID_GF;
            k->ID_QAR = static_cast<int32_t>(pos);
            // A negative length is read as 0, and substr stops at the end of the buffer. The
            // length stored below is therefore that of the text really taken, not the one claimed
            // in e.
            const std::string_view text = e.SZORIGINBUFF.view().substr(
                0, static_cast<std::size_t>(std::max(e.LORIGINBUFFLEN, 0)));
            k->SZORIGINBUFF1 = text;
            k->LORIGINBUFF1LEN = static_cast<int32_t>(text.size());
            k->SZBUFF2 = contents;
        }
        return 0;
    }
    // Any other subtype is reported to the user and makes no rows.
    message("Квитанция 550-П не разобрана",
            "Подтип не распознан " + std::to_string(e.LSUBTYPE) + "||Подробности: cEXD_550P.mFill_qKVT");
    return 0;
}

} // namespace tq
