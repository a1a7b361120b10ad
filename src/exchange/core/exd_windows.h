// ExdWindows: the windows of the exchange core as the exchange object opens them. The
// exchange core's window library implements them and binds them at start-up
// (ExdWindows::bind); unbound, each opener answers that the window is not available.
#pragma once

#include "exchange/core/exd_object.h"
#include "platform/bound_windows.h"

#include <cstdint>

namespace tq {

class cEXD;
struct tqFtsExt;
struct QKVT;
class ExdFormModel;

class ExdWindows : public BoundWindows<ExdWindows> {
public:
    virtual ~ExdWindows() = default;
    // The exchange main window "Список Форм" (opened in the frame; 0 when it opened).
    virtual int mExchangeMainWindow(cEXD& exd) = 0;
    // The group files window "Групповые файлы".
    virtual int mGroupFilesWindow(cEXD& exd) = 0;
    // "Дополнительные пути" for one entry and message kind: 1 when confirmed.
    virtual int mEditExtPaths(cEXD& exd, tqFtsExt& entry, int32_t kind) = 0;
    // The bank-control send window "Дата отчета" of a form; returns when it closes.
    // The receipt-entry inspector "Отчет об отправке ОЭС"; returns when it closes.
    virtual int mViewKVT(cEXD& /*exd*/, QKVT& /*entry*/) { return EXD_NOT_AVAILABLE; }
    // "TPS2TXT": the journal export buttons; returns when it closes.
    virtual int mTps2TxtWindow(cEXD& /*exd*/) { return EXD_NOT_AVAILABLE; }
    virtual int mVBK_SendWindow(cEXD& /*exd*/, int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }
    // "Просмотр": the settings file as text; returns when it closes.
    virtual int mViewIniFile(cEXD& /*exd*/) { return EXD_NOT_AVAILABLE; }
    // A module's form window bound to its form model (defaults, listing, "Дальше"); returns
    // when it closes.
    virtual int mModuleFormWindow(cEXD& /*exd*/, int32_t /*formId*/, ExdFormModel& /*model*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
