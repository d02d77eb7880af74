// The engine's one state: where the dictionaries are, which lexicon list
// to read, and the dictionary of the current session.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace spell {

class Engine {
public:
    static Engine& Instance();
    Engine();
    ~Engine();

    void SetRegTreeName(const std::string& name);
    const std::string& MainLexPath() const { return m_mainLexPath; }
    // A new folder; the lexicon list is read again at the next session.
    void SetMainLexPath(const std::string& path);
    // The language used while the lexicon list names none (empty: American
    // English); a change takes effect at the next session.
    void SetUnchosenLanguage(const std::string& code);

    // Opens the lexicon list's dictionary when no session is open: 0 on
    // success, a negative error otherwise (told to the user once).
    short OpenSession();
    // Both take UTF-8 words; an open session is required.
    bool IsCorrect(const std::string& word);
    std::vector<std::string> Suggest(const std::string& word);

private:
    std::string m_regTree;
    std::string m_mainLexPath;
    std::string m_unchosenLanguage;
    std::unique_ptr<Hunspell> m_dictionary;
    // The error of the last failed open, kept until the lexicons are
    // taken up again, so the user hears of it once.
    short m_nOpenError = 0;
};

} // namespace spell
