/*
 * Carries a record window from field setup to the final save. A derived constructor loads its
 * record, calls spreadFlag(), adds fields and calls finish() last; confirm() later copies the
 * entries back and calls the derived save(). fields_ collects the widgets that a delete disables,
 * while checks_ holds the flag bits between spreading and packing.
 */
#include "crypto/ui/skzi_record_window.h"

#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <QPushButton>

#include <cctype>

namespace tq {

namespace {

} // namespace

SkziRecordWindow::SkziRecordWindow(int32_t action, std::string suffix, QWidget* parent)
    : kit::Window("Изменение Записи", parent), action_(action), suffix_(std::move(suffix)) {}

kit::Entry* SkziRecordWindow::entryOf(std::string_view label) const {
    auto it = byLabel_.find(asciiUpper(label));
    return it == byLabel_.end() ? nullptr : it->second;
}

kit::Entry* SkziRecordWindow::field(kit::Form& f, std::string_view prompt, kit::FieldRef ref,
                                    std::string_view picture, int width) {
    kit::Entry* e = f.entry(prompt, ref, picture, width);
    // Keyed by the bound field's label in upper case, not by the visible prompt; entryOf() folds
    // its argument the same way, so "szName" and "SZNAME" find the same entry.
    if (ref.valid())
        byLabel_[asciiUpper(ref.desc->at(ref.index)->f->label)] = e;
    fields_.push_back(e);
    return e;
}

void SkziRecordWindow::spreadFlag(int32_t flag) {
    checks_.BIT0 = flag & 1;
    checks_.BIT1 = (flag >> 1) & 1;
}

// Replaces only the bits that have a box. With bits_ 2, flag 13 and only BIT1 ticked, the mask is
// 3: 13 without its low two bits is 12, and adding 2 gives 14.
int32_t SkziRecordWindow::packFlag(int32_t flag) const {
    uint32_t mask = bits_ >= 2 ? 3u : 1u;
    uint32_t bits = static_cast<uint32_t>(checks_.BIT0 ? 1 : 0) | (checks_.BIT1 ? 2u : 0u);
    return static_cast<int32_t>((static_cast<uint32_t>(flag) & ~mask) | (bits & mask));
}

void SkziRecordWindow::setTitle(std::string_view title) {
    setWindowTitle(qs(std::string(title) + suffix_));
}

// Must come after the fields are added, since a delete disables just what fields_ holds by then,
// and before refuseDelete(), which needs yes_.
void SkziRecordWindow::finish() {
    yes_ = button("Да", [this] { confirm(); });
    button("Отказ", [this] { closeWith(0); });
    switch (action_) {
    case 1:
        setTitle("Новая Запись");
        break;
    case 3:
        setTitle("Удаление Записи");
        for (QWidget* w : fields_)
            w->setEnabled(false);
        yes_->setFocus();
        break;
    default:
        setTitle("Изменение Записи");
        break;
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// The enabled test matters because confirm() is public: after refuseDelete() a direct call must
// not reach save() either.
void SkziRecordWindow::confirm() {
    if (!yes_->isEnabled())
        return;
    if (!storeAll())
        return;
    // A save that failed has said why; the window stays so that nothing typed is lost.
    if (save() != 0)
        closeWith(1);
}

void SkziRecordWindow::childUpdate(kit::ListView& list, int32_t action,
                                   const std::function<void()>& reload,
                                   const std::function<std::size_t()>& rows,
                                   const std::function<int32_t(std::size_t)>& idAt,
                                   const std::function<int32_t(int32_t)>& edit) {
    std::size_t pos = list.current();
    if (pos == 0 && action != 1) {
        message("Ошибка чтения записи",
                "Запись в списке не выбрана.||Подробности: Error to get records|Update routine",
                Icon::Error, BtnOk, BtnOk);
        return;
    }
    // With no row highlighted only an insert gets this far, and it passes 0.
    int32_t id = pos ? idAt(pos) : 0;
    if (edit(id) != 0) {
        reload();
        std::size_t n = rows();
        if (action == 1 && n > 0) {
            list.select(n);
        } else if (action == 3) {
            // Looks for the first remaining row whose ID is below the deleted one, so the
            // highlight lands near the gap when rows run from high to low.
            for (std::size_t p = 1; p <= n; ++p)
                if (idAt(p) < id) {
                    list.select(p);
                    break;
                }
        }
    }
    list.setFocus();
}

void SkziRecordWindow::refuseDelete() {
    yes_->setEnabled(false);
    // Bypasses setTitle(), so the table's suffix is not appended to this message.
    setWindowTitle(qs("Удаление невозможно - есть дочерние записи"));
}

int SkziRecordWindow::run() {
    // Any closing value other than 1 is reported as 0, so callers can treat the result as saved or
    // not saved.
    return kit::Window::run() == 1 ? 1 : 0;
}

} // namespace tq
