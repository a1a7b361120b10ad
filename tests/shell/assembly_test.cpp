// The program's assembly: what setupWindows() and assemble() put together. Every form type,
// archive type, ED type and frame menu entry that a dispatcher names is provided by the
// assembly or is not in this build; what is not in this build is derived from the registries
// (the exchange module registry's owners tables, the UFEBS type registry), and README.md's
// "What it does not do" says it. A section that lands takes its lines away from README; it
// edits no list here.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_mpso.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "shell/ui/frame.h"
#include "shell/ui/program_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_sending.h"
#include "ufebs/incoming/pick_windows.h"
#include "ufebs/workplace/workplace_actions.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tq::test {
namespace {

enum class Kind { FormType, ArchiveType, StepKind, EdType, MenuEntry, WindowKey, WindowEntry };

const char* kindName(Kind k) {
    switch (k) {
    case Kind::FormType:
        return "form type";
    case Kind::ArchiveType:
        return "archive type";
    case Kind::StepKind:
        return "step kind";
    case Kind::EdType:
        return "ED type";
    case Kind::MenuEntry:
        return "menu entry";
    case Kind::WindowKey:
        return "window key";
    case Kind::WindowEntry:
        return "window entry";
    }
    return "";
}

// One thing a dispatcher names: a form, archive or step kind by its number, an ED type by its
// element name, a menu entry as "menu|entry", a key of a window as "window|key", a button or
// popup entry of a window as "window|entry".
struct Item {
    Kind kind;
    std::string key;
    bool operator<(const Item& o) const { return kind != o.kind ? kind < o.kind : key < o.key; }
    std::string text() const { return std::string(kindName(kind)) + " " + key; }
};

// The form types the exchange's gates send to a regulator module, the step kinds a form run
// leaves to a module, and the archive types the receipt intake leaves to a module's recogniser.
std::vector<int32_t> regulatorFormTypes() {
    std::vector<int32_t> out;
    for (const ExdFormTypeOwner& o : gEXD.modules().formTypeOwners())
        out.push_back(o.type);
    return out;
}
std::vector<int32_t> regulatorStepKinds() {
    std::vector<int32_t> out;
    for (const ExdStepKindOwner& o : gEXD.modules().stepKindOwners())
        out.push_back(o.kind);
    return out;
}
std::vector<int32_t> regulatorArchiveTypes() {
    std::vector<int32_t> out;
    for (const auto& [type, name] : gEXD.modules().archiveScannerNames())
        out.push_back(type);
    return out;
}

// Not in this build: the item and the words of README's "What it does not do" that say so
// (form types, step kinds and archive types by their number in the section's lists of them).
struct Missing {
    Item item;
    std::string readme;
};

// The UFEBS windows' entries that other libraries fill: the workplace's actions, the sending
// windows it opens, and the payment views' clarification buttons. An entry that creates a
// message is there when the type's creation is.
struct WindowEntry {
    std::string key;
    std::string readme;
    std::function<bool()> provided;
};
const std::vector<WindowEntry>& windowEntries() {
    static const std::vector<WindowEntry> list = [] {
        std::vector<WindowEntry> l;
        const char* const services = "the buttons and popup entries that open the workplace's";
        auto creates = [](const char* type) {
            return [type] {
                const EdType* t = edRegistry().find(type);
                return t && bool(t->create);
            };
        };
        const WorkplaceActions& a = workplaceActions();
#define TQ_ACTION(name) l.push_back({"workplace|" #name, services, [&a] { return bool(a.name); }})
        TQ_ACTION(mSettingsTab);
        TQ_ACTION(mSwitchContour);
        TQ_ACTION(mViewDayBase);
        TQ_ACTION(mViewListBESP);
        TQ_ACTION(mViewReport318);
        TQ_ACTION(mViewED2xxList);
        TQ_ACTION(mCreateRequest);
        TQ_ACTION(mCreateED243);
        TQ_ACTION(mCreateED244);
        TQ_ACTION(mCreateED244Packet);
        TQ_ACTION(mCheckSentWithABS);
        TQ_ACTION(mCheckAllByPNU);
        TQ_ACTION(mCheckAllByAntiDrop);
        TQ_ACTION(mMBK_ED244_Import);
        TQ_ACTION(mPrint_MCI);
        TQ_ACTION(mNOP2ABS);
        TQ_ACTION(mViewRNPList);
        TQ_ACTION(mPrintStatement);
        TQ_ACTION(mED274List);
        TQ_ACTION(mCreateED999);
        TQ_ACTION(mCashPopup);
        TQ_ACTION(mCreateOnTab);
        TQ_ACTION(mLoadPNUList);
        TQ_ACTION(mOpenDocFile);
#undef TQ_ACTION
        for (const char* type : {"ED801", "ED240", "ED242", "ED501"})
            l.push_back({std::string("workplace|create ") + type, services, creates(type)});
        const char* const sending = "The workplace's sending windows";
        const UfebsSendingWindows& w = ufebsSendingWindows();
        l.push_back({"sending|mSendBESP", sending, [&w] { return w.mSendBESP != nullptr; }});
        l.push_back({"sending|mSelectRNP", sending, [&w] { return w.mSelectRNP != nullptr; }});
        l.push_back({"sending|mSendRNP", sending, [&w] { return w.mSendRNP != nullptr; }});
        l.push_back({"sending|mCreatePacketESID_ED240", sending,
                     [&w] { return w.mCreatePacketESID_ED240 != nullptr; }});
        l.push_back({"sending|mCreatePacketEID_ED244", sending,
                     [&w] { return w.mCreatePacketEID_ED244 != nullptr; }});
        l.push_back(
            {"sending|mSendPacketEID", sending, [&w] { return w.mSendPacketEID != nullptr; }});
        l.push_back({"payment view|Создать ED243", "\"Создать ED243\"",
                     [] { return ufebsCodeTables().selectTestED != nullptr; }});
        l.push_back({"payment view|Создать ED244", "\"Создать ED244\"", creates("ED244")});
        l.push_back({"payment view|Ответить", "\"Ответить\"", creates("ED274")});
        // The ED274 tab of "Создание запроса" picks its payment with the workplace's picker of
        // collection orders and payment requests ("Поиск ED11?", a window of the pick family).
        l.push_back({"request window|Выбрать ED274", "the \"Выбрать\" of the ED274 notice",
                     [] { return PickWindows::bound() != nullptr; }});
        return l;
    }();
    return list;
}

// README's section "What it does not do", in the program's code page.
std::string readmeNotDone() {
    const std::string text = readFile(std::filesystem::path(tq::test::sourceDir()) / "README.md");
    const std::size_t from = text.find("## What it does not do");
    if (from == std::string::npos)
        return {};
    const std::size_t to = text.find("\n## ", from + 1);
    std::string section = text.substr(from, to == std::string::npos ? to : to - from);
    // Lines are wrapped: one space for every run of blanks and line ends.
    std::string flat;
    for (char c : section) {
        const bool blank = c == ' ' || c == '\n' || c == '\r';
        if (blank && !flat.empty() && flat.back() == ' ')
            continue;
        flat += blank ? ' ' : c;
    }
    return utf8ToCp1251(flat);
}

// The program as main() assembles it, once per test process.
struct Assembled : ::testing::Test {
    static void SetUpTestSuite() {
        setupProgram();
    }
};

// The numbers README lists after `words` (up to the closing parenthesis): "form types 6, 13
// and 15" gives 6, 13, 15.
std::set<std::string> readmeNumbers(const std::string& readme, std::string_view words) {
    std::set<std::string> out;
    const std::size_t at = readme.find(words);
    if (at == std::string::npos)
        return out;
    const std::size_t end = readme.find(')', at);
    std::string n;
    for (std::size_t i = at + words.size(); i <= end && i < readme.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(readme[i]))) {
            n += readme[i];
        } else if (!n.empty()) {
            out.insert(n);
            n.clear();
        }
    }
    return out;
}

