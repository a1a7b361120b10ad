/*
 * Reads a text file of names, classifies each one into a key and lists the pairs. Opening a row
 * parses its name again in full and shows the parts in a separate read-only window. Reloading
 * replaces the whole list, and the constructor does it once, after the view exists.
 */
#include "regulators/tax/ui/tax_okud_window.h"

#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_names.h"

#include <QRadioButton>

namespace tq::modules::tax {

namespace {

// A list file is a short text of names: a larger one is not a list of names.
constexpr uint64_t kMaxListFile = 1024 * 1024;
// Names after the first 10000 are not listed.
constexpr std::size_t kMaxNames = 10000;

// The classification of one name, shown read-only.
class NameView : public kit::Window {
public:
    // Everything is copied into labels here, so `g` needs to live only until the constructor
    // returns.
    NameView(const G440P_FT& g, QWidget* parent) : kit::Window("Разбор имени файла", parent) {
        moveOnWithEnter();
        text("OKUD: " + g.SZOKUD.str());
        text("Файл: " + g.SZFN.str());
        text("Тип:");
        for (int32_t kind = 1; kind <= 4; ++kind) {
            auto* option = new QRadioButton(qs(nameKindText(kind)), this);
            // A kind outside 1 to 4 leaves all four buttons unchecked.
            option->setChecked(g.LTYPE == kind);
            option->setEnabled(false);
            add(option, kind > 1);
        }
        text("Банк: " + g.SZCODEBANK.str());
        text("Налоговая: " + g.SZCODENALOG.str());
        text("Отправлен " + g.SZDATESENT.str());
        text("Дата: " + g.SZDATE.str());
        text("NNN: " + g.SZNNN.str());
        text("Sender: " + g.SZSENDER.str());
        text("Receiver: " + g.SZRECEIVER.str());
        text("Ext: " + g.SZEXT.str());
        text("Descr: " + g.SZDESCR.str());
        text("Ответ на " + g.SZREPLYON.str());
        button("Закрыть", [this] { closeWith(0); });
    }
};

} // namespace

TaxOkudWindow::TaxOkudWindow(std::string listFile, QWidget* parent)
    : kit::Window("Разбор имени файла", parent), listFile_(std::move(listFile)) {
    moveOnWithEnter();
    view_ = &list(names_).column("SZFN", "Файл", "", 150).column("SZOKUD", "ОКУД", "", 80);
    view_->onChoose([this](std::size_t pos) { showName(pos); });
    button("Обновить", [this] { reload(); });
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    reload();
}

void TaxOkudWindow::reload() {
    // Emptied before the file is tried, so a failed read shows an empty list and not the old
    // names.
    names_.free();
    fs::Info info;
    std::string text;
    // The size is tested before the read, so a file over the limit is not loaded into memory.
    if (!fs::stat(listFile_, info) || info.size > kMaxListFile || !fs::readAll(listFile_, text)) {
        message("", "Список имен файлов не прочитан: " + listFile_ +
                        " (текстовый файл до 1 Мб, одно имя в строке)");
        view_->refresh();
        return;
    }
    // For "A\r\n\nB" the passes give "A" with its "\r" cut off, a blank that is skipped, and "B",
    // which ends at the end of the text because no line break follows.
    for (std::size_t at = 0; at < text.size() && names_.records() < kMaxNames;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view name(text.data() + at, end - at);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        // Moves on before the blank test; after it, a blank line would be read forever.
        at = end + 1;
        if (name.empty())
            continue;
        tqOkudTest row;
        row.SZFN = name;
        // The key is taken from the stored field, the same text that showName() parses later.
        row.SZOKUD = mGetFileOKUD(row.SZFN.view());
        names_.add(row);
    }
    view_->refresh();
}

void TaxOkudWindow::showName(std::size_t pos) {
    const tqOkudTest* row = names_.get(pos);
    if (!row)
        return;
    G440P_FT g;
    mParseFileName440(row->SZFN.view(), 0, g);
    NameView(g, this).run();
}

} // namespace tq::modules::tax
