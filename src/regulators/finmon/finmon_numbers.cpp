/*
 * Builds an ExdModule for each financial-monitoring exchange, tying a form type and its two step
 * kinds to file masks, form windows, handlers and archive scanners. Each builder starts from
 * exdListModule and then fills in what sets its exchange apart. The same numbers recur in the list
 * set and the owned tables, so they have to be changed together. assembleNumbers registers five of
 * the modules; fz115Module and fsfmModule return theirs to their own callers. Callbacks stored in
 * a module run after the builder has returned, so they must not refer to its locals.
 */
#include "regulators/finmon/finmon_numbers.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/f407p_form.h"
#include "regulators/finmon/finmon_scanner.h"
#include "regulators/finmon/fm443.h"
#include "regulators/finmon/finmon_windows.h"
#include "regulators/finmon/fsfm_order.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/rfm349_form.h"
#include "regulators/finmon/u4077.h"

#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/core/exd_default_steps.h"
#include "exchange/core/exd_intake_service.h"

namespace tq::modules::finmon {

namespace {

// The processing step's output folder and transport file, shared by the list-and-process kinds.
std::vector<StepSlot> processSlots() {
    return {{1, 1, 0, "Выходной путь"}, {2, 1, 0, "Транспортный файл"}};
}

// The 115-FZ set before the list-and-process kinds (FFSFM_NEW clear): the file is chosen, signed,
// encrypted with the financial-monitoring key on its own virtual disk, sent and filed.
std::vector<ExdDefaultStep> set115() {
    // Three fields laid end to end without a separator: 33 characters, 32 characters and a final
    // "1". The drive therefore starts at offset 33 and the "1" at offset 65, and a changed width
    // would shift what follows. The drive is the virtual disk of steps 9 to 12.
    static const std::string cryptKey115 =
        exdPadded("~szKFMCodeBy~", 33) + exdPadded("B:", 32) + "1";
    const char* const load = "Загрузить файл в память";
    const char* const sign = "Подписать память";
    const char* const init = "Инициализация";
    const char* const write = "Записать память в файл";
    // The virtual disk exists just for the encryption: step 9 creates b:, 10 initialises from it,
    // 11 encrypts, 12 removes it, and 13 initialises from ~VerbaPath~ again, so that the signing
    // in step 20 does not depend on a drive that is gone. The memory block KFM is used twice: it
    // carries the outgoing file from step 3 to 14, is freed in step 17 and takes the reply in step
    // 19. Step 14 writes the copy under tools that the command of step 18 is given by name.
    return {
        {1, 10, init, "~VerbaPath~", "~VerbaPath~", " 1 0"},
        {2, 15, "Выбрать файл", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.*,a:\\~BankBIC5-9~?~d2~.*", "",
         ""},
        {3, 1, load, "~SelectedFile~", "KFM", ""},
        {5, 2, sign, "~VerbaSign~", "KFM", exdSignMedia()},
        {6, 8, "Сохранить расширение", "1", "", ""},
        {9, 12, "Создать виртуальнй диск", "b:", "~szKFMPath~", " "},
        {10, 10, init, "b:\\", "b:\\", " 0 1"},
        {11, 3, "Зашифровать память", cryptKey115, "KFM", "~szKFMCodeFor~"},
        {12, 13, "Удалить виртуальный диск", "b:", "", " "},
        {13, 10, init, "~VerbaPath~", "~VerbaPath~", " 1 0"},
        {14, 4, write, "tools\\~FileName~", "KFM", " "},
        {15, 7, "Переместить файл", "~SelectedFile~",
         "~Path~\\KFM_Done\\~y2~_~m2~_~d2~\\~FileName~", ""},
        {17, 6, "Освободить память", "KFM", "", ""},
        {18, 5, kExdRunStepName, "tools\\~SendTo~.cmd ~FileName~", "", "1"},
        {19, 1, load, "tools\\~SendTo~.rep", "KFM", " "},
        {20, 2, sign, "~VerbaSign~", "KFM", exdSignMedia()},
        {21, 4, write, "~Path_S~\\fz115.~sext~~SelectedFile[6]~", "KFM", "10"},
        {23, 4, write, "~path~\\KFM_Done\\~y2~_~m2~_~d2~\\fz115.~sext~~SelectedFile[6]~", "KFM",
         " "},
        {25, 5, kExdRunStepName, kExdAstraCommand, "~AstraPath~", "", 0},
        {26, 35, kExdCloseStepName, "", "", " "},
    };
}

// The form type of the 349-P or 4077-U twin window: the window, and its model for the test tool.
ExdFormTypeEntry rfm349FormType(const FsfmFormKind& kind) {
    // Serves 443-P and 550-P as well: the four exchanges share one window and one model class and
    // differ by the kind passed.
    ExdFormTypeEntry f;
    f.type = kind.formType;
    // The kind is captured by reference and read when the window opens, long after this function
    // has returned. The caller has to pass an object that outlives the registered entry, not a
    // temporary.
    f.openWindow = [&kind](cEXD& exd, int32_t formId) {
        return openRfm349Window(exd, kind, formId);
    };
    f.model = [&kind](cEXD& exd, int32_t formId, int32_t date) -> std::unique_ptr<ExdFormModel> {
        return std::make_unique<cRfm349FormModel>(exd, kind, formId, date);
    };
    return f;
}

} // namespace

ExdModule fz115Module() {
    // Kept in a variable because it is needed twice: to build the module now and to produce the
    // default steps later. 49 is the list step and 50 the processing step.
    const ExdListSet list = {49, "Сообщения ФСФМ - список",    "~BankBIC5-9~?~d2~.*", "", "",
                             50, "Сообщения ФСФМ - ОБРАБОТКА", "~Path_S~\\",          ""};
    ExdModule m = exdListModule("115fz", {4, "ФСФМ (fz115)", "fz115", 0, 3, ""}, "ФСФМ - список",
                                "ФСФМ - обработка", list);
    m.stepPanels = {
        {49, "ФНС счета запрос Список", {{1, 1, 0, "Маска файлов"}}},
        {50, "ФНС счета запрос  Обработка", processSlots()},
    };
    // Keyed by form type 4. The list is captured by copy, as the local one is gone by the time the
    // steps are asked for.
    m.defaultSteps[4] = [list](cEXD& exd, const ZN_EXDList&) {
        // The switch is read on each call, so a changed FFSFM_NEW picks the other set without
        // registering the module again. When set, it gives the steps made from the list; when
        // clear, the signing and encryption steps of set115.
        return exd.FFSFM_NEW ? exdListSteps(list) : set115();
    };
    // The sending order of a sent 115-FZ file.
    ExdFormTypeEntry f;
    f.type = 4;
    f.sendingOrder = [](cEXD& exd, int32_t idSent) { return mPrintFsfmSent(exd, idSent); };
    m.formTypes.push_back(std::move(f));
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 4,
                         .owner = "115fz",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 4,
                         .dbfFileChoice = true,
                         .loadCheck = ExdLoadCheck::SelectedFile,
                         .sentListMenuKind = 3,
                         .sentRecords = ExdSentRecords::Fsfm}};
    m.ownedStepKinds = {{49, "115fz"}, {50, "115fz"}};
    // The form window's print of the chosen file's sending order, for the run's report date.
    m.actions.push_back(
        {ExdWindow::FormRun, "Печать распоряжения", [](const ExdActionContext& c) {
             // bound() can give null when no window library is attached, and formRunOf gives null
             // for a window that is not a form run. Both cases, and an empty file name, end in 0
             // with nothing printed.
             FinmonWindows* w = FinmonWindows::bound();
             cExdFormRun* run = w ? w->formRunOf(c.window) : nullptr;
             if (!run || c.fileName.empty())
                 return 0;
             return mPrint_FSFM_ByDbfType(c.exd, c.fileName, run->DATE);
         }});
    // Window and caption repeat those of the action above letter for letter; change them together.
    m.ownedActions.push_back({ExdWindow::FormRun, "Печать распоряжения", "115fz",
                              ExdActionAnswer::NotAvailable, "Печать распоряжения ФСФМ"});
    return m;
}

