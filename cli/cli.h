// tavik-cli: the engine from a shell. Reads each argument (or each line of standard input)
// as a pasted text, applies the requested operations and prints the resulting word as a
// board or as JSON.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit codes: 0 success, 1 an operation failed (division by zero), 2 bad usage.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The message with its control characters written as escapes, so it stays one line
// whatever text of the user's it quotes.
std::string OneLineMessage(const std::string& message);

// Says in one line that the output cannot be written, with the errno of the failed write
// (0: the stream gave no reason); returns the exit status 1.
int WriteFailure(std::ostream& err, int error);
