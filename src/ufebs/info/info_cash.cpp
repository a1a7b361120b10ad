#include "ufebs/info/info_cash.h"

namespace tq {

void registerUfebsInfoCashAnd8xx() {
    registerUfebsInfoCash();
    registerUfebsInfoProbe();
    registerUfebsInfo8xx();
}

} // namespace tq
