// "TPS2TXT": one button per journal file and per file of the e-mail queue, each exporting
// that file to text.
#pragma once

#include "platform/ui/kit.h"

class QPushButton;

namespace tq {

class cEXD;

class Tps2TxtWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Tps2TxtWindow(cEXD& exd, QWidget* parent = nullptr);
    // The button of that caption, null when there is none.
    QPushButton* exportButton(std::string_view name) const;

private:
    std::vector<QPushButton*> buttons_;
};

} // namespace tq
