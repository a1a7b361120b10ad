// The notices of the Bank of Russia office on the bank's 440-P archives: a single "IZVTUB_AFN_"
// file or an archive of them (archive type 34). A notice is listed with one entry per sent
// record of the archive it concerns; a notice whose signature is not trusted is listed as an
// error and binds to no sent record.
#include "regulators/tax/fns440_notices.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_summary.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

// Turns notices into rows of the received entry's PQFNS_365P_IN list. Both scanners reset the
// entry and free that list, then build one Notices object over it; the archive scanner feeds it
// member by member through scanNoticeMembers. For a notice that parses, read adds a level 1 row
// and, once the signature is accepted, looks up the named archive in the journal and adds a level
// 2 row per sent record. The functions at the end register both scanners by archive type and
// receipt kind.
const std::string kNoticeTag = "440П - ";
const std::string kNoticeArchive = "mScanKVT_ARJ_onType_440p_IZVTUB";

// Holds references only, so the service and the entry must outlive it. One object serves a whole
// archive: rows of successive notices add up in the same list, which the scanners free before
// construction.
class Notices {
public:
    Notices(ExdIntakeService& in, QAR& e)
        : in_(in), exd_(in.exd()), e_(e), rows_(makeRows<tq440pRow>(e.PQFNS_365P_IN)) {}

