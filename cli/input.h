// Reads standard input line by line in bounded memory: a line of any length is read in
// chunks and only its first bytes are kept, as many as the reading of a text looks at.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

struct InputLine {
    std::string kept;   // the line's first bytes, without its line break
    std::size_t length; // the whole line's length in bytes
    bool blank;         // the line holds nothing but blanks, tabs and carriage returns
};

class LineReader {
public:
    LineReader(std::istream& in, std::size_t keep);
    // Reads the next line; false at the end of the input. A last line without a line
    // break counts as a line.
    bool next(InputLine& line);
    // Why the input could not be read, after next() returned false on a read error; empty
    // at a plain end of the input.
    const std::string& error() const { return error_; }

private:
    std::istream& in_;
    std::size_t keep_;
    std::vector<char> chunk_;
    std::size_t at_ = 0, end_ = 0;
    std::string error_;
    bool fill();
};
