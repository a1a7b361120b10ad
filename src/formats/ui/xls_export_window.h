// The export window "Запрос в Excel!" that a one-sheet export shows first when asked: the
// operator names the file, writes the workbook ("Сохранить"), then opens ("Run Excel") or
// prints ("Print Excel") it, as often as wanted, until "Выход".
#pragma once

#include "platform/ui/kit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tq {

struct XlsExportFile;

class XlsExportWindow : public kit::Window {
    Q_OBJECT
public:
    // fileName/fileNameSize: the caller's buffer, which the window shows and updates; write
    // writes the workbook into the file the buffer names (0 success).
    XlsExportWindow(char* fileName, std::size_t fileNameSize, std::function<int32_t()> write,
                    QWidget* parent = nullptr);
    ~XlsExportWindow() override;

    kit::Entry* fileEntry() const { return entry_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* printButton() const { return print_; }
    QLabel* writtenLine() const { return written_; }
    // The result of the last write, 0 when none was made.
    int32_t lastResult() const { return result_; }

    void save();
    void runExcel();
    void printExcel();

private:
    // The file name as the entry holds it, copied into the caller's buffer.
    std::string takeName();

    char* fileName_;
    std::size_t fileNameSize_;
    std::function<int32_t()> write_;
    std::unique_ptr<XlsExportFile> rec_;
    kit::Entry* entry_ = nullptr;
    QLabel* written_ = nullptr; // where the last workbook went on disk
    QPushButton *save_ = nullptr, *run_ = nullptr, *print_ = nullptr;
    int32_t result_ = 0;
};

} // namespace tq
