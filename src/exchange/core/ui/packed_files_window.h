// "тест 407П": the files packed into one text ("!?:" + name + CR LF + data, one after the
// other), listed with their data.
#pragma once

#include "platform/ui/kit.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace tq {

struct tqPackedFileRow {
    cstring<64> SZFN;
    cstring<256> SZDATA; // the start of the data, as the list shows it
};
TQ_RECORD(tqPackedFileRow, TQ_FIELD(SZFN), TQ_FIELD(SZDATA))

class PackedFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit PackedFilesWindow(std::string_view text, QWidget* parent = nullptr);
    const Queue<tqPackedFileRow>& rows() const { return rows_; }
    kit::ListView& list() const { return *list_; }
    // The data of the selected file as the text box shows it.
    QString shownData() const;
    // Shows the data of the file at a 1-based position.
    void show(std::size_t pos);

private:
    Queue<tqPackedFileRow> rows_;
    std::vector<std::string> data_;
    kit::ListView* list_ = nullptr;
    QPlainTextEdit* box_ = nullptr;
};

// cEXD.mViewPackedFiles: the window over the text, until it closes.
int viewPackedFiles(std::string_view text);

} // namespace tq
