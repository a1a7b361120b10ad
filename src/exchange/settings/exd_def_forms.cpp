// The built-in forms of an empty journal and the format dates they carry.
#include "exchange/core/exd.h"
#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_settings_table.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// Holds the rows an empty journal can start with and derives format dates from them. The table is
// the single source: mDefaultForms turns it into journal records, mDefaultFormDates rebuilds those
// records and keeps the dated ones, and mFillKlikoCodes reshapes that result into sorted codes.
// Each of these three clears its output queue first, so a repeated call adds no duplicates. Only
// mAskDefaultForms puts a question to the operator.
struct DefaultForm {
    int32_t id;
    const char* numForm;
    const char* name;
    const char* code;
    const char* fn;
    int32_t type;
    const char* descr;
    const char* contacts;
    int32_t askDate, countKvt, dos, status, zeroStep, bankType, flag, period;
    const char* date1; // yyyymmdd, "" for none
};

// The input folders of form 80 and the contact of form 10 are data of the installation.
const DefaultForm kForms[] = {
    {18, "000", "Kliko Test", "KUB", "d:\\Kliko\\TEST_ECP", 1,
     "Для тестирования ключей - Отчетность ЦБ", "", 1, 2, 1, 1, 0, 0, 1, 0, ""},
    {2, "652", "Форма 652", "KNC", "d:\\Kliko\\F~NumForm~", 1,
     "Движение ср-ств в ин.валюте на тр. счетах рез.", "", 1, 2, 1, 1, 0, 1, 1, 1, "20171101"},
    {61, "996", "Счета", "", "d:\\FNS_Acc", 6, "ФНС - открытие счетов (311-П)", "", 1, 2, 1, 1, 0,
     0, 1, 0, ""},
    {10, "999", "ФСФМ", "", "D:\\FSFM2Send", 4, "ФСФМ - 321П", "", 1, 3, 1, 1, 0, 0, 0, 0, ""},
    {79, "987", "Анкета", "", "d:\\Transfer", 12, "Передача вложений XML", "", 1, 2, 1, 1, 0, 0, 0,
     0, ""},
    {80, "887", "ФТС - Паспорта сделок", "FTS", "d:\\B_FTS\\PS_EI\\~y4~\\~m2~\\~d2~", 13,
     "ФТС - Паспорта сделок", "", 1, 2, 0, 1, 0, 0, 0, 1, ""},
    {83, "986", "365-П", "", "GNI\\365P\\Out", 15, "ФНС - 365П", "", 1, 2, 1, 1, 0, 0, 0, 0, ""},
};

} // namespace

// Returns 0 for either answer, so a caller learns of a refusal only from `forms`, which then stays
// as it was passed in.
int cEXD_Def::mAskDefaultForms(Queue<ZN_EXDList>& forms) {
    if (message("Внимание!", "База пуста, Вы хотите заполнить ее по умолчанию?", Icon::Warning,
                BtnYes | BtnNo, BtnYes) == BtnYes)
        mDefaultForms(forms);
    return 0;
}

int cEXD_Def::mDefaultForms(Queue<ZN_EXDList>& forms) {
    // Without an exchange object the number is 0, as for the head office, so the table's own bank
    // types stay.
    int32_t branch = PCEXD ? exdNumber(PCEXD->SZNUMFIL.view()) : 0;
    forms.free();
    for (const DefaultForm& f : kForms) {
        ZN_EXDList r;
        r.ID = f.id;
        r.szNumForm = f.numForm;
        r.szName = f.name;
        r.szCode = f.code;
        r.szFN = f.fn;
        r.lType = f.type;
        r.szDescr = f.descr;
        r.szContacts = f.contacts;
        r.lAskDate = f.askDate;
        r.lCountKVT = f.countKvt;
        r.lDOS = f.dos;
        r.lStatus = f.status;
        r.fZeroStep = f.zeroStep;
        // A nonzero branch number overrides the column: with number 1, form 652 gets 2 instead of
        // its 1, and form 987 gets 2 instead of 0.
        r.lBankType = branch != 0 ? 2 : f.bankType; // the workstation of a branch
        r.lFlag = f.flag;
        r.lPeriod = f.period;
        r.lDate1 = journalDateValue(f.date1);
        forms.add(r);
    }
    return 0;
}

int cEXD_Def::mDefaultFormDates(Queue<tqFormDate>& dates) {
    Queue<ZN_EXDList> forms;
    mDefaultForms(forms);
    dates.free();
    for (const ZN_EXDList& f : forms) {
        // Zero marks a form without a format date. In the table only form 652 names one
        // (20171101), and it enters the list with code KNC.
        if (f.lDate1 == 0)
            continue;
        tqFormDate d;
        d.SZCODE = f.szCode.view();
        d.SZNAME = f.szName.view();
        d.LDATE = f.lDate1;
        dates.add(d);
    }
    return 0;
}

int cEXD_Def::mFillKlikoCodes(Queue<tqKlikoCode>& codes) {
    Queue<tqFormDate> dates;
    mDefaultFormDates(dates);
    codes.free();
    for (const tqFormDate& d : dates) {
        tqKlikoCode c;
        c.SZCODE = d.SZCODE.view();
        c.SZNAME = d.SZNAME.view();
        c.LDATE = d.LDATE;
        codes.add(c);
    }
    // Codes are ordered by their text, whereas the date list keeps the order of kForms.
    codes.sortBy([](const tqKlikoCode& a, const tqKlikoCode& b) { return a.SZCODE < b.SZCODE; });
    return 0;
}

} // namespace tq
