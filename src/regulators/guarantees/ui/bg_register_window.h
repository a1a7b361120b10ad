// "Ведение БГ": the guarantee register - the working folder, the templates and
// the sending folder, with the guarantee operations of each.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "regulators/guarantees/cexd_bg.h"

#include <string>

class QLabel;
class QTabWidget;

namespace tq::modules::guarantees {

class BgRegisterWindow : public kit::Window {
    Q_OBJECT
public:
    BgRegisterWindow(cEXD_BG& bg, int32_t formId, int32_t reportDate, std::string sendFolder,
                     QWidget* parent = nullptr);

    enum List { Work = 0, Templates = 1, Send = 2 };
    // The items of the working list's menu ("Добавить БГ" 1 ... "Открыть папку" 8) and of the
    // sending list's ("Просмотр БГ" 1 ... "Открыть папку" 5).
    void workItem(int n);
    void sendItem(int n);
    // Fills a list again and gives its tab the number of files.
    void fill(List l);
    kit::ListView* list(List l) const { return lists_[l]; }
    QTabWidget* pages() const { return tabs_; }
    Queue<tqFiles>& files(List l) { return q_[l]; }

private:
    std::string selected(List l) const;

    cEXD_BG& bg_;
    int32_t formId_;
    int32_t date_;
    std::string folders_[3];
    Queue<tqFiles> q_[3];
    kit::ListView* lists_[3] = {};
    QTabWidget* tabs_ = nullptr;
};

} // namespace tq::modules::guarantees
