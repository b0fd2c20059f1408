// The text of tavik-cli --help; its operation lists are drawn from the engine's table.
#pragma once

#include <string>

std::string Usage();
