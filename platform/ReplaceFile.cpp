// Whole-file replacement through a synced temporary file and a rename.
#include "platform/ReplaceFile.h"

#include "platform/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ven {

namespace {

// Writes `data` at `offset` of the file open as `fd`: 0, or the errno.
int writeFrom(int fd, const QByteArray& data, off_t offset)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // Each pwrite goes to offset plus the bytes already done, so the descriptor's own position
        // never matters; a short write just loops for the rest, EINTR retries, and a return of 0
        // is turned into EIO so the loop cannot spin forever.
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), offset + off_t(done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// replaceFile's work: 0, or the errno of the step that failed.
int replaceWhole(const QString& path, const QByteArray& data)
{
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
    // The process id keeps two programs replacing one file apart.
    const QByteArray part = target + ".part" + QByteArray::number(::getpid());
    // A new file starts at 0600; a replaced one keeps its permission, setuid, setgid and sticky
    // bits (07777 drops the file-type bits of st_mode).
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing)
        mode = old.st_mode & 07777;
    ::unlink(part.constData());
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    // A new file takes the sharing of its folder.
    struct stat made {};
    // The mode is re-read only when shareLikeFolder reports that it changed the file, so the
    // fchmod below keeps that sharing instead of setting 0600 again.
    if (!replacing && shareLikeFolder(fd, QFileInfo(QFile::decodeName(target)).absolutePath())
        && ::fstat(fd, &made) == 0)
        mode = made.st_mode & 07777;
    int err = writeFrom(fd, data, 0);
    // fchmod, unlike open's mode, is not narrowed by the umask, so the file gets exactly `mode`.
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    // Synced before the rename, so the name never points at a file whose bytes may not have
    // reached the disk.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    // A failing close still counts, but the first step's errno is the one returned.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(part.constData(), target.constData()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(part.constData());
    return err;
}

QString errorText(int err)
{
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QString();
}

} // namespace

QString replaceFile(const QString& path, const QByteArray& data)
{
    return errorText(replaceWhole(path, data));
}

QString replaceFileEvenWhenFull(const QString& path, const QByteArray& data)
{
    // Only a full disk or an exceeded quota falls back; success or any other error is returned as
    // it is.
    const int whole = replaceWhole(path, data);
    if (whole != ENOSPC && whole != EDQUOT)
        return errorText(whole);
    // No O_TRUNC and no O_CREAT: a missing file fails here, and the old bytes stay until they are
    // overwritten.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    struct stat st {};
    // Only a regular file at least as long as `data` is rewritten, so the rewrite needs no new
    // room; otherwise the first error's text is returned.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < data.size()) {
        if (fd >= 0)
            ::close(fd);
        return errorText(whole);
    }
    int err = writeFrom(fd, data, 0);
    // Cuts off the old tail: an old file of 100 bytes rewritten with 60 loses bytes 60 to 99.
    if (err == 0 && ::ftruncate(fd, off_t(data.size())) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return errorText(err);
}

QString replaceWithCopy(const QString& path, const QString& from)
{
    const QString part = path + QStringLiteral(".part%1").arg(::getpid());
    // QFile::copy will not overwrite, so a leftover temporary is removed first.
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part)) {
        QFile::remove(part);
        return source.errorString();
    }
    const QByteArray partName = QFile::encodeName(part);
    int err = shareAsNewFile(part) ? 0 : errno;
    if (err == 0) {
        // Opened read-only just to sync the copy's bytes before the rename.
        const int fd = ::open(partName.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            err = errno;
        if (fd >= 0)
            ::close(fd);
    }
    if (err == 0 && ::rename(partName.constData(), QFile::encodeName(path).constData()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(partName.constData());
    return errorText(err);
}

} // namespace ven
