// The receipts on guarantees: the territorial office's notices, the customs receipts on messages
// and on archives, the customs answers with their qualified signatures, made into receipt rows
// (one per sent message) and filed into the journal and the save folders.
#include "regulators/guarantees/bg_in_row.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/cexd_bg.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_pair.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/core/journal_records.h"
#include "formats/member_path.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstring>

namespace tq::modules::guarantees {

namespace {

// Names from received archives are joined to folders only when they are plain file names.
bool plainName(std::string_view name) {
    // All three tests must hold. The last one demands that the checked path equals the name
    // itself, so a name that would be changed on the way to a path is refused. Without this a name
    // with folder parts could put a file outside the save folder.
    std::string rel;
    return fs::isPlainName(name) && safeMemberPath(name, rel) && rel == name;
}

// Maps an outcome to a display style: 1 gives 1, 0 gives 2, and any other value, such as -1, gives
// 3.
int32_t styleOf(int32_t ok) {
    return ok == 1 ? 1 : ok == 0 ? 2 : 3;
}

// Orders by sent message, then type, then subtype; a later field counts just when the earlier ones
// are equal. addByKey() depends on this order to find its place.
bool keyLess(int32_t id, int32_t type, int32_t sub, const QKVT& k) {
    if (id != k.ID_SENT)
        return id < k.ID_SENT;
    if (type != k.LTYPE)
        return type < k.LTYPE;
    return sub < k.LSUBTYPE;
}

// Gives the row number from 1, or 0 when there is none. LTYPEREC is not part of the key, so the
// office's notice and the customs receipt on the same message meet in one row.
std::size_t findRow(const Queue<QKVT>& q, int32_t id, int32_t type, int32_t sub) {
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q[i].ID_SENT == id && q[i].LTYPE == type && q[i].LSUBTYPE == sub)
            return i;
    return 0;
}

// Added in key order, after the rows of an equal key.
std::size_t addByKey(Queue<QKVT>& q, const QKVT& k) {
    // Looks for the first row with a greater key and inserts before it; with none, the row goes to
    // the end. Adding 7 to 5, 7, 7, 9 gives position 4, behind both equal rows.
    std::size_t pos = q.records() + 1;
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (keyLess(k.ID_SENT, k.LTYPE, k.LSUBTYPE, q[i])) {
            pos = i;
            break;
        }
    return q.add(k, pos);
}

// The date and time the received item carries, in the journal's text form.
std::string fileMoment(const QAR& a) {
    return journalDate(a.DATE) + intake::hms6(a.TIME);
}

const std::string kMove = "BG.mMove_qAr_qKVT";
const std::string kParse = "ФТС 545-П";

} // namespace

// Works out one status from the two outcomes: FOK1 for the office's notice, FOK2 for the customs
// answer, where 1 is accepted, -1 refused and 0 not yet known. Both fields must be set before the
// call. When FOK1 is 0 the status text is left as it was and the general style is 2.
void cEXD_BG::mSetStatus(QKVT& k) {
    int32_t style = 2;
    if (k.FOK1 == 1 && k.FOK2 == 1) {
        style = 1;
        k.SZSTATUS = "принят";
    } else if (k.FOK1 == 1 && k.FOK2 == -1) {
        style = 3;
        k.SZSTATUS = "отвергнут ФТС";
    } else if (k.FOK1 == 1 && k.FOK2 == 0) {
        k.SZSTATUS = "ожидает ответ от ФТС";
    } else if (k.FOK1 == -1) {
        style = 3;
        k.SZSTATUS = "отвергнут ТУ";
    }
    // Styles 01 to 04 follow the joint status, 05 and 06 the notice, 07 and 08 the customs answer.
    // With FOK1 = 1 and FOK2 = 0 they come out as 2, 1 and 2.
    k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = style;
    k.LSTYLE05 = k.LSTYLE06 = styleOf(k.FOK1);
    k.LSTYLE07 = k.LSTYLE08 = styleOf(k.FOK2);
}

