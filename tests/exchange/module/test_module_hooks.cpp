/*
 * Provides a handler that answers container, report key, attachment and KFB calls with fixed
 * values, and sets it as a module's handler factory. Each answer is logged to the shared log, and
 * two of the calls also write a small file, so a test can check both the call and its result on
 * disk.
 */
#include "exchange/module/test_module_hooks.h"

#include "common/files_queue.h"
#include "exchange/core/exd_kliko.h"
#include "exchange/core/exd_mpso.h"
#include "platform/fs.h"
#include "platform/queue.h"

namespace tq::test {

namespace {

class TestHooksHandler final : public ExdMpso, public ExdKliko {
public:
    explicit TestHooksHandler(std::shared_ptr<TestModuleLog> log) : log_(std::move(log)) {}

    int mMakeContainer(std::string_view source, std::string_view output, std::string& id,
                       int32_t mode) override {
        // Cleared first so that a failed write returns -1 with an empty id. The event is logged
        // before the write and therefore appears even then.
        id.clear();
        log_->events.push_back("container " + std::to_string(mode) + " " + std::string(source) +
                               " -> " + std::string(output) + " [" + SZMAILBOX.str() + "]");
        // Mode 1 takes output as the full file path; other modes take it as a folder, so mailbox
        // "BOX" gives BOXTK.xml inside it.
        const std::string file = mode == 1 ? std::string(output)
                                           : fs::withBackslash(std::string(output), fs::kBackslash) +
                                                 SZMAILBOX.str() + "TK.xml";
        if (!fs::writeAll(file, "<ТК/>"))
            return -1;
        id = kTestContainerId + std::to_string(mode);
        return 0;
    }

    // A report file that names its compiler ("КодОрг") is the test report of form 101.
    bool mReportKeys(std::string_view path, std::string& okud, std::string& rnko,
                     std::string& dtmo, std::string& dtmf) override {
        std::string text;
        // An unreadable or unmarked file leaves the four results untouched and logs nothing.
        if (!fs::readAll(path, text) || text.find("КодОрг") == std::string::npos)
            return false;
        log_->events.push_back("keys " + std::string(fs::nameOf(path)));
        okud = "0409101";
        rnko = "1234";
        dtmo = "20240301";
        dtmf = "20240305101010";
        return true;
    }

    // Every report lists two attachments, the first found beside it.
    int mFillAttachments(std::string_view reportPath, Queue<tqFiles>& list) override {
        list.free();
        log_->events.push_back("attachments " + std::string(fs::nameOf(reportPath)));
        tqFiles a;
        a.NAME = "a.pdf";
        a.SZDESC = "pdf";
        a.SIZE = 5;
        a.SZFULLNAME = fs::folderOf(reportPath) + "a.pdf";
        list.add(a);
        tqFiles b;
        b.NAME = "b.txt";
        b.SIZE = 7;
        list.add(b);
        return 0;
    }

    // Returns 1 when the file was written and 0 when not, unlike mMakeContainer, where 0 is
    // success. The folder is joined to the name as is, so it must end with its separator.
    bool mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                     Queue<tqFiles>& files, std::string& reportName) override {
        log_->events.push_back("kfb " + std::to_string(date));
        files.free();
        tqFiles v;
        v.NAME = kTestVolume;
        files.add(v);
        reportName = kTestKfbName;
        dtmf = kTestKfbDtmf;
        return bool(fs::writeAll(std::string(folder) + reportName, "BEGIN_REPORT KFO\r\n"));
    }

private:
    std::shared_ptr<TestModuleLog> log_;
};

} // namespace

void addTestHooks(ExdModule& m, std::shared_ptr<TestModuleLog> log) {
    // There is one factory slot, so this replaces a handler set earlier on the same module, such
    // as the one from addTestIntake.
    m.makeHandler = [log]() -> std::unique_ptr<ExdObject> {
        return std::make_unique<TestHooksHandler>(log);
    };
}

} // namespace tq::test