ExdModule fsfmModule() {
    // Its transport and closing steps follow the processing at once.
    ExdModule m = exdListModule("fsfm", {18, "ФСФМ - отказ (1519-У)", "fz115", 0, 3, ""},
                                "ФСФМ отказ - список", "ФСФМ отказ - обработка",
                                {45, "Выбор файла", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.??0", "",
                                 "", 46, "ФСФМ отказ - ОБРАБОТКА", "~Path_S~\\", ""},
                                true);
    m.stepPanels = {
        {45, "ФСФМ отказ Выбрать файл", {{1, 1, 0, "Путь"}}},
        {46, "ФСФМ отказ - Обработка", processSlots()},
    };
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 18,
                         .owner = "fsfm",
                         .windowName = nullptr,
                         .ownWindow = false,
                         .sendingByType = false}};
    m.ownedStepKinds = {{45, "fsfm"}, {46, "fsfm"}};
    return m;
}

ExdModule p407Module() {
    ExdModule m =
        exdListModule("407p", {21, "РФМ 600П", "FSFM407P", 0, 3, ""}, "ФСФМ 407П - список",
                      "ФСФМ 407П - обработка",
                      {51, "Сообщения ФСФМ 407п - список", "DIFM_~BankBIC~_~y4~~m2~~d2~_??_???", "",
                       "", 52, "Сообщения ФСФМ 407П - ОБРАБОТКА", "~Path_S~\\", ""});
    m.stepPanels = {
        {51, "ФСФМ 407П - Список", {{1, 1, 0, "Маска папки"}}},
        {52, "ФСФМ 407П - Обработка", processSlots()},
    };
    // The action and the archive scanners below reach this handler through exdHandler and answer
    // -1 when it is not there.
    m.makeHandler = [] { return std::make_unique<cEXD_407P>(); };
    ExdFormTypeEntry f;
    f.type = 21;
    f.openWindow = [](cEXD& exd, int32_t formId) { return openF407PWindow(exd, formId); };
    f.model = [](cEXD& exd, int32_t formId, int32_t date) -> std::unique_ptr<ExdFormModel> {
        return std::make_unique<cF407PFormModel>(exd, formId, date);
    };
    m.formTypes.push_back(std::move(f));
    // The receipt view's order of a message, from the order text the journal keeps of it.
    m.actions.push_back({ExdWindow::ReceiptView, "Тест 407", [](const ExdActionContext& c) {
                             auto* h = exdHandler<cEXD_407P>(c.exd);
                             if (!h)
                                 return -1;
                             std::string text = c.text;
                             // Text that already holds a CR LF pair is left as it is. Otherwise a
                             // CR goes in front of each LF, and the step of 2 passes both
                             // characters; a step of 1 would find the same LF again and never end.
                             // In "a\nb\nc" the first CR goes in at 1, the search resumes at 3,
                             // finds the next LF at 4 and resumes at 6.
                             if (text.find("\r\n") == std::string::npos)
                                 for (std::size_t at = 0;
                                      (at = text.find('\n', at)) != std::string::npos; at += 2)
                                     text.insert(at, 1, '\r');
                             G407P_DI g;
                             h->mF407P_ParseOrderText(text, g);
                             return h->mF407P_PrintOrder(g);
                         }});
    m.ownedActions.push_back({ExdWindow::ReceiptView, "Тест 407", "407p",
                              ExdActionAnswer::NotConnected, "Разбор сообщения 407-П", "Тест 407"});
    // The 407-P notices, receipt archives and their containers.
    m.archiveScanners[18] = handlerScanner(&cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P_Uv);
    // The indexes are archive types, and the rules below lead to two of them: a header containing
    // ZRFM to 19, an inner member starting with UVDI to 18. Type 46 has no rule in this module.
    m.archiveScanners[19] = handlerScanner(&cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P);
    m.archiveScanners[46] = handlerScanner(&cEXD_407P::mScanKVT_ARJ_onType_FSFM_407P_ForSend);
    m.ownedArchiveTypes = {{18, "mScanKVT_ARJ_onType_FSFM_407P_Uv"},
                           {19, "mScanKVT_ARJ_onType_FSFM_407P"},
                           {46, "mScanKVT_ARJ_onType_FSFM_407P_ForSend", "ZRFM"}};
    // An archive whose header names it "ZRFM_..." is a 407-P one.
    m.archiveRules = {{.site = ExdArchiveSite::Header,
                       .match = ExdArchiveMatch::Part,
                       .text = "ZRFM",
                       .type = 19,
                       .rank = 100},
                      // A packed archive's member "UVDI..." is its notice.
                      {.site = ExdArchiveSite::Inner,
                       .match = ExdArchiveMatch::Begins,
                       .text = "UVDI",
                       .type = 18,
                       .rank = 450}};
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 21,
                         .owner = "407p",
                         .windowName = "407-П",
                         .ownWindow = true,
                         .sendingByType = false}};
    m.ownedStepKinds = {{51, "407p"}, {52, "407p"}};
    return m;
}

