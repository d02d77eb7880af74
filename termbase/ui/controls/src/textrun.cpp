/*
 * Copies, compares and archives one run of text with its flags and link target. The archive holds
 * four numbers only, so the two strings have to be stored by whoever serializes the run.
 */
#include "termbase/ui/textrun.h"

#include "afx/archive.h"

// The base is default-constructed because CObject cannot be copied.
CTextRun::CTextRun(const CTextRun& other)
    : CObject(), m_Reserved1(other.m_Reserved1), m_Flags(other.m_Flags), m_Reserved2(other.m_Reserved2),
      m_Reserved3(other.m_Reserved3), m_Text(other.m_Text), m_LinkTarget(other.m_LinkTarget)
{
}

CTextRun& CTextRun::operator=(const CTextRun& other)
{
    m_Reserved1 = other.m_Reserved1;
    m_Flags = other.m_Flags;
    m_Reserved2 = other.m_Reserved2;
    m_Reserved3 = other.m_Reserved3;
    m_Text = other.m_Text;
    m_LinkTarget = other.m_LinkTarget;
    return *this;
}

CTextRun::~CTextRun() = default;

void CTextRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<unsigned>(m_Reserved1) << static_cast<unsigned>(m_Flags)
           << static_cast<unsigned>(m_Reserved2) << static_cast<unsigned>(m_Reserved3);
        return;
    }
    unsigned values[4] = {};
    // The values have to be read in the order in which the storing branch writes them.
    for (unsigned& value : values)
        ar >> value;
    m_Reserved1 = values[0];
    m_Flags = values[1];
    m_Reserved2 = values[2];
    m_Reserved3 = values[3];
}

BOOL CTextRun::operator==(const CTextRun& other) const
{
    // m_Reserved3 takes no part in equality, although copies and the archive carry it.
    return m_Reserved1 == other.m_Reserved1 && m_Flags == other.m_Flags && m_Reserved2 == other.m_Reserved2
           && m_Text.Compare(other.m_Text) == 0 && m_LinkTarget.Compare(other.m_LinkTarget) == 0;
}
