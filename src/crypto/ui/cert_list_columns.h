// The columns every window gives a certificate list of a store (tqCertList) and a folder's file
// list (tqFiles).
#pragma once

#include "platform/ui/list_view.h"

namespace tq {

kit::ListView& certColumns(kit::ListView& l);
kit::ListView& fileColumns(kit::ListView& l);

} // namespace tq
