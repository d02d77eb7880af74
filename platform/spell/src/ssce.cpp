// The engine's calls over its one state (engine.h). Every call runs on the
// user-interface thread, as the dialogs do.
#include "spell/ssce.h"

#include "block_dialog.h"
#include "block_walker.h"
#include "engine.h"
#include "spell_ids.h"
#include "text_encoding.h"

#include "afxui/wnd.h"

#include <cstring>

namespace {

// The one session id handed out; the engine keeps one dictionary.
constexpr S16 kSessionId = 1;

} // namespace

S16 SSCE_SetRegTreeName(const char* treeName)
{
    spell::Engine::Instance().SetRegTreeName(treeName != NULL ? treeName : "");
    return 0;
}

S16 SSCE_SetUnchosenLexLanguage(const char* code)
{
    spell::Engine::Instance().SetUnchosenLanguage(code != NULL ? code : "");
    return 0;
}

// The id is positive and errors are negative, so the sign tells the caller which one it got.
S16 SSCE_GetSid()
{
    const S16 error = spell::Engine::Instance().OpenSession();
    return error < 0 ? error : kSessionId;
}

S16 SSCE_CheckWord(S16 sid, const char* word, char* replWord, S16 replWordSz)
{
    // A setter may have dropped the dictionary since the id was handed out; the id stays good, and
    // OpenSession loads the dictionary again here.
    if (sid != kSessionId || spell::Engine::Instance().OpenSession() < 0)
        return SSCE_INVALID_SESSION_ERR;
    if (word == NULL || replWord == NULL || replWordSz <= 0)
        return SSCE_BAD_ARGUMENT_ERR;
    bool bUtf8 = true;
    const std::string text = spell::ToUtf8(word, bUtf8);
    replWord[0] = '\0';
    // An empty word counts as correct, and replWord is then the empty string.
    if (text.empty() || spell::Engine::Instance().IsCorrect(text))
        return 0;
    const size_t n = std::strlen(word);
    // A word that does not fit with its terminating zero is still reported as misspelt, with
    // replWord left empty.
    if (n >= (size_t)replWordSz)
        return SSCE_MISSPELLED_WORD_RSLT;
    // The caller gets its own word back in its own encoding, not a suggestion.
    std::memcpy(replWord, word, n + 1);
    return SSCE_MISSPELLED_WORD_RSLT;
}

S32 SSCE_CheckBlockDlg(HWND parent, char* block, S32 blockLen, S32 blockSz, S16)
{
    // blockSz must exceed blockLen, which leaves room for a terminating zero.
    if (block == NULL || blockLen < 0 || blockSz <= blockLen)
        return SSCE_BAD_ARGUMENT_ERR;
    spell::Engine& engine = spell::Engine::Instance();
    if (engine.OpenSession() < 0)
        return SSCE_INVALID_SESSION_ERR;
    bool bUtf8 = true;
    // The walker edits its own UTF-8 copy, so the caller's block stays untouched until the walk is
    // done; a cancel discards even the changes already made.
    spell::BlockWalker walker(spell::ToUtf8(std::string_view(block, (size_t)blockLen), bUtf8), engine);
    spell::BlockProblem problem;
    while (walker.Next(problem)) {
        spell::BlockDialog dialog(CWnd::FromHandle(parent), problem.word, problem.doubled,
                                  problem.doubled ? std::vector<std::string>() : engine.Suggest(problem.word));
        const int answer = (int)dialog.DoModal();
        if (answer == IDC_SSCE_CHANGE)
            walker.Change(dialog.ChangeTo());
        else if (answer == IDC_SSCE_IGNORE)
            walker.Ignore();
        else
            return SSCE_CANCEL_ERR;
    }
    // bUtf8 still holds the encoding found on the way in, so the block goes back in the same one.
    const std::string result = spell::FromUtf8(walker.Text(), bUtf8);
    // A result of 8 bytes does not fit a blockSz of 8, since the zero needs a ninth.
    if (result.size() >= (size_t)blockSz)
        return SSCE_BUFFER_TOO_SMALL_ERR;
    std::memcpy(block, result.c_str(), result.size() + 1);
    return (S32)result.size();
}

S16 SSCE_GetMainLexPath(char* path, S16 pathSz)
{
    if (path == NULL || pathSz <= 0)
        return SSCE_BAD_ARGUMENT_ERR;
    const std::string& folder = spell::Engine::Instance().MainLexPath();
    if (folder.size() >= (size_t)pathSz)
        return SSCE_BUFFER_TOO_SMALL_ERR;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return 0;
}

S16 SSCE_SetMainLexPath(const char* path)
{
    if (path == NULL)
        return SSCE_BAD_ARGUMENT_ERR;
    spell::Engine::Instance().SetMainLexPath(path);
    return 0;
}