// What the dispatchers name, whether the assembly provides it, and README's words for it.
struct Named {
    bool provided;
    std::string readme;
};
std::map<Item, Named> namedItems() {
    std::map<Item, Named> named;
    const ExdProvided provided = gEXD.modules().provided();
    auto has = [](const std::vector<int32_t>& v, int32_t t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    };
    for (int32_t t : regulatorFormTypes())
        named[{Kind::FormType, std::to_string(t)}] = {has(provided.formTypes, t),
                                                      std::to_string(t)};
    for (int32_t k : regulatorStepKinds())
        named[{Kind::StepKind, std::to_string(k)}] = {has(provided.stepKinds, k),
                                                      std::to_string(k)};
    for (int32_t t : regulatorArchiveTypes())
        named[{Kind::ArchiveType, std::to_string(t)}] = {has(provided.archiveTypes, t),
                                                         std::to_string(t)};
    // ED types: every type the registry names; a pending one, or one with no operation filled,
    // is not provided. README names it by its number.
    for (const auto& t : edRegistry().types())
        named[{Kind::EdType, t->name}] = {!t->pending && !t->slotNames().empty(),
                                          t->name.substr(2)};
    // Keys of windows that call a module's interface (the transport container of a Bank of
    // Russia report is that reports module's). The handlers are made as the exchange object's
    // initialisation makes them.
    gEXD.modules().initHandlers();
    named[{Kind::WindowKey, "Контрольная сумма|Ctrl+Shift+X"}] = {
        gEXD.modules().handler<ExdMpso>() != nullptr, "Ctrl+Shift+X"};
    for (const WindowEntry& e : windowEntries())
        named[{Kind::WindowEntry, e.key}] = {e.provided(), e.readme};
    // Menu entries the regulator modules fill.
    for (const ExdMenuEntryOwner& o : gEXD.modules().menuEntryOwners())
        named[{Kind::MenuEntry, std::string(o.menu) + "|" + o.text}] = {
            bool(gEXD.modules().menuEntry(o.menu, o.text)), "\"" + std::string(o.text) + "\""};
    return named;
}

