// The login window of the ODBC client: a data source from the driver manager's list, the
// login name and the password (masked; never logged or shown), and "Связь" to connect.
// cODBC opens it when a statement is to run without a connection, through the binding that
// setupFormatsWindows() fills.
//
// Answer (what cODBC takes from it): 0 after a successful connection or "Отмена", 1 after a
// failed attempt (the driver's error box has been shown).
#pragma once

#include "formats/odbc.h"
#include "platform/ui/kit.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace tq {

// What the window's entries hold while it is open.
struct OdbcLoginFields {
    cstring<31> USERNAME;
    cstring<31> PASS;
};
TQ_RECORD(OdbcLoginFields, TQ_FIELD(USERNAME), TQ_FIELD(PASS))

class OdbcLoginWindow : public kit::Window {
    Q_OBJECT
public:
    explicit OdbcLoginWindow(cODBC& odbc, QWidget* parent = nullptr);
    ~OdbcLoginWindow() override;

    // "Обновить": the data sources read again, the object's source selected.
    void refresh();
    // "Связь": connects with what the window holds; closes with 0 when connected, 1 when not.
    void connectNow();

    const Queue<tqODBCSource>& sourceList() const { return list_; }
    QComboBox* sources() const { return sources_; }
    kit::Entry* user() const { return user_; }
    kit::Entry* password() const { return pass_; }
    QPushButton* connectButton() const { return connect_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void selectSource();
    void wipePassword();

    cODBC& odbc_;
    Queue<tqODBCSource> list_;
    OdbcLoginFields f_;
    std::unique_ptr<kit::Form> users_;
    QComboBox* sources_ = nullptr;
    kit::ListView* sourceView_ = nullptr;
    kit::Entry* user_ = nullptr;
    kit::Entry* pass_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tq
