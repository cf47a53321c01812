// The backup sets as a damaged or missing file's message names them.
#include "platform/BackupSets.h"

#include "platform/Ini.h"
#include "platform/Picture.h"

#include <QDir>
#include <QFileInfo>

namespace ven {

const QString kUnfinishedSetMark = QStringLiteral("UNFINISHED BACKUP - do not restore.txt");

QString restoreAdvice(const QString& path)
{
    const QFileInfo file(path);
    const QString ini = file.dir().filePath(QStringLiteral("Vendrolix.ini"));
    const QString base = readIni(ini, QStringLiteral("Paths"), QStringLiteral("BackUp_Path"), {}).trimmed();
    const int last = readIniInt(ini, QStringLiteral("Main"), QStringLiteral("BackUp_Set"), 0);
    const QString name = file.fileName();
    const QString into = QDir::toNativeSeparators(file.absolutePath());
    // The set written last is tried first: BackUp_Set 2 gives the order 2 then 1, and any other
    // value (0 when unset) gives 1 then 2. A blank base path skips both sets and falls through to
    // the general advice.
    if (!base.isEmpty())
        for (const int set : {last == 2 ? 2 : 1, last == 2 ? 1 : 2}) {
            // The set's folder is the base path with "#" and the set number appended directly, so
            // a base of "D:\Back" gives "D:\Back#1".
            const QDir dir(base + '#' + QString::number(set));
            // A set that lacks the file, or that carries the unfinished mark, is passed over for
            // the other set.
            if (!QFileInfo(dir.filePath(name)).isFile() || QFileInfo::exists(dir.filePath(kUnfinishedSetMark)))
                continue;
            QString when;
            // Only the set named by BackUp_Set gets a date and time in the message, read from the
            // same ini section; the other set's message names no time.
            if (set == last)
                when = QStringLiteral(" of %1 at %2")
                           .arg(formatDate(readIniInt(ini, QStringLiteral("Main"), QStringLiteral("BackUp_Date"), 0), u"D06-"),
                                formatTime(readIniInt(ini, QStringLiteral("Main"), QStringLiteral("BackUp_Time"), 0), u"T04."));
            return QStringLiteral("The backup set %1%2 holds a copy of %3: close Vendrolix, copy %3 from there into %4, "
                                  "and start Vendrolix again.")
                .arg(QDir::toNativeSeparators(dir.path()), when, name, into);
        }
    return QStringLiteral("No backup set holds a copy of %1: copy it back from another backup into %2, if you have one.")
        .arg(name, into);
}

} // namespace ven
