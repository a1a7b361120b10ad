#include "exchange/core/ui/ini_view_window.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/ini.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tq {

namespace {

// A settings file is a few kilobytes; anything far larger is not one, and is neither shown
// nor overwritten.
constexpr uint64_t kMaxIniSize = 1u << 20;

// The box names what failed; the file layer's own text follows "Подробности:".
void fileFault(std::string_view caption, std::string_view lead, std::string_view method,
               std::string_view name, Status st) {
    error(caption, std::string(lead) + "||Подробности: " + std::string(method) +
                       "|Error CreateFile " + std::string(name) + "|" +
                       cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
}

} // namespace

IniViewWindow::IniViewWindow(cEXD& exd, QWidget* parent)
    : kit::Window("Просмотр", parent), exd_(exd) {
    moveOnWithEnter();
    setObjectName(u"IniViewWindow"_qs);
    const std::string name = exd_.INIFILE.str();
    std::string text;
    // A missing file is shown empty and is created by "Сохранить"; a file that is there but
    // cannot be read is not overwritten with an empty text.
    bool writable = true;
    if (fs::exists(name)) {
        uint64_t size = 0;
        fs::File f;
        Status st = f.open(name, fs::Mode::Read);
        if (st)
            st = f.size(size);
        if (st && size > kMaxIniSize)
            st = Status(8); // not enough memory for a text of that size
        std::size_t got = 0;
        if (st) {
            text.resize(static_cast<std::size_t>(size));
            if (Status r = f.read(text.data(), text.size(), got); !r)
                st = r;
            text.resize(got);
        }
        if (!st) {
            fileFault("Файл настроек не прочитан",
                      "Файл настроек не прочитан: он показан пустым и не может быть сохранен.",
                      "tcIO.File2Buff", name, st);
            text.clear();
            writable = false;
        }
    }
    crlf_ = text.find("\r\n") != std::string::npos;
    std::string shown;
    for (char c : text)
        if (c != '\r')
            shown += c;
    text_ = new QPlainTextEdit(qs(shown), this);
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::Monospace);
    text_->setFont(courier);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    add(text_);
    save_ = button("Сохранить", [this] { save(); });
    save_->setEnabled(writable);
    if (!writable)
        save_->setToolTip(qs("Файл настроек не прочитан: сохранить его поверх нельзя"));
    button(
        "Закрыть", [this] { closeWith(0); }, {}, QKeySequence(Qt::Key_Escape));
    resize(640, 480);
}

bool IniViewWindow::save() {
    const std::string name = exd_.INIFILE.str();
    std::string text;
    for (char c : fromQs(text_->toPlainText())) {
        if (c == '\n' && crlf_)
            text += '\r';
        text += c;
    }
    if (Status st = ini::replaceFile(name, text); !st) {
        fileFault("Файл настроек не записан", "Изменения файла настроек не сохранены.",
                  "tcIO.Buff2File", name, st);
        return false;
    }
    return true;
}

} // namespace tq
