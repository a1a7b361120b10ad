// "Список файлов Форм отчетности": the output files of the reporting forms in a date range;
// an entry's text file is opened in the text viewer, its files copied into the report folders.
#pragma once

#include "exchange/core/exd_form_files.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

class QDateEdit;
class QLabel;

namespace tq {

class cEXD;

class FormFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit FormFilesWindow(cEXD& exd, QWidget* parent = nullptr);

    void setRange(int32_t from, int32_t to);
    void query();
    void openText();
    void copyText();
    void copyReport();
    void copyForm();
    int32_t from() const { return from_; }
    int32_t to() const { return to_; }
    QString weekday(int n) const; // 1 "С", 2 "По"
    kit::ListView& list() const { return *list_; }
    Queue<tqFormFile>& files() { return files_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    const tqFormFile* selected();
    void showRange();

    cEXD& exd_;
    Queue<ZN_EXDList> forms_;
    Queue<tqFormFile> files_;
    int32_t from_ = 0, to_ = 0;
    QDateEdit *fromEdit_ = nullptr, *toEdit_ = nullptr;
    QLabel *fromDay_ = nullptr, *toDay_ = nullptr, *count_ = nullptr;
    kit::ListView* list_ = nullptr;
};

// cEXD.mFormFilesWindow: asks the rights hook, then the window, modal; 0.
int formFilesWindow(cEXD& exd);

} // namespace tq
