#include "regulators/customs/control_statements/vbk_filing.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_pair.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/message_handover.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/control_statements/vbk_names.h"
#include "regulators/customs/control_statements/vbk_node.h"

#include <cstring>

namespace tq::modules::customs {

namespace {

using intake::dateOf8;
using intake::hms6;

constexpr int32_t kVbkRequestType = 31;
constexpr int32_t kVbkStatementType = 25;

std::size_t vbkFindEntry(const Queue<QKVT>& q, int32_t id, int32_t type, int32_t subType) {
    if (id == 0)
        return 0;
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q[i].ID_SENT == id && q[i].LTYPE == type && q[i].LSUBTYPE == subType)
            return i;
    return 0;
}

// The receipt entry of a node's sent report, made when there is none; a node bound to no sent
// report gets a line of its own.
QKVT& vbkEntryOf(Queue<QKVT>& q, const QAR& a, const tqVbkNode& n, int32_t type) {
    std::size_t at = vbkFindEntry(q, n.ID_SENT, type, a.LSUBTYPE);
    if (!at) {
        QKVT e;
        e.ID_SENT = n.ID_SENT;
        e.LTYPE = type;
        e.LSUBTYPE = a.LSUBTYPE;
        e.ID_LIST = a.ID_LIST;
        e.SZRNKO = n.SZRNKO.view();
        e.SZDTMO = n.SZDTMO.empty() ? n.SZDATE.view() : n.SZDTMO.view();
        at = q.add(e);
    }
    return q[at];
}

std::string vbkFormMask(cEXD& exd, int32_t form, std::string_view code) {
    std::string v;
    if (form)
        exd.journal().mGetAF(1, form, v, code);
    return trimmedRight(v);
}

std::size_t vbkTrimmedLength(std::string_view s) {
    return trimRight(s).size();
}

// The entry's heap block holding `data` (the one it held is released).
void vbkHoldBlock(cEXD& exd, char*& ptr, int32_t& size, std::string_view data) {
    if (ptr)
        exd.PCIO->mHeapFree(ptr);
    size = 0;
    if (data.empty())
        return;
    ptr = exd.PCIO->mHeapAlloc(data.size() + 1);
    if (!ptr)
        return;
    std::memcpy(ptr, data.data(), data.size());
    ptr[data.size()] = '\0';
    size = int32_t(data.size());
}

void vbkApplyStatus(QKVT& e) {
    const cEXD::KvtStatus s = cEXD::mFill_SentStatus(e.FOK1, e.FOK2);
    e.SZSTATUS = s.SZSTATUS;
    e.LSTATUS = s.LSTATUS;
    int32_t* styles[] = {&e.LSTYLE01, &e.LSTYLE02, &e.LSTYLE03, &e.LSTYLE04,
                         &e.LSTYLE05, &e.LSTYLE06, &e.LSTYLE07, &e.LSTYLE08};
    for (int i = 0; i < 8; ++i)
        *styles[i] = s.styles[i];
    e.LSTYLE03 = e.LSTYLE01;
}

// A folder made of a received name: only a plain name, else none.
std::string vbkArchiveFolder(const std::string& folder, std::string_view archive) {
    const std::string name = cutAtDot(archive);
    if (name.empty())
        return folder;
    const std::string joined = ExdMessageHandOver::join(folder, name);
    return joined.empty() ? std::string() : joined + "\\";
}

// The office's notice as the first receipt of the entry (both streams): a notice that refused
// the archive answers the report negatively.
void vbkFirstReceipt(QKVT& e, const QAR& a, const tqVbkNode& n, const tqVbkNode* head) {
    e.FOK1 = n.FOK == 1 ? 1 : -1;
    e.FEXISTKVT1 = 1;
    e.SZDTMR = a.SZDTMR.view();
    e.SZDTMF = journalDate(n.LFILEDATE) + hms6(n.LFILETIME);
    e.SZFILE1 = head ? head->STR.view() : std::string_view();
    e.SZFN1 = a.SZFNFULL.view();
    e.SZKVT4 = trimmedRight(a.NAME.view());
    e.SZBUFF1 = head ? head->SZBUFF.view() : std::string_view();
    e.SZRESULTAT1 = n.SZRESULT.view();
    e.SZORIGINBUFF1 = a.SZORIGINBUFF.view();
    e.LORIGINBUFF1LEN = int32_t(vbkTrimmedLength(a.SZORIGINBUFF.view()));
    e.LCTRLSUM = uint32_t(n.LFILESIZE);
    e.DFILEDATE = n.LFILEDATE;
    e.TFILETIME = n.LFILETIME;
}

} // namespace

