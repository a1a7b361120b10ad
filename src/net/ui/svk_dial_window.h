// "Дозвон": a running dial-up - the pause or number line, the state of the line, the numbers
// with the time and text of their last failure (out of view when there is only the entry's
// own number), and "Прервать". The window closes when the dial ends; closed by the operator
// while the dial goes on, it asks first.
#pragma once

#include "net/bindings/ras.h"
#include "platform/ui/kit.h"

#include <memory>

class QLabel;

namespace tq {

class SvkDialWindow : public kit::Window {
    Q_OBJECT
public:
    explicit SvkDialWindow(std::shared_ptr<gDialState> state, QWidget* parent = nullptr);

    // Shows the dial's state again; closes the window once the dial ended.
    void refresh();
    void interrupt();
    // The operator's choice of a number (position from 1).
    void choose(std::size_t pos);
    // The window's close while the dial goes on: "Прервать дозвон?" first.
    void reject() override;
    QString promptText() const;
    const Queue<gPhoneRow>& shownNumbers() const { return numbers_; }

private:
    std::shared_ptr<gDialState> state_;
    Queue<gPhoneRow> numbers_;
    QLabel* prompt_ = nullptr;
    QLabel* dialStr_ = nullptr;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
