/*
 * Builds the guarantee editor over the caller's gGarant and keeps widgets and record in step.
 * Entries go to the record through storeEverything, drop-down choices at once when picked, and
 * reload puts the record back on the widgets after code has changed it. The apply methods ask
 * GarantEditRules which groups are open for the present values, so they run after a change to the
 * values they depend on. The goods and stamp lists show copies of the record's vectors, which
 * syncLists renews after an edit. Lambdas hold references into the record, so it must outlive the
 * window.
 */
#include "regulators/guarantees/ui/garant_edit_window.h"

#include "platform/field_checks.h"
#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/guarantees/garant_edit_rules.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tq::modules::guarantees {

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// The list keys: Ins adds, Del deletes, Ctrl+Enter changes (a double click too).
class ListKeys : public QObject {
public:
    // The numbers given to act are the modes of listAction: 1 adds, 2 changes, 3 deletes. The
    // parent owns the filter, so it lives as long as the list it watches.
    ListKeys(QObject* parent, std::function<void(int)> act)
        : QObject(parent), act_(std::move(act)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Insert)
            act_(1);
        else if (k->key() == Qt::Key_Delete)
            act_(3);
        else if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                 (k->modifiers() & Qt::ControlModifier))
            act_(2);
        else
            return QObject::eventFilter(o, e);
        // True swallows the key, so the list does not act on it a second time. Enter without Ctrl
        // is not taken here and goes on as usual.
        return true;
    }

private:
    std::function<void(int)> act_;
};

} // namespace

// The three pages are built before the lists are synced and the rules applied, because those steps
// use the group boxes, labels and list views the builders create.
GarantEditWindow::GarantEditWindow(cEXD_BG& bg, gGarant& g, int mode, QWidget* parent)
    : kit::Window(GarantEditRules::title(mode), parent), bg_(bg), g_(g), mode_(mode) {
    // applySigners needs signers_, which does not exist yet at this point. That holds because the
    // callback waits for the user to pick an item, and by then the pages are built.
    choose(*this, "ВидГарант:", kit::field(g_, "SZVIDGARANT"),
           Items{{"0 - в бумажном виде", "0"}, {"1 - в электронном виде", "1"}},
           [this] { applySigners(); });
    tabs_ = tabs();
    buildGuarantor(tab("Сведения о гаранте (КО)"));
    buildGuarantee(tab("Гарантия-Принципал"));
    buildBeneficiary(tab("Бенефициар-Товар-Марки"));
    yes_ = button("Да", [this] {
        if (!storeEverything())
            return;
        // What the program would not read back is not saved: the window stays, on the field.
        if (mode_ == GarantEditRules::New || mode_ == GarantEditRules::Change) {
            // Deletion skips the refusal test, so a record that could not be saved can still be
            // deleted.
            std::string prompt;
            // An empty answer means the record can be saved. Otherwise prompt may name the entry
            // at fault, looked up by its exact label; without a prompt, or with one that matches
            // no entry, the reason is shown in a message box.
            if (const std::string why = bg_.mSaveRefusal(g_, &prompt); !why.empty()) {
                if (kit::Entry* e = prompt.empty() ? nullptr : entryOf(prompt))
                    e->refuseWith(why);
                else
                    message("Гарантия не сохранена", why, Icon::Warning, BtnOk, BtnOk);
                return;
            }
        }
        closeWith(1);
    });
    button("Выход", [this] { closeWith(0); });
    syncLists();
    kit::setListStyle(this, 10);

    if (mode_ == GarantEditRules::Delete) {
        // Every value read-only; the tabs themselves stay selectable.
        for (int i = 0; i < tabs_->count(); ++i)
            for (QWidget* w : tabs_->widget(i)->findChildren<QWidget*>())
                w->setEnabled(false);
        // "ВидГарант:" stands on the window above the tabs, so the loop over the pages does not
        // reach it; choices_ does.
        for (const Choice& c : choices_)
            c.box->setEnabled(false);
    } else if (mode_ == GarantEditRules::View) {
        yes_->setVisible(false);
        yes_->setEnabled(false);
    }
    refreshNames();
    // Left out for deletion, since these calls set the enabled state themselves and would switch
    // boxes and document entries on again. applySigners could also load default signers into a
    // record that is about to be deleted.
    if (mode_ != GarantEditRules::Delete) {
        applyGoodsAndMarks();
        applyResident();
        applyDocument();
        applySigners();
    }
    // A drop-down shows its first item until now; this sets it to the value the record holds.
    reload();
    kit::msg2Tip(this, 1, static_cast<int>(kit::controlsOf(this).size()));
    // F2 shows the tip of the control in a box.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // With no focused control, or one without a tip, the key does nothing.
    QObject::connect(f2, &QShortcut::activated, this, [this] {
        QWidget* w = focusWidget();
        if (w && !w->toolTip().isEmpty())
            message("Подсказка", fromQs(w->toolTip()));
    });
    kit::enter2Tab(this);
    // Pages count from 0, so the window opens on "Гарантия-Принципал", not on the guarantor's
    // page.
    tabs_->setCurrentIndex(1);
}

