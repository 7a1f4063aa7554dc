// The peer of glimmora-bench's XML verbs, built on pugixml:
//   pugixml-peer load IN            parses IN
//   pugixml-peer roundtrip IN OUT   parses IN and saves it to OUT, indented by two spaces
// The document is left to the end of the process, as glimmora-bench leaves its tree.
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool roundtrip = argc == 4 && std::strcmp(argv[1], "roundtrip") == 0;
    if (!roundtrip && !(argc == 3 && std::strcmp(argv[1], "load") == 0)) {
        std::fprintf(stderr, "usage: pugixml-peer load IN | roundtrip IN OUT\n");
        return 2;
    }
    pugi::xml_document &document = *new pugi::xml_document;
    const pugi::xml_parse_result result = document.load_file(argv[2], pugi::parse_default | pugi::parse_comments);
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", argv[2], result.description());
        return 1;
    }
    if (roundtrip && !document.save_file(argv[3], "  ", pugi::format_default))
        return 1;
    return 0;
}
