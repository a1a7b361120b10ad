/*
 * Fills in an ED244 answer in one of two message formats. The entries are bound to f_, a working
 * copy: fromAnswer(), loadAll() and showRefs() bring the caller's a_ to the screen, and storeAll()
 * followed by toAnswer() brings the screen back. Code lists, reference lines and detail boxes lie
 * outside f_ and are moved by hand. Each pick first saves the screen into a_, lets a service
 * change a_ and then shows it again; without the first step typed text would be lost. create()
 * hands a_ to the service of the format and closes the window with 1 when that succeeds.
 */
#include "ufebs/workplace/ui/ed244_answer_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tq {

namespace {

const char* const kTitle = "Создание ED244 - Ответ на запрос по ЭПС участника";

// The rule of an answer's field by its kind (the ending of its name), none for a free text.
// The payee's correspondent account is keyed against the payee's bank as it stands then.
std::function<std::string(std::string_view)> answerFieldRule(tqED244Form& f,
                                                              std::string_view field,
                                                              std::string label) {
    // Compares endings, so one rule serves several fields: PAYERINN, PAYEEINN and AD_PAYERINN all
    // take the INN check. `field` is read only during this call, while the returned rules keep
    // their own copy of the label.
    auto endsWith = [field](std::string_view e) {
        return field.size() >= e.size() && field.substr(field.size() - e.size()) == e;
    };
    if (endsWith("INN"))
        return [label](std::string_view v) { return checks::inn(label, v); };
    if (endsWith("KPP"))
        return [label](std::string_view v) { return checks::kpp(label, v); };
    if (endsWith("BIC"))
        return [label](std::string_view v) { return checks::bic(label, v); };
    // Has to stand before the "ACC" test: PAYEECORRACC ends in both and would otherwise be checked
    // as an ordinary account. The form is captured by reference, so it must live as long as the
    // entry that holds the rule.
    if (endsWith("CORRACC"))
        return [label, &f](std::string_view v) {
            return checks::corrAccount(label, v, kit::field(f, "PAYEEBIC").get());
        };
    if (endsWith("ACC"))
        return [label](std::string_view v) { return checks::account(label, v, {}); };
    // AD_CBC, for example, ends here: its last letters are "CBC", not "BIC".
    return {};
}

// A row's text as a refusal names it: "ИНН:" is "ИНН".
std::string fieldLabel(std::string_view text) {
    return std::string(trimRight(text, ":"));
}

// The field numbers the field-row window offers.
const char* const kFieldNos[] = {"60 - ИНН плательщика",
                                 "61 - ИНН получателя",
                                 "101 - Статус составителя расчетного документа",
                                 "102 - КПП плательщика",
                                 "103 - КПП получателя",
                                 "104 - КБК",
                                 "105 - ОКАТО",
                                 "106 - Основание налог. пл.",
                                 "107 - Налоговый период",
                                 "108 - Номер н\\д",
                                 "109 - Дата н\\д",
                                 "110 - Тип н\\пл."};

// The field-row window: 1 with OK (the row filled), 0 "Выход".
class FieldRowWindow : public kit::Window {
public:
    // `row` is held by reference and written only by "OK", so any other way out leaves the
    // caller's record as it was.
    FieldRowWindow(tqED244Field& row, QWidget* parent) : kit::Window("Выход", parent), row_(row) {
        moveOnWithEnter();
        text("Номер реквизита или его наименование (при отсутствии номера)");
        std::vector<std::string> items(std::begin(kFieldNos), std::end(kFieldNos));
        // Nothing is selected at first. The row's number is then put in as text, which also works
        // for a name that is not in the list.
        no_ = drop("FieldNo:", items, -1);
        no_->setEditable(true);
        no_->setEditText(qs(row.FIELDNO.view()));
        value_ = new QLineEdit(qs(row.FIELDVALUE.view()), host());
        value_->setMaxLength(210);
        text("FieldValue:");
        add(value_);
        button("OK", [this] {
            // A listed entry stores its number; any other text stands as typed.
            std::string no = fromQs(no_->currentText());
            // Typing into an editable box can leave the index on an earlier choice, so the text
            // must equal that entry as well. "104 - КБК" is then cut at the first space to "104",
            // while a typed name keeps its spaces.
            if (no_->currentIndex() >= 0 &&
                no_->currentText() == no_->itemText(no_->currentIndex()))
                no = no.substr(0, no.find(' '));
            row_.FIELDNO = no;
            row_.FIELDVALUE = fromQs(value_->text());
            closeWith(1);
        });
        button("Выход", [this] { closeWith(0); });
    }

private:
    tqED244Field& row_;
    QComboBox* no_;
    QLineEdit* value_;
};

// The result is also the index in the combo box filled from the same list. An unknown code gives
// -1, which clears the selection when it is passed to setCurrentIndex().
int indexOf(const std::vector<tqED244Code>& list, std::string_view code) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].CODE.view() == code)
            return static_cast<int>(i);
    return -1;
}

} // namespace

