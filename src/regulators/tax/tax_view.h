// The read-only view of a received 440-P document of the tax office: one window a document
// type, described here as tabs of labelled rows and lists, built from the message group. The
// module's window library shows the description; nothing in it can be edited.
#pragma once

#include "platform/bound_windows.h"
#include "regulators/tax/fns440_file.h"

#include <functional>
#include <string>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

struct P440ViewRow {
    std::string label;
    std::vector<std::string> values; // several boxes side by side (a name in three parts)
    std::string tip;
    std::size_t tipFrom = 0; // the tip is on the boxes from this one on
    bool multiLine = false;
    bool fixedPitch = false; // a file's text in a fixed-pitch font
};

struct P440ViewList {
    std::vector<std::string> heads; // "Group|Column": the column under its group's heading
    std::vector<int> widths;        // characters
    std::vector<bool> right;        // per column: right-aligned (amounts)
    std::vector<std::vector<std::string>> rows;
    std::vector<int> styles; // per row: 0 plain, 1 bold and blue (an account of a statement)
};

// A button of a group: its caption and what it does.
struct P440ViewButton {
    std::string caption;
    std::function<void()> press;
};

// A titled run of rows (a frame when titled), with a list under them when `hasList`.
struct P440ViewGroup {
    std::string title;
    std::vector<P440ViewRow> rows;
    bool hasList = false;
    P440ViewList list;
    std::vector<P440ViewButton> buttons;
    // A button that fills the list anew (the statement's "Загрузить файл:").
    std::string loadCaption;
    std::function<void(P440ViewList& list)> load;
};

struct P440ViewTab {
    std::string title;
    std::vector<P440ViewGroup> groups;
};

struct P440View {
    std::string caption;
    std::vector<P440ViewTab> tabs; // the service tab first, the document tab second
    std::size_t current = 1;       // the tab shown first (0-based): the document
    bool printShown = true;        // the window has a "Печать" button
    std::string printOff;          // why "Печать" can do nothing, when it cannot
};

// The description of the group's document; false when its type has no window.
bool p440View(const gFile& g, P440View& view);

class Tax440ViewWindows : public BoundWindows<Tax440ViewWindows> {
public:
    virtual ~Tax440ViewWindows() = default;
    // Shows the view until it is closed; `print` prints the shown document (empty: there is
    // no print, and the button says so).
    virtual int view(const P440View& v, const std::function<void()>& print) = 0;
};

// Shows the group in the window of its type. A type without a window: its name goes to the
// clipboard and a box says "mView_gFile not supprorts <type>". Result 0.
int mView_gFile(cEXD& exd, const gFile& g);
// A stored 440-P message text read and shown as above.
int mViewBuff(cEXD& exd, std::string_view text);

} // namespace tq::modules::tax
