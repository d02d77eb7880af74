// Another program's units of work on a database file.
#include "other_program_writing.h"

#include <sqlite3.h>

#include <future>
#include <utility>

OtherProgramWriting::OtherProgramWriting(const std::string& path, int nUnits, std::chrono::milliseconds unitLength)
{
    std::promise<void> writing;
    auto started = writing.get_future();
    m_thread = std::thread([this, path, nUnits, unitLength, writing = std::move(writing)]() mutable {
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        sqlite3_busy_timeout(raw, 10000); // should the waiter slip in between two units
        // Its commits are not slowed by a busy disk; a small cache writes
        // its changes out as it goes.
        sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "PRAGMA cache_size = -16", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "CREATE TABLE IF NOT EXISTS OtherProgramsWork (Body BLOB)", nullptr, nullptr, nullptr);
        bool told = false;
        const auto tell = [&] {
            if (!std::exchange(told, true))
                writing.set_value();
        };
        for (int unit = 0; unit < nUnits && !m_released; ++unit) {
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            m_holding = true;
            const auto end = std::chrono::steady_clock::now() + unitLength;
            for (int row = 0; !m_released && std::chrono::steady_clock::now() < end; ++row) {
                sqlite3_exec(raw, "INSERT INTO OtherProgramsWork (Body) VALUES (zeroblob(8192))", nullptr, nullptr,
                             nullptr);
                if (row == 4) // its changes no longer fit in its cache
                    tell();
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the unit's work
            }
            tell();
            m_holding = false;
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        }
        tell();
        sqlite3_close(raw);
    });
    started.wait();
}

OtherProgramWriting::~OtherProgramWriting()
{
    Release();
    m_thread.join();
}
