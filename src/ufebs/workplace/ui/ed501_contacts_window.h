// "Список ED501-банков": the program's one list of correspondent banks working with ED501
// ("dbfED501.dbf"), read afresh on opening; every confirmed change writes the whole file.
#pragma once

#include "platform/ui/kit.h"

#include <string_view>

namespace tq {

class cUFEBC;

class Ed501ContactsWindow : public kit::Window {
    Q_OBJECT
public:
    // Positioned on the bank of `bic` when it is listed.
    Ed501ContactsWindow(cUFEBC& u, std::string_view bic, QWidget* parent = nullptr);
    // "Вставить" (1), "Изменить" (2), "Удалить" (3): the entry window, then the list and file.
    void update(int action);
    // "Загрузить": the file read again.
    void reload();
    // "Сохранить": the list written to the file.
    void save();
    kit::ListView* rows() const { return list_; }

private:
    cUFEBC& u_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
