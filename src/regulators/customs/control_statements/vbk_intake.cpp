/*
 * Turns four kinds of incoming archive into a filled entry and its list of nodes. Each scan
 * function builds a TransportKind, a set of settings and callbacks, and hands it to TransportWalk,
 * which calls back while it goes through the archive. The callbacks share state through w.entry,
 * and in the receipt scan through a counter too, so what the set-up or the name check leaves
 * there, such as ID_LIST or LDATE_GF, is used when a file is read. Both notice scans read through
 * vbkReadNotice, and the refusals of all four end in vbkRefusedNode. assembleVbkIntake registers
 * the scans under their archive numbers.
 */
#include "regulators/customs/control_statements/vbk_intake.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/control_statements/vbk_names.h"
#include "regulators/customs/control_statements/vbk_node.h"

namespace tq::modules::customs {

namespace {

using intake::chars;
using intake::hms6;

// The callbacks add their nodes through here, and the order of adding carries the tree: a node
// belongs to the nearest node before it with a lower LEVEL. A heading therefore has to be added
// before the files under it.
Queue<tqVbkNode>& vbkNodesOf(QAR& e) {
    return makeRows<tqVbkNode>(e.PQFNS);
}

void vbkSetStyles(tqVbkNode& n, int32_t v) {
    n.LSTYLE01 = n.LSTYLE02 = n.LSTYLE03 = n.LSTYLE04 = v;
}

// The conversion rewrites the string it is given, so it gets a copy. The caller's data stays as it
// came, for the searches and stored contents that need the raw bytes.
std::string vbkReadable(cEXD& exd, std::string_view data) {
    std::string text(data);
    exd.mXMLBuff2Text(text, text.size());
    return text;
}


// A refused file is shown as a node of its own, bound to no sent report, and kept aside.
void vbkRefusedNode(TransportWalk& w, const TransportFile& f, const TransportRefusal& why,
                    int32_t level) {
    tqVbkNode n;
    n.STR = f.name;
    n.STR1 = why.why;
    n.SZFN = f.name;
    n.LEVEL = level;
    n.SZRESULT = why.why;
    n.SZSTR2 = why.code;
    n.SZSIGNEDBY = f.signer;
    // ID_SENT keeps its initial 0, which is what leaves the node unbound. FLAG 0 also sets it
    // apart from an answer or a receipt that was read, which gets FLAG 1.
    n.FOK = -1;
    n.FLAG = 0;
    vbkSetStyles(n, 3);
    w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
    w.keepAside(f, TransportWalk::quarantineReason(why));
    vbkNodesOf(w.entry).add(std::move(n));
}

// An hhmmss text as a clock value (0 when it is none).
int32_t vbkTimeOf6(std::string_view hhmmss) {
    // Length and digits are checked first because two() reads up to index 5 and subtracts '0'
    // without looking. For example "093005" gives 9, 30 and 5.
    if (hhmmss.size() != 6)
        return 0;
    for (char c : hhmmss)
        if (c < '0' || c > '9')
            return 0;
    auto two = [&](std::size_t at) { return (hhmmss[at] - '0') * 10 + (hhmmss[at + 1] - '0'); };
    return clockFromHms(two(0), two(2), two(4));
}

// ---- Notices (kinds 24 and 44) -----------------------------------------------------------------

// The notice read into the entry; the sent reports of the group file it names become nodes.
void vbkReadNotice(TransportWalk& w, const TransportFile& f, bool request) {
    QAR& e = w.entry;
    cEXD& exd = w.exd;
    tqUvXml& g = e.GUV_XML;
    // Reset before parsing, so that no field of a notice read earlier into this entry can pass for
    // one of this notice.
    g = tqUvXml{};
    if (std::string why; mParse_KVT_TU_ARH(exd, f.data, g, &why) != 0) {
        // Not read whole: nothing in it is bound.
        w.log(" уведомление не прочитано: " + why);
        e.FOK = -1;
        return;
    }
    const std::string shown = vbkReadable(exd, f.data);
    w.in.setEntryData(e, shown, request ? 512 : 0);
    e.ARJDATE = f.date;
    e.ARJTIME = f.time;
    // ARJSIZE counts the bytes of f.data, while LORIGINBUFFLEN below counts those of f.received.
    // They are separate buffers and their lengths need not agree.
    e.ARJSIZE = int32_t(f.data.size());
    e.SZORIGINBUFF = f.received;
    e.LORIGINBUFFLEN = int32_t(f.received.size());
    // Put into upper case because the prefix test in mDIVBK_GetUKUD_From_FN is case-sensitive. The
    // same text is then the key of the group file lookup.
    const std::string arh = upper1251(trimmedRight(g.ARH.view()));
    if (request) {
        e.SZDTMR = journalDate(g.LDATE_UV) + hms6(g.LTIME_UV);
        // LDATE_GF was set by the name check, so this date comes from the name of the received
        // archive and not from the notice's text.
        e.SZDTMO = journalDate(e.LDATE_GF);
        e.SZ365P_AFN = arh;
    } else {
        // The archive the notice is about must be one of this bank's.
        std::string rnko, dtmo, okud;
        // With a null first argument a name of another prefix shows no box. It leaves the keys
        // empty, and the bank check below then decides.
        mDIVBK_GetUKUD_From_FN(nullptr, arh, rnko, dtmo, okud);
        // RNKO may carry the branch after the bank, so only its first four characters are
        // compared: "12340002" is checked as "1234". On a mismatch the entry is marked failed
        // before any key of the foreign archive is stored.
        if (!sameBankNumber(chars(rnko, 1, 4), exd.SZBANKREGN.view())) {
            w.log("  Архивный файл \"" + arh + "\" не для вас|Рег № банка в имени файла " +
                  chars(rnko, 1, 4) + " не совпадает в устанвкой " +
                  trimmedRight(exd.SZBANKREGN.view()));
            e.FOK = -1;
            return;
        }
        e.SZOKUD = okud;
        e.SZRNKO = rnko;
        e.SZDTMO = dtmo;
    }
    // 0 means that no group file has this name. The entry then keeps its text and the keys set so
    // far, but gets no ID_GF, no verdict and no nodes.
    const int32_t gf = exd.journal().mGet_ID_GF_szGF(arh);
    if (gf == 0) {
        w.log(" не найден групповой файл " + arh);
        if (request)
            message("Уведомление ТУ не привязано",
                    "Архив " + arh + ", о котором уведомление ТУ, не найден среди отправленных."
                    "||Подробности: не найден групповой файл " + arh,
                    Icon::Warning);
        return;
    }
    if (!request) {
        e.SZDTMF = g.SZDTMF_.view();
        e.SZDTMR = g.SZDTMR_.view();
    }
    Queue<ZN_EXDSent> sent;
    exd.journal().mFill_qSent_By_ID_GF(gf, sent);
    w.log(" групповой файл " + arh +
          (request ? " (ID_GF = " + std::to_string(gf) + ")" : std::string()) + " имеет " +
          std::to_string(sent.records()) + " записей");
    if (request)
        w.log(" Ответ ТУ " + trimmedRight(g.REZ_ARH.view()));
    e.ID_GF = gf;
    // The verdict read from the notice becomes the entry's and, in the loop below, that of each
    // bound report. With no sent records the entry keeps group and verdict but gets no nodes, not
    // even the heading.
    e.FOK = g.FOK_;
    if (sent.empty())
        return;
    Queue<tqVbkNode>& nodes = vbkNodesOf(e);
    tqVbkNode head;
    head.STR = f.name;
    head.SZFN = f.name;
    head.LEVEL = 1;
    head.SZBUFF = shown;
    head.SZBUFFFILE = f.received;
    head.SZSIGNEDBY = f.signer;
    nodes.add(std::move(head));
    for (const ZN_EXDSent& s : sent) {
        // Only records still at status 0 get a node, so a report that already has an outcome is
        // not bound to this notice.
        if (s.lStatus != 0) {
            w.log(". " + trimmedRight(s.OKUD.view()) + " пропускаем: статус <> 0 " +
                  std::to_string(s.lStatus));
            continue;
        }
        tqVbkNode n;
        n.LEVEL = 2;
        n.STR = trimmedRight(s.OKUD.view());
        n.STR1 = g.REZ_ARH.view();
        n.SZRESULT = g.REZ_ARH.view();
        n.SZDATE = s.DTMO.view();
        n.SZRNKO = s.RNKO.view();
        n.SZOKUD = s.OKUD.view();
        n.ID_SENT = n.CODE = s.ID;
        n.FOK = e.FOK;
        n.LFILESIZE = s.lCtrlSum;
        // DTMF holds date and time in one text: "20260115093000" gives the date from characters 1
        // to 8 and the time 09:30:00 from 9 to 14. A missing time part gives 0.
        n.LFILEDATE = intake::dateOf8(s.DTMF.view());
        n.LFILETIME = vbkTimeOf6(chars(s.DTMF.view(), 9, 14));
        // Only request nodes get a transfer name, FLAG 1 and a style. For a statement notice these
        // fields keep their defaults.
        if (request) {
            n.SZFNTR = cutAtDot(arh);
            n.FLAG = 1;
            vbkSetStyles(n, e.FOK == 1 ? 1 : 3);
        }
        // The entry takes its form from the first record that was not skipped and has one; later
        // records do not change it.
        if (e.ID_LIST == 0)
            e.ID_LIST = s.ID_List;
        nodes.add(std::move(n));
    }
}

} // namespace

// ---- Kind 44: the office's notice on a request archive -----------------------------------------

namespace {

// <prefix>_<bank>_<branch>_<yymmdd>_...: the bank and branch checked, the date read.
TransportKind vbkRequestKind(int32_t type, std::string prefix) {
    // Holds what kinds 44 and 45 have in common; each caller adds its signature settings and its
    // own callbacks. Part numbers count from 0, so the prefix is part 0, the bank 1, the branch 2
    // and the date 3.
    TransportKind k;
    k.archiveType = type;
    k.prefix = prefix;
    // The prefix is moved here only after it was copied into k.prefix. With the two lines swapped
    // the copy would be taken from a moved-from string.
    k.logTag = std::move(prefix);
    k.nameParts = 10;
    k.bankPart = 1;
    k.branchPart = 2;
    k.gate = TransportGate::Skip;
    k.otherMember = unknownMember;
    k.nameCheck = [](TransportWalk& w, std::string_view name) {
        std::vector<std::string> parts = intake::nameParts(name);
        // A name with fewer than four parts gives an empty text and so the date 0, but the check
        // still returns true and the archive is read. "UVUKVBK_1234_0000_260115_001" gives
        // "260115".
        w.entry.LDATE_GF = vbkDateOf6(parts.size() > 3 ? parts[3] : std::string());
        w.entry.SZGTD_ESDT = cutAtDot(name);
        return true;
    };
    k.quarantine = receivedArchiveQuarantine;
    k.summary = [](TransportWalk& w) { w.log("  Выход"); };
    return k;
}

} // namespace

int mScanKVT_ARJ_onType_UvUKVBK(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    TransportKind k = vbkRequestKind(44, "UVUKVBK");
    k.signKind = 1;
    k.setUp = [](TransportWalk& w) {
        QAR& e = w.entry;
        e.LTYPE = 31;
        e.SZOKUD = "vbk181 Увед.ТУ";
        e.SZTIED = "1";
        w.log("  Вход");
    };
    k.read = [](TransportWalk& w, TransportFile& f) {
        // Set when a notice is read and not in the set-up, so an entry whose notice was refused
        // does not get subtype 1 from this scan.
        w.entry.LSUBTYPE = 1;
        w.appendResult(f.signer);
        vbkReadNotice(w, f, true);
    };
    k.refuse = [](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        vbkRefusedNode(w, f, why, 1);
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// ---- Kind 45: the department's answer to requests ----------------------------------------------

int mScanKVT_ARJ_onType_UKVBK(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    TransportKind k = vbkRequestKind(45, "DFMVKUK");
    k.signKind = 5;
    k.nested = true;
    k.decryptKind = 9;
    k.decryptExt = "*";
    k.innerSignKind = 5;
    k.setUp = [](TransportWalk& w) {
        QAR& e = w.entry;
        cEXD& exd = w.exd;
        e.LTYPE = 31;
        e.SZTIED = "2";
        char name[256] = {};
        int32_t form = 0;
        // form stays 0 when no form of type 31 is found. The entry then has ID_LIST 0, an empty
        // SZOKUD and no save folder template. This has to happen in the set-up, because the read
        // step passes ID_LIST to its search for the sent report.
        exd.journal().mGetFormByType_Short(31, form, 0, name, sizeof name);
        e.ID_LIST = form;
        e.SZOKUD = form ? std::string_view(name) : std::string_view();
        if (form) {
            std::string mask;
            exd.journal().mGetAF(1, form, mask, "ExtSavePathMask");
            e.SZSAVEPATH = mask;
        }
        w.log("  Вход");
    };
    k.archive = [](TransportWalk& w, const std::string& signer) {
        w.entry.LSUBTYPE = 1;
        w.entry.SZSIGNBY = signer;
        w.appendResult(signer);
        w.log(" mCheckMEMSignEx: " + signer);
        // The heading for the files that follow: the read step adds them at level 2, so this node
        // must already be in the list.
        tqVbkNode n;
        n.LEVEL = 1;
        n.STR = w.member;
        n.SZFN = w.member;
        n.SZSIGNEDBY = signer;
        vbkNodesOf(w.entry).add(std::move(n));
    };
    k.read = [](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        tqVbkNode n;
        n.LEVEL = 2;
        n.STR = n.STR1 = n.SZFN = f.name;
        n.SZSIGNEDBY = f.signer;
        // An answer holds a statement when it carries a Resident element.
        if (f.data.empty()) {
            n.SZRESULT = "нет Данных";
            n.FOK = -1;
        } else if (f.data.find("<Resident") != std::string::npos) {
            n.SZRESULT = "ВБК";
            n.FOK = 1;
        } else {
            n.SZRESULT = "нет ВБК";
            n.FOK = -1;
        }
        n.SZDATE = journalDate(e.LDATE_GF);
        std::string rnko, okud;
        mVBK_GetOKUD_From_FN(f.name, rnko, okud);
        n.SZOKUD = okud;
        n.SZRNKO = rnko;
        // okud stays empty when the file name is not 39 characters long. No search is made then,
        // and the node stays unbound with ID_SENT 0.
        n.ID_SENT = okud.empty() ? 0 : w.exd.journal().mFindPrevSent_List(okud, 0, e.ID_LIST, rnko);
        n.LFILESIZE = int32_t(f.data.size());
        n.LFILEDATE = f.date;
        n.LFILETIME = f.time;
        // Set whatever the outcome, so an empty file or one without a statement still gets a full
        // node, told apart by FOK -1 and style 3.
        n.FLAG = 1;
        vbkSetStyles(n, n.FOK == 1 ? 1 : 3);
        // The file's data as it was decoded, not the readable form, so the content can be filed
        // unchanged.
        n.PSTR = f.data;
        vbkNodesOf(e).add(std::move(n));
    };
    k.refuse = [](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        // An answer that cannot be decrypted marks the archive failed and is told at once.
        if (why.code == "11") {
            w.entry.FOK = -1;
            message("Ответ на запрос ВБК не расшифрован",
                    "Файл " + f.name + " не расшифрован и отложен в карантин." +
                        "||Подробности: mDeCryptMemAsFile вернул ошибку " + f.name,
                    Icon::Error);
        }
        // A file refused at the top level has no heading above it and is shown at level 1; one
        // from inside a nested archive goes to level 2. Refusals with another code leave the
        // entry's FOK as it was.
        vbkRefusedNode(w, f, why, f.level == 1 ? 1 : 2);
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// ---- Kind 24: the office's notice on a statement archive ---------------------------------------

int mScanKVT_ARJ_onType_DIVBK_Uv(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    TransportKind k;
    k.archiveType = 24;
    k.logTag = "DIVBK";
    // The whole name is looked at: UVDIVBK_<bank><branch>_<yymmdd>_<number>.xml.
    k.nameParts = 1;
    // With the name kept as one part, no bank or branch part is set for this kind. The bank is
    // checked later, in vbkReadNotice, against the archive that the notice names.
    k.accepts = [](std::string_view name) { return name.starts_with("UVDIVBK"); };
    k.otherMember = unknownMember;
    k.gate = TransportGate::Skip;
    k.signKind = 1;
    k.nameCheck = [](TransportWalk& w, std::string_view name) {
        // The date is cut by position, so the length must be exact: "UVDIVBK_" takes 8 characters,
        // bank and branch 8, "_" 1, the date 6, "_" 1, the number 4 and ".xml" 4, 32 in all. In
        // "UVDIVBK_12340000_260115_0001.xml" characters 18 to 23 are "260115".
        if (name.size() != 32) {
            message("Уведомление ТУ не разобрано",
                    "Имя файла уведомления не той длины (нужно 32), уведомления архива дальше не "
                    "разобраны: " +
                        std::string(name) +
                        "||Подробности: mScanKVT_ARJ_onType_DIVBK_Uv||Неверная длина имени файла " +
                        std::to_string(name.size()) + "|" + std::string(name),
                    Icon::Warning);
            w.log(" Неверная длина имени файла " + std::to_string(name.size()) + " " +
                  std::string(name));
            return false;
        }
        w.entry.LDATE_GF = vbkDateOf6(chars(name, 18, 23));
        return true;
    };
    k.read = [](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        w.log("----Подпись верна " + f.signer, false);
        w.appendResult(f.signer);
        // The type and subtype are set before the notice is read, so they stand even when
        // vbkReadNotice gives up early. An archive from which no notice is read does not get them
        // here.
        e.LTYPE = 25;
        e.LSUBTYPE = 1;
        e.SZTIED = "1";
        e.FXML = 1;
        vbkReadNotice(w, f, false);
    };
    k.refuse = [](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        vbkRefusedNode(w, f, why, 1);
    };
    k.quarantine = receivedArchiveQuarantine;
    k.summary = [](TransportWalk& w) { w.appendResult("Записей -1"); };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// ---- Kind 25: the department's receipts on statements ------------------------------------------

int mScanKVT_ARJ_onType_DIVBK_KVIT(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    // Static, so the callbacks can use it without capturing it.
    static const std::string kTag = "mScanKVT_ARJ_onType_DIVBK_KVIT";
    // Captured by reference in the callbacks. That holds because the walk is run to its end before
    // this function returns; a walk that outlived the call would write to a dead object.
    struct Count {
        int accepted = 0, receipts = 0;
    } count;
    TransportKind k;
    k.archiveType = 25;
    k.prefix = "DFMVK";
    k.logTag = kTag;
    k.nameParts = 10;
    k.bankPart = 1;
    k.branchPart = 2;
    k.otherMember = unknownMember;
    k.nested = true;
    k.innerSignKind = 5;
    k.setUp = [](TransportWalk& w) { w.log(" вход "); };
    k.archive = [](TransportWalk& w, const std::string&) {
        QAR& e = w.entry;
        // May be null. Size, date and time are then 0, and the level 2 node is added without
        // content.
        const TransportFile* m = w.memberFile;
        e.LTYPE = 25;
        e.LSUBTYPE = 1;
        e.SZTIED = "2";
        e.FXML = 1;
        std::string rnko, dtmo, okud;
        // Called with exd, so a nested archive with a foreign prefix is told to the user, unlike
        // in the notice scan.
        mDIVBK_GetUKUD_From_FN(&w.exd, w.member, rnko, dtmo, okud);
        e.SZOKUD = okud;
        e.SZRNKO = rnko;
        e.SZDTMO = dtmo;
        e.ARJSIZE = m ? int32_t(m->data.size()) : 0;
        e.ARJDATE = m ? m->date : 0;
        e.ARJTIME = m ? m->time : 0;
        // The tree has three levels here: the received archive, the nested archive with its
        // content, and the receipts that the read step adds under it.
        Queue<tqVbkNode>& nodes = vbkNodesOf(e);
        tqVbkNode head;
        head.LEVEL = 1;
        head.STR = trimmedRight(e.NAME.view());
        head.STR1 = trimmedRight(e.SZFNFULL.view());
        head.SZDATE = w.member;
        head.SZSTR2 = w.member;
        vbkSetStyles(head, 1);
        nodes.add(std::move(head));
        tqVbkNode arc;
        arc.LEVEL = 2;
        arc.STR = w.member;
        arc.SZFN = w.member;
        vbkSetStyles(arc, 1);
        if (m) {
            arc.PSTR = m->data;
            arc.LFILESIZE = int32_t(m->data.size());
            arc.LFILEDATE = m->date;
            arc.LFILETIME = m->time;
        }
        nodes.add(std::move(arc));
    };
    k.read = [&count](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        cEXD& exd = w.exd;
        w.exd.mWriteLog(f.signer, 1);
        tqKvtXml& g = e.GKVT_XML;
        if (std::string why; mParse_KVT_ES_Contact(exd, g, f.data, &why) < 0) {
            // Not read whole: nothing in it is bound.
            ++count.receipts;
            // An unreadable receipt is handled like a refused file: it is kept aside, counted as
            // received but not as accepted, and it marks the whole entry failed.
            vbkRefusedNode(w, f, {"13", "Квитанция не прочитана: " + why}, 3);
            e.FOK = -1;
            return;
        }
        const std::string rez = trimmedRight(g.REZ_ES.view());
        const std::string result = vbkReceiptResult(rez);
        g.SZREZ_ES = result;
        tqVbkNode n;
        n.LEVEL = 3;
        n.STR = n.SZFN = f.name;
        const std::string es = trimmedRight(g.ES.view());
        n.STR1 = es;
        n.SZSIGNEDBY = f.signer;
        n.SZORIGINBUFF = f.received;
        n.LORIGINBUFFLEN = int32_t(f.received.size());
        n.SZBUFF = vbkReadable(exd, f.data);
        n.FLAG = 1;
        n.FIK_ARJ = 1;
        // Only "0" is an acceptance. A receipt that was read but carries another result gets 0,
        // while -1 is left for files that were refused or could not be read.
        n.FOK = rez == "0" ? 1 : 0;
        n.SZRESULT = result;
        n.SZDTMG = journalDate(g.LDATE_KVIT) + hms6(g.LTIME_KVIT);
        std::string rnko, okud;
        // The keys come from the statement's file name quoted inside the receipt, not from the
        // name of the receipt file itself.
        mVBK_GetOKUD_From_FN(es, rnko, okud);
        n.SZOKUD = okud;
        n.SZRNKO = rnko;
        // The starting value for the search by date. It is copied to the node only when a report
        // was found, so 99999999 does not end up as the date of an unbound receipt.
        std::string dtmo = "99999999";
        n.ID_SENT =
            okud.empty() ? 0 : exd.journal().mFindPrevSent(okud, nullptr, nullptr, 3, dtmo, rnko);
        n.SZDTMO = n.ID_SENT ? dtmo : std::string();
        w.log("ID_Sent = " + std::to_string(n.ID_SENT) + ", OKUD = " + okud + ", RNKO = " + rnko +
                  ", DTMO найдено = " + trimmedRight(n.SZDTMO.view()),
              false);
        // The first bound receipt gives the entry its form; while ID_LIST is still 0, each later
        // bound one tries again.
        if (n.ID_SENT && e.ID_LIST == 0) {
            int32_t form = 0;
            std::string name;
            exd.journal().mGetFormOfSent(n.ID_SENT, form, name);
            e.ID_LIST = form;
        }
        vbkSetStyles(n, 1);
        ++count.receipts;
        count.accepted += rez == "0";
        vbkNodesOf(e).add(std::move(n));
    };
    k.refuse = [&count](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        ++count.receipts;
        // A nested archive refused as a whole takes the place of the level 2 archive node, and a
        // file inside one that of a level 3 receipt.
        vbkRefusedNode(w, f, why, f.level == 1 ? 2 : 3);
    };
    k.quarantine = receivedArchiveQuarantine;
    // Two receipts with result "0", one with "1" and one refused file give 2 accepted out of 4.
    k.summary = [&count](TransportWalk& w) {
        // Every receipt of every member counts.
        w.entry.SZRESULTAT = kTag + ": принято " + std::to_string(count.accepted) + " из " +
                             std::to_string(count.receipts);
        w.log(": принято " + std::to_string(count.accepted) + " из " +
              std::to_string(count.receipts));
    };
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// The number, function name and prefix of a kind stand both here and in its scan function. A
// change to one has to be made in the other as well.
void assembleVbkIntake(cEXD& exd) {
    ExdModule m;
    m.name = "vbk_intake";
    addCustomsArchiveKind(m, 24, "mScanKVT_ARJ_onType_DIVBK_Uv", mScanKVT_ARJ_onType_DIVBK_Uv);
    addCustomsArchiveKind(m, 25, "mScanKVT_ARJ_onType_DIVBK_KVIT", mScanKVT_ARJ_onType_DIVBK_KVIT);
    addCustomsArchiveKind(m, 44, "mScanKVT_ARJ_onType_UvUKVBK", mScanKVT_ARJ_onType_UvUKVBK);
    addCustomsArchiveKind(m, 45, "mScanKVT_ARJ_onType_UKVBK", mScanKVT_ARJ_onType_UKVBK);
    m.ownedArchiveTypes = {{24, "mScanKVT_ARJ_onType_DIVBK_Uv", "UVDIVBK"},
                           {25, "mScanKVT_ARJ_onType_DIVBK_KVIT", "DFMVK"},
                           {44, "mScanKVT_ARJ_onType_UvUKVBK", "UVUKVBK"},
                           {45, "mScanKVT_ARJ_onType_UKVBK", "DFMVKUK"}};
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