ExdModule p443Module() {
    ExdModule m = exdListModule("443p", {23, "ФМ 443", "fsfm443", 0, 3, ""}, "ФМ 443 - список",
                                "ФМ 443 - обработка",
                                {53, "Сообщения ФМ 443 - список", "*.xml", "", "", 54,
                                 "Сообщения ФМ 443 - ОБРАБОТКА", "~Path_S~\\", ""});
    m.stepPanels = {
        {53, "ФМ 443 - Список", {{1, 1, 0, "Маска папки"}}},
        {54, "ФМ 443 - Обработка", processSlots()},
    };
    m.makeHandler = [] { return std::make_unique<cEXD_443P>(); };
    m.archiveScanners[20] = handlerScanner(&cEXD_443P::mScanKVT_ARJ_onType_FSFM_443P_Uv);
    // This 21 is an archive type and has nothing to do with form type 21 of 407-P: archive types,
    // form types and step kinds are numbered separately.
    m.archiveScanners[21] = handlerScanner(&cEXD_443P::mScanKVT_ARJ_onType_FSFM_443p_FSFM);
    m.ownedArchiveTypes = {{20, "mScanKVT_ARJ_onType_FSFM_443P_Uv", "UVFM443"},
                           {21, "mScanKVT_ARJ_onType_FSFM_443p_FSFM", "RFM443"}};
    // The form opens in the window shared with 349-P, with kind443 giving the differences;
    // cEXD_443P::mFM443_FormRunWindow reaches the same window.
    m.formTypes.push_back(rfm349FormType(kind443()));
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 23,
                         .owner = "443p",
                         .windowName = "443-П",
                         .ownWindow = true,
                         .sendingByType = false}};
    m.ownedStepKinds = {{53, "443p"}, {54, "443p"}};
    return m;
}