void vbkStatementStyles(QKVT& e) {
    auto of = [](int32_t flag) { return flag == 1 ? 1 : flag == 0 ? 2 : 3; };
    e.LSTYLE05 = e.LSTYLE06 = of(e.FOK1);
    e.LSTYLE07 = e.LSTYLE08 = of(e.FOK2);
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.FOK1 == 1 && e.FOK2 == 1 ? 1 : 2;
}

// ---- Moves
// ---------------------------------------------------------------------------------------

int mUKVBKMove_qAr_qKVT(cEXD& exd, Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    const std::string M = "mUKVBKMove_qAr_qKVT";
    auto log = [&](const std::string& t) { exd.mLog(t, 1); };
    // The folders of the first form that has them serve every entry of the call.
    std::string mask1, mask2;
    bool masks = false;
    for (std::size_t pos = 1; pos <= qAr.records(); ++pos) {
        QAR& a = qAr[pos];
        if (a.LTYPE != kVbkRequestType)
            continue;
        const std::string tied = trimmedRight(a.SZTIED.view());
        if (tied != "1" && tied != "2") {
            log("!! " + M + " p_lTIED = " + tied + ", пропускаем, нераспознано");
            continue;
        }
        const bool notice = tied == "1";
        Queue<tqVbkNode>* nodes = vbkNodes(a);
        if (!nodes || nodes->empty()) {
            log("!! " + M + (notice ? " Uv: pqAR.pqFNS &= NULL" : " kvt2: pqAR.pqFNS &= NULL"));
            continue;
        }
        if (!masks && a.ID_LIST) {
            mask1 = vbkFormMask(exd, a.ID_LIST, "ExtSavePathMask");
            mask2 = vbkFormMask(exd, a.ID_LIST, "ExtSavePathMask2");
            masks = !mask1.empty() || !mask2.empty();
        }
        const tqVbkNode* head = nullptr;
        for (tqVbkNode& n : *nodes) {
            if (n.LEVEL == 1) {
                head = &n;
                continue;
            }
            if (n.LEVEL != 2 || n.FLAG != 1)
                continue;
            QKVT& e = vbkEntryOf(qKVT, a, n, kVbkRequestType);
            e.ID_LIST = a.ID_LIST;
            e.SZDESCR = "Запрос ВБК vbk181 ";
            e.SZOKUD = n.SZOKUD.view();
            e.SZFNTR = n.SZFNTR.view();
            e.LCTRLSUM = uint32_t(n.LFILESIZE);
            e.DFILEDATE = n.LFILEDATE;
            e.TFILETIME = n.LFILETIME;
            e.LDATE_GF = a.LDATE_GF;
            e.ID_GF = a.ID_GF;
            const std::string when = journalDate(n.LFILEDATE) + hms6(n.LFILETIME);
            if (notice) {
                vbkFirstReceipt(e, a, n, head);
                e.SZDTMO = n.SZDATE.view();
                e.SZGF = a.GUV_XML.ARH.view();
                const int32_t day = dateOf8(a.SZDTMO.view());
                if (e.SZSAVEPATH.empty() && !mask1.empty()) {
                    const std::string path =
                        vbkArchiveFolder(exd.mExpandTokens(mask1, e.ID_LIST, 0, day),
                                         trimmedRight(a.SZ365P_AFN.view()));
                    if (path.empty())
                        log(M + " имя архива не принято: " + trimmedRight(a.SZ365P_AFN.view()));
                    e.SZSAVEPATH = path;
                }
                if (e.SZSAVEDIRKVT.empty() && !mask2.empty())
                    e.SZSAVEDIRKVT = exd.mExpandTokens(mask2, e.ID_LIST, 0, day);
            } else {
                // An answer without a statement answers the request negatively.
                e.FOK2 = n.FOK == 1 ? 1 : -1;
                e.FEXISTKVT2 = 1;
                e.SZDTMG = when;
                e.SZFILE2 = n.SZFN.view();
                e.SZFN2 = a.SZFNFULL.view();
                e.SZAFN = head ? head->STR.view() : std::string_view();
                e.SZKVT5 = trimmedRight(a.NAME.view());
                e.SZRESULTAT2 = n.SZRESULT.view();
                std::string text = n.PSTR.str();
                if (const std::size_t cut = text.find("</Table1>"); cut != std::string::npos) {
                    text.resize(cut);
                    exd.mXMLBuff2Text(text, text.size());
                }
                e.SZBUFF2 = text;
                vbkHoldBlock(exd, e.GBUFF2.PTR, e.GBUFF2.SIZE, n.PSTR.view());
                n.PSTR.clear();
                e.ID_QAR2 = int32_t(pos);
            }
            vbkApplyStatus(e);
        }
    }
    return 0;
}

