// "База УФЭБС": the loaded day as the UFEBS object holds it - the message types with their
// counts, the payments, the packets, the envelopes, the day's files, the trace and error lists
// and the registry of all documents. Each list opens its entry in the view of its type; the
// file list offers the XML and text views and the load into the core banking system.
#pragma once

#include "platform/ui/kit.h"

#include <functional>
#include <string>
#include <vector>

class QTableWidget;

namespace tq {

class cUFEBC;

class DayBaseWindow : public kit::Window {
    Q_OBJECT
public:
    // `errors` 1: opens on the error list of "Отладка".
    DayBaseWindow(cUFEBC& u, int errors, QWidget* parent = nullptr);

    QTabWidget* mainTabs() const { return tabs_; }
    QTabWidget* debugTabs() const { return debug_; }
    QTableWidget* files() const { return files_; }
    QTableWidget* payments() const { return ed10_; }
    QTableWidget* parser() const { return parser_; }
    // The file list's entries, by number (1 "Просмотр XML", 2 "Просмотр TXT", 3 "Test
    // ID_File", 4 "Загрузить в АБС", 5 F5: parsed anew and shown) on the current file.
    void fileEntry(int n);

private:
    using Row = std::vector<std::string>;
    QTableWidget* table(kit::Form& f, const std::vector<const char*>& heads,
                        const std::vector<Row>& rows);
    void fill();
    void fillParser();
    // "Поиск в АБС" and F4: the core system's search for the current payment.
    void findInABS();
    // The entry of the day list of a type in the view of its type (mode 0).
    void viewOfType(const std::string& name, std::size_t pos);

    cUFEBC& u_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* debug_ = nullptr;
    QTableWidget* files_ = nullptr;
    QTableWidget* ed10_ = nullptr;
    QTableWidget* ed11_ = nullptr;
    QTableWidget* parser_ = nullptr;
    bool parserFilled_ = false;
    std::vector<std::string> filePaths_;
};

} // namespace tq
