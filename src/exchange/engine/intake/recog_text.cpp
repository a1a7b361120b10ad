// Recognition of one received file, and the text receipts: the Bank of Russia's report
// receipts with their binding to the sent record, and the text receipts and notices of the
// other senders (CKKI, financial monitoring, TRANSFER, tax-service notices, deal passports).
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/intake.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/isam/isam_file.h"
#include "platform/number_text.h"
#include "platform/text_parts.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace tq {

using namespace intake;

namespace {

// Reads the leading digits and stops at the first other character: " 12 из" gives 12. Empty text
// or text without a leading number gives 0, which callers cannot tell from a real zero.
int32_t textNumber(std::string_view s) {
    std::string t = std::string(trim(s));
    return static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10));
}
// The bank's registration number as a number (leading zeros dropped).
std::string regnNumber(const cEXD& exd) {
    // For example "0123" becomes "123"; an empty number or one made of zeros becomes "0". mScanKVT
    // looks for the result followed by ".xls" to recognise a questionnaire receipt.
    std::string r = std::string(trim(exd.SZBANKREGN.view()));
    std::size_t nz = r.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : r.substr(nz);
}

// The labels and fixed phrases of one receipt format. okud and okud2, and likewise res and res2,
// are two labels for the same value. ver followed by "1" or "2" is the expected value of the tied
// line, and accepted is compared as a whole string.
struct Keys {
    const char *okud, *okud2, *rnko, *dtmo, *dtmf, *dtmr, *dtmg, *tied, *res, *res2, *ver,
        *accepted;
};
// Used when FNEWES is 0. Both labels of a pair are the same here, so a second such line is caught
// as a plain repeat.
const Keys kOld{"OKUD", "OKUD", "RNKO",     "DTMO",     "DTMF", "DTMR",
                "DTMG", "TIED", "RESULTAT", "RESULTAT", "ИЭД",  "ПОДЛИННОСТЬ ПОДТВЕРЖДЕНА"};
const Keys kNew{"Код формы по ОКУД",
                "Код пакета форм",
                "Рег. номер КО",
                "Отчетная дата",
                "Дата формирования",
                "Дата регистрации",
                "Дата контроля",
                "Тип ИЭС",
                "Результат",
                "Результат контроля",
                "ИЭС",
                "Подлинность и целостность ОЭС подтверждена. ОЭС принят в обработку."};

} // namespace

// Shared by the readers that meet a repeated key line. A caller must return right after it,
// because the steps that follow in those readers would fill the keys or the binding again. FOK 0
// means neither accepted (1) nor refused (-1).
void cExdIntake::refuseTwice(QAR& e, std::string_view key) {
    exd_.mLog(std::string(trimRight(e.NAME.view())) + " - Строка \"" + std::string(key) +
                  "\" повторяется: квитанция не привязана к отправке",
              2);
    // Nothing read from it may bind or file it: the keys go with the binding.
    e.ID_SENT = 0;
    e.FOK = 0;
    e.NKVT = 0;
    e.SZOKUD = "";
    e.SZRNKO = "";
    e.SZDTMO = "";
    e.SZDTMF = "";
    e.SZRESULTAT = "Строка \"" + std::string(key) + "\" повторяется: квитанция не принята";
}

// The gate the text readers pass before they search the journal for a sent record. A non-zero flag
// means reading without the journal and is turned down silently; an untrusted signature is turned
// down with a log line that gives the reason.
bool cExdIntake::mayBind(QAR& e, int32_t flag) {
    if (flag != 0)
        return false;
    if (trusted)
        return true;
    exd_.mLog(std::string(trimRight(e.NAME.view())) + " - Подпись не принята (" + trustText +
                  "): квитанция не привязана к отправке",
              2);
    return false;
}

