#include "ufebs/workplace/svk_test_server.h"

#include "platform/not_available.h"

#include <mutex>

namespace tq {

namespace {
std::mutex gSvkTestServerLock;
// Filled when a library registers, which may be while other files' globals are still being
// made (a program's or a test's registration at start): made on first use, never before.
SvkTestServer::Runner& testRunner() {
    static SvkTestServer::Runner slot;
    return slot;
}
} // namespace

void SvkTestServer::setRunner(Runner runner) {
    std::lock_guard g(gSvkTestServerLock);
    testRunner() = std::move(runner);
}

int SvkTestServer::mTest(cUFEBC& u, int32_t number) {
    Runner r;
    {
        std::lock_guard g(gSvkTestServerLock);
        r = testRunner();
    }
    if (!r)
        return kNotAvailable;
    const int rc = r(u, number);
    return rc < 0 ? rc : 0;
}

std::string SvkTestServer::failureText(int code, int32_t number) {
    switch (code) {
    case kNotAvailable:
        return "Функция в этой версии программы недоступна.";
    case kNoClient:
        return "Клиент транспортного сервера (СВК) не создан.|Тестовый сервер не запущен.";
    case kNoInit:
        return "Клиент транспортного сервера (СВК) не инициализирован (см. журнал "
               "СВК).|Тестовый сервер не запущен.";
    case kNoPort:
        return "Не удалось открыть порт " + std::to_string(number) +
               " (занят другой программой или нет прав).|Тестовый сервер не запущен.";
    default:
        return "Тестовый сервер не запущен (код " + std::to_string(code) + ").";
    }
}

} // namespace tq
