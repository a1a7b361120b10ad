// "311П без базы": the account messages of the three type folders listed for a date and sent
// without the journal ("Запуск"), and the folders and keys the run uses ("Установки").
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"
#include "platform/ui/kit.h"
#include "platform/ui/workers.h"
#include "regulators/tax_accounts/f311_nobase.h"

#include <QPointer>

class QDateEdit;
class QLabel;

namespace tq::modules::tax_accounts {

// The values the window edits: the five folders, the mask and the tax-service key settings.
struct tqF311NoBaseValues {
    cstring<255> SZPATH1, SZPATH2, SZPATH5, SZPATHOUT, SZPATHARH;
    cstring<121> SZMASK;
    cstring<255> SZBASEDIRFNS, SZVERBASIGNFNS, SZFNSPATH;
    cstring<31> SZFNSCODEBY, SZFNSCODEFOR;
    int32_t FCODEASFILE = 0;
};
TQ_RECORD(tqF311NoBaseValues, TQ_FIELD(SZPATH1), TQ_FIELD(SZPATH2), TQ_FIELD(SZPATH5),
          TQ_FIELD(SZPATHOUT), TQ_FIELD(SZPATHARH), TQ_FIELD(SZMASK), TQ_FIELD(SZBASEDIRFNS),
          TQ_FIELD(SZVERBASIGNFNS), TQ_FIELD(SZFNSPATH), TQ_FIELD(SZFNSCODEBY),
          TQ_FIELD(SZFNSCODEFOR), TQ_FIELD(FCODEASFILE))

class F311NoBaseWindow : public kit::Window {
public:
    explicit F311NoBaseWindow(cEXD& exd, QWidget* parent = nullptr);
    ~F311NoBaseWindow() override;

    // False when the exchange object could not be initialised (the window is not shown).
    bool opened() const { return opened_; }
    void refresh();
    void setDate(int32_t date);
    // "Запуск": the run on a worker; the trace window follows, then the folders are listed
    // again.
    void start();
    // "Сохранить".
    void save();
    // "Test": dummy messages in the three folders, then the folders listed again.
    void samples();
    // Waits for a run that is under way.
    void waitIdle() { workers_.waitAll(); }

    cF311NoBase& noBase() { return nb_; }
    kit::TreeView& files() const { return *tree_; }
    QString weekdayText() const;
    // The trace window of the last run while it is open.
    kit::Window* traceWindow() const { return trace_; }

private:
    // The entries into the object and the running exchange object.
    bool take();
    void showAliases();
    void showTrace();
    void choosePath(int index, const char* field, const char* title);

    cF311NoBase nb_;
    tqF311NoBaseValues v_;
    bool opened_ = false;
    QDateEdit* date_ = nullptr;
    QLabel* weekday_ = nullptr;
    QLabel* signAlias_ = nullptr;
    QLabel* byAlias_ = nullptr;
    QLabel* forAlias_ = nullptr;
    kit::TreeView* tree_ = nullptr;
    QPointer<kit::Window> trace_;
    kit::Workers workers_{1};
};

// Binds the window to the module's menu entry.
void bindF311NoBaseWindow();

} // namespace tq::modules::tax_accounts
