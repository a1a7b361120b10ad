// The customs' recognisers of received archives: the CKKI answers (TMP.ARJ with one encrypted,
// signed "_CKKI.XML" file).
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/member_path.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/deal_passports/ps_receipts.h"

#include <filesystem>

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

// The file name of a received answer: the last component of a member name that stays inside
// the folder, when it is a plain name ("" otherwise: nothing is written under it).
std::string answerFileName(std::string_view name) {
    // A name refused by safeMemberPath gives an empty result, which the caller takes as a reason
    // to write no file. For an accepted path in\A_CKKI.XML only A_CKKI.XML is left.
    std::string rel;
    if (!safeMemberPath(name, rel, '\\'))
        return {};
    const std::size_t cut = rel.rfind('\\');
    std::string base = cut == std::string::npos ? rel : rel.substr(cut + 1);
    return fs::isPlainName(base) ? base : std::string();
}

} // namespace

// Unpacks, decrypts and checks the answer, then files it in e: code, date, readable text and,
// where one is found, the sent message it belongs to. The result is 0 on every path; the outcome
// is read from e.FOK, e.SZRESULTAT and the log.
static int mScanKVT_ARJ_onType_CKKI(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    const std::string P = "ЦККИ - ";
    cExdKeys keys(exd);
    int count = 0;
    // The members are read from a copy of the archive: filing the answer replaces the
    // entry's data.
    QAR src;
    // A null pointer or a size that is not positive gives an empty archive instead of a bad read.
    std::string archive(e.PTR ? e.PTR : "", e.PTR && e.LSIZE > 0 ? e.LSIZE : 0);
    src.PTR = archive.data();
    src.LSIZE = static_cast<int32_t>(archive.size());
    // Record 1 is passed over, so a list with a single record leaves e unchanged.
    for (std::size_t i = 2; i <= list.records(); ++i) {
        const qArjList& m = list[i];
        const std::string name = trimmedRight(m.SZFN.view());
        std::string data;
        if (in.unpack(src, m, data) != 0)
            continue;
        // Only members that did unpack are counted. When a second one turns up the scan stops, and
        // whatever the first one filed in e stays there.
        if (++count >= 2) {
            exd.mLog(P + " в архиве д.б. только один файл", 2);
            src.PTR = nullptr;
            return 0;
        }
        exd.mLog(P + "Файл разархивирован: " + name, 1);
        std::string result;
        const int drc = keys.mDecryptn(data, 1, result);
        // A member that cannot be decrypted is logged and changes nothing in e.
        if (drc != 0) {
            exd.mLog(P + " Ошибка расшифрования файла (" + std::to_string(drc) + "): " + name, 2);
            continue;
        }
        exd.mLog(P + " Файл  " + name + " успешно расшифрован. Отправитель " + ", Получатель  " +
                     std::string(exd.SZVERBACODE.view()),
                 1);
        std::string R;
        // Only a zero code counts as a good signature. The text in R is kept in both cases, for
        // the entry and for the log.
        const int src_rc = in.checkSign(data, 1, R);
        e.SZRESULTAT = R;
        const bool trustedAnswer = src_rc == 0;
        if (!trustedAnswer)
            exd.mLog(P + " mCheckMEMSignEx вернул ошибку " + R + " " + name, 2);
        else
            exd.mLog("----Подпись верна " + R, 1);
        // The decrypted answer goes to the CKKI folder under a plain name, only when trusted.
        if (trustedAnswer) {
            std::string folder(trim(exd.SZCKKI_SAVEPATH.view()));
            if (folder.empty())
                folder = fs::fromPosix(fs::startFolder()) + "\\CKKI";
            // An unusable name stops only the export to the folder; the answer is still filed
            // below.
            const std::string base = answerFileName(name);
            if (base.empty())
                exd.mLog(P + " Недопустимое имя файла ответа: " + name + " - файл не выгружен", 2);
            else if (fs::createFolders(folder)) {
                // The folder's permissions are replaced, leaving access to the owner alone. The
                // error code overload does not throw on a system failure, and the export goes on
                // regardless.
                std::error_code ec;
                std::filesystem::permissions(fs::toPosix(folder), std::filesystem::perms::owner_all,
                                             ec);
                const std::string out = fs::withBackslash(folder, fs::kBackslash) + base;
                if (fs::writeAtomic(out, data))
                    exd.mLog(P + " Данные выгружены в файл " + out, 1);
                else
                    exd.mLog(P + " Не удалось записать файл " + out, 2);
            }
        }
        // Filing.
        e.LTYPE = 14;
        // The code comes from the file name itself, whatever path the member claims.
        const std::size_t slash = name.find_last_of("/\\");
        const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
        // The name is cut at its first dot and to 30 characters, then its first three parts are
        // rejoined. K01_044525_0001_CKKI.XML is first cut to K01_044525_0001_CKKI; parts K01,
        // 044525 and 0001 then give K01_044525_0001.
        std::string code = file.substr(0, file.find('.')).substr(0, 30);
        {
            std::vector<std::string> parts = nameParts(code);
            code = parts[0] + "_" + parts[1] + "_" + parts[2];
        }
        e.SZOKUD = code;
        e.SZDTMG = journalDate(m.DDATE) + timeText(showTime(m.TTIME));
        e.FOK = 1;
        e.SZTIED = "2";
        // The entry first takes the full decrypted answer, and the rendered text replaces it
        // further down. SZORIGINBUFF keeps the unrendered answer.
        in.setEntryData(e, data);
        e.SZORIGINBUFF = trimmedRight(data);
        // At most the first 63999 bytes are rendered; a shorter answer is taken whole.
        std::string xml = data.substr(0, 63999);
        std::string render;
        exd.mXMLBuff2TextEx(xml, render, data.size(), 0);
        // Drops a leading XML declaration together with its line. If the text has no line break at
        // all, everything is erased.
        if (render.compare(0, 5, "<?xml") == 0)
            render.erase(0, render.find('\n') == std::string::npos ? render.size()
                                                                   : render.find('\n') + 1);
        // The readable text ends just before the first ResFullText; that word and all after it are
        // not shown.
        std::size_t cut = render.find("ResFullText");
        if (cut != std::string::npos)
            render.resize(cut);
        in.setEntryData(e, render);
        // Overrides the FOK and SZRESULTAT set above and leaves before the search, so this member
        // sets no ID_SENT.
        if (!trustedAnswer) {
            // Shown, never bound.
            e.FOK = 0;
            e.SZRESULTAT = "Подпись не принята: " + R;
            continue;
        }
        // The sent message is looked up by code from the member's date back seven days: day 45000
        // searches from 44993. Without a date there is no search, and a zero result leaves ID_SENT
        // as it was.
        const int32_t day = m.DDATE;
        if (day != 0)
            if (int32_t id = exd.journal().mFindPrevSent_InDateRange(code, 0, day, day - 7,
                                                                     exd.SZBANKREGN.view()))
                e.ID_SENT = id;
    }
    return 0;
}

// The type number 6 must agree in the archive kind, the ownership row and the rule, since it is
// what links a matching member name to the scan function.
void assembleScanners(cEXD& exd) {
    ExdModule m;
    m.name = "customs_scanners";
    m.archiveKinds.push_back(
        {.type = 6,
         .name = "mScanKVT_ARJ_onType_CKKI",
         .intakeScan = [](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return mScanKVT_ARJ_onType_CKKI(in, e, list);
         }});
    m.ownedArchiveTypes = {{6, "mScanKVT_ARJ_onType_CKKI"}};
    using S = ExdArchiveSite;
    using M = ExdArchiveMatch;
    m.archiveRules = {
        // A member of TMP.ARJ named "..._CKKI.XML" is an answer of the credit histories catalogue.
        {.site = S::Temp, .match = M::Contains, .text = "_CKKI.XML", .type = 6, .rank = 630}};
    // The deal-passport receipt parser is registered here as well; it needs only the exchange
    // object and the entry, so the queue and the member list are ignored.
    m.receiptScanners[ExdReceiptKind::Kvt1Ps] =
        [](cEXD& x, Queue<QAR>&, QAR& e, const Queue<qArjList>&) { return mParse_KVT1_PS(x, e); };
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::customs
