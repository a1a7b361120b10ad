/*
 * Edits the exchange settings on a working copy, copy_, to which the entries and check boxes are
 * bound. The constructor reloads the exchange object, takes the copy from it, builds the tabs and
 * then runs the functions that set visibility, key names and module rules from the copy. Later
 * changes go the same way: a control writes to the copy, and the functions that depend on that key
 * are run again. Controls carry their settings key as object name, which is how tooltips and
 * module pages find them. Edits leave the window through save(), which stores the open entries
 * first and then hands the copy to mWriteIni().
 */
#include "exchange/settings/ui/settings_window.h"

#include "common/xml.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_settings_rules.h"
#include "exchange/settings/exd_settings_table.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui/kit.h"
#include "platform/ui/open_help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace tq {

using namespace kit;

namespace {

// The registration number of the installation for which the help button stays hidden.
constexpr const char* kNoHelpRegn = "9999";
constexpr const char* kHelpPage = "help\\EXD_Settings.htm";

// Default action of the test buttons in build() that are given no action of their own.
void notHere() {
    message("Настройка", "Функция в этой версии программы недоступна.", Icon::Information, BtnOk,
            BtnOk);
}

// A group of controls that can be shown or hidden as a whole.
struct Group {
    QWidget* box;
    // Not owned here: build() keeps the Form on the heap until the window is destroyed, and the
    // box belongs to its Qt parent.
    Form* form;
};

} // namespace

// A module's settings tab, filled through the window's own entries, folder choices, check boxes
// and buttons; its rules work on the window's working copy.
class SettingsWindow::ModulePage final : public ExdSettingsPage {
public:
    // Holds references only, and rules registered through the page capture its address, so the
    // page must stay in place as long as the window can run them. moduleTabs() takes care of that.
    ModulePage(SettingsWindow& w, Form& f) : w_(w), f_(f) {}
    void keyEntry(std::string_view prompt, const char* key) override {
        w_.keyEntry(f_, prompt, key);
    }
    // Splits the choice into the window's two flags. A value other than Template or Rescan gives
    // false for both: a plain folder choice without a new key scan.
    void folderButton(const char* key, std::string_view title, ExdFolderChoice how) override {
        w_.folderButton(f_, key, title, how == ExdFolderChoice::Template,
                        how == ExdFolderChoice::Rescan);
    }
    void text(std::string_view line) override { f_.text(line); }
    void check(std::string_view text, const char* key, std::string_view tip) override {
        CheckBox* c = w_.checkBox(f_, text, key);
        if (!tip.empty())
            c->setToolTip(qs(tip));
    }
    void drop(std::string_view prompt, const char* key,
              const std::vector<std::string>& items) override {
        // Keeps the bounds of std::clamp in order for an empty list, where size - 1 would be -1.
        // With three items last is 2, so a stored 7 shows item 2 and a stored -1 shows item 0.
        const int last = std::max(0, static_cast<int>(items.size()) - 1);
        QComboBox* d = f_.drop(prompt, items, std::clamp(w_.copy_.number(key), 0, last));
        d->setObjectName(qs(key));
        const std::string k = key;
        // Connected after the first item is set, so opening the window does not overwrite a stored
        // number that had to be clamped. From then on every change of the index, by the user or by
        // reload(), is written to the copy before the rules run, because they read the copy.
        connect(d, qOverload<int>(&QComboBox::currentIndexChanged), &w_, [this, k](int i) {
            w_.copy_.set(k, std::to_string(i));
            w_.applyModuleRules();
        });
        // The drop-down is not bound to the copy like an entry, so reload() needs the pair of box
        // and key to select the item again.
        w_.moduleDrops_.emplace_back(d, k);
    }
    void extButton(int group) override { w_.extButton(f_, group); }
    void actionButton(std::string_view text, std::string_view tip, const char* name,
                      const char* action) override {
        // The name is copied into a string because the button uses it at the click, when the
        // caller's pointer may be gone. The action itself is also looked up only then.
        const std::string a = action;
        f_.lookup(
              [this, a] {
                  ExdActionContext c{*w_.def_.PCEXD};
                  c.window = &w_;
                  w_.def_.PCEXD->modules().runAction(ExdWindow::Settings, a, c);
              },
              tip, text)
            ->setObjectName(qs(name));
    }
    void focusButton(std::string_view text, std::string_view tip, const char* name,
                     const char* target) override {
        // The target is searched by object name at the click, so it may be created after this
        // button. A name that matches nothing leaves the focus where it is.
        const std::string t = target;
        f_.lookup(
              [this, t] {
                  if (QWidget* c = w_.findChild<QWidget*>(qs(t)))
                      c->setFocus();
              },
              tip, text)
            ->setObjectName(qs(name));
    }
    void rule(std::function<void(ExdSettingsPage& page)> apply) override {
        // Only stores the rule. applyModuleRules() runs it at the end of the window's constructor,
        // after a change in a module's drop-down and on every reload(), so a rule must give the
        // same result when repeated.
        w_.moduleRules_.push_back([this, apply = std::move(apply)] { apply(*this); });
    }
    int32_t number(const char* key) const override { return w_.copy_.number(key); }
    void setValue(const char* key, std::string_view value) override {
        // The copy is written first because the check box and the entry load their text from it.
        // In the other order they would show the old value.
        w_.copy_.set(key, value);
        if (auto* c = w_.findChild<CheckBox*>(qs(key)))
            c->load();
        // find() is used instead of operator[], which would add a null pointer for an unknown key
        // to the map that reload() and save() walk through.
        auto it = w_.entries_.find(key);
        if (it != w_.entries_.end() && it->second)
            it->second->load();
    }
    void enable(const char* name, bool on) override {
        if (QWidget* c = w_.findChild<QWidget*>(qs(name)))
            c->setEnabled(on);
    }

private:
    SettingsWindow& w_;
    Form& f_;
};

// The order of the steps matters. build() reads copy_ for first values and persons_ for the list
// on the GenKey tab, so both are filled before it. The tooltip loop and the functions called after
// it look for controls that build() creates, so they come after it.
SettingsWindow::SettingsWindow(cEXD_Def& def, QWidget* parent)
    : Window("Настройка", parent), def_(def) {
    setObjectName(u"ExdSettingsWindow"_qs);
    cEXD& e = *def_.PCEXD;
    // The window always starts from the file, not from values changed elsewhere in memory.
    e.mLoadSettings();
    copy_ = def_.mCopyFromExd();
    rebuildPersons();
    build();
    // Every key's control tells its description and default.
    for (const ExdSettingKey& k : exdSettingsTable(e)) {
        // Works because each control is named after its key. A key without a control in this
        // window is passed over.
        QWidget* c = findChild<QWidget*>(qs(k.key));
        if (!c)
            continue;
        // A tooltip given in build() or by a module wins over the description in the table; the
        // default is added below it as a last line.
        std::string tip =
            c->toolTip().isEmpty() ? std::string(k.description) : fromQs(c->toolTip());
        // A copied default has no fixed value, since it follows another key, so the tip names that
        // key: "как " and its name. Other defaults are resolved to the value itself.
        std::string def =
            k.defKind == ExdDefault::Copy ? std::string("как ") + k.def : exdSettingDefault(k, e);
        c->setToolTip(qs(tip + (tip.empty() ? "" : "\n") + "По умолчанию: \"" + def + "\""));
    }
    // The scan comes first because applySeparateSignature() refreshes the key names from the
    // queues filled here.
    rescanKeys();
    showTransport();
    applySeparateSignature();
    applyModuleRules();
    applyXmlRoute();
    setListStyle(this, 10);
    enter2Tab(this);
}

