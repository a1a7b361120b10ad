// The reader-code generator window: from the shown sample document, the declarations and
// readers a message class needs, for copying. Nothing is saved.
#pragma once

#include "common/xml_gen.h"
#include "platform/fixed_text.h"
#include "platform/record.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

// The window's fields.
struct tqXMLGenForm {
    cstring<31> SZPREFIX;
    cstring<31> SZCLASS;
};
TQ_RECORD(tqXMLGenForm, TQ_FIELD(SZPREFIX), TQ_FIELD(SZCLASS))

class XmlGenWindow : public kit::Window {
    Q_OBJECT
public:
    explicit XmlGenWindow(const tqXML& q, QWidget* parent = nullptr);

    // The "Создать" button: generates from the queue with the window's prefix and class.
    void create();

    tqXMLGenForm& form() { return form_; }
    const cXMLGen& generator() const { return gen_; }
    kit::Entry* prefixEntry() const { return prefix_; }
    kit::Entry* classEntry() const { return class_; }
    QPlainTextEdit* textBox() const { return text_; }
    kit::ListView* nameList() const { return names_; }
    kit::TreeView* groupTree() const { return groups_; }
    kit::ListView* groupNameList() const { return groupNames_; }
    QPlainTextEdit* typeBox() const { return type_; }
    QPlainTextEdit* codeBox() const { return code_; }

private:
    void showGroup(std::size_t pos);
    void tellType(std::size_t pos);

    const tqXML& q_;
    tqXMLGenForm form_;
    cXMLGen gen_;
    kit::Entry* prefix_ = nullptr;
    kit::Entry* class_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    kit::ListView* names_ = nullptr;
    kit::TreeView* groups_ = nullptr;
    kit::ListView* groupNames_ = nullptr;
    QPlainTextEdit* type_ = nullptr;
    QPlainTextEdit* code_ = nullptr;
};

} // namespace tq
