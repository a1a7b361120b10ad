// ExdModule: the one description through which a regulator module plugs into the exchange.
//
// A module registers once, at the program's assembly (`exd.registerModule(ExdModule{...})`),
// and names everything it provides: the form types it owns (their form window, the sent list's
// summary, the print of a sending order), the step kinds of a form run it carries out, its
// recognisers of received archives (by archive type) and of received texts (by receipt kind),
// the handler object the exchange object's forwarders and the receipt intake reach through the
// core's interfaces (ExdHandler349P, ExdHandlerDIVBK, ExdHandlerPS, ExdIntakeHandler ...), the
// frame menu entries it fills and the setup of its window family.
//
// Every dispatcher of the core asks the registry (ExdModules, one per exchange object). What no
// registered module provides answers the program's "not available" text and log line, and
// those answers are made in one place (the `unprovided…` functions below), so a module that
// lands takes its "not available" away by registering and edits no dispatcher.
//
// The form types, step kinds, archive types and menu entries a regulator owns are declared by its
// module (ExdModule's owned rows) and merged with the core's few by the registry
// (ExdModules::formTypeOwners, stepKindOwners ...): one of them that no module provides is not
// available; the other form types and step kinds are the core's own. The catalogue rows, step
// panels and default step sets of a regulator's numbers come from its module's registration; the
// host's tables hold the core's own. What the core's windows and the form run do for a
// regulator's form type, and the answers of the core's windows while no module provides an action
// a regulator owns, are declared by the owning module too (ExdModules::formTypeTraits,
// actionOwner); the core's windows never read them from the type's number.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_object.h"
#include "exchange/core/exd_setting_key.h"
#include "exchange/core/exd_step_panel.h"
#include "exchange/core/journal_records_fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace tq {

class cEXD;
class cExdFormRun;
class ExdIntakeService;
class ExdIntake;
class ExdReceiptPage;
struct QAR;
struct QKVT;
struct qArjList;
struct tqTxtUvOnArj;
template <class T> class Queue;

// How a step of a form run ends (cExdFormRun::End). Return (the step found nothing to do and
// leaves the window to the operator) is a pause.
enum class ExdStepEnd { Next, Pause, Return, Finish, Fail };

// Received texts the core recognises and leaves to a module to read.
enum class ExdReceiptKind {
    Xml,        // an XML receipt (mScanKVT_XML)
    Kvt1Ps,     // the territorial office's first receipt on a deal-passport file (mParse_KVT1_PS)
    Izvtub365p, // IZVTUB_AFN_ notices of 43 characters (mScanKVT_onType_365p_IZVTUB)
    Izvtub,     // IZVTUB_AFN_ notices of 45 characters (mScanKVT_onType_IZVTUB)
    Izvttub,    // IZVTTUB_AFT_ notices (mScanKVT_onType_IZVTTUB)
};

// A recogniser of a received item: the received-items list, its current entry and the archive's
// member listing (empty for a text).
using ExdReceiptScanner =
    std::function<int(cEXD& exd, Queue<QAR>& qAr, QAR& entry, const Queue<qArjList>& list)>;
// The reader of a text notice on an archive (its values and the files it names).
using ExdUvOnArjParser =
    std::function<int(cEXD& exd, std::string_view text, tqTxtUvOnArj& g,
                      std::vector<std::pair<std::string, std::string>>& files)>;
// The reader of the transport's receipt XML: its identifier; a result other than 0 when it
// showed the receipt to the operator.
using ExdReceiptIdReader = std::function<int(cEXD& exd, std::string_view file, std::string& id)>;
// A step of a form run that a module carries out.
using ExdHandoff = std::function<ExdStepEnd(cExdFormRun& run)>;
// An action on a form (its ID) or on a sent record (its ID).
using ExdFormAction = std::function<int(cEXD& exd, int32_t id)>;

// ---- Window actions and form models ----------------------------------------------------------
// The windows of the core that ask the registry for a module's action by its name.
enum class ExdWindow {
    Main,           // the exchange main window "Список Форм" (its keys, lists and popups)
    SentList,       // the sent list of a form "Отправленные"
    SentEdit,       // the edit window of a sent record (its receipt list)
    ReceiptView,    // the receipt view "Просмотр"
    ReceiptInspect, // the receipt-entry inspector
    ArchiveView,    // the view of a received-archive entry
    FormEditor,     // the form editor
    Settings,       // the settings window
    FormRun,        // the form run window
};

// What the asking window hands an action: the exchange object and what it shows or has
// selected (zero or empty where the window has none).
struct ExdActionContext {
    cEXD& exd;
    void* window = nullptr; // the asking window (a QWidget), the parent of what the action opens
    int32_t formId = 0;     // the form the window shows or has selected
    int32_t formType = 0;   // that form's type
    int32_t id = 0;         // the selected record (a sent record, a receipt)
    std::size_t row = 0;    // the chosen row of the window's list (from 1)
    std::string fileName;   // the selected file (a receipt's file name)
    std::string text;       // the selected text (a receipt's text, an archive's content)
    const QKVT* receipt = nullptr; // the selected receipt row
    const QAR* archive = nullptr;  // the shown received-archive entry
    std::string* answer = nullptr; // a text the action hands back to its window (a search key)
};
// An action of a window; its result is the window's to ignore (EXD_NOT_AVAILABLE when it did
// nothing).
using ExdAction = std::function<int(const ExdActionContext& context)>;

