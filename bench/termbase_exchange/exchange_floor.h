// Floors for the termbase exchange benchmarks (see exchange_floor.cpp).
#pragma once

#include <string>

// Reads file as the import of its format would (bXml: Xerces-C's SAX
// parser; otherwise line by line) and bulk-inserts the sample termbase's
// rows into a fresh termbase at target; false when either failed.
bool ImportFloor(const std::string& file, bool bXml, const std::string& target);
// Scans the tables an export reads; the bytes seen, -1 when the termbase
// does not open.
long long ExportFloor(const std::string& termbase);
