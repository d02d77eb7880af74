/*
 * Exercises FormatMessageA and FormatMessageW: inserts, escapes, both ways of passing arguments,
 * allocated and short buffers, system texts and line widths. Most cases go through two helpers,
 * one passing a va_list and one an array, which return either the finished text or a "<failed N>"
 * string with the last error. A test can so compare success and failure in the same way.
 */
#include "win/message.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

// Must run straight after the failed call, before anything else can change the last error. A
// return value of 0 counts as failure in both helpers, so they cannot show a successful empty
// result.
std::string Failed()
{
    return "<failed " + std::to_string(GetLastError()) + ">";
}

// The A form with a va_list.
std::string FormatV(DWORD flags, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[512];
    // The address of the va_list is passed, as the call expects when FORMAT_MESSAGE_ARGUMENT_ARRAY
    // is absent.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | flags, format, 0, 0, buffer, sizeof buffer, &args);
    va_end(args);
    return n ? std::string(buffer, n) : Failed();
}

// The A form with an argument array.
std::string FormatArray(const char* format, std::vector<DWORD_PTR> args, DWORD flags = 0)
{
    char buffer[512];
    // With FORMAT_MESSAGE_ARGUMENT_ARRAY the last parameter is read as an array of pointer-sized
    // values, hence the cast. The vector is a by-value parameter and lives until the call is done.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY | flags, format, 0, 0,
                                   buffer, sizeof buffer, reinterpret_cast<va_list*>(args.data()));
    return n ? std::string(buffer, n) : Failed();
}

DWORD_PTR Arg(const char* s)
{
    return reinterpret_cast<DWORD_PTR>(s);
}

} // namespace

// Some rows need a second look. In "%3%!" the insert is followed by the escape "%!", which gives a
// plain "!". In "%1!*.*s!" width 6 and precision 2 use up arguments 1 and 2, so the text is
// argument 3 and the next insert is %4. An insert number has at most two digits, so "%100" is %10
// followed by "0", giving "j0".
TEST(MessageFormatter, InsertsEscapesAndFormats)
{
    const struct {
        const char* format;
        std::vector<DWORD_PTR> args;
        const char* expected;
    } cases[] = {
        {"%1!d! of %2!d! writers agree: Soccer is %3%!", {4, 5, Arg("Best")}, "4 of 5 writers agree: Soccer is Best!"},
        {"%2 before %1", {Arg("one"), Arg("two")}, "two before one"},
        {"[%1!5d!] [%1!-5d!] [%1!05d!]", {42}, "[   42] [42   ] [00042]"},
        {"%1!x! %1!X! %1!o! %1!u!", {255}, "ff FF 377 255"},
        {"%1!d!", {static_cast<DWORD_PTR>(-7)}, "-7"},
        {"[%1!-6s!] [%1!6s!] [%1!.2s!]", {Arg("abc")}, "[abc   ] [   abc] [ab]"},
        {"[%1!*.*s!] %4", {6, 2, Arg("abcdef"), Arg("next")}, "[    ab] next"},
        {"%1!c!%2!c!", {'o', 'k'}, "ok"},
        {"100%% sure%n", {}, "100% sure\r\n"},
        {"%.%!% |%t|%r", {}, ".! |\t|\r"},
        {"stop here%0 not this", {}, "stop here"},
        {"%10 %1", {Arg("a"), Arg("b"), Arg("c"), Arg("d"), Arg("e"), Arg("f"), Arg("g"), Arg("h"), Arg("i"), Arg("j")},
         "j a"},
        {"%100", {Arg("a"), Arg("b"), Arg("c"), Arg("d"), Arg("e"), Arg("f"), Arg("g"), Arg("h"), Arg("i"), Arg("j")},
         "j0"},
        {"line one\r\nline two", {}, "line one\r\nline two"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatArray(c.format, c.args), c.expected) << c.format;
}

TEST(MessageFormatter, VaListArgumentsTakeTheirSizesFromTheirFormats)
{
    // The inserts stand out of order, yet a va_list can only be read from the front. To reach
    // argument 3 the formatter has to know that argument 1 is 64 bits wide and argument 2 an int,
    // which it learns from their own formats.
    EXPECT_EQ(FormatV(0, "%3!s!-%1!I64u!-%2!d!", 12345678901234ULL, -3, "text"), "text-12345678901234--3");
    EXPECT_EQ(FormatV(0, "%1 has %2!d! segments", "doc.duv", 17), "doc.duv has 17 segments");
    EXPECT_EQ(FormatV(0, "%1!S!", u"wide"), "wide") << "%S takes UTF-16 text in the A form";
    EXPECT_EQ(FormatV(0, "%1!s!", static_cast<const char*>(nullptr)), "(null)");
}

TEST(MessageFormatter, IgnoreInsertsLeavesThemAsWritten)
{
    // Only the numbered inserts stay as written; the %n escape is still turned into a line break.
    EXPECT_EQ(FormatV(FORMAT_MESSAGE_IGNORE_INSERTS, "%1!d! of %2%n"), "%1!d! of %2\r\n");
}

TEST(MessageFormatter, InsertsWithoutArgumentsOrBadFormatsFail)
{
    char buffer[64];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "%1", 0, 0, buffer, sizeof buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // 87 is ERROR_INVALID_PARAMETER.
    EXPECT_EQ(FormatArray("%1!f!", {0}), "<failed 87>") << "floating point is not offered";
    EXPECT_EQ(FormatArray("%1!d", {0}), "<failed 87>") << "unterminated format";
    EXPECT_EQ(FormatMessageA(0, "x", 0, 0, buffer, sizeof buffer, nullptr), 0u) << "no source named";
}

TEST(MessageFormatter, WideFormTakesWideStringsAndNarrowWithCapitalS)
{
    // The second argument is 8-bit text, here the UTF-8 bytes of an o with umlaut, and must come
    // out as the single unit U+00F6.
    DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(u"Gr\u00fc\u00dfe"), reinterpret_cast<DWORD_PTR>("k\xc3\xb6ln"), 7};
    WCHAR buffer[64];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                   u"%1 / %2!S! / %3!03d! \u00e9", 0, 0, buffer, 64, reinterpret_cast<va_list*>(args));
    EXPECT_EQ(std::u16string(buffer, n), u"Gr\u00fc\u00dfe / k\u00f6ln / 007 \u00e9");
}

