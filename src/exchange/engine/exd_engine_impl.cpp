#include "exchange/engine/exd_engine_impl.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "crypto/verba/wbotho.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/run_log.h"
#include "exchange/engine/steps/step_editor_windows.h"
#include "exchange/engine/tools/key_tool_windows.h"
#include "formats/arj/unarj.h"

namespace tq {

namespace {

std::string padded(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

} // namespace

int cExdEngine::mFill_qDefSteps(int32_t flag) {
    if (!PCEXD || !PCEXD->PQDEFSTEPS)
        return 0;
    Queue<tqDefStep>& q = *PCEXD->PQDEFSTEPS;
    if (flag != 0)
        q.free();
    if (!q.empty())
        return 0;
    // The transport of type 3 keeps the name of the selected file when so set.
    const bool keepName = PCEXD->SZTRANSPORTTYPE == "3" && PCEXD->FUTA_KLIKOTXTKEEPFN != 0;
    struct Row {
        int32_t sort, step;
        const char* name;
        std::string p1, p2, p3;
        int32_t status;
    };
    const Row rows[] = {
        {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1", 1},
        {8, 1, "Загрузить файл в память",
         "~path~\\data\\~Code~\\rezult\\~y4~~m2~~d2~\\~RepType~\\~BankRegn~~NumFil~~m1~."
         "~SenderType~~Code[2]~~d1~",
         "mf~NumForm~", "", 1},
        {9, 22, "Показать контрольную сумму", "", "mf~NumForm~", "", 1},
        {10, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~",
         padded("B:", 33) + "~VerbaVirtualDisk~", 1},
        {11, 3, "Зашифровать память",
         padded("~VerbaCode~", 33) + padded("B:", 33) + "~VerbaVirtualDisk~", "mf~NumForm~",
         "~VerbaCodeFor~", 1},
        {12, 4, "Записать память в файл",
         keepName ? "~Path_S~\\~FileName~" : "~Path_S~\\~SendTo~.~NumForm~~RepType~~d1~",
         "mf~NumForm~", "1", 1},
        {13, 5, "Запустить внешнюю программу", "~AstraPath~~AstraEXE~ ~AstraBox~", "~AstraPath~",
         "01", 0},
        {14, 35, "Закрыть задание", "", "", "", 1},
    };
    for (const Row& r : rows) {
        tqDefStep s;
        s.ID_LIST = 0;
        s.LSORT = r.sort;
        s.LSTEP = r.step;
        s.SZSTEP = r.name;
        s.SZPARAM1 = r.p1;
        s.SZPARAM2 = r.p2;
        s.SZPARAM3 = r.p3;
        s.LSTATUS = r.status;
        s.LFLAG = 0;
        q.add(s);
    }
    return 0;
}

int cExdEngine::mFormRunWindow(int32_t formId) {
    FormRunWindows* w = FormRunWindows::bound();
    if (!PCEXD || !w)
        return EXD_NOT_AVAILABLE;
    return w->openFormWindow(*PCEXD, formId);
}

int cExdEngine::mSetSign(int32_t kind, std::string& key, std::string& alias) {
    if (!PCEXD)
        return 0;
    return cExdKeys(*PCEXD).mSetSign(kind, key, alias);
}

int cExdEngine::mSetCrypt_Short(int32_t kind, std::string& own, std::string& recipient,
                                std::string& errorText) {
    if (!PCEXD)
        return 0;
    return cExdKeys(*PCEXD).mSetCrypt_Short(kind, own, recipient, errorText);
}

// ---- The step editor and the viewers the main window opens ------------------------------

int cExdEngine::mStepEditor(const ZN_EXDList& form, int32_t /*mode*/) {
    StepEditorWindows* w = StepEditorWindows::bound();
    if (!PCEXD || !w)
        return EXD_NOT_AVAILABLE;
    return w->stepEditor(*PCEXD, form.ID);
}

namespace {

// The exchange object's member viewer (cEXD.mViewArjMember): the member read as XML into a
// tag queue named after it, shown in the tag window and freed.
int viewArjMember(void* /*exd*/, const qArjList* entry, const char* data, uint32_t size) {
    if (!entry || !data)
        return 0;
    cXML xml;
    tqXML q;
    xml.mBuff2XML(q, entry->SZFN.view(), std::string_view(data, size), entry->SZFN.view());
    xml.mViewXMLQueue(q);
    xml.mFreeQueue(q);
    return 0;
}

} // namespace

int cExdEngine::mViewArjFile(std::string_view path) {
    return mViewArjFileXml(PCEXD, path);
}

int mViewArjFileXml(cEXD* exd, std::string_view path) {
    cUnArj arj;
    arj.PTRVIEWCLASS = exd;
    arj.PTRVIEWFUNCTION = &viewArjMember;
    return arj.mARJ_ViewFile(path, 1);
}

// ---- Key tools --------------------------------------------------------------------------

int cExdEngine::mTestSign(int32_t signKind, int32_t cryptKind) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->testSign(*PCEXD, signKind ? signKind : 1, cryptKind ? cryptKind : 1)
                      : EXD_NOT_AVAILABLE;
}
int cExdEngine::mTestSignWindow(std::string_view folder, std::string_view key) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->testSignFolder(*PCEXD, folder, key) : EXD_NOT_AVAILABLE;
}
int cExdEngine::mTestCryptWindow(std::string_view folder) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->testCryptFolder(*PCEXD, folder) : EXD_NOT_AVAILABLE;
}
int cExdEngine::mDecryptFileWindow(int32_t kind) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->decryptFile(*PCEXD, kind) : EXD_NOT_AVAILABLE;
}
int cExdEngine::mSignKeyDirsWindow(std::string_view dirs, std::string_view keyFolder) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->signKeyDirs(*PCEXD, dirs, keyFolder) : EXD_NOT_AVAILABLE;
}
int cExdEngine::mGenKeysWindow() {
    KeyToolWindows* w = KeyToolWindows::bound();
    return PCEXD && w ? w->genKeys(*PCEXD) : EXD_NOT_AVAILABLE;
}
int cExdEngine::mViewTextWindow(std::string_view error, std::string_view text,
                                std::string_view line1, std::string_view line2) {
    KeyToolWindows* w = KeyToolWindows::bound();
    return w ? w->viewText(error, text, line1, line2) : EXD_NOT_AVAILABLE;
}

