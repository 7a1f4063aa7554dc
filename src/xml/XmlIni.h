#pragma once

// The settings store over an XML file, organised like a registry (see IXMLIni).

#include "XmlInterfaces.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading or writing a value with no key open, or with the root open.
class IniException : public std::runtime_error {
public:
    IniException() : std::runtime_error("Open key before writing") {}
};

// Made with TxMake<TXMLIni>(fileName), which opens the file: a missing file gives an empty store;
// a file that cannot be read makes the construction fail with the file error.
class TXMLIni final : public TxImplements<IXMLIni> {
public:
    explicit TXMLIni(const QString &fileName);

private:
    TxResult<> DoOpen(const QString &fileName) noexcept override;
    TxResult<QString> DoGetFileName() noexcept override;
    TxResult<bool> DoGetReadOnly() noexcept override;
    TxResult<> DoSetCurrentKey(const TNodeWrapPtr &key) noexcept override;
    TxResult<TNodeWrapPtr> DoGetCurrentKey() noexcept override;
    TxResult<TNodeWrapPtr> DoGetOpenKey() noexcept override;
    TxResult<TNodeWrapPtr> DoGetRoot() noexcept override;
    TxResult<> DoSetRoot(const TNodeWrapPtr &root) noexcept override;
    TxResult<> DoSetReadOnly(bool readOnly) noexcept override;
    TxResult<TxmlNode *> DoGetCurrentNode() noexcept override;
    TxResult<> DoSetCurrentNode(TxmlNode *node) noexcept override;
    TxResult<> DoClearKey() noexcept override;
    TxResult<> DoDeleteKey() noexcept override;
    TxResult<int> DoValueCount() noexcept override;
    TxResult<bool> DoUpdateFile() noexcept override;
    TxResult<> DoSave() noexcept override;
    TxResult<bool> DoIsValid() noexcept override;
    TxResult<> DoAppendValue(const QString &entry) noexcept override;
    TxResult<> DoReload() noexcept override;
    TxResult<bool> DoLocateKey(const QString &path) noexcept override;
    TxResult<bool> DoOpenKey(const QString &path, bool canCreate, int startIndex) noexcept override;
    TxResult<bool> DoOpenKeyWithValues(const QString &path, const QString &valuesText, bool canCreate) noexcept override;
    TxResult<TNodeWrapPtr> DoExchangeKeys(const QString &path1, const QString &path2) noexcept override;
    TxResult<> DoWriteString(const QString &name, const QString &value) noexcept override;
    TxResult<QString> DoReadString(const QString &name, const QString &defaultValue) noexcept override;
    TxResult<> DoWriteInteger(const QString &name, int value) noexcept override;
    TxResult<int> DoReadInteger(const QString &name, int defaultValue) noexcept override;
    TxResult<> DoWriteBool(const QString &name, bool value) noexcept override;
    TxResult<bool> DoReadBool(const QString &name, bool defaultValue) noexcept override;
    TxResult<QRect> DoReadRect(const QString &name, const QRect &defaultRect) noexcept override;
    TxResult<> DoWriteRect(const QString &name, const QRect &rect) noexcept override;
    TxResult<QPoint> DoReadPoint(const QString &name, const QPoint &defaultPoint) noexcept override;
    TxResult<> DoWritePoint(const QString &name, const QPoint &point) noexcept override;
    TxResult<> DoWriteStrings(const QString &name, const QString &lines, int lastIndex) noexcept override;
    TxResult<QString> DoReadStrings(const QString &name) noexcept override;
    TxResult<int> DoReadEnum(const QString &name, const QString &namesText, int defaultIndex) noexcept override;
    TxResult<> DoWriteEnum(const QString &name, const QString &namesText, int index) noexcept override;
    TxResult<> DoSortKeys(const QString &valueName) noexcept override;

    void OpenFile(const QString &name);
    bool WriteFile() noexcept;
    // The open key that values are read from and written to: raises IniException when no key
    // is open or the root is.
    TxmlNode &Key() const;
    // The open key, the root included: raises IniException when none is open.
    TxmlNode &OpenNode() const;
    // The value of the open key, empty when absent.
    std::string Value(const QString &name) const;
    void SetValue(const QString &name, std::string_view value);
    // Where a path starts: the open key for one starting with "\" (the root when none is open),
    // the root otherwise.
    TxmlNode &StartOf(std::string_view path) const;
    bool OpenPath(std::string_view path, bool canCreate, int startIndex);
    bool CreateKeyWithValues(std::string path, const std::string &valuesText, TxmlNode &start);

    QString fileName;
    TxmlNode *openKey = nullptr;
    bool readOnly = false;
    std::unique_ptr<TxmlNode> root;
    // Trees that SetRoot replaced: the open key and handles may still point into them.
    std::vector<std::unique_ptr<TxmlNode>> formerRoots;
};
