#include "shell/fSplash.h"

#include "ui_fSplash.h"

TfrmSplash::TfrmSplash(QWidget *padre)
    : QDialog(padre, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    ui = std::make_unique<Ui::TfrmSplash>();
    ui->setupUi(this);
    QFont f = ui->lblLogo->font();
    f.setPointSize(f.pointSize() * 2);
    ui->lblLogo->setFont(f);
}

TfrmSplash::~TfrmSplash() = default;
