// The module registry: what the registered regulator modules provide, the form types the
// regulators own, and the answers of the core when nothing provides what a dispatcher asks for.
#include "exchange/core/exd_module.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_windows.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

namespace {

// The one form type of the core that the dispatchers route as they route a regulator's (the
// regulators' own are declared by their modules; every other form type is the core's).
constexpr ExdFormTypeOwner kOwners[] = {
    // Sent from the core's file-from-list window, which the processing engine registers.
    {25, "filefromlist", nullptr, true, false},
};

// The rules that tell a received archive's type from its names (ExdArchiveRule) that belong to
// no module (none sets a module's type or keeps the one a module's rule found), by site in the
// order they are tried; the modules' rules stand among them by rank,
// and the codes of the archive types the modules own name the rest of a transport container's
// members.
using S = ExdArchiveSite;
using M = ExdArchiveMatch;
using R = ExdArchiveAction;
// Place in this table matters only between rows of equal rank, because mergeOwned sorts the core's
// rows and the modules' together by rank. A module rule of rank 85 is tried between the two "GU"
// rows (80 and 90). One of rank 80 comes after the core's row of that rank, since the core's rows
// go in first and the sort is stable.
constexpr ExdArchiveRule kArchiveRules[] = {
    // The name in the archive's main header.
    {.site = S::Header, .match = M::Part, .text = "UV", .action = R::Unknown, .rank = 50},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .second = "S",
     .secondLength = 18,
     .action = R::Members,
     .rank = 80},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .second = "P",
     .secondLength = 18,
     .action = R::Members,
     .rank = 90},
    {.site = S::Header, .match = M::Begins, .text = "{", .action = R::Members, .rank = 150},
    // The members of a transport container.
    {.site = S::Member, .match = M::Part, .text = "UVPSKR", .type = 0, .rank = 250},
    {.site = S::Member, .match = M::Part, .text = "UVPSEI", .type = 0, .rank = 270},
    // The first member of an archive nested in a packed one.
    {.site = S::Nested, .match = M::Begins, .text = "", .type = 0, .ext = "TXT", .rank = 540},
};

// The keys whose function is set.
template <class Map, class Key> void filledKeys(const Map& map, std::vector<Key>& out) {
    // A key whose function is empty is not counted as provided, which matches the lookups: they
    // pass over empty functions too.
    for (const auto& [key, fn] : map)
        if (fn)
            out.push_back(key);
}

// One list of every registered module's entries, in registration order.
template <class T, class Entries>
std::vector<T> gather(const Entries& entries, std::vector<T> ExdModule::*field) {
    // The entries are copied, so a caller may keep the list after the registry's lock is released.
    std::vector<T> all;
    for (const auto& e : entries)
        all.insert(all.end(), (e.module.*field).begin(), (e.module.*field).end());
    return all;
}

// The core's rows followed by every registered module's rows of that field.
template <class Row, std::size_t N, class Entries>
std::vector<Row> withCore(const Row (&core)[N], const Entries& entries,
                          std::vector<Row> ExdModule::*field) {
    // The core's rows go in first, so that a later stable sort leaves them ahead of module rows
    // with an equal key.
    std::vector<Row> all(std::begin(core), std::end(core));
    for (const auto& e : entries)
        all.insert(all.end(), (e.module.*field).begin(), (e.module.*field).end());
    return all;
}

// The first registered module's function of that field that is set; empty when none is.
template <class T, class Entries> T firstSet(const Entries& entries, T ExdModule::*field) {
    // Registration order decides, so a module registered earlier wins over a later one that sets
    // the same field.
    for (const auto& e : entries)
        if (e.module.*field)
            return e.module.*field;
    return {};
}

// The entries of `mine` that `theirs` holds as well, in their order, added to `out`.
template <class Mine, class Theirs, class Out>
void sharedInto(const Mine& mine, const Theirs& theirs, Out& out) {
    // Adds to `out` without clearing it, so two calls can fill one list, as sharedClaims does with
    // the provided and the owned numbers.
    for (const auto& x : mine)
        if (std::find(theirs.begin(), theirs.end(), x) != theirs.end())
            out.push_back(x);
}

