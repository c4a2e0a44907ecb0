#pragma once
// The about window: version, database and workstation.

#include <QDialog>
#include <memory>

class TSession;

namespace Ui {
class TfrmAcercaDe;
}

class TfrmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    // sesion: the running session, or none.
    explicit TfrmAcercaDe(TSession *sesion, QWidget *padre = nullptr);
    ~TfrmAcercaDe() override;

    // The program's version as built, and its comment: the source revision it was built from
    // (git describe at configure time), empty when unknown.
    static QString Version();
    static QString ComentarioVersion();
    // "Versión: %s [%s]" with the comment, "Versión: %s" without.
    static QString TextoVersion(const QString &version, const QString &comentario);

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmAcercaDe> ui;
    TSession *m_sesion;
};