TEST(MessageFormatter, AllocatedBufferIsALocalBlock)
{
    DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>("x")};
    char* text = nullptr;
    // In this mode lpBuffer is really the address of a pointer that receives the new block, so
    // &text is cast to LPSTR. The caller frees the block with LocalFree.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER
                                       | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                   "<%1>", 0, 0, reinterpret_cast<LPSTR>(&text), 100, reinterpret_cast<va_list*>(args));
    ASSERT_EQ(n, 3u);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "<x>");
    EXPECT_EQ(LocalSize(text), 100u) << "nSize is the minimum to allocate";
    EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(MessageFormatter, ShortCallerBufferFails)
{
    char buffer[4];
    // Four characters plus the terminator need five places, so a buffer of 4 fails, while "thr"
    // just fits and returns 3.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "four", 0, 0, buffer, 4, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "thr", 0, 0, buffer, 4, nullptr), 3u);
}

TEST(MessageFormatter, SystemTextsOfTheErrorCodes)
{
    char buffer[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_FILE_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
    EXPECT_EQ(std::string(buffer, n), "The system cannot find the file specified.\r\n");

    WCHAR wide[512];
    // No IGNORE_INSERTS flag is needed here, since this text has no insert marks.
    n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, wide, 512, nullptr);
    EXPECT_EQ(std::u16string(wide, n), u"Access is denied.\r\n");

    // 0xDEAD has no text, so the lookup itself has to fail and set its own error code.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0xDEAD, 0, buffer, sizeof buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));

    // Every code the layer reports has a text (the lookup relies on order).
    const DWORD codes[] = {ERROR_SUCCESS, ERROR_PATH_NOT_FOUND, ERROR_TOO_MANY_OPEN_FILES, ERROR_INVALID_HANDLE,
                           ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY, ERROR_INVALID_DATA, ERROR_WRITE_PROTECT,
                           ERROR_SEEK, ERROR_WRITE_FAULT, ERROR_READ_FAULT, ERROR_SHARING_VIOLATION,
                           ERROR_LOCK_VIOLATION, ERROR_HANDLE_EOF, ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL,
                           ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS, ERROR_INVALID_PARAMETER, ERROR_BROKEN_PIPE,
                           ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_NAME, ERROR_DIR_NOT_EMPTY, ERROR_BAD_PATHNAME,
                           ERROR_FILENAME_EXCED_RANGE, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS,
                           ERROR_NO_UNICODE_TRANSLATION, ERROR_INVALID_FLAGS, ERROR_BADKEY, ERROR_CANTOPEN,
                           ERROR_CANTREAD, ERROR_CANTWRITE, ERROR_KEY_DELETED, ERROR_BAD_FORMAT,
                           ERROR_GEN_FAILURE, ERROR_RESOURCE_LANG_NOT_FOUND};
    // The flag is needed in a sweep like this, because a text with insert marks would fail without
    // arguments. A row out of place in the message table would show up as a length of 0 for some
    // code.
    for (DWORD code : codes) {
        EXPECT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                 sizeof buffer, nullptr),
                  0u)
            << code;
    }
}

TEST(MessageFormatter, WidthControlsLineBreaks)
{
    // Any width: the definition's own breaks become blanks; %n stays.
    EXPECT_EQ(FormatArray("one\r\ntwo%nthree", {}, FORMAT_MESSAGE_MAX_WIDTH_MASK), "one two\r\nthree");
    // A width: lines are filled up to it, words never split.
    EXPECT_EQ(FormatArray("aaa bbb ccc ddd", {}, 8), "aaa bbb\r\nccc ddd");
    // The inserted word is longer than the width of 5, so it stands alone on its line and runs
    // over instead of being cut.
    EXPECT_EQ(FormatArray("%1 x", {Arg("averyveryverylongword")}, 5), "averyveryverylongword\r\nx");
}