// Chooses the reader by content, not by file name: first the ARJ bytes, then XML, then phrases in
// the text. With a non-zero flag the journal files are not opened here and the form list stays
// empty, so the logged count of active forms is 0.
int cExdIntake::mScanKVT(Queue<QAR>& qAr, QAR& e, int32_t flag) {
    exd_.mInit();
    Queue<ZN_EXDList> forms;
    if (flag == 0) {
        exd_.journal().mOpenFile_Sent();
        exd_.journal().mOpenFile_List();
        exd_.journal().mFill_qList(forms);
    }
    std::size_t active = 0;
    for (const ZN_EXDList& f : forms)
        active += f.lStatus == 1;
    const std::string name = std::string(trimRight(e.NAME.view()));
    exd_.mLog("---", 1);
    exd_.mLog(name + " - Начало распознавания mScanKVT Активных форм: " + std::to_string(active),
              1);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(e.PTR);
    // A null pointer or a size that is not positive counts as empty input, so none of the byte
    // tests below reads past the buffer.
    const std::size_t size = e.PTR && e.LSIZE > 0 ? static_cast<std::size_t>(e.LSIZE) : 0;
    // The two bytes that open an ARJ header. This is tested on the raw bytes, before the code page
    // conversion below rewrites the buffer.
    if (size >= 2 && b[0] == 0x60 && b[1] == 0xEA) {
        exd_.mLog(name + " - Файл ARJ", 1);
        if (exd_.FUSEINTERNALARJ)
            mScanKVT_ARJ(qAr, e);
        else
            message("Разбор квитанций не выполняется",
                    "Загрушка \"Scan_ARJ_New\"|выведено из работы 28.02.12", Icon::Warning);
        return 0;
    }
    std::string_view raw(e.PTR ? e.PTR : "", size);
    // XML is recognised by its declaration or by a UTF-8 byte order mark. It has to leave before
    // the conversion, which treats each byte as a CP866 character and would ruin UTF-8 text.
    if (raw.starts_with("<?xml") || (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)) {
        callScanner(ExdReceiptKind::Xml, qAr, e);
        return 0;
    }
    // The whole text from the OEM page, in place.
    std::string text = cp866ToCp1251(raw);
    // Both code pages use one byte per character, so the converted text fits the buffer exactly.
    // Later users of e.PTR see Windows-1251 text.
    std::copy(text.begin(), text.end(), e.PTR);
    const std::vector<std::string> ls = lines(text);
    // This phrase alone stands for the first financial monitoring receipt. TRANSFER and
    // questionnaire receipts carry it too, so their narrower tests have to come first in the chain
    // below.
    const bool ies = containsText(text, "   ИЭС N");
    const bool bankXls = containsText(text, regnNumber(exd_) + ".xls");
    const bool textReceipt = true;
    if (containsText(text, "Дата получения транспортного файла банка")) {
        exd_.mLog(name + " - первый квиток ТУ (ФНС счета)", 1);
        readFnsNotice(e, ls);
    } else if (containsText(text, "Дата получения архивного файла уполномоченного банка")) {
        exd_.mLog(name + " - первый квиток ТУ (ФТС)", 1);
        // mayBind refuses a non-zero flag, so the flag is tested first: the scanner runs when the
        // journal is not in use, or when the signature is trusted.
        if (flag != 0 || mayBind(e, flag))
            callScanner(ExdReceiptKind::Kvt1Ps, qAr, e);
    } else if (ies && containsText(text, " TRANSFER")) {
        exd_.mLog(name + " - TRANSFER", 1);
        readTransfer(e, flag, ls);
    } else if (ies && bankXls) {
        exd_.mLog(name + " - TRANSFER_Anketa_KVT2", 1);
        readAnketa2(e, flag, ls);
    } else if (ies) {
        exd_.mLog(name + " -  первый квиток ТУ (ФСФМ)", 1);
        readFSFM1(e, flag, ls);
    } else if (containsText(text, "Росфинмониторинг") && !containsText(text, ": 193-T")) {
        exd_.mLog(name + " -  второй квиток ФСФМ", 1);
        readFSFM2(e, flag, ls);
    } else if (containsText(text, "Ваше сообщение, посланное на адрес CKKI")) {
        exd_.mLog(name + " -  CKKI_KVT1", 1);
        readCKKI(e, flag, ls);
    } else {
        exd_.mLog(name + " - Клико", 1);
        // Whatever matched no phrase is taken for a Bank of Russia receipt; readCB reports it if
        // the expected keys are missing.
        readCB(qAr, e, flag, text);
    }
    // A receipt the bank does not trust is shown but never decides anything.
    if (textReceipt && flag == 0 && !trusted) {
        // Applied after the readers, because several of them set FOK from the text alone. Their
        // result text stays visible behind the reason for the refusal.
        e.ID_SENT = 0;
        e.FOK = 0;
        e.SZRESULTAT =
            "Подпись не принята (" + trustText + "): " + std::string(e.SZRESULTAT.view());
        // readFnsNotice does not ask mayBind, so the flags it raised on its rows are taken back
        // here.
        if (Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(e.PQFNS))
            for (tqFnsRow& r : *rows)
                r.FLAG = 0;
    }
    exd_.mLog(name + " - Завершение распознавания", 1);
    return 0;
}

// ---- Bank of Russia receipts ------------------------------------------------------------------

