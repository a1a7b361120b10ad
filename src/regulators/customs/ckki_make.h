// The CKKI requests sent: each marked request signed and encrypted for the Bank of Russia,
// alone in a transport archive of its own name, written to the day's CKKI archive folder and
// to the sending folder, journaled as a sent record and moved into the archive folder.
#pragma once

#include "platform/queue.h"

#include <string_view>

namespace tq {

class cExdFormRun;
struct tqCkkiFile;

// Sends the marked requests of the list (M "*", FOK set) into `sendFolder`: 0 done, -1 when
// no signing or encryption key was chosen. A request that fails on the way (signature,
// encryption, a transport file that cannot be made or written) is left where it is,
// unjournaled, with FOK 0; the others go on.
int mCKKI_MakeArchives(cExdFormRun& run, Queue<tqCkkiFile>& files, std::string_view sendFolder);

} // namespace tq
