#include "Profile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString key(const char* section, const char* entry) {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(entry);
}

// Tells whether the settings already hold the text that storing a value would leave, so
// that storing it again would only cost a lock file, a rewrite and a disk sync. A value
// read from the file is a string; one this process stored is still the integer it was.
bool holdsText(const QSettings& settings, const QString& k, const QString& text) {
    const QVariant stored = settings.value(k);
    const int type = stored.typeId();
    return (type == QMetaType::QString || type == QMetaType::Int) && stored.toString() == text;
}

// Tells whether the section holds exactly prefix1..prefixN with these values.
bool holdsList(QSettings& settings, const QString& section, const QString& prefix,
               const std::vector<QString>& values) {
    if (settings.contains(section)) return false;
    settings.beginGroup(section);
    const auto count = static_cast<std::size_t>(settings.allKeys().size());
    settings.endGroup();
    if (count != values.size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!holdsText(settings, section + QLatin1Char('/') + prefix + QString::number(i + 1),
                       values[i]))
            return false;
    return true;
}

// Finds why the file cannot be written, by the calls a save makes, none of which changes
// what is stored: opening the file for writing without truncating it, and creating, filling
// and removing a scratch file beside it.
std::string whyUnwritable(const QString& path, qint64 size) {
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), F_OK) != 0) return std::strerror(errno);
    const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return std::strerror(errno);
    if (fd >= 0) ::close(fd);
    QByteArray scratch = folder + "/.settings-probe-XXXXXX";
    const int probe = ::mkstemp(scratch.data());
    if (probe < 0) return std::strerror(errno);
    const std::string block(static_cast<std::size_t>(std::max<qint64>(size, 4096)), ' ');
    int error = 0;
    if (::write(probe, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        error = errno ? errno : ENOSPC;
    if (::fsync(probe) != 0 && !error) error = errno;
    if (::close(probe) != 0 && !error) error = errno;
    ::unlink(scratch.constData());
    return error ? std::strerror(error) : "the file could not be saved";
}

// Writes the pending changes and says in one line why they did not reach the file.
BOOL syncAndReport(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError) return TRUE;
    const QString path = settings.fileName();
    const std::string reason = whyUnwritable(path, QFileInfo(path).size() + 256);
    std::fprintf(stderr, "%s: cannot store the settings in %s: %s\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(path), reason.c_str());
    return FALSE;
}

} // namespace

std::string CProfile::FileName() const {
    return QSettings(QString::fromStdString(m_company), QString::fromStdString(m_application))
        .fileName()
        .toStdString();
}

int CProfile::GetInt(const char* section, const char* entry, int defaultValue) const {
    QSettings settings(QString::fromStdString(m_company), QString::fromStdString(m_application));
    const QVariant value = settings.value(key(section, entry));
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : 0;
}

BOOL CProfile::WriteInt(const char* section, const char* entry, int value) const {
    QSettings settings(QString::fromStdString(m_company), QString::fromStdString(m_application));
    if (holdsText(settings, key(section, entry), QString::number(value)))
        return settings.status() == QSettings::NoError;
    settings.setValue(key(section, entry), value);
    return syncAndReport(settings);
}

std::string CProfile::GetString(const char* section, const char* entry,
                                const char* defaultValue) const {
    QSettings settings(QString::fromStdString(m_company), QString::fromStdString(m_application));
    return settings
        .value(key(section, entry), QString::fromLatin1(defaultValue ? defaultValue : ""))
        .toString()
        .toStdString();
}

BOOL CProfile::WriteString(const char* section, const char* entry, const std::string& value) const {
    QSettings settings(QString::fromStdString(m_company), QString::fromStdString(m_application));
    const QString text = QString::fromStdString(value);
    if (holdsText(settings, key(section, entry), text))
        return settings.status() == QSettings::NoError;
    settings.setValue(key(section, entry), text);
    return syncAndReport(settings);
}

BOOL CProfile::WriteList(const char* section, const char* prefix,
                         const std::vector<std::string>& values) const {
    QSettings settings(QString::fromStdString(m_company), QString::fromStdString(m_application));
    const QString group = QString::fromLatin1(section);
    const QString name = QString::fromLatin1(prefix);
    std::vector<QString> texts;
    texts.reserve(values.size());
    for (const std::string& v : values)
        texts.push_back(QString::fromStdString(v));
    if (holdsList(settings, group, name, texts)) return settings.status() == QSettings::NoError;
    settings.remove(group);
    for (std::size_t i = 0; i < texts.size(); ++i)
        settings.setValue(group + QLatin1Char('/') + name + QString::number(i + 1), texts[i]);
    return syncAndReport(settings);
}