struct ExdWindowAction {
    ExdWindow window;
    std::string name; // the name the window asks for (its button, key or popup entry)
    ExdAction run;
};

// How the window answers an action nobody provides.
enum class ExdActionAnswer {
    NotAvailable, // the box "Раздел "<what>" в этой версии программы пока недоступен."
    NotConnected, // the warning "<what>|Модуль не подключен" under `caption`
    NotInVersion, // the box "Функция в этой версии программы недоступна." under `caption`
};

// A window action a regulator module owns: which module, and the answer while none provides it.
struct ExdActionOwner {
    ExdWindow window;
    const char* action;
    const char* owner;
    ExdActionAnswer answer;
    const char* what;
    const char* caption = nullptr;
};

// The headless side of a module's form window: its defaults, its listing and its "Дальше". The
// form window binds to it, and the test tool drives the same object without a display.
class ExdFormModel {
public:
    virtual ~ExdFormModel() = default;
    // The window's title.
    virtual std::string title() const = 0;
    // Sets the defaults and fills the listing; false: the form cannot be worked (the model has
    // told the operator why).
    virtual bool load() = 0;
    // The defaults the window shows, as label and value.
    virtual std::vector<std::pair<std::string, std::string>> defaults() const = 0;
    // The listing (the files or rows the form works on), one text a row.
    virtual std::vector<std::string> listing() const = 0;
    // "Дальше": the next stage of the form's work. Next: more stages follow; Finish: done;
    // Pause or Return: the window waits for the operator; Fail: the work failed.
    virtual ExdStepEnd next() = 0;
    // The listing's popup menu ("Пункт|Пункт"; empty: none).
    virtual std::string popupMenu() const { return {}; }
    // The popup's item (1-based) on the listing's row (0-based, -1 none). Pause: the window
    // stays as it is; Next: the listing changed; Finish or Fail: the window closes.
    virtual ExdStepEnd popupItem(int /*item*/, int /*row*/) { return ExdStepEnd::Pause; }
    // Enter or double click on the listing's row (0-based).
    virtual void choose(int /*row*/) {}
};
// Makes the model of a form (its ID) for a working date (0: the model's own default).
using ExdFormModelMaker =
    std::function<std::unique_ptr<ExdFormModel>(cEXD& exd, int32_t formId, int32_t date)>;

// One form type a module owns.
struct ExdFormTypeEntry {
    int32_t type = 0;
    // The form's own window (the main window's Ctrl+R, a form run of a type that runs in its
    // module's window, the sending entry by type); empty: the module handler's mOpenFormWindow.
    ExdFormAction openWindow;
    // The window of the form by its type: the main window's Ctrl+F4 and the frame's entry by
    // form type (mOpenFormWindowByType); empty: the form's own window.
    ExdFormAction typeWindow;
    // "Сводный отчет" of the sent list; empty: not available.
    ExdFormAction summary;
    // The print of a sending order of a sent record; empty: the core's own print.
    ExdFormAction sendingOrder;
    // ---- Form model ----
    // The headless side of the form's window: with no openWindow, the core's module form
    // window opens bound to it; the test tool drives it without a display.
    ExdFormModelMaker model;
};

// ---- Form-run tabs -----------------------------------------------------------------------------
// A tab of the form processing window a module provides: a step of the module shows it. The
// module's window library binds the tab's widgets by its title (bindFormRunTab); without them
// the tab is an empty page.
struct ExdFormRunTab {
    std::string title;
    // The form type whose file the show step (kind 21, file view) shows in this tab; 0: none.
    int32_t fileViewOfType = 0;
};

// An entry of the frame's menu: `menu` is the title of the frame menu ("EXD", "Расширения"),
// `text` the entry. An entry the frame already lists (one it shows as not available) is filled;
// another is added at the end of its menu.
struct ExdMenuEntry {
    std::string menu;
    std::string text;
    std::function<void()> trigger;
};

// A catalogue row of a form type (the settings' form-type list, PQTYPE).
struct ExdFormTypeRow {
    int32_t id = 0;
    std::string desc;
    std::string sendTo;
    int32_t hidden = 0;
    int32_t group = 0;
    std::string sendToXml;
};
// A catalogue row of a step kind (the step editor's list, PQSTEPS).
struct ExdStepKindRow {
    int32_t id = 0;
    std::string name;
};
// A step of a form type's default step set; parameters are templates, stored unexpanded.
struct ExdDefaultStep {
    int32_t sort = 0;
    int32_t step = 0;
    std::string name;
    std::string p1, p2, p3;
    int32_t status = 1;
    int32_t flag = 0;
};
// The default step set of a form type for the form it is made for.
using ExdDefaultSteps =
    std::function<std::vector<ExdDefaultStep>(cEXD& exd, const ZN_EXDList& form)>;

// ---- Receipt intake kinds -------------------------------------------------------------------
// A recogniser that reads an archive's members through the receipt search's primitives (the
// unpacking of a member, the signature check with its trust decision, the bank's BIC in a
// name): the search, the received-items list, the entry and the archive's member listing.
using ExdIntakeScanner = std::function<int(ExdIntakeService& search, Queue<QAR>& qAr, QAR& entry,
                                           const Queue<qArjList>& list)>;
