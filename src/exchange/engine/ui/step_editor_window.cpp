#include "exchange/engine/ui/step_editor_window.h"

#include "exchange/core/exd.h"
#include "platform/text_trim.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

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
    cstring<255> szParam1, szParam2, szParam3;
    cstring<32> szPassword;
};

TQ_RECORD(tqStepFormLoc, TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lSort), TQ_FIELD(lStatus),
          TQ_FIELD(fAbs), TQ_FIELD(szParam1), TQ_FIELD(szParam2), TQ_FIELD(szParam3),
          TQ_FIELD(szPassword))

int editStepForm(cExdStepEditor& ed, cExdStepEditor::Mode mode, bool readOnly, ZN_EXDStep& rec,
                 std::string& password, QWidget* parent) {
    using Mode = cExdStepEditor::Mode;
    ZN_EXDStep shown = rec;
    ed.FromTokens(shown);
    cExdStepEditor::ShowStepKindPanel(shown, mode == Mode::Insert);
    tqStepFormLoc loc;
    loc.ID = shown.ID;
    loc.ID_List = shown.ID_List;
    loc.lSort = shown.lSort;
    loc.lStatus = shown.lStatus;
    loc.fAbs = (shown.lFlag & 4) ? 1 : 0;
    loc.szParam1 = shown.szParam1;
    loc.szParam2 = shown.szParam2;
    loc.szParam3 = shown.szParam3;
    if (shown.lStep == 1)
        loc.szPassword = ed.password(shown.ID);

    const char* title = mode == Mode::Insert   ? "Новый шаг"
                        : mode == Mode::Delete ? "Удаление шага"
                                               : "Шаг";
    kit::Window w(title, parent);
    w.entry("ID", kit::field(loc, "ID"))->setEnabled(false);
    w.entry("ID_List", kit::field(loc, "ID_List"))->setEnabled(false);
    kit::Entry* sort = w.entry("Порядок", kit::field(loc, "lSort"));
    // The kinds of the step-kind table; a step's kind is fixed once chosen.
    std::vector<std::string> kinds;
    std::vector<int32_t> kindIds;
    int current = 0;
    if (ed.exd.PQSTEPS)
        for (const tqStepKind& k : *ed.exd.PQSTEPS) {
            if (k.ID == shown.lStep)
                current = int(kinds.size());
            kinds.push_back(std::to_string(k.ID) + " " + k.STR.str());
            kindIds.push_back(k.ID);
        }
    QComboBox* kind = w.drop("Шаг:", kinds, current);
    kind->setEnabled(mode == Mode::Insert && shown.lStep == 0);
    QLabel* caption = w.text("");
    kit::Entry* p1 = w.entry("szParam1", kit::field(loc, "szParam1"), "", 300);
    kit::Entry* p2 = w.entry("szParam2", kit::field(loc, "szParam2"), "", 300);
    kit::Entry* p3 = w.entry("szParam3", kit::field(loc, "szParam3"), "", 300);
    kit::Entry* pass = w.entry("Пароль", kit::field(loc, "szPassword"), "", 120);
    pass->setEchoMode(QLineEdit::Password);
    QPushButton* byDefault = w.button("По умолчанию", [&] {
        ZN_EXDStep q;
        cExdStepEditor::DefaultQuery(q);
        p1->setText(qs(q.szParam1.view()));
        p2->setText(qs(q.szParam2.view()));
    });
    w.check("Активна", kit::field(loc, "lStatus"));
    w.check("Запрос к АБС", kit::field(loc, "fAbs"));
    auto showPanel = [&] {
        int32_t k = kindIds.empty() ? shown.lStep : kindIds[std::size_t(kind->currentIndex())];
        cExdStepEditor::Panel p = cExdStepEditor::panel(k);
        caption->setText(qs(p.caption));
        p1->setToolTip(qs(p.param1));
        p2->setToolTip(qs(p.param2));
        p3->setToolTip(qs(p.param3));
        p1->setPlaceholderText(qs(p.param1));
        p2->setPlaceholderText(qs(p.param2));
        p3->setPlaceholderText(qs(p.param3));
        pass->setVisible(k == 1);
        byDefault->setVisible(k == 16);
    };
    QObject::connect(kind, &QComboBox::currentIndexChanged, &w, [&](int) { showPanel(); });
    showPanel();
    if (mode == Mode::Delete)
        for (QWidget* c :
             {static_cast<QWidget*>(sort), static_cast<QWidget*>(p1), static_cast<QWidget*>(p2),
              static_cast<QWidget*>(p3), static_cast<QWidget*>(pass)})
            c->setEnabled(false);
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
    rec.lSort = loc.lSort;
    rec.lStatus = loc.lStatus;
    rec.lFlag = loc.fAbs ? (rec.lFlag | 4) : (rec.lFlag & ~4);
    rec.szParam1 = loc.szParam1;
    rec.szParam2 = loc.szParam2;
    rec.szParam3 = loc.szParam3;
    if (!kindIds.empty()) {
        rec.lStep = kindIds[std::size_t(kind->currentIndex())];
        rec.szStep = (*ed.exd.PQSTEPS)[std::size_t(kind->currentIndex()) + 1].STR;
    }
    password = loc.szPassword.str();
    return 1;
}

StepEditorWindow::StepEditorWindow(cExdStepEditor& ed, QWidget* parent)
    : kit::Window("Обработка формы (" + std::to_string(ed.formId) + ")", parent), ed_(ed) {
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
                message("Update routine", "Error to get records");
                return;
            }
        } else {
            rec = *at;
        }
        if (rec.ID == 0 && mode != Mode::View && mode != Mode::Insert)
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
