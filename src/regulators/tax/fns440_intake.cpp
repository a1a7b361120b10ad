// The intake of tax-service 440-P archives (archive type 35).
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_archive_walk.h"
#include "regulators/tax/tax_bank_docs.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_check_results.h"

#include <cstdio>

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

// Leads the intake's log lines through the walk's constructor, and checkType writes it by hand
// because it logs straight to the exchange log.
const std::string kIntakeTag = "440П - ";

// Cuts at the last dot only, so "a.b.xml" gives "a.b". A name without a dot comes back whole,
// since rfind then yields npos and substr takes everything.
std::string withoutExt(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return trimmedRight(name.substr(0, dot));
}

// Local time without a zone mark, each part padded with zeros: hour 9, minute 7 gives "09:07". The
// text is 19 characters for a four-digit year, well within the buffer.
std::string nowIso() {
    const DateTime now = localNow();
    const Ymd d = ymdFromDate(now.date);
    const Hms t = hmsFromClock(now.time);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, t.hour,
                  t.minute, t.second);
    return buf;
}

// One intake of a received item.
class AfnIntake : public TaxArchiveWalk<AfnIntake> {
public:
    // The walk is a template over this class and calls its public methods by name, so their names
    // and signatures must stay as the walk expects. rows_ refers to the list hung on the received
    // item itself, which is where the later move into the receipt list reads the entries from.
    AfnIntake(ExdIntakeService& in, QAR& e)
        : TaxArchiveWalk(in, e, kIntakeTag), rows_(makeRows<tq440pRow>(e.PQFNS_365P_IN)) {}

    void run(const Queue<qArjList>& list) {
        // Set before the walk, so the mark stands on the item even when no file is accepted.
        e_.FXML = 1;
        // Every archive of an envelope adds its entries: none replaces another's.
        rows_.free();
        // The walk drives the rest: it calls back the methods below for headings, refusals and
        // files, and each adds its rows to the list just emptied. Freeing inside a callback would
        // lose the rows of earlier archives.
        walk(list);
    }