namespace {

// The row's save folders, from its date of sending and its archive's name.
void setFolders(cEXD& exd, QKVT& k) {
    // Without a date of sending no folder can be named, and the row stays as it is. SZDTMO, SZAFN
    // and ID_LIST must therefore be filled before the call.
    const std::string dtmo = trimmedBoth(k.SZDTMO.view());
    if (dtmo.empty())
        return;
    const int32_t date = intake::dateOf8(dtmo);
    const std::string savePath = bgSavePath(exd);
    const std::string copyTo = bgCopyTo(exd);
    // A folder already in the row is kept, so a second receipt on the same message goes to the
    // same place as the first.
    if (trimmedBoth(k.SZSAVEPATH.view()).empty() && !trimmedBoth(savePath).empty())
        k.SZSAVEPATH = cEXD_BG::mArhFolder(trimmedBoth(savePath), date, trimmedBoth(k.SZAFN.view()));
    if (trimmedBoth(k.SZSAVEDIRKVT.view()).empty() && !trimmedBoth(copyTo).empty())
        k.SZSAVEDIRKVT = exd.mExpandTokens(trimmedBoth(copyTo), k.ID_LIST, 0, date);
}

} // namespace

// Turns received items of type 27 into receipt rows. SZTIED tells the source: "1" is the notice of
// the territorial office, "2" is what came from customs. Notices are merged here; customs records
// go to one of four helpers by their kind. PCEXD must be set. The result is 0 in all cases.
int cEXD_BG::mMove_qAr_qKVT(Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    cEXD& exd = *PCEXD;
    const std::string& P = kMove;
    exd.mLog(P + " Вход ", 1);
    for (std::size_t pos = 1; pos <= qAr.records(); ++pos) {
        QAR& a = qAr[pos];
        if (a.LTYPE != 27)
            continue;
        const std::string tied = trimmedBoth(a.SZTIED.view());
        Queue<tqBgInRow>* rows = rowsOf<tqBgInRow>(a.PQFNS);
        if (tied == "1") {
            exd.mLog(P + " TIED = 1 ", 1);
            exd.mLog(P + " KVT1 ", 1);
            if (!rows) {
                exd.mLog("!! " + P + " Uv: pqAR.pqFNS &= NULL", 1);
                continue;
            }
            std::string file;
            for (const tqBgInRow& r : *rows) {
                // The parsed rows form a two-level list: a row of level 1 names the file that the
                // rows of level 2 after it belong to. The name is cut to 64 bytes and holds until
                // the next row of level 1, so the order of the rows matters.
                if (r.LEVEL == 1) {
                    file = trimmedBoth(r.STR.view()).substr(0, 64);
                    continue;
                }
                if (r.LEVEL != 2)
                    continue;
                // If the key is known, k is the row in the queue and is changed in place;
                // otherwise it is a local row, added at the very end once its key and all other
                // fields are set.
                std::size_t at = findRow(qKVT, r.ID_SENT, a.LTYPE, a.LSUBTYPE);
                QKVT fresh;
                QKVT& k = at ? qKVT[at] : fresh;
                k.ID_SENT = r.ID_SENT;
                k.LTYPE = a.LTYPE;
                k.LSUBTYPE = a.LSUBTYPE;
                k.LTYPEREC = r.LTYPEREC;
                k.ID_LIST = a.ID_LIST;
                k.SZDESCR = a.SZOKUD.view();
                // Just a row that already knows its archive gets its folders here. A new notice
                // has no archive name yet; its folders are set when the customs receipt brings
                // one.
                if (k.ID_LIST && !trimmedBoth(k.SZAFN.view()).empty())
                    setFolders(exd, k);
                k.FOK1 = r.FOK;
                mSetStatus(k);
                // Must follow mSetStatus(), which writes its own general text: the notice's result
                // is what the operator should see.
                k.SZSTATUS = r.SZRESULT.view();
                k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE01;
                k.FEXISTKVT1 = 1;
                k.SZDTMR = a.SZDTMR.view();
                k.SZDTMF = journalDate(r.LFILEDATE) + intake::hms6(r.LFILETIME);
                k.SZOKUD = r.SZOKUD.view();
                k.SZDTMO = a.SZDTMO.view();
                k.SZFNTR = r.SZFN.view();
                k.SZRNKO = r.SZRNKO.view();
                k.SZFILE1 = file;
                k.SZFN1 = a.SZFNFULL.view();
                k.SZKVT4 = trimRight(a.NAME.view());
                // The notice's text as received and as a readable list.
                const std::string text(a.PTR ? a.PTR : "", a.PTR && a.LSIZE > 0 ? a.LSIZE : 0);
                // The conversion changes its buffer, so it works on a copy. The text as received
                // stays untouched for SZORIGINBUFF1 and is later filed as the original.
                std::string shown = text;
                exd.mXMLBuff2Text(shown, shown.size());
                k.SZBUFF1 = shown;
                k.LCTRLSUM = static_cast<uint32_t>(r.LFILESIZE);
                k.DFILEDATE = r.LFILEDATE;
                k.TFILETIME = r.LFILETIME;
                k.SZRESULTAT1 = r.SZRESULT.view();
                k.LDATE_GF = a.LDATE_GF;
                k.ID_GF = a.ID_GF;
                // The position in qAr, counted from 1. It stays right while rows are neither
                // removed from qAr nor reordered before filing.
                k.ID_QAR = static_cast<int32_t>(pos);
                k.SZORIGINBUFF1 = text;
                // The length is taken from the field after the assignment, not from the source
                // text, so it agrees with what the field really holds.
                k.LORIGINBUFF1LEN = static_cast<int32_t>(k.SZORIGINBUFF1.view().size());
                if (!at)
                    addByKey(qKVT, k);
            }
        } else if (tied == "2") {
            exd.mLog(P + " TIED = 2 ", 1);
            exd.mLog(P + " KVT2 ", 1);
            if (!rows) {
                exd.mLog("!! " + P + " KVIT2: pqAR.pqFNS &= NULL", 1);
                continue;
            }
            std::string file;
            for (const tqBgInRow& r : *rows) {
                if (r.LEVEL == 1) {
                    file = trimmedBoth(r.STR.view()).substr(0, 64);
                    continue;
                }
                if (r.LEVEL != 2)
                    continue;
                // The kind of the customs record: 1 is a receipt on a message, 2 an answer, 3 the
                // signature of an answer, 4 a receipt on a whole archive. A signature has to come
                // after its answer, because addSign() searches among the rows already made.
                switch (r.LTYPEREC) {
                case 1:
                    exd.mLog(P + " KVESBG", 1);
                    addKvt2(qKVT, a, pos, r, file);
                    break;
                case 2:
                    exd.mLog(P + " EDBG ", 1);
                    addAnswer(qKVT, a, pos, r, file);
                    break;
                case 3:
                    exd.mLog(P + " SIGN", 1);
                    addSign(qKVT, r);
                    break;
                case 4:
                    exd.mLog(P + " RRARHBG ", 1);
                    addKvtArchive(qKVT, a, r);
                    break;
                default:
                    break;
                }
            }
        } else {
            exd.mLog("!! " + P + " p_lTIED = " + tied + ", пропускаем, нераспознано", 1);
        }
    }
    exd.mLog(P + " Выход ", 1);
    return 0;
}

