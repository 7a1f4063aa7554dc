/*
 * Tests the reading and writing of xml files. LoadXmlFile turns a file's bytes into a tree under a
 * node named Root. SaveXmlFile writes a tree back as a declaration line, a comment line and one
 * indented line per element, each ended by CR LF. The tests cover round trips, full replacement,
 * failed writes (which must leave the old file whole and no other file behind), files that cannot
 * be created or opened, and arbitrary bytes, which must still load. Each test works in a temporary
 * folder of its own.
 */
#include "XmlDocument.h"
#include "XmlDump.h"
#include "XmlTestFiles.h"
#include "XmlTree.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

TEST(XmlFileTest, AMissingFileLoadsAsAnEmptyRoot)
{
    QTemporaryDir folder;
    // A missing file is not an error: it loads as an empty Root.
    const std::unique_ptr<TxmlNode> root = LoadXmlFile(folder.filePath("missing.xml"));
    EXPECT_EQ(root->Name(), "Root");
    EXPECT_EQ(root->ChildCount(), 0u);
    const QString saved = folder.filePath("saved.xml");
    SaveXmlFile(*root, saved);
    // Saving that root writes only the two header lines; with no encoding given, the declaration
    // has no encoding attribute.
    EXPECT_EQ(ReadBytes(saved), "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n");
}

TEST(XmlFileTest, SavingAndLoadingAgainGivesTheSameBytes)
{
    QTemporaryDir folder;
    const QString first = folder.filePath("first.xml");
    const QString second = folder.filePath("second.xml");
    WriteBytes(first, "<Desktop Path=\"/home/\xC3\xA9\" Mode=\"1\"/>\n<SlideShow TimeOut=\"10\"><Item>a &amp; b</Item></SlideShow>");
    // The first save normalises the hand-written file: two spaces of indent per level, a space
    // before /> and before > on an opening tag, and CR LF line ends. Saving what that loads must
    // then give the same bytes, with the UTF-8 text and the &amp; escape kept as they are.
    SaveXmlFile(*LoadXmlFile(first), first, "UTF-8");
    SaveXmlFile(*LoadXmlFile(first), second, "UTF-8");
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    EXPECT_EQ(ReadBytes(first),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- created by Corvel XML package -->\r\n"
              "  <Desktop Path=\"/home/\xC3\xA9\" Mode=\"1\" />\r\n  <SlideShow TimeOut=\"10\" >\r\n"
              "    <Item>a &amp; b</Item>\r\n  </SlideShow>\r\n");
}

TEST(XmlFileTest, SavingReplacesTheWholeFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.xml");
    // The old file is 10000 bytes, far longer than the new text, so any leftover tail would show.
    WriteBytes(file, std::string(10000, 'x'));
    const TxmlNode root("Root");
    SaveXmlFile(root, file);
    EXPECT_EQ(ReadBytes(file), XmlText(root));
}

// Both a file written in one piece and one that passes through the write buffer.
TEST(XmlFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    // Both trees give texts over the 4096-byte limit; the second is about twenty times the size of
    // the first.
    for (const int keys : {100, 2000}) {
        QTemporaryDir folder;
        const QString file = folder.filePath("Desktop.XML");
        const std::string old = "<Desktop Path=\"old\"/>";
        WriteBytes(file, old);
        TxmlNode root("Root");
        for (int i = 0; i < keys; ++i)
            SetAttr(AddNamedChild(root, "Key"), "Value", std::string(40, 'v'));
        const std::string message = [&] {
            // The limit object lives only while the lambda runs, so the checks below run after it
            // is gone.
            const TFileSizeLimit limit(4096);
            return ErrorOf<EFileError>([&] { SaveXmlFile(root, file); });
        }();
        EXPECT_EQ(message, "Cannot create file \"" + file.toStdString() + "\". File too large") << keys;
        EXPECT_EQ(ReadBytes(file), old) << keys;
        // A folder holding only Desktop.XML shows that no temporary file was left behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Desktop.XML"}) << keys;
    }
}

TEST(XmlFileTest, AFileThatCannotBeCreatedSaysSo)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("no/such/folder/x.xml");
    EXPECT_EQ(ErrorOf<EFileError>([&] { SaveXmlFile(TxmlNode("Root"), file); }),
              "Cannot create file \"" + file.toStdString() + "\". No such file or directory");
}

TEST(XmlFileTest, AFileThatExistsButCannotBeOpenedRaises)
{
    QTemporaryDir folder;
    const QString directory = folder.filePath("Desktop.XML");
    ASSERT_TRUE(QDir().mkdir(directory));
    // A directory in the file's place raises an EFileError that names the path; it is not read as
    // a missing file.
    EXPECT_EQ(ErrorOf<EFileError>([&] { LoadXmlFile(directory); }),
              "Cannot open file \"" + directory.toStdString() + "\". file to open is a directory");
}

TEST(XmlFileTest, AnyBytesLoad)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("noise.xml");
    std::string noise;
    unsigned state = 12345;
    // A linear congruential sequence with a fixed seed picks 200000 characters from a short list,
    // so the noise is the same on every run. Loading must not throw, and the saved text must still
    // begin with the declaration.
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245 + 12345;
        noise += "<>/=\"'!-? \r\nab&;#x\0"[state >> 16 & 15];
    }
    WriteBytes(file, noise);
    const std::unique_ptr<TxmlNode> root = LoadXmlFile(file);
    const std::string text = XmlText(*root);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
}

} // namespace
