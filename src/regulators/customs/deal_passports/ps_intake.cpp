/*
 * Turns the receipts and notices in received deal-passport archives into fields and lines of the
 * journal entry. A scanner fills a TransportKind with callbacks and hands it to TransportWalk,
 * whose run calls back with the members it finds. The callbacks share state by reference, a
 * SecondReceipts or the local text and read, which therefore must live until run returns. What
 * needs the whole archive, such as replacing the entry's data, waits until after run.
 * assemblePsIntake ties archive types to the scanners and gives the name rules that recognise
 * them.
 */
#include "regulators/customs/deal_passports/ps_intake.h"
#include "regulators/customs/customs_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/deal_passports/ps_names.h"
#include "regulators/customs/deal_passports/ps_receipts.h"

namespace tq::modules::customs {

namespace {

using intake::hms6;

Queue<tqFnsRow>& linesOf(QAR& e) {
    return makeRows<tqFnsRow>(e.PQFNS);
}

// Refused files are kept in the receipts' folder under the archive they came in.
std::string psQuarantine(TransportWalk& w, std::string_view archiveName) {
    const std::string name = cutAtDot(archiveName);
    const std::string base = trimmedRight(w.exd.moduleSettings.text(customs_keys::szFTSSavePath));
    // The name becomes a folder of its own, so it has to be one plain path component. An empty or
    // unplain name, one with '~', or an unset receipts folder gives an empty path. With the folder
    // "D:\In", the archive "A1.arj" gives "D:\In\Quarantine\A1\".
    if (name.empty() || base.empty() || !fs::isPlainName(name) ||
        name.find('~') != std::string::npos)
        return {};
    return fs::withBackslash(base) + "Quarantine\\" + name + "\\";
}

// A refused file: a line with its reason, never moved.
void refuseLine(TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
    // The line has level 2 like an accepted receipt's, so summary counts it among the files. FLAG
    // 0 tells it from a taken receipt, which has FLAG 1, and style 3 is the one a rejected receipt
    // gets too.
    tqFnsRow r;
    r.STR = f.name;
    r.STR1 = f.name;
    r.SZFN = f.name;
    r.LEVEL = 2;
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = 3;
    r.SZRESULT = why.why;
    r.SZSTR2 = why.code;
    // The file is put aside while the line is being built, because SZTEMPFILE keeps what keepAside
    // returns.
    r.SZTEMPFILE = w.keepAside(f, TransportWalk::quarantineReason(why));
    r.FLAG = 0;
    w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
    linesOf(w.entry).add(std::move(r));
}

// The office's notices (types 12, 38 to 41).
TransportKind officeNoticeKind(int32_t type, std::string tag) {
    // Holds what the notice scanners have in common; each of them adds its own prefixes, setUp and
    // read. A refusal here goes to the entry's SZRESULTAT instead of a line, so after several
    // refusals the last reason stays.
    TransportKind k = officeArchiveKind(type, std::move(tag));
    k.quarantine = psQuarantine;
    k.refuse = [](TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
        w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
        w.entry.SZRESULTAT = why.why;
        (void)w.keepAside(f, TransportWalk::quarantineReason(why));
    };
    // The text is fixed: "-1" is no count of the members read.
    k.summary = [](TransportWalk& w) { w.appendResult("Записей -1"); };
    return k;
}

// The member a notice came in, noted on the entry.
void noteNoticeMember(QAR& e, const TransportFile& f) {
    // Each notice overwrites these fields, so the entry ends up describing the last one. The XML
    // reader later takes LORIGINBUFFLEN from the ARJSIZE set here, so this has to run before it.
    e.SZGTD_ESDT = cutAtDot(f.name);
    e.ARJDATE = f.date;
    e.ARJTIME = f.time;
    e.ARJSIZE = int32_t(f.data.size());
}

// What differs between customs' receipts (type 7) and the tax service's (type 15).
struct SecondReceipts {
    // Chooses the parser, the way accepted receipts are counted and where source comes from.
    // secondKind sets it before the walk starts.
    bool customs = true;
    std::string tag;      // "ФТС " or "ФНС ПС "
    int32_t accepted = 0; // receipts accepted over the whole archive
    int32_t status = 0;   // the status of the file before (type 7, an unknown first letter)
    std::string source;   // the received archive the receipts came in (the level-1 line's)

