// "Дата отчета": the guarantee form window - the report date, the qualified-signature options
// with the certificates, the files of the sending folder grouped into archives, and the run.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/guarantees/cexd_bg.h"

class QLabel;

namespace tq::modules::guarantees {

class BgFormWindow : public kit::Window {
    Q_OBJECT
public:
    BgFormWindow(cEXD_BG& bg, BgForm& f, QWidget* parent = nullptr);

    // The list again from the sending folder.
    void scan();
    // "Дальше".
    void next();
    // The file list's menu items ("Просмотр" 1 ... "Создать БГ" 5) on the highlighted row.
    void fileItem(int n);
    kit::TreeView* files() const { return files_; }
    kit::ListView* certs() const { return certs_; }
    kit::ListView* runLog() const { return log_; }

private:
    void logged();

    cEXD_BG& bg_;
    BgForm& f_;
    QLabel* weekday_ = nullptr;
    kit::TreeView* files_ = nullptr;
    kit::ListView* certs_ = nullptr;
    kit::ListView* log_ = nullptr;
};

} // namespace tq::modules::guarantees