// What `a` claims that `b` claims as well, in the order of a's claims (as exdClaims lists them).
ExdProvided sharedClaims(const ExdProvided& a, const ExdProvided& b) {
    // The owned lists are compared only with the other side's owned lists. A type that one module
    // owns and another provides is no conflict here; pendingClaims covers that pair when the owner
    // is pending.
    ExdProvided s;
    // A number two modules own is claimed twice, as one two modules provide is.
    sharedInto(a.formTypes, b.formTypes, s.formTypes);
    // Shared owned numbers go into the provided list because exdClaims puts only the provided
    // lists into words. If both modules own form type 40, s.formTypes becomes {40} and the claim
    // reads "тип формы 40".
    sharedInto(a.ownedFormTypes, b.ownedFormTypes, s.formTypes);
    sharedInto(a.stepKinds, b.stepKinds, s.stepKinds);
    sharedInto(a.ownedStepKinds, b.ownedStepKinds, s.stepKinds);
    sharedInto(a.archiveTypes, b.archiveTypes, s.archiveTypes);
    sharedInto(a.ownedArchiveTypes, b.ownedArchiveTypes, s.archiveTypes);
    // Receipt kinds are claimed by the name of their recogniser.
    for (ExdReceiptKind k : a.receiptKinds)
        if (std::any_of(b.receiptKinds.begin(), b.receiptKinds.end(), [k](ExdReceiptKind o) {
                return ExdModules::receiptScannerName(o) == ExdModules::receiptScannerName(k);
            }))
            s.receiptKinds.push_back(k);
    sharedInto(a.intakeSteps, b.intakeSteps, s.intakeSteps);
    sharedInto(a.menuEntries, b.menuEntries, s.menuEntries);
    sharedInto(a.ownedMenuEntries, b.ownedMenuEntries, s.menuEntries);
    sharedInto(a.actions, b.actions, s.actions);
    sharedInto(a.ownedActions, b.ownedActions, s.actions);
    // The traits of a form type are its owner's: two modules declaring them claim the type.
    sharedInto(a.formTypeTraits, b.formTypeTraits, s.formTypes);
    // A single-function field is shared only when both modules set it. addProvided has already
    // turned the functions into flags.
    s.uvOnArjParser = a.uvOnArjParser && b.uvOnArjParser;
    s.receiptIdReader = a.receiptIdReader && b.receiptIdReader;
    sharedInto(a.formTypeRows, b.formTypeRows, s.formTypeRows);
    sharedInto(a.stepKindRows, b.stepKindRows, s.stepKindRows);
    sharedInto(a.stepPanels, b.stepPanels, s.stepPanels);
    sharedInto(a.defaultStepSets, b.defaultStepSets, s.defaultStepSets);
    sharedInto(a.intakeKinds, b.intakeKinds, s.intakeKinds);
    s.groupFilesReport = a.groupFilesReport && b.groupFilesReport;
    // A setting key is one key of the file whatever its letters' case.
    for (const std::string& k : a.settingKeys)
        if (std::any_of(b.settingKeys.begin(), b.settingKeys.end(),
                        [&k](const std::string& o) { return equalNoCase1251(o, k); }))
            s.settingKeys.push_back(k);
    return s;
}

// What a pending module owns that `b` provides, as sharedClaims lists it.
ExdProvided pendingClaims(const ExdProvided& pending, const ExdProvided& b) {
    // Looks one way only, from the pending module's owned lists to b's provided ones, so add calls
    // it once for each side. A pending owner of form type 40 against a module providing 40 gives
    // s.formTypes = {40}.
    ExdProvided s;
    sharedInto(pending.ownedFormTypes, b.formTypes, s.formTypes);
    sharedInto(pending.ownedStepKinds, b.stepKinds, s.stepKinds);
    sharedInto(pending.ownedArchiveTypes, b.archiveTypes, s.archiveTypes);
    sharedInto(pending.ownedMenuEntries, b.menuEntries, s.menuEntries);
    sharedInto(pending.ownedActions, b.actions, s.actions);
    return s;
}

// Drops each ampersand, a doubled one included: "&Файл" becomes "Файл" and "A&&B" becomes "AB".
std::string withoutAmp(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '&')
            r += c;
    return r;
}

} // namespace

// ---- Registration ------------------------------------------------------------------------------

ExdModules::ExdModules(cEXD& exd) : exd_(exd) {
    // Merging with no modules registered fills the tables with the core's own rows, so
    // formTypeOwner(25) has an answer before the first registration.
    mergeOwned();
}

// Rebuilds the merged tables from scratch, so the rows of a replaced module vanish with it.
// Outside the constructor the caller must hold mutex_. The spans and pointers given out by
// archiveRules, settingKeys and formTypeOwner look into these vectors, so they hold only until the
// next registration.
void ExdModules::mergeOwned() {
    auto merged = [this](const auto& core, auto field) { return withCore(core, modules_, field); };
    // Rows in the order of one key; rows of equal key keep their registration order.
    auto orderBy = [](auto& rows, auto key) {
        // The sort has to be stable: the lookups take the first matching row, and archive rules of
        // equal rank are listed in registration order.
        std::stable_sort(rows.begin(), rows.end(),
                         [key](const auto& a, const auto& b) { return a.*key < b.*key; });
    };
    formTypeOwners_ = merged(kOwners, &ExdModule::ownedFormTypes);
    orderBy(formTypeOwners_, &ExdFormTypeOwner::type);
    stepKindOwners_ = gather(modules_, &ExdModule::ownedStepKinds);
    orderBy(stepKindOwners_, &ExdStepKindOwner::kind);
    // The archive types are all the modules'.
    archiveOwners_ = gather(modules_, &ExdModule::ownedArchiveTypes);
    orderBy(archiveOwners_, &ExdArchiveOwner::type);
    archiveRules_ = merged(kArchiveRules, &ExdModule::archiveRules);
    orderBy(archiveRules_, &ExdArchiveRule::rank);
    // The frame's entries are all the modules'.
    menuOwners_ = gather(modules_, &ExdModule::ownedMenuEntries);
    orderBy(menuOwners_, &ExdMenuEntryOwner::rank);
    // The owned actions and the form types' traits are all the modules'.
    actionOwners_ = gather(modules_, &ExdModule::ownedActions);
    orderBy(actionOwners_, &ExdActionOwner::window);
    formTypeTraits_ = gather(modules_, &ExdModule::formTypeTraits);
    orderBy(formTypeTraits_, &ExdFormTypeTraits::type);
    // The modules' setting keys among the core's, at their places.
    settingKeys_ = exdCoreSettingKeys();
    // Module keys are collected first and placed in one call, after the core's list has been
    // copied afresh.
    std::vector<ExdSettingKey> keys;
    for (const Entry& e : modules_) {
        // A key without its own place follows the module's key before it.
        const char* after = nullptr;
        // Both values start anew for each module, so a key never inherits its place from another
        // module's key.
        int32_t rank = 0;
        // Works on a copy of the key, which leaves the module's own description as it was
        // registered for the next merge. Given keys A (after "X", rank 3), B (no place) and C
        // (after "Y", rank 5), B receives "X" and 3, and C keeps its own.
        for (ExdSettingKey k : e.module.settingKeys) {
            if (k.after) {
                after = k.after;
                rank = k.rank;
            } else {
                // The key's own rank is overwritten here as well: a rank counts only together with
                // an `after`.
                k.after = after;
                k.rank = rank;
            }
            keys.push_back(k);
        }
    }
    exdPlaceSettingKeys(settingKeys_, std::move(keys));
}
ExdModules::~ExdModules() = default;

