/*
 * Turns a parsed tag queue into reader source and shows the result on four tabs. The constructor
 * ties the lists and the tree to queues inside the window's own generator, so create() has to
 * refresh them after each run. Moving through the group tree fills the two boxes under it from the
 * group at that position, and choosing a group shows its type in a message.
 */
#include "common/ui/xml_gen_window.h"

#include "common/ui/monospace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace tq {

namespace {

QPlainTextEdit* newTextBox(QWidget* parent) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    t->setFont(monospaceFont());
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    return t;
}

} // namespace

// Keeps only a reference to the queue, which must outlive the window, as create() reads it at each
// press.
XmlGenWindow::XmlGenWindow(const tqXML& q, QWidget* parent)
    : kit::Window("cXML.mGenSource", parent), q_(q) {
    using namespace kit;
    form_.SZCLASS = "cED8xx";

    prefix_ = entry("Префикс", field(form_, "SZPREFIX"), "", 120);
    class_ = entry("Имя класса", field(form_, "SZCLASS"), "", 120);
    // The two short fields stand beside their prompts.
    for (QObject* o : host()->layout()->children())
        if (auto* rows = qobject_cast<QGridLayout*>(o)) {
            rows->setAlignment(prefix_, Qt::AlignLeft);
            rows->setAlignment(class_, Qt::AlignLeft);
        }

    Form& data = tab("Данные");
    text_ = newTextBox(data.host());
    data.add(text_);

    names_ = &tab("Переменные")
                  .list(gen_.QNAMES)
                  .column("LATIN", "Переменная", "", 140)
                  .column("TAG", "Значение", "", 140);

    Form& groupPage = tab("Группа");
    groups_ = &groupPage.tree(gen_.QGROUPS, "LEVEL")
                   .column("NAME", "Группа", "", 120)
                   .column("DECL", "Значение", "", 300)
                   .onSelect([this](std::size_t pos) { showGroup(pos); })
                   .onChoose([this](std::size_t pos) { tellType(pos); });
    auto* texts = new QWidget(groupPage.host());
    auto* row = new QHBoxLayout(texts);
    row->setContentsMargins(0, 0, 0, 0);
    type_ = newTextBox(texts);
    code_ = newTextBox(texts);
    // Stretch 2 against 3: of 500 pixels shared out, the type gets 200 and the code 300.
    row->addWidget(type_, 2);
    row->addWidget(code_, 3);
    groupPage.add(texts);

    groupNames_ = &tab("Список Групп").list(gen_.QGROUPNAMES).column("NAME", "Группа", "", 140);

    button("Создать", [this] { create(); });
    button("Выход", [this] { closeWith(0); });

    setListStyle(this, 10);
    enter2Tab(this);
    resize(820, 580);
}

void XmlGenWindow::create() {
    // If the entries can't be stored, the previous result stays on screen.
    if (!storeAll())
        return;
    gen_.mGenerate(q_, form_.SZPREFIX.view(), form_.SZCLASS.view());
    text_->setPlainText(qs(gen_.TEXT));
    names_->refresh();
    groupNames_->refresh();
    groups_->refresh();
    // Cleared here because a run that yields no groups would otherwise leave the former group's
    // text standing.
    type_->clear();
    code_->clear();
    if (gen_.QGROUPS.records()) {
        // Queue positions count from 1, so this is the first group.
        groups_->select(1);
        showGroup(1);
    }
}

// A position with no group empties both boxes.
void XmlGenWindow::showGroup(std::size_t pos) {
    const tqXMLGenGroup* g = gen_.QGROUPS.get(pos);
    type_->setPlainText(g ? qs(g->TYPE.view()) : QString());
    code_->setPlainText(g ? qs(g->CODE.view()) : QString());
}

void XmlGenWindow::tellType(std::size_t pos) {
    if (const tqXMLGenGroup* g = gen_.QGROUPS.get(pos))
        message(g->NAME.view(), "Тип группы " + g->NAME.str() + ":|" + g->TYPE.str(), Icon::Information,
                BtnOk, BtnOk);
}

} // namespace tq