    // One notice: its bytes as received (signature on) and its own file name; false when it
    // could not be read as a notice.
    bool read(std::string B, const std::string& ownName, bool archive) {
        // Copied before checkSign gets B: the level 2 rows of an archive member keep these
        // received bytes next to B as it stands after the check.
        const std::string signedForm = B;
        std::string T;
        // Only a zero result counts as accepted. A refusal does not stop the read, because the
        // notice must still be parsed to be listed under the name it carries.
        const bool trusted = in_.checkSign(B, 3, T) == 0;
        if (!trusted) {
            e_.SZRESULTAT = trimmedRight(e_.SZRESULTAT.view()) + " " + T;
            exd_.mLog(kNoticeTag + "извещение не принято: " + ownName + " " + T, 1);
        } else {
            exd_.mLog("----Подпись верна " + T, 1);
        }
        // An archive's entry covers several members, so its size is left alone; a single file's
        // entry takes the size of B after the signature check.
        if (!archive)
            e_.LSIZE = int32_t(B.size());
        gFile g;
        const int rc = mBuff2gFile(exd_, B, g);
        const GIZV* z = g.as<GIZV>();
        // Both tests are needed before z is used. A failure still leaves a visible row, under the
        // file's own name and with CODE -1, and the false result keeps the member from counting as
        // read.
        if (rc != 0 || !z) {
            exd_.mLog(kNoticeTag + "файл не является извещением ТУ: " + ownName, 1);
            tq440pRow r;
            r.STR = ownName;
            r.LEVEL = 1;
            r.CODE = -1;
            r.SZRESULT = "Файл не прочитан как извещение";
            rows_.add(r);
            return false;
        }
        const std::string name = trimmedRight(z->SZIMAFAILA);
        const std::string result = trimmedRight(z->SZKODREZPROVERKI) + " " +
                                   trimmedRight(z->SZKODREZPROVERKI_DESC);
        // Overwritten by each notice, so after an archive of several it names the last one parsed.
        e_.SZ365P_AFN = name;
        tq440pRow head;
        head.STR = name;
        head.LEVEL = 1;
        head.SZRESULT = trusted ? result : "Подпись не принята: " + T;
        head.SZBUFF = B;
        head.FTRUSTED = trusted ? 1 : 0;
        rows_.add(head);
        G440P_FT P;
        // Parses the notice's own file name, not the archive name inside it; P goes into the log
        // line and into every level 2 row.
        mParseFileName440(ownName, 1, P);
        exd_.mLog(kNoticeTag + "первый квиток (от ТУ) на " + P.SZREPLYON.str() +
                      (archive ? ", код проверки " + result : " " + trimmedRight(z->SZKODREZPROVERKI)),
                  1);
        // True because the notice was read, though refused. Leaving here keeps an unaccepted
        // notice away from the journal lookup, the mail and the level 2 rows.
        if (!trusted)
            return true;
        // The journal keeps the names of the bank's archives in upper case.
        const std::string journaled = upper1251(name);
        if (archive)
            e_.ID_GF = exd_.journal().mGet_ID_GF_szGF(journaled);
        Queue<ZN_EXDSent> sent;
        exd_.journal().mFill_qSent_By_szGF(journaled, sent);
        // The empty test must come first, since sent[1] needs at least one record; 0 then means
        // that no sending list is known.
        if (archive)
            e_.ID_LIST = sent.empty() ? 0 : sent[1].ID_List;
        // Only "01", after trimming on the right, is positive: "01 " gives rows with CODE 1, while
        // "02" or an empty code gives -1.
        const bool positive = trimmedRight(z->SZKODREZPROVERKI) == "01";
        // The mail on a notice archive of one of the bank's archives, to the form that sent it.
        if (archive && e_.ID_GF != 0) {
            // The archive can be known to the journal while no sent record was found; there is
            // then no list to mail to, so only the log tells of it.
            if (e_.ID_LIST == 0)
                exd_.mLog(kNoticeTag + "ТУ " + name + " pqAR.ID_List = 0 ", 1);
            else
                mMailNoticeArchive(exd_, e_.ID_LIST, e_.ID_GF, name, positive, sent.records(), B);
        }
        exd_.mLog(kNoticeTag + "от ТУ в арх файле " + name + " найдено записей " +
                      std::to_string(sent.records()),
                  1);
        // With no sent records the loop adds nothing, and the level 1 row alone represents the
        // notice.
        for (const ZN_EXDSent& s : sent) {
            tq440pRow r;
            r.STR = s.OKUD.view();
            r.LEVEL = 2;
            r.SZRESULT = result;
            r.g440 = P;
            r.SZFN = P.SZFN.view();
            // The second character is replaced by '1', so "ABC" becomes "A1C"; shorter values stay
            // as they are. STR keeps the journal's unchanged value.
            std::string okud = s.OKUD.str();
            if (okud.size() > 1)
                okud[1] = '1';
            r.SZOKUD = okud;
            r.LDATE = z->LDATE;
            r.LTIME = z->LTIME;
            r.SZDATE = s.DTMO.view();
            r.DTMF = s.DTMF.view();
            r.SZRNKO = s.RNKO.view();
            r.SZBUFF = B;
            r.ID_SENT = s.ID;
            r.CODE = positive ? 1 : -1;
            r.FLAG = 1;
            r.FTRUSTED = 1;
            if (archive) {
                r.SZORIGINBUFF = signedForm;
                r.LORIGINBUFFLEN = int32_t(signedForm.size());
            }
            rows_.add(r);
        }
        return true;
    }

private:
    ExdIntakeService& in_;
    cEXD& exd_;
    QAR& e_;
    // The list is reached through the entry, so the rows remain there after this object is gone.
    Queue<tq440pRow>& rows_;
};

} // namespace

// Returns 1 even when read fails; a file that is not a notice shows only through its row with CODE
// -1.
int mScanKVT_onType_IZVTUB(ExdIntakeService& in, QAR& e) {
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 15;
    e.LSUBTYPE = 1;
    e.FXML = 1;
    e.SZOKUD = kNoticeTag + " извещение ТУ БР";
    // Freed before Notices is built, so scanning the same entry again does not double its rows; an
    // entry without a list yet is left as it is.
    rowsOf<tq440pRow>(e.PQFNS_365P_IN) ? rowsOf<tq440pRow>(e.PQFNS_365P_IN)->free() : void();
    // A null PTR or a size of zero or less gives an empty text instead of a read through a bad
    // pointer.
    const std::string B(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? std::size_t(e.LSIZE) : 0);
    Notices(in, e).read(B, trimmedRight(e.NAME.view()), false);
    return 1;
}

