// "Дополнительные пути": the further-copies folders of one message kind. run() answers 1
// when the operator confirmed with "Да" (the caller's entry then holds the edited values).
#pragma once

#include "exchange/core/exd_ext_paths.h"
#include "platform/ui/kit.h"

#include <array>

class QCheckBox;

namespace tq {

class ExtPathsWindow : public kit::Window {
    Q_OBJECT
public:
    ExtPathsWindow(tqFtsExt& entry, int32_t kind, std::string root, QWidget* parent = nullptr);
    QCheckBox* useBox(int line) const { return use_[std::size_t(line)]; }
    kit::Entry* pathEntry(int line) const { return path_[std::size_t(line)]; }
    QWidget* lookupButton(int line) const { return lookup_[std::size_t(line)]; }
    QCheckBox* overrideBox() const { return override_; }
    QCheckBox* removeBox() const { return remove_; }
    const tqFtsExt& work() const { return work_; }

private:
    void line(int n, std::string_view text, bool pickFolder, bool buttonFirst = false);

    tqFtsExt& entry_;
    tqFtsExt work_;
    int32_t kind_;
    std::string root_;
    std::array<QCheckBox*, 7> use_{};
    std::array<kit::Entry*, 7> path_{};
    std::array<QWidget*, 7> lookup_{};
    QCheckBox* override_ = nullptr;
    QCheckBox* remove_ = nullptr;
};

} // namespace tq
