/*
 * Turns the members of the two 390-P archive types into tqFts390Row records of the entry. Each
 * scanner fills a TransportKind with settings and callbacks and runs a TransportWalk over the
 * archive list; the walk is given NoticeIntake or ArchiveIntake for what was accepted and
 * refuseRow for what was not. Texts are read by mParseXML, and an empty SZTIPINF afterwards means
 * that nothing could be taken from the text. The rows gather in the entry's PQFNS_365P_IN, which
 * setUp empties, so they belong to one scan. assembleFts390Intake ties both scanners to their
 * archive types.
 */
#include "regulators/customs/fts390/fts390_intake.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/common/transport_intake.h"
#include "regulators/customs/fts390/fts390_handler.h"

namespace tq::modules::customs {

namespace {

// Serves as the log tag, as part of the entry's working label and as the name of the archive kind.
// The list of owned types below spells the same name out again, so the two must change together.
const std::string kNoticeScanner = "mScanKVT_ARJ_onType_FTS390p_IZVTUB";

// The entry's list is typed here as tqFts390Row, the same row type that fts390Rows reads back;
// using another type on either side would misread the rows.
Queue<tqFts390Row>& rowsOfEntry(QAR& e) {
    return makeRows<tqFts390Row>(e.PQFNS_365P_IN);
}

// An unknown code gives an empty text: fts390CheckText answers null for it, and a std::string must
// not be built from a null pointer.
std::string checkText(std::string_view code) {
    const char* t = fts390CheckText(code);
    return t ? t : "";
}

// Refused files are kept under the dated folder of the archive they came in; a notice's name
// carries no date, and its files go under the day of the intake.
std::string quarantineFolder(TransportWalk& w, std::string_view archiveName) {
    // The archive's name becomes a folder name, so it loses its extension and must pass as a plain
    // name without '~'. Otherwise the answer is an empty path, as it is when the save path expands
    // to blanks.
    const std::string name = cutAtDot(archiveName);
    if (name.empty() || !fs::isPlainName(name) || name.find('~') != std::string::npos)
        return {};
    // One day serves both the tokens in the configured path and the dated folder below it, so the
    // two cannot disagree when the intake runs over midnight.
    const int32_t day = w.entry.LDATE_GF != 0 ? w.entry.LDATE_GF : today();
    const std::string base = w.exd.mExpandTokens(w.exd.SZFTS_390P_SAVEPATH.view(), 0, 0, day);
    if (trimmedRight(base).empty())
        return {};
    // The result has the form <save path>\<day>\<archive name>\Quarantine\, with its closing
    // backslash, ready for a file name to be appended.
    return fs::withBackslash(base) + dateText(day, "@d10\\", true) + "\\" + name +
           "\\Quarantine\\";
}

// A refused file: listed with its reason and never bound nor filed.
void refuseRow(TransportWalk& w, const TransportFile& f, const TransportRefusal& why) {
    // The row takes whatever parts the file name gives and the walk's reason and code. FTRUSTED
    // keeps its default 0 and SZBUFF stays empty, so the content of a refused file never travels
    // in its row.
    tqFts390Row r;
    r.STR = f.name;
    r.LEVEL = f.level;
    r.SZRNKO = w.exd.SZBANKREGN.view();
    GFTS390P_FT name;
    mParseFileName(f.name, 1, name);
    r.SZKIND = name.SZTYPE[0].view();
    r.SZFN = name.SZFN.view();
    r.SZOKUD = name.SZOKUD.view();
    r.SZDATE = name.SZDATE.view();
    r.SZAFN = f.archive;
    r.SZRESULT = why.why;
    r.SZREFUSAL = why.code;
    r.CODE = -1;
    r.LDATE = f.date;
    r.LTIME = f.time;
    // keepAside answers with the place where the file was put, and the row remembers it so that
    // the refused file can be found again.
    r.SZQUARANTINE = w.keepAside(f, TransportWalk::quarantineReason(why));
    w.log(" файл не принят (" + why.code + "): " + f.name + " " + why.why);
    rowsOfEntry(w.entry).add(std::move(r));
}

// ---- Archive type 36: the office's notices ----------------------------------------------------

struct NoticeIntake {
    // Made without an exchange object; the scanner sets PCEXD before the walk starts, because
    // parsing calls the handler's mShowErrors and mRezProverkiText.
    cEXD_FTS390p handler;
    // Becomes 1 once a file has been read as a notice and is not set back by later files, so one
    // good notice in the list is enough.
    int result = 0;

