// "Выберите папку для отправки": the sub-folders of a base folder that match a mask.
#pragma once

#include "platform/ui/kit.h"

#include <string>
#include <vector>

namespace tq {

struct tqFolderRow {
    cstring<256> NAME;
    int32_t DATE = 0;
    int32_t TIME = 0;
};
TQ_RECORD(tqFolderRow, TQ_FIELD(NAME), TQ_FIELD(DATE), TQ_FIELD(TIME))

class SelectFolderWindow : public kit::Window {
    Q_OBJECT
public:
    SelectFolderWindow(std::string_view base, std::string_view mask, const Queue<tqFolderRow>& rows,
                       QWidget* parent = nullptr);
    void choose();
    const std::string& chosen() const { return chosen_; }
    kit::ListView& list() const { return *list_; }

private:
    Queue<tqFolderRow> rows_;
    std::string chosen_;
    kit::ListView* list_ = nullptr;
};

// The chosen folder's name, empty when none was chosen.
std::string selectFolderWindow(std::string_view base, std::string_view mask,
                               const std::vector<std::string>& names,
                               const std::vector<int32_t>& dates,
                               const std::vector<int32_t>& times);

} // namespace tq
