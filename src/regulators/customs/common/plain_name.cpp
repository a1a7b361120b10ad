#include "regulators/customs/common/plain_name.h"

#include "platform/fs.h"
#include "platform/text_trim.h"

#include <string>

namespace tq::modules::customs {

std::string trimmedText(std::string_view text) {
    return std::string(trimRight(text));
}

std::string cutAtDot(std::string_view name) {
    return trimmedText(name.substr(0, name.find('.')));
}

} // namespace tq::modules::customs