    // Fills the entry first, then parses, then adds one row for the notice and one for each sent
    // record of the archive it names. The entry's fields are therefore set even when the file
    // turns out not to be a notice.
    void read(TransportWalk& w, TransportFile& f) {
        QAR& e = w.entry;
        e.SZRESULTAT = f.name;
        e.SZUV = f.name;
        e.LTYPE = 24;
        e.FXML = 1;
        e.SZORIGINBUFF = f.data;
        e.LORIGINBUFFLEN = int32_t(f.data.size());
        gFTS390p_File g;
        mParseXML(handler, f.data, g);
        handler.mShowErrors(g.errors);
        // This also catches a damaged text, since mParseXML leaves the kind empty for it. No row
        // is added then and the result is not raised.
        if (g.SZTIPINF != "Извещение") {
            w.log(" не извещение: " + f.name);
            return;
        }
        const tqIzv& izv = g.GIZV;
        const std::string archive = trimmedRight(izv.SZIMAFAILA.view());
        // The bank's archive named inside the notice, not the notice's own file name; it is the
        // key by which the sent records are found below.
        e.SZ365P_AFN = archive;
        const std::string code = trimmedRight(izv.SZKODREZPROVERKI.view());
        const std::string codeText = code + " " + checkText(code);
        Queue<tqFts390Row>& rows = rowsOfEntry(e);
        // The level 1 row stands for the notice itself and is added before the lookup, so it
        // remains even when no sent record is found.
        tqFts390Row head;
        head.STR = f.name;
        head.LEVEL = 1;
        head.SZRESULT = codeText;
        head.SZBUFF = f.data;
        head.FTRUSTED = 1;
        head.LDATE = izv.LDATE;
        head.LTIME = izv.LTIME;
        head.SZTIPINF = g.SZTIPINF.view();
        rows.add(head);
        GFTS390P_FT name;
        mParseFileName(f.name, 1, name);
        w.log("390pП - первый квиток (от ТУ) на " + trimmedRight(name.SZREPLYON.view()) +
                  ", код проверки " + codeText,
              false);
        result = 1;
        Queue<ZN_EXDSent> sent;
        // Group files are journaled under their names in capitals.
        w.exd.journal().mFill_qSent_By_szGF(tq::upper1251(archive), sent);
        w.log("390pП - от ТУ в арх файле " + archive + " найдено записей " +
                  std::to_string(sent.records()),
              false);
        for (const ZN_EXDSent& s : sent) {
            // A level 2 row joins the two sides: ID_SENT, dates and registration number come from
            // the journal record, while the verdict, the texts and the time come from the notice.
            // All records of one archive thus get the same verdict.
            tqFts390Row r;
            r.STR = s.OKUD.view();
            r.LEVEL = 2;
            std::string key = trimmedRight(s.OKUD.view());
            // The second character of the route code is set to '1', so a sent key "A0xyz" is
            // listed as "A1xyz"; STR keeps the key as it was sent. A key of one character or none
            // is left alone.
            if (key.size() > 1)
                key[1] = '1';
            r.SZOKUD = key;
            r.ID_SENT = s.ID;
            r.SZDATE = s.DTMO.view();
            r.DTMF = s.DTMF.view();
            r.SZRNKO = s.RNKO.view();
            r.SZAFN = archive;
            r.SZKIND = name.SZTYPE[0].view();
            r.SZFN = name.SZFN.view();
            r.LDATE = izv.LDATE;
            r.LTIME = izv.LTIME;
            r.SZRESULT = codeText;
            r.SZBUFF = f.data;
            // Only code "01" counts as positive; any other code, an empty one included, gives -1.
            r.CODE = code == "01" ? 1 : -1;
            r.FLAG = 1;
            r.FTRUSTED = 1;
            r.SZORIGINBUFF = f.received;
            r.LORIGINBUFFLEN = int32_t(f.received.size());
            r.SZTIPINF = g.SZTIPINF.view();
            rows.add(std::move(r));
        }
    }
};

// The read callback holds a reference to `n`, so `n` has to outlive the returned kind and the walk
// that uses it.
TransportKind noticeKind(NoticeIntake& n) {
    TransportKind k;
    k.archiveType = 36;
    k.prefix = "IZVTTUB";
    k.logTag = kNoticeScanner;
    k.nameParts = 8;
    // IZVTTUB_AFT_<bank>_FTS0000_<date>_<number>: the notice on the bank's own archive. The
    // bank names its archives by its BIC, so the name's bank part is no registration number and
    // is not checked: the notice binds the sent records of the archive it names, or none.
    k.signKind = 1;
    k.otherMember = [](std::string_view, std::string_view part) {
        return " неожидаемо: " + std::string(part);
    };
    // Emptying the rows first keeps a repeated scan of the same entry from adding its rows to
    // those of the earlier one. The label set here is a working one, replaced in summary.
    k.setUp = [](TransportWalk& w) {
        w.entry.LTYPE = 24;
        w.entry.LSUBTYPE = 1;
        w.entry.SZOKUD = (kFts390Tag + " " + kNoticeScanner).substr(0, 30);
        rowsOfEntry(w.entry).free();
        w.log(" in");
    };
    k.read = [&n](TransportWalk& w, TransportFile& f) { n.read(w, f); };
    k.refuse = refuseRow;
    k.quarantine = quarantineFolder;
    k.summary = [](TransportWalk& w) {
        w.entry.SZOKUD = kFts390Tag + " извещение ТУ БР";
        w.log(" out");
    };
    return k;
}

// ---- Archive type 37: customs' archives --------------------------------------------------------

struct ArchiveIntake {
    cEXD_FTS390p handler;

