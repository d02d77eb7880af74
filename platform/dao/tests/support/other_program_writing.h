// Another program writing units into a database file with SQLite itself,
// taking no turns and beginning each unit the moment it ended the last. Each
// unit writes a row now and then (into a table of its own) until it has
// lasted unitLength, or until Release (at most 20 s): the file changes all
// the while, and past its first rows nobody else can read it.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class OtherProgramWriting {
public:
    // Returns once the first unit has begun.
    OtherProgramWriting(const std::string& path, int nUnits, std::chrono::milliseconds unitLength);
    ~OtherProgramWriting();
    OtherProgramWriting(const OtherProgramWriting&) = delete;
    OtherProgramWriting& operator=(const OtherProgramWriting&) = delete;

    // Whether a unit is under way.
    bool Holding() const { return m_holding; }
    // Ends the unit under way and every later one.
    void Release() { m_released = true; }

private:
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
