// The 407-P notices of the Bank of Russia office on the bank's transport archives, and the
// readers of the message they answer (its file, or the order text kept in the receipt journal).
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349_names.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/journal_records.h"
#include "exchange/core/receipt_values.h"
#include "formats/arj/arj_list.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <vector>

namespace tq {


namespace {

// Leads the log lines of both the notice scan and the message file reader, and is also handed to
// the other-bank check and the quarantine as their text.
const std::string kUv407 = "407П - ";
// A message file is small; a larger one is not read.
constexpr uint64_t kMostDi = 4u << 20;

// Looks up the pair of field and code, because a code alone is ambiguous: "1" is a legal person
// under ТипКлиент, a resident under ПризнРез and "вся" under НалЗапрИнф. Returns a string literal
// that stays valid for the program's life, or null for an unknown pair, so callers test it before
// assigning.
const char* codeText(std::string_view field, std::string_view code) {
    struct T {
        const char* field;
        const char* code;
        const char* text;
    };
    static const T table[] = {
        {"ТипКлиент", "1", "Юридическое лицо"},
        {"ТипКлиент", "2", "Физическое лицо"},
        {"ТипКлиент", "3", "ИП"},
        {"ПризнРез", "1", "резидент"},
        {"ПризнРез", "2", "нерезидент"},
        {"НалЗапрИнф", "0", "нет"},
        {"НалЗапрИнф", "1", "вся"},
        {"НалЗапрИнф", "2", "частично"},
    };
    for (const T& t : table)
        if (field == t.field && code == t.code)
            return t.text;
    return nullptr;
}

} // namespace

// An unknown code leaves `text` as it came in, so callers pass a fresh string and get an empty
// text. Codes compare as strings with their leading zero: "04" is found, "4" is not.
void cEXD_407P::mF407P_GetKindText(std::string_view code, std::string& text) {
    static const char* const kinds[][2] = {
        {"01", "скан-копия договора"},
        {"02", "ведомость банковского контроля"},
        {"03", "скан-копия образцов подписей и печатей"},
        {"04", "выписка по операциям на счете"},
        {"05", "выписка по переводам средств без открытия счета"},
        {"06", "выписка по электронным денежным переводам"},
        {"07", "выписка из реестра операций с валютой и чеками"},
        {"08", "скан-копия заявления на открытие (закрытие) счета"},
        {"09", "досье клиента"},
        {"10", "скан-копия паспорта"},
        {"11", "скан-копия векселя"},
        {"12", "другое"},
        {"91", "досье клиента - бенефициара"},
    };
    for (const auto& k : kinds)
        if (code == k[0]) {
            text = k[1];
            return;
        }
}

// Reads a message file into `g` by one pass over the parsed XML records, matching element names.
// Returns 0 when read, -1 when there is no PCEXD or the file is missing, too large or not parsed,
// and kReceiptBadValue when a value is refused; `why` is filled in that last case alone. `g` is
// reset first, so old content never survives a failure.
int cEXD_407P::m407p_ParseDI(std::string_view path, G407P_DI& g, std::string* why) {
    g = G407P_DI{};
    if (!PCEXD)
        return -1;
    cEXD& exd = *PCEXD;
    fs::Info info;
    std::string text;
    // The size is checked before the read, so an oversized file never reaches memory. The limit is
    // 4 x 1048576 = 4194304 bytes, and a file of exactly that size still passes.
    if (!fs::stat(path, info).ok() || info.size > kMostDi || !fs::readAll(path, text).ok())
        return -1;
    receipt::Parsed p(exd.PCXML, "", text);
    if (p.rc < 0)
        return -1;
    // Set only once the XML has parsed, so after a -1 return the name is empty too.
    g.SZDI = fs::nameOf(path);
    std::string kind;
    bool stored = false;
    receipt::Held held;
    // A code: held to its field; a code not in its list keeps no text.
    auto coded = [&](auto& field, const std::string& name, const std::string& v, bool longer) {
        held.put(field, v, name.c_str(), longer);
    };
    // Fixes the length at 10, the INN of a legal person, which gives the check the two-argument
    // form that `held.put` is given for the dates and the BIC.
    static constexpr auto inn10 = [](std::string_view f, std::string_view v) {
        return checks::innOf(f, v, 10);
    };
    const std::size_t n = p.q.records();
    // Records count from 1. The loop stops at the first refused value, since the whole message is
    // then dropped below.
    for (std::size_t i = 1; i <= n && !held.refused(); ++i) {
        const std::string name(p.q.name(i));
        bool longer = false; // only the value's head was kept
        const std::string v = trimmedRight(p.whole(i, longer));
        // Reads the name parts nested under the current record and moves the outer `i` past them,
        // so the main loop does not meet them again. With the person at level 3 and Фам, Имя, Отч
        // at level 4, `i` advances by three and stops at the next record of level 3 or less. A
        // missing last part leaves no trailing blank in the joined name.
        auto fio = [&](tq407pFio& f) {
            const int32_t level = p.q.level(i);
            for (; i + 1 <= n && p.q.level(i + 1) > level; ++i) {
                const std::string part(p.q.name(i + 1));
                const std::string pv = trimmedRight(p.q.data(i + 1));
                const bool cut = p.longer(i + 1);
                if (part == "Фам")
                    held.put(f.FAM, pv, "Фам", cut);
                else if (part == "Имя")
                    held.put(f.IMA, pv, "Имя", cut);
                else if (part == "Отч")
                    held.put(f.OTCH, pv, "Отч", cut);
            }
            return trimmedRight(trimmedRight(f.FAM.view()) + " " + trimmedRight(f.IMA.view()) + " " + trimmedRight(f.OTCH.view()));
        };
        if (name == "ДатЗапр")
            held.put(g.DATZAPR, v, "ДатЗапр", longer, checks::date);
        else if (name == "НомЗапр")
            held.put(g.NOMZAPR, v, "НомЗапр", longer);
        else if (name == "ДатПолучЗапр")
            held.put(g.DATPOLUCHZAPR, v, "ДатПолучЗапр", longer, checks::date);
        else if (name == "ВидИнф")
            held.put(g.VIDINF, v, "ВидИнф", longer);
        else if (name == "ДатаСооб")
            held.put(g.DATASOOB, v, "ДатаСооб", longer, checks::date);
        else if (name == "НаимКО")
            held.put(g.NAIMKO, cXML::decodeEntities(v), "НаимКО", longer);
        else if (name == "РегНомКО")
            held.put(g.REGNOMKO, v, "РегНомКО", longer);
        else if (name == "БИККО")
            held.put(g.BICKO, v, "БИККО", longer, checks::bic);
        else if (name == "ТипКлиент") {
            // The code is stored even when it is not in the table; its text then stays empty from
            // the reset at the start.
            coded(g.TYPKLIENT, name, v, longer);
            if (const char* t = codeText(name, v))
                g.SZTYPKLIENT = t;
        } else if (name == "ПризнРез") {
            coded(g.PRIZNREZ, name, v, longer);
            if (const char* t = codeText(name, v))
                g.SZPRIZNREZ = t;
        } else if (name == "НалЗапрИнф") {
            coded(g.NALZAPRINF, name, v, longer);
            if (const char* t = codeText(name, v))
                g.SZNALZAPRINF = t;
        } else if (name == "НаимЮЛ")
            held.put(g.NAIM, cXML::decodeEntities(v), "НаимЮЛ", longer);
        else if (name == "ФИОФЛ" || name == "ФИОИП") {
            // ФИОФЛ and ФИОИП share this marker because both fill NAIM. The parts go to a local
            // `f`, as the message keeps just the joined name of the client.
            static const int person = 0; // the marker of the client's name, given once
            tq407pFio f;
            held.once(&person, "ФИОФЛ");
            g.NAIM = fio(f);
        } else if (name == "ФИООтвСотрудн") {
            held.once(&g.SZFIOOTVSOTRUDN, "ФИООтвСотрудн");
            g.SZFIOOTVSOTRUDN = fio(g.GFIOOTVSOTRUDN);
        } else if (name == "ИННЮЛ")
            held.put(g.INN, v, "ИННЮЛ", longer, inn10);
        else if (name == "Коммент")
            held.put(g.KOMMENT, v, "Коммент", longer);
        else if (name == "ОтвСотрудн")
            held.put(g.OTVSOTRUDN, v, "ОтвСотрудн", longer);
        else if (name == "ТелОтвСотрудн")
            held.put(g.TELOTVSOTRUDN, v, "ТелОтвСотрудн", longer);
        else if (name == "КодВидИнф")
            kind = v;
        else if (name == "ИмФайлВлож") {
            // A file name opens a new attachment, and the size, date and time after it go to the
            // slot it opened. With 64 slots the 65th name raises the count to 65 and clears
            // `stored`, so its size, date and time are passed over instead of overwriting slot 64
            // or running past the array.
            ++g.LINCCOUNT;
            stored = g.LINCCOUNT <= static_cast<int32_t>(g.GINC.size());
            if (!stored) {
                message("Сообщение 407-П не разобрано",
                        "Лимит файлов превышен - обратитесь к разработчику||Текущее значение " +
                            std::to_string(g.LINCCOUNT) + ", Max = 64");
                continue;
            }
            tq407pInc& a = g.GINC[g.LINCCOUNT - 1];
            held.put(a.KODVIDINF, kind, "КодВидИнф", false);
            std::string t;
            mF407P_GetKindText(kind, t);
            a.SZKODVIDINF = t;
            held.put(a.IMFILEVLOJ, v, "ИмФайлВлож", longer);
        } else if (stored && name == "РазмФайлВлож") {
            held.put(g.GINC[g.LINCCOUNT - 1].RAZMFILEVLOJ, v, "РазмФайлВлож", longer,
                     receipt::receiptNumber);
        } else if (stored && name == "ДатФайлВлож") {
            held.put(g.GINC[g.LINCCOUNT - 1].DATFILEVLOJ, v, "ДатФайлВлож", longer, checks::date);
        } else if (stored && name == "ВремФайлВлож") {
            held.put(g.GINC[g.LINCCOUNT - 1].VREMFILEVLOJ, v, "ВремФайлВлож", longer,
                     checks::time);
        }
    }
    // One refused value voids the message: everything read so far is wiped and the file name alone
    // is put back, so a caller can still tell which file it was.
    if (held.refused()) {
        g = G407P_DI{};
        g.SZDI = fs::nameOf(path);
        exd.mLog(kUv407 + " сообщение " + std::string(fs::nameOf(path)) + " не прочитано: " +
                     held.why(),
                 1);
        if (why)
            *why = held.why();
        return kReceiptBadValue;
    }
    // The count names the attachments kept.
    g.LINCCOUNT = std::min<int32_t>(g.LINCCOUNT, static_cast<int32_t>(g.GINC.size()));
    return 0;
}

// Reads the order text, lines of a two-digit code followed by the value, and always returns 0.
// Values are taken without the checks of the file reader. KOMMENT, SZNALZAPRINF and the separate
// name parts of the employee have no code here and keep their defaults.
int cEXD_407P::mF407P_ParseOrderText(std::string_view text, G407P_DI& g) {
    g = G407P_DI{};
    int32_t opened = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 2;
        // Blank lines, and lines not starting with two digits, are skipped. A code with nothing
        // after it passes and gives an empty value.
        if (line.size() < 2 || !digitsOnly(line.substr(0, 2)))
            continue;
        // "07" gives 7 and "24" gives 24. The value is cut at 512 characters.
        const int code = (line[0] - '0') * 10 + line[1] - '0';
        const std::string v(line.substr(2, 512));
        tq407pInc* a = opened >= 1 && opened <= static_cast<int32_t>(g.GINC.size())
                           ? &g.GINC[opened - 1]
                           : nullptr;
        switch (code) {
        case 1:
            g.SZDIFM = v;
            break;
        case 2:
            g.SZDI = v;
            break;
        case 3:
            g.DATZAPR = v;
            break;
        case 4:
            g.NOMZAPR = v;
            break;
        case 5:
            g.DATPOLUCHZAPR = v;
            break;
        case 6:
            g.VIDINF = v;
            break;
        case 7:
            g.DATASOOB = v;
            break;
        case 8:
            g.NAIMKO = v;
            break;
        case 9:
            g.REGNOMKO = v;
            break;
        case 10:
            g.BICKO = v;
            break;
        case 11:
            g.TYPKLIENT = v;
            break;
        case 12:
            g.SZTYPKLIENT = v;
            break;
        case 13:
            g.PRIZNREZ = v;
            break;
        case 14:
            g.SZPRIZNREZ = v;
            break;
        case 15:
            g.NAIM = v;
            break;
        case 16:
            g.INN = v;
            break;
        case 17:
            g.NALZAPRINF = v;
            break;
        case 20:
            g.OTVSOTRUDN = v;
            break;
        case 21:
            g.SZFIOOTVSOTRUDN = v;
            break;
        case 22:
            g.TELOTVSOTRUDN = v;
            break;
        case 23:
            // The count is the text's own number, not a tally of the 24 lines, so it is held to
            // 0..64 before anyone loops by it.
            g.LINCCOUNT = std::clamp<int32_t>(receipt::readNumber(v), 0, 64);
            break;
        case 24:
            // `a` was taken before this step and still points to the previous attachment, hence
            // the index by `opened`. For example "2404", "25a.xls", "2612" fill slot 0 with kind
            // 04 and its text, the name a.xls and the size 12. `opened` rises even past the array,
            // so the lines of a surplus attachment do not land in the last slot.
            ++opened;
            if (opened <= static_cast<int32_t>(g.GINC.size())) {
                std::string t;
                mF407P_GetKindText(v, t);
                g.GINC[opened - 1].KODVIDINF = v;
                g.GINC[opened - 1].SZKODVIDINF = t;
            }
            break;
        case 25:
            if (a)
                a->IMFILEVLOJ = v;
            break;
        case 26:
            if (a)
                a->RAZMFILEVLOJ = v;
            break;
        case 27:
            if (a)
                a->DATFILEVLOJ = v;
            break;
        case 28:
            if (a)
                a->VREMFILEVLOJ = v;
            break;
        default:
            break;
        }
    }
    return 0;
}

