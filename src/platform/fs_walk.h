// One walk of a folder tree for the names of its files.
#pragma once

#include "platform/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq::fs {

// Every plain file under a folder, its subfolders included, in one walk: `onFile` gets each
// file's name (CP1251), in no set order. Symbolic links are never followed; a subfolder that is
// the folder `skip` (by identity, whatever the path says) is not entered, and when `root` is it,
// only its own files are left out. Subfolders that cannot be read and those deeper than 64
// levels are passed over. Fails only when `root` cannot be read.
using FileNameSink = void (*)(std::string_view name, void* context);
Status walkFileNames(std::string_view root, std::string_view skip, FileNameSink onFile,
                     void* context);

// The names (CP1251) of the subfolders of a folder, links to folders included, in the order
// `list` gives its entries; files are not looked at one by one. Fails only when `folder` cannot
// be read.
Status listFolders(std::string_view folder, std::vector<std::string>& names);

} // namespace tq::fs