// Reports one case only, a tool that is not available. Other return codes are dropped here.
void SettingsWindow::engineTool(std::string_view what, int rc) {
    if (rc == EXD_NOT_AVAILABLE)
        cEXD::mNotAvailable(what);
}

// Switching on creates the Signatura object when the program has one, loads its profiles and shows
// them; switching off goes through releaseProfiles().
void SettingsWindow::loadProfiles(bool on) {
    if (!on) {
        releaseProfiles();
        return;
    }
    cEXD& e = *def_.PCEXD;
    e.mInitSignatura();
    cEXD_Signatura* s = e.PCEXD_SIGNATURA;
    if (!s)
        return; // no Signatura in this program: the list stays empty
    s->mLoadProfiles(true);
    // The list now shows a queue held by the Signatura object, not a copy. It must be bound to
    // another queue before that object is freed.
    profiles_->bind(*s->PQSPKI_PROFILES);
}

void SettingsWindow::releaseProfiles() {
    // The list lets go of the profiles before they are freed.
    profiles_->bind(noProfiles_);
    def_.PCEXD->mKillSignatura();
}

// Mode 1 adds, 2 changes and 3 deletes a profile. Nothing happens unless the profiles are loaded
// and the check box is on.
void SettingsWindow::editProfile(int mode) {
    cEXD_Signatura* s = def_.PCEXD->PCEXD_SIGNATURA;
    if (!loadProfiles_->isChecked() || !s || !s->PQSPKI_PROFILES)
        return;
    std::size_t pos = profiles_->current();
    // Positions count from 1, so 0 means no selection. Adding works without one; changing and
    // deleting need it.
    if (mode != 1 && !pos)
        return;
    s->mEditProfile(mode, pos);
    profiles_->refresh();
}

// The popup does not count separators, so "Добавить", "Изменить" and "Удалить" answer 1, 2 and 3,
// which are the modes of editProfile(). A change in the order of the menu would run the wrong
// mode.
void SettingsWindow::profileMenu(int item) {
    // "Сертификаты" (4) only takes the selected profile; "Ключи в Слотох" (5) does nothing.
    if (item >= 1 && item <= 3)
        editProfile(item);
}

QLabel* SettingsWindow::aliasOf(const std::string& key) const {
    auto it = aliases_.find(key);
    return it == aliases_.end() ? nullptr : it->second;
}

// Finds where the copy keeps a key. A module's key has a record of its own with its own field
// label, while a core key is a field of copy_.rec under the key's name. Controls are built on this
// reference, so the callers need not know which kind they have.
FieldRef SettingsWindow::bound(const char* key) {
    if (ExdSettingsCopy::ModuleValue* m = copy_.moduleValue(key))
        return field(m->rec, m->label());
    return field(copy_.rec, key);
}

// Object name and map entry are both set here, and the rest of the window relies on them: the
// tooltip loop searches by name, reload() and save() walk through entries_. A second entry for the
// same key would replace the first in the map.
Entry* SettingsWindow::keyEntry(Form& f, std::string_view prompt, const char* key,
                                std::string_view picture) {
    Entry* en = f.entry(prompt, bound(key), picture);
    en->setObjectName(qs(key));
    entries_[key] = en;
    return en;
}

// Makes the button that picks a folder for a key. At the click the typed text is stored, the
// choice is turned into the new value, and the entry loads it back. With templ the value is a
// template, and the choice is combined with the old one; with rescan the key lists are read again.
void SettingsWindow::folderButton(Form& f, const char* key, std::string_view title, bool templ,
                                  bool rescan) {
    std::string k = key;
    std::string t(title);
    QPushButton* b = f.lookup(
        [this, k, t, templ, rescan] {
            // Stores what was typed but not yet taken over, so the picker starts from the text on
            // the screen.
            Entry* en = entries_[k];
            if (en)
                en->store();
            std::string cur = copy_.get(k);
            std::string chosen =
                ui().pickFolder(t, templ ? ExdSettingsRules::templateStart(cur) : cur);
            if (chosen.empty())
                return; // cancelled: the entry stays as it was
            const ExdSettingKey* row = exdSettingKey(*def_.PCEXD, k);
            // The width comes from the settings table; 255 is used for a key that has no row
            // there.
            std::size_t width = row ? std::size_t(row->width) : 255;
            copy_.set(k, templ ? ExdSettingsRules::templateResult(cur, chosen, width)
                               : ExdSettingsRules::chosenFolder(k, chosen));
            // The virtual disk value is derived from this path, so it is worked out again and its
            // entry reloaded, just as when the path is typed by hand.
            if (k == "szVerbaPath") {
                ExdSettingsRules::deriveVirtualDisk(copy_);
                if (Entry* vd = entries_["szVerbaVirtualDisk"])
                    vd->load();
            }
            if (en) {
                en->load();
                if (k != "EXD_XML_szPathToTU" && k != "EXD_XML_szPathFromTU")
                    en->setFocus();
            }
            if (rescan)
                rescanKeys();
        },
        title);
    b->setObjectName(qs("folder:" + k));
}

// The label gets the prefix "alias:" because the plain key is already the name of the entry, and a
// search by key must find the entry. The text comes later from updateAliases().
void SettingsWindow::aliasDisplay(Form& f, const char* key) {
    auto* l = new QLabel(f.host());
    l->setObjectName(qs(std::string("alias:") + key));
    l->setMinimumWidth(160);
    f.add(l, true);
    aliases_[key] = l;
}

