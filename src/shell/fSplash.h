#pragma once
// The window shown while the program connects.

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSplash;
}

class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *padre = nullptr);
    ~TfrmSplash() override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
};
