#include "platform/ui/qt_ui.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace tq::kit {

namespace {

std::atomic<QMdiArea*> gMdi{nullptr};

QString boxText(std::string_view text) {
    QString t = qs(text);
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return t;
}

QWidget* ownerWindow() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

struct ButtonMap {
    unsigned ours;
    QMessageBox::StandardButton qt;
};
const ButtonMap kButtons[] = {
    {BtnOk, QMessageBox::Ok},         {BtnYes, QMessageBox::Yes},
    {BtnNo, QMessageBox::No},         {BtnCancel, QMessageBox::Cancel},
    {BtnAbort, QMessageBox::Abort},   {BtnRetry, QMessageBox::Retry},
    {BtnIgnore, QMessageBox::Ignore},
};

// The shared status window: two text lines, two bars.
class StatusWidget : public QWidget {
public:
    // Owned by the window the operator works in: it stays above that window, and a modal one
    // (a workplace run with its own event loop) lets the operator reach its buttons.
    StatusWidget(const QString& title, QWidget* owner)
        : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::WindowTitleHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        // Shown without taking the activation: a window that regains it on every piece of
        // background work would start its "focus regained" work again and again.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(title);
        auto* l = new QVBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            lines[i] = new QLabel(this);
            // A line has its place from the start: work on the GUI thread shows its text
            // before any layout pass could make room for it.
            lines[i]->setMinimumHeight(lines[i]->fontMetrics().height() + 2);
            bars[i] = new QProgressBar(this);
            bars[i]->setTextVisible(false);
            bars[i]->setFixedHeight(14);
            bars[i]->setRange(0, 1);
            bars[i]->setValue(0);
            l->addWidget(lines[i]);
            l->addWidget(bars[i]);
        }
        // The cancel of work that asks for it between its steps: hidden until offered.
        cancel = new QPushButton(qs("Отмена"), this);
        cancel->setAutoDefault(false);
        cancel->setHidden(true);
        l->addWidget(cancel, 0, Qt::AlignRight);
        connect(cancel, &QPushButton::clicked, this, [this] { press(); });
        setMinimumWidth(560);
    }
    // The operator asked to stop: the work sees it at its next step; the button says it was
    // heard.
    void press() {
        if (!cancelOffered)
            return;
        pressed->store(true);
        cancel->setEnabled(false);
    }
    void offerCancel(bool on) {
        cancelOffered = on;
        pressed->store(false);
        cancel->setEnabled(true);
        cancel->setHidden(!on);
    }
    // Over the window the operator works in (else the middle of the screen), wholly on the
    // screen. Once shown, when its frame has its size.
    void place(QWidget* owner) {
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect avail = screen->availableGeometry();
        QRect g = frameGeometry();
        g.moveCenter(owner ? owner->frameGeometry().center() : avail.center());
        g.moveLeft(std::max(avail.left(), std::min(g.left(), avail.right() + 1 - g.width())));
        g.moveTop(std::max(avail.top(), std::min(g.top(), avail.bottom() + 1 - g.height())));
        move(g.topLeft());
    }
    QLabel* lines[2]{};
    QProgressBar* bars[2]{};
    QPushButton* cancel = nullptr;
    bool cancelOffered = false;
    // Read by the work from its thread; outlives the window.
    std::shared_ptr<std::atomic<bool>> pressed = std::make_shared<std::atomic<bool>>(false);

protected:
    // Closing the window of work that can be cancelled asks it to stop; the window goes when
    // the work ends.
    void closeEvent(QCloseEvent* e) override {
        if (cancelOffered) {
            press();
            e->ignore();
            return;
        }
        QWidget::closeEvent(e);
    }
};

