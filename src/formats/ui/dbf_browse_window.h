// The DBF browser: any table looked at, and where allowed edited, in place. The columns of
// its record list come from the table's own descriptors; the record editor opens on a row;
// deleted records are marked and restored straight in the file. The structure list writes
// the developers' texts (SELECT, record declaration, bind loop) from its menu.
//
// cDBF::mBrowseDBF reaches it through the binding that setupFormatsWindows() fills.
#pragma once

#include "formats/dbf.h"
#include "formats/dbf_browse.h"
#include "platform/ui/kit.h"

#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tq {

class DbfRowsModel;

// What the window's own entries hold.
struct DbfBrowseState {
    cstring<256> FILENAME;
    int32_t ONLYSTRUCT = 0;
};
TQ_RECORD(DbfBrowseState, TQ_FIELD(FILENAME), TQ_FIELD(ONLYSTRUCT))

class DbfBrowseWindow : public kit::Window {
    Q_OBJECT
public:
    // Flag 1 (cDBF::kBrowseReadOnly): read-only, loaded at once when a name is given.
    DbfBrowseWindow(std::string fileName, int flags, QWidget* parent = nullptr);
    ~DbfBrowseWindow() override;

    // "Загрузить": loads anew with the window's choices. 0, or the file object's failure.
    int load();
    DbfBrowseFile& file() { return file_; }
    // The name that was loaded last (empty when none was).
    const std::string& loadedName() const { return loaded_; }

    // The row under the cursor (from 0), -1 when none.
    int currentRow() const;
    void selectRow(int row);
    // The row actions of the keys and the menu.
    void editCurrent();
    void deleteCurrent();
    void restoreCurrent();
    void sortByColumn(int column); // structure column from 1
    void originalOrder();
    // The menu of the record list as it stands for the current row, and an item of it.
    std::string rowMenu() const;
    void rowMenuChosen(int item);
    // The structure list's menu: 1 SQL, 2 record declaration, 3 bind loop.
    static constexpr const char* kStructureMenu = "For SQL|For CLW|For Bind";
    void structureMenuChosen(int item);

    QComboBox* accessBox() const { return access_; }
    QComboBox* shareBox() const { return share_; }
    QComboBox* convertBox() const { return convert_; }
    QComboBox* deletedBox() const { return deleted_; }
    kit::Entry* nameEntry() const { return name_; }
    kit::CheckBox* structureOnlyBox() const { return onlyStruct_; }
    QPushButton* loadButton() const { return loadButton_; }
    QTableView* dataList() const { return data_; }
    kit::ListView* structureList() const { return structureList_; }
    QPlainTextEdit* queueFormatText() const { return format_; }
    QString headerValue(int line) const; // the "DBF Format" values, lines from 1

private:
    void pickFile();
    void showLoaded();
    void showCurrent();
    // After a row operation: the list again, the same place selected.
    void rowsChanged(std::size_t index, std::size_t countBefore);

    DbfBrowseState state_;
    DbfBrowseFile file_;
    std::string loaded_;
    QComboBox *access_ = nullptr, *share_ = nullptr, *convert_ = nullptr, *deleted_ = nullptr;
    kit::Entry* name_ = nullptr;
    kit::CheckBox* onlyStruct_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QTableView* data_ = nullptr;
    DbfRowsModel* rows_ = nullptr;
    kit::ListView* structureList_ = nullptr;
    QPlainTextEdit* format_ = nullptr;
    std::vector<QLabel*> header_;
};

} // namespace tq
