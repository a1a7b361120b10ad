#include "platform/ui/workers.h"

#include "platform/ui/qt_ui.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tq::kit {

namespace {

// What status() gives outside of a job: takes everything, shows nothing.
class NoStatus final : public StatusWindow {
public:
    void setTitle(std::string_view) override {}
    void setText(int, std::string_view) override {}
    void setProgress(int, long long, long long) override {}
};

} // namespace

Workers::Workers(std::size_t maxThreads, QObject* parent) : QObject(parent), pool_(maxThreads) {}

Workers::~Workers() {
    waitAll();
}

void Workers::run(std::string_view title, std::function<void()> work) {
    if (!work)
        return;
    std::string t(title);
    onGuiThread([&] { begin(t); });
    // The end is told after the work and after its failure, if any, was reported: a box the
    // report asks is answered before the owner may stop waiting.
    pool_.submit(std::move(work), [this] { toGui([this] { end(); }); });
}

void Workers::toGui(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void Workers::begin(const std::string& title) {
    if (active_.fetch_add(1) == 0)
        status_ = ui().openStatus(title);
    else if (status_)
        status_->setTitle(title);
}

void Workers::end() {
    if (active_.fetch_sub(1) == 1)
        status_.reset();
}

void Workers::waitAll() {
    if (!QCoreApplication::instance() || !isGuiThread()) {
        pool_.waitAll();
        return;
    }
    // The GUI thread keeps serving events: the work's boxes, its results and its end.
    while (active_.load() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    pool_.waitAll();
}

bool Workers::busy() const {
    return active_.load() > 0;
}

StatusWindow& Workers::status() {
    static NoStatus none;
    return status_ ? *status_ : none;
}

} // namespace tq::kit
