// A message-box sink for tests: records every box and answers from a
// script, then with the default button. Installed for its own lifetime.
#pragma once

#include "afx/msgbox.h"

#include <deque>
#include <string>
#include <vector>

class CMessageBoxCapture : public IMessageBoxSink {
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT type;
    };

    CMessageBoxCapture() : m_pPrevious(AfxSetMessageBoxSink(this)) {}
    ~CMessageBoxCapture() override { AfxSetMessageBoxSink(m_pPrevious); }
    CMessageBoxCapture(const CMessageBoxCapture&) = delete;
    CMessageBoxCapture& operator=(const CMessageBoxCapture&) = delete;

    // Answers for the next boxes, in order.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

    int Show(const char* text, const char* caption, UINT type) override
    {
        m_boxes.push_back(Box{text != nullptr ? text : "", caption != nullptr ? caption : "", type});
        if (m_answers.empty())
            return AfxDefaultMessageBoxAnswer(type);
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    IMessageBoxSink* m_pPrevious;
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
};
