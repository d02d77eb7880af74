/*
 * Turns the "NAME|flag," text into an ordered list of entries, writes it back in the same form,
 * and looks tag names up in it with a linear scan, so the first matching entry wins.
 */
#include "recognised_tags.h"

#include <cstdlib>

const char16_t* CRecognisedTags::DefaultText()
{
    return u"B|0,I|0,U|0,A|0,FONT|1,STRONG|0,EM|0,PRE|0,SPAN|1,BIG|1,SMALL|1,CITE|0,DFN|0,CODE|0,SAMP|0,KBD|0,"
           u"VAR|0,ABBR|0,ACRONYM|0,SCRIPT|0,STYLE|0,H1|0,H2|0,H3|0,H4|0,H5|0,H6|0,";
}

void CRecognisedTags::Put(const ZString& text)
{
    m_entries.clear();
    size_t start = 0;
    for (size_t comma = text.find(u',', start); comma != ZString::npos; comma = text.find(u',', start)) {
        const ZString entry = text.substr(start, comma - start);
        start = comma + 1;
        if (m_entries.size() == kMaxEntries)
            continue;
        // An entry without a bar is taken whole as the name, and its empty flag counts as 0: "B,"
        // is read as B and comes back from Get as "B|,".
        const size_t bar = entry.find(u'|');
        const ZString flag = bar == ZString::npos ? ZString() : entry.substr(bar + 1);
        m_entries.push_back({entry.substr(0, bar), flag, std::strtol(ToAnsi(flag).c_str(), nullptr, 10)});
    }
}

ZString CRecognisedTags::Get() const
{
    ZString text;
    for (const Entry& entry : m_entries)
        text += entry.name + u"|" + entry.flag + u",";
    return text;
}

CRecognisedTags::Kind CRecognisedTags::Find(const ZString& name, long& flag) const
{
    const bool slashed = !name.empty() && name[0] == u'/';
    for (const Entry& entry : m_entries) {
        const bool opening = entry.name == name;
        // For "/B" the comparison starts after the slash, so the one entry B serves both the
        // opening and the closing tag.
        if (opening || (slashed && name.compare(1, ZString::npos, entry.name) == 0)) {
            flag = entry.number;
            return opening ? Kind::Opening : Kind::Closing;
        }
    }
    return Kind::None;
}