// ---- Receipt intake ----------------------------------------------------------------------------

cExdEngine::~cExdEngine() = default;

cExdIntake& cExdEngine::intake() {
    if (!intake_)
        intake_ = std::make_unique<cExdIntake>(*PCEXD);
    return *intake_;
}

cExdIntake* cExdEngine::intakeOf(cEXD& exd) {
    auto* engine = dynamic_cast<cExdEngine*>(exd.PCENGINE);
    return engine && engine->PCEXD ? &engine->intake() : nullptr;
}

int cExdEngine::mScanInFolders(ExdReceiptLists& lists) {
    return PCEXD ? intake().mScanOutFolders(lists) : EXD_NOT_AVAILABLE;
}

int cExdEngine::mSearchKVTFiles(ExdReceiptLists& lists) {
    return PCEXD ? intake().mSearchKVTFiles(lists) : EXD_NOT_AVAILABLE;
}

// ---- After the search: mover, run over receipts, receipt print, run log -------------------

int cExdEngine::mMove_qAr_qKVT_Main(ExdReceiptLists& lists) {
    if (!PCEXD)
        return EXD_NOT_AVAILABLE;
    return ExdIntake(*PCEXD, lists).mMove_qAr_qKVT_Main();
}

int cExdEngine::mRunOverKVT_ThenMail(ExdReceiptLists& lists) {
    if (!PCEXD)
        return EXD_NOT_AVAILABLE;
    return ExdIntake(*PCEXD, lists).mRunOverKVT_ThenMail();
}

int cExdEngine::mUnloadSlotKeys() {
    // A binding that never started holds no keys; one that failed is not asked.
    if (PCEXD && PCEXD->PCWBOTHO && !PCEXD->FWBOTHOERROR)
        (void)PCEXD->PCWBOTHO->mResetKeys(-1);
    return 0;
}

int cExdEngine::mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode) {
    if (!PCEXD)
        return EXD_NOT_AVAILABLE;
    PCEXD->mInit();
    ExdReceiptLists none;
    return ExdIntake(*PCEXD, none).mPrintKVTByID(idSent, subType, fromFiles, mode);
}

int cExdEngine::mViewKVTBuffer(int32_t formId) {
    if (!PCEXD || !RunLog::window)
        return EXD_NOT_AVAILABLE;
    return RunLog::window(*PCEXD, formId);
}

int cExdEngine::mReportKVT(ExdReceiptLists& lists, std::size_t pos) {
    if (!PCEXD)
        return EXD_NOT_AVAILABLE;
    for (std::size_t i = 1; i <= lists.qKVT.records(); ++i)
        lists.qKVT[i].FTOPRINT = pos == 0 || pos == i ? 1 : 0;
    ExdIntake intake(*PCEXD, lists);
    int rc = intake.mReportKVT(lists.qKVT, lists.printer, 1, lists.printCopies, lists.preview);
    for (QKVT& k : lists.qKVT)
        k.FTOPRINT = 0;
    return rc;
}

void registerExchangeEngine(cEXD& exd) {
    exd.registerEngine([] { return std::make_unique<cExdEngine>(); });
    // The modules read received archives outside a search through the intake's services.
    exd.registerIntake([](cEXD& x) { return std::make_unique<cExdIntake>(x); });
    // A form of type 25 ("Файл из списка") is sent from the exchange core's own window over the
    // files of its folder (mFileFromList_FormRunWindow), never step by step; its receipts stay
    // with the currency-control module.
    ExdModule fromList;
    fromList.name = "filefromlist";
    fromList.formTypes.push_back(
        {25, [](cEXD& e, int32_t formId) { return e.mVBK_SendWindow(formId); }, {}, {}});
    fromList.intakeKinds.push_back({
        .formType = 25,
        .ownMove = true,
        .moves = {{90, "mMove_qAr_qKVT_FromList",
                   [](ExdIntake& r) { return r.exd.mMove_qAr_qKVT_FromList(r.lists.qAr, r.lists.qKVT); }}},
        .save = ExdIntakeSave::Parse,
        .parse = {30, "mRunOver_qKVT_FromList",
                  [](ExdIntake& r) {
                      return r.exd.mRunOver_qKVT_FromList(r.lists.qKVT, r.fPrint, 0, 0);
                  }},
    });
    exd.registerModule(std::move(fromList));
}

} // namespace tq
