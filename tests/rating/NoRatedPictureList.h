#pragma once

// A list of rated pictures that keeps nothing, for tests that rate pictures with no rating frame
// to show them.

#include "RatingStore.h"

#include <string>

class TNoRatedPictureList : public IRatedPictureList {
public:
    void AddRatedPicture(const std::string &, int) override {}
    void RemoveRatedPicture(const std::string &) override {}
};