// Adds the customs receipt to the row of the same message, or starts a row if no notice has come.
// The notice's fields and FOK1 are left alone, so the two outcomes can be judged together.
void cEXD_BG::addKvt2(Queue<QKVT>& qKVT, const QAR& a, std::size_t pos, const tqBgInRow& r,
                      const std::string& file) {
    cEXD& exd = *PCEXD;
    const std::size_t at = findRow(qKVT, r.ID_SENT, a.LTYPE, a.LSUBTYPE);
    QKVT fresh;
    QKVT& k = at ? qKVT[at] : fresh;
    k.ID_SENT = r.ID_SENT;
    k.LTYPE = a.LTYPE;
    k.LSUBTYPE = a.LSUBTYPE;
    k.LTYPEREC = r.LTYPEREC;
    exd.mLog(kMove + (at ? ": Add_KVT2 Изменить ID_Sent: " : ": Add_KVT2 Добавить ID_Sent: ") +
                 std::to_string(k.ID_SENT) + " lType: " + std::to_string(k.LTYPE) + " lSubType: " +
                 std::to_string(k.LSUBTYPE) + " lTypeRec: " + std::to_string(k.LTYPEREC),
             1);
    k.FEXISTKVT2 = 1;
    k.SZOKUD = r.SZOKUD.view();
    k.FOK2 = r.FOK;
    // Called after FOK2 is set and with FOK1 as the notice left it: after an accepted notice, a
    // receipt with FOK = -1 gives "отвергнут ФТС".
    mSetStatus(k);
    k.SZRESULTAT2 = r.SZRESULT.view();
    k.SZDTMG = r.SZDTMG.view();
    k.SZDTMF = r.SZDTMG.view();
    k.SZDTMR = fileMoment(a);
    k.SZFILE2 = r.STR.view();
    k.SZBUFF2 = r.SZBUFF.view();
    k.SZORIGINBUFF2 = r.SZBUFFFILE.view();
    k.LORIGINBUFF2LEN = static_cast<int32_t>(k.SZORIGINBUFF2.view().size());
    k.SZKVT5 = trimRight(a.NAME.view());
    k.SZFN2 = a.SZFNFULL.view();
    // The archive name goes in before setFolders(), which builds the save folder from it.
    k.SZAFN = file;
    setFolders(exd, k);
    k.ID_QAR2 = static_cast<int32_t>(pos);
    // An existing row keeps its description and its place: the key has not changed, so the order
    // of the queue holds.
    if (!at) {
        k.SZDESCR = a.SZOKUD.view();
        addByKey(qKVT, k);
    }
}