int mMove_qAr_qKVT_DIVBK(cEXD& exd, const QAR& a, Queue<QKVT>& qKVT, int32_t number,
                         VbkMemberTimes& times) {
    const std::string M = "mMove_qAr_qKVT_DIVBK";
    auto log = [&](const std::string& t) { exd.mLog(t, 1); };
    log(M + " Вход ");
    log(number == 1 ? " KVT1 " : " KVT2 ");
    Queue<tqVbkNode>* nodes = vbkNodes(a);
    if (!nodes || nodes->empty()) {
        log("!! " + M + (number == 1 ? " Uv: pqAR.pqFNS &= NULL" : " KVIT2: pqAR.pqFNS &= NULL"));
        log(" Выход");
        return 0;
    }
    const int32_t today = localNow().date;
    const tqVbkNode* head = nullptr;
    const tqVbkNode* member = nullptr;
    for (const tqVbkNode& n : *nodes) {
        if (n.LEVEL == 1) {
            head = &n;
            continue;
        }
        if (number == 2 && n.LEVEL == 2) {
            member = &n;
            times[trimmedRight(n.STR.view())] = {n.LFILEDATE, n.LFILETIME};
            continue;
        }
        if (n.LEVEL != (number == 1 ? 2 : 3) || (number == 2 && n.FLAG != 1))
            continue;
        QKVT& e = vbkEntryOf(qKVT, a, n, kVbkStatementType);
        e.SZDESCR = "DIVBK";
        if (e.ID_LIST == 0)
            e.ID_LIST = a.ID_LIST;
        e.LDATE_GF = a.LDATE_GF;
        if (number == 1) {
            e.SZSAVEPATH = vbkFormMask(exd, e.ID_LIST, "ExtSavePathMask");
            e.SZSAVEDIRUV = vbkFormMask(exd, e.ID_LIST, "ExtSavePathMask2");
            e.SZSAVEDIRKVT = vbkFormMask(exd, e.ID_LIST, "ExtSavePathMask3");
            vbkFirstReceipt(e, a, n, head);
            e.SZSTATUS = n.SZRESULT.view();
            e.SZDTMO = a.SZDTMO.view();
            e.SZOKUD = n.SZOKUD.view();
            e.SZRNKO = n.SZRNKO.view();
            e.SZFNTR = n.SZFNTR.view();
        } else {
            // Any result but "подтверждено" answers the statement negatively.
            e.FOK2 = n.FOK == 1 ? 1 : -1;
            e.FEXISTKVT2 = 1;
            if (e.FEXISTKVT1 == 0)
                e.SZSTATUS = n.SZRESULT.view();
            e.SZDTMG = n.SZDTMG.view();
            e.SZOKUD = n.SZOKUD.view();
            e.SZFILE2 = n.STR.view();
            e.SZFN2 = a.SZFNFULL.view();
            e.SZKVT5 = trimmedRight(a.NAME.view());
            e.SZAFN = member ? member->STR.view() : std::string_view();
            e.SZBUFF2 = n.SZBUFF.view();
            e.SZRESULTAT2 = n.SZRESULT.view();
            e.SZORIGINBUFF2 = n.SZORIGINBUFF.view();
            e.LORIGINBUFF2LEN = n.LORIGINBUFFLEN;
            vbkHoldBlock(exd, e.LBINPTR, e.LBINSIZE,
                         member ? member->PSTR.view() : std::string_view());
        }
        // The folders are completed once the member that held the receipts is known.
        if (!e.SZAFN.empty())
            for (auto* folder : {&e.SZSAVEPATH, &e.SZSAVEDIRUV, &e.SZSAVEDIRKVT})
                if (!folder->empty())
                    *folder = exd.mExpandTokens(vbkMemberToken(folder->view(), e.SZAFN.view()),
                                                e.ID_LIST, 0, today);
        vbkStatementStyles(e);
    }
    log(" Выход");
    return 0;
}

// ---- VbkFiling
// --------------------------------------------------------------------------------------

namespace {

struct VbkFiling {
    cEXD& exd;
    std::string P; // the head of the log lines
    void log(const std::string& t) const { exd.mLog(P + t, 1); }