// Creates a module's handler at most once per entry. Both callers, add and initHandlers, hold
// mutex_, so makeHandler and mInit run under the registry's lock.
void ExdModules::make(Entry& e) {
    if (e.made)
        return;
    // Set before the factory is called, so a factory that returns null is not asked again by a
    // second initHandlers.
    e.made = true;
    if (!e.module.makeHandler)
        return;
    e.handler = e.module.makeHandler();
    if (!e.handler)
        return;
    (void)e.handler->mInit();
    // The owner is set only after mInit, the reverse of ExdServices::make, so a handler's mInit
    // cannot count on getting PCEXD from here. The result of mInit is dropped and the handler
    // stays registered either way.
    e.handler->PCEXD = &exd_;
}

// Checks everything before it changes anything: a thrown ExdClaimConflict leaves the registered
// modules and the merged tables as they were. A module with a name already registered replaces the
// earlier one.
void ExdModules::add(ExdModule module) {
    std::lock_guard lock(mutex_);
    // A module claims nothing another registered module claims (its own earlier description,
    // which it replaces, aside).
    ExdProvided mine;
    // Both sides of the comparison are built by addProvided, so a new kind of claim has to be
    // added there, in sharedClaims and in exdClaims to be checked.
    addProvided(mine, module);
    // Its setting keys are not the core's, and a text key fits the keyed store's entries.
    for (const ExdSettingKey& k : module.settingKeys) {
        // The null test comes first so that the search never gets a null key. Width is checked for
        // text keys only: 1 is refused, 2 up to kExdModuleKeyWidth inclusive pass.
        if (!k.key || exdSettingIndexIn(exdCoreSettingKeys(), k.key) >= 0 ||
            (k.kind == ExdKeyKind::Text && (k.width < 2 || k.width > kExdModuleKeyWidth)))
            throw ExdClaimConflict("Модуль \"" + module.name + "\" заявляет ключ настройки \"" +
                                   std::string(k.key ? k.key : "") +
                                   "\", который он не может вести");
    }
    // The entry of the same name is skipped, since a module registered again would otherwise
    // conflict with its own earlier claims.
    for (const Entry& e : modules_) {
        if (e.module.name == module.name)
            continue;
        ExdProvided theirs;
        addProvided(theirs, e.module);
        // Only what both claim is put into words: the first of it is the one reported. What a
        // pending module holds is claimed by a module that provides it as well.
        std::vector<std::string> shared = exdClaims(sharedClaims(mine, theirs));
        // Both directions are checked, so the order of registration makes no difference: a pending
        // owner of form type 40 and a provider of 40 are refused whichever comes first.
        for (const ExdProvided& p :
             {module.pending ? pendingClaims(mine, theirs) : ExdProvided{},
              e.module.pending ? pendingClaims(theirs, mine) : ExdProvided{}})
            for (std::string& c : exdClaims(p))
                shared.push_back(std::move(c));
        // The first claim is reported in the order of exdClaims, with those from sharedClaims
        // ahead of those from the pending check. One clash is enough to refuse the module.
        if (!shared.empty())
            throw ExdClaimConflict("Модули \"" + e.module.name + "\" и \"" + module.name +
                                   "\" заявляют одно и то же: " + shared.front());
    }
    // A replaced module keeps its position, and with it its precedence in the lookups that take
    // the first match. Assigning the new Entry destroys the old handler, so pointers taken from
    // formTypeHandler for that module end here.
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const Entry& e) { return e.module.name == module.name; });
    if (it == modules_.end())
        it = modules_.insert(modules_.end(), Entry{});
    *it = Entry{std::move(module), nullptr, false};
    // Must follow the change to modules_, which the merged tables are built from.
    mergeOwned();
    // After initHandlers has run, a newly added module gets its handler at once; before that it
    // waits for initHandlers.
    if (inited_)
        make(*it);
}

void ExdModules::initHandlers() {
    std::lock_guard lock(mutex_);
    // Set so that modules added from now on are made by add itself. A repeated call does no harm,
    // because make skips entries already made.
    inited_ = true;
    for (Entry& e : modules_)
        make(e);
}

void ExdModules::setupWindows() {
    // The functions are copied under the lock and run after it is released, so a setup function
    // can itself call the registry's locking methods.
    std::vector<std::function<void()>> setups;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : modules_)
            if (e.module.setupWindows)
                setups.push_back(e.module.setupWindows);
    }
    for (auto& s : setups)
        s();
}

