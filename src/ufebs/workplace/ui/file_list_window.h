// "Проверка": the files a folder tree and its masks find, and their list written into the
// folder as "InFile.txt".
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/ui/kit.h"

namespace tq {

class cUFEBC;

// The window's two fields.
struct tqFileListTool {
    cstring<255> SZPATH;
    cstring<255> SZMASK;
};
TQ_RECORD(tqFileListTool, TQ_FIELD(SZPATH), TQ_FIELD(SZMASK))

class FileListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit FileListWindow(cUFEBC& u, QWidget* parent = nullptr);
    tqFileListTool& fields() { return f_; }
    const Queue<tqFiles>& files() const { return files_; }
    kit::ListView* fileList() const { return list_; }
    // "Загрузить" and "Сохранить".
    void load();
    void save();

private:
    tqFileListTool f_;
    Queue<tqFiles> files_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
