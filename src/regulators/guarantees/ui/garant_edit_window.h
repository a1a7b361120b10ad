// "Гарантия": the guarantee editor - the guarantor with its signers, the guarantee with its
// principal, the customs office with the goods and excise-stamp lists.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "regulators/guarantees/cexd_bg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace tq::modules::guarantees {

class GarantEditWindow : public kit::Window {
    Q_OBJECT
public:
    GarantEditWindow(cEXD_BG& bg, gGarant& g, int mode, QWidget* parent = nullptr);

    // Modal: 1 when "Да" was pressed.
    int ask() { return run() == 1 ? 1 : 0; }

    // What the tests drive.
    QTabWidget* pages() const { return tabs_; }
    QGroupBox* signers() const { return signers_; }
    QGroupBox* goods() const { return goods_; }
    QGroupBox* marks() const { return marks_; }
    QGroupBox* resident() const { return rez_; }
    QGroupBox* nonResident() const { return nerez_; }
    QComboBox* choice(std::string_view prompt) const;
    kit::Entry* entryOf(std::string_view prompt) const;
    QPushButton* buttonOf(std::string_view text) const;
    QLabel* obligation() const { return obligation_; }
    kit::ListView* goodsList() const { return goodsList_; }
    kit::ListView* marksList() const { return marksList_; }
    // The list buttons' work: add, change or delete in the goods (false) or stamp list.
    void listAction(bool marks, int mode);
    // The paste button beside "Сумма:".
    void pasteAmount();

private:
    struct Choice {
        std::string prompt;
        QComboBox* box;
        kit::FieldRef ref;
        std::vector<std::string> values;
    };
    kit::Form& group(kit::Form& in, std::string_view title, QGroupBox** box = nullptr);
    kit::Entry* text(kit::Form& f, std::string_view prompt, kit::FieldRef r, int width,
                     std::string_view picture = {});
    QComboBox* choose(kit::Form& f, std::string_view prompt, kit::FieldRef r,
                      std::vector<std::pair<std::string, std::string>> items,
                      std::function<void()> changed = {});
    // A code entry with its picker button: `pick` runs with the mode (0 picker, -1 lookup).
    kit::Entry* codeEntry(kit::Form& f, std::string_view prompt, kit::FieldRef r, int width,
                          std::function<void(int)> pick, std::string_view tip);
    template <class A> void countryRows(kit::Form& f, A& a);
    void buildGuarantor(kit::Form& p);
    void buildGuarantee(kit::Form& p);
    void buildBeneficiary(kit::Form& p);
    void listButtons(kit::Form& f, kit::ListView* list, bool marks);

    void reload();
    bool storeEverything();
    void refreshNames();
    void applySigners();
    void applyGoodsAndMarks();
    void applyResident();
    void applyDocument();
    void syncLists();

    cEXD_BG& bg_;
    gGarant& g_;
    int mode_;
    QTabWidget* tabs_ = nullptr;
    std::vector<std::unique_ptr<kit::Form>> groups_;
    std::vector<Choice> choices_;
    std::vector<std::pair<std::string, kit::Entry*>> prompts_;
    QGroupBox* signers_ = nullptr;
    QGroupBox* goods_ = nullptr;
    QGroupBox* marks_ = nullptr;
    QGroupBox* rez_ = nullptr;
    QGroupBox* nerez_ = nullptr;
    std::vector<kit::Entry*> document_;
    QLabel* obligation_ = nullptr;
    QLabel* language_ = nullptr;
    kit::ListView* goodsList_ = nullptr;
    kit::ListView* marksList_ = nullptr;
    Queue<gSvedeniaTovar> goodsQ_;
    Queue<gSvedeniaMarki> marksQ_;
    QPushButton* yes_ = nullptr;
};

} // namespace tq::modules::guarantees
