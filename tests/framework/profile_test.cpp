// The settings store when its file cannot be written: the write fails, one line on stderr
// names the file and the reason, and what the file held stays as it was.
#include "framework/Profile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const char* company) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/" + company;
}

// Writes one value and returns (result, what stderr got).
std::pair<BOOL, std::string> writeAndCapture(const CProfile& profile, int value) {
    testing::internal::CaptureStderr();
    const BOOL ok = profile.WriteInt("Mapping", "mode", value);
    return {ok, testing::internal::GetCapturedStderr()};
}

// Returns the file's bytes as they are on the disk, past any cache of this process.
std::string onDisk(const CProfile& profile) {
    QFile file(QString::fromStdString(profile.FileName()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void expectOneLineNaming(const std::string& err, const std::string& file, const char* reason) {
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_NE(err.find(reason), std::string::npos) << err;
}

TEST(ProfileTest, AWriteThatSucceedsSaysNothing) {
    const CProfile profile("TavikProfile", "fine");
    const auto [ok, err] = writeAndCapture(profile, 5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(err, "");
    EXPECT_EQ(profile.GetInt("Mapping", "mode", 0), 5);
}

TEST(ProfileTest, ADirectoryInPlaceOfTheFileIsSaid) {
    const CProfile profile("TavikProfile", "directory");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(profile.FileName())));
    const auto [ok, err] = writeAndCapture(profile, 3);
    EXPECT_FALSE(ok);
    expectOneLineNaming(err, profile.FileName(), "Is a directory");
    QDir(QString::fromStdString(profile.FileName())).removeRecursively();
}

// Permissions stop only a user without the power to override them (not root).
TEST(ProfileTest, AReadOnlyFileOrFolderIsSaidAndKeepsItsValue) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files; see the mounted cases";
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        const CProfile profile("TavikReadOnly", folder ? "folder" : "file");
        ASSERT_TRUE(profile.WriteInt("Mapping", "mode", 6));
        const std::string before = onDisk(profile);
        const QByteArray path = QFile::encodeName(
            QString::fromStdString(folder ? folderOf("TavikReadOnly") : profile.FileName()));
        ::chmod(path.constData(), folder ? 0555 : 0444);
        const auto [ok, err] = writeAndCapture(profile, 2);
        const std::string after = onDisk(profile);
        ::chmod(path.constData(), folder ? 0755 : 0644);
        EXPECT_FALSE(ok);
        expectOneLineNaming(err, profile.FileName(), "Permission denied");
        EXPECT_EQ(after, before);
    }
}

// A read-only file system and a full one, on small tmpfs mounts where this user may mount.
TEST(ProfileTest, AReadOnlyOrFullFileSystemIsSaidAndKeepsTheValue) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"read-only", "Read-only file system"}, {"full", "No space left on device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string company = std::string("TavikMount-") + c.name;
        const std::string folder = folderOf(company.c_str());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        if (::mount("tavik-test", folder.c_str(), "tmpfs", 0, "size=32k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const CProfile profile(company, "settings");
        ASSERT_TRUE(profile.WriteInt("Mapping", "mode", 4));
        const std::string before = onDisk(profile);
        ASSERT_NE(before.find("mode=4"), std::string::npos);
        if (std::string(c.name) == "full") {
            QFile filler(QString::fromStdString(folder + "/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        } else {
            ASSERT_EQ(
                ::mount("tavik-test", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=32k"),
                0);
        }
        const auto [ok, err] = writeAndCapture(profile, 1);
        EXPECT_FALSE(ok);
        expectOneLineNaming(err, profile.FileName(), c.reason);
        EXPECT_EQ(onDisk(profile), before);
        ::umount2(folder.c_str(), MNT_DETACH);
    }
}

} // namespace
