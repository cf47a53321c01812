// The session calls: "systemctl reboot" / "systemctl poweroff", started
// without a shell and without waiting on the GUI thread. The "Progress..."
// window shows while the session manager answers; its failure is told with
// the command's own error text and exit status.
#include "platform/Session.h"

#include "platform/BatchProcess.h"
#include "platform/Clock.h"

#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace ven {
namespace {

SessionHandler& handler()
{
    static SessionHandler h;
    return h;
}

// The session manager may wait for the user's authorization; after this
// long the request counts as refused.
constexpr qint64 kAnswerWithinMs = 120000;

struct ActionTexts {
    SessionAction action;
    const char* verb;   // systemctl's
    const char* doing;  // the progress window's first line
};
const ActionTexts kActions[] = {
    {SessionAction::Restart, "reboot", "Restarting the computer..."},
    {SessionAction::ShutDown, "poweroff", "Shutting down the computer..."},
};

const ActionTexts& textsOf(SessionAction a)
{
    return *std::find_if(std::begin(kActions), std::end(kActions), [a](const ActionTexts& t) { return t.action == a; });
}

ProcedureTraits waitTraits()
{
    ProcedureTraits t;
    t.wallpaper = WallpaperKind::FixedTiled;  // as every progress window
    t.keepsPlacement = false;
    return t;
}

// The progress window that asks and waits for the answer. Its timer
// (a second a tick) measures the two minutes; the answer itself arrives
// through the process's signals.
class SessionWait : public WindowController {
public:
    SessionWait(SessionAction action, std::shared_ptr<SessionOutcome> outcome)
        : WindowController(QStringLiteral("SessionWait"), progressWindowDef(), waitTraits())
        , texts_(textsOf(action))
        , outcome_(std::move(outcome))
    {
    }

protected:
    bool setUp() override
    {
        control("Line1").setText(QString::fromUtf8(texts_.doing));
        control("Line2").setText(QStringLiteral("Waiting for the session manager to answer"));
        if (auto* bar = control("Progress").as<QProgressBar>())
            bar->setRange(0, 0);  // no steps to count: the bar shows that it waits
        return true;
    }

    void windowEvent(Event e) override
    {
        if (e == Event::OpenWindow)
            ask();
        else if (e == Event::Timer && !answered_ && clock().now().toMSecsSinceEpoch() - asked_ >= kAnswerWithinMs)
            fail(QStringLiteral("systemctl %1 did not answer within %2 minutes.").arg(verb()).arg(kAnswerWithinMs / 60000));
        WindowController::windowEvent(e);
    }

    void accepted(const QString& c) override
    {
        if (c == QLatin1String("Cancel"))
            return close(RequestCancelled);
        WindowController::accepted(c);
    }

    // Cancel, Esc, the close box and the program's end stop waiting and
    // withdraw the request: the command is ended before it is answered.
    bool closeRequested() override
    {
        if (!answered_) {
            answered_ = true;
            outcome_->cancelled = true;
            stop();
        }
        return true;
    }

    void tearDown() override { stop(); }

private:
    QString verb() const { return QString::fromUtf8(texts_.verb); }

    void ask()
    {
        asked_ = clock().now().toMSecsSinceEpoch();
        setTimer(100);
        if (handler()) {
            QTimer::singleShot(0, this, [this] {
                if (answered_)
                    return;
                QString why;
                if (handler()(texts_.action, &why))
                    succeed();
                else
                    fail(why);
            });
            return;
        }
        process_ = new QProcess(this);
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                fail(QStringLiteral("systemctl %1 could not be started: %2").arg(verb(), process_->errorString()));
        });
        connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) { ended(code, status); });
        process_->start(QStringLiteral("systemctl"), {verb()});
    }

    void ended(int code, QProcess::ExitStatus status)
    {
        if (status == QProcess::NormalExit && code == 0)
            return succeed();
        QString said = QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
        if (said.isEmpty())
            said = QString::fromLocal8Bit(process_->readAllStandardOutput()).trimmed();
        const QString how = status == QProcess::CrashExit
                                ? QStringLiteral("systemctl %1 crashed.").arg(verb())
                                : QStringLiteral("systemctl %1 ended with exit status %2.").arg(verb()).arg(code);
        fail(said.isEmpty() ? how : said + QLatin1Char('|') + how);
    }

    void succeed()
    {
        if (answered_)
            return;
        answered_ = true;
        outcome_->done = true;
        close(RequestCompleted);
    }

    void fail(const QString& why)
    {
        if (answered_)
            return;
        answered_ = true;
        outcome_->why = why;
        stop();
        close(RequestCancelled);
    }

    // Ends a command still running; its signals are heard no more.
    void stop()
    {
        setTimer(0);
        if (!process_)
            return;
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(1000);
        }
    }

    const ActionTexts& texts_;
    std::shared_ptr<SessionOutcome> outcome_;
    QProcess* process_ = nullptr;  // a child of this controller
    qint64 asked_ = 0;
    bool answered_ = false;
};

} // namespace

void askSessionManager(SessionAction action, std::function<void(const SessionOutcome&)> answered)
{
    auto outcome = std::make_shared<SessionOutcome>();
    run(std::make_unique<SessionWait>(action, outcome), [outcome, answered = std::move(answered)](uint8_t) {
        if (answered)
            answered(*outcome);
    });
}

void setSessionHandler(SessionHandler h) { handler() = std::move(h); }

} // namespace ven
