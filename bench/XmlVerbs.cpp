// xml-roundtrip IN OUT: reads IN into a tree and writes it to OUT without an encoding.
// xml-load IN: only reads IN, so that reading can be timed apart from writing.
// Both leave the tree to the end of the process, as the peer tool leaves its document, so that
// the timing is of reading and writing.
#include "BenchVerb.h"
#include "XmlDocument.h"

#include <QFile>

#include <stdexcept>

namespace {

// The tree, left to the end of the process.
TxmlNode &Load(const std::string &fileName)
{
    return *LoadXmlFile(QFile::decodeName(fileName.c_str())).release();
}

int XmlRoundtrip(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw std::invalid_argument("xml-roundtrip takes IN and OUT");
    SaveXmlFile(Load(args[0]), QFile::decodeName(args[1].c_str()));
    return 0;
}

int XmlLoad(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        throw std::invalid_argument("xml-load takes IN");
    Load(args[0]);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(xmlRoundtrip, "xml-roundtrip", "IN OUT", XmlRoundtrip);
GLIMMORA_BENCH_VERB(xmlLoad, "xml-load", "IN", XmlLoad);
