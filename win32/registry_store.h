// Per-user settings in the registry: under HKEY_CURRENT_USER\<base>, one key
// per section, one string value per name.
#pragma once

#include <string>

#include "ui/settings_store.h"

class RegistryStore : public SettingsStore {
  public:
    // base: a path below HKEY_CURRENT_USER, such as "Software\\Larkstonefold".
    explicit RegistryStore(std::string base) : m_base(std::move(base)) {}

    std::optional<std::string> Read(const std::string& section,
                                    const std::string& name) const override;
    // A value that cannot be written is lost without a word: settings are a
    // convenience, and the game goes on without them.
    void Write(const std::string& section, const std::string& name,
               const std::string& value) override;
    void Remove(const std::string& section, const std::string& name) override;

    const std::string& Base() const { return m_base; }

  private:
    std::string m_base;
};

// Where the framework keeps the recent files: the program's settings key and
// its name.
inline constexpr const char* kRecentFilesKey =
    "Software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\Larkstonefold";
// The program's own options, apart from it.
inline constexpr const char* kOptionsKey = "Software\\Larkstonefold\\options";
