#pragma once
// The about window: version, database and workstation.

#include "ui_fAcercaDe.h"

#include <QDialog>

class TSession;

class TfrmAcercaDe : public QDialog, protected Ui::TfrmAcercaDe
{
    Q_OBJECT
public:
    // sesion: the running session, or none.
    explicit TfrmAcercaDe(TSession *sesion, QWidget *padre = nullptr);

    // "Versión: %s [%s]" with the comment, "Versión: %s" without.
    static QString TextoVersion(const QString &version, const QString &comentario);

protected:
    void showEvent(QShowEvent *e) override;

private:
    TSession *m_sesion;
};
