/*
 * Edits one exchange notice that the caller owns and the window holds by reference. Dates, the
 * event code and branch marks go into the notice as soon as they change, while text fields and the
 * three condition boxes are copied back only by confirm(). Choosing an event code passes it to the
 * notice first, then reads the notice's dates back into the editors and shows or hides the parts
 * that the notice says belong to that code. The builders fill the lists of text, date and check
 * bindings that the later steps walk through.
 */
#include "regulators/tax/ui/tax_branch_window.h"

#include "common/tcio.h"
#include "platform/field_checks.h"
#include "platform/ui/qt_date.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tq::modules::tax {

namespace {

// Day 0 means that no date is set, so it gives an empty label instead of words for a zero day.
std::string weekdayOf(int32_t day) {
    tcIO io;
    return day ? io.mDate2Words(day, 0) : std::string();
}

} // namespace

// Pairs the editor with the address of the notice's string. Typing changes only the editor until
// confirm() copies the text back, so the string must stay at that address for as long as the
// window lives.
QLineEdit* TaxBranchWindow::textRow(Form& page, std::string_view prompt, std::string& value) {
    page.text(prompt);
    auto* e = new QLineEdit(qs(value), page.host());
    page.add(e, true);
    texts_.push_back({e, &value});
    return e;
}

TaxBranchWindow::DateField TaxBranchWindow::dateRow(Form& page, std::string_view prompt,
                                                    int32_t& day) {
    QLabel* label = page.text(prompt);
    // With day 0 the editor shows today, but the notice keeps 0 and the weekday stays blank until
    // the date in the editor is changed.
    auto* edit = new QDateEdit(qDate(day ? day : today()), page.host());
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    page.add(edit, true);
    auto* wd = new QLabel(qs(weekdayOf(day)), page.host());
    page.add(wd, true);
    DateField f{edit, wd, &day};
    // The field is captured by value: a reference into dates_ would dangle once a later row makes
    // the vector grow.
    connect(edit, &QDateEdit::dateChanged, this, [f](const QDate& d) {
        *f.day = fromQDate(d);
        f.weekday->setText(qs(weekdayOf(*f.day)));
    });
    // showByCode() holds only the editor, so the two labels of the row travel with it as
    // properties and can be hidden together with it.
    edit->setProperty("promptLabel", QVariant::fromValue<QObject*>(label));
    edit->setProperty("weekdayLabel", QVariant::fromValue<QObject*>(wd));
    dates_.push_back(f);
    return f;
}

// Binds six fields of one bank block to editors and adds a check for the BIC, INN and KPP. `box`
// receives the frame when the caller has to hide it later; null means it stays as built.
void TaxBranchWindow::bankGroup(Form& page, std::string_view title, GSVBANK& b, QGroupBox** box) {
    auto* g = new QGroupBox(qs(title), page.host());
    auto* lay = new QHBoxLayout(g);
    for (auto [label, value] : {std::pair{"РегНом", &b.SZREGNOM},
                                {"НомФил", &b.SZNOMFIL},
                                {"БИК", &b.SZBIK},
                                {"ИНН", &b.SZINNBANK},
                                {"КПП", &b.SZKPPBANK},
                                {"НаимБанк", &b.SZNAIMBANK}}) {
        lay->addWidget(new QLabel(qs(label), g));
        auto* e = new QLineEdit(qs(*value), g);
        lay->addWidget(e);
        texts_.push_back({e, value});
        // The block's title is part of the name, for example "БИК (СвБанк)", so a refused value
        // can be told from the same field of the other bank.
        const std::string name = std::string(label) + " (" + std::string(title) + ")";
        const std::string_view kind(label);
        if (kind == "БИК")
            lineChecks_.push_back({e, name, [name](std::string_view v) { return checks::bic(name, v); }});
        else if (kind == "ИНН")
            lineChecks_.push_back({e, name, [name](std::string_view v) { return checks::inn(name, v); }});
        else if (kind == "КПП")
            lineChecks_.push_back({e, name, [name](std::string_view v) { return checks::kpp(name, v); }});
    }
    page.add(g);
    if (box)
        *box = g;
}