Ed244AnswerWindow::Ed244AnswerWindow(cUFEBC& u, int ver, tqED244Answer& a, QWidget* parent)
    : kit::Window(kTitle, parent), u_(u), ver_(ver), a_(a) {
    moveOnWithEnter();
    // Comes before the controls are built, because buildHeader() already reads f_.EDDATE for the
    // label beside the date.
    fromAnswer();
    buildHeader();
    if (ver_ == 2)
        buildV2();
    else
        buildV1();
    button("Выход", [this] { closeWith(0); });
    button("Создать", [this] { create(); });
    // Only now do all bound entries exist, so one call fills them. The reference lines are not
    // bound and need showRefs().
    loadAll();
    showRefs();
    // The lists at the answer's codes (the request list's last entry when none).
    request_->setCurrentIndex(indexOf(requests_, a_.EDDEFINEREQUESTCODE.view()));
    // Called directly too, since the request's handler fills the answers only in the first format,
    // and no signal comes at all when the index stays at -1.
    showAnswers();
    // The second format returns to the answer's stored code; the first keeps the selection that
    // showAnswers() has just made.
    if (ver_ == 2)
        answer_->setCurrentIndex(indexOf(answers_, a_.EDDEFINEANSWERCODE.view()));
    showTab();
    resize(760, 620);
}

// Copies only what the entries are bound to. The two codes, the bits of F, the references and the
// field rows stay in a_ and have controls of their own. A field added here must be added to
// toAnswer() as well, or its edits never reach the answer.
void Ed244AnswerWindow::fromAnswer() {
    f_.EDAUTHOR = a_.EDAUTHOR.view();
    f_.EDDATE = a_.EDDATE;
    f_.EDNO = a_.EDNO;
    f_.EDRECEIVER = a_.EDRECEIVER.view();
    f_.ACCDOCDATE = a_.ACCDOCDATE;
    f_.ACCDOCNO = a_.ACCDOCNO.view();
    f_.PAYERACC = a_.PAYERACC.view();
    f_.PAYEEACC = a_.PAYEEACC.view();
    f_.PAYERINN = a_.PAYERINN.view();
    f_.PAYEEINN = a_.PAYEEINN.view();
    f_.SUM = a_.SUM;
    f_.ENTERDATE = a_.ENTERDATE;
    f_.PAYEECORRACC = a_.PAYEECORRACC.view();
    f_.PAYEEBIC = a_.PAYEEBIC.view();
    f_.PAYERLONGNAME = a_.PAYERLONGNAME.view();
    f_.PAYEELONGNAME = a_.PAYEELONGNAME.view();
    f_.PURPOSE = a_.PURPOSE.view();
    f_.ADDRESS = a_.ADDRESS.view();
    f_.EDDEFINEANSWERTEXT = a_.EDDEFINEANSWERTEXT.view();
    // The AD_ prefix keeps the fields of the nested record apart from those of the message itself:
    // PAYERINN and AD_PAYERINN are two separate values.
    const gAccDocAddInfo& d = a_.GACCDOCADDINFO;
    f_.AD_PAYERINN = d.PAYERINN.view();
    f_.AD_PAYERKPP = d.PAYERKPP.view();
    f_.AD_PAYEEINN = d.PAYEEINN.view();
    f_.AD_PAYEEKPP = d.PAYEEKPP.view();
    f_.AD_DRAWERSTATUS = d.DRAWERSTATUS.view();
    f_.AD_CBC = d.CBC.view();
    f_.AD_OKATO = d.OKATO.view();
    f_.AD_PAYTREASON = d.PAYTREASON.view();
    f_.AD_TAXPERIOD = d.TAXPERIOD.view();
    f_.AD_DOCNO = d.DOCNO.view();
    f_.AD_DOCDATE = d.DOCDATE.view();
    f_.AD_TAXPAYTKIND = d.TAXPAYTKIND.view();
}

