#pragma once

#include <stdexcept>
#include <string>

// A picture could not be read, written or processed. The message says what happened in words
// for the user ("cannot read ...: the file is truncated").
class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
