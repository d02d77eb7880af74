// wcbridge_tablegen <output.cpp>: builds the four code-page tables from the
// system's converters and writes them as constant data. Fails the build when
// a table does not come out at its known size, since then the converter's
// idea of the code page is not the one the tables stand for.
#include "code_page_decoder.h"
#include "table_builder.h"
#include "table_layouts.h"
#include "table_writer.h"

#include <cstdio>
#include <exception>
#include <vector>

using namespace wcbridge::tablegen;

namespace {

bool HasExpectedSize(const TableLayout& desc, const BuiltTable& table)
{
    if (table.entries.size() == desc.expectedEntries)
        return true;
    std::fprintf(stderr,
                 "wcbridge_tablegen: table %d (code page %d, converter %s) has %zu entries, expected %u\n"
                 "  left out: %u user-defined, %u private-use, %u withheld, %u beyond U+FFFF\n",
                 desc.number, desc.codePage, desc.converterName, table.entries.size(), desc.expectedEntries,
                 table.dropped.userDefined, table.dropped.privateUse, table.dropped.withheld,
                 table.dropped.beyondBmp);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wcbridge_tablegen <output.cpp>\n");
        return 2;
    }
    try {
        const std::vector<TableLayout>& layouts = TableLayouts();
        std::vector<BuiltTable> tables;
        bool sizesMatch = true;
        for (const TableLayout& desc : layouts) {
            const CodePageDecoder decoder(desc.converterName);
            tables.push_back(BuildTable(desc, decoder));
            sizesMatch = HasExpectedSize(desc, tables.back()) && sizesMatch;
        }
        if (!sizesMatch)
            return 1;
        WriteTablesSource(argv[1], layouts, tables);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wcbridge_tablegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