// Goes through the members of a notice archive: unpack, check the signature, parse the notice,
// find the sent transport file it names, and add result lines to `e.PQFNS`. A member that fails is
// logged and the next one is taken. The lines of all notices add up, while fields of `e` such as
// SZRNKO, ID_GF and the shown text are overwritten and end with the last notice read. Returns 0 in
// every case, so the outcome is in `e.FOK` and the lines.
int cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P_Uv(ExdIntakeService& in, QAR& e,
                                                const Queue<qArjList>& list) {
    cEXD& exd = in.exd();
    exd.mLog(kUv407 + " mScanKVT_ARJ_onType_FSFM_407P_Uv", 1);
    e.ID_SENT = -1;
    e.FOK = 1;
    e.LTYPE = 21;
    e.LSUBTYPE = 0;
    const std::string bankBic = trimmedRight(exd.SZBANKBIC.view());
    // The entry's data becomes each notice's text: the members are read from a copy.
    std::string archive(e.PTR ? e.PTR : "", e.PTR ? static_cast<std::size_t>(e.LSIZE) : 0);
    // Declared outside the loop: the BIC taken from an UVDIFM member also serves the check of the
    // members after it.
    std::string bic;
    // Lines left from an earlier scan of the entry must go, because the loop adds to whatever
    // queue it finds here.
    delete e.PQFNS;
    e.PQFNS = nullptr;
    for (const qArjList& m : list) {
        if (m.LEVEL == 1)
            continue;
        const std::string name = trimmedRight(m.SZFN.view());
        std::vector<std::string> p = rfm349::splitParts(name, 10);
        // Padded to ten parts so that p[1] and p[2] exist for a short name too.
        p.resize(10);
        if (p[0] == "UVDIFM") {
            bic = p[1];
            // A six-digit part is taken as year, month, day: "240115" becomes "20240115".
            if (p[2].size() == 6 && digitsOnly(p[2]))
                e.LDATE_GF = intake::dateOf8("20" + p[2]);
        }
        // An archive with a member of another bank is set aside from that member on.
        if (modules::finmon::fsfmOtherBank(exd, e, kUv407, name, "БИК банка", bic, bankBic))
            break;
        std::string block, status;
        if (unpackFrom(in, archive, m, block) != 0) {
            exd.mLog(kUv407 + "Ошибка встроенного UnArj: " + name, 1);
            continue;
        }
        exd.mLog(kUv407 + "Файл разархивирован: " + name, 1);
        // Quarantine must get the member as it arrived, signature included.
        const std::string received = block; // the check strips the signature
        const int src = in.checkSign(block, 1, status);
        // Appended, so the entry shows the signature status of each unpacked member in turn.
        e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + status;
        if (src != 0) {
            exd.mLog(kUv407 + " mCheckMEMSignEx вернул ошибку " + status + " " + name, 2);
            ExdQuarantine q(exd);
            (void)q.keep(q.receivedFolder(trimmedRight(e.NAME.view()), e.ID_LIST), name, received,
                         ExdQuarantine::kBadSignature, kUv407);
        }
        // The lines of every notice of the archive are kept.
        Queue<tq407Item>* kept = rowsOf<tq407Item>(e.PQFNS);
        // Null on the first member, and whenever PQFNS does not hold tq407Item lines; the old
        // object is then released before a new queue takes its place.
        if (!kept) {
            delete e.PQFNS;
            e.PQFNS = nullptr;
        }
        Queue<tq407Item>& items = kept ? *kept : makeRows<tq407Item>(e.PQFNS);
        // The levels form the tree: 1 is the notice, 2 its archive or a directly bound record, 3
        // the message, 4 the message's attachments.
        tq407Item head;
        head.LEVEL = 1;
        head.STR = name;
        if (src != 0) {
            // Not trusted: listed as an error; nothing in it is read or bound.
            head.SZRESULT = "Подпись не принята: " + status;
            head.FOK = -1;
            setRowStyles(head, 3);
            items.add(head);
            // SZTIED becomes "1" below once a signature is accepted, so a bad member after a good
            // one gets its own error line but does not turn the whole entry into an error.
            if (e.SZTIED.view().empty())
                e.FOK = -1;
            continue;
        }
        exd.mLog("----Подпись верна " + status, 1);
        e.ARJDATE = m.DDATE;
        e.ARJTIME = m.TTIME;
        e.SZTIED = "1";
        e.FXML = 1;
        const std::string orig = "!?:" + name + "\r\n" + block;
        e.SZORIGINBUFF = std::string_view(orig).substr(0, 128000);
        // Counts the block alone, without the name line put before it and regardless of the cut at
        // 128000.
        e.LORIGINBUFFLEN = static_cast<int32_t>(block.size());
        tqUvXml uv;
        if (std::string why; mParse_KVT_TU_ARH(exd, block, uv, &why) != 0) {
            // Not read whole: nothing in it bound.
            exd.mLog(kUv407 + " уведомление " + name + " не прочитано: " + why, 1);
            head.SZRESULT = "Уведомление не прочитано: " + why;
            head.FOK = -1;
            setRowStyles(head, 3);
            items.add(head);
            e.FOK = -1;
            continue;
        }
        const std::string arh = trimmedRight(uv.ARH.view());
        std::string okud, rnko, dtmo;
        mF407P_ParseDIFMName(arh, okud, rnko, dtmo);
        e.SZOKUD = "407П";
        e.SZRNKO = rnko;
        e.SZDTMO = dtmo;
        e.SZDTMF = uv.SZDTMF_.view();
        e.SZDTMR = uv.SZDTMR_.view();
        // The name without its extension: "abc.arj" gives "abc". Without a dot `find` returns npos
        // and the whole name is kept.
        const std::string afn = arh.substr(0, arh.find('.'));
        e.SZ365P_AFN = afn;
        std::string shown = block;
        exd.mXMLBuff2Text(shown, 127999);
        shown = std::string(10, ' ') + name + "\r\n" + shown;
        // Replaces the entry's data with readable text; later members still unpack because they
        // come from the `archive` copy.
        in.setEntryData(e, shown);
        // Anything other than 1, an unset 0 included, counts as a rejection.
        const int32_t verdict = uv.FOK_ == 1 ? 1 : -1;
        e.FOK = verdict;
        const int32_t style = verdict == 1 ? 2 : 3;
        const int32_t gf =
            fs::isPlainName(afn) ? exd.journal().mGet_ID_GF_szGF_Type_Short(afn, 10) : 0;
        exd.mLog(kUv407 + " GF = \"" + afn + "\" ID_GF = " + std::to_string(gf), 1);
        e.ID_GF = gf;
        Queue<ZN_EXDSent> sent;
        if (gf != 0)
            exd.journal().mFill_qSent_By_ID_GF(gf, sent);
        exd.mLog(kUv407 + " GF " + afn + " recs = " + std::to_string(sent.records()), 1);
        items.add(head);
        const std::string rez = trimmedRight(uv.REZ_ARH.view());
        // Builds a line carrying the notice's verdict and result. With a null `s` the line still
        // shows them, but has no date, document code or id of a sent record.
        auto bound = [&](int32_t level, const std::string& str, const ZN_EXDSent* s) {
            tq407Item it;
            it.LEVEL = level;
            it.STR = str;
            it.STR1 = it.SZRESULT = rez;
            it.SZFNTR = afn;
            it.FOK = verdict;
            setRowStyles(it, style);
            if (s) {
                it.SZDATE = s->DTMO.view();
                it.SZRNKO = s->RNKO.view();
                it.SZOKUD = s->OKUD.view();
                it.ID_SENT = it.CODE = s->ID;
            }
            return it;
        };
        if (sent.records() == 0)
            continue;
        // The first record decides for the whole transport file: a code starting with "D" means it
        // carried a message, anything else attachments alone. It is copied here, before the queue
        // is sorted below.
        const std::string first = trimmedRight(sent[1].OKUD.view());
        if (first.empty() || first[0] != 'D') {
            // A transport archive of attachments only: every open record directly.
            exd.mLog(kUv407 + " Уведомление на вложение: " + first, 1);
            for (const ZN_EXDSent& s : sent) {
                // Records with a non-zero status are no longer open and are left out of the lines,
                // with a log entry for each.
                if (s.lStatus != 0) {
                    exd.mLog(".Fill_onI " + trimmedRight(s.OKUD.view()) + " пропускаем: статус <> 0 " +
                                 std::to_string(s.lStatus),
                             1);
                    continue;
                }
                items.add(bound(2, trimmedRight(s.OKUD.view()), &s));
            }
            continue;
        }
        // A message: its attachments from its file in the work folder, or from the order text.
        std::string order, stored;
        exd.journal().mGetKVTFileFromDB_Short(sent[1].ID, 14, order, stored);
        if (order.size() > 120000)
            order.resize(120000);
        G407P_DI di;
        const std::string path = fs::withBackslash(fs::startFolder()) + "Work\\" + trimmedRight(stored);
        // The conditions run in order, so the file is parsed only if its stored name is plain and
        // it exists. When parsing fails, the order text is read instead, and that reader resets
        // `di` first, so no half-read values mix in.
        if (fs::isPlainName(trimmedRight(stored)) && fs::exists(fs::toPosix(path)) &&
            m407p_ParseDI(fs::toPosix(path), di) == 0) {
            exd.mLog(kUv407 + ".DI файл " + path + " существует, загружаем из него", 1);
        } else {
            exd.mLog(kUv407 + ".DI файл " + path + " не найден, загружаем из базы", 1);
            mF407P_ParseOrderText(order, di);
        }
        exd.mLog(kUv407 + " Уведомление на сообщение: " + first, 1);
        tq407Item arhLine;
        arhLine.LEVEL = 2;
        arhLine.STR = arh;
        items.add(arhLine);
        mUpperSortSentQueue(sent);
        // Finds the sent record of a file by the code derived from its name, put in upper case to
        // match the queue. Null when the name yields no code or no record has it. The pointer is
        // into `sent`, so the queue must not change while it is used.
        auto find = [&](std::string_view fileName) -> const ZN_EXDSent* {
            std::string ok, dt, rn;
            if (!mF407P_GetOKUD(fileName, rn, dt, ok))
                return nullptr;
            ok = upper1251(ok);
            for (const ZN_EXDSent& s : sent)
                if (trimmedRight(s.OKUD.view()) == ok)
                    return &s;
            return nullptr;
        };
        const std::string diName = trimmedRight(di.SZDI.view());
        // Listed even when no sent record matches, so the operator sees the whole message; such a
        // line is just not bound. The attachments below follow the same rule.
        tq407Item msg = bound(3, diName, find(diName));
        msg.SZSTR2 = "ЭС";
        items.add(msg);
        for (int32_t i = 0; i < std::min<int32_t>(di.LINCCOUNT, 64); ++i) {
            const std::string f = trimmedRight(di.GINC[i].IMFILEVLOJ.view());
            tq407Item a = bound(4, f, find(f));
            a.SZSTR2 = di.GINC[i].SZKODVIDINF.view();
            items.add(a);
        }
    }
    return 0;
}

} // namespace tq