// Needs a successful storeAll() before it; otherwise f_ still holds the values from before the
// typing.
void Ed244AnswerWindow::toAnswer() {
    a_.EDAUTHOR = f_.EDAUTHOR.view();
    a_.EDDATE = f_.EDDATE;
    a_.EDNO = f_.EDNO;
    a_.EDRECEIVER = f_.EDRECEIVER.view();
    a_.ACCDOCDATE = f_.ACCDOCDATE;
    a_.ACCDOCNO = f_.ACCDOCNO.view();
    a_.PAYERACC = f_.PAYERACC.view();
    a_.PAYEEACC = f_.PAYEEACC.view();
    a_.PAYERINN = f_.PAYERINN.view();
    a_.PAYEEINN = f_.PAYEEINN.view();
    a_.SUM = f_.SUM;
    a_.ENTERDATE = f_.ENTERDATE;
    a_.PAYEECORRACC = f_.PAYEECORRACC.view();
    a_.PAYEEBIC = f_.PAYEEBIC.view();
    a_.PAYERLONGNAME = f_.PAYERLONGNAME.view();
    a_.PAYEELONGNAME = f_.PAYEELONGNAME.view();
    a_.PURPOSE = f_.PURPOSE.view();
    a_.ADDRESS = f_.ADDRESS.view();
    a_.EDDEFINEANSWERTEXT = f_.EDDEFINEANSWERTEXT.view();
    gAccDocAddInfo& d = a_.GACCDOCADDINFO;
    d.PAYERINN = f_.AD_PAYERINN.view();
    d.PAYERKPP = f_.AD_PAYERKPP.view();
    d.PAYEEINN = f_.AD_PAYEEINN.view();
    d.PAYEEKPP = f_.AD_PAYEEKPP.view();
    d.DRAWERSTATUS = f_.AD_DRAWERSTATUS.view();
    d.CBC = f_.AD_CBC.view();
    d.OKATO = f_.AD_OKATO.view();
    d.PAYTREASON = f_.AD_PAYTREASON.view();
    d.TAXPERIOD = f_.AD_TAXPERIOD.view();
    d.DOCNO = f_.AD_DOCNO.view();
    d.DOCDATE = f_.AD_DOCDATE.view();
    d.TAXPAYTKIND = f_.AD_TAXPAYTKIND.view();
    takeRefs();
    // A combo index is also the index in the list of codes behind it. Without a selection an empty
    // code is stored.
    const int r = request_->currentIndex();
    a_.EDDEFINEREQUESTCODE = r >= 0 ? requests_[r].CODE.view() : std::string_view();
    const int n = answer_->currentIndex();
    a_.EDDEFINEANSWERCODE = n >= 0 ? answers_[n].CODE.view() : std::string_view();
    if (ver_ == 2) {
        // F is built anew, so a cleared box drops its bit: two ticked boxes with the bits 2 and 8
        // give 10. The first format has no boxes and leaves F as it came.
        a_.F = 0;
        for (const auto& [bit, box] : boxes_)
            if (box->isChecked())
                a_.F |= bit;
    }
}