// An archive type a module reads: the scanner's name (its log lines), the code that names the
// archive as the first part of a member's name in a transport container ("<code>_..."), and
// its scanner (one of the two).
struct ExdArchiveKind {
    int32_t type = 0;
    std::string name;
    std::string code;
    ExdReceiptScanner scan;
    ExdIntakeScanner intakeScan;
};
// ---- The archive type of a received archive ---------------------------------------------------
// Where the receipt search reads the name a rule of the archive type looks at.
enum class ExdArchiveSite {
    Header,    // the name the archive's main header records
    Member,    // a member of a transport container (FORSEND.ARJ, KVIT.ARJ, UV.ARJ), in order
    LastName,  // the last member of a transport container none of whose members named its type
    Top,       // a first-level member of a packed archive
    Inner,     // a member of a packed archive listed under a "{...}" or an unknown first member
    Nested,    // the first member of an archive nested in a packed one (`ext`: its second's)
    Transport, // a member of TRNS.ARJ
    Temp,      // a member of TMP.ARJ
};
// How a rule matches the name.
enum class ExdArchiveMatch {
    Begins,   // the name begins with `text`
    Contains, // the name contains `text`
    Part,     // the name's first part (up to '_') is `text`
};
// What a matching rule does.
enum class ExdArchiveAction {
    Type,    // the archive is of `type`
    Keep,    // the archive keeps the type found so far
    Members, // the members decide (the header's name); none: the next rules
    Unknown, // the archive is not recognised (the header's name)
};
// A rule of the archive type: the rules of a site are tried in their order and the first that
// matches decides. In `text`, "%R" and "%F" stand for the last four digits of the bank's
// registration number and of its branch number.
struct ExdArchiveRule {
    ExdArchiveSite site;
    ExdArchiveMatch match;
    const char* text;
    int32_t type = 0;
    int32_t length = 0;           // the name's length; 0: any
    const char* ext = nullptr;    // the name's last extension; null: any
    const char* second = nullptr; // with Part: the beginning of the name's second part
    int32_t secondLength = 0;     // ... and its length; 0: any
    ExdArchiveAction action = ExdArchiveAction::Type;
    bool stop = true;                 // a member's rule: the members after it are not read
    const char* lengthText = nullptr; // the head of the warning on a length not understood
    const char* logLine = nullptr;    // the log line of the match
    // Its rank among the rules of every module and of the core: the rules are tried in rank
    // order.
    int32_t rank = 0;
};

// A pass of the receipt intake over its lists (ExdIntake, one object a run of the main window).
using ExdIntakeRun = std::function<int(ExdIntake& run)>;
// A pass at its rank among the passes of the mover (or of the parse) of every module: the passes
// run in rank order. Without `run` the pass is the module handler's (mIntakeMove,
// mIntakeParse) for the kind's form type, and `name` is what the log calls it when the handler
// is missing.
struct ExdIntakePass {
    int32_t rank = 0;
    std::string name;
    ExdIntakeRun run;
};
// What the save pass of the run over receipts does with a receipt of the kind.
enum class ExdIntakeSave {
    Save,  // saves it (except those `parsedAlone` picks, left to the parse)
    Parse, // leaves it to the kind's parse
    Skip,  // leaves it alone: neither saved nor parsed
};
// Whose page the receipt print gives a receipt of the kind.
enum class ExdIntakePrint {
    Core,    // the core's page
    Handler, // the module handler's (mIntakePrint)
    None,    // no page
};
// Which receipts of the kind the receipt print prints.
enum class ExdPrintGroup {
    Each,      // every one
    GroupFile, // one of those of a group file
    None,      // none
};
// A step of the save pass for one receipt of the kind: true when it took the receipt, false when
// the core's step follows.
using ExdIntakeStage = std::function<bool(ExdIntake& run, QKVT& e)>;
// How the receipt intake takes the received items and the receipts of a form type a module
// files.
struct ExdIntakeKind {
    int32_t formType = 0;
    // ---- The search ----
    // The head of the log line naming the signers of its received items; empty: "Подписи: ".
    std::string signersHead;
    // The bank's script the search starts for each of its items accepted and bound to a sent
    // record; empty: none.
    std::string acceptedScript;
    // ---- The mover ----
    // Its items leave the mover's common path.
    bool ownMove = false;
    // ... and the handler moves them one at a time (mIntakeMoveItem), known to the log by this
    // name; empty: they wait for the passes.
    std::string moveItem;
    // Its passes after the common path.
    std::vector<ExdIntakePass> moves;
    // ---- The run over receipts ----
    ExdIntakeSave save = ExdIntakeSave::Save;
    // With Save: the receipts the save pass leaves to the parse; empty: none.
    std::function<bool(const QKVT&)> parsedAlone;
    // The parse of the receipts left to it (run when the save pass left any); name empty: none.
    ExdIntakePass parse;
    // The save pass by the outcomes of the two receipts: only the second came, accepted; the
    // first accepted and the second awaited; both accepted (the update of the sent record,
    // before the print mark and the save). Empty or false: the core's step.
    ExdIntakeStage secondOnly;
    ExdIntakeStage firstOnly;
    ExdIntakeStage accepted;
    // ---- The save (SaveKVT) ----
    // The folder the receipt is saved in (`dir` comes in as the exchange object's current save
    // folder) and the date its tokens are expanded with; empty: the archive folder mask and the
    // report date.
    std::function<int32_t(ExdIntake& run, const QKVT& e, std::string& dir)> saveFolder;
    // The saver after the folder is made; empty: the core's main save (SaveKVT_Main).
    std::function<int(ExdIntake& run, QKVT& e)> saver;
    // ---- The counts of the run (the bank's script told how many were accepted and refused) --
    // `count` adds a receipt of the kind to the two numbers; the scripts start in rank order.
    struct Count {
        int32_t rank = 0;
        std::string script;
        std::string prefix;
        std::function<void(const QKVT& e, int32_t& first, int32_t& second)> count;
    };
    Count count;
    // ---- The receipt print ----
    ExdIntakePrint print = ExdIntakePrint::Core;
    // With Core: the page drawn from the receipt alone, before its sent report is read, in
    // place of any other; empty: none.
    std::function<void(ExdReceiptPage& page, const QKVT& e)> printAlone;
    // With Core: which of its receipts are printed; empty: each.
    std::function<ExdPrintGroup(const QKVT& e)> printGroup;
    // With Core: its page in place of the general one: it sets the page's values (the core's
    // are set) and draws; empty: the general page.
    std::function<void(ExdReceiptPage& page, const QKVT& e)> printPage;
    // The print logs no "Печать " line before its page.
    bool printQuiet = false;
    // ---- The print of a sent record's receipts ----
    // Fills the entry from its sent record after the first receipt; empty: the second receipt
    // and the names the record keeps.
    std::function<void(ExdIntake& run, const ZN_EXDSent& s, int32_t subType, QKVT& e)> sentEntry;
    // Cuts the text of a receipt file read for that print; empty: the whole text.
    std::function<void(std::string& text)> sentText;
};

