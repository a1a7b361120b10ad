// cExdFsfmRefuse: the tab "ФСФМ отказ" of the form window: the refusal folders of the step
// (kind 45), the first one chosen.
#pragma once

#include "exchange/engine/form/form_run_part.h"

#include <string>
#include <vector>

namespace tq {

class cExdFsfmRefuse : public cExdFormRunPart {
public:
    std::vector<std::string> paths;
};

} // namespace tq
