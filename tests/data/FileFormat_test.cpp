// The format stamp of a data file: a file that a newer version made is
// refused, unchanged, by this one; a build from before the stamp fails to
// open a file that this one has used instead of reading it in another
// order; a file of an earlier version opens and is brought to this format.
#include "DataFolder.h"

#include "platform/KeyedEngine.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>

using namespace ven;

namespace {

struct FileFormat : test::DataFilesTest {
    // A names file of this version with two records, closed again.
    QString madeNames()
    {
        KeyedFile& nam = open(VenNam);
        for (const char* n : {"Öberg", "Zola"}) {
            nam.rec().clear();
            nam.rec().set(NAM::LASTNAME, QString::fromUtf8(n));
            EXPECT_TRUE(nam.add().ok());
        }
        nam.close();
        Store::instance().closeIdle();
        return Store::instance().pathOf(VenNam);
    }

    // Runs `sql` on the file as a plain SQLite client with the program's key
    // (and, for `olderOrder`, the text order that builds before ICU gave
    // their collation); empty when it ran, else SQLite's error.
    static QString raw(const QString& path, const char* sql, bool olderOrder = false)
    {
        Connection c;
        if (!kf::openDatabase(c, path, VenNam, SQLITE_OPEN_READWRITE))
            return QStringLiteral("cannot open");
        if (olderOrder)
            sqlite3_create_collation(c.db, "VENTEXT", SQLITE_UTF8, nullptr,
                                     [](void*, int n1, const void* a, int n2, const void* b) {
                                         const int r = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                         return r ? r : n1 - n2;
                                     });
        char* error = nullptr;
        sqlite3_exec(c.db, sql, nullptr, nullptr, &error);
        const QString why = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        return why;
    }

    static QByteArray digest(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : "";
    }
};

TEST_F(FileFormat, AFileOfANewerVersionIsRefusedAndLeftAsItWas)
{
    const QString path = madeNames();
    ASSERT_EQ(raw(path, "PRAGMA user_version = 4"), "");
    EXPECT_EQ(Store::instance().newerFile(), path);
    const QByteArray before = digest(path);

    Context other;
    const Status st = other.file(VenNam).open();
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message, 23);
    EXPECT_TRUE(st.text.startsWith("File (VenNam) could not be opened.  Error: made by a newer version of Vendrolix, "
                                   "which this version cannot read: start the newer version."))
        << st.text.toStdString();
    Store::instance().closeIdle();
    EXPECT_EQ(digest(path), before);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

// A build from before the stamp, opening a file of another schema, first
// writes its own schema's fingerprint (in a transaction of its own) and
// reads only when that went through. Here it is refused with the message.
TEST_F(FileFormat, ABuildFromBeforeTheStampFailsToOpenAFileOfThisOne)
{
    const QString path = madeNames();
    EXPECT_EQ(Store::instance().newerFile(), "");
    const QByteArray before = digest(path);
    EXPECT_EQ(raw(path,
                  "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS ven_pending(id INTEGER PRIMARY KEY, owner TEXT NOT "
                  "NULL, host TEXT NOT NULL); UPDATE ven_meta SET schema = 'older'; COMMIT",
                  true),
              "made by a newer version of Vendrolix, which this version cannot read: start the newer version");
    EXPECT_EQ(digest(path), before);
}

// A file of an earlier version: no stamp, no trigger, another fingerprint.
TEST_F(FileFormat, AFileOfAnEarlierVersionOpensWithItsRecordsAndTakesTheStamp)
{
    const QString path = madeNames();
    ASSERT_EQ(raw(path, "DROP TRIGGER ven_newer; PRAGMA user_version = 0; UPDATE ven_meta SET schema = 'format 2'"),
              "");
    KeyedFile& nam = open(VenNam);
    nam.set(NAM::SUKU_KEY);
    int read = 0;
    while (nam.next().ok())
        ++read;
    EXPECT_EQ(read, 2);
    nam.close();
    Store::instance().closeIdle();
    EXPECT_EQ(raw(path, "UPDATE ven_meta SET schema = 'older'"),
              "made by a newer version of Vendrolix, which this version cannot read: start the newer version");
    Connection c;
    ASSERT_TRUE(kf::openDatabase(c, path, VenNam, SQLITE_OPEN_READONLY));
    EXPECT_EQ(kf::fileFormat(c), kf::kFileFormat);
}

}  // namespace
