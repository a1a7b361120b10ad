/*
 * Edits one exchange form held in an ExdFormEdit, on four tabs plus a row of buttons. Fields of
 * the form record are bound straight to ed_.rec, while paths, printer and mail values go through
 * the mirror ext_ and return to ed_ in accept(). Flag boxes and the report type write to ed_ the
 * moment they change, before any confirmation. Changing the type also runs applyType(), which
 * switches the groups that depend on it. The mail servers come from a module action as text rows,
 * which fillSenders() turns into the drop list and senderId() turns back into an id.
 */
#include "exchange/core/ui/form_editor_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "exchange/core/ui/printer_choice_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace tq {

FormEditorWindow::FormEditorWindow(ExdFormEdit& edit, QWidget* parent)
    : kit::Window(edit.title, parent), ed_(edit) {
    cEXD& exd = ed_.exd;
    // ext_ is what the widgets below are bound to. A value added here also needs its line in
    // accept(), or the edit never gets back to ed_.
    ext_.SZFNMASKAUTO = ed_.SZFNMASKAUTO;
    ext_.SZEXTSAVEPATH = ed_.SZEXTSAVEPATH;
    ext_.SZEXTSAVEFILELIST = ed_.SZEXTSAVEFILELIST;
    ext_.SZEXTPRINTER = ed_.SZEXTPRINTER;
    ext_.SZEXTSAVEPATHMASK = ed_.SZEXTSAVEPATHMASK;
    ext_.SZEXTSAVEPATHMASK2 = ed_.SZEXTSAVEPATHMASK2;
    ext_.SZEXTSAVEPATHMASK3 = ed_.SZEXTSAVEPATHMASK3;
    ext_.SZMAILTO = ed_.EMAIL_SZMAILTO;
    ext_.FLAG = ed_.EMAIL_FLAG;
    // Hidden types are left out, so positions in types_ match the drop list and not PQTYPE.
    if (exd.PQTYPE)
        for (const tqFormType& t : *exd.PQTYPE)
            if (t.FHIDDEN == 0)
                types_.add(t);

    // An empty format in the settings falls back to a plain 12-character field.
    std::string numPic = exd.SZNUMFORMFORMAT.str().empty() ? "@s12" : exd.SZNUMFORMFORMAT.str();
    std::string codePic = exd.SZCODEFORMAT.str().empty() ? "@s12" : exd.SZCODEFORMAT.str();

    kit::Form& g = tab("Общее");
    // The dialog's one set of tabs: tabs() would start another.
    pages_ = tabs_;
    g.entry("ID", kit::field(ed_.rec, "ID"), "@n11", 40)->setReadOnly(true);
    number_ = g.entry("Номер формы", kit::field(ed_.rec, "szNumForm"), numPic);
    name_ = g.entry("Название", kit::field(ed_.rec, "szName"), "@s30");
    g.entry("Код формы", kit::field(ed_.rec, "szCode"), codePic);
    std::vector<std::string> typeNames;
    // Queues count from 1 and the drop list from 0: a type found at record 3 gives typeAt 2. It
    // stays -1 when the form's type is hidden or gone.
    int typeAt = -1;
    for (std::size_t i = 1; i <= types_.records(); ++i) {
        typeNames.push_back(types_[i].SZDESC.str() + "  |  " + types_[i].SZSENDTO.str());
        if (types_[i].ID == ed_.rec.lType)
            typeAt = int(i) - 1;
    }
    type_ = g.drop("Тип отчетности", typeNames, typeAt < 0 ? 0 : typeAt);
    // An unknown type is shown as no choice, so the form does not appear to have the first type of
    // the list.
    if (typeAt < 0)
        type_->setCurrentIndex(-1);
    // Connected only after the initial selection, so building the window does not overwrite lType.
    // Afterwards lType changes only when a record is found for the index.
    connect(type_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (const tqFormType* t = types_.get(std::size_t(i) + 1))
            ed_.rec.lType = t->ID;
        ed_.typeChanged();
        applyType();
    });
    // The field and the small dialog edit the same lDate1. The typed date is stored first so that
    // xmlDateDefault() and the dialog start from it, and the field is loaded again afterwards to
    // show the result.
    kit::Entry* xmlDate = g.entry("Только XML с", kit::field(ed_.rec, "lDate1"), "@d06.b");
    QPushButton* change = g.lookup(
        [this, xmlDate] {
            xmlDate->store();
            ed_.xmlDateDefault();
            kit::Window d("Установка даты", this);
            d.entry("Дата, с которой отправлеяем только XML отчет", kit::field(ed_.rec, "lDate1"),
                    "@d06.");
            d.button("OK", [&d] {
                if (!d.storeAll())
                    return;
                d.closeWith(1);
            });
            d.run();
            xmlDate->load();
        },
        {}, "Изменить");
    xmlDate->setVisible(ed_.showXmlDate);
    change->setVisible(ed_.showXmlDate);
    // The list index is itself the stored value, so the entries must keep this order. The clamp
    // gives an out-of-range value a valid entry: 5 is shown as 2.
    bankType_ = g.drop("Тип организации", {"0 - S сводная", "1 - G головная", "2 - Fxxxx филиал"},
                       std::clamp(ed_.rec.lBankType, 0, 2));
    // The list follows PQTYPEPERIOD record by record, because accept() finds the chosen period
    // again as index + 1.
    std::vector<std::string> periods;
    int periodAt = -1;
    if (exd.PQTYPEPERIOD)
        for (std::size_t i = 1; i <= exd.PQTYPEPERIOD->records(); ++i) {
            periods.push_back((*exd.PQTYPEPERIOD)[i].SZDESC.str());
            if ((*exd.PQTYPEPERIOD)[i].ID == ed_.rec.lPeriod)
                periodAt = int(i) - 1;
        }
    period_ = g.drop("Период", periods, periodAt < 0 ? 0 : periodAt);
    if (periodAt < 0)
        period_->setCurrentIndex(-1);
    kit::Entry* fn = g.entry("Путь к файлу", kit::field(ed_.rec, "szFN"), "@s255");
    g.lookup([this, fn] {
        fn->store();
        std::string chosen = ui().pickFolder("Выберите директорию", ed_.rec.szFN.view());
        if (!chosen.empty()) {
            ed_.rec.szFN = chosen;
            fn->load();
        }
        fn->setFocus();
    });
    g.check("Кодировка DOS", kit::field(ed_.rec, "lDOS"));
    flagCheck(g, 4, "Использовать GZIP (Верба Пак)");
    g.check("Запрашивать дату", kit::field(ed_.rec, "lAskDate"));
    flagCheck(g, 3, "Выполнять шаги \"Запрос к АБС\"");
    flagCheck(g, 5, "440П Один файл - один архив AFN")->setVisible(ed_.showFL05);
    QCheckBox* fl10 = flagCheck(g, 10, "Отправка сообщений клиенту в ДБО");
    fl10->setVisible(ed_.showFL10);
    // The tick holds only if the ODBC test answers 1. flagCheck()'s handler was connected first,
    // so FL[10] is already set here; setChecked(false) fires toggled again, and that handler
    // clears it.
    connect(fl10, &QCheckBox::toggled, this, [this, fl10](bool on) {
        if (on && ed_.exd.mODBC_Ext_Test() != 1) {
            fl10->setChecked(false);
        }
    });
    g.entry("Исполнитель", kit::field(ed_.rec, "szPerson"));
    g.entry("Описание", kit::field(ed_.rec, "szDescr"));
    g.entry("Кол-во KVT файлов", kit::field(ed_.rec, "lCountKVT"), "@n3");
    g.entry("Контактное лицо", kit::field(ed_.rec, "szContacts"));

    kit::Form& p = tab("Пути для отбоек");
    // All three fields are built whatever the form uses, and those from masksShown on are hidden:
    // with masksShown = 2 the third one disappears.
    const char* maskFields[] = {"SZEXTSAVEPATHMASK", "SZEXTSAVEPATHMASK2", "SZEXTSAVEPATHMASK3"};
    std::array<kit::Entry*, 3> masks{};
    for (int i = 0; i < 3; ++i) {
        masks[std::size_t(i)] =
            p.entry(ed_.maskPrompt[i], kit::field(ext_, maskFields[i]), "@s255");
        // A mask the form does not use goes with its prompt.
        bool shown = i < ed_.masksShown;
        masks[std::size_t(i)]->setVisible(shown);
        // The prompt label is found by comparing its text, so the prompts must differ from each
        // other to be shown or hidden separately.
        for (QLabel* l : p.host()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == qs(ed_.maskPrompt[i]))
                l->setVisible(shown);
    }
    p.button(
         "Заполнить по умолчанию",
         [this, masks] {
             // Stored first, so that fillDefaultMasks() sees what has been typed and not the
             // values the window opened with.
             for (kit::Entry* e : masks)
                 e->store();
             // The first and third masks make the round trip through ed_; the second is only
             // stored and loaded again.
             ed_.SZEXTSAVEPATHMASK = ext_.SZEXTSAVEPATHMASK.str();
             ed_.SZEXTSAVEPATHMASK3 = ext_.SZEXTSAVEPATHMASK3.str();
             ed_.fillDefaultMasks();
             ext_.SZEXTSAVEPATHMASK = ed_.SZEXTSAVEPATHMASK;
             ext_.SZEXTSAVEPATHMASK3 = ed_.SZEXTSAVEPATHMASK3;
             for (kit::Entry* e : masks)
                 e->load();
         },
         "Если поле пустое, заполнить по умолчанию")
        ->setVisible(ed_.showFillDefaults);
    flagCheck(p, 9, "Не создавать Уведомления Uv")->setVisible(ed_.showFL09);
    // Tabs are addressed by number in the order of the tab() calls: 0 general, 1 masks, 2
    // extended, 3 mail. A tab inserted between them shifts the indexes used here, for the mail tab
    // and in accept().
    pages_->setTabVisible(1, ed_.masksShown > 0);

    kit::Form& x = tab("Расширенные");
    extSave_ = x.text("Дополнительное сохранение:");
    QCheckBox* fl06 = flagCheck(x, 6, "При разборе дополнительно сохраниять квитанции и отчет в:");
    kit::Entry* savePath = x.entry("", kit::field(ext_, "SZEXTSAVEPATH"), "@s255");
    kit::Entry* saveList =
        x.entry("+ список файлов:", kit::field(ext_, "SZEXTSAVEFILELIST"), "@s255");
    // fl06Ticked() works on ed_, so the flag and both typed texts are moved there before the call,
    // and the texts are brought back to ext_ and the fields after it. Unticking runs the same
    // path, also when applyType() does it.
    connect(fl06, &QCheckBox::toggled, this, [this, savePath, saveList](bool on) {
        ed_.FL[6] = on;
        savePath->store();
        saveList->store();
        ed_.SZEXTSAVEPATH = ext_.SZEXTSAVEPATH.str();
        ed_.SZEXTSAVEFILELIST = ext_.SZEXTSAVEFILELIST.str();
        ed_.fl06Ticked();
        ext_.SZEXTSAVEPATH = ed_.SZEXTSAVEPATH;
        ext_.SZEXTSAVEFILELIST = ed_.SZEXTSAVEFILELIST;
        savePath->load();
        saveList->load();
    });
    x.text("Печать при разборе (работает на закладке \"Распознано2\"):");
    flagCheck(x, 7, "При разборе отчет не печатать");
    flagCheck(x, 8, "При разборе отчет печатать на указанный принтер:");
    kit::Entry* printer = x.entry("", kit::field(ext_, "SZEXTPRINTER"), "@s255");
    x.lookup(
         [this, printer] {
             printer->store();
             std::string name = ext_.SZEXTPRINTER.str();
             // An answer of 0 leaves the printer name as it was.
             if (choosePrinter(ed_.exd, 256, name) == 0)
                 return;
             ext_.SZEXTPRINTER = name;
             printer->load();
             printer->setFocus();
         },
         {}, "Выбрать принтер")
        ->setObjectName(u"ChoosePrinter"_qs);
    autoGroup_ = x.text("Авто (в разработке...)");
    flagCheck(x, 2, "Для автоотправки (в маске файла не д.б. даты)");
    x.entry("Путь к файлу", kit::field(ext_, "SZFNMASKAUTO"), "@s255");

    kit::Form& m = tab("Уведомление по почте");
    m.check("Рассылать по почте", kit::field(ext_, "FLAG"));
    // Created empty, since its rows come from a module action that fillSenders() runs.
    sender_ = m.drop("Отправитель", {}, 0);
    fillSenders(ed_.EMAIL_ID_EMAILLIST);
    m.lookup([this] {
        // Read before the server list opens, because fillSenders() clears the drop list and needs
        // the id to select it again.
        const int32_t chosen = senderId();
        action("Список почтовых серверов");
        fillSenders(chosen); // the list window may have added, changed or removed a server
    });
    m.entry("Получатели (через ,)", kit::field(ext_, "SZMAILTO"), "@s250");
    m.button("Тест", [this] { action("Тест"); });
    pages_->setTabVisible(3, ed_.showMailTab);

    button("Да", [this] { accept(); });
    button("Отказ", [this] { closeWith(0); });
    button("Счета", [this] { action("Счета"); })->setVisible(ed_.showAccounts);
    check("Активна", kit::field(ed_.rec, "lStatus"));

    // Runs once the flag boxes exist, since it reaches them through fl_.
    applyType();
    if (ed_.readOnly) {
        // The search starts at pages_, so widgets placed outside the tabs keep their state.
        for (QWidget* w : pages_->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w))
                w->setEnabled(false);
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// Adds a box tied to FL[n] and remembers it in fl_[n], so n must be a valid index of both. The
// initial state is set before the connection, so building the box does not write to FL.
QCheckBox* FormEditorWindow::flagCheck(kit::Form& f, int n, std::string_view text) {
    auto* c = new QCheckBox(qs(text), f.host());
    c->setChecked(ed_.FL[std::size_t(n)] != 0);
    connect(c, &QCheckBox::toggled, this, [this, n](bool on) { ed_.FL[std::size_t(n)] = on; });
    f.add(c);
    fl_[std::size_t(n)] = c;
    return c;
}

