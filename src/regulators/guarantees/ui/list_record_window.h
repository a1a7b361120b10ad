// "Сведения о товарах" and "Сведения о марках": one record of the guarantee's goods or
// excise-stamp list, edited in the list's record buffer.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/guarantees/garant.h"

#include <memory>
#include <vector>

namespace tq::modules::guarantees {

class ListRecordWindow : public kit::Window {
    Q_OBJECT
public:
    // Modes 1 add, 2 change, 3 delete (the fields read-only).
    ListRecordWindow(gSvedeniaTovar& buffer, int mode, QWidget* parent = nullptr);
    ListRecordWindow(gSvedeniaMarki& buffer, int mode, QWidget* parent = nullptr);

    // Modal: 1 when "Да" was pressed (the buffer then holds what was typed), else 0.
    int ask() { return run() == 1 ? 1 : 0; }

private:
    void finish(int mode);

    std::vector<std::unique_ptr<kit::Form>> groups_;
};

} // namespace tq::modules::guarantees
