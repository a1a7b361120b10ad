// "Разбор имени файла": the 440-P names of a list file with the key each classifies to; Enter on
// a name shows its whole classification.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/ui/kit.h"

#include <string>

namespace tq::modules::tax {

struct tqOkudTest {
    cstring<128> SZFN;
    cstring<31> SZOKUD;
};
TQ_RECORD(tqOkudTest, TQ_FIELD(SZFN), TQ_FIELD(SZOKUD))

class TaxOkudWindow : public kit::Window {
public:
    // The names are read from `listFile`, one a line.
    explicit TaxOkudWindow(std::string listFile, QWidget* parent = nullptr);

    // Reads the list file again; blank lines are dropped.
    void reload();
    // The classification of the name at `pos` in its own window.
    void showName(std::size_t pos);
    const Queue<tqOkudTest>& names() const { return names_; }

private:
    std::string listFile_;
    Queue<tqOkudTest> names_;
    kit::ListView* view_ = nullptr;
};

} // namespace tq::modules::tax
