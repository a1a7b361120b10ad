// The windows of the data-file and archive library, bound to their headless objects. The
// program calls bindFormatWindows() once at start-up; without it the objects work and show
// no window.
#pragma once

namespace tq {

void bindFormatWindows();

} // namespace tq
