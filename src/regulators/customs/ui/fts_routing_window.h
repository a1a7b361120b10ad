// The window "ФТС - филиалы": the head office's routing of customs files between the Bank of
// Russia office and the branches (files waiting, files sent, the log, the branches with their
// key folders, and the routing's settings).
#pragma once

#include "platform/ui/kit.h"
#include "platform/ui/workers.h"
#include "regulators/customs/routing/fts_carrier.h"
#include "regulators/customs/routing/fts_routing.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace tq::modules::customs {

class FtsRoutingWindow : public kit::Window {
public:
    // Opens the routing (false when it may not open here: opened() then says so).
    explicit FtsRoutingWindow(cEXD& exd, QWidget* parent = nullptr);
    bool opened() const { return opened_; }

    cExdFtsRouting& routing() { return routing_; }
    // "Обработать", "Обновить" of either list, "Сохранить", Ctrl+T.
    // "Обработать" carries on a worker; the window's buttons wait until it is done.
    void processAll();
    void waitForWork() { workers_.waitAll(); }
    void refreshAll();
    void save();
    void sample();
    // Views the file of the line (1-based) of "На обработку" (todo) or "На отправку".
    void view(bool todo, std::size_t pos);
    // "Тест шифрования" of the branch line (1-based): the encryption test of its key folder.
    void cryptTest(std::size_t pos);

private:
    kit::TreeView& fileTree(kit::Form& page, const Queue<tqFtsRouteFile>& files, bool todo);
    void settingRow(kit::Form& page, std::string_view prompt, std::string* value);
    void shown();
    bool isKey(const std::string* value) const;
    // A key chosen: the key fields and their folders taken, the aliases looked up again.
    void takeKeys();

    cExdFtsCarrier carrier_;
    cExdFtsRouting routing_;
    kit::Workers workers_{1};
    bool opened_ = false;
    kit::TreeView* todo_ = nullptr;
    kit::TreeView* done_ = nullptr;
    kit::ListView* log_ = nullptr;
    kit::ListView* branches_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* alias_ = nullptr;    // of the message key
    QLabel* aliasTrn_ = nullptr; // of the transport key
    QLabel* bank_ = nullptr;
    std::vector<std::pair<QLineEdit*, std::string*>> settings_;
};

// Binds the window to the module's menu entry.
void bindFtsRoutingWindow();

} // namespace tq::modules::customs
