// The window "Ошибки": what a read of a 390-P message could not read, a line each.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "regulators/customs/fts390/fts390_windows.h"

namespace tq::modules::customs {

class Fts390ErrorWindow : public kit::Window {
public:
    explicit Fts390ErrorWindow(const Fts390Errors& errors, QWidget* parent = nullptr);
    const Queue<tqFts390Error>& lines() const { return lines_; }

private:
    Queue<tqFts390Error> lines_;
};

} // namespace tq::modules::customs
