#pragma once

#include <QStringView>

// The picture test of tests that do not need the picture table itself: .jpg and .png names.
inline bool IsTestPicture(QStringView name)
{
    return name.endsWith(u".jpg", Qt::CaseInsensitive) || name.endsWith(u".png", Qt::CaseInsensitive);
}