void Ed244AnswerWindow::buildHeader() {
    entry("EDAuthor:", kit::field(f_, "EDAUTHOR"), "", 60);
    entry("EDDate:", kit::field(f_, "EDDATE"), "@d5.");
    auto* wd = new QLabel(qs(tcIO().mDate2Words(f_.EDDATE, 0)), host());
    add(wd, true);
    // The answer's number lies in the day's range of numbers to the territorial office.
    entry("EDNo:", kit::field(f_, "EDNO"), "@n_9")->setCheck([this](std::string_view v) {
        // An upper bound of 0 or less means that no range is set, and the check passes any number.
        // With a range of 100 to 199, 150 returns the empty text that accepts it, and 200 returns
        // the refusal.
        const int32_t lo = u_.LMINEDNO_TU, hi = u_.LMAXEDNO_TU;
        const int32_t n = wp::whole(v);
        if (hi <= 0 || (n >= lo && n <= hi))
            return std::string();
        return "EDNo: номер должен быть от " + std::to_string(lo) + " до " + std::to_string(hi) +
               ", введено " + std::string(wp::trimmed(v));
    });
    if (ver_ == 2) {
        entry("Получатель:", kit::field(f_, "EDRECEIVER"), "", 60)
            ->setToolTip(qs("(EDReceiver), Уникальный идентификатор получателя"));
        lookup(
            [this] {
                // The whole form is stored first, because loadAll() below writes the entries from
                // f_ and would undo what was typed.
                if (!storeAll())
                    return;
                // The participants of the bank's office; a choice becomes the receiver.
                std::string uis = f_.EDRECEIVER.str();
                if (WorkplacePickers::mSelectReceiverED374(u_, 10, uis) == 1) {
                    f_.EDRECEIVER = uis;
                    loadAll();
                }
                // receiverRule() works on a_, so the receiver is handed over before the call. The
                // name beside it is refreshed even when the pick was cancelled.
                a_.EDRECEIVER = f_.EDRECEIVER.view();
                std::string name;
                Ed244Answer::receiverRule(u_, a_, &name);
                receiverName_->setText(qs(name));
            },
            "Выбрать получателя сообщения");
        // The handler above uses this label only at a click, when it already exists.
        receiverName_ = new QLabel(host());
        add(receiverName_, true);
        std::string name;
        Ed244Answer::receiverRule(u_, a_, &name);
        receiverName_->setText(qs(name));
    }
    // The two references under "No", "Date", "Author".
    auto* box = new QWidget(host());
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("No"), box), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Date"), box), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Author"), box), 0, 3);
    auto refRow = [&](int row, const char* text, const char* tip, std::function<void()> pick,
                      const char* viewTip, std::function<void()> view) {
        auto* b = new QPushButton(qs(text), box);
        b->setToolTip(qs(tip));
        connect(b, &QPushButton::clicked, this, std::move(pick));
        g->addWidget(b, row, 0);
        for (int i = 0; i < 3; ++i) {
            auto* e = new QLineEdit(box);
            // Ten characters hold a date such as "05.03.2024", the one length that takeRefs()
            // reads.
            e->setMaxLength(i == 2 ? 10 : i == 1 ? 10 : 9);
            // refs_ is one flat row of boxes: number, date and author of the payment are 0 to 2,
            // those of the request 3 to 5. showRefs(), takeRefs() and create() count on these
            // places.
            refs_[(row - 1) * 3 + i] = e;
            g->addWidget(e, row, i + 1);
        }
        auto* v = new QPushButton(QStringLiteral("..."), box);
        v->setToolTip(qs(viewTip));
        connect(v, &QPushButton::clicked, this, std::move(view));
        g->addWidget(v, row, 4);
    };
    refRow(
        1, "Исх. EPD:", "Выбор ЭПС", [this] { pickPayment(); }, "Просмотр ЭПС",
        [this] {
            // Reads the lines as they are typed now, so a reference can be viewed before the form
            // is stored. Number 0 means that there is no reference, and nothing opens.
            takeRefs();
            if (a_.GORIGINALEPD.EDNO != 0)
                DayInstances(u_).mViewEDInDay(a_.GORIGINALEPD.EDAUTHOR.view(),
                                              a_.GORIGINALEPD.EDDATE, a_.GORIGINALEPD.EDNO);
        });
    auto* kb = new QPushButton(qs("К-Б"), box);
    kb->setToolTip(qs("Запросить в модуле Клиент-Банк \r\nписьмо клиента об уточнении "
                      "реквизитов ПП"));
    connect(kb, &QPushButton::clicked, this, [this] { clientBank(); });
    g->addWidget(kb, 1, 5);
    refRow(
        2, "Исх.запрос:", "Выбор запроса (ED243)", [this] { pickRequest(); }, "Просмотр Запроса",
        [this] {
            takeRefs();
            if (a_.GINITIALED.EDNO != 0)
                u_.mViewED_ByRef(a_.GINITIALED.EDAUTHOR.view(), a_.GINITIALED.EDDATE,
                                 a_.GINITIALED.EDNO);
        });
    authorName_ = new QLabel(box);
    g->addWidget(authorName_, 2, 5);
    add(box);

    // The list is loaded once for the format, so index i of the request box stays requests_[i] as
    // long as the window lives.
    requests_ = Ed244Answer::requestCodes(ver_);
    std::vector<std::string> labels;
    for (const tqED244Code& c : requests_)
        labels.push_back(c.SZCODESHORT.str());
    request_ = drop("Код запроса:", labels, -1);
    request_->setToolTip(qs("Запрос"));
    requestText_ = new QLabel(host());
    requestText_->setWordWrap(true);
    add(requestText_);
    // Starts empty; showAnswers() fills it once the handlers below are connected.
    answer_ = drop(ver_ == 2 ? "Код ответа:" : "Код ответа:", {}, -1);
    answer_->setToolTip(qs("Ответ"));
    answerText_ = new QLabel(host());
    answerText_->setWordWrap(true);
    add(answerText_);
    // In the first format the answers offered depend on the request, so a change refills them. In
    // the second they are the same for every request and the chosen answer is kept.
    connect(request_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        requestText_->setText(i >= 0 ? qs(requests_[i].SZCODE.view()) : QString());
        if (ver_ == 1)
            showAnswers();
    });
    connect(answer_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        answerText_->setText(i >= 0 && i < static_cast<int>(answers_.size())
                                 ? qs(answers_[i].SZCODE.view())
                                 : QString());
        // In the first format request and answer together decide which details page is shown.
        showTab();
    });
}

