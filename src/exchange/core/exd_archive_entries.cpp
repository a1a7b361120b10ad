// Archive entries into receipts: the currency-control department's move and run-over steps,
// the release of the receipt list and the forwarding methods through which the archive
// dispatcher and the form runner reach the 349-P, currency-control and deal-passport handlers.
//
// The handlers belong to the regulator modules; a forwarding method asks the module registry for
// the handler that offers its interface. One whose handler is not registered (or does not offer
// the service) logs it and answers EXD_NOT_AVAILABLE: nothing is filed, moved or reported
// handled in its place.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_handler_349p.h"
#include "exchange/core/exd_handler_divbk.h"
#include "exchange/core/exd_handler_ps.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <string>

namespace tq {

namespace {

// The form type of the file-from-list window, as the owners table names it.
int32_t fileFromListType(const ExdModules& modules) {
    for (const ExdFormTypeOwner& o : modules.formTypeOwners())
        if (std::string_view(o.owner) == "filefromlist")
            return o.type;
    return 0;
}

// The result of a forwarded call: a handler that is missing or does not offer the service
// is logged, and the caller gets EXD_NOT_AVAILABLE.
int forwarded(cEXD& exd, int rc, const char* method, const char* handler) {
    if (rc == EXD_NOT_AVAILABLE)
        ExdModules::unprovidedHandler(exd, method, handler);
    return rc;
}

} // namespace

#define TQ_FORWARD(Iface, handlerName, method, call)                                               \
    do {                                                                                           \
        mInit();                                                                                   \
        Iface* h = modules().handler<Iface>();                                                     \
        return forwarded(*this, h ? h->call : EXD_NOT_AVAILABLE, method, handlerName);             \
    } while (0)

int cEXD::mMove_qAr_qKVT_FromList(Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    mInit();
    (void)journal().mOpenFile_KVT();
    (void)journal().mOpenFile_GF();
    static const char* kMethod = "mMove_qAr_qKVT_FromList";
    const int32_t fromList = fileFromListType(modules());
    int result = 0;
    for (std::size_t i = 1; i <= qAr.records(); ++i) {
        QAR& e = qAr[i];
        if (e.LTYPE != fromList)
            continue;
        mWStatus_Step("Обработка " + std::string(trimRight(e.NAME.view())));
        if (e.ID_LIST == 0) {
            mLog(std::string("!! ") + kMethod + " pqAR.ID_List = 0, пропускаем, ошибка", 1);
            continue;
        }
        Queue<ZN_EXDList> forms;
        journal().mFill_qList_ByID(e.ID_LIST, forms);
        if (forms.empty() || forms[1].szCode.view() != "DIVBK")
            continue;
        int32_t number = 0;
        if (e.SZTIED == "1")
            number = 1;
        else if (e.SZTIED == "2")
            number = 2;
        else {
            mLog(std::string(kMethod) + " DIVBK - нераспознан TIED = " + e.SZTIED.str(), 1);
            continue;
        }
        auto* h = modules().handler<ExdHandlerDIVBK>();
        int rc = forwarded(*this, h ? h->mMove_qAr_qKVT_DIVBK(e, qKVT, number) : EXD_NOT_AVAILABLE,
                           kMethod, "DIVBK");
        if (rc == EXD_NOT_AVAILABLE)
            result = EXD_NOT_AVAILABLE;
    }
    return result;
}

int cEXD::mRunOver_qKVT_FromList(Queue<QKVT>& qKVT, int32_t value1, int32_t value2,
                                 int32_t value3) {
    mInit();
    static const char* kMethod = "mRunOver_qKVT_FromList";
    const int32_t fromList = fileFromListType(modules());
    int result = 0;
    for (std::size_t i = 1; i <= qKVT.records(); ++i) {
        QKVT& e = qKVT[i];
        if (e.LTYPE != fromList)
            continue;
        if (e.SZDESCR != "DIVBK") {
            message("Ошибка приема квитанций",
                    "Квитанции вида \"" + e.SZDESCR.str() +
                        "\" из списка не разбираются: разберите их вручную.||Подробности: " +
                        e.SZDESCR.str() + " не обрабатывается (mRunOver_qKVT_FromList)",
                    Icon::Warning);
            continue;
        }
        auto* h = modules().handler<ExdHandlerDIVBK>();
        int rc = forwarded(*this,
                           h ? h->mRunOver_Curr_qKVT_FromList(qKVT, i, value1, value2, value3)
                             : EXD_NOT_AVAILABLE,
                           kMethod, "DIVBK");
        if (rc == EXD_NOT_AVAILABLE)
            result = EXD_NOT_AVAILABLE;
    }
    return result;
}

int cEXD::mFree_qKVT(Queue<QKVT>& qKVT) {
    mInit();
    for (std::size_t i = 1; i <= qKVT.records(); ++i) {
        QKVT& e = qKVT[i];
        for (char** block : {&e.GBUFF1.PTR, &e.GBUFF2.PTR, &e.LBINPTR})
            if (*block)
                PCIO->mHeapFree(*block);
    }
    qKVT.free();
    return 0;
}

int cEXD::mFree_qArBuff_Fwd(ExdList& list) {
    TQ_FORWARD(ExdFinmon, "ФСФМ", "mFree_qArBuff", mFree_qArBuff(list));
}

int cEXD::mScanKVT_ARJ_onType_PS_UVXML(QAR& entry, Queue<QAR>& qAr) {
    TQ_FORWARD(ExdHandlerPS, "PS", "mScanKVT_ARJ_onType_PS_UVXML",
               mScanKVT_ARJ_onType_PS_UVXML(entry, qAr));
}
int cEXD::mPS_GetRNKOByPS(std::string_view passport, std::string& rnko) {
    TQ_FORWARD(ExdHandlerPS, "PS", "mGetRNKOByPS", mGetRNKOByPS(passport, rnko));
}
int cEXD::mScanKVT_ARJ_onType_FSFM349(QAR& entry, Queue<QAR>& qAr) {
    TQ_FORWARD(ExdHandler349P, "349P", "mScanKVT_ARJ_onType_FSFM349",
               mScanKVT_ARJ_onType_FSFM349(entry, qAr));
}
int cEXD::mScanKVT_ARJ_onType_FSFM349p_Uv(QAR& entry, Queue<QAR>& qAr) {
    TQ_FORWARD(ExdHandler349P, "349P", "mScanKVT_ARJ_onType_FSFM349p_Uv",
               mScanKVT_ARJ_onType_FSFM349p_Uv(entry, qAr));
}
int cEXD::mScanKVT_ARJ_onType_DIVBK_KVIT(QAR& entry, Queue<QAR>& qAr) {
    TQ_FORWARD(ExdHandlerDIVBK, "DIVBK", "mScanKVT_ARJ_onType_DIVBK_KVIT",
               mScanKVT_ARJ_onType_DIVBK_KVIT(entry, qAr));
}
int cEXD::mScanKVT_ARJ_onType_DIVBK_Uv(QAR& entry, Queue<QAR>& qAr) {
    TQ_FORWARD(ExdHandlerDIVBK, "DIVBK", "mScanKVT_ARJ_onType_DIVBK_Uv",
               mScanKVT_ARJ_onType_DIVBK_Uv(entry, qAr));
}
int cEXD::mMove_qAr_qKVT_FSFM349(Queue<QAR>& qAr, Queue<QKVT>& qKVT) {
    TQ_FORWARD(ExdHandler349P, "349P", "mMove_qAr_qKVT_FSFM349", mMove_qAr_qKVT_FSFM349(qAr, qKVT));
}
int cEXD::mDIVBK_GetUKUD_From_FN(std::string_view fileName, std::string& RNKO, std::string& DTMO,
                                 std::string& OKUD) {
    TQ_FORWARD(ExdHandlerDIVBK, "DIVBK", "mDIVBK_GetUKUD_From_FN",
               mDIVBK_GetUKUD_From_FN(fileName, RNKO, DTMO, OKUD));
}
int cEXD::mDIVBK_GetOKUD_RNKO_From_FN(std::string_view fileName, std::string& OKUD,
                                      std::string& RNKO) {
    TQ_FORWARD(ExdHandlerDIVBK, "DIVBK", "mDIVBK_GetOKUD_RNKO_From_FN",
               mGetOKUD_RNKO_From_FN(fileName, OKUD, RNKO));
}
int cEXD::mRFM349_GetArhPath(std::string_view base, int32_t date, std::string_view fileName,
                             std::string& out) {
    TQ_FORWARD(ExdHandler349P, "349P", "mRFM349_GetArhPath",
               mGetArhPath(base, date, fileName, out));
}
int cEXD::mRFM349_FormRunWindow(int32_t formId) {
    TQ_FORWARD(ExdHandler349P, "349P", "mRFM349_FormRunWindow", mFormRunWindow(formId));
}
int cEXD::mRFM349_RunOver_qKVT(Queue<QKVT>& qKVT, int32_t value1, int32_t value2) {
    TQ_FORWARD(ExdHandler349P, "349P", "mRFM349_RunOver_qKVT", mRunOver_qKVT(qKVT, value1, value2));
}
int cEXD::mRFM349_SplitFileName(std::string_view fileName, std::string& part1, std::string& part2,
                                std::string& part3) {
    TQ_FORWARD(ExdHandler349P, "349P", "mRFM349_SplitFileName",
               mSplitFileName(fileName, part1, part2, part3));
}
int cEXD::mRFM349_WriteKVIT(const QAR& message) {
    TQ_FORWARD(ExdHandler349P, "349P", "mRFM349_WriteKVIT", mWriteKVIT(message));
}

#undef TQ_FORWARD

} // namespace tq
