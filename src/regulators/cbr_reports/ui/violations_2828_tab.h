// Violations2828Tab: the tab "2828-У Валютные нарушения" of the form processing window. Its
// files are ARJ archives; "Просмотр", Enter or a double click lists one (ViewArjFile).
#pragma once

#include "common/files_queue.h"
#include "exchange/engine/ui/form_run_tab_view.h"
#include "platform/queue.h"

#include <cstddef>

namespace tq {

namespace kit {
class ListView;
}

class Violations2828Tab : public FormRunTabView {
public:
    Violations2828Tab(FormRunWindow& w, kit::Form& page);
    void show() override;
    kit::ListView* files() const { return files_; }
    // The archive at that row: its members, XML in the tag window.
    int ViewArjFile(std::size_t row);

private:
    FormRunWindow& w_;
    Queue<tqFiles> shown_;
    kit::ListView* files_ = nullptr;
};

} // namespace tq
