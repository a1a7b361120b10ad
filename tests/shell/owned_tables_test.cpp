// What the modules own, merged by the registry with the core's own rows, against the tables
// the exchange core kept before the modules declared them (the fixture below, as they stood):
// the same rows, the archive rules in the same order, the menu entries in the same order, the
// windows' actions with the same answers and the form types with the same traits. A number or
// an action two modules own is refused at registration.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/codepage.h"
#include "regulators/modules.h"
#include "support/regulator_traits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tq::test {
namespace {

using S = ExdArchiveSite;
using M = ExdArchiveMatch;
using R = ExdArchiveAction;

// Rows stand in ascending type number, because the comparison below goes by position. An owner may
// hold several types: "311p" has 6 and 22, "ps" has 13 and 19. Numbers with no row, such as 30,
// are owned by nobody here. Fields a row leaves out take the struct's defaults; the row for 26 is
// the one that fills the last two.
constexpr ExdFormTypeOwner kOldOwners[] = {
    {4, "115fz", nullptr, false, false},
    {5, "308p", nullptr, false, false},
    {6, "311p", "311-П", true, false},
    {13, "ps", nullptr, false, false},
    {14, "ckki", nullptr, false, false},
    {15, "440p", nullptr, true, true},
    {16, "4498u", nullptr, true, false},
    {17, "fts_gtd", nullptr, false, false},
    {18, "fsfm", nullptr, false, false},
    {19, "ps", nullptr, false, false},
    {20, "fns211", nullptr, false, false},
    {21, "407p", "407-П", true, false},
    {22, "311p", nullptr, false, false},
    {23, "443p", "443-П", true, false},
    {24, "fts390p", "ФТС 390-П", true, false},
    // Sent from the core's file-from-list window, which the processing engine registers.
    {25, "filefromlist", nullptr, true, false},
    {26, "349p", "349-П", true, false, "mRFM349_FormRunWindow", "349P"},
    {27, "bg", "Банковские гарантии", true, false},
    {28, "4077u", "4077-У", true, false},
    {29, "550p", nullptr, true, false},
    {31, "divbk", nullptr, true, false},
};

// The kinds come in pairs, an odd number and the next even one, with one owner for both: 31 and 32
// are "311p", 69 and 70 are "divbk". An owner may have more than one pair, as "fts390p" has 55,
// 56, 67 and 68. The order is ascending and is checked by index.
constexpr ExdStepKindOwner kOldStepKinds[] = {
    {31, "311p"}, {32, "311p"}, {33, "ps"},      {34, "ps"},      {37, "440p"},    {38, "440p"},
    {39, "ckki"}, {40, "ckki"}, {41, "4498u"},   {42, "4498u"},   {43, "fts_gtd"}, {44, "fts_gtd"},
    {45, "fsfm"}, {46, "fsfm"}, {47, "fns211"},  {48, "fns211"},  {49, "115fz"},   {50, "115fz"},
    {51, "407p"}, {52, "407p"}, {53, "443p"},    {54, "443p"},    {55, "fts390p"}, {56, "fts390p"},
    {59, "349p"}, {60, "349p"}, {61, "bg"},      {62, "bg"},      {63, "4077u"},   {64, "4077u"},
    {65, "550p"}, {66, "550p"}, {67, "fts390p"}, {68, "fts390p"}, {69, "divbk"},   {70, "divbk"},
};

// The archive type is the key and must not repeat, but a name may: types 5, 8 and 9 share one
// scanner, and 38 to 41 share another. The rows are grouped by how they are read, not sorted; they
// go into a map before the comparison, so a new row may stand anywhere. Type 2, which the archive
// rules below can set, has no scanner name here.
constexpr std::pair<int32_t, const char*> kOldScanners[] = {
    {3, "mScanKVT_ARJ_onType_365p_IZVTUB"},
    {4, "mScanKVT_ARJ_onType_365p_AFN"},
    {7, "mScanKVT_ARJ_onType_FTS_PS"},
    {10, "mScanKVT_ARJ_onType_FTS_GTD"},
    {11, "mScanKVT_ARJ_onType_FTS_GTD_UVKESDT"},
    {12, "mScanKVT_ARJ_onType_FNS_PS_UVPSKR"},
    {15, "mScanKVT_ARJ_onType_FNS_PS"},
    {16, "mScanKVT_ARJ_onType_FNS_311P_Uv"},
    {17, "mScanKVT_ARJ_onType_FNS_311P_N"},
    {18, "mScanKVT_ARJ_onType_FSFM_407P_Uv"},
    {19, "mScanKVT_ARJ_onType_FSFM_407P"},
    {20, "mScanKVT_ARJ_onType_FSFM_443P_Uv"},
    {21, "mScanKVT_ARJ_onType_FSFM_443p_FSFM"},
    {28, "mScanKVT_ARJ_onType_FTS545"},
    {29, "mScanKVT_ARJ_onType_FTS545_Uv"},
    {30, "mScanKVT_ARJ_onType_4077U"},
    {31, "mScanKVT_ARJ_onType_4077U_Uv"},
    {32, "mScanKVT_ARJ_onType_CB_550P"},
    {33, "mScanKVT_ARJ_onType_CB_550P_Uv"},
    {34, "mScanKVT_ARJ_onType_440p_IZVTUB"},
    {35, "mScanKVT_ARJ_onType_AFN"},
    {36, "mScanKVT_ARJ_onType_FTS390p_IZVTUB"},
    {37, "mScanKVT_ARJ_onType_AFT"},
    {42, "mScanKVT_ARJ_onType_Uv"},
    {43, "mScanKVT_ARJ_onType_Kvit"},
    {44, "mScanKVT_ARJ_onType_UvUKVBK"},
    {45, "mScanKVT_ARJ_onType_UKVBK"},
    {46, "mScanKVT_ARJ_onType_FSFM_407P_ForSend"},
    // Read through the receipt search's primitives.
    {5, "mScanKVT_ARJ_onType_FNS_Acc"},
    {6, "mScanKVT_ARJ_onType_CKKI"},
    {8, "mScanKVT_ARJ_onType_FNS_Acc"},
    {9, "mScanKVT_ARJ_onType_FNS_Acc"},
    {13, "mScanKVT_ARJ_onType_FNS211_UVZ"},
    {14, "mScanKVT_ARJ_onType_FNS211_Y"},
    // Read by the module handlers the exchange object forwards to.
    {24, "mScanKVT_ARJ_onType_DIVBK_Uv"},
    {25, "mScanKVT_ARJ_onType_DIVBK_KVIT"},
    {26, "mScanKVT_ARJ_onType_FSFM349"},
    {27, "mScanKVT_ARJ_onType_FSFM349p_Uv"},
    {38, "mScanKVT_ARJ_onType_PS_UVXML"},
    {39, "mScanKVT_ARJ_onType_PS_UVXML"},
    {40, "mScanKVT_ARJ_onType_PS_UVXML"},
    {41, "mScanKVT_ARJ_onType_PS_UVXML"},
};

// Here the text is the key and the type is the answer, the reverse of the scanner table. These
// codes are a separate lookup from the texts in the archive rules: the code "ZRFM" gives 46, while
// the header rule with the text "ZRFM" gives 19. Types without a code, such as 3 and 4, have no
// row.
constexpr std::pair<const char*, int32_t> kOldCodes[] = {
    {"IZVTTUB", 36},   {"AFT", 37},        {"ESDT", 10},    {"UVKESDT", 11}, {"FNSPS", 15},
    {"FTSPS", 7},      {"UVFM443", 20},    {"RFM443", 21},  {"UVDIVBK", 24}, {"UVUKVBK", 44},
    {"DFMVKUK", 45},   {"DFMVK", 25},      {"ZRFM", 46},    {"RRFM", 26},    {"UVARHKRFM", 27},
    {"UVFM4077U", 31}, {"RFMFM4077U", 30}, {"UVARHBG", 29}, {"FTCBG", 28},   {"UVARH550P", 33}};

// Order is part of the expected data, since several rows share a site and a text and differ only
// in their further conditions. For a member "UVPSKR" the row with TXT gives 12, the row with XML
// gives 38, and the row with no extension, giving 0, comes last. Moving that general row up would
// put it ahead of the narrower ones. Conditions a row doesn't name keep the struct's defaults, and
// those are compared too.
constexpr ExdArchiveRule kOldRules[] = {
    // The name in the archive's main header.
    {.site = S::Header, .match = M::Part, .text = "AFN", .type = 4, .length = 36},
    {.site = S::Header, .match = M::Part, .text = "AFN", .type = 35, .length = 38},
    {.site = S::Header, .match = M::Part, .text = "AFN", .action = R::Keep, .lengthText = "AFN"},
    {.site = S::Header, .match = M::Part, .text = "UV", .type = 16, .length = 24},
    {.site = S::Header, .match = M::Part, .text = "UV", .action = R::Unknown},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .type = 17,
     .second = "NN",
     .secondLength = 21},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .type = 17,
     .second = "ON",
     .secondLength = 21},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .second = "S",
     .secondLength = 18,
     .action = R::Members},
    {.site = S::Header,
     .match = M::Part,
     .text = "GU",
     .second = "P",
     .secondLength = 18,
     .action = R::Members},
    {.site = S::Header, .match = M::Part, .text = "ZRFM", .type = 19},
    {.site = S::Header, .match = M::Begins, .text = "UV", .type = 16, .length = 23},
    {.site = S::Header, .match = M::Begins, .text = "UV", .type = 16, .length = 20},
    {.site = S::Header, .match = M::Begins, .text = "NN", .type = 17, .length = 21},
    {.site = S::Header, .match = M::Begins, .text = "ON", .type = 17, .length = 21},
    {.site = S::Header, .match = M::Begins, .text = "{", .action = R::Members},
    {.site = S::Header,
     .match = M::Part,
     .text = "",
     .type = 35,
     .second = "AFN",
     .secondLength = 3},
    // The members of a transport container.
    {.site = S::Member, .match = M::Part, .text = "IZVTUB", .type = 3, .length = 43},
    {.site = S::Member, .match = M::Part, .text = "IZVTUB", .type = 34, .length = 45},
    {.site = S::Member,
     .match = M::Part,
     .text = "IZVTUB",
     .action = R::Keep,
     .lengthText = "IZVTUB_AFN"},
    {.site = S::Member, .match = M::Part, .text = "AFN", .type = 4, .length = 36},
    {.site = S::Member, .match = M::Part, .text = "AFN", .type = 35, .length = 38},
    {.site = S::Member, .match = M::Part, .text = "AFN", .action = R::Keep, .lengthText = "AFN"},
    {.site = S::Member, .match = M::Part, .text = "UVPSKR", .type = 12, .ext = "TXT"},
    {.site = S::Member, .match = M::Part, .text = "UVPSKR", .type = 38, .ext = "XML"},
    {.site = S::Member, .match = M::Part, .text = "UVPSKR", .type = 0},
    {.site = S::Member, .match = M::Part, .text = "UVPSEI", .type = 39, .ext = "XML"},
    {.site = S::Member, .match = M::Part, .text = "UVPSEI", .type = 0},
    {.site = S::Member, .match = M::Part, .text = "UVDCKR", .type = 40, .stop = false},
    {.site = S::Member, .match = M::Part, .text = "UVDCEI", .type = 41, .stop = false},
    {.site = S::Member,
     .match = M::Part,
     .text = "CB",
     .type = 32,
     .second = "550P",
     .secondLength = 4},
    {.site = S::Member, .match = M::Part, .text = "CB", .action = R::Keep, .stop = false},
    // The last member of a transport container none of whose members named its type.
    {.site = S::LastName, .match = M::Begins, .text = "UVARHOS", .type = 42},
    {.site = S::LastName, .match = M::Begins, .text = "UVARHSPD", .type = 42},
    {.site = S::LastName, .match = M::Begins, .text = "UVARHVBK", .type = 42},
    {.site = S::LastName, .match = M::Begins, .text = "UVOS", .type = 43},
    {.site = S::LastName, .match = M::Begins, .text = "KVITOS", .type = 43},
    {.site = S::LastName, .match = M::Begins, .text = "UVZ", .type = 13},
    {.site = S::LastName, .match = M::Begins, .text = "Y", .type = 14, .length = 18},
    {.site = S::LastName, .match = M::Begins, .text = "%R%F", .type = 7, .length = 23},
    // A packed archive: its first-level members, the members under them, a nested archive.
    {.site = S::Top, .match = M::Begins, .text = "GU", .type = 17, .length = 24},
    {.site = S::Top, .match = M::Begins, .text = "NN", .type = 17},
    {.site = S::Top, .match = M::Begins, .text = "ON", .type = 17},
    {.site = S::Inner, .match = M::Begins, .text = "UVAN", .type = 16},
    {.site = S::Inner, .match = M::Begins, .text = "UVBN", .type = 16},
    {.site = S::Inner, .match = M::Begins, .text = "UVDI", .type = 18},
    {.site = S::Inner, .match = M::Begins, .text = "AFN_", .type = 4},
    // The tax office's confirmation of the bank's registration, as the office writes its name.
    {.site = S::Inner,
     .match = M::Begins,
     .text = "ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML",
     .type = 2,
     .length = 28},
    {.site = S::Inner,
     .match = M::Begins,
     .text = "подтверждениерегистрации.xml",
     .type = 2,
     .length = 28},
    {.site = S::Nested, .match = M::Begins, .text = "O", .type = 5, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "N", .type = 5, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "U", .type = 5, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "P", .type = 9, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "S", .type = 8, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "", .type = 0, .ext = "TXT"},
    {.site = S::Nested, .match = M::Begins, .text = "", .type = 17, .ext = "XML"},
    // The members of TRNS.ARJ (the second receipts).
    {.site = S::Transport,
     .match = M::Begins,
     .text = "%R_%F_",
     .type = 7,
     .logLine = "---------------ФТС 2 квиток"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "%R%F",
     .type = 7,
     .logLine = "---------------ФТС 2 квиток ТИП 2"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "O",
     .type = 5,
     .logLine = "---------------ФНС 2 квиток"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "N",
     .type = 5,
     .logLine = "---------------ФНС 2 квиток"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "P",
     .type = 9,
     .logLine = "---------------ПФ 2 квиток"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "S",
     .type = 8,
     .logLine = "---------------ФСС 2 квиток"},
    {.site = S::Transport,
     .match = M::Begins,
     .text = "U",
     .type = 5,
     .logLine = "---------------ФНС КЭСП 2 квиток"},
    // The members of TMP.ARJ.
    {.site = S::Temp, .match = M::Contains, .text = "_CKKI.XML", .type = 6},
};

