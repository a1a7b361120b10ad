// Names of archive members made safe for writing under a target folder.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// Reduces a member name as an archive stores it ("dir/sub/name", "dir\\name") to a relative
// path of components joined by `separator`. Refuses (false) every name that could leave the
// target folder or name something else than a file in it: empty, absolute ("/x", "\\x"),
// with a drive letter or any ":" ("C:x"), with a ".." component or control characters.
// "." components and repeated separators are dropped.
bool safeMemberPath(std::string_view name, std::string& relative, char separator = '\\');

} // namespace tq