void cExdIntake::readCB(Queue<QAR>&, QAR& e, int32_t flag, const std::string& text) {
    // Reads "label: value" lines into e, sets LTYPE from the form code, checks that the keys for
    // the search are present, binds through bindCB and only then derives the verdict. A receipt
    // that finds no sent record therefore gets no NKVT and no FOK here.
    const std::string name = std::string(trimRight(e.NAME.view()));
    e.LTYPE = 1;
    if (exd_.FNEWES != 0 && exd_.FNEWES != 1) {
        // A setting outside the two formats reads nothing rather than ending the program.
        message("Квитанция не распознана", "Ошибка типа формата ЭС", Icon::Error);
        return;
    }
    const Keys& k = exd_.FNEWES ? kNew : kOld;
    // A receipt that names its report twice could answer either sending: none is chosen.
    const char* const bound[] = {k.okud, k.okud2, k.rnko, k.dtmo, k.dtmf, k.tied, k.res, k.res2};
    // Labels already met, limited to those in bound. The registration date, the control date and
    // the number line are not among them, so a repeat of those simply replaces the earlier value.
    std::vector<std::string> seen;
    for (const std::string& line : lines(text)) {
        std::size_t c = line.find(':');
        if (c == std::string::npos)
            continue;
        // The label ends at the first colon, so a value may hold further colons, such as a time.
        // It is cut to 60 characters and trimmed on the right only: an indented label does not
        // match.
        std::string key =
            std::string(trimRight(std::string_view(line).substr(0, std::min<std::size_t>(c, 60))));
        std::string v = std::string(trim(std::string_view(line).substr(c + 1)));
        const bool keyLine = std::any_of(std::begin(bound), std::end(bound),
                                         [&](const char* b) { return key == b; });
        if (keyLine && std::find(seen.begin(), seen.end(), key) != seen.end()) {
            refuseTwice(e, key);
            return;
        }
        if (keyLine)
            seen.push_back(key);
        // The two form code labels differ in the new format, so the repeat check does not link
        // them. Both may appear if they agree; "0409665" under one and "308P" under the other
        // refuses the receipt.
        if ((key == k.okud || key == k.okud2) && !e.SZOKUD.empty() && e.SZOKUD.view() != v) {
            refuseTwice(e, key);
            return;
        }
        if (key == k.okud || key == k.okud2)
            e.SZOKUD = v;
        else if (key == k.rnko)
            e.SZRNKO = v;
        else if (key == k.dtmo)
            e.SZDTMO = v;
        else if (key == k.dtmf)
            e.SZDTMF = v;
        else if (key == k.dtmr)
            e.SZDTMR = v;
        else if (key == k.dtmg)
            e.SZDTMG = v;
        else if (key == k.tied)
            e.SZTIED = v;
        else if (key == k.res || key == k.res2)
            e.SZRESULTAT = v;
        else if (key == "Номер ОЭС") {
            // "12/34" gives "12" and "34"; without a slash the whole value goes to SZNN1 and SZNN2
            // is empty.
            std::size_t s = v.find('/');
            e.SZNN1 = v.substr(0, s);
            e.SZNN2 = s == std::string::npos ? std::string() : v.substr(s + 1);
        }
    }
    // The form code replaces the default LTYPE 1. bindCB has a fallback search for types 9 and 8;
    // the others bind by an exact match or not at all.
    const std::string okud(e.SZOKUD.view());
    if (okud == "F665" || okud == "0409665")
        e.LTYPE = 9;
    else if (okud == "7504")
        e.LTYPE = 8;
    else if (okud == "308P")
        e.LTYPE = 16;
    const std::pair<std::string_view, const char*> checks[] = {
        {e.SZOKUD.view(), " ScanKVT cb - OKUD = "},
        {e.SZRNKO.view(), " ScanKVT cb - RNKO = "},
        {e.SZDTMO.view(), " ScanKVT cb - DTMO = "},
        {e.SZDTMF.view(), " ScanKVT cb - DTMF = "},
        {e.SZTIED.view(), " ScanKVT cb - TIED = "},
        {e.SZRESULTAT.view(), " ScanKVT cb - szRESULTAT = "}};
    // Stops at the first missing value, before any journal search, because a blank key could not
    // single out a sent record.
    for (const auto& [value, label] : checks) {
        if (!value.empty())
            continue;
        exd_.mLog(name + label + "\"\"", 1);
        // Tells the form code entry from the others by comparing buffer addresses, since the
        // values being tested are all empty. Only a missing form code asks the user to sort the
        // receipt out by hand; the other gaps are just logged.
        if (value.data() == e.SZOKUD.view().data())
            message("Ошибка - ручная обработка",
                    "В квитанции " + name +
                        " не найден код формы (ОКУД): разберите квитанцию вручную.||Подробности: " +
                        name + ":||" + text,
                    Icon::Warning);
        if (containsText(text, "Не принято"))
            message("Отчет не принят Банком России", text + "||Подробности: ShowErrCB",
                    Icon::Warning);
        return;
    }
    // Appends seconds to a value that ends at minutes: "202401311530" becomes "20240131153000".
    // bindCB compares this field as a whole, so the shorter form would miss a record that holds
    // the longer one.
    if (e.SZDTMF.view().size() == 12)
        e.SZDTMF = std::string(e.SZDTMF.view()) + "00";
    if (mayBind(e, flag))
        bindCB(e);
    if (e.ID_SENT == 0) {
        exd_.mLog(name + "ScanKVT cb. ID_Sent не найден. OKUD = '" + okud + "', RNKO = '" +
                      std::string(e.SZRNKO.view()) + "', DTMO = '" + std::string(e.SZDTMO.view()) +
                      "',  DTMF = '" + std::string(e.SZDTMF.view()) + "'",
                  1);
        return;
    }
    e.KVTVER = k.ver;
    const std::string tied(e.SZTIED.view()), ver(k.ver);
    // With the new labels this is "ИЭС1". The first receipt counts as accepted only if its result
    // equals the fixed phrase in full; any other wording gives -1.
    if (tied == ver + "1") {
        e.NKVT = 1;
        e.FOK = e.SZRESULTAT.view() == k.accepted ? 1 : -1;
    } else if (tied == ver + "2") {
        e.NKVT = 2;
        // The second receipt is judged by the first character of its result: 0 or 1 accepts, 2
        // refuses. Anything else warns the user and leaves FOK as it was.
        char c = e.SZRESULTAT.view().empty() ? '\0' : e.SZRESULTAT.view()[0];
        if (c == '0' || c == '1')
            e.FOK = 1;
        else if (c == '2')
            e.FOK = -1;
        else
            message("Квитанция не распознана",
                    "Код результата \"" + std::string(1, c) +
                        "\" второй квитанции не распознан: ожидается 1 или 2.|" +
                        std::string(e.SZRESULTAT.view()) + "||Подробности: " + std::string(1, c) +
                        " - Bad Code for KVT2 result: " + std::string(e.SZRESULTAT.view()),
                    Icon::Warning);
    }
}

