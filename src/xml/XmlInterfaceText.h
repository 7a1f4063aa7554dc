#pragma once

// Text crosses the store's interfaces as UTF-16 (QString) and is held in the tree, and written
// to the file, as UTF-8 bytes, so every character survives. These two are the only places where
// it changes form.

#include <QString>

#include <string>
#include <string_view>

inline std::string TreeText(const QString &text)
{
    return text.toStdString();
}

inline QString InterfaceText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
