// "Ошибки почтового агента": the errors of a failed mail run, one row each (the step of the
// run and its text, the code and its description), the description of the current row in
// full under the list, and "Закрыть".
#pragma once

#include "net/mail/error_report_row.h"
#include "platform/ui/kit.h"

class QHeaderView;
class QPlainTextEdit;

namespace tq {

class MailErrorWindow : public kit::Window {
    Q_OBJECT
public:
    explicit MailErrorWindow(const Queue<ErrorReportRow>& rows, QWidget* parent = nullptr);

    kit::ListView& list() const { return *list_; }
    // The headings over the column groups ("Строка задания", "Ошибка").
    QHeaderView* groups() const { return groups_; }
    QString description() const;

private:
    void showRow(std::size_t pos);
    void fitGroups();

    Queue<ErrorReportRow> rows_;
    kit::ListView* list_ = nullptr;
    QHeaderView* groups_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace tq
