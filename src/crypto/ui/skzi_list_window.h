// The list window that every table of the register of cryptographic means shares: "Обновить",
// the list, and "Выбрать", "Вставить", "Изменить", "Удалить", "Выход". The table's own part
// (its list, columns and record window) comes in through SkziListWindow::Table.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <functional>

class QPushButton;

namespace tq {

class SkziListWindow : public kit::Window {
    Q_OBJECT
public:
    struct Table {
        std::function<void()> load;                    // reloads the queue
        std::function<std::size_t()> rows;             // its row count
        std::function<int32_t(std::size_t)> idAt;      // ID of a row (1-based)
        std::function<int32_t(int32_t, int32_t)> edit; // record window (id, action) -> 1 saved
    };

    // `select`: the window offers "Выбрать" and returns the chosen row's ID.
    SkziListWindow(std::string_view title, bool select, QWidget* parent = nullptr);

    // Binds the table once its list is built (`list` shows the queue `table.load` fills), loads
    // it and highlights the row of `id` in select mode, the first row otherwise.
    void start(kit::ListView& list, Table table, int32_t id);

    kit::ListView& listView() { return *list_; }
    QPushButton* chooseButton() const { return choose_; }
    // "Вставить", "Изменить", "Удалить": the update routine with action 1, 2 or 3.
    void update(int32_t action);
    void reload();
    void choose();
    // The window's result: the chosen ID in select mode, else 0.
    int32_t result() const { return result_; }

private:
    void setButtons();

    bool select_;
    kit::ListView* list_ = nullptr;
    Table table_;
    int32_t result_ = 0;
    QPushButton* refresh_;
    QPushButton* choose_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace tq
