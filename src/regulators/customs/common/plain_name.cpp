/*
 * Reduces a name to the text before its first dot, or all without one.
 */
#include "regulators/customs/common/plain_name.h"

#include "platform/fs.h"
#include "platform/text_trim.h"

#include <string>

namespace tq::modules::customs {

std::string cutAtDot(std::string_view name) {
    return trimmedRight(name.substr(0, name.find('.')));
}

} // namespace tq::modules::customs