void Ed244AnswerWindow::buildV2() {
    details_ = tabs();
    Form& d = tab("Реквизиты ЭПС, поясняющие ответ");
    using B = Ed244Answer::Bit;
    // The payer's and the payee's details stand under their groups' titles.
    const struct {
        // The bit of a_.F that the row's box shows and sets.
        int32_t bit;
        const char* text;
        const char* field;
        const char* picture;
        // Empty for a detail outside both groups. Rows of one group must stay together, or its
        // title appears twice.
        const char* group;
    } rows[] = {
        {B::bAccDocDate, "Дата:", "ACCDOCDATE", "@d6.", ""},
        {B::bAccDocNo, "Номер р\\д:", "ACCDOCNO", "", ""},
        {B::bEnterDate, "Дата зачисления:", "ENTERDATE", "@d6.", ""},
        {B::bSum, "Сумма:", "SUM", "@n-15.2", ""},
        {B::bPayerINN, "ИНН:", "PAYERINN", "", "Плательщик"},
        {B::bPayerAcc, "Счет:", "PAYERACC", "", "Плательщик"},
        {B::bPayerLongName, "Наименование:", "PAYERLONGNAME", "", "Плательщик"},
        {B::bPayeeBIC, "БИК банка:", "PAYEEBIC", "", "Получатель"},
        {B::bPayeeCorrAcc, "Корр/счет банка:", "PAYEECORRACC", "", "Получатель"},
        {B::bPayeeINN, "ИНН:", "PAYEEINN", "", "Получатель"},
        {B::bPayeeAcc, "Счет:", "PAYEEACC", "", "Получатель"},
        {B::bPayeeLongName, "Наименование:", "PAYEELONGNAME", "", "Получатель"},
        {B::bPurpose, "Назначение:", "PURPOSE", "", ""},
        {B::bAddress, "Адрес:", "ADDRESS", "", ""},
        {B::bAnswerText, "Текст ответа:", "EDDEFINEANSWERTEXT", "", ""},
    };
    std::string_view group;
    for (const auto& r : rows) {
        // A title is written only when the group changes and is not empty: the three rows of
        // "Плательщик" share one title, and "Назначение:" after the payee's rows gets none.
        if (group != r.group && *r.group)
            d.text(r.group);
        group = r.group;
        auto* cb = new QCheckBox(qs(r.text), d.host());
        cb->setChecked((a_.F & r.bit) != 0);
        d.add(cb);
        // A refusal names the field with its group: "ИНН (Плательщик)".
        const std::string label = *r.group ? fieldLabel(r.text) + " (" + r.group + ")"
                                           : fieldLabel(r.text);
        // The caption stands on the box, so the entry itself has none and a refusal takes its name
        // from the label given to the rule.
        d.entry("", kit::field(f_, r.field), r.picture)
            ->setCheck(answerFieldRule(f_, r.field, label));
        // toAnswer(), clientBank() and detailBox() find the boxes through these pairs.
        boxes_.push_back({r.bit, cb});
    }
    Form& l = tab("Список уточняемых реквизитов");
    // The list is given a_.FIELDS itself, so what fieldRow() changes is in the answer at once,
    // before "Создать" is pressed. fields_ stays null in the first format.
    fields_ = &l.list(a_.FIELDS);
    fields_->column("M", "m", "", 8)
        .column("FIELDNO", "FieldNo", "", 60)
        .column("FFIELDVALUE", "s", "", 8)
        .column("FIELDVALUE", "FieldValue", "", 160);
    l.button("Добавить", [this] { fieldRow(1); });
    l.button("Изменить", [this] { fieldRow(2); });
    l.button("Удалить", [this] { fieldRow(3); });
}

