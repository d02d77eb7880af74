// A folder of the run's own for the files a benchmark writes and removes
// again: two runs side by side never share a file name, so neither
// overwrites or deletes the other's files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace k63bench {

class RunFolder {
public:
    RunFolder()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path() / "k63bench-XXXXXX";
        std::string pattern = base.string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The run's folder, made at its first use and removed when the program ends.
inline const std::string& RunFolderPath()
{
    static const RunFolder folder;
    return folder.Path();
}

// A file of that name in the run's folder.
inline std::string RunFile(const std::string& name)
{
    return RunFolderPath() + "/" + name;
}

} // namespace k63bench