// Not in this build: what the assembly names and does not provide.
std::vector<Missing> notInThisBuild() {
    std::vector<Missing> l;
    for (const auto& [item, n] : namedItems())
        if (!n.provided)
            l.push_back({item, n.readme});
    return l;
}

// The frame shows every entry the owners table gives a module, where it stands, and fills no
// other entry from a module.
TEST_F(Assembled, TheFrameListsTheEntriesTheOwnersTableGivesTheModules) {
    QTemporaryDir dir;
    shell::MainFrame frame({dir.path().toStdString() + "/TQ_EXD.ini"}, "/nowhere");
    std::set<std::pair<std::string, std::string>> owned;
    for (const ExdMenuEntryOwner& o : gEXD.modules().menuEntryOwners()) {
        EXPECT_TRUE(owned.emplace(o.menu, o.text).second) << "listed twice: " << o.text;
        EXPECT_NE(frame.entry(o.menu, o.text), nullptr) << o.menu << "|" << o.text;
    }
    const std::set<std::pair<std::string, std::string>> filled(frame.moduleEntries().begin(),
                                                               frame.moduleEntries().end());
    EXPECT_EQ(filled, owned);
}

TEST_F(Assembled, ReadmeSaysWhatTheRegistriesLack) {
    const std::string readme = readmeNotDone();
    ASSERT_FALSE(readme.empty());
    std::map<Kind, std::set<std::string>> numbers;
    for (const Missing& m : notInThisBuild()) {
        if (m.item.kind == Kind::FormType || m.item.kind == Kind::StepKind ||
            m.item.kind == Kind::ArchiveType || m.item.kind == Kind::EdType)
            numbers[m.item.kind].insert(m.readme);
        else
            EXPECT_NE(readme.find(m.readme), std::string::npos)
                << m.item.text() << ": README does not say " << cp1251ToUtf8(m.readme);
    }
    // The numbers README lists are those the registries lack, no more and no fewer.
    EXPECT_EQ(readmeNumbers(readme, "form types"), numbers[Kind::FormType]);
    EXPECT_EQ(readmeNumbers(readme, "step kinds"), numbers[Kind::StepKind]);
    EXPECT_EQ(readmeNumbers(readme, "archive types"), numbers[Kind::ArchiveType]);
    EXPECT_EQ(readmeNumbers(readme, "ED types"), numbers[Kind::EdType]);
}

// A listed menu entry answers "not available" from the one place that says it.
TEST_F(Assembled, AListedMenuEntrySaysItIsNotInThisBuild) {
    QTemporaryDir dir;
    shell::MainFrame frame({dir.path().toStdString() + "/TQ_EXD.ini"}, "/nowhere");
    for (const Missing& m : notInThisBuild()) {
        if (m.item.kind != Kind::MenuEntry)
            continue;
        const std::size_t bar = m.item.key.find('|');
        const std::string text = m.item.key.substr(bar + 1);
        QAction* a = frame.entry(m.item.key.substr(0, bar), text);
        ASSERT_TRUE(a) << m.item.text();
        ScriptedUi ui;
        ui.on("TQ_EXD", "", BtnOk);
        a->trigger();
        ASSERT_EQ(ui.boxes().size(), 1u) << m.item.text();
        EXPECT_EQ(ui.boxes()[0].text, shell::MainFrame::notAvailableText(text));
    }
}

} // namespace
} // namespace tq::test
