// The static pair `bind`/`bound` of a family of windows, kept in one WindowBinding.
//
// A family whose interface carries its own binding derives from this with itself as the
// argument in place of writing the pair out in a .cpp:
//
//   class ReportWindows : public BoundWindows<ReportWindows> {
//   public:
//       virtual ~ReportWindows() = default;
//       virtual void open(...) = 0;
//   };
//
//   ReportWindows::bind(&windows); // the ui library, once at start-up; returns the previous one
//   if (ReportWindows* w = ReportWindows::bound()) w->open(...); // nullptr: none bound
#pragma once

#include "platform/window_binding.h"

namespace tq {

template <class Family> class BoundWindows {
public:
    // Binds `windows` (nullptr unbinds) and returns what was bound before.
    static Family* bind(Family* windows) noexcept { return binding_.set(windows); }
    // The bound implementation; nullptr: none (a run without a display).
    static Family* bound() noexcept { return binding_.get(); }

protected:
    BoundWindows() = default;
    ~BoundWindows() = default;

private:
    static constinit inline WindowBinding<Family> binding_;
};

} // namespace tq