class QtStatus : public StatusWindow {
public:
    explicit QtStatus(const QString& title) {
        onGuiThread([&] {
            QWidget* owner = ownerWindow();
            w_ = new StatusWidget(title, owner);
            pressed_ = w_->pressed;
            // Placed before it is shown as well: a window manager places a window shown with
            // no position of its own where it likes (a corner of the screen, half off it).
            w_->adjustSize();
            w_->place(owner);
            w_->show();
            w_->place(owner);
            w_->raise();
        });
    }
    ~QtStatus() override {
        if (w_)
            w_->deleteLater();
    }
    void setTitle(std::string_view title) override {
        post([t = qs(title)](StatusWidget* w) { w->setWindowTitle(t); });
    }
    void setText(int line, std::string_view text) override {
        if (line < 1 || line > 2)
            return;
        if (!isGuiThread()) {
            later([&](Pending& p) { p.text[line - 1] = qs(text); p.hasText[line - 1] = true; });
            return;
        }
        if (w_)
            showText(w_.data(), line, qs(text));
    }
    void setProgress(int bar, long long value, long long max) override {
        if (bar < 1 || bar > 2)
            return;
        // QProgressBar counts in int: scale large ranges down.
        while (max > 1000000000LL) {
            max /= 2;
            value /= 2;
        }
        if (!isGuiThread()) {
            later([&](Pending& p) {
                p.bar[bar - 1] = {value, max};
                p.hasBar[bar - 1] = true;
            });
            return;
        }
        if (w_)
            showProgress(w_.data(), bar, value, max);
    }
    void setLineHidden(int line, bool hidden) override {
        if (line >= 1 && line <= 2)
            post([line, hidden](StatusWidget* w) { w->lines[line - 1]->setHidden(hidden); });
    }
    void setBarHidden(int bar, bool hidden) override {
        if (bar >= 1 && bar <= 2)
            post([bar, hidden](StatusWidget* w) { w->bars[bar - 1]->setHidden(hidden); });
    }
    void setCancellable(bool on) override {
        // Forgotten at once: a press before this offer does not stop the work offered it.
        pressed_->store(false);
        post([on](StatusWidget* w) { w->offerCancel(on); });
    }
    bool cancelled() const override { return pressed_->load(); }

private:
    // What work on another thread wrote into the lines and bars since the window last showed
    // it: a worker that writes per file (thousands a second) posts one update at a time, so
    // the window's thread is never buried under them and the operator's clicks come through.
    struct Pending {
        std::mutex m;
        bool queued = false;
        QString text[2];
        bool hasText[2]{};
        std::pair<long long, long long> bar[2]{};
        bool hasBar[2]{};
    };
    static void showText(StatusWidget* w, int line, const QString& t) {
        QLabel* l = w->lines[line - 1];
        l->setText(t);
        // Work on the GUI thread lets no paint event through: the line paints now.
        if (isGuiThread() && l->isVisible())
            l->repaint();
    }
    static void showProgress(StatusWidget* w, int bar, long long value, long long max) {
        QProgressBar* b = w->bars[bar - 1];
        b->setRange(0, static_cast<int>(max > 0 ? max : 1));
        b->setValue(static_cast<int>(value < 0 ? 0 : value > max ? max : value));
    }
    template <class F> void later(F change) {
        {
            std::lock_guard lock(pending_->m);
            change(*pending_);
            if (pending_->queued)
                return;
            pending_->queued = true;
        }
        post([p = pending_](StatusWidget* w) {
            Pending now;
            {
                std::lock_guard lock(p->m);
                p->queued = false;
                for (int i = 0; i < 2; ++i) {
                    now.text[i] = std::move(p->text[i]);
                    now.hasText[i] = std::exchange(p->hasText[i], false);
                    now.bar[i] = p->bar[i];
                    now.hasBar[i] = std::exchange(p->hasBar[i], false);
                }
            }
            for (int i = 0; i < 2; ++i) {
                if (now.hasText[i])
                    showText(w, i + 1, now.text[i]);
                if (now.hasBar[i])
                    showProgress(w, i + 1, now.bar[i].first, now.bar[i].second);
            }
        });
    }
    template <class F> void post(F f) {
        QPointer<StatusWidget> w = w_;
        if (!w)
            return;
        if (isGuiThread()) {
            f(w.data());
            return;
        }
        QMetaObject::invokeMethod(
            w.data(),
            [w, f] {
                if (w)
                    f(w.data());
            },
            Qt::QueuedConnection);
    }
    QPointer<StatusWidget> w_;
    std::shared_ptr<std::atomic<bool>> pressed_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace

std::string diskPath(std::string_view p) {
    return fs::toPosix(p);
}
std::string programPath(std::string_view p) {
    return fs::fromPosix(p);
}

bool isGuiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget* activeWindow() {
    return QApplication::activeWindow();
}

void onGuiThread(const std::function<void()>& fn) {
    if (!QCoreApplication::instance() || isGuiThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

namespace {
std::mutex gQuitLock;
std::map<const void*, std::function<void()>> gAtQuit;

void runAtQuit() {
    std::map<const void*, std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(gQuitLock);
        due.swap(gAtQuit);
    }
    for (auto& [key, fn] : due)
        fn();
}
} // namespace

void atQuit(const void* key, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(gQuitLock);
    // Qt drops its post routines once it has run them: the first entry after a quit registers
    // the routine again for the next application.
    if (gAtQuit.empty())
        qAddPostRoutine(runAtQuit);
    gAtQuit[key] = std::move(fn);
}

bool installRussianTexts(QApplication& app) {
    auto* t = new QTranslator(&app);
    if (!t->load(QLocale(QLocale::Russian, QLocale::Russia), u"qtbase"_qs, u"_"_qs,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    return true;
}

void setMdiArea(QMdiArea* area) {
    gMdi.store(area);
}
QMdiArea* mdiArea() {
    return gMdi.load();
}

namespace {

// The frame's child closes whole with the window it holds: a dialog that ends (its own
// buttons, Esc) or a window that closes and goes leaves no empty frame behind.
class ClosesWithItsWindow : public QObject {
public:
    ClosesWithItsWindow(QMdiSubWindow* sub, QWidget* w) : QObject(sub), sub_(sub), w_(w) {
        sub->installEventFilter(this);
        if (auto* d = qobject_cast<QDialog*>(w))
            QObject::connect(d, &QDialog::finished, this, [this] { sub_->close(); });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // The window left its frame (closed and deleted): the frame goes once the event ends.
        if (o == sub_ && e->type() == QEvent::ChildRemoved &&
            static_cast<QChildEvent*>(e)->child() == w_)
            QMetaObject::invokeMethod(sub_, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QMdiSubWindow* sub_;
    QObject* w_;
};

void closeWithItsWindow(QMdiSubWindow* sub, QWidget* w) {
    new ClosesWithItsWindow(sub, w);
}

} // namespace

void showWindow(QWidget* w) {
    onGuiThread([w] {
        QMdiArea* area = mdiArea();
        if (area) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            // A window that chose its size keeps it inside its frame.
            const bool sized = w->testAttribute(Qt::WA_Resized);
            const QSize inner = w->size();
            QMdiSubWindow* sub = area->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            closeWithItsWindow(sub, w);
            if (sized && w->sizeHint().isValid())
                sub->resize(inner + (sub->sizeHint() - w->sizeHint()).expandedTo(QSize(0, 0)));
            sub->show();
            // The frame places a new child where it finds room, next to those open: the child
            // is kept whole inside the frame's area (moved back, or made smaller when it is
            // larger), so that its title and buttons are in sight without scrolling. This is
            // done once the window has laid itself out and taken its own size.
            QTimer::singleShot(0, sub, [area, sub] {
                const QSize room = area->viewport()->size();
                if (room.width() <= 0 || room.height() <= 0 ||
                    QRect(QPoint(0, 0), room).contains(sub->geometry()))
                    return;
                if (sub->width() > room.width() || sub->height() > room.height())
                    sub->resize(sub->size().boundedTo(room).expandedTo(sub->minimumSize()));
                QPoint at = sub->pos();
                at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - sub->width())));
                at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - sub->height())));
                if (at != sub->pos())
                    sub->move(at);
            });
            area->setActiveSubWindow(sub);
        } else {
            w->show();
        }
    });
}

