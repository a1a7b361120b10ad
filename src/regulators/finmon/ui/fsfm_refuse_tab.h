// FsfmRefuseTab: the tab "ФСФМ отказ" of the form processing window: the refusal folders of the
// step, the first one chosen.
#pragma once

#include "common/files_queue.h"
#include "exchange/engine/ui/form_run_tab_view.h"
#include "platform/queue.h"

namespace tq {

namespace kit {
class ListView;
}

class FsfmRefuseTab : public FormRunTabView {
public:
    FsfmRefuseTab(FormRunWindow& w, kit::Form& page);
    void show() override;
    kit::ListView* paths() const { return paths_; }

private:
    FormRunWindow& w_;
    Queue<tqFiles> shown_;
    kit::ListView* paths_ = nullptr;
};

} // namespace tq
