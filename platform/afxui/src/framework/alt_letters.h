// The display's own dialogs (file, folder, font, colour) take Alt with a
// letter as a mnemonic through their labels' and buttons' shortcuts; a
// letter that marks nothing would be typed into their edits, as the
// system's dialogs never do. While one of these lives, it types nothing.
#pragma once

#include <QObject>

class QWidget;

namespace afxui {

class AltLettersTypeNothing : public QObject {
public:
    explicit AltLettersTypeNothing(QWidget* dialog);
    ~AltLettersTypeNothing() override;
    AltLettersTypeNothing(const AltLettersTypeNothing&) = delete;
    AltLettersTypeNothing& operator=(const AltLettersTypeNothing&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_dialog;
};

} // namespace afxui
