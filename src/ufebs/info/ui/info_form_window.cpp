/*
 * Builds an input window from a list of row descriptions and writes the input back to the strings
 * those rows point to. The constructor makes a widget for each row and, for the editable kinds,
 * queues a closure in store_ that copies the widget's state to its string. The strings stay
 * untouched until create() runs that queue; the model's check, if set, then decides whether the
 * window closes with 1.
 */
#include "ufebs/info/ui/info_form_window.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tq {

namespace {
// "Prompt [field] beside" as one row.
void line(kit::Form& f, const std::string& prompt, QWidget* field, const std::string& beside) {
    auto* row = new QWidget(f.host());
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(qs(prompt), row);
    l->setMinimumWidth(220);
    l->setWordWrap(true);
    lay->addWidget(l);
    field->setParent(row);
    lay->addWidget(field, 1);
    if (!beside.empty())
        lay->addWidget(new QLabel(qs(beside), row));
    f.add(row);
}
} // namespace

InfoFormWindow::InfoFormWindow(InfoFormModel& m, QWidget* parent)
    : kit::Window(m.title, parent), m_(m) {
    for (InfoFormRow& r : m.rows) {
        switch (r.kind) {
        case InfoFormRow::Show: {
            auto* e = new QLineEdit(qs(r.value ? *r.value : std::string()), host());
            e->setReadOnly(true);
            line(*this, r.prompt, e, r.beside);
            break;
        }
        // The value pointer must be set here; in a Show row null just gives an empty field.
        case InfoFormRow::Edit: {
            auto* e = new QLineEdit(qs(*r.value), host());
            // The prompt doubles as the object name, by which create() finds the edit that a
            // failed check names.
            e->setObjectName(qs(r.prompt));
            if (r.width > 0)
                e->setMaxLength(r.width);
            if (!r.tip.empty())
                e->setToolTip(qs(r.tip));
            line(*this, r.prompt, e, r.beside);
            std::string* v = r.value;
            store_.push_back([e, v] { *v = fromQs(e->text()); });
            break;
        }
        case InfoFormRow::Drop: {
            std::vector<std::string> lines;
            // Stays 0 when no choice has the current code, so the first line is shown and stored:
            // with codes A and B and the value C, create() writes A.
            int current = 0;
            for (std::size_t i = 0; i < r.choices.size(); ++i) {
                lines.push_back(r.choices[i].second);
                if (r.choices[i].first == *r.value)
                    current = static_cast<int>(i);
            }
            auto* c = new QComboBox(host());
            for (const std::string& l : lines)
                c->addItem(qs(l));
            c->setCurrentIndex(current);
            line(*this, r.prompt, c, r.beside);
            std::string* v = r.value;
            const auto choices = r.choices;
            store_.push_back([c, v, choices] {
                const int i = c->currentIndex();
                // An empty list has index -1, and the string then keeps its old value.
                if (i >= 0 && static_cast<std::size_t>(i) < choices.size())
                    *v = choices[static_cast<std::size_t>(i)].first;
            });
            break;
        }
        case InfoFormRow::Check: {
            auto* c = new QCheckBox(qs(r.prompt), host());
            // Any text but "1" starts unchecked and, if left so, is stored as "0".
            c->setChecked(*r.value == "1");
            add(c);
            std::string* v = r.value;
            store_.push_back([c, v] { v->assign(1, c->isChecked() ? '1' : '0'); });
            break;
        }
        }
    }
    button(m.accept, [this] { create(); });
    button(m.cancel, [this] { closeWith(0); });
    kit::enter2Tab(this);
}

void InfoFormWindow::create() {
    // The strings are filled before the check runs and are not rolled back when it fails, so they
    // keep the new input even if the user then cancels.
    for (auto& s : store_)
        s();
    if (m_.check) {
        const auto [prompt, why] = m_.check();
        if (!why.empty()) {
            message("Запись не сохранена", why, Icon::Warning, BtnOk, BtnOk);
            if (auto* e = findChild<QLineEdit*>(qs(prompt))) {
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
            }
            return;
        }
    }
    closeWith(1);
}

} // namespace tq
