/*
 * Keeps one Hunspell dictionary for the process and opens it on demand. The setters record a
 * setting and drop the dictionary together with the remembered error; the next OpenSession reads
 * the lexicon list, maps its code to a file name and loads the .aff and .dic pair. IsCorrect and
 * Suggest use whatever is open then.
 */
#include "engine.h"

#include "lexicons.h"
#include "spell/ssce.h"
#include "spell_ids.h"

#include "afx/cstring.h"
#include "afx/msgbox.h"

#include <hunspell/hunspell.hxx>

#include <filesystem>

namespace spell {

namespace {

constexpr char kSystemDictionaries[] = "/usr/share/hunspell";

void TellMissingDictionary(const std::string& code, const std::string& file, const std::string& folder)
{
    CString format, text;
    format.LoadString(IDS_SSCE_NO_DICTIONARY);
    text.Format(format, code.c_str(), file.c_str(), folder.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

Engine& Engine::Instance()
{
    static Engine engine;
    return engine;
}

Engine::Engine() : m_mainLexPath(kSystemDictionaries), m_unchosenLanguage(kDefaultLanguage) {}

// Defined here, where Hunspell is a complete type, as unique_ptr needs that to delete it.
Engine::~Engine() = default;

void Engine::SetRegTreeName(const std::string& name)
{
    m_regTree = name;
    m_dictionary.reset();
    m_nOpenError = 0;
}

void Engine::SetUnchosenLanguage(const std::string& code)
{
    const std::string language = code.empty() ? std::string(kDefaultLanguage) : code;
    // Setting the same language again keeps the open dictionary.
    if (language == m_unchosenLanguage)
        return;
    m_unchosenLanguage = language;
    m_dictionary.reset();
    m_nOpenError = 0;
}

void Engine::SetMainLexPath(const std::string& path)
{
    m_mainLexPath = path;
    m_dictionary.reset();
    m_nOpenError = 0;
}

short Engine::OpenSession()
{
    if (m_dictionary)
        return 0;
    // A failed open is not tried again until a setter clears the error; otherwise the message
    // would come back with each checked word.
    if (m_nOpenError != 0)
        return m_nOpenError;
    const std::string code = LexiconLanguage(m_regTree, m_unchosenLanguage);
    const std::string name = DictionaryName(code);
    const std::filesystem::path folder(m_mainLexPath);
    const std::filesystem::path aff = folder / (name + ".aff"), dic = folder / (name + ".dic");
    std::error_code error;
    // The error_code overloads answer false for a path that cannot be looked up, instead of
    // throwing.
    if (name.empty() || !std::filesystem::is_regular_file(aff, error) ||
        !std::filesystem::is_regular_file(dic, error)) {
        m_nOpenError = SSCE_FILE_NOT_FOUND_ERR;
        // A code without a dictionary name, such as "XX", is shown itself in place of a file.
        TellMissingDictionary(code, name.empty() ? code : name + ".dic", m_mainLexPath);
        return m_nOpenError;
    }
    m_dictionary = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    return 0;
}

bool Engine::IsCorrect(const std::string& word)
{
    // Without a dictionary every word counts as misspelt.
    return m_dictionary && m_dictionary->spell(word);
}

std::vector<std::string> Engine::Suggest(const std::string& word)
{
    if (!m_dictionary)
        return {};
    return m_dictionary->suggest(word);
}

} // namespace spell
