// "Сохранение данных в файл": data saved under a name the operator may change, then opened or
// printed by the system.
#pragma once

#include "platform/ui/kit.h"

#include <memory>
#include <string>
#include <string_view>

class QPushButton;

namespace tq {

struct tqExportFile;

class ExportFileWindow : public kit::Window {
    Q_OBJECT
public:
    ExportFileWindow(std::string_view file, std::string_view data, QWidget* parent = nullptr);
    ~ExportFileWindow() override;
    // "Сохранить": an empty name beeps and keeps the focus on it; otherwise the data is written
    // (the folder made when missing). 0 written, -1 not.
    int save();
    std::string fileName();
    QPushButton* openButton() const { return open_; }
    QPushButton* printButton() const { return print_; }

private:
    std::string data_;
    std::unique_ptr<tqExportFile> rec_;
    kit::Entry* entry_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* print_ = nullptr;
};

} // namespace tq
