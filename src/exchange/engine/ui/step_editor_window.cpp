#include "exchange/engine/ui/step_editor_window.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/steps/step_slots.h"
#include "platform/printers.h"
#include "platform/text_trim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>

namespace tq {

namespace {

void onKey(QWidget* on, QKeySequence k, std::function<void()> fn) {
    auto* s = new QShortcut(k, on);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, on, std::move(fn));
}

} // namespace

// The step's own fields as the form shows them.
struct tqStepFormLoc {
    int32_t ID = 0;
    int32_t ID_List = 0;
    int32_t lSort = 0;
    int32_t lStatus = 0;
    int32_t fAbs = 0;
};

TQ_RECORD(tqStepFormLoc, TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lSort), TQ_FIELD(lStatus),
          TQ_FIELD(fAbs))

namespace {

// A kind without a panel of its own: its three parameters as they are.
const StepPanel& rawPanel() {
    static const StepPanel raw{
        0, "", {{1, 1, 0, "szParam1"}, {2, 1, 0, "szParam2"}, {3, 1, 0, "szParam3"}}};
    return raw;
}

bool hasKind(const StepPanel& p, SlotKind k) {
    for (const StepSlot& s : p.fields)
        if (s.kind == k)
            return true;
    return false;
}

// The parameter panel of one kind: a control per slot, the step as stored (`base`) and as
// shown (`shown`, tokens as their settings' values).
struct StepKindPanel {
    QWidget* box = nullptr;
    const StepPanel* panel = nullptr;
    ZN_EXDStep base, shown;
    std::vector<std::function<std::string()>> values;
    std::vector<QWidget*> controls;
    QLineEdit* password = nullptr;
    std::map<std::string, std::function<void(std::string_view)>> setters;
};

std::string ownerOf(const Queue<tqExdKey>* keys, std::string_view number) {
    std::string key(trim(number).substr(0, std::min<std::size_t>(trim(number).size(), 14)));
    if (!keys || key.empty())
        return {};
    for (const tqExdKey& k : *keys)
        if (trim(k.KEY_ID.view()) == key)
            return k.SZALIAS.str();
    return {};
}

QComboBox* choiceOf(QWidget* host, const std::vector<std::string>& items, const std::string& v) {
    auto* c = new QComboBox(host);
    c->setEditable(true);
    for (const std::string& i : items)
        c->addItem(qs(i));
    int at = c->findText(qs(v));
    if (at < 0 && !v.empty()) {
        c->insertItem(0, qs(v));
        at = 0;
    }
    c->setCurrentIndex(at);
    if (at < 0)
        c->setEditText(QString());
    return c;
}

// Builds the panel of the step's kind into `host`.
void buildPanel(cExdStepEditor& ed, StepKindPanel& k, QWidget* host, bool enabled,
                const std::vector<std::string>& devices,
                const std::vector<std::string>& printerNames, std::string_view resource,
                std::string_view password) {
    auto* box = new QWidget(host);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    const StepPanel& p = *k.panel;
    if (p.caption[0]) {
        auto* title = new QLabel(qs(p.caption), box);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        g->addWidget(title, row++, 0, 1, 3);
    }
    QCheckBox* connectFlag = nullptr;
    std::vector<QWidget*> connectFields;
    for (const StepSlot& slot : p.fields) {
        const std::string shown = slotText(k.shown, slot);
        const int width = int(slot.width ? slot.width : 255 - slot.from1);
        QWidget* control = nullptr;
        switch (slot.kind) {
        case SlotKind::Flag: {
            auto* c = new QCheckBox(qs(slot.caption), box);
            c->setChecked(slotFlag(shown));
            k.values.push_back([c, shown] {
                // An untouched box keeps the character it found.
                return c->isChecked() == slotFlag(shown) ? shown
                                                         : std::string(c->isChecked() ? "1" : "0");
            });
            g->addWidget(c, row++, 0, 1, 3);
            control = c;
            if (k.base.lStep == 1 && slot.from1 == 1)
                connectFlag = c;
            break;
        }
        case SlotKind::Device:
        case SlotKind::Printer:
        case SlotKind::Function: {
            const std::vector<std::string> items = slot.kind == SlotKind::Device ? devices
                                                   : slot.kind == SlotKind::Printer
                                                       ? printerNames
                                                       : std::vector<std::string>{"F301"};
            QComboBox* c = choiceOf(box, items, shown);
            c->lineEdit()->setMaxLength(width);
            g->addWidget(new QLabel(qs(slot.caption), box), row, 0);
            g->addWidget(c, row++, 1, 1, 2);
            k.values.push_back([c] { return fromQs(c->currentText()); });
            control = c;
            break;
        }
        default: {
            auto* e = new QLineEdit(qs(shown), box);
            e->setMaxLength(width);
            g->addWidget(new QLabel(qs(slot.caption), box), row, 0);
            g->addWidget(e, row, 1);
            if (slot.kind == SlotKind::SignKey || slot.kind == SlotKind::CryptKey) {
                const Queue<tqExdKey>* keys =
                    slot.kind == SlotKind::SignKey ? ed.exd.PQSIGNEXT : ed.exd.PQCRYPTEXT;
                auto* owner = new QLabel(box);
                owner->setObjectName(qs(std::string("owner:") + slot.caption));
                auto show = [owner, keys, e] {
                    owner->setText(qs(ownerOf(keys, fromQs(e->text()))));
                };
                show();
                QObject::connect(e, &QLineEdit::textChanged, owner, show);
                g->addWidget(owner, row, 2);
            }
            ++row;
            k.values.push_back([e] { return fromQs(e->text()); });
            k.setters[slot.caption] = [e](std::string_view v) { e->setText(qs(v)); };
            control = e;
            if (k.base.lStep == 1 && slot.param == 3)
                connectFields.push_back(e);
            break;
        }
        }
        control->setObjectName(qs(slot.caption));
        control->setEnabled(enabled);
        k.controls.push_back(control);
    }
    if (k.base.lStep == 1) {
        auto* e = new QLineEdit(qs(password), box);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(31);
        e->setObjectName(u"Пароль"_qs);
        e->setEnabled(enabled);
        g->addWidget(new QLabel(qs("Пароль"), box), row, 0);
        g->addWidget(e, row++, 1);
        k.password = e;
        connectFields.push_back(e);
        auto* r = new QLabel(qs(resource), box);
        r->setObjectName(u"Ресурс"_qs);
        g->addWidget(new QLabel(qs("Ресурс"), box), row, 0);
        g->addWidget(r, row++, 1, 1, 2);
        if (connectFlag) {
            auto follow = [connectFlag, connectFields, enabled] {
                for (QWidget* w : connectFields)
                    w->setEnabled(enabled && connectFlag->isChecked());
            };
            follow();
            QObject::connect(connectFlag, &QCheckBox::toggled, box, follow);
        }
    }
    g->setColumnStretch(1, 1);
    k.box = box;
}

} // namespace

