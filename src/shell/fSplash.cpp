#include "shell/fSplash.h"

TfrmSplash::TfrmSplash(QWidget *padre)
    : QDialog(padre, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    QFont f = lblLogo->font();
    f.setPointSize(f.pointSize() * 2);
    lblLogo->setFont(f);
}