// Looks first for a sent record that matches form code, bank number, report date and formation
// date. Only if there is none do types 9 and 8 try a wider search. Where the choice stays open,
// e.ID_SENT is left untouched.
void cExdIntake::bindCB(QAR& e) {
    const std::string okud(e.SZOKUD.view()), rnko(e.SZRNKO.view()), dtmo(e.SZDTMO.view()),
        dtmf(e.SZDTMF.view());
    // Positions on key 3 with the four values and steps through the records that share them.
    // Returns 0 when the journal file is not available or no record matches; the type 9 branch
    // calls it again after its update.
    auto exact = [&]() -> int32_t {
        int32_t id = 0;
        exd_.journal().mWithJournal([&] {
            isam::IsamFile* f = exd_.journal().file(jfSent);
            if (!f)
                return 0;
            ZN_EXDSent r;
            r.OKUD = okud;
            r.RNKO = rnko;
            r.DTMO = dtmo;
            r.DTMF = dtmf;
            f->set(3, &r);
            while (f->next(&r) == isam::Ok && equalNoCase1251(r.OKUD.view(), okud) &&
                   equalNoCase1251(r.RNKO.view(), rnko) && r.DTMO.view() == dtmo &&
                   r.DTMF.view() == dtmf) {
                // The loop walks the group without regard to case, while a match must agree in
                // case too. A record that differs only in case is passed over without ending the
                // walk.
                if (r.OKUD.view() == okud && r.RNKO.view() == rnko) {
                    id = r.ID;
                    break;
                }
            }
            // Reached after a match as well as at the end of the group, so the scan is closed on
            // both ways out.
            f->release();
            return 0;
        });
        return id;
    };
    if (int32_t id = exact()) {
        e.ID_SENT = id;
        return;
    }
    if (e.LTYPE == 9) {
        Queue<ZN_EXDSent> open;
        exd_.journal().mFill_qSent_ForSelect(okud, rnko, dtmo, open);
        // One open record for this report date is unambiguous, so it takes the formation date of
        // the receipt. With several open records nothing is written and nothing is bound.
        if (open.records() == 1) {
            const int32_t id = open[1].ID;
            // The outcome is carried out of the callback so that the messages are shown after the
            // journal access has ended: 1 stands for a failed read, 2 for a failed write.
            int rc = 0;
            std::string err;
            exd_.journal().mWithJournal([&] {
                isam::IsamFile* f = exd_.journal().file(jfSent);
                ZN_EXDSent r;
                r.ID = id;
                if (!f || f->get(1, &r) != isam::Ok) {
                    rc = 1;
                    err = f ? f->errorText() : std::string();
                    return 0;
                }
                r.DTMF = dtmf;
                if (f->put(&r) != isam::Ok) {
                    rc = 2;
                    err = f->errorText();
                }
                return 0;
            });
            if (rc == 1)
                message("Ошибка чтения отправленного документа",
                        "Отправленный документ с ID = " + std::to_string(id) +
                            " не прочитан: дата не записана.||Подробности: Error get dbEXDSent "
                            "record ID = " +
                            std::to_string(id) + " " + err,
                        Icon::Error);
            else if (rc == 2)
                message("Ошибка записи отправленного документа",
                        "Дата отправленного документа не записана.||Подробности: Put(dbEXDSent) " +
                            err,
                        Icon::Error);
            // Searches again instead of taking the ID at hand, so the receipt binds only if a
            // record with all four values can now be found.
            e.ID_SENT = exact();
        } else if (open.empty()) {
            // No open record: the receipt may answer a report date for which nothing was entered,
            // while the same form went out under another date. Such a record serves as the source
            // for a new one.
            int32_t formId = 0;
            char dummy[64] = {};
            exd_.journal().mGetFormByType_Short(9, formId, 0, dummy, sizeof dummy);
            ZN_EXDSent src;
            bool found = false;
            exd_.journal().mWithJournal([&] {
                isam::IsamFile* f = exd_.journal().file(jfSent);
                if (!f)
                    return 0;
                ZN_EXDSent r;
                r.OKUD = okud;
                r.RNKO = rnko;
                // Only form code and bank number are filled in, so the walk covers their whole
                // group across report dates. There is no break on a match, so the last record with
                // the same formation date becomes the source.
                f->set(3, &r);
                while (f->next(&r) == isam::Ok && equalNoCase1251(r.OKUD.view(), okud) &&
                       equalNoCase1251(r.RNKO.view(), rnko))
                    if (r.DTMF.view() == dtmf) {
                        src = r;
                        found = true;
                    }
                f->release();
                return 0;
            });
            // A new record needs a form of type 9 and a source with a control sum; without either
            // the receipt stays unbound. It takes sum, signer and sender from the source, but the
            // report date from the receipt.
            if (formId != 0 && found && src.lCtrlSum != 0) {
                ZN_EXDSent n;
                n.ID_List = formId;
                n.lCtrlSum = src.lCtrlSum;
                n.OKUD = okud;
                n.RNKO = rnko;
                n.DTMO = dtmo;
                n.DTMF = dtmf;
                n.szSignBy = src.szSignBy.view();
                n.szSentBy = src.szSentBy.view();
                // A record that was not written binds nothing.
                if (int32_t id = exd_.journal().mAdd_EXDSent_Rec(n))
                    e.ID_SENT = id;
                else
                    message("Ошибка записи отправленного документа",
                            "Отправленный документ не записан в файл отправленных документов.||"
                            "Подробности: Add(dbEXDSent) ID = 0",
                            Icon::Error);
            }
        }
    } else if (e.LTYPE == 8) {
        // Type 8 is searched under the fixed report date "30010101" instead of the date in the
        // receipt. Several candidates go to mSelectSent, a single one is taken directly, and an ID
        // of 0 leaves the receipt unbound.
        Queue<ZN_EXDSent> open;
        exd_.journal().mFill_qSent_ForSelect(okud, rnko, "30010101", open);
        int32_t id = 0;
        if (open.records() > 1)
            id = exd_.mSelectSent(okud, rnko, "30010101");
        else if (open.records() == 1)
            id = open[1].ID;
        if (id != 0) {
            ZN_EXDSent r;
            // The chosen ID is read back and compared before it is used, so an ID with no readable
            // record behind it does not bind.
            if (exd_.journal().mGet_EXDSent_ByID(r, id) == 0 && r.ID == id)
                e.ID_SENT = id;
            else
                message("Ошибка чтения отправленного документа",
                        "Отправленный документ с ID = " + std::to_string(id) +
                            " не прочитан.||Подробности: Error get dbEXDSent record ID = " +
                            std::to_string(id) + " ",
                        Icon::Error);
        }
    }
}

