// The request tree window of the tax-service form: the period, "Загрузить", the tree by client
// and the client search.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax/tax_request_tree.h"

class QDateEdit;
class QLabel;
class QLineEdit;

namespace tq::modules::tax {

class TaxTreeWindow : public kit::Window {
    Q_OBJECT
public:
    TaxTreeWindow(cExd440PRequestTree& tree, QWidget* parent = nullptr);

    void load();
    // Enter or a double click on a row of the tree.
    void view(std::size_t pos);
    // The right button's menu on a row: the item chosen (1 ...), 0 none.
    void popupItem(std::size_t pos, int item);
    // The popup's text for a row.
    std::string popupText(std::size_t pos) const;
    void search(const std::string& text);

    kit::TreeView& tree() const { return *tree_; }
    kit::ListView& found() const { return *found_; }

private:
    void showTarget(const cExd440PRequestTree::ViewTarget& t);
    void setPeriod();
    cExd440PRequestTree& model_;
    QDateEdit *from_ = nullptr, *to_ = nullptr;
    QLabel *fromDay_ = nullptr, *toDay_ = nullptr;
    QLineEdit* search_ = nullptr;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* found_ = nullptr;
    Queue<tq440pTreeClient> foundList_;
    // The lists of the pages "Sent2" and "EXDSent", made when "..." shows them.
    Queue<tq440pTreeDocRow> docList_;
    Queue<tq440pTreeSentRow> sentList_;
    kit::ListView* docs_ = nullptr;
    kit::ListView* sent_ = nullptr;
    bool hiddenShown_ = false;
    void fillHiddenLists();
    std::vector<QWidget*> hidden_;
};

} // namespace tq::modules::tax
