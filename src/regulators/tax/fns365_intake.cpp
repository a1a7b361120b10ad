// The intake of the tax service's 365-P archives (archive type 4) and of the office's
// confirmation of the bank's registration for the exchange (archive type 2).
//
// A 365-P archive takes the road of the 440-P one: the archive (or each archive of an envelope)
// is checked and unpacked, its files decrypted, checked, recognised by their 365-P names and
// read from the DOS code page. A file or archive whose signature is not accepted is put into
// the quarantine folder of its dated archive folder and listed as refused; it is never moved
// or filed. A file that cannot be decrypted is logged and dropped.
#include "regulators/tax/fns365_intake.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "regulators/tax/tax_archive_walk.h"
#include "regulators/tax/tax_text.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

const std::string kTag365 = "365П - ";
// A received form must fit the receipt list's texts whole.
constexpr std::size_t kMaxForm = 128000;

std::string stem365(std::string_view name) {
    return trimmedRight(name.substr(0, name.rfind('.')));
}

class Afn365Intake : public TaxArchiveWalk<Afn365Intake> {
public:
    Afn365Intake(ExdIntakeService& in, QAR& e)
        : TaxArchiveWalk(in, e, kTag365), rows_(makeRows<tq365pRow>(e.PQFNS_365P_IN)) {}

    void run(const Queue<qArjList>& list) {
        rows_.free();
        walk(list);
    }

    // ---- What the walk asks of the 365-P intake ----
    bool takesArchive(const std::string& part) const { return part == "AFN"; }
    void addHeading(const std::string& name, const std::string& signature) {
        tq365pRow r;
        r.STR = name;
        r.LEVEL = 1;
        r.SZRESULT = signature;
        G365P_FT g;
        mParseFileName365(name, 1, g);
        r.SZOKUD = g.SZOKUD.view();
        rows_.add(std::move(r));
    }
    void refuseArchive(const std::string& name, std::string_view data, const std::string& why) {
        refuse(name, data, why, 1);
    }
    // A damaged archive or member is logged by the walk and passed over.
    void archiveCrcError(const std::string&) {}
    void memberCrcError(const std::string&) {}
    // A file that cannot be decrypted is logged and not read (the walk keeps it aside).
    void undecryptable(const std::string& fn) {
        log("mDeCryptMemAsFile вернул ошибку " + fn, false);
    }
    void refuseFile(const std::string& name, std::string_view data, const std::string& why) {
        refuse(name, data, why, 2);
    }

private:
    // A file or archive whose signature is not accepted: kept aside and listed as refused.
    void refuse(std::string_view name, std::string_view data, std::string_view why, int32_t level) {
        tq365pRow r;
        r.STR = name;
        r.LEVEL = level;
        r.FREFUSED = 1;
        r.CODE = -1;
        r.SZRESULT = std::string(why);
        r.SZRNKO = exd_.SZBANKREGN.view();
        r.SZAFN = archiveName();
        G365P_FT g;
        mParseFileName365(name, 1, g);
        r.SZFN = g.SZFN.view();
        r.SZOKUD = g.SZOKUD.view();
        r.SZDATE = g.SZDATE.view();
        if (const std::string path = quarantine(name, data, ExdQuarantine::kBadSignature); !path.empty())
            r.SZRESULT = std::string(why) + " | карантин: " + path;
        log("файл не принят: " + std::string(name) + " " + std::string(why));
        rows_.add(std::move(r));
    }

public:
    void oneFile(std::string& B, const qArjList& m, const std::string& name,
                 const std::string& inner) {
        const std::string fn = stem365(name);
        if (!isTaxFileName(name)) {
            log("имя файла не принято: " + name);
            return;
        }
        G365P_FT g;
        mParseFileName365(name, 1, g);
        std::string signedForm, T;
        if (!openMember(B, name, trimmedRight(g.SZEXT.view()) == "vrb", signedForm, T))
            return;
        if (B.size() >= kMaxForm || signedForm.size() >= kMaxForm) {
            message("Файл ФНС не принят", "Файл слишком велик: " + name + "||Подробности: AFN Буффер слишком мал|есть: " + std::to_string(kMaxForm) +
                               "|надо: " + std::to_string(std::max(B.size(), signedForm.size())));
            log("файл слишком велик, не принят: " + name);
            return;
        }
        tq365pRow r;
        r.STR = name;
        r.LEVEL = 2;
        r.SZRESULT = T;
        for (int i = 0; i < 3; ++i)
            r.SZTYPE[i] = g.SZTYPE[i].view();
        r.SZFN = g.SZFN.view();
        r.SZOKUD = g.SZOKUD.view();
        r.SZDATE = g.SZDATE.view();
        r.LDATE = m.DDATE;
        r.LTIME = m.TTIME;
        r.SZRNKO = exd_.SZBANKREGN.view();
        r.SZAFN = inner;
        r.SZORIGINBUFF = signedForm;
        r.LORIGINBUFFLEN = int32_t(signedForm.size());
        const std::string text = cp866ToCp1251(B);
        r.SZBUFF = text;
        if (trimmedRight(g.SZTYPE[0].view()) != "KWTFCB") {
            log("Сообщение от налоговой Буфер " + fn, false);
            G365PGN doc;
            if (m365P_Buff2gN(exd_, text, doc, true) < 0) {
                // A text cut short or damaged is listed refused, never read in part.
                log(" файл поврежден, не прочитан: " + fn);
                r.CODE = -1;
                rows_.add(std::move(r));
                return;
            }
            checkType(doc.GOFFICE.TYPEINF, fn);
            rows_.add(std::move(r));
            return;
        }
        std::string parent = r.SZOKUD.str();
        if (parent.size() > 1)
            parent[1] = '_';
        r.SZOKUD_PARENT = parent;
        r.ID_SENT =
            exd_.journal().mFindPrevSent_DTMO_Short(parent, 3, r.SZDATE.view(), r.SZRNKO.view());
        const auto k = std::make_unique<G365P_KWT>();
        m365P_Buff2gKWT(text, *k);
        r.CODE = k->FOK ? 1 : -1;
        r.KWT_SZDESCR = k->SZDESCR.view();
        rows_.add(std::move(r));
        log("Квитанция от налоговой " + fn, false);
    }