// The picker gets the current key in id and changes it there. Only the answer 1 takes the choice
// into the copy. The folder is named by its key and read at the click, so a folder changed in this
// window but not saved is the one searched.
void SettingsWindow::keyButton(Form& f, const char* key, const char* folderKey, std::size_t width) {
    std::string k = key, folder = folderKey;
    QPushButton* b = f.lookup(
        [this, k, folder, width] {
            // The exchange's key selection over the keys of one folder and kind; its list
            // also imports a correspondent's key into that folder.
            std::string id = copy_.get(k);
            // An encryption key may have a partner, whose current value goes to the picker without
            // its trailing spaces. Without a partner the value stays empty and the copy is not
            // asked.
            const ExdSettingsRules::Partner partner = ExdSettingsRules::encryptionPartner(k);
            const std::string partnerKey =
                partner.key.empty() ? std::string() : std::string(trimRight(copy_.get(partner.key)));
            if (def_.PCEXD->mSelectKeyWindow(id, width, ExdSettingsRules::pickerMode(k),
                                             ExdSettingsRules::isSigningKey(k) ? 1 : 2,
                                             copy_.get(folder), partnerKey, partner.prompt) != 1)
                return;
            copy_.set(k, id);
            if (Entry* en = entries_[k])
                en->load();
            rescanKeys();
        },
        ExdSettingsRules::isSigningKey(k) ? "Выбрать ключ подписи из списка"
                                          : "Выбрать ключ шифрования из списка");
    b->setObjectName(qs("key:" + k));
}

// Reads the keys of all configured folders again and refreshes the names beside the key entries.
// Both queues are emptied first, so with no folder or no PCWBOTHO the labels are worked out from
// empty lists and not from old ones.
void SettingsWindow::rescanKeys() {
    signKeys_.free();
    cryptKeys_.free();
    std::vector<std::string> folders = ExdSettingsRules::scanFolders(copy_);
    std::vector<std::string> distinct;
    // Empty paths and repeats are dropped and the first order is kept: A, "", B, A becomes A, B.
    // No folder is handed to the scan twice.
    for (const std::string& f : folders)
        if (!f.empty() && std::find(distinct.begin(), distinct.end(), f) == distinct.end())
            distinct.push_back(f);
    // The encryption queue comes before the signing queue. Both have the same type, so the
    // compiler would not notice them swapped.
    if (!distinct.empty() && def_.PCEXD->PCWBOTHO)
        def_.PCEXD->PCWBOTHO->mScanKeyDirsEx(distinct, cryptKeys_, signKeys_, 0);
    updateAliases();
}

void SettingsWindow::updateAliases() {
    for (auto& [key, label] : aliases_) {
        // While the separate signature is off its group is hidden and the label is left as it is.
        // applySeparateSignature() ends with a call of this function, which fills it once the flag
        // is on.
        if (key == "szVerbaSignKFMa" && copy_.number("fSignKFMa") == 0)
            continue;
        // The label on the "Верба ФСФМ" tab repeats the name of the common signing key. It has a
        // map key of its own and is led back to szVerbaSign here.
        std::string source = key == "mirror:szVerbaSign" ? "szVerbaSign" : key;
        const Queue<qVerbaKeyExt>& keys =
            ExdSettingsRules::isSigningKey(source) ? signKeys_ : cryptKeys_;
        label->setText(qs(ExdSettingsRules::alias(keys, copy_.get(source))));
    }
}

void SettingsWindow::rebuildPersons() {
    persons_.free();
    std::string all = copy_.get("szPersons");
    std::size_t pos = 0;
    // The comparison includes the end of the text, so each comma gives one more person, even an
    // empty one: "A,,B" gives "A", "" and "B", "A," gives "A" and "", and an empty text gives one
    // empty name. Spaces after a comma stay part of the name.
    while (pos <= all.size()) {
        std::size_t c = all.find(',', pos);
        if (c == std::string::npos)
            c = all.size();
        tqPerson p;
        p.STR = all.substr(pos, c - pos);
        persons_.add(p);
        pos = c + 1;
    }
    // The constructor calls this function before build() has made the box, hence the check.
    // Clearing and refilling also change the edit text, so it is saved before and put back last.
    if (genFio_) {
        QString cur = genFio_->currentText();
        genFio_->clear();
        for (const tqPerson& p : persons_)
            genFio_->addItem(qs(p.STR.view()));
        genFio_->setEditText(cur);
    }
}

// A type that transportTab() does not know gives a negative number, and the tabs then stay as they
// are.
void SettingsWindow::showTransport() {
    int tab = ExdSettingsRules::transportTab(copy_.get("szTransportType"));
    if (tab < 0)
        return;
    // Tabs 1 to 4 are Rex400, ПТК ПСД, УТА and Астра.
    const int index[4] = {4, 1, 2, 3};
    // The array turns a transport number into a tab index. Type 0, Astra, is the last of the four
    // tabs, so index[0] is 4; with type 0 tab 4 is shown and tabs 1, 2 and 3 are hidden.
    for (int i = 0; i < 4; ++i)
        tabs_->setTabVisible(index[i], i == tab);
}

// Switches the "Верба ФСФМ" tab between the common signing key and a separate one. Exactly one of
// the two groups is visible and enabled afterwards.
void SettingsWindow::applySeparateSignature() {
    bool separate = copy_.number("fSignKFMa") != 0;
    if (separate) {
        ExdSettingsRules::separateSignature(copy_);
        // separateSignature() may change the copy, so the two entries of the group are reloaded to
        // show what it left there.
        for (const char* k : {"szBaseDirKFMa", "szVerbaSignKFMa"})
            if (Entry* en = entries_[k])
                en->load();
    }
    separateGroup_->setVisible(separate);
    separateGroup_->setEnabled(separate);
    sharedGroup_->setVisible(!separate);
    sharedGroup_->setEnabled(!separate);
    updateAliases();
}

// Rules run in the order they were registered. setValue() called from a rule reloads entries and
// check boxes but not the drop-downs, whose signal leads back here.
void SettingsWindow::applyModuleRules() {
    for (const std::function<void()>& r : moduleRules_)
        r();
}

// Takes the flag from the copy and not from the check box, so it serves the click, the first
// display and reload() alike.
void SettingsWindow::applyXmlRoute() {
    xmlPaths_->setVisible(copy_.number("EXD_XML_Status") == 0);
}

// Shows the whole copy again after it was replaced or changed as a whole. Bound controls load
// first, then the ones that are filled by hand, and last come the functions that depend on several
// keys.
void SettingsWindow::reload() {
    loadAll();
    for (auto& [k, en] : entries_)
        en->load();
    for (CheckBox* c : findChildren<CheckBox*>())
        c->load();
    // Setting the index from code does not send the activated signal that the box is connected to,
    // so the matching tab is switched by showTransport() below.
    int kind = ExdSettingsRules::transportTab(copy_.get("szTransportType"));
    if (kind >= 0)
        transport_->setCurrentIndex(kind);
    // The same clamping as when the drop-down was made: with three items a stored 7 selects item
    // 2. The inner maximum keeps the upper bound at 0 for an empty box.
    for (auto& [d, k] : moduleDrops_)
        d->setCurrentIndex(std::clamp(copy_.number(k), 0, std::max(0, d->count() - 1)));
    if (auto* spin = findChild<QSpinBox*>(u"lTimer"_qs))
        spin->setValue(copy_.number("lTimer"));
    rebuildPersons();
    showTransport();
    applySeparateSignature();
    applyModuleRules();
    applyXmlRoute();
}

