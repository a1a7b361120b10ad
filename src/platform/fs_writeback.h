// fs::startWriteback: lets the system start writing what a file holds so far to the disk, and
// returns at once. A long file written block by block and synced at the end (AtomicFile) then
// finds most of its data on the disk already, instead of waiting for all of it at the sync.
// It changes nothing about what the sync guarantees; where the system offers no such call it
// does nothing.
#pragma once

#include "platform/fs_file.h"

namespace tq::fs {

void startWriteback(const File& f);

} // namespace tq::fs