// Makes a new row for each answer without a search. Answers may come with ID_SENT = 0, and a
// search by key would then take two different answers for one.
void cEXD_BG::addAnswer(Queue<QKVT>& qKVT, const QAR& a, std::size_t pos, const tqBgInRow& r,
                        const std::string& file) {
    cEXD& exd = *PCEXD;
    QKVT k;
    k.ID_SENT = r.ID_SENT;
    k.LTYPE = a.LTYPE;
    k.LSUBTYPE = a.LSUBTYPE;
    k.LTYPEREC = r.LTYPEREC;
    int32_t form = 0;
    char name[64] = {};
    // The form number for type 27 becomes the row's ID_LIST. It must be known before setFolders(),
    // which uses it to expand the folder name.
    exd.journal().mGetFormByType_Short(27, form, 0, name, sizeof name);
    k.ID_LIST = form;
    k.FEXISTKVT1 = 1;
    k.SZOKUD = r.SZOKUD.view();
    k.SZDTMO = r.SZDTMO.view();
    k.SZRNKO = r.SZRNKO.view();
    // An answer has no notice to wait for, so it counts as accepted at once. The styles and the
    // status text are set directly and not through mSetStatus(), which would call it waiting for
    // customs.
    k.FOK1 = 1;
    k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE05 = k.LSTYLE06 = 1;
    k.SZSTATUS = r.SZSTR2.view();
    k.SZRESULTAT1 = r.SZRESULT.view();
    k.SZDTMF = r.SZDTMG.view();
    k.SZDTMR = fileMoment(a);
    k.SZFILE1 = r.STR.view();
    k.SZBUFF1 = r.SZBUFF.view();
    k.SZORIGINBUFF1 = r.SZBUFFFILE.view();
    k.LORIGINBUFF1LEN = static_cast<int32_t>(k.SZORIGINBUFF1.view().size());
    k.SZKVT4 = trimRight(a.NAME.view());
    k.SZFN1 = a.SZFNFULL.view();
    k.SZAFN = file;
    setFolders(exd, k);
    k.ID_QAR = static_cast<int32_t>(pos);
    k.SZDESCR = a.SZOKUD.view();
    addByKey(qKVT, k);
}

void cEXD_BG::addSign(Queue<QKVT>& qKVT, const tqBgInRow& r) {
    cEXD& exd = *PCEXD;
    exd.mLog(kMove + " УКЭП вход ", 1);
    // A signature belongs to the answer of the same file name: two answers of one day each
    // keep their own.
    const std::string sig = trimmedBoth(r.STR.view());
    // Names are compared up to the first dot, so "A1.xml" and "A1.xml.sig" both give "A1". A name
    // without a dot is compared whole.
    const std::string base = sig.substr(0, sig.find('.'));
    for (QKVT& k : qKVT) {
        const std::string f = trimmedBoth(k.SZFILE1.view());
        if (k.LTYPE != 27 || k.LTYPEREC != 2 || f.substr(0, f.find('.')) != base)
            continue;
        exd.mLog(kMove + " УКЭП запись найдена", 1);
        // Both a size and data are needed. A signature without them is logged and leaves the
        // answer unsigned.
        if (r.LENBIN && r.PBIN) {
            k.LBINSIZE = r.LENBIN;
            k.LBINPTR = exd.PCIO->mHeapAlloc(static_cast<std::size_t>(r.LENBIN));
            if (k.LBINPTR) {
                // The block is LENBIN bytes long, but the data may be shorter or longer. Copying
                // the smaller of the two sizes neither reads past the data nor writes past the
                // block.
                std::memcpy(
                    k.LBINPTR, r.PBIN->data(),
                    std::min<std::size_t>(r.PBIN->size(), static_cast<std::size_t>(r.LENBIN)));
                k.SZFILESIGN = r.STR.view();
                k.SZCHECKSIGN = r.STR1.view();
                k.SZSIGNEDBY = r.SZSTR2.view();
                exd.mLog(kMove + " УКЭП сохранена", 1);
            } else {
                // With no memory the size goes back to 0, so a size other than 0 does not stand
                // beside a null pointer.
                k.LBINSIZE = 0;
            }
        } else {
            exd.mLog(kMove + " УКЭП не сохранена. Size: " + std::to_string(r.LENBIN) +
                         " Ptr: " + (r.PBIN ? "1" : "0"),
                     1);
        }
        // The first answer with this name takes the signature; rows further on are not touched.
        break;
    }
    exd.mLog(kMove + " УКЭП выход ", 1);
}

