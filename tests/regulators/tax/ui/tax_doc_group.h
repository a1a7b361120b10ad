// A message group holding one document, for the tests of the views and prints.
#pragma once

#include "regulators/tax/fns440_file.h"

#include <utility>

namespace tq::test {

template <class D> modules::tax::gFile docGroup(const char* type, D doc) {
    modules::tax::gFile g;
    g.SZTIPINF = type;
    g.SZIDES = "0A1B2C3D-0000-1111-2222-333344445555";
    g.SZVERSFORM = "3.00";
    g.doc = std::move(doc);
    return g;
}

} // namespace tq::test
