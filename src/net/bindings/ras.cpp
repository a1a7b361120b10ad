#include "net/bindings/ras.h"

#include "common/misc.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/socket_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/worker_pool.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace tq {

namespace {
std::mutex gDialWindowMutex;
cRAS::DialWindow gDialWindow;
} // namespace

void cRAS::setDialWindow(DialWindow open) {
    std::lock_guard lock(gDialWindowMutex);
    gDialWindow = std::move(open);
}

cRAS::cRAS() = default;

cRAS::~cRAS() {
    mKill();
}

int cRAS::mInit(bool quiet) {
    if (!SZDIALTOOL.empty())
        return 0;
    if (!quiet)
        error("Ошибка библиотеки RAS", "Библиотека rasapi32.dll не загружена: действие не "
                                       "выполнено.||Подробности: RAS dll not loaded|rasapi32.dll");
    return -1;
}

int cRAS::mKill() {
    mCancelDial();
    pool_.reset();
    return 0;
}

int cRAS::runTool(const std::vector<std::string>& args, int timeoutMs) {
    std::vector<std::string> argv{SZDIALTOOL.str()};
    argv.insert(argv.end(), args.begin(), args.end());
    proc::Options o;
    o.timeoutMs = timeoutMs;
    proc::Result r = proc::run(argv, o);
    return r.started && !r.timedOut ? r.exitCode : -1;
}

namespace {

// Runs `fn` with a private temporary file and returns what the tool wrote there (at most
// 64 KB).
template <class Fn> bool withTempFile(Fn fn, std::string& text) {
    std::string path;
    if (!fs::createTempFile(fs::tempFolder(), "ras", path))
        return false;
    bool ok = fn(path) == 0;
    if (ok) {
        fs::Info info;
        ok = fs::stat(path, info) && info.size <= 65536 && fs::readAll(path, text);
    }
    (void)fs::removeFile(path);
    return ok;
}

} // namespace

int cRAS::mEnumEntries(std::vector<std::string>& out) {
    out.clear();
    if (mInit(true) != 0)
        return -1;
    std::string text;
    if (!withTempFile([&](const std::string& f) { return runTool({"list", f}, 10000); }, text))
        return 0;
    std::size_t b = 0;
    while (b < text.size() && out.size() < 256) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos)
            e = text.size();
        std::string_view name = trim(std::string_view(text).substr(b, e - b), " \r\t");
        if (!name.empty())
            out.emplace_back(name.substr(0, 64));
        b = e + 1;
    }
    return 0;
}

int cRAS::mIsConnected(std::string_view entry) {
    if (mInit(true) != 0)
        return -1;
    int r = runTool({"status", std::string(entry)}, 10000);
    return r == 0 ? 1 : r == 2 ? 0 : -1;
}

int cRAS::mHangUp(std::string_view entry) {
    if (mInit(true) != 0)
        return 0;
    if (mIsConnected(entry) == 1)
        runTool({"hangup", std::string(entry)}, 30000);
    return 0;
}

int cRAS::mGetIP(std::string_view entry, std::string& ip) {
    ip.clear();
    if (mInit(true) != 0)
        return 0;
    int s = runTool({"status", std::string(entry)}, 10000);
    if (s == 2)
        return -1;
    if (s != 0)
        return 0;
    std::string text;
    if (!withTempFile(
            [&](const std::string& f) {
                return runTool({"ip", std::string(entry), f}, 10000);
            },
            text))
        return 0;
    ip = std::string(trim(text, " \r\n\t")).substr(0, 30);
    return mIPToLong(ip) ? 1 : 0;
}

std::string cRAS::mStateText(int32_t state) {
    static const std::pair<int32_t, const char*> kTexts[] = {
        {0, "Открытие порта"},
        {1, "Порт открыт"},
        {2, "Набор номера"},
        {3, "Соединение установлено"},
        {4, "AllDevicesConnected"},
        {5, "Запрос на доступ"},
        {6, "Проверка прав"},
        {7, "AuthRetry"},
        {8, "AuthCallback"},
        {9, "AuthChangePassword"},
        {10, "Вход"},
        {11, "AuthLinkSpeed"},
        {12, "AuthAck"},
        {13, "ReAuthenticate"},
        {14, "Доступ предоставлен"},
        {15, "PrepareForCallback"},
        {16, "WaitForModemReset"},
        {17, "WaitForCallback"},
        {18, "Projected"},
        {19, "StartAuthentication"},
        {20, "CallbackComplete"},
        {21, "LogonNetwork"},
        {4096, "Interactive"},
        {4097, "RetryAuthentication"},
        {4098, "CallbackSetByCaller"},
        {4099, "PasswordExpired"},
        {8192, "На связи"},
        {8193, "Disconnected"},
    };
    for (const auto& [s, text] : kTexts)
        if (s == state)
            return text;
    return "Unknown";
}

uint32_t cRAS::mIPToLong(std::string_view text) {
    uint8_t b[4] = {};
    int part = 0, value = 0, digits = 0;
    std::string t(trim(text));
    t += '.';
    for (char c : t) {
        if (c == '.') {
            if (part < 4)
                b[part] = static_cast<uint8_t>(value);
            ++part;
            value = digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            value = value * 10 + (c - '0');
            ++digits;
        } else
            return 0;
    }
    if (part != 4)
        return 0;
    uint32_t r;
    std::memcpy(&r, b, 4);
    return r;
}

