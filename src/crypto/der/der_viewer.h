// DerViewer: how the DER readers reach their viewer window. The crypto windows library binds
// one at start-up; without one (tests, headless runs) the tree is built and nothing is shown.
#pragma once

#include "crypto/der/qder.h"
#include "platform/bound_windows.h"
#include "platform/queue.h"

#include <string>
#include <string_view>

namespace tq {

class DerViewer : public BoundWindows<DerViewer> {
public:
    virtual ~DerViewer() = default;
    // Shows the tree until the operator closes the window; `textCapacity` bounds the text
    // view (160,000 or 16,000 bytes). `listStyle`: the list look of the caller's window.
    virtual void showTree(std::string_view title, Queue<QDER>& tree, std::size_t textCapacity,
                          bool listStyle) = 0;
};

// The text view of a tree: one line per entry (position and size right-aligned in six,
// the level's indent, name, ": ", value, CR LF), cut at capacity - 1 characters.
std::string derText(const Queue<QDER>& tree, std::size_t capacity);

} // namespace tq
