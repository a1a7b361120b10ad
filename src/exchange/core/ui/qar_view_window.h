// "mView_qAR Запись": one entry of the incoming-archive list, its fields, its content as text
// or as an archive listing, and its content as received. It changes nothing in the entry.
#pragma once

#include "exchange/core/exd.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;
class QTabWidget;

namespace tq {

struct tqArjRow {
    cstring<256> NAME;
    int32_t SIZE = 0; // before packing
    int32_t DATE = 0;
    int32_t TIME = 0;
};
TQ_RECORD(tqArjRow, TQ_FIELD(NAME), TQ_FIELD(SIZE), TQ_FIELD(DATE).asKind(Kind::Date),
          TQ_FIELD(TIME).asKind(Kind::Time))

class QArViewWindow : public kit::Window {
    Q_OBJECT
public:
    QArViewWindow(cEXD& exd, const QAR& entry, QWidget* parent = nullptr);
    // "Печать" of the text tab: the print options, then the text in Courier New.
    void print();
    QTabWidget* sheet() const { return sheet_; }
    const Queue<tqArjRow>& members() const { return members_; }
    bool tabShown(std::string_view title) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    cEXD& exd_;
    const QAR& entry_;
    std::string content_;
    Queue<tqArjRow> members_;
    QTabWidget* sheet_ = nullptr;
};

// cEXD.mView_qAR: the window, modal; 0.
int qArViewWindow(cEXD& exd, const QAR& entry);

} // namespace tq
