// The workplace's services joined to the program: the party checks of every register check.
#pragma once

namespace tq {

// Called once by the program's assembly.
void registerUfebsWorkplaceServices();

} // namespace tq
