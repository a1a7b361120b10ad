// AstraConnectionWindow: "Выбор соединения Астра СВК" - the SVK connections of the client's
// settings file (passwords only as their mask); "Выбрать" (Enter, a double click) takes the
// selected one, "Проба" tries it with the client, "Выход" leaves without a choice.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/incoming/astra_connections.h"

#include <functional>
#include <vector>

namespace tq {

class AstraConnectionWindow : public kit::Window {
    Q_OBJECT
public:
    AstraConnectionWindow(std::string_view iniFile, const std::vector<tqAstraConnection>& rows,
                          int selected, std::function<void(std::size_t)> probe,
                          QWidget* parent = nullptr);
    kit::ListView* connections() const { return list_; }
    // The chosen row (0-based) once closed with "Выбрать", else -1.
    int chosen() const { return chosen_; }
    void pick();
    void tryIt();

private:
    Queue<tqAstraConnection> rows_;
    std::function<void(std::size_t)> probe_;
    kit::ListView* list_ = nullptr;
    int chosen_ = -1;
};

} // namespace tq
