/*
 * Picks a name in the temporary folder and creates the file in the same step, so that a name is
 * taken as soon as it is known. The constructor settles the folder once; NewName then draws random
 * names and, if those fail, walks through all 65536. Each read of the Filename property makes
 * another file, which this class does not delete.
 */
#include "cls_get_temp_file_name.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "win/system.h"

BEGIN_DISPATCH_TABLE(clsGetTempFileName)
    DISP_PROPGET(DISPID_TEMPNAME_FILENAME, "Filename", get_Filename)
END_DISPATCH_TABLE()

namespace {

constexpr int kRandomTries = 1000;
constexpr unsigned kNames = 65536;

} // namespace

clsGetTempFileName::clsGetTempFileName()
    : m_random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    char buffer[1024] = {};
    for (int ask = 0; ask < kRandomTries && m_folder.empty(); ++ask) {
        // A length of at least the buffer's size means that the path did not fit, so it is not
        // used.
        const DWORD length = GetTempPathA(sizeof buffer, buffer);
        if (length > 0 && length < sizeof buffer)
            m_folder = FromAnsi(std::string(buffer, length));
    }
    if (m_folder.empty())
        m_folder = u"/tmp/";
    if (m_folder.back() != u'\\' && m_folder.back() != u'/')
        m_folder += u'/';
}

ZString clsGetTempFileName::NameFor(unsigned pattern) const
{
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", pattern & 0xFFFF);
    return m_folder + u"Zef" + Widen(digits) + u".TMP";
}

bool clsGetTempFileName::Claim(const ZString& name) const
{
    // O_EXCL makes the check and the creation one step. An existing file and an unwritable folder
    // both count as failure, so the caller just tries the next name.
    const int fd = open(ToAnsi(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

ZString clsGetTempFileName::NewName()
{
    std::uniform_int_distribution<unsigned> draw(0, kNames - 1);
    for (int attempt = 0; attempt < kRandomTries; ++attempt) {
        // The digits of u - 32768: u with its highest bit inverted.
        const ZString name = NameFor(draw(m_random) ^ 0x8000u);
        if (Claim(name))
            return name;
    }
    // A nearly full folder: look at every name once rather than hand out
    // one that was never tried.
    for (unsigned pattern = 0; pattern < kNames; ++pattern) {
        const ZString name = NameFor(pattern);
        if (Claim(name))
            return name;
    }
    // Reached after 1000 random and 65536 ordered tries; get_Filename then returns an empty string
    // with S_OK.
    return {};
}

STDMETHODIMP clsGetTempFileName::get_Filename(BSTR* retval)
{
    *retval = ToBstr(NewName());
    return S_OK;
}