void Ed244AnswerWindow::buildV1() {
    details_ = tabs();
    struct Row {
        const char* prompt;
        const char* field;
    };
    // A row without a field is the title of the group the rows after it belong to.
    auto page = [&](const char* title, std::initializer_list<Row> rows) {
        Form& p = tab(title);
        p.text("Реквизиты ЭПС, поясняющие ответ");
        std::string group;
        for (const Row& r : rows) {
            if (!r.field) {
                p.text(r.prompt);
                group = r.prompt;
                continue;
            }
            const std::string f(r.field);
            const char* pic = f == "ACCDOCDATE" ? "@d6." : f == "SUM" ? "@n-15.2" : "";
            // Captions repeat on a page, so the group is added to the label: "Счет" under
            // "Плательщик" is refused as "Счет (Плательщик)". Before the first title the caption
            // stands alone.
            p.entry(r.prompt, kit::field(f_, r.field), pic)
                ->setCheck(answerFieldRule(
                    f_, r.field, group.empty() ? r.prompt : r.prompt + (" (" + group + ")")));
        }
    };
    // The order of these pages is tied to Ed244Answer::tabOf(), whose numbers count from 1:
    // "Возврат" is 1 and "Уточнение полей" is 8. A page put in between would shift all that
    // follow.
    page("Возврат", {{"Номер р\\д", "ACCDOCNO"},
                     {"Дата", "ACCDOCDATE"},
                     {"Сумма", "SUM"},
                     {"Плательщик", nullptr},
                     {"Счет", "PAYERACC"},
                     {"Наименование", "PAYERLONGNAME"},
                     {"Получатель", nullptr},
                     {"Счет", "PAYEEACC"},
                     {"Наименование", "PAYEELONGNAME"}});
    page("Уточнение", {{"Получатель", nullptr},
                       {"ИНН", "PAYEEINN"},
                       {"Счет", "PAYEEACC"},
                       {"Наименование", "PAYEELONGNAME"}});
    page("Отсутствие дубликата", {{"Номер р\\д", "ACCDOCNO"},
                                  {"Дата", "ACCDOCDATE"},
                                  {"Сумма", "SUM"},
                                  {"Плательщик", nullptr},
                                  {"Счет", "PAYERACC"},
                                  {"ИНН", "PAYERINN"},
                                  {"Наименование", "PAYERLONGNAME"},
                                  {"Получатель", nullptr},
                                  {"Счет", "PAYEEACC"},
                                  {"ИНН", "PAYEEINN"},
                                  {"Наименование", "PAYEELONGNAME"}});
    page("Уточнение плательщика", {{"Плательщик", "PAYERLONGNAME"}});
    page("Уточнение получателя", {{"Получатель", "PAYEELONGNAME"}});
    page("Данные пр Физ.лицу",
         {{"ИНН", "PAYERINN"},
          {"Адрес места жительства (регистрации) или места пребывания", "ADDRESS"}});
    page("Уточнение назначения", {{"Назначение платежа", "PURPOSE"}});
    // These entries are bound to the AD_ fields, which toAnswer() writes into the nested
    // GACCDOCADDINFO and not into the payment's own details.
    page("Уточнение полей", {{"ИНН Плательщика", "AD_PAYERINN"},
                             {"КПП Плательщика", "AD_PAYERKPP"},
                             {"ИНН Получателя", "AD_PAYEEINN"},
                             {"КПП Получателя", "AD_PAYEEKPP"},
                             {"Статус составителя", "AD_DRAWERSTATUS"},
                             {"Код Бюджетной класс", "AD_CBC"},
                             {"ОКАТО", "AD_OKATO"},
                             {"Основание", "AD_PAYTREASON"},
                             {"Нал.период", "AD_TAXPERIOD"},
                             {"№ нал.документа", "AD_DOCNO"},
                             {"Дата нал. док.", "AD_DOCDATE"},
                             {"Тип", "AD_TAXPAYTKIND"}});
}

void Ed244AnswerWindow::showAnswers() {
    const int r = request_->currentIndex();
    const std::string request = r >= 0 ? requests_[r].CODE.str() : std::string();
    // The first format offers only the answers that fit the request, the second its whole list.
    // answers_ is replaced together with the contents of the box, so their indexes keep matching.
    answers_ = ver_ == 2 ? Ed244Answer::answerCodes(2) : Ed244Answer::offeredAnswers(request);
    // Signals stay off to the end of the method, because clear() and addItem() move the index and
    // the handler would run on a half-filled box. The text and the page are therefore updated by
    // hand below.
    const QSignalBlocker block(answer_);
    answer_->clear();
    for (const tqED244Code& c : answers_)
        answer_->addItem(qs(c.SZCODESHORT.view()));
    // The first format highlights the last answer offered.
    answer_->setCurrentIndex(ver_ == 1 ? static_cast<int>(answers_.size()) - 1 : -1);
    // In the first format three answers give index 2, and an empty list gives -1, which blanks the
    // text.
    const int n = answer_->currentIndex();
    answerText_->setText(n >= 0 ? qs(answers_[n].SZCODE.view()) : QString());
    showTab();
}

void Ed244AnswerWindow::showTab() {
    // The second format keeps both of its pages visible. details_ is null until one of the build
    // methods has made the pages.
    if (ver_ != 1 || !details_)
        return;
    const int r = request_->currentIndex();
    const int n = answer_->currentIndex();
    // Without a request or an answer the number is 0, which stands for no page. A result of 3
    // leaves only index 2 visible, and 0 hides them all.
    const int tab =
        n < 0 || r < 0 ? 0 : Ed244Answer::tabOf(requests_[r].CODE.view(), answers_[n].CODE.view());
    for (int i = 0; i < details_->count(); ++i)
        details_->setTabVisible(i, i + 1 == tab);
    if (tab)
        details_->setCurrentIndex(tab - 1);
}