unsigned QtUi::message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                       unsigned def) {
    unsigned answer = def;
    QString cap = qs(caption), body = boxText(text);
    // A box without a caption is the program's: never the executable's name as its title. A
    // method's name is no title either: it goes after the text, where the details stand.
    if (isMethodName(caption)) {
        body = boxText(std::string(text) + "||Подробности: " + std::string(caption));
        cap.clear();
    }
    if (cap.isEmpty())
        cap = QStringLiteral("TQ_EXD");
    onGuiThread([&] {
        QMessageBox box(ownerWindow());
        box.setWindowTitle(cap);
        box.setText(body);
        switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
        }
        QMessageBox::StandardButtons mask;
        for (const ButtonMap& b : kButtons)
            if (buttons & b.ours)
                mask |= b.qt;
        if (!mask)
            mask = QMessageBox::Ok;
        box.setStandardButtons(mask);
        for (const ButtonMap& b : kButtons)
            if (def == b.ours && (mask & b.qt))
                box.setDefaultButton(b.qt);
        int r = box.exec();
        for (const ButtonMap& b : kButtons)
            if (r == b.qt)
                answer = b.ours;
        // Closed with the window's close box: the cancel-like button of the box, else the
        // default.
        if (r == QMessageBox::NoButton || r < 0)
            answer = (buttons & BtnCancel) ? BtnCancel : (buttons & BtnNo) ? BtnNo : def;
    });
    return answer;
}