// Writes the settings only when every entry accepts its text. The first one that refuses stops the
// save before mWriteIni(), so the settings are never written from a half-accepted window.
void SettingsWindow::save() {
    if (!storeAll())
        return;
    for (auto& [k, en] : entries_)
        if (!en->store()) {
            en->refuse();
            return;
        }
    // This box allows free text and is not bound to the copy, so its text is fetched by hand at
    // the last moment.
    if (genFio_)
        copy_.set("szGenFIO", fromQs(genFio_->currentText()));
    def_.mWriteIni(copy_);
}

void SettingsWindow::branchesWindow() {
    if (copy_.number("szNumFil") != 0)
        return; // only the head office has a branch list
    Window w("Филиалы", this);
    w.setObjectName(u"Branches"_qs);
    // The list shows the exchange object's own branch queue, not a part of the working copy.
    w.list(*def_.PCEXD->PQBRANCH)
        .column("ID", "ID", "", 20)
        .column("SZREGN", "РегН", "", 24)
        .column("SZBRANCH", "Фил", "", 24)
        .column("SZBIC", "БИК", "", 44)
        .column("SZNALOG", "№ налог", "", 30)
        .column("SZDESC", "Описание", "", 140);
    w.button("Закрыть", [&] { w.closeWith(0); });
    setListStyle(&w, 10);
    enter2Tab(&w);
    w.run();
}

// The object name is what setValue() of a module page and the tooltip loop use to find the box
// again.
CheckBox* SettingsWindow::checkBox(Form& f, std::string_view text, const char* key) {
    CheckBox* c = f.check(text, bound(key));
    c->setObjectName(qs(key));
    return c;
}

void SettingsWindow::extButton(Form& f, int k) {
    QPushButton* b = f.lookup(
        [this, k] {
            // The extension paths of group k: six folders with their use flags and the two
            // flags of the source message.
            tqFtsExt& g = copy_.ext[std::size_t(k - 1)];
            Window w("Доп. пути", this);
            w.setObjectName(u"ExtPaths"_qs);
            const char* uses[6] = {"FUSE1", "FUSE2", "FUSE3", "FUSE4", "FUSE5", "FUSE6"};
            const char* paths[6] = {"SZPATH1", "SZPATH2", "SZPATH3",
                                    "SZPATH4", "SZPATH5", "SZPATH6"};
            for (int i = 0; i < 6; ++i) {
                w.check(std::string("Копия ") + std::to_string(i + 1), field(g, uses[i]));
                w.entry("Путь", field(g, paths[i]));
            }
            w.check("Замещение исходного сообщения подписанным и зашифрованным",
                    field(g, "FFTS_ORIGINEOVERRIDE"));
            w.check("Удаление исходного сообщения", field(g, "FFTS_ORIGINEREMOVE"));
            // If a field cannot be stored the window stays open, so the user can correct it.
            w.button("Закрыть", [&] {
                if (!w.storeAll())
                    return;
                w.closeWith(1);
            });
            w.run();
        },
        "Дополнительные пути для копий файлов", "Доп. пути");
    b->setObjectName(qs("ext:" + std::to_string(k)));
}

void SettingsWindow::moduleTabs(Form& parent, int slot) {
    // The pages live as long as the window: their rules run whenever it shows the copy again.
    auto* pages = new std::vector<std::unique_ptr<ModulePage>>();
    connect(this, &QObject::destroyed, [pages] { delete pages; });
    for (const ExdSettingsTab& t :
         def_.PCEXD->modules().settingsTabs(static_cast<ExdSettingsSlot>(slot))) {
        Form& f = parent.tab(t.title);
        // The page is put into the vector before the module fills it, and a unique_ptr keeps its
        // address when the vector grows. Rules registered during t.build() hold that address.
        pages->push_back(std::make_unique<ModulePage>(*this, f));
        if (t.build)
            t.build(*pages->back());
    }
}

