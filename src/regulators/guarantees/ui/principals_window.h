// "Список Принципалов": the principal directory, from which the guarantee editor takes a
// principal.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/guarantees/cexd_bg.h"

class QLabel;

namespace tq::modules::guarantees {

class PrincipalsWindow : public kit::Window {
public:
    explicit PrincipalsWindow(cEXD_BG& bg, QWidget* parent = nullptr);

    // Modal: the position of the principal picked, or 0.
    static std::size_t pick(cEXD_BG& bg, QWidget* parent = nullptr);

    kit::ListView* principals() const { return list_; }

private:
    void choose();

    cEXD_BG& bg_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq::modules::guarantees
