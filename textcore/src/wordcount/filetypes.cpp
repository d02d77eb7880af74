// Type names of the two document kinds.
#include "textcore/textclean.h"

const char g_szDUVFileType[] = "DUV.DUV.1";
const char g_szOTFFileType[] = "OTF.OTF.1";
