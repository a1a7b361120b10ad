// What the mail account list and the mail queue window share: the buttons "Выбрать",
// "Вставить", "Изменить", "Удалить", "Обновить" and "Выход", the list's context menu, the keys
// (Insert and the keypad's plus, Ctrl+Enter, Enter and a double click, Delete, Esc), the
// buttons that need a chosen entry, and "Запись не выбрана".
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>

class QPushButton;

namespace tq::modules::tax_accounts {

class MailBrowseWindow : public kit::Window {
    Q_OBJECT
public:
    // Edit modes of the record windows.
    enum Mode { Add = 1, Change = 2, Delete = 3, View = 4 };

    MailBrowseWindow(std::string_view title, QWidget* parent);
    // The ID chosen with "Выбрать" (0 otherwise), once the window closed.
    int32_t chosen() const { return chosen_; }
    kit::ListView& list() const { return *list_; }
    // The buttons that need an entry follow whether the list holds one.
    void setButtons();

protected:
    // Call at the end of the derived window's constructor, the list built.
    void bindList(kit::ListView& list);
    // The list's entries and the ID of one (its position, from 1; 0 when none).
    virtual std::size_t entries() const = 0;
    virtual int32_t idAt(std::size_t pos) const = 0;
    // Fills the list from the file again.
    virtual void fill() = 0;
    // The record window for the entry (0 for add); true when something changed.
    virtual bool edit(int32_t id, Mode mode, bool clear) = 0;

    // Opens the record window for the chosen entry (or "Запись не выбрана"), then refills.
    void editChosen(Mode mode, bool clear);
    void refresh();

    // The list's keys: Insert and the keypad's plus, Ctrl+Enter, Delete.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void contextMenu(const QPoint& at);

    kit::ListView* list_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    int32_t chosen_ = 0;
};

} // namespace tq::modules::tax_accounts