// Spreads one receipt on an archive over all messages sent in it. The journal gives the archive's
// number by name, then its sent messages, and each of them gets a row of its own or has its row
// completed.
void cEXD_BG::addKvtArchive(Queue<QKVT>& qKVT, const QAR& a, const tqBgInRow& r) {
    cEXD& exd = *PCEXD;
    // The operator is warned of a refused archive, but the work goes on: the refusal is still
    // recorded for each message below.
    if (r.FOK == -1)
        message("Загрузка",
                "Архив НЕ принят 545-П (Банковские гарантии)||В разработке реакция на "
                "данную квитанцию - сообщите разработчику",
                Icon::Warning);
    const std::string name = trimmedBoth(r.STR1.view());
    const int32_t gf = exd.journal().mGet_ID_GF_szGF_Type_Short(name, 14);
    // With an unknown archive there are no messages to attach the receipt to, so it is logged and
    // dropped.
    if (!gf) {
        exd.mLog("!! " + kMove + " Add_KVT_RRARHBG: архив не найден (ID_GF = 0) " + name, 1);
        return;
    }
    Queue<ZN_EXDSent> sent;
    exd.journal().mFill_qSent_By_ID_GF(gf, sent);
    exd.mLog(kMove + ": архив найден " + name + " записей " + std::to_string(sent.records()), 1);
    const std::string original(a.PTR ? a.PTR : "", a.PTR && a.LSIZE > 0 ? a.LSIZE : 0);
    for (const ZN_EXDSent& s : sent) {
        const std::size_t at = findRow(qKVT, s.ID, a.LTYPE, a.LSUBTYPE);
        QKVT fresh;
        QKVT& k = at ? qKVT[at] : fresh;
        // A new row takes its identity and its dates from the journal's sent record, since the
        // archive receipt names no single message.
        if (!at) {
            exd.mLog(kMove + ": архив " + name + " добавить ID_Sent: " + std::to_string(s.ID), 1);
            k.ID_SENT = s.ID;
            k.ID_LIST = s.ID_List;
            k.SZDESCR = a.SZOKUD.view();
            k.LTYPE = a.LTYPE;
            k.LSUBTYPE = a.LSUBTYPE;
            k.SZOKUD = trimmedBoth(s.OKUD.view());
            k.SZRNKO = trimmedBoth(s.RNKO.view());
            k.SZDTMO = trimmedBoth(s.DTMO.view());
            k.SZDTMF = trimmedBoth(s.DTMF.view());
            k.ID_GF = gf;
            k.SZAFN = name;
        } else if (k.LTYPEREC == 1) {
            exd.mLog(kMove + ": архив " + name +
                         " квитанцию припускаем ID_Sent: " + std::to_string(s.ID),
                     1);
            continue;
        } else {
            exd.mLog(kMove + ": архив " + name + " изменить ID_Sent: " + std::to_string(s.ID) +
                         " lType: " + std::to_string(k.LTYPE) +
                         " lSubType: " + std::to_string(k.LSUBTYPE),
                     1);
        }
        k.SZDTMR = r.SZFN.view();
        // Any outcome but 1 counts as a refusal, 0 included, so after an archive receipt no row is
        // left waiting.
        k.FOK2 = r.FOK == 1 ? 1 : -1;
        k.SZSTATUS = r.SZSTR2.view();
        const int32_t style = k.FOK2 == 1 ? 1 : 3;
        // Styles 05 and 06 are left out on purpose of the split: they show the office's notice,
        // about which this receipt says nothing.
        k.LSTYLE01 = k.LSTYLE02 = k.LSTYLE03 = k.LSTYLE04 = k.LSTYLE07 = k.LSTYLE08 = style;
        k.SZRESULTAT2 = r.SZSTR2.view();
        k.SZORIGINBUFF2 = original;
        k.LORIGINBUFF2LEN = static_cast<int32_t>(k.SZORIGINBUFF2.view().size());
        k.FEXISTKVT2 = 1;
        k.SZFILE2 = a.SZUV.view();
        k.SZFN2 = a.SZFNFULL.view();
        k.SZKVT5 = trimRight(a.NAME.view());
        std::string shown = original;
        exd.mXMLBuff2Text(shown, shown.size());
        k.SZBUFF2 = shown;
        k.LCTRLSUM = static_cast<uint32_t>(a.ARJSIZE);
        if (!at)
            addByKey(qKVT, k);
    }
}

