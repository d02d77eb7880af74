#include "exchange/otfparser.h"

void COTFParser::BuildSegments()
{
}
