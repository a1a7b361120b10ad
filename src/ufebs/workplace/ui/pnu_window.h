// PnuWindow: "PNU" - the PNU lists as loaded: the folder setting, the tab "Отчет" with the
// entries and the tab "Файлы (n)" with the workbooks they came from; Enter on a workbook opens
// it with its associated program.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/workplace_lists.h"

namespace tq {

class cUFEBC;

// A workbook of the list: its rows taken and its date, time and size.
struct tqPnuFile {
    int32_t ID = 0;
    cstring<255> SZFULLNAME;
    int32_t LRECS = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int64_t LSIZE = 0;
};
TQ_RECORD(tqPnuFile, TQ_FIELD(ID), TQ_FIELD(SZFULLNAME), TQ_FIELD(LRECS), TQ_FIELD(LDATE),
          TQ_FIELD(LTIME), TQ_FIELD(LSIZE))

class PnuWindow : public kit::Window {
    Q_OBJECT
public:
    explicit PnuWindow(cUFEBC& u, QWidget* parent = nullptr);
    kit::ListView* entries() const { return entries_; }
    kit::ListView* files() const { return files_; }

private:
    cUFEBC& u_;
    Queue<tqPNU> rows_;
    Queue<tqPnuFile> fileRows_;
    kit::ListView* entries_ = nullptr;
    kit::ListView* files_ = nullptr;
};

} // namespace tq