TaxBranchWindow::TaxBranchWindow(cExd440PBranchNotice& notice, QWidget* parent)
    : kit::Window("Уведомление банка об обмене", parent), n_(notice) {
    setObjectName(u"TaxBranchWindow"_qs);
    gFile& g = n_.group();
    GBUV& b = n_.notice();

    Form& service = tab("Служебная часть");
    textRow(service, "ИдЭС", g.SZIDES);
    textRow(service, "ТипИнф", g.SZTIPINF);
    textRow(service, "ВерсПрог", g.SZVERSPROG);
    textRow(service, "ТелОтпр", g.SZTELOTPR);
    textRow(service, "ДолжОтпр", g.SZDOLJOTPR);
    textRow(service, "ФамОтпр", g.SZFAMOTPR);
    textRow(service, "ВерсФорм", g.SZVERSFORM);
    service.list(n_.directory)
        .column("SZREAL", "REAL", "", 30)
        .column("SZNAME", "Name", "", 160)
        .column("SZBIC", "БИК", "", 50)
        .column("SZREGN", "Regn", "", 40);

    Form& page = tab("Уведомление банка");
    dateRow(page, "ДатаУвед", n_.noticeDate);
    dateRow(page, "ДатаСоб", n_.eventDate);
    code_ = page.drop("КодСоб",
                      {"11 - начало обмена", "12 - изменение условий договора или реквизитов банка",
                       "13 - возобновление обмена"});
    connect(code_, &QComboBox::currentIndexChanged, this, [this](int i) { setEventCode(i); });
    agreement_ = dateRow(page, "ДатаЗаклДог", n_.agreementDate).edit;
    supplementary_ = dateRow(page, "ДатаДопСогл", n_.supplementaryDate).edit;
    auto* cond = new QGroupBox(qs("Условия"), page.host());
    auto* cl = new QVBoxLayout(cond);
    r_ = new QCheckBox(qs("R - обязательно"), cond);
    p_ = new QCheckBox(qs("P - списание с депозитов, КЭСП; приостановления, отмены, отзывы "
                          "налоговой своих поручений; сообщения о частичном исполнении"),
                       cond);
    z_ = new QCheckBox(qs("Z - требования по БГ"), cond);
    r_->setChecked(n_.condR);
    p_->setChecked(n_.condP);
    z_->setChecked(n_.condZ);
    cl->addWidget(r_);
    cl->addWidget(p_);
    cl->addWidget(z_);
    page.add(cond);
    conditions_ = cond;
    bankGroup(page, "СвБанк", b.gSVBANK, nullptr);
    bankGroup(page, "СвБанкНов", b.gSVBANKNOV, &newBank_);
    page.text("Филиалы");
    branches_ = &page.list(n_.branches)
                     .column("M", "M", "", 12)
                     .column("SZNOMFIL", "НомФил", "", 30)
                     .column("SZBIK", "БИК", "", 50)
                     .column("SZNAIMFIL", "НаимФил", "", 200);
    branches_->onChoose([this](std::size_t row) {
        n_.toggle(row);
        branches_->refresh();
    });
    branches_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(branches_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The popup's result is the item number that popupItem() switches on. The "-" separator
        // takes no number, so "Завести филиалы из bnkseek.dbf" is 4.
        popupItem(kit::popup("Пометить\tEnter, MouseLeft2|Пометить все|Снять пометку у всех|-|"
                             "Завести филиалы из bnkseek.dbf",
                             this, QCursor::pos()));
    });

    button("Да", [this] {
        if (confirm())
            closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    button(
        "Печать", [] {}, "Печать уведомления не предусмотрена")
        ->setEnabled(false);
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 340));
    // Has to come after the date rows, the conditions and the new bank block are built, because it
    // uses their pointers unchecked.
    showByCode();
    // Index 1 is "ДатаСоб", the second dateRow() call; reordering those calls would move the
    // focus.
    dates_[1].edit->setFocus();
}

// `index` is the position in the drop-down: 0 gives "11", 1 gives "12", 2 gives "13". Other
// values, such as the -1 Qt sends for no selection, leave the notice alone.
void TaxBranchWindow::setEventCode(int index) {
    static const char* codes[] = {"11", "12", "13"};
    if (index < 0 || index > 2)
        return;
    n_.setEventCode(codes[index]);
    // The indexes differ only when the call did not come from the drop-down; the blocker keeps the
    // correction from calling this method again.
    if (code_->currentIndex() != index) {
        QSignalBlocker quiet(code_);
        code_->setCurrentIndex(index);
    }
    // The notice may hold other dates after the code change, so set dates are shown again. Signals
    // are blocked here, which is why the weekday is written by hand; a zero date leaves its editor
    // as it was.
    for (DateField& f : dates_)
        if (*f.day) {
            QSignalBlocker quiet(f.edit);
            f.edit->setDate(qDate(*f.day));
            f.weekday->setText(qs(weekdayOf(*f.day)));
        }
    showByCode();
}

void TaxBranchWindow::showByCode() {
    auto show = [](QWidget* w, bool on) {
        w->setVisible(on);
        for (const char* name : {"promptLabel", "weekdayLabel"})
            if (auto* label = qobject_cast<QLabel*>(w->property(name).value<QObject*>()))
                label->setVisible(on);
    };
    show(agreement_, n_.showAgreementDate());
    show(supplementary_, n_.showSupplementaryDate());
    conditions_->setVisible(n_.showConditions());
    newBank_->setVisible(n_.showNewBank());
}

void TaxBranchWindow::popupItem(int item) {
    switch (item) {
    case 1:
        n_.toggle(branches_->current());
        break;
    case 2:
        n_.markAll(true);
        break;
    case 3:
        n_.markAll(false);
        break;
    case 4:
        n_.loadBranches();
        break;
    default:
        // A menu closed without a choice changes nothing, so the list needs no refresh.
        return;
    }
    branches_->refresh();
}

bool TaxBranchWindow::confirm() {
    // The checks run before anything is copied, so a refused field leaves the notice's texts and
    // conditions as they were.
    if (!kit::checkLines(lineChecks_))
        return false;
    for (auto& [edit, value] : texts_)
        *value = fromQs(edit->text());
    n_.condR = r_->isChecked();
    n_.condP = p_->isChecked();
    n_.condZ = z_->isChecked();
    // Comes last so that the notice works on the values just copied into it.
    n_.confirm();
    return true;
}

} // namespace tq::modules::tax
