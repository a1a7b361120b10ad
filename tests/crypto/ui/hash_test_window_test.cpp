// The hash self-test window: a file hashed with GOST R 34.11-94 gives the sample digest (the
// same value openssl's gost engine gives), the SHA-256 button hashes the test text, and the
// sample buttons reach the owner's XML viewer.
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/hash_test_window.h"
#include "formats/ui/window_steps.h"
#include "platform/fs.h"
#include "platform/worker_pool.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QThread>

#include <atomic>

namespace tq {
namespace {

// Runs the hash self-test window twice: once on the test's own thread, pressing its buttons in
// turn, and once from a worker while the test's thread handles events. The viewer callback
// captures nothing, so it reports the files it is asked to show through this namespace-scope list.
// Both tests move the start folder to a temporary one and put the old one back at the end.
std::vector<std::string> gViewed;

TEST(HashTestWindow, HashesTheFileAndTheTestText) {
    test::TempDir dir;
    test::ScriptedUi ui;
    std::string oldStart = fs::startFolder();
    fs::setStartFolder(dir.str());
    // The window is given "xml\sample.txt", which is looked up under the start folder set above.
    test::writeFile(dir.str() + "/xml/sample.txt", "1234567890");
    cCrypt32 c;
    ASSERT_EQ(c.mInit(), 0);
    c.PPCXML = &c;
    c.PFXML_VIEWFILE = [](void*, const char* f) {
        gViewed.emplace_back(f);
        return 0;
    };
    setupCryptoWindows();
    // Expected in three places: the message box, the computed entry and the clipboard.
    const std::string sha = "x3Xnt1ft5jDNCqERO9ECZhqziCnKUqZCKreChi8mhkY=";
    ui.on("Проверка хеширования", "1234567890|" + sha, BtnOk, 1)
        .on("Ошибка проверки хеширования", "Файл не найден xml\\none.xml", BtnOk, 1);
    bool seen = false;
    test::whenOpen<HashTestWindow>([&](HashTestWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"cCrypt32.mTest"_qs);
        EXPECT_EQ(w->fileEntry()->text(), u"xml\\smev3.xml"_qs);
        w->fileEntry()->setText(u"xml\\sample.txt"_qs);
        test::buttonOf(w, "Выполнить")->click();
        EXPECT_EQ(w->data()->toPlainText(), u"1234567890"_qs);
        // Equal entries mean the GOST digest of the file matches the sample; this run raises no
        // box.
        EXPECT_EQ(w->computedEntry()->text(), w->sampleEntry()->text());
        test::screenshot(w, "hash_test");
        test::buttonOf(w, "SHA256")->click();
        EXPECT_EQ(w->computedEntry()->text(), qs(sha));
        // "Пример" asks for a fixed sample file, while "XML" asks for the file named in the entry.
        // The entry must therefore still hold sample.txt here, and the missing name is set only
        // afterwards.
        test::buttonOf(w, "Пример")->click();
        test::buttonOf(w, "XML")->click();
        w->fileEntry()->setText(u"xml\\none.xml"_qs);
        test::buttonOf(w, "Выполнить")->click();
        test::buttonOf(w, "Выход")->click();
    });
    EXPECT_EQ(c.mTestHash(), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(test::readFile(dir.str() + "/xml/TestHask.bin").size(), 32u);
    EXPECT_EQ(ui.clipboard(), sha);
    EXPECT_EQ(gViewed,
              (std::vector<std::string>{"xml\\SendRequestRequestNoAttach.xml", "xml\\sample.txt"}));
    // One box from the SHA256 button and one from the missing file.
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    c.mKill();
    fs::setStartFolder(oldStart);
}

// A caller on a worker (a run's step, an intake) gets the window built and run on the GUI
// thread, and waits until it closes.
TEST(HashTestWindow, ACallerOnAWorkerGetsTheWindowOnTheGuiThread) {
    test::TempDir dir;
    test::ScriptedUi ui;
    std::string oldStart = fs::startFolder();
    fs::setStartFolder(dir.str());
    cCrypt32 c;
    ASSERT_EQ(c.mInit(), 0);
    setupCryptoWindows();
    QThread* builtOn = nullptr;
    test::whenOpen<HashTestWindow>([&](HashTestWindow* w) {
        builtOn = w->thread();
        test::buttonOf(w, "Выход")->click();
    });
    // Written by the worker and read by the GUI thread, hence atomic.
    std::atomic<bool> done{false};
    {
        WorkerPool pool(1);
        pool.submit([&] {
            EXPECT_FALSE(QThread::currentThread() == qApp->thread());
            // Blocks the worker until the window closes, so the flag set after it also proves that
            // the call came back.
            c.mTestHash();
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        // The window is built by events on this thread, so the loop has to keep handling them; a
        // plain wait would leave both threads waiting for each other. After 15 seconds it gives up
        // and the check below fails.
        while (!done && clock.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(done) << "the worker still waits for its window";
    }
    EXPECT_EQ(builtOn, qApp->thread());
    c.mKill();
    fs::setStartFolder(oldStart);
}

} // namespace
} // namespace tq
