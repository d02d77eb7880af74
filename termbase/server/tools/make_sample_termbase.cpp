// Makes the sample termbase beside the sample memory and lets the sample's
// registry serve it: the termbase server is registered there and set to
// open the termbase when the editor starts.
//   k63_make_sample_termbase <terms.tsv> <out folder> <k63regsvr> <libK63TBase.so>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "afx/msgbox_capture.h"
#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"
#include "tbserversettings.h"
#include "tbserverusers.h"

namespace {

constexpr long kEnglish = 1033;
constexpr long kGerman = 1031;

int Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "k63_make_sample_termbase: %s %s\n", what, detail.c_str());
    return 1;
}

void SaveTerm(CTermBaseSession& session, long conceptID, long lcid, const std::string& utf8)
{
    CUString text;
    Utf8ToUnicode(CString(utf8.c_str()), text);
    CTermVal term;
    term.m_nConceptID = conceptID;
    term.m_nLCID = lcid;
    term.m_strText = EscapeEntities(text, TRUE, lcid);
    term.Save(&session.m_DB, FALSE);
}

int MakeTermBase(const char* terms, const std::string& path)
{
    std::remove(path.c_str());
    if (!CreateTermBaseDatabase(path.c_str()))
        return Fail("cannot make", path);
    CTermBaseSession session;
    if (!session.Open(path.c_str()))
        return Fail("cannot open", path);
    // The one who builds the sample is the user who tries it.
    session.m_nUserID = UserForLogin(session.m_DB);
    ShowLanguagesToUser(session.m_DB, session.m_nUserID, kEnglish, kGerman);
    std::ifstream in(terms);
    if (!in)
        return Fail("cannot read", terms);
    std::string line;
    int stored = 0;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        const long conceptID = TakeNextConceptID(&session.m_DB);
        if (conceptID < 1)
            return Fail("cannot number a concept in", path);
        SaveTerm(session, conceptID, kEnglish, line.substr(0, tab));
        SaveTerm(session, conceptID, kGerman, line.substr(tab + 1));
        ++stored;
    }
    session.Close();
    std::printf("k63_make_sample_termbase: %d concepts in %s\n", stored, path.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage:", "<terms.tsv> <out folder> <k63regsvr> <libK63TBase.so>");
    const std::string folder = argv[2];
    setenv("K63_REGISTRY_FILE", (folder + "/registry.reg").c_str(), 1);
    const std::string registration = std::string("\"") + argv[3] + "\" /s \"" + argv[4] + "\"";
    if (std::system(registration.c_str()) != 0)
        return Fail("cannot register", argv[4]);
    // Nothing may wait for an answer during a build.
    CMessageBoxCapture boxes;
    const std::string path = folder + "/sample.tdb";
    const int result = MakeTermBase(argv[1], path);
    if (result == 0)
        RememberTermBase(path.c_str(), TRUE);
    for (const auto& box : boxes.Boxes())
        std::fprintf(stderr, "k63_make_sample_termbase: %s\n", box.text.c_str());
    AfxDaoTerm();
    return result;
}
