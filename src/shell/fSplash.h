#pragma once
// The window shown while the program connects.

#include "ui_fSplash.h"

#include <QDialog>

class TfrmSplash : public QDialog, protected Ui::TfrmSplash
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *padre = nullptr);
};