    // The level 1 row of the archive holds its signer as the result and leaves CODE at 0, since an
    // archive is not judged itself. The entry also remembers the archive's name without its
    // extension.
    void archive(TransportWalk& w, const std::string& signer) {
        tqFts390Row r;
        r.STR = w.member;
        r.LEVEL = 1;
        r.SZRESULT = signer;
        r.FTRUSTED = 1;
        GFTS390P_FT name;
        mParseFileName(w.member, 1, name);
        r.SZKIND = name.SZTYPE[0].view();
        r.SZOKUD = name.SZOKUD.view();
        rowsOfEntry(w.entry).add(std::move(r));
        w.entry.SZ365P_AFN = cutAtDot(w.member);
    }

    // Reads the text into the row: false when it could not be read (the row is refused).
    bool readText(TransportWalk& w, tqFts390Row& r, const TransportFile& f, gFTS390p_File& g) {
        // The text is stored before parsing, so a row refused as damaged still carries what was
        // received. On failure the row is marked here, with code 13, no trust and CODE -1, and the
        // caller adds it all the same; FOK on the entry records that something in the archive
        // failed.
        r.SZBUFF = f.data;
        r.SZORIGINBUFF = f.received;
        r.LORIGINBUFFLEN = int32_t(f.received.size());
        mParseXML(handler, f.data, g);
        handler.mShowErrors(g.errors);
        r.SZTIPINF = g.SZTIPINF.view();
        if (!g.SZTIPINF.empty())
            return true;
        w.log(" файл поврежден, не прочитан: " + f.name);
        r.CODE = -1;
        r.FTRUSTED = 0;
        r.SZREFUSAL = "13";
        r.SZRESULT = "Файл поврежден: " + f.name;
        w.entry.FOK = -1;
        return false;
    }

