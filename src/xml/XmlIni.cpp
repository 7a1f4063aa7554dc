#include "XmlIni.h"

#include "TextFunctions.h"
#include "XmlDocument.h"
#include "XmlInterfaceText.h"
#include "XmlNodeWrap.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::vector<std::string> KeyNames(std::string_view path)
{
    const TCharSet delimiters = CharSet("\\");
    std::vector<std::string> names;
    const int count = WordCount(path, delimiters);
    for (int i = 1; i <= count; ++i)
        names.push_back(ExtractWord(path, i, delimiters));
    return names;
}

std::string RectText(const QRect &rect)
{
    int left, top, right, bottom;
    rect.getCoords(&left, &top, &right, &bottom);
    return "[" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + ","
        + std::to_string(bottom) + "]";
}

// "[l,t,r,b]": brackets are optional; a part that is no integer text, and every part from a
// missing "," on, keeps the default's value.
QRect ParseRect(std::string_view text, const QRect &defaultRect)
{
    int coords[4];
    defaultRect.getCoords(&coords[0], &coords[1], &coords[2], &coords[3]);
    if (text.size() >= 2 && std::string_view("([{").find(text.front()) != std::string_view::npos
        && std::string_view(")]}").find(text.back()) != std::string_view::npos)
        text = text.substr(1, text.size() - 2);
    for (int i = 0; i < 4; ++i) {
        // Left, top and right each end at a ","; bottom is the rest.
        const std::size_t end = i < 3 ? text.find(',') : text.size();
        if (end == std::string_view::npos)
            break;
        coords[i] = ParseIntegerText(TrimBlanks(text.substr(0, end)).substr(0, 10)).value_or(coords[i]);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return QRect(QPoint(coords[0], coords[1]), QPoint(coords[2], coords[3]));
}

} // namespace

TXMLIni::TXMLIni(const QString &fileName) : root(std::make_unique<TxmlNode>("Root"))
{
    OpenFile(fileName);
}

// A file that cannot be read leaves the store as it was: its tree, file name and open key.
void TXMLIni::OpenFile(const QString &name)
{
    if (!fileName.isEmpty())
        WriteFile();
    if (name == fileName)
        return;
    std::unique_ptr<TxmlNode> loaded = LoadXmlFile(name);
    fileName = name;
    root = std::move(loaded);
    openKey = root.get();
}

// Never raises: false when the store is read-only or the file cannot be written. The file is
// replaced whole or not at all.
bool TXMLIni::WriteFile() noexcept
{
    if (readOnly)
        return false;
    try {
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return false;
        SaveXmlFile(*root, fileName);
        return true;
    } catch (...) {
        return false;
    }
}

TxmlNode &TXMLIni::Key() const
{
    if (!openKey || openKey == root.get())
        throw IniException();
    return *openKey;
}

TxmlNode &TXMLIni::OpenNode() const
{
    if (!openKey)
        throw IniException();
    return *openKey;
}

std::string TXMLIni::Value(const QString &name) const
{
    return GetAttr(Key(), TreeText(name));
}

void TXMLIni::SetValue(const QString &name, std::string_view value)
{
    SetAttr(Key(), TreeText(name), value);
}

TxmlNode &TXMLIni::StartOf(std::string_view path) const
{
    return path.starts_with('\\') && openKey ? *openKey : *root;
}

// Opens each name of the path under the one before, the last one found after position
// startIndex; a name not found is made with canCreate, and otherwise leaves no key open.
bool TXMLIni::OpenPath(std::string_view path, bool canCreate, int startIndex)
{
    openKey = &StartOf(path);
    const std::vector<std::string> names = KeyNames(path);
    for (std::size_t i = 0; i < names.size(); ++i) {
        int index = i + 1 == names.size() ? startIndex : -1;
        TxmlNode *child = FindNextChild(*openKey, names[i], index);
        if (!child && canCreate)
            child = &AddNamedChild(*openKey, names[i]);
        openKey = child;
        if (!child)
            return false;
    }
    return true;
}