// A form type a regulator module owns, with the names the core's dispatchers use for it.
struct ExdFormTypeOwner {
    int32_t type;
    const char* owner;      // the owning module's name
    const char* windowName; // the Ctrl+R entry's name; null: Ctrl+R runs the form
    bool ownWindow;         // its runs belong to the module's own form window
    bool sendingByType;     // the sending entry by type opens its window ("not available")
    // The forwarder of the exchange object through which Ctrl+R reached the form's window, and
    // its handler's name (both logged when nothing provides the window); null: none.
    const char* forwarder = nullptr;
    const char* forwarderHandler = nullptr;
};

// A step kind a regulator module owns, with the module it belongs to.
struct ExdStepKindOwner {
    int32_t kind;
    const char* owner;
};

// The places of the frame's menus where it lists the entries modules own.
enum class ExdMenuSlot {
    AfterFormList,  // "EXD", after "Список Форм"
    AfterKeyGen,    // "EXD", after "Генерация ключей"
    Reports,        // "EXD", at the head of the reports after the first separator
    AfterSentLists, // "EXD", after the sent lists by form type
    AfterTbsvk,     // "Расширения", between the separators after "ТБСВК (MSSQL)"
    AfterPortals,   // "Расширения", after the separator that follows the portals
};

// A frame menu entry a regulator module fills, with the module it belongs to, the place of the
// frame where it stands and its rank there (the entries of every module are listed in rank
// order).
struct ExdMenuEntryOwner {
    const char* menu;
    const char* text;
    const char* owner;
    ExdMenuSlot slot = ExdMenuSlot::AfterFormList;
    int32_t rank = 0;
};

// An archive type a regulator module owns: the method name its recogniser is logged by, and the
// code that names the archive as the first part of a member's name in a transport container
// ("<code>_..."; null: none).
struct ExdArchiveOwner {
    int32_t type;
    const char* scanner;
    const char* code = nullptr;
};

// ---- Settings tabs ----------------------------------------------------------------------------
// How a folder choice fills its key.
enum class ExdFolderChoice {
    Plain,    // the chosen folder, its trailing "\" as the key's rule wants
    Template, // the chosen folder, the template's tail ("~y4~\...") kept after it
    Rescan,   // the chosen folder; the key lists are read again after
};
// The page of the settings window a module's tab fills, top down: the entries of its setting
// keys with the folder choices beside them, check boxes, lines of text and buttons. The page
// works on the window's working copy, so a save writes what it shows and "Выход" drops it.
class ExdSettingsPage {
public:
    virtual ~ExdSettingsPage() = default;
    // An entry of a key (its object name is the key), the prompt before it.
    virtual void keyEntry(std::string_view prompt, const char* key) = 0;
    // The folder choice of a key ("folder:<key>"), beside its entry.
    virtual void folderButton(const char* key, std::string_view title,
                              ExdFolderChoice how = ExdFolderChoice::Plain) = 0;
    // A line of text.
    virtual void text(std::string_view line) = 0;
    // A check box of a 1/0 key (its object name is the key); `tip` is its tool tip.
    virtual void check(std::string_view text, const char* key, std::string_view tip = {}) = 0;
    // A drop list of a number key (its object name is the key): the key holds the item's
    // position, from 0; a choice runs the page's rules.
    virtual void drop(std::string_view prompt, const char* key,
                      const std::vector<std::string>& items) = 0;
    // The button of the extension paths of export group `group` (1 to 6, "ext:<group>").
    virtual void extButton(int group) = 0;
    // A button that runs the window action `action` of the settings window (ExdWindow::Settings).
    virtual void actionButton(std::string_view text, std::string_view tip, const char* name,
                              const char* action) = 0;
    // A button that moves the focus to the window's control named `target`.
    virtual void focusButton(std::string_view text, std::string_view tip, const char* name,
                             const char* target) = 0;
    // A rule the window applies when it opens, when it shows the settings again and after a
    // drop list's choice.
    virtual void rule(std::function<void(ExdSettingsPage& page)> apply) = 0;
    // ---- What a rule works with ----
    // A key's value in the working copy, as a number; sets it and shows it again.
    virtual int32_t number(const char* key) const = 0;
    virtual void setValue(const char* key, std::string_view value) = 0;
    // Enables or disables the window's control named `name`.
    virtual void enable(const char* name, bool on) = 0;
};
// The places of the settings window where it adds the tabs modules own: the sub-tabs of a
// parent tab.
enum class ExdSettingsSlot {
    Fsfm, // under "Верба ФСФМ"
    Fns,  // under "Верба ФНС"
    Fts,  // under "Верба ФТС"
};
// A tab a module adds to the settings window, at its slot in rank order.
struct ExdSettingsTab {
    ExdSettingsSlot slot = ExdSettingsSlot::Fts;
    int32_t rank = 0;
    std::string title;
    std::function<void(ExdSettingsPage& page)> build;
};

