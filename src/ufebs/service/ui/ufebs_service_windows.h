// The windows of the service messages: bound once at start-up.
#pragma once

namespace tq {

void setupUfebsServiceWindows();

} // namespace tq
