// The guard over stretches of code that must not wait for a person.
#include "platform/NoWait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ven {
namespace {

int depth = 0;
const char* running = "";
std::vector<std::function<void()>> afterwards;

QStringList& faults()
{
    static QStringList f;
    return f;
}

void noteFault(const QString& what)
{
    const QString text = QStringLiteral("%1 waited: %2").arg(QString::fromUtf8(running), what);
    faults() << text;
    std::fprintf(stderr, "no-wait fault: %s\n", qPrintable(text));
    if (qgetenv("VENDROLIX_NO_WAIT_GUARD") == "abort")
        std::abort();
}

// Sees an event loop turn, or a modal window show, while a scope stands.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (depth > 0 && e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal())
                noteFault(QStringLiteral("a modal window \"%1\" was shown").arg(w->windowTitle()));
        }
        return false;
    }
};

void watch()
{
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    static Watcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
    // An event loop (exec, processEvents) wakes the dispatcher; nothing
    // inside a scope may make it turn.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
        QObject::connect(d, &QAbstractEventDispatcher::awake, d, [] {
            if (depth > 0)
                noteFault(QStringLiteral("an event loop ran"));
        }, Qt::DirectConnection);
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] {
            if (depth > 0)
                noteFault(QStringLiteral("an event loop waited for events"));
        }, Qt::DirectConnection);
    }
}

} // namespace

NoWaitScope::NoWaitScope(const char* what)
{
    watch();
    if (depth++ == 0)
        running = what;
}

NoWaitScope::~NoWaitScope()
{
    if (--depth > 0)
        return;
    // What was kept for later may itself open a scope and keep more.
    while (!afterwards.empty()) {
        std::vector<std::function<void()>> now;
        now.swap(afterwards);
        for (auto& f : now)
            f();
    }
}

bool NoWaitScope::active()
{
    return depth > 0;
}

void NoWaitScope::later(std::function<void()> f)
{
    if (depth > 0)
        afterwards.push_back(std::move(f));
    else
        f();
}

void NoWaitScope::fault(const QString& what)
{
    if (depth > 0)
        noteFault(what);
}

QStringList noWaitFaults()
{
    return faults();
}

void forgetNoWaitFaults()
{
    faults().clear();
}

} // namespace ven
