// The statements of resource scripts: STRINGTABLE, DIALOG, DIALOGEX, MENU,
// ACCELERATORS, BITMAP, ICON, CURSOR and other types given by a file or by data.
#include "rc_parser.h"

#include "rc_binary.h"
#include "rc_lexer.h"
#include "rc_text.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

namespace fs = std::filesystem;

// Style bits the statements set without being told (the script's values
// for them come from the preloaded headers).
struct Styles {
    const std::map<std::string, Macro>& macros;

    // Evaluates the macro's body on every call, with the style's name as the location for
    // messages. The arithmetic is 64-bit, so a body of 0x80000000L is positive there and the cast
    // keeps its top bit. A missing name is an error rather than a silent zero.
    uint32_t Get(const char* name) const
    {
        auto found = macros.find(name);
        if (found == macros.end())
            throw Error(name, "the style headers do not define it");
        Lexer lexer(macros, found->second.body, name);
        return (uint32_t)EvaluateExpression(lexer, macros);
    }
};

// One row describes a shorthand control statement: the window class it stands for, the styles it
// brings and whether a text precedes its id.
struct ControlKind {
    const char* keyword;
    const char* className;
    // Unused places are nullptr, which Control skips.
    const char* defaultStyles[3]; // names OR'ed, besides WS_CHILD | WS_VISIBLE
    bool hasText;
};

// Control compares an upper-cased keyword with these, so the keywords must stay in capitals. Each
// style name must be defined by the macros, or Styles::Get throws when that row is used.
const ControlKind kControls[] = {
    {"LTEXT", "Static", {"SS_LEFT", "WS_GROUP", nullptr}, true},
    {"RTEXT", "Static", {"SS_RIGHT", "WS_GROUP", nullptr}, true},
    {"CTEXT", "Static", {"SS_CENTER", "WS_GROUP", nullptr}, true},
    {"EDITTEXT", "Edit", {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}, false},
    {"PUSHBUTTON", "Button", {"BS_PUSHBUTTON", "WS_TABSTOP", nullptr}, true},
    {"DEFPUSHBUTTON", "Button", {"BS_DEFPUSHBUTTON", "WS_TABSTOP", nullptr}, true},
    {"CHECKBOX", "Button", {"BS_CHECKBOX", "WS_TABSTOP", nullptr}, true},
    {"AUTOCHECKBOX", "Button", {"BS_AUTOCHECKBOX", "WS_TABSTOP", nullptr}, true},
    {"STATE3", "Button", {"BS_3STATE", "WS_TABSTOP", nullptr}, true},
    {"AUTO3STATE", "Button", {"BS_AUTO3STATE", "WS_TABSTOP", nullptr}, true},
    {"RADIOBUTTON", "Button", {"BS_RADIOBUTTON", nullptr, nullptr}, true},
    {"AUTORADIOBUTTON", "Button", {"BS_AUTORADIOBUTTON", nullptr, nullptr}, true},
    {"GROUPBOX", "Button", {"BS_GROUPBOX", nullptr, nullptr}, true},
    {"COMBOBOX", "ComboBox", {"CBS_SIMPLE", "WS_TABSTOP", nullptr}, false},
    {"LISTBOX", "ListBox", {"LBS_NOTIFY", "WS_BORDER", nullptr}, false},
    {"SCROLLBAR", "ScrollBar", {"SBS_HORZ", nullptr, nullptr}, false},
};

// A recursive descent parser for one Source. The methods share m_in and each takes exactly the
// tokens of its own construct, leaving the next one for its caller. Finished resources and strings
// collect in m_script; an error is thrown and ends the parse.
class Parser {
public:
    Parser(const Source& source, std::string scriptDir)
        : m_macros(source.macros), m_styles{source.macros}, m_in(source.macros, JoinLines(source), LineNames(source)),
          m_scriptDir(std::move(scriptDir))
    {
    }

    // Moves the result out, so a parser is good for one call.
    Script Parse()
    {
        while (m_in.Peek().kind != TokenKind::End)
            Statement();
        return std::move(m_script);
    }

private:
    static std::string JoinLines(const Source& source)
    {
        std::string text;
        // One newline per source line keeps line n of the text in step with entry n - 1 of
        // LineNames; messages depend on both walking the same lines in the same order.
        for (const SourceLine& line : source.lines)
            text += line.text + "\n";
        return text;
    }