    // ---- What the walk asks of the 440-P intake ----
    bool takesArchive(const std::string& part) const { return part == "AFN" || part == "AFD"; }
    // The level 1 row of an archive that is accepted; the level 2 rows of its files come from
    // oneFile. An archive that fails gets its level 1 row from refuse instead, with CODE -1 and no
    // trust mark.
    void addHeading(const std::string& name, const std::string& signature) {
        tq440pRow r;
        r.STR = name;
        r.LEVEL = 1;
        r.SZRESULT = signature;
        r.FTRUSTED = 1;
        mParseFileName440(name, 1, r.g440);
        r.SZOKUD = r.g440.SZOKUD.view();
        rows_.add(std::move(r));
    }
    void refuseArchive(const std::string& name, std::string_view data, const std::string& why) {
        refuse(name, data, "04", why, 1);
    }
    void archiveCrcError(const std::string& name) {
        // No content is passed on a CRC error, here and for a member, so refuse gets an empty view
        // as the data.
        refuse(name, {}, "06", "Ошибка CRC при распаковке архива", 1);
    }
    void memberCrcError(const std::string& name) {
        refuse(name, {}, "06", "Ошибка CRC при распаковке файла", 2);
    }
    // Unlike the other failures this one adds no row: the outcome is in the log, the PB1 and the
    // operator's box only.
    void undecryptable(const std::string& fn) {
        log("mDeCryptMemAsFile вернул ошибку на файле " + fn, false);
        const std::string pb1 =
            writePb1(exd_, fn, "05", "Отрицательный результат расшифрования зашифрованного файла");
        log((pb1.empty() ? " НЕ записано отриц. подтверждение PB1: "
                         : " Записано отриц. подтверждение PB1: ") +
            pb1);
        // The operator is told of the answer made (a run without a window logs the box).
        if (!pb1.empty())
            message("", "Файл не расшифрован " + fn + "||Создан PB1 с кодом \"05\"|" + pb1);
    }
    void refuseFile(const std::string& name, std::string_view data, const std::string& why) {
        refuse(name, data, "04", why, 2);
    }

private:
    // A file or archive that failed its checks: kept aside, listed as an error, answered.
    void refuse(std::string_view name, std::string_view data, std::string_view code,
                std::string_view why, int32_t level) {
        // FTRUSTED keeps its default 0 and the file group stays empty, so a refused entry carries
        // no message content. CODE -1 marks it as an error.
        tq440pRow r;
        r.STR = name;
        r.LEVEL = level;
        r.SZFN = withoutExt(name);
        r.SZRESULT = std::string(why);
        r.CODE = -1;
        r.SZRNKO = exd_.SZBANKREGN.view();
        mParseFileName440(name, 1, r.g440);
        r.SZOKUD = r.g440.SZOKUD.view();
        r.SZDATE = r.g440.SZDATE.view();
        // The path is kept on the row, so the entry itself tells where the file was put.
        r.SZQUARANTINE = quarantine(name, data, ExdQuarantine::kBadSignature);
        // A confirmation that could not be written gives an empty path; this changes only the log
        // text, and the row is listed all the same.
        const std::string pb1 = writePb1(exd_, withoutExt(name), code, why);
        log((pb1.empty() ? " НЕ записано отриц. подтверждение PB1 (" : " Записано отриц. подтверждение PB1 (") +
            std::string(code) + "): " + pb1);
        rows_.add(std::move(r));
    }

public:
    void oneFile(std::string& B, const qArjList& m, const std::string& name,
                 const std::string& inner) {
        const std::string fn = withoutExt(name);
        // Checked before the member is opened: a name that is not accepted leaves a log line, but
        // no row and no confirmation.
        if (!isTaxFileName(name)) {
            log("имя файла не принято: " + name);
            return;
        }
        G440P_FT g;
        mParseFileName440(name, 1, g);
        std::string signedForm, T;
        // Past this point B is the content to be read and signedForm the signed form, with T the
        // signature check's text. On false nothing more is done here, and no row is added by this
        // method.
        if (!openMember(B, name, g.SZEXT == "vrb", signedForm, T))
            return;
        tq440pRow r;
        r.STR = name;
        r.LEVEL = 2;
        r.SZRESULT = T;
        r.FTRUSTED = 1;
        r.g440 = g;
        r.SZFN = g.SZFN.view();
        r.SZOKUD = g.SZOKUD.view();
        r.SZDATE = g.SZDATE.view();
        r.LDATE = m.DDATE;
        r.LTIME = m.TTIME;
        r.SZRNKO = exd_.SZBANKREGN.view();
        r.SZAFN = inner;
        r.SZBUFF = B;
        r.SZORIGINBUFF = signedForm;
        r.LORIGINBUFFLEN = int32_t(signedForm.size());
        // The row is filled before the read, so a damaged file is still listed with its name, date
        // and content. Its trust mark is taken back, and neither a PB1 nor a quarantine copy is
        // made for it here.
        if (mBuff2gFile(exd_, B, r.file) != 0) {
            // A damaged message is listed as an error and never filed.
            log("файл поврежден, не прочитан: " + fn);
            r.FTRUSTED = 0;
            r.CODE = -1;
            r.SZRESULT = "Файл поврежден: " + fn;
            rows_.add(std::move(r));
            return;
        }
        // Every accepted type other than the receipt goes this way, with CODE, FLAG and ID_SENT
        // left at 0. The row is added whatever checkType finds.
        if (g.SZTYPE[0] != "KWTFCB") {
            log("Сообщение от налоговой Буфер " + fn, false);
            checkType(r, fn);
            rows_.add(std::move(r));
            return;
        }
        // The receipt is tied to the bank's sent file by a form code whose second character is
        // replaced: "ABC" is looked up as "A_C". A code of one character is used unchanged, and
        // with an empty code no search is made and ID_SENT stays 0.
        if (!r.SZOKUD.empty()) {
            std::string parent = r.SZOKUD.str();
            if (parent.size() > 1)
                parent[1] = '_';
            r.SZOKUD_PARENT = parent;
            r.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(parent, 3, r.SZDATE.view(),
                                                               r.SZRNKO.view());
        }
        // Null when the file is named as a receipt but its content holds another document, because
        // the group is filled by the element read and not by the name. Each use of k below must
        // therefore allow for null.
        const GKWT* k = r.file.as<GKWT>();
        if (r.ID_SENT == 0)
            log(" нет записи в базе об отправке этого отчета:ID_Sent = 0." +
                (k ? trimmedRight(k->SZIMAFAILA) : std::string()));
        // Code and text joined by a blank: "01" and "Принято" give "01 Принято".
        r.SZRESULT = k ? trimmedRight(k->SZCODE) + " " + trimmedRight(k->SZREZULTAT) : std::string(" ");
        // Only a receipt document with FOK set counts as positive; a null k gives -1, like a
        // refusal.
        r.CODE = k && k->FOK ? 1 : -1;
        r.FLAG = 2;
        rows_.add(std::move(r));
        log("Квитанция от налоговой " + fn, false);
    }