    // F1: the sent report's status by the two receipts: 2, -2, -1, or 0 when the entry waits.
    int32_t decide(QKVT& e, int32_t print) const {
        if (e.ID_SENT == 0) {
            log(" квитанция не привязана к отправленному отчету (ID_Sent = 0), не сохранена: " +
                trimmedRight(e.SZFILE1.view()) + trimmedRight(e.SZFILE2.view()));
            return 0;
        }
        const std::string str = trimmedRight(e.SZKVT4.view()) + "|" + trimmedRight(e.SZKVT5.view()) +
                                "|" + trimmedRight(e.SZAFN.view());
        const ExdReceiptPair pair = exdReceiptPair(e.FOK1, e.FOK2);
        const int32_t status = exdSentStatus(pair);
        if (pair == ExdReceiptPair::NoticeRefused) {
            log("Подлинность не подтверждена Не ждать второго KVT");
            exd.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), status, str, "",
                                              e.SZRESULTAT1.view(), "", e.SZFILE1.view(), "");
        } else if (pair == ExdReceiptPair::Accepted || pair == ExdReceiptPair::Rejected) {
            exd.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), status, str,
                                              e.SZRESULTAT2.view(), e.SZRESULTAT1.view(),
                                              e.SZFILE2.view(), e.SZFILE1.view(), e.SZDTMG.view());
        } else {
            return 0;
        }
        if (print)
            e.FTOPRINT = 1;
        return status;
    }

    // F2: the save folder of the report's date, made when missing.
    std::string saveFolder(const QKVT& e) const {
        const std::string folder = fs::withBackslash(
            exd.mExpandTokens(exd.SZMASKSAVEDIR.view(), e.ID_LIST, 0, dateOf8(e.SZDTMO.view())));
        (void)fs::createFolders(folder);
        log("Save Path = " + folder);
        return folder;
    }

    // F3: the receipts into the journal under the sent report.
    void store(const QKVT& e, bool received) const {
        if (e.FEXISTKVT1)
            exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 1, e.SZBUFF1.view(), e.SZFILE1.view());
        if (e.FEXISTKVT2)
            exd.journal().mSaveKVTFileInDB_Short(e.ID_SENT, 2, e.SZBUFF2.view(), e.SZFILE2.view());
        if (!received)
            return;
        if (e.FEXISTKVT1 && e.LORIGINBUFF1LEN > 0)
            exd.journal().mSaveKVTFileInDB_Short(
                e.ID_SENT, 22, e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
                e.SZFILE1.view());
        if (e.FEXISTKVT2 && e.LORIGINBUFF2LEN > 0)
            exd.journal().mSaveKVTFileInDB_Short(
                e.ID_SENT, 23, e.SZORIGINBUFF2.view().substr(0, std::size_t(e.LORIGINBUFF2LEN)),
                e.SZFILE2.view());
    }

    // F4: a copy into a folder under a received name; `replace` false keeps a file that is
    // there. Nothing is written for an empty folder or a name that is no plain name.
    void copy(std::string_view folder, std::string_view name, std::string_view data,
              const std::string& ok, const std::string& fail, bool replace,
              const std::string& pathLine = {}) const {
        if (trimRight(folder).empty())
            return;
        const std::string path = ExdMessageHandOver::join(trimRight(folder), name);
        if (!pathLine.empty())
            log(pathLine + path);
        if (path.empty()) {
            log(fail + std::string(folder) + std::string(trimRight(name)));
            return;
        }
        if (!replace && fs::exists(path))
            return;
        const bool done = fs::createFolders(fs::folderOf(path)).ok() &&
                          fs::writeAtomic(path, data).ok();
        log((done ? ok : fail) + path);
    }
};

} // namespace

