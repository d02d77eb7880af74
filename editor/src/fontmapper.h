// The outside RTF font mapper and file builder ("K63FPW.K63FPWObj"): it
// turns a saved translation document back into a file of its source's
// kind, for a preview or for good. It reads the font-map choice from
// HKEY_CURRENT_USER "Software\Zef\Quon".
#pragma once

#include "com/dispatch_driver.h"

class IK63FPWObj : public COleDispatchDriver {
public:
    // documentPath: the saved translation document. sourceFile: the file
    // it was made from; on return the file that was made. bPreview: 1 to
    // show it, 0 to create it. bColours: 1 when text is to be highlighted.
    long BuildTranslation(CString& documentPath, CString& sourceFile, long bPreview, long bColours)
    {
        static const BYTE parms[] = VTS_PBSTR VTS_PBSTR VTS_PI4 VTS_PI4;
        BSTR bstrDocument = documentPath.AllocSysString();
        BSTR bstrSource = sourceFile.AllocSysString();
        LONG result = 0;
        LONG preview = bPreview, colours = bColours;
        struct Free {
            BSTR& a;
            BSTR& b;
            ~Free()
            {
                SysFreeString(a);
                SysFreeString(b);
            }
        } free{bstrDocument, bstrSource};
        InvokeHelper(0x60030008, DISPATCH_METHOD, VT_I4, &result, parms, &bstrDocument, &bstrSource, &preview,
                     &colours);
        sourceFile = CString(bstrSource);
        return result;
    }
};
