// Two users whose primary group is the same, made for a test with useradd
// (root only) and removed after it, and a folder that their group shares as
// the README sets one up (setgid, 2770). A test that needs them skips only
// where it does not run as root outside CI; under CI (CI=true, run as
// root) it must run.
#pragma once

#include "platform/PrivateFiles.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ven::test {

// True when a test that needs root may be skipped here: not root, and not
// under CI, where the tests run as root.
inline bool mayNotRunAsRoot()
{
    return ::geteuid() != 0 && qEnvironmentVariable("CI") != u"true";
}

// Two users whose primary group is the same, made for a test with useradd
// and removed after it.
class TwoUsersOfOneGroup {
public:
    TwoUsersOfOneGroup()
    {
        const QString tag = QString::number(::getpid());
        first_ = "vensharea" + tag;
        second_ = "venshareb" + tag;
        made_ = QProcess::execute("useradd", {"-M", "-U", "-s", "/usr/sbin/nologin", first_}) == 0
             && QProcess::execute("useradd", {"-M", "-N", "-g", first_, "-s", "/usr/sbin/nologin", second_}) == 0;
    }
    ~TwoUsersOfOneGroup()
    {
        QProcess::execute("userdel", {second_});
        QProcess::execute("userdel", {first_});
        QProcess::execute("groupdel", {first_});
    }
    bool made() const { return made_ && ::getpwnam(qPrintable(first_)) && ::getpwnam(qPrintable(second_)); }
    gid_t group() const { return ::getpwnam(qPrintable(first_))->pw_gid; }
    uid_t uid(int user) const { return ::getpwnam(qPrintable(user == 0 ? first_ : second_))->pw_uid; }
    // Gives the folder to the group as the README shares one: 2770, setgid.
    bool share(const QString& folder) const
    {
        const QByteArray path = QFile::encodeName(folder);
        return ::chown(path.constData(), 0, group()) == 0 && ::chmod(path.constData(), 02770) == 0;
    }
    // Makes the calling process the first (0) or second user, in a child
    // between its fork and its program (QProcess's child modifier).
    std::function<void()> become(int user) const
    {
        return [uid = uid(user), gid = group()] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        };
    }
    // Runs `what` in a child process as the first (0) or second user, with
    // the program's file-creation mask; true when it returned true.
    bool runAs(int user, const std::function<bool()>& what) const
    {
        const passwd* pw = ::getpwnam(qPrintable(user == 0 ? first_ : second_));
        const uid_t uid = pw->pw_uid;
        const gid_t gid = pw->pw_gid;
        const pid_t child = ::fork();
        if (child == 0) {
            const bool as = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
            keepNewFilesPrivate();
            ::_exit(as && what() ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    QString first_, second_;
    bool made_ = false;
};

} // namespace ven::test
