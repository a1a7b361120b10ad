// The columns every window gives a certificate list of a store (tqCertList) and a folder's file
// list (tqFiles).
#pragma once

#include "platform/ui/list_view.h"

namespace tq {

// `validity`: the picture of the validity dates ("c", "по").
kit::ListView& certColumns(kit::ListView& l, const char* validity = "@d6.");
kit::ListView& fileColumns(kit::ListView& l);

} // namespace tq
