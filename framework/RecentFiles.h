// The recent file list: the most recently used paths first, at most the count it was loaded
// with, kept in the settings store's "Recent File List" section as File1..FileN.
#pragma once

#include "WinTypes.h"

#include <string>
#include <vector>

class CProfile;

class CRecentFileList {
public:
    // Reads up to count entries; a count of 0 turns the list off.
    void Load(const CProfile& profile, UINT count);
    // Writes the list back; nothing is written when the store already holds it.
    BOOL Store(const CProfile& profile) const;
    // Puts path first, removing it further down and dropping what falls off the end.
    void Add(const std::string& path);
    const std::vector<std::string>& Files() const { return m_files; }
    UINT Count() const { return m_count; }

private:
    std::vector<std::string> m_files;
    UINT m_count = 0;
};