// Runs a module action for this form. The type handed over is the one now chosen in the drop list,
// even if the form has not been confirmed yet.
void FormEditorWindow::action(std::string_view name) {
    ExdActionContext c{ed_.exd};
    c.window = this;
    c.formId = ed_.rec.ID;
    c.formType = ed_.rec.lType;
    // The mail page's account and recipients as the page shows them (its test mail).
    c.id = senderId();
    c.text = ext_.SZMAILTO.str();
    ed_.exd.modules().runAction(ExdWindow::FormEditor, name, c);
}

// Follows extGroupsEnabled, so typeChanged() has to run first. When the groups are off, flags 2
// and 6 are unticked as well as disabled, and the toggled handlers carry that into FL. A read-only
// form keeps both boxes disabled even when the groups are on.
void FormEditorWindow::applyType() {
    bool on = ed_.extGroupsEnabled;
    for (int n : {2, 6})
        if (fl_[std::size_t(n)]) {
            fl_[std::size_t(n)]->setEnabled(on && !ed_.readOnly);
            if (!on)
                fl_[std::size_t(n)]->setChecked(false);
        }
    if (extSave_)
        extSave_->setEnabled(on);
    if (autoGroup_)
        autoGroup_->setEnabled(on);
}

// Stores the widgets first, then checks the required fields, and copies ext_ back to ed_ last. An
// early return keeps the window open with ext_ not yet copied.
void FormEditorWindow::accept() {
    if (!storeAll())
        return;
    for (auto* p : findChildren<kit::Entry*>())
        if (!p->store()) {
            p->refuse();
            return;
        }
    for (auto* c : findChildren<kit::CheckBox*>())
        c->store();
    // checkRequired() needs the number and name already stored in ed_.rec. A read-only form skips
    // it, as its fields cannot be corrected.
    if (!ed_.readOnly) {
        // A form without its number or name is refused; the dialog stays open on that field.
        switch (ed_.checkRequired()) {
        case ExdFormEdit::Missing::None:
            break;
        case ExdFormEdit::Missing::Number:
            pages_->setCurrentIndex(0);
            number_->setFocus();
            return;
        case ExdFormEdit::Missing::Name:
            pages_->setCurrentIndex(0);
            name_->setFocus();
            return;
        }
    }
    // List index 2 means record 3. With nothing chosen, -1 turns into 0, and lPeriod is replaced
    // only if get() answers a record.
    if (const tqPeriod* pr = ed_.exd.PQTYPEPERIOD ? ed_.exd.PQTYPEPERIOD->get(
                                                        std::size_t(period_->currentIndex()) + 1)
                                                  : nullptr)
        ed_.rec.lPeriod = pr->ID;
    ed_.rec.lBankType = bankType_->currentIndex() < 0 ? 0 : bankType_->currentIndex();
    ed_.SZFNMASKAUTO = ext_.SZFNMASKAUTO.str();
    ed_.SZEXTSAVEPATH = ext_.SZEXTSAVEPATH.str();
    ed_.SZEXTSAVEFILELIST = ext_.SZEXTSAVEFILELIST.str();
    ed_.SZEXTPRINTER = ext_.SZEXTPRINTER.str();
    ed_.SZEXTSAVEPATHMASK = ext_.SZEXTSAVEPATHMASK.str();
    ed_.SZEXTSAVEPATHMASK2 = ext_.SZEXTSAVEPATHMASK2.str();
    ed_.SZEXTSAVEPATHMASK3 = ext_.SZEXTSAVEPATHMASK3.str();
    ed_.EMAIL_SZMAILTO = ext_.SZMAILTO.str();
    ed_.EMAIL_FLAG = ext_.FLAG;
    ed_.EMAIL_ID_EMAILLIST = senderId();
    closeWith(1);
}

