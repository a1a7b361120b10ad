// The crypto workplace window ("Портал ЦБ - ЦИК", "Портал ЦБ - Надзор"): five tabs over a
// CryptoWorkplace, which does the work.
#pragma once

#include "crypto/cryptoapi/crypto_workplace.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tq {

class WorkplaceWindow : public kit::Window {
    Q_OBJECT
public:
    explicit WorkplaceWindow(CryptoWorkplace& w, QWidget* parent = nullptr);

    kit::ListView& fileList(int list) const { return *lists_[list]; }
    kit::ListView& signList() const { return *sign_; }
    kit::ListView& cryptList() const { return *crypt_; }
    QComboBox* actions() const { return action_; }
    QCheckBox* unsign() const { return unsign_; }
    QCheckBox* showCert() const { return showCert_; }
    // The context menu of a file list, as the right button opens it; item number chosen.
    void contextItem(int list, int item);
    // Rereads a list and its tab caption.
    void reread(int list);

private:
    void captions();
    void contextMenu(int list, QPoint at);
    CryptoWorkplace& w_;
    kit::ListView* lists_[4] = {};
    kit::ListView* sign_ = nullptr;
    kit::ListView* crypt_ = nullptr;
    QComboBox* action_ = nullptr;
    QCheckBox* unsign_ = nullptr;
    QCheckBox* showCert_ = nullptr;
    QLineEdit* paths_[CryptoWorkplace::FolderCount] = {};
    QTabWidget* tabWidget_ = nullptr;
};

} // namespace tq
