// Answers the spelling engine's block dialog as a user would, and saves
// it drawn over the window it belongs to, for the tests of its callers.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/qt.h"
#include "spell_ids.h"
#include "ui_environment.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace spelltest {

// The engine's dialog as the user meets it: every problem word shown is
// noted and answered in turn ("" ignores it, "-" cancels, "<delete>"
// empties the change, any other text is typed as the change).
class DialogUser {
public:
    explicit DialogUser(std::vector<std::string> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Look(); });
        m_poll.start(5);
    }
    std::vector<std::string> shown;
    std::function<void(HWND)> onFirst;

private:
    void Look()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->windowTitle() != "Check Spelling" ||
                widget->property("answered").toBool())
                continue;
            widget->setProperty("answered", true);
            Answer(AfxHandleFromWidget(widget));
            return;
        }
    }
    void Answer(HWND hDlg)
    {
        uitest::ProcessEvents(10);
        auto* problem = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_SSCE_PROBLEM));
        shown.push_back(problem != nullptr ? problem->text().toStdString() : "?");
        if (shown.size() == 1 && onFirst)
            onFirst(hDlg);
        const std::string answer = m_next < m_answers.size() ? m_answers[m_next++] : "";
        if (answer == "-")
            Click(hDlg, IDCANCEL);
        else if (answer.empty())
            Click(hDlg, IDC_SSCE_IGNORE);
        else {
            auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_SSCE_CHANGE_TO));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            if (answer != "<delete>")
                QTest::keyClicks(edit, QString::fromStdString(answer));
            Click(hDlg, IDC_SSCE_CHANGE);
        }
    }
    static void Click(HWND hDlg, int id) { QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton); }

    QTimer m_poll;
    std::vector<std::string> m_answers;
    size_t m_next = 0;
};

// The dialog drawn over the editor's window where it stands on the screen.
inline void SaveDialogOverFrame(HWND hDlg, CWnd* pFrame, const char* name)
{
    QWidget* frame = uitest::Widget(pFrame->m_hWnd);
    QWidget* dialog = uitest::Widget(hDlg);
    if (frame == nullptr || dialog == nullptr)
        return;
    QImage shot = frame->grab().toImage();
    QPainter painter(&shot);
    const QPoint at = dialog->mapToGlobal(QPoint(0, 0)) - frame->mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(at.x() < 0 ? 10 : at.x(), at.y() < 0 ? 10 : at.y(), dialog->grab());
    painter.end();
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
}

} // namespace spelltest
