// The 365-P file browser window: the tree of files, the regroupings by officer and by client,
// the file list and the settings.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax/tax_365p_files.h"

class QLabel;
class QTabWidget;

namespace tq::modules::tax {

class TaxFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit TaxFilesWindow(cExd365PFiles& files, QWidget* parent = nullptr);

    // "Загрузить" of the "Список" tab.
    void load();
    // Enter or a double click on a node of a tree.
    void view(const tq365pNode* n);
    // "Загрузить" of the officer and client tabs.
    void loadOfficer();
    void loadClient();
    void save();

    kit::TreeView& tree() const { return *tree_; }
    kit::ListView& officers() const { return *officers_; }
    kit::ListView& clients() const { return *clients_; }
    kit::TreeView& officerTree() const { return *officerTree_; }
    kit::TreeView& clientTree() const { return *clientTree_; }
    QTabWidget* pages() const;
    QLabel* countLabel() const { return count_; }

private:
    void showCounts();
    cExd365PFiles& model_;
    kit::TreeView *tree_ = nullptr, *officerTree_ = nullptr, *clientTree_ = nullptr;
    kit::ListView *officers_ = nullptr, *clients_ = nullptr, *files_ = nullptr;
    Queue<tq365pNode> officerDocs_, clientDocs_;
    QLabel *count_ = nullptr, *time_ = nullptr;
};

} // namespace tq::modules::tax
