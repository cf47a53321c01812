// The question before a missing data file is made again, empty.
#include "core/MissingDataFiles.h"

#include "core/FrameSettings.h"
#include "platform/BackupSets.h"
#include "platform/ErrorReporter.h"
#include "platform/Ini.h"
#include "platform/KeyedFile.h"
#include "platform/NoWait.h"

#include <QDir>
#include <QSet>

namespace ven {

void AskBeforeRemakingMissingFiles()
{
    Store::instance().setRemakeQuestion([](const FileDef&, const QString& path) {
        // Asked once a run: a window whose instances open the file twice,
        // or a second window, meets the answer given.
        static QSet<QString> keptMissing;
        if (keptMissing.contains(path))
            return false;
        // Where nothing may wait (the frame's alarm scan) the file is left
        // missing for now, and the one who opens it next is asked.
        if (NoWaitScope::active())
            return false;
        const int answer = messageBox(
            QStringLiteral("%1 is missing.|It was made in this folder before and may have held records. %2||Make it "
                           "again, empty, now?")
                .arg(QDir::toNativeSeparators(path), restoreAdvice(path)),
            QStringLiteral("Data File Missing"), Icon::Exclamation, QStringLiteral("&Yes|&No"), 2);
        if (answer == 1)
            return true;
        keptMissing.insert(path);
        return false;
    });
}

} // namespace ven
