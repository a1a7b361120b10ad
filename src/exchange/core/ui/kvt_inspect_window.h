// "Отчет об отправке ОЭС": every field of one entry of the main window's receipt list, its
// receipt texts and source data, and its signature details with the signature's structure.
#pragma once

#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

class cEXD;

class KvtInspectWindow : public kit::Window {
    Q_OBJECT
public:
    KvtInspectWindow(cEXD& exd, QKVT& entry, QWidget* parent = nullptr);

    // Whether the tab of that title is shown.
    bool tabShown(std::string_view title) const;
    QString accountText() const;
    QPushButton* view440Button() const { return view440_; }
    QPlainTextEdit* kvt1Text() const { return kvt1_; }
    // Ctrl+S in the first receipt's text.
    int saveKvt1();
    // "Загрузить" of the signature tab.
    int loadSign();
    // "..." of a source-data buffer: 1 and 2 the receipts' sources, 3 the second file buffer.
    void showOrigin(int which);
    const Queue<tqDerNode>& signTree() const { return tree_; }

private:
    QPlainTextEdit* textBox(kit::Form& f, std::string_view text);

    cEXD& exd_;
    QKVT& e_;
    QKVT shown_; // what the entries show (the list keeps its entry as it is)
    std::string account_;
    Queue<tqDerNode> tree_;
    kit::TreeView* treeView_ = nullptr;
    QPlainTextEdit* kvt1_ = nullptr;
    QPushButton* view440_ = nullptr;
};

int kvtInspectWindow(cEXD& exd, QKVT& entry);

} // namespace tq
