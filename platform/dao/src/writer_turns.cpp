// Turns at a file's write lock, marked on the file.
#include "writer_turns.h"

#include <thread>

#include "file_marks.h"

namespace dao_detail {

// Sets and clears this process's waiting mark, with m_waiting keeping repeated calls from marking
// or clearing twice, and polls for the marks of others.
void WriterTurns::StartWaiting()
{
    if (!m_waiting)
        m_waiting = SetMark(m_fd, FileMark::WaitingWriter);
}

void WriterTurns::StopWaiting()
{
    if (m_waiting)
        ClearMark(m_fd, FileMark::WaitingWriter);
    m_waiting = false;
}

void WriterTurns::LetWaitingWritersGoFirst(std::chrono::milliseconds bound) const
{
    if (m_fd < 0)
        return;
    // A bound of 0 returns without sleeping, even if somebody waits.
    const auto until = std::chrono::steady_clock::now() + bound;
    while (MarkedElsewhere(m_fd, FileMark::WaitingWriter) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

} // namespace dao_detail
