#pragma once

#include <stdexcept>
#include <string>

// The catalogue engine's error: its own messages and those of SQLite, passed on unchanged.
class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
