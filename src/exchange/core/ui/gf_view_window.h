// "mView_GF Просмотр записи": one group-file record with its customs values and the sent
// records it gathers; Ctrl+E unlocks the file name, F2 writes it, Ctrl+L shows type 9.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace tq {

class cEXD;

// The ten customs values of a group file's reserve text (the 406-FZ archives), one per line under
// their labels.
std::string gfCustomsText(std::string_view dummy);

class GfViewWindow : public kit::Window {
    Q_OBJECT
public:
    GfViewWindow(cEXD& exd, int32_t idGF, QWidget* parent = nullptr);

    void unlockName();
    void saveName();
    void showType9();
    QLineEdit* nameEntry() const { return name_; }
    QGroupBox* customs() const { return customs_; }
    kit::ListView& list() const { return *list_; }
    const ZN_EXDGF& record() const { return gf_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showFields();

    cEXD& exd_;
    int32_t id_;
    ZN_EXDGF gf_;
    Queue<ZN_EXDSent> sent_;
    QLabel* fields_ = nullptr;
    QLineEdit* name_ = nullptr;
    QGroupBox* customs_ = nullptr;
    QLabel* customsText_ = nullptr;
    kit::ListView* list_ = nullptr;
};

// cEXD.mView_GF: the window, modal; 0.
int gfViewWindow(cEXD& exd, int32_t idGF);

} // namespace tq
