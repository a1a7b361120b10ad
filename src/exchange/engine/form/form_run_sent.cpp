// The report keys, the already-sent check and the sent record of a run.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/form/form_run.h"

#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

std::string clipped(std::string s) {
    s.erase(trimRight(s).size());
    return s;
}

} // namespace

bool cExdFormRun::CheckReportKeys() {
    const std::pair<const std::string*, const char*> keys[] = {
        {&OKUD, "OKUD"}, {&RNKO, "RNKO"}, {&DTMO, "DTMO"}, {&DTMF, "DTMF"}};
    for (const auto& [value, label] : keys)
        if (value->empty()) {
            AddTrace(std::string("Поле ") + label + " не найдено. " + SCANSTR);
            OK = 0;
            return false;
        }
    return CheckAlreadySent();
}

bool cExdFormRun::CheckAlreadySent() {
    const std::string okud = leftChars(clipped(OKUD), 30), rnko = leftChars(RNKO, 12),
                      dtmo = leftChars(DTMO, 8), dtmf = leftChars(DTMF, 14);
    Queue<ZN_EXDSent> q;
    const int32_t day = journalDateValue(dtmo);
    exd.journal().mFill_qSent_onOKUD_RNKO_inDateRange(okud, 0, q, day, day, rnko);
    int count = 0;
    for (const ZN_EXDSent& r : q)
        if (r.DTMO.view() == dtmo && r.DTMF.view() == dtmf && r.lStatus == 2)
            ++count;
    if (count > 0) {
        message("Внимание!",
                "Такой отчет: OKUD:" + OKUD + ", DTMF:" + DTMF + "|уже был успешно отправлен.",
                Icon::Warning);
        AddTrace("Такой отчет: OKUD:" + OKUD + ", DTMF:" + DTMF + " уже был успешно отправлен.");
        OK = 0;
        return false;
    }
    QZN_EXDSENT = ZN_EXDSent();
    QZN_EXDSENT.ID_List = form.ID;
    QZN_EXDSENT.lCtrlSum = ctrlSum;
    QZN_EXDSENT.OKUD = okud;
    QZN_EXDSENT.RNKO = rnko;
    QZN_EXDSENT.DTMO = dtmo;
    QZN_EXDSENT.DTMF = dtmf;
    OK = 1;
    return true;
}

bool cExdFormRun::CheckAlreadySentBySum() {
    const std::pair<const std::string*, const char*> keys[] = {
        {&OKUD, "OKUD"}, {&RNKO, "RNKO"}, {&DTMO, "DTMO"}};
    for (const auto& [value, label] : keys)
        if (value->empty()) {
            AddTrace(std::string("Поле ") + label + " не найдено. " + SCANSTR);
            OK = 0;
            return false;
        }
    if (ctrlSum == 0) {
        AddTrace("Поле CtrlSum не найдено. " + SCANSTR);
        OK = 0;
        return false;
    }
    const std::string okud = leftChars(clipped(OKUD), 30), rnko = leftChars(RNKO, 12),
                      dtmo = leftChars(DTMO, 8);
    Queue<ZN_EXDSent> q;
    const int32_t day = journalDateValue(dtmo);
    exd.journal().mFill_qSent_onOKUD_RNKO_inDateRange(okud, 0, q, day, day, rnko);
    int count = 0;
    for (const ZN_EXDSent& r : q)
        if (r.DTMO.view() == dtmo && r.lCtrlSum == ctrlSum && r.lStatus == 2)
            ++count;
    if (count > 0) {
        message("Внимание!",
                "Этот отчет (ОКУД " + OKUD + ", отчетная дата " + DTMO +
                    ") с тем же содержимым уже был успешно отправлен.||Подробности: Такой отчет: "
                    "OKUD:" +
                    OKUD + ", DTMO = " + DTMO + ", lCtrlSum:" + std::to_string(ctrlSum) +
                    "|уже был успешно отправлен.",
                Icon::Warning);
        OK = 0;
        return false;
    }
    QZN_EXDSENT = ZN_EXDSent();
    QZN_EXDSENT.ID_List = form.ID;
    QZN_EXDSENT.lCtrlSum = ctrlSum;
    QZN_EXDSENT.OKUD = okud;
    QZN_EXDSENT.RNKO = rnko;
    QZN_EXDSENT.DTMO = dtmo;
    QZN_EXDSENT.DTMF = leftChars(DTMF, 14);
    OK = 1;
    return true;
}

void cExdFormRun::TakeTransferKeys() {
    if (!transferReady)
        return;
    transferReady = false;
    OKUD = tOKUD;
    RNKO = tRNKO;
    DTMO = tDTMO;
    DTMF = tDTMF;
    CheckReportKeys();
}

bool cExdFormRun::sentRequired() const {
    const std::string_view p3 = step.szParam3.view();
    return !p3.empty() && p3[0] >= '1' && p3[0] <= '9';
}

void cExdFormRun::AddSentRecord() {
    ID_Sent = 0;
    if (!sentRequired())
        return;
    if (QZN_EXDSENT.OKUD.empty()) {
        AddTrace("Ключи отчета не найдены - запись об отправке не создана");
        return;
    }
    // The key and the signer's name of the run's signing step.
    QZN_EXDSENT.szSignBy = leftChars(signKey + " " + signName, 80);
    QZN_EXDSENT.szSentBy = exd.SZPERSON.view();
    int32_t id = exd.journal().mFind_EXDSent(QZN_EXDSENT.OKUD.view(), QZN_EXDSENT.lCtrlSum,
                                             QZN_EXDSENT.DTMF.view(), QZN_EXDSENT.DTMO.view(),
                                             QZN_EXDSENT.RNKO.view());
    if (id != 0) {
        ID_Sent = id;
        AddTrace("Запись об отправке уже есть: ID = " + std::to_string(id));
        return;
    }
    ZN_EXDSent rec = QZN_EXDSENT;
    rec.ID = 0;
    rec.lStatus = 0;
    id = exd.journal().mAdd_EXDSent_Rec(rec);
    if (id == 0) // the journal has said why
        return;
    ID_Sent = id;
    addedSent_.push_back(id);
    AddTrace("Запись об отправке добавлена: ID = " + std::to_string(id));
}

void cExdFormRun::Save_Sent_szStr() {
    if (ID_Sent == 0) {
        AddTrace("Save_Sent_szStr: ID_Sent = 0");
        return;
    }
    const struct {
        const std::string& value;
        const char* code;
        int32_t lCode;
        const char* missing;
    } values[] = {{XML_CB_FN, "Ext_CB_XML_FN", 1, "XML_CB_FN not set"},
                  {XML_UNIQIDOES, "Ext_CB_XML_UniqIDOES", 2, "XML_UniqIDOES not set"},
                  {XML_UniqIDTK, "Ext_CB_XML_UniqIDTK", 3, "XML_UniqIDTK not set"}};
    for (const auto& v : values) {
        if (v.value.empty()) {
            AddTrace(v.missing);
            continue;
        }
        exd.journal().mPutAF(2, ID_Sent, v.value, v.code);
        exd.journal().mSent_EI_Set(ID_Sent, v.lCode, v.value);
    }
    exd.journal().mLoad_qAF_Own(1);
}

} // namespace tq
