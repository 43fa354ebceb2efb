// A per-user store of named texts in sections: the registry on Windows, a
// settings file elsewhere, a map in tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> Read(const std::string& section,
                                            const std::string& name) const = 0;
    virtual void Write(const std::string& section, const std::string& name,
                       const std::string& value) = 0;
    // Nothing happens when there is no such value.
    virtual void Remove(const std::string& section, const std::string& name) = 0;
};

// Kept in memory only.
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> Read(const std::string& section,
                                    const std::string& name) const override {
        const auto found = m_values.find({section, name});
        if (found == m_values.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void Write(const std::string& section, const std::string& name,
               const std::string& value) override {
        m_values[{section, name}] = value;
    }
    void Remove(const std::string& section, const std::string& name) override {
        m_values.erase({section, name});
    }

  private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};