// ---- Other senders' text receipts -------------------------------------------------------------

void cExdIntake::readCKKI(QAR& e, int32_t flag, const std::vector<std::string>& ls) {
    // Takes the name from the "#" line, the verdict from the CKKI line and the date and time from
    // fixed columns, then looks for a sending within the week before the receipt.
    e.LTYPE = 14;
    std::string date, time;
    bool named = false;
    for (const std::string& l : ls) {
        if (l.starts_with("#")) {
            // Two messages named: which sending it answers is not known.
            if (std::exchange(named, true)) {
                refuseTwice(e, "#");
                return;
            }
            // Keeps what follows the first blank, up to the first dot: "#1 ABC.txt" gives "ABC". A
            // line without a blank gives an empty name.
            std::size_t sp = l.find(' ');
            std::string rest = sp == std::string::npos ? std::string() : l.substr(sp + 1);
            e.SZOKUD = rest.substr(0, rest.find('.'));
        } else if (l.substr(0, 40) == "Ваше сообщение, посланное на адрес CKKI,") {
            // The phrase takes 40 characters and one separator follows, so the result starts at
            // the 42nd. The length test keeps substr in range, and a shorter line gives an empty
            // result and FOK -1.
            std::string r = l.size() >= 42 ? l.substr(41) : std::string();
            e.SZRESULTAT = r;
            e.FOK = r.starts_with("ПРИНЯТО") ? 1 : -1;
        } else if (l.starts_with("Дата получения сообщения")) {
            // Column numbers passed to chars count from 1 and include both ends, so this takes ten
            // characters.
            date = chars(l, 26, 35);
        } else if (l.starts_with("Время получения сообщения")) {
            time = chars(l, 27, 35);
        }
    }
    e.SZTIED = "1";
    e.SZDTMR = dateText(date) + timeText(time);
    // An unreadable date gives 0, and the search below is then skipped, since it has no day to
    // count back from.
    const int32_t day = dateValue(date);
    if (mayBind(e, flag) && day != 0)
        if (int32_t id = exd_.journal().mFindPrevSent_InDateRange(e.SZOKUD.view(), 0, day, day - 7,
                                                                  exd_.SZBANKREGN.view()))
            e.ID_SENT = id;
}

void cExdIntake::readFSFM1(QAR& e, int32_t flag, const std::vector<std::string>& ls) {
    // Collects file name, control sum, verdict and date from separate lines and decides about the
    // binding after the loop. The control sum goes into the search together with the name, so a
    // sending with the same name but another sum should not be taken.
    e.LTYPE = 4;
    std::string date, time;
    int32_t ctrl = 0;
    bool fileSeen = false, resultSeen = false;
    for (const std::string& l : ls) {
        if (l.starts_with("Файл ")) {
            // Two files named: the receipt's file and control sum are not known.
            if (std::exchange(fileSeen, true)) {
                refuseTwice(e, "Файл");
                return;
            }
            // The twelve characters after "Файл " are the file name; the control sum is looked for
            // from column 27 on.
            e.SZOKUD = chars(l, 6, 17);
            // The control sum is digits alone: anything else is no sum, and binds nothing.
            const std::string_view sum =
                l.size() >= 27 ? trim(std::string_view(l).substr(26)) : std::string_view();
            ctrl = digitsOnly(sum) && sum.size() <= 10 ? textNumber(sum) : 0;
            e.SZRESULTAT = "ФСФМ " + chars(l, 6, 17);
        } else if (containsText(l, "принят")) {
            // Two results: which one the receipt gives is not known.
            if (std::exchange(resultSeen, true)) {
                refuseTwice(e, "принят");
                return;
            }
            // Both wordings contain "принят", so the start of the line decides: "не принят" gives
            // -1, "принят" gives 1.
            e.FOK = l.starts_with("не") ? -1 : 1;
            e.SZRESULTAT = l;
        } else if (l.starts_with("Дата получения файла")) {
            date = chars(l, 22, 31);
        } else if (l.starts_with("Время получения файла")) {
            time = chars(l, 23, 38);
        }
    }
    e.SZTIED = "1";
    e.SZUV = std::string(trimRight(e.NAME.view()));
    e.SZDTMR = dateText(date) + timeText(time);
    const int32_t day = dateValue(date);
    // The three cases exclude each other. Reading without the journal keeps the verdict from the
    // text, a missing control sum resets it to 0, and otherwise the trust check decides whether
    // the search runs.
    if (flag != 0) {
        exd_.mLog(std::string(trimRight(e.NAME.view())) + "  p_fskipDB", 1);
    } else if (ctrl == 0) {
        // Without its control sum the receipt would answer any sending of the file.
        exd_.mLog(std::string(trimRight(e.NAME.view())) +
                      " - нет контрольной суммы файла: квитанция не привязана к отправке",
                  2);
        e.FOK = 0;
        e.SZRESULTAT = "Нет контрольной суммы файла: квитанция не принята";
    } else if (mayBind(e, flag)) {
        e.ID_SENT = exd_.journal().mFindPrevSent_InDateRange(e.SZOKUD.view(), ctrl, day, day - 7,
                                                             exd_.SZBANKREGN.view());
    }
    e.SZDTMO = dateText(date);
    // Characters 7 and 8 of the file name are compared with the day of the month of the receipt.
    // With "05" in the name, a receipt dated the 5th passes and one dated the 6th brings a
    // warning. The warning does not undo a binding already made.
    const std::string dd = chars(e.SZOKUD.view(), 7, 8);
    if (day != 0 && textNumber(dd) != ymdFromDate(day).day)
        message("Дата квитанции не совпадает",
                "ФСФМ: 1 квиток. Дата (" + dd + ") из имени файла \"" +
                    std::string(e.SZOKUD.view()) + "\"  не равна дате найденой записи в базе " +
                    showDate(day),
                Icon::Warning);
}

