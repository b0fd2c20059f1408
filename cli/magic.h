// tavik-cli's magic subcommand: checks a slider's magic number the way an engine uses it,
// or finds one for a square or for all 64.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs "tavik-cli magic ARGS...": 0 for a usable or a found magic, 1 for one that is not
// usable or not found, 2 for bad usage.
int RunMagic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
