/*
 * Reads the passwords from the per-user secrets file. loadSecrets opens the file, checks type,
 * permissions and owner on the open handle, and reads the contents only after all checks have
 * passed, so a refused file contributes no value. The text is then decoded strictly and taken line
 * by line; names that match the key table are stored, others are ignored.
 */
#include "core/settings.h"

#include "text/mdu_value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

QString defaultSecretsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("secrets.ini"));
}

Secrets loadSecrets(const QString& path)
{
    const QString file = path.isEmpty() ? defaultSecretsPath() : path;
    Secrets secrets;
    const QFileInfo info(file);
    // A link whose target is gone counts as missing too and gives empty secrets, not an error.
    if (!info.exists())
        return secrets;
    // Turns away folders and pipes before the open, which on a pipe could block until a writer
    // appears.
    if (!info.isFile())
        throw SettingsError(QStringLiteral("The settings file %1 is not a file.").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("The settings file %1 cannot be read.").arg(file));
    // The file as opened is checked, so a link or a name swapped after a check on
    // the path cannot bring in another file.
    struct stat st {};
    if (::fstat(f.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        throw SettingsError(QStringLiteral("The settings file %1 is not a file.").arg(file));
    // Mode 0644 has the bits 0044 in common with this mask and is refused; 0620 passes here but
    // fails the write test below; 0600 passes both.
    if (st.st_mode & (S_IRGRP | S_IROTH))
        throw SettingsError(QStringLiteral("The settings file %1 can be read by other users. "
                                           "Allow only its owner to read it (chmod 600).")
                                .arg(file));
    // Another user who can write the file could swap in the password the program sends;
    // so could the owner of a file that is not this user's own.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw SettingsError(QStringLiteral("The settings file %1 can be changed by other users. "
                                           "Allow only its owner to write it (chmod 600).")
                                .arg(file));
    // Compares with the effective user, so even a file owned by root is refused when the program
    // runs as somebody else.
    if (st.st_uid != ::geteuid())
        throw SettingsError(QStringLiteral("The settings file %1 belongs to another user. "
                                           "Use a file of your own (chown, chmod 600).")
                                .arg(file));
    const QByteArray bytes = f.readAll();
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoder runs when its result is converted to QString, so hasError has a meaning only
    // after this line.
    const QString text = decode(bytes);
    if (decode.hasError())
        throw SettingsError(QStringLiteral("The settings file %1 is not UTF-8 text.").arg(file));

    struct Slot {
        const char16_t* name;
        QString Secrets::*member;
    };
    // A new member of Secrets needs a row here too, or it stays empty whatever the file holds.
    const Slot keys[] = {
        {u"ProfileSqlPassword", &Secrets::profileSqlPassword},
        {u"ProfileSqlPassword2", &Secrets::profileSqlPassword2},
        {u"PriceListPassword", &Secrets::priceListPassword},
        {u"ShopFilePassword", &Secrets::shopFilePassword},
        {u"ShopFilePassword2", &Secrets::shopFilePassword2},
    };
    for (QString line : text.split(u'\n')) {
        // Files with CRLF line ends would otherwise leave a carriage return at the end of each
        // password.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString head = trimBlanks(line);
        if (head.isEmpty() || head.startsWith(u'#') || head.startsWith(u';') || head.startsWith(u'['))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = trimBlanks(line.left(eq));
        // "ShopFilePassword = a=b" is cut at the first "=", giving the trimmed name and the value
        // " a=b" with its leading blank. When a name is repeated, the last line wins.
        for (const Slot& key : keys) {
            if (name.compare(QStringView(key.name), Qt::CaseInsensitive) == 0)
                secrets.*key.member = line.mid(eq + 1);
        }
    }
    return secrets;
}

}  // namespace morvane
