// The fixed texts of the service and information messages' windows and prints, held row by row
// against the texts they must read: list heads, field tips, field labels, print lines and the
// guards' messages. A wrong text fails with its row and both texts.
#include "platform/clock.h"
#include "platform/report.h"
#include "shell/program.h"
#include "support/caught_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/ed8xx.h"
#include "ufebs/service/service_records.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/service/svc_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace tq {
namespace {

// Compares what the windows and prints of the loaded types show with literal texts. The suite
// registers the message types once. Each test then gets a new storage and a generated day in a
// temporary folder, and the types are linked to that storage only after the day is loaded. A model
// comes either from a record built in the test or from the first message of the day, and the small
// helpers pick its heads or rows by title or label. ED807 goes another way: its view is sent to a
// recording window object, which is unbound again before the model is used.
struct ValuesAssembled {
    ValuesAssembled() { assembleUfebs(); }
};

class FixedTexts : public ::testing::Test {
protected:
    // The function-local static defers registration to the start of the suite and keeps it to a
    // single run in the process, even when the suite is repeated.
    static void SetUpTestSuite() { static ValuesAssembled once; }
    void SetUp() override {
        // Set before the day is loaded, so it covers boxes raised by the loading as well as those
        // of the test body.
        ui.allowAll();
        // The script receives the temporary folder as its argument and fills it. Its exit code is
        // asserted before anything is read, and a fatal failure in SetUp makes gtest skip the test
        // body, so no test runs on a half-written day.
        const auto r =
            test::run({"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py",
                       dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // mReadINI takes no path, so the storage must already name the file when it is called.
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        // The date is fixed rather than taken from the clock, because the data comes from the
        // script. A result other than 0 ends the set-up.
        ASSERT_EQ(DayBase(u).mLoadDay(dateFromYmd(2026, 3, 5)), 0);
        // The storage is a new object for each test, so the link slots are called again every
        // time. A type with an empty slot is passed over.
        for (const auto& t : edRegistry().types())
            if (t->link)
                t->link(u);
    }
    // The model a type's view slot builds for a record, as its window receives it.
    EdFrameModel model(const char* type, void* rec) {
        // The record is untyped, so the caller must pass the structure that belongs to the type
        // code; the compiler cannot catch a mismatch. An unknown code gives an empty model. EXPECT
        // is used because gtest's ASSERT macros cannot stand in a function that returns a value.
        const EdType* t = edRegistry().find(type);
        EXPECT_NE(t, nullptr) << type;
        if (!t)
            return {};
        return test::caughtFrame(u, *t, rec);
    }
    // The first message of a type in the loaded day.
    EdFrameModel dayModel(const char* type) {
        // An absent or empty list is reported here and gives an empty model, so at(1) is not
        // reached without a record. Positions in this call count from 1.
        EdDayList* l = u.PQ(type);
        EXPECT_TRUE(l && l->records()) << type;
        return l && l->records() ? model(type, l->at(1)) : EdFrameModel{};
    }
    // Members are destroyed in reverse order: the storage goes first, while its folder and the
    // scripted interface still exist. Keep the storage last.
    test::ScriptedUi ui;
    test::TempDir dir;
    cUFEBC u;
};

// The heads of the first list of a model that has one.
std::vector<std::string> valueHeads(const EdFrameModel& m, const std::string& group = {}) {
    // An empty group name accepts any title. Lists without heads are passed over, so the result is
    // the first list with columns in tab and group order, or the first one under the given title.
    for (const auto& t : m.tabs)
        for (const auto& g : t.groups)
            if (!g.list.heads.empty() && (group.empty() || g.title == group))
                return g.list.heads;
    // No match gives an empty vector, which then fails the size check in expectValueHeads.
    return {};
}

// The result points into the model, so the caller must keep the model in a variable while using
// the row. If a label occurs twice, the first in tab, group and row order is taken.
const EdFrameRow* valueRowOf(const EdFrameModel& m, const std::string& label) {
    for (const auto& t : m.tabs)
        for (const auto& g : t.groups)
            for (const auto& r : g.rows)
                if (r.label == label)
                    return &r;
    return nullptr;
}

void expectValueHeads(const std::vector<std::string>& got, const std::vector<std::string>& want,
                      const char* what) {
    // The sizes must agree before the loop indexes both vectors. The assertion leaves only this
    // helper, so the calling test goes on to its next list.
    ASSERT_EQ(got.size(), want.size()) << what;
    // Heads such as EDDate occur several times in one list, so a failure gives the column number,
    // counted from 1, as well as the text.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << what << ", column " << i + 1;
}

std::vector<std::string> valuePrinted(const report::Report& r) {
    // A page item is a variant. Text items are collected in page order and other kinds are
    // skipped, so the result holds wording without positions.
    std::vector<std::string> out;
    for (const auto& p : r.pages)
        for (const auto& item : p.items)
            if (const auto* t = std::get_if<report::Text>(&item))
                out.push_back(t->text);
    return out;
}

bool valueHasLine(const std::vector<std::string>& lines, const std::string& start) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "Файл принят:" therefore matches a line that goes on with more text, but not one that
    // has these words further in.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(FixedTexts, ListHeadsNameTheirColumnGroups) {
    // The message is built by hand so that the group, the packet and the missing ED273 reference
    // are known exactly.
    gED245 r245;
    r245.EDNO = 1;
    r245.EDDATE = u.LDATE;
    tqIMGroupInfo g;
    g.EDTYPENO = "241";
    g.RECEIVERTYPECODE = "2";
    g.SZRECEIVERTYPECODE = "Текст кода";
    g.IMGROUPQUANTITY = "1";
    tqIMInfo i;
    i.EDNO = 7;
    i.EDDATE = u.LDATE;
    i.EDAUTHOR = "4525000000";
    // The packet reference is filled and GREFED273 is left unset. The menu checks below depend on
    // this difference.
    i.GREFPACKETEID.EDNO = 3;
    i.GREFPACKETEID.EDDATE = u.LDATE;
    // push_back stores a copy, so the message must be complete before it enters the group, and the
    // group before it enters the record.
    g.PQIMINFO.push_back(i);
    r245.PQIMGROUPINFO.push_back(g);
    const EdFrameModel m245 = model("ED245", &r245);
    // A caption stands only at the first column of its group: "Пакет ЭСИС: EDNo" is followed by a
    // bare "EDDate" and "EDAuthor", which belong to the same packet.
    expectValueHeads(valueHeads(m245),
                     {"Группа ЭСИС", "ЭСИС: EDNo", "EDDate", "EDAuthor", "Описание",
                      "Пакет ЭСИС: EDNo", "EDDate", "EDAuthor", "Сообщение, передавщее ЭСИС: EDNo",
                      "EDDate", "EDAuthor"},
                     "ED245");
    // The group row: the type, the receiver kind's text in brackets and the count.
    for (const auto& t : m245.tabs)
        for (const auto& gr : t.groups)
            if (!gr.list.rows.empty()) {
                EXPECT_EQ(gr.list.rows[0][0], "ED241 (Текст кода) 1");
                ASSERT_GE(gr.list.rows.size(), 2u);
                // Cell indexes follow the eleven heads above, counted from 0: 2 is the message's
                // own EDDate and 6 is the packet's.
                EXPECT_EQ(gr.list.rows[1][0], "ЭСИС");
                // The message's own date is dd.mm.yy; the packet's stays dd.mm.yyyy.
                EXPECT_EQ(gr.list.rows[1][2], dateText(u.LDATE, "@d05."));
                // The comparison above would follow any change in dateText. The length pins the
                // two-digit year: dd.mm.yy has 8 characters, dd.mm.yyyy has 10.
                EXPECT_EQ(gr.list.rows[1][2].size(), 8u);
                EXPECT_EQ(gr.list.rows[1][6], dateText(u.LDATE));
                // Shown as a tree: the message under its group.
                EXPECT_EQ(gr.list.levels, (std::vector<int>{1, 2}));
            }

    // The right button: the row's packet and ED273 are offered only when the row names them.
    bool menus = false;
    // The row given to popup counts from 0, as in the list: 0 is the group row, which names
    // neither reference, and 1 is the message with its packet. A leading ~ marks an item that is
    // not offered.
    for (const auto& t : m245.tabs)
        for (const auto& gr : t.groups)
            if (gr.list.popup) {
                menus = true;
                EXPECT_EQ(gr.list.popup(0), "Показать ЭСИС|~Пакет ЭСИС|~ED273");
                EXPECT_EQ(gr.list.popup(1), "Показать ЭСИС|Пакет ЭСИС|~ED273");
            }
    // Without this flag the loop would pass unnoticed if no list had a menu.
    EXPECT_TRUE(menus);
    // The menu text is also asked for directly, because the record above has no ED273 reference.
    // Filling one reference at a time shows that each item depends on its own number.
    tqED245Tree named;
    named.GREFPACKETEID.EDNO = 5;
    EXPECT_EQ(ed245PopupText(named), "Показать ЭСИС|Пакет ЭСИС|~ED273");
    named.GREFED273.EDNO = 6;
    EXPECT_EQ(ed245PopupText(named), "Показать ЭСИС|Пакет ЭСИС|ED273");

    expectValueHeads(valueHeads(dayModel("ED217")),
                     {"Реквизиты расчетного документа и его сумма", "CreditLimit: Sum",
                      "Session: CashDocNo", "EndTime", "DebtBefore", "DebtAfter", "Файл: ID",
                      "Имя"},
                     "ED217");

    expectValueHeads(valueHeads(dayModel("ED273")),
                     {"Тип", "EDRef: EDNo", "EDDate", "EDAuthor", "№", "Дата", "Сумма",
                      "Получатель", "Плательщик", "Назначение", "Файл: ID", "Имя"},
                     "ED273");

    // An empty record is enough here, since the heads are expected even without rows. The list is
    // built directly, not through the type's view.
    gED805 r805;
    expectValueHeads(ed805List(u, r805).headers,
                     {"Приоритет", "Сумма", "Плательщик: БИК", "Счет", "Получатель: БИК", "Счет",
                      "Причина помещения во внутридневную очередь: Код", "Пояснение",
                      "Идентификаторы исходного ЭСИС-запроса: EDNo", "EDDate", "EDAuthor"},
                     "ED805");

    // One guarantee is added and its group is chosen by title, so that a list with heads in
    // another group cannot be taken in its place.
    gED421 r421;
    tqGuarantee q;
    q.AGREEMENTNUMBER = "12";
    r421.GCREDITOPTERMS.PQGUARANTEE.push_back(q);
    expectValueHeads(
        valueHeads(model("ED421", &r421), "- Поручительства"),
        {"Agreement: Number", "Date",
         "GuarantorName Полное фирменное наименование кредитной организации-поручителя"},
        "ED421");
}

// The model the ED807 view builds, through windows that only record it.
InfoViewModel ed807Model(cUFEBC& u, const gED807& rec) {
    // The model arrives by reference and belongs to the view, so it is copied before the call
    // returns. The form and edit calls answer 0 and record nothing.
    struct Keep : InfoCashWindows {
        InfoViewModel copy;
        int view(cUFEBC&, InfoViewModel& m) override {
            copy = m;
            return 0;
        }
        int form(cUFEBC&, InfoFormModel&) override { return 0; }
        int editED462(cUFEBC&, gED462&, Ed462Choices&) override { return 0; }
    } keep;
    // bind returns the windows that were active. They must be put back before this function ends,
    // because keep is a local object and the binding would otherwise point at a dead one.
    InfoCashWindows* before = InfoCashWindows::bind(&keep);
    // The registry creates the record and the test's data is assigned into it. The cast holds only
    // while the code "ED807" and gED807 belong together.
    EdAny a = edRegistry().make("ED807");
    *static_cast<gED807*>(a.rec.get()) = rec;
    // If the view never reached the bound windows, the copy would stay empty; the caller's check
    // for tables catches that.
    edRegistry().view(u, a, 0);
    InfoCashWindows::bind(before);
    return keep.copy;
}

TEST_F(FixedTexts, TheBicDirectoryShowsItsColumnsAndTips) {
    gED807 r;
    r.EDNO = 1;
    r.EDDATE = u.LDATE;
    // Only a few fields are filled, each with a different value, so a value that lands in a wrong
    // column is noticed.
    gBICDirectoryEntry e;
    e.BIC = "044525999";
    e.GPARTICIPANTINFO.SRVCS = "5";
    e.GPARTICIPANTINFO.XCHTYPE = "1";
    e.GPARTICIPANTINFO.TNP = "г";
    e.GPARTICIPANTINFO.NNP = "Москва";
    r.PQBICDIRECTORYENTRY.push_back(e);
    const InfoViewModel m = ed807Model(u, r);
    ASSERT_FALSE(m.tables.empty());
    const std::vector<std::string> want = {"БИК",          "Тип записи: Код",
                                           "Значение",     "SWIFT",
                                           "КоррСчет",     "Наименование участника",
                                           "рег№",         "участник перевода: тип",
                                           "значение",     "Доступные сервисы: тип",
                                           "значение",     "Участник обмена: тип",
                                           "значение",     "Тер",
                                           "Индекс",       "Населенный пункт: тип",
                                           "Наименование", "Адрес."};
    expectValueHeads(m.tables[0].headers, want, "ED807");
    ASSERT_EQ(m.tables[0].rows.size(), 1u);
    // The indexes follow the 18 heads above, counted from 0: 9 is the type of the available
    // services, 11 the type of the exchange participant, 15 the type of the settlement and 16 its
    // name.
    EXPECT_EQ(m.tables[0].rows[0][9], "5");
    EXPECT_EQ(m.tables[0].rows[0][11], "1");
    EXPECT_EQ(m.tables[0].rows[0][15], "г");
    EXPECT_EQ(m.tables[0].rows[0][16], "Москва");
    const std::vector<std::pair<std::string, std::string>> tips = {
        {"Дата ОД:", "BusinessDay Дата ОД, к которой относятся данные Справочника БИК."},
        {"Номер версии",
         "DirectoryVersion Номер версии Справочника БИК в течение операционного дня."}};
    // The whole vector is compared, so an extra tip, a missing one or a changed order fails as
    // well as a changed text.
    EXPECT_EQ(m.tips, tips);
}

TEST_F(FixedTexts, FieldsCarryTheirTips) {
    // Tips are compared character for character, so uneven spaces, line breaks and marks such as
    // [0..1] belong to the expected text. A new entry needs a message of its type in the loaded
    // day.
    struct Tip {
        const char* type;
        const char* label;
        const char* tip;
    } tips[] = {
        {"ED221", "Acc:", "Номер счета, по которому формируется ЭСИД  [1]"},
        {"ED221", "AbstractDate:", "Дата, на которую формируется выписка [1]"},
        {"ED221", "EndTime:",
         "Конец периода формирования выписки. Реквизит содержит: конец периода формирования "
         "промежуточной и свернутой выписки; время, на которое формируется окончательная выписка "
         "или отчет об остатке на счете [1]"},
        {"ED221", "TransDate:", "Дата совершения операций по счету [1]"},
        {"ED221", "EnterBal:",
         "Входящий остаток на счете участника (дебетовый остаток - отрицательный, кредитовый - "
         "положительный)   [1]"},
        {"ED221", "CreditQuantity:",
         "Количество документов по кредиту счета участников (если больше нуля)  Целое, до 9 "
         "разрядов.    [0..1]"},
        {"ED221", "CreditSum:",
         "Общая сумма документов по кредиту счета участников (если больше нуля)[0..1]"},
        {"ED221", "DebetQuantity:",
         "Количество электронных документов в пакете ЭД или ЭСИД. Количество документов по дебету "
         "счета участников (если больше нуля)[0..1]"},
        {"ED221",
         "DebetSum:", "Общая сумма документов по дебету счета участников (если больше нуля)[0..1]"},
        {"ED221", "OutBal:",
         "Исходящий остаток на счете участника (дебетовый остаток - отрицательный, кредитовый - "
         "положительный)  [1]"},
        {"ED221", "ExcludedEDQuantity:",
         "Количество исключенных документов по счету участников (если больше нуля)    Целое, до 9 "
         "разрядов.    [0..1]"},
        {"ED221", "ExcludedEDSum:",
         "Общая сумма исключенных документов по счету участников (если больше нуля) [0..1]"},
        {"ED221",
         "CreditLimitSum:", "Сумма лимита внутридневного кредита (если больше нуля) [0..1]"},
        {"ED221", "ReservedSum:", "Сумма забронированных средств (если больше нуля)  [0..1]"},
        {"ED240", "ARMNo:",
         "Номер АРМ. \r\nМожет быть заполнен последними двумя знаками полей \r\nTo(From) служебных "
         "конвертов переданных(полученных) ЭС\r\n(ARMNo)"},
        {"ED242", "ARMNo:",
         "Номер АРМ. \r\nМожет быть заполнен последними двумя знаками полей To(From) служебных "
         "конвертов переданных(полученных) ЭС\r\n(ARMNo)"},
        {"ED274", "AcptDate:", "Дата поступления заявления об акцепте (отказе от акцепта)."},
        {"ED243_V2",
         "Счет Плательщика:", "Номер банковского (лицевого) счета плательщика или получателя"},
        {"ED243_V2", "Наименование плательщика", "Наименование плательщика или получателя"},
        {"ED243_V2", "Счет Получателя",
         "Номер банковского (лицевого) счета плательщика или получателя"},
        {"ED243_V2", "Наименование получателя", "Наименование плательщика или получателя"},
        {"ED243_V2", "Сумма", "Сумма"},
    };
    for (const Tip& t : tips) {
        // The model is held in a local variable because the row found next points into it.
        const EdFrameModel m = dayModel(t.type);
        const EdFrameRow* r = valueRowOf(m, t.label);
        // A missing label ends the test, since the row is dereferenced on the next line.
        ASSERT_NE(r, nullptr) << t.type << " " << t.label;
        EXPECT_EQ(r->hint, t.tip) << t.type << " " << t.label;
    }
}

TEST_F(FixedTexts, TheFirstFormatRequestShowsTheFieldsItAsksFor) {
    gED243 r;
    r.EDNO = 1;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4525000000";
    r.EDDEFINEREQUESTCODE = "08";
    // A reference, so the flags are set in the record itself and not in a copy.
    gFieldQueryMask& k = r.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK;
    // Two of the twelve fields are asked for. A label tied to the wrong field then shows up: 61
    // and 110 must read "1" and the other ten must be empty.
    k.FIELD61 = "1";
    k.FIELD110 = "1";
    const EdFrameModel m = model("ED243", &r);
    // Points into the model, which lives until the end of the test. It stays null if no group has
    // the title.
    const EdFrameGroup* mask = nullptr;
    for (const auto& t : m.tabs)
        for (const auto& g : t.groups)
            if (g.title == "Шаблон для запроса полей - FieldQueryMask")
                mask = &g;
    ASSERT_NE(mask, nullptr);
    struct Field {
        const char* label;
        const char* shown;
    } fields[] = {
        {"Поле 60 - ИНН плательщика", ""},
        {"Поле 61 - ИНН получателя", "1"},
        {"Поле 101 - Статус составителя р\\д", ""},
        {"Поле 102 - КПП плательщика", ""},
        {"Поле 103 - КПП получателя", ""},
        {"Поле 104 - КБК", ""},
        {"Поле 105 - ОКАТО", ""},
        {"Поле 106 - Основание налог. пл.", ""},
        {"Поле 107 - Налоговый период", ""},
        {"Поле 108 - Номер н\\д", ""},
        {"Поле 109 - Дата н\\д", ""},
        {"Поле 110 - Тип н\\пл.", "1"},
    };
    // The equal count makes the indexing below valid and also catches an added field. Rows are
    // then compared by position, so their order is fixed too.
    ASSERT_EQ(mask->rows.size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(mask->rows[i].label, fields[i].label) << "row " << i + 1;
        EXPECT_EQ(mask->rows[i].value, fields[i].shown) << fields[i].label;
    }
    // Only the presence of the tab is checked, not its place or its content.
    bool tab = false;
    for (const auto& t : m.tabs)
        tab |= t.title == "Значение полей";
    EXPECT_TRUE(tab);
}

TEST_F(FixedTexts, PrintsReadAsTheirForms) {
    // The typed list is indexed from 0, unlike at(1) in dayModel; both mean the first message.
    auto* l273 = u.PQof<gED273>("ED273");
    ASSERT_TRUE(l273 && !l273->empty());
    const auto p273 = valuePrinted(svcPrintED273Pages(u, (*l273)[0]));
    EXPECT_TRUE(
        valueHasLine(p273, "ED                                                 Плательшик"));
    // The runs of spaces form the columns of the print, so they must match exactly up to the end
    // of the given prefix.
    EXPECT_TRUE(valueHasLine(p273, "тип             №      Дата            Сумма  Счет"));
    EXPECT_TRUE(valueHasLine(p273, "Файл принят:")) << "the message's file is in the day folder";

    // An answer to a recall of the day prints the recall's receiver and kind.
    auto* l275 = u.PQof<gED275>("ED275");
    auto* l276 = u.PQof<gED276>("ED276");
    ASSERT_TRUE(l275 && !l275->empty() && l276 && !l276->empty());
    // The answer is changed in the day's own list, not in a copy, because the print below is given
    // only a reference and must find the record in the storage.
    gED276& a = (*l276)[0];
    const gED275& q = (*l275)[0];
    // Number, date and author together identify the recall. Copying them into the answer makes the
    // two a pair, which the generated day need not contain.
    a.GINITIALED.EDNO = q.EDNO;
    a.GINITIALED.EDDATE = q.EDDATE;
    a.GINITIALED.EDAUTHOR = q.EDAUTHOR.view();
    gEDRef k;
    k.EDNO = a.EDNO;
    k.EDDATE = a.EDDATE;
    k.EDAUTHOR = a.EDAUTHOR.view();
    const auto p276 = valuePrinted(svcPrintED27_Pages(u, {k}));
    // The expected values are read from the recall itself, so the check does not depend on what
    // the script put there.
    EXPECT_TRUE(valueHasLine(p276, "Запрос на отзыв: " + q.TRANSKIND.str()));
    EXPECT_TRUE(valueHasLine(p276, "Получатель: " + q.EDRECEIVER.str()));
}

TEST_F(FixedTexts, GuardsNameTheirClass) {
    // The text names the class that handles the message, which can differ from the type: ED799
    // reports ED7xx, and ED801 to ED808 in this table report ED807.
    struct Guard {
        const char* type;
        const char* text;
    } guards[] = {
        {"ED408", "ED408 pcUFEBC &= NULL"}, {"ED421", "ED421 pcUFEBC &= NULL"},
        {"ED422", "ED422 pcUFEBC &= NULL"}, {"ED431", "ED431 pcUFEBC &= NULL"},
        {"ED432", "ED432 pcUFEBC &= NULL"}, {"ED462", "ED462 pcUFEBC &= NULL"},
        {"ED463", "ED463 pcUFEBC &= NULL"}, {"ED464", "ED464 pcUFEBC &= NULL"},
        {"ED465", "ED465 pcUFEBC &= NULL"}, {"ED499", "ED499 pcUFEBC &= NULL"},
        {"ED799", "ED7xx pcUFEBC &= NULL"}, {"ED801", "ED807 pcUFEBC &= NULL"},
        {"ED802", "ED807 pcUFEBC &= NULL"}, {"ED804", "ED807 pcUFEBC &= NULL"},
        {"ED805", "ED807 pcUFEBC &= NULL"}, {"ED806", "ED807 pcUFEBC &= NULL"},
        {"ED807", "ED807 pcUFEBC &= NULL"}, {"ED808", "ED807 pcUFEBC &= NULL"},
    };
    for (const Guard& g : guards) {
        const EdType* t = edRegistry().find(g.type);
        ASSERT_NE(t, nullptr) << g.type;
        EXPECT_EQ(t->policy.guard, g.text) << g.type;
        // The box names the message in Russian; the class's own text follows "Подробности:".
        test::ScriptedUi ui;
        // This interface hides the fixture's one and lives for one round, so the number of boxes
        // starts at zero for each type.
        ui.allowAll();
        // A null storage is what triggers the guard; it must show its box and return 0.
        EXPECT_EQ(edGuard(*t, nullptr), 0);
        ASSERT_EQ(ui.boxes().size(), 1u) << g.type;
        // The caption carries the type's own code even where the text names another class: for
        // ED801 the caption ends in ED801 and the details begin with ED807.
        EXPECT_EQ(ui.boxes()[0].caption, "Сообщение " + std::string(g.type));
        EXPECT_EQ(ui.boxes()[0].text,
                  "Класс сообщения не связан с хранилищем УФЭБС: действие не выполнено.||"
                  "Подробности: " +
                      std::string(g.text));
    }
}

} // namespace
} // namespace tq
