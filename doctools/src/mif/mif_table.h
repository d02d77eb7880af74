// One of the three tables of texts a MIF batch collects: rows of a key and
// a text, at most 32768, in the order they were added.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CMifTable {
public:
    static constexpr size_t kRows = 32768;

    // keyOnly: duplicates are rows with the same key (the index table);
    // otherwise with the same key and text.
    explicit CMifTable(bool keyOnly) : m_keyOnly(keyOnly) {}

    enum class Added { Yes, Duplicate, Full, FullFirstTime };
    Added Add(const std::string& key, const std::string& text, bool checkDuplicates);
    // The text of the first row with this key.
    const std::string* Find(const std::string& key) const;
    void Clear();

    struct Row {
        std::string key;
        std::string text;
    };
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    bool m_keyOnly;
    bool m_fullReported = false;
    std::vector<Row> m_rows;
    std::unordered_map<std::string, size_t> m_firstByKey;
    std::unordered_set<std::string> m_pairs; // key and text, for the duplicate check
};
