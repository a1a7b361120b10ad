// The windows of the workplace's services, bound once at start-up.
#pragma once

namespace tq {

void setupUfebsWorkplaceServiceWindows();

} // namespace tq