int editStepForm(cExdStepEditor& ed, cExdStepEditor::Mode mode, bool readOnly, ZN_EXDStep& rec,
                 std::string& password, QWidget* parent) {
    using Mode = cExdStepEditor::Mode;
    tqStepFormLoc loc;
    loc.ID = rec.ID;
    loc.ID_List = rec.ID_List;
    loc.lSort = rec.lSort;
    loc.lStatus = rec.lStatus;
    loc.fAbs = (rec.lFlag & 4) ? 1 : 0;
    const std::string storedPassword = rec.lStep == 1 ? ed.password(rec.ID) : std::string();

    // The key owners, the key carriers and the printers the panels offer.
    ed.exd.mLoadKeyLists(1);
    std::vector<std::string> printerNames;
    for (const printers::Printer& p : printers::list())
        printerNames.push_back(p.name);
    const std::string defaultPrinter = printers::defaultPrinter();
    std::vector<std::string> devices;
    bool devicesAsked = false;
    auto carriers = [&] {
        if (devicesAsked)
            return;
        devicesAsked = true;
        if (ed.exd.FWBOTHOERROR)
            return;
        tcWBotho& w = exdWBotho(ed.exd);
        int rc = w.mInit();
        if (rc == -1)
            ed.exd.FWBOTHOERROR = 1;
        if (rc != 0)
            return;
        for (const qVerbaDev& d : w.PQKEYDEV)
            devices.push_back(d.DEV.str());
    };
    std::string resource;
    if (rec.ID_List != 0) {
        ZN_EXDList form;
        if (ed.exd.journal().mGet_EXDList_rec(form, rec.ID_List) == 0)
            resource = form.szFN.str();
    }

    const char* title = mode == Mode::Insert   ? "Новый шаг"
                        : mode == Mode::Delete ? "Удаление шага"
                                               : "Шаг";
    kit::Window w(title, parent);
    w.setObjectName(u"StepForm"_qs);
    w.entry("ID", kit::field(loc, "ID"))->setEnabled(false);
    w.entry("ID_List", kit::field(loc, "ID_List"))->setEnabled(false);
    kit::Entry* sort = w.entry("Порядок", kit::field(loc, "lSort"));
    // The kinds of the step-kind table; a step's kind is fixed once chosen.
    std::vector<std::string> kinds;
    std::vector<int32_t> kindIds;
    int current = 0;
    if (ed.exd.PQSTEPS)
        for (const tqStepKind& k : *ed.exd.PQSTEPS) {
            if (k.ID == rec.lStep)
                current = int(kinds.size());
            kinds.push_back(std::to_string(k.ID) + " " + k.STR.str());
            kindIds.push_back(k.ID);
        }
    QComboBox* kind = w.drop("Шаг:", kinds, current);
    kind->setObjectName(u"StepKind"_qs);
    kind->setEnabled(mode == Mode::Insert && rec.lStep == 0);
    auto* host = new QWidget(&w);
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    w.add(host);
    const bool editable = mode != Mode::Delete;
    StepKindPanel panel;
    QPushButton* byDefault = w.button("По умолчанию", [&] {
        ZN_EXDStep q;
        cExdStepEditor::DefaultQuery(q);
        if (auto call = panel.setters.find("Вызов"); call != panel.setters.end())
            call->second(q.szParam1.view());
        if (auto into = panel.setters.find("Сохранить данные: Имя памяти");
            into != panel.setters.end())
            into->second(q.szParam2.view());
    });
    QWidget* active = w.check("Активна", kit::field(loc, "lStatus"));
    QWidget* abs = w.check("Запрос к АБС", kit::field(loc, "fAbs"));

    auto showPanel = [&] {
        const int32_t k =
            kindIds.empty() ? rec.lStep : kindIds[std::size_t(std::max(0, kind->currentIndex()))];
        if (panel.box) {
            delete panel.box;
            panel = StepKindPanel{};
        }
        panel.base = rec;
        panel.base.lStep = k;
        cExdStepEditor::ShowStepKindPanel(panel.base, mode == Mode::Insert, defaultPrinter);
        panel.shown = panel.base;
        ed.FromTokens(panel.shown);
        panel.panel = stepPanel(ed.exd, k);
        if (!panel.panel)
            panel.panel = &rawPanel();
        if (hasKind(*panel.panel, SlotKind::Device))
            carriers();
        buildPanel(ed, panel, host, editable, devices, printerNames, resource, storedPassword);
        hostLayout->addWidget(panel.box);
        panel.box->show();
        byDefault->setVisible(k == 16);
    };
    QObject::connect(kind, &QComboBox::currentIndexChanged, &w, [&](int) { showPanel(); });
    showPanel();
    if (mode == Mode::Delete)
        for (QWidget* field : std::initializer_list<QWidget*>{sort, active, abs, byDefault})
            field->setEnabled(false);
    QPushButton* ok = w.button("OK", [&] {
        if (!w.storeAll())
            return;
        w.closeWith(1);
    });
    ok->setEnabled(!readOnly);
    w.button("Отказ", [&] { w.closeWith(0); });
    if (mode == Mode::Delete)
        ok->setFocus();
    if (w.run() != 1)
        return 0;
    std::vector<std::string> edited;
    for (const auto& v : panel.values)
        edited.push_back(v());
    ZN_EXDStep out = applySlotEdits(panel.base, panel.shown, *panel.panel, edited);
    out.lSort = loc.lSort;
    out.lStatus = loc.lStatus;
    out.lFlag = loc.fAbs ? (rec.lFlag | 4) : (rec.lFlag & ~4);
    if (!kindIds.empty()) {
        const std::size_t at = std::size_t(std::max(0, kind->currentIndex()));
        out.lStep = kindIds[at];
        out.szStep = (*ed.exd.PQSTEPS)[at + 1].STR;
    }
    rec = out;
    password = panel.password ? fromQs(panel.password->text()) : std::string();
    return 1;
}

