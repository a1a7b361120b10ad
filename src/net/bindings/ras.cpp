#include "net/bindings/ras.h"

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
        message("DialUp", "Ras Entry not defined");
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
        uint32_t ip = 0;
        int wait = 100; // the first number is dialled a second after the start
        for (std::size_t i = 0; !stopped() && !ip; i = (i + 1) % numbers.size()) {
            // The pause before an attempt, counted down each second.
            for (int t = wait; t > 0 && !stopped(); t -= 100) {
                show("Пауза " + std::to_string((t + 99) / 100) + " сек.", {});
                for (int k = 0; k < 10 && !stopped(); ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (stopped())
                break;
            wait = pause;
            show("Набор номера " + numbers[i], "Набор номера");
            int rc = runTool({"dial", d.RASENTRY.str(), numbers[i]}, 120000);
            if (rc == 0) {
                std::string text;
                if (mGetIP(d.RASENTRY.view(), text) == 1)
                    ip = mIPToLong(text);
                if (ip) {
                    show("", text);
                    break;
                }
            }
            std::string why = "Последняя ошибка Код " + std::to_string(rc) + " - \"" +
                              (rc < 0 ? std::string("программа дозвона не ответила")
                                      : std::string("номер не соединился")) +
                              "\"";
            show("", why);
            std::lock_guard lock(st->m);
            if (gPhoneRow* r = st->numbers.get(i + 1)) {
                r->LASTTIME = clockNow();
                r->LASTERROR = why;
            }
        }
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