int mScanKVT_ARJ_onType_440p_IZVTUB(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    exd.mLog(kNoticeArchive + " in", 1);
    e.ID_LIST = 0;
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 15;
    e.LSUBTYPE = 1;
    e.FXML = 1;
    // A working label, cut to 30 bytes, that stands only while the members are scanned; the final
    // text replaces it below.
    e.SZOKUD = (kNoticeTag + " " + kNoticeArchive).substr(0, 30);
    // Every notice of the archive keeps its entries.
    if (Queue<tq440pRow>* rows = rowsOf<tq440pRow>(e.PQFNS_365P_IN))
        rows->free();
    Notices notices(in, e);
    const int result = scanNoticeMembers(in, e, list, kNoticeArchive,
                                         [&](std::string block, const std::string& name) {
                                             return notices.read(std::move(block), name, true);
                                         });
    e.SZOKUD = kNoticeTag + " извещение ТУ БР";
    exd.mLog(kNoticeArchive + " out", 1);
    return result;
}

// One good notice is enough for 1: a later failure does not lower the result, and a member that
// fails does not stop the rest.
int scanNoticeMembers(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list,
                      const std::string& method,
                      const std::function<bool(std::string, const std::string&)>& read) {
    cEXD& exd = in.exd();
    int result = 0;
    for (const qArjList& m : list) {
        if (std::abs(m.LEVEL) == 1)
            continue;
        const std::string name = trimmedRight(m.SZFN.view());
        // Set afresh for each member, which also drops the signature text that read may have
        // appended for the previous one.
        e.SZRESULTAT = name;
        e.SZUV = name;
        const std::vector<std::string> parts = nameParts(name);
        if (parts[0] != "IZVTUB") {
            exd.mLog(method + " неожидаемо: " + parts[0], 1);
            continue;
        }
        std::string block;
        if (in.unpack(e, m, block) != 0) {
            exd.mLog(method + " ощибка встроенного UnArj", 1);
            continue;
        }
        if (read(std::move(block), name))
            result = 1;
    }
    return result;
}

void registerNoticeScanners(cEXD& exd, std::string_view module, int32_t archiveType,
                            const std::string& method, ExdReceiptKind single,
                            int (*archive)(ExdIntakeService&, QAR&, const Queue<qArjList>&),
                            int (*file)(ExdIntakeService&, QAR&)) {
    // The name is copied into the module, but the archive type is given the character pointer of
    // `method`, hence the lifetime the header asks for. The lambdas capture plain function
    // pointers by value and so stay valid after this call returns.
    ExdModule m;
    m.name = std::string(module);
    m.archiveKinds.push_back(
        {.type = archiveType,
         .name = method,
         .intakeScan = [archive](ExdIntakeService& in, Queue<QAR>&, QAR& e,
                                 const Queue<qArjList>& list) { return archive(in, e, list); }});
    m.ownedArchiveTypes = {{archiveType, method.c_str()}};
    m.receiptScanners[single] = [file](cEXD& x, Queue<QAR>&, QAR& e, const Queue<qArjList>&) {
        // The receipt callback gets no intake service, so each call makes its own and holds it
        // until the scanner returns; -1 means none could be made.
        const std::unique_ptr<ExdIntakeService> in = x.newIntake();
        if (!in)
            return -1;
        return file(*in, e);
    };
    exd.registerModule(std::move(m));
}

void assembleFns440Notices(cEXD& exd) {
    registerNoticeScanners(exd, "440p_notices", 34, kNoticeArchive, ExdReceiptKind::Izvtub,
                           mScanKVT_ARJ_onType_440p_IZVTUB, mScanKVT_onType_IZVTUB);
}

} // namespace tq::modules::tax