// The key named by the last part of path (after its last "\" or ":", a trailing "\" removed),
// made under the rest of the path from where the whole path started, with the lines of
// valuesText as its values.
bool TXMLIni::CreateKeyWithValues(std::string path, const std::string &valuesText, TxmlNode &start)
{
    if (path.ends_with('\\'))
        path.pop_back();
    const std::size_t cut = path.find_last_of("\\:");
    const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    const std::string name = path.substr(nameStart);
    if (name.empty())
        return false;
    openKey = &start;
    if (!OpenPath(std::string_view(path).substr(0, nameStart), true, -1))
        return false;
    TxmlNode &key = AddNamedChild(*openKey, name);
    key.Attributes() = SplitLines(valuesText);
    openKey = &key;
    return true;
}

TxResult<> TXMLIni::DoOpen(const QString &name) noexcept
{
    return TxSafeCall([&] { OpenFile(name); });
}

TxResult<QString> TXMLIni::DoGetFileName() noexcept
{
    return TxSafeCall([&] { return fileName; });
}

TxResult<bool> TXMLIni::DoGetReadOnly() noexcept
{
    return TxSafeCall([&] { return readOnly; });
}

TxResult<> TXMLIni::DoSetCurrentKey(const TNodeWrapPtr &key) noexcept
{
    return TxSafeCall([&] { openKey = NodeOrNone(key); });
}

TxResult<TNodeWrapPtr> TXMLIni::DoGetCurrentKey() noexcept
{
    return TxSafeCall([&] { return WrapNode(openKey); });
}

TxResult<TNodeWrapPtr> TXMLIni::DoGetOpenKey() noexcept
{
    return DoGetCurrentKey();
}

TxResult<TNodeWrapPtr> TXMLIni::DoGetRoot() noexcept
{
    return TxSafeCall([&] { return WrapNode(root.get()); });
}

// The handle's node is taken out of its tree and becomes the root, owned by the store. The
// former tree is kept with the store, since the open key and handles may point into it; a node
// without a parent is the root of a tree someone else owns and cannot be taken.
TxResult<> TXMLIni::DoSetRoot(const TNodeWrapPtr &handle) noexcept
{
    return TxSafeCall([&] {
        TxmlNode &node = NodeOf(handle);
        if (&node == root.get())
            return;
        TxmlNode *parent = node.Parent();
        if (!parent)
            throw std::invalid_argument("The new root must be taken from a tree");
        std::unique_ptr<TxmlNode> taken = parent->TakeChild(static_cast<std::size_t>(parent->IndexOf(node)));
        formerRoots.push_back(std::move(root));
        root = std::move(taken);
    });
}

TxResult<> TXMLIni::DoSetReadOnly(bool flag) noexcept
{
    return TxSafeCall([&] { readOnly = flag; });
}

TxResult<TxmlNode *> TXMLIni::DoGetCurrentNode() noexcept
{
    return TxSafeCall([&] { return openKey; });
}

TxResult<> TXMLIni::DoSetCurrentNode(TxmlNode *node) noexcept
{
    return TxSafeCall([&] { openKey = node; });
}

TxResult<> TXMLIni::DoClearKey() noexcept
{
    return TxSafeCall([&] {
        TxmlNode &key = Key();
        key.Attributes().clear();
        key.ClearChildren();
    });
}

TxResult<> TXMLIni::DoDeleteKey() noexcept
{
    return TxSafeCall([&] {
        FreeNode(Key());
        openKey = nullptr;
    });
}

TxResult<int> TXMLIni::DoValueCount() noexcept
{
    return TxSafeCall([&] { return openKey ? static_cast<int>(openKey->Attributes().size()) : 0; });
}

TxResult<bool> TXMLIni::DoUpdateFile() noexcept
{
    return WriteFile();
}

