// The frame: the program's MDI window titled "TQ_EXD" with the menu bar that reaches every
// function of the workstation. Windows opened from the menu are its MDI children.
#pragma once

#include "platform/ui/workers.h"

#include <QMainWindow>

#include <string>
#include <utility>
#include <vector>

class QMdiArea;
class QMenu;

namespace tq::shell {

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `args`: the command-line parameters after the program name (CP1251); `currentFolder`
    // the folder the program was started in (CP1251). Works out the settings file, reads the
    // UFEBS-only setting and builds the menu bar.
    MainFrame(std::vector<std::string> args, std::string currentFolder, QWidget* parent = nullptr);
    ~MainFrame() override;

    // Once the frame is shown: the UFEBS-only start and the automatic-recognition start.
    void opened();

    QMdiArea* area() const { return area_; }
    // The menu or entry with this text (CP1251, "&" included as written), nullptr if none.
    QMenu* menuNamed(std::string_view text) const;
    QAction* entry(std::string_view menu, std::string_view text) const;

    // What an entry whose section is not in this build says.
    static std::string notAvailableText(std::string_view entry);
    // The entries regulator modules fill (menu title, entry text): each runs the registered
    // module's action, or says it is not available.
    const std::vector<std::pair<std::string, std::string>>& moduleEntries() const {
        return moduleEntries_;
    }

    // The frame's background work (the extension libraries, and every long run started from
    // the menu). The frame closes only once all of it has ended.
    kit::Workers& workers() { return workers_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void notAvailable(std::string_view entry);
    void startUfebsWorkplace(bool skipVerba);
    void arrangeIcons();

    std::vector<std::string> args_;
    std::vector<std::pair<std::string, std::string>> moduleEntries_;
    QMdiArea* area_;
    kit::Workers workers_;
};

} // namespace tq::shell