    // Adds the heading line under which the receipts of a nested archive stand. It also sets
    // source, which read copies into SZFNTR of its lines, so it has to run before the receipts of
    // that archive are read.
    void archive(TransportWalk& w) {
        tqFnsRow r;
        r.LEVEL = 1;
        r.STR = tag + " квитанция";
        r.STR1 = trimmedRight(w.entry.NAME.view());
        r.SZDATE = "trns.arj";
        source = customs ? trimmedRight(w.entry.NAME.view()) : w.member;
        r.SZSTR2 = source;
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = 1;
        linesOf(w.entry).add(std::move(r));
    }

    // The two branches parse different layouts into the same locals; the bank check and the
    // building of the line after them are common. A receipt that fails to parse or belongs to
    // another bank leaves a refused line and FOK -1 on the entry, and the walk's other files are
    // unaffected by the return.
    void read(TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        tqFnsRow r;
        std::string es, regn;
        int32_t dateKvit = 0, timeKvit = 0;
        std::string readable;
        // Held apart from status until the receipt has passed the bank check, so that a refused
        // receipt can't change the status a later one inherits.
        int32_t next = status; // this receipt's status
        if (customs) {
            tqFts g;
            if (std::string why; mParse_KVT_ES(w.exd, g, f.data, &why) < 0) {
                refuseLine(w, f, {"13", "Квитанция " + f.name + " не прочитана: " + why});
                e.FOK = -1;
                return;
            }
            es = trimmedRight(g.ES.view());
            regn = trimmedRight(g.REGN.view());
            dateKvit = g.DATE_KVIT;
            timeKvit = g.TIME_KVIT;
            // The first letter of the file name gives the customs verdict: "f" is status 2, "e" is
            // status 3. Any other letter keeps the status of the last receipt taken, or 0 when
            // there was none, and is shown in SZSTR2. A blank stands in for the letter of an empty
            // name.
            const char first = f.name.empty() ? ' ' : f.name[0];
            if (first == 'f' || first == 'F') {
                r.SZRESULT = "ЭС принято";
                next = 2;
            } else if (first == 'e' || first == 'E') {
                r.SZRESULT = "ЭС не принято";
                next = 3;
            } else {
                r.SZSTR2 = std::string(1, first);
            }
            r.CODE = 0;
            // The readable text is the tax service's layout without its transfer date.
            tqFnsPsKvt2 t;
            // The customs fields are copied into the tax service's structure so that one function,
            // psReceiptText, writes the readable text of both kinds.
            t.SZREGN = g.REGN.view();
            t.SZFILB = g.FILB.view();
            t.SZES = g.ES.view();
            t.LSIZE_ES = g.SIZE_ES;
            t.DDATE_ES = g.DATE_ES;
            t.TTIME_ES = g.TIME_ES;
            t.SZREZ_ES = g.REZ_ES.view();
            t.DDATE_KVIT = g.DATE_KVIT;
            t.TTIME_KVIT = g.TIME_KVIT;
            t.SZOPER = g.OPER.view();
            t.SZTEL_OPER = g.TEL_OPER.view();
            // The count is held to 16, while the loop copies every slot of GERRORREC whatever the
            // count says. GERR_REC must therefore have at least as many slots.
            t.LERR = std::min<int32_t>(g.ERRORRECS, 16);
            for (std::size_t i = 0; i < g.GERRORREC.size(); ++i) {
                t.GERR_REC[i].LRECID = g.GERRORREC[i].RECID;
                t.GERR_REC[i].SZKOD_ERR = g.GERRORREC[i].KOD_ERR.view();
                t.GERR_REC[i].SZNAM_ERR = g.GERRORREC[i].NAM_ERR.view();
            }
            readable = psReceiptText(t);
        } else {
            tqFnsPsKvt2 g;
            mParse_KVT_FNS_PS(f.data, g);
            es = trimmedRight(g.SZES.view());
            regn = trimmedRight(g.SZREGN.view());
            dateKvit = g.DDATE_KVIT;
            timeKvit = g.TTIME_KVIT;
            r.CODE = g.LTYPE;
            // Just LSTATUS 1 counts as accepted; any other value, including one left unset,
            // becomes status 3.
            next = g.LSTATUS == 1 ? 2 : 3;
            r.SZRESULT = trimmedRight(g.SZREZ_ES.view());
            r.SZSTR2 = r.SZRESULT.view();
            readable = psReceiptText(g);
        }
        // A receipt on another bank's file is not taken.
        if (es.empty() || !sameBankNumber(regn, w.exd.SZBANKREGN.view())) {
            w.log(" квитанция не для вас: " + f.name + " (РЕГН " + regn + ", банк " +
                  trimmedRight(w.exd.SZBANKREGN.view()) + ")");
            refuseLine(w, f, {"10", "Квитанция для другого банка: " + f.name});
            e.FOK = -1;
            return;
        }
        status = next;
        // Customs receipts are counted by letter and not by status, because an unknown letter
        // inherits the status before it. After "f1" a file "x2" also has status 2, yet accepted
        // stays 1.
        if (customs ? (f.name[0] == 'f' || f.name[0] == 'F') : status == 2)
            ++accepted;
        r.SZSIGNEDBY = f.signer;
        r.SZFN = f.name;
        r.STR = f.name;
        r.STR1 = f.name;
        r.LEVEL = 2;
        w.log(" Квитанция " + f.name);
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = status;
        r.FLAG = 1;
        r.FIK_ARJ = 1;
        // The date comes first as yyyymmdd, which the folder below relies on when it cuts the
        // string up: 15 March 2024 gives "2024\03\15\". The entry's SZDTMG is overwritten by each
        // receipt and keeps the last one's moment.
        const std::string when = journalDate(dateKvit) + hms6(timeKvit);
        e.SZDTMG = when;
        r.SZFNTR = source;
        std::string okud, rnko;
        // The passport key and the bank number are read by position from the name of the bank's
        // own file, not from the receipt's name. "PS12345678_0001_0000_1_9" gives "12345678_1" and
        // "0001".
        const std::string esCut = cutAtDot(es);
        mFN2OKUD(esCut, okud);
        mFN2RNKO(esCut, rnko);
        r.SZOKUD = okud;
        r.SZRNKO = rnko;
        r.SZDATE = when;
        r.SZORIGINMESS = es;
        r.SZORIGINFILE = w.exd.moduleSettings.text(customs_keys::szFTSSavePath) +
                         when.substr(0, 4) + "\\" + when.substr(4, 2) + "\\" + when.substr(6, 2) +
                         "\\";
        r.SZBUFF = readable;
        r.SZORIGINBUFF = f.data;
        r.LORIGINBUFFLEN = int32_t(f.data.size());
        linesOf(e).add(std::move(r));
    }

