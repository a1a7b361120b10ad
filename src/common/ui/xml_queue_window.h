// The view window of a tag queue: the queue as a tree (a collapsed node carries its depth
// negated in the queue, as the readers expect), the reader's trace, error and tag-name lists,
// and the way into the reader-code generator.
#pragma once

#include "common/xml.h"
#include "platform/ui/kit.h"

namespace tq {

class XmlQueueWindow : public kit::Window {
    Q_OBJECT
public:
    XmlQueueWindow(cXML& xml, tqXML& q, QWidget* parent = nullptr);

    kit::TreeView* tree() const { return tree_; }
    kit::ListView* traceList() const { return trace_; }
    kit::ListView* errorList() const { return errors_; }
    kit::ListView* tagList() const { return tags_; }

    // F5 on the tree: the entry under the cursor opens its ChargeData window, or shows its
    // prefix.
    void actOnCurrent();
    // The "Source" button: the reader-code generator on the shown queue.
    void generateSource();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markExpanded(const QModelIndex& index, bool expanded);

    cXML& xml_;
    tqXML& q_;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* trace_ = nullptr;
    kit::ListView* errors_ = nullptr;
    kit::ListView* tags_ = nullptr;
    // Stand in for the object's lists when it was never initialised.
    Queue<tqXMLTrace> noTrace_, noErrors_;
    Queue<tqXMLTag> noTags_;
};

} // namespace tq
