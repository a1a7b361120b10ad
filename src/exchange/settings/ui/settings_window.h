// SettingsWindow: the settings window "Настройка" of cEXD_Def. It works on a working copy of
// the settings: nothing reaches the exchange object or the settings file until "Сохранить"
// hands the copy to cEXD_Def::mWriteIni; "Выход" drops it.
#pragma once

#include "crypto/signatura/exd_signatura.h"
#include "crypto/verba/verba_records.h"
#include "exchange/settings/exd_settings_copy.h"
#include "platform/ui/field_ref.h"
#include "platform/ui/window.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace tq {

class cEXD_Def;

namespace kit {
class CheckBox;
class ListView;
}

// One responsible person of the drop-down list (szPersons split at commas).
struct tqPerson {
    cstring<129> STR;
};
TQ_RECORD(tqPerson, TQ_FIELD(STR))

class SettingsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SettingsWindow(cEXD_Def& def, QWidget* parent = nullptr);

    ExdSettingsCopy& copy() { return copy_; }
    // The Save button's work, and the tab a transport kind shows.
    void save();
    void showTransport();
    // Redisplays every control from the working copy.
    void reload();
    // Rescans the key folders and recomputes every owner display.
    void rescanKeys();
    QTabWidget* mainTabs() const { return tabs_; }
    QLabel* aliasOf(const std::string& key) const;
    // The Signatura profile list of the "Сигнатура" tab (empty until "Загрузить" is set).
    kit::ListView* profileList() const { return profiles_; }
    // A profile action of that tab: the profile window in a mode (1 add, 2 change, 3 delete)
    // on the selected profile, then the list shown again. Nothing without a loaded list.
    void editProfile(int mode);
    // The pop-up item of the profile list (1..5, as the menu numbers them).
    void profileMenu(int item);

private:
    // The page a module's tab fills (ExdSettingsPage) over this window's controls.
    class ModulePage;
    void build();
    // The working copy's field of a key, the core's or a module's.
    kit::FieldRef bound(const char* key);
    kit::Entry* keyEntry(kit::Form& f, std::string_view prompt, const char* key,
                         std::string_view picture = {});
    void folderButton(kit::Form& f, const char* key, std::string_view title, bool templ = false,
                      bool rescan = false);
    void keyButton(kit::Form& f, const char* key, const char* folderKey, std::size_t width);
    kit::CheckBox* checkBox(kit::Form& f, std::string_view text, const char* key);
    // The extension paths of export group k.
    void extButton(kit::Form& f, int k);
    // The sub-tabs the modules add at a slot, in rank order.
    void moduleTabs(kit::Form& parent, int slot);
    void aliasDisplay(kit::Form& f, const char* key);
    void updateAliases();
    void applySeparateSignature();
    // The rules of the modules' tabs.
    void applyModuleRules();
    void applyXmlRoute();
    void rebuildPersons();
    void branchesWindow();
    void loadProfiles(bool on);
    // A key tool of the processing engine ended: "not available" when no engine is there.
    static void engineTool(std::string_view what, int rc);
    void releaseProfiles();

    cEXD_Def& def_;
    ExdSettingsCopy copy_;
    Queue<tqPerson> persons_;
    Queue<qVerbaKeyExt> signKeys_, cryptKeys_;
    std::map<std::string, QLabel*> aliases_;
    std::map<std::string, kit::Entry*> entries_;
    QTabWidget* tabs_ = nullptr;
    QComboBox* transport_ = nullptr;
    QComboBox* genFio_ = nullptr;
    QWidget* separateGroup_ = nullptr;
    QWidget* sharedGroup_ = nullptr;
    QWidget* xmlPaths_ = nullptr;
    std::vector<std::function<void()>> moduleRules_;
    // The modules' drop lists and their keys.
    std::vector<std::pair<QComboBox*, std::string>> moduleDrops_;
    QCheckBox* loadProfiles_ = nullptr;
    kit::ListView* profiles_ = nullptr;
    Queue<QSPKI_PROFILE> noProfiles_;
};

} // namespace tq
