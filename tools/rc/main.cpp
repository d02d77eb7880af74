// k63rc: compiles a resource script into a C++ source that registers its
// resources with the framework when the module loads.
//
//   k63rc [-I dir]... -o out.cpp [-d out.d] [-s anchor] script.rc
#include "rc_emit.h"
#include "rc_parser.h"
#include "rc_source.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Turns the command line into one run of the resource compiler: the script is preprocessed, parsed
// and emitted as C++ source, and on request a dependency file for the build is written. Parse also
// reports the data files it met, so they join the sources as dependencies. Wrong arguments end
// with exit code 2, an rc::Error or an output that cannot be written with 1.
int Usage()
{
    std::cerr << "usage: k63rc [-I dir]... -o out.cpp [-d out.d] [-s anchor] script.rc\n";
    return 2;
}

// Writes the file only when it changes, so the build does not recompile.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
        if (old == text)
            return true;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return (bool)file;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> includeDirs;
    std::string output;
    std::string depfile;
    std::string anchor = "k63_resources";
    std::string script;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Takes the value from the same argument or the next: "-Iinc" and "-I inc" both give
        // "inc". The lambda holds i by reference, so a value taken from the next argument is
        // skipped by the loop. With nothing after it the value is empty, and an empty -o leads to
        // the usage text.
        auto value = [&]() -> std::string {
            if (arg.size() > 2)
                return arg.substr(2);
            return i + 1 < argc ? argv[++i] : std::string();
        };
        if (arg.compare(0, 2, "-I") == 0)
            includeDirs.push_back(value());
        else if (arg.compare(0, 2, "-o") == 0)
            output = value();
        else if (arg.compare(0, 2, "-d") == 0)
            depfile = value();
        else if (arg.compare(0, 2, "-s") == 0)
            anchor = value();
        else if (!arg.empty() && arg[0] != '-' && script.empty())
            script = arg;
        else
            return Usage();
    }
    if (script.empty() || output.empty())
        return Usage();

    try {
        const rc::Source source = rc::Preprocess(script, includeDirs, rc::FrameworkHeaders());
        std::vector<std::string> dataFiles;
        const rc::Script parsed =
            rc::Parse(source, std::filesystem::path(script).parent_path().string(), &dataFiles);
        if (!WriteIfChanged(output, rc::EmitSource(parsed, std::filesystem::path(script).filename().string(), anchor))) {
            std::cerr << output << ": cannot write the file\n";
            return 1;
        }
        if (!depfile.empty()) {
            // Writes a make rule, the output before the colon and each input on a continued line,
            // so that a change to a header or a data file runs the compiler again.
            std::string deps = output + ":";
            for (const std::string& file : source.files)
                deps += " \\\n  " + file;
            for (const std::string& file : dataFiles)
                deps += " \\\n  " + std::filesystem::absolute(file).string();
            WriteIfChanged(depfile, deps + "\n");
        }
    } catch (const rc::Error& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