std::string Ed244AnswerWindow::visibleTab() const {
    // The first visible page answers. In the first format showTab() leaves at most one, and the
    // text is empty when there is none.
    if (!details_)
        return {};
    for (int i = 0; i < details_->count(); ++i)
        if (details_->isTabVisible(i))
            return fromQs(details_->tabText(i));
    return {};
}

QCheckBox* Ed244AnswerWindow::detailBox(int32_t bit) const {
    // boxes_ is filled only in the second format, so the first gives nullptr for each bit.
    for (const auto& [b, box] : boxes_)
        if (b == bit)
            return box;
    return nullptr;
}

void Ed244AnswerWindow::showRefs() {
    const gEDRef* refs[] = {&a_.GORIGINALEPD, &a_.GINITIALED};
    for (int i = 0; i < 2; ++i) {
        // Number 0 stands for "no reference" and is shown as an empty line, not as a zero.
        refs_[i * 3]->setText(refs[i]->EDNO ? QString::number(refs[i]->EDNO) : QString());
        refs_[i * 3 + 1]->setText(qs(wp::dmy(refs[i]->EDDATE)));
        refs_[i * 3 + 2]->setText(qs(refs[i]->EDAUTHOR.view()));
    }
    std::string name;
    // The name starts empty, so a request without an author also clears an earlier name from the
    // label.
    if (!a_.GINITIALED.EDAUTHOR.empty())
        DayServices::mGetNameByUIS(u_, a_.GINITIALED.EDAUTHOR.view(), name);
    authorName_->setText(qs(name));
}

void Ed244AnswerWindow::takeRefs() {
    // The same order as in showRefs(): the payment, then the request. The values go straight into
    // a_, past f_ and the checks of storeAll().
    gEDRef* refs[] = {&a_.GORIGINALEPD, &a_.GINITIALED};
    for (int i = 0; i < 2; ++i) {
        refs[i]->EDNO = wp::whole(fromQs(refs_[i * 3]->text()));
        const std::string d = fromQs(refs_[i * 3 + 1]->text());
        // Only a text of ten characters is read as day, month and year: "05.03.2024" is cut into
        // 2024, 03 and 05. A blank or any other length stores 0.
        refs[i]->EDDATE = d.size() == 10
                              ? dateFromYmd(wp::whole(d.substr(6, 4)), wp::whole(d.substr(3, 2)),
                                            wp::whole(d.substr(0, 2)))
                              : 0;
        refs[i]->EDAUTHOR = fromQs(refs_[i * 3 + 2]->text());
    }
}

void Ed244AnswerWindow::chooseRequest(std::string_view code) {
    // Sets off the request's handler, just as a choice by hand does.
    request_->setCurrentIndex(indexOf(requests_, code));
}

void Ed244AnswerWindow::chooseAnswer(std::string_view code) {
    answer_->setCurrentIndex(indexOf(answers_, code));
}

void Ed244AnswerWindow::pickRequest() {
    if (!storeAll())
        return;
    toAnswer();
    gEDRef key = a_.GINITIALED, payment;
    std::string code;
    UfebsWorkplace* w = UfebsWorkplace::bound();
    // Key, payment and code are locals, so without a bound workplace or with a cancelled pick the
    // references in a_ stay as they were.
    if (!w || w->selectED2xx(u_, "ED243", 1 | 4, key, &payment, &code) != 1)
        return;
    a_.GINITIALED = key;
    // The answer goes back to whoever sent the request, so the request's author becomes the
    // receiver.
    a_.EDRECEIVER = key.EDAUTHOR.view();
    a_.GORIGINALEPD = payment;
    bool replaced = false;
    // The question appears only when the codes differ. "No" is the default and keeps the answer's
    // code, while the new references stay in either case.
    if (code != a_.EDDEFINEREQUESTCODE.view() &&
        message("Внимание!",
                "Текущий Код запроса (" + a_.EDDEFINEREQUESTCODE.str() +
                    ") не равен коду запроса (" + code +
                    ") от Банка||Применить новый (из запроса банка?)",
                Icon::Question, BtnYes | BtnNo, BtnNo) == BtnYes) {
        a_.EDDEFINEREQUESTCODE = code;
        a_.SZEDDEFINEREQUESTCODE = Ed244Answer::codeText(u_, ver_, false, code);
        replaced = true;
    }
    // Data from the client bank with its code kept is left alone. If the code was replaced, its
    // payment details still stay and only the receiver rule runs, in the second format. For an
    // answer from elsewhere the payment is read again.
    if (!(a_.FROMCLIENTBANK && !replaced)) {
        if (!a_.FROMCLIENTBANK)
            Ed244Answer::readPayment(u_, a_);
        if (ver_ == 2)
            Ed244Answer::receiverRule(u_, a_, nullptr);
    }
    fromAnswer();
    loadAll();
    showRefs();
    // The request box is not part of f_, so loadAll() does not move it and a replaced code is
    // selected here. In the first format this also refills the answers.
    if (replaced)
        chooseRequest(code);
}