// ---- Filing -------------------------------------------------------------------------------

bool cEXD_BG::writeKept(std::string_view folder, std::string_view file, std::string_view text) {
    // Writes one text into a save folder. True means written, already there, or nothing to do
    // because the folder or the name is empty; false means an unacceptable name or a failed write.
    cEXD& exd = *PCEXD;
    const std::string dir = trimmedBoth(folder), name = trimmedBoth(file);
    if (dir.empty() || !plainName(name)) {
        if (!name.empty() && !dir.empty())
            exd.mLog(kParse + " Недопустимое имя файла: " + name, 2);
        return !name.empty() && !dir.empty() ? false : true;
    }
    const std::string path = fs::withBackslash(dir, fs::kBackslash) + name;
    (void)fs::createFolders(fs::folderOf(path));
    // An existing file is left as it is and counts as kept, so filing the same receipt twice does
    // not overwrite the first copy.
    if (fs::exists(path)) {
        exd.mLog(kParse + " Файл уже существует: " + path + " - прокускаем...", 1);
        return true;
    }
    // Success needs both a good status and the file found on disk afterwards. A failure is shown
    // to the operator as well as logged.
    if (!fs::writeAtomic(path, text).ok() || !fs::exists(path)) {
        message("Внимание!", "Файл не записан " + path, Icon::Warning);
        exd.mLog(" Файл НЕ записан: " + path, 2);
        return false;
    }
    exd.mLog(" Файл записан: " + path, 1);
    return true;
}

// Stores the received archive in the save folder, then copies the files of both receipts there and
// hands them on for moving to the dated folder. An empty save folder leaves out the storing and
// the copies, but not the moving.
void cEXD_BG::fileArchives(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr) {
    cEXD& exd = *PCEXD;
    const std::string save = trimmedBoth(k.SZSAVEPATH.view());
    if (k.ID_QAR2 != 0) {
        // Guards against a position beyond the queue. A negative number turns into a very large
        // one in the cast and is caught here too.
        if (static_cast<std::size_t>(k.ID_QAR2) > qAr.records()) {
            exd.mLog(" Ошибка выхода на запись qAr: pqKVT.ID_qAR2 = " + std::to_string(k.ID_QAR2),
                     1);
        } else if (const QAR& a = qAr[k.ID_QAR2]; !save.empty() && plainName(trimmedBoth(k.SZAFN.view()))) {
            const std::string path = fs::withBackslash(save, fs::kBackslash) + trimmedBoth(k.SZAFN.view());
            (void)fs::createFolders(fs::folderOf(path));
            // Starts as true so that an archive already on disk passes the next test and has its
            // time set again. With no file and no data nothing is written, and the test for
            // existence then reports the failure.
            bool written = true;
            if (!fs::exists(path) && a.ARJPTR && a.ARJSIZE > 0)
                written = fs::writeAtomic(path, std::string_view(a.ARJPTR, a.ARJSIZE)).ok();
            if (written && fs::exists(path)) {
                // Gives the stored file the archive's own date and time in place of the moment of
                // saving.
                exd.PCIO->mSetFileTime(path, a.ARJDATE, a.ARJTIME);
                exd.mLog(" Записан ARJ: " + path, 1);
            } else {
                exd.mLog(" НЕ записан ARJ: " + path, 1);
            }
        }
    } else {
        exd.mLog(" pqKVT.ID_qAR2 = 0", 1);
    }
    const std::string dated =
        exd.mExpandTokens(trimmedBoth(exd.SZMASKSAVEDIR.view()), k.ID_LIST, 0, k.LDATE_GF);
    if (!dated.empty())
        (void)fs::createFolders(dated);
    auto* services = exd.modules().handler<ExdTaxAccountsServices>();
    // Handles one receipt file: kvtName is its bare name, src its full path. An empty name means
    // this receipt has not come. The copy is made before the source is handed over for moving,
    // while it is still in its place.
    auto copyAndMove = [&](std::string_view kvtName, std::string_view src) {
        const std::string name = trimmedBoth(kvtName), from = trimmedBoth(src);
        if (name.empty())
            return;
        if (!save.empty() && plainName(name) && !from.empty()) {
            const std::string target = fs::withBackslash(save, fs::kBackslash) + name;
            (void)fs::createFolders(fs::folderOf(target));
            const Status st = fs::copyFile(from, target, false);
            exd.mLog(st ? kParse + " скопирован " + from + " в " + target
                        : kParse + " Ошибка копирования " + failureText(st) + " " + from +
                              " в " + target,
                     1);
        }
        // Without the service or a dated folder the source file stays where it was received.
        if (services && !dated.empty())
            services->mAdd_qMoveFile(moves, name, fs::withBackslash(dated, fs::kBackslash), from);
    };
    copyAndMove(k.SZKVT4.view(), k.SZFN1.view());
    copyAndMove(k.SZKVT5.view(), k.SZFN2.view());
    k.FTOPRINT = print;
}

