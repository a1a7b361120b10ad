// The member window "Просмотр": one unpacked member of an archive shown as text (up to its
// first NUL), with "Выход" and "Просмотр", which hands the member to the external viewer
// hung on the archive object. A viewer that is not set closes the window with its result.
#pragma once

#include "formats/arj/arj_list.h"
#include "platform/ui/kit.h"

#include <string>

class QPlainTextEdit;

namespace tq {

class cUnArj;

class ArjMemberWindow : public kit::Window {
    Q_OBJECT
public:
    ArjMemberWindow(cUnArj& arj, const qArjList& entry, const std::string& block,
                    QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    // "Просмотр".
    void viewExternal();

private:
    cUnArj& arj_;
    const qArjList& entry_;
    const std::string& block_;
    QPlainTextEdit* text_ = nullptr;
};

} // namespace tq