// ---- What the core's windows do for a regulator's form type -----------------------------------
// The check a form run makes of the report file it loaded, beyond the core's own.
enum class ExdLoadCheck {
    None,         // the file is taken as loaded
    SelectedFile, // the chosen file of the file choice (CheckSelectedFile)
    Report308P,   // the 308-П report's lines (Check308P)
};
// How the sent records of a form type keep their receipts and print their sending order.
enum class ExdSentRecords {
    Plain,    // two receipts in the sending folder; the core prints no sending order
    Accounts, // an account's three receipts kept under the tax office's path; its order
    Fsfm,     // two receipts in the financial monitoring's folder; its order by file kind
};
// What the sent list's "Спец. функции" button does for a form type.
enum class ExdSentSpecial {
    None,         // disabled
    ArchiveFiles, // "Архивные файлы"
    FixRnko,      // "Правка RNKO"
};
// Which receipts the sent list's "Печать отчета" asks for before it prints.
enum class ExdReceiptPrintChoice {
    None,     // all of them
    FtsFns,   // "ФТС|ФНС"
    FnsFssPf, // "ФНС|ФСС|ПФ"
};
// How the receipt-entry inspector shows the entry's account.
enum class ExdInspectAccount {
    Hidden,
    Grouped, // always, grouped as an account number
    IfGiven, // as it stands, when the entry has one
};

// What the core's windows and the form run do for a form type a regulator owns, as its module
// declares it (ExdModule::formTypeTraits). The core's own form types, and those whose module
// declares none, take the defaults.
struct ExdFormTypeTraits {
    int32_t type = 0;
    // ---- The form run ----
    // The file choice reads the chosen file's DBF records and marks the listed files' kinds;
    // the run goes on only once a file is chosen.
    bool dbfFileChoice = false;
    // The check of the loaded report file.
    ExdLoadCheck loadCheck = ExdLoadCheck::None;
    // ---- The exchange main window and the frame menu ----
    // Ctrl+F4 on a form of this type opens its window; the name its "not available" box gives.
    const char* ctrlF4Window = nullptr;
    // The frame menu's sent list by form type (mSentListByFormType) under this kind; 0: none.
    int32_t sentListMenuKind = 0;
    // The frame menu's form window by form type (mFormWindowByMenu) under this kind, and the
    // name its "not available" box gives.
    int32_t formWindowMenuKind = 0;
    const char* formWindowMenuName = nullptr;
    // The form type whose form the form tree lists under the form of this type; 0: none.
    int32_t treeCompanion = 0;
    // ---- The receipts ----
    // The receipt list sends again from its entries of this type ("Только по ПС" for others).
    bool receiptResend = false;
    // The received-archive view offers "Создать запись об архиве в ТБСВК".
    bool archiveTbsvkRecord = false;
    // The receipt view offers "Тест 407".
    bool receiptTest407 = false;
    // The receipt-entry inspector: the account, the "Отчет" tab, the 440-П view and its
    // transport file (whose entries of subtype 1 have no "KVT2" nor "Отчет").
    ExdInspectAccount inspectAccount = ExdInspectAccount::Hidden;
    bool inspectReport = false;
    bool inspect440 = false;
    // ---- The sent records ----
    ExdSentRecords sentRecords = ExdSentRecords::Plain;
    // The sent list's "Сводный отчет".
    bool sentSummary = false;
    // The sent list's file-name search, "BZ1" and its popup's and F5/F6's "EMail" and "View".
    bool sentFnsRequests = false;
    ExdSentSpecial sentSpecial = ExdSentSpecial::None;
    ExdReceiptPrintChoice receiptPrintChoice = ExdReceiptPrintChoice::None;
    // ---- The form editor ----
    bool editMail = false;      // the mail tab and the form's e-mail extension
    bool editAccounts = false;  // the accounts
    bool editFlag05 = false;    // flag 05
    bool editFlag10 = false;    // flag 10
    bool editExtGroups = false; // the extension groups (flags 02 and 06)
    // The two archive masks, with their defaults (the second under the foreign-exchange
    // control's root); null: none.
    const char* editArchiveMask = nullptr;
    const char* editImportMask = nullptr;
    // The default save path when flag 06 is ticked; null: the core's by form number.
    const char* editExtSavePath = nullptr;
};