    static std::vector<std::string> LineNames(const Source& source)
    {
        std::vector<std::string> names;
        for (const SourceLine& line : source.lines)
            names.push_back(Where(line));
        return names;
    }

    // Reads a whole expression, so 100 + 1 works wherever a number is expected. It stops before a
    // comma, which callers take with Comma.
    int64_t Number()
    {
        return EvaluateExpression(m_in, m_macros);
    }

    // A style: terms joined by |; NOT x takes x away from what is there.
    uint32_t Style(uint32_t style)
    {
        // The | between terms is handled here, not by the expression evaluator, which would take
        // NOT for an unknown name worth 0. Terms apply from left to right: starting from
        // 0x50000000, NOT 0x10000000 | 0x1 gives 0x40000001.
        do {
            if (m_in.Accept("NOT"))
                style &= ~(uint32_t)Unary();
            else
                style |= (uint32_t)Unary();
        } while (m_in.Accept("|"));
        return style;
    }

    // Reads a single style term. Unlike the evaluator it rejects a name that is no macro, so a
    // misspelled style is reported; inside parentheses the evaluator's rules apply.
    int64_t Unary()
    {
        if (m_in.Accept("-"))
            return -Unary();
        if (m_in.Accept("~"))
            return ~Unary();
        if (m_in.Accept("(")) {
            // A full expression is allowed in parentheses, including | between its terms.
            const int64_t value = Number();
            m_in.Expect(")");
            return value;
        }
        Token token = m_in.Next();
        if (token.kind != TokenKind::Number)
            m_in.Fail("expected a number or a style but found '" + token.text + "'");
        return token.value;
    }

    std::string String()
    {
        Token token = m_in.Next();
        if (token.kind != TokenKind::String)
            m_in.Fail("expected a string but found '" + token.text + "'");
        return token.text;
    }

    void Comma() { m_in.Expect(","); }

    // A resource name or type: a number (an expression) or a name.
    ResourceId Id()
    {
        ResourceId id;
        const Token& next = m_in.Peek();
        // The lexer has already replaced object-like macros, so an identifier defined as 101 comes
        // here as a number. A name token is therefore a real resource name.
        if (next.kind == TokenKind::Name) {
            id.isNumber = false;
            id.text = m_in.Next().text;
            // Names may carry dots ("OTF.DFA").
            while (m_in.At(".")) {
                m_in.Next();
                // The lexer has no dots in names, so OTF.DFA arrives as three tokens and is put
                // together again.
                id.text += "." + m_in.Next().text;
            }
            return id;
        }
        if (next.kind == TokenKind::String) {
            id.isNumber = false;
            id.text = m_in.Next().text;
            return id;
        }
        // Expressions that open with a sign or parenthesis come here too. The cast keeps the low
        // 16 bits.
        id.number = (uint16_t)Number();
        return id;
    }

    void Begin()
    {
        // Either opening is accepted, and End likewise takes either closing; the two needn't be of
        // the same kind.
        if (!m_in.Accept("BEGIN"))
            m_in.Expect("{");
    }

    // Also false at the end of the input. An unclosed block still stops, because each block's
    // reader fails when it meets the End token.
    bool AtEnd()
    {
        return m_in.At("END") || m_in.At("}");
    }

    void End()
    {
        if (!m_in.Accept("END"))
            m_in.Expect("}");
    }

    // Memory options the system's compiler took and ignores now.
    void SkipMemoryOptions()
    {
        static const char* const kOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                               "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};
        // Goes round until a pass takes nothing, so options may come in any order and number.
        for (bool again = true; again;) {
            again = false;
            for (const char* option : kOptions)
                again = again || m_in.Accept(option);
        }
    }