// Appends to `p` and never clears it, so provided can collect all modules in one ExdProvided while
// add uses a fresh one per module. What a module owns is kept in lists apart from what it
// provides, because an owner and a provider may be different modules.
void ExdModules::addProvided(ExdProvided& p, const ExdModule& m) {
    p.modules.push_back(m.name);
    for (const ExdFormTypeEntry& f : m.formTypes)
        p.formTypes.push_back(f.type);
    filledKeys(m.handoffs, p.stepKinds);
    // The types of archiveKinds are added to this same list further down, so a scanner in one
    // module and an archive kind in another clash when their type is the same.
    filledKeys(m.archiveScanners, p.archiveTypes);
    filledKeys(m.receiptScanners, p.receiptKinds);
    p.intakeSteps.insert(p.intakeSteps.end(), m.intakeSteps.begin(), m.intakeSteps.end());
    for (const ExdMenuEntry& me : m.menuEntries)
        p.menuEntries.emplace_back(me.menu, me.text);
    // An action without a function is no claim, just as action passes over it. The window is
    // stored by name, so windowName takes part in the comparison.
    for (const ExdWindowAction& a : m.actions)
        if (a.run)
            p.actions.emplace_back(windowName(a.window), a.name);
    // Joined with "or", so a flag set by one module survives the modules added to `p` after it.
    p.uvOnArjParser = p.uvOnArjParser || bool(m.uvOnArjParser);
    p.receiptIdReader = p.receiptIdReader || bool(m.receiptIdReader);
    for (const ExdFormTypeRow& r : m.formTypeRows)
        p.formTypeRows.push_back(r.id);
    for (const ExdStepKindRow& r : m.stepKindRows)
        p.stepKindRows.push_back(r.id);
    for (const StepPanel& sp : m.stepPanels)
        p.stepPanels.push_back(sp.kind);
    filledKeys(m.defaultSteps, p.defaultStepSets);
    // ---- Receipt intake kinds ----
    for (const ExdArchiveKind& k : m.archiveKinds)
        p.archiveTypes.push_back(k.type);
    for (const ExdIntakeKind& k : m.intakeKinds)
        p.intakeKinds.push_back(k.formType);
    p.groupFilesReport = p.groupFilesReport || bool(m.handleGroupFiles);
    // ---- What it owns ----
    for (const ExdFormTypeOwner& o : m.ownedFormTypes)
        p.ownedFormTypes.push_back(o.type);
    for (const ExdStepKindOwner& o : m.ownedStepKinds)
        p.ownedStepKinds.push_back(o.kind);
    for (const ExdArchiveOwner& o : m.ownedArchiveTypes)
        p.ownedArchiveTypes.push_back(o.type);
    for (const ExdMenuEntryOwner& o : m.ownedMenuEntries)
        p.ownedMenuEntries.emplace_back(o.menu, o.text);
    for (const ExdActionOwner& o : m.ownedActions)
        p.ownedActions.emplace_back(windowName(o.window), o.action);
    for (const ExdFormTypeTraits& t : m.formTypeTraits)
        p.formTypeTraits.push_back(t.type);
    // The null test is needed even though add refuses null keys: add calls this method before it
    // checks them, and a std::string cannot be built from a null pointer.
    for (const ExdSettingKey& k : m.settingKeys)
        if (k.key)
            p.settingKeys.emplace_back(k.key);
}

// Lists what is registered, not what has been created: handlers play no part in the result.
ExdProvided ExdModules::provided() const {
    std::lock_guard lock(mutex_);
    ExdProvided p;
    for (const Entry& e : modules_)
        addProvided(p, e.module);
    return p;
}

// The order of the blocks is the order of importance in add's message, which shows only the first
// claim. With formTypes {25} and stepKinds {3} the result is "тип формы 25", then "тип шага 3".
// The owned lists and the traits are not worded here, so shared ones must first be moved into the
// provided lists, as sharedClaims does.
std::vector<std::string> exdClaims(const ExdProvided& p) {
    std::vector<std::string> c;
    auto numbers = [&c](const char* words, const std::vector<int32_t>& list) {
        for (int32_t n : list)
            c.push_back(words + std::to_string(n));
    };
    numbers("тип формы ", p.formTypes);
    numbers("тип шага ", p.stepKinds);
    numbers("тип архива ", p.archiveTypes);
    for (ExdReceiptKind k : p.receiptKinds)
        c.push_back("вид квитанции " + std::string(ExdModules::receiptScannerName(k)));
    for (IntakeStep s : p.intakeSteps)
        c.push_back("шаг приема " + std::to_string(static_cast<int>(s)));
    for (const auto& [menu, text] : p.menuEntries)
        c.push_back("пункт меню \"" + menu + "\" \"" + text + "\"");
    for (const auto& [window, action] : p.actions)
        c.push_back("действие окна \"" + window + "\" \"" + action + "\"");
    if (p.uvOnArjParser)
        c.push_back("чтение уведомлений mParseUvOnArj");
    if (p.receiptIdReader)
        c.push_back("чтение квитанций mGetReceiptID");
    numbers("строка справочника типа формы ", p.formTypeRows);
    numbers("строка справочника типа шага ", p.stepKindRows);
    numbers("панель типа шага ", p.stepPanels);
    numbers("шаги по умолчанию типа формы ", p.defaultStepSets);
    numbers("прием квитанций типа формы ", p.intakeKinds);
    if (p.groupFilesReport)
        c.push_back("отчет по групповым файлам mHandle_qID");
    for (const std::string& k : p.settingKeys)
        c.push_back("ключ настройки \"" + k + "\"");
    return c;
}

// ---- Lookups -----------------------------------------------------------------------------------

const ExdModules::Entry* ExdModules::ownerOf(int32_t type, const ExdFormTypeEntry** entry) const {
    // The caller must hold mutex_. Both the returned entry and `*entry` point into modules_.
    // `*entry` is written only when the type is found, so callers set it to null beforehand or
    // test the result first.
    for (const Entry& e : modules_)
        for (const ExdFormTypeEntry& f : e.module.formTypes)
            if (f.type == type) {
                if (entry)
                    *entry = &f;
                return &e;
            }
    return nullptr;
}

// Null has several causes: no module provides the type, initHandlers has not run yet, or the
// module has no factory or its factory returned null. providesFormType tells the first case from
// the rest. The registry keeps ownership of the handler.
ExdObject* ExdModules::formTypeHandler(int32_t type) const {
    std::lock_guard lock(mutex_);
    const Entry* e = ownerOf(type, nullptr);
    return e ? e->handler.get() : nullptr;
}

