/*
 * Reads and writes settings in INI files of [section] and key=value lines. Both directions load
 * the whole file through ReadLines and compare section and key names trimmed and without regard to
 * ASCII case. Reading takes the first match or the default; writing changes or inserts one line
 * and then replaces the file. A file that cannot be opened reads as no lines, so writing to a new
 * name creates it, provided its folder exists.
 */
#include "zef_profile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Changes ASCII letters only; other bytes must match exactly.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A name with a slash or backslash is used as given; a bare one belongs to the system folder.
std::string FilePath(const ZString& file)
{
    const std::string name = ToAnsi(file);
    if (name.find_first_of("/\\") != std::string::npos)
        return name;
    return ZefSystemFolder() + "/" + name;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so the CR of a CRLF ending is still there. Left in, it would
        // be doubled when WriteProfileText adds its own.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSection(const std::string& line, std::string* name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    // Blanks inside the brackets do not count: "[ Fonts ]" is the section "Fonts".
    if (name)
        *name = Trim(t.substr(1, t.size() - 2));
    return true;
}

// The key of a key=value line, empty for other lines.
std::string KeyOf(const std::string& line)
{
    // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
}

} // namespace

std::string ZefSystemFolder()
{
    if (const char* file = std::getenv("K63_REGISTRY_FILE"); file && *file) {
        const std::string path(file);
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/k63";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/k63";
}

ZString GetProfileText(const ZString& section, const ZString& key, const ZString& defaultValue,
                       const ZString& file, size_t maxChars)
{
    const std::string wantedSection = Lower(ToAnsi(section));
    const std::string wantedKey = Lower(ToAnsi(key));
    ZString value = defaultValue;
    bool inSection = false;
    for (const std::string& line : ReadLines(FilePath(file))) {
        std::string name;
        if (IsSection(line, &name)) {
            inSection = Lower(name) == wantedSection;
            continue;
        }
        // KeyOf is empty for a line without an equals sign, so an empty wanted key would match
        // comments and blank lines.
        if (inSection && !wantedKey.empty() && Lower(KeyOf(line)) == wantedKey) {
            value = FromAnsi(Trim(line.substr(line.find('=') + 1)));
            break;
        }
    }
    // maxChars counts a terminator, as a C buffer would: 5 leaves at most 4 characters. 0 means no
    // limit.
    if (maxChars > 0 && value.size() > maxChars - 1)
        value.resize(maxChars - 1);
    return value;
}

bool WriteProfileText(const ZString& section, const ZString& key, const ZString& value, const ZString& file)
{
    const std::string path = FilePath(file);
    const std::string wantedSection = Lower(ToAnsi(section));
    const std::string wantedKey = Lower(ToAnsi(key));
    const std::string entry = ToAnsi(key) + "=" + ToAnsi(value);
    std::vector<std::string> lines = ReadLines(path);

    // lines.size() stands for "section not found yet" until the loop meets its header.
    size_t sectionLine = lines.size();
    size_t insertAt = lines.size();
    bool written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name;
        if (IsSection(lines[i], &name)) {
            if (sectionLine != lines.size())
                break; // past the wanted section
            if (Lower(name) == wantedSection) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine == lines.size())
            continue;
        // A new key goes after the section's last line that is not blank. With "[A]", "x=1", a
        // blank line and "[B]", insertAt ends at 2, which keeps the blank line before "[B]".
        if (!Trim(lines[i]).empty())
            insertAt = i + 1;
        if (Lower(KeyOf(lines[i])) == wantedKey) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionLine == lines.size()) {
            lines.push_back("[" + ToAnsi(section) + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<long>(insertAt), entry);
        }
    }

    // Written beside the file and renamed over it: a failed write never
    // leaves the old settings cut short.
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line << "\r\n";
        // Flushed before the test, so that a write failure still held in the buffer shows before
        // the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    // The temporary file is in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
