// The list window of an ARJ archive: the archive's header and its members as a two-level
// tree, the file name above it, "Выход" and the self-test "Test". Enter, a double click or
// "Просмотр" of the right-button menu views the chosen member (cUnArj::mARJ_ViewEntry).
#pragma once

#include "formats/arj/arj_list.h"
#include "platform/ui/kit.h"

#include <string>
#include <string_view>

namespace tq {

class cUnArj;

class ArjListWindow : public kit::Window {
    Q_OBJECT
public:
    ArjListWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName,
                  QWidget* parent = nullptr);

    kit::TreeView& tree() const { return *tree_; }
    // Views the record under the cursor, as Enter does.
    void viewCurrent();

private:
    void viewAt(std::size_t pos);

    cUnArj& arj_;
    Queue<qArjList>& list_;
    std::string fileName_;
    kit::TreeView* tree_ = nullptr;
};

} // namespace tq