void Ed244AnswerWindow::pickPayment() {
    if (!storeAll())
        return;
    toAnswer();
    // The picker gets a copy of the present reference, so cancelling it changes nothing in a_.
    gEDRef ref = a_.GORIGINALEPD;
    if (EpdPick::mPickEPD(u_, u_.PQED1__.get(), ref, 1) != 1)
        return;
    a_.GORIGINALEPD = ref;
    // The receiver is worked out again only after paymentPicked() returned 1, and only in the
    // second format. The picked reference itself stays in a_ with any result.
    if (Ed244Answer::paymentPicked(u_, a_) == 1 && ver_ == 2)
        Ed244Answer::receiverRule(u_, a_, nullptr);
    fromAnswer();
    loadAll();
    showRefs();
}

void Ed244AnswerWindow::clientBank() {
    if (!storeAll())
        return;
    toAnswer();
    // Any result but 1 leaves the screen as it is. After a 1 every kind of control is refreshed in
    // turn: bound entries, references, boxes, codes and field rows.
    if (Ed244Answer::clientBankQuery(u_, ver_, a_) != 1)
        return;
    fromAnswer();
    loadAll();
    showRefs();
    for (const auto& [bit, box] : boxes_)
        box->setChecked((a_.F & bit) != 0);
    // The request goes first: in the first format its handler refills the answer list, and an
    // answer chosen earlier would be lost.
    chooseRequest(a_.EDDEFINEREQUESTCODE.view());
    chooseAnswer(a_.EDDEFINEANSWERCODE.view());
    if (fields_)
        fields_->refresh();
}

// Mode 1 adds a row, 2 changes and 3 deletes the current one. The last two end without effect when
// the list has no current row.
void Ed244AnswerWindow::fieldRow(int mode) {
    const std::size_t pos = fields_->current();
    tqED244Field row;
    if (mode != 1) {
        const tqED244Field* cur = a_.FIELDS.get(pos);
        if (!cur)
            return;
        row = *cur;
    }
    if (mode == 3) {
        a_.FIELDS.del(pos);
    } else {
        // The window edits the local copy, so leaving it without "OK" does not touch the list.
        FieldRowWindow w(row, this);
        if (w.run() != 1)
            return;
        // Added and changed rows alike get the mark in M. The second mark tells whether a value is
        // present: "12" gives "*", an empty value gives an empty text.
        row.M = "*";
        row.FFIELDVALUE = row.FIELDVALUE.empty() ? "" : "*";
        if (mode == 1)
            a_.FIELDS.add(row);
        else
            a_.FIELDS.put(pos, row);
    }
    fields_->refresh();
}

int Ed244AnswerWindow::create() {
    if (!storeAll())
        return 0;
    // The referenced payment's number (and in the first format the request's) lies in the
    // day's range as the answer's own does.
    if (const int32_t hi = u_.LMAXEDNO_TU; hi > 0) {
        // The reference lines are not bound entries, so storeAll() has not looked at their
        // numbers. refs_[0] is the payment's number box and refs_[3] the request's.
        const std::pair<QLineEdit*, const char*> numbers[] = {{refs_[0], "Исх. EPD"},
                                                              {refs_[3], "Исх.запрос"}};
        for (const auto& [line, caption] : numbers) {
            if (line == refs_[3] && ver_ != 1)
                continue;
            const std::string typed(wp::trimmed(fromQs(line->text())));
            const int32_t n = wp::whole(typed);
            // An empty line means no reference and passes. With a range of 100 to 199, "250" is
            // refused.
            if (typed.empty() || (n >= u_.LMINEDNO_TU && n <= hi))
                continue;
            message(caption,
                    "EDNo: номер должен быть от " + std::to_string(u_.LMINEDNO_TU) + " до " +
                        std::to_string(hi) + ", введено " + typed,
                    Icon::Warning, BtnOk, BtnOk);
            // The refused number is selected, ready to be typed over. The return comes before
            // toAnswer(), so the form's values have not yet been copied into a_.
            line->setFocus(Qt::OtherFocusReason);
            line->selectAll();
            return 0;
        }
    }
    toAnswer();
    // Only a result of 1 closes the window. With any other it stays open with the typed values for
    // another try, and a_ already holds them.
    const int r = ver_ == 2 ? Ed244Answer::createV2(u_, a_) : Ed244Answer::createV1(u_, a_);
    if (r == 1)
        closeWith(1);
    return r == 1 ? 1 : 0;
}

} // namespace tq
