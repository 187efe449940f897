/*
 * Checks how loadSecrets reads key=value lines and when it refuses a file. A missing file simply
 * gives empty secrets, while a file that group or others can read or write, or that another user
 * owns, raises a SettingsError that names the path but not the content. Each refusal case starts
 * from an owner-only file or mode and changes one thing, so the refusal can rest on that alone.
 */
#include "core/settings.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// An ASSERT in a helper leaves only the helper: a failure here is recorded, but the calling test
// goes on.
void writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // Set after writing, since the mode of a newly created file depends on the process's umask.
    ASSERT_TRUE(QFile::setPermissions(path, perms));
}

}  // namespace

TEST(Settings, MissingFileGivesEmptySecrets)
{
    TempDir dir;
    const Secrets s = loadSecrets(dir.file(QStringLiteral("secrets.ini")));
    EXPECT_TRUE(s.priceListPassword.isEmpty());
    EXPECT_TRUE(s.shopFilePassword.isEmpty());
    EXPECT_TRUE(s.shopFilePassword2.isEmpty());
    EXPECT_TRUE(s.profileSqlPassword.isEmpty());
    EXPECT_TRUE(s.profileSqlPassword2.isEmpty());
}

TEST(Settings, OwnerOnlyFileIsRead)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("secrets.ini"));
    // The comment, the section line and the unknown key are passed over, and both kinds of line
    // end work. The first = splits a line, so a=b;c keeps its own. Blanks around a key are
    // dropped, but those of the value stay: "ShopFilePassword2 = x" gives " x".
    writeFile(path,
              "# passwords\r\n[Morvane]\r\nShopFilePassword=a=b;c \r\n ShopFilePassword2 = x\n"
              "PriceListPassword=\nUnknown=1\nProfileSqlPassword2=\xe0\xb8\x81\n",
              QFile::ReadOwner | QFile::WriteOwner);
    const Secrets s = loadSecrets(path);
    EXPECT_EQ(s.shopFilePassword, QStringLiteral("a=b;c "));  // the value as it stands
    EXPECT_EQ(s.shopFilePassword2, QStringLiteral(" x"));
    EXPECT_EQ(s.priceListPassword, QString());
    EXPECT_EQ(s.profileSqlPassword, QString());
    // The file is read as UTF-8, so the three bytes come back as one letter.
    EXPECT_EQ(s.profileSqlPassword2, QStringLiteral("ก"));
}

TEST(Settings, FileOthersCanReadIsRefusedByName)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("secrets.ini"));
    // One extra bit at a time, so a missing check for group cannot hide behind the one for others.
    for (QFile::Permissions extra : {QFile::Permissions(QFile::ReadGroup), QFile::Permissions(QFile::ReadOther)}) {
        writeFile(path, "ShopFilePassword=secret-value\n", QFile::ReadOwner | QFile::WriteOwner | extra);
        // A try block and not EXPECT_THROW, because the text of the error is examined as well.
        // Reaching the line after the call means that nothing was thrown.
        try {
            loadSecrets(path);
            ADD_FAILURE() << "a file others can read was accepted";
        } catch (const SettingsError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("secret-value")));
        }
    }
}

TEST(Settings, FileOthersCanWriteIsRefusedByName)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("secrets.ini"));
    for (QFile::Permissions extra :
         {QFile::Permissions(QFile::WriteGroup), QFile::Permissions(QFile::WriteOther)}) {
        // Others get write access but no read access, so this fails if only the read bits are
        // looked at.
        writeFile(path, "ShopFilePassword=secret-value\n", QFile::ReadOwner | QFile::WriteOwner | extra);
        try {
            loadSecrets(path);
            ADD_FAILURE() << "a file others can write was accepted";
        } catch (const SettingsError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("secret-value")));
        }
    }
}

TEST(Settings, ALinkIsJudgedByTheFileItLeadsTo)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("real.ini"));
    const QString link = dir.file(QStringLiteral("secrets.ini"));
    writeFile(target, "ShopFilePassword=secret-value\n", QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(target, link));
    // On Linux a symbolic link's own mode reads as open to everyone, so judging the link itself
    // would refuse this file.
    EXPECT_EQ(loadSecrets(link).shopFilePassword, QStringLiteral("secret-value"));
    for (QFile::Permissions extra : {QFile::Permissions(QFile::ReadGroup), QFile::Permissions(QFile::WriteGroup),
                                     QFile::Permissions(QFile::WriteOther)}) {
        // Only the target's mode changes; the link stays as it was made.
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | extra));
        try {
            loadSecrets(link);
            ADD_FAILURE() << "a link to a file others can read or write was accepted";
        } catch (const SettingsError& e) {
            // The error has to name the path the caller passed, which is the link.
            EXPECT_TRUE(e.message().contains(link)) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("secret-value")));
        }
    }
}

TEST(Settings, AFileAnotherUserOwnsIsRefused)
{
    // Its owner could write it whatever its mode. Only a superuser can hand a file
    // to another user (and still read it), so the case needs one.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("secrets.ini"));
    writeFile(path, "ShopFilePassword=secret-value\n", QFile::ReadOwner | QFile::WriteOwner);
    // The user is tested first, so an ordinary user never gets as far as chown. The mode stays
    // owner-only, which leaves the owner as the sole ground for a refusal.
    if (::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), 65534, ::getegid()) != 0)
        GTEST_SKIP() << "needs to run as a superuser";
    try {
        loadSecrets(path);
        ADD_FAILURE() << "a file another user owns was accepted";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("secret-value")));
    }
}