struct ExdModule {
    // The module's name, as the form-type owner list names it ("349p", "440p" ...).
    std::string name;
    // The module's handler object: made and initialised by cEXD::mInit (or at registration when
    // the exchange object is already initialised); it gets its back reference after its own
    // initialisation. It offers the core's interfaces the module serves; its ExdIntakeHandler
    // moves, parses and prints (the receipt print pages) the receipts of the module's form
    // types. Empty: the module has no handler.
    std::function<std::unique_ptr<ExdObject>()> makeHandler;
    std::vector<ExdFormTypeEntry> formTypes;
    std::map<int32_t, ExdHandoff> handoffs;               // by step kind
    std::map<int32_t, ExdReceiptScanner> archiveScanners; // by archive type
    std::map<ExdReceiptKind, ExdReceiptScanner> receiptScanners;
    ExdUvOnArjParser uvOnArjParser;
    ExdReceiptIdReader receiptIdReader;
    // The intake steps its handler carries out (the mail notices, the extended save ...).
    std::vector<IntakeStep> intakeSteps;
    std::vector<ExdMenuEntry> menuEntries;
    // The tabs of the form processing window it provides.
    std::vector<ExdFormRunTab> formRunTabs;
    // Binds the module's windows to its headless objects; the program's window setup calls it
    // (ExdModules::setupWindows) after the registrations.
    std::function<void()> setupWindows;
    // ---- Window actions ----
    // The actions it provides in the core's windows, by window and name.
    std::vector<ExdWindowAction> actions;

    // ---- What the core's windows keep for it ---------------------------------------------
    // The actions of the core's windows it owns, each with the answer its window gives while no
    // module provides it; owned, an action is the module's claim whether or not it provides it.
    std::vector<ExdActionOwner> ownedActions;
    // What the core's windows and the form run do for the form types it owns.
    std::vector<ExdFormTypeTraits> formTypeTraits;
    // The module holds what the program owns and no module has built yet: a module that
    // provides a number or an action it owns claims it too, and is refused.
    bool pending = false;

    // ---- The numbers the module declares -------------------------------------------------
    // Catalogue rows of its form types and step kinds: a row names a number in the settings'
    // lists; it does not provide it (formTypes and handoffs above do).
    std::vector<ExdFormTypeRow> formTypeRows;
    std::vector<ExdStepKindRow> stepKindRows;
    // The step editor's panels of its step kinds.
    std::vector<StepPanel> stepPanels;
    // The default step sets of its form types, by form type.
    std::map<int32_t, ExdDefaultSteps> defaultSteps;

    // ---- Receipt intake kinds ----
    // The archive types it declares (their scanners are provided as archiveScanners are).
    std::vector<ExdArchiveKind> archiveKinds;
    // How the intake moves, saves, parses and prints the receipts of the form types it files.
    std::vector<ExdIntakeKind> intakeKinds;
    // The engine hook of the run over receipts: the report on group files it collected
    // (mHandle_qID); empty: not provided.
    std::function<int(ExdIntake& run)> handleGroupFiles;

    // ---- What the module owns: the names the core's dispatchers and windows give it -------
    // Owned, a number is the module's claim whether or not it provides it yet; the core answers
    // "not available" for what it owns and does not provide.
    std::vector<ExdFormTypeOwner> ownedFormTypes;
    std::vector<ExdStepKindOwner> ownedStepKinds;
    std::vector<ExdArchiveOwner> ownedArchiveTypes;
    // The rules that tell its archives' types from their names (each with its rank).
    std::vector<ExdArchiveRule> archiveRules;
    std::vector<ExdMenuEntryOwner> ownedMenuEntries;
    // Its tabs of the settings window.
    std::vector<ExdSettingsTab> settingsTabs;

    // ---- Its setting keys ----
    // The keys of section "EXD" it reads, each in the table after the key it names (`after`);
    // their values are the exchange object's `moduleSettings`. A text key is at most
    // kExdModuleKeyWidth wide.
    std::vector<ExdSettingKey> settingKeys;
};

// What the registered modules provide (the assembly's check lists it).
struct ExdProvided {
    std::vector<std::string> modules;
    std::vector<int32_t> formTypes;
    std::vector<int32_t> stepKinds;
    std::vector<int32_t> archiveTypes;
    std::vector<ExdReceiptKind> receiptKinds;
    std::vector<IntakeStep> intakeSteps;
    std::vector<std::pair<std::string, std::string>> menuEntries; // menu, text
    bool uvOnArjParser = false;
    bool receiptIdReader = false;
    // ---- Window actions ----
    std::vector<std::pair<std::string, std::string>> actions; // window, action
    // Numbers the modules name in the catalogues and the default step sets they give.
    std::vector<int32_t> formTypeRows;
    std::vector<int32_t> stepKindRows;
    std::vector<int32_t> stepPanels;
    std::vector<int32_t> defaultStepSets;
    // ---- Receipt intake kinds ----
    std::vector<int32_t> intakeKinds; // form types
    bool groupFilesReport = false;
    // ---- What the modules own (claimed as what they provide is) ----
    std::vector<int32_t> ownedFormTypes;
    std::vector<int32_t> ownedStepKinds;
    std::vector<int32_t> ownedArchiveTypes;
    std::vector<std::pair<std::string, std::string>> ownedMenuEntries; // menu, text
    std::vector<std::pair<std::string, std::string>> ownedActions;     // window, action
    std::vector<int32_t> formTypeTraits;                               // form types
    // ---- Setting keys ----
    std::vector<std::string> settingKeys;
};