    // Reads one top-level statement. STRINGTABLE and LANGUAGE are tested first because they have
    // no name in front; the others are a name, a type keyword and a body. The resource is added to
    // the script after its body was read and checked.
    void Statement()
    {
        // Kept before anything is consumed, so later errors point at the line where the statement
        // begins.
        const std::string where = m_in.Peek().where;
        if (m_in.Accept("STRINGTABLE")) {
            StringTable();
            return;
        }
        if (m_in.Accept("LANGUAGE")) {
            // The language is read and dropped: resources carry no language in this model.
            Number();
            Comma();
            Number();
            return;
        }
        const ResourceId name = Id();
        // Macros are replaced here as well, so a type name defined as 256 arrives as a number and
        // takes the numeric branch below.
        const Token kind = m_in.Next();
        const std::string keyword = Upper(kind.text);
        BinaryResource resource;
        resource.name = name;
        resource.origin = where;
        if (keyword == "DIALOG" || keyword == "DIALOGEX") {
            resource.type = Numbered(5);
            // The argument is parsed completely before the template is built. DialogStatement
            // skips the memory options itself, unlike the menu branch.
            resource.data = DialogTemplateBytes(DialogStatement(keyword == "DIALOGEX"), where);
        } else if (keyword == "MENU") {
            resource.type = Numbered(4);
            SkipMemoryOptions();
            resource.data = MenuTemplateBytes(MenuItems(), where);
        } else if (keyword == "ACCELERATORS") {
            resource.type = Numbered(9);
            resource.data = AcceleratorTableBytes(AcceleratorEntries());
        } else if (keyword == "BITMAP") {
            resource.type = Numbered(2);
            SkipMemoryOptions();
            resource.data = FileBytes(String(), where);
            // A bitmap resource has no file header.
            if (resource.data.size() < 14 || resource.data[0] != 'B' || resource.data[1] != 'M')
                throw Error(where, "not a .bmp file");
            // The size test above makes this safe to do: with fewer than 14 bytes the range would
            // run past the end.
            resource.data.erase(resource.data.begin(), resource.data.begin() + 14);
        } else if (keyword == "ICON") {
            // The whole ".ico" file, its images of every size together
            // under the group type: the display reads the file as it is.
            resource.type = Numbered(14);
            SkipMemoryOptions();
            resource.data = FileBytes(String(), where);
            // The size is tested first so that the indexing is valid. The bytes are two
            // little-endian words, 0 and then 1, the type that marks icons.
            if (resource.data.size() < 6 || resource.data[0] != 0 || resource.data[1] != 0 || resource.data[2] != 1 ||
                resource.data[3] != 0)
                throw Error(where, "not a .ico file");
        } else if (keyword == "CURSOR") {
            // The whole ".cur" file under the group type, as for icons.
            resource.type = Numbered(12);
            SkipMemoryOptions();
            resource.data = FileBytes(String(), where);
            // The same header as an icon's, except that the type word is 2, so an icon file given
            // as a cursor is refused.
            if (resource.data.size() < 6 || resource.data[0] != 0 || resource.data[1] != 0 || resource.data[2] != 2 ||
                resource.data[3] != 0)
                throw Error(where, "not a .cur file");
        } else if (kind.kind == TokenKind::Name || kind.kind == TokenKind::Number || kind.kind == TokenKind::String) {
            // A custom type (or RCDATA): from a file or from data.
            if (keyword == "RCDATA")
                resource.type = Numbered(10);
            else if (kind.kind == TokenKind::Number)
                resource.type = Numbered((uint16_t)kind.value);
            else
                resource.type = ResourceId{false, 0, kind.text};
            SkipMemoryOptions();
            // A string here is a file name. Strings meant as data have to stand inside BEGIN and
            // END.
            resource.data = m_in.Peek().kind == TokenKind::String ? FileBytes(String(), where) : DataBlock();
        } else {
            // Reached when punctuation or the end of the input stands where the type should be.
            throw Error(where, "unknown resource statement '" + kind.text + "'");
        }
        m_script.resources.push_back(std::move(resource));
    }