void SettingsWindow::build() {
    // The forms of the groups must outlive build(), since buttons and entries made through them
    // are used later. They sit on the heap and are freed when the window is destroyed.
    std::vector<std::unique_ptr<Form>>* keep = new std::vector<std::unique_ptr<Form>>();
    connect(this, &QObject::destroyed, [keep] { delete keep; });
    // Makes a box inside the given form and a form of its own over it, so that its controls can be
    // hidden together. Each Form is held by a unique_ptr, so the pointer in Group stays valid
    // while more groups are added.
    auto group = [&](Form& f, std::string_view title = {}) {
        auto* box = new QWidget(f.host());
        keep->push_back(std::make_unique<Form>(box));
        if (!title.empty())
            keep->back()->text(title);
        f.add(box);
        return Group{box, keep->back().get()};
    };
    auto check = [this](Form& f, std::string_view text, const char* key) {
        return checkBox(f, text, key);
    };
    auto test = [&](Form& f, std::string_view text, std::string_view tip,
                    std::function<void()> action = {}) {
        if (!action)
            action = [] { notHere(); };
        return f.lookup(std::move(action), tip, text);
    };
    // The key tools of the processing engine: the test and decryption windows work with the
    // saved settings, the directory signing with the folders as this window holds them.
    constexpr const char* kSignDirsTip =
        "Подписать Справочники \n(Выработка имитовставки для справочников)";
    // Makes the handler for one kind of key test; the number goes to the engine as both arguments.
    // The tabs use 1 for ЦБ, 7 for ФСФМ, 4 for ФНС and 6 for ФТС.
    auto testSign = [this](int32_t kind) {
        return [this, kind] { engineTool("Тест", def_.PCEXD->PCENGINE->mTestSign(kind, kind)); };
    };
    // Takes the names of two settings and not their values. The folders are read from the copy at
    // the click, so changes made since the window opened count.
    auto signDirs = [this](std::string dirsKey, std::string keyFolderKey) {
        return [this, dirsKey, keyFolderKey] {
            engineTool("Подписать Справочники", def_.PCEXD->PCENGINE->mSignKeyDirsWindow(
                                                    copy_.get(dirsKey), copy_.get(keyFolderKey)));
        };
    };

    // Tabs are numbered in the order they are made below. showTransport() counts on "Банк" being 0
    // and the four transport tabs being 1 to 4, so a new tab belongs after them, or the index
    // array there must change too.
    tabs_ = tabs();
    tabs_->setObjectName(u"SettingsTabs"_qs);

    // ---- Банк
    Form& bank = tab("Банк");
    keyEntry(bank, "Рег.номер*", "szBankRegn", "@n04")->setCheck([](std::string_view v) {
        return checks::regNumber("Рег.номер", v);
    });
    bank.text("* - обязательно указать");
    keyEntry(bank, "Филиал*", "szNumFil", "@n04");
    bank.lookup([this] { branchesWindow(); }, "Список филиалов. Только для головной.")
        ->setObjectName(u"BranchesButton"_qs);
    keyEntry(bank, "БИК*", "szBankBIC", "@n09")->setCheck([](std::string_view v) {
        return checks::bic("БИК", v);
    });
    keyEntry(bank, "Название банка", "szBankName");
    keyEntry(bank, "Номер налоговой*", "szGNI", "@n04");
    Entry* persons = keyEntry(bank, "Отправители (через запятую)", "szPersons");
    // The list of names on the GenKey tab comes from this entry, so it is rebuilt when editing
    // ends.
    connect(persons, &QLineEdit::editingFinished, this, [this] { rebuildPersons(); });
    // A stored type that is not known gives -1 and the box shows item 0. The copy keeps the old
    // value until the user picks an item, because activated is sent for user choices only.
    transport_ =
        bank.drop("Транспорт:", {"0 - Astra", "1 - Rex400", "2 - ПТК ПСД", "3 - УТА"},
                  std::max(0, ExdSettingsRules::transportTab(copy_.get("szTransportType"))));
    transport_->setObjectName(u"szTransportType"_qs);
    connect(transport_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        copy_.set("szTransportType", std::to_string(i));
        showTransport();
    });
    check(bank, "Нижний регистр транспортных файлов", "fLowRegisterTRNFile");
    keyEntry(bank, "Путь до лога (корень)", "szLogPath");
    folderButton(bank, "szLogPath", "Выберите директорию лога");
    keyEntry(bank, "Путь до архива KVT", "szAstraArc");
    folderButton(bank, "szAstraArc", "Выберите директорию куда перемещать KVT", true);
    check(bank, "Верба Очищать все слоты при завершении программы.", "fUnloadKeys");
    bank.text("Внимание! при совместном использовании с Сигнатурой могут быть проблемы (если "
              "поднять галочку).");
    QSpinBox* timer = bank.spin("Таймер:", 0, 99, copy_.number("lTimer"),
                                "Время в секундах обновления списка. От 0 до 65");
    timer->setObjectName(u"lTimer"_qs);
    // The timer is not bound to the copy; this handler carries its value there, and reload()
    // carries it back.
    connect(timer, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { copy_.set("lTimer", std::to_string(v)); });
    keyEntry(bank, "MSSQL SP", "szSP")
        ->setToolTip(
            qs("Необязательно: сохраненная процедура в MSSQL для получения отчетов из ИБС"));
    check(bank, "При больших объемах, не сохранять тело сообщения в базе (блоб-поле)",
          "fSkipUsing_KVT_tps");
    // The "odbc" button has no action of its own: it is shown disabled, and its tip says why.
    QPushButton* odbc = bank.lookup([] {}, "Ничего не выполняет: соединение ODBC здесь не "
                                           "настраивается, отчеты из ИБС запрашиваются "
                                           "процедурой из поля \"MSSQL SP\"",
                                    "odbc");
    odbc->setObjectName(u"Odbc"_qs);
    odbc->setEnabled(false);
    check(bank, "Квитанции не сохраниять дополнительно в ZIP архивах (при больших объемах)",
          "fSkipZIPKVT");

    // ---- Transport tabs
    Form& rex = tab("Rex400");
    keyEntry(rex, "Отправка", "szRex400_Send");
    folderButton(rex, "szRex400_Send", "Выберите папку отправки Rex400 ");
    keyEntry(rex, "Прием", "szRex400_Receive");
    folderButton(rex, "szRex400_Receive", "Выберите папку приема Rex400 ");
    keyEntry(rex, "Маска файлов:", "szRex400_FileMask");
    Form& psd = tab("ПТК ПСД");
    keyEntry(psd, "Отправка", "szPSD_Send");
    folderButton(psd, "szPSD_Send", "Выберите папку отправки ПСД ");
    keyEntry(psd, "Прием", "szPSD_Receive");
    folderButton(psd, "szPSD_Receive", "Выберите папку приема ПСД ");
    Form& uta = tab("УТА");
    keyEntry(uta, "Отправка", "szUTA_Send");
    folderButton(uta, "szUTA_Send", "Выберите папку отправки УТА ");
    check(uta, "Не достраивать путь", "fUTA_PathNotAddSendTo")
        ->setToolTip(qs("Не достраивать путь добавлением Ящика"));
    check(uta, "Для текстовых отчетов KLIKO не переименовывать тр. файл в Crypt.*",
          "UTA_KlikoTXTKeepFN")
        ->setToolTip(qs("Сохранять имя файла-отчета (текст) из Kliko\nНе переименовывать его в "
                        "Crypt.*\nВнимание! Только для шагов по-умолчанию!"));
    keyEntry(uta, "Прием", "szUTA_Receive");
    folderButton(uta, "szUTA_Receive", "Выберите папку приема УТА ");
    Form& astra = tab("Астра");
    keyEntry(astra, "Путь до Астры", "szAstraPath");
    folderButton(astra, "szAstraPath", "Выберите директорию Астры (корень)");
    keyEntry(astra, "Astra.exe", "szAstraExe");
    keyEntry(astra, "Параметр", "szAstraExe_Param")
        ->setToolTip(
            qs("Если поле пусто, то параметром при запуске будет \nзначение поля \"Имя\""));
    keyEntry(astra, "Ящик", "szAstraMailBox");
    keyEntry(astra, "Имя", "szAstraBox");
    keyEntry(astra, "Директория отправки", "szAstraS");
    keyEntry(astra, "Директория приема", "szAstraR");
    keyEntry(astra, "Дополнительный ресурс", "szAstraNetPath");

    // ---- Верба ЦБ
    Form& cb = tab("Верба ЦБ");
    Entry* verbaPath = keyEntry(cb, "Путь к ключам ЖД", "szVerbaPath");
    folderButton(cb, "szVerbaPath", "Выберите директорию Ваших ключей на ЖД", false, true);
    // A typed path has the same effect on the virtual disk value as one chosen with the folder
    // button, which signals no end of editing.
    connect(verbaPath, &QLineEdit::editingFinished, this, [this] {
        ExdSettingsRules::deriveVirtualDisk(copy_);
        if (Entry* vd = entries_["szVerbaVirtualDisk"])
            vd->load();
    });
    keyEntry(cb, "Путь к дискете", "szVerbaVirtualDisk");
    folderButton(cb, "szVerbaVirtualDisk", "Выберите директорию к вашим ключам (копия дискеты)",
                 false, true);
    keyEntry(cb, "Подписывать ключом", "szVerbaSign");
    keyButton(cb, "szVerbaSign", "szVerbaPath", 255);
    aliasDisplay(cb, "szVerbaSign");
    keyEntry(cb, "Шифровать ключом", "szVerbaCode");
    keyButton(cb, "szVerbaCode", "szVerbaPath", 255);
    aliasDisplay(cb, "szVerbaCode");
    keyEntry(cb, "Шифровать для", "szVerbaCodeFor");
    keyButton(cb, "szVerbaCodeFor", "szVerbaPath", 255);
    aliasDisplay(cb, "szVerbaCodeFor");
    Group ckki = group(cb, "ЦККИ");
    keyEntry(*ckki.form, "Путь до архива (корень)", "szCKKI_SavePath");
    folderButton(*ckki.form, "szCKKI_SavePath", "Выберите директорию куда перемещать ЦККИ", true);
    test(cb, "...", kSignDirsTip, signDirs("szVerbaPath", "szVerbaVirtualDisk"))
        ->setObjectName(u"SignDirs:szVerbaPath"_qs);
    cb.lookup(
          [this] {
              // The flags come from the exchange object, so they are the loaded values and not
              // edits of this window.
              cEXD& e = *def_.PCEXD;
              message("Сохранение копий отчетов",
                      "Признаки пропуска копий при сохранении (1 - копия не "
                      "сохраняется):|исходный отчет: " +
                          std::to_string(e.FSAVEEXT_SKIPSOURCEREPORT) + "|исходный XML отчет: " +
                          std::to_string(e.FSAVEEXT_SKIPXMLSOURCEREPORT) + "|текст XML ЦБ: " +
                          std::to_string(e.FSAVEEXT_SKIPCBXMLTXT) + "||Подробности: " +
                          "fSaveExt_SkipSourceReport = " + std::to_string(e.FSAVEEXT_SKIPSOURCEREPORT) +
                          "|fSaveExt_SkipXMLSourceReport = " +
                          std::to_string(e.FSAVEEXT_SKIPXMLSOURCEREPORT) +
                          "|fSaveExt_SkipCBXMLTXT = " + std::to_string(e.FSAVEEXT_SKIPCBXMLTXT),
                      Icon::Information, BtnOk, BtnOk);
          },
          {}, "?")
        ->setObjectName(u"SaveExtFlags"_qs);
    test(cb, "Тест", "Проверка подписи и шифрования", testSign(1))->setObjectName(u"TestSign:1"_qs);
    test(cb, "Файл", "Расшифровать файл", [this] {
        engineTool("Файл", def_.PCEXD->PCENGINE->mDecryptFileWindow(1));
    })->setObjectName(u"DecryptFile"_qs);

    // ---- Верба ФСФМ
    Form& fm = tab("Верба ФСФМ");
    CheckBox* sep = check(fm, "Отдельная подпись для ФС", "fSignKFMa");
    // The flag decides which of the two groups below is usable. Both exist from the start, and the
    // constructor calls the same function once to hide one of them.
    connect(sep, &QCheckBox::toggled, this, [this] { applySeparateSignature(); });
    Group shared = group(fm);
    sharedGroup_ = shared.box;
    shared.form->text("Подписывать ключом");
    auto* mirror = new QLabel(shared.box);
    mirror->setObjectName(u"mirror:szVerbaSign"_qs);
    shared.form->add(mirror);
    // The name szVerbaSign already has its label on the "Верба ЦБ" tab. The prefixed name lets
    // both labels be refreshed from the same key.
    aliases_["mirror:szVerbaSign"] = mirror;
    Group separate = group(fm);
    separateGroup_ = separate.box;
    keyEntry(*separate.form, "Путь к ключам ЖД", "szBaseDirKFMa");
    folderButton(*separate.form, "szBaseDirKFMa",
                 "Выберите директорию Ваших ключей подписи для ГНИ на ЖД");
    keyEntry(*separate.form, "Подписывать ключом", "szVerbaSignKFMa");
    keyButton(*separate.form, "szVerbaSignKFMa", "szBaseDirKFMa", 13);
    aliasDisplay(*separate.form, "szVerbaSignKFMa");
    Group fmCrypt = group(fm, "Шифрование");
    keyEntry(*fmCrypt.form, "Путь к дискете", "szKFMPath");
    folderButton(*fmCrypt.form, "szKFMPath", "Выберите директорию к ключам ФСФМ (копия дискеты)",
                 false, true);
    keyEntry(*fmCrypt.form, "Виртуальный диск", "szKFMVDisk");
    keyEntry(*fmCrypt.form, "Шифровать ключом", "szKFMCodeBy");
    keyButton(*fmCrypt.form, "szKFMCodeBy", "szKFMPath", 31);
    aliasDisplay(*fmCrypt.form, "szKFMCodeBy");
    keyEntry(*fmCrypt.form, "Шифровать для", "szKFMCodeFor");
    keyButton(*fmCrypt.form, "szKFMCodeFor", "szKFMPath", 31);
    aliasDisplay(*fmCrypt.form, "szKFMCodeFor");
    check(*fmCrypt.form, "Шифровать как файл", "szKFMCodeAsFile");
    check(*fmCrypt.form, "+ Шифровать и на отправителя", "fFSFMCodeAndForSender")
        ->setToolTip(qs("Шифровать и на получателя и на отправителя"));
    test(fm, "Тест", "Проверка подписи и шифрования", testSign(7))->setObjectName(u"TestSign:7"_qs);
    // The inner tab set is made before moduleTabs() adds the pages that modules registered for
    // this slot.
    fm.tabs();
    moduleTabs(fm, int(ExdSettingsSlot::Fsfm));

    // ---- Верба ФНС
    Form& fns = tab("Верба ФНС");
    keyEntry(fns, "Путь к ключам ЖД", "szVerbaPathFNS");
    folderButton(fns, "szVerbaPathFNS", "Выберите директорию Ваших ключей подписи для ГНИ на ЖД",
                 false, true);
    keyEntry(fns, "Подписывать ключом", "szVerbaSignFNS");
    keyButton(fns, "szVerbaSignFNS", "szVerbaPathFNS", 255);
    aliasDisplay(fns, "szVerbaSignFNS");
    Group fnsCrypt = group(fns, "Шифрование");
    Entry* fnsPath = keyEntry(*fnsCrypt.form, "Путь к дискете", "szFNSPath");
    // Leaving the entry reads the key folders again, as the folder button beside it does, so the
    // key names match a path typed by hand.
    connect(fnsPath, &QLineEdit::editingFinished, this, [this] { rescanKeys(); });
    folderButton(*fnsCrypt.form, "szFNSPath", "Выберите директорию к ключам ФНС (копия дискеты)",
                 false, true);
    keyEntry(*fnsCrypt.form, "Виртуальный диск", "szFNSVDisk");
    keyEntry(*fnsCrypt.form, "Шифровать ключом", "szFNSCodeBy");
    keyButton(*fnsCrypt.form, "szFNSCodeBy", "szFNSPath", 31);
    aliasDisplay(*fnsCrypt.form, "szFNSCodeBy");
    keyEntry(*fnsCrypt.form, "Шифровать для", "szFNSCodeFor");
    keyButton(*fnsCrypt.form, "szFNSCodeFor", "szFNSPath", 31);
    aliasDisplay(*fnsCrypt.form, "szFNSCodeFor");
    check(*fnsCrypt.form, "Шифровать как файл", "szFNSCodeAsFile");
    check(*fnsCrypt.form, "+ Шифровать и на отправителя", "fFNSCodeAndForSender");
    test(fns, "Тест", "Проверка подписи и шифрования", testSign(4))
        ->setObjectName(u"TestSign:4"_qs);
    // One folder serves here both as the directory to sign and as the key folder, while the "Верба
    // ЦБ" tab names two different settings.
    test(fns, "...", kSignDirsTip, signDirs("szFNSPath", "szFNSPath"))
        ->setObjectName(u"SignDirs:szFNSPath"_qs);
    fns.tabs();
    moduleTabs(fns, int(ExdSettingsSlot::Fns));

    // ---- Верба ФТС
    Form& fts = tab("Верба ФТС");
    keyEntry(fts, "Путь к ключам ЖД", "szVerbaPathFTS");
    folderButton(fts, "szVerbaPathFTS", "Выберите директорию Ваших ключей подписи для ФТС на ЖД",
                 false, true);
    keyEntry(fts, "Подписывать ключом", "szVerbaSignFTS");
    keyButton(fts, "szVerbaSignFTS", "szVerbaPathFTS", 255);
    aliasDisplay(fts, "szVerbaSignFTS");
    Group ftsCrypt = group(fts, "Шифрование");
    Entry* ftsPath = keyEntry(*ftsCrypt.form, "Путь к дискете", "szFTSPath");
    connect(ftsPath, &QLineEdit::editingFinished, this, [this] { rescanKeys(); });
    folderButton(*ftsCrypt.form, "szFTSPath", "Выберите директорию к ключам ФНС (копия дискеты)",
                 false, true);
    keyEntry(*ftsCrypt.form, "Виртуальный диск", "szFTSVDisk");
    // These three keys are all picked from the folder in szFTSPath, so each gets the same set: an
    // entry, a picker and a label with the key's name.
    for (auto [key, prompt] :
         {std::pair{"szFTSCodeBy", "Шифровать ключом"}, std::pair{"szFTSCodeFor", "Шифровать для"},
          std::pair{"szVBKCodeFor", "Шифровать для (ВБК)"}}) {
        keyEntry(*ftsCrypt.form, prompt, key);
        keyButton(*ftsCrypt.form, key, "szFTSPath", 31);
        aliasDisplay(*ftsCrypt.form, key);
    }
    check(*ftsCrypt.form, "Шифровать как файл", "szFTSCodeAsFile");
    check(*ftsCrypt.form, "+ Шифровать и на отправителя", "fFTSCodeAndForSender");
    // Every passport file of the folder parsed into one tag queue and shown.
    test(fts, "...", "Тестовый просмотр Паспортов из XML", [] {
        // Parser and queue live for one click. mFreeQueue() comes last because the viewer reads
        // the queue.
        cXML x;
        tqXML q;
        x.mDir2XML(q, "d:\\PS\\", 1, "*.xml");
        x.mViewXMLQueue(q);
        x.mFreeQueue(q);
    })->setObjectName(u"PassportsXml"_qs);
    test(fts, "Тест", "Проверка подписи и шифрования", testSign(6))
        ->setObjectName(u"TestSign:6"_qs);
    fts.tabs();
    moduleTabs(fts, int(ExdSettingsSlot::Fts));

    // ---- Верба 2КО
    Form& ko = tab("Верба 2КО");
    // Two groups with the same controls, each working in its own folder. The setting named by path
    // is used for the receiver's key, for the list of signing keys and for signing the
    // directories.
    for (auto [title, path, receiver, chooser] :
         {std::tuple{"ФС2КО", "szCryPath", "szCryCodeReceiver",
                     "Выберите директорию к ключам ФС2KO"},
          std::tuple{"ДИТ2КО", "szDITPath", "szDITCodeReceiver",
                     "Выберите директорию к ключам ДИТ2КО"}}) {
        Group g = group(ko, title);
        keyEntry(*g.form, "Путь к дискете", path);
        folderButton(*g.form, path, chooser, false, true);
        keyEntry(*g.form, "Ключ получателя", receiver);
        keyButton(*g.form, receiver, path, 31);
        aliasDisplay(*g.form, receiver);
        // The signature keys of the folder are only looked at: the choice is not kept.
        const std::string folder = path;
        test(*g.form, "Список ключей подписи:", "Просмотр списка ключей подписи", [this, folder] {
            std::string seen;
            def_.PCEXD->mSelectKey(seen, 13, 1, copy_.get(folder));
        })->setObjectName(qs("SignKeys:" + folder));
        test(*g.form, "...", kSignDirsTip, signDirs(folder, folder))
            ->setObjectName(qs("SignDirs:" + folder));
    }

    // ---- GenKey
    Form& gen = tab("GenKey");
    keyEntry(gen, "Выходной путь", "szGenPath");
    folderButton(gen, "szGenPath", "Выберите директорию ");
    keyEntry(gen, "Наименование ТУ:", "szGenTUName");
    keyEntry(gen, "ФИО Руководителя:", "szBankFIO1");
    keyEntry(gen, "ФИО гл.бухгалтера:", "szBankFIO2");
    std::vector<std::string> names;
    for (const tqPerson& p : persons_)
        names.push_back(p.STR.str());
    // Starts with no item selected, because the stored name need not be in the list. The box is
    // made editable and the name is put in as text; persons_ was filled before build() for the
    // items.
    genFio_ = gen.drop("ФИО ответственного (если есть)", names, -1);
    genFio_->setObjectName(u"szGenFIO"_qs);
    genFio_->setEditable(true);
    genFio_->setEditText(qs(copy_.get("szGenFIO")));
    // A key number has four digits, a personal code two: a range beyond them is refused here,
    // where it is typed.
    keyEntry(gen, "Диапазон ключей шифрования", "szGenKeyNums")->setCheck([](std::string_view v) {
        return checks::numberRange("Диапазон ключей шифрования", v, 4);
    });
    keyEntry(gen, "Диапазон ключей подписи", "szGenSignNums")->setCheck([](std::string_view v) {
        return checks::numberRange("Диапазон ключей подписи", v, 2);
    });

    // ---- Сигнатура
    Form& sig = tab("Сигнатура");
    // A plain QCheckBox and not the kit's CheckBox: it switches the display and stands for no
    // setting. reload() searches for the kit's type and so leaves it alone.
    loadProfiles_ = new QCheckBox(qs("Загрузить"), sig.host());
    loadProfiles_->setObjectName(u"SignaturaLoad"_qs);
    sig.add(loadProfiles_);
    connect(loadProfiles_, &QCheckBox::toggled, this, [this](bool on) { loadProfiles(on); });
    // The list starts on an empty queue, since no profiles exist until loadProfiles() has run.
    profiles_ = &sig.list(noProfiles_)
                     .column("ID", "ID", "@n06", 28)
                     .column("SZNAME", "Название", "", 120)
                     .column("SZERROR", "Предупреждения", "", 100)
                     .column("SZPSE", "PSE", "", 90)
                     .column("SZGDBM", "GDMB", "", 90);
    profiles_->setObjectName(u"SignaturaProfiles"_qs);
    profiles_->setToolTip(qs("Справочники: PSE, GDMB"));
    profiles_->onChoose([this](std::size_t) { editProfile(2); });
    // Insert adds and Delete removes a profile, by the modes of editProfile(). The widget context
    // limits both keys to the list, so Delete keeps its usual meaning in the entries of other
    // tabs.
    for (auto [k, mode] : {std::pair{Qt::Key_Insert, 1}, std::pair{Qt::Key_Delete, 3}}) {
        auto* s = new QShortcut(QKeySequence(k), profiles_);
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this, mode] { editProfile(mode); });
    }
    profiles_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(profiles_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        profileMenu(popup("Добавить|Изменить|Удалить|-|Сертификаты|-|Ключи в Слотох", this,
                          profiles_->viewport()->mapToGlobal(at)));
    });
    sig.lookup([this] { editProfile(1); }, {}, "Вставить")->setObjectName(u"ProfileInsert"_qs);
    sig.lookup([this] { editProfile(2); }, {}, "Изменить")->setObjectName(u"ProfileChange"_qs);
    sig.lookup([this] { editProfile(3); }, {}, "Удалить")->setObjectName(u"ProfileDelete"_qs);
    // "Сертификаты" only takes the selected profile: shown disabled, with its tip saying why.
    QPushButton* certs = sig.lookup([this] { profileMenu(4); },
                                    "Ничего не выполняет: сертификаты профиля показывает окно "
                                    "профиля (кнопка \"Изменить\")",
                                    "Сертификаты");
    certs->setObjectName(u"ProfileCertificates"_qs);
    certs->setEnabled(false);

    // ---- Отчеты XML
    Form& xml = tab("Отчеты XML");
    CheckBox* status =
        check(xml, "Выкладывать XML отчеты в текущий транспорт (а не в SVK)", "EXD_XML_Status");
    connect(status, &QCheckBox::toggled, this, [this] { applyXmlRoute(); });
    Group paths = group(xml);
    xmlPaths_ = paths.box;
    keyEntry(*paths.form, "Путь \"в ТУ\"", "EXD_XML_szPathToTU");
    folderButton(*paths.form, "EXD_XML_szPathToTU", "Выберите путь \"В ТУ\"");
    keyEntry(*paths.form, "Путь \"из ТУ\"", "EXD_XML_szPathFromTU");
    folderButton(*paths.form, "EXD_XML_szPathFromTU", "Выберите путь \"Из ТУ\"");
    check(xml, "Если AstraSVK, то добавлять к имени TK tpsod@", "EXD_XML_Add_Tpsod");

    // ---- The buttons outside the tabs
    button("Сохранить", [this] { save(); })->setObjectName(u"Save"_qs);
    // Closes without saving: what was changed in the copy since the last save is dropped with the
    // window.
    button("Выход", [this] { closeWith(0); })->setObjectName(u"Exit"_qs);
    button("Все ключи", [this] {
        // Uses the folders of the exchange object, so a path changed in this window takes part
        // only after it is saved and loaded.
        cEXD& e = *def_.PCEXD;
        exdWBotho(e).mViewSlotsAndDirs({e.SZBASEDIR.str(), e.SZVERBAVIRTUALDISK.str()});
    });
    QPushButton* asText = button(
        "...",
        [this] {
            // The settings file as one text; afterwards every setting is read again.
            cEXD& e = *def_.PCEXD;
            e.mViewIniFile();
            e.mLoadSettings();
            // Replaces the working copy, so edits not yet saved are lost here. The copy must be
            // taken after mLoadSettings(), or it would hold the values from before the text was
            // shown.
            copy_ = def_.mCopyFromExd();
            rescanKeys();
            reload();
        },
        "Установки списком\n(Прежняя версия)");
    asText->setObjectName(u"SettingsAsTextButton"_qs);
    QPushButton* help = button("Помощь", [] { kit::openHelp(kHelpPage); });
    help->setObjectName(u"Help"_qs);
    // Decided once, while the window is built. Typing another registration number later does not
    // show or hide the button.
    help->setVisible(copy_.get("szBankRegn") != kNoHelpRegn);

    // ---- Keys of the window
    auto key = [this](QKeySequence k, std::function<void()> fn) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, fn);
    };
    key(QKeySequence(Qt::Key_F3), [this] { def_.PCEXD->mRequest365Window("d:\\cd\\", today()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_T), [this] { def_.mInitCab(); });
    // Masks the names in four labels on the screen. Neither the copy nor the key queues change,
    // and the next updateAliases() writes the full names again.
    key(QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        for (const char* k : {"szVerbaSign", "szVerbaCode", "szVerbaSignFNS", "szVerbaSignFTS"})
            if (QLabel* l = aliasOf(k))
                l->setText(qs(ExdSettingsRules::maskIdentity(fromQs(l->text()))));
    });
    // Closing ends the Verba-OW crypto and signing work the window's tests may have started.
    // Closing also releases the Signatura profiles, loaded here or not.
    connect(this, &QDialog::finished, this, [this] {
        // The finished signal comes for "Выход" and for the dialog's own ways of closing alike, so
        // this work does not depend on the button used.
        releaseProfiles();
        if (def_.PCEXD->PCWBOTHO)
            def_.PCEXD->PCWBOTHO->mCryptoSignDone();
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        // The open entries are stored first, so the change of drive works on the text on the
        // screen. An entry that refuses its text stops the command before anything is switched.
        if (!storeAll())
            return;
        for (auto& [k, en] : entries_)
            if (!en->store()) {
                en->refuse();
                return;
            }
        // Changes the working copy only. reload() shows the result in the controls, and it reaches
        // the settings when the user saves.
        ExdSettingsRules::switchDrive(copy_);
        reload();
    });
}

} // namespace tq
