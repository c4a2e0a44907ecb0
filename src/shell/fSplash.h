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

    // Shows the window and returns once it is on screen and painted: what follows (the
    // connection) blocks the event loop, which would leave an empty frame until it ends.
    void MostrarPintada();
    // Times the window was painted.
    int Pintadas() const { return m_pintadas; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
    int m_pintadas = 0;
};