    static ResourceId Numbered(uint16_t number)
    {
        ResourceId id;
        id.number = number;
        return id;
    }

    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = (char)std::toupper((unsigned char)c);
        return text;
    }

    // Entries of every table go into one map, so an id repeated in a second STRINGTABLE is found
    // as well.
    void StringTable()
    {
        SkipMemoryOptions();
        while (m_in.At("LANGUAGE") || m_in.At("CHARACTERISTICS") || m_in.At("VERSION")) {
            m_in.Next();
            Number();
            // LANGUAGE has two numbers and the other two statements have one; the optional comma
            // serves both forms.
            if (m_in.Accept(","))
                Number();
        }
        Begin();
        while (!AtEnd()) {
            // Taken before the id, since the text may continue on later lines and errors should
            // name the entry's first.
            const std::string where = m_in.Peek().where;
            const uint32_t id = (uint32_t)Number();
            m_in.Accept(",");
            std::string text = String();
            // Adjacent strings join, as in C.
            while (m_in.Peek().kind == TokenKind::String)
                text += String();
            // A negative id is caught too: -1 becomes 0xFFFFFFFF in the cast.
            if (id > 0xFFFF)
                throw Error(where, "string id above 65535");
            if (m_script.strings.count(id) != 0)
                throw Error(where, "string " + std::to_string(id) + " is defined twice");
            m_script.strings[id] = text;
        }
        End();
    }

    // Reads the position and size, then optional statements in any order, then the controls. A
    // statement given twice replaces its earlier value.
    Dialog DialogStatement(bool extended)
    {
        Dialog dialog;
        dialog.extended = extended;
        SkipMemoryOptions();
        dialog.x = (int16_t)Number();
        Comma();
        dialog.y = (int16_t)Number();
        Comma();
        dialog.cx = (int16_t)Number();
        Comma();
        dialog.cy = (int16_t)Number();
        // The help id belongs to the extended form; in a plain DIALOG the comma stays unread and
        // Begin reports it.
        if (extended && m_in.Accept(","))
            dialog.helpId = (uint32_t)Number();
        // These hold when no STYLE follows. STYLE starts from 0 and so replaces them entirely
        // instead of adding to them.
        dialog.style = m_styles.Get("WS_POPUP") | m_styles.Get("WS_BORDER") | m_styles.Get("WS_SYSMENU");
        bool styleGiven = false;
        bool captionGiven = false;
        for (;;) {
            if (m_in.Accept("STYLE")) {
                dialog.style = Style(0);
                styleGiven = true;
            } else if (m_in.Accept("EXSTYLE")) {
                dialog.exStyle = Style(0);
            } else if (m_in.Accept("CAPTION")) {
                dialog.caption = String();
                captionGiven = true;
            } else if (m_in.Accept("FONT")) {
                dialog.hasFont = true;
                dialog.pointSize = (uint16_t)Number();
                Comma();
                dialog.face = String();
                // Weight, italic and charset are optional from the right: charset can't be given
                // without the two before it. What is left out keeps the model's defaults.
                if (extended && m_in.Accept(",")) {
                    dialog.weight = (uint16_t)Number();
                    if (m_in.Accept(","))
                        dialog.italic = (uint8_t)Number();
                    if (m_in.Accept(","))
                        dialog.charset = (uint8_t)Number();
                }
            } else if (m_in.Accept("MENU")) {
                dialog.menu = Id();
                dialog.hasMenu = true;
            } else if (m_in.Accept("CLASS")) {
                dialog.className = String();
            } else if (m_in.Accept("LANGUAGE")) {
                Number();
                Comma();
                Number();
            } else if (m_in.Accept("CHARACTERISTICS") || m_in.Accept("VERSION")) {
                Number();
            } else {
                break;
            }
        }
        (void)styleGiven;
        // Added after the loop, so the order of STYLE and CAPTION doesn't matter; done inside it,
        // a later STYLE would wipe the bit out.
        if (captionGiven)
            dialog.style |= m_styles.Get("WS_CAPTION");
        // DS_SETFONT tells a reader of the template that font fields follow, so it has to go with
        // hasFont even if the script's STYLE omits it.
        if (dialog.hasFont)
            dialog.style |= m_styles.Get("DS_SETFONT");
        Begin();
        while (!AtEnd())
            dialog.controls.push_back(Control(extended));
        End();
        return dialog;
    }

    // Leaves any comma after the height unread, because what follows differs between the callers'
    // forms.
    void Geometry(DialogControl& control)
    {
        control.x = (int16_t)Number();
        Comma();
        control.y = (int16_t)Number();
        Comma();
        control.cx = (int16_t)Number();
        Comma();
        control.cy = (int16_t)Number();
    }

    // Reads one of two layouts. CONTROL gives text, id, class, style and geometry in that order; a
    // shorthand keyword gives its text if it has one, id, geometry and then an optional style. The
    // extended style and help id are common to both.
    DialogControl Control(bool extended)
    {
        DialogControl control;
        const uint32_t base = m_styles.Get("WS_CHILD") | m_styles.Get("WS_VISIBLE");
        const Token keyword = m_in.Next();
        const std::string upper = Upper(keyword.text);
        if (upper == "CONTROL") {
            // A number in place of the text is kept as its decimal digits: 101 becomes "101".
            control.text = m_in.Peek().kind == TokenKind::String ? String() : std::to_string(Number());
            Comma();
            control.id = (uint32_t)Number();
            Comma();
            control.className = m_in.Peek().kind == TokenKind::String ? String() : m_in.Next().text;
            Comma();
            // Starts from child and visible, so NOT WS_VISIBLE makes a hidden control. No defaults
            // from kControls apply in this form, even for a class listed there.
            control.style = Style(base);
            Comma();
            Geometry(control);
        } else {
            const ControlKind* kind = nullptr;
            for (const ControlKind& candidate : kControls) {
                if (upper == candidate.keyword)
                    kind = &candidate;
            }
            if (kind == nullptr)
                throw Error(keyword.where, "unknown control '" + keyword.text + "'");
            control.className = kind->className;
            if (kind->hasText) {
                control.text = String();
                Comma();
            }
            control.id = (uint32_t)Number();
            Comma();
            Geometry(control);
            // The defaults are complete before the script's own style is read, since NOT can only
            // remove what is already set: NOT WS_BORDER on an EDITTEXT relies on it.
            control.style = base;
            for (const char* style : kind->defaultStyles) {
                if (style != nullptr)
                    control.style |= m_styles.Get(style);
            }
            if (m_in.Accept(",")) {
                // A combo box's kind (simple, drop-down, drop-down list) is
                // one value in the low bits: a kind given replaces the default.
                const bool combo = control.className == "ComboBox";
                // CBS_SIMPLE is 1 and CBS_DROPDOWN is 2; OR'ed together they would make 3, the
                // drop-down list. Clearing the low bits first gives 2.
                const uint32_t defaultKind = control.style & 0x3;
                control.style = Style(combo ? control.style & ~0x3u : control.style);
                // A style that names no kind, such as CBS_SORT alone, leaves the low bits empty,
                // and the default is put back.
                if (combo && (control.style & 0x3) == 0)
                    control.style |= defaultKind;
            }
        }
        // In the shorthand form this comma follows the style, so an extended style needs a style
        // before it; after CONTROL it follows the geometry directly.
        if (m_in.Accept(","))
            control.exStyle = Style(0);
        if (extended && m_in.Accept(","))
            control.helpId = (uint32_t)Number();
        return control;
    }

    // Reads one level between BEGIN and END and calls itself for each POPUP, so the nesting of the
    // script becomes the nesting of children.
    std::vector<MenuEntry> MenuItems()
    {
        std::vector<MenuEntry> items;
        Begin();
        while (!AtEnd()) {
            MenuEntry item;
            if (m_in.Accept("MENUITEM")) {
                if (m_in.Accept("SEPARATOR")) {
                    // A separator has no text, id or options; those fields stay empty or 0.
                    item.separator = true;
                } else {
                    item.text = String();
                    Comma();
                    item.id = (uint16_t)Number();
                    item.flags = MenuOptions();
                }
            } else if (m_in.Accept("POPUP")) {
                item.text = String();
                // The popup bit is set here, whatever options the script gives. A popup has no id
                // in the script, so its id stays 0.
                item.flags = (uint16_t)(MenuOptions() | 0x0010);
                item.children = MenuItems();
            } else {
                m_in.Fail("expected MENUITEM or POPUP but found '" + m_in.Peek().text + "'");
            }
            items.push_back(item);
        }
        End();
        return items;
    }

    uint16_t MenuOptions()
    {
        uint16_t flags = 0;
        // Commas between options may be present or missing: ", GRAYED, CHECKED" and "GRAYED
        // CHECKED" both give 0x0009. An unknown word ends the loop unread and the caller reports
        // it.
        while (m_in.Accept(",") || m_in.At("CHECKED") || m_in.At("GRAYED") || m_in.At("INACTIVE") ||
               m_in.At("MENUBARBREAK") || m_in.At("MENUBREAK") || m_in.At("HELP")) {
            if (m_in.Accept("CHECKED"))
                flags |= 0x0008;
            else if (m_in.Accept("GRAYED"))
                flags |= 0x0001;
            else if (m_in.Accept("INACTIVE"))
                flags |= 0x0002;
            else if (m_in.Accept("MENUBARBREAK"))
                flags |= 0x0020;
            else if (m_in.Accept("MENUBREAK"))
                flags |= 0x0040;
            else if (m_in.Accept("HELP"))
                flags |= 0x4000;
        }
        return flags;
    }

    // Each entry is a key, a command and options. The key's final form depends on the options, so
    // it is adjusted after they are read.
    std::vector<Accelerator> AcceleratorEntries()
    {
        std::vector<Accelerator> entries;
        SkipMemoryOptions();
        Begin();
        while (!AtEnd()) {
            const std::string where = m_in.Peek().where;
            Accelerator entry;
            bool ascii = false;
            if (m_in.Peek().kind == TokenKind::String) {
                const std::string key = String();
                if (key.size() == 2 && key[0] == '^') {
                    // Control characters count from 1 at A: "^C" gives 'C' - 'A' + 1 = 3, and "^c"
                    // the same.
                    entry.key = (uint16_t)(std::toupper((unsigned char)key[1]) - 'A' + 1);
                } else if (key.size() == 1) {
                    // The length is in UTF-8 bytes, so a letter outside ASCII has more than one
                    // and is refused below.
                    entry.key = (uint8_t)key[0];
                } else {
                    throw Error(where, "an accelerator key is one character or ^ and a letter");
                }
                ascii = true;
            } else {
                entry.key = (uint16_t)Number();
            }
            Comma();
            entry.command = (uint16_t)Number();
            // Options come in any order. ASCII clears the bit VIRTKEY sets, so the later of the
            // two wins.
            while (m_in.Accept(",")) {
                const std::string option = Upper(m_in.Next().text);
                if (option == "VIRTKEY")
                    entry.flags |= 0x01;
                else if (option == "ASCII")
                    entry.flags &= (uint16_t)~0x01;
                else if (option == "NOINVERT")
                    entry.flags |= 0x02;
                else if (option == "SHIFT")
                    entry.flags |= 0x04;
                else if (option == "CONTROL")
                    entry.flags |= 0x08;
                else if (option == "ALT")
                    entry.flags |= 0x10;
                else
                    throw Error(where, "unknown accelerator option " + option);
            }
            // Virtual-key codes of letters equal their capitals. Left as it is, "c" would be 0x63,
            // the code of a number pad key; it becomes 0x43.
            if (ascii && (entry.flags & 0x01) && entry.key >= 'a' && entry.key <= 'z')
                entry.key = (uint16_t)(entry.key - 'a' + 'A');
            entries.push_back(entry);
        }
        End();
        if (entries.empty())
            throw Error(m_in.Peek().where, "ACCELERATORS without entries");
        return entries;
    }

    std::vector<uint8_t> FileBytes(const std::string& name, const std::string& where)
    {
        // A relative name is taken from the script's directory, not from the directory the tool
        // runs in.
        const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(m_scriptDir) / name;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw Error(where, "cannot read " + path.string());
        // Noted once the file is open, so the list names files the result depends on. A file used
        // by two resources appears twice.
        m_files.push_back(path.string());
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // Numbers (16-bit words, 32-bit with L) and strings (without terminator).
    std::vector<uint8_t> DataBlock()
    {
        std::vector<uint8_t> data;
        Begin();
        while (!AtEnd()) {
            const Token& next = m_in.Peek();
            if (next.kind == TokenKind::String) {
                const std::string text = String();
                data.insert(data.end(), text.begin(), text.end());
            } else {
                // Must be worked out before Number, which removes the token next refers to. The
                // first token decides the width, so 1L + 2 takes four bytes.
                const bool isLong = next.kind == TokenKind::Number && !next.text.empty() &&
                                    std::toupper((unsigned char)next.text.back()) == 'L';
                const int64_t value = Number();
                const int bytes = isLong ? 4 : 2;
                // Low byte first: 0x1234 is stored as 34 12, and 1L as 01 00 00 00.
                for (int i = 0; i < bytes; i++)
                    data.push_back((uint8_t)(value >> (8 * i)));
            }
            // Commas are optional, but without one an operator joins its neighbours: 1 -2 is the
            // single value -1.
            m_in.Accept(",");
        }
        End();
        return data;
    }

    // Refers into the Source given to the constructor, as m_styles and m_in do, so the Source must
    // outlive the parser.
    const std::map<std::string, Macro>& m_macros;
    Styles m_styles;
    Lexer m_in;
    std::string m_scriptDir;
    Script m_script;

public:
    // The files FileBytes opened, in script order; the free function Parse reads it once parsing
    // is done.
    std::vector<std::string> m_files;
};

} // namespace

Script Parse(const Source& source, const std::string& scriptDir, std::vector<std::string>* dataFiles)
{
    Parser parser(source, scriptDir);
    Script script = parser.Parse();
    // The caller's list is replaced, not added to. If parsing throws, this point isn't reached and
    // the list stays as it was.
    if (dataFiles != nullptr)
        *dataFiles = parser.m_files;
    return script;
}

} // namespace rc