ExdIntakeHandler* ExdModules::intakeHandler(int32_t formType) const {
    // A dynamic_cast of null gives null, so a missing handler and one that does not take part in
    // intake look the same to the caller. The lock is taken inside formTypeHandler.
    return dynamic_cast<ExdIntakeHandler*>(formTypeHandler(formType));
}

// The first module that lists the step decides. If its handler is missing or is not an
// ExdIntakeHandler the result is null, and later modules are not tried.
ExdIntakeHandler* ExdModules::intakeStepHandler(IntakeStep step) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        if (std::find(e.module.intakeSteps.begin(), e.module.intakeSteps.end(), step) !=
            e.module.intakeSteps.end())
            return dynamic_cast<ExdIntakeHandler*>(e.handler.get());
    return nullptr;
}

bool ExdModules::providesFormType(int32_t type) const {
    std::lock_guard lock(mutex_);
    return ownerOf(type, nullptr) != nullptr;
}

// Three ways to open a form, in order of precedence: the module's own openWindow, the core's
// window over the module's model, and the handler's mOpenFormWindow. An empty function means that
// none of them exists.
ExdFormAction ExdModules::formWindow(int32_t type) const {
    std::lock_guard lock(mutex_);
    const ExdFormTypeEntry* f = nullptr;
    const Entry* e = ownerOf(type, &f);
    if (!e)
        return {};
    if (f->openWindow)
        return f->openWindow;
    // Decided by whether a maker is set, not by whether it succeeds: when the maker returns no
    // model, the action answers EXD_NOT_AVAILABLE and does not fall back to the handler.
    if (f->model) {
        // The core's module form window, bound to the form's model.
        return [make = f->model](cEXD& exd, int32_t formId) {
            // The model belongs to this call and is destroyed when it returns, so the window must
            // not keep the reference. The date is passed as 0 here, while driveFormModel passes
            // its caller's.
            std::unique_ptr<ExdFormModel> model = make(exd, formId, 0);
            ExdWindows* w = ExdWindows::bound();
            if (!model || !w)
                return EXD_NOT_AVAILABLE;
            return w->mModuleFormWindow(exd, formId, *model);
        };
    }
    ExdObject* h = e->handler.get();
    if (!h)
        return {};
    // Holds a bare pointer to the handler, so the action must not be kept past a new registration
    // of that module. The model branch above captures a copy of its maker and has no such limit.
    return [h](cEXD&, int32_t formId) { return h->mOpenFormWindow(formId); };
}

ExdFormAction ExdModules::formTypeWindow(int32_t type) const {
    {
        // The inner block releases the lock before formWindow takes it again.
        std::lock_guard lock(mutex_);
        const ExdFormTypeEntry* f = nullptr;
        if (ownerOf(type, &f) && f->typeWindow)
            return f->typeWindow;
    }
    return formWindow(type);
}

ExdFormAction ExdModules::formSummary(int32_t type) const {
    std::lock_guard lock(mutex_);
    const ExdFormTypeEntry* f = nullptr;
    // The result may be empty for a provided type too, when its module sets no summary.
    return ownerOf(type, &f) ? f->summary : ExdFormAction();
}

ExdFormAction ExdModules::sendingOrder(int32_t type) const {
    std::lock_guard lock(mutex_);
    const ExdFormTypeEntry* f = nullptr;
    return ownerOf(type, &f) ? f->sendingOrder : ExdFormAction();
}

ExdHandoff ExdModules::handoff(int32_t stepKind) const {
    std::lock_guard lock(mutex_);
    // An empty function does not end the search; the next module is asked. filledKeys leaves such
    // keys out of the claims, so another module may well provide the step kind.
    for (const Entry& e : modules_)
        if (auto it = e.module.handoffs.find(stepKind); it != e.module.handoffs.end() && it->second)
            return it->second;
    return {};
}

ExdReceiptScanner ExdModules::archiveScanner(int32_t archiveType) const {
    std::lock_guard lock(mutex_);
    // The archiveScanners of all modules are searched before any archiveKinds. For a module that
    // fills both for one type, the function in archiveScanners therefore wins.
    for (const Entry& e : modules_)
        if (auto it = e.module.archiveScanners.find(archiveType);
            it != e.module.archiveScanners.end() && it->second)
            return it->second;
    for (const Entry& e : modules_)
        for (const ExdArchiveKind& k : e.module.archiveKinds)
            if (k.type == archiveType && k.scan)
                return k.scan;
    return {};
}

ExdIntakeScanner ExdModules::intakeScanner(int32_t archiveType) const {
    std::lock_guard lock(mutex_);
    // Looks only at archiveKinds; a type served through archiveScanners alone gives an empty
    // function here.
    for (const Entry& e : modules_)
        for (const ExdArchiveKind& k : e.module.archiveKinds)
            if (k.type == archiveType && k.intakeScan)
                return k.intakeScan;
    return {};
}

ExdReceiptScanner ExdModules::receiptScanner(ExdReceiptKind kind) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        if (auto it = e.module.receiptScanners.find(kind);
            it != e.module.receiptScanners.end() && it->second)
            return it->second;
    return {};
}

ExdUvOnArjParser ExdModules::uvOnArjParser() const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        if (e.module.uvOnArjParser)
            return e.module.uvOnArjParser;
    return {};
}

ExdReceiptIdReader ExdModules::receiptIdReader() const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        if (e.module.receiptIdReader)
            return e.module.receiptIdReader;
    return {};
}

std::function<void()> ExdModules::menuEntry(std::string_view menu, std::string_view text) const {
    std::lock_guard lock(mutex_);
    // Menu and text must match exactly, letter case and ampersands included. An entry without a
    // trigger is passed over, although addProvided still counts it as a claim.
    for (const Entry& e : modules_)
        for (const ExdMenuEntry& m : e.module.menuEntries)
            if (m.menu == menu && m.text == text && m.trigger)
                return m.trigger;
    return {};
}

