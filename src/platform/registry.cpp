#include "platform/registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString rootName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                             : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// QSettings separates groups with '/'; our key paths use '\'.
QString groupPath(const QString& key)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Windows matches key paths and value names without regard to case. The stores that stand in for it
// keep both folded, so that a name spelt differently finds the same value here as it would there.
QString caseless(const QString& name)
{
    return name.toLower();
}

class SettingsRegistry final : public Registry {
public:
    explicit SettingsRegistry(QString folder) : folder_(std::move(folder)) {}

    bool keyExists(RegistryRoot root, const QString& key) const override
    {
        auto settings = open(root, key);
        return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
    }

    std::optional<QString> readString(RegistryRoot root, const QString& key, const QString& name) const override
    {
        auto settings = open(root, key);
        if (!settings->contains(valueName(name)))
            return std::nullopt;
        const QVariant value = settings->value(valueName(name));
        if (!value.canConvert<QString>())
            return std::nullopt;
        QString text = value.toString();
        if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
            text.truncate(nul);
        return text;
    }

    bool writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value) override
    {
        auto settings = open(root, key);
        settings->setValue(valueName(name), value);
        settings->sync();
        return settings->status() == QSettings::NoError;
    }

    bool deleteValue(RegistryRoot root, const QString& key, const QString& name) override
    {
        auto settings = open(root, key);
        settings->remove(valueName(name));
        settings->sync();
        return settings->status() == QSettings::NoError;
    }

private:
    static QString valueName(const QString& name)
    {
#ifdef Q_OS_WIN
        return name; // the registry itself ignores case
#else
        return caseless(name);
#endif
    }

    std::unique_ptr<QSettings> open(RegistryRoot root, const QString& key) const
    {
        std::unique_ptr<QSettings> settings;
#ifdef Q_OS_WIN
        settings = std::make_unique<QSettings>(rootName(root) + QLatin1Char('\\') + key, QSettings::NativeFormat);
#else
        QString folder = folder_;
        if (folder.isEmpty())
            folder =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvane");
        QDir().mkpath(folder);
        settings = std::make_unique<QSettings>(folder + QLatin1Char('/') + rootName(root) + QStringLiteral(".ini"),
                                               QSettings::IniFormat);
        settings->beginGroup(caseless(groupPath(key)));
#endif
        return settings;
    }

    QString folder_;
};

} // namespace

std::unique_ptr<Registry> makeSystemRegistry(const QString& folder)
{
    return std::make_unique<SettingsRegistry>(folder);
}

QString MemoryRegistry::normalize(RegistryRoot root, const QString& key)
{
    return rootName(root) + QLatin1Char('/') + caseless(groupPath(key));
}

bool MemoryRegistry::keyExists(RegistryRoot root, const QString& key) const
{
    const QString wanted = normalize(root, key);
    for (const auto& [path, values] : keys_)
        if (path == wanted || path.startsWith(wanted + QLatin1Char('/')))
            return true;
    return false;
}

std::optional<QString> MemoryRegistry::readString(RegistryRoot root, const QString& key, const QString& name) const
{
    const auto found = keys_.find(normalize(root, key));
    if (found == keys_.end())
        return std::nullopt;
    const auto value = found->second.find(caseless(name));
    if (value == found->second.end())
        return std::nullopt;
    return value->second;
}

bool MemoryRegistry::writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value)
{
    if (failWrites)
        return false;
    ++writeCount;
    keys_[normalize(root, key)][caseless(name)] = value;
    return true;
}

bool MemoryRegistry::deleteValue(RegistryRoot root, const QString& key, const QString& name)
{
    if (failWrites)
        return false;
    const auto found = keys_.find(normalize(root, key));
    if (found != keys_.end())
        found->second.erase(caseless(name));
    return true;
}

} // namespace platform