    void read(TransportWalk& w, TransportFile& f) {
        tqFts390Row r;
        // A decrypted file is read under its name without the ".vrb" of its encryption.
        std::string plain = f.name;
        // The comparison ignores case, and "a.xml.vrb" is parsed as "a.xml". A name that is
        // nothing but ".vrb" is kept, since it would otherwise become empty. The shortened name
        // serves parsing alone; the row and the checks use the full one.
        if (plain.size() > 4 && tq::upper1251(plain.substr(plain.size() - 4)) == ".VRB")
            plain.resize(plain.size() - 4);
        GFTS390P_FT name;
        mParseFileName(plain, 1, name);
        r.SZKIND = name.SZTYPE[0].view();
        // A name that is not plain is refused with code 04 before anything is read, and the
        // half-filled row is dropped because refuseRow builds its own.
        if (!fs::isPlainName(f.name)) {
            refuseRow(w, f, {"04", "Имя файла не принято: " + f.name});
            return;
        }
        r.STR = f.name;
        r.LEVEL = 2;
        r.SZRESULT = f.signer;
        r.SZFN = name.SZFN.view();
        r.SZOKUD = name.SZOKUD.view();
        r.SZDATE = name.SZDATE.view();
        r.LDATE = f.date;
        r.LTIME = f.time;
        r.SZRNKO = w.exd.SZBANKREGN.view();
        r.SZAFN = f.archive;
        r.FTRUSTED = 1;
        // The first two kind parts choose the path: anything but "KVT" is a message of customs,
        // "KVT" with "AFT" is a receipt on a whole archive, which is logged and gets no row, and
        // any other "KVT" answers a single message of the bank.
        const std::string kind0 = trimmedRight(name.SZTYPE[0].view());
        const std::string kind1 = trimmedRight(name.SZTYPE[1].view());
        if (kind0 != "KVT") {
            w.log("Сообщение от налоговой Буфер " + r.SZFN.str(), false);
            gFTS390p_File g;
            if (readText(w, r, f, g))
                checkKind(r);
            // Moved in, not copied: its texts are the larger part of it. The rows grow by the
            // nested archive's files at once, not by doubling (a copy of every row each time).
            std::vector<tqFts390Row>& rows = rowsOfEntry(w.entry).items();
            // With one row, capacity one and 1000 nested files, this reserves 1001 places at once.
            // The lower bound of 1 keeps the request above the present size when the count is
            // zero.
            if (rows.size() == rows.capacity())
                rows.reserve(rows.size() + std::size_t(std::max(w.nestedCount, 1L)));
            rows.push_back(std::move(r));
            return;
        }
        if (kind1 == "AFT") {
            gFTS390p_File g;
            mParseXML(handler, f.data, g);
            const std::string code = trimmedRight(g.GKVT.SZKODREZPROVERKI.view());
            w.log(" отбойка ФТС на архив банка  " + trimmedRight(g.GKVT.SZIMAFAILA.view()));
            w.log(" " + code + " " + checkText(code));
            w.log(" в разработке");
            return;
        }
        // The key of the answered message is the receipt's own key with '_' as its second
        // character: "A1xyz" gives "A_xyz". The search combines it with the date and registration
        // number.
        std::string parent = r.SZOKUD.str();
        if (parent.size() > 1)
            parent[1] = '_';
        r.SZOKUD_PARENT = parent;
        r.ID_SENT =
            w.exd.journal().mFindPrevSent_DTMO_Short(parent, 3, r.SZDATE.view(), r.SZRNKO.view());
        gFTS390p_File g;
        // For a receipt that was read, the verdict replaces the signer in SZRESULT. One that was
        // not keeps the reason set by readText, and both get FLAG 2 and are listed. A receipt
        // without a sent record is logged but not refused.
        if (readText(w, r, f, g)) {
            const tqKvit& k = g.GKVT;
            if (r.ID_SENT == 0)
                w.log(" нет записи в базе об отправке этого отчета:ID_Sent = 0. " +
                      trimmedRight(k.SZIMAFAILA.view()));
            r.SZRESULT = trimmedRight(k.SZCODE.view()) + " " + trimmedRight(k.SZREZULTAT.view());
            r.CODE = k.FOK ? 1 : -1;
        }
        r.FLAG = 2;
        rowsOfEntry(w.entry).add(std::move(r));
        w.log("Квитанция от налоговой " + r.SZFN.str(), false);
    }

