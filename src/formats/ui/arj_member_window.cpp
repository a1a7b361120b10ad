/*
 * Shows an unpacked member in a read-only text box and passes the same entry and bytes to the
 * archive object's external view on request.
 */
#include "formats/ui/arj_member_window.h"

#include "formats/arj/unarj.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <string_view>

namespace tq {

// The entry and the block are held by reference, not copied, so both must stay alive until the
// window is gone.
ArjMemberWindow::ArjMemberWindow(cUnArj& arj, const qArjList& entry, const std::string& block,
                                 QWidget* parent)
    : kit::Window("Просмотр", parent), arj_(arj), entry_(entry), block_(block) {
    text(entry_.SZFN.view());
    endRows();
    text_ = new QPlainTextEdit(host());
    QFont f(u"Courier New"_qs);
    f.setStyleHint(QFont::TypeWriter);
    text_->setFont(f);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A member is shown as text up to its first NUL, as a C string would read it.
    text_->setPlainText(qs(std::string_view(block_.c_str())));
    v_->addWidget(text_, 1);

    button("Выход", [this] { closeWith(0); });
    button(
        "Просмотр", [this] { viewExternal(); }, "Просмотр внешним кодом");

    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 240));
}

void ArjMemberWindow::viewExternal() {
    // A nonzero result closes the window and becomes its own result; on 0 the window stays open.
    if (int rc = arj_.mARJ_ExternalView(entry_, block_); rc != 0)
        closeWith(rc);
}

} // namespace tq