// ---- Module handlers
// ------------------------------------------------------------------------------ A module that
// offers only its handler object H (made by H's default constructor): the services the exchange
// object's forwarders reach through the registry, the state a regulator keeps for the whole
// program.
template <class H> ExdModule exdHandlerModule(std::string name) {
    ExdModule m;
    m.name = std::move(name);
    m.makeHandler = [] { return std::make_unique<H>(); };
    return m;
}

// ---- Claims -------------------------------------------------------------------------------------
// Two registered modules claim one number or action (a form type, a step kind, an archive type, a
// receipt kind, a menu entry, a reader ...): the assembly stops with this error, whose text (in
// the program's code page) names both modules and what they both claim.
class ExdClaimConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one module provides, each as the words that name it in a claim conflict ("тип формы 15").
std::vector<std::string> exdClaims(const ExdProvided& provided);

class ExdModules {
public:
    explicit ExdModules(cEXD& exd);
    ~ExdModules();
    ExdModules(const ExdModules&) = delete;
    ExdModules& operator=(const ExdModules&) = delete;

    // A module registered again under its name replaces the earlier description. A module that
    // claims what another registered module claims is refused (ExdClaimConflict), and nothing of
    // it is registered.
    void add(ExdModule module);
    // Makes the handlers not yet made (cEXD::mInit); later registrations make theirs at once.
    void initHandlers();
    void setupWindows();
    ExdProvided provided() const;

    // ---- Lookups: null or empty when no module provides it --------------------------------
    // The first module handler offering the interface.
    template <class H> H* handler() const {
        std::lock_guard lock(mutex_);
        for (const Entry& e : modules_)
            if (auto* h = dynamic_cast<H*>(e.handler.get()))
                return h;
        return nullptr;
    }
    // The handler of the module that provides the form type.
    ExdObject* formTypeHandler(int32_t type) const;
    ExdIntakeHandler* intakeHandler(int32_t formType) const;
    ExdIntakeHandler* intakeStepHandler(IntakeStep step) const;
    bool providesFormType(int32_t type) const;
    // The form type's window (its entry's, else its module handler's); empty when unprovided.
    ExdFormAction formWindow(int32_t type) const;
    // The window by the form's type (its entry's typeWindow, else formWindow).
    ExdFormAction formTypeWindow(int32_t type) const;
    ExdFormAction formSummary(int32_t type) const;
    ExdFormAction sendingOrder(int32_t type) const;
    ExdHandoff handoff(int32_t stepKind) const;
    ExdReceiptScanner archiveScanner(int32_t archiveType) const;
    // The recogniser of the archive type that reads through the receipt search; empty when
    // none does.
    ExdIntakeScanner intakeScanner(int32_t archiveType) const;
    ExdReceiptScanner receiptScanner(ExdReceiptKind kind) const;
    ExdUvOnArjParser uvOnArjParser() const;
    ExdReceiptIdReader receiptIdReader() const;
    std::function<void()> menuEntry(std::string_view menu, std::string_view text) const;
    std::vector<ExdMenuEntry> menuEntries() const;
    // The form-run tabs of the registered modules, in registration order.
    std::vector<ExdFormRunTab> formRunTabs() const;
    // The tab in which the show step shows the file of a form type; empty: none.
    std::string fileViewTab(int32_t formType) const;
    // The catalogue rows the modules declare, in registration order.
    std::vector<ExdFormTypeRow> formTypeRows() const;
    std::vector<ExdStepKindRow> stepKindRows() const;
    ExdDefaultSteps defaultSteps(int32_t formType) const;
    // The panel a module declares for its step kind; it stays while the module is registered.
    const StepPanel* stepPanel(int32_t stepKind) const;
    // ---- Receipt intake kinds ----
    // The intake kinds the modules declare, in registration order.
    std::vector<ExdIntakeKind> intakeKinds() const;
    // The archive type a module declares for the code, else the one the archive owners name
    // for it; 0 when none does.
    int32_t archiveTypeOfCode(std::string_view code) const;
    // The report on group files of the run over receipts (mHandle_qID); empty when none.
    ExdIntakeRun groupFilesReport() const;

    // ---- What the modules own, with the core's own rows -------------------------------------
    // The form types regulators own, by number.
    std::vector<ExdFormTypeOwner> formTypeOwners() const;
    // Null for a form type of the core.
    const ExdFormTypeOwner* formTypeOwner(int32_t type) const;
    // The step kinds regulators own, by number.
    std::vector<ExdStepKindOwner> stepKindOwners() const;
    // The method name under which the archive type's recogniser is logged; empty for an archive
    // type the core reads itself.
    std::string_view archiveScannerName(int32_t archiveType) const;
    static std::string_view receiptScannerName(ExdReceiptKind kind);
    std::vector<std::pair<int32_t, const char*>> archiveScannerNames() const;
    // The archive types regulators own, by number.
    std::vector<ExdArchiveOwner> archiveOwners() const;
    // The rules that tell a received archive's type, the core's and the modules', in rank
    // order; they stay while no module registers.
    std::span<const ExdArchiveRule> archiveRules() const;
    // The frame menu entries regulator modules own (the frame lists them at their slots), in
    // rank order.
    std::vector<ExdMenuEntryOwner> menuEntryOwners() const;
    // The settings tabs the modules own at the slot, in rank order.
    std::vector<ExdSettingsTab> settingsTabs(ExdSettingsSlot slot) const;
    // Every key of section "EXD", the core's and the modules' each at its place, in read order;
    // it stays while no module registers.
    std::span<const ExdSettingKey> settingKeys() const;
    // ---- What the core's windows do for a regulator's form type ----------------------------
    // The traits the modules declare, by form type.
    std::vector<ExdFormTypeTraits> formTypeTraitsList() const;
    // The defaults for a form type that no module lists.
    ExdFormTypeTraits formTypeTraits(int32_t type) const;