int cRAS::mDial() {
    if (mInit() != 0 || DIALINUSE)
        return 0;
    if (GDIAL.RASENTRY.empty()) {
        message("Ошибка дозвона", "Не задано подключение удаленного доступа: дозвон не начат."
                                  "||Подробности: Ras Entry not defined");
        return 0;
    }
    if (!pool_)
        pool_ = std::make_unique<WorkerPool>(1);
    cancel_ = false;
    DIALINUSE = 1;
    gDial d = GDIAL;
    std::vector<std::string> numbers{""}; // the entry's own number first
    std::string_view add = ADDPHONES.view();
    std::size_t b = 0;
    while (b <= add.size()) {
        std::size_t e = add.find('|', b);
        if (e == std::string_view::npos)
            e = add.size();
        std::string_view n = trimRight(add.substr(b, e - b));
        if (n.size() > 2)
            numbers.emplace_back(n);
        b = e + 1;
    }
    int pause = DIALPAUSETIMER > 0 ? DIALPAUSETIMER : 300;
    auto st = std::make_shared<gDialState>();
    st->caption = "Дозвон на " + d.RASENTRY.str() + " " + std::to_string(pause);
    st->dialStr = "RAS_CB";
    for (const auto& n : numbers) {
        gPhoneRow r;
        r.PHONENUMBER = n.empty() ? std::string("Default") : n;
        st->numbers.add(r);
    }
    STATE = st;
    {
        std::lock_guard lock(gDialWindowMutex);
        if (gDialWindow)
            gDialWindow(st);
    }
    pool_->submit([this, d, numbers, pause, st] {
        auto stopped = [&] { return cancel_ || st->cancel; };
        auto show = [&](std::string prompt, std::string dialStr) {
            std::lock_guard lock(st->m);
            st->prompt = std::move(prompt);
            if (!dialStr.empty())
                st->dialStr = std::move(dialStr);
        };
        // The number being dialled (position from 1) gets the time and text of its failure.
        auto failed = [&](std::size_t pos) {
            std::lock_guard lock(st->m);
            if (gPhoneRow* r = st->numbers.get(pos)) {
                r->LASTTIME = clockNow();
                r->LASTERROR = st->dialStr;
            }
        };
        // The operator's choice: what is under way fails, and the chosen number comes next.
        auto takeChoice = [&](std::size_t& next, std::size_t last) {
            const std::size_t c = st->chosen.exchange(0);
            if (c == 0 || c > numbers.size())
                return false;
            if (last)
                failed(last);
            next = c - 1;
            return true;
        };
        uint32_t ip = 0;
        std::size_t last = 0; // the position being dialled, 0 before the first
        std::size_t i = 0;
        int wait = 100; // the first number is dialled a second after the start
        while (!stopped() && !ip) {
            // The pause before an attempt, counted down each second; a choice starts it anew.
            for (int t = wait; t > 0 && !stopped(); t -= 100) {
                if (takeChoice(i, last))
                    t = pause;
                show("Пауза " + std::to_string((t + 99) / 100) + " сек.", {});
                for (int k = 0; k < 10 && !stopped(); ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (stopped())
                break;
            wait = pause;
            last = i + 1;
            show("Набор номера " + numbers[i], mStateText(2));
            std::string why;
            proc::Result r;
            (void)withTempFile(
                [&](const std::string& f) {
                    std::vector<std::string> argv{SZDIALTOOL.str(), "dial", d.RASENTRY.str(),
                                                  numbers[i], f};
                    proc::Options o;
                    o.timeoutMs = 120000;
                    r = proc::run(argv, o);
                    return 0;
                },
                why);
            if (!r.started) {
                // The dial cannot start: it ends here, as when the library refuses it.
                const std::string code = std::to_string(r.error);
                const std::string text = cMisc().mGetErrorText(int32_t(r.error));
                show("", "Error start dial-up " + code);
                error("Ошибка дозвона",
                      "Программа дозвона не запускается: дозвон прекращен.||Подробности: "
                      "Error start dial-up " +
                          code + "|" + text);
                break;
            }
            if (!r.timedOut && r.exitCode == 0) {
                std::string text;
                if (mGetIP(d.RASENTRY.view(), text) == 1)
                    ip = mIPToLong(text);
                if (ip) {
                    show("", mStateText(8192));
                    show("", text);
                    break;
                }
            }
            // The tool's own text of the failure, as the library gives its error text.
            why = std::string(trim(why.substr(0, why.find('\n')), " \r\t")).substr(0, 40);
            show("", "Последняя ошибка Код " + std::to_string(r.timedOut ? -1 : r.exitCode) +
                         " - \"" + why + "\"");
            failed(last);
            // A failed attempt hangs the line up before the pause, as "Прервать" does below.
            (void)runTool({"hangup", d.RASENTRY.str()}, 30000);
            if (!takeChoice(i, 0))
                i = (i + 1) % numbers.size();
        }
        if (!ip && stopped() && last)
            (void)runTool({"hangup", d.RASENTRY.str()}, 30000);
        DIALINUSE = 0;
        st->ended = true;
        if (auto* w = SocketWindow::fromHandle(d.HWND))
            w->postFromAnyThread(ip ? d.OKEVENT : d.BADEVENT, 0, static_cast<intptr_t>(ip));
    });
    return 1;
}

void cRAS::mCancelDial() {
    cancel_ = true;
}

} // namespace tq
