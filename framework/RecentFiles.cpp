/*
 * Keeps a most-recent-first list of paths and moves it to and from numbered entries of the
 * settings store. Load comes first: until it sets a count above 0, Add changes nothing and Store
 * writes nothing.
 */
#include "RecentFiles.h"

#include "Profile.h"

#include <algorithm>

namespace {
constexpr const char* Section = "Recent File List";
}

void CRecentFileList::Load(const CProfile& profile, UINT count) {
    m_count = count;
    m_files.clear();
    for (UINT i = 0; i < count; ++i) {
        const std::string entry = "File" + std::to_string(i + 1);
        const std::string path = profile.GetString(Section, entry.c_str(), "");
        // Gaps close up: with only File1 and File3 stored, two adjacent paths are loaded.
        if (!path.empty()) m_files.push_back(path);
    }
}

BOOL CRecentFileList::Store(const CProfile& profile) const {
    if (m_count == 0) return TRUE;
    std::vector<std::string> kept(
        m_files.begin(),
        m_files.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(m_files.size()), m_count));
    return profile.WriteList(Section, "File", kept);
}

void CRecentFileList::Add(const std::string& path) {
    if (m_count == 0 || path.empty()) return;
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > m_count) m_files.resize(m_count);
}
