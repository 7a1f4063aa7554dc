#pragma once

// What the navigation pane and the thumbnail strip ask of the frames beside them. Each hook
// agrees or does nothing until its frame takes it over.

#include <QString>

#include <functional>

struct TBrowserHooks {
    // The adjust frame: may the shown picture be left? (It offers to save an adjusted one.)
    std::function<bool()> CanLeave = [] { return true; };
    // The image view frame shows the picture file.
    std::function<void(const QString &path)> LoadPicture = [](const QString &) {};
    // The adjust frame takes the loaded picture as its new base.
    std::function<void()> NewPicture = [] {};
    // The rating frame lists the pictures of the folder listed.
    std::function<void()> RebuildRatingList = [] {};
    // The slide show, before the strip's selection loads another picture and after it (also when
    // the picture could not be loaded): it brings the new picture in behind a transition.
    std::function<void()> BeforePictureChange = [] {};
    std::function<void()> AfterPictureChange = [] {};
};
