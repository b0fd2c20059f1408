// The settings store: integers and strings by section and entry in the per-user INI file of
// QSettings under (registry key, application name).
//
// Contract:
// - A value that is not a number reads as 0; a missing one as the default given.
// - A write that would leave the file as it is writes nothing (no lock file, no rewrite).
// - A write that cannot reach the disk returns FALSE and says so in one line on stderr,
//   naming the file and the reason; what the file held before stays as it was.
#pragma once

#include "WinTypes.h"

#include <string>
#include <vector>

class CProfile {
public:
    CProfile(std::string company, std::string application)
        : m_company(std::move(company)), m_application(std::move(application)) {}

    int GetInt(const char* section, const char* entry, int defaultValue) const;
    BOOL WriteInt(const char* section, const char* entry, int value) const;
    std::string GetString(const char* section, const char* entry, const char* defaultValue) const;
    BOOL WriteString(const char* section, const char* entry, const std::string& value) const;
    // Replaces the section with the entries prefix1..prefixN holding values, in order.
    BOOL WriteList(const char* section, const char* prefix,
                   const std::vector<std::string>& values) const;

    // Returns the path of the file the store reads and writes.
    std::string FileName() const;

private:
    std::string m_company;
    std::string m_application;
};