    // A decision whose name says another kind than its content.
    static void checkKind(const tqFts390Row& r) {
        // Compares the first three characters of the file name, ignoring case, with the kind that
        // was read: "РешПриост" belongs to TPO and "РешОтмена" to TOO. A mismatch shows a warning
        // and leaves the row unchanged; other kinds are not compared.
        const std::string tip = trimmedRight(r.SZTIPINF.view());
        const std::string head = tq::upper1251(r.SZFN.view().substr(0, 3));
        if ((tip == "РешПриост" && head != "TPO") || (tip == "РешОтмена" && head != "TOO"))
            warning("Внимание!", "390p-П||Несоответствие имении файла его содержимому|" +
                                     r.SZFN.str() + "|" + tip);
    }
};

// As with the notices, the callbacks keep a reference to `a`, which must live until the walk has
// ended.
TransportKind archiveKind(ArchiveIntake& a) {
    TransportKind k;
    k.archiveType = 37;
    k.prefix = "AFT";
    k.logTag = kFts390Tag;
    k.nameParts = 8;
    // AFT_FTS0000_<bank>_<date>_<number>: from customs to the bank; its bank part is not
    // checked either (customs' decisions are bound by their own keys).
    k.datePart = 3;
    k.gate = TransportGate::Whole;
    k.signKind = 5;
    k.nested = true;
    k.innerSignKind = 5;
    k.decryptKind = 6;
    k.decryptExt = "vrb";
    k.readLogLines = 1;
    k.otherMember = [](std::string_view name, std::string_view part) {
        return " нераспознанный файл (" + std::string(part) + ") в архиве: " + std::string(name);
    };
    k.setUp = [](TransportWalk& w) {
        w.entry.LTYPE = 24;
        w.entry.LSUBTYPE = 2;
        w.entry.FXML = 1;
        rowsOfEntry(w.entry).free();
    };
    k.archive = [&a](TransportWalk& w, const std::string& signer) { a.archive(w, signer); };
    k.read = [&a](TransportWalk& w, TransportFile& f) { a.read(w, f); };
    k.refuse = refuseRow;
    k.quarantine = quarantineFolder;
    k.summary = [](TransportWalk& w) {
        w.entry.SZRESULTAT = "записей " + std::to_string(w.nestedCount - 1);
        w.entry.SZOKUD = kFts390Tag + " архив.файл";
    };
    return k;
}

} // namespace

// Asks for the list and does not make one, so callers have to test the answer for null.
Queue<tqFts390Row>* fts390Rows(const QAR& entry) {
    return rowsOf<tqFts390Row>(entry.PQFNS_365P_IN);
}

// The order matters: the handler gets its exchange object before the kind is built and run, and
// the result is read after the walk, because the read callback sets it.
int mScanKVT_ARJ_onType_FTS390p_IZVTUB(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    NoticeIntake n;
    n.handler.PCEXD = &in.exd();
    const TransportKind k = noticeKind(n);
    TransportWalk(in, entry, k).run(list);
    return n.result;
}

// The answer is 0 whatever was read; the outcome lies in the rows and in the entry's FOK.
int mScanKVT_ARJ_onType_AFT(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list) {
    ArchiveIntake a;
    a.handler.PCEXD = &in.exd();
    const TransportKind k = archiveKind(a);
    TransportWalk(in, entry, k).run(list);
    return 0;
}

// The lambdas fit the scanners to the signature of intakeScan by dropping the queue of entries,
// which neither scanner uses. The module is moved into the exchange last, when it is complete.
void assembleFts390Intake(cEXD& exd) {
    ExdModule m;
    m.name = "fts390p_intake";
    m.archiveKinds.push_back(
        {.type = 36,
         .name = kNoticeScanner,
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_FTS390p_IZVTUB(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 37,
         .name = "mScanKVT_ARJ_onType_AFT",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_AFT(in, e, list);
         }});
    m.ownedArchiveTypes = {{36, "mScanKVT_ARJ_onType_FTS390p_IZVTUB", "IZVTTUB"},
                           {37, "mScanKVT_ARJ_onType_AFT", "AFT"}};
    // A lone office notice under transport kind "2" is left alone.
    m.receiptScanners[ExdReceiptKind::Izvttub] = [](cEXD&, Queue<QAR>&, QAR&,
                                                    const Queue<qArjList>&) { return 0; };
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