// Texts are compared exactly, so the trailing space in the first entry belongs to it. The menu
// slot a module may give its entry is not part of this table or of the comparison; what is checked
// is the resulting order.
constexpr ExdMenuEntryOwner kOldMenus[] = {
    {"EXD", "Отчеты в XML ", "mpso"},
    {"EXD", "Создание БГ", "bg"},
    {"EXD", "Авто", "mpso"},
    {"EXD", "Отчет \"Сведения об операции\" (ФСФМ 375-П)", "115fz"},
    {"EXD", "440-П отчет по файлам TXT", "440p"},
    {"EXD", "ФТС - филиалы", "fts"},
    {"EXD", "311П - без базы", "311p"},
    {"Расширения", "Нотариат Залоги (CryptoPro)", "notary"},
    {"Расширения", "MOEX", "rates"},
};

using W = ExdWindow;
using A = ExdActionAnswer;
// The actions of the core's windows regulators own, with their windows' answers while missing.
constexpr ExdActionOwner kOldActionOwners[] = {
    // The exchange main window.
    {W::Main, "Ctrl+A", "mpso", A::NotAvailable, "Авто"},
    {W::Main, "Ctrl+T", "mpso", A::NotAvailable, "Авто - файлы"},
    {W::Main, "Ctrl+L", "311p", A::NotAvailable, "440-П отчет по файлам TXT"},
    {W::Main, "Уведомление", "email", A::NotAvailable, "Уведомление"},
    {W::Main, "email", "email", A::NotAvailable, "email"},
    {W::Main, "Удаление SW_List", "mpso", A::NotAvailable, "Удаление SW_List"},
    // The sent list of a form.
    {W::SentList, "Поиск по имени файла 365-П", "440p", A::NotConnected,
     "Поиск по имени файла 365-П", "Отправленные"},
    {W::SentList, "BZ1", "440p", A::NotConnected, "Запрос на повторную квитанцию от ФНС",
     "Отправленные"},
    {W::SentList, "EMail", "440p", A::NotConnected, "EMail", "Отправленные"},
    {W::SentList, "View", "440p", A::NotConnected, "View", "Отправленные"},
    {W::SentList, "Архивные файлы", "gtd", A::NotConnected, "Архивные файлы", "Отправленные"},
    // The edit window of a sent record, the receipt view and the receipt-entry inspector.
    {W::SentEdit, "Запрос BZ1", "440p", A::NotConnected, "Запрос BZ1", "440-П"},
    {W::ReceiptView, "Тест 407", "407p", A::NotConnected, "Разбор сообщения 407-П", "Тест 407"},
    {W::ReceiptInspect, "Просмотр 440П", "440p", A::NotAvailable, "Просмотр 440П"},
    // The view of a received-archive entry.
    {W::ArchiveView, "Просмотр сообщения 365-П", "440p", A::NotAvailable,
     "Просмотр сообщения 365-П"},
    {W::ArchiveView, "Просмотр сообщения ФТС", "gtd", A::NotAvailable, "Просмотр сообщения ФТС"},
    {W::ArchiveView, "Создать запись об архиве в ТБСВК", "gtd", A::NotAvailable,
     "Создать запись об архиве в ТБСВК"},
    // The form editor.
    {W::FormEditor, "Список почтовых серверов", "email", A::NotAvailable,
     "Список почтовых серверов"},
    {W::FormEditor, "Тест", "email", A::NotAvailable, "Тест"},
    {W::FormEditor, "Счета", "311p", A::NotAvailable, "Счета"},
    // The settings window and the form run window.
    {W::Settings, "Тест ТБСВК", "gtd", A::NotInVersion, nullptr, "Настройка"},
    {W::FormRun, "Ctrl-T", "mpso", A::NotAvailable, "Подпись отчета ЦБ (Ctrl-T)"},
    {W::FormRun, "Печать распоряжения", "115fz", A::NotAvailable, "Печать распоряжения ФСФМ"},
};