// Rebuilds the drop list and selects the given id. Rows arrive as id, tab, name, one per line: ids
// 7 and 12 on two rows make senderIds_ {7, 12}, with the names at indexes 0 and 1. A failed action
// leaves the list empty.
void FormEditorWindow::fillSenders(int32_t select) {
    senderIds_.clear();
    // Keeps clearing and refilling from being reported as choices of the operator.
    QSignalBlocker quiet(sender_);
    sender_->clear();
    // The mail-server list belongs to the mail component; without it there is nothing to offer.
    if (ExdAction list = ed_.exd.modules().action(ExdWindow::FormEditor, "Отправители")) {
        std::string rows;
        ExdActionContext c{ed_.exd};
        c.window = this;
        c.answer = &rows;
        if (list(c) == 0) {
            std::size_t at = 0;
            while (at < rows.size()) {
                std::size_t end = rows.find('\n', at);
                // The last row may come without a line break.
                if (end == std::string::npos)
                    end = rows.size();
                std::string_view row(rows.data() + at, end - at);
                // Moved on before the tab test, so a row skipped for having no tab cannot stall
                // the loop.
                at = end + 1;
                std::size_t tab = row.find('\t');
                if (tab == std::string_view::npos)
                    continue;
                // Id and name are added together, which keeps senderIds_ in step with the drop
                // list.
                senderIds_.push_back(std::atoi(std::string(row.substr(0, tab)).c_str()));
                sender_->addItem(qs(row.substr(tab + 1)));
            }
        }
    }
    sender_->setCurrentIndex(-1);
    for (std::size_t i = 0; i < senderIds_.size(); ++i)
        if (senderIds_[i] == select)
            sender_->setCurrentIndex(int(i));
    // Kept even when no row matched, so that senderId() can still answer it and accept() does not
    // lose the stored sender.
    kept_ = select;
}

// With senderIds_ {7, 12}, index 1 answers 12; index -1 answers kept_.
int32_t FormEditorWindow::senderId() const {
    const int i = sender_ ? sender_->currentIndex() : -1;
    // A sender the list does not hold (the list unreadable, the server gone) stays as it was.
    return i >= 0 && std::size_t(i) < senderIds_.size() ? senderIds_[std::size_t(i)] : kept_;
}

} // namespace tq