    // The message's ТипИнф against the kind its name gives.
    void checkType(const tq440pRow& r, const std::string& fn) {
        // Pairs of ТипИнф and the first three letters expected in the file name. A file "RPO..."
        // whose ТипИнф is "РЕШНООТМЕН" is reported, since "ROO" was expected. A ТипИнф outside the
        // table is not checked at all.
        static const std::pair<const char*, const char*> kinds[] = {
            {"РЕШНОПРИОС", "RPO"}, {"РЕШНООТМЕН", "ROO"}, {"ПОРУЧСЧЕТН", "PNO"},
            {"ТРЕБНОПЕРН", "TRB"}, {"ТРЕБНОУПБГ", "TRG"}};
        const std::string prefix = upper1251(r.SZFN.view().substr(0, 3));
        for (const auto& [tip, expected] : kinds)
            if (r.file.SZTIPINF == tip && prefix != expected) {
                // Only a warning, in the log and to the operator: the row is const here and keeps
                // its trust mark.
                exd_.mLog(kIntakeTag + "Несоответствие имени файла его содержимому " + fn + " " +
                              r.file.SZTIPINF,
                          1);
                warning("Внимание!", "440-П||Несоответствие имении файла его содержимому|" + fn +
                                         "|" + r.file.SZTIPINF);
            }
    }

private:
    Queue<tq440pRow>& rows_;
};

} // namespace

// The intake object lives for this one call; what outlasts it is the row list on the item. The
// result is 0 whatever the files were.
int mScanKVT_ARJ_onType_AFN(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    AfnIntake(in, e).run(list);
    return 0;
}

// Only builds the path and creates nothing on disk. An empty result means there is no folder, so a
// caller must test for it.
std::string quarantineFolder(cEXD& exd, int32_t date, std::string_view archiveName) {
    // The archive name becomes a folder level of the path, so it must be a plain name, and one
    // with '~' is turned down as well.
    if (!fs::isPlainName(archiveName) || archiveName.find('~') != std::string_view::npos)
        return {};
    const std::string base =
        exd.mExpandTokens(exd.moduleSettings.text(tax_keys::szFNS_365p_SavePath), 0, 0, date);
    if (trimmedRight(base).empty())
        return {};
    return fs::withBackslash(base) + tq::dateText(date, "@d10\\", true) + "\\" +
           std::string(archiveName) + "\\Quarantine\\";
}

