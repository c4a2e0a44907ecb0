/*
 * Builds a frameless, always-on-top splash dialog and counts its paints, so that MostrarPintada
 * can wait until the window is exposed and painted at least once before the caller blocks the
 * event loop.
 */
#include "shell/fSplash.h"

#include "ui_fSplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

TfrmSplash::TfrmSplash(QWidget *padre)
    : QDialog(padre, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    ui = std::make_unique<Ui::TfrmSplash>();
    ui->setupUi(this);
    QFont f = ui->lblLogo->font();
    // The logo font becomes twice the designer's point size, e.g. 12 becomes 24.
    f.setPointSize(f.pointSize() * 2);
    ui->lblLogo->setFont(f);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::paintEvent(QPaintEvent *e)
{
    ++m_pintadas;
    QDialog::paintEvent(e);
}

void TfrmSplash::MostrarPintada()
{
    show();
    raise();
    // The window system maps the window and asks for its contents asynchronously.
    QElapsedTimer espera;
    espera.start();
    // Stops at the first of two things: the window is exposed and painted, or 2000 ms have passed,
    // so a window that never appears costs at most two seconds.
    while ((!windowHandle() || !windowHandle()->isExposed() || m_pintadas == 0) &&
           espera.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // A synchronous paint puts the final contents on screen before returning.
    repaint();
    QApplication::processEvents();
}