StepEditorWindow::StepEditorWindow(cExdStepEditor& ed, QWidget* parent)
    : kit::Window("Обработка формы (" + std::to_string(ed.formId) + ")", parent), ed_(ed) {
    moveOnWithEnter();
    std::vector<std::string> forms;
    int current = 0;
    for (const tqStepForm& f : ed_.forms) {
        if (f.ID == ed_.formId)
            current = int(forms.size());
        forms.push_back(f.SZTEXT.str());
    }
    forms_ = drop("Форма:", forms, current);
    forms_->setEnabled(!ed_.formFixed);
    QPushButton* refreshButton = button("Обновить", [this] {
        std::size_t at = std::size_t(forms_->currentIndex()) + 1;
        if (const tqStepForm* f = ed_.forms.get(at)) {
            ed_.formId = f->ID;
            if (f->ID != 0)
                ed_.formType = f->LTYPE;
        }
        ed_.RefreshStepList();
        refresh();
    });
    refreshButton->setToolTip(qs("После выбора нажмите \"Обновить\""));
    list_ = &list(shown_)
                 .column("lStatus", "Активно", "", 24)
                 .column("ID", "ID", "", 24)
                 .column("ID_List", "Форма", "", 24)
                 .column("lSort", "П", "", 16)
                 .column("lStep", "Шаг", "", 16)
                 .column("szStep", "Название", "", 120)
                 .column("szParam1", "szParam1", "", 160)
                 .column("szParam2", "szParam2", "", 100)
                 .column("szParam3", "szParam3", "", 100)
                 .column("lFlag", "l", "", 16);
    list_->onChoose([this](std::size_t) {
        EditStep(ed_.defaults() ? cExdStepEditor::Mode::View : cExdStepEditor::Mode::Change);
    });
    note_ = text("");
    insert_ = button(
        "Вставить", [this] { EditStep(cExdStepEditor::Mode::Insert); }, {},
        QKeySequence(Qt::Key_Insert));
    change_ = button(
        "Изменить", [this] { EditStep(cExdStepEditor::Mode::Change); }, {},
        QKeySequence(Qt::CTRL | Qt::Key_Return));
    delete_ = button(
        "Удалить", [this] { EditStep(cExdStepEditor::Mode::Delete); }, {},
        QKeySequence(Qt::Key_Delete));
    up_ = button(
        "Вверх", [this] { refresh(ed_.MoveStepUp(list_->current())); }, "Ctrl-Up");
    down_ = button(
        "Вниз", [this] { refresh(ed_.MoveStepDown(list_->current())); }, "Ctrl-Down");
    button(
        "Выход", [this] { closeWith(0); }, {}, QKeySequence(Qt::Key_Escape));
    onKey(this, QKeySequence(Qt::Key_Plus | Qt::KeypadModifier),
          [this] { EditStep(cExdStepEditor::Mode::Insert, true); });
    onKey(this, QKeySequence(Qt::CTRL | Qt::Key_Up),
          [this] { refresh(ed_.MoveStepUp(list_->current())); });
    onKey(this, QKeySequence(Qt::CTRL | Qt::Key_Down),
          [this] { refresh(ed_.MoveStepDown(list_->current())); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { popupMenu(list_->viewport()->mapToGlobal(at)); });
    kit::setListStyle(this, 10);
    refresh();
}

void StepEditorWindow::refresh(std::size_t select) {
    shown_.free();
    for (ZN_EXDStep s : ed_.steps) {
        s.szParam3 = ed_.shownParam3(s);
        shown_.add(s);
    }
    list_->refresh();
    if (!shown_.empty())
        list_->select(select ? std::min(select, shown_.records()) : 1);
    note_->setText(qs(ed_.note()));
    SetStepButtons();
}

void StepEditorWindow::SetStepButtons() {
    change_->setEnabled(ed_.canChange());
    delete_->setEnabled(ed_.canChange());
    insert_->setEnabled(ed_.canInsert());
    up_->setEnabled(!ed_.defaults());
    down_->setEnabled(!ed_.defaults());
}

void StepEditorWindow::EditStep(cExdStepEditor::Mode mode, bool copy) {
    using Mode = cExdStepEditor::Mode;
    if (!ed_.mayEdit()) {
        closeWith(0);
        return;
    }
    if (ed_.defaults() && mode != Mode::View)
        mode = Mode::View;
    const std::size_t row = list_->current();
    ZN_EXDStep rec;
    if (mode != Mode::Insert || copy) {
        const ZN_EXDStep* at = ed_.steps.get(row);
        if (!at) {
            if (mode != Mode::Insert) {
                message("Ошибка чтения записи",
                        "Шаг под курсором не найден в списке.||Подробности: Error to get records");
                return;
            }
        } else {
            rec = *at;
        }
        if (rec.ID == 0 && mode != Mode::View && mode != Mode::Insert)
            return;
        // What is edited is the step as the file holds it now, not the row as once listed.
        if (mode != Mode::View && rec.ID != 0 && !ed_.ReadStep(rec.ID, rec))
            return;
    }
    if (mode == Mode::Insert) {
        if (!copy)
            rec = ZN_EXDStep{};
        rec.ID = 0;
        rec.ID_List = ed_.formId;
        rec.lStatus = 1;
    }
    std::string password;
    if (editStepForm(ed_, mode, mode == Mode::View || ed_.defaults(), rec, password, this) != 1)
        return;
    int32_t id = ed_.SaveStep(mode, rec, password);
    if (id == 0)
        return;
    refresh(mode == Mode::Change ? row : ed_.rowAfter(id));
}

void StepEditorWindow::popupMenu(QPoint at) {
    int choice = kit::popup("Импортировать шаги из другой формы|-|Переместить Вверх\tCtrl-Up|"
                            "Переместить Вниз\tCtrl-Down|-|Очистить все шаги|Заполнить по "
                            "умолчанию",
                            this, at);
    switch (choice) {
    case 1: {
        std::vector<std::string> names;
        std::vector<int32_t> ids;
        for (const tqStepForm& f : ed_.forms)
            if (f.ID != 0 && f.ID != ed_.formId) {
                names.push_back(f.SZTEXT.str());
                ids.push_back(f.ID);
            }
        kit::Window pick("Импорт из другой формы", this);
        QComboBox* from = pick.drop("Название формы", names, 0);
        pick.button("Выбрать", [&] { pick.closeWith(1); });
        pick.button("Выход", [&] { pick.closeWith(0); });
        if (pick.run() == 1 && !ids.empty())
            ed_.ImportSteps(ids[std::size_t(from->currentIndex())]);
        refresh();
        break;
    }
    case 2:
        refresh(ed_.MoveStepUp(list_->current()));
        break;
    case 3:
        refresh(ed_.MoveStepDown(list_->current()));
        break;
    case 4:
        ed_.ClearAllSteps();
        refresh();
        break;
    case 5:
        ed_.FillDefaultSteps();
        refresh();
        break;
    default:
        break;
    }
}

} // namespace tq