// Gives up with "" at the first step that fails: no folder known, folder not created, XML not
// made, or the file not found afterwards. The caller learns no more than that, so it has to word
// the log itself.
std::string writePb1(cEXD& exd, std::string_view fileName, std::string_view code,
                     std::string_view explanation, int32_t formId, int32_t date) {
    std::string folder = trimmedRight(exd.moduleSettings.text(tax_keys::szGenPB1_Path));
    // The setting wins; the form's mask is asked for only when the setting is blank. The buffer
    // starts zeroed, so a lookup that writes nothing reads as an empty folder.
    if (folder.empty()) {
        char fn[256] = {};
        exd.journal().mGetFormFN_ByType(15, formId, fn, sizeof fn);
        folder = trimmedRight(fn);
    }
    if (folder.empty())
        return {};
    // Tokens are expanded before the folder is created, so a dated template makes a folder for the
    // given date, or for today when the date is 0.
    folder = fs::withBackslash(exd.mExpandTokens(folder, formId, 0, date ? date : localNow().date));
    if (!fs::createFolders(folder).ok())
        return {};
    gFile g;
    mInitHeader(p440Bank(exd), g);
    g.SZTIPINF = "ПОДБНПРИНТ";
    GPB pb;
    pb.LPB = 1;
    pb.SZIMAFAILA = trimmedRight(fileName);
    pb.SZDATAVREMYAPROVERKI = nowIso();
    tq440PRezultat res;
    res.SZKODREZPROVERKI = code;
    // A positive confirmation passes no explanation, and the field then stays untouched.
    if (!explanation.empty())
        res.SZPOYASNENIA = explanation;
    // One result per confirmation. The result moves into the document and the document into the
    // group, so both must be complete before these moves.
    pb.PQREZULTAT.push_back(std::move(res));
    g.doc = std::move(pb);
    std::string name;
    // name is filled by the call with the path of the file made. The existence test below then
    // keeps a path from being reported for a file that is not on disk.
    if (mCreateXML(p440Bank(exd), g, name, folder) != 0)
        return {};
    return fs::exists(name) ? name : std::string();
}

} // namespace tq::modules::tax

namespace tq::modules::tax {

// Ties archive type 35 to its scan and adds the rules by which a name gets that type. The scan is
// given the whole queue too, but works only on its own item.
void assembleFns440Intake(cEXD& exd) {
    ExdModule m;
    m.name = "440p_archives";
    m.archiveKinds.push_back(
        {.type = 35,
         .name = "mScanKVT_ARJ_onType_AFN",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_AFN(in, e, list);
         }});
    m.ownedArchiveTypes = {{35, "mScanKVT_ARJ_onType_AFN"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    // Each exact-length rule has a slightly lower rank than the Keep rule for the same site and
    // text: 20 and 30 for a header "AFN", 180 and 190 for "IZVTUB", 210 and 220 for a member
    // "AFN". Keep these pairs in step when changing a length or rank. The notice rule assigns type
    // 34, which this module does not own.
    m.archiveRules = {
        // The header's or a transport container member's "AFN_..." of 38 characters is a 440-P
        // request, a member "IZVTUB_..." of 45 its notice; a header with "AFN" as its second
        // part is a request too.
        {.site = S::Header, .match = M::Part, .text = "AFN", .type = 35, .length = 38, .rank = 20},
        {.site = S::Header,
         .match = M::Part,
         .text = "",
         .type = 35,
         .second = "AFN",
         .secondLength = 3,
         .rank = 160},
        {.site = S::Member,
         .match = M::Part,
         .text = "IZVTUB",
         .type = 34,
         .length = 45,
         .rank = 180},
        {.site = S::Member, .match = M::Part, .text = "AFN", .type = 35, .length = 38, .rank = 210},
        // An "AFN_..." or "IZVTUB_..." name of a length neither the 365-P nor the 440-P rules
        // know is warned about and keeps the type found so far.
        {.site = S::Header,
         .match = M::Part,
         .text = "AFN",
         .action = ExdArchiveAction::Keep,
         .lengthText = "AFN",
         .rank = 30},
        {.site = S::Member,
         .match = M::Part,
         .text = "IZVTUB",
         .action = ExdArchiveAction::Keep,
         .lengthText = "IZVTUB_AFN",
         .rank = 190},
        {.site = S::Member,
         .match = M::Part,
         .text = "AFN",
         .action = ExdArchiveAction::Keep,
         .lengthText = "AFN",
         .rank = 220}};
    // Comes last, because the module is moved away and nothing can be added to m afterwards.
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