    // ---- The answers when nothing provides it (the one place of these texts) ---------------
    // A form type's window (Ctrl+R, the sending entry ...): the box "Раздел "<what>" ..."
    // (`what` defaults to the type's Ctrl+R name), after the forwarder's log line where the
    // type has one; the result EXD_NOT_AVAILABLE.
    static int unprovidedFormType(cEXD& exd, int32_t type, std::string_view what = {});
    // A forwarder of the exchange object whose handler is missing: the log line.
    static int unprovidedHandler(cEXD& exd, std::string_view method, std::string_view handler);
    // A form run of a type that runs in its module's window: the log line; EXD_NOT_AVAILABLE.
    static int unprovidedFormWindow(cEXD& exd, int32_t formId, int32_t type);
    // An archive (or a received text) no recogniser reads: the log line; EXD_NOT_AVAILABLE.
    static int unprovidedScanner(cEXD& exd, std::string_view method, std::string_view file);
    // A reader of received texts (mParseUvOnArj, mGetReceiptID) nothing provides: the log line.
    static int unprovidedReader(cEXD& exd, std::string_view method);
    // A step kind nothing carries out: the error box; the run fails.
    static ExdStepEnd unprovidedStepKind(int32_t kind);
    // A frame menu entry: the box "Раздел "<text>" ..." (without the '&' of its shortcut).
    static void unprovidedMenuEntry(std::string_view text);
    static std::string unprovidedMenuText(std::string_view text);

    // ---- Window actions and form models ----------------------------------------------------
    // The action a module provides in the window under the name; empty when none does.
    ExdAction action(ExdWindow window, std::string_view name) const;
    // Runs the action, or answers as its owner row says when no module provides it.
    int runAction(ExdWindow window, std::string_view name, const ExdActionContext& context) const;
    // The form model of the form type; empty when no module provides one.
    ExdFormModelMaker formModel(int32_t type) const;
    // Works a form through its form model as the window's "Дальше" does, without a display:
    // loads it, reports its defaults and listing through `out`, presses "Дальше" until the work
    // finishes, waits or fails, and reports the listing as the work left it. 0 when it finished;
    // EXD_NOT_AVAILABLE without a model; -1 when it could not be loaded, failed or waited for the
    // operator.
    int driveFormModel(int32_t formId, int32_t type, int32_t date,
                       const std::function<void(std::string_view)>& out) const;
    // The window actions regulator modules own, with the answer while nothing provides them,
    // by window.
    std::vector<ExdActionOwner> actionOwners() const;
    std::optional<ExdActionOwner> actionOwner(ExdWindow window, std::string_view name) const;
    // The window's name in the lists of what modules provide.
    static std::string_view windowName(ExdWindow window);
    // An action nobody provides: the answer its owner entry names (the "not available" box
    // naming the action where it has none); EXD_NOT_AVAILABLE.
    int unprovidedAction(ExdWindow window, std::string_view name) const;

private:
    static void addProvided(ExdProvided& p, const ExdModule& m);
    struct Entry {
        ExdModule module;
        std::unique_ptr<ExdObject> handler;
        bool made = false;
    };
    void make(Entry& e);
    const Entry* ownerOf(int32_t type, const ExdFormTypeEntry** entry) const;
    // Merges the core's rows and the registered modules' into the tables below.
    void mergeOwned();

    cEXD& exd_;
    mutable std::mutex mutex_;
    std::vector<Entry> modules_;
    bool inited_ = false;
    // What the core and the registered modules own, merged at each registration.
    std::vector<ExdFormTypeOwner> formTypeOwners_;
    std::vector<ExdStepKindOwner> stepKindOwners_;
    std::vector<ExdArchiveOwner> archiveOwners_;
    std::vector<ExdArchiveRule> archiveRules_;
    std::vector<ExdMenuEntryOwner> menuOwners_;
    std::vector<ExdActionOwner> actionOwners_;
    std::vector<ExdFormTypeTraits> formTypeTraits_;
    std::vector<ExdSettingKey> settingKeys_;
};

// Services of lower-level subsystems the exchange object reaches by their interface (the
// workbook writer ExdXls, the journal export ExdIoService ...): one object per interface, made
// and initialised by cEXD::mInit (it gets its back reference before its initialisation).
class ExdServices {
public:
    using Maker = std::function<std::unique_ptr<ExdObject>()>;
    explicit ExdServices(cEXD& exd) : exd_(exd) {}
    ~ExdServices();
    // Registered after the exchange object's initialisation, the service is made at once.
    void add(std::type_index iface, Maker make);
    void initAll();
    ExdObject* get(std::type_index iface) const;

private:
    struct Entry {
        Maker make;
        std::unique_ptr<ExdObject> object;
    };
    void make(Entry& e);
    cEXD& exd_;
    mutable std::mutex mutex_;
    std::map<std::type_index, Entry> services_;
    bool inited_ = false;
};

} // namespace tq