ExdModule p349Module() {
    ExdModule m = exdListModule("349p", {26, "Запрос РФМ №349", "fsfm349", 0, 3, ""},
                                "РФМ 349п - список", "РФМ 349п - обработка",
                                {59, "Отбойки РФМ 349П - список", "*.xml", "", "", 60,
                                 "Отбойки РФМ 349П - ОБРАБОТКА", "~Path_S~\\", ""});
    m.makeHandler = [] { return std::make_unique<cEXD_349P>(); };
    m.formTypes.push_back(rfm349FormType(kind349()));
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 26,
                         .owner = "349p",
                         .windowName = "349-П",
                         .ownWindow = true,
                         .sendingByType = false,
                         .forwarder = "mRFM349_FormRunWindow",
                         .forwarderHandler = "349P"}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 26, .treeCompanion = 21, .editMail = true}};
    m.ownedStepKinds = {{59, "349p"}, {60, "349p"}};
    return m;
}

// The barest of these modules: a list module with a handler, the shared form window and its
// claimed numbers. It shows how little another exchange of this pattern has to supply.
ExdModule u4077Module() {
    ExdModule m = exdListModule(
        "4077u", {28, "FSFM4077", "fsfm4077", 0, 3, ""}, "FM4077U - список", "FM4077U - обработка",
        {63, "FM4077U - список", "*.xml", "", "", 64, "FM4077U - ОБРАБОТКА", "~Path_S~\\", ""});
    m.makeHandler = [] { return std::make_unique<cEXD_4077U>(); };
    m.formTypes.push_back(rfm349FormType(kind4077()));
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 28,
                         .owner = "4077u",
                         .windowName = "4077-У",
                         .ownWindow = true,
                         .sendingByType = false}};
    m.ownedStepKinds = {{63, "4077u"}, {64, "4077u"}};
    return m;
}

// Claims a window of its own but gives it no name. The save path has a folder per day: 15 January
// 2024 gives work\ARHForm\FSFM550P\20240115\.
ExdModule p550Module() {
    ExdModule m = exdListModule(
        "550p", {29, "ФСФМ 550П", "fsfm550", 0, 3, ""}, "CB_550P - список", "CB_550P - обработка",
        {65, "ФСФМ 550p - список", "*.xml", "", "", 66, "ФСФМ 550p - ОБРАБОТКА", "~Path_S~\\", ""});
    m.makeHandler = [] { return std::make_unique<cEXD_550P>(); };
    m.formTypes.push_back(rfm349FormType(kind550()));
    // The numbers it owns, with the names the core gives them.
    m.ownedFormTypes = {{.type = 29,
                         .owner = "550p",
                         .windowName = nullptr,
                         .ownWindow = true,
                         .sendingByType = false}};
    // What the core's windows and the form run do for it.
    m.formTypeTraits = {{.type = 29,
                         .editMail = true,
                         .editExtGroups = true,
                         .editExtSavePath = "work\\ARHForm\\FSFM550P\\~y4~~m2~~d2~\\"}};
    m.ownedStepKinds = {{65, "550p"}, {66, "550p"}};
    return m;
}

void assembleNumbers(cEXD& exd) {
    // The entries are function pointers, so the modules are built and registered one at a time, in
    // the order written. A new builder takes effect here once it is added to this list.
    for (ExdModule (*make)() : {p407Module, p443Module, p349Module, u4077Module, p550Module})
        exd.registerModule(make());
}

} // namespace tq::modules::finmon