void cExdIntake::readFSFM2(QAR& e, int32_t flag, const std::vector<std::string>& ls) {
    // Reads "label:value" lines; the verdict comes from comparing two counts, not from a phrase.
    // The three deciding labels may occur once each, or the receipt is refused.
    e.LTYPE = 4;
    std::string date, time;
    int32_t total = 0, accepted = 0;
    std::vector<std::string> seen;
    for (const std::string& l : ls) {
        std::size_t c = l.find(':');
        if (c == std::string::npos)
            continue;
        std::string key = l.substr(0, c), v = l.substr(c + 1);
        if (key == "Файл" || key == "Всего записей" || key == "Принятых") {
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                refuseTwice(e, key);
                return;
            }
            seen.push_back(key);
        }
        if (key == "Файл") {
            // The value still has the blank after the colon, so the twelve characters of the name
            // start at column 2.
            e.SZOKUD = chars(v, 2, 13);
            std::size_t p = v.find("Дата: ");
            if (p != std::string::npos) {
                ++p; // 1-based
                // Reads one character by its number from 1 and gives a zero character past the
                // end, so a short line fails the layout test instead of reading outside the
                // string.
                auto at = [&](std::size_t i) { return i <= v.size() ? v[i - 1] : '\0'; };
                // Two layouts follow "Дата: ". "10.30 15.02.2024" has dots at its 3rd, 9th and
                // 12th characters and a blank at the 6th, so the time is taken first. "15.02.2024
                // 10:30:00" has a dot at the 6th, so it falls to the other branch, with the date
                // first.
                if (at(p + 8) == '.' && at(p + 11) == ' ' && at(p + 14) == '.' &&
                    at(p + 17) == '.') {
                    date = chars(v, p + 12, p + 21);
                    time = chars(v, p + 6, p + 10);
                } else {
                    date = chars(v, p + 6, p + 15);
                    time = chars(v, p + 17, p + 24);
                }
            }
        } else if (key == "Всего записей") {
            total = textNumber(v);
        } else if (key == "Принятых") {
            accepted = textNumber(v);
        }
    }
    e.SZTIED = "2";
    // A partly accepted file counts as refused: 9 accepted of 10 gives FOK -1 and the text
    // "принято 9 из 10".
    e.FOK = accepted == total ? 1 : -1;
    e.SZDTMG = dateText(date) + timeText(time);
    e.SZRESULTAT = "принято " + std::to_string(accepted) + " из " + std::to_string(total);
    const int32_t day = dateValue(date);
    // Passes 0 where readFSFM1 passes a control sum, as this receipt yields none; the sending is
    // looked up by name, bank number and the seven days before the receipt.
    if (mayBind(e, flag))
        e.ID_SENT = exd_.journal().mFindPrevSent_InDateRange(e.SZOKUD.view(), 0, day, day - 7,
                                                             exd_.SZBANKREGN.view());
}

namespace {
// Splits at the first slash: "12/34" fills SZNN1 with "12" and SZNN2 with "34". Without a slash
// SZNN2 is cleared, so no value of an earlier reading remains.
void splitNN(QAR& e, std::string_view rest) {
    std::string v(rest);
    std::size_t s = v.find('/');
    e.SZNN1 = v.substr(0, s);
    e.SZNN2 = s == std::string::npos ? std::string() : v.substr(s + 1);
}
// A line split at every blank, pieces numbered from 1 (consecutive blanks give empty ones).
std::vector<std::string> pieces(std::string_view line) {
    // The empty element at index 0 is what makes the numbering start at 1. "a  b" gives "a", an
    // empty piece and "b" as pieces 1 to 3, so a doubled blank shifts the pieces after it.
    std::vector<std::string> out{std::string()};
    std::string_view t = trimRight(line);
    std::size_t at = 0;
    while (true) {
        std::size_t b = t.find(' ', at);
        out.emplace_back(t.substr(at, b == std::string_view::npos ? t.npos : b - at));
        if (b == std::string_view::npos)
            break;
        at = b + 1;
    }
    return out;
}
} // namespace

