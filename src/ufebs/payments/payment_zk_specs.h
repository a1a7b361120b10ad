// The normalised texts of the payments' protection codes, which the family's registration puts
// on its types: the root's attributes (ascending by name, letter case aside), then its children
// in the order they are written.
#pragma once

#include "ufebs/core/zk_spec.h"

#include <memory>

namespace tq {

std::shared_ptr<const ZkSpec> zkSpecED101();
std::shared_ptr<const ZkSpec> zkSpecED103();
std::shared_ptr<const ZkSpec> zkSpecED104();
std::shared_ptr<const ZkSpec> zkSpecED105();
std::shared_ptr<const ZkSpec> zkSpecED107();
std::shared_ptr<const ZkSpec> zkSpecED108();
std::shared_ptr<const ZkSpec> zkSpecED109();

} // namespace tq
