// What the module does in the core's windows for the notification mails and the tax offices:
// the mail files beside the journal, their export, the mail windows, the test mail, the stop
// of the mail agent with the exchange main window, and the tax-office windows.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/f311_accounts_windows.h"
#include "regulators/tax_accounts/f311_form_model.h"
#include "regulators/tax_accounts/f311_order.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "regulators/tax_accounts/tax_accounts_windows.h"

namespace tq::modules::tax_accounts {

namespace {

cExdTaxAccountsHandler* taxHandler(cEXD& exd) {
    return exd.modules().handler<cExdTaxAccountsHandler>();
}

// Runs `fn` with the handler and the bound windows; without them the entry says it is not
// available.
template <class Fn> int withWindows(const ExdActionContext& c, std::string_view what, Fn fn) {
    cExdTaxAccountsHandler* h = taxHandler(c.exd);
    TaxAccountsWindows* w = TaxAccountsWindows::bound();
    if (!h || !w)
        return cEXD::mNotAvailable(what);
    return fn(*h, *w);
}

} // namespace

// ---- The mail files beside the journal ---------------------------------------------------------

void cExdTaxAccountsHandler::mJournalOpened() {
    mail().mOpen_eMailList();
    mail().mOpen_eMailData();
}

void cExdTaxAccountsHandler::mJournalClosed() {
    cEXD_eMail* m = nullptr;
    {
        std::lock_guard lock(makeMutex_);
        m = mail_.get();
    }
    if (!m)
        return;
    m->mClose_eMailData();
    m->mClose_eMailList();
}

int cExdTaxAccountsHandler::mExportFile2Txt(std::string_view name) {
    int which = name == "EXD_eMailList" ? 1 : name == "EXD_eMailData" ? 2 : 0;
    if (!which || !PCEXD)
        return EXD_NOT_AVAILABLE;
    const std::string target = PCEXD->journal().mJournalFolder() +
                               (which == 1 ? "px_EXD_eMailList" : "px_EXD_eMailData") +
                               ".sqlite.txt";
    std::size_t count = 0;
    if (which == 1) {
        std::vector<ZN_EXD_eMailList> l;
        mail().mLoad_eMailList(l);
        count = l.size();
    } else {
        std::vector<tqEMail> l;
        mail().mLoad_eMailData(l, 0);
        count = l.size();
    }
    if (mail().mExportFile(which, target) != 0) {
        message("Список не выгружен", "Ошибка создания \"" + target + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    message("", target + "|Записей: " + std::to_string(count), Icon::Information, BtnOk, BtnOk);
    return 0;
}

void cExdTaxAccountsHandler::stopAgent() {
    cMailAgent* a = nullptr;
    {
        std::lock_guard lock(makeMutex_);
        a = agent_.get();
    }
    if (a)
        a->mStopMailAgent();
}

// ---- Tax offices ---------------------------------------------------------------------------

int cExdTaxAccountsHandler::mViewTaxOffice(std::string_view code) {
    code = trim(code);
    if (code.empty())
        return -2;
    tqNO n;
    std::string file;
    if (PCEXD)
        file = fs::folderOf(PCEXD->INIFILE.view()) + cTaxOffices::kFile;
    if (taxOffices_.find(code, n, file) != 0) {
        message("Налоговая не найдена",
                "Налоговая не найдена. КОД = \"" + std::string(code) + "\"");
        return -1;
    }
    if (TaxAccountsWindows* w = TaxAccountsWindows::bound())
        w->mViewTaxOffice(n);
    return 0;
}

int cExdTaxAccountsHandler::mLoadTaxOffices() {
    std::string file;
    if (PCEXD)
        file = fs::folderOf(PCEXD->INIFILE.view()) + cTaxOffices::kFile;
    return taxOffices_.mLoadTaxOffices(0, file);
}

int cExdTaxAccountsHandler::mTaxOfficeName(std::string_view code, std::string& name) {
    tqNO n;
    std::string file;
    if (PCEXD)
        file = fs::folderOf(PCEXD->INIFILE.view()) + cTaxOffices::kFile;
    if (taxOffices_.find(trim(code), n, file) != 0)
        return -1;
    name = trimRight(n.NAIM.view()).empty() ? n.NAIMK.str() : n.NAIM.str();
    return 0;
}

bool cExdTaxAccountsHandler::mTaxOfficeList(tqNO& chosen) {
    std::string file;
    if (PCEXD)
        file = fs::folderOf(PCEXD->INIFILE.view()) + cTaxOffices::kFile;
    taxOffices_.mLoadTaxOffices(0, file);
    TaxAccountsWindows* w = TaxAccountsWindows::bound();
    return w && w->mTaxOfficeList(taxOffices_, chosen);
}

// ---- Window actions --------------------------------------------------------------------------

void assembleMailActions(ExdModule& m) {
    using W = ExdWindow;
    // The exchange main window closes: the mail agent stops with it.
    m.actions.push_back({W::Main, "Выход", [](const ExdActionContext& c) {
                             if (cExdTaxAccountsHandler* h = taxHandler(c.exd))
                                 h->stopAgent();
                             return 0;
                         }});
    // The mail queue.
    m.actions.push_back({W::Main, "email", [](const ExdActionContext& c) {
                             return withWindows(c, "email", [](auto& h, auto& w) {
                                 return int(w.mBrowse_eMailData(h.mail()));
                             });
                         }});
    // Ctrl+E on a receipt of the main window: its Bank of Russia notice is queued and the agent
    // woken.
    m.actions.push_back({W::Main, "Уведомление", [](const ExdActionContext& c) {
                             cExdTaxAccountsHandler* h = taxHandler(c.exd);
                             if (!h)
                                 return cEXD::mNotAvailable("Уведомление");
                             if (!c.receipt)
                                 return 0;
                             h->mail().mAdd_CB(*c.receipt);
                             h->agent().mStartMailAgent();
                             return 0;
                         }});
    // F5 of the sent list of a 440-P form: the 365-P message kept for the chosen record is
    // mailed at once.
    m.actions.push_back({W::SentList, "EMail", [](const ExdActionContext& c) {
                             cExdTaxAccountsHandler* h = taxHandler(c.exd);
                             if (!h)
                                 return cEXD::mNotAvailable("EMail");
                             if (c.id == 0) {
                                 message("Отправка по почте",
                                         "Запись не выбрана: выберите сообщение в списке.||Подробности: SendMail",
                                         Icon::Warning);
                                 return 0;
                             }
                             h->mail().mSendMail_365P(c.id);
                             return 0;
                         }});
    // The mail page of the form editor: the accounts and the test mail.
    m.actions.push_back({W::FormEditor, "Список почтовых серверов",
                         [](const ExdActionContext& c) {
                             return withWindows(c, "Список почтовых серверов",
                                                [](auto& h, auto& w) {
                                                    return int(w.mBrowse_eMailList(h.mail()));
                                                });
                         }});
    // "Отправитель" of the mail page: the mail servers, one line "ID<tab>name  |  address" each.
    m.actions.push_back({W::FormEditor, "Отправители", [](const ExdActionContext& c) {
                             cExdTaxAccountsHandler* h = taxHandler(c.exd);
                             if (!h || !c.answer)
                                 return EXD_NOT_AVAILABLE;
                             std::vector<ZN_EXD_eMailList> servers;
                             h->mail().mLoad_eMailList(servers);
                             c.answer->clear();
                             for (const ZN_EXD_eMailList& a : servers)
                                 *c.answer += std::to_string(a.ID) + '\t' + a.SZDESC.str() +
                                              "  |  " + a.SZFROM.str() + '\n';
                             return 0;
                         }});
    m.actions.push_back({W::FormEditor, "Тест", [](const ExdActionContext& c) {
                             cExdTaxAccountsHandler* h = taxHandler(c.exd);
                             if (!h)
                                 return cEXD::mNotAvailable("Тест");
                             if (trim(c.text).empty()) {
                                 message("Тест", "Не указаны получатели");
                                 return -1;
                             }
                             int rc = h->mail().mSendTestMail(c.id, c.text);
                             if (rc == -1)
                                 message("Тест", "Отправитель не выбран: почтового сервера с ID " +
                                                     std::to_string(c.id) + " нет в списке");
                             return rc;
                         }});
    // The actions it owns, with the answers their windows give while they are missing.
    using A = ExdActionAnswer;
    m.ownedActions.insert(
        m.ownedActions.end(),
        {
            {W::Main, "Уведомление", "email", A::NotAvailable, "Уведомление"},
            {W::Main, "email", "email", A::NotAvailable, "email"},
            {W::SentList, "EMail", "440p", A::NotConnected, "EMail", "Отправленные"},
            {W::FormEditor, "Список почтовых серверов", "email", A::NotAvailable,
             "Список почтовых серверов"},
            {W::FormEditor, "Тест", "email", A::NotAvailable, "Тест"},
        });
}

// ---- Form type 6: the account-message form ---------------------------------------------------

void assembleAccountsForm(ExdModule& m) {
    ExdFormTypeEntry f;
    f.type = 6;
    f.model = [](cEXD& exd, int32_t formId, int32_t date) -> std::unique_ptr<ExdFormModel> {
        cExdTaxAccountsHandler* h = taxHandler(exd);
        if (!h)
            return nullptr;
        return std::make_unique<cF311FormModel>(exd, *h, formId, date);
    };
    // The form's own window over the same model.
    f.openWindow = [](cEXD& exd, int32_t formId) {
        cExdTaxAccountsHandler* h = taxHandler(exd);
        TaxAccountsWindows* w = TaxAccountsWindows::bound();
        if (!h || !w)
            return cEXD::mNotAvailable("311-П");
        cF311FormModel model(exd, *h, formId, 0);
        if (!model.load())
            return 0;
        return w->mF311_FormRunWindow(model);
    };
    // "Сводный отчет" of the sent list: the form's messages with their answers.
    f.summary = [](cEXD& exd, int32_t formId) { return mF311_AccountsWindow(exd, formId); };
    // The sending order of a sent account message, from its text the journal keeps.
    f.sendingOrder = [](cEXD& exd, int32_t idSent) { return mF311_PrintSentOrder(exd, idSent); };
    m.formTypes.push_back(std::move(f));
}

} // namespace tq::modules::tax_accounts
