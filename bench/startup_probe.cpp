// Loaded into a Qt program (LD_PRELOAD) to end it at its first exposed window: the program's
// whole start, from exec to a window on the screen, is then the process's run time. It ends the
// process with its own exit code (57), so that a run that ended otherwise, even with 0, is
// told apart from one that reached its window. With TQ_STARTUP_PROBE_SAY set it names that
// window on stderr.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kExposed = 57;

class FirstExpose final : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose) {
            auto* w = qobject_cast<QWindow*>(o);
            if (w && w->isExposed()) {
                if (std::getenv("TQ_STARTUP_PROBE_SAY"))
                    std::fprintf(stderr, "exposed: %s \"%s\"\n", o->metaObject()->className(),
                                 w->title().toUtf8().constData());
                std::fflush(nullptr);
                _exit(kExposed);
            }
        }
        return false;
    }
};

void install() {
    QCoreApplication::instance()->installEventFilter(new FirstExpose);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
