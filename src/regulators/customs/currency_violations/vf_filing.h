// The move and the filing of what comes back on the bank's currency-violation archives: the
// office's notice and the receipt on a message become the first and the second receipt of the
// report's receipt entry; a report with both is filed in its sent record, its texts kept in the
// journal and in the form's folders, and its received archives queued for moving.
#pragma once

namespace tq {
class ExdIntake;
} // namespace tq

namespace tq::modules::customs {

// The move (cEXD_VF.mMove_qAr_qKVT): every received entry of form type 16 into the receipt
// list. 0.
int mMove_qAr_qKVT_VF(ExdIntake& run);
// The filing (cEXD_VF.mRunOver_qKVT): every receipt entry of form type 16. 0.
int mRunOver_qKVT_VF(ExdIntake& run);

} // namespace tq::modules::customs
