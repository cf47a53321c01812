// Picture files: a name found as a path, in the program folder or among the
// program's own pictures and sounds.
#include "platform/PictureFiles.h"

#include "platform/Procedure.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ven {

QString findPictureFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    QFileInfo fi(name);
    if (fi.isAbsolute()) {
        if (fi.exists())
            return name;
    } else {
        const QString folder = Program_Path.isEmpty() ? QDir::currentPath() : Program_Path;
        const QString local = QDir(folder).filePath(name);
        if (QFileInfo::exists(local))
            return local;
    }
    // The program's own pictures, by name whatever the letter case (the
    // definitions write "2People.Ico" and "2People.ico" alike).
    static const QStringList own = [] {
        QStringList all;
        for (const QString& dir : {QStringLiteral(":/images"), QStringLiteral(":/sounds")})
            for (const QString& f : QDir(dir).entryList(QDir::Files))
                all << dir + '/' + f;
        return all;
    }();
    for (const QString& res : own)
        if (QFileInfo(res).fileName().compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return res;
    return {};
}

} // namespace ven