std::unique_ptr<StatusWindow> QtUi::openStatus(std::string_view title) {
    return std::make_unique<QtStatus>(title.empty() ? qs("В работе") : qs(title));
}

QString qtFilter(std::string_view portFilter) {
    QStringList parts = qs(portFilter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (parts[i].trimmed().isEmpty() && masks.trimmed().isEmpty())
            continue;
        out << parts[i] + u" ("_qs + masks + u")"_qs;
    }
    return out.join(u";;"_qs);
}

std::vector<std::string> QtUi::pickFiles(const FilePick& pick) {
    std::vector<std::string> chosen;
    QString title = qs(pick.title), filter = qtFilter(pick.filter);
    QString start =
        QString::fromUtf8(diskPath(pick.folder.empty() ? std::string(".") : pick.folder));
    if (!pick.name.empty())
        start += u"/"_qs + qs(pick.name);
    onGuiThread([&] {
        QStringList files;
        if (pick.save) {
            QString f = QFileDialog::getSaveFileName(ownerWindow(), title, start, filter);
            if (!f.isEmpty())
                files << f;
        } else if (pick.multiple) {
            files = QFileDialog::getOpenFileNames(ownerWindow(), title, start, filter);
        } else {
            QString f = QFileDialog::getOpenFileName(ownerWindow(), title, start, filter);
            if (!f.isEmpty())
                files << f;
        }
        // The name keeps the case the operator chose: file names on Linux are case-sensitive.
        for (const QString& f : files)
            chosen.push_back(programPath(f.toStdString()));
    });
    return chosen;
}

std::string QtUi::pickFolder(std::string_view title, std::string_view folder) {
    std::string chosen;
    QString t = qs(title);
    QString start = QString::fromUtf8(diskPath(folder.empty() ? std::string_view(".") : folder));
    onGuiThread([&] {
        QString d = QFileDialog::getExistingDirectory(ownerWindow(), t, start);
        if (!d.isEmpty())
            chosen = programPath(d.toStdString());
    });
    return chosen;
}

void QtUi::setClipboard(std::string_view text) {
    QString t = qs(text);
    onGuiThread([&] { QGuiApplication::clipboard()->setText(t); });
}

std::string QtUi::clipboard() {
    QString t;
    onGuiThread([&] { t = QGuiApplication::clipboard()->text(); });
    return fromQs(t);
}

void QtUi::beep() {
    onGuiThread([] { QApplication::beep(); });
}

bool QtUi::shellOpen(std::string_view path) {
    QUrl url;
    QString p = qs(path);
    if (p.contains(u"://"_qs) || p.startsWith(u"mailto:"_qs, Qt::CaseInsensitive))
        url = QUrl(p);
    else
        url = QUrl::fromLocalFile(QString::fromUtf8(diskPath(path)));
    bool ok = false;
    onGuiThread([&] { ok = QDesktopServices::openUrl(url); });
    return ok;
}

} // namespace tq::kit
