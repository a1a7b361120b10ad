/*
 * Edits the copy folders of one message kind on a private copy of the caller's record. The
 * constructor builds six numbered lines (tick box, folder field, pick button) bound to work_, then
 * disables, hides or renames them according to kind_. Ticks and picked folders reach work_ as they
 * happen, typed text when its field is stored, and only "Да" writes work_ back to entry_. That
 * record is held by reference, so it has to outlive the window.
 */
#include "exchange/core/ui/ext_paths_window.h"

#include "platform/fs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tq {

ExtPathsWindow::ExtPathsWindow(tqFtsExt& entry, int32_t kind, std::string root, QWidget* parent)
    : kit::Window("Дополнительные пути", parent), entry_(entry), work_(entry), kind_(kind),
      root_(std::move(root)) {
    setWindowTitle(windowTitle() + qs(ExdExtPaths::kindSuffix(kind)));
    QLabel* first = text("Копии файлов (при отправке):");
    line(1, "- исходного сообщения в", true);
    line(2, "- подписанного сообщения в", true);
    line(6, "- зашифров. сообщения в", false, true);
    line(3, "- транспортного файла в", true);
    text("Копии файлов (при разборе):");
    line(4, "- ответы (XML) для импорта в", false);
    use_[4]->setToolTip(qs("Ответ ФНС в формате XML (2-ая отбойка)"));
    line(5, "- квитанции на архив в", false);
    use_[5]->setToolTip(qs("Уведомление на архив от ТУ (1-ая отбойка)"));
    override_ = check("Замещать исходное сообщение подписанным и зашифрованным",
                      kit::field(work_, "FFTS_ORIGINEOVERRIDE"));
    remove_ =
        check("Удалять исходное сообщение после отправки", kit::field(work_, "FFTS_ORIGINEREMOVE"));
    // The two boxes exclude each other. Unticking the other box reaches its handler with on ==
    // false, which does nothing, so the handlers cannot call each other endlessly.
    connect(override_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            remove_->setChecked(false);
    });
    connect(remove_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            override_->setChecked(false);
    });

    auto enableLine = [this](int n, bool on) {
        use_[std::size_t(n)]->setEnabled(on);
        path_[std::size_t(n)]->setEnabled(on);
        if (lookup_[std::size_t(n)])
            lookup_[std::size_t(n)]->setEnabled(on);
    };
    // A hidden line is disabled as well, but its widgets stay in the arrays, so indexing them by
    // line number still works.
    auto hideLine = [this, enableLine](int n) {
        enableLine(n, false);
        use_[std::size_t(n)]->setVisible(false);
        path_[std::size_t(n)]->setVisible(false);
        if (lookup_[std::size_t(n)])
            lookup_[std::size_t(n)]->setVisible(false);
    };
    if (kind_ == 3) {
        remove_->setEnabled(false);
    } else if (kind_ == 4 || kind_ == 5) {
        for (int n : {1, 2, 6, 3, 4, 5})
            enableLine(n, false);
        override_->setEnabled(false);
        remove_->setEnabled(false);
        enableLine(kind_ == 4 ? 3 : 4, true);
        if (kind_ == 5) {
            use_[4]->setText(qs("Отбойка из ФСФМ"));
            use_[4]->setToolTip(qs("Квитанция от ФСФМ (2-ая отбойка)"));
        }
    } else if (kind_ == 6) {
        first->setText(qs("Копии файлов (при приеме):"));
        for (int n : {2, 6, 3, 4})
            hideLine(n);
        override_->setVisible(false);
        override_->setEnabled(false);
        remove_->setVisible(false);
        remove_->setEnabled(false);
    }

    button("Да", [this] {
        if (!storeAll())
            return;
        // entry_ is assigned only after storeAll() and this loop have passed, so a refused field
        // leaves the caller's record unchanged and the window open.
        for (auto* e : findChildren<kit::Entry*>())
            if (!e->store()) {
                e->refuse();
                return;
            }
        entry_ = work_;
        closeWith(1);
    });
    button("Отказ", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

// n runs from 1 to 6 and picks both the record fields and the array slot: n = 6 binds FUSE6 and
// SZPATH6 and fills slot 6. Slot 0 stays empty.
void ExtPathsWindow::line(int n, std::string_view label, bool pickFolder, bool buttonFirst) {
    static const char* const uses[] = {"", "FUSE1", "FUSE2", "FUSE3", "FUSE4", "FUSE5", "FUSE6"};
    static const char* const paths[] = {"",        "SZPATH1", "SZPATH2", "SZPATH3",
                                        "SZPATH4", "SZPATH5", "SZPATH6"};
    kit::CheckBox* use = check(label, kit::field(work_, uses[n]));
    use_[std::size_t(n)] = use;
    kit::Entry* path = entry("", kit::field(work_, paths[n]), "@s254", 200);
    path_[std::size_t(n)] = path;
    auto pick = [this, n, path, pickFolder] {
        if (!pickFolder)
            return; // the encrypted, XML and receipt lines have no folder dialog of their own
        std::string chosen = ui().pickFolder("Выберите папку", ExdExtPaths::path(work_, n).view());
        if (chosen.empty())
            return;
        // work_ is changed before load(), which shows the field's value from there.
        chosen = fs::withBackslash(chosen, fs::kBackslash);
        ExdExtPaths::path(work_, n) = chosen;
        path->load();
        path->setFocus();
    };
    QPushButton* button = lookup(pick, "Выбрать путь");
    lookup_[std::size_t(n)] = button;
    // The encrypted-copy line is met from its "..." on: the button, then the box and the folder.
    if (buttonFirst) {
        QWidget::setTabOrder(button, use);
        QWidget::setTabOrder(use, path);
    }
    connect(use, &QCheckBox::toggled, this, [this, n, path](bool on) {
        // Typed text is stored before ticked() runs, so that call sees the current path. The field
        // is reloaded only when ticked() answers true.
        path->store();
        ExdExtPaths::use(work_, n) = on ? 1 : 0;
        if (ExdExtPaths::ticked(work_, kind_, n, root_))
            path->load();
    });
}

} // namespace tq
