// "Дата отчета": the account-message form's window. The groups and message files in a tree,
// the run's trace, the order print, and "Дальше" for the sending run; all the work is the
// form model's.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/ui/kit.h"
#include "regulators/tax_accounts/f311_form_model.h"

class QLabel;
class QComboBox;

namespace tq::modules::tax_accounts {

// A row of the tree as the window shows it.
struct tq311View {
    cstring<255> SZSTR;
    int32_t LLEVEL = 0;
    int32_t LSTYLE = 0;
    cstring<2> M;
    cstring<12> VER;
    cstring<31> SZTYPE_DESC, SZVES_DESC, SZPES_DESC, SZTES_DESC, SZMM_DESC;
    cstring<31> SZACC;
    cstring<255> SZACCNAME;
    cstring<128> SZFN;
    cstring<255> SZFNFULL;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0, LCTRLSUM = 0;
    cstring<31> OKUD;
    cstring<15> RNKO, DTMO, DTMF;
};
TQ_RECORD(tq311View, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE), TQ_FIELD(M),
          TQ_FIELD(VER), TQ_FIELD(SZTYPE_DESC), TQ_FIELD(SZVES_DESC), TQ_FIELD(SZPES_DESC),
          TQ_FIELD(SZTES_DESC), TQ_FIELD(SZMM_DESC), TQ_FIELD(SZACC), TQ_FIELD(SZACCNAME),
          TQ_FIELD(SZFN), TQ_FIELD(SZFNFULL), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME),
          TQ_FIELD(LFILESIZE), TQ_FIELD(LCTRLSUM), TQ_FIELD(OKUD), TQ_FIELD(RNKO), TQ_FIELD(DTMO),
          TQ_FIELD(DTMF))

// The report date the window edits.
struct tq311Date {
    int32_t LDATE = 0;
};
TQ_RECORD(tq311Date, TQ_FIELD(LDATE))

class F311FormWindow : public kit::Window {
    Q_OBJECT
public:
    F311FormWindow(cEXD& exd, cF311FormModel& model, QWidget* parent = nullptr);
    ~F311FormWindow() override;

    // "Обновить", "Дальше", the view of a row (its text), the order of every file / the current.
    void refresh();
    void next();
    void viewText(std::size_t pos);
    void print(bool currentOnly);
    const Queue<tq311View>& rows() const { return view_; }
    kit::TreeView& tree() const { return *tree_; }

private:
    void show311();
    void dateChanged();
    void selected(std::size_t pos);
    void popupAt(const QPoint& at);

    cEXD& exd_;
    cF311FormModel& model_;
    Queue<tq311View> view_;
    tq311Date date_;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* trace_ = nullptr;
    kit::Entry* dateEntry_ = nullptr;
    QLabel* weekday_ = nullptr;
    QLabel* error_ = nullptr;
};

} // namespace tq::modules::tax_accounts
