#include "win32/registry_store.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "win32/windows_text.h"

namespace {

std::wstring KeyPath(const std::string& base, const std::string& section) {
    return Wide(base + "\\" + section);
}

}  // namespace

std::optional<std::string> RegistryStore::Read(const std::string& section,
                                               const std::string& name) const {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(m_base, section).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring valueName = Wide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    std::optional<std::string> result;
    if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &bytes) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                               reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS) {
            text.resize(size / sizeof(wchar_t));
            // A stored string may or may not end in its terminator.
            while (!text.empty() && text.back() == L'\0') {
                text.pop_back();
            }
            result = Utf8(text);
        }
    }
    ::RegCloseKey(key);
    return result;
}

void RegistryStore::Write(const std::string& section, const std::string& name,
                          const std::string& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(m_base, section).c_str(), 0, nullptr, 0,
                          KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const std::wstring text = Wide(value);
    ::RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
}

void RegistryStore::Remove(const std::string& section, const std::string& name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(m_base, section).c_str(), 0, KEY_SET_VALUE,
                        &key) != ERROR_SUCCESS) {
        return;
    }
    ::RegDeleteValueW(key, Wide(name).c_str());
    ::RegCloseKey(key);
}
