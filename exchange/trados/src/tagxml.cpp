// The generics of XML skeletons, with the translatable paragraphs they
// insert rendered in place.
#include <algorithm>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "exchange/tagsubst.h"
#include "cptext.h"

using namespace xercesc;

namespace {

// Entity expansions one skeleton may cause, as for the termbase's XML
// import: enough for any real file, too few for one built to exhaust memory.
constexpr XMLSize_t kEntityExpansionLimit = 100000;

// The ten characters of <?QXMLEXT: and the ten of insert p=" make 20, so at + kInsertLength lands
// on the first digit of the paragraph number. Change the two constants together.
constexpr int kInsertLength = 20;
// Has to match what ContentOf builds from target, blank and data. An instruction whose data starts
// in another way is not found by XmlGeneric and stays in the text as it is.
const WCHAR kInsert[] = u"<?QXMLEXT:insert p=\"";

// A null from a DOM getter becomes an empty string, so callers can append the result without
// testing it.
CUString FromXerces(const XMLCh* text)
{
    return text == nullptr ? CUString() : CUString(reinterpret_cast<const WCHAR*>(text));
}

// Accepts null and returns null for it, which lets ReadXmlSkeleton nest the calls and still end
// with null when a level is absent.
DOMElement* FirstElement(DOMNode* node)
{
    for (DOMNode* child = node != nullptr ? node->getFirstChild() : nullptr; child != nullptr;
         child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(child);
    return nullptr;
}

// The element's content as the skeleton writer put it: text, and the
// processing instructions that insert paragraphs.
CUString ContentOf(DOMElement* element)
{
    CUString text;
    for (DOMNode* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        switch (child->getNodeType()) {
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            text += FromXerces(child->getNodeValue());
            break;
        case DOMNode::PROCESSING_INSTRUCTION_NODE: {
            auto* pi = static_cast<DOMProcessingInstruction*>(child);
            // Target and data come back from the parser as separate strings. They are joined with
            // exactly one blank, whatever white space the file had, because XmlGeneric searches
            // for that spelling.
            text += u"<?";
            text += FromXerces(pi->getTarget());
            text += u" ";
            text += FromXerces(pi->getData());
            text += u"?>";
            break;
        }
        // Comments and child elements are dropped, along with the text inside such elements.
        default:
            break;
        }
    }
    return text;
}

// Splits a value such as "12.3" into paragraph 12 and number 3. A value without a point, or with
// nothing before it, is refused and leaves both outputs as they were.
bool ReadNumbers(const CUString& value, long& para, long& number)
{
    const int point = value.Find(u'.');
    if (point <= 0)
        return false;
    para = DecimalValue(value, 0);
    number = DecimalValue(value, point + 1);
    return true;
}

// Notes a failure instead of reporting it. The fatalError of HandlerBase throws, while this one
// lets parse() return, so the caller has to look at failed afterwards. Warnings do not count.
class QuietErrors : public HandlerBase {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override { failed = true; }
    void fatalError(const SAXParseException&) override { failed = true; }
    bool failed = false;
};

} // namespace

// Returns nothing when the file cannot be parsed, but an empty vector when it parses and holds no
// usable generic. Callers can tell the two apart.
std::optional<std::vector<CXmlGeneric>> ReadXmlSkeleton(const char* path)
{
    XMLPlatformUtils::Initialize();
    std::optional<std::vector<CXmlGeneric>> result;
    {
        // The parser and its document live in an inner block so that they are destroyed before
        // Terminate() shuts the library down.
        XercesDOMParser parser;
        SecurityManager security;
        security.setEntityExpansionLimit(kEntityExpansionLimit);
        parser.setSecurityManager(&security);
        QuietErrors errors;
        parser.setErrorHandler(&errors);
        // Namespace rules forbid a colon in the target of a processing instruction, and
        // QXMLEXT:insert has one. With namespaces off it is an ordinary name.
        parser.setDoNamespaces(false);
        // With this and the default entity resolution off, parsing a skeleton does not pull in
        // other files or network resources.
        parser.setLoadExternalDTD(false);
        // Entities then appear as plain text in the tree. As reference nodes they would fall into
        // the default branch of ContentOf and be lost.
        parser.setCreateEntityReferenceNodes(false);
        parser.setDisableDefaultEntityResolution(true);
        try {
            parser.parse(path);
        } catch (...) {
            errors.failed = true;
        }
        DOMDocument* document = parser.getDocument();
        if (!errors.failed && document != nullptr && document->getDocumentElement() != nullptr) {
            result.emplace();
            // The generics are the children of the first element inside the first element of the
            // root, as in skl, file, extract.
            DOMElement* holder = FirstElement(FirstElement(document->getDocumentElement()));
            for (DOMElement* e = FirstElement(holder); e != nullptr; e = e->getNextElementSibling()) {
                DOMNamedNodeMap* attributes = e->getAttributes();
                CXmlGeneric generic;
                // The numbers are taken from the first attribute, whatever it is called. An
                // element without attributes or without a "1.2" value is passed over and the rest
                // are still read.
                if (attributes == nullptr || attributes->getLength() == 0
                    || !ReadNumbers(FromXerces(attributes->item(0)->getNodeValue()), generic.para, generic.number))
                    continue;
                generic.text = ContentOf(e);
                result->push_back(generic);
            }
        }
    }
    XMLPlatformUtils::Terminate();
    return result;
}

// Builds the tag for generic "para.number", the first non-empty match in m_xml, which must be set
// by then. An unknown generic gives an empty string. Inserted paragraphs are written outside the
// internal style and the markup around them inside it.
CString CTagSubstitution::XmlGeneric(int opening, long para, long number, CSegList* list, UINT cp)
{
    const CXmlGeneric* found = nullptr;
    for (const CXmlGeneric& generic : *m_xml)
        if (generic.para == para && generic.number == number && !generic.text.IsEmpty()) {
            found = &generic;
            break;
        }
    if (found == nullptr)
        return CString();
    CUString text = found->text;
    text.TrimLeft();
    text.TrimRight();
    CString result;
    bool remembered = false;
    int savedInternal = 0;
    for (int at = text.Find(kInsert); at >= 0; at = text.Find(kInsert)) {
        result += ToCodePage(text.Left(at), cp);
        // A number of 0 inserts nothing; the instruction itself is still cut out of the text.
        const long insertPara = DecimalValue(text, at + kInsertLength);
        CString nested;
        if (insertPara != 0) {
            // At the first insertion the flag is forced to 1, so that Close() ends the internal
            // group surrounding the generic even though that group was opened outside result. The
            // earlier value is kept once, for restoring after the loop.
            if (!remembered) {
                remembered = true;
                savedInternal = m_styles.m_bInternalOpen;
                m_styles.m_bInternalOpen = 1;
                m_styles.Close(&result);
            }
            nested = RenderInsert(insertPara, para, list, cp);
        }
        int end = text.Find(u">", at);
        if (end < 0)
            end = text.GetLength() - 1;
        if (text.Mid(at, end - at + 1).Find(u"attrib=\"YES\"") >= 0) {
            // In an attribute value the markup characters of the rendered paragraph become
            // entities in the internal style, and the others are written outside it. So a"b gives
            // a, then &quot; in a group of its own, then b.
            for (int i = 0; i < nested.GetLength(); ++i) {
                const char* entity = nested[i] == '"' ? "&quot;" : nested[i] == '<' ? "&lt;"
                                   : nested[i] == '>' ? "&gt;" : nested[i] == '&' ? "&amp;" : nullptr;
                if (entity != nullptr) {
                    m_styles.OpenInternal(&result);
                    result += entity;
                } else {
                    m_styles.Close(&result);
                    result += nested[i];
                }
            }
        } else {
            result += nested;
        }
        text = text.Mid(end + 1);
    }
    if (remembered) {
        // Goes back into the internal style for the rest of the tag, then hands the caller the
        // flag it had before, as if nothing had been inserted.
        m_styles.OpenInternal(&result);
        m_styles.m_bInternalOpen = savedInternal;
    }
    result += ToCodePage(text, cp);
    if (opening)
        return "<" + result + ">";
    // A closing tag needs only the element name: "img alt=..." is cut at the blank and gives
    // </img>.
    int nameEnd = 0;
    while (nameEnd < result.GetLength() && result[nameEnd] != ' ' && result[nameEnd] != '>' && result[nameEnd] != '/')
        ++nameEnd;
    return "</" + result.Left(nameEnd) + ">";
}

// A paragraph that would insert itself, directly or through others, is
// left out: expanding it could never end.
CString CTagSubstitution::RenderInsert(long insertPara, long ownPara, CSegList* list, UINT cp)
{
    // m_inserting holds the paragraphs whose insertions are being expanded. If 1 inserts 2 and 2
    // inserts 1, the second request finds 1 in the list and returns empty.
    if (!m_renderParagraph || insertPara == ownPara
        || std::find(m_inserting.begin(), m_inserting.end(), insertPara) != m_inserting.end())
        return CString();
    // The open tags of the outer paragraph are set aside so that closing tags in the inserted one
    // cannot pair with them. They are swapped back afterwards.
    std::vector<long> codes, types;
    codes.swap(m_openCodes);
    types.swap(m_openTypes);
    m_inserting.push_back(ownPara);
    CString nested = m_renderParagraph(insertPara, list, cp);
    m_inserting.pop_back();
    m_openCodes.swap(codes);
    m_openTypes.swap(types);
    return nested;
}

// Tidies the white space of tag text and, with m_bFontStrip set, removes font words. White space
// is not written when met but noted in pending, since what follows decides whether it is kept.
CString CTagSubstitution::FormatExport(const CString& text) const
{
    CString out;
    bool pending = false;
    auto flush = [&] {
        if (pending)
            out += ' ';
        pending = false;
    };
    const int n = text.GetLength();
    // Reads past the end give a zero character, so the look-ahead below needs no length checks.
    auto at = [&](int i) { return i < n ? text[i] : '\0'; };
    for (int i = 0; i < n;) {
        const char c = text[i];
        // An escaped backslash is taken as a pair. Otherwise its second half could be read as the
        // start of a font word.
        if (c == '\\' && at(i + 1) == '\\') {
            flush();
            out += "\\\\";
            i += 2;
        } else if (m_bFontStrip && c == '\\' && at(i + 1) == 'f' && at(i + 2) >= '0' && at(i + 2) <= '9') {
            // Drops the backslash, the f and the digits. In "{\f2 HYPERLINK" the single blank
            // stays for the next round, giving "{ HYPERLINK".
            i += 2;
            while (at(i) >= '0' && at(i) <= '9')
                ++i;
            pending = false;
            if (at(i) == ' ' && (at(i + 1) == ' ' || at(i + 1) == '\n' || at(i + 1) == '\r')) {
                ++i;
                pending = true;
            }
        } else if (c == '\\') {
            // White space before a control word is dropped: "a \b" becomes "a\b".
            pending = false;
            out += '\\';
            ++i;
        } else if ((c == ' ' && (!pending || m_styles.m_bStylesOn)) || c == '\n' || c == '\r' || c == '\t') {
            // With m_bStylesOn set, a run of blanks shrinks to one. Without it, a second blank
            // takes the branch below, which writes the pending one and then itself, so two stay
            // two.
            pending = true;
            ++i;
        } else {
            flush();
            out += c;
            ++i;
        }
    }
    flush();
    return out;
}
