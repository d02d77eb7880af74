// Printer contexts: each page is drawn on an image at the printer's
// resolution and handed to the display's printer when it ends.
#pragma once

#include "afxui/wingdi.h"

#include <memory>

class QPrinter;

namespace afxui {

// A context that prints on the printer, which it shares.
HDC CreatePrinterDC(std::shared_ptr<QPrinter> printer);

} // namespace afxui