// Files a row on a sent message: texts into the journal, originals into the save folders, then the
// archive and the source files.
void cEXD_BG::fileReceipts(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr) {
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    exd.mLog(kParse + " Сохраняем в отчеты в базе", 1);
    // Cuts a field to its recorded length. A negative length counts as 0, as the cast would
    // otherwise make it huge and give the whole field.
    const auto part = [](const auto& text, int32_t len) {
        return text.view().substr(0, static_cast<std::size_t>(std::max(len, 0)));
    };
    // The journal keeps four texts per message: 1 and 22 are the readable and the original notice,
    // 2 and 23 the same for the customs receipt.
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 1, k.SZBUFF1.view(), k.SZFILE1.view());
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 2, k.SZBUFF2.view(), k.SZFILE2.view());
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 22, part(k.SZORIGINBUFF1, k.LORIGINBUFF1LEN),
                             k.SZFILE1.view());
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 23, part(k.SZORIGINBUFF2, k.LORIGINBUFF2LEN),
                             k.SZFILE2.view());
    writeKept(k.SZSAVEPATH.view(), k.SZFILE1.view(), part(k.SZORIGINBUFF1, k.LORIGINBUFF1LEN));
    writeKept(k.SZSAVEPATH.view(), k.SZFILE2.view(), part(k.SZORIGINBUFF2, k.LORIGINBUFF2LEN));
    // The second folder gets just the customs receipt; the notice is kept in SZSAVEPATH alone.
    writeKept(k.SZSAVEDIRKVT.view(), k.SZFILE2.view(), part(k.SZORIGINBUFF2, k.LORIGINBUFF2LEN));
    fileArchives(k, moves, print, qAr);
}

// Files a customs answer that has no sent message. It makes the archive record first and the sent
// record after it, because the second needs the number of the first; texts and files follow under
// the new number.
int cEXD_BG::SaveKVT_EDBG(QKVT& k, Queue<tqKvtTransfer>& moves, int32_t print, Queue<QAR>& qAr) {
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    exd.mLog(kParse + " SaveKVT_EDBG вход", 1);
    if (const std::string afn = trimmedBoth(k.SZAFN.view()); !k.ID_GF && !afn.empty()) {
        // The date is read from characters 11 to 18 of the archive name, counted from 0, so the
        // name must have at least 19. A shorter one gives date 0, and the record is made all the
        // same.
        const int32_t date = afn.size() >= 19 ? intake::dateOf8(afn.substr(11, 8)) : 0;
        k.ID_GF = j.mAdd_EXDGF_Short(afn, date, 14);
        exd.mLog(kParse + " GF (" + afn + ") добавлен: ID_GF = " + std::to_string(k.ID_GF) +
                     " DateGF = " + intake::showDate(date),
                 1);
    }
    std::string signer = trimmedBoth(k.SZSIGNEDBY.view());
    // Leaves the part from "CN=" up to "INN=", at most 80 bytes: "O=X, CN=Y, INN=1" becomes "CN=Y,
    // ". Cutting the front first matters: in "INN=1, CN=Y" the INN goes with the front and "CN=Y"
    // remains. Without either mark the text is just shortened.
    if (const std::size_t cn = signer.find("CN="); cn != std::string::npos)
        signer = signer.substr(cn);
    if (const std::size_t inn = signer.find("INN="); inn != std::string::npos)
        signer = signer.substr(0, inn);
    signer = signer.substr(0, 80);
    if (!k.ID_SENT) {
        k.ID_SENT =
            j.mAdd_EXDSent(k.ID_LIST, static_cast<int32_t>(k.LCTRLSUM), "", "", k.ID_GF, signer,
                           k.SZDTMF.view(), k.SZDTMO.view(), k.SZRNKO.view(), k.SZOKUD.view());
        exd.mLog(kParse + " ID_Sent добавлен: ID_Sent = " + std::to_string(k.ID_SENT), 1);
    }
    const std::string_view original =
        k.SZORIGINBUFF1.view().substr(0, static_cast<std::size_t>(std::max(k.LORIGINBUFF1LEN, 0)));
    // If the journal gave no number, nothing is saved in the base, but the files below are still
    // written. The readable text goes under 3, which keeps it apart from a notice's 1.
    if (k.ID_SENT) {
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 3, k.SZBUFF1.view(), k.SZFILE1.view());
        j.mSaveKVTFileInDB_Short(k.ID_SENT, 22, original, k.SZFILE1.view());
    }
    writeKept(k.SZSAVEPATH.view(), k.SZFILE1.view(), original);
    writeKept(k.SZSAVEDIRKVT.view(), k.SZFILE1.view(), original);
    fileArchives(k, moves, print, qAr);
    exd.mLog(kParse + " SaveKVT_EDBG выход", 1);
    return 0;
}

