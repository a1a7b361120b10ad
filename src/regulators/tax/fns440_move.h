// The 440-P receipt move (after the receipt search) and the split of a sent record's reserve
// text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tq {
class ExdIntake;
}

namespace tq::modules::tax {

// Moves the files of the received 440-P archives into the receipt list. 0.
int mMove_qAr_qKVT_440P(ExdIntake& run);

// Parts 1, 2 and 5 of a reserve text of values separated by "|" (at most 7 parts, the last
// taking the rest); a missing part is empty.
std::array<std::string, 3> mSplit_szStr(std::string_view text);

} // namespace tq::modules::tax
