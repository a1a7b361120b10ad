#include "exchange/core/ui/qar_view_window.h"

#include "platform/picture.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tq {

namespace {

QPlainTextEdit* textBox(QWidget* parent, const std::string& text) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    t->setFont(courier);
    t->setPlainText(qs(text));
    return t;
}

bool isArj(std::string_view s) {
    return s.size() >= 2 && (unsigned char)s[0] == 0x60 && (unsigned char)s[1] == 0xEA;
}

} // namespace

QArViewWindow::QArViewWindow(cEXD& exd, const QAR& entry, QWidget* parent)
    : kit::Window("mView_qAR Запись", parent), exd_(exd), entry_(entry) {
    if (entry.PTR && entry.LSIZE > 0)
        content_.assign(entry.PTR, std::size_t(entry.LSIZE));
    sheet_ = tabs();

    // Every field of the entry with its name, and the name of the entry's type.
    std::string typeName;
    if (exd_.PQTYPE)
        for (const tqFormType& t : *exd_.PQTYPE)
            if (t.ID == entry.LTYPE)
                typeName = t.SZDESC.str();
    std::string fields;
    const RecordDesc& d = descriptor<QAR>();
    for (int i = 1; i <= int(d.count()); ++i) {
        const FlatField* f = d.at(i);
        if (f->f->kind == Kind::Group)
            continue;
        std::string v = d.get(&entry, i);
        if (v.size() > 200)
            v = v.substr(0, 200) + "...";
        fields += f->f->label + ": " + v + "\n";
        if (f->f->label == "LTYPE")
            fields += "  (" + typeName + ")\n";
    }
    kit::Form& general = tab("Общее");
    general.add(textBox(general.host(), fields));

    if (!content_.empty() && !isArj(content_)) {
        kit::Form& text = tab("Текст");
        text.text("Размер: " + std::to_string(content_.size()));
        text.add(textBox(text.host(), content_));
        text.button("Печать", [this] { print(); });
        text.text(entry.SZUV.str());
        QPushButton* tbsvk = text.button("Создать запись об архиве в ТБСВК", [] {
            message("ТБСВК", "Запись об архиве в ТБСВК|Модуль не подключен", Icon::Warning);
        });
        text.text("(только для MSSQL версии ТБСВК)");
        tbsvk->setVisible(entry.LTYPE == 13);
    }
    kit::Form& org = tab("Org");
    org.add(textBox(org.host(), entry.SZORIGINBUFF.str()));
    if (isArj(content_) && entry.ARJPTR && entry.ARJSIZE > 0 && exd_.PCARJ) {
        std::string arj(entry.ARJPTR, std::size_t(entry.ARJSIZE));
        std::vector<tqArjMember> rows;
        exd_.PCARJ->mListMembers(arj, rows);
        for (const tqArjMember& m : rows) {
            tqArjRow r;
            r.NAME = m.name;
            r.SIZE = int32_t(std::min<uint32_t>(m.size, 0x7fffffff));
            r.DATE = m.date;
            r.TIME = m.time;
            members_.add(r);
        }
        tab("ARJ")
            .list(members_)
            .column("NAME", "Файл", "", 160)
            .column("SIZE", "Размер исходный", "@n12", 50)
            .column("DATE", "Дата", "@d6.", 44)
            .column("TIME", "Время", "@t4", 30);
    }
    // The territorial office's notice on the archive, when a handler read one.
    if (entry.PQARJLISTOFFILE) {
        const tqTxtUvOnArj& u = entry.GTXT_UVONARJ;
        kit::Form& uv = tab("Уведомление ТУ");
        auto row = [&](std::string_view label, const std::string& value) {
            uv.text(std::string(label) + " " + value);
        };
        row("Дата получения архивного файла уполномоченного банка:",
            formatPicture("@d6.", std::to_string(u.LDATEARJ)));
        row("Время получения архивного файла уполномоченного банка:",
            formatPicture("@t4", std::to_string(u.LTIMEARJ)));
        row("Регистрационный номер уполномоченного банка (порядковый номер филиала):",
            u.SZBANKREG.str());
        row("ARJ Файл:", u.SZFNARJ.str());
        row("Размер:", std::to_string(u.LFILESIZE));
        row("содержит файлов:", std::to_string(u.NREC));
        row("Результат:", u.SZRESULT.str());
        row("Дата направления уведомления:", formatPicture("@d6.", std::to_string(u.LDATEUV)));
        row("Время направления уведомления:", formatPicture("@t4", std::to_string(u.LTIMEUV)));
        row("Обработчик:", u.SZOPER.str());
        row("Телефон:", u.SZPHONES.str());
    }
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 460), kit::dialogUnitsY(this, 300));
}

bool QArViewWindow::tabShown(std::string_view title) const {
    for (int i = 0; i < sheet_->count(); ++i)
        if (sheet_->tabText(i) == qs(title))
            return sheet_->isTabVisible(i);
    return false;
}

void QArViewWindow::print() {
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (exd_.mPrintSetupWindow("Печать отчета", printer, copies, preview) == 0)
        return;
    report::Report r;
    r.title = "Печать отчета";
    const report::Font courier{"Courier New", 9};
    report::Page* page = &r.addPage();
    int y = 600;
    std::size_t pos = 0;
    while (pos < content_.size()) {
        std::size_t end = content_.find('\n', pos);
        std::string line =
            content_.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (y > 11000) {
            page = &r.addPage();
            y = 600;
        }
        page->text(600, y, 7100, 170, line, courier);
        y += 170;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    if (preview && kit::ReportPreview(r, this) != 1)
        return;
    for (int32_t i = 0; i < std::max<int32_t>(copies, 1); ++i)
        kit::printReport(r);
}

void QArViewWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_O && (e->modifiers() & Qt::ControlModifier)) {
        std::string text = entry_.SZORIGINBUFF.str().substr(0, 128000);
        message(std::to_string(text.size()), text, Icon::Information);
        e->accept();
        return;
    }
    kit::Window::keyPressEvent(e);
}

int qArViewWindow(cEXD& exd, const QAR& entry) {
    QArViewWindow w(exd, entry);
    w.run();
    return 0;
}

} // namespace tq
