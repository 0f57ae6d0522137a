#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// String values under backslash-separated key paths ("Software\Orvane\Pellucid41\Sys").
class Registry {
public:
    virtual ~Registry() = default;

    virtual bool keyExists(RegistryRoot root, const QString& key) const = 0;
    // Empty when the key or the value is absent.
    virtual std::optional<QString> readString(RegistryRoot root, const QString& key, const QString& name) const = 0;
    // Creates every missing key on the path.
    virtual bool writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value) = 0;
    virtual bool deleteValue(RegistryRoot root, const QString& key, const QString& name) = 0;
};

// The registry of this system: the real one on Windows; elsewhere an INI file per root in `folder`
// (the user's configuration folder when empty).
std::unique_ptr<Registry> makeSystemRegistry(const QString& folder = {});

// A registry in memory, for tests; `failWrites` makes every write fail.
class MemoryRegistry final : public Registry {
public:
    bool keyExists(RegistryRoot root, const QString& key) const override;
    std::optional<QString> readString(RegistryRoot root, const QString& key, const QString& name) const override;
    bool writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value) override;
    bool deleteValue(RegistryRoot root, const QString& key, const QString& name) override;

    bool failWrites = false;
    int writeCount = 0;

private:
    static QString normalize(RegistryRoot root, const QString& key);
    std::map<QString, std::map<QString, QString>> keys_;
};

} // namespace platform
