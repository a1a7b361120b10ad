#pragma once

namespace tq {

// Binds the service messages' answer menu and creation dialogs; once, at start-up.
void setupUfebsServiceBWindows();

} // namespace tq
