// Makes the bundled sample: reads an OpenTag source into a translation
// document (German target) and builds a small memory from a list of pairs.
//   k63_make_sample <source.otf> <pairs.tsv> <out folder> <k63regsvr> <libK63TM.so>
// The memory server is registered in <out folder>/registry.reg, which the
// program's `make run` uses too.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "afx/msgbox_capture.h"
#include "com/objbase.h"
#include "com/ole_app.h"
#include "document/k63substdoc.h"
#include "document/tmclient.h"
#include "textcore/consistency.h"
#include "win/codepage.h"
#include "win/oleauto.h"

namespace {

BSTR Bstr(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, NULL, 0);
    std::wstring wide;
    std::u16string units(static_cast<size_t>(length > 0 ? length : 1), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, reinterpret_cast<WCHAR*>(units.data()), length);
    return SysAllocString(reinterpret_cast<const WCHAR*>(units.data()));
}

int Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "k63_make_sample: %s %s\n", what, detail.c_str());
    return 1;
}

int MakeMemory(const std::string& pairsPath, const std::string& memoryPath)
{
    std::remove(memoryPath.c_str());
    IK63TMObj memory;
    if (!memory.CreateDispatch("K63TMObj.K63TMObj.1"))
        return Fail("cannot create the memory server", "");
    BSTR file = Bstr(memoryPath);
    const long created = memory.Create(&file);
    const long opened = created == 0 ? memory.Open(&file) : created;
    SysFreeString(file);
    if (opened != 0)
        return Fail("cannot create the memory", memoryPath);
    std::ifstream pairs(pairsPath);
    std::string line;
    int stored = 0;
    while (std::getline(pairs, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        BSTR source = Bstr(line.substr(0, tab)), sourceLang = Bstr("EN-US");
        BSTR target = Bstr(line.substr(tab + 1)), targetLang = Bstr("DE");
        BSTR from = Bstr("sample.otf"), project = Bstr("Sample");
        memory.Update(&source, &sourceLang, &target, &targetLang, &from, &project, 0, 0);
        for (BSTR b : {source, sourceLang, target, targetLang, from, project})
            SysFreeString(b);
        ++stored;
    }
    BSTR lang = Bstr("EN-US");
    memory.CreateIndex(&lang, 0);
    SysFreeString(lang);
    memory.Close();
    std::printf("k63_make_sample: %d pairs in %s\n", stored, memoryPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return Fail("usage:", "<source.otf> <pairs.tsv> <out folder> <k63regsvr> <libK63TM.so>");
    const std::string folder = argv[3];
    setenv("K63_REGISTRY_FILE", (folder + "/registry.reg").c_str(), 1);
    const std::string registration = std::string("\"") + argv[4] + "\" /s \"" + argv[5] + "\"";
    if (std::system(registration.c_str()) != 0)
        return Fail("cannot register", argv[5]);
    // Nothing may wait for an answer during a build.
    CMessageBoxCapture boxes;
    AfxOleInit();
    g_bCheckReporting = FALSE;
    int result = 0;
    {
        CK63SubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        CString error;
        if (doc.OpenOTFSourceFile(argv[1], NULL, 0, error) != 1)
            return Fail("cannot read", std::string(argv[1]) + ": " + static_cast<const char*>(error));
        doc.m_strTargetLang = "DE";
        doc.m_nTargetCP = 65001;
        const std::string memory = folder + "/sample.mdb";
        result = MakeMemory(argv[2], memory);
        if (result != 0)
            return result;
        // Ready to translate: the translation made as New Translation makes
        // it by default (the memory applied at 100%, the rest copied from
        // the source), so that the first start has text to work on.
        doc.OnOpenSpecifiedTM(memory.c_str());
        int exactWords = 0, fuzzyWords = 0;
        doc.ApplyTMToDocument(100.0, TRUE, FALSE, exactWords, fuzzyWords);
        doc.EnableUndo(FALSE);
        doc.ClearUndoBuffer();
        const std::string document = folder + "/sample.duv";
        if (!doc.OnSaveDocument(document.c_str()))
            return Fail("cannot write", document);
        std::printf("k63_make_sample: %d words from the memory\n", exactWords);
    }
    for (const auto& box : boxes.Boxes())
        std::fprintf(stderr, "k63_make_sample: %s\n", box.text.c_str());
    return result;
}
