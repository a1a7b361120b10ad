// The notary main window "Подписание в Нотариат": the files to sign with the certificate to sign
// them with, the signed files, the answers of the notary and the archive, and the settings.
// Signing and mail run on the window's own worker; the lists are refilled on the GUI thread
// when it is done.
#pragma once

#include "notary/notarius.h"
#include "platform/ui/kit.h"
#include "platform/ui/workers.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QLabel;

namespace tq {

// The settings tab's fields.
struct gNotarySettings {
    cstring<255> PATHIN, PATHOUT, PATHARH, PATHFROM, FNIMPORT;
    cstring<31> VERSION;
    cstring<255> XMLNS;
};
TQ_RECORD(gNotarySettings, TQ_FIELD(PATHIN), TQ_FIELD(PATHOUT), TQ_FIELD(PATHARH),
          TQ_FIELD(PATHFROM), TQ_FIELD(FNIMPORT), TQ_FIELD(VERSION), TQ_FIELD(XMLNS))

class NotaryMainWindow : public kit::Window {
public:
    explicit NotaryMainWindow(cNotarius& n, QWidget* parent = nullptr);
    ~NotaryMainWindow() override;

    // The actions, as the buttons and menus call them.
    void refillIn();
    void refillOut();
    void refillFrom();
    void refillArh();
    void signAll();
    void signCurrent();
    void moveAllOut();
    void moveAllFrom();
    void moveToArh(Queue<tqNotaryRow>& list, kit::TreeView* view);
    void rename(Queue<tqNotaryRow>& list, kit::TreeView* view);
    void saveSettings();
    // "Импорт из TXT файла" (Ctrl-T): the text import window, then the list of files to sign.
    void importTxt();
    // "1. Импорт из АБС": the import window, then the list of files to sign.
    void importAbs();
    // "6. Сохранить в  АБС" (every certificate of the answers list, `only` 0) and "Записать
    // данные в АБС" (the certificate of that row): the registration data stored in the core
    // system on the worker.
    void saveToAbs(std::size_t only);
    // "Печать", "7. Печать": the printout of the list (row 0) or of one document, after the
    // print options.
    void print(const Queue<tqNotaryRow>& list, std::size_t row);
    // "Добавить": a new notification written into the folder to sign; "Открыть" / "Изменить":
    // the selected file shown, or corrected and written again.
    void addNotification();
    void openInFile(bool edit);
    // "Печать распоряжения": the fee order of the selected notification.
    void printOrder();
    // The print options, then the preview or the printer; true when printed.
    bool output(const report::Report& r, const char* title);
    // "3. eMail": the window "Отправка списком" of the signed notifications; "Отослать по
    // почте": the one of the row.
    void sendAll();
    void sendOne(std::size_t row);
    // The popup entries of the list of files to sign and of a tree list, by their text
    // (without the key name).
    void inAction(std::string_view item);
    void treeAction(Queue<tqNotaryRow>& q, kit::TreeView* view, std::string_view item);
    // "Создать докумнт в АБС": the dialog "Выгруз в АБС", then the fee entry made in the core
    // system on the worker.
    void exportToAbs();
    // Tab "АБС": the pledge contracts of the core system refilled (on the worker) and
    // counted; the extra fields of a row edited in their window.
    void refillAbs();
    void editAbsRow(std::size_t row);
    // Waits for work given to the worker and shows its results.
    void waitWork();

    Queue<tqNotaryRow>& filesIn() { return in_; }
    Queue<tqNotaryRow>& filesOut() { return out_; }
    Queue<tqNotaryRow>& filesFrom() { return from_; }
    Queue<tqNotaryRow>& filesArh() { return arh_; }
    Queue<tqCertList>& certs() { return certs_; }
    Queue<tqABSPledge>& absRows() { return abs_; }
    kit::ListView* absList() { return absList_; }
    kit::ListView* inList() { return inList_; }
    kit::TreeView* outTree() { return outTree_; }
    kit::TreeView* fromTree() { return fromTree_; }
    std::string absCounts() const;
    kit::ListView* certList() { return certList_; }
    gNotarySettings& settings() { return set_; }
    QTabWidget* sheet() { return tabs_; }

private:
    // The four folders as the settings file holds them, and the line that names those an
    // entry differs from (hidden while none does).
    void savedPaths();
    void showPending();
    // A "..." beside a folder entry: the folder dialog, the folder with its backslash shown at
    // once and the focus back in the entry.
    void folderLookup(kit::Form& f, kit::Entry* entry, cstring<255>& folder, const char* tip,
                      const char* title);
    void fillCerts(bool selectConfigured);
    // The selected row of the files to sign; nullptr (after saying so) when none is selected
    // or its file is gone.
    const tqNotaryRow* chosenFileIn();
    // The certificate row chosen to sign with; nullptr (after saying so) when none, or while
    // the worker is busy.
    const tqCertList* chosenCert();
    // Signing on the worker; both lists are refilled when it is done.
    void sign(std::function<int()> work);
    // A tab of one folder's list, with its buttons "Обновить" and "Открыть папку".
    kit::Form& folderTab(const char* title, void (NotaryMainWindow::*refill)(),
                         const cstring<255>& folder);
    kit::TreeView& tree(kit::Form& f, Queue<tqNotaryRow>& q, const char* descTitle);
    void treeMenu(Queue<tqNotaryRow>& q, kit::TreeView* view);
    // Runs the action on the document row of the selected row and refills its list.
    void onDocument(Queue<tqNotaryRow>& list, kit::TreeView* view,
                    int (cNotarius::*action)(Queue<tqNotaryRow>&, std::size_t));
    struct Mail {
        std::string subject, name, path, sigName, sigPath;
    };
    // The mails of the output list (of one document row when `only` is set).
    std::vector<Mail> mails(std::size_t only) const;
    void send(std::vector<Mail> l);
    void refill(const Queue<tqNotaryRow>& list);
    void moveInToArh();
    // "Открыть": the document of the file in its view window.
    void viewFile(std::string_view path);
    void absTab();
    void countAbs();

    cNotarius& n_;
    gNotarySettings set_;
    Queue<tqNotaryRow> in_, out_, from_, arh_;
    Queue<tqCertList> certs_;
    Queue<tqABSPledge> abs_;
    kit::ListView* absList_ = nullptr;
    QLabel* absCount_[3] = {};
    kit::ListView* inList_ = nullptr;
    kit::ListView* certList_ = nullptr;
    kit::TreeView* outTree_ = nullptr;
    kit::TreeView* fromTree_ = nullptr;
    kit::TreeView* arhTree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::set<std::string> sent_; // notifications mailed from this window
    kit::Workers workers_{1};
    std::array<kit::Entry*, 4> pathEntries_{}; // in, out, archive, from the notary
    std::array<std::string, 4> saved_;
    QLabel* pending_ = nullptr;
};

} // namespace tq
