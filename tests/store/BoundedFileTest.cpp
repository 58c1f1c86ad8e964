/*
 * Checks that a reader with a size limit returns the bytes of regular files up to that limit and
 * refuses the rest with a status and a reason. One table of paths, made in a temporary folder, is
 * run through readBoundedFile; a last call looks at the size reported for the file that is too
 * large.
 */
#include "store/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using t3orb::BoundedFileRead;
using t3orb::readBoundedFile;
using Status = BoundedFileRead::Status;

namespace {

constexpr qint64 Limit = 1000;

TEST(BoundedFile, ReadsOnlyRegularFilesUpToTheirLimit) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    auto file = [&](const QString &name, qint64 size) {
        QFile made(folder.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(QByteArray(size, 'x'));
        return made.fileName();
    };
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a reader
    // that opened first and checked later would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString endless = folder.filePath(QStringLiteral("endless"));
    // The device has no size to compare with the limit and never ends, so its kind has to be
    // checked.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    const QString atLimit = file(QStringLiteral("at-limit"), Limit);
    const QString linked = folder.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(atLimit, linked));

    const struct {
        const char *what;
        QString path;
        Status status;
        qint64 bytes;
    } cases[] = {
        {"a file of the limit", atLimit, Status::Read, Limit},
        {"a link to such a file", linked, Status::Read, Limit},
        {"an empty file", file(QStringLiteral("empty"), 0), Status::Read, 0},
        {"one byte over", file(QStringLiteral("over"), Limit + 1), Status::TooLarge, 0},
        {"a named pipe nobody writes", pipe, Status::NotRegularFile, 0},
        {"a link to an endless device", endless, Status::NotRegularFile, 0},
        {"a folder", dir.path(), Status::NotRegularFile, 0},
        {"nothing", folder.filePath(QStringLiteral("none")), Status::Missing, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedFileRead read = readBoundedFile(c.path, Limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes.size(), c.bytes);
        EXPECT_EQ(read.problem.isEmpty(), c.status == Status::Read) << read.problem.toStdString();
    }
    EXPECT_EQ(readBoundedFile(folder.filePath(QStringLiteral("over")), Limit).size, Limit + 1);
}

} // namespace
