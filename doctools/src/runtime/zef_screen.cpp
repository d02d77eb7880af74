/*
 * Gives the primary screen's size in twips through Qt, at a fixed 15 twips a pixel; both values
 * are 0 without an application object or a screen.
 */
#include "zef_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr double kTwipsPerPixel = 15.0; // 1440 twips an inch at 96 pixels an inch
}

void ZefScreenSize(double& width, double& height)
{
    width = height = 0;
    if (!qGuiApp)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = screen->geometry().width() * kTwipsPerPixel;
        height = screen->geometry().height() * kTwipsPerPixel;
    }
}
