#pragma once

// A one-line picture of a tree for comparing in tests: name, [attribute entries|...],
// 'text' and {children,...}; a comment shows as # followed by its 'text'.

#include "XmlNode.h"

#include <string>

inline std::string Dump(const TxmlNode &node)
{
    std::string out = node.IsComment() ? "#" : node.Name();
    if (!node.Attributes().empty()) {
        out += '[';
        for (std::size_t i = 0; i < node.Attributes().size(); ++i)
            out += (i ? "|" : "") + node.Attributes()[i];
        out += ']';
    }
    if (!node.Text().empty())
        out += "'" + node.Text() + "'";
    if (node.ChildCount() > 0) {
        out += '{';
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            out += (i ? "," : "") + Dump(node.Child(i));
        out += '}';
    }
    return out;
}
