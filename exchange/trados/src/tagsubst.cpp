/*
 * Turns the inline tags stored with a segment back into the codes of the HTML, MIF, RTF or XML
 * document they came from. ParseSegment scans the markup, writes bold, italic and underline from a
 * fixed table and looks up numbered tags through GetGeneric, GetFootnote and GetPlace. Each lookup
 * first calls SetupTrados, which opens the skeleton and moves its reader to the paragraph. The
 * reader only goes forward, so paragraphs are best asked for in rising order. Open tags are kept
 * on two member stacks, which lets a closing tag in a later call find its opening one.
 */
#include "exchange/tagsubst.h"

#include <algorithm>
#include <cstdlib>

#include "afx/exceptions.h"
#include "exchange/otfdocument.h"
#include "exchange/sklparse.h"
#include "exchange/ssexception.h"
#include <cstdio>

namespace {

// Negative, so that they share the code stack with tag numbers, which count from 1, without
// clashing.
constexpr long kBold = -1;
constexpr long kItalic = -2;
constexpr long kUnderline = -3;
constexpr long kFootnote = -4;

struct FormatCodes {
    const char* open[3];
    const char* close[3];
};

const FormatCodes* CodesFor(TradosKind kind)
{
    static const FormatCodes html{{"<B>", "<I>", "<U>"}, {"</B>", "</I>", "</U>"}};
    static const FormatCodes mif{{"<:b>", "<:i>", "<:u>"}, {"<:/b>", "<:/i>", "<:/u>"}};
    static const FormatCodes rtf{{"{\\b ", "{\\i ", "{\\ul "}, {"}", "}", "}"}};
    // XML has no fixed codes for formatting. The empty strings make ParseSegment write nothing,
    // yet the format still counts as supported, unlike the null result below.
    static const FormatCodes xml{{"", "", ""}, {"", "", ""}};
    switch (kind) {
    case TradosKind::HTML:
        return &html;
    case TradosKind::MIF:
        return &mif;
    case TradosKind::RTF:
        return &rtf;
    case TradosKind::XML:
        return &xml;
    default:
        return nullptr;
    }
}

// An empty stack gives 0, which the callers treat as a tag without a number, so a closing tag with
// no partner writes nothing.
long Pop(std::vector<long>& stack)
{
    if (stack.empty())
        return 0;
    const long value = stack.back();
    stack.pop_back();
    return value;
}

bool Contains(const std::vector<long>& list, long value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool OnlyBlanks(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ' && text[i] != '\r' && text[i] != '\n' && text[i] != '\t')
            return false;
    return true;
}

CString Join(const CStringList* lines)
{
    CString joined;
    if (lines == nullptr)
        return joined;
    for (POSITION pos = lines->GetHeadPosition(); pos != NULL;)
        joined += lines->GetNext(pos);
    return joined;
}

// One tag of the markup being parsed.
struct ParsedTag {
    CUString name;
    bool closing = false;
    bool standalone = false;
    long number = 0;
    long code = 0;
};

// The type is judged by the tag name, which is complete by then because attributes follow it. A
// type not listed here leaves the code at 0, and the tag is then looked up by its number.
void TakeAttribute(ParsedTag& tag, const CUString& name, const CUString& value)
{
    if (name.Compare(u"id") == 0 || name.Compare(u"rid") == 0) {
        tag.number = DecimalValue(value, 0);
    } else if (name.Compare(u"type") == 0) {
        if (tag.name.Compare(u"g") == 0) {
            if (value.Compare(u"bold") == 0)
                tag.code = kBold;
            else if (value.Compare(u"italic") == 0)
                tag.code = kItalic;
            else if (value.Compare(u"underlined") == 0)
                tag.code = kUnderline;
        } else if (tag.name.Compare(u"p") == 0 && value.Compare(u"fn") == 0) {
            tag.code = kFootnote;
        }
    }
}

} // namespace

// Skips blanks, takes one sign and stops at the first character that is no digit: " -12a" gives
// -12, and text without digits gives 0. The limit in the loop lets one more digit in at most, so
// the value ends at 999999999 and fits a 32-bit long.
long DecimalValue(const CUString& text, int start)
{
    int i = start;
    while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.GetLength() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long value = 0;
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

TradosKind TradosKindOf(const CString& dataType)
{
    if (dataType == "HTML")
        return TradosKind::HTML;
    if (dataType == "MIF")
        return TradosKind::MIF;
    if (dataType == "RTF")
        return TradosKind::RTF;
    if (dataType == OTF_XML_DATATYPE)
        return TradosKind::XML;
    return TradosKind::None;
}

CTagSubstitution::CTagSubstitution(COTFDocument& doc) : m_doc(doc) {}

CTagSubstitution::~CTagSubstitution()
{
    ForgetDocument();
}

void CTagSubstitution::WriteInternal(FILE* file, CString* out, const CString& text)
{
    m_styles.OpenInternal(file);
    m_styles.OpenInternal(out);
    if (file != nullptr)
        std::fprintf(file, "%s", static_cast<const char*>(text));
    if (out != nullptr)
        *out += text;
}

// Returns 1 only when the closing tag of a footnote hotspot ended the parse, and 0 otherwise, also
// for an unknown format or null markup. Text outside the angle brackets is ignored.
int CTagSubstitution::ParseSegment(const WCHAR* tags, FILE* file, int para, CString* out, CSegList* list, UINT cp)
{
    const TradosKind kind = TradosKindOf(m_doc.dataType);
    const FormatCodes* codes = CodesFor(kind);
    if (codes == nullptr || tags == nullptr)
        return 0;
    ParsedTag tag;
    bool inTag = false, afterSpace = false, inValue = false;
    CUString attrName, attrValue;
    for (const WCHAR* p = tags; *p != 0; ++p) {
        const WCHAR c = *p;
        if (!inTag) {
            if (c == u'<') {
                inTag = true;
                afterSpace = inValue = false;
                tag = ParsedTag();
                attrName.Empty();
                attrValue.Empty();
            }
            continue;
        }
        // Inside quotes each character belongs to the value, so a ">" there does not end the tag.
        if (inValue) {
            if (c == u'"') {
                inValue = false;
                TakeAttribute(tag, attrName, attrValue);
            } else {
                attrValue += c;
            }
            continue;
        }
        if (c != u'>') {
            // Before the first space a slash marks a closing tag, as in </g>. After it, as in <x
            // id="3" />, it does not, and the tag still counts as opening.
            if (!afterSpace) {
                if (c == u'/')
                    tag.closing = true;
                else if (c == u' ')
                    afterSpace = true;
                else
                    tag.name += c;
            } else if (c == u'/') {
                tag.standalone = true;
            } else if (c == u' ') {
                attrName.Empty();
                attrValue.Empty();
            } else if (c == u'"') {
                inValue = true;
                attrValue.Empty();
            } else if (c != u'=') {
                attrName += c;
            }
            continue;
        }
        inTag = false;
        const int opening = tag.closing ? 0 : 1;
        if (tag.name.Compare(u"x") == 0 && tag.number != 0) {
            const CString place = GetPlace(para, tag.number, list, cp);
            // A place made up of blanks and line ends is left out for HTML.
            if (!place.IsEmpty() && !(kind == TradosKind::HTML && OnlyBlanks(place)))
                WriteInternal(file, out, place);
            // Once a hotspot has closed, the place after it is still written, and then the rest of
            // the markup is dropped.
            if (m_bStop)
                return 0;
        } else if ((tag.name.Compare(u"p") == 0 && opening && tag.code == kFootnote)
                   || (tag.closing && !m_openTypes.empty() && m_openTypes.back() == kFootnote)) {
            long number = 0;
            if (opening) {
                number = tag.number;
                m_openCodes.push_back(number);
                m_openTypes.push_back(kFootnote);
            } else {
                number = Pop(m_openCodes);
                Pop(m_openTypes);
            }
            if (number >= 1) {
                if (!opening && Contains(m_hotspots, number)) {
                    // The hotspot is used up here: a line end takes the place of the closing code,
                    // and the rest of the markup is not read.
                    m_hotspots.erase(std::find(m_hotspots.begin(), m_hotspots.end(), number));
                    if (out != nullptr)
                        *out += "\n";
                    return 1;
                }
                const CString footnote = GetFootnote(opening, para, number, list, cp);
                if (!footnote.IsEmpty())
                    WriteInternal(file, out, footnote);
            }
        } else if (tag.name.Compare(u"g") == 0) {
            long code = 0;
            if (opening) {
                // A format type wins over the id: a g tag with id 5 and type bold gets code -1 and
                // the table entry, with no skeleton lookup. Both stacks must be pushed and popped
                // together to stay in step.
                code = tag.code < 0 ? tag.code : tag.number;
                m_openCodes.push_back(code);
                m_openTypes.push_back(tag.code < 0 ? tag.code : 0);
            } else {
                code = Pop(m_openCodes);
                Pop(m_openTypes);
            }
            if (code <= kBold && code >= kUnderline) {
                // Maps -1, -2, -3 to 0, 1, 2, so italic takes the second entry of the table.
                const int index = static_cast<int>(-code - 1);
                const char* text = opening ? codes->open[index] : codes->close[index];
                if (*text != 0)
                    WriteInternal(file, out, text);
            } else if (code == 0) {
                // A tag with neither number nor format opens the style group but adds no code to
                // it.
                if (opening) {
                    m_styles.OpenInternal(file);
                    m_styles.OpenInternal(out);
                }
            } else if (code >= 1) {
                const CString generic = GetGeneric(opening, para, code, list, cp);
                if (!generic.IsEmpty())
                    WriteInternal(file, out, generic);
                if (!opening) {
                    // The end of a hotspot only sets the stop flag, so that a place behind it can
                    // still be written. The next closing tag of another numbered pair ends the
                    // parse.
                    if (Contains(m_hotspots, code))
                        m_bStop = 1;
                    else if (m_bStop)
                        return 0;
                }
            }
        }
    }
    return 0;
}

bool CTagSubstitution::ReaderAt(long para) const
{
    return m_pReader && m_pReader->CurrentParagraph() == para;
}

CString CTagSubstitution::JoinReaderEntry(int (CSklParse::*get)(int, CStringList**), long number)
{
    CStringList* lines = nullptr;
    // A code that cannot be read gives an empty string, so one bad entry does not abort the whole
    // export. An MFC exception caught by pointer has to be released with Delete.
    try {
        if ((m_pReader.get()->*get)(static_cast<int>(number), &lines) != 0)
            return CString();
    } catch (const SSException&) {
        return CString();
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
    return FormatExport(Join(lines));
}

CString CTagSubstitution::GetGeneric(int opening, long para, long number, CSegList* list, UINT cp)
{
    // XML codes are not looked up without the segment list.
    if (TradosKindOf(m_doc.dataType) == TradosKind::XML && list == nullptr)
        return CString();
    if (opening && number == 0)
        return CString();
    // Must come before the test of m_pReader, since it may replace or drop the reader.
    SetupTrados(para);
    if (m_pReader) {
        // If the paragraph could not be reached, an empty result is better than a code with the
        // same number from another paragraph.
        if (!ReaderAt(para))
            return CString();
        return JoinReaderEntry(opening ? &CSklParse::GetGeneric
                                       : static_cast<int (CSklParse::*)(int, CStringList**)>(&CSklParse::GetGenericEnd),
                               number);
    }
    if (m_xml)
        return XmlGeneric(opening, para, number, list, cp);
    return CString();
}

CString CTagSubstitution::GetFootnote(int opening, long para, long number, CSegList*, UINT)
{
    if (opening && number == 0)
        return CString();
    SetupTrados(para);
    if (!m_pReader || !ReaderAt(para))
        return CString();
    return JoinReaderEntry(opening ? &CSklParse::GetFootnote
                                   : static_cast<int (CSklParse::*)(int, CStringList**)>(&CSklParse::GetFootnoteEnd),
                           number);
}

CString CTagSubstitution::GetPlace(long para, long number, CSegList* list, UINT cp)
{
    if (number == 0)
        return CString();
    SetupTrados(para);
    if (m_pReader)
        return ReaderAt(para) ? JoinReaderEntry(&CSklParse::GetPlace, number) : CString();
    // The XML skeleton is asked for a place in the same way as for an opening tag.
    if (m_xml)
        return GetGeneric(1, para, number, list, cp);
    return CString();
}

// On failure m_pReader stays null and the missing flag is set; lookups then return empty strings,
// and the next one tries to open the skeleton again.
void CTagSubstitution::OpenReader(TradosKind kind)
{
    m_strSkeletonPath = FindSKLFile(m_strDocPath, m_doc.skeletonRef, m_bTempSkeleton);
    if (m_strSkeletonPath.IsEmpty()) {
        m_bSkeletonMissing = true;
        return;
    }
    const char* signature = kind == TradosKind::HTML ? "k63htm" : kind == TradosKind::MIF ? "k63mif" : "k63rtf";
    try {
        m_pReader = std::make_unique<CSklParse>(m_strSkeletonPath, nullptr, signature);
        g_bHTMLSkl = kind == TradosKind::HTML ? 1 : 0;
    } catch (const SSException&) {
        m_bSkeletonMissing = true;
    } catch (CException* e) {
        e->Delete();
        m_bSkeletonMissing = true;
    }
}

void CTagSubstitution::SetupTrados(long para)
{
    const TradosKind kind = TradosKindOf(m_doc.dataType);
    if (kind == TradosKind::XML) {
        // XML uses no paragraph reader. Its skeleton is loaded at the first lookup and then kept,
        // with no position to move.
        m_pReader.reset();
        if (!m_xml) {
            m_strSkeletonPath = FindSKLFile(m_strDocPath, m_doc.skeletonRef, m_bTempSkeleton);
            if (!m_strSkeletonPath.IsEmpty())
                m_xml = ReadXmlSkeleton(m_strSkeletonPath);
            if (!m_xml)
                m_bSkeletonMissing = true;
        }
        return;
    }
    if (kind == TradosKind::None)
        return;
    // A reader at paragraph 7 cannot go back to 5, so it is dropped here, opened anew below and
    // moved forward from its start.
    if (m_pReader && m_pReader->CurrentParagraph() > para)
        m_pReader.reset();
    if (m_strDocPath != m_strLastDocPath) {
        // The reader is released before ForgetDocument removes the temporary skeleton it was
        // opened on.
        m_pReader.reset();
        ForgetDocument();
        m_strLastDocPath = m_strDocPath;
    }
    if (!m_pReader)
        OpenReader(kind);
    if (m_pReader && m_pReader->CurrentParagraph() < para) {
        CStringList* lines = nullptr;
        try {
            // The lines are not needed; the call is made to move the reader. A failure is ignored
            // here because ReaderAt later notices that the paragraph was not reached.
            m_pReader->GetParagraph(static_cast<int>(para), &lines);
        } catch (const SSException&) {
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CTagSubstitution::ForgetDocument()
{
    // Only a temporary skeleton is deleted; without this test the document's own file would be
    // lost. The flag is cleared afterwards, so a second call does nothing.
    if (m_bTempSkeleton && !m_strSkeletonPath.IsEmpty()) {
        std::remove(m_strSkeletonPath);
        m_strSkeletonPath.Empty();
    }
    m_bTempSkeleton = 0;
}

// Releases both kinds of skeleton; the next lookup loads the one it needs. A temporary file stays
// on disk until ForgetDocument runs.
void CTagSubstitution::TidyupTrados()
{
    m_pReader.reset();
    m_xml.reset();
}
