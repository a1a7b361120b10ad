/*
 * Shows a tree of file pairs with their documents, levels taken from LLEVEL, and acts on its rows.
 * Choosing a document row finds its key through the shared document tree and opens the payment.
 * The context menu and the F8 and F9 keys meet in toABS, which sends one of the row's two files to
 * the core system. The rows are the caller's and must outlive the window.
 */
#include "ufebs/workplace/ui/nop_files_window.h"

#include "platform/ui/popup.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/ed_tree.h"

#include <QShortcut>

#include <cstdlib>
#include <mutex>

namespace tq {

NopFilesWindow::NopFilesWindow(cUFEBC& u, Queue<tqNopFileRow>& rows, std::size_t current,
                               QWidget* parent)
    : kit::Window("НОП 2 АБС", parent), u_(u), rows_(rows) {
    moveOnWithEnter();
    tree_ = &tree(rows_, "LLEVEL");
    tree_->column("SZSTR", "Файл ED1**", "", 160)
        .column("ID_FILE1", "File1", "", 30)
        .column("ID_FILE2", "File2", "", 30)
        .column("RSUM", "Сумма", "@n-15.2B", 70)
        .column("SZDESC", "Файл ED206", "", 200);
    tree_->onChoose([this](std::size_t pos) {
        const tqNopFileRow* r = rows_.get(pos);
        // Choosing a row of another level opens nothing.
        if (!r || r->LLEVEL != 2)
            return;
        gEDRef k;
        {
            // The shared tree is read under the owner lock and the key is copied out. The lock is
            // released at the end of this block, so it is not held while the payment is being
            // shown.
            std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
            const tqURow* t = edTree(u_).PQU.get(static_cast<std::size_t>(r->RECPTR));
            // RECPTR must still lead to a level 3 row of that tree; the level is compared without
            // its sign, so 3 and -3 both pass.
            if (!t || std::abs(t->LEVEL) != 3)
                return;
            k.EDNO = t->EDNO;
            k.EDDATE = t->EDDATE;
            k.EDAUTHOR = t->EDAUTHOR.view();
        }
        u_.mViewEPD_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
    });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        const int n = kit::popup("Файл c EPD в АБС\tF8|Файл c ED206 в АБС\tF9", this,
                                 tree_->viewport()->mapToGlobal(p));
        if (n == 1 || n == 2)
            toABS(n);
    });
    // The numbers match the order of the menu items: 1 is F8 and SZFILE1, 2 is F9 and SZFILE2.
    for (int which : {1, 2}) {
        auto* s = new QShortcut(QKeySequence(which == 1 ? Qt::Key_F8 : Qt::Key_F9), this);
        connect(s, &QShortcut::activated, this, [this, which] { toABS(which); });
    }
    if (current)
        tree_->select(current);
    endRows();
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(760, 420);
}

void NopFilesWindow::toABS(int which) {
    const tqNopFileRow* r = rows_.get(tree_->current());
    if (!r)
        return;
    NopFiles::toABS(u_, which == 1 ? r->SZFILE1.view() : r->SZFILE2.view());
}

} // namespace tq
