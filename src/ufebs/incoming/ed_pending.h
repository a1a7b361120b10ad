// The ED types the day load and the packets name that no family of this build registers, and
// the types a packet passes over for good (a family's own types say how the day meets them in
// the family's registration). Each is registered with how the day meets it and no
// slots (EdType::pending): its messages are counted where the day counts them, passed over
// quietly alone in a file, and listed with their key when a packet carries them. A type's own
// registration replaces its entry here, so a type that lands touches nothing of this file.
#pragma once

namespace tq {

void registerPendingEdTypes();

} // namespace tq
