// "Настройка": the workplace's settings of the payment-system half - the bank, the exchange
// folders and masks, the encryption and transport kinds, the Astra client's folders and
// connection codes per contour, the reference books, the core-system folders and, with the
// transport-server client's own encryption, its key-set profiles ("Сигнатура"). Edits go
// into the UFEBS object when a field is left; "Сохранить" writes [UFEBC] and hands the
// transport server its default login when none is set.
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/core/isvk_key_set.h"
#include "ufebs/workplace/key_profiles.h"
#include "ufebs/workplace/workplace_settings.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tq {

class cUFEBC;

class WorkplaceSettingsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit WorkplaceSettingsWindow(cUFEBC& u, QWidget* parent = nullptr);
    // "Сохранить".
    void save();
    QComboBox* encryption() const { return cbr_; }
    QComboBox* transport() const { return trs_; }
    // "Сигнатура": the client's key-set profiles, the key list and its expiry warning.
    kit::ListView* profiles() const { return profiles_; }
    QComboBox* keys() const { return keys_; }
    QLabel* certInfo() const { return certInfo_; }
    bool signaturaShown() const;
    // "Резервное решение" of the production and of the test contour (the client's flags).
    QCheckBox* reserve(bool test) const { return test ? rrTest_ : rr_; }
    // The UARM configuration file and the AstraKBR folder entries.
    QWidget* uarmConfig() const { return uarm_; }
    QWidget* astraKbrFolder() const { return astraKbr_; }
    // "Вставить" (1), "Изменить" (2), "Удалить" (3) on the selected profile, then the key
    // profiles read again.
    void editProfile(int mode);
    // The key profiles read again: the profile list, the key list of the contour (`select`: the
    // default key selected, else the current one kept while the list holds it) and the warning.
    void refreshKeys(bool select);
    // "TCP\IP": the transport server's connections; "Вставить" (1), "Изменить" (2),
    // "Удалить" (3) through the transport-server client's connection window, then the default
    // connection chosen again.
    kit::ListView* connections() const { return connections_; }
    void editConnection(int mode);
    // The pages the transport kind shows: "TCP\IP" for the transport server, "Астра" for the
    // Astra client.
    bool tcpipShown() const;

private:
    void folderLookup(kit::Form& f, const char* label, const char* title,
                      const char* text = "...");
    // A "..." beside the field: the file dialog with the title on the field's file.
    void fileLookup(kit::Form& f, const char* label, const char* title);
    // "Тест": the current Base64 test text decoded, on the clipboard and in a box.
    void base64View();
    // "Test" (0: the probe through the server), "ТестWinInet" (4), "ТестHTTPAuth" (3).
    void transportTest(int number);
    void apply();
    void buildSignatura(kit::Form& f);
    void buildConnections(kit::Form& f);
    void applyTransport();
    // The lookup beside a connection-code field: the Astra client's connections of the contour.
    void connectionLookup(kit::Form& f, const char* label, bool test);
    // The sub-tabs the encryption kind shows; kind "2" refreshes the key profiles.
    void applyEncryption(bool select);
    // The client's reserve flags shown; the boxes' values written to the client and read back.
    void readReserve();
    void writeReserve();
    cUFEBC& u_;
    WorkplaceSettings settings_;
    tqUfebsSettings rec_;
    QComboBox* cbr_ = nullptr;
    QComboBox* trs_ = nullptr;
    Queue<tqKeySetProfile> qProfiles_;
    std::vector<tqKeyProfile> keyRows_;
    kit::ListView* profiles_ = nullptr;
    QComboBox* keys_ = nullptr;
    QLabel* certInfo_ = nullptr;
    QWidget* signatura_ = nullptr;
    QWidget* tcpip_ = nullptr;
    QWidget* astra_ = nullptr;
    kit::ListView* connections_ = nullptr;
    QWidget* uarm_ = nullptr;
    QWidget* uarmView_ = nullptr;
    QWidget* astraKbr_ = nullptr;
    QCheckBox* rr_ = nullptr;
    QCheckBox* rrTest_ = nullptr;
};

} // namespace tq
