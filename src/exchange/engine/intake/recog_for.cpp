// The Bank of Russia's message on the regulation of the bank's mandatory reserves: a container
// with the report header "Заголовок.xml" of code "ФОР" and encrypted, signed files. Every file
// is decrypted and its signature checked against the Bank of Russia's keys; the message is
// accepted only when every file passed both.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/intake/intake.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tq {

using namespace intake;

namespace {
// Prefix for this scan's own log lines, so they can be told apart from those of the other readers.
const char* const P = "mScanKVT_ARJ_onType_FOR";
// A row of the list with what the scan learns of its file on the way.
struct ForFile : tqForRow {
    // These fields serve the scan alone: a row is cut down to its tqForRow part when it goes into
    // e.PQFOR_LIST. Whatever the kept list must show has to be copied into a tqForRow field first.
    tqZagolovok GZAGOLOVOK;
    std::string SZRESULTCRYPT, SZRESULTSIGN;
    int32_t FOK = 0; // decrypted, and its signature valid and trusted
};
} // namespace

// Works in stages: find the two forms, read the members into rows, write a text receipt from the
// sorted rows, then hand rows and text over to e. It returns -1 only when no form of type 10
// exists. A file that fails decryption or its signature check still ends in 0, so the outcome must
// be read from e.FOK and e.ID_SENT.
int cExdIntake::mScanKVT_ARJ_onType_FOR(QAR& e, const Queue<qArjList>& list) {
    e.LTYPE = 10;
    // Refused until the form is found, so the early return below leaves the message marked as not
    // accepted.
    e.FOK = -1;
    e.FIK_ARJ = 1;
    int32_t formFor = 0;
    char mask[256] = {};
    exd_.journal().mGetFormByType_Short(10, formFor, 1, mask, sizeof mask);
    if (formFor == 0) {
        exd_.mLog(std::string(P) + "  - ID_List = 0.  Форма типа 10 не найдена.", 2);
        return -1;
    }
    e.SZSAVEPATH = mask;
    exd_.mLog(std::string(P) + " Форма типа RepType_FOR (10) найдена. ID = " +
                  std::to_string(formFor) + ". Путь: " + std::string(e.SZSAVEPATH.view()),
              1);
    // Stays 0 when no active form carries the code; the search for the sent record is then
    // skipped.
    int32_t form136 = 0;
    char name136[64] = {};
    {
        // The last active form with that code.
        Queue<ZN_EXDList> forms;
        exd_.journal().mFill_qList(forms);
        for (const ZN_EXDList& f : forms)
            if (f.lStatus == 1 && trim(f.szCode.view()) == "136") {
                form136 = f.ID;
                std::snprintf(name136, sizeof name136, "%s", f.szName.c_str());
            }
    }
    exd_.mLog(std::string(P) + " Форма ФОР (136) найдена. ID = " + std::to_string(form136) +
                  ". Описание: " + name136,
              1);
    e.SZTIED = "2";
    // The slots hold the form of type 10, the form with code 136 and the sent record. The last
    // stays 0 until the header leads to a record, and goes back to 0 if a file is refused.
    e.AID[0] = formFor;
    e.AID[1] = form136;
    e.AID[2] = 0;
    // From here on the value is only lowered: a failed step sets -1 and no later step raises it
    // again.
    e.FOK = 1;
    // Rows of an earlier scan of the same e are released, and the pointer is cleared at once so
    // that it does not dangle until makeRows fills it.
    delete e.PQFOR_LIST;
    e.PQFOR_LIST = nullptr;
    std::vector<ForFile> rows;
    int32_t forSent = 0, regDate = 0, regTime = 0;
    cExdKeys keys(exd_);
    for (const qArjList& m : list) {
        // The entry of level 1 stands for the archive itself, so there is nothing to unpack. Its
        // row later opens the receipt text, and the first 30 characters of its name serve as
        // SZOKUD unless a sent record supplies another.
        if (std::abs(m.LEVEL) == 1) {
            ForFile r;
            r.STR = "Регулирование ФОРа";
            r.LEVEL = 1;
            r.SZFN = m.SZFN.view();
            r.SZFN_FULL = m.SZFN.view();
            r.LTYPE = 1;
            r.LDATEARJ = m.DDATE;
            r.LTIMEARJ = m.TTIME;
            r.LSIZEARJ = static_cast<int32_t>(m.ORIGINAL_SIZE);
            r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = 1;
            rows.push_back(r);
            e.SZOKUD = std::string(m.SZFN.view()).substr(0, 30);
            continue;
        }
        const std::string name = trimmedRight(m.SZFN.view());
        std::string data;
        if (unpack(e, m, data) != 0) {
            exd_.mLog(std::string(P) + " Ошибка встроенного UnArj: " + name, 1);
            continue;
        }
        exd_.mLog(std::string(P) + " Файл разархивирован: " + name, 1);
        ForFile r;
        r.STR = name;
        r.SZFN = name;
        r.LEVEL = 2;
        r.LDATEARJ = m.DDATE;
        r.LTIMEARJ = m.TTIME;
        r.LSIZEARJ = static_cast<int32_t>(m.ORIGINAL_SIZE);
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = 1;
        // The header is read as plain XML and leaves the loop pass before the decryption step.
        // LTYPE 2 sets it apart from the other members, which keep LTYPE 0; the sort and the trust
        // check below both rely on that.
        if (name == "Заголовок.xml") {
            r.LTYPE = 2;
            if (std::string why; mParse_Zagolovok(exd_, data, r.GZAGOLOVOK, &why) < 0) {
                // Without its header the message binds to no report.
                exd_.mLog(std::string(P) + " " + name + " не прочитан: " + why, 2);
                e.FOK = -1;
                rows.push_back(r);
                continue;
            }
            r.LDATE = r.GZAGOLOVOK.DDATE;
            r.LTIME = r.GZAGOLOVOK.TTIME;
            // Registration date and time joined into the key under which the sent record is
            // searched. A zero time is written as six zeros, so the time part is not left out of
            // the key.
            r.SZDTMR = journalDate(r.LDATE) + (r.LTIME ? timeText(showTime(r.LTIME)) : "000000");
            const tqZagolovok& z = r.GZAGOLOVOK;
            exd_.mLog(name + " " + std::string(z.KOD.view()) + " " +
                          std::string(z.SZSENDER.view()) + " " +
                          std::string(z.SZRECIEVERRN.view()) + " " + std::string(z.OES_ID.view()) +
                          " " + std::string(z.OES_DATETIME.view()) + " ",
                      1);
            regDate = r.LDATE;
            regTime = r.LTIME;
            forSent = form136 ? exd_.journal().mFindSent_ListDTMR(form136, r.SZDTMR.view(), 2) : 0;
            exd_.mLog(name + ". FOR_ID_Sent = " + std::to_string(forSent) +
                          ". Поиск по FOR_ID_List_136 = " + std::to_string(form136) +
                          ", DTMR = \"" + std::string(r.SZDTMR.view()) + "\"",
                      1);
            // The receipt takes its keys from the sent record it answers, so both show the same
            // values; SZDTMG alone comes from the date and time of the received file.
            if (forSent) {
                e.AID[2] = forSent;
                ZN_EXDSent s;
                exd_.journal().mGet_EXDSent_ByID(s, forSent);
                e.SZRESULTAT = "Регулирование ФОРа - успешно распознано";
                e.SZOKUD = s.OKUD.view();
                e.SZRNKO = s.RNKO.view();
                e.SZDTMO = s.DTMO.view();
                e.SZDTMF = s.DTMF.view();
                e.SZDTMR = s.DTMR.view();
                e.SZDTMG = journalDate(e.DATE) + (e.TIME ? timeText(showTime(e.TIME)) : "000000");
            }
            r.data = std::move(data);
            r.FOK = 1;
            rows.push_back(r);
            continue;
        }
        std::string text;
        // Decryption must come before the signature check, because both work on the same buffer
        // and the signature is checked on what decryption left there.
        const int drc = keys.mDecryptn(data, 1, text);
        r.SZRESULTCRYPT = text;
        if (drc != 0) {
            exd_.mLog("mDeCryptMemAsFile вернул ошибку " + text, 1);
            e.FOK = -1;
            // The row is kept without data and with FOK 0, so the receipt text still lists the
            // file with its decryption result.
            rows.push_back(r);
            message("Ошибка приема квитанций",
                    "Файл " + name + " сообщения о регулировании ФОР не расшифрован.||"
                    "Подробности: mDeCryptMemAsFile вернул ошибку " + text,
                    Icon::Error);
            continue;
        }
        exd_.mLog("mDeCryptMemAsFile " + text, 1);
        std::string status;
        const int src = checkSign(data, 1, status);
        r.SZRESULTSIGN = status;
        if (src != 0) {
            message("Ошибка приема квитанций",
                    "Подпись файла " + name + " сообщения о регулировании ФОР не принята.||"
                    "Подробности: mCheckMEMSignEx вернул ошибку " + status,
                    Icon::Error);
            e.FOK = -1;
            exd_.mLog("mCheckMEMSignAsFile вернул ошибку " + status, 2);
        } else {
            exd_.mLog("mCheckMEMSignAsFile " + status, 1);
            r.FOK = 1;
        }
        r.data = std::move(data);
        rows.push_back(r);
    }
    // Provisional: the trust check near the end sets it back to 0 if a file was refused.
    e.ID_SENT = forSent;
    // Puts the archive row first, then the header (LTYPE 2), then the other files (LTYPE 0), whose
    // archive order the stable sort keeps. The text below depends on this, because the archive row
    // assigns the string and the later rows append to it.
    std::stable_sort(rows.begin(), rows.end(), [](const ForFile& a, const ForFile& b) {
        if (a.LEVEL != b.LEVEL)
            return a.LEVEL < b.LEVEL;
        return a.LTYPE > b.LTYPE;
    });
    // The receipt text that stands for the archive from now on.
    const std::size_t cap = rows.size() * 512 + 1024;
    std::string t;
    const std::string nl = "\r\n";
    auto dt = [](int32_t d, int32_t tm, int32_t sz) {
        return showDate(d) + ", время:" + showTime(tm) + ", размер:" + std::to_string(sz);
    };
    for (const ForFile& r : rows) {
        if (r.LEVEL == 1) {
            // Assigns rather than appends, so anything written before the archive row would be
            // lost.
            t = "Сообщение о регулировании размера обязательных резервов" + nl;
            t += "ДатаРегистрации:   " + showDate(regDate) + " " + showTime(regTime) + nl;
            t += "Файл:              " + trimmedRight(e.NAME.view()) + nl;
            t += "              дата:" + showDate(e.DATE) + ", вермя:" + showTime(e.TIME) +
                 ", размер:" + std::to_string(e.SIZE) + nl;
            t += "Проверка подписи:  " + std::string(e.SZSIGNBY.view()) + nl;
            t += "Имя архива:        " + std::string(r.SZFN.view()) + nl;
            t += "              дата:" + dt(r.LDATEARJ, r.LTIMEARJ, r.LSIZEARJ) + nl;
            t += nl + "Содержание архива: " + nl + nl;
        } else if (r.LTYPE == 2) {
            const tqZagolovok& z = r.GZAGOLOVOK;
            t += " - " + trimmedRight(r.SZFN.view()) + nl;
            t += "          дата:" + dt(r.LDATEARJ, r.LTIMEARJ, r.LSIZEARJ) + nl;
            t += "               Код: " + std::string(z.KOD.view()) + nl;
            t += "               Отправитель: " + std::string(z.SZSENDER.view()) + nl;
            t += "               Получатель: " + std::string(z.SZRECIEVERRN.view()) + " " +
                 std::string(z.SZRECIEVERNAME.view()) + nl;
            t += "               ОЭС: " + std::string(z.OES_ID.view()) +
                 ", регистрация: " + std::string(z.OES_DATETIME.view()) + nl;
        } else {
            t += " - " + std::string(r.SZFN.view()) + nl;
            t += "          дата:" + dt(r.LDATEARJ, r.LTIMEARJ, r.LSIZEARJ) + nl;
            t += "               Расшифрование: " + r.SZRESULTCRYPT + nl;
            t += "               Проверка подписи: " + r.SZRESULTSIGN + nl;
        }
    }
    if (t.size() > cap - 1)
        t.resize(cap - 1);
    // A file that did not decrypt or whose signature is not trusted is never filed: its data
    // is not kept, and the message binds to no report.
    bool allTrusted = true;
    Queue<tqForRow>& kept = makeRows<tqForRow>(e.PQFOR_LIST);
    for (ForFile& r : rows) {
        // Only encrypted members are judged here; the archive row and the header are left out by
        // their LTYPE.
        if (r.LEVEL == 2 && r.LTYPE == 0 && !r.FOK) {
            allTrusted = false;
            r.data.clear();
        }
        // Must be composed before the row is added, since the two result strings do not survive
        // the cut to tqForRow.
        r.SZRESULT =
            r.LTYPE == 0 && r.LEVEL == 2 ? r.SZRESULTCRYPT + " " + r.SZRESULTSIGN : std::string();
        kept.add(static_cast<const tqForRow&>(r));
    }
    // Withdraws the binding made while the header was read. The header may come before the refused
    // file in the archive, so this can only be decided after the whole list.
    if (!allTrusted) {
        exd_.mLog(std::string(P) + " Подпись не принята: сообщение не привязано к отправке", 2);
        e.ID_SENT = 0;
        e.AID[2] = 0;
        e.SZRESULTAT = "Подпись не принята: регулирование ФОРа не принято";
    }
    // The archive bytes are let go only now: every member was read from them above.
    char* block = exd_.PCIO->mHeapAlloc(cap);
    // The new block is obtained before the old one is freed. If there is no memory, e keeps its
    // archive bytes and its old size; otherwise PTR and PSTR share the new block.
    if (block) {
        exd_.PCIO->mHeapFree(e.PTR);
        std::memcpy(block, t.data(), t.size());
        e.PTR = block;
        e.PSTR = block;
        e.LSIZE = static_cast<int32_t>(t.size());
    }
    return 0;
}

} // namespace tq
