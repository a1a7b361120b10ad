// The window "Импорт из TXT файла в XML": the notifications of the core banking system's text
// file with the names they will get, written (those marked) into the folder of files to sign.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"

#include <string>

namespace tq {

class ImportTxtWindow : public kit::Window {
public:
    explicit ImportTxtWindow(cNotarius& n, QWidget* parent = nullptr);

    void refill();
    // "Сохранить": every marked notification written into the folder; the window closes.
    void save();
    // Enter, a double click or "Открыть": the row's notification in its view window.
    void openRow(std::size_t pos);
    Queue<tqImportTXT>& rows() { return list_; }
    const std::string& folder() const { return folder_; }

private:
    cNotarius& n_;
    std::string folder_;
    Queue<tqImportTXT> list_;
    kit::ListView* view_ = nullptr;
};

} // namespace tq