// Lets C strings be compared by content, where EXPECT_EQ on two plain pointers would compare
// addresses. A null becomes the visible word "<null>", so a field that is null and a field that is
// "" count as different. The view does not own its characters.
std::string_view text(const char* s) {
    // A string_view must not be built from a null pointer, so the check has to come first.
    return s ? std::string_view(s) : std::string_view("<null>");
}

// An owner row as one text: the owner and the answer with its words.
std::string answer(const ExdActionOwner& o) {
    // The window and the action are left out because they form the key of the maps this text is
    // stored in. The answer goes in as its enum number. A null text is still visible: the "Тест
    // ТБСВК" row of the settings window carries "<null>" in its place.
    return std::string(text(o.owner)) + "|" + std::to_string(static_cast<int>(o.answer)) + "|" +
           std::string(text(o.what)) + "|" + std::string(text(o.caption));
}

// Every trait of a form type as one text, so that a difference shows which.
std::string traitsText(const ExdFormTypeTraits& t) {
    std::string s;
    // Taking the value by copy drops the const that the field has through the const reference, so
    // the type of v for a text field is exactly const char*, as the test below needs. Flags,
    // numbers and enums take the other branch and are written as integers, for example "type=15 ".
    auto add = [&s](const char* name, auto v) {
        s += name;
        s += '=';
        // This has to be decided at compile time: the branch not chosen is dropped for that type,
        // while with a plain if both would have to compile, and a pointer can't be cast to int
        // this way.
        if constexpr (std::is_same_v<decltype(v), const char*>)
            s += text(v);
        else
            s += std::to_string(static_cast<int>(v));
        s += ' ';
    };
    // The type number is part of the text, so two sets of traits that agree in all else still
    // differ if their types do. A trait added to the struct is compared only once it has a line
    // here.
    add("type", t.type);
    add("dbfFileChoice", t.dbfFileChoice);
    add("loadCheck", t.loadCheck);
    add("ctrlF4Window", t.ctrlF4Window);
    add("sentListMenuKind", t.sentListMenuKind);
    add("formWindowMenuKind", t.formWindowMenuKind);
    add("formWindowMenuName", t.formWindowMenuName);
    add("treeCompanion", t.treeCompanion);
    add("receiptResend", t.receiptResend);
    add("archiveTbsvkRecord", t.archiveTbsvkRecord);
    add("receiptTest407", t.receiptTest407);
    add("inspectAccount", t.inspectAccount);
    add("inspectReport", t.inspectReport);
    add("inspect440", t.inspect440);
    add("sentRecords", t.sentRecords);
    add("sentSummary", t.sentSummary);
    add("sentFnsRequests", t.sentFnsRequests);
    add("sentSpecial", t.sentSpecial);
    add("receiptPrintChoice", t.receiptPrintChoice);
    add("editMail", t.editMail);
    add("editAccounts", t.editAccounts);
    add("editFlag05", t.editFlag05);
    add("editFlag10", t.editFlag10);
    add("editExtGroups", t.editExtGroups);
    add("editArchiveMask", t.editArchiveMask);
    add("editImportMask", t.editImportMask);
    add("editExtSavePath", t.editExtSavePath);
    // The texts among the traits are in code page 1251; converting the whole string makes a
    // failure message readable. The trait names are ASCII and come through unchanged.
    return cp1251ToUtf8(s);
}

