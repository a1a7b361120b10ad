// "Загрузка СерНомеров из файла": the serial numbers of one column of one sheet of a workbook,
// shown, then added to the act (SkziImport does the work).
#pragma once

#include "crypto/skzi/skzi_import.h"
#include "platform/ui/kit.h"

class QLabel;

namespace tq {

class SkziImportWindow : public kit::Window {
    Q_OBJECT
public:
    SkziImportWindow(SkziImport& imp, QWidget* parent = nullptr);

    struct Values {
        int32_t ID = 0;
        int32_t lDate = 0;
        cstring<64> szPrintStr;
        cstring<255> szFileName;
        int32_t lSheet = 0;
        int32_t lColumn = 0;
        cstring<64> szSheetName;
        int32_t lCount = 0;
    };

    kit::ListView& snList() { return *list_; }
    kit::Entry* fileEntry() const { return file_; }
    // "Файл:", "Загрузить", "Импорт".
    void pickFile();
    void load();
    void runImport();

private:
    void show();

    SkziImport& imp_;
    Values v_;
    kit::ListView* list_ = nullptr;
    kit::Entry* file_ = nullptr;
};

TQ_RECORD(SkziImportWindow::Values, TQ_FIELD(ID), TQ_FIELD(lDate).picture("@d06."),
          TQ_FIELD(szPrintStr), TQ_FIELD(szFileName), TQ_FIELD(lSheet), TQ_FIELD(lColumn),
          TQ_FIELD(szSheetName), TQ_FIELD(lCount))

} // namespace tq
