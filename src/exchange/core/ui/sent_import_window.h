// "Импорт записей из файла (TXT)": sent records read from "DATA\in_Sent.txt" (name-value pairs,
// a record a line), shown, and added to the sent file with new identifiers.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class SentImportWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SentImportWindow(cEXD& exd, QWidget* parent = nullptr);
    void load();
    void import();
    const Queue<ZN_EXDSent>& records() const { return records_; }

private:
    cEXD& exd_;
    Queue<ZN_EXDSent> records_;
    kit::ListView* list_ = nullptr;
};

// 1 when records were imported and the window closed by the import, 0 otherwise.
int sentImportWindow(cEXD& exd, QWidget* parent = nullptr);

} // namespace tq