    // The document's kind against the one its name gives.
    void checkType(const std::string& type, const std::string& fn) {
        const std::string prefix = upper1251(std::string_view(fn).substr(0, 3));
        for (const Kind365& k : kinds365())
            if (type == k.typeInf && std::string_view(k.tag).size() == 3 && k.tag[0] != 'B' &&
                prefix != k.tag) {
                log("Несоответствие имени файла его содержимому " + fn + " " + type);
                warning("Внимание!", "440-П (365-П)||Несоответствие имении файла его содержимому|" +
                                         fn + "|" + type);
            }
    }

private:
    Queue<tq365pRow>& rows_;
};

} // namespace

int mScanKVT_ARJ_onType_365p_AFN(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    Afn365Intake(in, e).run(list);
    return 0;
}

int mScanKVT_ARJ_onType_365p_Reg(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    const std::string kName = "ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML";
    const int32_t id = exd.journal().mFindPrevSent_Short("ЗАЯВКА.XML", 0, ymdText(localNow().date),
                                                         trimmedRight(exd.SZBANKREGN.view()));
    for (const qArjList& m : list) {
        if (std::abs(m.LEVEL) == 1)
            continue;
        const std::string name = trimmedRight(m.SZFN.view());
        if (upper1251(name) != kName) {
            exd.mLog(kTag365 + "Заявка - Неожиданный файл в архиве " + name, 1);
            continue;
        }
        exd.mLog(kTag365 + "распознано ID_Sent = " + std::to_string(id) + " " + kName, 1);
        std::string block;
        if (in.unpack(e, m, block) != 0) {
            exd.mLog(kTag365 + "Заявка - ошибка распаковки " + name, 1);
            continue;
        }
        // The confirmation counts only with the office's valid signature.
        const std::string signedForm = block;
        std::string T;
        if (in.checkSign(block, 3, T) != 0) {
            exd.mLog(kTag365 + "Заявка - подпись не принята: " + T + " " + name, 1);
            continue;
        }
        const std::string text = cp866ToCp1251(block);
        G365P_ZAYAVKA z;
        if (m365P_XML2gZAYAVKA(text, z) < 0) {
            exd.mLog(kTag365 + "Заявка - файл поврежден " + name, 1);
            continue;
        }
        exd.mLog(kTag365 + "Заявка - подтверждение регистрации " + trimmedRight(z.GCLAIM.SZNR_MGTU.view()) +
                     " от " + trimmedRight(z.GCLAIM.SZDR.view()) + ": " + trimmedRight(z.GRESULT.SZTEXT.view()) + " " +
                     T,
                 1);
        if (id == 0) {
            exd.mLog(
                kTag365 + "Заявка - отправленная заявка не найдена, подтверждение не сохранено", 1);
            continue;
        }
        // Kept with the sent application as the office's answer on it.
        tqKvtExtra none;
        exd.journal().mSaveKVTFileInDB(id, 1, none, text, name);
        exd.journal().mUpdate_EXDSent_DTMR(id, ymdText(z.LDATE ? z.LDATE : localNow().date), name);
    }
    return 0;
}

void assembleFns365Intake(cEXD& exd) {
    ExdModule m;
    m.name = "365p_archives";
    m.archiveKinds.push_back(
        {.type = 4,
         .name = "mScanKVT_ARJ_onType_365p_AFN",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_365p_AFN(in, e, list);
         }});
    m.archiveKinds.push_back(
        {.type = 2,
         .name = "mScanKVT_ARJ_onType_365p_Reg",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_365p_Reg(in, e, list);
         }});
    m.ownedArchiveTypes = {{4, "mScanKVT_ARJ_onType_365p_AFN"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    m.archiveRules = {
        // The header's or a transport container member's "AFN_..." of 36 characters is a 365-P
        // request, a member "IZVTUB_..." of 43 its notice.
        {.site = S::Header, .match = M::Part, .text = "AFN", .type = 4, .length = 36, .rank = 10},
        {.site = S::Member,
         .match = M::Part,
         .text = "IZVTUB",
         .type = 3,
         .length = 43,
         .rank = 170},
        {.site = S::Member, .match = M::Part, .text = "AFN", .type = 4, .length = 36, .rank = 200},
        // A packed archive's member "AFN_..." is a request.
        {.site = S::Inner, .match = M::Begins, .text = "AFN_", .type = 4, .rank = 460},
        // The tax office's confirmation of the bank's registration, as the office writes its
        // name.
        {.site = S::Inner,
         .match = M::Begins,
         .text = "ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML",
         .type = 2,
         .length = 28,
         .rank = 470},
        {.site = S::Inner,
         .match = M::Begins,
         .text = "подтверждениерегистрации.xml",
         .type = 2,
         .length = 28,
         .rank = 480}};
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