void cExdIntake::readAnketa2(QAR& e, int32_t flag, const std::vector<std::string>& ls) {
    // The form code and bank number are fixed here rather than read from the receipt. The text
    // supplies the numbers, the verdict and the date, and that date also serves as the report date
    // in the search.
    e.LTYPE = 12;
    e.SZOKUD = "t.Анкета";
    e.SZRNKO = exd_.SZBANKREGN.view();
    std::string date, time;
    for (const std::string& l : ls) {
        if (l.starts_with("   ИЭС N ")) {
            splitNN(e, chars(l, 10, l.size()));
        } else if (l.starts_with("Дата получения файла")) {
            date = chars(l, 22, 31);
        } else if (l.starts_with("Время получения файла")) {
            time = chars(l, 23, 38);
        } else if (l.starts_with("Файл ")) {
            std::vector<std::string> p = pieces(l);
            // Gives an empty string for a piece the line does not have. A short line therefore
            // counts as refused below, since its third piece is not "успешно".
            auto piece = [&](std::size_t i) {
                return i < p.size() ? std::string(trimRight(p[i])) : std::string();
            };
            e.FOK = piece(3) == "успешно" ? 1 : -1;
            e.SZRESULTAT = piece(3) + " " + piece(4);
        }
    }
    e.SZTIED = "2";
    e.SZDTMO = dateText(date);
    e.SZDTMG = dateText(date) + timeText(time);
    if (mayBind(e, flag))
        e.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(e.SZOKUD.view(), 1, e.SZDTMO.view(),
                                                            exd_.SZBANKREGN.view());
}

void cExdIntake::readTransfer(QAR& e, int32_t flag, const std::vector<std::string>& ls) {
    // Links an information code from the receipt to the LTYPE, the form code used in the journal
    // and the way of searching. With latest set, mFindPrevSent_Short is used instead of
    // mFindPrevSent_DTMO_Short.
    struct Row {
        const char* code;
        int32_t type;
        const char* okud;
        bool latest;
    };
    // The codes are compared as whole strings, so a new entry must match the receipt letter for
    // letter, after the trimming and the cut to 63 characters done below.
    static const Row kRows[] = {
        {"Анкета", 12, "t.Анкета", false},
        {"Публ_аудит", 11, "Публ_аудит", false},
        {"Публ_поясн_записка", 11, "Публ_поясн_записка", false},
        {"Конс_фин_прим", 11, "Конс_фин_прим", false},
        {"Конс_фин_аудит", 11, "Конс_фин_аудит", false},
        {"ПС и ВБК", 11, "PSVBK", true},
        {"ОЭС КО", 12, "t.ОЭС КО", false},
        {"ОПК КО", 12, "t.ОПК КО", false},
        {"545-П уведомления", 12, "t.545-П уведомления", false},
        {"Электронные документы КО для ОВК", 12, "t.Электронные документы КО для ОВК", false},
        {"VBKClose", 12, "VBKClose", true},
        {"Электронные документы КО для УФМ", 12, "t.ЭД КО для УФМ", false},
        {"Документы по запросу ОФМКО", 12, "t.ОФМКО", false},
        {"Письмо 144-Т", 12, "t.Письмо 144-Т", false},
        {"Структура", 11, "Структура", false},
    };
    e.SZRNKO = exd_.SZBANKREGN.view();
    std::string code, date, time, seenCode;
    const Row* row = nullptr;
    // An index is used because the line after a TRANSFER line belongs to it: it carries the
    // verdict and is consumed together with it.
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const std::string& l = ls[i];
        if (l.starts_with("   ИЭС N ")) {
            splitNN(e, chars(l, 10, l.size()));
        } else if (l.starts_with("Дата получения файла")) {
            date = chars(l, 22, 31);
            e.SZDTMO = dateText(date);
        } else if (l.starts_with("Время получения файла")) {
            time = chars(l, 23, 38);
        } else if (containsText(l, "TRANSFER")) {
            std::vector<std::string> p = pieces(l);
            auto piece = [&](std::size_t k) { return k < p.size() ? p[k] : std::string(); };
            // Tells whether this line names an information code at all: its 7th and 8th pieces
            // must be the two words of the label.
            const bool gave = piece(7) == "код" && piece(8) == "сведений";
            if (gave) {
                // Takes everything after the label, 13 characters long with its blank, because
                // some codes contain blanks themselves, such as "ПС и ВБК". Piece 9 alone would
                // give only "ПС".
                std::size_t at = l.find("код сведений ");
                code = at != std::string::npos ? l.substr(at + 13) : piece(9);
                code = std::string(trimRight(code));
                // A comma may close the code in the sentence: "Анкета," has to become "Анкета" to
                // match the table.
                if (!code.empty() && code.back() == ',')
                    code.pop_back();
                code = code.substr(0, 63);
            }
            // A second information code: the receipt answers two sendings, or none.
            if (gave && !seenCode.empty() && code != seenCode) {
                refuseTwice(e, "код сведений");
                return;
            }
            if (gave)
                seenCode = code;
            row = nullptr;
            for (const Row& r : kRows)
                if (code == r.code)
                    row = &r;
            if (row) {
                e.LTYPE = row->type;
                code = row->okud;
            } else {
                message("Ошибка приема квитанций",
                        "Код сведений \"" + code +
                            "\" квитанции не распознан: квитанцию разберите вручную.||Подробности: "
                            "Scan_TRANSFER_KVT: код сведений не распознан \"" +
                            code + "\"",
                        Icon::Warning);
                // With no code given, two kinds can still be told by a word in the line. An
                // unknown code that is not empty stays as it is and is searched under that name.
                if (code.empty() && containsText(l, "Публ_аудит"))
                    code = "PUBLPD";
                else if (code.empty() && containsText(l, "Анкета"))
                    code = "t.Анкета";
            }
            if (i + 1 >= ls.size())
                break;
            // Moves the index on, so the verdict line is not tested as a line of its own. It
            // counts only if it contains "принято"; otherwise FOK and the result text keep their
            // values.
            const std::string& next = ls[++i];
            if (containsText(next, "принято")) {
                e.FOK = next.starts_with("не") ? -1 : 1;
                e.SZRESULTAT = next;
            }
        }
    }
    // Without a code there is nothing to search by, so the method ends before the keys and the
    // binding are set.
    if (code.empty()) {
        message("Ошибка приема квитанций", "код сведений не установлен в Transfer", Icon::Warning);
        return;
    }
    // Cleared before the trust check, so a receipt that may not bind does not keep an earlier
    // binding.
    e.ID_SENT = 0;
    e.SZOKUD = code;
    e.SZTIED = "1";
    e.SZDTMR = dateText(date) + timeText(time);
    if (!mayBind(e, flag))
        return;
    if (row && row->latest) {
        e.ID_SENT =
            exd_.journal().mFindPrevSent_Short(code, 1, e.SZDTMO.view(), exd_.SZBANKREGN.view());
        // Set only past the trust check; an untrusted receipt of this kind keeps "1".
        if (code == "PSVBK")
            e.SZTIED = "3";
    } else {
        e.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(code, 1, e.SZDTMO.view(),
                                                            exd_.SZBANKREGN.view());
    }
}

