// The menus of the editor and the termbase program as the resource
// compiler builds them: Alt with a letter opens one menu of a menu bar and
// chooses one item of a popup, so no letter is marked twice there, and an
// item marks at most one.
#include "rc_parser.h"
#include "rc_source.h"
#include "rc_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

struct MenuItem {
    std::string text; // UTF-8
    std::vector<MenuItem> popup;
};

// The items of one level of a menu template, from p on.
std::vector<MenuItem> ReadLevel(const std::vector<uint8_t>& bytes, size_t& p)
{
    constexpr uint16_t kPopup = 0x0010;
    constexpr uint16_t kEnd = 0x0080;
    auto word = [&]() -> uint16_t {
        const uint16_t value = p + 1 < bytes.size() ? (uint16_t)(bytes[p] | bytes[p + 1] << 8) : kEnd;
        p += 2;
        return value;
    };
    std::vector<MenuItem> items;
    uint16_t flags = 0;
    do {
        flags = word();
        if (!(flags & kPopup))
            word(); // the command
        MenuItem item;
        for (uint16_t unit = word(); unit != 0; unit = word())
            rc::AppendUtf8(item.text, unit);
        if (flags & kPopup)
            item.popup = ReadLevel(bytes, p);
        items.push_back(std::move(item));
    } while (!(flags & kEnd) && p < bytes.size());
    return items;
}

// The letters the caption marks with '&' ("&&" is an ampersand), in
// upper case.
std::string MarkedLetters(const std::string& caption)
{
    std::string letters;
    for (size_t i = 0; i < caption.size(); i++) {
        if (caption[i] != '&' || i + 1 == caption.size())
            continue;
        if (caption[i + 1] != '&')
            letters += (char)std::toupper((unsigned char)caption[i + 1]);
        i++;
    }
    return letters;
}

// What is wrong with the mnemonics of one level and those under it.
void CheckLevel(const std::vector<MenuItem>& items, const std::string& where, std::vector<std::string>& faults)
{
    std::map<char, std::string> owners;
    for (const MenuItem& item : items) {
        const std::string caption = item.text.substr(0, item.text.find('\t'));
        const std::string letters = MarkedLetters(caption);
        if (letters.size() > 1)
            faults.push_back(where + ": \"" + caption + "\" marks " + std::to_string(letters.size()) + " letters");
        if (!letters.empty()) {
            const auto [owner, added] = owners.emplace(letters.front(), caption);
            if (!added)
                faults.push_back(where + ": Alt+" + letters.front() + " is both \"" + owner->second + "\" and \"" +
                                 caption + "\"");
        }
        if (!item.popup.empty())
            CheckLevel(item.popup, where + " > " + caption, faults);
    }
}

// The faults of every menu the scripts build; menus counts them.
std::vector<std::string> MenuFaults(const std::vector<std::string>& scripts, int& menus)
{
    const std::vector<std::string> includeDirs = {K63_PLATFORM_DIR "/afxui/include", K63_PLATFORM_DIR "/afx/include",
                                                  K63_PLATFORM_DIR "/win/include"};
    constexpr uint16_t kMenuType = 4;
    std::vector<std::string> faults;
    menus = 0;
    for (const std::string& script : scripts) {
        const std::string path = K63_RESOURCES_DIR "/" + script;
        const std::string folder = path.substr(0, path.rfind('/'));
        const rc::Script parsed = rc::Parse(rc::Preprocess(path, includeDirs, rc::FrameworkHeaders()), folder, nullptr);
        for (const rc::BinaryResource& resource : parsed.resources) {
            if (!resource.type.isNumber || resource.type.number != kMenuType)
                continue;
            menus++;
            size_t p = 4; // past the version and the header's size
            CheckLevel(ReadLevel(resource.data, p), resource.origin, faults);
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "  " + fault + "\n";
    return text;
}

TEST(MenuMnemonics, NoLetterOpensTwoMenusOrChoosesTwoItems)
{
    // The scripts each program is built with.
    const std::map<std::string, std::vector<std::string>> programs = {
        {"editor", {"K63Subst/K63Subst.rc", "K63Ext/K63Ext.rc", "K63Ext/K63Ext_core.rc", "spell/spell.rc"}},
        {"termbase program", {"K63TermBase/program.rc", "K63TermBase/K63TermBase.rc", "spell/spell.rc"}},
    };
    for (const auto& [program, scripts] : programs) {
        int menus = 0;
        const std::vector<std::string> faults = MenuFaults(scripts, menus);
        EXPECT_GE(menus, 2) << program << ": its menus were not found";
        EXPECT_TRUE(faults.empty()) << program << ":\n" << Lines(faults);
    }
}

TEST(MenuMnemonics, TheCheckFindsADoubledLetterAndAnItemMarkingTwo)
{
    const std::vector<MenuItem> bar = {
        {"&TermBase", {{"&New", {}}, {"E&xit", {}}}},
        {"&Tools", {{"C&reate &Link", {}}, {"A&&B", {}}, {"&Options\tAlt+O", {}}}},
    };
    std::vector<std::string> faults;
    CheckLevel(bar, "menu", faults);
    EXPECT_EQ((std::vector<std::string>{"menu: Alt+T is both \"&TermBase\" and \"&Tools\"",
                                        "menu > &Tools: \"C&reate &Link\" marks 2 letters"}),
              faults);
}

} // namespace