// Files the rows by the pair of outcomes. Answers without a sent message go to SaveKVT_EDBG(); the
// rest update the journal's sent record first and are filed after it. A row whose pair matches no
// branch, such as one still waiting for customs, is left for later.
int cEXD_BG::mParse(Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& moves, int32_t print,
                    Queue<QAR>& qAr) {
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    exd.mLog(kParse + " Разбор БГ начало", 1);
    // Files just kinds 1 and 4, the receipts on a message and on an archive. For other kinds the
    // journal update still takes place, but no texts or files are stored.
    auto file = [&](QKVT& k) {
        if (k.LTYPEREC == 1 || k.LTYPEREC == 4)
            fileReceipts(k, moves, print, qAr);
    };
    for (QKVT& k : qKVT) {
        if (k.LTYPE != 27)
            continue;
        // The customs answers carry no sent record of their own: they are filed with one made.
        if (k.LTYPEREC == 2 && k.ID_SENT == 0) {
            SaveKVT_EDBG(k, moves, print, qAr);
            continue;
        }
        if (k.ID_SENT == 0) {
            exd.mLog(kParse + " pqKVT.ID_Sent = 0 Пропускаем", 1);
            continue;
        }
        const ExdReceiptPair pair = exdReceiptPair(k.FOK1, k.FOK2);
        // A refusal by the office is final, as no customs receipt will follow, so the notice is
        // recorded and filed at once.
        if (pair == ExdReceiptPair::NoticeRefused) {
            exd.mLog(kParse + " Ошибка от ТУ. Не ждать второго KVT", 1);
            j.mUpdate_EXDSent_KVT1(k.ID_SENT, k.SZDTMR.view(), k.SZRESULTAT1.view(),
                                   k.SZFILE1.view());
            file(k);
        } else if (pair == ExdReceiptPair::Accepted || pair == ExdReceiptPair::Rejected) {
            // Five names joined by "|": the source files of notice and receipt, their inner files,
            // and the archive. A part that is empty keeps its separator, so the positions stay
            // fixed.
            const std::string str = trimmedBoth(k.SZKVT4.view()) + "|" + trimmedBoth(k.SZKVT5.view()) + "|" +
                                    trimmedBoth(k.SZFILE1.view()) + "|" + trimmedBoth(k.SZFILE2.view()) + "|" +
                                    trimmedBoth(k.SZAFN.view());
            j.mUpdate_EXDSent(k.ID_SENT, k.SZDTMR.view(), exdSentStatus(pair), str,
                              k.SZRESULTAT2.view(), k.SZRESULTAT1.view(), k.SZFILE2.view(),
                              k.SZFILE1.view(), k.SZDTMG.view());
            file(k);
        } else if (pair == ExdReceiptPair::AnswerAlone) {
            // A customs receipt without the office's notice is logged and not recorded, so the
            // sent record is not closed on half of the pair.
            exd.mLog(kParse + " Не найдена первая отбойка от ТУ.", 1);
        }
    }
    exd.mLog(kParse + " Разбор БГ конец", 1);
    return 0;
}

} // namespace tq::modules::guarantees