int mRunOver_UKVBK(cEXD& exd, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers, int32_t print) {
    const VbkFiling f{exd, "mRunOver_UKVBK "};
    for (QKVT& e : qKVT) {
        if (e.LTYPE != kVbkRequestType)
            continue;
        if (f.decide(e, print) == 0)
            continue;
        const std::string save = f.saveFolder(e);
        f.store(e, false);
        const std::string_view answer =
            e.GBUFF2.PTR ? std::string_view(e.GBUFF2.PTR, std::size_t(e.GBUFF2.SIZE))
                         : std::string_view();
        if (!trimRight(e.SZSAVEPATH.view()).empty()) {
            if (e.LORIGINBUFF1LEN > 0)
                f.copy(e.SZSAVEPATH.view(), e.SZFILE1.view(),
                       e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
                       " Записан Uv: ", " НЕ записан Uv: ", true);
            if (!answer.empty())
                f.copy(e.SZSAVEPATH.view(), e.SZFILE2.view(), answer,
                       " ВБК Записан : ", " ВБК НЕ записан: ", true);
        }
        if (!answer.empty())
            f.copy(e.SZSAVEDIRKVT.view(), e.SZFILE2.view(), answer,
                   " ВБК Записан : ", " ВБК НЕ записан: ", true);
        // F5: the received archives into the save folder after the pass.
        for (auto [name, source] : {std::pair{e.SZKVT4.view(), e.SZFN1.view()},
                                    std::pair{e.SZKVT5.view(), e.SZFN2.view()}}) {
            const std::string n = trimmedRight(name);
            if (n.empty())
                continue;
            bool listed = false;
            for (const tqKvtTransfer& t : transfers)
                listed = listed || t.SZKVT.view() == n;
            const std::string target = ExdMessageHandOver::join(save, n);
            if (listed || target.empty())
                continue;
            tqKvtTransfer t;
            t.SZKVT = n;
            t.LTYPE = 1;
            t.SZCURRFN = trimmedRight(source);
            t.SZNEWFN = target;
            transfers.add(t);
            f.log(" файл для переноса " + trimmedRight(source) + " в " + target);
        }
    }
    return 0;
}

int mRunOver_Curr_qKVT_FromList(cEXD& exd, Queue<QKVT>& qKVT, std::size_t pos, int32_t print,
                                const VbkMemberTimes& times) {
    if (pos < 1 || pos > qKVT.records())
        return 0;
    QKVT& e = qKVT[pos];
    if (e.LTYPE != kVbkStatementType || e.SZDESCR != "DIVBK")
        return -1;
    const VbkFiling f{exd, "mRunOver_Curr_qKVT_FromList "};
    if (f.decide(e, print) == 0)
        return 0;
    // Every filed statement keeps its receipts and copies, whatever the notice said.
    const std::string save = f.saveFolder(e);
    f.store(e, true);
    if (e.LORIGINBUFF1LEN > 0)
        f.copy(e.SZSAVEDIRUV.view(), e.SZFILE1.view(),
               e.SZORIGINBUFF1.view().substr(0, std::size_t(e.LORIGINBUFF1LEN)),
               " Записан Uv: ", " НЕ записан Uv: ", false, " Uv = ");
    if (e.LORIGINBUFF2LEN > 0)
        f.copy(e.SZSAVEDIRKVT.view(), e.SZFILE2.view(),
               e.SZORIGINBUFF2.view().substr(0, std::size_t(e.LORIGINBUFF2LEN)),
               " Записан XML: ", " НЕ записан XML: ", false, " XML = ");
    if (e.LBINPTR && e.LBINSIZE > 0 && !trimRight(e.SZSAVEPATH.view()).empty()) {
        const std::string afn = trimmedRight(e.SZAFN.view());
        f.copy(e.SZSAVEPATH.view(), afn, std::string_view(e.LBINPTR, std::size_t(e.LBINSIZE)),
               " Записан ARJ: ", " НЕ записан ARJ: ", false, " ARJ = ");
        const std::string path = ExdMessageHandOver::join(trimRight(e.SZSAVEPATH.view()), afn);
        if (auto it = times.find(afn); it != times.end() && !path.empty() && fs::exists(path))
            (void)fs::setTimes(path, it->second.first, it->second.second);
    }
    // F5: the received archives are moved into the save folder now: this filing has no
    // transfer list of its run.
    for (auto [name, source] :
         {std::pair{e.SZKVT4.view(), e.SZFN1.view()}, std::pair{e.SZKVT5.view(), e.SZFN2.view()}}) {
        const std::string n = trimmedRight(name), from = trimmedRight(source);
        const std::string target = n.empty() ? std::string() : ExdMessageHandOver::join(save, n);
        if (target.empty() || from.empty() || !fs::exists(from))
            continue;
        f.log(" файл для переноса " + from + " в " + target);
        std::string data;
        if (fs::exists(target)) {
            // Another file of that name is kept: the received one stays where it is.
            f.log(" файл НЕ перенесен, в папке уже есть: " + target);
            continue;
        }
        if (!fs::readAll(from, data).ok() || !fs::writeAtomic(target, data).ok()) {
            f.log(" файл НЕ перенесен: " + from);
            continue;
        }
        int32_t d = 0, t = 0;
        if (exd.mGetFileDateTime(from, d, t) == 0)
            (void)fs::setTimes(target, d, t);
        (void)fs::removeFile(from);
    }
    return 0;
}

} // namespace tq::modules::customs