// GoogleTest builds a new fixture object for each test, so the modules one test registers, refused
// or accepted, don't reach another.
struct OwnedTables : ::testing::Test {
    cEXD exd;
    // Registers the program's modules before the test body runs. Without this call exd would hold
    // what a bare cEXD holds, which is the state the core's own test below relies on.
    void SetUp() override { assembleModules(exd); }
};

// Each table is read back from the registry and held against its fixture. Where order matters
// (form types, step kinds, rules, menus, traits) rows are compared by index; where it doesn't
// (scanners, codes, actions) both sides go into maps first. The lookups by single key are then
// checked against the same rows.
TEST_F(OwnedTables, TheMergedTablesAreTheCoresOldOnes) {
    const ExdModules& m = exd.modules();
    const std::vector<ExdFormTypeOwner> types = m.formTypeOwners();
    // An ASSERT, not an EXPECT, because the loop takes its bound from the merged table and indexes
    // the fixture with it: with one row too many it would read past the end of kOldOwners. The
    // size checks before the other indexed loops serve the same purpose.
    ASSERT_EQ(types.size(), std::size(kOldOwners));
    for (std::size_t i = 0; i < types.size(); ++i) {
        // In this loop a is the merged row and b the expected one. Two rows that changed places
        // fail at both positions, even though no row is lost.
        const ExdFormTypeOwner &a = types[i], &b = kOldOwners[i];
        SCOPED_TRACE("form type " + std::to_string(b.type));
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(text(a.owner), text(b.owner));
        EXPECT_EQ(text(a.windowName), text(b.windowName));
        EXPECT_EQ(a.ownWindow, b.ownWindow);
        EXPECT_EQ(a.sendingByType, b.sendingByType);
        EXPECT_EQ(text(a.forwarder), text(b.forwarder));
        EXPECT_EQ(text(a.forwarderHandler), text(b.forwarderHandler));
    }
    const std::vector<ExdStepKindOwner> kinds = m.stepKindOwners();
    ASSERT_EQ(kinds.size(), std::size(kOldStepKinds));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].kind, kOldStepKinds[i].kind);
        EXPECT_EQ(text(kinds[i].owner), text(kOldStepKinds[i].owner)) << kinds[i].kind;
    }
    // The scanners' names and the codes, by archive type.
    std::map<int32_t, std::string_view> oldNames, names;
    for (const auto& [type, name] : kOldScanners)
        oldNames[type] = name;
    // A plain assignment into the map would let a second name for the same type replace the first
    // unseen. The second member of emplace's result is false when the key is already there, so a
    // type named twice is reported.
    for (const auto& [type, name] : m.archiveScannerNames())
        EXPECT_TRUE(names.emplace(type, name).second) << "archive type " << type << " twice";
    // Comparing whole maps catches a type that has dropped out as well as one that was added.
    EXPECT_EQ(names, oldNames);
    std::map<std::string_view, int32_t> oldCodes, codes;
    for (const auto& [code, type] : kOldCodes)
        oldCodes[code] = type;
    // An archive type may be owned without having a code, so rows with a null code are passed
    // over; a null can't become a string_view key.
    for (const ExdArchiveOwner& o : m.archiveOwners())
        if (o.code)
            codes[o.code] = o.type;
    EXPECT_EQ(codes, oldCodes);
    // The map above was built from the owner rows; this asks the registry's own lookup the same
    // question, so "AFT" has to give 37 by both ways.
    for (const auto& [code, type] : kOldCodes)
        EXPECT_EQ(m.archiveTypeOfCode(code), type) << code;
    // The rules, in the order they are tried.
    const std::span<const ExdArchiveRule> rules = m.archiveRules();
    ASSERT_EQ(rules.size(), std::size(kOldRules));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const ExdArchiveRule &a = rules[i], &b = kOldRules[i];
        // The number counts from 1 over the whole table, not within a site, so the first row reads
        // as rule 1 "AFN". Many rows share a text, so the number is what tells them apart.
        SCOPED_TRACE("rule " + std::to_string(i + 1) + " \"" + std::string(text(b.text)) + "\"");
        EXPECT_EQ(a.site, b.site);
        EXPECT_EQ(a.match, b.match);
        EXPECT_EQ(text(a.text), text(b.text));
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(text(a.ext), text(b.ext));
        EXPECT_EQ(text(a.second), text(b.second));
        EXPECT_EQ(a.secondLength, b.secondLength);
        EXPECT_EQ(a.action, b.action);
        // A rule has a rank as well, which is not compared: its place in the merged list stands
        // for it.
        EXPECT_EQ(a.stop, b.stop);
        EXPECT_EQ(text(a.lengthText), text(b.lengthText));
        EXPECT_EQ(text(a.logLine), text(b.logLine));
    }
    // The frame's entries, in the order it lists them.
    const std::vector<ExdMenuEntryOwner> menus = m.menuEntryOwners();
    ASSERT_EQ(menus.size(), std::size(kOldMenus));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(text(menus[i].menu), text(kOldMenus[i].menu));
        EXPECT_EQ(text(menus[i].text), text(kOldMenus[i].text));
        EXPECT_EQ(text(menus[i].owner), text(kOldMenus[i].owner));
    }
    // The actions' owners and answers, by window and action.
    std::map<std::pair<ExdWindow, std::string_view>, std::string> oldActions, actions;
    for (const ExdActionOwner& o : kOldActionOwners)
        oldActions[{o.window, o.action}] = answer(o);
    // The key is the window together with the action, so two windows may use the same action text,
    // but within one window a second row for an action is reported instead of being merged away.
    for (const ExdActionOwner& o : m.actionOwners())
        EXPECT_TRUE(actions.emplace(std::pair{o.window, o.action}, answer(o)).second)
            << cp1251ToUtf8(o.action) << " twice";
    EXPECT_EQ(actions, oldActions);
    for (const ExdActionOwner& o : kOldActionOwners) {
        const std::optional<ExdActionOwner> found = m.actionOwner(o.window, o.action);
        // Stops the test if no owner is found, since the next line reads through the optional and
        // that is undefined when it is empty.
        ASSERT_TRUE(found) << cp1251ToUtf8(o.action);
        EXPECT_EQ(answer(*found), answer(o));
    }
    // The form types' traits (the table the core's tests use in place of the modules), in the
    // order of their types; a type no module lists has the defaults.
    const std::vector<ExdFormTypeTraits> traits = m.formTypeTraitsList();
    ASSERT_EQ(traits.size(), std::size(kRegulatorTraits));
    for (std::size_t i = 0; i < traits.size(); ++i) {
        EXPECT_EQ(traitsText(traits[i]), traitsText(kRegulatorTraits[i]));
        // The lookup by type must agree with the list, so a caller may use either.
        EXPECT_EQ(traitsText(m.formTypeTraits(kRegulatorTraits[i].type)),
                  traitsText(kRegulatorTraits[i]));
    }
    // Type 25 has an owner row in kOldOwners but no traits, so owning a type and describing it are
    // separate claims. The defaults come back with type 0, not 25: a caller can't read the number
    // it asked for from the result.
    EXPECT_EQ(traitsText(m.formTypeTraits(25)), traitsText(ExdFormTypeTraits{.type = 0}));
}

