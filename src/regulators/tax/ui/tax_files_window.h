// The 365-P file browser window: the tree of files, the regroupings by officer and by client,
// the file list and the settings.
#pragma once

#include "platform/ui/kit.h"
#include "platform/ui/workers.h"
#include "regulators/tax/tax_365p_files.h"

#include <atomic>

class QCheckBox;
class QDate;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tq::modules::tax {

class TaxFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit TaxFilesWindow(cExd365PFiles& files, QWidget* parent = nullptr);
    ~TaxFilesWindow() override;

    // "Загрузить" of the "Список" tab.
    void load();
    // Enter or a double click on a node of a tree: a document in the 365-P document window, a
    // receipt or notice list in the receipt-list window, another text in a box.
    void view(const tq365pNode* n);
    // Enter on an entry (1-based) of the "Файлы" tab: its name's parts in the file-name window.
    void viewFileName(std::size_t pos);
    // "Загрузить" of the officer and client tabs.
    void loadOfficer();
    void loadClient();
    void save();
    // "Распознать": the files the index does not hold are read and appended to it on a worker;
    // "Прервать" asks and stops it after the files in hand.
    void recogniseMissing();
    void askStop();
    // The check box of the index: opens or closes it at once.
    void useIndex(bool on);
    // Returns once "Распознать" has ended and its result is shown.
    void waitWork() { workers_.waitAll(); }

    kit::TreeView& tree() const { return *tree_; }
    kit::ListView& officers() const { return *officers_; }
    kit::ListView& clients() const { return *clients_; }
    kit::TreeView& officerTree() const { return *officerTree_; }
    kit::TreeView& clientTree() const { return *clientTree_; }
    QTabWidget* pages() const;
    QLabel* countLabel() const { return count_; }
    QPushButton* recogniseButton() const { return recognise_; }
    QLabel* missingLabel() const { return missing_; }
    QLabel* fromWords() const { return fromWords_; }
    QLabel* toWords() const { return toWords_; }
    kit::ListView& fileList() const { return *files_; }

private:
    static std::string inWords(const QDate& d);
    void showCounts();
    void showRecognise();
    void refreshViews();
    cExd365PFiles& model_;
    kit::TreeView *tree_ = nullptr, *officerTree_ = nullptr, *clientTree_ = nullptr;
    kit::ListView *officers_ = nullptr, *clients_ = nullptr, *files_ = nullptr;
    Queue<tq365pNode> officerDocs_, clientDocs_;
    QLabel *count_ = nullptr, *time_ = nullptr, *missing_ = nullptr;
    QLabel *fromWords_ = nullptr, *toWords_ = nullptr;
    QPushButton *recognise_ = nullptr, *stop_ = nullptr, *load_ = nullptr;
    QCheckBox* use_ = nullptr;
    std::atomic<bool> stopped_{false};
    kit::Workers workers_{1};
};

} // namespace tq::modules::tax