TxResult<> TXMLIni::DoSave() noexcept
{
    return TxSafeCall([&] { OpenFile(fileName); });
}

TxResult<bool> TXMLIni::DoIsValid() noexcept
{
    return true;
}

TxResult<> TXMLIni::DoAppendValue(const QString &entry) noexcept
{
    return TxSafeCall([&] { Key().Attributes().push_back(TreeText(entry)); });
}

TxResult<> TXMLIni::DoReload() noexcept
{
    return TxSafeCall([&] {
        root = LoadXmlFile(fileName);
        openKey = root.get();
    });
}

// Walks the path as OpenKey does without making anything; the deepest key found stays open.
TxResult<bool> TXMLIni::DoLocateKey(const QString &path) noexcept
{
    return TxSafeCall([&] {
        const std::string text = TreeText(path);
        openKey = &StartOf(text);
        for (const std::string &name : KeyNames(text)) {
            TxmlNode *child = FindChild(*openKey, name);
            if (!child)
                return false;
            openKey = child;
        }
        return true;
    });
}

TxResult<bool> TXMLIni::DoOpenKey(const QString &path, bool canCreate, int startIndex) noexcept
{
    return TxSafeCall([&] { return OpenPath(TreeText(path), canCreate, startIndex); });
}

// As OpenKey, but the last key must also carry every "name=value" line of valuesText.
TxResult<bool> TXMLIni::DoOpenKeyWithValues(const QString &path, const QString &valuesText, bool canCreate) noexcept
{
    return TxSafeCall([&] {
        const std::string text = TreeText(path);
        const std::string values = TreeText(valuesText);
        TxmlNode &start = StartOf(text);
        openKey = &start;
        const std::vector<std::string> names = KeyNames(text);
        for (std::size_t i = 0; i < names.size(); ++i) {
            TxmlNode *child = i + 1 == names.size() ? FindChildByValues(*openKey, names[i], values)
                                                    : FindChild(*openKey, names[i]);
            openKey = child;
            if (!child)
                return canCreate && CreateKeyWithValues(text, values, start);
        }
        return true;
    });
}

// Key A's values and subkeys end up under the last name of path2 at A's place, and an empty key
// with A's name at the end of A's parent. Both must be keys; a key is not exchanged with one
// that holds it (emptying that would release A), and exchanging a key with itself changes nothing.
TxResult<TNodeWrapPtr> TXMLIni::DoExchangeKeys(const QString &path1, const QString &path2) noexcept
{
    return TxSafeCall([&] {
        OpenPath(TreeText(path1), true, -1);
        TxmlNode &a = Key();
        OpenPath(TreeText(path2), true, -1);
        TxmlNode &b = Key();
        if (&a != &b) {
            if (IsWithin(a, b))
                throw std::invalid_argument("A key cannot be exchanged with a key that holds it");
            b.Attributes().clear();
            b.ClearChildren();
            MoveNode(b, *a.Parent());
            std::string name = a.Name();
            a.SetName(b.Name());
            b.SetName(std::move(name));
        }
        return WrapNode(&b);
    });
}

TxResult<> TXMLIni::DoWriteString(const QString &name, const QString &value) noexcept
{
    return TxSafeCall([&] { SetValue(name, TreeText(value)); });
}

TxResult<QString> TXMLIni::DoReadString(const QString &name, const QString &defaultValue) noexcept
{
    return TxSafeCall([&] {
        const std::string value = Value(name);
        return value.empty() ? defaultValue : InterfaceText(value);
    });
}

TxResult<> TXMLIni::DoWriteInteger(const QString &name, int value) noexcept
{
    return TxSafeCall([&] { SetValue(name, std::to_string(value)); });
}

TxResult<int> TXMLIni::DoReadInteger(const QString &name, int defaultValue) noexcept
{
    return TxSafeCall([&] { return static_cast<int>(ParseIntegerText(Value(name)).value_or(defaultValue)); });
}