// ---- Building --------------------------------------------------------------------------------

kit::Form& GarantEditWindow::group(kit::Form& in, std::string_view title, QGroupBox** box) {
    // A box's own title never wraps: a long one ("Документ - Документ, удостоверяющий ...")
    // keeps its element's name on the frame and its explanation wrapped inside, so that the
    // box fits its column and the page does not scroll sideways.
    constexpr std::size_t kShortTitle = 40;
    const QString whole = qs(title);
    QString head = whole, rest;
    // The length is counted on the converted text, in characters and not in bytes. "Лицензия -
    // Лицензия Банка России" has 32 and stays whole on the frame.
    if (whole.size() > static_cast<qsizetype>(kShortTitle)) {
        // In "Документ - Документ, удостоверяющий ..." the dash is found at 8: the frame gets the
        // first 8 characters and the explanation starts at 11. A long title without a dash, such
        // as that of the signers, leaves the frame untitled and goes inside whole.
        const qsizetype dash = whole.indexOf(QLatin1String(" - "));
        head = dash > 0 ? whole.left(dash) : QString();
        // Trimming matters for "СведенияБенефициар -  Сведения ...", where a second blank follows
        // the dash.
        rest = (dash > 0 ? whole.mid(dash + 3) : whole).trimmed();
    }
    auto* b = new QGroupBox(head, in.host());
    in.add(b);
    if (box)
        *box = b;
    // Held by pointer so that a form keeps its address when the vector grows. The builders go on
    // using references such as sp after further groups have been added.
    groups_.push_back(std::make_unique<kit::Form>(b));
    kit::Form& f = *groups_.back();
    if (!rest.isEmpty()) {
        // Broken at blanks into lines of a column's width; a label that wraps itself is given
        // the height of fewer lines than it shows inside a box.
        constexpr qsizetype kLine = 60;
        QString lines, line;
        for (const QString& word : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the blank between the words. A line of 55 takes a word of 4 (60 in total),
            // but a word of 5 would make 61 and starts a new line. A word longer than 60 is not
            // cut and gets a line of its own.
            if (!line.isEmpty() && line.size() + 1 + word.size() > kLine) {
                lines += line + QLatin1Char('\n');
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // The last line is still in line, without a line break, and is joined on here.
        f.add(new QLabel(lines + line, b));
    }
    return f;
}

kit::Entry* GarantEditWindow::text(kit::Form& f, std::string_view prompt, kit::FieldRef r,
                                   int width, std::string_view picture) {
    kit::Entry* e = f.entry(prompt, r, picture);
    // The limit applies to plain text. Dates and the amount pass width 0 with a picture, which
    // governs their input instead.
    if (width > 0 && picture.empty())
        e->setMaxLength(width);
    // Kept in building order, which decides what entryOf returns when a prompt occurs twice.
    prompts_.emplace_back(std::string(prompt), e);
    return e;
}

QComboBox* GarantEditWindow::choose(kit::Form& f, std::string_view prompt, kit::FieldRef r,
                                    Items items, std::function<void()> changed) {
    // Labels and values stay parallel: the index of an item in the box is the index of its value.
    std::vector<std::string> labels, values;
    for (auto& [label, value] : items) {
        labels.push_back(label);
        values.push_back(value);
    }
    QComboBox* box = f.drop(prompt, labels, 0);
    choices_.push_back({std::string(prompt), box, r, values});
    // Qt sends activated when the user picks an item and not on setCurrentIndex, so reload can set
    // the box without writing to the record or running changed. The values are captured by copy,
    // as the local vector is gone by then.
    QObject::connect(box, &QComboBox::activated, this, [this, box, r, values, changed](int i) {
        if (i >= 0 && static_cast<std::size_t>(i) < values.size())
            r.set(values[static_cast<std::size_t>(i)]);
        else if (i >= 0)
            r.set(fromQs(box->itemText(i))); // a value the file held that is not offered
        // Runs after the record has the new value, because the callbacks judge by the record and
        // not by the box.
        if (changed)
            changed();
    });
    return box;
}

kit::Entry* GarantEditWindow::codeEntry(kit::Form& f, std::string_view prompt, kit::FieldRef r,
                                        int width, std::function<void(int)> pick,
                                        std::string_view tip) {
    kit::Entry* e = text(f, prompt, r, width);
    f.lookup(
        [this, pick, e] {
            // The typed code must be in the record before the picker reads it there; if the entry
            // refuses its text, the picker does not open.
            if (!e->store())
                return;
            pick(0);
            // pick writes to the record, so the widgets are loaded again to show the code and
            // whatever name came with it.
            reload();
            // Focus returns from the button to the entry and then moves one step on in the tab
            // order, so that input goes on after the code.
            e->setFocus();
            focusNextChild();
        },
        tip);
    // Typing a code looks its name up once the entry took it.
    QObject::connect(e, &QLineEdit::textEdited, this, [e] { e->setProperty("tqTyped", true); });
    // editingFinished also comes when the user merely passes through the entry. The tqTyped mark,
    // set by textEdited and thus not by text that reload puts in, keeps such a pass from starting
    // a lookup.
    QObject::connect(e, &QLineEdit::editingFinished, this, [this, pick, e] {
        if (!e->property("tqTyped").toBool())
            return;
        // Cleared before the lookup, so that a second editingFinished, such as the one on losing
        // focus after Enter, does not repeat it.
        e->setProperty("tqTyped", false);
        pick(-1);
        reload();
    });
    return e;
}

// "КодСтраны" with its picker and "НаимСтраны" of an address (the guarantor's, the principal's).
template <class A> void GarantEditWindow::countryRows(kit::Form& f, A& a) {
    // Works for both address types because they share the field names SZKODSTRANY and
    // SZNAIMSTRANY. The address is captured by reference and must therefore be part of the edited
    // record, not a local copy.
    codeEntry(
        f, "КодСтраны", kit::field(a, "SZKODSTRANY"), 2,
        [this, &a](int m) {
            // The buffers of code and name are handed over with their capacities; the reload in
            // codeEntry then shows both.
            bg_.mPick_Country(a.SZKODSTRANY.data(), a.SZKODSTRANY.capacity, m,
                              a.SZNAIMSTRANY.data(), a.SZNAIMSTRANY.capacity);
        },
        "Выбрать страну из списка");
    text(f, "НаимСтраны", kit::field(a, "SZNAIMSTRANY"), 40);
}

void GarantEditWindow::buildGuarantor(kit::Form& p) {
    // s, a and d refer into the record, so the lambdas that use them remain valid after this
    // builder has returned.
    gGarantSved& s = g_.GGARANTSVED;
    // A guarantee names its guarantor and its principal: the file's elements require them.
    text(p, "НаимГарант:", kit::field(s, "SZNAIMGARANT"), 150)->setCheck([](std::string_view v) {
        return checks::required("НаимГарант", v);
    });
    text(p, "НаимГарантСокр:", kit::field(s, "SZNAIMGARANTSOKR"), 120);
    text(p, "ОКПОГарант", kit::field(s, "SZOKPOGARANT"), 10);
    text(p, "ИННГарант", kit::field(s, "SZINNGARANT"), 10)->setCheck([](std::string_view v) {
        return checks::inn("ИННГарант", v);
    });
    text(p, "ОГРН", kit::field(s, "SZOGRN"), 13);
    text(p, "БИК", kit::field(s, "SZBIC"), 9)->setCheck([](std::string_view v) {
        return checks::bic("БИК", v);
    });
    // The account is checked together with the BIC from the record, not the one on the screen: a
    // BIC typed but not yet stored does not count here.
    text(p, "НомКорСчет", kit::field(s, "SZNOMKORSCHET"), 20)->setCheck([&s](std::string_view v) {
        return checks::corrAccount("НомКорСчет", v, s.SZBIC.view());
    });
    gAdressGarant& a = s.GADRESSGARANT;
    kit::Form& adr = group(p, "АдресГаранта - Указывается юридический адрес гаранта");
    text(adr, "Индекс", kit::field(a, "SZINDEX"), 6);
    countryRows(adr, a);
    text(adr, "КодОКАТО", kit::field(a, "SZKODOKATO"), 5);
    text(adr, "НаселПункт", kit::field(a, "SZNASELPUNKT"), 50);
    text(adr, "УлицаДомОфис", kit::field(a, "SZULISADOMOFIS"), 50);
    kit::Form& lic = group(p, "Лицензия - Лицензия Банка России");
    text(lic, "НомЛиц", kit::field(s.GLICENCE, "SZNOMLIC"), 6);
    text(lic, "ДатаЛиц", kit::field(s.GLICENCE, "LDATALIC"), 0, "@d10-");
    gSvedeniaPodpisant& d = g_.GSVEDENIAPODPISANT;
    kit::Form& sig = group(p,
                           "Сведения о лице (лицах), подписавшем (подписавших) банковскую гарантию "
                           "от имени гаранта. Элемент не заполняется, если ВидГарант=\"1\"",
                           &signers_);
    text(sig, "ФИО1", kit::field(d, "SZFIO1"), 120);
    text(sig, "Должность1", kit::field(d, "SZPOST1"), 150);
    text(sig, "ПолномДок1", kit::field(d, "SZPOLNOMDOC1"), 120);
    text(sig, "ФИО2", kit::field(d, "SZFIO2"), 120);
    text(sig, "Должность2", kit::field(d, "SZPOST2"), 150);
    text(sig, "ПолномДок2", kit::field(d, "SZPOLNOMDOC2"), 120);
    p.button(
        "Сохранить",
        [this] {
            if (!storeEverything())
                return;
            // Mode 0 saves and 1 loads, here and in the button below. The signers follow when the
            // guarantor's data was saved with result 0 and the kind of guarantee has signers.
            if (bg_.mIniGarantSved(g_.GGARANTSVED, 0) == 0 && GarantEditRules::signersEnabled(g_))
                bg_.mIniPodpisant(g_.GSVEDENIAPODPISANT, 0);
        },
        "Сохранить в INI файле данные по КО");
    p.button(
        "Загрузить",
        [this] {
            bg_.mIniGarantSved(g_.GGARANTSVED, 1);
            if (GarantEditRules::signersEnabled(g_))
                bg_.mIniPodpisant(g_.GSVEDENIAPODPISANT, 1);
            // The INI calls fill the record, not the widgets, so the new values show after this.
            reload();
        },
        "Загрузить из INI файла данные по КО");
}

void GarantEditWindow::buildGuarantee(kit::Form& page) {
    // The guarantee on the left, its principal on the right: one column would not fit a screen.
    auto* row = new QWidget(page.host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* lw = new QWidget(row);
    auto* rw = new QWidget(row);
    h->addWidget(lw, 1);
    h->addWidget(rw, 1);
    page.add(row);
    // Both columns are forms of their own. They must be in groups_, because reload and
    // storeEverything reach the entries through it.
    groups_.push_back(std::make_unique<kit::Form>(lw));
    kit::Form& p = *groups_.back();
    groups_.push_back(std::make_unique<kit::Form>(rw));
    kit::Form& right = *groups_.back();
    text(p, "ИдДокум:", kit::field(g_, "SZIDDOCUM"), 36);
    choose(p, "ТипГарант:", kit::field(g_, "SZTIPGARANT"),
           Items{{"0 - Простое обеспечение", "0"}, {"1 - Генеральное обеспечение", "1"}}, [this] {
               // The goods rule with the kind the record had, then a general security's kind.
               applyGoodsAndMarks();
               // The goods rule has run once on the value just picked. When typeAccepted agrees,
               // names, widgets and rules are brought up to date again from the record as it
               // stands after that call.
               if (GarantEditRules::typeAccepted(g_)) {
                   refreshNames();
                   reload();
                   applyGoodsAndMarks();
               }
           });
    text(p, "НомерГарант:", kit::field(g_, "SZNOMERGARANT"), 50);
    text(p, "ДатаВыдачи:", kit::field(g_, "LDATAGARANT"), 0, "@d10-");
    text(p, "ДатаВступ:", kit::field(g_, "LDATAVSTUP"), 0, "@d10-");
    text(p, "СрокДейст:", kit::field(g_, "LSROKDEIST"), 0, "@d10-");
    text(p, "Сумма:", kit::field(g_, "SZSUMMA"), 0, "@n26.2");
    p.lookup([this] { pasteAmount(); }, "Вставить сумму из буфера обмена", "V");
    text(p, "СрокОплата:", kit::field(g_, "SZSROKOPLATA"), 2);
    codeEntry(
        p, "ВидОбязат", kit::field(g_, "SZVIDOBYAZT"), 6,
        [this](int m) {
            // The obligation code decides both the description under the entry and whether goods
            // and stamps can be filled in, so both follow the pick or the lookup.
            bg_.mPick_CodeBG(g_.SZVIDOBYAZT.data(), g_.SZVIDOBYAZT.capacity, m);
            refreshNames();
            applyGoodsAndMarks();
        },
        "Выбрать вид обязательства");
    obligation_ = new QLabel(p.host());
    obligation_->setWordWrap(true);
    p.add(obligation_);
    // The item with an empty value lets the user clear the field again.
    choose(p, "ПризнПереоформ:", kit::field(g_, "SZPRIZNPEREOFORM"),
           Items{{"незаполнено", ""},
                 {"0 - не переоформляется (не заменяется)", "0"},
                 {"1 - переоформляется (заменяется)", "1"}});
    text(p, "НомПредГарант:", kit::field(g_, "SZNOMPREDGARANT"), 50);
    // One value is offered. If the record holds another, for example a blank, reload adds that as
    // a second item, and picking it writes its text back.
    choose(p, "ПризнОтзв:", kit::field(g_, "SZPRIZNOTZV"), Items{{"1 - безотзывная", "1"}});
    choose(p, "СоглСумма:", kit::field(g_, "SZSOGLSUMMA"), Items{{"1 - да, согласен", "1"}});
    choose(p, "СогласиеТип:", kit::field(g_, "SZSOGLASIETIP"), Items{{"1 - да, согласен", "1"}});
    choose(p, "СоглФакт:", kit::field(g_, "SZSOGLFACT"), Items{{"1 - да, согласен", "1"}});
    choose(p, "ОбязатСумма:", kit::field(g_, "SZOBAZSUMMA"),
           Items{{"1 - да, ограничивается", "1"}});
    choose(p, "БКИ:", kit::field(g_, "SZBKI"),
           Items{{"Незаполнено", ""},
                 {"1 - условие содержится в гарантии", "1"},
                 {"0 - условие не содержится в гарантии", "0"}});

    gSvedeniaPrincipal& pr = g_.GSVEDENIAPRINCIPAL;
    // The stretch keeps the rows of the left column at the top beside the taller principal. The
    // cast relies on the form having given lw a QVBoxLayout.
    static_cast<QVBoxLayout*>(lw->layout())->addStretch(1);
    kit::Form& sp = group(right, "СведенияПринципал");
    choose(sp, "ТипПринципал:", kit::field(pr, "SZTIPPRINCIPAL"),
           Items{{"1 - российские юридические лица;", "1"},
                 {"2 - российские индивидуальные предприниматели", "2"},
                 {"3 - российские физические лица (кроме индивидуальных предпринимателей)", "3"},
                 {"4 - иностранные лица", "4"}});
    text(sp, "НаимПринципал:", kit::field(pr, "SZNAIMPRINCIPAL"), 150)
        ->setCheck([](std::string_view v) { return checks::required("НаимПринципал", v); });
    text(sp, "НаимПринципалСокр:", kit::field(pr, "SZNAIMPRINCIPALSOKR"), 128);
    codeEntry(
        sp, "КодЯзыка", kit::field(pr, "SZKODJAZYKA"), 2,
        [this, &pr](int m) {
            // The name buffer serves the call alone; the label gets its text from refreshNames, by
            // the code in the record.
            char name[256] = {};
            bg_.mPick_Lang(pr.SZKODJAZYKA.data(), pr.SZKODJAZYKA.capacity, m, name, sizeof name);
            refreshNames();
        },
        "Выбрать язык из списка");
    language_ = new QLabel(sp.host());
    sp.add(language_, true);
    choose(sp, "ПризнакРез:", kit::field(pr, "SZPRIZNAKREZ"),
           Items{{"0 - нерезидент", "0"}, {"1 - резидент", "1"}}, [this] { applyResident(); });
    gPrincipalRez& z = pr.GPRINCIPALREZ;
    // The resident and non-resident groups are both built, and applyResident shows one and hides
    // the other by "ПризнакРез:".
    kit::Form& rez = group(sp, "ПринципалРез", &rez_);
    text(rez, "ПринципалИНН:", kit::field(z, "SZPRINCIPALINN"), 12)
        ->setCheck([](std::string_view v) { return checks::inn("ПринципалИНН", v); });
    text(rez, "КПП:", kit::field(z, "SZKPP"), 9)->setCheck([](std::string_view v) {
        return checks::kpp("КПП", v);
    });
    text(rez, "ОКПОПринципал:", kit::field(z, "SZOKPOPRINCIPAL"), 10);
    text(rez, "ОГРНОГРНИП:", kit::field(z, "SZOGRNOGRNIP"), 15);
    text(rez, "БИК:", kit::field(z, "SZBIC"), 9)->setCheck([](std::string_view v) {
        return checks::bic("БИК", v);
    });
    text(rez, "НомКорСчет:", kit::field(z, "SZNOMKORSCHET"), 20)->setCheck([&z](std::string_view v) {
        return checks::corrAccount("НомКорСчет", v, z.SZBIC.view());
    });
    text(rez, "НомРасчСчет:", kit::field(z, "SZNOMRASCHSCHET"), 20)
        ->setCheck([&z](std::string_view v) {
            return checks::account("НомРасчСчет", v, z.SZBIC.view());
        });
    gPrincipalNerez& n = pr.GPRINCIPALNEREZ;
    kit::Form& nerez = group(sp, "ПринципалНеРез", &nerez_);
    // Unlike the resident's entries, these have no setCheck, so the tax number and bank details of
    // a non-resident are limited in length but not tested by those rules.
    text(nerez, "ПринципалИНН:", kit::field(n, "SZ_PRINCIPALINN"), 12);
    text(nerez, "КПП:", kit::field(n, "SZ_KPP"), 9);
    text(nerez, "БИК:", kit::field(n, "SZ_BIC"), 9);
    text(nerez, "НомКорСчет:", kit::field(n, "SZ_NOMKORSCHET"), 20);
    text(nerez, "НомРасчСчет:", kit::field(n, "SZ_NOMRASCHSCHET"), 20);
    gDocument& d = pr.GDOCUMENT;
    kit::Form& doc = group(sp, "Документ - Документ, удостоверяющий личность заполняется по "
                               "индивидуальному предпринимателю и физическому лицу (резиденту и "
                               "нерезиденту РФ)");
    // The picker also receives the buffer for the document's name, and applyDocument then opens or
    // closes the entries below by the new code.
    codeEntry(
        doc, "КодДок", kit::field(d, "SZKODDOC"), 2,
        [this, &d](int m) {
            bg_.mPick_Doc(d.SZKODDOC.data(), d.SZKODDOC.capacity, m, d.SZNAIMDOC.data(),
                          d.SZNAIMDOC.capacity);
            applyDocument();
        },
        "Выбрать вид документа из списка");
    // document_ holds the entries that depend on the code. The code entry itself is not among them
    // and so stays open when they are closed.
    document_.push_back(text(doc, "НаимДок:", kit::field(d, "SZNAIMDOC"), 120));
    document_.push_back(text(doc, "СерияДок:", kit::field(d, "SZSERIADOC"), 11));
    document_.push_back(text(doc, "НомерДок:", kit::field(d, "SZNOMERDOC"), 25));
    document_.push_back(text(doc, "ДатаДок:", kit::field(d, "LDATADOC"), 0, "@d10-"));
    document_.push_back(text(doc, "НаимОргДок:", kit::field(d, "SZMAINORGDOC"), 150));
    gAdressPrincipal& a = pr.GADRESSPRINCIPAL;
    kit::Form& adr = group(sp, "АдресПринципал");
    text(adr, "Индекс", kit::field(a, "SZINDEXPRINC"), 6);
    countryRows(adr, a);
    text(adr, "Область", kit::field(a, "SZOBLAST"), 40);
    text(adr, "НаселПункт", kit::field(a, "SZNASELPUNKT"), 50);
    text(adr, "УлицаДомОфис", kit::field(a, "SZULISADOMOFIS"), 50);
    sp.button(
        "Выбрать",
        [this] {
            // Stored first because the reload below would otherwise overwrite text typed elsewhere
            // in the window.
            if (!storeEverything())
                return;
            // Mode 1 picks a principal and mode 0 saves the present one. After a pick, the
            // language name, the resident group and the document entries all depend on new values,
            // so they are worked out again before the widgets are loaded.
            if (bg_.mPrincipals(g_.GSVEDENIAPRINCIPAL, 1) == 1) {
                refreshNames();
                applyResident();
                applyDocument();
                reload();
            }
        },
        "Выбрать из списка Принципала");
    sp.button(
        "Сохранить",
        [this] {
            if (storeEverything())
                bg_.mPrincipals(g_.GSVEDENIAPRINCIPAL, 0);
        },
        "Сохранить в Принципала в списке");
}

void GarantEditWindow::buildBeneficiary(kit::Form& p) {
    gSvedeniaBene& b = g_.GSVEDENIABENE;
    kit::Form& bene = group(p, "СведенияБенефициар -  Сведения о бенефициаре (таможенном органе)");
    codeEntry(
        bene, "КодТО:", kit::field(b, "SZKODTO"), 8,
        [this, &b](int m) {
            bg_.mPick_KTAM(b.SZKODTO.data(), b.SZKODTO.capacity, m, b.SZNAIMTO.data(),
                           b.SZNAIMTO.capacity);
        },
        "Выбрать таможенный орган из списка");
    text(bene, "НаимТО:", kit::field(b, "SZNAIMTO"), 50);

    kit::Form& goods = group(p, "СведенияТовар", &goods_);
    // The list is bound to goodsQ_, a copy, so a change to the record's vector does not show until
    // syncLists has run.
    goodsList_ = &goods.list(goodsQ_).column("SZINFOTOVAR", "ИнфоТовар", "", 400);
    listButtons(goods, goodsList_, false);

    kit::Form& marks = group(
        p, "СведенияМарки - Сведения о марках (при кодах вида обязательства 080100 или 080200)",
        &marks_);
    marksList_ = &marks.list(marksQ_)
                      .column("LSROKOBYAZAT", "СрокОбязат", "@d10-", 50)
                      .column("SZNAIMOBYAZAT", "НаимОбязат", "", 200)
                      .column("SZNOMOBYAZAT", "РеквОбязат|НомОбязат", "", 100)
                      .column("LDATAZAYAVMARK", "ЗаявМарки|ДатаЗаявМарк", "@d10-", 60)
                      .column("SZNOMZAYAVMARK", "ЗаявМарки|НомЗаявМарк", "", 100);
    listButtons(marks, marksList_, true);
}

void GarantEditWindow::listButtons(kit::Form& f, kit::ListView* list, bool marks) {
    // Buttons, double click, keys and context menu all end in listAction with the same numbers, so
    // a new way to edit needs no logic of its own.
    f.button(
        "Добавить", [this, marks] { listAction(marks, 1); }, "Добавить запись");
    f.button(
        "Изменить", [this, marks] { listAction(marks, 2); }, "Изменить запись");
    f.button(
        "Удалить", [this, marks] { listAction(marks, 3); }, "Удалить запись");
    list->onChoose([this, marks](std::size_t) { listAction(marks, 2); });
    list->installEventFilter(new ListKeys(list, [this, marks](int m) { listAction(marks, m); }));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, this,
                     [this, list, marks](const QPoint& at) {
                         const int n = kit::popup("Добавить\tIns|Изменить\tCtrlEnter|Удалить\tDel",
                                                  this, list->mapToGlobal(at));
                         // Results outside 1 to 3 are ignored, such as when no item was picked.
                         if (n >= 1 && n <= 3)
                             listAction(marks, n);
                     });
}

// ---- Actions ---------------------------------------------------------------------------------

void GarantEditWindow::listAction(bool marks, int mode) {
    kit::ListView* list = marks ? marksList_ : goodsList_;
    const std::size_t at = list->current();
    // Position 0 means no current row. Changing and deleting need one; adding works in an empty
    // list too.
    if (mode != 1 && at == 0)
        return;
    if (marks) {
        // The list is optional in the record, and the editor needs a vector to work on, so a
        // missing one is created first.
        if (!g_.PQSVEDENIAMARKI)
            g_.PQSVEDENIAMARKI.emplace();
        auto& l = *g_.PQSVEDENIAMARKI;
        // Positions count from 1 and the vector from 0: row 3 is l[2]. Without a current row the
        // buffer is blank. The editor gets this copy along with the vector and the position.
        gSvedeniaMarki buffer = at >= 1 && at <= l.size() ? l[at - 1] : gSvedeniaMarki{};
        // A new stamp record is prepared from the guarantee and today's date before the editor
        // opens; goods have no such step.
        if (mode == 1)
            GarantEditRules::newMarks(buffer, g_, localNow().date);
        bg_.mEditMarki(l, buffer, at, mode);
    } else {
        if (!g_.PQSVEDENIATOVAR)
            g_.PQSVEDENIATOVAR.emplace();
        auto& l = *g_.PQSVEDENIATOVAR;
        gSvedeniaTovar buffer = at >= 1 && at <= l.size() ? l[at - 1] : gSvedeniaTovar{};
        bg_.mEditTovar(l, buffer, at, mode);
    }
    // Run whatever the editor's outcome, since its result is not looked at here.
    syncLists();
    list->setFocus();
}

void GarantEditWindow::pasteAmount() {
    // Clipboard text that amountOf cannot read as an amount leaves the field as it was.
    if (auto d = GarantEditRules::amountOf(ui().clipboard())) {
        g_.SZSUMMA = *d;
        reload();
    }
}

void GarantEditWindow::syncLists() {
    // A list missing from the record is shown as empty. The copying goes one way, from record to
    // view, so a change made to the queues would be lost here.
    goodsQ_.items() = g_.PQSVEDENIATOVAR ? *g_.PQSVEDENIATOVAR : std::vector<gSvedeniaTovar>{};
    marksQ_.items() = g_.PQSVEDENIAMARKI ? *g_.PQSVEDENIAMARKI : std::vector<gSvedeniaMarki>{};
    goodsList_->refresh();
    marksList_->refresh();
}

// Loads the window's own entries, then those of the groups, then the drop-downs. Text typed but
// not yet stored is overwritten, so a caller that wants to keep it runs storeEverything first.
void GarantEditWindow::reload() {
    loadAll();
    for (auto& f : groups_)
        f->loadAll();
    for (Choice& c : choices_) {
        // Trailing blanks are cut before comparing, so a field holding "1 " still finds the item
        // with value "1".
        const std::string v(trimRight(c.ref.get()));
        int at = -1;
        for (std::size_t i = 0; i < c.values.size() && at < 0; ++i)
            if (c.values[i] == v)
                at = static_cast<int>(i);
        if (at < 0) {
            // A value the file holds that is not offered is shown as it is.
            while (c.box->count() > static_cast<int>(c.values.size()))
                c.box->removeItem(c.box->count() - 1);
            // The loop above removed an earlier extra item, so there is at most one. In a box with
            // 2 offered values it stands at index 2, beyond the values, which is how the handler
            // in choose recognises it.
            c.box->addItem(qs(v));
            at = c.box->count() - 1;
        }
        c.box->setCurrentIndex(at);
    }
}

// Stops at the first form that refuses. Forms before it have already written to the record, so
// false does not mean the record is unchanged. The drop-downs are not visited, as they write when
// picked.
bool GarantEditWindow::storeEverything() {
    if (!storeAll())
        return false;
    for (auto& f : groups_)
        if (!f->storeAll())
            return false;
    return true;
}

void GarantEditWindow::refreshNames() {
    // Both names are looked up from the codes in the record, so a code still being typed has no
    // effect until it is stored.
    obligation_->setText(qs(bg_.LISTS.mDescr_CodeBG(trimRight(g_.SZVIDOBYAZT.view()))));
    language_->setText(
        qs(bg_.LISTS.languageName(trimRight(g_.GSVEDENIAPRINCIPAL.SZKODJAZYKA.view()))));
}

void GarantEditWindow::applySigners() {
    const bool on = GarantEditRules::signersEnabled(g_);
    signers_->setEnabled(on);
    // Defaults are loaded when the group is open and the rule for this mode asks for them. Closing
    // the group does not clear the signers already in the record.
    if (on && GarantEditRules::signersFromDefaults(g_, mode_)) {
        bg_.mIniPodpisant(g_.GSVEDENIAPODPISANT, 1);
        reload();
    }
}

void GarantEditWindow::applyGoodsAndMarks() {
    goods_->setEnabled(GarantEditRules::goodsEnabled(g_));
    marks_->setEnabled(GarantEditRules::marksEnabled(g_));
}

void GarantEditWindow::applyResident() {
    // Without an answer from the rule, both groups keep the visibility they had.
    if (auto r = GarantEditRules::residentShown(g_)) {
        rez_->setVisible(*r);
        nerez_->setVisible(!*r);
    }
}

void GarantEditWindow::applyDocument() {
    const bool on = GarantEditRules::documentEnabled(g_);
    for (kit::Entry* e : document_)
        e->setEnabled(on);
}

// ---- For the tests ---------------------------------------------------------------------------

QComboBox* GarantEditWindow::choice(std::string_view prompt) const {
    // The prompt must match to the last character, colon included: "БКИ:" is found, "БКИ" gives
    // null.
    for (const Choice& c : choices_)
        if (c.prompt == prompt)
            return c.box;
    return nullptr;
}

kit::Entry* GarantEditWindow::entryOf(std::string_view prompt) const {
    // Some prompts occur twice. "Индекс" belongs to the guarantor's and the principal's address,
    // and the guarantor's is returned because its page is built first.
    for (const auto& [p, e] : prompts_)
        if (p == prompt)
            return e;
    return nullptr;
}

QPushButton* GarantEditWindow::buttonOf(std::string_view text) const {
    // Texts such as "Сохранить" and "Добавить" stand on more than one button; the first one among
    // the window's children is returned.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == qs(text))
            return b;
    return nullptr;
}

} // namespace tq::modules::guarantees
