#include "XmlNode.h"

#include "TextFunctions.h"

#include <QList>
#include <QString>

#include <algorithm>

TxmlNode::~TxmlNode()
{
    if (!children.empty())
        ClearChildren();
}

int TxmlNode::IndexOf(const TxmlNode &child) const
{
    const auto found = std::find_if(children.begin(), children.end(), [&](const auto &c) { return c.get() == &child; });
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

TxmlNode &TxmlNode::InsertChild(std::size_t index, std::unique_ptr<TxmlNode> child)
{
    child->parent = this;
    // Keys mostly hold a few children: room for them at once saves regrowing the list.
    if (children.empty())
        children.reserve(4);
    return **children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::unique_ptr<TxmlNode> TxmlNode::TakeChild(std::size_t index)
{
    std::unique_ptr<TxmlNode> child = std::move(children[index]);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent = nullptr;
    return child;
}

// Children with children of their own are moved onto a work list before their parent releases
// the rest, so no destructor ever runs more than one level deep, however deep the tree.
void TxmlNode::ClearChildren()
{
    std::vector<std::unique_ptr<TxmlNode>> doomed;
    const auto releaseChildrenOf = [&](TxmlNode &node) {
        for (std::unique_ptr<TxmlNode> &child : node.children) {
            if (!child->children.empty())
                doomed.push_back(std::move(child));
        }
        node.children.clear();
    };
    releaseChildrenOf(*this);
    while (!doomed.empty()) {
        const std::unique_ptr<TxmlNode> node = std::move(doomed.back());
        doomed.pop_back();
        releaseChildrenOf(*node);
    }
}

void TxmlNode::ExchangeChildren(std::size_t a, std::size_t b)
{
    std::swap(children[a], children[b]);
}

void TxmlNode::SortChildren(const std::function<bool(const TxmlNode &, const TxmlNode &)> &less)
{
    std::stable_sort(children.begin(), children.end(), [&](const auto &a, const auto &b) { return less(*a, *b); });
}

std::string_view EntryName(std::string_view entry)
{
    return entry.substr(0, entry.find('='));
}

std::string_view EntryValue(std::string_view entry)
{
    const size_t equals = entry.find('=');
    return equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
}

namespace {

// Names are compared as Unicode text when they are valid UTF-8 beyond ASCII. Plain ASCII, and
// bytes that are no valid UTF-8 (which would all decode to the same replacement character),
// compare byte by byte ignoring A to Z.
enum class TNameKind { Ascii, Unicode, Bytes };

TNameKind KindOf(std::string_view name)
{
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return TNameKind::Ascii;
    const bool valid = QUtf8StringView(name.data(), static_cast<qsizetype>(name.size())).isValidUtf8();
    return valid ? TNameKind::Unicode : TNameKind::Bytes;
}

QString ToUnicode(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

bool SameTextLocale(std::string_view a, std::string_view b)
{
    const TNameKind kindA = KindOf(a);
    const TNameKind kindB = KindOf(b);
    // An ASCII name can still equal a Unicode one: KELVIN SIGN folds to k.
    if (kindA == TNameKind::Bytes || kindB == TNameKind::Bytes || (kindA == TNameKind::Ascii && kindB == TNameKind::Ascii))
        return SameTextAscii(a, b);
    return QString::compare(ToUnicode(a), ToUnicode(b), Qt::CaseInsensitive) == 0;
}

std::string FoldTextLocale(std::string_view name)
{
    if (KindOf(name) != TNameKind::Unicode)
        return LowerAscii(name);
    QString folded;
    for (char32_t c : ToUnicode(name).toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        folded += QString::fromUcs4(&f, 1);
    }
    return folded.toStdString();
}

int FindAttribute(const TxmlNode &node, std::string_view name)
{
    const std::vector<std::string> &entries = node.Attributes();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (SameTextLocale(EntryName(entries[i]), name))
            return static_cast<int>(i);
    }
    return -1;
}
