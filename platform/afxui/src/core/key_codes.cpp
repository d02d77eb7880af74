// Display keys to virtual keys.
#include "key_codes.h"

#include "afxui/winmsg.h"

namespace afxui {

namespace {

// Finds a virtual key in stages, and the first match wins: digits, letters and function keys by
// arithmetic, then keypad operators, then a linear search of the table, then the shifted digits.
// The order matters because Qt names a key by the character it typed, so one Qt key can stand for
// a keypad key or a main one. The extended bit is worked out separately from the same two inputs,
// and the input bridge puts both into its key messages.
struct KeyPair {
    int qtKey;
    UINT vk;
};

// Both characters of a key share one code, so semicolon and colon both give 0xBA. No Qt key is
// listed twice, so the order of the rows is free.
const KeyPair kSpecialKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Clear, VK_CLEAR},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},           {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},         {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},          {Qt::Key_AltGr, VK_MENU},        {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},         {Qt::Key_Space, VK_SPACE},       {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},      {Qt::Key_Super_R, VK_RWIN},
    // Punctuation of a US keyboard (the VK_OEM_* codes).
    {Qt::Key_Semicolon, 0xBA},       {Qt::Key_Colon, 0xBA},           {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},            {Qt::Key_Comma, 0xBC},           {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},           {Qt::Key_Underscore, 0xBD},      {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},         {Qt::Key_Slash, 0xBF},           {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},       {Qt::Key_AsciiTilde, 0xC0},      {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},       {Qt::Key_Backslash, 0xDC},       {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},    {Qt::Key_BraceRight, 0xDD},      {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};

// Shifted digits of a US keyboard name the digit's key.
const char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt's digit values equal the virtual keys, so a main 7 passes through as 0x37, while a keypad
    // 7 gives VK_NUMPAD0 + 7, 0x67.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + (UINT)(qtKey - Qt::Key_0) : (UINT)qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return (UINT)qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (UINT)(qtKey - Qt::Key_F1);
    // Must come before the table, which would turn a keypad plus into 0xBB. Other keypad keys,
    // such as Enter, fall through to it.
    if (modifiers & Qt::KeypadModifier) {
        switch (qtKey) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    for (const KeyPair& pair : kSpecialKeys) {
        if (pair.qtKey == qtKey)
            return pair.vk;
    }
    // The index in the string is the digit: '%' is at index 5 and gives '5'.
    for (int digit = 0; digit < 10; digit++) {
        if (qtKey == kShiftedDigits[digit])
            return '0' + (UINT)digit;
    }
    return 0;
}

bool IsExtendedKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    switch (qtKey) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_NumLock:
        return true;
    // Qt::Key_Enter is the keypad's Enter. The main one, Qt::Key_Return, has the same VK_RETURN
    // and is told apart by this bit alone.
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Slash:
        return (modifiers & Qt::KeypadModifier) != 0;
    default:
        return false;
    }
}

} // namespace afxui
