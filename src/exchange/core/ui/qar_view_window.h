// "mView_qAR Запись": one entry of the incoming-archive list, its fields, its content as text
// or as an archive listing, its content as received, and the lists the regulator handlers
// attached to it (tax-service messages, reserve-requirement files, 365-P and customs records,
// the files a territorial office's notice names). It changes nothing in the entry.
#pragma once

#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"
#include "platform/report.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;
class QTabWidget;
class QPushButton;

namespace tq {

class cEXD;

struct tqArjRow {
    cstring<256> NAME;
    int32_t SIZE = 0; // before packing
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t METHOD = 0;
    int32_t PACKED = 0;
    int32_t RATIO = 0; // packed size in per cent of the original
    int32_t FILETYPE = 0;
    cstring<15> SZCRC;
    int32_t OFFSET = 0;
    cstring<256> SZDESC;
};
TQ_RECORD(tqArjRow, TQ_FIELD(NAME), TQ_FIELD(SIZE), TQ_FIELD(DATE).asKind(Kind::Date),
          TQ_FIELD(TIME).asKind(Kind::Time), TQ_FIELD(METHOD), TQ_FIELD(PACKED), TQ_FIELD(RATIO),
          TQ_FIELD(FILETYPE), TQ_FIELD(SZCRC), TQ_FIELD(OFFSET), TQ_FIELD(SZDESC))

// One archive member as the archive lists show it.
tqArjRow arjRowOf(const tqArjMember& m);

// One element of a message text read into the tag queue, as "Запись РФМ 349" lists it.
struct tqTagRow {
    cstring<128> SZFIELD;
    cstring<255> SZVALUE;
};
TQ_RECORD(tqTagRow, TQ_FIELD(SZFIELD).name("Поле"), TQ_FIELD(SZVALUE).name("Значение"))

class QArViewWindow : public kit::Window {
    Q_OBJECT
public:
    QArViewWindow(cEXD& exd, const QAR& entry, QWidget* parent = nullptr);
    // "Печать" of the text tab: the print options, then the text in Courier New.
    void print();
    // The text as pages of Courier New lines (the report "P633$REPORT").
    report::Report textReport() const;
    QTabWidget* sheet() const { return sheet_; }
    const Queue<tqArjRow>& members() const { return members_; }
    bool tabShown(std::string_view title) const;
    QPushButton* tbsvkButton() const { return tbsvk_; }
    // Enter or a double click on a row of a handler's list (1-based position).
    void chooseFns(std::size_t pos);
    void choose365p(std::size_t pos);
    void chooseCustoms(std::size_t pos);
    // A tax-service row's texts and its text read into the tag queue ("Запись РФМ 349").
    static void fillTags(std::string_view text, Queue<tqTagRow>& rows);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The action of a regulator module by its name, handed the entry and the chosen row.
    void action(std::string_view name, std::size_t row);
    cEXD& exd_;
    const QAR& entry_;
    std::string content_;
    Queue<tqArjRow> members_;
    QTabWidget* sheet_ = nullptr;
    QPushButton* tbsvk_ = nullptr;
};

// cEXD.mView_qAR: the window, modal; 0.
int qArViewWindow(cEXD& exd, const QAR& entry);

} // namespace tq