// Builds a list with a heading row of level 1 for the notified file and a row of level 2 for each
// account message. The verdict and date lines apply to the whole notice, so a second pass spreads
// them over the rows. The journal is not searched; mScanKVT withdraws the verdict and row flags if
// the signature is not trusted.
void cExdIntake::readFnsNotice(QAR& e, const std::vector<std::string>& ls) {
    e.LTYPE = 6;
    e.LSUBTYPE = 1;
    e.SZTIED = "1";
    // A repeated reading starts with a new list; the pointer is cleared before makeRows works on
    // it.
    delete e.PQFNS;
    e.PQFNS = nullptr;
    Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(e.PQFNS);
    auto styles = [](tqFnsRow& r, int32_t v) {
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = v;
    };
    std::string fileCode, verdictText, ndate, ntime;
    // Serves as the display style of the rows as well: 1 while undecided, 2 for accepted, 3 for
    // refused.
    int32_t verdict = 1;
    for (const std::string& l : ls) {
        if (l.starts_with("Файл ")) {
            std::string t = std::string(trim(chars(l, 6, l.size())));
            // Two forms of the same name are needed: the part before the dot labels the message
            // rows and the result text, while SZOKUD takes twelve characters as they stand.
            fileCode = t.substr(0, t.find('.'));
            e.SZOKUD = chars(l, 6, 17);
            verdict = 1;
            tqFnsRow r;
            r.STR = "ФНС уведомление";
            r.LEVEL = 1;
            r.STR1 = std::string(trimRight(e.NAME.view()));
            r.SZSTR2 = chars(l, 6, 17);
            styles(r, verdict);
            rows.add(r);
        } else if (l.size() >= 3 &&
                   (upper1251(l.substr(0, 3)) == "SBC" || upper1251(l.substr(0, 3)) == "SKD" ||
                    upper1251(l.substr(0, 3)) == "SFC")) {
            verdict = 1;
            tqFnsRow r;
            r.STR = l;
            r.SZFN = l;
            r.LEVEL = 2;
            r.FLAG = 1;
            r.SZORIGINMESS = l;
            // The dated folder of the bank's message; the name's date digits only.
            const std::string y = chars(l, 18, 21), m = chars(l, 22, 23), d = chars(l, 24, 25);
            const std::string ymd = y + m + d;
            bool digitsOnly = ymd.size() == 8;
            for (char c : ymd)
                digitsOnly = digitsOnly && c >= '0' && c <= '9';
            if (digitsOnly)
                r.SZORIGINFILE =
                    std::string(exd_.SZFNSSAVEPATH.view()) + y + "\\" + m + "\\" + d + "\\";
            styles(r, verdict);
            rows.add(r);
        } else if (containsText(l, "принят")) {
            const bool no = l.starts_with("не");
            verdict = no ? 3 : 2;
            e.FOK = no ? -1 : 1;
            verdictText = l;
            e.SZRESULTAT = l + " ФНС уведомление на " + fileCode;
        } else if (l.starts_with("Дата направления уведомления")) {
            ndate = chars(l, 30, 39);
            // Rows count from 1, so this is the first row, normally the heading. It takes the date
            // as written in the notice, and the time is appended when its line follows. The empty
            // check covers a date line that comes before any row.
            if (!rows.empty())
                rows[1].SZDATE = ndate;
        } else if (l.starts_with("Время направления уведомления")) {
            ntime = chars(l, 31, 38);
            if (!rows.empty())
                rows[1].SZDATE = std::string(rows[1].SZDATE.view()) + ntime;
        }
    }
    // Runs after the loop because the verdict and date lines may follow the rows they apply to. It
    // replaces the provisional style on every row and gives the message rows the result, the
    // converted date and the file name.
    for (tqFnsRow& r : rows) {
        styles(r, verdict);
        if (r.LEVEL == 2) {
            r.SZRESULT = verdictText;
            r.STR1 = verdictText;
            r.SZDATE = dateText(ndate) + timeText(ntime);
            r.SZFNTR = fileCode;
        }
    }
}

} // namespace tq