std::vector<ExdMenuEntry> ExdModules::menuEntries() const {
    std::lock_guard lock(mutex_);
    return gather(modules_, &ExdModule::menuEntries);
}

std::vector<ExdFormTypeRow> ExdModules::formTypeRows() const {
    std::lock_guard lock(mutex_);
    return gather(modules_, &ExdModule::formTypeRows);
}

std::vector<ExdStepKindRow> ExdModules::stepKindRows() const {
    std::lock_guard lock(mutex_);
    return gather(modules_, &ExdModule::stepKindRows);
}

// The pointer leads into the module's own stepPanels and is good only until the next registration.
const StepPanel* ExdModules::stepPanel(int32_t stepKind) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        for (const StepPanel& p : e.module.stepPanels)
            if (p.kind == stepKind)
                return &p;
    return nullptr;
}

ExdDefaultSteps ExdModules::defaultSteps(int32_t formType) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        if (auto it = e.module.defaultSteps.find(formType);
            it != e.module.defaultSteps.end() && it->second)
            return it->second;
    return {};
}

// ---- Receipt intake kinds
// ------------------------------------------------------------------------

std::vector<ExdIntakeKind> ExdModules::intakeKinds() const {
    std::lock_guard lock(mutex_);
    return gather(modules_, &ExdModule::intakeKinds);
}

// Codes of the archive kinds are tried before those of the owned types, and 0 means the code is
// unknown. A kind with an empty code never matches, so an empty `code` does not pick up kinds that
// simply have none.
int32_t ExdModules::archiveTypeOfCode(std::string_view code) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        for (const ExdArchiveKind& k : e.module.archiveKinds)
            if (!k.code.empty() && k.code == code)
                return k.type;
    for (const ExdArchiveOwner& o : archiveOwners_)
        if (o.code && code == o.code)
            return o.type;
    return 0;
}

ExdIntakeRun ExdModules::groupFilesReport() const {
    std::lock_guard lock(mutex_);
    return firstSet(modules_, &ExdModule::handleGroupFiles);
}

// ---- Form-run tabs ------------------------------------------------------------------------------

std::vector<ExdFormRunTab> ExdModules::formRunTabs() const {
    std::lock_guard lock(mutex_);
    std::vector<ExdFormRunTab> all;
    // Tabs keep registration order; unlike settingsTabs, they are not sorted by a rank.
    for (const Entry& e : modules_)
        all.insert(all.end(), e.module.formRunTabs.begin(), e.module.formRunTabs.end());
    return all;
}

std::string ExdModules::fileViewTab(int32_t formType) const {
    std::lock_guard lock(mutex_);
    // The test for 0 keeps tabs whose fileViewOfType is 0 from being taken for the file view of
    // form type 0. Among matching tabs, the first registered gives the title.
    for (const Entry& e : modules_)
        for (const ExdFormRunTab& t : e.module.formRunTabs)
            if (formType != 0 && t.fileViewOfType == formType)
                return t.title;
    return {};
}

// ---- What the modules own, with the core's own rows -----------------------------------------

std::vector<ExdFormTypeOwner> ExdModules::formTypeOwners() const {
    std::lock_guard lock(mutex_);
    return formTypeOwners_;
}

// Returns a pointer into the merged table, to be used before the next registration rebuilds it.
// formTypeOwners gives a copy for callers that need to keep the rows.
const ExdFormTypeOwner* ExdModules::formTypeOwner(int32_t type) const {
    std::lock_guard lock(mutex_);
    for (const ExdFormTypeOwner& o : formTypeOwners_)
        if (o.type == type)
            return &o;
    return nullptr;
}

std::vector<ExdStepKindOwner> ExdModules::stepKindOwners() const {
    std::lock_guard lock(mutex_);
    return stepKindOwners_;
}

std::string_view ExdModules::archiveScannerName(int32_t archiveType) const {
    // A string_view is built straight from o.scanner, so a module that owns an archive type must
    // give it a non-null scanner name.
    std::lock_guard lock(mutex_);
    for (const ExdArchiveOwner& o : archiveOwners_)
        if (o.type == archiveType)
            return o.scanner;
    return {};
}

std::vector<std::pair<int32_t, const char*>> ExdModules::archiveScannerNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<int32_t, const char*>> names;
    for (const ExdArchiveOwner& o : archiveOwners_)
        names.emplace_back(o.type, o.scanner);
    return names;
}

std::vector<ExdArchiveOwner> ExdModules::archiveOwners() const {
    std::lock_guard lock(mutex_);
    return archiveOwners_;
}

std::span<const ExdArchiveRule> ExdModules::archiveRules() const {
    // The lock covers only the making of the span, not its use: the caller reads the rules
    // unlocked and must be done with them before another module is registered.
    std::lock_guard lock(mutex_);
    return archiveRules_;
}

std::vector<ExdMenuEntryOwner> ExdModules::menuEntryOwners() const {
    std::lock_guard lock(mutex_);
    return menuOwners_;
}

std::span<const ExdSettingKey> ExdModules::settingKeys() const {
    std::lock_guard lock(mutex_);
    return settingKeys_;
}

std::vector<ExdSettingsTab> ExdModules::settingsTabs(ExdSettingsSlot slot) const {
    std::lock_guard lock(mutex_);
    std::vector<ExdSettingsTab> tabs;
    for (const Entry& e : modules_)
        for (const ExdSettingsTab& t : e.module.settingsTabs)
            if (t.slot == slot)
                tabs.push_back(t);
    // Tabs of equal rank stay in registration order. If modules A, B and C give ranks 20, 10 and
    // 20, the result is B, A, C.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.rank < b.rank; });
    return tabs;
}