TxResult<> TXMLIni::DoWriteBool(const QString &name, bool value) noexcept
{
    return TxSafeCall([&] { SetValue(name, value ? "True" : "False"); });
}

TxResult<bool> TXMLIni::DoReadBool(const QString &name, bool defaultValue) noexcept
{
    return TxSafeCall([&] {
        const std::string value = Value(name);
        if (value.empty())
            return defaultValue;
        return value == "1" || LowerAscii(value) == "true";
    });
}

TxResult<QRect> TXMLIni::DoReadRect(const QString &name, const QRect &defaultRect) noexcept
{
    return TxSafeCall([&] {
        const std::string value = Value(name);
        return ParseRect(value.empty() ? RectText(defaultRect) : value, defaultRect);
    });
}

TxResult<> TXMLIni::DoWriteRect(const QString &name, const QRect &rect) noexcept
{
    return TxSafeCall([&] { SetValue(name, RectText(rect)); });
}

// "[x,y]": x is the first word between "," and "[", y the second between "," and "]"; a
// coordinate that is no integer text keeps the default's.
TxResult<QPoint> TXMLIni::DoReadPoint(const QString &name, const QPoint &defaultPoint) noexcept
{
    return TxSafeCall([&] {
        const std::string value = Value(name);
        const int x = ParseIntegerText(ExtractWord(value, 1, CharSet(",["))).value_or(defaultPoint.x());
        const int y = ParseIntegerText(ExtractWord(value, 2, CharSet(",]"))).value_or(defaultPoint.y());
        return QPoint(x, y);
    });
}

TxResult<> TXMLIni::DoWritePoint(const QString &name, const QPoint &point) noexcept
{
    return TxSafeCall([&] { SetValue(name, "[" + std::to_string(point.x()) + "," + std::to_string(point.y()) + "]"); });
}

// A list of lines is a subkey with one "Item" child per line. With lastIndex 1 or more only the
// lines up to that index are stored.
TxResult<> TXMLIni::DoWriteStrings(const QString &name, const QString &lines, int lastIndex) noexcept
{
    return TxSafeCall([&] {
        TxmlNode &key = OpenNode();
        const std::string listName = TreeText(name);
        TxmlNode *list = FindChild(key, listName);
        if (!list)
            list = &AddNamedChild(key, listName);
        list->ClearChildren();
        const std::vector<std::string> all = SplitLines(TreeText(lines));
        const std::size_t count = lastIndex < 1 ? all.size() : std::min(all.size(), static_cast<std::size_t>(lastIndex) + 1);
        for (std::size_t i = 0; i < count; ++i)
            AddNamedChild(*list, "Item").SetText(all[i]);
    });
}

TxResult<QString> TXMLIni::DoReadStrings(const QString &name) noexcept
{
    return TxSafeCall([&] {
        const TxmlNode *list = FindChild(OpenNode(), TreeText(name));
        if (!list)
            return QString();
        std::string text;
        for (std::size_t i = 0; i < list->ChildCount(); ++i)
            text.append(list->Child(i).Text()).append("\r\n");
        return InterfaceText(TrimBlanks(text));
    });
}

TxResult<int> TXMLIni::DoReadEnum(const QString &name, const QString &namesText, int defaultIndex) noexcept
{
    return TxSafeCall([&] { return GetEnumAttr(OpenNode(), TreeText(name), TreeText(namesText), defaultIndex); });
}

TxResult<> TXMLIni::DoWriteEnum(const QString &name, const QString &namesText, int index) noexcept
{
    return TxSafeCall([&] { SetEnumAttr(Key(), TreeText(name), TreeText(namesText), index); });
}

TxResult<> TXMLIni::DoSortKeys(const QString &valueName) noexcept
{
    return TxSafeCall([&] { SortChildren(Key(), TreeText(valueName), false); });
}