// The rules the core keeps belong to no module: with no module registered, none of them sets an
// archive type or keeps the type a module's rule found.
TEST(OwnedTablesCore, TheCoresOwnRulesSetNoModulesType) {
    // Built without the fixture, so no module is assembled and the rules seen here are those the
    // core brings itself.
    cEXD bare;
    for (const ExdArchiveRule& r : bare.modules().archiveRules()) {
        SCOPED_TRACE(std::string(text(r.text)) + " at rank " + std::to_string(r.rank));
        EXPECT_EQ(r.type, 0);
        // Keep holds on to a type found by an earlier rule, and the core sets none. The Keep rows
        // of the merged table, such as those for "AFN" and "CB", therefore have to come from
        // modules.
        EXPECT_NE(r.action, ExdArchiveAction::Keep);
    }
}

// What the pending module of the program holds while another module owns or provides it: the
// registration is refused, naming both, and nothing of it is taken. A module that comes to
// provide what the pending module holds is refused in the same way.
TEST_F(OwnedTables, WhatThePendingModuleHoldsNoOtherModuleClaims) {
    // The error is the full expected message, so a change in its wording or in the order of the
    // names fails the case.
    struct Case {
        const char* what;
        ExdModule module;
        std::string error;
    };
    // The array is not const because each module is moved out of its case. A claim is judged by
    // its key, not by the rest of the row: step kind 62 is refused although the row names the same
    // owner. The message names the module that holds the claim, not the row's owner: archive type
    // 29 gives "bg_intake", and the "gtd" action gives "fts_gtd_declarations". Designated
    // initializers must follow the order of declaration, which is why .pending stands after
    // .ownedActions but before .ownedFormTypes.
    Case cases[] = {
        {"form type",
         ExdModule{.name = "pending",
                   .pending = true,
                   .ownedFormTypes = {{27, "bg", nullptr, false, false}}},
         "Модули \"bg\" и \"pending\" заявляют одно и то же: тип формы 27"},
        {"step kind", ExdModule{.name = "pending", .pending = true, .ownedStepKinds = {{62, "bg"}}},
         "Модули \"bg\" и \"pending\" заявляют одно и то же: тип шага 62"},
        {"archive type",
         ExdModule{.name = "pending", .pending = true, .ownedArchiveTypes = {{29, "scanner"}}},
         "Модули \"bg_intake\" и \"pending\" заявляют одно и то же: тип архива 29"},
        {"menu entry",
         ExdModule{.name = "pending",
                   .pending = true,
                   .ownedMenuEntries = {{"EXD", "Создание БГ", "bg", ExdMenuSlot::AfterKeyGen}}},
         "Модули \"bg\" и \"pending\" заявляют одно и то же: пункт меню \"EXD\" \"Создание БГ\""},
        {"window action",
         ExdModule{.name = "pending",
                   .ownedActions = {{W::Settings, "Тест ТБСВК", "gtd", A::NotInVersion, nullptr,
                                     "Настройка"}},
                   .pending = true},
         "Модули \"fts_gtd_declarations\" и \"pending\" заявляют одно и то же: действие окна "
         "\"settings\" \"Тест ТБСВК\""},
        {"form type's traits",
         ExdModule{.name = "pending",
                   .formTypeTraits = {{.type = 15, .sentListMenuKind = 4}},
                   .pending = true},
         "Модули \"440p\" и \"pending\" заявляют одно и то же: тип формы 15"},
        // Provided by a module that owns no such row.
        {"window action a module provides",
         ExdModule{.name = "pending",
                   .ownedActions = {{W::Main, "Выход", "pending", A::NotAvailable, "Выход"}},
                   .pending = true},
         "Модули \"tax_accounts\" и \"pending\" заявляют одно и то же: действие окна \"main\" "
         "\"Выход\""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The call has to throw; the line after it records a failure if it returns, and the
            // loop goes on to the next case. An exception of another type is not caught here and
            // fails the test.
            exd.modules().add(std::move(c.module));
            ADD_FAILURE() << "registered";
        } catch (const ExdClaimConflict& e) {
            // The module already registered is named first and the newcomer second.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // The program's pending module stays as the assembly registered it.
        const std::vector<std::string> names = exd.modules().provided().modules;
        // The assembly itself registers a module called "pending", so 1 is the count before the
        // attempt. A refused newcomer that stayed would make it 2, and one that displaced the old
        // module's entry would not be told apart by name alone, so the rows are checked after the
        // loop.
        EXPECT_EQ(std::count(names.begin(), names.end(), "pending"), 1);
    }
    // Counts the rows for form type 27; the comparison adds 1 for each match. A row left behind by
    // the refused module would make it 2.
    int owners27 = 0;
    for (const ExdFormTypeOwner& o : exd.modules().formTypeOwners())
        owners27 += o.type == 27;
    EXPECT_EQ(owners27, 1);
    // The refused module asked for 4 here, so 1 shows that its traits were not merged.
    EXPECT_EQ(exd.modules().formTypeTraits(15).sentListMenuKind, 1);
    EXPECT_EQ(exd.modules().actionOwner(W::Settings, "Тест ТБСВК")->answer, A::NotInVersion);
    // "Выход" is provided by a module but owned by none, so the owner lookup is empty. It also
    // shows that the row of the last refused case was not kept.
    EXPECT_FALSE(exd.modules().actionOwner(W::Main, "Выход"));
    // A module that holds owned rows for a window without being the pending one may own what
    // another provides (the tests' stand-ins do).
    exd.modules().add(
        ExdModule{.name = "stand-in",
                  .ownedActions = {{W::Main, "Выход", "stand-in", A::NotAvailable, "Выход"}}});
    // The same row was refused above when its module was marked pending; without that mark it is
    // accepted and the lookup finds it.
    EXPECT_TRUE(exd.modules().actionOwner(W::Main, "Выход"));
    // A number nobody owns waits in the pending module; a module that comes to carry it out
    // is refused while it waits there.
    exd.modules().add(
        ExdModule{.name = "pending", .pending = true, .ownedStepKinds = {{90, "pending"}}});
    // 90 lies above the kinds in kOldStepKinds, so in a list ordered by kind the new row comes
    // last.
    EXPECT_EQ(exd.modules().stepKindOwners().back().kind, 90);
    ExdModule builder{.name = "builder"};
    // The key 90 is what clashes with the pending module's row. The handler's body is not run
    // here: it is there so that the module has something to provide for that kind.
    builder.handoffs[90] = [](cExdFormRun&) { return ExdStepEnd::Next; };
    try {
        exd.modules().add(std::move(builder));
        ADD_FAILURE() << "registered";
    } catch (const ExdClaimConflict& e) {
        // Here the pending module is the one already registered, so it is named first, the reverse
        // of the cases above. The order follows registration, not which of the two is pending.
        EXPECT_EQ(std::string(e.what()),
                  "Модули \"pending\" и \"builder\" заявляют одно и то же: тип шага 90");
    }
    // A refused registration must leave no handler behind, so the kind is still owned by the
    // pending module but nobody carries it out.
    EXPECT_FALSE(exd.modules().handoff(90));
}

} // namespace
} // namespace tq::test
