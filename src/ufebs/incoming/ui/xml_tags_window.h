// XmlTagsWindow: "XML" - a decoded file's tag queue as a tree ("Все документы"), the UFEBS
// object's XML trace and error lists and the reader's tag names. Enter or a double click on a
// transport object ("Object") shows it; "Excel" saves the first column to a workbook.
#pragma once

#include "common/xml.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/core/ufebs_log.h"

namespace tq {

class cUFEBC;
class tqXML;

class XmlTagsWindow : public kit::Window {
    Q_OBJECT
public:
    XmlTagsWindow(cUFEBC& u, tqXML& q, QWidget* parent = nullptr);
    kit::TreeView* tree() const { return tree_; }
    kit::ListView* traceList() const { return trace_; }
    kit::ListView* errorList() const { return errors_; }
    // The entry at a 1-based position chosen: a transport object is shown.
    void choose(std::size_t pos);
    // "Excel": the export window on the tag names.
    void exportTags();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cUFEBC& u_;
    tqXML& q_;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* trace_ = nullptr;
    kit::ListView* errors_ = nullptr;
    // The object's XML trace and errors as the window opened (a worker may be adding lines).
    Queue<tqUfebsLog> traceCopy_, errorsCopy_;
    Queue<tqXMLTag> noTags_;
};

} // namespace tq