    // Of the receipt files listed, read or refused, of every nested archive.
    void summary(TransportWalk& w) const {
        // Counts the level-2 lines, so headings are left out and refused files are included. Two
        // receipts accepted, one rejected and one refused give "принято 2 из 4".
        long files = 0;
        for (const tqFnsRow& r : linesOf(w.entry))
            files += r.LEVEL == 2;
        w.entry.SZRESULTAT =
            "принято " + std::to_string(accepted) + " из " + std::to_string(files) + " " + tag;
    }
};

// The callbacks keep a reference to s, so the caller must hold it until the walk is over. customs
// and tag are set here because logTag and the prefix are derived from them.
TransportKind secondKind(SecondReceipts& s, int32_t type) {
    s.customs = type == 7;
    s.tag = s.customs ? "ФТС " : "ФНС ПС ";
    TransportKind k;
    k.archiveType = type;
    k.prefix = s.customs ? "FTSPS" : "FNSPS";
    k.logTag = s.tag;
    k.nameParts = 10;
    k.signKind = 0;
    k.nested = true;
    k.innerSignKind = 5;
    k.otherMember = unknownMember;
    // Emptying the lines before the walk keeps those of an earlier scan out of the list, and out
    // of the file count that summary makes from it.
    k.setUp = [type](TransportWalk& w) {
        if (type == 7)
            w.log("mScanKVT_ARJ_onType_FTS_PS");
        w.entry.LTYPE = 13;
        w.entry.LSUBTYPE = type == 7 ? 0 : 2;
        w.entry.SZTIED = "2";
        linesOf(w.entry).free();
    };
    k.archive = [&s](TransportWalk& w, const std::string&) { s.archive(w); };
    k.read = [&s](TransportWalk& w, TransportFile& f) { s.read(w, f); };
    k.refuse = refuseLine;
    k.quarantine = psQuarantine;
    k.summary = [&s](TransportWalk& w) { s.summary(w); };
    return k;
}

int secondReceipts(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list, int32_t type) {
    SecondReceipts s;
    const TransportKind k = secondKind(s, type);
    // The outcome of the walk isn't returned: the function gives 0 in any case, and a refusal
    // shows in the entry's FOK and lines.
    TransportWalk(in, entry, k).run(list);
    // The entry keeps its own LSUBTYPE whatever the walk made of it.
    entry.LSUBTYPE = type == 7 ? 0 : 2;
    return 0;
}

} // namespace

int mScanKVT_ARJ_onType_FTS_PS(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    return secondReceipts(in, entry, list, 7);
}

int mScanKVT_ARJ_onType_FNS_PS(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    return secondReceipts(in, entry, list, 15);
}

int mScanKVT_ARJ_onType_FNS_PS_UVPSKR(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    std::string text; // the last notice read, code page 1251
    bool read = false;
    TransportKind k = officeNoticeKind(12, "ФНС402 - ");
    k.prefix = "UVPSKR";
    k.setUp = [](TransportWalk& w) { w.log(" вход: mScanKVT_ARJ_onType_FNS_PS_UVPSKR"); };
    k.read = [&](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        noteNoticeMember(e, f);
        // The converted text is kept outside the callback because it is used twice: by the parser
        // now and by setEntryData after the walk.
        text = cp866ToCp1251(f.data);
        // The reader takes the notice's text from PSTR; the envelope stays in PTR for the walk.
        char* envelope = e.PSTR;
        // PSTR is lent to the parser for this one call. It has to be put back straight after, or
        // the entry would go on pointing into text, which the next notice replaces and which ends
        // with this function.
        e.PSTR = text.data();
        mParse_KVT1_PS(w.exd, e);
        e.PSTR = envelope;
        read = true;
    };
    TransportWalk(in, entry, k).run(list);
    // The entry's data become the notice it brought.
    if (read)
        in.setEntryData(entry, text, 512);
    return 0;
}

int mScanKVT_ARJ_onType_PS_UVXML(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    std::string text; // the last notice read
    bool read = false;
    // One kind built with type 38 serves types 38 to 41, as assemblePsIntake registers this
    // scanner for all four. The name prefixes list what it accepts.
    TransportKind k = officeNoticeKind(38, "PS Uv ");
    k.prefixes = {"UVPSEI", "UVDCEI", "UVPSKR", "UVDCKR"};
    k.setUp = [](TransportWalk& w) {
        w.log(" вход: mScanKVT_ARJ_onType_PS_UVXML");
        w.entry.LTYPE = 13;
        w.entry.LSUBTYPE = 0;
        w.entry.SZTIED = "1";
        w.entry.SZOKUD = "ПС - Уведомление ТУ на архив";
        linesOf(w.entry).free();
    };
    k.read = [&](TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        cEXD& exd = w.exd;
        noteNoticeMember(e, f);
        // The text and the read mark are set before parsing, so a notice that can't be parsed
        // still becomes the entry's data after the walk.
        text = f.data;
        read = true;
        tqUvXml& g = e.GUV_XML;
        // Cleared first, so that no field of a notice read earlier remains when this one lacks it.
        g = tqUvXml{};
        if (mParse_KVT_TU_ARH(exd, text, g) < 0) {
            w.log(" уведомление не прочитано: " + f.name);
            e.FOK = -1;
            return;
        }
        const std::string arh = trimmedRight(g.ARH.view());
        const std::string transport = cutAtDot(arh);
        w.log(" транспортный файл " + transport);
        e.SZORIGINBUFF = text;
        e.LORIGINBUFFLEN = e.ARJSIZE;
        // The conversion changes its argument, so it works on a copy; SZORIGINBUFF and the entry's
        // data keep the XML as it came.
        std::string readable = text;
        exd.mXMLBuff2Text(readable, readable.size());
        // The journal is searched by the upper-case name. An ID of 0 means there is no such group
        // file: the original text is already on the entry, but FOK, the lines and the notice's
        // dates are then left as they were.
        const std::string group = upper1251(arh);
        const int32_t idGF = exd.journal().mGet_ID_GF_szGF(group);
        if (idGF == 0) {
            w.log(" не найден групповой файл " + group);
            return;
        }
        e.ID_GF = idGF;
        Queue<ZN_EXDSent> sent;
        exd.journal().mFill_qSent_By_ID_GF(idGF, sent);
        w.log(" групповой файл " + arh + " (ID_GF = " + std::to_string(idGF) + ") имеет " +
              std::to_string(sent.records()) + " записей");
        w.log(" Ответ ТУ " + trimmedRight(g.REZ_ARH.view()));
        e.FOK = g.FOK_;
        // An accepted notice gets style 1 here, not the 2 of an accepted receipt; anything but FOK
        // 1 gets 3.
        const int32_t status = e.FOK == 1 ? 1 : 3;
        // A group file without sent records gets no heading line either, though the dates below
        // are still filled in.
        if (!sent.empty()) {
            Queue<tqFnsRow>& lines = linesOf(e);
            tqFnsRow head;
            head.STR = f.name;
            head.LEVEL = 1;
            head.SZBUFF = readable;
            head.LSTYLE01 = head.LSTYLE02 = head.LSTYLE03 = head.LSTYLE04 = status;
            lines.add(std::move(head));
            const std::string name = cutAtDot(group);
            // The folder follows the date inside the archive name, characters 16 to 23, which fits
            // a four-letter prefix and four-digit bank and branch numbers.
            // "PSEI_0001_0000_20240315_001" gives "2024\03\15\PSEI_0001_0000_20240315_001\".
            const std::string folder = exd.moduleSettings.text(customs_keys::szFTSSavePath) +
                                       nameChars(transport, 16, 19) + "\\" +
                                       nameChars(transport, 20, 21) + "\\" +
                                       nameChars(transport, 22, 23) + "\\" + transport + "\\";
            for (const ZN_EXDSent& s : sent) {
                const std::string okud = trimmedRight(s.OKUD.view());
                // Just the records still at status 0 become lines, so a notice doesn't touch a
                // record that already has another status.
                if (s.lStatus != 0) {
                    w.log(". " + okud + " пропускаем: статус <> 0 " + std::to_string(s.lStatus));
                    continue;
                }
                tqFnsRow r;
                r.LEVEL = 2;
                r.STR = okud;
                r.STR1 = g.REZ_ARH.view();
                r.SZRESULT = g.REZ_ARH.view();
                r.SZDATE = s.DTMO.view();
                r.SZRNKO = s.RNKO.view();
                r.SZOKUD = okud;
                r.ID_SENT = s.ID;
                // CODE holds the sent record's ID on these lines, whereas on receipt lines it
                // tells where the receipt came from.
                r.CODE = s.ID;
                r.SZFNTR = name;
                r.FOK = e.FOK;
                r.FLAG = 1;
                r.SZORIGINFILE = folder;
                w.log(" OriginFile =  " + folder);
                r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = status;
                // The first record that wasn't skipped supplies the list, and only if the entry
                // has none yet.
                if (e.ID_LIST == 0)
                    e.ID_LIST = s.ID_List;
                lines.add(std::move(r));
            }
        }
        const std::string dtmo = trimmedRight(g.SZDTMO_.view());
        // A notice without its own moment takes the fourth part of its file name, index 3,
        // instead.
        e.SZDTMO = dtmo.empty() ? intake::nameParts(f.name)[3] : dtmo;
        e.SZDTMF = g.SZDTMF_.view();
        e.SZDTMR = g.SZDTMR_.view();
    };
    TransportWalk(in, entry, k).run(list);
    if (read)
        in.setEntryData(entry, text, 512);
    return 0;
}

// Three things have to agree for a type: the scanner registered for it, its entry among the owned
// types, and the name rules that lead to it.
void assemblePsIntake(cEXD& exd) {
    ExdModule m;
    m.name = "ps_intake";
    addCustomsArchiveKind(m, 7, "mScanKVT_ARJ_onType_FTS_PS", mScanKVT_ARJ_onType_FTS_PS);
    addCustomsArchiveKind(m, 12, "mScanKVT_ARJ_onType_FNS_PS_UVPSKR",
                          mScanKVT_ARJ_onType_FNS_PS_UVPSKR);
    addCustomsArchiveKind(m, 15, "mScanKVT_ARJ_onType_FNS_PS", mScanKVT_ARJ_onType_FNS_PS);
    for (int32_t type : {38, 39, 40, 41})
        addCustomsArchiveKind(m, type, "mScanKVT_ARJ_onType_PS_UVXML",
                              mScanKVT_ARJ_onType_PS_UVXML);
    m.ownedArchiveTypes = {
        {7, "mScanKVT_ARJ_onType_FTS_PS", "FTSPS"},  {12, "mScanKVT_ARJ_onType_FNS_PS_UVPSKR"},
        {15, "mScanKVT_ARJ_onType_FNS_PS", "FNSPS"}, {38, "mScanKVT_ARJ_onType_PS_UVXML"},
        {39, "mScanKVT_ARJ_onType_PS_UVXML"},        {40, "mScanKVT_ARJ_onType_PS_UVXML"},
        {41, "mScanKVT_ARJ_onType_PS_UVXML"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    // "UVPSKR" stands twice because the extension separates the types: "UVPSKR_1.TXT" is type 12
    // and "UVPSKR_1.XML" is type 38. The customs rules allow the bank and branch numbers both
    // joined and parted by "_".
    m.archiveRules = {
        // A transport container's member "UVPSKR_..." or "UVPSEI_..." is a deal-passport notice,
        // its type by its extension; "UVDCKR_..." and "UVDCEI_..." let the members after them be
        // read.
        {.site = S::Member,
         .match = M::Part,
         .text = "UVPSKR",
         .type = 12,
         .ext = "TXT",
         .rank = 230},
        {.site = S::Member,
         .match = M::Part,
         .text = "UVPSKR",
         .type = 38,
         .ext = "XML",
         .rank = 240},
        {.site = S::Member,
         .match = M::Part,
         .text = "UVPSEI",
         .type = 39,
         .ext = "XML",
         .rank = 260},
        {.site = S::Member,
         .match = M::Part,
         .text = "UVDCKR",
         .type = 40,
         .stop = false,
         .rank = 280},
        {.site = S::Member,
         .match = M::Part,
         .text = "UVDCEI",
         .type = 41,
         .stop = false,
         .rank = 290},
        // The last member of a transport container, and the members of TRNS.ARJ: the customs'
        // receipts, their names beginning with the bank's and the branch's numbers.
        {.site = S::LastName,
         .match = M::Begins,
         .text = "%R%F",
         .type = 7,
         .length = 23,
         .rank = 390},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "%R_%F_",
         .type = 7,
         .logLine = "---------------ФТС 2 квиток",
         .rank = 560},
        {.site = S::Transport,
         .match = M::Begins,
         .text = "%R%F",
         .type = 7,
         .logLine = "---------------ФТС 2 квиток ТИП 2",
         .rank = 570}};
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
