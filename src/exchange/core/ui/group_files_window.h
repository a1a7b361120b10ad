// The group files window "Групповые файлы": the group files of a year with the number of sent
// reports each carries; a group file without sent reports can be deleted.
#pragma once

#include "exchange/core/exd_desk_records.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

// One row of the year entry.
struct tqGFYear {
    int32_t LYEAR = 0;
};
TQ_RECORD(tqGFYear, TQ_FIELD(LYEAR))

class GroupFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit GroupFilesWindow(cEXD& exd, QWidget* parent = nullptr);
    // "Загрузить": the group files of the year (0: every year).
    void load();
    // Deletes the group file of the row, after the question: true when it went.
    bool deleteRow(std::size_t pos);
    const Queue<tqGFRow>& rows() const { return rows_; }
    tqGFYear year;

private:
    cEXD& exd_;
    Queue<tqGFRow> rows_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