// ---- What the core's windows do for a regulator's form type ---------------------------------

std::vector<ExdFormTypeTraits> ExdModules::formTypeTraitsList() const {
    std::lock_guard lock(mutex_);
    return formTypeTraits_;
}

ExdFormTypeTraits ExdModules::formTypeTraits(int32_t type) const {
    std::lock_guard lock(mutex_);
    // A type with no declared traits gets a default-constructed value, so callers need no test for
    // a missing row.
    for (const ExdFormTypeTraits& t : formTypeTraits_)
        if (t.type == type)
            return t;
    return ExdFormTypeTraits{};
}

std::string_view ExdModules::receiptScannerName(ExdReceiptKind kind) {
    // The names are also the identity of a receipt kind in sharedClaims, so each kind needs its
    // own: two kinds sharing a name would be refused as one claim made twice.
    switch (kind) {
    case ExdReceiptKind::Xml:
        return "mScanKVT_XML";
    case ExdReceiptKind::Kvt1Ps:
        return "mParse_KVT1_PS";
    case ExdReceiptKind::Izvtub365p:
        return "mScanKVT_onType_365p_IZVTUB";
    case ExdReceiptKind::Izvtub:
        return "mScanKVT_onType_IZVTUB";
    case ExdReceiptKind::Izvttub:
        return "mScanKVT_onType_IZVTTUB";
    }
    return {};
}

// ---- What nothing provides ---------------------------------------------------------------------

int ExdModules::unprovidedHandler(cEXD& exd, std::string_view method, std::string_view handler) {
    // Only logs and returns the code; no message is shown here.
    exd.mLog(std::string(method) + ": обработчик " + std::string(handler) + " не подключен", 2);
    return EXD_NOT_AVAILABLE;
}

int ExdModules::unprovidedFormType(cEXD& exd, int32_t type, std::string_view what) {
    // A type with a forwarder first leaves a log line naming the handler that is absent, and then
    // the general notice follows. The owner's windowName serves only when the caller gives no text
    // of its own.
    const ExdFormTypeOwner* o = exd.modules().formTypeOwner(type);
    if (o && o->forwarder)
        unprovidedHandler(exd, o->forwarder, o->forwarderHandler);
    if (what.empty() && o && o->windowName)
        what = o->windowName;
    return cEXD::mNotAvailable(what);
}

int ExdModules::unprovidedFormWindow(cEXD& exd, int32_t formId, int32_t type) {
    exd.mWriteLog("Форма " + std::to_string(formId) + ": окно формы типа " + std::to_string(type) +
                      " не подключено",
                  2);
    return EXD_NOT_AVAILABLE;
}

int ExdModules::unprovidedScanner(cEXD& exd, std::string_view method, std::string_view file) {
    exd.mLog(std::string(method) + ": " + cEXD::mNotAvailableText(method) + " " + std::string(file),
             2);
    return EXD_NOT_AVAILABLE;
}

int ExdModules::unprovidedReader(cEXD& exd, std::string_view method) {
    exd.mLog(std::string(method) + ": " + cEXD::mNotAvailableText(method), 2);
    return EXD_NOT_AVAILABLE;
}

ExdStepEnd ExdModules::unprovidedStepKind(int32_t kind) {
    // The kind is shown as a bare number, since nothing registered describes it. Returning Fail
    // agrees with the caption, which tells the user that the run has stopped.
    message("Прогон формы остановлен", "Тип шага " + std::to_string(kind) + " не проработан!",
            Icon::Error);
    return ExdStepEnd::Fail;
}

std::string ExdModules::unprovidedMenuText(std::string_view text) {
    // The ampersands are removed so that the text reads as a plain name: "&Отчет" is reported as
    // "Отчет".
    return cEXD::mNotAvailableText(withoutAmp(text));
}

void ExdModules::unprovidedMenuEntry(std::string_view text) {
    cEXD::mNotAvailable(withoutAmp(text));
}

// ---- Window actions and form models -----------------------------------------------------------

ExdAction ExdModules::action(ExdWindow window, std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : modules_)
        for (const ExdWindowAction& a : e.module.actions)
            if (a.window == window && a.name == name && a.run)
                return a.run;
    return {};
}

int ExdModules::runAction(ExdWindow window, std::string_view name,
                          const ExdActionContext& context) const {
    // action returns a copy and has released the lock by now, so the action can call the registry
    // while it runs. Its own return code is passed on unchanged.
    if (ExdAction a = action(window, name))
        return a(context);
    return unprovidedAction(window, name);
}

ExdFormModelMaker ExdModules::formModel(int32_t type) const {
    std::lock_guard lock(mutex_);
    const ExdFormTypeEntry* f = nullptr;
    // Empty both for a type nobody provides and for a provided type that has no model;
    // driveFormModel answers both with EXD_NOT_AVAILABLE.
    return ownerOf(type, &f) ? f->model : ExdFormModelMaker();
}

// Runs a form's model without a window and writes its lines to `out`: the defaults, the listing,
// and the listing again once the model finishes. Returns 0 on Finish, EXD_NOT_AVAILABLE when the
// type has no model, and -1 in the other cases. Lines already written stay written when a later
// stage fails.
int ExdModules::driveFormModel(int32_t formId, int32_t type, int32_t date,
                               const std::function<void(std::string_view)>& out) const {
    ExdFormModelMaker make = formModel(type);
    if (!make)
        return EXD_NOT_AVAILABLE;
    std::unique_ptr<ExdFormModel> model = make(exd_, formId, date);
    if (!model || !model->load())
        return -1;
    for (const auto& [label, value] : model->defaults())
        out(label + ": " + value);
    for (const std::string& row : model->listing())
        out(row);
    // A form's work has a few stages; a model that never ends is stopped.
    constexpr int kMostStages = 1000;
    // A model answering Next, Next, Finish is asked three times and gives 0. One that answers Next
    // a thousand times falls out of the loop and gives -1.
    for (int stage = 0; stage < kMostStages; ++stage) {
        switch (model->next()) {
        case ExdStepEnd::Next:
            continue;
        case ExdStepEnd::Finish:
            for (const std::string& row : model->listing())
                out(row);
            return 0;
        // Pause and Return count as failures here, because this loop has no user to wait for and
        // no earlier stage to go back to.
        case ExdStepEnd::Pause:
        case ExdStepEnd::Return:
        case ExdStepEnd::Fail:
            return -1;
        }
    }
    return -1;
}

std::vector<ExdActionOwner> ExdModules::actionOwners() const {
    std::lock_guard lock(mutex_);
    return actionOwners_;
}

std::optional<ExdActionOwner> ExdModules::actionOwner(ExdWindow window,
                                                      std::string_view name) const {
    // Returned by value, so unlike the pointer from formTypeOwner the row stays usable after a
    // later registration.
    std::lock_guard lock(mutex_);
    for (const ExdActionOwner& o : actionOwners_)
        if (o.window == window && o.action == name)
            return o;
    return std::nullopt;
}

std::string_view ExdModules::windowName(ExdWindow window) {
    // The names also identify windows in the claims: addProvided pairs them with the action name.
    // Two windows with the same name would make equally named actions on them clash.
    switch (window) {
    case ExdWindow::Main:
        return "main";
    case ExdWindow::SentList:
        return "sent list";
    case ExdWindow::SentEdit:
        return "sent edit";
    case ExdWindow::ReceiptView:
        return "receipt view";
    case ExdWindow::ReceiptInspect:
        return "receipt inspect";
    case ExdWindow::ArchiveView:
        return "archive view";
    case ExdWindow::FormEditor:
        return "form editor";
    case ExdWindow::Settings:
        return "settings";
    case ExdWindow::FormRun:
        return "form run";
    }
    return {};
}

int ExdModules::unprovidedAction(ExdWindow window, std::string_view name) const {
    const std::optional<ExdActionOwner> o = actionOwner(window, name);
    // With no owner declared, the action's own name is all there is to show. Otherwise the owner
    // chooses the wording.
    if (!o)
        return cEXD::mNotAvailable(name);
    // NotAvailable returns whatever mNotAvailable answers; the other two show a message of their
    // own and share the return at the end.
    switch (o->answer) {
    case ExdActionAnswer::NotAvailable:
        return cEXD::mNotAvailable(o->what);
    case ExdActionAnswer::NotConnected:
        message(o->caption, std::string(o->what) + "|Модуль не подключен", Icon::Warning);
        break;
    case ExdActionAnswer::NotInVersion:
        message(o->caption, "Функция в этой версии программы недоступна.", Icon::Information, BtnOk,
                BtnOk);
        break;
    }
    return EXD_NOT_AVAILABLE;
}

// ---- Services ----------------------------------------------------------------------------------

ExdServices::~ExdServices() = default;

// Unlike a module's handler, a service whose maker returned null is tried again by the next
// initAll, because only an existing object or an absent maker stops it.
void ExdServices::make(Entry& e) {
    if (e.object || !e.make)
        return;
    e.object = e.make();
    if (!e.object)
        return;
    // A service gets its owner before its own initialisation (it reads the settings file from
    // it); a failed initialisation is the service's to report, and the object stays.
    e.object->PCEXD = &exd_;
    (void)e.object->mInit();
}

// The latest registration for an interface wins and nothing is checked for conflicts, in contrast
// to ExdModules::add.
void ExdServices::add(std::type_index iface, Maker make) {
    std::lock_guard lock(mutex_);
    Entry& e = services_[iface];
    // The old object has to go first, since make does nothing while one exists. Pointers that get
    // returned for this interface are dead from here on.
    e.object.reset();
    e.make = std::move(make);
    // Written with `this->` because the parameter `make` hides the method of the same name.
    if (inited_)
        this->make(e);
}

void ExdServices::initAll() {
    std::lock_guard lock(mutex_);
    // Services are made one after another under the lock, so while one runs its mInit others may
    // not exist yet and must not be expected there.
    inited_ = true;
    for (auto& [iface, e] : services_)
        make(e);
}

ExdObject* ExdServices::get(std::type_index iface) const {
    std::lock_guard lock(mutex_);
    auto it = services_.find(iface);
    // Null means either that the interface was never registered or that its object has not been
    // made, for instance before initAll. The registry keeps ownership.
    return it == services_.end() ? nullptr : it->second.object.get();
}

// ---- The exchange object's side ---------------------------------------------------------------

void cEXD::registerModule(ExdModule module) {
    // An ExdClaimConflict thrown by add passes through to whoever registers the module.
    modules_->add(std::move(module));
}

ExdModules& cEXD::modules() {
    return *modules_;
}
const ExdModules& cEXD::modules() const {
    return *modules_;
}

void cEXD::registerServiceObject(const std::type_info& iface,
                                 std::function<std::unique_ptr<ExdObject>()> make) {
    // The key is the interface's type as given by the caller, not the type of the object made, so
    // serviceObject must be asked with the same interface. type_index wraps the type_info because
    // a type_info cannot be copied into a container.
    services_->add(std::type_index(iface), std::move(make));
}

ExdObject* cEXD::serviceObject(const std::type_info& iface) {
    return services_->get(std::type_index(iface));
}

} // namespace tq
